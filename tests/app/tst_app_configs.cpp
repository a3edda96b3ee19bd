/*
 * Checks that the settings classes load, cache and store their keys as the program expects,
 * working on real files under a ProgramDirFixture. A typical test writes a file as raw bytes or
 * starts without one, builds a settings object, which loads the file, compares the getters, and
 * then looks at the bytes on disk once the object is synced or destroyed. YxConfig and FtpParamCfg
 * keep their values program-wide, and loading also fills the globals priceDecimals,
 * userWeightUnitValues and labelTypeNames, so one object can change what another returns. The
 * values of program start are therefore copied before the first load, and the mutable tables are
 * reset before each test.
 */
#include "app/cipher.h"
#include "app/dataimportcfg.h"
#include "fixture_app.h"
#include "app/ftpparamcfg.h"
#include "app/localconfig.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "app/yxupdatefilecfg.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// How the program reads each of its settings files (SettingsFile): the
// class over it built on the file and its values read, as at start-up.
const QMap<QString, std::function<void(const QString &path)>> &settingsReaders() {
    // Built once, on the first call, so the returned reference stays valid for the whole run. A
    // name that SettingsFile::all() lists needs an entry here, or its row in
    // readingCreatesNoFile() fails with "no reader here".
    static const QMap<QString, std::function<void(const QString &)>> readers = {
        {SettingsFile::System,
         [](const QString &path) {
             YxConfig c(path);
             c.funBinFile(); // read from the file at every call
             c.groupKeys(QStringLiteral("Default"));
             c.getString(QStringLiteral("Comm"), QStringLiteral("IP"));
         }},
        {SettingsFile::DataImport,
         [](const QString &path) {
             DataImportCfg d(path);
             d.cboxPluSep();
             d.chkPluName();
             d.cboxPluName();
             d.getInt(ImportKey::GroupImportPluSet, QStringLiteral("CboxFirstLineIsTitle"), 0);
         }},
        {SettingsFile::FtpParam,
         [](const QString &path) {
             FtpParamCfg f(path);
             f.ftpPort();
             f.ftpPassword();
             // The value written is the one just read, so the setter has to skip it; a stored port
             // would show up as a new file in readingCreatesNoFile().
             f.setFtpPort(f.ftpPort()); // the preferences store what they showed
         }},
        {SettingsFile::VerContrl, [](const QString &path) { VerContrlConfig v(path); }},
        {SettingsFile::Local,
         [](const QString &path) {
             LocalConfig c(path);
             // Storing the value it holds (the preferences store what they showed).
             c.setCommsProto(c.commsProto());
             c.setWorkDir(c.workDir());
             c.setUpdateFileDir(c.updateFileDir());
         }},
        {SettingsFile::ParamCfg,
         [](const QString &path) {
             // expectedLoginPassword() takes no path, so the location is compared on its own
             // first. A failed QCOMPARE returns from this lambda only; the failure is recorded and
             // the calling test goes on to its folder check.
             QCOMPARE(paramCfgFilePath(), path);
             expectedLoginPassword(); // what the login compares with
         }},
        {SettingsFile::FtpUpdate,
         [](const QString &path) {
             YxUpdatefileCfg u(path);
             u.updateTime();
             u.pluFile();
             u.hotKeyFile();
         }},
    };
    return readers;
}

} // namespace

// The program's settings files and their classes.
class TestConfigs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once for each row it added.
    void systemSettingRow_data();
    void systemSettingRow();
    void ftpSettingRow_data();
    void ftpSettingRow();

    void readingCreatesNoFile_data();
    void readingCreatesNoFile();

    void yxConfigUpperCasesCompanyAndNation();
    void yxConfigWindowsFile();
    void yxConfigSetterWritesOnlyAChange();
    void yxConfigSetCompanyIdOtherCaseWrites();
    void yxConfigSetPositionAlwaysWrites();
    void yxConfigPositionClamped_data();
    void yxConfigPositionClamped();
    void yxConfigFunBinFileNotCached();
    void yxConfigRemoveKeyFlushes();
    void yxConfigWeightUnitIdsRoundTrip();
    void yxConfigCharEncodingPerObject();
    void yxConfigDetachedLeavesProgramValues();
    void yxConfigGroupKeys();
    void yxConfigValuesNotTornAcrossThreads();

    void verContrlUpperCaseAndIndependentCopies();

    void localConfigSetters();

    void ftpPasswordWrites();

    void updateFileWritesTwice();

    void dataImportDialogValues();
    void dataImportLabelTypeNames();

