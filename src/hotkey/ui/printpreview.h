#pragma once

#include <QDialog>

class QAbstractItemModel;
class QImage;
class PrintItemDelegate;
class Ui_Printpreview;

// The hotkey sheet at the size of the paper under the scale's keyboard, and
// its printout: a picture of the preview list on one A4 page.
class Printpreview : public QDialog {
    Q_OBJECT
public:
    explicit Printpreview(QAbstractItemModel *model, QWidget *parent = nullptr);
    ~Printpreview() override;

    // The picture that a print puts on the page.
    QImage sheetImage() const;

public slots:
    void on_pushButton_clicked();

private:
    Ui_Printpreview *ui;
    PrintItemDelegate *m_delegate = nullptr;
};
