/*
 * Checks how trace details, hotkey files and the department file pass between their stored form
 * and the job data. The trace tests fill a TPLU record and compare the JSON made from it, either
 * directly or through a position in a JobData list. The file tests write bytes into a program
 * directory made anew before each test, read them into a JobData that already holds an old entry,
 * and compare the list that results. Messages raised on the way land in a recording prompt, so a
 * test can demand a certain text or none at all. The local code page is shared state that some
 * tests set, and it is put back after each test.
 */
#include "fixture_app.h"
#include "fixture_messageprompt.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/programdir.h"
#include "jobs/tracefiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TstManagerTraceFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void traceInfo_data();
    void traceInfo();
    void traceRecordsTrimmedAndBounded();
    void traceRecordsLocalCodePage();
    void positionsOutsideTheList();

    void hotkeyFile_data();
    void hotkeyFile();
    void hotkeyFileMissing();
    void hotkeyNameConfined();

    void deptSet_data();
    void deptSet();

private:
    // Replaced before each test and data row. Its write() gives back the path it wrote, which the
    // tests pass straight to the readers.
    std::unique_ptr<ProgramDirFixture> m_tmp;
    // Lives from init() to cleanup(), so its messages belong to one test or data row.
    std::unique_ptr<MessageRecordingPrompt> m_prompt;
};

void TstManagerTraceFiles::init() {
    // A failed QVERIFY returns from init() here, before the prompt is made.
    QVERIFY(freshProgramDir(m_tmp));
    m_prompt.reset(new MessageRecordingPrompt);
}

void TstManagerTraceFiles::cleanup() {
    m_prompt.reset();
    // The code page belongs to no object here, so a test that chose windows-1252 would otherwise
    // pass it on to the next one.
    resetLocalCodec();
}

void TstManagerTraceFiles::traceInfo_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("blanks kept") << QByteArray("  farm 12  ") << QString("  farm 12  ");
    // The field is 101 bytes; its text is at most 100 of them.
    QTest::newRow("full field") << QByteArray(101, 'x') << QString(100, 'x');
}

void TstManagerTraceFiles::traceInfo() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    TPLU p;
    p.setLFCode(123456);
    p.setTraceInfo(text);
    const QJsonObject obj = traceInfoJson(p);
    // QJsonObject gives its keys sorted, so this comparison also fails on a member too many.
    QCOMPARE(obj.keys(), QStringList({"ProductID", "TraceInfo"}));
    QCOMPARE(obj.value("ProductID").toInt(), 123456);
    QCOMPARE(obj.value("TraceInfo").toString(), expected);
}

void TstManagerTraceFiles::traceRecordsTrimmedAndBounded() {
    TPLU p;
    p.setLFCode(42);
    p.setSpecs("  500 g  ");
    p.setBatchNo("B7"); // fills its two bytes: no terminating zero
    p.setOrigin("Valley");
    // The 64 bytes have to come back as 64 characters, so the last one may not be given up for a
    // terminating zero.
    p.setProcessors(QByteArray(64, 'p'));
    p.setReserve2(" r2 ");
    const QString json = traceRecordsJson(p);
    QVERIFY(json.endsWith('\n'));
    QVERIFY(json.contains("\n    \"BatchNo\": \"B7\",\n")); // indented form
    const QJsonObject obj = QJsonDocument::fromJson(json.toUtf8()).object();
    // Fields that were not set must still appear. The key list is what proves it, because a
    // missing member also reads as an empty string in the Reserve1 check below.
    QCOMPARE(obj.keys(), QStringList({"BatchNo", "LFCode", "Origin", "ProcessingID", "Processingplace",
                                      "Processors", "Reserve1", "Reserve2", "Specs", "Storageconditions"}));
    QCOMPARE(obj.value("LFCode").toInt(), 42);
    QCOMPARE(obj.value("Specs").toString(), QString("500 g"));
    QCOMPARE(obj.value("BatchNo").toString(), QString("B7"));
    QCOMPARE(obj.value("Origin").toString(), QString("Valley"));
    QCOMPARE(obj.value("Processors").toString(), QString(64, 'p'));
    QCOMPARE(obj.value("Reserve2").toString(), QString("r2"));
    QCOMPARE(obj.value("Reserve1").toString(), QString());
}

