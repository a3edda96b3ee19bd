/*
 * Translates custom barcode formats between their text and element records, and checks them before
 * they are saved. Lookups copy rows out of one constant table, and the copy takes its maximum
 * length from two atomics where the row is the item code or the PLU code. The parser and the
 * checker both run scanBarcodeFormat, which turns the text into local code page bytes and groups
 * these into fields, so the two agree on what a field is. The renderer goes the other way, from id
 * and length back to letters. The pattern functions at the end supply the regular expressions for
 * the input fields.
 */
#include "funcset/barcodeformat.h"

#include "app/localcodepage.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <cstring>

namespace {

// {id, name, code, maxLength, length, hasDecimals, decimals, enabled, key}
const BarcodeFieldKind kFieldKinds[kBarcodeFieldKindCount] = {
    {1, "数(重)量", 0x00, 6, 0, 1, 0, 1, "W"},
    {2, "部门", 0x04, 3, 0, 0, 0, 1, "D"},
    {3, "货号", 0x05, 10, 0, 0, 0, 1, "I"},
    {4, "总价", 0x06, 8, 0, 0, 0, 1, "P"},
    {5, "单价", 0x07, 8, 0, 0, 0, 1, "U"},
    {6, "常数2X", 0x08, 9, 0, 0, 0, 1, ""},
    {7, "条码校验和", 0x09, 1, 0, 0, 0, 1, "C"},
    {8, "生鲜码", 0x0A, 6, 0, 0, 0, 1, "L"},
    {9, "折扣", 0x0B, 2, 0, 0, 0, 1, "R"},
    {10, "常数X", 0xC0, 9, 0, 0, 0, 1, ""},
    {11, "计价方式", 0xE0, 1, 0, 0, 0, 0, ""},
    {12, "序号", 0x0F, 5, 0, 0, 0, 1, ""},
    {13, "日期", 0x04, 6, 6, 0, 0, 1, ""},
    {14, "NULL", 0x00, 0, 0, 0, 0, 1, ""},
    {15, "3103WWW.WWW", 0x08, 1, 1, 0, 0, 1, "A"},
    {16, "13YYMMDD", 0x09, 1, 1, 0, 0, 1, "Y"},
    {17, "93IIIII", 0x0A, 1, 1, 0, 0, 1, "B"},
    {18, "#", 0x18, 2, 0, 0, 0, 1, "#"},
    {19, "!", 0x19, 2, 0, 0, 0, 0, "!"},
    {20, "$", 0x1A, 2, 0, 0, 0, 1, "$"},
    {21, "%", 0x1B, 2, 0, 0, 0, 1, "%"},
    {22, "&", 0x1C, 2, 0, 0, 0, 1, "&"},
    {23, "(", 0x1D, 2, 0, 0, 0, 0, "("},
    {24, ")", 0x1E, 2, 0, 0, 0, 0, ")"},
    {25, "*", 0x1F, 2, 0, 0, 0, 0, "*"},
    {26, "+", 0x28, 2, 0, 0, 0, 1, "+"},
    {27, "-", 0x29, 2, 0, 0, 0, 0, "-"},
    {28, "/", 0x2A, 2, 0, 0, 0, 0, "/"},
    {29, "<", 0x2B, 2, 0, 0, 0, 0, "<"},
    {30, "=", 0x2C, 2, 0, 0, 0, 0, "="},
    {31, ">", 0x2D, 2, 0, 0, 0, 0, ">"},
    {32, "?", 0x2E, 2, 0, 0, 0, 0, "?"},
    {33, "@", 0x2F, 2, 0, 0, 0, 0, "@"},
    {34, "[", 0x38, 2, 0, 0, 0, 0, "["},
    {35, "\\", 0x39, 2, 0, 0, 0, 0, "\\"},
    {36, "]", 0x3A, 2, 0, 0, 0, 0, "^"},
    {37, "^", 0x3B, 2, 0, 0, 0, 0, "^"},
    {38, "^", 0x3C, 2, 0, 0, 0, 0, "^"},
    {39, "{", 0x3D, 2, 0, 0, 0, 0, "{"},
    {40, "}", 0x3E, 2, 0, 0, 0, 0, "}"},
    {41, "€", 0x3F, 2, 0, 0, 0, 1, "€"},
    {42, "PT", 0x48, 5, 0, 0, 0, 1, "PT"},
    {43, "条码校验和2", 0x4E, 1, 0, 0, 0, 1, "J"},
    {44, "Date_DD", 0x4F, 1, 1, 0, 0, 1, "E"},
    {45, "Date_MMDD", 0x6A, 1, 1, 0, 0, 1, "F"},
    {46, "Date_YYMMDD", 0x6B, 1, 1, 0, 0, 1, "G"},
    {47, "FixLfcode_13", 0x6C, 1, 1, 0, 0, 1, "H"},
    {48, "FixWeight_8", 0x6D, 1, 1, 0, 0, 1, "K"},
    {49, "Extend_A", 0x6E, 1, 1, 0, 0, 1, "__A"},
    {50, "Extend_B", 0x6F, 1, 1, 0, 0, 1, "__B"},
    {51, "Extend_C", 0x78, 1, 1, 0, 0, 1, "__C"},
    {52, "Extend_D", 0x79, 1, 1, 0, 0, 1, "__D"},
    {53, "Extend_E", 0x7A, 1, 1, 0, 0, 1, "__E"},
    {54, "Extend_F", 0x7B, 1, 1, 0, 0, 1, "__F"},
    {55, "Extend_G", 0x7C, 1, 1, 0, 0, 1, "__G"},
    {56, "Extend_H", 0x7D, 1, 1, 0, 0, 1, "__H"},
    {57, "Extend_I", 0x7E, 1, 1, 0, 0, 1, "__I"},
    {58, "Extend_J", 0x7F, 1, 1, 0, 0, 1, "__J"},
    {59, "Extend_K", 0x98, 1, 1, 0, 0, 1, "__K"},
    {60, "Extend_L", 0x99, 1, 1, 0, 0, 1, "__L"},
    {61, "Extend_M", 0x9A, 1, 1, 0, 0, 1, "__M"},
    {62, "Extend_N", 0x9B, 1, 1, 0, 0, 1, "__N"},
    {63, "Extend_O", 0x9C, 1, 1, 0, 0, 1, "__O"},
    {64, "Extend_P", 0x9D, 1, 1, 0, 0, 1, "__P"},
    {65, "Extend_Q", 0x9E, 1, 1, 0, 0, 1, "__Q"},
    {66, "Extend_R", 0x9F, 1, 1, 0, 0, 1, "__R"},
    {67, "Extend_S", 0xA8, 1, 1, 0, 0, 1, "__S"},
    {68, "Extend_T", 0xA9, 1, 1, 0, 0, 1, "__T"},
    {69, "Extend_U", 0xAA, 1, 1, 0, 0, 1, "__U"},
    {70, "Extend_V", 0xAB, 1, 1, 0, 0, 1, "__V"},
    {71, "Extend_W", 0xAC, 1, 1, 0, 0, 1, "__W"},
    {72, "Extend_X", 0xAD, 1, 1, 0, 0, 1, "__X"},
    {73, "Extend_Y", 0xAE, 1, 1, 0, 0, 1, "__Y"},
    {74, "Extend_Z", 0xAF, 1, 1, 0, 0, 1, "__Z"},
    {75, ",", 0x0B, 1, 1, 0, 0, 1, ","},
    {76, "税前单价", 0x07, 8, 0, 0, 0, 1, "M"},
    {77, "税前单价", 0x07, 8, 0, 0, 0, 1, "N"},
    {78, "(11)Production Date", 0xE9, 1, 1, 0, 0, 1, "Q"},
    {79, "(15)Best Before Date", 0xEA, 1, 1, 0, 0, 1, "S"},
    {80, "(17)Expiration Date", 0xEB, 1, 1, 0, 0, 1, "V"},
    {81, "RFOS", 0xEC, 1, 1, 0, 0, 1, "O"},
};

// These repeat the maxLength of rows 3 and 8 in the table. copyRow replaces the table's figure for
// those rows, so a new default has to be entered here to take effect.
constexpr int kDefaultItemCodeMax = 10;
constexpr int kDefaultPluCodeMax = 6;

// The only two table values that change at run time; the dialog writes them on
// the GUI thread while a transfer thread may be parsing a format.
std::atomic<int> g_itemCodeMax{kDefaultItemCodeMax};
std::atomic<int> g_pluCodeMax{kDefaultPluCodeMax};

// Takes a zero-based position, while ids start at 1: row 3 is at index 2. This works only while
// the table stays in id order without gaps. The index is not checked, so callers must keep it
// within the table.
void copyRow(BarcodeFieldKind &record, int index) {
    record = kFieldKinds[index];
    if (record.id == BarcodeRow::ItemCode)
        record.maxLength = g_itemCodeMax.load();
    else if (record.id == BarcodeRow::PluCode)
        record.maxLength = g_pluCodeMax.load();
}

// The record is plain packed data, so zero bytes give id 0 and empty strings. Id 0 is what
// barcodeFormatText takes as an unused element.
void clearRecord(BarcodeFieldKind &record) {
    std::memset(&record, 0, sizeof record);
}

// Formats are matched one byte of the local code page per character, so keys
// of more than one byte ("PT", "__A", the euro sign) never match a character.
char formatByte(QChar character) {
    // Only the first byte of a longer conversion is kept. An empty conversion gives NUL, which
    // keyMatchesByte refuses.
    const QByteArray bytes = toLocal8(QString(character));
    return bytes.isEmpty() ? '\0' : bytes.at(0);
}

bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// The NUL test matters because some rows have an empty key: without it a NUL byte would match the
// first of them, row 6. The test of key[1] keeps "PT" from matching a plain P.
bool keyMatchesByte(const BarcodeFieldKind &row, char c) {
    return c != '\0' && row.key[0] == c && row.key[1] == '\0';
}

// A digit gets the constant-digit row without its value, which the scan puts into length
// afterwards. For other bytes the first matching row wins, so table order decides between equal
// keys. Without a match the record stays zeroed.
void elementForByte(BarcodeFieldKind &record, char c) {
    clearRecord(record);
    if (isDigitByte(c)) {
        copyRow(record, BarcodeRow::ConstantDigit - 1);
        return;
    }
    for (int i = 0; i < kBarcodeFieldKindCount; ++i) {
        if (keyMatchesByte(kFieldKinds[i], c)) {
            copyRow(record, i);
            return;
        }
    }
}

bool isSymbolRow(uint32_t id) {
    return id >= BarcodeRow::FirstSymbol && id <= BarcodeRow::LastSymbol;
}

// The length is bounded by the array: "__A" and the three UTF-8 bytes of the euro sign fill it up
// to the closing NUL.
QString keyText(const BarcodeFieldKind &record) {
    return QString::fromUtf8(record.key, int(strnlen(record.key, sizeof record.key)));
}

// Format characters as local code page bytes, without the check digit that
// the scale computes itself when the format is a full 13-digit code.
QByteArray formatBytes(const QString &format, bool dropTrailingCheckDigit) {
    QByteArray bytes;
    bytes.reserve(format.size());
    for (QChar ch : format)
        bytes.append(formatByte(ch));
    // Applies at exactly 13 characters: "DDIIIIIWWWWWC" is cut to 12 bytes, while "DDIIIIWWWWWC"
    // with its 12 characters keeps the C as a field.
    if (dropTrailingCheckDigit && bytes.size() == 13 && bytes.at(12) == 'C')
        bytes.chop(1);
    return bytes;
}

} // namespace

