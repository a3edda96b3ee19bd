// Start-up pieces: the language setting and the translation path, the
// translator, and the single-instance guard (including a segment left by a
// run that was killed).
#include "fixture_app.h"
#include "fixture_prompt.h"

#include "app/baseconfig.h"
#include "app/ui/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSharedMemory>
#include <QTranslator>
#include <QUuid>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Each call gives a different key, from the process id plus a random UUID, so parallel or earlier
// runs cannot collide with this one. Guards that are meant to compete must therefore share one
// returned string rather than call this twice.
QString uniqueKey(const char *what) {
    return QStringLiteral("vkt-test-%1-%2-%3")
        .arg(QLatin1String(what))
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128));
}
} // namespace

class TstAppStartup : public QObject {
    Q_OBJECT
private slots:
    void languageSetting_data();
    void languageSetting();
    void chineseUi_data();
    void chineseUi();
    void safeCode_data();
    void safeCode();
    void translatorFromProgramDir();
    void secondGuardIsRefused();
    void killedRunDoesNotBlock();
    void alreadyRunningMessage();
    void guardIsPerUser();
};

// The fallback to en_US and the write to disk are separate outcomes: a missing file or group
// yields en_US and leaves the disk alone, while a key that is present but empty is filled in. The
// last row needs a lookup that ignores case in both group and key.
void TstAppStartup::languageSetting_data() {
    QTest::addColumn<QByteArray>("file"); // SYSTEM.CFG before (empty: no file)
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed"); // the file is written

    QTest::newRow("no file") << QByteArray() << "en_US" << false;
    QTest::newRow("no group") << QByteArray("[Comm]\r\nIP=1.2.3.4\r\n") << "en_US" << false;
    QTest::newRow("empty value") << QByteArray("[Language]\r\nLanguage=\r\n") << "en_US" << true;
    QTest::newRow("zh_TW in capitals kept")
        << QByteArray("[Language]\r\nLanguage=ZH_TW\r\n") << "ZH_TW" << false;
    QTest::newRow("key in other case") << QByteArray("[language]\r\nlanguage=zh_CN\r\n") << "zh_CN" << false;
}

void TstAppStartup::languageSetting() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QFETCH(bool, changed);

    ProgramDirFixture dir;
    const QString path = dir.file("SYSTEM.CFG");
    if (!file.isEmpty())
        QVERIFY(!dir.write("SYSTEM.CFG", file).isEmpty());
    {
        // The inner scope destroys the config before the file is read back, so a write made as
        // late as its destructor would still be seen.
        BaseConfig cfg(path);
        QCOMPARE(languageCode(cfg), expected);
    }
    // Asking for the language must not create the file. With nothing on disk there are no bytes to
    // compare, so the row ends here.
    if (file.isEmpty()) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    const QByteArray after = readAll(path);
    // Compared byte for byte, so a rewrite that altered only line ends or letter case would also
    // count as a change.
    QCOMPARE(after != file, changed);
    if (changed) {
        // A fresh object has to read the value from disk, which shows that en_US was stored and
        // not merely returned.
        BaseConfig again(path);
        QCOMPARE(again.getString("Language", "Language"), QStringLiteral("en_US"));
    }
}

// Two whole codes count as Chinese, in either letter case. It is no prefix test: zh_HK and a bare
// zh are refused.
void TstAppStartup::chineseUi_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh_CN") << "zh_CN" << true;
    QTest::newRow("ZH_TW") << "ZH_TW" << true;
    QTest::newRow("zh_tw") << "zh_tw" << true;
    QTest::newRow("zh_HK") << "zh_HK" << false;
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("zh") << "zh" << false;
}

void TstAppStartup::chineseUi() {
    QFETCH(QString, code);
    QFETCH(bool, chinese);
    QCOMPARE(isChineseLanguage(code), chinese);
}

