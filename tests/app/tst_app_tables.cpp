/*
 * Pins the label type, weight unit and edition tables to literal values and checks the lookups
 * that read them. Label names and the current edition are shared by the whole process: building a
 * DataImportCfg or YxConfig over a file in a fixture's directory sets them, and labelTypeNames or
 * isEdition then reports them without being given the object. Qt Test calls the slots in the order
 * they are declared, so the checks that expect untouched globals stand ahead of those that build a
 * configuration.
 */
#include "app/dataimportcfg.h"
#include "fixture_app.h"
#include "app/helpers.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include <QtTest>

// A new test that builds a YxConfig belongs below weightUnits, which needs userWeightUnitValues to
// be still empty.
class TestTables : public QObject {
    Q_OBJECT
private slots:
    void pluLabelTypes();
    void labelTypeLists();
    void weightUnits();
    void otherConstants();
    void nameToCode_data();
    void nameToCode();
    void codeToName_data();
    void codeToName();
    void renamedLabelTypeKeepsKeyAndCode();
    void editionTests_data();
    void editionTests();
    // Builds a YxConfig: after the tests of the values before one is built.
    void everyEditionKnownByItsName();
};

// Every edition, named in SYSTEM.CFG as the list spells it, is that
// edition and no other: the names differ even without letter case, which
// the edition tests ignore, and every edition constant is one of them.
void TestTables::everyEditionKnownByItsName() {
    // Nothing derives this list from the Edition constants, so a new one has to be added by hand.
    const QStringList constants = {Edition::KORVA,  Edition::TELMI,  Edition::BASKO,    Edition::NUVREL,
                                   Edition::ZANTO,  Edition::PIRDA,  Edition::OMBREK,   Edition::feluna,
                                   Edition::GAVOSK, Edition::MERTAL_7, Edition::MERTAL};
    // contains compares with letter case, so a constant must be spelled exactly as in the list,
    // although isEdition ignores case by default.
    for (const QString &c : constants)
        QVERIFY2(::editionNames.contains(c), qPrintable(c));
    for (const QString &name : ::editionNames) {
        // Declared before c and so destroyed after it: the directory outlives the configuration
        // read from it.
        ProgramDirFixture dir;
        QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Version]\nCompanyID=" + name.toLatin1() + "\n"));
        YxConfig c(programFilePath("SYSTEM.CFG"));
        // Counts hits over the whole list, because isEdition(name) alone would also hold if two
        // names differed only in case; storing either of them would give 2 here.
        int matches = 0;
        for (const QString &edition : ::editionNames)
            matches += isEdition(edition) ? 1 : 0;
        QVERIFY2(isEdition(name) && matches == 1, qPrintable(name));
        QCOMPARE(isMertalEdition(), name == Edition::MERTAL || name == Edition::MERTAL_7);
    }
}

// Position ties a name to its code. D0 stands twice, at index 0 with code 0 and at index 7 with
// code 64, so the name alone does not identify a row.
void TestTables::pluLabelTypes() {
    const QStringList names{"D0", "A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1", "E0", "E1"};
    const QStringList codes{"0", "1", "2", "4", "8", "16", "32", "64", "128", "3", "12"};
    // The bound comes from the application, so a longer table means extending both lists here as
    // well.
    for (int i = 0; i < PluLabelTypeCount; ++i) {
        QCOMPARE(pluLabelTypeNames[i], names[i]);
        QCOMPARE(pluLabelTypeCodes[i], codes[i]);
    }
}

// The same sequence without the leading D0 of code 0, so indexes shift by one: B0 is 2 here and 3
// in the PLU tables. Names equal keys only until a type is renamed, so this runs before the
// renaming test.
void TestTables::labelTypeLists() {
    const QStringList keys{"A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1", "E0", "E1"};
    const QStringList codes{"1", "2", "4", "8", "16", "32", "64", "128", "3", "12"};
    for (int i = 0; i < LabelTypeCount; ++i) {
        QCOMPARE(labelTypeKeys[i], keys[i]);
        QCOMPARE(labelTypeNames[i], keys[i]);
        QCOMPARE(labelTypeCodes[i], codes[i]);
    }
}

void TestTables::weightUnits() {
    const QStringList names{"50g",  "g",    "10g",    "100g",    "Kg",      "oz",      "Lb",
                            "500g", "600g", "PCS(g)", "PCS(Kg)", "PCS(oz)", "PCS(Lb)", ""};
    for (int i = 0; i < WeightUnitCount; ++i) {
        QCOMPARE(weightUnitNames[i], names[i]);
        QVERIFY(userWeightUnitValues[i].isEmpty()); // until a YxConfig is built
    }
}