private:
    // Values as they stood before the first load; checkSettingRow() compares each key of them with
    // the default in the settings table.
    YxConfigValues m_beforeLoad;
    FtpParamValues m_ftpBeforeLoad;
    // Holds -1 until initTestCase() copies priceDecimals; systemSettingRow() compares it with the
    // default of the Position key.
    int m_decimalsBeforeLoad = -1;
};

// Qt Test runs this once, ahead of all tests. Copies are needed because the originals are
// program-wide and later loads overwrite them. Building a YxConfig or FtpParamCfg before these
// lines would make the comparison with the defaults meaningless.
void TestConfigs::initTestCase() {
    // Taken before any settings object of this program has loaded a file.
    m_beforeLoad = YxConfig::programValues();
    m_ftpBeforeLoad = FtpParamCfg::programValues();
    m_decimalsBeforeLoad = priceDecimals;
}

// Runs before each test function and each data row. The tables are globals that loads and test
// bodies change, such as labelTypeNames[5] set to "Meat", so without the reset a result could
// depend on the order of the tests. The cached values of YxConfig are not reset here; a test gets
// known ones by loading a file of its own, or an absent one, first.
void TestConfigs::init() {
    // Back to the state of program start for the mutable tables.
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = labelTypeKeys[i];
    for (auto &v : userWeightUnitValues)
        v.clear();
}

// Compares the list of settings files with the readers in both directions. A listed file without a
// reader and a reader for an unlisted file each get a row with a text in "missing", which makes
// that row fail, so neither list can grow without the other.
void TestConfigs::readingCreatesNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("missing"); // what the table lacks; empty: nothing
    for (const QString &name : SettingsFile::all())
        QTest::newRow(qPrintable(name))
            << name << (settingsReaders().contains(name) ? QString() : QStringLiteral("no reader here"));
    for (const QString &name : settingsReaders().keys()) {
        if (!SettingsFile::all().contains(name))
            QTest::newRow(qPrintable(name)) << name << QStringLiteral("not a settings file of SettingsFile");
    }
}

// A program started in an empty folder, or a package without its own
// settings, reads every settings file with its defaults and leaves the
// folder as it was: a file appears only when the user changes a setting.
void TestConfigs::readingCreatesNoFile() {
    QFETCH(QString, name);
    QFETCH(QString, missing);
    // Has to come before the reader is called: for a name without an entry, value() gives an empty
    // std::function, and calling that throws.
    QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing));
    ProgramDirFixture dir;
    settingsReaders().value(name)(programFilePath(name));
    // A pending write may go out only when the event loop runs. Listing the folder before this
    // call could miss a file that appears a moment later.
    QCoreApplication::processEvents(); // the settings handles' deferred flush
    // Hidden entries are listed too, so a leftover dot file also fails the test, while "." and
    // ".." are left out so that an untouched folder gives an empty list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

