#pragma once

#include <QDialog>

class QStandardItemModel;
namespace Ui {
class YxLabelTypesetdialog;
}

// "Label Type value setting": the text that stands for each of the ten label
// types in PLU import files.
class YxLabelTypesetdialog : public QDialog {
    Q_OBJECT
public:
    explicit YxLabelTypesetdialog(QWidget *parent = nullptr);
    ~YxLabelTypesetdialog() override;

    // True when no two names are the same (trimmed, without regard to case);
    // otherwise warns "Value cannot be repeated".
    bool checkUnique();

private slots:
    void onClickokBtn();

private:
    void fillTable();

    Ui::YxLabelTypesetdialog *ui;
    QStandardItemModel *m_model = nullptr;
};
