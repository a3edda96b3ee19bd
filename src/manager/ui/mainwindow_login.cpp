// The login and the way back from the tray: a password asked again when the
// window comes back, the tray's commands that restore or hide the window.
#include "manager/ui/mainwindow.h"

#include "app/ui/globalapplication.h"
#include "app/ui/logindialog.h"
#include "app/yxconfig.h"

#include <QEvent>
#include <QShowEvent>
#include <QTimer>

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!g_Config || !g_Config->isLoginPwd() || !g_GlobalApplication)
        return;
    if (g_GlobalApplication->loginState() == 0 && g_GlobalApplication->reloginFlag())
        QTimer::singleShot(100, g_GlobalApplication, &GlobalApplication::lockScreen);
    g_GlobalApplication->setReloginFlag(true);
}

void MainWindow::changeEvent(QEvent *event) {
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (g_Config && g_Config->isLoginPwd() && g_GlobalApplication)
        g_GlobalApplication->setReloginFlag(true);
    // Only a tray can bring a hidden window back.
    if ((windowState() & Qt::WindowMinimized) && systemTrayAvailable())
        hide();
    // Back from the task bar: a login asked meanwhile comes back with it, so
    // that the window is never blocked by a login out of sight.
    if (!(windowState() & Qt::WindowMinimized) && g_LoginDialog && g_LoginDialog->isVisible() &&
        g_LoginDialog->isMinimized())
        g_LoginDialog->showNormal();
}


void MainWindow::systemTrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
        showNormal();
        activateWindow();
        raise();
    }
}

void MainWindow::On_LoginFormMin() {
    if (g_LoginDialog && !g_LoginDialog->isHidden())
        g_LoginDialog->on_ShowTimerOut();
    else
        hide();
}

void MainWindow::on_actionExitLogin_triggered() {
    if (g_GlobalApplication)
        g_GlobalApplication->lockScreen();
}
