// The two ways an uploaded sales text becomes a record: the plain records
// of an upload are read straight from their bytes, anything else through a
// JSON document. Both must give the same record, byte for byte, for every
// text: plain ones, ones just outside the plain shape, and broken ones.
#include "localcodepage.h"
#include "tsalerecord.h"

#include <QtTest>

// Runs each JSON text through both overloads of saleRecordFromJson and compares the serialised
// records. The overload taking address and name serves as the reference for the one taking a
// SaleRecordContext, so a data row holds just the input and no expected values. A new row
// therefore needs only a text near some boundary of the parser. The last test repeats the
// comparison under another local code page and then restores the default.
class TstSalesRecordPaths : public QObject {
    Q_OBJECT
private slots:
    void samePathsSameRecord_data();
    void samePathsSameRecord();
    void samePathsInAnotherCodePage();
};

namespace {

// Adjacent raw strings join into one object without any whitespace between tokens. Both tests use
// it as the plain case.
const char kPlain[] =
    R"({"UserID":2,"LFCode":1001,"PluName":"Beef","UnitPrice":12.5,"WeightUnit":4,"Weight":0.75,)"
    R"("TotalPrice":123.45,"ShelfDays":3,"SaleTime":"20240305140709","OnlineTime":"20240306080000",)"
    R"("Rebate":10,"Quantity":1,"Clerk":7,"PackWeight":0.1,"ErrorWeight":0.01,"SerialNum":37,)"
    R"("GstRounding":0.02,"DeptId":5,"SGSTMoney":1.11,"CGSTMoney":2.22,"OriTotalPrice":130.0,)"
    R"("GrossWeight":0.8,"BatchNo":"B-77"})";

// Hex keeps zero and non-text bytes visible when a comparison fails, and two digits per byte let
// the differing offset be counted.
QString describe(const TSaleRecord &r) {
    return QString::fromLatin1(r.toBytes().toHex());
}

} // namespace

