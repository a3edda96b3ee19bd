#pragma once

#include "app/baseconfig.h"

#include <QString>
#include <QVariant>

// Key table of dataimport.CFG (program-wide constant texts).
namespace ImportKey {
extern const QString GroupImportPluSet; // "YXPLU_ImportPluSet"
extern const QString GroupLabelTypeSet; // "LabelTypeSet"
extern const QString edtCustSep;
extern const QString CboxPluSep;
extern const QString ChkHotKey;
extern const QString CboxHotKey;
extern const QString ChkPluName;
extern const QString CboxPluName;
extern const QString ChkLfCode;
extern const QString CboxLfcode;
extern const QString ChkCode;
extern const QString CboxCode;
extern const QString ChkBarCode;
extern const QString CboxBarCode;
extern const QString ChkUnitPrice;
extern const QString CboxUnitPrice;
extern const QString ChkDiv100;
extern const QString ChkDiv1000;
extern const QString ChkWeightUnit;
extern const QString CboxWeightPos;
extern const QString ChkFixWeightUnit;
extern const QString CboxFixWeightUnit;
extern const QString ChkDeptMent;
extern const QString CboxDeptMent;
extern const QString ChkTare;
extern const QString CboxTare;
extern const QString ChkShleftime;
extern const QString CboxShleftime;
extern const QString ChkTolerance;
extern const QString CboxTolerance;
extern const QString ChkPluName2;
extern const QString CboxPluName2;
extern const QString ChkVAT;
extern const QString CboxVAT;
} // namespace ImportKey

// PLU import settings over dataimport.CFG. No cache: every getter
// reads the file anew. The import keys have no setters: the import settings
// dialog writes them with BaseConfig::setValue(ImportKey::GroupImportPluSet, ...).
// GUI thread only.
class DataImportCfg : public BaseConfig {
    Q_OBJECT
public:
    // Loads labelTypeNames (tables.h) from group LabelTypeSet (default: the key).
    explicit DataImportCfg(const QString &filePath, QObject *parent = nullptr);
    ~DataImportCfg() override;

    QString edtCustSep() const;          // ""
    int cboxPluSep() const;              // 0
    bool chkHotKey() const;              // false
    QString cboxHotKey() const;          // "1"
    bool chkPluName() const;             // true
    QString cboxPluName() const;         // "2"
    bool chkLfCode() const;              // true
    QString cboxLfcode() const;          // "3"
    bool chkCode() const;                // true
    QString cboxCode() const;            // "4"
    bool chkBarCode() const;             // false
    QString cboxBarCode() const;         // "5"
    bool chkUnitPrice() const;           // true
    QString cboxUnitPrice() const;       // "6"
    bool chkDiv100() const;              // true
    bool chkDiv1000() const;             // true
    bool chkWeightUnit() const;          // true
    QString cboxWeightPos() const;       // "7"
    bool chkFixWeightUnit() const;       // false
    int cboxFixWeightUnit() const;       // 4
    bool chkDeptMent() const;            // false
    QString cboxDeptMent() const;        // "9"
    bool chkTare() const;                // false
    QString cboxTare() const;            // "10"
    bool chkShleftime() const;           // false
    QString cboxShleftime() const;       // "11"
    bool chkTolerance() const;           // false
    QString cboxTolerance() const;       // "14"
    bool chkPluName2() const;            // false
    QString cboxPluName2() const;        // "15"
    bool chkVAT() const;                 // false
    QString cboxVAT() const;             // "28"
    bool chgPrice() const;               // ChkChgPrice, false
    QString chgPriceColumn() const;      // CboxChgPrice, "29"
    bool chkDiscountedPrice() const;     // true
    QString cboxDiscountedPrice() const; // "20"
    bool chkLabel() const;               // false
    int cboxLabel() const;               // 14
    bool chkPackageWeight() const;       // false
    int cboxPackageWeight() const;       // 11
    bool chkMFGdate() const;             // false
    int cboxMFGdate() const;             // 19
    bool chkPriceMode() const;           // false
    int cboxPriceMode() const;           // 39
    bool chkSalemode() const;            // false
    int cboxSalemode() const;            // 40
    bool chkPackagetype() const;         // false
    int cboxPackagetype() const;         // 41
    bool chkMaxWeight() const;           // false
    int cboxMaxWeight() const;           // 42
    bool chkMinWeight() const;           // false
    int cboxMinWeight() const;           // 43
    bool chkMRPUnitPrice() const;        // false
    int cboxMRPUnitPrice() const;        // 25
    bool chkTaxtype() const;             // false
    int cboxTaxtype() const;             // 26

    // The value the PLU import takes for an absent key of group
    // YXPLU_ImportPluSet (the defaults above; 0 for a field width "Cbox...Len"),
    // invalid for a key it does not read. The settings dialog shows it.
    static QVariant importDefault(const QString &key);

    // Writes all ten labelTypeNames under their labelTypeKeys in LabelTypeSet (no flush).
    void saveLabelTypeNames();
    // Same as saveLabelTypeNames (the name the label-type dialog uses).
    void setLabelTypeName() { saveLabelTypeNames(); }
};

// Program-wide object over dataimport.CFG; nullptr outside the main window's life.
extern DataImportCfg *g_DataImportCfg;
