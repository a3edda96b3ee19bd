#include "dataimportcfg.h"

#include "tables.h"

namespace ImportKey {
const QString GroupImportPluSet = QStringLiteral("YXPLU_ImportPluSet");
const QString GroupLabelTypeSet = QStringLiteral("LabelTypeSet");
const QString edtCustSep = QStringLiteral("edtCustSep");
const QString CboxPluSep = QStringLiteral("CboxPluSep");
const QString ChkHotKey = QStringLiteral("ChkHotKey");
const QString CboxHotKey = QStringLiteral("CboxHotKey");
const QString ChkPluName = QStringLiteral("ChkPluName");
const QString CboxPluName = QStringLiteral("CboxPluName");
const QString ChkLfCode = QStringLiteral("ChkLfCode");
const QString CboxLfcode = QStringLiteral("CboxLfcode");
const QString ChkCode = QStringLiteral("ChkCode");
const QString CboxCode = QStringLiteral("CboxCode");
const QString ChkBarCode = QStringLiteral("ChkBarCode");
const QString CboxBarCode = QStringLiteral("CboxBarCode");
const QString ChkUnitPrice = QStringLiteral("ChkUnitPrice");
const QString CboxUnitPrice = QStringLiteral("CboxUnitPrice");
const QString ChkDiv100 = QStringLiteral("ChkDiv100");
const QString ChkDiv1000 = QStringLiteral("ChkDiv1000");
const QString ChkWeightUnit = QStringLiteral("ChkWeightUnit");
const QString CboxWeightPos = QStringLiteral("CboxWeightPos");
const QString ChkFixWeightUnit = QStringLiteral("ChkFixWeightUnit");
const QString CboxFixWeightUnit = QStringLiteral("CboxFixWeightUnit");
const QString ChkDeptMent = QStringLiteral("ChkDeptMent");
const QString CboxDeptMent = QStringLiteral("CboxDeptMent");
const QString ChkTare = QStringLiteral("ChkTare");
const QString CboxTare = QStringLiteral("CboxTare");
const QString ChkShleftime = QStringLiteral("ChkShleftime");
const QString CboxShleftime = QStringLiteral("CboxShleftime");
const QString ChkTolerance = QStringLiteral("ChkTolerance");
const QString CboxTolerance = QStringLiteral("CboxTolerance");
const QString ChkPluName2 = QStringLiteral("ChkPluName2");
const QString CboxPluName2 = QStringLiteral("CboxPluName2");
const QString ChkVAT = QStringLiteral("ChkVAT");
const QString CboxVAT = QStringLiteral("CboxVAT");
} // namespace ImportKey

DataImportCfg *g_DataImportCfg = nullptr;

DataImportCfg::DataImportCfg(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // as every settings class: the parent is not passed on
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = getString(ImportKey::GroupLabelTypeSet, labelTypeKeys[i], labelTypeKeys[i]);
}

DataImportCfg::~DataImportCfg() {
    if (g_DataImportCfg == this)
        g_DataImportCfg = nullptr;
}

void DataImportCfg::saveLabelTypeNames() {
    for (int i = 0; i < LabelTypeCount; ++i)
        setValue(ImportKey::GroupLabelTypeSet, labelTypeKeys[i], labelTypeNames[i]);
}

#define IMPORT_BOOL(getter, key, def)                                                                        \
    bool DataImportCfg::getter() const {                                                                     \
        return getBool(ImportKey::GroupImportPluSet, key, def);                                              \
    }
#define IMPORT_TEXT(getter, key, def)                                                                        \
    QString DataImportCfg::getter() const {                                                                  \
        return getString(ImportKey::GroupImportPluSet, key, QStringLiteral(def));                            \
    }
#define IMPORT_INT(getter, key, def)                                                                         \
    int DataImportCfg::getter() const {                                                                      \
        return getInt(ImportKey::GroupImportPluSet, key, def);                                               \
    }

