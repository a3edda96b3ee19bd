/*
 * Decides which rows the import dialog shows, where the optional ones stand, and what prevents its
 * settings from being saved. Each table row names the condition under which it appears; a set of
 * switches read from the configuration and the edition answers that condition. The arrangement
 * walks the table with those switches and gives every visible optional row a vertical position. No
 * widget is touched here: callers get positions keyed by check box name, and message texts.
 */
#include "dialogs/importlayoutrules.h"

#include "app/helpers.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QCoreApplication>

// Order matters: rows sharing a condition are stacked in the order they have here. The check box
// name is the key of the computed position, so it has to match the name the caller looks up.
// "Fixed unit" has null for its last three texts, so code reading those must test for null. Fewer
// entries than ImportRowCount would leave zero-filled rows at the end.
const ImportRowSpec importRows[ImportRowCount] = {
    {"HotKey", "ChkHotKey", "CboxHotKey", "1", "CboxHotKeyLen", "3", ImportRowSpec::Always},
    {"Plu Name", "ChkPluName", "CboxPluName", "2", "CboxPluNameLen", "37", ImportRowSpec::Always},
    {"LFCode", "ChkLfCode", "CboxLfcode", "3", "CboxLFCodeLen", "6", ImportRowSpec::Always},
    {"Code", "ChkCode", "CboxCode", "4", "CboxCodeLen", "7", ImportRowSpec::Always},
    {"Barcode Type", "ChkBarCode", "CboxBarCode", "5", "CboxBarCodeLen", "3", ImportRowSpec::Always},
    {"Unit Price", "ChkUnitPrice", "CboxUnitPrice", "6", "CboxUnitPriceLen", "7", ImportRowSpec::Always},
    {"Unit Weight", "ChkWeightUnit", "CboxWeightPos", "7", "CboxWeightUnitLen", "8", ImportRowSpec::Always},
    {"Fixed unit", "ChkFixWeightUnit", "CboxFixWeightUnit", nullptr, nullptr, nullptr, ImportRowSpec::Always},
    {"Department", "ChkDeptMent", "CboxDeptMent", "9", "CboxDeptMentLen", "3", ImportRowSpec::Always},
    {"PT Weight", "ChkTare", "CboxTare", "10", "CboxTareLen", "6", ImportRowSpec::Always},
    {"Shelf Time", "ChkShleftime", "CboxShleftime", "11", "CboxShleftimeLen", "4", ImportRowSpec::Always},
    {"Tolerance", "ChkTolerance", "CboxTolerance", "14", "CboxToleranceLen", "4", ImportRowSpec::Always},
    {"Lable Type", "ChkLabel", "CboxLabel", "15", "CboxLabelLen", "2", ImportRowSpec::Always},
    {"Pakage weight", "ChkPackageWeight", "CboxPackageWeight", "12", "CboxPackageWeightLen", "8",
     ImportRowSpec::Always},
    {"Package type", "ChkPackagetype", "CboxPackagetype", "1", "CboxPackagetypeLen", "1",
     ImportRowSpec::Always},
    {"Plu Name 2", "ChkPluName2", "CboxPluName2", "27", "CboxPluName2Len", "1", ImportRowSpec::PluName2},
    {"Price change forbidden", "ChkChgPrice", "CboxChgPrice", "29", "CboxChgPriceLen", "1",
     ImportRowSpec::ChgPrice},
    {"Discounted price", "ChkDiscountedPrice", "CboxDiscountedPrice", "1", "CboxDiscountedPriceLen", "1",
     ImportRowSpec::DiscountedPrice},
    {"VAT%", "ChkVAT", "CboxVAT", "28", "CboxVATLen", "7", ImportRowSpec::Vat},
    {"MFG date", "ChkMFGdate", "CboxMFGdate", "20", "CboxMFGdateLen", "10", ImportRowSpec::Feluna},
    {"Price mode", "ChkPriceMode", "CboxPriceMode", "39", "CboxPriceModeLen", "1", ImportRowSpec::Feluna},
    {"Sale mode", "ChkSalemode", "CboxSalemode", "40", "CboxSalemodeLen", "1", ImportRowSpec::Feluna},
    {"Min Weight", "ChkMinWeight", "CboxMinWeight", "1", "CboxMinWeightLen", "1", ImportRowSpec::Feluna},
    {"Max Weight", "ChkMaxWeight", "CboxMaxWeight", "1", "CboxMaxWeightLen", "1", ImportRowSpec::Feluna},
    {"MRP", "ChkMRPUnitPrice", "CboxMRPUnitPrice", "1", "CboxMRPUnitPriceLen", "1", ImportRowSpec::Feluna},
    {"Tax type", "ChkTaxtype", "CboxTaxtype", "1", "CboxTaxtypeLen", "1", ImportRowSpec::Feluna},
};

