#pragma once

#include "app/idlelock.h"

#include <QApplication>

class QTimer;

// The application object: login state, relogin flag and idle lock.
class GlobalApplication : public QApplication {
    Q_OBJECT
public:
    enum LoginState { NotLoggedIn = 0, LoginShowing = 1, LoggedIn = 2 };

    GlobalApplication(int &argc, char **argv);
    ~GlobalApplication() override;

    int loginState() const { return m_loginState; }
    // 2 starts idle counting at 0; any other state stops it.
    void setLoginState(int state);
    bool reloginFlag() const { return m_reloginFlag; }
    void setReloginFlag(bool flag) { m_reloginFlag = flag; }
    // Runs the login dialog (g_LoginDialog) modally as a lock; the program
    // quits when it is not accepted. Nothing when there is no login dialog
    // or it is already showing.
    void lockScreen();

    int idleSeconds() const { return m_idle.seconds(); }
    bool idleTimerActive() const;

    bool notify(QObject *receiver, QEvent *event) override;

public slots:
    void on_LockScreenTimeOut();

signals:
    // A lock run has ended; false when the program is quitting because of it.
    void lockEnded(bool loggedIn);

private:
    int m_loginState = 0;
    bool m_reloginFlag = false;
    QTimer *m_idleTimer = nullptr;
    IdleLockCounter m_idle;
};

extern GlobalApplication *g_GlobalApplication;

// Whether the desktop has a system tray to hide the program in (stock GNOME
// and Xvfb have none): without one a hidden program could only be killed.
bool systemTrayAvailable();
// Tests decide the answer: 1 a tray, 0 none, -1 ask the desktop again.
void setSystemTrayOverride(int available);
