#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// The custom barcode format language: a format is a string of field letters,
// each repeated once per digit of its field (WWWWW is a five-digit weight),
// single digits that stand for themselves, a few symbols and, in some
// editions, bracketed words. Each letter's meaning comes from the 81-row
// field-kind table below.

#pragma pack(push, 1)
// One row of the field-kind table, and also one element of a parsed format
// (a copy of a row with the element's own length and decimals).
struct BarcodeFieldKind {
    uint32_t id;         // row number 1 to 81; 0 in a zeroed record
    char name[128];      // UTF-8, NUL-terminated
    uint8_t code;        // the field's code in a parameter block byte
    int32_t maxLength;   // longest run of the key letter that is accepted
    uint8_t length;      // element: run length or constant digit; table: kept length
    uint8_t hasDecimals; // only the weight row carries a decimals count
    int32_t decimals;
    uint8_t enabled; // 1 when an element of this row goes into the block
    char key[4];     // the letter of the field in a format, NUL-terminated UTF-8
};
#pragma pack(pop)
static_assert(sizeof(BarcodeFieldKind) == 148, "BarcodeFieldKind is a packed record");

constexpr int kBarcodeFieldKindCount = 81;
// Barcode99 travels in the parameter block as this many element bytes.
constexpr int kBarcodeElementCount = 6;

// Row ids that the parser, renderer and codec treat specially.
namespace BarcodeRow {
constexpr uint32_t Weight = 1;
constexpr uint32_t ItemCode = 3;
constexpr uint32_t Constant2X = 6;
constexpr uint32_t PluCode = 8;
constexpr uint32_t ConstantDigit = 10;
constexpr uint32_t PricingMethod = 11;
constexpr uint32_t Null = 14;
constexpr uint32_t FirstFixedText = 15;
constexpr uint32_t FirstSymbol = 18;
constexpr uint32_t LastSymbol = 41;
constexpr uint32_t PT = 42;
constexpr uint32_t SecondCheckDigit = 43;
} // namespace BarcodeRow

// A copy of row `id` (1 to 81) with the current maximum lengths; a zeroed
// record for any other id.
BarcodeFieldKind barcodeFieldKindRow(int id);

// The function settings dialog raises the maximum length of the item-code row
// (13 in the GAVOSK edition) and of the PLU-code row (the PLU code length
// setting) each time it opens. Only those two rows can change; the call is
// ignored for any other row. Safe against concurrent readers.
void setBarcodeFieldMaxLength(int id, int maxLength);
// Back to the values the program starts with (10 and 6).
void resetBarcodeFieldMaxLengths();

// Lookups; the record is always written.
// Row `index` for 1 to 43, row 14 ("NULL") for any other index.
void barcodeElementByIndex(BarcodeFieldKind &record, int index);
// First row, over all rows, whose code equals `code`; zeroed when none.
void barcodeElementByCode(BarcodeFieldKind &record, int code);
// Same search over rows 15 to 81 only.
void barcodeExtendedElementByCode(BarcodeFieldKind &record, int code);
// The record for one format character: a digit gives the constant-digit row,
// any other character the first row whose key is that character, compared
// with case; zeroed when none.
void barcodeElementForChar(BarcodeFieldKind &record, QChar character);
void clearBarcodeElements(BarcodeFieldKind *records, int count);

// The fields of a format as the parser and the checker both see them: one
// element per field (run letters with their run length, digits with their
// value, symbols and bracketed characters with length 1). A run that grows
// past its row's maxLength keeps that length; the first such run is noted.
// The parser passes dropTrailingCheckDigit (a 13th "C" is left to the scale).
struct BarcodeFormatScan {
    QVector<BarcodeFieldKind> fields;
    bool runTooLong = false;
    BarcodeFieldKind tooLong{};
};
BarcodeFormatScan scanBarcodeFormat(const QString &format, int weightDecimals, bool dropTrailingCheckDigit);

// Parses a Barcode99 format into exactly six element records. Fields beyond
// the sixth are ignored.
void parseBarcodeFormat(const QString &format, int weightDecimals,
                        BarcodeFieldKind records[kBarcodeElementCount]);
// Renders six element records back into a format text.
QString barcodeFormatText(const BarcodeFieldKind records[kBarcodeElementCount]);

// True when the text is, with case, the key of a symbol row (18 to 41), of
// the fixed-length rows "H" and "K" or of rows 44 to 75.
bool isSymbolCode(const QString &text);

// Counts the fields of a format before it is saved. Returns false with a
// translated message (context "Scalefunsetting") when a run is longer than its
// row allows or when the format has more than `maximum` fields; on success the
// message is left as it was.
bool checkBarcodeFormat(const QString &format, QString &message, int maximum);

// Field limits the dialog uses for a format key: 15 for Barcode111 to
// Barcode118, 6 for every other format.
int barcodeFormatMaxFields(const QString &key);

// Patterns of the input validators of the format and password line edits.
struct BarcodeValidatorSwitches {
    QString companyId;
    bool isShowInputA_Z = false;
    bool barATOZIsLowercase = false;
    bool isShowVAT = false;
};
QString barcode99Pattern();
QString barcode101To110Pattern(const BarcodeValidatorSwitches &switches);
QString barcode111To118Pattern(const BarcodeValidatorSwitches &switches);
QString unlockPasswordPattern();
