#pragma once

#include <QDialog>

namespace Ui {
class LoginDialog;
}

// The login (and idle lock) dialog. Built by the main window, with the main
// window as parent, only when the login is on.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget *parent = nullptr);
    ~LoginDialog() override;

public slots:
    // Hides the program to the tray: accepts a running lock, login state 0,
    // hides the main window (this dialog's parent window). Without a tray
    // nothing could show a hidden program again: the main window and this
    // dialog go to the task bar instead and the login stays asked.
    void on_ShowTimerOut();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_clicked();   // Ok: the password check
    void on_pushButton_2_clicked(); // Cancel: the quit prompt

private:
    // What the login guards (the main window's table and file pane) is not
    // shown while the password is asked.
    void coverGuardedWindow(bool cover);

    Ui::LoginDialog *ui;
};

// Set by the main window only when the login is on; null otherwise.
extern LoginDialog *g_LoginDialog;