namespace {

// A value of the key's type other than its default, as loading keeps it.
QVariant otherValue(const SettingKey &row) {
    // Chooses by the declared type of the key; whatever is neither bool nor int is treated as
    // text.
    switch (row.type) {
    case QVariant::Bool:
        return !row.defaultValue.toBool();
    case QVariant::Int: {
        const int d = row.defaultValue.toInt();
        // Steps down only when the default already is the maximum, so the result stays in range
        // and loading does not clamp it. With a range of 0 to 3, a default of 0 gives 1 and a
        // default of 3 gives 2. The range must hold at least two values.
        return row.hasRange() && d == row.maximum ? d - 1 : d + 1;
    }
    default:
        // The text is put into the form that loading gives it. For a key that is upper-cased on
        // load, a plain "x1" would come back as "X1" and fail the comparison after the reload.
        return row.normalized(row.defaultValue.toString() + QStringLiteral("x1"));
    }
}

// One key of a settings class that caches program-wide values (YxConfig,
// FtpParamCfg): one default, before any load and for an absent file or key,
// inside the key's range; another value survives a save and a load.
template <typename Config, typename Values>
void checkSettingRow(const SettingRow<Values> &row, const Values &beforeLoad, const QString &path) {
    // The type is checked on its own because comparing two QVariants can convert between types, so
    // an int 0 could pass for a bool false. The QCOMPARE and QVERIFY macros return from this
    // helper only, so a caller with more steps has to ask currentTestFailed().
    QCOMPARE(int(row.defaultValue.type()), int(row.type));
    // The default must be the same from every source: the copy taken at program start, a
    // default-built Values object and, further down, a load without a file.
    QCOMPARE(row.valueIn(beforeLoad), row.defaultValue);
    QCOMPARE(row.valueIn(Values()), row.defaultValue);
    if (row.hasRange()) {
        QVERIFY(row.minimum <= row.defaultValue.toInt());
        QVERIFY(row.defaultValue.toInt() <= row.maximum);
    }
    const QVariant other = otherValue(row);
    {
        // Each object lives in a block of its own, so it is gone before the next one is built and
        // has to load the file itself.
        Config absent(path);
        QCOMPARE(absent.setting(row), row.defaultValue);
        QCOMPARE(row.valueIn(Config::programValues()), row.defaultValue);
        // A file that holds other keys of the group, but not this one.
        absent.setValue(row.group, QStringLiteral("SomeOtherKey"), 1);
        // The sync puts the unrelated key on disk, so load() now meets an existing file with the
        // right group but without this key. That is a different case from the absent file above,
        // and the answer must still be the default.
        absent.sync();
        absent.load();
        QCOMPARE(absent.setting(row), row.defaultValue);

        absent.setSetting(row, other);
        // The new value must be visible at once through the object that set it, before anything is
        // synced or loaded again.
        QCOMPARE(absent.setting(row), other);
        absent.sync();
    }
    {
        Config reread(path);
        QCOMPARE(reread.setting(row), other);
        // Loading in the constructor must also replace the program-wide copy, not just what this
        // object returns.
        QCOMPARE(row.valueIn(Config::programValues()), other);
        // The file held another value until now, so storing the default counts as a change and has
        // to reach the disk; a setter that skipped defaults would leave the old value for the next
        // object. The last load also puts the program-wide value of this key back to its default.
        reread.setSetting(row, row.defaultValue);
        reread.sync();
    }
    Config back(path);
    QCOMPARE(back.setting(row), row.defaultValue);
}

} // namespace

// Rows carry the index into the table, and the test takes the entry by reference from there. The
// row name is group/key, so a failure tells which setting is affected.
void TestConfigs::systemSettingRow_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < systemSettings().size(); ++i) {
        const SystemSetting &row = systemSettings().at(i);
        QTest::newRow(qPrintable(row.group + QLatin1Char('/') + row.key)) << i;
    }
}

// Every cached key of SYSTEM.CFG, also as a detached object reads it.
void TestConfigs::systemSettingRow() {
    QFETCH(int, index);
    const SystemSetting &row = systemSettings().at(index);
    // Compares addresses, so the lookup must return this very entry of the table. Two entries with
    // the same key cannot both pass, which makes a duplicate key show up here.
    QCOMPARE(systemSetting(row.key), &row);
    // Loading the position also sets priceDecimals, so that global has to start with the same
    // default as the key. The int is wrapped in a QVariant because QCOMPARE needs one type on both
    // sides.
    if (row.key == SysKey::Position)
        QCOMPARE(QVariant(m_decimalsBeforeLoad), row.defaultValue);
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    checkSettingRow<YxConfig>(row, m_beforeLoad, path);
    // A failed check in the helper ends only the helper. Without this test the steps below would
    // run on a file in an unknown state.
    if (QTest::currentTestFailed())
        return;
    // The helper left the default stored in the file, and a detached object has to read the same
    // value from there.
    YxConfig detached(path, nullptr, YxConfig::Detached);
    QCOMPARE(detached.setting(row), row.defaultValue);
    {
        YxConfig program(path);
        program.setSetting(row, otherValue(row));
        program.sync();
    }
    // The program-wide values still hold the other value when the test ends. The next row does not
    // suffer from it, because its first object loads an absent file and so brings the defaults
    // back.
    QCOMPARE(YxConfig(path, nullptr, YxConfig::Detached).setting(row), otherValue(row));
}

void TestConfigs::ftpSettingRow_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < ftpSettings().size(); ++i) {
        const FtpSetting &row = ftpSettings().at(i);
        QTest::newRow(qPrintable(row.group + QLatin1Char('/') + row.key)) << i;
    }
}

// Uses the same round trip as the SYSTEM.CFG keys. Nothing follows the helper, so its failure
// needs no extra check here.
void TestConfigs::ftpSettingRow() {
    QFETCH(int, index);
    ProgramDirFixture dir;
    checkSettingRow<FtpParamCfg>(ftpSettings().at(index), m_ftpBeforeLoad, programFilePath("ftpParamCfg.CFG"));
}

