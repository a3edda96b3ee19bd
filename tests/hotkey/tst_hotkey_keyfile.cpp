// The key file and the cell record: what the editor saves is what the
// hotkey download reads, line k for key k, whole or not at all.
#include "filesizelimit.h"
#include "fixture_hotkey.h"

#include "hotkey/hotkeyfile.h"
#include "hotkey/itemdata.h"
#include "jobs/jobdata.h"
#include "jobs/tracefiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardItem>
#include <QtTest>

class TstHotkeyKeyfile : public QObject {
    Q_OBJECT
private slots:
    void freshCellRecord();
    void colourTexts_data();
    void colourTexts();
    void linesOfRecords();
    void roundTripThroughEditorAndDownloadReader();
    void shortAndOverLongFiles_data();
    void shortAndOverLongFiles();
    void duplicatesGiveFirstKey();
    void indexAnswersAsScan_data();
    void indexAnswersAsScan();
    void failedWriteKeepsOldFile();
    void prices_data();
    void prices();
};

void TstHotkeyKeyfile::freshCellRecord() {
    const ItemData d = freshItemData();
    QCOMPARE(d.lfCode1, -1);
    QCOMPARE(d.lfCode2, -1);
    QVERIFY(d.name1.isEmpty() && !d.name1.isNull());
    QVERIFY(d.price2.isEmpty() && !d.price2.isNull());
    QCOMPARE(d.background1, QColor(255, 255, 255, 255));
    QCOMPARE(d.background2, QColor(255, 255, 255, 255));
    QCOMPARE(d.font1.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(d.font2.pointSize(), 8);
    QVERIFY(d.picture.isNull());
    QCOMPARE(d.keyNo1, 0);
    QCOMPARE(d.keyNo2, 0);

    // A cell without a record reads as the zeroed record.
    QStandardItem empty;
    const ItemData zero = cellData(&empty);
    QCOMPARE(zero.lfCode1, 0);
    QVERIFY(zero.name1.isNull());
    QVERIFY(!zero.background1.isValid());
    QCOMPARE(QMetaType::type("ItemData"), itemDataTypeId());
}

void TstHotkeyKeyfile::colourTexts_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << QColor(10, 200, 5) << "#0ac805";
    QTest::newRow("white") << QColor(Qt::white) << "#ffffff";
    QTest::newRow("black") << QColor(Qt::black) << "#000000";
}

void TstHotkeyKeyfile::colourTexts() {
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(colorText(color), text);
    QCOMPARE(swatchStyle(color), QStringLiteral("QLabel{border:1px solid black;background-color:%1;}").arg(text));
}

void TstHotkeyKeyfile::linesOfRecords() {
    // Key 2 carries PLU 17; keys 0, 225 and -3 are not lines of the file; a
    // later record for the same key wins.
    const TPluList records{makePlu("", 5, 0, 0), makePlu("", 17, 0, 2), makePlu("", 9, 0, 225),
                           makePlu("", 8, 0, -3), makePlu("", 40, 0, 57), makePlu("", 41, 0, 57)};
    const QStringList lines = hotkeyFileLines(records);
    QCOMPARE(lines.size(), 224);
    QCOMPARE(lines.at(0), QStringLiteral("-1"));
    QCOMPARE(lines.at(1), QStringLiteral("17"));
    QCOMPARE(lines.at(56), QStringLiteral("41"));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^-1$"))).size(), 222);
}

void TstHotkeyKeyfile::roundTripThroughEditorAndDownloadReader() {
    HotkeyFixture f;
    const QString path = f.file(QStringLiteral("front.key"));
    QVERIFY(writeHotkeyFile(path, hotkeyFileLines({makePlu("", 17, 0, 2), makePlu("", 300, 0, 224)})));
    const QByteArray bytes = f.readFile(QStringLiteral("front.key"));
    QCOMPARE(bytes.count("\r\n"), 224);
    QVERIFY(bytes.startsWith("-1\r\n17\r\n-1\r\n"));
    QVERIFY(bytes.endsWith("-1\r\n300\r\n"));
    QCOMPARE(bytes.count('\n'), 224); // no bare line feeds

    HotkeyKeyList keys;
    QVERIFY(readHotkeyKeyList(path, &keys));
    QCOMPARE(keys, (HotkeyKeyList{{17, 2}, {300, 224}}));

    // The hotkey download reads the same lines, one entry per key.
    JobData data;
    QVERIFY(readHotkeyFile(data, path));
    const QStringList sent = data.hotkeyList();
    QCOMPARE(sent.size(), 224);
    QCOMPARE(sent.at(1), QStringLiteral("17"));
    QCOMPARE(sent.at(223), QStringLiteral("300"));
    QCOMPARE(parseHotkeyLines(sent), keys);

    // Saving twice gives the same bytes.
    QVERIFY(writeHotkeyFile(path, hotkeyFileLines({makePlu("", 17, 0, 2), makePlu("", 300, 0, 224)})));
    QCOMPARE(f.readFile(QStringLiteral("front.key")), bytes);
}

void TstHotkeyKeyfile::shortAndOverLongFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<HotkeyKeyList>("keys");
    QTest::newRow("empty") << QByteArray() << HotkeyKeyList{};
    QTest::newRow("three lines, no final line end") << QByteArray("-1\r\n\r\n12") << HotkeyKeyList{{12, 3}};
    QTest::newRow("LF only, junk, zero, negative")
        << QByteArray("abc\n0\n-5\n7\n") << HotkeyKeyList{{7, 4}};
    QByteArray longer = keyFileBytes({{1, 4}}, 224) + "55\r\n66\r\n";
    QTest::newRow("over-long") << longer << HotkeyKeyList{{4, 1}, {55, 225}, {66, 226}};
}

