#include "barcodeformat.h"
#include "programdir.h"

#include <QRegExp>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// An element as the tests compare it: row id, length, decimals.
struct Element {
    int id;
    int length;
    int decimals;
    bool operator==(const Element &o) const {
        return id == o.id && length == o.length && decimals == o.decimals;
    }
};
Q_DECLARE_METATYPE(Element)
Q_DECLARE_METATYPE(QVector<Element>)

namespace QTest {
template <> char *toString(const QVector<Element> &elements) {
    QByteArray text;
    for (const Element &e : elements)
        text += QByteArray("{") + QByteArray::number(e.id) + "," + QByteArray::number(e.length) + "," +
                QByteArray::number(e.decimals) + "} ";
    return qstrdup(text.constData());
}
} // namespace QTest

namespace {
QVector<Element> elementsOf(const BarcodeFieldKind records[kBarcodeElementCount]) {
    QVector<Element> out;
    for (int i = 0; i < kBarcodeElementCount; ++i)
        out.append({int(records[i].id), records[i].length, records[i].decimals});
    return out;
}

// Six elements, the given ones first and empty records after them.
QVector<Element> six(std::initializer_list<Element> given) {
    QVector<Element> out(given);
    while (out.size() < kBarcodeElementCount)
        out.append({0, 0, 0});
    return out;
}

QString keyOf(const BarcodeFieldKind &record) {
    return QString::fromUtf8(record.key);
}
} // namespace