BarcodeFieldKind barcodeFieldKindRow(int id) {
    BarcodeFieldKind record;
    if (id >= 1 && id <= kBarcodeFieldKindCount)
        copyRow(record, id - 1);
    else
        clearRecord(record);
    return record;
}

void setBarcodeFieldMaxLength(int id, int maxLength) {
    if (id == int(BarcodeRow::ItemCode))
        g_itemCodeMax.store(maxLength);
    else if (id == int(BarcodeRow::PluCode))
        g_pluCodeMax.store(maxLength);
}

void resetBarcodeFieldMaxLengths() {
    g_itemCodeMax.store(kDefaultItemCodeMax);
    g_pluCodeMax.store(kDefaultPluCodeMax);
}

void barcodeElementByIndex(BarcodeFieldKind &record, int index) {
    if (index >= 1 && index <= int(BarcodeRow::SecondCheckDigit))
        copyRow(record, index - 1);
    else
        copyRow(record, BarcodeRow::Null - 1);
}

// Codes are not unique, so table order matters: 0x04 stands in rows 2 and 13 and gives row 2, and
// 0x08 gives row 6 although row 15 has it too.
void barcodeElementByCode(BarcodeFieldKind &record, int code) {
    for (int i = 0; i < kBarcodeFieldKindCount; ++i) {
        if (kFieldKinds[i].code == code) {
            copyRow(record, i);
            return;
        }
    }
    clearRecord(record);
}