// Loading upper-cases the two texts, while the file itself has them in lower case. LfcodeLen is 10
// because 6 is what an absent key gives, so a 6 would not show that the file was read.
void TestConfigs::yxConfigUpperCasesCompanyAndNation() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Version]\nCompanyID=mertal\n[Setting]\nNation=pirda\nLfcodeLen=10\n"));
    YxConfig c(path);
    QCOMPARE(c.companyID(), QString("MERTAL"));
    QCOMPARE(c.nation(), QString("PIRDA"));
    QCOMPARE(c.lfcodeLen(), 10);
}

// A file with CRLF line ends and other letter case in its group and key names must read like one
// the program wrote. Both "1" and "true" count as true, and no value may keep a trailing carriage
// return. One load also fills two globals: priceDecimals from the position, and the weight unit
// table, where id 4 is stored as "KG" and id 5, absent from the file, falls back to its own
// number, "5".
void TestConfigs::yxConfigWindowsFile() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path,
                      "[vkt500]\r\nposition=3\r\nvkt500caption=Shop\r\n[function]\r\nIsUsePluName2=1\r\n"
                      "isshowvat=true\r\nischarencoding=x\r\ncharencoding=GBK\r\n[weightidset]\r\n4=KG\r\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), 3);
    QCOMPARE(priceDecimals, 3);
    QCOMPARE(c.caption(), QString("Shop"));
    QVERIFY(c.isUsePluName2());
    QVERIFY(c.isShowVAT());
    QCOMPARE(c.charEncoding(), QString("GBK"));
    QCOMPARE(userWeightUnitValues[4], QString("KG"));
    QCOMPARE(userWeightUnitValues[5], QString("5"));
}

// In the first block each setter gets the value already cached from an absent file, so nothing is
// stored and the file must not even be created. The second block changes values and lets the end
// of the object write them.
void TestConfigs::yxConfigSetterWritesOnlyAChange() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    {
        YxConfig c(path);
        c.setIsDownloadPLU(false);        // equal to the cached value
        c.setCycDownloadPLUInterval(240); // equal
        c.setDownloadPluTime("00:00");    // equal
        c.setExchangeRate("0");           // equal
        c.setLfcodeLen(6);                // equal
        c.setCharEncoding(QString());     // equal
        QVERIFY(!c.contains("Schedule", "IsDownloadPLU"));
    }
    // Gives a deferred write the chance to happen, so that the missing file means nothing was
    // stored and not that the write is still pending.
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
    {
        YxConfig c(path);
        c.setIsDownloadPLU(true);
        QVERIFY(c.isDownloadPLU());
        c.setDownloadPluTime("06:30");
        c.setCycUploadInterval(20);
        c.setIsFullCode(true);
        c.setCertiStatus(1);
    }
    // Read only after the block, because the object is not synced by hand and its end is what
    // brings the values to disk.
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("IsDownloadPLU=true"));
    QVERIFY(text.contains("DownloadPluTime=06:30"));
    QVERIFY(text.contains("CycUploadInterval=20"));
    QVERIFY(text.contains("isFullCode=true"));
    QVERIFY(text.contains("CertiStatus=1"));
    // This key was not changed in the second block. Storing some keys must not write out the
    // others with their defaults.
    QVERIFY(!text.contains("IsCycDownloadPLU"));
    YxConfig again(path);
    QVERIFY(again.isDownloadPLU());
    QCOMPARE(again.downloadPluTime(), QString("06:30"));
    QCOMPARE(again.cycUploadInterval(), 20);
}

// The setter keeps the text as given, both in the cache and in the file, and a difference in
// letter case alone counts as a change. Only load() upper-cases: after setting "nuvrel" the getter
// returns "nuvrel" and the file holds it, and after the next load the getter returns "NUVREL"
// again. Code comparing the id has to expect both forms.
void TestConfigs::yxConfigSetCompanyIdOtherCaseWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Version]\nCompanyID=NUVREL\n"));
    YxConfig c(path);
    QCOMPARE(c.companyID(), QString("NUVREL"));
    c.setCompanyID("NUVREL");
    c.sync();
    QVERIFY(readAll(path).contains("CompanyID=NUVREL"));
    c.setCompanyID("nuvrel");
    QCOMPARE(c.companyID(), QString("nuvrel")); // stored as given
    c.sync();
    QVERIFY(readAll(path).contains("CompanyID=nuvrel"));
    c.load();
    QCOMPARE(c.companyID(), QString("NUVREL"));
}

