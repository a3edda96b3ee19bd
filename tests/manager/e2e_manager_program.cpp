// The real VKT500 program, started as a user starts it, on a virtual X
// display: it comes up to its login window; a second start says that the
// program is already running and ends with 0 once answered; a run that was
// killed does not block the next start.
#include "programdir.h"
#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

class Display {
public:
    ~Display() { stop(); }
    bool start() {
        for (int n = 140 + int(QCoreApplication::applicationPid() % 50); n < 260; ++n) {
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
    QProcess m_xvfb;
    QString m_name;
};

void stopProgram(QProcess &p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.kill(); // as a crash would: the next start must not be blocked
    p.waitForFinished(5000);
}

} // namespace

class E2eManagerProgram : public QObject {
    Q_OBJECT
private slots:
    void loginWindowAndSecondStart();
};

void E2eManagerProgram::loginWindowAndSecondStart() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");

    // A program directory of its own: the program, its library and pictures.
    QTemporaryDir dir;
    const QString built = qEnvironmentVariable("VKT_PROGRAM_DIR");
    QVERIFY(QFile::copy(built + QStringLiteral("/VKT500"), dir.filePath(QStringLiteral("VKT500"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("VKT500")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(built + QStringLiteral("/libyxslabelscale.so"), dir.filePath(QStringLiteral("libyxslabelscale.so")));
    QFile::link(built + QStringLiteral("/Images"), dir.filePath(QStringLiteral("Images")));
    {
        QSettings ini(dir.filePath(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Function/IsLoginPwd"), 1);
        ini.setValue(QStringLiteral("VKT500/VKT500Caption"), QStringLiteral("VKT500 e2e"));
    }

    Display display;
    QVERIFY2(display.start(), "Xvfb did not start");

    auto startProgram = [&](QProcess &p) {
        p.setProcessEnvironment(display.environment());
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath(QStringLiteral("VKT500")), QStringList());
        return p.waitForStarted(10000);
    };

    QProcess first;
    QVERIFY(startProgram(first));
    const QString login = display.waitForWindow(QStringLiteral("^Log in$"));
    QVERIFY2(!login.isEmpty(), qPrintable(QString::fromLocal8Bit(first.readAllStandardError())));

    QProcess second;
    QVERIFY(startProgram(second));
    const QString info = display.waitForWindow(QStringLiteral("^Info$"));
    QVERIFY2(!info.isEmpty(), "no message from the second start");
    QVERIFY(second.state() == QProcess::Running); // waits for the answer
    display.typeInto(info, {QStringLiteral("Return")}, false);
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // The default password opens the main window.
    display.typeInto(login, {QStringLiteral("418257")}, true);
    display.typeInto(login, {QStringLiteral("Return")}, false);
    QVERIFY2(!display.waitForWindow(QStringLiteral("^VKT500 e2e")).isEmpty(), "no main window after the login");

    // Killed like a crash: the next start still comes up.
    stopProgram(first);
    QProcess third;
    QVERIFY(startProgram(third));
    QVERIFY(!display.waitForWindow(QStringLiteral("^Log in$")).isEmpty());
    QTest::qWait(300);
    QCOMPARE(third.state(), QProcess::Running);
    stopProgram(third);

    // Leave no marker of the killed runs behind.
    SingleInstanceGuard guard;
    QVERIFY(guard.acquire());
    guard.release();
}

QTEST_GUILESS_MAIN(E2eManagerProgram)
#include "e2e_manager_program.moc"
