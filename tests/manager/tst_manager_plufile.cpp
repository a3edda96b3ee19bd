/*
 * Checks that a PLU record keeps its exact byte layout and survives the trip between tab-separated
 * text and that byte block. Text fields go through pluFromFields or parsePluLine into a TPLU,
 * pluRecordTexts turns a record back into texts, and writePluFile and readPluFile do the same for
 * whole files in the local code page. The tests lean on two pieces of global state, the local
 * codec and priceDecimals, so init sets the codec before a test and cleanup resets it. A slot
 * whose name ends in _data supplies the rows for the slot of the same name, which then runs once
 * per row.
 */
#include "fixture_app.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "jobs/tplu.h"
#include "app/yxconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTextCodec>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A PLU file line with the given columns set and all others empty.
QString lineWith(const QMap<int, QString> &columns, int count = PluColumnCount) {
    // Columns count from 0, and value() gives an empty string for a missing key, so gaps become
    // empty fields. With {{3, "X"}} and 55 columns the line is three tabs, X and 51 more tabs. A
    // key at or above count is dropped, so a longer line needs its count passed in.
    QStringList f;
    for (int i = 0; i < count; ++i)
        f << columns.value(i);
    return f.join(QLatin1Char('\t'));
}

// The record an all-empty line of 55 fields gives: every number 0, so also
// Pricemode (an empty field is "not a number").
TPLU emptyLineRecord() {
    // A new TPLU starts with Pricemode 3. A full line reaches that column with an empty text and
    // sets it to 0, while a line too short to reach it leaves the 3 alone, so expectations for
    // short lines start from TPLU() instead.
    TPLU p;
    p.setPricemode(0);
    return p;
}

// QByteArray is a type that QTest data columns already know, so rows carry the record as bytes and
// TPLU needs no meta-type declaration.
QByteArray bytesOf(const TPLU &p) {
    return p.toBytes();
}

} // namespace

// The record tests use setters and raw bytes, the others go through texts or files. Each slot, and
// each row of a slot with data, runs between its own init and cleanup, so no test finds another
// one's files.
class TestManagerPluFile : public QObject {
    Q_OBJECT

private slots:
    // The expected bytes in most tests rest on windows-1252, where a letter such as é is the
    // single byte E9. If either step fails, QTest skips the test that would have followed.
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        QVERIFY(setLocalCodecName("windows-1252"));
    }
    void cleanup() {
        // Some tests switch to GBK or UTF-8 and return without switching back, so the codec is
        // reset here instead of in each of them.
        resetLocalCodec();
        m_tmp.reset();
    }

    void recordLayout();
    void defaultRecordAndByteCopies();
    void freshProgramWritesTwoPriceDecimals_data();
    void freshProgramWritesTwoPriceDecimals();
    void priceDecimalsBoundedWhereFormatted_data();
    void priceDecimalsBoundedWhereFormatted();
    void parseLine_data();
    void parseLine();
    void aftertaxPrice();
    void recordTexts();
    void roundTrip();
    void writerKeepsLineStructure();
    void nameCutOnCharacterBoundary();
    void readsUtf8AndLocalFiles();
    void utf8OnlyWhenWholeFileIs_data();
    void utf8OnlyWhenWholeFileIs();
    void readFailuresKeepList();
    void numberAndPriceThatAreNotNumbers_data();
    void numberAndPriceThatAreNotNumbers();

private:
    // Valid only between init and cleanup, because m_tmp is null outside that span.
    QString path(const QString &n) const { return m_tmp->file(n); }
    // Owns the program directory of the running test; init fills it and cleanup drops it.
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