// Unlike the setters that skip an equal value, setPosition() stores even an unchanged position,
// because it also keeps a second key, DecimalDigits, in step. The input has neither that key nor a
// [Setting] group, so finding both after setting 3 over 3 shows that the write took place.
void TestConfigs::yxConfigSetPositionAlwaysWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[VKT500]\nPosition=3\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), 3);
    c.setPosition(3);
    c.sync();
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("Position=3"));
    QVERIFY(text.contains("[Setting]"));
    QVERIFY(text.contains("DecimalDigits=3"));
    QCOMPARE(priceDecimals, 3);
    // The getter and the global must both follow at once, without a sync or a load.
    c.setPosition(1);
    QCOMPARE(c.position(), 1);
    QCOMPARE(priceDecimals, 1);
}

// "stored" is the raw text in the file and "loaded" what the getter makes of it; "set" then goes
// to setPosition() and "afterSet" is the result. Valid positions are 0 to 3, so 100000000 becomes
// 3 and -5 becomes 0, on loading and on setting alike.
void TestConfigs::yxConfigPositionClamped_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("afterSet");
    QTest::newRow("largest int") << QByteArray("2147483647") << 3 << 2147483647 << 3;
    QTest::newRow("hundred million") << QByteArray("100000000") << 3 << 100000000 << 3;
    QTest::newRow("negative") << QByteArray("-5") << 0 << -1 << 0;
    // Stored text that is not a plain number loads as 0, and the key can still be set to a valid
    // value afterwards.
    QTest::newRow("serialised list") << QByteArray("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << 0 << 2
                                     << 2;
    QTest::newRow("in range") << QByteArray("1") << 1 << 3 << 3;
}

void TestConfigs::yxConfigPositionClamped() {
    QFETCH(QByteArray, stored);
    QFETCH(int, loaded);
    QFETCH(int, set);
    QFETCH(int, afterSet);
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[VKT500]\nPosition=" + stored + "\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), loaded);
    QCOMPARE(priceDecimals, loaded);
    // A detached object does not use the program-wide values, so the limit has to hold for its own
    // load as well.
    YxConfig detached(path, nullptr, YxConfig::Detached);
    QCOMPARE(detached.position(), loaded);
    c.setPosition(set);
    QCOMPARE(c.position(), afterSet);
    QCOMPARE(priceDecimals, afterSet);
    c.sync();
    // The limited value goes to the file, not the one passed in: setting 2147483647 stores
    // "Position=3". In no row does the original text contain the expected one, so a skipped write
    // cannot pass.
    QVERIFY(readAll(path).contains("Position=" + QByteArray::number(afterSet)));
}

// The path is fetched from the settings at each call, so a value stored through a second object
// shows up without load(). A cached key would keep returning "/a/b.bin" here.
void TestConfigs::yxConfigFunBinFileNotCached() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    YxConfig c(path);
    c.setFunBinFile("/a/b.bin");
    QCOMPARE(c.funBinFile(), QString("/a/b.bin"));
    BaseConfig other(path);
    other.setValue("VKT500", "FunBinFile", "/c.bin");
    QCOMPARE(c.funBinFile(), QString("/c.bin"));
}

// removeKey() returns whether it found the key, ignoring letter case, and brings pending changes
// to disk in both cases. The test calls no sync(), so "Added=3" can only have reached the file
// through the call that returned false. Other keys of the group must survive.
void TestConfigs::yxConfigRemoveKeyFlushes() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Function]\nIsFtpServer=1\nKeep=2\n"));
    YxConfig c(path);
    c.setValue("Function", "Added", 3); // pending, not yet on disk
    QVERIFY(!c.removeKey("Function", "Missing"));
    QByteArray text = readAll(path);
    QVERIFY(text.contains("Added=3")); // the flush happened anyway
    QVERIFY(text.contains("IsFtpServer=1"));
    QVERIFY(text.contains("Keep=2"));
    QVERIFY(c.removeKey("function", "isftpserver"));
    text = readAll(path);
    QVERIFY(!text.contains("IsFtpServer"));
    QVERIFY(text.contains("Keep=2"));
}

void TestConfigs::yxConfigWeightUnitIdsRoundTrip() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    {
        // The constructor fills the table from the file, or with the plain numbers when a key is
        // absent, so the ids have to be assigned after it. Assigned earlier, they would be
        // overwritten before being saved.
        YxConfig c(path);
        for (int k = 0; k < WeightUnitCount; ++k)
            userWeightUnitValues[k] = QStringLiteral("id%1").arg(k);
        c.writeWeightUnitNames();
    }
    // Emptied so that the ids compared below can only come from the file.
    for (auto &v : userWeightUnitValues)
        v.clear();
    YxConfig again(path);
    for (int k = 0; k < WeightUnitCount; ++k)
        QCOMPARE(userWeightUnitValues[k], QStringLiteral("id%1").arg(k));
}

