/*
 * Tests the code behind barcode formats: the table of field kinds and its lookups, the parser from
 * format text to six records, the renderer back to text, the checker that refuses long formats,
 * and the input patterns. Most slots take their cases from a _data slot of the same name. Parsed
 * records are reduced to Element values, so that a whole result is compared at once. The maximum
 * lengths of the item code and fresh code rows are program-wide state, which is reset around each
 * case. Checker and parser are also run over the same strings, because their field counts have to
 * agree.
 */
#include "funcset/barcodeformat.h"
#include "app/programdir.h"

#include <QRegExp>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// An element as the tests compare it: row id, length, decimals.
struct Element {
    // 0 means no table row. An unknown letter still takes up a field, so it gives {0,1,0}, while a
    // record that was not filled gives {0,0,0}.
    int id;
    // Holds the run length for letters, but the digit itself for a constant: "2" parses to
    // {10,2,0}.
    int length;
    // Filled from the parser's decimals argument for the weight field; the other fields in the
    // parse cases keep 0.
    int decimals;
    bool operator==(const Element &o) const {
        return id == o.id && length == o.length && decimals == o.decimals;
    }
};
// QTest::addColumn accepts only types with a declared metatype, and the parse cases keep their
// expected element lists in such a column.
Q_DECLARE_METATYPE(Element)
Q_DECLARE_METATYPE(QVector<Element>)

namespace QTest {
// Lets a failed comparison print both lists, for example "{1,5,2} {2,3,0} " and so on, instead of
// only saying that they differ. The text is copied with qstrdup because QTest releases it with
// delete[].
template <> char *toString(const QVector<Element> &elements) {
    QByteArray text;
    for (const Element &e : elements)
        text += QByteArray("{") + QByteArray::number(e.id) + "," + QByteArray::number(e.length) + "," +
                QByteArray::number(e.decimals) + "} ";
    return qstrdup(text.constData());
}
} // namespace QTest

namespace {
// The array parameter is really a pointer, so the caller must supply at least kBarcodeElementCount
// records. A seventh record, such as the guard in parse(), is left out.
QVector<Element> elementsOf(const BarcodeFieldKind records[kBarcodeElementCount]) {
    QVector<Element> out;
    for (int i = 0; i < kBarcodeElementCount; ++i)
        out.append({int(records[i].id), records[i].length, records[i].decimals});
    return out;
}

// Six elements, the given ones first and empty records after them.
QVector<Element> six(std::initializer_list<Element> given) {
    // Only pads and does not cut: a list of more than six stays longer and then fails the
    // comparison.
    QVector<Element> out(given);
    while (out.size() < kBarcodeElementCount)
        out.append({0, 0, 0});
    return out;
}

// Decoded as UTF-8 because the key of row 41 is the euro sign, which takes three bytes and would
// turn into three characters as Latin-1.
QString keyOf(const BarcodeFieldKind &record) {
    return QString::fromUtf8(record.key);
}
} // namespace

