#pragma once

#include <QDialog>

namespace Ui {
class YxNewDialog;
}

namespace labeleditor {

// Asks a label size in millimetres: the width between 30 mm and a largest
// width the caller sets (56 by default), the height between 15 and 140 mm.
// Resizing the label is the caller's work.
class YxNewDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxNewDialog(QWidget *parent = nullptr);
    ~YxNewDialog() override;

    int getWidth() const;
    int getHeight() const;
    void setWidth(int widthMm);
    void setHeight(int heightMm);
    void setMaxWidth(int widthMm);
    int maxWidth() const { return m_maxWidth; }

protected:
    // Each time it is shown the width takes the keyboard, its text selected:
    // what the user types replaces it.
    void showEvent(QShowEvent *event) override;

private slots:
    void on_NewFinishBtn_clicked();
    void on_NewCancelBtn_clicked();

private:
    void refreshEdits();

    ::Ui::YxNewDialog *ui;
    int m_width = 56;
    int m_height = 40;
    int m_maxWidth = 56;
};

} // namespace labeleditor