// The character encoding belongs to the object and not to the program-wide values: the second
// object, on the same file, keeps its empty text when the first one changes.
void TestConfigs::yxConfigCharEncodingPerObject() {
    ProgramDirFixture dir;
    YxConfig a(programFilePath("SYSTEM.CFG"));
    YxConfig b(programFilePath("SYSTEM.CFG"));
    a.setCharEncoding("BIG5");
    QCOMPARE(a.charEncoding(), QString("BIG5"));
    QCOMPARE(b.charEncoding(), QString());
}

// A detached object reads and writes its own file without touching what the rest of the program
// sees. Each value it sets differs from the one the main object holds, so a leak would show:
// position 1 against 3, and isFullCode and LockTareFlag true in one place and false in the other.
void TestConfigs::yxConfigDetachedLeavesProgramValues() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Version]\nCompanyID=OMBREK\n[VKT500]\nPosition=3\n"));
    QVERIFY(writeFile(programFilePath("funsetdef.cfg"), "[Default]\nisFullCode=true\nA=1\n"));
    YxConfig main(programFilePath("SYSTEM.CFG"));
    // Set after the main object has loaded. The second file has no weight units, so an ordinary
    // load of it would replace this entry with its number, "1".
    userWeightUnitValues[1] = "G";
    {
        YxConfig other(programFilePath("funsetdef.cfg"), nullptr, YxConfig::Detached);
        QCOMPARE(other.companyID(), QString()); // its own file
        QVERIFY(other.isFullCode());
        other.setIsFullCode(false);
        other.setLockTareFlag(true);
        other.setPosition(1);
        other.load(); // no effect on the program-wide values
    }
    QCOMPARE(main.companyID(), QString("OMBREK"));
    QCOMPARE(main.position(), 3);
    QCOMPARE(priceDecimals, 3);
    QVERIFY(!main.isFullCode());
    QVERIFY(!main.lockTareFlag());
    QCOMPARE(userWeightUnitValues[1], QString("G"));
    // Being detached limits only the shared values; the setters still have to reach the object's
    // own file, which is written by the end of the block.
    const QByteArray text = readAll(programFilePath("funsetdef.cfg"));
    QVERIFY(text.contains("isFullCode=false"));
    QVERIFY(text.contains("LockTareFlag=true"));
    QVERIFY(text.contains("Position=1"));
}

// Special characters in key names are stored percent-encoded: byte%5B1%20%20%5D has to come back
// as "byte[1  ]" with both blanks kept. The list is sorted first, so the test does not depend on
// the order of the keys.
void TestConfigs::yxConfigGroupKeys() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Default]\nA=1\nbyte%5B1%20%20%5D=2\n"));
    YxConfig c(programFilePath("SYSTEM.CFG"));
    QStringList keys = c.groupKeys("Default");
    keys.sort();
    QCOMPARE(keys, (QStringList{"A", "byte[1  ]"}));
}

namespace {
// Reads the cached values over and over while the test thread loads two files in turn, and counts
// results that belong to neither. It owns neither pointer, so the settings object and the stop
// flag must outlive the thread.
class SnapshotReader : public QThread {
public:
    SnapshotReader(YxConfig *c, QAtomicInt *stop) : m_c(c), m_stop(stop) {}
    // A plain int is enough: only the thread writes it, and the test reads it after wait() has
    // returned.
    int torn = 0;
    // Atomic because the test thread polls it while this thread is still counting.
    QAtomicInt reads{0};

protected:
    void run() override {
        while (!m_stop->loadAcquire()) {
            // The two files differ in every value: a snapshot must be all A or all B.
            const YxConfigValues v = YxConfig::programValues();
            // The company ids are the upper-cased forms of what the files hold. The first file has
            // no LfcodeLen, so its 6 is the default. An id of "AAAA" together with a length of 10
            // would be a mix of two loads and count as torn.
            const bool a =
                v.companyID == QLatin1String("AAAA") && v.lfcodeLen == 6 && v.exchangeRate == "1.5";
            const bool b =
                v.companyID == QLatin1String("BBBBBBBB") && v.lfcodeLen == 10 && v.exchangeRate == "2.75";
            if (!a && !b)
                ++torn;
            // Either id is valid here, even though the object was built on the first file, because
            // the value is program-wide and the other object's load replaces it. The ids differ in
            // length and in every letter, so a half-copied text would match neither.
            const QString id = m_c->companyID();
            if (id != QLatin1String("AAAA") && id != QLatin1String("BBBBBBBB"))
                ++torn;
            reads.ref();
        }
    }

private:
    YxConfig *m_c;
    QAtomicInt *m_stop;
};
} // namespace