// Starting at row 15 makes codes reachable that an earlier row hides in the full search: 0x08
// gives row 15 here instead of row 6, and 0x0B gives row 75 instead of row 9.
void barcodeExtendedElementByCode(BarcodeFieldKind &record, int code) {
    for (int i = BarcodeRow::FirstFixedText - 1; i < kBarcodeFieldKindCount; ++i) {
        if (kFieldKinds[i].code == code) {
            copyRow(record, i);
            return;
        }
    }
    clearRecord(record);
}

void barcodeElementForChar(BarcodeFieldKind &record, QChar character) {
    elementForByte(record, formatByte(character));
}

void clearBarcodeElements(BarcodeFieldKind *records, int count) {
    for (int i = 0; i < count; ++i)
        clearRecord(records[i]);
}

namespace {

// Characters that always make a field of their own: symbols and the
// fixed-length and extension keys the checker has always counted singly.
bool isSingleFieldByte(char c, const BarcodeFieldKind &element) {
    // Besides the symbols this catches E, F, G, H, K and the comma, so "EE" makes two fields. A, Y
    // and B are not among them: "AA" is one run, and it exceeds their maxLength of 1.
    return isSymbolRow(element.id) || isSymbolCode(QString(QLatin1Char(c)));
}

} // namespace

// Walks the bytes once and appends an element when a field begins. "WWWWW2C" gives W with length
// 5, the constant digit with length 2 and C with length 1. An empty format gives no fields.
BarcodeFormatScan scanBarcodeFormat(const QString &format, int weightDecimals, bool dropTrailingCheckDigit) {
    BarcodeFormatScan scan;
    const QByteArray bytes = formatBytes(format, dropTrailingCheckDigit);
    // A run grows only while its letter follows directly: a digit, symbol or
    // bracket in between ends it, and the same letter after it is a field of
    // its own (the checker and the parser used to differ here, so that
    // "W1W1W1W" passed as four fields and parsed to seven).
    bool inRun = false;
    bool inBrackets = false;
    char runLetter = '\0';
    for (const char c : bytes) {
        // The brackets make no field themselves but end a run, so "W[AB]W" has four fields: W, A,
        // B and W. An unclosed bracket stays in force to the end of the format.
        if (c == '[' || c == ']') {
            inBrackets = c == '[';
            inRun = false;
            continue;
        }
        BarcodeFieldKind element;
        elementForByte(element, c);
        if (inBrackets || isDigitByte(c) || isSingleFieldByte(c, element)) {
            // For a constant digit, length holds the value and not a count: 7 gives length 7 and 0
            // gives length 0. Inside brackets a digit is one character like any other and gets
            // length 1.
            element.length = isDigitByte(c) && !inBrackets ? uint8_t(c - '0') : 1;
            scan.fields.append(element);
            inRun = false;
            continue;
        }
        // While inRun is set, the last field is the current run, since the branches above that
        // append single fields clear the flag.
        if (inRun && c == runLetter) {
            BarcodeFieldKind &run = scan.fields.last();
            // With a maximum of 6, eight W leave the length at 6. The seventh sets runTooLong and
            // saves a copy of the run for the message; the eighth changes nothing more.
            if (run.length < run.maxLength) {
                ++run.length;
            } else if (!scan.runTooLong) {
                scan.runTooLong = true;
                scan.tooLong = run;
            }
            continue;
        }
        // A character without a row still becomes a field, with id 0 and maxLength 0. It therefore
        // counts towards the field limit, and repeating it directly marks the run as too long.
        element.length = 1;
        if (element.id == BarcodeRow::Weight)
            element.decimals = weightDecimals;
        scan.fields.append(element);
        runLetter = c;
        inRun = true;
    }
    return scan;
}

