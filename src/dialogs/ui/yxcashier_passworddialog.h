#pragma once

#include <QDialog>

class QSqlRelationalTableModel;
class UserDelegate;
class UserIDDelegate;
namespace Ui {
class YxCashier_passwordDialog;
}

// "Cashier password setting": names and passwords of table venderInfo, and
// the job that sends them to one scale.
class YxCashier_passwordDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxCashier_passwordDialog(QWidget *parent = nullptr);
    ~YxCashier_passwordDialog() override;

    QSqlRelationalTableModel *model() const { return m_model; }

private slots:
    void on_pushButton_clicked();
    void on_pushButton_3_clicked();
    void on_btnDownload_clicked();

private:
    // Submits the edits; reports a failure. True when all reached the table.
    bool saveEdits();

    Ui::YxCashier_passwordDialog *ui;
    QSqlRelationalTableModel *m_model = nullptr;
    UserDelegate *m_nameDelegate = nullptr;
    UserIDDelegate *m_passwordDelegate = nullptr;
};