// Translated where the dialog shows them.
const char *const importSeparatorItems[ImportSeparatorCount] = {
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Comma|\",\""),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Tabs|TAB"),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Semicolon|\";\""),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Space|spcace (\" \")"),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "No delimiter"),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Customize"),
    QT_TRANSLATE_NOOP("YxDataImportDialog", "Excel")};

// Takes a snapshot: a later change of the configuration does not reach switches already taken.
ImportRowSwitches ImportRowSwitches::current() {
    ImportRowSwitches sw;
    const YxConfigValues v = YxConfig::programValues();
    sw.pluName2 = v.isUsePluName2;
    sw.chgPrice = v.isShowChgPrice;
    sw.vat = v.isShowVAT;
    // Without a version configuration the discounted price row stays hidden.
    sw.discountedPrice = g_VerContrlConfig && g_VerContrlConfig->isShowDisCountedPrice();
    sw.feluna = isEdition(Edition::feluna, Qt::CaseInsensitive);
    return sw;
}

bool ImportRowSwitches::shows(ImportRowSpec::Shown shown) const {
    switch (shown) {
    case ImportRowSpec::Always:
        return true;
    case ImportRowSpec::PluName2:
        return pluName2;
    case ImportRowSpec::ChgPrice:
        return chgPrice;
    case ImportRowSpec::DiscountedPrice:
        return discountedPrice;
    case ImportRowSpec::Vat:
        return vat;
    case ImportRowSpec::Feluna:
        return feluna;
    }
    // Reached only by a value outside the enumeration, which hides the row. The switch has no
    // default, so compilers that check enumerations can warn when a new condition is not handled.
    return false;
}

// With only chgPrice and vat on, y starts at 461: ChkChgPrice gets 461, ChkVAT gets 489 and y ends
// at 517, so frameHeight is 545 and bottomY is 555. With no optional row they are 489 and 499.
ImportArrangement arrangeImportRows(const ImportRowSwitches &sw) {
    constexpr int step = 28;
    ImportArrangement a;
    // The second name row gets no entry in rowY; when it is shown, the rows below start one step
    // lower, 461 + 28 = 489.
    int y = sw.pluName2 ? 489 : 461;
    // y is shared by all calls, so groups follow each other without a gap and a hidden group takes
    // no room.
    auto place = [&](ImportRowSpec::Shown which) {
        if (!sw.shows(which))
            return;
        for (const ImportRowSpec &row : importRows) {
            if (row.shown == which) {
                a.rowY.insert(QString::fromLatin1(row.checkBox), y);
                y += step;
            }
        }
    };
    // The order of these calls sets the order of the groups on screen; the table decides only
    // within a group, such as the seven Feluna rows, which add 7 * 28 = 196.
    place(ImportRowSpec::ChgPrice);
    place(ImportRowSpec::DiscountedPrice);
    place(ImportRowSpec::Vat);
    place(ImportRowSpec::Feluna);
    // y is now one step past the last placed row. The bottom position lies 10 below the frame
    // height, whatever the number of rows.
    a.frameHeight = y + step;
    a.bottomY = y + 38;
    return a;
}

// Reports one problem at a time, the first in this order; an empty result means the settings may
// be saved. The texts are looked up in the dialog's translation context, since a free function has
// no tr() of its own.
QString importSaveProblem(bool pluNameChecked, bool lfCodeChecked, int separatorIndex,
                          const QString &customSeparator) {
    if (!pluNameChecked)
        return QCoreApplication::translate("YxDataImportDialog", "Plu Name is not NULL");
    if (!lfCodeChecked)
        return QCoreApplication::translate("YxDataImportDialog", "LFCode is not NULL");
    // The custom text counts only when the custom separator is chosen. It is not trimmed here, so
    // a single blank passes as a separator.
    if (separatorIndex == ImportSeparatorCustom && customSeparator.isEmpty())
        return QCoreApplication::translate("YxDataImportDialog", "Custom separator can't be empty");
    return QString();
}
