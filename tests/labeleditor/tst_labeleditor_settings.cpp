// The editor's settings classes over SYSTEM.CFG and vctdata.dat, and its
// static tables.
#include "labeleditor/editorconfig.h"
#include "labeleditor/editortables.h"
#include "app/plainini.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace labeleditor;

// Each test that touches a settings file makes its own QTemporaryDir, so no value carries over
// from one test to the next. The settings objects are built on explicit paths here, not taken from
// the editor's globals.
class TstLabelEditorSettings : public QObject {
    Q_OBJECT
private:
    // Writes the bytes as they are, so spaces and letter case reach the parser untouched. The
    // local QFile closes as the method returns, which flushes the text before the caller opens the
    // path. dir must outlive that use, since QTemporaryDir deletes its folder when destroyed.
    QString writeIni(const QTemporaryDir &dir, const QString &name, const QByteArray &text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }

private slots:
    void emptySystemCfgGivesDefaults();
    void gettersReadEveryCall();
    // Qt Test pairs a slot ending in _data with the slot of the same name: the first fills a
    // table, the second runs once for each row. Rename one and the other must follow.
    void storedValues_data();
    void storedValues();
    void settersReachTheFileAtOnce();
    void verContrlDefaults();
    void verContrlStoredValues_data();
    void verContrlStoredValues();
    void editions_data();
    void editions();
    void groupNames();
    void plainHandleReadsNoVariant();
};

void TstLabelEditorSettings::emptySystemCfgGivesDefaults() {
    QTemporaryDir dir;
    YxConfig c(dir.filePath(QStringLiteral("SYSTEM.CFG")));
    // The default 1 differs from the 0 that a row of storedValues calls serial, so a getter that
    // fell back to 0 for a missing key would fail here.
    QCOMPARE(c.commType(), 1);
    QCOMPARE(c.port(), QStringLiteral("COM1"));
    QCOMPARE(c.baudRate(), 9600);
    QCOMPARE(c.lfcodeLen(), 6);
    // isEmpty() holds for a null and for an empty string alike, so these checks do not fix which
    // of the two comes back.
    QVERIFY(c.language().isEmpty());
    QVERIFY(c.companyID().isEmpty());
    QVERIFY(c.fileName().isEmpty());
    QVERIFY(c.labelBinFile().isEmpty());
    QVERIFY(!c.isMakeFont());
    QVERIFY(!c.isShowVAT());
    // A private LAN address.
    QVERIFY(c.ip().startsWith(QStringLiteral("192.168.")) || c.ip().startsWith(QStringLiteral("10.")));
    // Checked after the getters above have run, so one that wrote its default straight back to the
    // file would be caught.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("SYSTEM.CFG")))); // reading creates nothing
}

void TstLabelEditorSettings::gettersReadEveryCall() {
    // Nothing is cached: a value another handle writes is seen at the next call.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SYSTEM.CFG"));
    YxConfig c(path);
    // This first read meets a missing key. A getter that kept its first answer would still return
    // an empty string at the last comparison.
    QCOMPARE(c.companyID(), QString());
    QSettings *plain = newPlainSettings(path);
    plain->setValue(QStringLiteral("Version/CompanyID"), QStringLiteral("NUVREL"));
    // QSettings may hold a new value in memory for a while, so the writing handle syncs first.
    // Only then does c sync, when the value is already in the file.
    plain->sync();
    c.sync();
    QCOMPARE(c.companyID(), QStringLiteral("NUVREL"));
    delete plain;
}

