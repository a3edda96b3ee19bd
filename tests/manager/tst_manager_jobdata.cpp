/*
 * Tests how JobData holds PLU records, label data, texts and hotkey lists, and how
 * loadHotkeyFunctions and labelTypeCode behave. Qt Test runs init before each test function and
 * data row and cleanup afterwards, so a case starts with a new program directory and leaves the
 * shared globals restored. The hotkey overlay cases write a small SQLite file under that
 * directory, switch the overlay on through the configuration and then read the list back from
 * JobData. They also check which named database connections remain, so a test that opens one has
 * to remove it again.
 */
#include "fixture_app.h"
#include "sales/hotkeyfunctions.h"
#include "jobs/jobdata.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

TPLU pluWith(int lfcode, const QByteArray &name) {
    TPLU p;
    p.setLFCode(lfcode);
    p.setPluName(name);
    return p;
}

// Gives "101", "102" and so on, so the entry at index i is 101 + i. Since no two entries are
// equal, a value written to the wrong index shows up in a comparison.
QStringList numberedKeys(int count) {
    QStringList keys;
    for (int i = 1; i <= count; ++i)
        keys << QString::number(100 + i);
    return keys;
}

} // namespace

class TstManagerJobData : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsEmpty();
    void pluRecordsAreDeepCopies();
    void labelSlots();
    void freeBitmapTwice();
    void textsAndDepartments();
    void storeNameAdLines_data();
    void storeNameAdLines();
    void hotkeysFromPluRecords();
    void emitters();
    void globalPointerClearedByOwner();

    void hotkeyOverlay();
    void hotkeyOverlayOnAnotherThread();
    void hotkeyOverlayWithoutDataBase();

    void labelTypeCode_data();
    void labelTypeCode();

private:
    void makeHotkeyDataBase(const QList<QPair<qint64, qint64>> &rows);
    void setCustomHotkeys(bool on);

    std::unique_ptr<ProgramDirFixture> m_tmp;
    // Created on demand by setCustomHotkeys. When it is set, cleanup knows that the overlay switch
    // was touched and has to be turned off.
    std::unique_ptr<YxConfig> m_config;
    // Copy of the global name table taken in init, because labelTypeCode overwrites entries of
    // that table.
    QString m_savedLabelTypeNames[LabelTypeCount];
};

void TstManagerJobData::init() {
    QVERIFY(freshProgramDir(m_tmp));
    for (int i = 0; i < LabelTypeCount; ++i)
        m_savedLabelTypeNames[i] = labelTypeNames[i];
}

void TstManagerJobData::cleanup() {
    // The switch is read through the static YxConfig::programValues, not through this object, so
    // it is turned off before the object goes. Otherwise the next test could start with the
    // overlay on.
    if (m_config) {
        setCustomHotkeys(false);
        m_config.reset();
    }
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = m_savedLabelTypeNames[i];
    // A test may leave the global pointing at a JobData that no longer exists; the next one must
    // start from null.
    g_JobData = nullptr;
}

