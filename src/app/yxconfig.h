#pragma once

#include "app/baseconfig.h"

#include <QString>
#include <QStringList>

// Key-name table of SYSTEM.CFG (program-wide constant texts).
// The keys "IsDebug", "CharEncoding", "FunBinFile" and "DecimalDigits" are
// literals of yxconfig.cpp; the other groups below are convenience names for
// groups that other parts of the program keep in SYSTEM.CFG through the
// base accessors.
namespace SysKey {
extern const QString GroupWeightIDSet;    // "WeightIDSet"
extern const QString GroupVKT500;         // "VKT500"
extern const QString GroupVersion;        // "Version"
extern const QString GroupFunction;       // "Function"
extern const QString GroupUserWeightUnit; // "User Weight Unit"
extern const QString GroupSchedule;       // "Schedule"
extern const QString GroupDefault;        // "Default"
extern const QString GroupSetting;        // "Setting"
extern const QString GroupUserTaxset;     // "UserTaxset"
extern const QString GroupLanguage;       // "Language"
extern const QString GroupComm;           // "Comm"
extern const QString GroupChoiceDownLoad; // "ChoiceDownLoad"
extern const QString GroupScaleFont;      // "Scale Font"

extern const QString WorkDir; // "VKT500"
extern const QString Position;
extern const QString ExchangeRate;
extern const QString VKT500Caption;
extern const QString IsDownloadPLU; // "Schedule"
extern const QString DownloadPluTime;
extern const QString IsCycDownloadPLU;
extern const QString CycDownloadPLUInterval;
extern const QString IsUpdatePLU;
extern const QString UpdatePluTime;
extern const QString IsCycUpdatePLU;
extern const QString CycUpdatePLUMin;
extern const QString CycUpdatePLUSec;
extern const QString IsAutoUpdatePLU;
extern const QString IsUpdatePrice;
extern const QString UpdatePriceTime;
extern const QString IsCycUpdatePrice;
extern const QString CycUpdatePriceMin;
extern const QString CycUpdatePriceSec;
extern const QString IsUploadSales;
extern const QString UploadSalesTime;
extern const QString IsCycUploadSales;
extern const QString CycUploadInterval;
extern const QString LockTareFlag; // "Default"
extern const QString isFullCode;
extern const QString IsTicketAlign; // "Function"
extern const QString CertiStatus;
extern const QString IsShowExchangeSet;
extern const QString IsShowSetFun_Copies;
extern const QString IsShowVenderPwdSet;
extern const QString IsLoginPwd;
extern const QString isShowCusHotKeyFun;
extern const QString IsShowTickNo;
extern const QString isShowDiscountLabel;
extern const QString isShowIMInput;
extern const QString IsConfirmMakeFont;
extern const QString isUsePluName2;
extern const QString IsShowVAT;
extern const QString IsNetSendWeight;
extern const QString IsShowChgPrice;
extern const QString IsClearMessage;
extern const QString CompanyID; // "Version"
extern const QString LfcodeLen; // "Setting"
extern const QString Nation;
} // namespace SysKey

// The program-wide cached values of YxConfig (one set for the program).
// Initial state before any load: texts empty, position 2 (priceDecimals 2),
// lfcodeLen 6, all others 0 or false.
struct YxConfigValues {
    // "VKT500"
    QString workDir;
    int position = 2;
    QString exchangeRate;
    QString caption;
    // "Schedule"
    bool isDownloadPLU = false;
    QString downloadPluTime;
    bool isCycDownloadPLU = false;
    int cycDownloadPLUInterval = 0;
    bool isUpdatePLU = false;
    QString updatePluTime;
    bool isCycUpdatePLU = false;
    int cycUpdatePLUMin = 0;
    int cycUpdatePLUSec = 0;
    bool isAutoUpdatePLU = false;
    bool isUpdatePrice = false;
    QString updatePriceTime;
    bool isCycUpdatePrice = false;
    int cycUpdatePriceMin = 0;
    int cycUpdatePriceSec = 0;
    bool isUploadSales = false;
    QString uploadSalesTime;
    bool isCycUploadSales = false;
    int cycUploadInterval = 0;
    // "Default"
    bool lockTareFlag = false;
    bool isFullCode = false;
    // "Function"
    bool isTicketAlign = false;
    int certiStatus = 0;
    bool isShowExchangeSet = false;
    bool isShowSetFun_Copies = false;
    bool isShowVenderPwdSet = false;
    bool isLoginPwd = false;
    bool isShowCusHotKeyFun = false;
    bool isShowTickNo = false;
    bool isShowDiscountLabel = false;
    bool isShowIMInput = false;
    bool isConfirmMakeFont = false;
    bool isUsePluName2 = false;
    bool isShowVAT = false;
    bool isNetSendWeight = false;
    bool isShowChgPrice = false;
    bool isClearMessage = false;
    bool isDebug = false;
    // "Version"
    QString companyID; // upper-cased when loaded
    // "Setting"
    int lfcodeLen = 6;
    QString nation; // upper-cased when loaded
};

// Copy of the key Position (initial 2), set by every load and by setPosition.
// Written on the GUI thread; YxConfig::position() is the locked reader for
// other threads.
extern int priceDecimals;