// A code made of ASCII letters and underscores passes with its case kept. Anything else is
// replaced whole, not trimmed: zh_CN1 becomes en_US, not zh_CN.
void TstAppStartup::safeCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inPath");
    QTest::newRow("plain") << "zh_CN"
                           << "zh_CN";
    QTest::newRow("capitals kept") << "ZH_TW"
                                   << "ZH_TW";
    QTest::newRow("letters only") << "de"
                                  << "de";
    QTest::newRow("climbs out") << "../../etc/x"
                                << "en_US";
    QTest::newRow("slash") << "zh/CN"
                           << "en_US";
    QTest::newRow("dash") << "en-US"
                          << "en_US";
    QTest::newRow("digit") << "zh_CN1"
                           << "en_US";
    QTest::newRow("blank") << "zh CN"
                           << "en_US";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("中文") << "en_US";
    QTest::newRow("empty") << ""
                           << "en_US";
}

void TstAppStartup::safeCode() {
    QFETCH(QString, code);
    QFETCH(QString, inPath);
    QCOMPARE(safeLanguageCode(code), inPath);
    ProgramDirFixture dir;
    // The path function is given the raw code, so it has to apply the same check itself:
    // "../../etc/x" must end as Lang/VKT_en_US.qm under the fixture's directory, which has to
    // exist before the call.
    QCOMPARE(translationFilePath(code), dir.path() + "/Lang/VKT_" + inPath + ".qm");
}

void TstAppStartup::translatorFromProgramDir() {
    const QString built = qEnvironmentVariable("VKT_PROGRAM_DIR") + "/Lang/VKT_zh_CN.qm";
    QVERIFY2(QFile::exists(built), qPrintable(built));

    ProgramDirFixture dir;
    // QFile::copy does not create directories, so Lang has to be there first.
    QVERIFY(QDir(dir.path()).mkpath("Lang"));
    QVERIFY(QFile::copy(built, dir.file("Lang/VKT_zh_CN.qm")));

    // The working directory is somewhere else: the file is still found.
    QTemporaryDir elsewhere;
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    {
        // Destroying a QTranslator removes it from the application, so the closing brace is what
        // ends the Chinese texts.
        QTranslator translator;
        QVERIFY(installTranslator(translator, "zh_CN"));
        QCOMPARE(QCoreApplication::translate("LoginDialog", "Log in"), QString::fromUtf8("登录"));
        QCOMPARE(QCoreApplication::translate("Quitpromptwindow", "Exit"), QString::fromUtf8("退出"));
    }
    // Gone with the translator: English again.
    QCOMPARE(QCoreApplication::translate("LoginDialog", "Log in"), QStringLiteral("Log in"));
    {
        // A missing file: installed all the same, texts stay English.
        QTranslator translator;
        // fr_FR is well formed, so it is looked up under its own name, and only the zh_CN file was
        // copied in. The false result reports that absence.
        QVERIFY(!installTranslator(translator, "fr_FR"));
        QCOMPARE(QCoreApplication::translate("LoginDialog", "Log in"), QStringLiteral("Log in"));
    }
    // The working directory belongs to the whole process, and the temporary one is deleted on
    // return, so it is left first.
    QVERIFY(QDir::setCurrent(oldCwd));
}

// All guards here live in one process, so a refusal has to come from the shared keys, not from a
// difference in process.
void TstAppStartup::secondGuardIsRefused() {
    const QString sem = uniqueKey("sem");
    const QString mem = uniqueKey("mem");
    SingleInstanceGuard first(sem, mem);
    QVERIFY(first.acquire());
    QVERIFY(first.isHeld());
    {
        SingleInstanceGuard second(sem, mem);
        QVERIFY(!second.acquire());
        QVERIFY(!second.isHeld());
    }
    // The refused attempt did not disturb the holder.
    {
        // By now the second guard has been destroyed, so this also shows that the destructor of a
        // refused guard does not free the holder's lock.
        SingleInstanceGuard third(sem, mem);
        QVERIFY(!third.acquire());
    }
    QVERIFY(first.isHeld());
    // The first object stays alive to the end of the test, so the next acquire succeeds through
    // release() itself, not through a destructor.
    first.release();
    SingleInstanceGuard after(sem, mem);
    QVERIFY(after.acquire());
}