void TstSalesRecordPaths::samePathsSameRecord_data() {
    QTest::addColumn<QByteArray>("json");
    const QByteArray plain(kPlain);
    QTest::newRow("plain") << plain;
    QTest::newRow("indented") << QByteArray("{\n    \"LFCode\": 7,\n\t\"Weight\" : 1.5 ,\r\n \"PluName\": \"A b\"\n}\n");
    QTest::newRow("empty object") << QByteArray("{}");
    // Whole values spelled as reals, such as 1e2 for 100, and an integer minus zero.
    QTest::newRow("whole reals") << QByteArray(R"({"LFCode":1.0,"Clerk":1e2,"Quantity":-0,"Weight":-0,"Rebate":2.5})");
    QTest::newRow("minus zero real") << QByteArray(R"({"Weight":-0.0,"UnitPrice":-0e0})");
    // The first two values lie one step outside the 32-bit int range, the last two exactly on its
    // limits.
    QTest::newRow("out of int range")
        << QByteArray(R"({"LFCode":2147483648,"UserID":-2147483649,"Clerk":2147483647,"Rebate":-2147483648})");
    QTest::newRow("huge numbers") << QByteArray(R"({"LFCode":123456789012345678901234,"Weight":1e300})");
    // 1e999 is beyond the largest double, about 1.8e308, while the 1e300 in the row above still
    // fits.
    QTest::newRow("number overflow") << QByteArray(R"({"LFCode":1,"Weight":1e999})");
    QTest::newRow("texts for numbers") << QByteArray(R"({"LFCode":"12","Weight":"1.5","UserID":true})");
    QTest::newRow("numbers for texts") << QByteArray(R"({"PluName":12,"SaleTime":20240305140709,"BatchNo":null})");
    QTest::newRow("literals") << QByteArray(R"({"Clerk":true,"Rebate":false,"Quantity":null,"Other":true})");
    QTest::newRow("unknown keys") << QByteArray(R"({"Foo":1,"LFCode":3,"Bar":"x","":2})");
    QTest::newRow("nested value") << QByteArray(R"({"LFCode":3,"Extra":{"a":[1,2]}})");
    // In a raw string the backslashes reach the parser, so it sees a JSON escape for the quote and
    // one for the accented letter.
    QTest::newRow("escaped text") << QByteArray(R"({"PluName":"Be\"ef\u00e9","LFCode":4})");
    QTest::newRow("key twice") << QByteArray(R"({"LFCode":4,"LFCode":5})");
    QTest::newRow("unknown key twice") << QByteArray(R"({"Foo":4,"Foo":5,"LFCode":6})");
    QTest::newRow("outside ASCII") << QByteArray("{\"PluName\":\"K\xc3\xa4se\",\"LFCode\":8}");
    QTest::newRow("long texts")
        << QByteArray(R"({"PluName":"0123456789012345678901234567890123456789ABCDEF","BatchNo":"0123456789abcdefXYZ"})");
    // 30 February does not exist, and the second time has 13 digits instead of 14.
    QTest::newRow("bad dates") << QByteArray(R"({"SaleTime":"20240230140709","OnlineTime":"2024030614000","ShelfDays":1})");
    QTest::newRow("bad time") << QByteArray(R"({"SaleTime":"20240305246000"})");
    // Two days after 28 February 2024 is 1 March, because the leap day lies between.
    QTest::newRow("leap day and shelf days")
        << QByteArray(R"({"SaleTime":"20240228235959","ShelfDays":2,"OnlineTime":"20241231000000"})");
    QTest::newRow("shelf days back") << QByteArray(R"({"SaleTime":"20240301000000","ShelfDays":-1})");
    QTest::newRow("shelf days huge") << QByteArray(R"({"SaleTime":"20240301000000","ShelfDays":2147483647})");
    // One day before 1 January of year 1 falls outside the four-digit years, a limit the next row
    // meets from the other end.
    QTest::newRow("first and last year")
        << QByteArray(R"({"SaleTime":"00010101000000","OnlineTime":"99991231235959","ShelfDays":-1})");
    QTest::newRow("shelf days past the last year") << QByteArray(R"({"SaleTime":"99991231120000","ShelfDays":1})");
    QTest::newRow("year zero") << QByteArray(R"({"SaleTime":"00000101000000","OnlineTime":"00001231000000"})");
    // 1900 is no leap year but 2000 is, as centuries must divide by 400. 365 days after 28
    // February 1900 is 28 February 1901.
    QTest::newRow("century leap days")
        << QByteArray(R"({"SaleTime":"19000228000000","OnlineTime":"20000229000000","ShelfDays":365})");
    QTest::newRow("bad month and day") << QByteArray(R"({"SaleTime":"20241301000000","OnlineTime":"20240400000000"})");
    // The lowest int has no positive counterpart, so code that negates it would overflow.
    QTest::newRow("shelf days most negative") << QByteArray(R"({"SaleTime":"20240301000000","ShelfDays":-2147483648})");
    // 1e-320 is a subnormal double, 1e-400 rounds to zero, and the last number has more digits
    // than a double can keep.
    QTest::newRow("tiny and long numbers")
        << QByteArray(R"({"Weight":1e-320,"UnitPrice":1e-400,"TotalPrice":0.1000000000000000055511151231257827})");
    QTest::newRow("non-digit time") << QByteArray(R"({"SaleTime":"2024-3-5 14:07:0"})");
    QTest::newRow("leading zero") << QByteArray(R"({"LFCode":012})");
    QTest::newRow("trailing comma") << QByteArray(R"({"LFCode":1,})");
    QTest::newRow("garbage after") << QByteArray(R"({"LFCode":1} x)");
    QTest::newRow("broken") << QByteArray(R"({"LFCode":1)");
    QTest::newRow("not an object") << QByteArray("[1,2]");
    QTest::newRow("empty") << QByteArray();
    // Not a raw string: the text holds a real tab byte, which JSON allows only in escaped form.
    QTest::newRow("control in text") << QByteArray("{\"PluName\":\"a\tb\"}");
    QTest::newRow("bad number") << QByteArray(R"({"LFCode":1.,"Weight":.5})");
    QTest::newRow("exponent forms") << QByteArray(R"({"Weight":1E+2,"UnitPrice":25e-1,"Clerk":3E0})");
}

void TstSalesRecordPaths::samePathsSameRecord() {
    QFETCH(QByteArray, json);
    const QString scale = QStringLiteral("192.168.1.20");
    const QString name = QStringLiteral("Deli \u00e9");
    // Built from the same address and name as the reference call, so a difference can come only
    // from how the text is read. The accented name brings non-ASCII text into the comparison.
    const SaleRecordContext context(scale, name);
    const TSaleRecord viaDocument = saleRecordFromJson(json, scale, name);
    const TSaleRecord viaBytes = saleRecordFromJson(json, context);
    QCOMPARE(describe(viaBytes), describe(viaDocument));
}

void TstSalesRecordPaths::samePathsInAnotherCodePage() {
    // A shop's Windows code page: the plain records still read the same.
    QVERIFY(setLocalCodecName("windows-1252"));
    // Created after the code page is set, so that no text in it is prepared under the previous
    // one.
    const SaleRecordContext context(QStringLiteral("10.0.0.9"), QStringLiteral("Caf\u00e9"));
    // The byte E9 is an accented e in windows-1252, but followed by a quote it is not valid UTF-8.
    for (const QByteArray &json : {QByteArray(kPlain), QByteArray("{\"PluName\":\"Caf\xe9\",\"LFCode\":2}")}) {
        const TSaleRecord viaDocument = saleRecordFromJson(json, context.scaleIdText, context.merchantNameText);
        QCOMPARE(describe(saleRecordFromJson(json, context)), describe(viaDocument));
    }
    // Later tests in this process must not inherit windows-1252.
    resetLocalCodec();
}

QTEST_GUILESS_MAIN(TstSalesRecordPaths)
#include "tst_sales_record_paths.moc"