void TestTables::otherConstants() {
    QCOMPARE(rareCharFileName, QString("OTHERHZ.dat"));
    QCOMPARE(SettingsFile::System, QString("SYSTEM.CFG"));
    QCOMPARE(SettingsFile::DataImport, QString("dataimport.CFG"));
    QCOMPARE(SettingsFile::FtpParam, QString("ftpParamCfg.CFG"));
    QCOMPARE(SettingsFile::VerContrl, QString("vctdata.dat"));
    QCOMPARE(SettingsFile::Local, QString("localdata.dat"));
    QCOMPARE(SettingsFile::ParamCfg, QString("ParamCfg.dat"));
    QVERIFY(g_LongMessages.isEmpty());
    QVERIFY(g_WorkDir.isEmpty());
    QCOMPARE(SysKey::GroupUserWeightUnit, QString("User Weight Unit"));
    QCOMPARE(ImportKey::GroupImportPluSet, QString("YXPLU_ImportPluSet"));
}

// The search stops at the first D0, giving 0 and not 64. It respects letter case, and a name
// without a match comes back as it was passed.
void TestTables::nameToCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("D0 first match") << "D0"
                                    << "0";
    QTest::newRow("A0") << "A0"
                        << "1";
    QTest::newRow("B1") << "B1"
                        << "8";
    QTest::newRow("D1") << "D1"
                        << "128";
    QTest::newRow("E0") << "E0"
                        << "3";
    QTest::newRow("E1") << "E1"
                        << "12";
    QTest::newRow("lower case unchanged") << "d0"
                                          << "d0";
    QTest::newRow("unknown unchanged") << "X9"
                                       << "X9";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTables::nameToCode() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(labelTypeNameToCode(name), code);
}

// Codes are compared as text, so 01 is not 1, and 65 is not split into 64 and 1. Code 64 gives D0,
// which labelTypeNameToCode turns into 0, so the two lookups are not inverse there.
void TestTables::codeToName_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << "0"
                       << "D0";
    QTest::newRow("64") << "64"
                        << "D0";
    QTest::newRow("1") << "1"
                       << "A0";
    QTest::newRow("128") << "128"
                         << "D1";
    QTest::newRow("12") << "12"
                        << "E1";
    QTest::newRow("unknown") << "65"
                             << "65";
    QTest::newRow("leading zero") << "01"
                                  << "01";
}

void TestTables::codeToName() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(labelTypeCodeToName(code), name);
}

void TestTables::renamedLabelTypeKeepsKeyAndCode() {
    ProgramDirFixture dir;
    {
        // Built before the name is changed, because building loads the names from the file and
        // could replace the new one.
        DataImportCfg d(programFilePath("dataimport.CFG"));
        labelTypeNames[2] = "Fish";
        d.saveLabelTypeNames();
    }
    // Puts the default back in memory, so that the Fish found below can only have come from the
    // file.
    labelTypeNames[2] = "B0";
    DataImportCfg d(programFilePath("dataimport.CFG"));
    QCOMPARE(labelTypeNames[2], QString("Fish"));
    QCOMPARE(labelTypeKeys[2], QString("B0"));
    QCOMPARE(labelTypeCodes[2], QString("4"));
    QCOMPARE(d.getString(ImportKey::GroupLabelTypeSet, "B0"), QString("Fish"));
    // The array is shared, so tests that run later need the default name again.
    labelTypeNames[2] = "B0";
}

// The bool columns are the expected answers of the four checks. MERTAL7 without the underscore
// matches none of them, while lower-case ombrek passes even the check with case.
void TestTables::editionTests_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("mertal");
    QTest::addColumn<bool>("nuvrel");
    QTest::addColumn<bool>("ombrekWithCase");
    QTest::addColumn<bool>("feluna");
    QTest::newRow("mertal lower case") << QByteArray("mertal") << true << false << false << false;
    QTest::newRow("MERTAL_7") << QByteArray("MERTAL_7") << true << false << false << false;
    QTest::newRow("MERTAL7") << QByteArray("MERTAL7") << false << false << false << false;
    QTest::newRow("nuvrel") << QByteArray("nuvrel") << false << true << false << false;
    QTest::newRow("ombrek upper-cased on load") << QByteArray("ombrek") << false << false << true << false;
    QTest::newRow("feluna") << QByteArray("Feluna") << false << false << false << true;
    QTest::newRow("empty") << QByteArray("") << false << false << false << false;
}

void TestTables::editionTests() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, mertal);
    QFETCH(bool, nuvrel);
    QFETCH(bool, ombrekWithCase);
    QFETCH(bool, feluna);
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Version]\nCompanyID=" + stored + "\n"));
    YxConfig c(programFilePath("SYSTEM.CFG"));
    QCOMPARE(isMertalEdition(), mertal);
    QCOMPARE(isEdition(Edition::NUVREL), nuvrel);
    QCOMPARE(isEdition(Edition::OMBREK, Qt::CaseSensitive), ombrekWithCase);
    QCOMPARE(isEdition(Edition::feluna), feluna);
    QVERIFY(!isEdition(Edition::feluna, Qt::CaseSensitive)); // held in capitals
}

// Starts a QCoreApplication only, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_app_tables.moc"