// Writes the hotkey table with one row per pair, key number first and value second. The table is
// created without a check for an existing one, so call this once per program directory.
void TstManagerJobData::makeHotkeyDataBase(const QList<QPair<qint64, qint64>> &rows) {
    // SQLite creates a missing file but not a missing directory.
    QVERIFY(QDir().mkpath(programFilePath("DB")));
    {
        // The inner block ends the life of the handle and the query before removeDatabase is
        // called; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst_fill");
        db.setDatabaseName(programFilePath("DB/VKT500.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE HotkeyFunDetail (iHotKey INTEGER, KeyValue INTEGER)"));
        QVERIFY(q.prepare("INSERT INTO HotkeyFunDetail (iHotKey, KeyValue) VALUES (?, ?)"));
        // Each exec starts the positional binding over, so the prepared statement serves for the
        // next pair.
        for (const auto &r : rows) {
            q.addBindValue(r.first);
            q.addBindValue(r.second);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("tst_fill");
}

// Sets the overlay switch, loads the configuration and checks that the shared values took it over.
// Without that check an overlay test could pass or fail for the wrong switch state.
void TstManagerJobData::setCustomHotkeys(bool on) {
    if (!m_config)
        m_config.reset(new YxConfig(programFilePath("SYSTEM.CFG")));
    m_config->setValue("Function", "isShowCusHotKeyFun", on);
    m_config->load();
    QCOMPARE(YxConfig::programValues().isShowCusHotKeyFun, on);
}

void TstManagerJobData::startsEmpty() {
    JobData d;
    QVERIFY(d.pluRecords().isEmpty());
    QVERIFY(d.messageLines().isEmpty());
    QVERIFY(d.adInfoLines().isEmpty());
    QVERIFY(d.hotkeyFunctionList().isEmpty());
    QVERIFY(d.deptList().isEmpty());
    // An unused slot still hands out a QR block of full size filled with zero bytes, while its
    // bitmap is a null pointer of size 0.
    for (LabelSlot slot : {LabelD0, LabelD1}) {
        QVERIFY(d.labelHeader(slot).isEmpty());
        QCOMPARE(d.labelBlock(slot), QByteArray(QrBlockSize, '\0'));
        QVERIFY(!d.labelBitmap(slot));
        QCOMPARE(d.labelBitmapSize(slot), 0);
    }
    QVERIFY(d.serialNumberText().isEmpty());
    QVERIFY(d.productKeyJson().isEmpty());
    QVERIFY(d.currentScaleAddress().isEmpty());
    QVERIFY(d.currentScaleName().isEmpty());
    // Out of range: the default record, never a crash.
    QVERIFY(!d.hasPluAt(0));
    QCOMPARE(d.pluAt(-1), TPLU());
}

void TstManagerJobData::pluRecordsAreDeepCopies() {
    JobData d;
    d.setPluRecords({pluWith(1, "Apple"), pluWith(2, "Pear"), pluWith(3, "Plum")});
    TPluList copy = d.pluRecords();
    QCOMPARE(copy.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(copy.at(i).toBytes(), d.pluAt(i).toBytes());

    // Changing the copy leaves the job data alone ...
    copy[1].setPluName("Changed");
    QCOMPARE(d.pluAt(1).PluName(), QByteArray("Pear"));
    // ... and reloading the job data leaves an earlier copy alone.
    const TPluList earlier = d.pluRecords();
    // The earlier list must keep its three records although the job data now holds one.
    d.setPluRecords({pluWith(9, "Other")});
    QCOMPARE(earlier.size(), 3);
    QCOMPARE(earlier.at(2).PluName(), QByteArray("Plum"));
    QCOMPARE(d.pluCount(), 1);

    // The list given to the setter is copied too.
    TPluList source{pluWith(5, "Fig")};
    d.setPluRecords(source);
    source[0].setPluName("Changed");
    QCOMPARE(d.pluAt(0).PluName(), QByteArray("Fig"));
}

void TstManagerJobData::labelSlots() {
    JobData d;
    TLabel l;
    l.Kind = 8;
    l.Width = 16;
    l.Height = 8;
    const QByteArray bitmap(17, '\x0F');
    d.setLabel(LabelD1, l, QByteArray(10, '\x01'), bitmap);
    QCOMPARE(d.labelHeaderD1(), l);
    QVERIFY(d.labelHeaderD0().isEmpty());
    // A short QR block is padded to its full size.
    QCOMPARE(d.labelBlockD1(), QByteArray(10, '\x01') + QByteArray(QrBlockSize - 10, '\0'));
    QVERIFY(d.labelBitmapD1());
    QVERIFY(!d.labelBitmapD0());
    // The getter returns a bare pointer without a length, so the 17 bytes set above are given here
    // by hand.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(d.labelBitmapD1()), 17), bitmap);

    // The bitmap is the object's own buffer: the same pointer every time.
    QCOMPARE(d.labelBitmapD1(), d.labelBitmapD1());

    d.clearLabel(LabelD1);
    QVERIFY(d.labelHeaderD1().isEmpty());
    QCOMPARE(d.labelBlockD1(), QByteArray(QrBlockSize, '\0'));
    QVERIFY(d.labelBitmapD1()); // the bitmap goes only by freeing it
}

void TstManagerJobData::freeBitmapTwice() {
    JobData d;
    d.setLabel(LabelD0, TLabel(), QByteArray(), QByteArray(9, '\x7F'));
    d.setLabel(LabelD1, TLabel(), QByteArray(), QByteArray(9, '\x7F'));
    // The second call meets an already freed bitmap and must do nothing. Freeing one slot must
    // also leave the bitmap of the other in place.
    d.freeLabelBitmapD0();
    d.freeLabelBitmapD0();
    QVERIFY(!d.labelBitmapD0());
    QCOMPARE(d.labelBitmapSize(LabelD0), 0);
    QVERIFY(d.labelBitmapD1());
    d.freeLabelBitmapD1();
    d.freeLabelBitmapD1();
    QVERIFY(!d.labelBitmapD1());
}

void TstManagerJobData::textsAndDepartments() {
    JobData d;
    d.setMessageLines({"m1", "m2"});
    d.setAdInfoLines({"ad"});
    d.setSerialNumberText("SN0001");
    d.setProductKeyJson("{\"ProductKey\":\"k\"}");
    d.setCurrentScaleAddress("127.0.0.5");
    d.setCurrentScaleName("Deli");
    QCOMPARE(d.messageLines(), QStringList({"m1", "m2"}));
    QCOMPARE(d.adInfoLines(), QStringList({"ad"}));
    QCOMPARE(d.serialNumberText(), QString("SN0001"));
    QCOMPARE(d.productKeyJson(), QString("{\"ProductKey\":\"k\"}"));
    QCOMPARE(d.currentScaleAddress(), QString("127.0.0.5"));
    QCOMPARE(d.currentScaleName(), QString("Deli"));

    TDeptRecord a, b;
    a.setDeptId(4);
    a.setCgstRate(2.5);
    b.setDeptId(7);
    b.setSgstRate(9.0);
    d.setDeptList({a, b});
    TDeptRecord found;
    QVERIFY(d.findDept(7, &found));
    QCOMPARE(found.sgstRate(), 9.0);
    QVERIFY(!d.findDept(5, &found));
}

// The contact is split at each slash and at most three parts follow the store name. "a/b/c/d"
// therefore loses "d", and an empty contact still gives one empty line.
void TstManagerJobData::storeNameAdLines_data() {
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three parts") << "Main St 1/Town/555-0100"
                                 << QStringList({"Deli", "Main St 1", "Town", "555-0100"});
    QTest::newRow("more than three") << "a/b/c/d" << QStringList({"Deli", "a", "b", "c"});
    QTest::newRow("empty parts kept") << "/x/" << QStringList({"Deli", "", "x", ""});
    QTest::newRow("no contact") << "" << QStringList({"Deli", ""});
}

void TstManagerJobData::storeNameAdLines() {
    QFETCH(QString, contact);
    QFETCH(QStringList, lines);
    JobData d;
    // Five old lines are more than the four a call can produce here, so any line that was not
    // replaced would remain visible.
    d.setAdInfoLines({"old 1", "old 2", "old 3", "old 4", "old 5"});
    QCOMPARE(d.setStoreNameAdLines("Deli", contact), 0);
    QCOMPARE(d.adInfoLines(), lines);
    d.clearAdInfoLines();
    QVERIFY(d.adInfoLines().isEmpty());
}

void TstManagerJobData::hotkeysFromPluRecords() {
    JobData d;
    d.setHotkeyList({"from file"});
    QVERIFY(!d.pluKeyNumberList()); // no PLUs: nothing changes
    QCOMPARE(d.hotkeyList(), QStringList({"from file"}));

    // Builds a record whose code and hotkey differ, so the list shows which of the two was stored.
    auto onKey = [](int lfcode, int key) {
        TPLU p = pluWith(lfcode, "x");
        p.setHotKey(key);
        return p;
    };
    // Key k fills index k - 1 with the record's code: code 12 on key 1 becomes entry 0. Keys 0 and
    // 225 lie just outside the range 1 to 224 and are skipped, and keys without a record read "0".
    d.setPluRecords({onKey(11, 7), onKey(12, 1), onKey(13, 7), onKey(14, 0), onKey(15, 225), onKey(16, 224)});
    QVERIFY(d.pluKeyNumberList());
    QStringList expected;
    for (int k = 0; k < 224; ++k)
        expected << "0";
    expected[0] = "12";
    expected[6] = "13"; // the later of the two records on key 7
    expected[223] = "16";
    QCOMPARE(d.hotkeyList(), expected);
}

void TstManagerJobData::emitters() {
    JobData d;
    QSignalSpy total(&d, &JobData::updateTotalPackage);
    QSignalSpy cur(&d, &JobData::updateCurPackage);
    QSignalSpy font(&d, &JobData::CreateFontProcess);
    QSignalSpy result(&d, &JobData::updateFontResult);
    // The value does not fit in 32 bits; cut down to them it would arrive as 705032704.
    d.emitUpdateTotalPackage(Q_INT64_C(5000000000));
    d.emitUpdateCurPackage(3);
    d.emitCreateFontProcess("ASC16.bin", 2, 9);
    d.emitUpdateFontResult(-1, 35, "failed");
    // value(0) yields an empty default if no signal came, so a missing signal fails the comparison
    // instead of reading past the end.
    QCOMPARE(total.value(0).value(0).toLongLong(), Q_INT64_C(5000000000));
    QCOMPARE(cur.value(0).value(0).toLongLong(), 3LL);
    QCOMPARE(font.value(0), QVariantList({"ASC16.bin", 2, 9}));
    QCOMPARE(result.value(0), QVariantList({-1, 35, "failed"}));
}

void TstManagerJobData::globalPointerClearedByOwner() {
    // Allocated on the heap so that the destructor runs in the middle of the test, while the
    // global still points at this object.
    auto *d = new JobData;
    g_JobData = d;
    delete d;
    QVERIFY(!g_JobData);
}

void TstManagerJobData::hotkeyOverlay() {
    // Keys 1 and 3 replace the entries at index 0 and 2. Keys 0, 225 and -4 have no place in a
    // list of 224 and must change nothing.
    makeHotkeyDataBase({{1, 501}, {3, 777}, {0, 9}, {225, 5}, {-4, 6}});
    JobData d;
    const QStringList fromFile = numberedKeys(224);
    d.setHotkeyList(fromFile);

    // With the switch off the list comes back as set, even though the database file is there.
    setCustomHotkeys(false);
    QCOMPARE(d.hotkeyFunctionList(), fromFile);

    setCustomHotkeys(true);
    QStringList expected = fromFile;
    expected[0] = "501";
    expected[2] = "777";
    QCOMPARE(d.hotkeyFunctionList(), expected);
    // The job data's own list carries the overlay.
    QCOMPARE(d.hotkeyList(), expected);
    // Only the overlay's own connection was used, and it is gone again.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TstManagerJobData::hotkeyOverlayOnAnotherThread() {
    makeHotkeyDataBase({{2, 42}});
    // The GUI thread's default connection stays as it is.
    {
        // Qt allows a connection to be used only in the thread that created it, so the worker
        // cannot borrow this one.
        QSqlDatabase def = QSqlDatabase::addDatabase("QSQLITE");
        def.setDatabaseName(programFilePath("DB/VKT500.db"));
        QVERIFY(def.open());
    }
    setCustomHotkeys(true);
    JobData d;
    d.setHotkeyList(numberedKeys(3));
    QStringList got;
    // The worker writes to got by reference; it is read only after wait has returned, so the two
    // threads never touch it at once.
    std::unique_ptr<QThread> worker(QThread::create([&] { got = d.hotkeyFunctionList(); }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QCOMPARE(got, QStringList({"101", "42", "103"}));
    QVERIFY(QSqlDatabase::database().isOpen());
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList({QLatin1String(QSqlDatabase::defaultConnection)}));
    // Connections are global to the process, and hotkeyOverlay expects to find none.
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void TstManagerJobData::hotkeyOverlayWithoutDataBase() {
    setCustomHotkeys(true);
    JobData d;
    d.setHotkeyList(numberedKeys(4));
    QCOMPARE(d.hotkeyFunctionList(), numberedKeys(4));
    QVERIFY(!QFile::exists(programFilePath("DB/VKT500.db"))); // never created by a reader
    QStringList list = numberedKeys(2);
    // The direct call shows the failure as -1, which hotkeyFunctionList answers by returning its
    // list unchanged.
    QCOMPARE(loadHotkeyFunctions(list), -1);

    // A data base without the table changes nothing either.
    makeHotkeyDataBase({});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst_drop");
        db.setDatabaseName(programFilePath("DB/VKT500.db"));
        QVERIFY(db.open());
        // The query is a temporary that ends with this statement, before the connection is closed
        // and removed.
        QSqlQuery(db).exec("DROP TABLE HotkeyFunDetail");
        db.close();
    }
    QSqlDatabase::removeDatabase("tst_drop");
    QCOMPARE(loadHotkeyFunctions(list), -1);
    QCOMPARE(list, numberedKeys(2));
}

// A match gives the index in the name table plus one, ignoring case and surrounding blanks; text
// without a match gives 64. With "Fresh" and "A0" as the first two names, "a0" is found at index 1
// and gives 2.
void TstManagerJobData::labelTypeCode_data() {
    QTest::addColumn<QStringList>("names"); // replaces the first entries of the current names
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("first, lower case") << QStringList() << "a0" << 1;
    QTest::newRow("blanks around") << QStringList() << "  A0 \t" << 1;
    QTest::newRow("last") << QStringList() << "e1" << 12;
    QTest::newRow("no name") << QStringList() << "Z9" << 64;
    QTest::newRow("empty") << QStringList() << "" << 64;
    QTest::newRow("renamed, new name") << QStringList({"Fresh"}) << "FRESH" << 1;
    QTest::newRow("renamed, old name") << QStringList({"Fresh"}) << "A0" << 64;
    QTest::newRow("old name still on another entry") << QStringList({"Fresh", "A0"}) << "a0" << 2;
}

void TstManagerJobData::labelTypeCode() {
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(int, code);
    for (int i = 0; i < names.size(); ++i)
        labelTypeNames[i] = names.at(i);
    // The leading colons are needed because the test method of the same name hides the global
    // function.
    QCOMPARE(::labelTypeCode(text), code);
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstManagerJobData)
#include "tst_manager_jobdata.moc"