void TestConfigs::yxConfigValuesNotTornAcrossThreads() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("a.cfg"), "[Version]\nCompanyID=aaaa\n[VKT500]\nExchangeRate=1.5\n"));
    QVERIFY(
        writeFile(programFilePath("b.cfg"),
                  "[Version]\nCompanyID=bbbbbbbb\n[Setting]\nLfcodeLen=10\n[VKT500]\nExchangeRate=2.75\n"));
    YxConfig a(programFilePath("a.cfg"));
    YxConfig b(programFilePath("b.cfg"));
    QAtomicInt stop(0);
    SnapshotReader r(&a, &stop);
    // Started only after both constructors have loaded. Values left by an earlier test would match
    // neither file and be counted as torn.
    r.start();
    // Enough loads that the reader overlaps many of them.
    int i = 0;
    // Ends only when both counts are reached, at least 500 loads and 5000 rounds of the reader, so
    // a thread that starts late still gets its share. The first pass has i at 0 and loads the
    // second file, the next one the first file, and so on.
    while (i < 500 || r.reads.loadAcquire() < 5000)
        (i++ % 2 ? a : b).load();
    stop.storeRelease(1);
    // The thread must have ended before torn is read, as that counter has no protection of its
    // own.
    QVERIFY(r.wait(10000));
    QCOMPARE(r.torn, 0);
}

// Here the values belong to each object, unlike the program-wide ones of YxConfig. After the file
// changes, a new object reads "OTHER" while the first keeps "FELUNA". Group and key names again
// match in any letter case, and the company id is upper-cased on load.
void TestConfigs::verContrlUpperCaseAndIndependentCopies() {
    ProgramDirFixture dir;
    const QString path = programFilePath("vctdata.dat");
    QVERIFY(writeFile(path,
                      "[version]\r\ncompanyid=feluna\r\nVersion=V9\r\n[function]\r\nisgenupdatelog=1\r\n"
                      "IsShowPrnDateInfo=1\r\nCodeLen=13\r\n[Setting]\r\nLfcodeLen=10\r\n"));
    VerContrlConfig a(path);
    QCOMPARE(a.companyID(), QString("FELUNA"));
    QCOMPARE(a.version(), QString("V9"));
    QVERIFY(a.isGenUpdatelog());
    QCOMPARE(a.isShowPrnDateInfo(), 1);
    QCOMPARE(a.codeLen(), 13);
    QCOMPARE(a.lfcodeLen(), 10);
    {
        BaseConfig writer(path);
        writer.setValue("Version", "CompanyID", "other");
    }
    VerContrlConfig b(path);
    QCOMPARE(b.companyID(), QString("OTHER"));
    QCOMPARE(a.companyID(), QString("FELUNA"));
}

// Neither block calls sync(), so the second one also shows that the end of an object stores its
// changes. Paths are compared with letter case, since "/data/Work" and "/data/work" may be two
// different folders.
void TestConfigs::localConfigSetters() {
    ProgramDirFixture dir;
    const QString path = programFilePath("localdata.dat");
    {
        LocalConfig c(path);
        c.setWorkDir("/data/Work");
        c.setCommsProto(1);
    }
    {
        LocalConfig c(path);
        QCOMPARE(c.workDir(), QString("/data/Work"));
        QCOMPARE(c.commsProto(), 1);
        c.setWorkDir("/data/work"); // other letter case: written
        QCOMPARE(c.workDir(), QString("/data/work"));
    }
    QVERIFY(readAll(path).contains("WorkDir=/data/work"));
}

