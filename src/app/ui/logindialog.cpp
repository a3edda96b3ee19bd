/*
 * Asks for the login password and keeps the application's login state in step with the dialog.
 * Showing the dialog sets LoginShowing and hides the main window's central widget; a hide made by
 * the program brings that widget back. The right password ends the dialog as accepted and logged
 * in, while Cancel and the window's close button both go through the quit prompt. Minimising, by
 * prompt or by window button, ends in on_ShowTimerOut, which goes to the tray or, where there is
 * none, to the task bar.
 */
#include "app/ui/logindialog.h"

#include "app/cipher.h"
#include "app/ui/globalapplication.h"
#include "app/loginrules.h"
#include "app/ui/prompt.h"
#include "app/ui/quitpromptwindow.h"
#include "ui_logindialog.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QTimer>

LoginDialog *g_LoginDialog = nullptr;

namespace {
// Does nothing while there is no application object, so the dialog also works without one.
void setAppLoginState(int state) {
    if (g_GlobalApplication)
        g_GlobalApplication->setLoginState(state);
}
} // namespace

LoginDialog::LoginDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::LoginDialog) {
    ui->setupUi(this);
    setWindowTitle(tr("Log in"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAppLoginState(GlobalApplication::NotLoggedIn);
}

LoginDialog::~LoginDialog() {
    // Clears the global only if it points to this dialog, so destroying another instance leaves it
    // as it is.
    if (g_LoginDialog == this)
        g_LoginDialog = nullptr;
    delete ui;
}

void LoginDialog::on_pushButton_clicked() {
    // The cipher helpers read the stored password in the code page the
    // password-change dialog wrote it in.
    switch (checkLoginPassword(ui->lineEdit->text(), expectedLoginPassword())) {
    case LoginCheck::Empty:
        prompt().message(this, Prompt::Kind::Information, tr("Tips"), tr("cannot be empty password!"),
                         QMessageBox::Yes);
        return;
    case LoginCheck::Wrong:
        prompt().message(this, Prompt::Kind::Information, tr("Tips"), tr("Wrong password"), QMessageBox::Yes);
        ui->lineEdit->clear();
        return;
    case LoginCheck::Ok:
        // Set before accept(), so that whatever the accept sets off already finds the logged-in
        // state.
        setAppLoginState(GlobalApplication::LoggedIn);
        accept();
        return;
    }
}

void LoginDialog::on_pushButton_2_clicked() {
    switch (runQuitPrompt(this)) {
    case Quitpromptwindow::Minimize:
        on_ShowTimerOut();
        break;
    case Quitpromptwindow::Exit:
        reject();
        break;
    // Cancelled (-1) lands here and the dialog stays open.
    default:
        break;
    }
}

void LoginDialog::on_ShowTimerOut() {
    QWidget *mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    if (!systemTrayAvailable()) {
        // Minimising this dialog makes changeEvent start the timer that calls this slot again. The
        // tests for already being minimised end that circle: the second call finds nothing to
        // change.
        if (mainWindow && !mainWindow->isMinimized())
            mainWindow->showMinimized();
        if (isVisible() && !(windowState() & Qt::WindowMinimized))
            setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    // Drops the minimised flag before hiding, so the dialog does not come back minimised when it
    // is next shown.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    accept();
    // Comes after accept(), so a handler run by the accept cannot leave another state behind:
    // going to the tray is not a login.
    setAppLoginState(GlobalApplication::NotLoggedIn);
    // The login dialog's parent is the main window.
    if (mainWindow)
        mainWindow->hide();
}

void LoginDialog::closeEvent(QCloseEvent *event) {
    switch (runQuitPrompt(this)) {
    case Quitpromptwindow::Minimize:
        // The close itself is refused; the dialog leaves through the minimise path instead.
        event->ignore();
        setWindowState(windowState() | Qt::WindowMinimized);
        // Some platforms send no state change for a hidden or offscreen
        // window; hide to the tray all the same.
        QTimer::singleShot(10, this, [this] {
            // The state change may already have sent the dialog to the tray through changeEvent;
            // then it is hidden and there is nothing left to do.
            if (isVisible())
                on_ShowTimerOut();
        });
        break;
    case Quitpromptwindow::Exit:
        event->accept();
        // The base class rejects the dialog, the same result as Exit after the Cancel button.
        QDialog::closeEvent(event);
        break;
    default:
        event->ignore();
        break;
    }
}

void LoginDialog::showEvent(QShowEvent *event) {
    setAppLoginState(GlobalApplication::LoginShowing);
    // Each showing starts with an empty field, so text typed before the dialog was hidden is not
    // left in it.
    ui->lineEdit->clear();
    coverGuardedWindow(true);
    QDialog::showEvent(event);
}

void LoginDialog::hideEvent(QHideEvent *event) {
    // A minimised login still guards; only a login that ended uncovers.
    if (!event->spontaneous())
        coverGuardedWindow(false);
    QDialog::hideEvent(event);
}

void LoginDialog::coverGuardedWindow(bool cover) {
    // Without a parent, or with a parent window that is not a QMainWindow, the cast gives null and
    // nothing is covered. Only the central widget is hidden, not the window around it.
    auto *mainWindow = qobject_cast<QMainWindow *>(parentWidget() ? parentWidget()->window() : nullptr);
    if (mainWindow && mainWindow->centralWidget())
        mainWindow->centralWidget()->setVisible(!cover);
}

void LoginDialog::changeEvent(QEvent *event) {
    // The short delay lets the window finish its state change before the slot alters the state
    // again or hides it. With this as the context object, the timer call is dropped if the dialog
    // is destroyed first.
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowMinimized)
        QTimer::singleShot(10, this, &LoginDialog::on_ShowTimerOut);
    QDialog::changeEvent(event);
}