// Price decimals the program works with (the preferences offer 0 to 3). A
// settings file may hold anything; a value outside is clamped on load, in
// setPosition and wherever prices are formatted, so that a hostile file
// cannot ask for millions of digits.
constexpr int MinPriceDecimals = 0;
constexpr int MaxPriceDecimals = 3;
inline int boundedPriceDecimals(int decimals) {
    return decimals < MinPriceDecimals ? MinPriceDecimals
                                       : (decimals > MaxPriceDecimals ? MaxPriceDecimals : decimals);
}

// The manager's class over SYSTEM.CFG.
//
// Threads: the program-wide cached values are guarded by one read-write lock;
// every getter returns a copy taken under it, and a load replaces the whole
// set at once, so a communication thread never sees a half-written value.
// programValues() gives a consistent snapshot for a job.
class YxConfig : public BaseConfig {
    Q_OBJECT
public:
    // ProgramValues: the constructor loads the program-wide values from this
    // file and reads the weight-unit identifiers.
    // Detached: for short-lived objects over other files (exported function
    // settings, "funsetdef.cfg"): the program-wide values are left alone,
    // load() does nothing, the cached getters and setters read and write
    // this object's own file (setters still write only a changed value).
    enum Mode { ProgramValues, Detached };
    explicit YxConfig(const QString &filePath, QObject *parent = nullptr, Mode mode = ProgramValues);
    ~YxConfig() override;

    Mode mode() const { return m_mode; }
    QString configFilePath() const { return m_filePath; }

    // Rereads every key of the table into the program-wide values.
    void load();
    // Snapshot of the program-wide values (consistent as a whole).
    static YxConfigValues programValues();

    // "VKT500"
    QString workDir() const;
    int position() const;
    void setPosition(int value); // always writes Position and Setting/DecimalDigits
    QString exchangeRate() const;
    void setExchangeRate(const QString &value);
    QString caption() const;
    QString funBinFile() const;               // read from the file at each call
    void setFunBinFile(const QString &value); // always writes

    // "Schedule"
    bool isDownloadPLU() const;
    void setIsDownloadPLU(bool value);
    QString downloadPluTime() const;
    void setDownloadPluTime(const QString &value);
    bool isCycDownloadPLU() const;
    void setIsCycDownloadPLU(bool value);
    int cycDownloadPLUInterval() const;
    void setCycDownloadPLUInterval(int value);
    bool isUpdatePLU() const;
    void setIsUpdatePLU(bool value);
    QString updatePluTime() const;
    void setUpdatePluTime(const QString &value);
    bool isCycUpdatePLU() const;
    void setIsCycUpdatePLU(bool value);
    int cycUpdatePLUMin() const;
    void setCycUpdatePLUMin(int value);
    int cycUpdatePLUSec() const;
    void setCycUpdatePLUSec(int value);
    bool isAutoUpdatePLU() const;
    void setIsAutoUpdatePLU(bool value);
    bool isUpdatePrice() const;
    void setIsUpdatePrice(bool value);
    QString updatePriceTime() const;
    void setUpdatePriceTime(const QString &value);
    bool isCycUpdatePrice() const;
    void setIsCycUpdatePrice(bool value);
    int cycUpdatePriceMin() const;
    void setCycUpdatePriceMin(int value);
    int cycUpdatePriceSec() const;
    void setCycUpdatePriceSec(int value);
    bool isUploadSales() const;
    void setIsUploadSales(bool value);
    QString uploadSalesTime() const;
    void setUploadSalesTime(const QString &value);
    bool isCycUploadSales() const;
    void setIsCycUploadSales(bool value);
    int cycUploadInterval() const;
    void setCycUploadInterval(int value);

    // "Default"
    bool lockTareFlag() const;
    void setLockTareFlag(bool value);
    bool isFullCode() const;
    void setIsFullCode(bool value);

    // "Function"
    bool isTicketAlign() const;
    void setIsTicketAlign(bool value);
    int certiStatus() const;
    void setCertiStatus(int value);
    bool isShowExchangeSet() const;
    bool isShowSetFun_Copies() const;
    bool isShowVenderPwdSet() const;
    bool isLoginPwd() const;
    bool isShowCusHotKeyFun() const;
    bool isShowTickNo() const;
    bool isShowDiscountLabel() const;
    bool isShowIMInput() const;
    bool isConfirmMakeFont() const;
    bool isUsePluName2() const;
    bool isShowVAT() const;
    bool isNetSendWeight() const;
    bool isShowChgPrice() const;
    bool isClearMessage() const;
    bool isDebug() const;
    // Held per object (not program-wide).
    QString charEncoding() const;
    void setCharEncoding(const QString &value);

    // "Version"
    QString companyID() const;
    void setCompanyID(const QString &value); // stored as given; the next load upper-cases

    // "Setting"
    int lfcodeLen() const;
    void setLfcodeLen(int value);
    QString nation() const;

    // "WeightIDSet": writes all 14 entries of userWeightUnitValues (keys "0".."13").
    void writeWeightUnitNames();
    // Same as writeWeightUnitNames (the name the unit value dialog uses).
    void writeWeightUnitValues() { writeWeightUnitNames(); }

    // Removes the key when the group holds it, then flushes in every case.
    bool removeKey(const QString &group, const QString &key);
    // All keys of the group, as spelled in the file.
    QStringList groupKeys(const QString &group) const;

private:
    void readWeightUnitIds();

    const Mode m_mode;
    QString m_filePath;
    QString m_charEncoding;
};

// Program-wide settings object over SYSTEM.CFG: set by the main window's
// constructor, valid until its destructor. nullptr otherwise.
extern YxConfig *g_Config;
