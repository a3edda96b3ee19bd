#include "manager/ui/managertray.h"

#include "app/ui/globalapplication.h"
#include "app/yxconfig.h"
#include "manager/ui/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

ManagerTray::ManagerTray(MainWindow *window, QMenu *menu) : QObject(window) {
    m_icon = new QSystemTrayIcon(this);
    m_icon->setContextMenu(menu);
    m_icon->setToolTip(g_Config->caption());
    // The window's icon: the picture file is read and decoded once.
    m_icon->setIcon(window->windowIcon());
    if (systemTrayAvailable())
        m_icon->setVisible(true);
    connect(m_icon, &QSystemTrayIcon::activated, window, &MainWindow::systemTrayIconActivated);
}

QMenu *ManagerTray::buildMenu(MainWindow *window) {
    // Parented to the window as a widget must be; the window's style reaches it.
    auto *menu = new QMenu(window);
    // The texts are the main window's: its translations carry them.
    auto *minimize = new QAction(MainWindow::tr("Minimize"), menu);
    connect(minimize, &QAction::triggered, window, &MainWindow::On_LoginFormMin);
    auto *maximize = new QAction(MainWindow::tr("Maximize"), menu);
    connect(maximize, &QAction::triggered, window, &QWidget::showMaximized);
    auto *restore = new QAction(MainWindow::tr("Open the main interface"), menu);
    connect(restore, &QAction::triggered, window, &QWidget::showNormal);
    auto *quit = new QAction(MainWindow::tr("exit the program"), menu);
    // The same road as "Exit": unsaved edits are asked about first.
    connect(quit, &QAction::triggered, window, &MainWindow::on_actionExit_triggered);
    menu->addAction(minimize);
    menu->addAction(maximize);
    menu->addAction(restore);
    menu->addSeparator();
    menu->addAction(quit);
    return menu;
}
