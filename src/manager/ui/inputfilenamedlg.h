#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name of a new file for an empty file cell of the table of
// scales; hands it over through sendData.
class InputFileNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit InputFileNameDlg(QWidget *parent = nullptr);

signals:
    void sendData(QString fileName);

private slots:
    void on_Btn_OK_clicked();
    void on_Btn_Cancel_clicked();

private:
    QPushButton *Btn_Cancel;
    QPushButton *Btn_OK;
    QLineEdit *LE_FileName;
    QLabel *Move_To_Label;
};
