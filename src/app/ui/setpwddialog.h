#pragma once

#include <QDialog>
#include <QString>

class BaseConfig;
namespace Ui {
class SetpwdDialog;
}

// Changes the login password stored in "ParamCfg.dat".
class SetpwdDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetpwdDialog(QWidget *parent = nullptr);
    ~SetpwdDialog() override;

    // Writes the cipher text to group "set", key "vktmi" and flushes; returns
    // whether the file took it.
    bool storePassword(const QString &cipherHex);

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::SetpwdDialog *ui;
    BaseConfig *m_settings; // "ParamCfg.dat"
};