void parseBarcodeFormat(const QString &format, int weightDecimals,
                        BarcodeFieldKind records[kBarcodeElementCount]) {
    // Clearing first leaves the records behind the last field at id 0, which the renderer skips.
    clearBarcodeElements(records, kBarcodeElementCount);
    const BarcodeFormatScan scan = scanBarcodeFormat(format, weightDecimals, true);
    // A seventh field does not fit into the block; the checker refuses such
    // formats before they are saved.
    for (int i = 0; i < scan.fields.size() && i < kBarcodeElementCount; ++i)
        records[i] = scan.fields.at(i);
}

QString barcodeFormatText(const BarcodeFieldKind records[kBarcodeElementCount]) {
    QString text;
    for (int i = 0; i < kBarcodeElementCount; ++i) {
        const BarcodeFieldKind &element = records[i];
        if (element.id == 0)
            continue;
        // Constants carry their value in length, so a length of 7 is written as "7" and not as
        // seven characters.
        if (element.id == BarcodeRow::Constant2X || element.id == BarcodeRow::ConstantDigit) {
            text += QString::number(element.length);
            continue;
        }
        // The key is looked up by id, so only id and length of the record matter: id 1 with length
        // 5 gives "WWWWW". Rows with an empty key, such as 12 to 14, add nothing.
        const QString key = keyText(barcodeFieldKindRow(int(element.id)));
        if (!key.isEmpty())
            text += QString(int(element.length), key.at(0));
    }
    return text;
}