void TstManagerTraceFiles::traceRecordsLocalCodePage() {
    // Has to come before the conversions. The single byte 0xE9 is an e with an acute accent in
    // windows-1252, and alone it is not valid UTF-8.
    QVERIFY(setLocalCodecName("windows-1252"));
    TPLU p;
    p.setOrigin(QByteArray("Br\xe9sil"));
    p.setTraceInfo(QByteArray("caf\xe9"));
    const QJsonObject obj = QJsonDocument::fromJson(traceRecordsJson(p).toUtf8()).object();
    QCOMPARE(obj.value("Origin").toString(), QString::fromUtf8("Br\xc3\xa9sil"));
    QCOMPARE(traceInfoJson(p).value("TraceInfo").toString(), QString::fromUtf8("caf\xc3\xa9"));
}

void TstManagerTraceFiles::positionsOutsideTheList() {
    JobData d;
    TPLU p;
    p.setLFCode(7);
    d.setPluRecords({p});
    // The list holds one record, so 0 is the one valid position. 1 is just past the end, -1 lies
    // before the start, and both must give an empty result instead of touching the list.
    QCOMPARE(readTraceInfo(d, 0).value("ProductID").toInt(), 7);
    QVERIFY(!readTraceRecords(d, 0).isEmpty());
    QVERIFY(readTraceInfo(d, 1).isEmpty());
    QVERIFY(readTraceInfo(d, -1).isEmpty());
    QVERIFY(readTraceRecords(d, 5).isEmpty());
}

void TstManagerTraceFiles::hotkeyFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    // The line break after the last line adds no empty fourth entry, and -1 stays as text.
    QTest::newRow("three lines") << QByteArray("12\r\n-1\r\n7\r\n") << QStringList({"12", "-1", "7"});
    QTest::newRow("empty and blank lines kept")
        << QByteArray("1\r\n\r\n 3 \r\n") << QStringList({"1", "", " 3 "});
    // A bare line feed ends a line too, and the last line counts without one.
    QTest::newRow("no final line break") << QByteArray("5\n6") << QStringList({"5", "6"});
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // A key without a PLU may hold a word; the file is still mostly numbers.
    QTest::newRow("local code page") << QByteArray("caf\xe9\r\n12\r\n")
                                     << QStringList({QString::fromUtf8("caf\xc3\xa9"), "12"});
    // The test sets windows-1252 for this row as well, where these two bytes would read as two
    // characters. The one expected character shows that UTF-8 is recognised first.
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n12\r\n")
                           << QStringList({QString::fromUtf8("caf\xc3\xa9"), "12"});
    QStringList many;
    QByteArray text;
    // Multiples of three become -1, so the list runs 1, 2, -1, 4, 5, -1 and ends with 224.
    for (int k = 1; k <= 224; ++k) {
        many << QString::number(k % 3 ? k : -1);
        text += many.last().toLatin1() + "\r\n";
    }
    QTest::newRow("224 keys") << text << many;
}

void TstManagerTraceFiles::hotkeyFile() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QVERIFY(setLocalCodecName("windows-1252"));
    JobData d;
    // An entry from before the read must be replaced, not added to.
    d.setHotkeyList({"old"});
    QVERIFY(readHotkeyFile(d, m_tmp->write("a.key", content)));
    QCOMPARE(d.hotkeyList(), expected);
    QVERIFY(m_prompt->messages.isEmpty());
}

void TstManagerTraceFiles::hotkeyFileMissing() {
    JobData d;
    d.setHotkeyList({"old"});
    QVERIFY(!readHotkeyFile(d, m_tmp->file("none.key")));
    // A failed read empties the list. The old keys do not stay behind.
    QVERIFY(d.hotkeyList().isEmpty());
    QCOMPARE(
        m_prompt->messages,
        QStringList({QStringLiteral("Warning|Hotkey file is not exists|%1").arg(int(QMessageBox::Yes))}));

    // A path that cannot be read as a file: false, saying so with its name.
    QVERIFY(QDir().mkpath(m_tmp->file("dir.key")));
    QVERIFY(!readHotkeyFile(d, m_tmp->file("dir.key")));
    // The recorder keeps the first warning, so the second message makes two.
    QCOMPARE(m_prompt->messages.size(), 2);
    QVERIFY2(m_prompt->messages.last().contains(QDir::toNativeSeparators(m_tmp->file("dir.key")) +
                                                QStringLiteral(" cannot be read.")),
             qPrintable(m_prompt->messages.last()));
}

