/*
 * Holds the fixed description of each component kind and answers lookups on it by kind number.
 * Each table entry begins as a plain text component, and chained calls change the few properties
 * in which the kind differs. The finished rows are read through labelPart, which the default size
 * and display name lookups also use, so all three treat an unknown number alike. Everything here
 * is constant, so the lookups need no set-up call and no order among themselves.
 */
#include "labeldoc/labelparts.h"

#include <QtGlobal>

namespace {

using A = PartAlignment;
using S = PartSizing;
using C = PartCode;
// What a Row starts with in both editions, so it has to be defined before Row. A table row without
// an editions call keeps it.
constexpr PartEdition kPlain{A::None, S::Fixed, C::Rows};
// The user sets the width only, yet byte 7 still carries the rows; Head and the trace image use
// this.
constexpr PartEdition kWidth{A::None, S::Width, C::Rows};
constexpr PartEdition kWidthAndRows{A::None, S::WidthAndRows, C::Rows};
// Byte 7 has no room for rows in this code. That fits a name, whose rows follow from its width.
constexpr PartEdition kName{A::MiddleLeftRight, S::Width, C::Alignment};
// Differs from kPrice only in the read-back: a byte of 3 or less is taken as an alignment without
// a count, so the width on the label stays as it was.
constexpr PartEdition kUnitPrice{A::DefaultLeftRight, S::Width, C::AlignmentOrCount};
// By the layout given at PartCode, alignment 2 with a width count of 10 makes 10 * 16 + 2 = 162.
// Rows using this code need a countUpTo of at most 15, the most that four bits hold.
constexpr PartEdition kPrice{A::DefaultLeftRight, S::Width, C::AlignmentAndCount};
constexpr PartEdition kMessage{A::MiddleLeft, S::WidthAndRows, C::Rows};
// Alignment and rows share the byte, so rows have six bits and end at 63: alignment 1 with 2 rows
// makes 64 + 2 = 66.
constexpr PartEdition kMessageOmbrek{A::MiddleLeft, S::WidthAndRows, C::AlignmentAndRows};
// Two OMBREK components carry an alignment (and a count) to the scale
// without an entry for it in the panel.
constexpr PartEdition kCountCode{A::None, S::Fixed, C::AlignmentAndCount};
// Piece Count takes this in OMBREK. With A::None the panel offers no alignment list, while byte 7
// still carries the alignment instead of the rows.
constexpr PartEdition kAlignmentCode{A::None, S::Fixed, C::Alignment};

// A row as it reads: a plain text component of that name and default size,
// placed by no action, unless a call says otherwise.
struct Row : LabelPartInfo {
    // Fills the base by position, so the values must stay in the field order of LabelPartInfo. A
    // field added in the middle there needs its default at the same place here; neighbouring bools
    // or pointers would otherwise shift without a compile error. Row itself must not gain fields,
    // because kParts stores only the LabelPartInfo part of it.
    constexpr Row(const char *partName, PartSize size)
        : LabelPartInfo{partName, size, "", false, nullptr, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain,
                        AnyFont, 0, false, false, false, false, false, PartSample::Text, 0} {}
    // Like the other setters, this changes a copy and returns it, so a call counts only when its
    // result is used. Setters of different fields can be chained in any order; for the same field
    // the last one wins.
    constexpr Row placedBy(const char *actionName) const { Row r = *this; r.action = actionName; return r; }
    // Leaves sampleTranslated alone, so the sample is drawn as it stands unless showsTranslated is
    // used.
    constexpr Row shows(const char *text) const { Row r = *this; r.sample = text; return r; }
    // The text should be wrapped in QT_TRANSLATE_NOOP with context "QObject". The macro leaves the
    // string unchanged and only marks it for Qt's translation tools.
    constexpr Row showsTranslated(const char *text) const {
        Row r = shows(text);
        r.sampleTranslated = true;
        return r;
    }
    // Without an icon the action keeps its own picture: Unit Price and Price change only their
    // text, while GST also gets "Tax.bmp".
    constexpr Row taxed(const char *text, const char *icon = nullptr) const {
        Row r = *this;
        r.taxName = text;
        r.taxIcon = icon;
        return r;
    }
    constexpr Row showsWithVat(const char *text) const { Row r = *this; r.vatSample = text; return r; }
    constexpr Row edits(PartEditor e) const { Row r = *this; r.editor = e; return r; }
    // For kinds that behave the same in OMBREK and elsewhere.
    constexpr Row editions(PartEdition both) const { return editions(both, both); }
    // The order matters, since both parameters have the same type: the other editions come first,
    // OMBREK second. Rebate passes kPlain, kPrice and so gets an alignment and a settable width in
    // OMBREK only.
    constexpr Row editions(PartEdition others, PartEdition inOmbrek) const {
        Row r = *this;
        r.common = others;
        r.ombrek = inOmbrek;
        return r;
    }
    // Takes an int because or-ing two PartFonts values gives one: Price passes UsesNumberFont |
    // UsesLargeFont, which is 1 | 2 = 3. The bits replace earlier ones, so all of them belong in
    // one call.
    constexpr Row mayUse(int rows) const { Row r = *this; r.fonts = quint8(rows); return r; }
    // The table uses 10 and 12. Rows without this call keep 0, which means no limit.
    constexpr Row countUpTo(int count) const { Row r = *this; r.maxCount = qint8(count); return r; }
    // Separate from countsNameRows: Name sets both, while PluName2 sets only this one and so keeps
    // its row count when the canvas sizes it.
    constexpr Row laidOutAsName() const { Row r = *this; r.nameLayout = true; return r; }
    constexpr Row countsNameRows() const { Row r = *this; r.nameRows = true; return r; }
    // Not tied to a default width of -1: the nutrition table row has that width too, but is not
    // laid out as a line.
    constexpr Row laidOutAsLine() const { Row r = *this; r.lineLayout = true; return r; }
    constexpr Row withWeightUnit() const { Row r = *this; r.weightUnit = true; return r; }
    constexpr Row drawsTableHeader() const { Row r = *this; r.tableHeader = true; return r; }
    constexpr Row sampled(PartSample rule) const { Row r = *this; r.sampleRule = rule; return r; }
    // A restricted font row given here needs its mayUse bit as well, as with Price, which is
    // placed in row 3 and has UsesNumberFont. Rows without this call start in font row 0.
    constexpr Row placedInFont(int row) const { Row r = *this; r.placedFont = quint8(row); return r; }
};

// One row per TPartName, 0..59; 30 and 48..59 are spare kinds, no name, no action.
// clang-format off
const LabelPartInfo kParts[PartCount] = {
    Row(QT_TRANSLATE_NOOP("QObject", "BarCode"), {233, 110}).placedBy("actionBarcode").edits(PartEditor::Barcode),
    Row(QT_TRANSLATE_NOOP("QObject", "Name"), {8, 1}).placedBy("actionName").shows("PLU Name").editions(kName)
        .laidOutAsName().countsNameRows().placedInFont(2),
    Row(QT_TRANSLATE_NOOP("QObject", "Unit Price"), {9, 1}).placedBy("actionUint_Price").shows("1234567/kg")
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "Unit price after TAX")).editions(kUnitPrice).mayUse(UsesLargeFont)
        .countUpTo(10).withWeightUnit().sampled(PartSample::Price).placedInFont(2),
    Row(QT_TRANSLATE_NOOP("QObject", "Weight"), {8, 1}).placedBy("actionWeight").shows("12345kg")
        .mayUse(UsesLargeFont).placedInFont(2),
    Row(QT_TRANSLATE_NOOP("QObject", "Price"), {9, 1}).placedBy("actionPrice").shows("123456789")
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "Total price after TAX")).editions(kPrice)
        .mayUse(UsesNumberFont | UsesLargeFont).countUpTo(10).sampled(PartSample::Price).placedInFont(3),
    Row(QT_TRANSLATE_NOOP("QObject", "Validity"), {8, 1}).placedBy("actionValid_Date").shows("17-06-23"),
    Row(QT_TRANSLATE_NOOP("QObject", "Package"), {8, 1}).placedBy("actionPackage_Date").shows("02-06-23"),
    Row(QT_TRANSLATE_NOOP("QObject", "Message1"), {-1, 1}).placedBy("actionMessage1").shows("Message1")
        .editions(kMessage, kMessageOmbrek).laidOutAsLine().sampled(PartSample::Padded),
    Row(QT_TRANSLATE_NOOP("QObject", "Message2"), {-1, 1}).placedBy("actionMessage2").shows("Message2")
        .editions(kMessage, kMessageOmbrek).laidOutAsLine().sampled(PartSample::Padded),
    Row(QT_TRANSLATE_NOOP("QObject", "LFCode"), {10, 1}).placedBy("actionLFCode").shows("LF12345678")
        .mayUse(UsesNumberFont),
    Row(QT_TRANSLATE_NOOP("QObject", "Head"), {-1, 1}).placedBy("actionHead").shows("Head").editions(kWidth)
        .laidOutAsLine(),
    Row(QT_TRANSLATE_NOOP("QObject", "Bottom"), {-1, 2}).placedBy("actionBottom").shows("Bottom")
        .editions(kWidthAndRows).laidOutAsLine(),
    Row(QT_TRANSLATE_NOOP("QObject", "Rebate"), {12, 1}).placedBy("actionRebate").shows("123456789")
        .editions(kPlain, kPrice).mayUse(UsesNumberFont).countUpTo(12).sampled(PartSample::PriceInOmbrek),
    Row(QT_TRANSLATE_NOOP("QObject", "Unit Price Rebate"), {12, 1}).placedBy("actionUintPriceRebate")
        .shows("1234567/kg").editions(kPlain, kPrice).countUpTo(12).sampled(PartSample::PaddedInOmbrek),
    Row(QT_TRANSLATE_NOOP("QObject", "Goods Number"), {12, 1}).placedBy("actionCode").shows("Goods123456"),
    Row(QT_TRANSLATE_NOOP("QObject", "Ascend Number"), {12, 1}).placedBy("actionTraceability_Code")
        .shows("Asc123456789"),
    Row(QT_TRANSLATE_NOOP("QObject", "Sale Number"), {12, 1}).placedBy("actionSale_number").shows("Sale Number"),
    Row(QT_TRANSLATE_NOOP("QObject", "Sale Date"), {8, 1}).placedBy("actionSale_Date").shows("03-06-23"),
    Row(QT_TRANSLATE_NOOP("QObject", "Tare"), {12, 1}).placedBy("actionTare").shows("Tare-10kg")
        .mayUse(UsesLargeFont),
    Row(QT_TRANSLATE_NOOP("QObject", "Gross Weight"), {12, 1}).placedBy("actionGross_weight").shows("Gs-12345kg"),
    Row(QT_TRANSLATE_NOOP("QObject", "Temporary information"), {-1, 1}).placedBy("actionInfortep")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Nutrition name")).edits(PartEditor::Table)
        .editions(kWidthAndRows).drawsTableHeader().placedInFont(1),
    Row(QT_TRANSLATE_NOOP("QObject", "page Number"), {3, 1}).placedBy("actionPage_Number").shows("123"),
    Row(QT_TRANSLATE_NOOP("QObject", "Valid Time"), {12, 1}).placedBy("actionValid_Time").shows("0:00:00"),
    Row(QT_TRANSLATE_NOOP("QObject", "P-ackage Time"), {12, 1}).placedBy("actionPackage_Time").shows("0:00:00"),
    Row(QT_TRANSLATE_NOOP("QObject", "Shelf life"), {12, 1}).placedBy("actionShelf_life").shows("5/Day")
        .mayUse(UsesLargeFont),
    Row(QT_TRANSLATE_NOOP("QObject", "GST"), {12, 1}).placedBy("actionfacture_Date")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "GST"))
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "TAX"), "Tax.bmp").showsWithVat("VAT 0.00"),
    Row(QT_TRANSLATE_NOOP("QObject", "Clerk No."), {12, 1}).placedBy("actionClerk_No")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Clerk No.:1"))
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "Unit price before TAX"), "pre-taxUP.bmp").showsWithVat("$VAT 0.00"),
    Row(QT_TRANSLATE_NOOP("QObject", "Ice Content"), {12, 1}).placedBy("actionNetWeight")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "10%"))
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "Tax rate"), "taxrate.bmp").showsWithVat("VAT 10%")
        .mayUse(UsesLargeFont),
    Row(QT_TRANSLATE_NOOP("QObject", "MFG Date"), {12, 1}).placedBy("actionProduction_date")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "04-06-23"))
        .taxed(QT_TRANSLATE_NOOP("MainWindow", "Total price before TAX"), "Pre-Tax_TP.bmp")
        .showsWithVat("VAT$ 0.00"),
    Row(QT_TRANSLATE_NOOP("QObject", "trace image"), {12, 6}).placedBy("actionTrace_image")
        .edits(PartEditor::Picture).editions(kWidth),
    Row("", {12, 1}),
    Row(QT_TRANSLATE_NOOP("QObject", "Super Name"), {12, 1}).placedBy("actionSupName")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Super Name")),
    Row(QT_TRANSLATE_NOOP("QObject", "Super Address"), {12, 1}).placedBy("actionSupAddress")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "BatchNo")),
    Row(QT_TRANSLATE_NOOP("QObject", "Super Telphone"), {12, 1}).placedBy("actionSupTele")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Processing ID")),
    Row(QT_TRANSLATE_NOOP("QObject", "CD Name"), {12, 1}).placedBy("actionCDName")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Processing place")),
    Row(QT_TRANSLATE_NOOP("QObject", "PL"), {12, 1}).placedBy("actionPL")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "specs")).editions(kWidthAndRows),
    Row(QT_TRANSLATE_NOOP("QObject", "CCFS"), {12, 1}).placedBy("actionCCFS")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Storage conditions")),
    Row(QT_TRANSLATE_NOOP("QObject", "Qrcode data"), {12, 1}).placedBy("actionWJY")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "123456701205")),
    Row(QT_TRANSLATE_NOOP("QObject", "UNIT"), {12, 1}).placedBy("actionUNIT")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "12.3/500g")),
    Row(QT_TRANSLATE_NOOP("QObject", "Origin"), {12, 1}).placedBy("actionSYFS")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Origin")),
    Row(QT_TRANSLATE_NOOP("QObject", "Message3"), {12, 1}).showsTranslated(QT_TRANSLATE_NOOP("QObject", "Message3")),
    Row(QT_TRANSLATE_NOOP("QObject", "PluName2"), {12, 1}).placedBy("actionPluName2")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "PluName2")).editions(kName).laidOutAsName().placedInFont(2),
    Row(QT_TRANSLATE_NOOP("QObject", "Reserve1"), {18, 1}).placedBy("actionReserve1")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Reserve1")),
    Row(QT_TRANSLATE_NOOP("QObject", "Reserve2"), {12, 1}).placedBy("actionReserve2")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Reserve2")).editions(kPlain, kCountCode),
    Row(QT_TRANSLATE_NOOP("QObject", "Piece Count"), {12, 1}).placedBy("actionReserve3")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "Piece 1")).editions(kPlain, kAlignmentCode),
    Row(QT_TRANSLATE_NOOP("QObject", "Packing weight"), {12, 1}).placedBy("actionReserve4")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "2.13")),
    Row(QT_TRANSLATE_NOOP("QObject", "Tolerance"), {12, 1}).placedBy("actionReserve5")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "5%")),
    Row(QT_TRANSLATE_NOOP("QObject", "Negative tolerance"), {12, 1}).placedBy("actionReserve6")
        .showsTranslated(QT_TRANSLATE_NOOP("QObject", "-5%")),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {12, 1}),
    Row("", {0, 0}),
};
// clang-format on

