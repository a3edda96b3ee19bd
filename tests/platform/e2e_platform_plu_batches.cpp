// What the emulated scale takes as a PLU batch: exactly the JSON arrays of
// objects with a numeric LFCode, whatever the layout, with strings short and
// long (read a word or more at a time), escapes and control characters in any
// place; everything else is refused whole.
#include "fixture_platform.h"

#include <QJsonObject>
#include <QtTest>

// Sends JSON texts to an emulated scale through the library and checks both the answer and what
// the scale then holds. Qt runs init() and cleanup() around each data row, so a row starts with a
// new emulator, folder and connection and finds no PLU left by an earlier one. batch_data() pairs
// a text with its result code, the keys expected in the emulator's state and, optionally, a name.
// batch() makes the one library call and reads the state straight from the emulator, not back
// through the library.
class PlatformPluBatchesTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;
    std::unique_ptr<ScaleEmulator> emu;
    std::unique_ptr<QTemporaryDir> dir;
    int h = 0;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
    }
    void init()
    {
        dir.reset(new QTemporaryDir);
        emu.reset(new ScaleEmulator);
        // Port 0 lets the system pick a free port, so the emulator must be started before the
        // configuration is written with emu->port(), and that must be loaded before the connect.
        QVERIFY(emu->start(QStringLiteral("127.0.0.1"), 0));
        QCOMPARE(lib.yxscaleLoadIniFile(
                     writeSystemCfg(dir->path(), emu->port(), 1000, 2000, QString(), dir->path()).toLocal8Bit().constData()),
                 0);
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
    }
    void cleanup()
    {
        // Disconnects while the emulator still runs, so the goodbye has a peer to reach.
        lib.yxscaleDisConnect(h);
        emu.reset();
        dir.reset();
    }

    void batch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        // QJsonObject::keys() answers sorted text, so the expected codes are listed in text order,
        // not in numeric order or the order sent.
        QTest::addColumn<QStringList>("stored"); // LFCodes as the scale keys them
        QTest::addColumn<QString>("name");       // PluName of the first stored PLU, when given

        const QString longName = QStringLiteral("A name well past sixteen bytes");
        QTest::newRow("compact") << QByteArray(R"([{"LFCode":1,"PluName":"A name well past sixteen bytes"}])") << 0
                                 << QStringList{"1"} << longName;
        QTest::newRow("indented")
            << QByteArray("[\n    {\n        \"LFCode\": 10,\n        \"PluName\": \"A name well past sixteen bytes\"\n"
                          "    },\n    {\n        \"LFCode\": 2\n    }\n]\n")
            << 0 << QStringList{"10", "2"} << longName;
        QTest::newRow("tabs, returns and blanks anywhere")
            << QByteArray("\r\n[ {\t\"LFCode\" :\r\n 3 ,\"PluName\"\t:\"x\"} , {\"LFCode\":4}\t]\n ") << 0
            << QStringList{"3", "4"} << QStringLiteral("x");
        QTest::newRow("escapes in a long string")
            << QByteArray("[{\"LFCode\":5,\"PluName\":\"quote \\\" backslash \\\\ slash \\/ \\u00e9 tab \\t end of it\"}]") << 0
            << QStringList{"5"} << QStringLiteral("quote \" backslash \\ slash / \u00e9 tab \t end of it");
        // The 15 characters 0 to e put the backslash at byte 16 of the string and the quote it
        // escapes at byte 17, so the pair straddles a 16-byte step.
        QTest::newRow("escape right at sixteen bytes")
            << QByteArray("[{\"LFCode\":6,\"PluName\":\"0123456789abcde\\\"f\"}]") << 0 << QStringList{"6"}
            << QStringLiteral("0123456789abcde\"f");
        // The last e of the word is written \x65 because a plain e after \xa9 would be read as one
        // more hex digit of that escape.
        QTest::newRow("UTF-8 name") << QByteArray("[{\"LFCode\":7,\"PluName\":\"Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65 long\"}]")
                                    << 0 << QStringList{"7"} << QString::fromUtf8("Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65 long");
        QTest::newRow("nested values and literals")
            << QByteArray(R"([{"LFCode":8,"a":[1,-0,2.5e-3,{"b":[true,false,null]}],"c":{}}])") << 0
            << QStringList{"8"} << QString();
        // The first code needs more than 32 bits, and 1e2 must be keyed as 100. Sorted as text,
        // the minus sign comes before the digits and "100" before "123...".
        QTest::newRow("large, negative and exponent LFCodes")
            << QByteArray(R"([{"LFCode":12345678901234},{"LFCode":-9},{"LFCode":1e2}])") << 0
            << QStringList{"-9", "100", "12345678901234"} << QString();
        // Stores nothing, just like a refused text; only the result 0 tells them apart.
        QTest::newRow("empty array") << QByteArray("[]") << 0 << QStringList{} << QString();

        const int bad = YXSCALE_ERR_BADARG;
        // C++ turns this \t into a real tab, the 21st byte of the string, past a first block of
        // 16.
        QTest::newRow("raw tab late in a long string")
            << QByteArray("[{\"LFCode\":9,\"PluName\":\"0123456789abcdefghij\tklmnopqrstuvwxyz0123456789\"}]") << bad
            << QStringList{} << QString();
        // 0x1f is the highest control byte JSON forbids unescaped. It stands right before the
        // closing quote, after 36 good characters.
        QTest::newRow("raw control byte at the end of a long string")
            << QByteArray("[{\"LFCode\":9,\"PluName\":\"0123456789abcdefghijklmnopqrstuvwxyz\x1f\"},{\"LFCode\":10}]")
            << bad << QStringList{} << QString();
        QTest::newRow("raw line feed in a short string")
            << QByteArray("[{\"LFCode\":9,\"PluName\":\"a\nb\"}]") << bad << QStringList{} << QString();
        // The text ends inside the string, so only the terminating zero of constData() marks where
        // reading has to stop.
        QTest::newRow("string never ended")
            << QByteArray("[{\"LFCode\":9,\"PluName\":\"0123456789abcdefghijklmnop") << bad << QStringList{} << QString();
        QTest::newRow("unknown escape") << QByteArray("[{\"LFCode\":9,\"PluName\":\"long enough text \\x here\"}]") << bad
                                        << QStringList{} << QString();
        QTest::newRow("short unicode escape") << QByteArray("[{\"LFCode\":9,\"PluName\":\"\\u00g1\"}]") << bad
                                              << QStringList{} << QString();
        QTest::newRow("no colon") << QByteArray(R"([{"LFCode" 9}])") << bad << QStringList{} << QString();
        QTest::newRow("colon twice") << QByteArray(R"([{"LFCode":: 9}])") << bad << QStringList{} << QString();
        QTest::newRow("comma before the end") << QByteArray(R"([{"LFCode":9,}])") << bad << QStringList{} << QString();
        QTest::newRow("two commas") << QByteArray(R"([{"LFCode":9,,"a":1}])") << bad << QStringList{} << QString();
        QTest::newRow("leading zero") << QByteArray(R"([{"LFCode":09}])") << bad << QStringList{} << QString();
        QTest::newRow("LFCode missing") << QByteArray(R"([{"PluName":"x"}])") << bad << QStringList{} << QString();
        QTest::newRow("LFCode a string") << QByteArray(R"([{"LFCode":"9"}])") << bad << QStringList{} << QString();
        // Unescaped, the key is LF"Code, so the object has no LFCode.
        QTest::newRow("key with an escaped quote")
            << QByteArray("[{\"LF\\\"Code\":9}]") << bad << QStringList{} << QString();
        // The first object is valid, yet code 1 must not show up in the state: nothing may be
        // stored before the whole text has passed.
        QTest::newRow("one bad object spoils the batch")
            << QByteArray(R"([{"LFCode":1},{"LFCode":2,"x":tru}])") << bad << QStringList{} << QString();
        QTest::newRow("text after the array") << QByteArray(R"([{"LFCode":9}] x)") << bad << QStringList{} << QString();
        QTest::newRow("not an array") << QByteArray(R"({"LFCode":9})") << bad << QStringList{} << QString();
    }
    void batch()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QCOMPARE(lib.yxscaleDownLoadPLU(h, text.constData(), 0), result);
        // A missing "plus" entry reads as an empty object, which gives the empty key list the
        // refused rows expect.
        const QJsonObject plus = emu->state().value(QStringLiteral("plus")).toObject();
        QCOMPARE(plus.keys(), stored);
        // An empty name means the row doesn't check one. Otherwise the named PLU must come first
        // in text order, as "10" does before "2".
        if (!name.isEmpty())
            QCOMPARE(plus.value(stored.value(0)).toObject().value(QStringLiteral("PluName")).toString(), name);
    }
};

QTEST_GUILESS_MAIN(PlatformPluBatchesTest)
#include "e2e_platform_plu_batches.moc"
