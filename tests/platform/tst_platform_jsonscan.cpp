// The JSON scanner the scale library, the emulator and the programs share:
// what it accepts, the JSON parser reads the same; what it refuses is what
// the parser refuses or what its caller hands to the parser.
#include "jsonscan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Each test is a pair: the _data slot lists texts with the expected verdict, and its partner runs
// once per row. A refused row ends at the verdict; an accepted one goes on to compare what was
// read, with QJsonDocument's reading for the arrays and objects and with the row's own number for
// the small whole numbers.
class PlatformJsonScanTest : public QObject
{
    Q_OBJECT
private slots:
    void objectArrayAsTheParserReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("compact") << QByteArray(R"([{"LFCode":1,"Name":"a"},{"Name":"b","LFCode":22}])") << true;
        QTest::newRow("indented") << QByteArray("[\n    {\n        \"LFCode\": 7,\n        \"x\": [1, {\"y\": null}]\n    }\n]\n")
                                  << true;
        QTest::newRow("empty") << QByteArray("[]") << true;
        QTest::newRow("escapes") << QByteArray("[{\"LFCode\":3,\"Name\":\"a\\\"b\\\\c\\u00e9\\n\"}]") << true;
        // Above 2^53 a double cannot hold every whole number: this one becomes 12345678901234568,
        // and the scanner has to round it the same way as the parser.
        QTest::newRow("big number") << QByteArray(R"([{"LFCode":12345678901234567,"f":-0.5e3}])") << true;
        // This row and the next two are sound JSON, refused because the scan wants an array of
        // objects that carry the named key with a number.
        QTest::newRow("no LFCode") << QByteArray(R"([{"Name":"a"}])") << false;
        QTest::newRow("LFCode a text") << QByteArray(R"([{"LFCode":"1"}])") << false;
        QTest::newRow("not an array") << QByteArray(R"({"LFCode":1})") << false;
        // The C++ literal puts a real tab byte into the text, which JSON allows only in escaped
        // form.
        QTest::newRow("control in text") << QByteArray("[{\"LFCode\":1,\"a\":\"x\ty\"}]") << false;
        QTest::newRow("bad escape") << QByteArray("[{\"LFCode\":1,\"a\":\"\\x\"}]") << false;
        QTest::newRow("leading zero") << QByteArray(R"([{"LFCode":01}])") << false;
        QTest::newRow("trailing comma") << QByteArray(R"([{"LFCode":1},])") << false;
        QTest::newRow("text after") << QByteArray(R"([{"LFCode":1}] x)") << false;
        QTest::newRow("unclosed text") << QByteArray("[{\"LFCode\":1,\"a\":\"x") << false;
        // The brackets balance and LFCode is there, so the nesting of 300 arrays is the one thing
        // left to refuse.
        QTest::newRow("too deep") << QByteArray(R"([{"LFCode":1,"a":)") + QByteArray(300, '[') + QByteArray(300, ']')
                                         + "}]"
                                  << false;
    }
    void objectArrayAsTheParserReadsIt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        std::vector<jsonscan::Scanner::ObjectSpan> spans;
        QCOMPARE(jsonscan::Scanner(text).objectArray("LFCode", &spans), accepted);
        if (!accepted)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        QVERIFY(doc.isArray());
        QCOMPARE(int(spans.size()), doc.array().size());
        for (int i = 0; i < doc.array().size(); ++i) {
            const QJsonObject o = doc.array().at(i).toObject();
            QCOMPARE(spans[size_t(i)].number, o.value("LFCode").toDouble());
            // The span is parsed on its own: cut short at either end it would no longer give the
            // same object.
            QCOMPARE(QJsonDocument::fromJson(QByteArray(spans[size_t(i)].start, spans[size_t(i)].length)).object(), o);
        }
    }

    void flatObjectAsTheParserReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("numbers and texts") << QByteArray(R"({"a":1,"b":-2.5,"c":"x y","d":1e2})") << true;
        QTest::newRow("blanks around") << QByteArray(" {\n \"a\" : 1 ,\t\"b\":true, \"c\":null } \r\n") << true;
        QTest::newRow("empty") << QByteArray(" {} ") << true;
        QTest::newRow("escaped text") << QByteArray("{\"a\":\"x\\\"y\"}") << true;
        QTest::newRow("minus zero") << QByteArray(R"({"a":-0})") << true;
        QTest::newRow("nested object") << QByteArray(R"({"a":{"b":1}})") << false;
        QTest::newRow("nested array") << QByteArray(R"({"a":[1]})") << false;
        // An escape in a value is accepted, as in the row "escaped text", but one in a key refuses
        // the whole object.
        QTest::newRow("escaped key") << QByteArray("{\"a\\u0041\":1}") << false;
        QTest::newRow("bare word") << QByteArray(R"({"a":yes})") << false;
        QTest::newRow("plus sign") << QByteArray(R"({"a":+1})") << false;
        QTest::newRow("point without digits") << QByteArray(R"({"a":1.})") << false;
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false;
        QTest::newRow("text after") << QByteArray(R"({"a":1} {})") << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false;
    }
    void flatObjectAsTheParserReadsIt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QJsonObject read; // the values compared with the parser's
        QStringList keys; // every key read, in order
        const bool ok = jsonscan::Scanner(text).flatObject([&](const jsonscan::Scanner::Member &m) {
            const QString key = QString::fromUtf8(m.key, m.keyLength);
            keys << key;
            switch (m.kind) {
            case jsonscan::Scanner::Member::Number: {
                double v = 0;
                if (!jsonscan::numberValue(m.text, m.text + m.length, &v))
                    return false;
                read.insert(key, v);
                break;
            }
            case jsonscan::Scanner::Member::Text:
                // An escaped text is left to the parser: here only that it is a text.
                if (!m.escaped)
                    read.insert(key, QString::fromUtf8(m.text, m.length));
                break;
            // true, false and null put nothing into read, so they are checked through their keys
            // alone.
            case jsonscan::Scanner::Member::Literal:
                break;
            }
            return true;
        });
        QCOMPARE(ok, accepted);
        if (!accepted)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        QVERIFY(doc.isObject());
        // The parser's object lists its keys sorted, while the scanner reports them in the order
        // of the text.
        keys.sort();
        QCOMPARE(keys, doc.object().keys());
        // Runs over read and not over the parser's object, since escaped texts and literals were
        // left out of it.
        for (const QString &key : read.keys())
            QCOMPARE(read.value(key), doc.object().value(key));
    }

    void smallWholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << QByteArray("0") << true << 0;
        QTest::newRow("nine digits") << QByteArray("999999999") << true << 999999999;
        QTest::newRow("negative") << QByteArray("-12") << true << -12;
        // Refused although 1234567890 would fit an int; nine digits always fit, whatever they are.
        QTest::newRow("ten digits") << QByteArray("1234567890") << false << 0;
        QTest::newRow("leading zero") << QByteArray("012") << false << 0;
        // An int has no negative zero, so the sign would be lost; the flat object scan, which
        // reads doubles, accepts -0.
        QTest::newRow("minus zero") << QByteArray("-0") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
    }
    void smallWholeNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(int, value);
        jsonscan::Scanner s(text);
        int v = 0;
        // Either half may do the refusing: smallWhole can fail, or it can stop early and leave
        // characters that atEnd notices. Calling them in this order matters, as atEnd asks about
        // the position that smallWhole left.
        QCOMPARE(s.smallWhole(&v) && s.atEnd(), accepted);
        if (accepted)
            QCOMPARE(v, value);
    }
};

QTEST_GUILESS_MAIN(PlatformJsonScanTest)
#include "tst_platform_jsonscan.moc"