void TstHotkeyKeyfile::shortAndOverLongFiles() {
    QFETCH(QByteArray, content);
    QFETCH(HotkeyKeyList, keys);
    HotkeyFixture f;
    QVERIFY(f.writeFile(QStringLiteral("k.key"), content));
    HotkeyKeyList read{{999, 999}};
    QVERIFY(readHotkeyKeyList(f.file(QStringLiteral("k.key")), &read));
    QCOMPARE(read, keys);
}

void TstHotkeyKeyfile::duplicatesGiveFirstKey() {
    const HotkeyKeyList keys = parseHotkeyLines({"-1", "-1", "8", "-1", "-1", "-1", "-1", "-1", "8"});
    QCOMPARE(keys.size(), 2);
    QCOMPARE(hotkeyOfPlu(keys, 8), 3);
    QCOMPARE(hotkeyOfPlu(keys, 9), 0);

    // A missing file is not read: the list stays as it was.
    HotkeyKeyList kept = keys;
    QVERIFY(!readHotkeyKeyList(QStringLiteral("/nonexistent/x.key"), &kept));
    QCOMPARE(kept, keys);
}

// The index a sheet's load looks PLUs up in gives, for every PLU asked,
// the key the scan of the lines gives: the first line naming it, 0 for none.
void TstHotkeyKeyfile::indexAnswersAsScan_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("asked"); // PLU numbers looked up
    const QList<int> small = {-1, 0, 1, 2, 3, 7, 8, 9, 12345};
    QTest::newRow("no lines") << QStringList() << small;
    QStringList empty;
    for (int k = 0; k < 224; ++k)
        empty << QStringLiteral("-1");
    QTest::newRow("every key empty") << empty << small;
    QTest::newRow("one PLU per key") << QStringList{"1", "2", "3", "-1", "7"} << small;
    QTest::newRow("a PLU on several keys") << QStringList{"-1", "8", "2", "8", "-1", "2", "8"} << small;
    QTest::newRow("zero, negative and text lines") << QStringList{"0", "-5", "x9", "9", " 3", "3"} << small;
    // Far more lines than a sheet has keys (a key file from elsewhere):
    // line k names PLU (k * 37) mod 500 + 1, each PLU on several keys.
    QStringList many;
    QList<int> everyPlu = {0, 501, 502, -3};
    for (int k = 0; k < 5000; ++k)
        many << QString::number(k * 37 % 500 + 1);
    for (int plu = 1; plu <= 500; ++plu)
        everyPlu << plu;
    QTest::newRow("5000 lines over 500 PLUs") << many << everyPlu;
}

void TstHotkeyKeyfile::indexAnswersAsScan() {
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, asked);
    const HotkeyKeyList keys = parseHotkeyLines(lines);
    const HotkeyIndex index(keys);
    for (int plu : asked)
        QVERIFY2(index.keyOf(plu) == hotkeyOfPlu(keys, plu),
                 qPrintable(QStringLiteral("PLU %1: index %2, scan %3")
                                .arg(plu)
                                .arg(index.keyOf(plu))
                                .arg(hotkeyOfPlu(keys, plu))));
    QCOMPARE(HotkeyIndex().keyOf(1), 0);
}

void TstHotkeyKeyfile::failedWriteKeepsOldFile() {
    HotkeyFixture f;
    const QString path = f.file(QStringLiteral("shop.key"));
    QVERIFY(writeHotkeyFile(path, hotkeyFileLines({})));
    const QByteArray old = f.readFile(QStringLiteral("shop.key"));
    QCOMPARE(old.size(), 224 * 4); // "-1" and CR LF per key
    QStringList bigger;
    for (int key = 1; key <= 224; ++key)
        bigger << QString::number(100000 + key);
    {
        // The disk fills up during the next save.
        FileSizeLimit full(rlim_t(old.size() + 100));
        QVERIFY(full.isActive());
        QVERIFY(!writeHotkeyFile(path, bigger));
    }
    QCOMPARE(f.readFile(QStringLiteral("shop.key")), old);
    QCOMPARE(QDir(f.dir()).entryList(QDir::Files).filter(QStringLiteral("shop")),
             QStringList{QStringLiteral("shop.key")}); // no half-written file left
    // A directory in the way or no name: nothing reports success.
    QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("busy.key")));
    QVERIFY(!writeHotkeyFile(f.file(QStringLiteral("busy.key")), hotkeyFileLines({})));
    QVERIFY(!writeHotkeyFile(QString(), hotkeyFileLines({})));
    // The same save with room succeeds.
    QVERIFY(writeHotkeyFile(path, bigger));
    QVERIFY(f.readFile(QStringLiteral("shop.key")).startsWith("100001\r\n100002\r\n"));
}

void TstHotkeyKeyfile::prices_data() {
    QTest::addColumn<int>("unitPrice");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("loading");
    QTest::addColumn<QString>("assigned");
    QTest::newRow("2") << 1234 << 2 << "12.34" << "12.34";
    QTest::newRow("3") << 1234 << 3 << "1.234" << "12.34";
    QTest::newRow("0") << 1234 << 0 << "1234" << "12.34";
    QTest::newRow("hostile decimals clamp") << 5 << 40 << "0.005" << "0.05";
}

void TstHotkeyKeyfile::prices() {
    QFETCH(int, unitPrice);
    QFETCH(int, decimals);
    QFETCH(QString, loading);
    QFETCH(QString, assigned);
    QCOMPARE(loadingPriceText(unitPrice, decimals), loading);
    QCOMPARE(assignPriceText(unitPrice), assigned);
}

QTEST_MAIN(TstHotkeyKeyfile)
#include "tst_hotkey_keyfile.moc"