void TestManagerPluFile::recordLayout() {
    // The record is packed. With ordinary alignment LFCode would move from 73 to 76 and the total
    // would grow, and every offset below would be wrong.
    QCOMPARE(int(sizeof(TPLU)), 678);

    // Selects how the expected bytes are built: 32-bit integer, single byte, double or text.
    enum Type { I32, U8, F64, Text };
    // One row per field. The offset and width are in bytes, and for a text the width is that of
    // the whole field. The setter is a std::function because the text rows capture t while the
    // number rows capture nothing.
    struct Case {
        const char *field;
        int offset;
        Type type;
        int width;
        std::function<void(TPLU &)> set; // stores the value checked below
    };
    // 100 running digits, so a text stored one byte off its place no longer matches. TraceInfo is
    // 101 bytes wide, which is why a "0" is added for it.
    const QByteArray t = "01234567890123456789012345678901234567890123456789012345678901234567890123456789012"
                         "34567890123456789";
    // Each offset is the one before plus its width, for example Tare at 107 plus 8 gives ShelfDays
    // at 115; the reserved bytes make the one gap. The test values are chosen to show mistakes:
    // 0x11223344 has four different bytes, so a wrong byte order is seen, and the texts fill their
    // fields to the last byte, with no room for a closing zero.
    const Case cases[] = {
        {"PluName", 0, Text, 73, [&](TPLU &p) { p.setPluName(t.left(73)); }},
        {"LFCode", 73, I32, 4, [](TPLU &p) { p.setLFCode(0x11223344); }},
        {"Code", 77, Text, 14, [&](TPLU &p) { p.setCode(t.left(14)); }},
        {"BarCode", 91, I32, 4, [](TPLU &p) { p.setBarCode(0x11223344); }},
        {"UnitPrice", 95, I32, 4, [](TPLU &p) { p.setUnitPrice(0x11223344); }},
        {"WeightUnit", 99, I32, 4, [](TPLU &p) { p.setWeightUnit(0x11223344); }},
        {"Deptment", 103, I32, 4, [](TPLU &p) { p.setDeptment(0x11223344); }},
        {"Tare", 107, F64, 8, [](TPLU &p) { p.setTare(1.5); }},
        {"ShelfDays", 115, I32, 4, [](TPLU &p) { p.setShelfDays(0x11223344); }},
        {"PackageType", 119, I32, 4, [](TPLU &p) { p.setPackageType(0x11223344); }},
        {"PackageWeight", 123, F64, 8, [](TPLU &p) { p.setPackageWeight(1.5); }},
        {"Tolerance", 131, I32, 4, [](TPLU &p) { p.setTolerance(0x11223344); }},
        {"Message1", 135, I32, 4, [](TPLU &p) { p.setMessage1(0x11223344); }},
        {"Message2", 139, I32, 4, [](TPLU &p) { p.setMessage2(0x11223344); }},
        {"QtyUnit", 143, U8, 1, [](TPLU &p) { p.setQtyUnit(0xA5); }},
        {"LabelId", 144, U8, 1, [](TPLU &p) { p.setLabelId(0xA5); }},
        {"Rebate", 145, U8, 1, [](TPLU &p) { p.setRebate(0xA5); }},
        {"DisCountPrice", 146, I32, 4, [](TPLU &p) { p.setDisCountPrice(0x11223344); }},
        {"HotKey", 150, I32, 4, [](TPLU &p) { p.setHotKey(0x11223344); }},
        {"Manufacturedate", 154, Text, 11, [&](TPLU &p) { p.setManufacturedate(t.left(11)); }},
        {"IsLock", 165, U8, 1, [](TPLU &p) { p.setIsLock(0xA5); }},
        {"TraceInfo", 166, Text, 101, [&](TPLU &p) { p.setTraceInfo(t + "0"); }},
        {"Column21", 267, I32, 4, [](TPLU &p) { p.setColumn21(0x11223344); }},
        {"Column22", 271, I32, 4, [](TPLU &p) { p.setColumn22(0x11223344); }},
        {"Ice", 275, F64, 8, [](TPLU &p) { p.setIce(1.5); }},
        {"Column24", 283, F64, 8, [](TPLU &p) { p.setColumn24(1.5); }},
        {"NgTolerance", 291, I32, 4, [](TPLU &p) { p.setNgTolerance(0x11223344); }},
        {"PluName2", 299, Text, 37, [&](TPLU &p) { p.setPluName2(t.left(37)); }},
        {"VAT", 336, F64, 8, [](TPLU &p) { p.setVAT(1.5); }},
        {"isChgPrice", 344, U8, 1, [](TPLU &p) { p.setIsChgPrice(0xA5); }},
        {"Specs", 345, Text, 20, [&](TPLU &p) { p.setSpecs(t.left(20)); }},
        {"Processingplace", 365, Text, 20, [&](TPLU &p) { p.setProcessingplace(t.left(20)); }},
        {"Storageconditions", 385, Text, 20, [&](TPLU &p) { p.setStorageconditions(t.left(20)); }},
        {"Processors", 405, Text, 64, [&](TPLU &p) { p.setProcessors(t.left(64)); }},
        {"ProcessingID", 469, Text, 32, [&](TPLU &p) { p.setProcessingID(t.left(32)); }},
        {"BatchNo", 501, Text, 2, [&](TPLU &p) { p.setBatchNo(t.left(2)); }},
        {"Origin", 503, Text, 30, [&](TPLU &p) { p.setOrigin(t.left(30)); }},
        {"Reserve1", 533, Text, 30, [&](TPLU &p) { p.setReserve1(t.left(30)); }},
        {"Reserve2", 563, Text, 30, [&](TPLU &p) { p.setReserve2(t.left(30)); }},
        {"Pricemode", 593, I32, 4, [](TPLU &p) { p.setPricemode(0x11223344); }},
        {"Salemode", 597, I32, 4, [](TPLU &p) { p.setSalemode(0x11223344); }},
        {"isPrnPackDate", 601, I32, 4, [](TPLU &p) { p.setIsPrnPackDate(0x11223344); }},
        {"isPrnExpiry", 605, I32, 4, [](TPLU &p) { p.setIsPrnExpiry(0x11223344); }},
        {"isPrnTime", 609, I32, 4, [](TPLU &p) { p.setIsPrnTime(0x11223344); }},
        {"isPrnExpiryTime", 613, I32, 4, [](TPLU &p) { p.setIsPrnExpiryTime(0x11223344); }},
        {"isTraceable", 617, I32, 4, [](TPLU &p) { p.setIsTraceable(0x11223344); }},
        {"AftertaxUP", 621, F64, 8, [](TPLU &p) { p.setAftertaxUP(1.5); }},
        {"BestBeforeDate", 629, I32, 4, [](TPLU &p) { p.setBestBeforeDate(0x11223344); }},
        {"minWeight", 633, F64, 8, [](TPLU &p) { p.setMinWeight(1.5); }},
        {"maxWeight", 641, F64, 8, [](TPLU &p) { p.setMaxWeight(1.5); }},
        {"Column49", 649, I32, 4, [](TPLU &p) { p.setColumn49(0x11223344); }},
        {"supplierId", 653, Text, 5, [&](TPLU &p) { p.setSupplierId(t.left(5)); }},
        {"PCSAmount", 658, I32, 4, [](TPLU &p) { p.setPCSAmount(0x11223344); }},
        {"PCSTotalPrice", 662, F64, 8, [](TPLU &p) { p.setPCSTotalPrice(1.5); }},
        {"MRPUnitPrice", 670, I32, 4, [](TPLU &p) { p.setMRPUnitPrice(0x11223344); }},
        {"Taxtype", 674, I32, 4, [](TPLU &p) { p.setTaxtype(0x11223344); }},
    };

    // Together the fields and the 4 reserved bytes at 295 tile the record.
    int covered = 4;
    // Each field is set alone on a zeroed record, so whatever is not zero afterwards was written
    // by that one setter.
    for (const Case &c : cases) {
        TPLU zero;
        // A new record is not all zero, since Pricemode is 3. Without this the check of the
        // remaining bytes would trip over byte 593 for every other field.
        std::memset(zero.data(), 0, TPLU::Size);
        TPLU p = zero;
        c.set(p);
        const QByteArray b = p.toBytes();
        QByteArray want(c.width, '\0');
        switch (c.type) {
        case I32:
            // Gives the bytes 44 33 22 11.
            qToLittleEndian<qint32>(0x11223344, want.data());
            break;
        case U8:
            want[0] = char(0xA5);
            break;
        case F64:
            // 1.5 = 0x3FF8000000000000, stored low byte first.
            want = QByteArray::fromHex("000000000000f83f");
            break;
        case Text:
            want = (t + "0").left(c.width);
            break;
        }
        QVERIFY2(b.mid(c.offset, c.width) == want, c.field);
        // Nothing outside the field changed.
        QByteArray rest = b;
        // The field is blanked with as many zeros as it is wide, so the length stays at 678 and
        // the whole block can be compared with zeros.
        rest.replace(c.offset, c.width, QByteArray(c.width, '\0'));
        QVERIFY2(rest == QByteArray(TPLU::Size, '\0'), c.field);
        covered += c.width;
    }
    // The widths add up to 674, and the reserved 4 bring the sum to 678. A field added to the
    // record without a row here makes the sum fall short.
    QCOMPARE(covered, TPLU::Size);
}

