#include "labelparts.h"

#include <QtGlobal>

namespace {

using A = PartAlignment;
using S = PartSizing;
using C = PartCode;
constexpr PartEdition kPlain{A::None, S::Fixed, C::Rows};
constexpr PartEdition kWidth{A::None, S::Width, C::Rows};
constexpr PartEdition kWidthAndRows{A::None, S::WidthAndRows, C::Rows};
constexpr PartEdition kName{A::MiddleLeftRight, S::Width, C::Alignment};
constexpr PartEdition kUnitPrice{A::DefaultLeftRight, S::Width, C::AlignmentOrCount};
constexpr PartEdition kPrice{A::DefaultLeftRight, S::Width, C::AlignmentAndCount};
constexpr PartEdition kMessage{A::MiddleLeft, S::WidthAndRows, C::Rows};
constexpr PartEdition kMessageOmbrek{A::MiddleLeft, S::WidthAndRows, C::AlignmentAndRows};
// Two OMBREK components carry an alignment (and a count) to the scale
// without an entry for it in the panel.
constexpr PartEdition kCountCode{A::None, S::Fixed, C::AlignmentAndCount};
constexpr PartEdition kAlignmentCode{A::None, S::Fixed, C::Alignment};

// One row per TPartName, 0..59.
// clang-format off
const LabelPartInfo kParts[PartCount] = {
    // name, default size, sample, sample translated, action, tax name, tax icon,
    // editor, other editions, OMBREK, font rows, greatest count, name layout, weight unit
    {QT_TRANSLATE_NOOP("QObject", "BarCode"), {233, 110}, "", false, "actionBarcode", nullptr, nullptr, PartEditor::Barcode, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Name"), {8, 1}, "PLU Name", false, "actionName", nullptr, nullptr, PartEditor::Text, kName, kName, AnyFont, 0, true, false},
    {QT_TRANSLATE_NOOP("QObject", "Unit Price"), {9, 1}, "1234567/kg", false, "actionUint_Price", QT_TRANSLATE_NOOP("MainWindow", "Unit price after TAX"), nullptr, PartEditor::Text, kUnitPrice, kUnitPrice, UsesLargeFont, 10, false, true},
    {QT_TRANSLATE_NOOP("QObject", "Weight"), {8, 1}, "12345kg", false, "actionWeight", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, UsesLargeFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Price"), {9, 1}, "123456789", false, "actionPrice", QT_TRANSLATE_NOOP("MainWindow", "Total price after TAX"), nullptr, PartEditor::Text, kPrice, kPrice, UsesNumberFont | UsesLargeFont, 10, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Validity"), {8, 1}, "17-06-23", false, "actionValid_Date", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Package"), {8, 1}, "02-06-23", false, "actionPackage_Date", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Message1"), {-1, 1}, "Message1", false, "actionMessage1", nullptr, nullptr, PartEditor::Text, kMessage, kMessageOmbrek, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Message2"), {-1, 1}, "Message2", false, "actionMessage2", nullptr, nullptr, PartEditor::Text, kMessage, kMessageOmbrek, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "LFCode"), {10, 1}, "LF12345678", false, "actionLFCode", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, UsesNumberFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Head"), {-1, 1}, "Head", false, "actionHead", nullptr, nullptr, PartEditor::Text, kWidth, kWidth, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Bottom"), {-1, 2}, "Bottom", false, "actionBottom", nullptr, nullptr, PartEditor::Text, kWidthAndRows, kWidthAndRows, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Rebate"), {12, 1}, "123456789", false, "actionRebate", nullptr, nullptr, PartEditor::Text, kPlain, kPrice, UsesNumberFont, 12, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Unit Price Rebate"), {12, 1}, "1234567/kg", false, "actionUintPriceRebate", nullptr, nullptr, PartEditor::Text, kPlain, kPrice, AnyFont, 12, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Goods Number"), {12, 1}, "Goods123456", false, "actionCode", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Ascend Number"), {12, 1}, "Asc123456789", false, "actionTraceability_Code", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Sale Number"), {12, 1}, "Sale Number", false, "actionSale_number", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Sale Date"), {8, 1}, "03-06-23", false, "actionSale_Date", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Tare"), {12, 1}, "Tare-10kg", false, "actionTare", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, UsesLargeFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Gross Weight"), {12, 1}, "Gs-12345kg", false, "actionGross_weight", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Temporary information"), {-1, 1}, QT_TRANSLATE_NOOP("QObject", "Nutrition name"), true, "actionInfortep", nullptr, nullptr, PartEditor::Table, kWidthAndRows, kWidthAndRows, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "page Number"), {3, 1}, "123", false, "actionPage_Number", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Valid Time"), {12, 1}, "0:00:00", false, "actionValid_Time", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "P-ackage Time"), {12, 1}, "0:00:00", false, "actionPackage_Time", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Shelf life"), {12, 1}, "5/Day", false, "actionShelf_life", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, UsesLargeFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "GST"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "GST"), true, "actionfacture_Date", QT_TRANSLATE_NOOP("MainWindow", "TAX"), "Tax.bmp", PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Clerk No."), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Clerk No.:1"), true, "actionClerk_No", QT_TRANSLATE_NOOP("MainWindow", "Unit price before TAX"), "pre-taxUP.bmp", PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Ice Content"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "10%"), true, "actionNetWeight", QT_TRANSLATE_NOOP("MainWindow", "Tax rate"), "taxrate.bmp", PartEditor::Text, kPlain, kPlain, UsesLargeFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "MFG Date"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "04-06-23"), true, "actionProduction_date", QT_TRANSLATE_NOOP("MainWindow", "Total price before TAX"), "Pre-Tax_TP.bmp", PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "trace image"), {12, 6}, "", false, "actionTrace_image", nullptr, nullptr, PartEditor::Picture, kWidth, kWidth, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Super Name"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Super Name"), true, "actionSupName", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Super Address"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "BatchNo"), true, "actionSupAddress", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Super Telphone"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Processing ID"), true, "actionSupTele", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "CD Name"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Processing place"), true, "actionCDName", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "PL"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "specs"), true, "actionPL", nullptr, nullptr, PartEditor::Text, kWidthAndRows, kWidthAndRows, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "CCFS"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Storage conditions"), true, "actionCCFS", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Qrcode data"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "123456701205"), true, "actionWJY", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "UNIT"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "12.3/500g"), true, "actionUNIT", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Origin"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Origin"), true, "actionSYFS", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Message3"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Message3"), true, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "PluName2"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "PluName2"), true, "actionPluName2", nullptr, nullptr, PartEditor::Text, kName, kName, AnyFont, 0, true, false},
    {QT_TRANSLATE_NOOP("QObject", "Reserve1"), {18, 1}, QT_TRANSLATE_NOOP("QObject", "Reserve1"), true, "actionReserve1", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Reserve2"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Reserve2"), true, "actionReserve2", nullptr, nullptr, PartEditor::Text, kPlain, kCountCode, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Piece Count"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "Piece 1"), true, "actionReserve3", nullptr, nullptr, PartEditor::Text, kPlain, kAlignmentCode, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Packing weight"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "2.13"), true, "actionReserve4", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Tolerance"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "5%"), true, "actionReserve5", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Negative tolerance"), {12, 1}, QT_TRANSLATE_NOOP("QObject", "-5%"), true, "actionReserve6", nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    // 48..59: spare kinds, no name, no action.
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {12, 1}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
    {"", {0, 0}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false},
};
// clang-format on

const LabelPartInfo kNoPart = {"", {0, 0}, "", false, nullptr, nullptr, nullptr, PartEditor::Text, kPlain, kPlain, AnyFont, 0, false, false};

} // namespace

const LabelPartInfo &labelPart(int part) {
    if (part < 0 || part >= PartCount)
        return kNoPart;
    return kParts[part];
}

bool LabelPartInfo::fontRowAllowed(int row) const {
    if (row == NumberFontRow)
        return fonts & UsesNumberFont;
    if (row == LargeFontRow)
        return fonts & UsesLargeFont;
    return true;
}

const PartSizeTable DefaultPartSize = {};

const PartSize &PartSizeTable::operator[](int part) const {
    return labelPart(part).defaultSize;
}

const char *partDisplayName(int part) {
    return labelPart(part).name;
}
