/*
 * Describes the function settings in one constant table and answers questions about it: which row
 * belongs to a key or an encoding, and which value a setting has by default. A row ties the key to
 * its widget, its value range and its place and encoding in the parameter block. Callers fetch a
 * row through one of the finders, or walk the table with functionSettingKeys and its count, and
 * pass the row on to the default functions. The only value that comes from outside the table is
 * the default unlock password, which is requested from the BaseConfig that the caller supplies.
 * Nothing here changes at run time, so the functions keep no state between calls.
 */
#include "funcset/funcsetkeys.h"

#include "app/baseconfig.h"

// Group and key together name the configuration entry that defaultUnlockPassword asks for. If
// either changes, an entry stored under the present names is no longer found.
const char *const kDefaultUnlockPasswordGroup = "Security";
const char *const kDefaultUnlockPasswordKey = "DefaultUnlockPassword";
// Passed to getString as the fallback for that entry. It is text and not a number, because
// password settings are handled as strings, in which leading zeros count.
const char *const kShippedUnlockPassword = "6284";
const char *const kUseMessage2FunctionKey = "isUseMessage2";

namespace {

using K = FunctionKeyKind;
using P = ParamEncoding;

// {key, widget, kind, dialog default, minimum, maximum, block offset, encoding,
//  codec default, true byte or mask, false byte}
const FunctionSettingKey kKeys[] = {
    // Page "Basic setting1"
    {"Paper type", "CboxPaperType", K::Combo, 0, 0, 4, 11, P::Byte, 0, 0, 0},
    {"Date format", "cboxDateFmt", K::Combo, 1, 0, 2, 12, P::Byte, 0, 0, 0},
    {"Label type", "CboxDefaultLabel", K::Combo, 6, 0, 9, 10, P::Byte, 6, 0, 0},
    {"Decimal position", "CboxDecimalDigits", K::Combo, 2, 0, 3, 17, P::Byte, 2, 0, 0},
    {"Package torlance", "spinBoxPacktolance", K::Spin, 5, 1, 20, 5, P::Byte, 5, 0, 0},
    {"Year format", "CboxYearfmt", K::Combo, 0, 0, 1, 37, P::Byte, 0, 0, 0},
    {"Barcode type", "spinBoxBarType", K::Spin, 0, 0, 110, 26, P::Byte, 0, 0, 0},
    {"Total price precision", "CboxTotalPricePrecision", K::Combo, 2, 0, 6, 25, P::Byte, 2, 0, 0},
    {"Rounding", "spinboxRounding", K::Spin, 5, 0, 20, 36, P::Byte, 5, 0, 0},
    {"18-Barcode", "CboxBarPrintMethod", K::Combo, 2, 0, 7, 48, P::Byte, 0, 0, 0},
    {"Message1", "spinboxMessage1", K::Spin, 0, 0, 197, 46, P::Byte, 0, 0, 0},
    {"Message2", "spinboxMessage2", K::Spin, 0, 0, 197, 47, P::Byte, 0, 0, 0},
    {"Number of copies", "spinboxCopies", K::Spin, 0, 0, 100, 110, P::Byte, 0, 0, 0},
    {"Display darkness", "CboxHardWareOption", K::Combo, 2, 0, 7, 60, P::Byte, 0, 0, 0},
    {"LcdBackGround", "spinboxBrightLevel", K::Spin, 0, 0, 4, 100, P::Byte, 0, 0, 0},
    {"Allow print zero weight", "CboxAllowPrintZeroWeight", K::Combo, 1, 0, 2, 81, P::Byte, 0, 0, 0},
    {"Sleep Times", "spinboxSleepTimes", K::Spin, 0, 0, 200, 109, P::Byte, 0, 0, 0},
    {"Tick Align", "CboxTicketAlign", K::Combo, 0, 0, 2, 111, P::Byte, 0, 0, 0},
    {"Enable LabelType", "ChkEnabledLabeltype", K::Check, 0, 0, 1, 105, P::BitNumber, 0, 0xF0, 0},
    {"Enable BarCodeType", "ChkBarcodeType", K::Check, 0, 0, 1, 105, P::BitNumber, 0, 0x01, 0},
    {"All PLU Barcode Type", "SpinboxWeightBarType", K::Spin, 0, 0, 110, 93, P::Byte, 0, 0, 0},
    {"All PCS BarCodeType", "spinBoxPcsBarType", K::Spin, 0, 0, 110, 106, P::Byte, 0, 0, 0},
    {"freepluDepNo", "spinBoxfreepluDeptNo", K::Spin, 0, 0, 99, 155, P::Byte, 0, 0, 0},
    {"freepluBarType", "spinBoxfreepluBarType", K::Spin, 0, 0, 110, 156, P::Byte, 0, 0, 0},
    {"BarDecimalDigits", "CboxBarDecimalDigits", K::Combo, 2, 0, 2, 131, P::Byte, 2, 0, 0},
    {"EnableDiscount LabelType", "ChkEnableDiscount", K::Check, 0, 0, 1, 105, P::BitNumber, 0, 0x04, 0},
    {"PrnBeforeDiscountType", "CboxBeforeDisUnitPrice", K::Combo, 0, 0, 3, 149, P::Byte, 0, 0, 0},
    {"LfcodePRNLen", "spinboxLfcodePrnLen", K::Spin, 6, 1, 10, 133, P::Byte, 6, 0, 0},
    {"Qrcode_Option_PCSorWEIGHT", "CboxQrcodeOpPCSWeight", K::Combo, 0, 0, 1, 145, P::Byte, 0, 0, 0},
    {"Sale date adjust", "spinboxSaleDataAdjust", K::Spin, 0, 0, 255, 74, P::Byte, 0, 0, 0},
    {"freepluPCSDeptNo", "spinBoxfreepluPCSDeptNo", K::Spin, 0, 0, 99, 157, P::Byte, 0, 0, 0},
    {"VoiceSwitch", "ChkVoiceSwitch", K::Check, 1, 0, 1, 153, P::InvertedFlag, 1, 0, 0},
    {"VolumeSet", "spinboxVolumeSet", K::Spin, 30, 0, 30, 154, P::Byte, 1, 0, 0},
    // Page "Basic setting2"
    {"Print weight unit of unit price", "ChkPrintWeightUnitPrice", K::Check, 1, 0, 1, 13, P::Flag, 1, 0, 0},
    {"Print Background", "ChkPrintBackground", K::Check, 1, 0, 1, 7, P::InvertedFlag, 1, 0, 0},
    {"Print rebate mark", "ChkPrintRebateMark", K::Check, 0, 0, 1, 40, P::InvertedFlag, 0, 0, 0},
    {"Use extended hotkey", "ChkUseExtHotkey", K::Check, 1, 0, 1, 39, P::Flag, 0, 0, 0},
    {"Print quantity", "ChkPrintQuantity", K::Check, 0, 0, 1, 45, P::Flag, 0, 0, 0},
    {"Print Time", "ChkPrintTime", K::Check, 0, 0, 1, 35, P::Flag, 0, 0, 0},
    {"Auto Name Width", "ChkAutoAdjustPluName", K::Check, 0, 0, 1, 59, P::InvertedFlag, 1, 0, 0},
    {"Print weight unit of weight", "ChkPrintWeightUnit", K::Check, 1, 0, 1, 14, P::Flag, 1, 0, 0},
    {"Lock price", "ChkLockPrice", K::Check, 0, 0, 1, 64, P::Flag, 1, 0, 0},
    {"Use original price", "ChkUseOriginalPriceInBar", K::Check, 0, 0, 1, 44, P::Flag, 0, 0, 0},
    {"Use new shelf mode", "ChkNewShelftime", K::Check, 0, 0, 1, 62, P::Flag, 0, 0, 0},
    {"Anti-wind", "ChkAntiwind", K::Check, 1, 0, 1, 53, P::InvertedFlag, 1, 0, 0},
    {"Use Message2", "ChkMessage2", K::Check, 0, 0, 1, 83, P::Flag, 0, 0, 0},
    {"Total price discount", "ChkTotalPriceDiscount", K::Check, 0, 0, 1, 61, P::Flag, 0, 0, 0},
    {"Prohibit printing EAN-13 code", "ChkNoPrintEan13bar", K::Check, 0, 0, 1, 94, P::Flag, 0, 0, 0},
    {"Non print after enter price", "ChkNoPrintAfterPriceChange", K::Check, 0, 0, 1, 95, P::Flag, 0, 0, 0},
    {"Use Ext Shelf Time", "ChkUseExtendedShelftime", K::Check, 0, 0, 1, 73, P::Flag, 1, 0, 0},
    {"Power on PaperCoverPrn", "ChkPaperPickingDetect", K::Check, 1, 0, 1, 98, P::TwoValueFlag, 1, 0x01,
     0x55},
    {"Allow zero price Rejigger", "ChkAllowPrintZeroPrice", K::Check, 1, 0, 1, 90, P::InvertedFlagUnlessOne,
     1, 0, 0},
    {"DispUnitItem", "ChkDispUnitItem", K::Check, 0, 0, 1, 99, P::Flag, 1, 0, 0},
    {"Power on Auto Print", "ChkAutoPrintDefault", K::Check, 0, 0, 1, 97, P::TwoValueFlag, 0, 0x00, 0xAA},
    {"Long Press ChangePrice", "ChkChangePrice", K::Check, 0, 0, 1, 101, P::Flag, 1, 0, 0},
    {"SyncPrintUnitPrice", "ChkSyncPrintUnitPrice", K::Check, 0, 0, 1, -1, P::None, 0, 0, 0},
    {"ChkSYS_66_12", "ChkSYS_66_12", K::Check, 0, 0, 1, 102, P::Bit, 0, 0x02, 0},
    {"ChkSYS_66_34", "ChkSYS_66_34", K::Check, 0, 0, 1, 102, P::Bit, 0, 0x08, 0},
    {"ChkSYS_66_56", "ChkSYS_66_56", K::Check, 0, 0, 1, 102, P::Bit, 0, 0x20, 0},
    {"ChkSYS_66_78", "ChkSYS_66_78", K::Check, 0, 0, 1, 102, P::Bit, 0, 0x80, 0},
    {"Update time", "ChkUpdatePCTime", K::Check, 1, 0, 1, 52, P::InvertedFlag, 1, 0, 0},
    {"ChkSYS_67_12", "ChkSYS_67_12", K::Check, 0, 0, 1, 103, P::Bit, 0, 0x02, 0},
    {"ChkSYS_67_34", "ChkSYS_67_34", K::Check, 0, 0, 1, 103, P::Bit, 0, 0x08, 0},
    {"No gap label", "ChkNoGapLabel", K::Check, 0, 0, 1, -1, P::None, 0, 0, 0},
    {"ChkSYS_67_56", "ChkSYS_67_56", K::Check, 0, 0, 1, 103, P::Bit, 0, 0x20, 0},
    {"ChkSYS_67_78", "ChkSYS_67_78", K::Check, 0, 0, 1, 103, P::Bit, 0, 0x80, 0},
    {"ChkSYS_68_12", "ChkSYS_68_12", K::Check, 0, 0, 1, 104, P::Bit, 0, 0x02, 0},
    {"ChkSYS_68_34", "ChkSYS_68_34", K::Check, 0, 0, 1, 104, P::Bit, 0, 0x08, 0},
    {"ChkSYS_68_78", "ChkSYS_68_78", K::Check, 0, 0, 1, 104, P::Bit, 0, 0x80, 0},
    {"ChkSYS_68_56", "ChkSYS_68_56", K::Check, 0, 0, 1, 104, P::Bit, 0, 0x20, 0},
    {"IsNoRound", "ChkNoRound", K::Check, 0, 0, 1, 144, P::Flag, 0, 0, 0},
    {"ZeroWeightCheck", "ChkZeroCheck", K::Check, 0, 0, 1, 117, P::FlagNumber, 0, 0, 0},
    {"NetSendWeightCheck", "ChkNetSendWeight", K::Check, 0, 0, 1, 137, P::FlagNumber, 0, 0, 0},
    {"FloatingClerk", "ChkFloatingClerk", K::Check, 0, 0, 1, 135, P::Flag, 0, 0, 0},
    {"PrintOriginalPrice", "ChkPrnOriginalPrice", K::Check, 0, 0, 1, 134, P::Flag, 0, 0, 0},
    {"Rebate to 23 department", "ChkboxDiscountPluToDept", K::Check, 0, 0, 1, 66, P::Flag, 0, 0, 0},
    // Page "Advanced function"
    {"Print speed", "spinboxPrintSpeed", K::Spin, 0, 0, 7, 38, P::Byte, 0, 0, 0},
    {"Back step", "spinBoxExitPaper", K::Spin, 0, 0, 96, 63, P::Byte, 0, 0, 0},
    {"Align", "spinBoxAlignPaper", K::Spin, 0, -8, 8, 9, P::Offset9, -2, 0, 0},
    {"Print direction", "CboxPrintDirection", K::Combo, 0, 0, 3, 50, P::Byte, 0, 0, 0},
    {"Account type", "CboxAccountType", K::Combo, 0, 0, 2, 49, P::Byte, 0, 0, 0},
    {"Horizontal offset", "spinBoxHoriOffset", K::Spin, 0, 0, 16, 51, P::Byte, 0, 0, 0},
    {"Heat time", "spinboxPrintingDensity", K::Spin, -6, -8, -4, 6, P::Offset9, -6, 0, 0},
    // Page "Custom barcode"
    {"Barcode99", "edtBar99", K::Edit, 0, 0, 31, 75, P::BarcodeFormat, 0, 0, 0},
    {"weightDecimals99", "spinBox99", K::Spin, 0, 0, 3, 75, P::BarcodeDecimals, 0, 0, 0},
    {"Barcode101", "edtBar101", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals101", "spinBox101", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode102", "edtBar102", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals102", "spinBox102", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode103", "edtBar103", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals103", "spinBox103", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode104", "edtBar104", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals104", "spinBox104", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode105", "edtBar105", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals105", "spinBox105", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode106", "edtBar106", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals106", "spinBox106", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode107", "edtBar107", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals107", "spinBox107", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode108", "edtBar108", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals108", "spinBox108", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode109", "edtBar109", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals109", "spinBox109", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode110", "edtBar110", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals110", "spinBox110", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode111", "edtBar111", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals111", "spinBox111", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode112", "edtBar112", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals112", "spinBox112", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode113", "edtBar113", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals113", "spinBox113", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode114", "edtBar114", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals114", "spinBox114", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode115", "edtBar115", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals115", "spinBox115", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode116", "edtBar116", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals116", "spinBox116", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode117", "edtBar117", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals117", "spinBox117", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    {"Barcode118", "edtBar118", K::Edit, 0, 0, 50, -1, P::None, 0, 0, 0},
    {"weightDecimals118", "spinBox118", K::Spin, 0, 0, 3, -1, P::None, 0, 0, 0},
    // Page "Security"
    {"Lock system function", "chkLockSystem", K::Check, 0, 0, 1, 21, P::Flag, 0, 0, 0},
    {"UnLock system password", "edtLockSystemPwd", K::Edit, 0, 0, 4, 27, P::Password, 0, 0, 0},
    {"Lock account function", "ChkLockAccount", K::Check, 0, 0, 1, 22, P::Flag, 0, 0, 0},
    {"UnLock account password", "edtLockAccount", K::Edit, 0, 0, 4, 29, P::Password, 0, 0, 0},
    {"Lock PLU edit function", "ChkLockPLU", K::Check, 0, 0, 1, 24, P::Flag, 0, 0, 0},
    {"UnLock PLU edit password", "edtLockPlU", K::Edit, 0, 0, 4, 33, P::Password, 0, 0, 0},
    {"Lock discount function", "ChkLockDiscount", K::Check, 0, 0, 1, 23, P::Flag, 0, 0, 0},
    {"UnLock discount password", "edtLockDiscount", K::Edit, 0, 0, 4, 31, P::Password, 0, 0, 0},
    {"Lock change price function", "ChkLockChangePrice", K::Check, 0, 0, 1, 41, P::Flag, 0, 0, 0},
    {"UnLock change price password", "edtLockChangePrice", K::Edit, 0, 0, 4, 42, P::Password, 0, 0, 0},
    {"Lock tare function", "ChkLockTare", K::Check, 0, 0, 1, 54, P::LockTareFunction, 0, 0, 0},
    {"UnLock tare password", "edtLockTare", K::Edit, 0, 0, 4, 55, P::Password, 0, 0, 0},
    {"Only PluKey can be used", "ChkOnlyPLUKey", K::Check, 0, 0, 1, 8, P::Flag, 0, 0, 0},
    // Computed keys (written from widgets without a key) and keys no widget edits
    {"Weight unit flag", "ChkWeight", K::Computed, 1033, 0, 8191, 15, P::WeightUnitMask, 1033, 0, 0},
    {"All weight LabelType", "CboxWeightLabeltype", K::Computed, 0, 0, 0, 107, P::LabelTypeCode, 0, 0, 0},
    {"All PCS LabelType", "CboxPCSLabeltype", K::Computed, 0, 0, 0, 108, P::LabelTypeCode, 0, 0, 0},
    {"All Discount labeltype", "CboxAllDiscountLabel", K::Computed, 0, 0, 0, 115, P::LabelTypeCode, 0, 0, 0},
    {"AD value", "", K::Internal, 16000, 0, 65535, 18, P::Word16, 16000, 0, 0},
    {"Adjust AD value", "", K::Internal, 0, 0, 255, 20, P::Byte, 0, 0, 0},
    {"Server IP", "", K::Internal, 0, 0, 0, 67, P::ServerIp, 0, 0, 0},
};

// Taken from the array itself, so adding or removing a row needs no second change. Block offsets
// are no substitute for a row's identity: 102 to 105 are each shared by several check boxes, told
// apart by masks that do not overlap, and offset 75 belongs to both Barcode99 and
// weightDecimals99.
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

} // namespace

// Returns the first row of a static array that lives as long as the program, so the caller must
// not free it. The array has no closing entry; a loop has to stop at functionSettingKeyCount().
const FunctionSettingKey *functionSettingKeys() {
    return kKeys;
}

int functionSettingKeyCount() {
    return kKeyCount;
}

// Goes through the rows in order and ignores case, so "paper type" finds "Paper type". Blanks and
// punctuation must match exactly. The result points into the table and stays valid; an unknown or
// empty key gives nullptr, which the caller has to test before using the row.
const FunctionSettingKey *findFunctionSettingKey(const QString &key) {
    for (const FunctionSettingKey &row : kKeys) {
        if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// Meant for encodings that stand in a single row, such as WeightUnitMask, Word16 or ServerIp,
// where the encoding identifies the setting without its key text. For a shared encoding the first
// row in table order is returned: Byte gives "Paper type" and Password gives "UnLock system
// password". Reordering the table can therefore change the answer. An encoding that no row uses
// gives nullptr.
const FunctionSettingKey *findFunctionSettingKey(ParamEncoding encoding) {
    for (const FunctionSettingKey &row : kKeys) {
        if (row.encoding == encoding)
            return &row;
    }
    return nullptr;
}

// Asks the configuration on each call and keeps no copy. The password rows of the table have no
// default of their own; functionSettingDefault sends them all here, so they share one value.
QString defaultUnlockPassword(const BaseConfig &config) {
    return config.getString(QLatin1String(kDefaultUnlockPasswordGroup),
                            QLatin1String(kDefaultUnlockPasswordKey), QLatin1String(kShippedUnlockPassword));
}

// A row holds two defaults, and this picks the one that counts. Settings carried in the parameter
// block use codecDefault, the others use defaultValue. The two can differ: "VolumeSet" has 30 for
// the dialog and 1 for the block and gives 1 here, and "Align" gives -2 instead of 0.
int functionSettingDefaultValue(const FunctionSettingKey &row) {
    // Rows outside the block have offset -1 together with the encoding None, and either one is
    // enough to exclude them. The server address does have an offset but is excluded as well,
    // because its default is a text that functionSettingDefault supplies and not a number.
    const bool carried = row.blockOffset >= 0 && row.encoding != ParamEncoding::None &&
                         row.encoding != ParamEncoding::ServerIp;
    return carried ? row.codecDefault : row.defaultValue;
}

// The type inside the QVariant depends on the row: bool for check boxes, a string for line edits,
// label type codes and the server address, and int for the rest. Code that reads or compares the
// result has to expect the type that goes with the row's kind.
QVariant functionSettingDefault(const FunctionSettingKey &row, const BaseConfig &config) {
    // Worked out before the kind is known; the branches that return text do not use it.
    const int value = functionSettingDefaultValue(row);
    switch (row.kind) {
    case FunctionKeyKind::Check:
        // The default is the logical state of the box, not the byte in the block. "Anti-wind" has
        // an inverted encoding and a default of 1, and still gives true here. "Lock price" also
        // gives true, since its codecDefault of 1 takes precedence over the 0 for the dialog.
        return value != 0;
    case FunctionKeyKind::Edit:
        // Line edits are either passwords or barcode formats. A format starts out empty, which
        // means that no custom barcode is defined.
        return row.encoding == ParamEncoding::Password ? defaultUnlockPassword(config) : QString();
    case FunctionKeyKind::Computed:
        // Both branches are wrapped in QVariant because a conditional expression needs one common
        // type, and a string and an int have none. The three label type rows give an empty text;
        // "Weight unit flag" gives 1033, which is 0x409 with bits 0, 3 and 10 set.
        return row.encoding == ParamEncoding::LabelTypeCode ? QVariant(QString()) : QVariant(value);
    case FunctionKeyKind::Internal:
        // The server address is the one internal row with a text value. The other two give
        // numbers: 16000 for "AD value" and 0 for "Adjust AD value".
        if (row.encoding == ParamEncoding::ServerIp)
            return QString();
        return value;
    case FunctionKeyKind::Combo:
    case FunctionKeyKind::Spin:
        // Leaves the switch for the plain return below. As there is no default label, a compiler
        // that checks switches over enumerations can point out a new kind that has no case here.
        break;
    }
    // The number is returned as it stands in the table; minimum and maximum are not applied, so a
    // default entered in a row must itself lie within the row's range. "Heat time" gives -6, which
    // lies between its limits -8 and -4.
    return value;
}