void TestManagerPluFile::defaultRecordAndByteCopies() {
    TPLU p;
    QByteArray want(TPLU::Size, '\0');
    // Byte 593 is the low byte of Pricemode, so this is the value 3 and the only byte of a new
    // record that is not zero.
    want[593] = 3;
    QCOMPARE(p.toBytes(), want);

    p.setLFCode(7);
    p.setCode("ABCDEFGHIJKLMNOPQ"); // longer than the field: cut to 14, no zero byte
    QCOMPARE(p.Code(), QByteArray("ABCDEFGHIJKLMN"));
    // Bytes 91 to 94 are BarCode, directly behind the 14 bytes of Code that start at 77. Zeros
    // here show that the long text did not run over into it.
    QCOMPARE(p.toBytes().mid(91, 4), QByteArray(4, '\0'));
    // Clearing goes back to the default record with Pricemode 3, not to a block of zeros.
    clearPluRecord(p);
    QCOMPARE(p.toBytes(), want);

    // A record is a byte block: a copy made from the bytes is the same record.
    p.setPluName("x");
    p.setLFCode(7);
    p.setVAT(12.5);
    const TPLU q = TPLU::fromBytes(p.toBytes());
    QVERIFY(q == p);
    TPluList list{p};
    TPluList copy = list;
    // Changing the copied list must not reach the first one: the copy holds 99 while the original
    // still holds 7.
    copy[0].setLFCode(99);
    QCOMPARE(list[0].LFCode(), 7);
    QVERIFY(list[0] != copy[0]);
}

