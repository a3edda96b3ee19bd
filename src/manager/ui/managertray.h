#pragma once

#include <QObject>

class MainWindow;
class QMenu;
class QSystemTrayIcon;

// The manager's icon in the system tray and its menu (minimize, maximize,
// open the window, exit). A child of the main window: its commands are the
// window's own, so exit asks about unsaved edits as closing does.
class ManagerTray : public QObject {
    Q_OBJECT
public:
    // The icon shows menu (buildMenu) as its context menu.
    ManagerTray(MainWindow *window, QMenu *menu);
    // The four actions, connected to the window, in a menu of the window.
    static QMenu *buildMenu(MainWindow *window);

    QSystemTrayIcon *icon() const { return m_icon; }

private:
    QSystemTrayIcon *m_icon = nullptr;
};