class TestBarcodeFormat : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    void init() {
        QVERIFY(m_tmp.isValid());
        setProgramDir(m_tmp.path());
        resetBarcodeFieldMaxLengths();
    }
    void cleanup() { resetBarcodeFieldMaxLengths(); }

    void tableRows_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("weight") << 1 << "W" << QString::fromUtf8("数(重)量") << 0x00 << 6 << 0 << true;
        QTest::newRow("item code") << 3 << "I" << QString::fromUtf8("货号") << 0x05 << 10 << 0 << true;
        QTest::newRow("plu code") << 8 << "L" << QString::fromUtf8("生鲜码") << 0x0A << 6 << 0 << true;
        QTest::newRow("pricing") << 11 << "" << QString::fromUtf8("计价方式") << 0xE0 << 1 << 0 << false;
        QTest::newRow("date") << 13 << "" << QString::fromUtf8("日期") << 0x04 << 6 << 6 << true;
        QTest::newRow("3103") << 15 << "A"
                              << "3103WWW.WWW" << 0x08 << 1 << 1 << true;
        QTest::newRow("# first symbol") << 18 << "#"
                                        << "#" << 0x18 << 2 << 0 << true;
        QTest::newRow("! disabled") << 19 << "!"
                                    << "!" << 0x19 << 2 << 0 << false;
        QTest::newRow("+") << 26 << "+"
                           << "+" << 0x28 << 2 << 0 << true;
        QTest::newRow("backslash") << 35 << "\\"
                                   << "\\" << 0x39 << 2 << 0 << false;
        QTest::newRow("] named, ^ key") << 36 << "^"
                                        << "]" << 0x3A << 2 << 0 << false;
        QTest::newRow("euro") << 41 << QString::fromUtf8("€") << QString::fromUtf8("€") << 0x3F << 2 << 0
                              << true;
        QTest::newRow("PT") << 42 << "PT"
                            << "PT" << 0x48 << 5 << 0 << true;
        QTest::newRow("J") << 43 << "J" << QString::fromUtf8("条码校验和2") << 0x4E << 1 << 0 << true;
        QTest::newRow("K") << 48 << "K"
                           << "FixWeight_8" << 0x6D << 1 << 1 << true;
        QTest::newRow("Extend_B") << 50 << "__B"
                                  << "Extend_B" << 0x6F << 1 << 1 << true;
        QTest::newRow("Extend_C") << 51 << "__C"
                                  << "Extend_C" << 0x78 << 1 << 1 << true;
        QTest::newRow("Extend_K") << 59 << "__K"
                                  << "Extend_K" << 0x98 << 1 << 1 << true;
        QTest::newRow("Extend_Z") << 74 << "__Z"
                                  << "Extend_Z" << 0xAF << 1 << 1 << true;
        QTest::newRow("comma") << 75 << ","
                               << "," << 0x0B << 1 << 1 << true;
        QTest::newRow("N") << 77 << "N" << QString::fromUtf8("税前单价") << 0x07 << 8 << 0 << true;
        QTest::newRow("RFOS") << 81 << "O"
                              << "RFOS" << 0xEC << 1 << 1 << true;
    }
    void tableRows() {
        QFETCH(int, id);
        const BarcodeFieldKind row = barcodeFieldKindRow(id);
        QCOMPARE(int(row.id), id);
        QTEST(keyOf(row), "key");
        QTEST(QString::fromUtf8(row.name), "name");
        QTEST(int(row.code), "code");
        QTEST(int(row.maxLength), "maxLength");
        QTEST(int(row.length), "length");
        QTEST(row.enabled != 0, "enabled");
        QCOMPARE(row.hasDecimals != 0, id == 1);
        QCOMPARE(row.decimals, 0);
    }

    void tableBounds() {
        QCOMPARE(int(barcodeFieldKindRow(0).id), 0);
        QCOMPARE(int(barcodeFieldKindRow(82).id), 0);
        int enabledSymbols = 0;
        for (int id = 18; id <= 41; ++id)
            enabledSymbols += barcodeFieldKindRow(id).enabled;
        QCOMPARE(enabledSymbols, 6); // # $ % & + and the euro sign
    }

    void lookups_data() {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("expectedId");
        QTest::newRow("index 0 -> NULL") << "index" << 0 << 14;
        QTest::newRow("index 44 -> NULL") << "index" << 44 << 14;
        QTest::newRow("index 43") << "index" << 43 << 43;
        QTest::newRow("index 1") << "index" << 1 << 1;
        QTest::newRow("code 0x04 -> department, not date") << "code" << 0x04 << 2;
        QTest::newRow("code 0x07 -> unit price") << "code" << 0x07 << 5;
        QTest::newRow("code 0x08 -> constant 2X") << "code" << 0x08 << 6;
        QTest::newRow("code 0x0B -> discount") << "code" << 0x0B << 9;
        QTest::newRow("code 0x99") << "code" << 0x99 << 60;
        QTest::newRow("code 0x03 none") << "code" << 0x03 << 0;
        QTest::newRow("extended 0x08 -> 3103") << "extended" << 0x08 << 15;
        QTest::newRow("extended 0x0A -> 93IIIII") << "extended" << 0x0A << 17;
        QTest::newRow("extended 0x0B -> comma") << "extended" << 0x0B << 75;
        QTest::newRow("extended 0x07 -> M") << "extended" << 0x07 << 76;
        QTest::newRow("extended 0x04 none") << "extended" << 0x04 << 0;
    }
    void lookups() {
        QFETCH(QString, lookup);
        QFETCH(int, argument);
        BarcodeFieldKind record;
        std::memset(&record, 0xAB, sizeof record); // the lookup must overwrite everything
        if (lookup == "index")
            barcodeElementByIndex(record, argument);
        else if (lookup == "code")
            barcodeElementByCode(record, argument);
        else
            barcodeExtendedElementByCode(record, argument);
        QTEST(int(record.id), "expectedId");
        if (record.id == 0) {
            BarcodeFieldKind zero;
            std::memset(&zero, 0, sizeof zero);
            QCOMPARE(std::memcmp(&record, &zero, sizeof zero), 0);
        }
    }

    void elementForChar_data() {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("expectedId");
        QTest::newRow("digit") << QChar('7') << 10;
        QTest::newRow("caret -> first ^ row") << QChar('^') << 36;
        QTest::newRow("T matches no row") << QChar('T') << 0;
        QTest::newRow("] matches no row") << QChar(']') << 0;
        QTest::newRow("X matches no row") << QChar('X') << 0;
        QTest::newRow("lower-case w") << QChar('w') << 0;
        QTest::newRow("W") << QChar('W') << 1;
        QTest::newRow("O") << QChar('O') << 81;
        QTest::newRow("comma") << QChar(',') << 75;
        QTest::newRow("euro is not one byte") << QChar(0x20AC) << 0;
    }
    void elementForChar() {
        QFETCH(QChar, character);
        BarcodeFieldKind record;
        barcodeElementForChar(record, character);
        QTEST(int(record.id), "expectedId");
    }

    void parse_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QVector<Element>>("expected");
        QTest::newRow("empty") << "" << 2 << six({});
        QTest::newRow("runs capped at maxLength") << "WWWWWDDDDD" << 2 << six({{1, 5, 2}, {2, 3, 0}});
        QTest::newRow("13th C is dropped") << "IIIIIIIIIIIIC" << 0 << six({{3, 10, 0}});
        QTest::newRow("12 characters keep C")
            << "WWWWWDDDDDDC" << 0 << six({{1, 5, 0}, {2, 3, 0}, {7, 1, 0}});
        QTest::newRow("digits") << "12WW" << 1 << six({{10, 1, 0}, {10, 2, 0}, {1, 2, 1}});
        QTest::newRow("symbols are single") << "##L" << 0 << six({{18, 1, 0}, {18, 1, 0}, {8, 1, 0}});
        QTest::newRow("unknown letter is empty") << "TTW" << 0 << six({{0, 1, 0}, {1, 1, 0}});
        // A run letter after a digit starts a field of its own; it must not
        // turn the constant 5 into a 6.
        QTest::newRow("run letter after digit") << "W5W" << 0 << six({{1, 1, 0}, {10, 5, 0}, {1, 1, 0}});
        QTest::newRow("seventh field ignored")
            << "1234567" << 0
            << QVector<Element>{{10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 5, 0}, {10, 6, 0}};
        QTest::newRow("run in the sixth field still grows")
            << "12345DDDW" << 0
            << QVector<Element>{{10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 5, 0}, {2, 3, 0}};
    }
    void parse() {
        QFETCH(QString, format);
        QFETCH(int, decimals);
        BarcodeFieldKind records[kBarcodeElementCount + 1];
        std::memset(&records[kBarcodeElementCount], 0x5A, sizeof(BarcodeFieldKind));
        parseBarcodeFormat(format, decimals, records);
        QTEST(elementsOf(records), "expected");
        // Nothing past the six records is touched.
        const auto *guard = reinterpret_cast<const unsigned char *>(&records[kBarcodeElementCount]);
        for (size_t i = 0; i < sizeof(BarcodeFieldKind); ++i)
            QCOMPARE(int(guard[i]), 0x5A);
    }

    void maxLengthsFollowTheDialog() {
        BarcodeFieldKind records[kBarcodeElementCount];
        setBarcodeFieldMaxLength(3, 13);
        parseBarcodeFormat("IIIIIIIIIIIIC", 0, records);
        QCOMPARE(elementsOf(records), six({{3, 12, 0}}));
        setBarcodeFieldMaxLength(8, 4);
        parseBarcodeFormat("LLLLLL", 0, records);
        QCOMPARE(elementsOf(records), six({{8, 4, 0}}));
        setBarcodeFieldMaxLength(1, 2); // not one of the two changeable rows
        QCOMPARE(barcodeFieldKindRow(1).maxLength, 6);
        resetBarcodeFieldMaxLengths();
        QCOMPARE(barcodeFieldKindRow(3).maxLength, 10);
        QCOMPARE(barcodeFieldKindRow(8).maxLength, 6);
    }

    void render_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("rendered");
        QTest::newRow("digits and run") << "12WW"
                                        << "12WW";
        QTest::newRow("two runs") << "WWWWWDDD"
                                  << "WWWWWDDD";
        QTest::newRow("symbol and letters") << "#PPPPU"
                                            << "#PPPPU";
        QTest::newRow("unknown letters dropped") << "TTWW"
                                                 << "WW";
        QTest::newRow("empty") << ""
                               << "";
    }
    void render() {
        QFETCH(QString, format);
        BarcodeFieldKind records[kBarcodeElementCount];
        parseBarcodeFormat(format, 0, records);
        QTEST(barcodeFormatText(records), "rendered");
    }

    void renderSpecialRows() {
        BarcodeFieldKind records[kBarcodeElementCount];
        clearBarcodeElements(records, kBarcodeElementCount);
        barcodeElementByIndex(records[0], 42); // PT renders as its first letter
        records[0].length = 3;
        barcodeElementByIndex(records[1], 6); // constant 2X renders its number
        records[1].length = 12;
        barcodeElementByIndex(records[2], 14); // NULL renders nothing
        barcodeElementByIndex(records[3], 11); // pricing method has no key
        records[3].length = 1;
        QCOMPARE(barcodeFormatText(records), QString("PPP12"));
    }

    void symbolCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("symbol");
        QTest::newRow("#") << "#" << true;
        QTest::newRow("H") << "H" << true;
        QTest::newRow("K") << "K" << true;
        QTest::newRow("E") << "E" << true;
        QTest::newRow("comma") << "," << true;
        QTest::newRow("__A") << "__A" << true;
        QTest::newRow("euro") << QString::fromUtf8("€") << true;
        QTest::newRow("W") << "W" << false;
        QTest::newRow("J") << "J" << false;
        QTest::newRow("M (row 76)") << "M" << false;
        QTest::newRow("lower-case h") << "h" << false;
        QTest::newRow("empty") << "" << false;
    }
    void symbolCodes() {
        QFETCH(QString, text);
        QTEST(isSymbolCode(text), "symbol");
    }

    void checker_data() {
        const QString runMessage = "The length of [%1] can not be greater than %2";
        const QString countMessage =
            "The number of fields in the current barcode format [%1] cannot be greater than [%2],Note: 0..9 "
            "each bit counts as one field, and the others are consecutively counted as one";
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("run too long") << "WWWWWWW" << 6 << false << runMessage.arg("W").arg(6);
        QTest::newRow("run at its limit") << "WWWWWW" << 6 << true << "untouched";
        QTest::newRow("seven fields") << "W1D2P3U" << 6 << false << countMessage.arg(7).arg(6);
        QTest::newRow("seven fields, wide format") << "W1D2P3U" << 15 << true << "untouched";
        QTest::newRow("unknown letter repeated") << "XX" << 6 << false << runMessage.arg("").arg(0);
        QTest::newRow("brackets and continued run") << "WW[AB]WWWW" << 3 << true << "untouched";
        QTest::newRow("continued run too long") << "WW[AB]WWWWW" << 6 << false << runMessage.arg("W").arg(6);
        QTest::newRow("bracketed characters count") << "WW[ABCD]" << 4 << false << countMessage.arg(5).arg(4);
        QTest::newRow("13th C counts") << "IIIIIIIIIIC" << 1 << false << countMessage.arg(2).arg(1);
        QTest::newRow("twelve fields, wide format") << "W1234567890D" << 15 << true << "untouched";
        QTest::newRow("twelve fields, narrow format")
            << "W1234567890D" << 6 << false << countMessage.arg(12).arg(6);
        QTest::newRow("symbols each count") << "##H" << 2 << false << countMessage.arg(3).arg(2);
        QTest::newRow("empty") << "" << 6 << true << "untouched";
    }
    void checker() {
        QFETCH(QString, format);
        QFETCH(int, maximum);
        QString message = "untouched";
        QTEST(checkBarcodeFormat(format, message, maximum), "ok");
        QTEST(message, "message");
    }

    void checkerFollowsRaisedItemCodeLength() {
        QString message;
        QVERIFY(!checkBarcodeFormat("IIIIIIIIIIIII", message, 6));
        setBarcodeFieldMaxLength(3, 13);
        QVERIFY(checkBarcodeFormat("IIIIIIIIIIIII", message, 6));
    }

    void maxFields_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("maximum");
        QTest::newRow("99") << "Barcode99" << 6;
        QTest::newRow("110") << "Barcode110" << 6;
        QTest::newRow("111") << "Barcode111" << 15;
        QTest::newRow("118") << "Barcode118" << 15;
        QTest::newRow("119") << "Barcode119" << 6;
    }
    void maxFields() {
        QFETCH(QString, key);
        QTEST(barcodeFormatMaxFields(key), "maximum");
    }

    void validatorPatterns_data() {
        QTest::addColumn<QString>("companyId");
        QTest::addColumn<bool>("aToZ");
        QTest::addColumn<bool>("lowercase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("A-Z groups") << "" << true << false << "WWW[ABC]DD[X]1[]PP" << true;
        QTest::newRow("A-Z four groups at most") << "" << true << false << "W[A]W[B]W[C]W[D]W[E]" << false;
        QTest::newRow("A-Z rejects lower-case word") << "" << true << false << "WWW[abc]" << false;
        QTest::newRow("a-z accepts lower-case word") << "" << true << true << "WWW[abc]" << true;
        QTest::newRow("feluna may use O") << "FELUNA" << true << false << "WWO[A]" << true;
        QTest::newRow("others may not use O") << "" << true << false << "WWO[A]" << false;
        QTest::newRow("plain rejects brackets") << "" << false << false << "WW[A]" << false;
        QTest::newRow("GAVOSK dates") << "gavosk" << true << false << "QQSV" << true;
    }
    void validatorPatterns() {
        QFETCH(QString, companyId);
        QFETCH(bool, aToZ);
        QFETCH(bool, lowercase);
        QFETCH(QString, text);
        BarcodeValidatorSwitches switches;
        switches.companyId = companyId;
        switches.isShowInputA_Z = aToZ;
        switches.barATOZIsLowercase = lowercase;
        QRegExp pattern(barcode101To110Pattern(switches), Qt::CaseSensitive, QRegExp::RegExp);
        QVERIFY(pattern.isValid());
        QTEST(pattern.exactMatch(text), "accepted");
    }

    void otherValidatorPatterns_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("99 plain") << "99"
                                  << "WWWWWDDD" << true;
        QTest::newRow("99 no K") << "99"
                                 << "KK" << false;
        QTest::newRow("111 without trailing comma") << "111"
                                                    << "WWWX" << true;
        QTest::newRow("111 with commas") << "111"
                                         << "WW,DD," << true;
        QTest::newRow("111 no brackets") << "111"
                                         << "WW[A]" << false;
        QTest::newRow("password digits") << "pwd"
                                         << "0123" << true;
        QTest::newRow("password letters") << "pwd"
                                          << "12a" << false;
    }
    void otherValidatorPatterns() {
        QFETCH(QString, which);
        QFETCH(QString, text);
        const QString pattern = which == "99"    ? barcode99Pattern()
                                : which == "111" ? barcode111To118Pattern(BarcodeValidatorSwitches())
                                                 : unlockPasswordPattern();
        QTEST(QRegExp(pattern).exactMatch(text), "accepted");
    }
};

QTEST_GUILESS_MAIN(TestBarcodeFormat)
#include "tst_funcset_barcode.moc"