void TestManagerPluFile::parseLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("expected");

    {
        // The first three columns are the hot key, the name and the PLU number. The line ends
        // there, so Pricemode keeps its default and the expectation starts from a plain TPLU.
        TPLU p;
        p.setHotKey(12);
        p.setPluName("Apple");
        p.setLFCode(1001);
        QTest::newRow("three fields") << QStringLiteral("12\tApple\t1001") << bytesOf(p);
    }
    {
        // Column 54 is the last one that counts. Columns 55 to 59 hold a 9 each, which must leave
        // no trace in the record.
        QMap<int, QString> c{{54, QStringLiteral("5")}};
        for (int i = 55; i < 60; ++i)
            c.insert(i, QStringLiteral("9"));
        TPLU p = emptyLineRecord();
        p.setTaxtype(5);
        QTest::newRow("fields after 55 ignored") << lineWith(c, 60) << bytesOf(p);
    }
    {
        TPLU p = emptyLineRecord();
        p.setCode("ABCDEFGHIJKLMN");
        QTest::newRow("code of 20 bytes keeps 14")
            << lineWith({{3, QStringLiteral("ABCDEFGHIJKLMNOPQRST")}}) << bytesOf(p);
    }
    // Adds a row for a full line with text in one column. The expected record is that of an
    // all-empty line with set applied to it, so an empty set means the text must read as 0.
    auto single = [](const char *name, int column, const QString &text, std::function<void(TPLU &)> set) {
        TPLU p = emptyLineRecord();
        set(p);
        QTest::newRow(name) << lineWith({{column, text}}) << bytesOf(p);
    };
    // A label is given by name or by number. A0 is stored as 1 and D0 as 0, and a text that is
    // neither a name nor a number also gives 0.
    single("label name A0", 16, QStringLiteral("A0"), [](TPLU &p) { p.setLabelId(1); });
    single("label number 64", 16, QStringLiteral("64"), [](TPLU &p) { p.setLabelId(64); });
    single("label D0 is 0", 16, QStringLiteral("D0"), [](TPLU &) {});
    single("label nonsense", 16, QStringLiteral("xyz"), [](TPLU &) {});
    // The field is one byte wide and keeps the low byte of a larger number: 300 - 256 = 44. The
    // rebate below does the same, 257 - 256 = 1.
    single("label low byte", 16, QStringLiteral("300"), [](TPLU &p) { p.setLabelId(44); });
    single("rebate low byte", 17, QStringLiteral("257"), [](TPLU &p) { p.setRebate(1); });
    // Only the text "1", with blanks around it taken off, sets the flag. It is compared as text
    // and not as a number, so "01" leaves it at 0.
    single("change price trimmed 1", 28, QStringLiteral(" 1 "), [](TPLU &p) { p.setIsChgPrice(1); });
    single("change price 01", 28, QStringLiteral("01"), [](TPLU &) {});
    single("change price true", 28, QStringLiteral("true"), [](TPLU &) {});
    single("package weight as written", 11, QStringLiteral("12.000"),
           [](TPLU &p) { p.setPackageWeight(12); });
    // Tare takes a comma as the decimal point. The minimum and maximum weight and the piece total
    // price do not, and a comma there makes the whole text read as 0, not as its leading digits.
    single("tare with comma", 8, QStringLiteral("3,5"), [](TPLU &p) { p.setTare(3.5); });
    single("min weight point only", 47, QStringLiteral("2,5"), [](TPLU &) {});
    single("max weight", 48, QStringLiteral(" 2.5 "), [](TPLU &p) { p.setMaxWeight(2.5); });
    // Point only: a comma is neither a decimal point nor a group separator.
    single("min weight with group separator", 47, QStringLiteral("1,000"), [](TPLU &) {});
    single("max weight with group separator", 48, QStringLiteral("1,000.5"), [](TPLU &) {});
    single("piece total price with group separator", 52, QStringLiteral("12,345"), [](TPLU &) {});
    single("piece total price", 52, QStringLiteral("12345.25"), [](TPLU &p) { p.setPCSTotalPrice(12345.25); });
    single("integer not a number", 5, QStringLiteral("12a"), [](TPLU &) {});
    single("negative integer", 5, QStringLiteral("-12"), [](TPLU &p) { p.setUnitPrice(-12); });
    // The field is 11 bytes wide but takes 10 from a line, so a zero byte always ends the text.
    // TraceInfo likewise takes 100 of its 101 bytes.
    single("manufacture date keeps 10 bytes", 19, QStringLiteral("2024-01-31X"),
           [](TPLU &p) { p.setManufacturedate("2024-01-31"); });
    single("trace info keeps 100 bytes", 20, QString(120, QLatin1Char('t')),
           [](TPLU &p) { p.setTraceInfo(QByteArray(100, 't')); });
    // Unlike the date and the trace info, this two-byte field is filled completely and has no
    // closing zero.
    single("batch number fills its field", 34, QStringLiteral("B12"), [](TPLU &p) { p.setBatchNo("B1"); });
    single("second name local code page", 26, QString::fromUtf8("Crème"),
           [](TPLU &p) { p.setPluName2("Cr\xe8me"); });
    // A blank line is one empty field: the default record.
    QTest::newRow("blank line") << QString() << bytesOf(TPLU());
}

void TestManagerPluFile::parseLine() {
    QFETCH(QString, line);
    QFETCH(QByteArray, expected);
    TPluList list;
    // The record already in the list shows that parsing adds to it and does not replace it.
    list.append(TPLU()); // parsing appends
    // Splitting an empty string gives one empty field, not none, so the blank line still appends a
    // record.
    parsePluLine(line.split(QLatin1Char('\t')), list, PluTextOptions());
    QCOMPARE(list.size(), 2);
    const QByteArray got = list[1].toBytes();
    // Comparing byte by byte lets a failure name the offset, which can be looked up in the table
    // of recordLayout; byte 593, for example, is Pricemode.
    for (int i = 0; i < TPLU::Size; ++i) {
        if (got[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(i)));
    }
    // A list without any fields is not a blank line: it appends nothing and the size stays at 2.
    parsePluLine(QStringList(), list, PluTextOptions());
    QCOMPARE(list.size(), 2);
}

// The price after tax is computed only while showVat is on, and only where the line gives none of
// its own.
void TestManagerPluFile::aftertaxPrice() {
    PluTextOptions vat;
    vat.showVat = true;
    vat.priceDecimals = 2;

    // With two decimals 1234 stands for 12.34. Adding 10 percent gives 13.574, which is rounded to
    // 13.57.
    const QStringList computed =
        lineWith({{5, QStringLiteral("1234")}, {27, QStringLiteral("10")}}).split('\t');
    QCOMPARE(pluFromFields(computed, vat).AftertaxUP(), 13.57);
    QCOMPARE(pluFromFields(computed, PluTextOptions()).AftertaxUP(), 0.0);

    QStringList kept = computed;
    // A price given in the line wins over the computed one and is stored as it stands. 0.004 would
    // be 0.00 at two decimals, yet it is neither rounded nor taken for a missing price.
    kept[45] = QStringLiteral("0.004");
    QCOMPARE(pluFromFields(kept, vat).AftertaxUP(), 0.004);

    // The writer shows the computed value without changing the record.
    TPLU p;
    p.setUnitPrice(1234);
    p.setVAT(10);
    QCOMPARE(pluRecordTexts(p, vat).at(45), QStringLiteral("13.57"));
    QCOMPARE(p.AftertaxUP(), 0.0);
    vat.priceDecimals = 3;
    // With three decimals 12345 stands for 12.345. Adding 10 percent gives 13.5795, shown as
    // 13.580 with its last zero kept. Without showVat the writer shows the stored 0 instead.
    p.setUnitPrice(12345);
    QCOMPARE(pluRecordTexts(p, vat).at(45), QStringLiteral("13.580"));
    QCOMPARE(pluRecordTexts(p, PluTextOptions()).at(45), QStringLiteral("0.00"));
}