void TstAppStartup::killedRunDoesNotBlock() {
    const QString sem = uniqueKey("sem");
    const QString mem = uniqueKey("mem");
    // A child creates the segment and dies without detaching, as a crashed
    // manager would: the segment stays behind with nobody attached.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // _exit runs no destructors or exit handlers, so the segment is never detached by Qt, and
        // the child does not go on into the remaining tests. The exit status carries the result of
        // create() to the parent.
        auto *leaked = new QSharedMemory(mem);
        _exit(leaked->create(1) ? 0 : 1);
    }
    int status = 0;
    // Waiting makes sure the child is gone, and its attachment with it, before the segment is
    // examined.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    {
        // The stale segment is really there.
        QSharedMemory probe(mem);
        // The probe tries create() rather than attach(): on Unix, the last QSharedMemory to detach
        // removes the segment, so attaching here could clear away the very leftover under test.
        QVERIFY(!probe.create(1));
        QCOMPARE(probe.error(), QSharedMemory::AlreadyExists);
    }

    SingleInstanceGuard next(sem, mem);
    QVERIFY(next.acquire());
    // The second refusal shows that taking over a stale segment leaves a real hold, rather than
    // existing segments simply being ignored.
    SingleInstanceGuard another(sem, mem);
    QVERIFY(!another.acquire());
}

void TstAppStartup::alreadyRunningMessage() {
    // The recorder has to exist before the message is shown. The whole list is compared, so a
    // second message would fail the test too.
    AppRecordingPrompt prompt;
    showAlreadyRunningMessage();
    QCOMPARE(prompt.messages,
             QStringList{"info|Info|The program is already running and cannot be opened repeatedly"});
}

// Named system objects are machine-wide here: the guard's keys carry the
// user's id, so another user's manager blocks nobody else's.
void TstAppStartup::guardIsPerUser() {
    QCOMPARE(userInstanceKey("VAZAZ500", 1000), QStringLiteral("VAZAZ500-1000"));
    const uint me = uint(getuid());
    // Without a second argument the key uses the id of the user running the process.
    QCOMPARE(userInstanceKey(SingleInstanceSemaphoreKey), userInstanceKey(SingleInstanceSemaphoreKey, me));
    QCOMPARE(userInstanceKey(SingleInstanceMemoryKey), userInstanceKey(SingleInstanceMemoryKey, me));
    {
        // Only the key is read. Without acquire(), the test does not compete with a running copy
        // of the program for its real keys.
        const SingleInstanceGuard mine; // the program's keys
        QCOMPARE(mine.memoryKey(), userInstanceKey(SingleInstanceMemoryKey, me));
    }
    // Keys of this test's own, for two users.
    const QByteArray base = uniqueKey("user").toLatin1();
    // Another user is imitated by the id alone, for example 1001 beside 1000, so no second account
    // is needed. The joined byte arrays are temporaries that last until the end of the statement,
    // which keeps the constData() pointers valid during the calls.
    SingleInstanceGuard other(userInstanceKey((base + "s").constData(), me + 1), userInstanceKey((base + "m").constData(), me + 1));
    QVERIFY(other.acquire());
    SingleInstanceGuard ours(userInstanceKey((base + "s").constData(), me), userInstanceKey((base + "m").constData(), me));
    QVERIFY(ours.acquire());
    // The counter-check: with the same id the guard is refused, so the success just before it came
    // from the differing id.
    SingleInstanceGuard secondOfOurs(userInstanceKey((base + "s").constData(), me), userInstanceKey((base + "m").constData(), me));
    QVERIFY(!secondOfOurs.acquire());
}

// This main creates a QCoreApplication, which the translator test needs, but no GUI, so no display
// is required.
QTEST_GUILESS_MAIN(TstAppStartup)
#include "tst_app_startup.moc"
