// The thirteen download choices and their keys in SYSTEM.CFG.
#include "app/baseconfig.h"
#include "comm/downloadchoice.h"
#include "app/programdir.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks that the shared downloadChoice object survives a round trip through SYSTEM.CFG and that
// it falls back to its defaults. The tests write the file through BaseConfig and read it back
// through plain QSettings, or the other way round, so the stored key names are tested apart from
// the class that uses them. Because downloadChoice is one global, init() and cleanup() clear it
// around each test and move the program directory to a fresh temporary folder and back to an empty
// path.
class TstCommDownloadChoice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savesUnderTheStoredKeys_data();
    void savesUnderTheStoredKeys();
    void defaultsOfAnEmptyGroup();
    void loadsKeysWrittenInAnotherCase();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void TstCommDownloadChoice::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    setProgramDir(m_dir->path());
    downloadChoice.clear();
}

void TstCommDownloadChoice::cleanup()
{
    downloadChoice.clear();
    setProgramDir(QString());
}

void TstCommDownloadChoice::savesUnderTheStoredKeys_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("key");
    // Step order of the download-data job, with the keys existing files use.
    const char *const keys[] = {"DownLoad Factory", "Download Plu", "Download Label-D0", "Download Label-D1",
                                "Download Function Set", "Download Single Font", "Download Double Font",
                                "Download User Weight unit", "DownLoad ChangeRate", "Download Input method",
                                "DownLoad Store Name", "DownLoadSerialNumber", "DownLoadAILabelFiles"};
    // The row index is also the index given to downloadChoice.at(), so the order of keys[] has to
    // match the order of the members, and the array needs DownloadChoice::Count entries.
    for (int i = 0; i < DownloadChoice::Count; ++i)
        QTest::newRow(keys[i]) << i << QString::fromLatin1(keys[i]);
}

void TstCommDownloadChoice::savesUnderTheStoredKeys()
{
    QFETCH(int, member);
    QFETCH(QString, key);
    const QString path = m_dir->filePath("SYSTEM.CFG");
    {
        BaseConfig cfg(path);
        downloadChoice.at(member) = true;
        downloadChoice.save(cfg);
    }
    QSettings raw(path, QSettings::IniFormat);
    raw.beginGroup("ChoiceDownLoad");
    // A choice that is off is stored too, as false, so the group holds all keys and not just the
    // one set.
    QCOMPARE(raw.childKeys().size(), DownloadChoice::Count);
    for (const QString &k : raw.childKeys())
        QCOMPARE(raw.value(k).toBool(), k == key);

    // And back: only that member is set.
    downloadChoice.clear();
    BaseConfig cfg(path);
    downloadChoice.load(cfg);
    for (int i = 0; i < DownloadChoice::Count; ++i)
        QCOMPARE(downloadChoice.at(i).load(), i == member);
}

void TstCommDownloadChoice::defaultsOfAnEmptyGroup()
{
    // One instance, whichever name a caller uses.
    QCOMPARE(&g_DownloadChoice, &downloadChoice);
    BaseConfig cfg(m_dir->filePath("SYSTEM.CFG"));
    downloadChoice.load(cfg);
    QVERIFY(downloadChoice.plu.load());
    QVERIFY(!downloadChoice.factory.load());
    // Starts at 2 because the first two members are checked above: plu is the one that defaults to
    // on.
    for (int i = 2; i < DownloadChoice::Count; ++i)
        QVERIFY(!downloadChoice.at(i).load());

    // The factory default is the caller's (whether the factory tool is there).
    downloadChoice.load(cfg, true);
    QVERIFY(downloadChoice.factory.load());
}

void TstCommDownloadChoice::loadsKeysWrittenInAnotherCase()
{
    const QString path = m_dir->filePath("SYSTEM.CFG");
    {
        QSettings raw(path, QSettings::IniFormat);
        // Each value is the opposite of that member's default (plu on, serialNumber off), so a key
        // missed because of its case would show up as a wrong value.
        raw.setValue("choicedownload/download plu", false);
        raw.setValue("choicedownload/DOWNLOADSERIALNUMBER", true);
    }
    BaseConfig cfg(path);
    downloadChoice.load(cfg);
    QVERIFY(!downloadChoice.plu.load());
    QVERIFY(downloadChoice.serialNumber.load());
}

QTEST_GUILESS_MAIN(TstCommDownloadChoice)
#include "tst_comm_downloadchoice.moc"