void TestManagerPluFile::recordTexts() {
    TPLU p;
    // Fills all 14 bytes with no closing zero, so the text has to end at the field's width and not
    // run on into BarCode.
    p.setCode("ABCDEFGHIJKLMN");
    p.setTare(1.23456);
    p.setVAT(7.5);
    p.setLabelId(0);
    p.setPCSTotalPrice(2.5);
    p.setIsChgPrice(0xA5); // any set flag is written as 1
    const QStringList t = pluRecordTexts(p, PluTextOptions());
    QCOMPARE(t.size(), PluColumnCount);
    QCOMPARE(t[3], QStringLiteral("ABCDEFGHIJKLMN"));
    // Tare is written with three decimals and VAT with four, whatever number of decimals the
    // prices have.
    QCOMPARE(t[8], QStringLiteral("1.235"));
    QCOMPARE(t[27], QStringLiteral("7.5000"));
    QCOMPARE(t[16], QStringLiteral("D0"));
    QCOMPARE(t[52], QStringLiteral("2.50"));
    QCOMPARE(t[28], QStringLiteral("1"));
    // Column 38 is Pricemode, untouched here and therefore at its default.
    QCOMPARE(t[38], QStringLiteral("3"));
    p.setLabelId(8);
    QCOMPARE(pluRecordTexts(p, PluTextOptions())[16], QStringLiteral("B1"));
    p.setLabelId(200); // no name: the number
    QCOMPARE(pluRecordTexts(p, PluTextOptions())[16], QStringLiteral("200"));
}

void TestManagerPluFile::roundTrip() {
    TPluList list;
    for (int k = 0; k < 3; ++k) {
        TPLU p;
        // Every column holds a value other than the default.
        const QStringList cols = [k] {
            // The numbers differ by column as well as by record, so columns swapped on the way
            // show up: column 2 of record 1 holds 2 + 10 + 1 = 13. The lines after the loop
            // replace the columns that need a text, a fraction or a value that fits a narrow
            // field.
            QStringList c;
            for (int i = 0; i < PluColumnCount; ++i)
                c << QString::number(i + 10 * k + 1);
            c[1] = QString::fromUtf8("Pommes frites é %1").arg(k);
            c[3] = QStringLiteral("C%1-0123456789").arg(k); // 14 bytes
            c[8] = QStringLiteral("1.250");
            c[11] = QStringLiteral("-0.5");
            // Covers both ways to write a label, by name in the first two records and by a bare
            // number in the third.
            c[16] = k == 0 ? QStringLiteral("A0") : k == 1 ? QStringLiteral("C1") : QStringLiteral("64");
            c[17] = QStringLiteral("200");
            c[18] = QStringLiteral("7");
            c[19] = QStringLiteral("2024-01-31");
            c[20] = QString(100, QLatin1Char('t'));
            c[26] = QStringLiteral("Second name that fills 37 bytes.....");
            c[27] = QStringLiteral("7.2500");
            c[28] = QStringLiteral("1");
            for (int i = 29; i <= 37; ++i)
                c[i] = QStringLiteral("tx%1").arg(i);
            // BatchNo is two bytes wide, so the four letters the loop put here would be cut.
            c[34] = QStringLiteral("B9");
            c[45] = QStringLiteral("13.57");
            c[47] = QStringLiteral("0.125");
            c[50] = QStringLiteral("SUP01");
            c[52] = QStringLiteral("99.99");
            return c;
        }();
        p = pluFromFields(cols, PluTextOptions());
        list.append(p);
    }
    QCOMPARE(list[2].LabelId(), quint8(64));
    // What the file does not carry.
    list[0].setIsLock(1);
    // These bytes and IsLock are given values that must not come back from the file. After
    // reading, both are set to 0 in the expected list, since a record read from a line has zeros
    // there.
    std::memset(list[0].data() + TPLU::OffReserved, 0x5A, 4);

    QVERIFY(writePluFile(path("shop.PLU"), list));
    // Starts with two records to show that reading replaces the list: 3 records must come out, not
    // 5.
    TPluList back{TPLU(), TPLU()};
    QVERIFY(readPluFile(path("shop.PLU"), back));
    QCOMPARE(back.size(), list.size());
    list[0].setIsLock(0);
    std::memset(list[0].data() + TPLU::OffReserved, 0, 4);
    for (int k = 0; k < list.size(); ++k)
        QVERIFY2(back[k] == list[k], qPrintable(QString::number(k)));

    // Local code page, CR LF, one line per record, 55 fields each.
    const QByteArray raw = readAll(path("shop.PLU"));
    QVERIFY(raw.contains("Pommes frites \xe9 0"));
    // As many line feeds as CR LF pairs means that no line feed stands alone.
    QCOMPARE(raw.count("\r\n"), 3);
    QCOMPARE(raw.count('\n'), 3);
    QVERIFY(raw.endsWith("\r\n"));
    QCOMPARE(raw.left(raw.indexOf('\r')).count('\t'), PluColumnCount - 1);

    // An empty list leaves an empty file; an empty path writes nothing.
    QVERIFY(writePluFile(path("shop.PLU"), TPluList()));
    // The path still holds the three lines written above, so size 0 also shows that an existing
    // file is emptied.
    QCOMPARE(QFileInfo(path("shop.PLU")).size(), 0);
    QVERIFY(!writePluFile(QString(), list));
    // Missing folders are not created; the write fails instead.
    QVERIFY(!writePluFile(path("no/such/dir/x.PLU"), list));
}