// Compares whole keys, so "__A" and the euro sign are found here although the byte lookup cannot
// match them. Every row considered has a key, so an empty text gives false.
bool isSymbolCode(const QString &text) {
    for (int i = 0; i < kBarcodeFieldKindCount; ++i) {
        const uint32_t id = kFieldKinds[i].id;
        const bool candidate = id == 47 || id == 48 || isSymbolRow(id) || (id >= 44 && id <= 75);
        if (candidate && text == keyText(kFieldKinds[i]))
            return true;
    }
    return false;
}

bool checkBarcodeFormat(const QString &format, QString &message, int maximum) {
    // The same scan as the parser's, so that a format that passes parses to
    // exactly the fields counted here (the parser alone drops a 13th "C").
    const BarcodeFormatScan scan = scanBarcodeFormat(format, 0, false);
    // A run that is too long is reported before the field count, so a format that breaks both
    // rules gets this message. The weight decimals passed to the scan play no part in either
    // check.
    if (scan.runTooLong) {
        message = QCoreApplication::translate("Scalefunsetting", "The length of [%1] can not be greater than %2")
                      .arg(keyText(scan.tooLong))
                      .arg(scan.tooLong.maxLength);
        return false;
    }
    const int fields = scan.fields.size();
    // With a maximum of 6, "1234567" is refused because each of its seven digits is a field, while
    // "DDIIIIIWWWWWC" passes with four.
    if (fields > maximum) {
        message = QCoreApplication::translate(
                      "Scalefunsetting",
                      "The number of fields in the current barcode format [%1] cannot be greater than "
                      "[%2],Note: 0..9 each bit counts as one field, and the others are consecutively "
                      "counted as one")
                      .arg(fields)
                      .arg(maximum);
        return false;
    }
    return true;
}

int barcodeFormatMaxFields(const QString &key) {
    // Needs three digits directly after "Barcode": "Barcode99" does not match and gets 6,
    // "Barcode110" matches but lies below the range and also gets 6, and "Barcode111" gets 15. The
    // expression is built once, on the first call.
    static const QRegularExpression wide(QStringLiteral("^Barcode(\\d{3})"));
    const QRegularExpressionMatch match = wide.match(key);
    if (match.hasMatch()) {
        const int n = match.captured(1).toInt();
        if (n >= 111 && n <= 118)
            return 15;
    }
    return 6;
}

namespace {
QString extraLetters(const BarcodeValidatorSwitches &switches) {
    return switches.companyId.compare(QLatin1String("feluna"), Qt::CaseInsensitive) == 0 ? QStringLiteral("O")
                                                                                         : QString();
}
} // namespace

QString barcode99Pattern() {
    return QStringLiteral("[LIPDURWC#&$€%@+JABYT0-9,]+");
}

// The cases are tried in order and the first one wins: the company edition, then bracketed words,
// then VAT. With isShowInputA_Z set, isShowVAT has no effect.
QString barcode101To110Pattern(const BarcodeValidatorSwitches &switches) {
    if (switches.companyId.compare(QLatin1String("GAVOSK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("[LIPDURWC#&$€%@+JABYTKEFHGHQSV0-9,]+");
    if (switches.isShowInputA_Z) {
        // Up to four groups of field letters, each followed by an optional
        // bracketed word. The whole word is optional, so that a plain format
        // is complete input and the line edit reports the end of editing.
        const QString unit = switches.barATOZIsLowercase
                                 ? QStringLiteral("([LIPDURWC#&$€%@+JABYTKEFGH0-9,]+)?(\\[[a-z]*\\])?")
                                 : QStringLiteral("([LIPDURWC#&$€%@+JABYTKEFGH") + extraLetters(switches) +
                                       QStringLiteral("0-9,]+)?(\\[[A-Z]*\\])?");
        // "WW[AB]CC" uses two of the four groups: WW with its word, then CC without one. The other
        // two match nothing.
        return unit.repeated(4);
    }
    if (switches.isShowVAT)
        return QStringLiteral("[LIPDURWC#&$€%@+JABYTKEFHGHMN0-9,]+");
    return QStringLiteral("[LIPDURWC#&$€%@+JABYTKEFHGH0-9,]+");
}

QString barcode111To118Pattern(const BarcodeValidatorSwitches &switches) {
    // A long format is entered closed by one comma; commas stand nowhere else.
    return QStringLiteral("[LIPDURWCEFGH#&$€%@+JABYTKX") + extraLetters(switches) + QStringLiteral("0-9]+,");
}

// The star also accepts an empty password, while the plus in the format patterns asks for at least
// one character.
QString unlockPasswordPattern() {
    return QStringLiteral("[0-9]*");
}