// The getter column is a name that storedValues looks up in its if chain. A new getter needs a
// branch there as well as a row here.
void TstLabelEditorSettings::storedValues_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("expected");
    // The blanks around the value are dropped but its letter case is kept, which matters because
    // two of the edition checks go by exact case.
    QTest::newRow("CompanyID as stored") << QByteArray("[Version]\nCompanyID= Ombrek \n") << "companyID"
                                         << QVariant(QStringLiteral("Ombrek"));
    QTest::newRow("CommType 0 is serial") << QByteArray("[Comm]\nCommType=0\n") << "commType" << QVariant(0);
    // A default stands in only for a missing key. Text that is no number gives 0, not the default
    // 9600.
    QTest::newRow("integer with letters is 0") << QByteArray("[Comm]\nBaudRate=fast\n") << "baudRate"
                                               << QVariant(0);
    QTest::newRow("port") << QByteArray("[Comm]\nPort=ttyUSB0\n") << "port" << QVariant(QStringLiteral("ttyUSB0"));
    QTest::newRow("IsMakeFont 1") << QByteArray("[Function]\nIsMakeFont=1\n") << "isMakeFont" << QVariant(true);
    QTest::newRow("IsMakeFont FALSE") << QByteArray("[Function]\nIsMakeFont=FALSE\n") << "isMakeFont"
                                      << QVariant(false);
    // Together with the rows around it this fits QVariant's rule for text: empty, "0" and "false"
    // in any letter case are off, and other text such as "yes" is on.
    QTest::newRow("IsShowVAT yes") << QByteArray("[Function]\nIsShowVAT=yes\n") << "isShowVAT" << QVariant(true);
    QTest::newRow("IsShowVAT empty") << QByteArray("[Function]\nIsShowVAT=\n") << "isShowVAT" << QVariant(false);
    // 7 is used because the default is 6, so the row cannot pass on the default alone.
    QTest::newRow("LfcodeLen") << QByteArray("[Setting]\nLfcodeLen=7\n") << "lfcodeLen" << QVariant(7);
    QTest::newRow("language") << QByteArray("[Language]\nLanguage=zh_TW\n") << "language"
                              << QVariant(QStringLiteral("zh_TW"));
}

void TstLabelEditorSettings::storedValues() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, getter);
    QFETCH(QVariant, expected);
    QTemporaryDir dir;
    // dir is declared before c, so c is destroyed first and its folder still exists at that
    // moment.
    YxConfig c(writeIni(dir, QStringLiteral("SYSTEM.CFG"), ini));
    // Stays invalid when no branch matches the name. It then compares as an empty string, which
    // fails against the rows above, as none of them expects one.
    QVariant got;
    if (getter == QLatin1String("companyID"))
        got = c.companyID();
    else if (getter == QLatin1String("commType"))
        got = c.commType();
    else if (getter == QLatin1String("baudRate"))
        got = c.baudRate();
    else if (getter == QLatin1String("port"))
        got = c.port();
    else if (getter == QLatin1String("isMakeFont"))
        got = c.isMakeFont();
    else if (getter == QLatin1String("isShowVAT"))
        got = c.isShowVAT();
    else if (getter == QLatin1String("lfcodeLen"))
        got = c.lfcodeLen();
    else if (getter == QLatin1String("language"))
        got = c.language();
    else if (getter == QLatin1String("fileName"))
        got = c.fileName();
    // Compared as text so one column can serve strings, numbers and switches. The kinds still stay
    // apart: a stored 0 gives "0" while a switch that is off gives "false".
    QCOMPARE(got.toString(), expected.toString());
}

void TstLabelEditorSettings::settersReachTheFileAtOnce() {
    // The settings object is never destroyed in the program: what a setter
    // writes must be in the file before any flush by an event loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SYSTEM.CFG"));
    // Kept alive to the last check, so the object's destructor has not run when the readers look.
    auto *c = new YxConfig(path);
    c->setFileName(QStringLiteral("/labels/a.scr"));
    c->setLabelBinFile(QStringLiteral("/labels/a.bin"));
    QSettings reader(path, plainIniFormat());
    // Reads by group and key text rather than through YxConfig, which also fixes the stored names:
    // fileName starts with a small letter, LabelBinFile with a capital.
    QCOMPARE(reader.value(QStringLiteral("LabelFile/fileName")).toString(), QStringLiteral("/labels/a.scr"));
    QCOMPARE(reader.value(QStringLiteral("LabelFile/LabelBinFile")).toString(), QStringLiteral("/labels/a.bin"));
    // Writing the value already stored writes it again (another program may
    // have changed the file meanwhile).
    QSettings other(path, plainIniFormat());
    other.setValue(QStringLiteral("LabelFile/fileName"), QStringLiteral("/elsewhere.rml"));
    other.sync();
    // The same value this object wrote before. A setter that skipped equal values by its own
    // memory would leave "/elsewhere.rml" in place.
    c->setFileName(QStringLiteral("/labels/a.scr"));
    QSettings again(path, plainIniFormat());
    QCOMPARE(again.value(QStringLiteral("LabelFile/fileName")).toString(), QStringLiteral("/labels/a.scr"));
    QCOMPARE(c->fileName(), QStringLiteral("/labels/a.scr"));
    delete c;
}