IMPORT_TEXT(edtCustSep, ImportKey::edtCustSep, "")
IMPORT_INT(cboxPluSep, ImportKey::CboxPluSep, 0)
IMPORT_BOOL(chkHotKey, ImportKey::ChkHotKey, false)
IMPORT_TEXT(cboxHotKey, ImportKey::CboxHotKey, "1")
IMPORT_BOOL(chkPluName, ImportKey::ChkPluName, true)
IMPORT_TEXT(cboxPluName, ImportKey::CboxPluName, "2")
IMPORT_BOOL(chkLfCode, ImportKey::ChkLfCode, true)
IMPORT_TEXT(cboxLfcode, ImportKey::CboxLfcode, "3")
IMPORT_BOOL(chkCode, ImportKey::ChkCode, true)
IMPORT_TEXT(cboxCode, ImportKey::CboxCode, "4")
IMPORT_BOOL(chkBarCode, ImportKey::ChkBarCode, false)
IMPORT_TEXT(cboxBarCode, ImportKey::CboxBarCode, "5")
IMPORT_BOOL(chkUnitPrice, ImportKey::ChkUnitPrice, true)
IMPORT_TEXT(cboxUnitPrice, ImportKey::CboxUnitPrice, "6")
IMPORT_BOOL(chkDiv100, ImportKey::ChkDiv100, true)
IMPORT_BOOL(chkDiv1000, ImportKey::ChkDiv1000, true)
IMPORT_BOOL(chkWeightUnit, ImportKey::ChkWeightUnit, true)
IMPORT_TEXT(cboxWeightPos, ImportKey::CboxWeightPos, "7")
IMPORT_BOOL(chkFixWeightUnit, ImportKey::ChkFixWeightUnit, false)
IMPORT_INT(cboxFixWeightUnit, ImportKey::CboxFixWeightUnit, 4)
IMPORT_BOOL(chkDeptMent, ImportKey::ChkDeptMent, false)
IMPORT_TEXT(cboxDeptMent, ImportKey::CboxDeptMent, "9")
IMPORT_BOOL(chkTare, ImportKey::ChkTare, false)
IMPORT_TEXT(cboxTare, ImportKey::CboxTare, "10")
IMPORT_BOOL(chkShleftime, ImportKey::ChkShleftime, false)
IMPORT_TEXT(cboxShleftime, ImportKey::CboxShleftime, "11")
IMPORT_BOOL(chkTolerance, ImportKey::ChkTolerance, false)
IMPORT_TEXT(cboxTolerance, ImportKey::CboxTolerance, "14")
IMPORT_BOOL(chkPluName2, ImportKey::ChkPluName2, false)
IMPORT_TEXT(cboxPluName2, ImportKey::CboxPluName2, "15")
IMPORT_BOOL(chkVAT, ImportKey::ChkVAT, false)
IMPORT_TEXT(cboxVAT, ImportKey::CboxVAT, "28")
IMPORT_BOOL(chgPrice, QStringLiteral("ChkChgPrice"), false)
IMPORT_TEXT(chgPriceColumn, QStringLiteral("CboxChgPrice"), "29")
IMPORT_BOOL(chkDiscountedPrice, QStringLiteral("ChkDiscountedPrice"), true)
IMPORT_TEXT(cboxDiscountedPrice, QStringLiteral("CboxDiscountedPrice"), "20")
IMPORT_BOOL(chkLabel, QStringLiteral("ChkLabel"), false)
IMPORT_INT(cboxLabel, QStringLiteral("CboxLabel"), 14)
IMPORT_BOOL(chkPackageWeight, QStringLiteral("ChkPackageWeight"), false)
IMPORT_INT(cboxPackageWeight, QStringLiteral("CboxPackageWeight"), 11)
IMPORT_BOOL(chkMFGdate, QStringLiteral("ChkMFGdate"), false)
IMPORT_INT(cboxMFGdate, QStringLiteral("CboxMFGdate"), 19)
IMPORT_BOOL(chkPriceMode, QStringLiteral("ChkPriceMode"), false)
IMPORT_INT(cboxPriceMode, QStringLiteral("CboxPriceMode"), 39)
IMPORT_BOOL(chkSalemode, QStringLiteral("ChkSalemode"), false)
IMPORT_INT(cboxSalemode, QStringLiteral("CboxSalemode"), 40)
IMPORT_BOOL(chkPackagetype, QStringLiteral("ChkPackagetype"), false)
IMPORT_INT(cboxPackagetype, QStringLiteral("CboxPackagetype"), 41)
IMPORT_BOOL(chkMaxWeight, QStringLiteral("ChkMaxWeight"), false)
IMPORT_INT(cboxMaxWeight, QStringLiteral("CboxMaxWeight"), 42)
IMPORT_BOOL(chkMinWeight, QStringLiteral("ChkMinWeight"), false)
IMPORT_INT(cboxMinWeight, QStringLiteral("CboxMinWeight"), 43)
IMPORT_BOOL(chkMRPUnitPrice, QStringLiteral("ChkMRPUnitPrice"), false)
IMPORT_INT(cboxMRPUnitPrice, QStringLiteral("CboxMRPUnitPrice"), 25)
IMPORT_BOOL(chkTaxtype, QStringLiteral("ChkTaxtype"), false)
IMPORT_INT(cboxTaxtype, QStringLiteral("CboxTaxtype"), 26)