const LabelPartInfo kNoPart = Row("", {0, 0});

} // namespace

const LabelPartInfo &labelPart(int part) {
    // The number is signed, so both ends need the test; PartCount itself is already one past the
    // last row. Callers get an empty row and need no null check.
    if (part < 0 || part >= PartCount)
        return kNoPart;
    // The position in kParts is the kind number, so a new row has to stand at its TPartName value.
    // Inserting one elsewhere would give every later kind its neighbour's description. The
    // reference points into a constant table and stays valid while the program runs.
    return kParts[part];
}

// Only the two restricted rows are looked up in the bits. Weight has fonts = 2, so row 17 gives 2
// & 2 and is allowed, while row 3 gives 2 & 1 = 0 and is refused.
bool LabelPartInfo::fontRowAllowed(int row) const {
    if (row == NumberFontRow)
        return fonts & UsesNumberFont;
    if (row == LargeFontRow)
        return fonts & UsesLargeFont;
    // Any other number passes, even one outside the font list, so the caller has to keep the row
    // in range.
    return true;
}

// Needs no sizes of its own, because its index operator reads them from the component table.
const PartSizeTable DefaultPartSize = {};

// Goes through labelPart, so an index outside the table gives 0 x 0 instead of reading past the
// end. The size is constant; a caller that wants to change it works on a copy.
const PartSize &PartSizeTable::operator[](int part) const {
    return labelPart(part).defaultSize;
}

// Returns the untranslated source text, which the caller translates in context "QObject". Spare
// kinds and unknown numbers give an empty string. The tax names play no part here: the result is
// the kind's plain name even while they are switched on.
const char *partDisplayName(int part) {
    return labelPart(part).name;
}