void TestManagerPluFile::writerKeepsLineStructure() {
    TPLU p;
    p.setLFCode(5);
    // Tab, CR and LF each become one blank on writing, so CR LF leaves two: "Cut in  three". Left
    // in place, a tab would shift the later columns and a line break would split the record into
    // two lines.
    p.setPluName("Cut\tin\r\nthree");
    p.setTraceInfo("a\nb");
    p.setOrigin("x\ty");
    TPLU q;
    q.setLFCode(6);
    TPluList two;
    two << p << q;
    QVERIFY(writePluFile(path("x.PLU"), two));
    // Splitting at the line feed leaves a CR at the end of each line, which does not disturb the
    // count of tabs.
    const QList<QByteArray> lines = readAll(path("x.PLU")).split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last
    QCOMPARE(lines[0].count('\t'), PluColumnCount - 1);

    TPluList back;
    QVERIFY(readPluFile(path("x.PLU"), back));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].PluName(), QByteArray("Cut in  three"));
    QCOMPARE(back[0].LFCode(), 5);
    QCOMPARE(back[0].TraceInfo(), QByteArray("a b"));
    QCOMPARE(back[0].Origin(), QByteArray("x y"));
    QCOMPARE(back[1].LFCode(), 6);
}

void TestManagerPluFile::nameCutOnCharacterBoundary() {
    QVERIFY(setLocalCodecName("GBK"));
    // 36 two-byte characters = 72 bytes fit; with one ASCII letter in front
    // the 73rd byte would split the last character, which is left out.
    const QString han(36, QChar(0x4E2D));
    TPLU p = pluFromFields({QString(), han}, PluTextOptions());
    QCOMPARE(p.PluName().size(), 72);
    QCOMPARE(fromLocal8(p.PluName()), han);

    p = pluFromFields({QString(), QLatin1Char('A') + han}, PluTextOptions());
    QCOMPARE(p.PluName().size(), 71);
    QCOMPARE(fromLocal8(p.PluName()), QLatin1Char('A') + QString(35, QChar(0x4E2D)));

    // The same for a local text field (PluName2, 37 bytes).
    p = pluFromFields(lineWith({{26, QString(19, QChar(0x4E2D))}}).split('\t'), PluTextOptions());
    QCOMPARE(p.PluName2().size(), 36);
    QCOMPARE(encodeWithin(QStringLiteral("abc"), 0, false), QByteArray());

    // A stored name cut inside a character by an older writer does not eat
    // the start of the next text field when written out.
    TPLU cut;
    cut.setPluName(QByteArray("Ab\xd6"));
    cut.setCode("NEXT");
    const QStringList texts = pluRecordTexts(cut, PluTextOptions());
    QCOMPARE(texts[3], QStringLiteral("NEXT"));
    QVERIFY(texts[1].startsWith(QStringLiteral("Ab")));
    // A character outside the BMP is never split between its two halves.
    QVERIFY(setLocalCodecName("UTF-8"));
    const QString emoji = QString::fromUcs4(U"ab\U0001F600");
    // The text takes 2 + 4 = 6 bytes in UTF-8. A limit of 5 leaves room for only part of the last
    // character, so all of it is dropped.
    QCOMPARE(encodeWithin(emoji, 5, false), QByteArray("ab"));
    QCOMPARE(encodeWithin(emoji, 6, false), emoji.toUtf8());
}

void TestManagerPluFile::readsUtf8AndLocalFiles() {
    const QString name = QString::fromUtf8("Café");
    const QByteArray utf8 = "1\t" + name.toUtf8() + "\t1001\r\n2\tPlain\t1002\n";
    const QByteArray local = "1\tCaf\xe9\t1001\r\n2\tPlain\t1002";
    const QByteArray bom = "\xef\xbb\xbf" + utf8;
    // The three contents must give the same records: UTF-8 text is converted to the local code
    // page when stored, so é ends up as E9 each time. The local variant also lacks the final line
    // end and still gives two records. The mark of the third has to be removed before parsing, or
    // the first field would not be the number 1.
    for (const QByteArray &content : {utf8, local, bom}) {
        QVERIFY(writeFile(path("in.PLU"), content));
        TPluList list;
        QVERIFY(readPluFile(path("in.PLU"), list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].PluName(), QByteArray("Caf\xe9"));
        QCOMPARE(list[0].HotKey(), 1);
        QCOMPARE(list[1].LFCode(), 1002);
    }
    // With UTF-8 as the local code page nothing gains a byte-order mark.
    QVERIFY(setLocalCodecName("UTF-8"));
    TPluList utf{pluFromFields({QStringLiteral("1"), name, QStringLiteral("7")}, PluTextOptions())};
    QCOMPARE(utf[0].PluName(), name.toUtf8());
    QVERIFY(writePluFile(path("u.PLU"), utf));
    // Starting with the hot key's digit shows that no mark was written in front of it.
    QVERIFY(readAll(path("u.PLU")).startsWith("1\t" + name.toUtf8() + "\t7\t"));
    QVERIFY(setLocalCodecName("windows-1252"));

    // Plain ASCII first lines do not make a local code page file UTF-8: the
    // letter further down survives reading and writing back.
    QByteArray late;
    for (int i = 1; i <= 40; ++i)
        late += "0\tItem " + QByteArray::number(i) + "\t" + QByteArray::number(i) + "\r\n";
    // E9 followed by a blank is not valid UTF-8, so this last line alone decides how the whole
    // file is decoded.
    late += "0\tCaf\xe9 au lait\t41\r\n";
    QVERIFY(writeFile(path("late.PLU"), late));
    TPluList lateList;
    QVERIFY(readPluFile(path("late.PLU"), lateList));
    QCOMPARE(lateList.size(), 41);
    QCOMPARE(lateList[40].PluName(), QByteArray("Caf\xe9 au lait"));
    QVERIFY(writePluFile(path("late.PLU"), lateList));
    QVERIFY(readAll(path("late.PLU")).contains("\tCaf\xe9 au lait\t41\t"));

    // Empty file: true, empty list.
    QVERIFY(writeFile(path("in.PLU"), QByteArray()));
    // A successful read of an empty file clears the list, whereas a failed read leaves it as it
    // was.
    TPluList list{TPLU()};
    QVERIFY(readPluFile(path("in.PLU"), list));
    QVERIFY(list.isEmpty());
}

