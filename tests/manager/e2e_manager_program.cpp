// The real VKT500 program, started as a user starts it, on a virtual X
// display: it comes up to its login window; a second start says that the
// program is already running and ends with 0 once answered; a run that was
// killed does not block the next start.
#include "app/programdir.h"
#include "app/ui/startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSystemSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "xvfbdisplay.h"

namespace {

class Display : public XvfbDisplay {
public:
    Display() : XvfbDisplay(140) {}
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

    // Leave no marker of the killed runs behind: the guard's segment, and
    // the semaphore with its key file, which only the one that made them
    // removes (a semaphore opened in Create mode counts as made here).
    {
        SingleInstanceGuard guard;
        QVERIFY(guard.acquire());
        guard.release();
    }
    { QSystemSemaphore leftover(userInstanceKey(SingleInstanceSemaphoreKey), 1, QSystemSemaphore::Create); }
}

QTEST_GUILESS_MAIN(E2eManagerProgram)
#include "e2e_manager_program.moc"
