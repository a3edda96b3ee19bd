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
    explicit ManagerTray(MainWindow *window);

    QSystemTrayIcon *icon() const { return m_icon; }

private:
    QMenu *buildMenu(MainWindow *window);

    QSystemTrayIcon *m_icon = nullptr;
};