void TstLabelEditorSettings::verContrlDefaults() {
    QTemporaryDir dir;
    VerContrlConfig v(dir.filePath(QStringLiteral("vctdata.dat")));
    // All nine switches are off without a file, so an optional panel or font appears only when a
    // setting asks for it.
    QVERIFY(!v.isUseLabelPluName2());
    QVERIFY(!v.isShowLablebin());
    QVERIFY(!v.isShowPluAddinfo());
    QVERIFY(!v.isShowSyncPrnUnitPrice());
    QVERIFY(!v.isShowSupplierAndWeightRang());
    QVERIFY(!v.isCreateCN13x24Fnt());
    QVERIFY(!v.isShowSolarDay());
    QVERIFY(!v.isShowLabelF0F1());
    QVERIFY(!v.isShowSerialNumber());
    // The tools tests meet this default again as the eight entries of RowPropList in a fresh
    // window.
    QCOMPARE(v.messageRows(), 8);
    QCOMPARE(v.maxLabelF0F1Width(), 47);
    QCOMPARE(v.version(), QStringLiteral("Version 2.0.3"));
    QCOMPARE(v.labelShelfDaysUnit(), QStringLiteral("5/Day"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vctdata.dat"))));
}

void TstLabelEditorSettings::verContrlStoredValues_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("expected");
    // This key begins with a small "is", while the other switches here begin with "Is". The
    // spelling belongs to the file format.
    QTest::newRow("PluName2") << QByteArray("[Function]\nisUseLabelPluName2=true\n") << "pluName2" << "true";
    QTest::newRow("Lablebin") << QByteArray("[Function]\nIsShowLablebin=1\n") << "lablebin" << "true";
    QTest::newRow("SyncPrn") << QByteArray("[Function]\nIsShowSyncPrnUnitPrice=1\n") << "syncPrn" << "true";
    QTest::newRow("F0F1") << QByteArray("[Function]\nIsShowLabelF0F1=1\n") << "f0f1" << "true";
    // As with BaudRate, letters give 0 and not the default, which would be 8.
    QTest::newRow("MessageRows letters give 0") << QByteArray("[Function]\nMessageRows=many\n") << "rows" << "0";
    QTest::newRow("MessageRows 12") << QByteArray("[Function]\nMessageRows=12\n") << "rows" << "12";
    QTest::newRow("MaxLabelF0F1Width") << QByteArray("[Function]\nMaxLabelF0F1Width=52\n") << "maxF0F1" << "52";
    QTest::newRow("version") << QByteArray("[Version]\nversion=Version 9\n") << "version" << "Version 9";
    QTest::newRow("shelf unit") << QByteArray("[Version]\nLabelShelfDaysUnit=Days\n") << "shelf" << "Days";
    // The same key works in the Function group a few rows up. Under Version it is not looked at,
    // so the default stays.
    QTest::newRow("switch in the wrong group") << QByteArray("[Version]\nIsShowLablebin=1\n") << "lablebin"
                                               << "false";
}

void TstLabelEditorSettings::verContrlStoredValues() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, getter);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    VerContrlConfig v(writeIni(dir, QStringLiteral("vctdata.dat"), ini));
    // Every getter in the table is called for each row, and the row then picks one result. A
    // getter name missing from the table yields an empty string, which no row expects.
    const QHash<QString, QString> got = {
        {QStringLiteral("pluName2"), v.isUseLabelPluName2() ? "true" : "false"},
        {QStringLiteral("lablebin"), v.isShowLablebin() ? "true" : "false"},
        {QStringLiteral("syncPrn"), v.isShowSyncPrnUnitPrice() ? "true" : "false"},
        {QStringLiteral("f0f1"), v.isShowLabelF0F1() ? "true" : "false"},
        {QStringLiteral("rows"), QString::number(v.messageRows())},
        {QStringLiteral("maxF0F1"), QString::number(v.maxLabelF0F1Width())},
        {QStringLiteral("version"), v.version()},
        {QStringLiteral("shelf"), v.labelShelfDaysUnit()},
    };
    QCOMPARE(got.value(getter), expected);
}

