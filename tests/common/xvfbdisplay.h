#pragma once

// A private X display (Xvfb) for tests that start a program as a user would,
// and xdotool to find its windows and type into them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

class XvfbDisplay {
public:
    // Displays are looked for from firstNumber on (plus a share of the
    // process id), so that tests running at once take different ones.
    explicit XvfbDisplay(int firstNumber) : m_first(firstNumber) {}
    ~XvfbDisplay() { stop(); }
    bool start() {
        for (int n = m_first + int(QCoreApplication::applicationPid() % 50); n < m_first + 120; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                  QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_xvfb.waitForStarted(5000))
                return false;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 10000 && m_xvfb.state() == QProcess::Running) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    m_name = QStringLiteral(":%1").arg(n);
                    return true;
                }
                QThread::msleep(50);
            }
            m_xvfb.kill();
            m_xvfb.waitForFinished(2000);
        }
        return false;
    }
    void stop() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            if (!m_xvfb.waitForFinished(5000))
                m_xvfb.kill();
            m_xvfb.waitForFinished(2000);
        }
    }
    QString name() const { return m_name; }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // xdotool with arguments; its standard output.
    QString xdotool(const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // The first visible window whose name matches, waiting up to timeoutMs.
    QString waitForWindow(const QString &namePattern, int timeoutMs = 30000) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QString ids =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern});
            if (!ids.isEmpty())
                return ids.split(QLatin1Char('\n')).first();
            QThread::msleep(100);
        }
        return QString();
    }
    // Keyboard input to a window, as a user types it.
    void typeInto(const QString &window, const QStringList &keysOrText, bool isText) const {
        xdotool({QStringLiteral("windowfocus"), window});
        QThread::msleep(200);
        if (isText)
            xdotool(QStringList{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50")} + keysOrText);
        else
            xdotool(QStringList{QStringLiteral("key")} + keysOrText);
    }

private:
    int m_first;
    QProcess m_xvfb;
    QString m_name;
};