void TstManagerTraceFiles::hotkeyNameConfined() {
    QTemporaryDir outside;
    QFile f(outside.filePath("x.key"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1\r\n2\r\n");
    f.close();
    const QString work = m_tmp->file("work");
    QVERIFY(QDir().mkpath(work));
    // A copy of the same content inside the directory, so that the location is what decides
    // between refusal and success.
    QVERIFY(QFile::copy(f.fileName(), work + "/in.key"));

    JobData d;
    d.setHotkeyList({"old"});
    // The first name leads out of the directory by a relative path, the second by an absolute one.
    // The file exists and is readable, so a refusal cannot come from a failed open.
    QVERIFY(!readHotkeyFileInDir(d, work, QDir(work).relativeFilePath(f.fileName())));
    QVERIFY(!readHotkeyFileInDir(d, work, f.fileName()));
    // A refused name clears the list like a missing file does, but raises no message.
    QVERIFY(d.hotkeyList().isEmpty());
    QVERIFY(m_prompt->messages.isEmpty());
    QVERIFY(readHotkeyFileInDir(d, work, "in.key"));
    QCOMPARE(d.hotkeyList(), QStringList({"1", "2"}));
}

void TstManagerTraceFiles::deptSet_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("tail");
    QTest::addColumn<bool>("present");
    QTest::newRow("two records and a short tail") << 2 << 28 << true; // 100 bytes
    QTest::newRow("exactly one") << 1 << 0 << true;
    // 35 bytes are one short of the 36 of a record, so nothing may be read from them.
    QTest::newRow("shorter than a record") << 0 << 35 << true;
    QTest::newRow("missing") << 0 << 0 << false;
}

void TstManagerTraceFiles::deptSet() {
    QFETCH(int, records);
    QFETCH(int, tail);
    QFETCH(bool, present);
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        TDeptRecord r;
        r.setByte(0, 0xEE); // unused bytes are carried along
        r.setDeptId(10 + i);
        // 2.5, 3.5 and -1.25 are exact in binary, so they survive storage without rounding.
        r.setCgstRate(2.5 + i);
        r.setSgstRate(-1.25);
        bytes += r.toBytes();
    }
    bytes += QByteArray(tail, '\x01');
    // Pins the stored record size: two records and a tail of 28 make 2 * 36 + 28 = 100 bytes.
    QCOMPARE(bytes.size(), records * 36 + tail);
    // The path written must be the very one the reader looks up by itself, since readDeptSet() is
    // given no path. In the missing row nothing is written, and the fresh directory has no such
    // file.
    if (present)
        QCOMPARE(m_tmp->write("DeptSet.dat", bytes), deptSetFilePath());

    JobData d;
    TDeptRecord stale;
    // Must be gone after the read in all rows, also when the file is missing or too short.
    stale.setDeptId(99);
    d.setDeptList({stale});
    readDeptSet(d);
    const TDeptList list = d.deptList();
    QCOMPARE(list.size(), records);
    for (int i = 0; i < records; ++i) {
        QCOMPARE(list.at(i).deptId(), 10 + i);
        QCOMPARE(list.at(i).cgstRate(), 2.5 + i);
        QCOMPARE(list.at(i).sgstRate(), -1.25);
        QCOMPARE(int(list.at(i).byteAt(0)), 0xEE);
    }
    // The parser working on the bytes alone must agree with the reader about the count. For the
    // missing row it gets no bytes and gives no records.
    QCOMPARE(parseDeptRecords(bytes).size(), records);
}

QTEST_GUILESS_MAIN(TstManagerTraceFiles)
#include "tst_manager_tracefiles.moc"