// A file is read as UTF-8 only when every byte of it is well-formed UTF-8;
// anything else (an overlong form, a surrogate, a code point past U+10FFFF,
// a character cut at the end) is the local code page's.
void TestManagerPluFile::utf8OnlyWhenWholeFileIs_data() {
    // The tail is put behind plain ASCII text; the flag says whether the whole file then counts as
    // UTF-8.
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("two-byte letter") << QByteArray("Caf\xc3\xa9") << true;
    QTest::newRow("three-byte letter") << QByteArray("\xe4\xb8\xad") << true;
    QTest::newRow("four-byte letter") << QByteArray("\xf0\x9f\x98\x80") << true;
    QTest::newRow("ASCII only") << QByteArray("plain") << true;
    // These two bytes would decode to 2F, a slash, which UTF-8 allows only as a single byte. The
    // next row spells the same character in three.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    // Would decode to U+D800, half of a UTF-16 pair and no character of its own.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    // (0x90 is a byte windows-1252 leaves undefined: 0x9F keeps the file readable.)
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x9f\x80\x80") << false;
    QTest::newRow("five-byte lead") << QByteArray("\xf8\x88\x80\x80\x80") << false;
    QTest::newRow("cut at the end") << QByteArray("ab\xc3") << false;
    // The literal is split because b is a hex digit and would otherwise become part of the escape.
    QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << false;
    QTest::newRow("Latin-1 letter") << QByteArray("Caf\xe9") << false;
}

void TestManagerPluFile::utf8OnlyWhenWholeFileIs() {
    QFETCH(QByteArray, tail);
    QFETCH(bool, utf8);
    QVERIFY(setLocalCodecName("windows-1252"));
    // Long plain ASCII first, so that the start of the file looks like UTF-8
    // and the eight-byte steps are taken before the tail.
    const QByteArray bytes = QByteArray("0\tItem\t1\r\n").repeated(30) + tail;
    QVERIFY(writeFile(path("t.txt"), bytes));
    QString text;
    QVERIFY(readTextFileText(path("t.txt"), &text, MaxPluFileBytes));
    // A wrong choice shows in the text: C3 A9 is one letter in UTF-8 but two in windows-1252.
    const QString expected = utf8 ? QString::fromUtf8(bytes) : QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
    QCOMPARE(text, expected);
}

void TestManagerPluFile::readFailuresKeepList() {
    TPLU p;
    p.setLFCode(42);
    TPluList list{p};
    QVERIFY(!readPluFile(path("missing.PLU"), list));
    QVERIFY(!readPluFile(QString(), list));
    QVERIFY(!readPluFile(m_tmp->path(), list)); // a folder
    // The list is replaced only when reading succeeds, so a caller keeps its records after a
    // failure.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].LFCode(), 42);
}

void TestManagerPluFile::numberAndPriceThatAreNotNumbers_data() {
    QTest::addColumn<QString>("lfCode");
    QTest::addColumn<QString>("price");
    // Besides -1 this holds either the column whose text was refused or PluLineNotRecord, for a
    // line whose number is readable or empty but not above 0.
    QTest::addColumn<int>("refusedColumn"); // -1: the line is read
    QTest::newRow("plain") << "101"
                           << "250" << -1;
    QTest::newRow("blanks around") << " 101 "
                                   << " 250 " << -1;
    QTest::newRow("sign and leading zeros") << "+0101"
                                            << "-250" << -1;
    QTest::newRow("empty price reads as 0") << "101"
                                            << "" << -1;
    QTest::newRow("largest int32") << "2147483647"
                                   << "2147483647" << -1;
    // No PLU number above 0: no record, whatever the other fields.
    QTest::newRow("empty number") << ""
                                  << "250" << PluLineNotRecord;
    QTest::newRow("number 0") << "0"
                              << "250" << PluLineNotRecord;
    // This still fits an int32, so it counts as a number that is too low and not as a text that is
    // no number.
    QTest::newRow("smallest int32") << "-2147483648"
                                    << "2147483647" << PluLineNotRecord;
    QTest::newRow("price word") << "101"
                                << "abc" << PluUnitPriceColumn;
    // Prices in the file are whole numbers without a decimal point, so 2.50 is refused and not
    // read as 2 or 250.
    QTest::newRow("price with decimals") << "101"
                                         << "2.50" << PluUnitPriceColumn;
    // One above the largest int32.
    QTest::newRow("price too large") << "101"
                                     << "2147483648" << PluUnitPriceColumn;
    QTest::newRow("number word") << "abc"
                                 << "250" << PluNumberColumn;
    QTest::newRow("number too large") << "99999999999"
                                      << "250" << PluNumberColumn;
    QTest::newRow("both: the number is named") << "x"
                                               << "y" << PluNumberColumn;
}