void TestConfigs::ftpPasswordWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("ftpParamCfg.CFG");
    QVERIFY(writeFile(path, "[FtpSet]\nFtpPassword=0011aabb\n"));
    {
        FtpParamCfg f(path);
        QCOMPARE(f.ftpPassword(), QString("0011aabb"));
        f.setFtpPassword("0011aabb"); // unchanged: nothing written
        // The file has no port, so 2810 can only be skipped if it equals the default that the
        // object already holds.
        f.setFtpPort(2810);
    }
    // Compares the whole file, so even a rewrite with the same values in another layout would
    // fail.
    QCOMPARE(readAll(path), QByteArray("[FtpSet]\nFtpPassword=0011aabb\n"));
    {
        FtpParamCfg f(path);
        f.setLabelFtpPassword("NotHex Text"); // stored as given
        QCOMPARE(f.labelFtpPassword(), QString("NotHex Text"));
    }
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("LabelFtpPassword=NotHex Text"));
    QVERIFY(text.contains("FtpPassword=0011aabb"));
    // Storing the label password must add that key alone and not bring the port along with its
    // default.
    QVERIFY(!text.contains("spinFtpPort"));
}

// Storing the same name twice leaves one entry, not two lines. The test makes no "pkg" folder
// itself, so the settings file must also be storable when its folder was not prepared here.
void TestConfigs::updateFileWritesTwice() {
    ProgramDirFixture dir;
    const QString path = programFilePath("pkg/ftpupdate.cfg");
    {
        YxUpdatefileCfg u(path);
        u.setPluFile("a.PLU");
        u.setPluFile("a.PLU");
        u.setHotKeyFile("k.key");
        u.setUpdateTime("2024.01.31 10:00:00");
        QCOMPARE(u.pluFile(), QString("a.PLU"));
    }
    const QByteArray text = readAll(path);
    QCOMPARE(text.count("PluFile="), 1);
    QVERIFY(text.contains("HotKeyfile=k.key"));
    YxUpdatefileCfg again(path);
    QCOMPARE(again.updateTime(), QString("2024.01.31 10:00:00"));
}

// Values go in through the general setValue() and come out through the named getters of the same
// object, with no load() between, so the getters have to see the current state.
void TestConfigs::dataImportDialogValues() {
    ProgramDirFixture dir;
    DataImportCfg d(programFilePath("dataimport.CFG"));
    // As the import settings dialog stores them.
    d.setValue(ImportKey::GroupImportPluSet, "ChkCode", 0);
    QVERIFY(!d.chkCode());
    // Nothing was stored for this one, so its default is on, and switching off ChkCode must not
    // affect it.
    QVERIFY(d.chkLfCode());
    d.setValue(ImportKey::GroupImportPluSet, "ChkChgPrice", 1);
    d.setValue(ImportKey::GroupImportPluSet, "CboxChgPrice", "31");
    QVERIFY(d.chgPrice());
    QCOMPARE(d.chgPriceColumn(), QString("31"));
    d.setValue(ImportKey::GroupImportPluSet, "CboxLabel", "x");
    // Text that is no number gives 0 and not an error.
    QCOMPARE(d.cboxLabel(), 0);
    d.setValue(ImportKey::GroupImportPluSet, "CboxPluSep", 5);
    d.setValue(ImportKey::GroupImportPluSet, "edtCustSep", "|");
    QCOMPARE(d.cboxPluSep(), 5);
    QCOMPARE(d.edtCustSep(), QString("|"));
    // A reader that spells the key in another case ("CboxLfcodeLen").
    d.setValue(ImportKey::GroupImportPluSet, "CboxLFCodeLen", "8");
    // The lookup ignores letter case. An exact match would miss the stored key and return the
    // fallback 0 in place of 8.
    QCOMPARE(d.getInt(ImportKey::GroupImportPluSet, "CboxLfcodeLen", 0), 8);
}

// Label type names are stored under fixed keys, with index 4 belonging to "C0" and index 5 to
// "C1". Building a DataImportCfg loads them into the global table, so the new name is assigned
// only after the constructor has run.
void TestConfigs::dataImportLabelTypeNames() {
    ProgramDirFixture dir;
    const QString path = programFilePath("dataimport.CFG");
    {
        DataImportCfg d(path);
        labelTypeNames[5] = "Meat";
        d.saveLabelTypeNames();
    }
    // Put back to its key, so that "Meat" can only return by way of the file.
    labelTypeNames[5] = "C1";
    DataImportCfg again(path);
    QCOMPARE(labelTypeNames[5], QString("Meat"));
    QCOMPARE(labelTypeNames[4], QString("C0"));
    QCOMPARE(again.getString(ImportKey::GroupLabelTypeSet, "C1"), QString("Meat"));
    // Saving writes an entry for each label type, including those whose name still equals the key.
    QCOMPARE(again.childKeys(ImportKey::GroupLabelTypeSet).size(), LabelTypeCount);
}

// Makes a QCoreApplication, so the tests run without a display. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigs)
#include "tst_app_configs.moc"
