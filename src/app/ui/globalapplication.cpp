/*
 * Locks the program when the user goes idle. While logged in, a timer advances a counter that
 * input events passing through notify() set back to zero. When the counter's tick() returns true,
 * the login dialog runs modally, and the program quits unless it is accepted.
 */
#include "app/ui/globalapplication.h"

#include "app/ui/logindialog.h"

#include <QSystemTrayIcon>
#include <QTimer>

GlobalApplication *g_GlobalApplication = nullptr;

namespace {
int g_trayOverride = -1;
}

bool systemTrayAvailable() {
    if (g_trayOverride >= 0)
        return g_trayOverride > 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void setSystemTrayOverride(int available) {
    // Folded to three values: -5 is stored as -1, 7 as 1.
    g_trayOverride = available < 0 ? -1 : (available > 0 ? 1 : 0);
}

GlobalApplication::GlobalApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_idleTimer(new QTimer) {
    m_idleTimer->setInterval(IdleLockCounter::TickMs);
    connect(m_idleTimer, &QTimer::timeout, this, &GlobalApplication::on_LockScreenTimeOut);
    g_GlobalApplication = this;
}

GlobalApplication::~GlobalApplication() {
    m_idleTimer->stop();
    // The timer is created without a parent, so it must be freed here.
    delete m_idleTimer;
    if (g_GlobalApplication == this)
        g_GlobalApplication = nullptr;
}

void GlobalApplication::setLoginState(int state) {
    m_loginState = state;
    if (state == LoggedIn) {
        m_idle.reset();
        m_idleTimer->start(IdleLockCounter::TickMs);
    } else {
        m_idleTimer->stop();
    }
}

bool GlobalApplication::idleTimerActive() const {
    return m_idleTimer->isActive();
}

void GlobalApplication::lockScreen() {
    LoginDialog *dialog = g_LoginDialog;
    if (!dialog || dialog->isVisible())
        return;
    // exec() runs its own event loop, so ticks can still arrive during a lock; the isVisible()
    // test turns them away.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    emit lockEnded(accepted);
    if (!accepted)
        quit();
}

void GlobalApplication::on_LockScreenTimeOut() {
    if (m_idle.tick(m_loginState))
        lockScreen();
}

bool GlobalApplication::notify(QObject *receiver, QEvent *event) {
    // Reset before delivery, so a handler that blocks for long cannot delay it.
    if (event && IdleLockCounter::isInputEvent(event->type()))
        m_idle.reset();
    return QApplication::notify(receiver, event);
}