void TestManagerPluFile::numberAndPriceThatAreNotNumbers() {
    QFETCH(QString, lfCode);
    QFETCH(QString, price);
    QFETCH(int, refusedColumn);
    QFile f(path("a.PLU"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Good lines stand before and after the one under test, to show that a refused line neither
    // stops the reading nor takes its neighbours with it.
    f.write("1\tFirst\t1\t\t\t10\r\n");
    f.write(QStringLiteral("2\tTypo\t%1\t\t\t%2\t\tnot a unit\r\n").arg(lfCode, price).toLatin1());
    f.write("3\tLast\t3\t\t\t30\r\n");
    // Closing flushes the buffered text to disk before readPluFile opens the same path.
    f.close();

    TPluList list;
    QList<PluLineRefusal> refused;
    QVERIFY(readPluFile(path("a.PLU"), list, &refused));
    if (refusedColumn == -1) {
        QVERIFY(refused.isEmpty());
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[1].LFCode(), lfCode.trimmed().toInt());
        QCOMPARE(list[1].UnitPrice(), price.trimmed().toInt());
        QCOMPARE(list[1].WeightUnit(), 0); // other fields keep 0 for a text
    } else {
        QCOMPARE(refused.size(), 1);
        // Lines are counted from 1, columns from 0, and the refused text is reported without the
        // blanks around it.
        QCOMPARE(refused[0].line, 2);
        QCOMPARE(refused[0].column, refusedColumn);
        QCOMPARE(refused[0].text, (refusedColumn == PluUnitPriceColumn ? price : lfCode).trimmed());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].LFCode(), 3);
    }
    // Without a list of refusals a line without a PLU number is still left
    // out (never PLU 0); a price that is no number reads as 0.
    QVERIFY(readPluFile(path("a.PLU"), list));
    // The second read replaces the list again. A price of "abc" now gives 3 records, while a
    // number of "abc" still gives 2.
    QCOMPARE(list.size(), refusedColumn == -1 || refusedColumn == PluUnitPriceColumn ? 3 : 2);
}

// Runs with a QCoreApplication, so no display is needed. The macro needs only the class
// definition, which is why slots can still be defined below it.
QTEST_GUILESS_MAIN(TestManagerPluFile)
void TestManagerPluFile::freshProgramWritesTwoPriceDecimals_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("after-tax unit price") << 45 << "7.50";
    QTest::newRow("piece total price") << 52 << "12.50";
}

// A program without SYSTEM.CFG sends prices with two decimals, whatever the
// settings read before said.
void TestManagerPluFile::freshProgramWritesTwoPriceDecimals() {
    QFETCH(int, column);
    QFETCH(QString, text);
    // Sets a value the constructor on the next line has to overwrite. The YxConfig object is
    // created for that effect alone; writePluFile is given no options and takes its decimals from
    // this global. Left at 3, the first row would read 7.500.
    priceDecimals = 3;
    YxConfig fresh(programFilePath("SYSTEM.CFG"));
    TPLU p;
    p.setLFCode(5);
    p.setAftertaxUP(7.5);
    p.setPCSTotalPrice(12.5);
    QVERIFY(writePluFile(path("shop.PLU"), TPluList{p}));
    // trimmed() removes the line end, but would take tabs at either end as well. The count of
    // fields holds because the first and last columns are not empty.
    const QStringList fields = QString::fromLatin1(readAll(path("shop.PLU"))).trimmed().split('\t');
    QCOMPARE(fields.size(), PluColumnCount);
    QCOMPARE(fields.at(column), text);
}

// A decimals count that came from a hostile settings file (2147483647 aborted
// the writer, 100000000 cost 2 GB for ten records) is bounded where the
// texts are formatted, whatever the caller passes.
void TestManagerPluFile::priceDecimalsBoundedWhereFormatted_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("pieceTotal");
    // Counts that are too large come down to three decimals.
    QTest::newRow("largest int") << 2147483647 << "12.500";
    QTest::newRow("hundred million") << 100000000 << "12.500";
    // A negative count is treated as 0 decimals. 12.5 lies exactly between two whole numbers and
    // is rounded up to 13, not to the even 12.
    QTest::newRow("negative") << -7 << "13";
    QTest::newRow("two") << 2 << "12.50";
}

void TestManagerPluFile::priceDecimalsBoundedWhereFormatted() {
    QFETCH(int, decimals);
    QFETCH(QString, pieceTotal);
    TPLU p;
    p.setLFCode(5);
    p.setPCSTotalPrice(12.5);
    PluTextOptions options;
    options.priceDecimals = decimals;
    options.showVat = true;
    QCOMPARE(pluRecordTexts(p, options).at(52), pieceTotal);

    // writePluFile reads the global and not the options above, so the same count is tried on that
    // way too, and the old value is put back for the tests that follow.
    const int saved = priceDecimals;
    priceDecimals = decimals; // as an unchecked load would have left it
    const QString path = m_tmp->file("ten.PLU");
    QVERIFY(writePluFile(path, TPluList(10, p)));
    priceDecimals = saved;
    // Allows less than 1 KB per record, a limit that unbounded decimals would break at once.
    QVERIFY(QFileInfo(path).size() < 10 * 1024);
    TPluList back;
    QVERIFY(readPluFile(path, back));
    QCOMPARE(back.size(), 10);
    QCOMPARE(back.at(9).LFCode(), 5);
}

#include "tst_manager_plufile.moc"