// Two IDs must match in exact case and the third matches in any case. No row sets more than one
// edition column, so the editions exclude each other here.
void TstLabelEditorSettings::editions_data() {
    QTest::addColumn<QString>("companyID");
    QTest::addColumn<bool>("ombrek");
    QTest::addColumn<bool>("nuvrel");
    QTest::addColumn<bool>("feluna");
    QTest::newRow("OMBREK") << "OMBREK" << true << false << false;
    QTest::newRow("Ombrek is not OMBREK") << "Ombrek" << false << false << false;
    QTest::newRow("NUVREL") << "NUVREL" << false << true << false;
    QTest::newRow("nuvrel is not NUVREL") << "nuvrel" << false << false << false;
    QTest::newRow("FELUNA is feluna") << "FELUNA" << false << false << true;
    QTest::newRow("feluna") << "feluna" << false << false << true;
    // The edition checks do not trim. Blanks are dropped earlier, when the settings file is read,
    // as the CompanyID row of storedValues shows.
    QTest::newRow("padded") << " OMBREK" << false << false << false;
    // The empty ID is what companyID() returns without a stored value, so a fresh installation
    // belongs to none of the three editions.
    QTest::newRow("empty") << "" << false << false << false;
}

void TstLabelEditorSettings::editions() {
    QFETCH(QString, companyID);
    QFETCH(bool, ombrek);
    QFETCH(bool, nuvrel);
    QFETCH(bool, feluna);
    QCOMPARE(isOmbrekEdition(companyID), ombrek);
    QCOMPARE(isNuvrelEdition(companyID), nuvrel);
    QCOMPARE(isFelunaEdition(companyID), feluna);
}

// These names are the section headings in the settings files. If one changed, values stored under
// the old heading would no longer be found and the defaults would take their place.
void TstLabelEditorSettings::groupNames() {
    QCOMPARE(EditorGroup::Language, QStringLiteral("Language"));
    QCOMPARE(EditorGroup::Comm, QStringLiteral("Comm"));
    QCOMPARE(EditorGroup::Version, QStringLiteral("Version"));
    QCOMPARE(EditorGroup::Function, QStringLiteral("Function"));
    QCOMPARE(EditorGroup::LabelFile, QStringLiteral("LabelFile"));
    QCOMPARE(EditorGroup::Setting, QStringLiteral("Setting"));
}

void TstLabelEditorSettings::plainHandleReadsNoVariant() {
    // The plain handle on SYSTEM.CFG must not deserialise binary values.
    QTemporaryDir dir;
    // The doubled backslashes become single ones in the file, so the value has the "@Variant(...)"
    // form in which QSettings stores types it has to serialise.
    const QString path = writeIni(dir, QStringLiteral("SYSTEM.CFG"),
                                  "[FontSet]\nFontValue=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
    QSettings *plain = newPlainSettings(path);
    // The type is what counts: an ordinary INI handle would rebuild an object from such text,
    // while this one must hand it over as a plain string.
    QCOMPARE(plain->value(QStringLiteral("FontSet/FontValue")).type(), QVariant::String);
    delete plain;
}

// The guiless main creates a QCoreApplication only, which is enough because nothing here opens a
// widget.
QTEST_GUILESS_MAIN(TstLabelEditorSettings)
#include "tst_labeleditor_settings.moc"