class TestBarcodeFormat : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // Runs before each data row, not once per slot. A changed maximum length outlives the test
    // that set it, and the table, parser and checker cases all expect the default values.
    void init() {
        QVERIFY(m_tmp.isValid());
        setProgramDir(m_tmp.path());
        resetBarcodeFieldMaxLengths();
    }
    // Also runs when a test stops at a failed check or, like checkerFollowsRaisedItemCodeLength,
    // leaves a raised length behind.
    void cleanup() { resetBarcodeFieldMaxLengths(); }

    // Every row of the field-kind table, as the scale's format language
    // defines it.
    void tableRows_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enabled");
        struct Row {
            int id;
            const char *key;
            const char *name;
            int code, maxLength, length;
            bool enabled;
        };
        // Ids are unique but codes are not: 0x04 belongs to rows 2 and 13, and 0x07 to rows 5, 76
        // and 77. The lookup cases below settle which row wins. Ids 49 to 74 are missing here
        // because the loop further down adds them.
        const Row rows[] = {
            {1, "W", "数(重)量", 0x00, 6, 0, true},
            {2, "D", "部门", 0x04, 3, 0, true},
            {3, "I", "货号", 0x05, 10, 0, true},
            {4, "P", "总价", 0x06, 8, 0, true},
            {5, "U", "单价", 0x07, 8, 0, true},
            {6, "", "常数2X", 0x08, 9, 0, true},
            {7, "C", "条码校验和", 0x09, 1, 0, true},
            {8, "L", "生鲜码", 0x0A, 6, 0, true},
            {9, "R", "折扣", 0x0B, 2, 0, true},
            {10, "", "常数X", 0xC0, 9, 0, true},
            {11, "", "计价方式", 0xE0, 1, 0, false},
            {12, "", "序号", 0x0F, 5, 0, true},
            {13, "", "日期", 0x04, 6, 6, true},
            {14, "", "NULL", 0x00, 0, 0, true},
            {15, "A", "3103WWW.WWW", 0x08, 1, 1, true},
            {16, "Y", "13YYMMDD", 0x09, 1, 1, true},
            {17, "B", "93IIIII", 0x0A, 1, 1, true},
            {18, "#", "#", 0x18, 2, 0, true},
            {19, "!", "!", 0x19, 2, 0, false},
            {20, "$", "$", 0x1A, 2, 0, true},
            {21, "%", "%", 0x1B, 2, 0, true},
            {22, "&", "&", 0x1C, 2, 0, true},
            {23, "(", "(", 0x1D, 2, 0, false},
            {24, ")", ")", 0x1E, 2, 0, false},
            {25, "*", "*", 0x1F, 2, 0, false},
            {26, "+", "+", 0x28, 2, 0, true},
            {27, "-", "-", 0x29, 2, 0, false},
            {28, "/", "/", 0x2A, 2, 0, false},
            {29, "<", "<", 0x2B, 2, 0, false},
            {30, "=", "=", 0x2C, 2, 0, false},
            {31, ">", ">", 0x2D, 2, 0, false},
            {32, "?", "?", 0x2E, 2, 0, false},
            {33, "@", "@", 0x2F, 2, 0, false},
            {34, "[", "[", 0x38, 2, 0, false},
            {35, "\\", "\\", 0x39, 2, 0, false},
            {36, "^", "]", 0x3A, 2, 0, false},
            {37, "^", "^", 0x3B, 2, 0, false},
            {38, "^", "^", 0x3C, 2, 0, false},
            {39, "{", "{", 0x3D, 2, 0, false},
            {40, "}", "}", 0x3E, 2, 0, false},
            {41, "€", "€", 0x3F, 2, 0, true},
            {42, "PT", "PT", 0x48, 5, 0, true},
            {43, "J", "条码校验和2", 0x4E, 1, 0, true},
            {44, "E", "Date_DD", 0x4F, 1, 1, true},
            {45, "F", "Date_MMDD", 0x6A, 1, 1, true},
            {46, "G", "Date_YYMMDD", 0x6B, 1, 1, true},
            {47, "H", "FixLfcode_13", 0x6C, 1, 1, true},
            {48, "K", "FixWeight_8", 0x6D, 1, 1, true},
            {75, ",", ",", 0x0B, 1, 1, true},
            {76, "M", "税前单价", 0x07, 8, 0, true},
            {77, "N", "税前单价", 0x07, 8, 0, true},
            {78, "Q", "(11)Production Date", 0xE9, 1, 1, true},
            {79, "S", "(15)Best Before Date", 0xEA, 1, 1, true},
            {80, "V", "(17)Expiration Date", 0xEB, 1, 1, true},
            {81, "O", "RFOS", 0xEC, 1, 1, true},
        };
        // The id is part of the row's tag because names repeat: rows 76 and 77 could not be told
        // apart by name in a failure report.
        for (const Row &r : rows)
            QTest::addRow("%d %s", r.id, r.name)
                << r.id << QString::fromUtf8(r.key) << QString::fromUtf8(r.name) << r.code << r.maxLength
                << r.length << r.enabled;
        // Extension fields A to Z: codes in four runs.
        const int extensionCodes[26] = {0x6E, 0x6F, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
                                        0x7F, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
                                        0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
        // Ids follow the alphabet without a gap while the codes jump. With n = 11 the row is id
        // 60, key "__L", code 0x99, the same pair that the lookup case for code 0x99 expects.
        for (int n = 0; n < 26; ++n) {
            const QChar letter('A' + n);
            QTest::addRow("%d Extend_%c", 49 + n, char('A' + n))
                << 49 + n << QString("__") + letter << QString("Extend_") + letter << extensionCodes[n] << 1 << 1
                << true;
        }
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
        // Compared with 0 to get a bool, since QTEST needs the value to have exactly the type of
        // its column.
        QTEST(row.enabled != 0, "enabled");
        // Weight, row 1, is the one kind that takes decimals.
        QCOMPARE(row.hasDecimals != 0, id == 1);
        // The table itself holds no decimals; the parser fills them in from its argument.
        QCOMPARE(row.decimals, 0);
    }

    void tableBounds() {
        // Valid ids run from 1 to 81. Just outside that range the function hands back a record
        // with id 0, so callers can test the id instead of checking the range first.
        QCOMPARE(int(barcodeFieldKindRow(0).id), 0);
        QCOMPARE(int(barcodeFieldKindRow(82).id), 0);
        int enabledSymbols = 0;
        // Adds the flags up as numbers, so the expected 6 also relies on each enabled flag being
        // exactly 1.
        for (int id = 18; id <= 41; ++id)
            enabledSymbols += barcodeFieldKindRow(id).enabled;
        QCOMPARE(enabledSymbols, 6); // # $ % & + and the euro sign
    }

    void lookups_data() {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("expectedId");
        // The lookup by index covers 1 to 43 only. Index 44 gives the NULL row 14 although the
        // table does have a row 44.
        QTest::newRow("index 0 -> NULL") << "index" << 0 << 14;
        QTest::newRow("index 44 -> NULL") << "index" << 44 << 14;
        QTest::newRow("index 43") << "index" << 43 << 43;
        QTest::newRow("index 1") << "index" << 1 << 1;
        // Rows 2 and 13 both carry 0x04; the plain lookup settles on the lower id.
        QTest::newRow("code 0x04 -> department, not date") << "code" << 0x04 << 2;
        QTest::newRow("code 0x07 -> unit price") << "code" << 0x07 << 5;
        QTest::newRow("code 0x08 -> constant 2X") << "code" << 0x08 << 6;
        QTest::newRow("code 0x0B -> discount") << "code" << 0x0B << 9;
        QTest::newRow("code 0x99") << "code" << 0x99 << 60;
        QTest::newRow("code 0x03 none") << "code" << 0x03 << 0;
        // The extended lookup answers with the other owner of a shared code: 0x08 is row 6 in the
        // plain lookup and row 15 here.
        QTest::newRow("extended 0x08 -> 3103") << "extended" << 0x08 << 15;
        QTest::newRow("extended 0x0A -> 93IIIII") << "extended" << 0x0A << 17;
        QTest::newRow("extended 0x0B -> comma") << "extended" << 0x0B << 75;
        QTest::newRow("extended 0x07 -> M") << "extended" << 0x07 << 76;
        // Row 13 carries 0x04 as well, yet the extended lookup does not offer it and reports a
        // miss.
        QTest::newRow("extended 0x04 none") << "extended" << 0x04 << 0;
    }
    void lookups() {
        QFETCH(QString, lookup);
        QFETCH(int, argument);
        BarcodeFieldKind record;
        std::memset(&record, 0xAB, sizeof record); // the lookup must overwrite everything
        // Any word other than "index" or "code" in the data selects the extended lookup.
        if (lookup == "index")
            barcodeElementByIndex(record, argument);
        else if (lookup == "code")
            barcodeElementByCode(record, argument);
        else
            barcodeExtendedElementByCode(record, argument);
        QTEST(int(record.id), "expectedId");
        // A miss must leave the record zero in every byte. memcmp also sees padding between
        // members, so clearing the members one by one could leave 0xAB behind and fail here.
        if (record.id == 0) {
            BarcodeFieldKind zero;
            std::memset(&zero, 0, sizeof zero);
            QCOMPARE(std::memcmp(&record, &zero, sizeof zero), 0);
        }
    }

    void elementForChar_data() {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("expectedId");
        // Any digit is meant to land on the constant row 10, which has no key of its own; the
        // digit's value is checked in the parse cases.
        QTest::newRow("digit") << QChar('7') << 10;
        // Rows 36, 37 and 38 share this key, and the lowest id is taken.
        QTest::newRow("caret -> first ^ row") << QChar('^') << 36;
        // The key of row 42 is "PT"; a single character does not match a part of a longer key.
        QTest::newRow("T matches no row") << QChar('T') << 0;
        // "]" occurs only as the name of row 36. Keys are matched, names are not.
        QTest::newRow("] matches no row") << QChar(']') << 0;
        QTest::newRow("X matches no row") << QChar('X') << 0;
        QTest::newRow("lower-case w") << QChar('w') << 0;
        QTest::newRow("W") << QChar('W') << 1;
        QTest::newRow("O") << QChar('O') << 81;
        QTest::newRow("comma") << QChar(',') << 75;
        // One QChar but three bytes in UTF-8, so the lookup by character misses row 41 although
        // its key is this sign.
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
        // Five W stay within the limit of 6, while five D are cut to the 3 that row 2 allows. Only
        // the weight takes the 2 decimals.
        QTest::newRow("runs capped at maxLength") << "WWWWWDDDDD" << 2 << six({{1, 5, 2}, {2, 3, 0}});
        QTest::newRow("13th C is dropped") << "IIIIIIIIIIIIC" << 0 << six({{3, 10, 0}});
        QTest::newRow("12 characters keep C")
            << "WWWWWDDDDDDC" << 0 << six({{1, 5, 0}, {2, 3, 0}, {7, 1, 0}});
        // Digits do not form runs: "12" becomes two constants holding 1 and 2, not a single 12.
        QTest::newRow("digits") << "12WW" << 1 << six({{10, 1, 0}, {10, 2, 0}, {1, 2, 1}});
        QTest::newRow("symbols are single") << "##L" << 0 << six({{18, 1, 0}, {18, 1, 0}, {8, 1, 0}});
        // Both T share one record without a row, whose length stays 1; the W after them still gets
        // its own record.
        QTest::newRow("unknown letter is empty") << "TTW" << 0 << six({{0, 1, 0}, {1, 1, 0}});
        // A run letter after a digit starts a field of its own; it must not
        // turn the constant 5 into a 6.
        QTest::newRow("run letter after digit") << "W5W" << 0 << six({{1, 1, 0}, {10, 5, 0}, {1, 1, 0}});
        QTest::newRow("seventh field ignored")
            << "1234567" << 0
            << QVector<Element>{{10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 5, 0}, {10, 6, 0}};
        // Five digits fill five records and the D run opens the sixth. The parser must go on
        // reading to bring that run to 3, and then drop the W, which would need a seventh record.
        QTest::newRow("run in the sixth field still grows")
            << "12345DDDW" << 0
            << QVector<Element>{{10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 5, 0}, {2, 3, 0}};
    }
    void parse() {
        QFETCH(QString, format);
        QFETCH(int, decimals);
        // One record more than the parser may write. The last one is a guard filled with 0x5A,
        // which a format such as "1234567" would overwrite if its seventh field were stored.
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
        // A limit can be lowered as well: six L then parse to a run of 4.
        setBarcodeFieldMaxLength(8, 4);
        parseBarcodeFormat("LLLLLL", 0, records);
        QCOMPARE(elementsOf(records), six({{8, 4, 0}}));
        // The call is ignored for other rows, so the weight keeps its 6.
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
        // Parsing keeps a record for the unknown letters, but with no key to repeat it adds
        // nothing to the text.
        QTest::newRow("unknown letters dropped") << "TTWW"
                                                 << "WW";
        QTest::newRow("empty") << ""
                               << "";
    }
    void render() {
        QFETCH(QString, format);
        BarcodeFieldKind records[kBarcodeElementCount];
        // Parsed with 0 decimals, as the text form has no place for them.
        parseBarcodeFormat(format, 0, records);
        QTEST(barcodeFormatText(records), "rendered");
    }

    void renderSpecialRows() {
        BarcodeFieldKind records[kBarcodeElementCount];
        // Only four records are set below and the renderer is given no count, so the remaining two
        // must be cleared rather than hold stack contents.
        clearBarcodeElements(records, kBarcodeElementCount);
        barcodeElementByIndex(records[0], 42); // PT renders as its first letter
        records[0].length = 3;
        barcodeElementByIndex(records[1], 6); // constant 2X renders its number
        // For a constant the length is the number to print, so 12 comes out as "12" and not as
        // twelve characters.
        records[1].length = 12;
        barcodeElementByIndex(records[2], 14); // NULL renders nothing
        barcodeElementByIndex(records[3], 11); // pricing method has no key
        records[3].length = 1;
        // "PPP" comes from the PT record of length 3 and "12" from the constant. The other two
        // records add nothing, even though the pricing method has length 1.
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
        // The function takes a text and not a single character, so keys of several characters can
        // match too.
        QTest::newRow("__A") << "__A" << true;
        QTest::newRow("euro") << QString::fromUtf8("€") << true;
        QTest::newRow("W") << "W" << false;
        // J is a key in the table like H or K, so having a table row is not enough to make a text
        // a symbol code.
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
        // %1 is the key of the offending field and %2 its maximum length. The texts must match the
        // checker's messages character by character.
        const QString runMessage = "The length of [%1] can not be greater than %2";
        const QString countMessage =
            "The number of fields in the current barcode format [%1] cannot be greater than [%2],Note: 0..9 "
            "each bit counts as one field, and the others are consecutively counted as one";
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        // Seven W against the 6 of the weight row. The limit reported here comes from the table
        // and only happens to equal the number of fields allowed.
        QTest::newRow("run too long") << "WWWWWWW" << 6 << false << runMessage.arg("W").arg(6);
        QTest::newRow("run at its limit") << "WWWWWW" << 6 << true << "untouched";
        // The letters W, D, P and U plus the digits 1, 2 and 3 make seven fields, although no run
        // is longer than 1.
        QTest::newRow("seven fields") << "W1D2P3U" << 6 << false << countMessage.arg(7).arg(6);
        QTest::newRow("seven fields, wide format") << "W1D2P3U" << 15 << true << "untouched";
        // An unknown letter has no table row, so the message shows an empty key and a maximum of
        // 0.
        QTest::newRow("unknown letter repeated") << "XX" << 6 << false << runMessage.arg("").arg(0);
        // A bracket, digit or symbol ends a run: the letter after it is a
        // field of its own, as the parser takes it.
        QTest::newRow("run after brackets is a new field") << "WW[AB]WWWW" << 3 << false
                                                            << countMessage.arg(4).arg(3);
        QTest::newRow("brackets count their characters only") << "WW[AB]WW" << 3 << false
                                                               << countMessage.arg(4).arg(3);
        // The second run has five W. Joined with the two before the bracket it would be seven and
        // break the limit of 6, so acceptance proves that the count starts again.
        QTest::newRow("run after brackets counts from 1") << "WW[AB]WWWWW" << 6 << true << "untouched";
        QTest::newRow("run after brackets too long") << "WW[AB]WWWWWWW" << 6 << false
                                                     << runMessage.arg("W").arg(6);
        QTest::newRow("W1W1W1W is seven fields") << "W1W1W1W" << 6 << false << countMessage.arg(7).arg(6);
        // The run WW is one field and each of the four bracketed characters is another, five in
        // all; the brackets themselves count for nothing.
        QTest::newRow("bracketed characters count") << "WW[ABCD]" << 4 << false << countMessage.arg(5).arg(4);
        QTest::newRow("13th C counts") << "IIIIIIIIIIC" << 1 << false << countMessage.arg(2).arg(1);
        // W, ten digits and D make twelve fields, which fits the wide formats with 15 but not, in
        // the next case, the narrow ones with 6.
        QTest::newRow("twelve fields, wide format") << "W1234567890D" << 15 << true << "untouched";
        QTest::newRow("twelve fields, narrow format")
            << "W1234567890D" << 6 << false << countMessage.arg(12).arg(6);
        QTest::newRow("symbols each count") << "##H" << 2 << false << countMessage.arg(3).arg(2);
        QTest::newRow("empty") << "" << 6 << true << "untouched";
    }
    void checker() {
        QFETCH(QString, format);
        QFETCH(int, maximum);
        // A marker text: an accepted format must leave the message as it was, and a refused one
        // must replace it.
        QString message = "untouched";
        QTEST(checkBarcodeFormat(format, message, maximum), "ok");
        QTEST(message, "message");
    }

    // A format the checker accepts parses to exactly the fields it counted
    // (less a 13th "C", which the parser leaves to the scale); one it refuses
    // for its count would lose fields in the parser.
    void checkerAgreesWithParser_data() {
        QTest::addColumn<QString>("format");
        for (const char *f : {"W1W1W1W", "W1W1W1", "WWWWW", "12WWWWWDDD", "LLLLLLPPPPP", "##L", "WW#WW",
                              "W,W", "HH", "EEF", "IIIIIIIIIIIIC", "IIIIIIIIIIIC", "PPPPPPPPPC", "TTW", "T1T",
                              "0W0", "WWWWWWWW", "A1B1Y", "UUUUJ", "RR%RR", "$$$", "WWWWWWLLLLLLC", "W[AB]W",
                              "C1C1C1C", "DDD2DDD", ""})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void checkerAgreesWithParser() {
        QFETCH(QString, format);
        QString message;
        const bool accepted = checkBarcodeFormat(format, message, kBarcodeElementCount);
        // Counts the fields separately from the verdict above, so the parser can be compared with
        // the number itself and a refusal can be told apart by its cause.
        const BarcodeFormatScan counted = scanBarcodeFormat(format, 0, false);
        BarcodeFieldKind records[kBarcodeElementCount];
        parseBarcodeFormat(format, 0, records);
        int parsed = 0;
        // Both members are needed to spot a filled record: the constant 0 has id 10 and length 0,
        // and an unknown letter has id 0 and length 1.
        for (const BarcodeFieldKind &r : records)
            parsed += (r.id != 0 || r.length != 0) ? 1 : 0;
        // "WWWWWWLLLLLLC" has 13 characters and three counted fields, but the parser yields two,
        // so one is taken off before comparing.
        const int droppedCheckDigit = (format.size() == 13 && format.endsWith(QLatin1Char('C'))) ? 1 : 0;
        // Formats refused for a long run are not compared, because the parser shortens such a run
        // instead of dropping a field. "W1W1W1W" takes the second branch: seven fields counted,
        // six parsed.
        if (accepted)
            QCOMPARE(parsed, counted.fields.size() - droppedCheckDigit);
        else if (!counted.runTooLong)
            QVERIFY(counted.fields.size() - droppedCheckDigit > parsed || parsed == kBarcodeElementCount);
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
        // Keys 110 and 119 sit just outside the range 111 to 118 that allows 15 fields, so a limit
        // shifted by one would show here.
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
        // Three bracket groups, one of them empty, mixed with runs and a digit: an empty group is
        // valid too.
        QTest::newRow("A-Z groups") << "" << true << false << "WWW[ABC]DD[X]1[]PP" << true;
        // Five groups, one more than the pattern allows.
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
        // Case sensitivity is stated because the lower-case rows depend on it: without it "[abc]"
        // would match a pattern meant for capitals only.
        QRegExp pattern(barcode101To110Pattern(switches), Qt::CaseSensitive, QRegExp::RegExp);
        // An invalid QRegExp matches nothing, so without this check a broken pattern would still
        // pass the rows that expect a refusal.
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
        QTest::newRow("111 closed by a comma") << "111"
                                               << "WWWXEEEK," << true;
        // exactMatch gives a plain no for text that is merely unfinished, so this says nothing
        // about how a validator treats it during typing.
        QTest::newRow("111 not yet closed") << "111"
                                            << "WWWX" << false;
        // The comma may only close the text; one in the middle makes it fail even when another
        // stands at the end.
        QTest::newRow("111 comma inside") << "111"
                                          << "WW,DD," << false;
        QTest::newRow("111 no O outside feluna") << "111"
                                                 << "WWO," << false;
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
        // Any word other than "99" or "111" selects the password pattern.
        const QString pattern = which == "99"    ? barcode99Pattern()
                                : which == "111" ? barcode111To118Pattern(BarcodeValidatorSwitches())
                                                 : unlockPasswordPattern();
        QTEST(QRegExp(pattern).exactMatch(text), "accepted");
    }
};

// No widget is created in these tests, so a QCoreApplication is enough and they run without a
// display.
QTEST_GUILESS_MAIN(TestBarcodeFormat)
#include "tst_funcset_barcode.moc"
