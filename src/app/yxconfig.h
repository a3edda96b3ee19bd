#pragma once

#include "baseconfig.h"
#include "settingrow.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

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

// The cached keys of SYSTEM.CFG, one row each, in load order:
// X(type, member, group, key, default, minimum, maximum, flags)
// - member: the getter of YxConfig and the field of YxConfigValues;
// - group, key: names of the key-name table below (the key's text is its name);
// - default: what an absent key reads as, and the value before any load;
// - minimum, maximum: integers only, the values the program offers (the
//   preferences' spin boxes); AnyInt where the program sets no bound;
// - flags: Upper = upper-cased when loaded, Clamped = brought into the range
//   when loaded (SettingKey).
// The cycle lengths default to the shortest the preferences offer, so that
// the preferences show what the scheduler uses and OK changes nothing.
// A new setting is a new row here; what reads it uses the getter or the
// field, which exist only for a row.
#define YX_SYSTEM_SETTINGS(X)                                                                                \
    X(QString, workDir, GroupVKT500, WorkDir, "", 0, 0, NoFlag)                                              \
    X(int, position, GroupVKT500, Position, 2, MinPriceDecimals, MaxPriceDecimals, Clamped)                  \
    X(QString, exchangeRate, GroupVKT500, ExchangeRate, "0", 0, 0, NoFlag)                                   \
    X(QString, caption, GroupVKT500, VKT500Caption, "VKT500", 0, 0, NoFlag)                                  \
    X(bool, isDownloadPLU, GroupSchedule, IsDownloadPLU, false, 0, 0, NoFlag)                                \
    X(QString, downloadPluTime, GroupSchedule, DownloadPluTime, "00:00", 0, 0, NoFlag)                       \
    X(bool, isCycDownloadPLU, GroupSchedule, IsCycDownloadPLU, false, 0, 0, NoFlag)                          \
    X(int, cycDownloadPLUInterval, GroupSchedule, CycDownloadPLUInterval, 240, 5, 480, NoFlag)               \
    X(bool, isUpdatePLU, GroupSchedule, IsUpdatePLU, false, 0, 0, NoFlag)                                    \
    X(QString, updatePluTime, GroupSchedule, UpdatePluTime, "00:00", 0, 0, NoFlag)                           \
    X(bool, isCycUpdatePLU, GroupSchedule, IsCycUpdatePLU, false, 0, 0, NoFlag)                              \
    X(int, cycUpdatePLUMin, GroupSchedule, CycUpdatePLUMin, 1, 1, 480, NoFlag)                               \
    X(int, cycUpdatePLUSec, GroupSchedule, CycUpdatePLUSec, 0, 0, 59, NoFlag)                                \
    X(bool, isAutoUpdatePLU, GroupSchedule, IsAutoUpdatePLU, false, 0, 0, NoFlag)                            \
    X(bool, isUpdatePrice, GroupSchedule, IsUpdatePrice, false, 0, 0, NoFlag)                                \
    X(QString, updatePriceTime, GroupSchedule, UpdatePriceTime, "00:00", 0, 0, NoFlag)                       \
    X(bool, isCycUpdatePrice, GroupSchedule, IsCycUpdatePrice, false, 0, 0, NoFlag)                          \
    X(int, cycUpdatePriceMin, GroupSchedule, CycUpdatePriceMin, 1, 1, 480, NoFlag)                           \
    X(int, cycUpdatePriceSec, GroupSchedule, CycUpdatePriceSec, 0, 0, 59, NoFlag)                            \
    X(bool, isUploadSales, GroupSchedule, IsUploadSales, false, 0, 0, NoFlag)                                \
    X(QString, uploadSalesTime, GroupSchedule, UploadSalesTime, "00:00", 0, 0, NoFlag)                       \
    X(bool, isCycUploadSales, GroupSchedule, IsCycUploadSales, false, 0, 0, NoFlag)                          \
    X(int, cycUploadInterval, GroupSchedule, CycUploadInterval, 15, 15, 480, NoFlag)                         \
    X(bool, lockTareFlag, GroupDefault, LockTareFlag, false, 0, 0, NoFlag)                                   \
    X(bool, isFullCode, GroupDefault, isFullCode, false, 0, 0, NoFlag)                                       \
    X(bool, isTicketAlign, GroupFunction, IsTicketAlign, false, 0, 0, NoFlag)                                \
    X(int, certiStatus, GroupFunction, CertiStatus, 0, AnyInt, AnyInt, NoFlag)                               \
    X(bool, isShowExchangeSet, GroupFunction, IsShowExchangeSet, false, 0, 0, NoFlag)                        \
    X(bool, isShowSetFun_Copies, GroupFunction, IsShowSetFun_Copies, true, 0, 0, NoFlag)                     \
    X(bool, isShowVenderPwdSet, GroupFunction, IsShowVenderPwdSet, false, 0, 0, NoFlag)                      \
    X(bool, isLoginPwd, GroupFunction, IsLoginPwd, false, 0, 0, NoFlag)                                      \
    X(bool, isShowCusHotKeyFun, GroupFunction, isShowCusHotKeyFun, false, 0, 0, NoFlag)                      \
    X(bool, isShowTickNo, GroupFunction, IsShowTickNo, false, 0, 0, NoFlag)                                  \
    X(bool, isShowDiscountLabel, GroupFunction, isShowDiscountLabel, false, 0, 0, NoFlag)                    \
    X(bool, isShowIMInput, GroupFunction, isShowIMInput, false, 0, 0, NoFlag)                                \
    X(bool, isConfirmMakeFont, GroupFunction, IsConfirmMakeFont, true, 0, 0, NoFlag)                         \
    X(bool, isUsePluName2, GroupFunction, isUsePluName2, false, 0, 0, NoFlag)                                \
    X(bool, isShowVAT, GroupFunction, IsShowVAT, false, 0, 0, NoFlag)                                        \
    X(bool, isNetSendWeight, GroupFunction, IsNetSendWeight, false, 0, 0, NoFlag)                            \
    X(bool, isShowChgPrice, GroupFunction, IsShowChgPrice, false, 0, 0, NoFlag)                              \
    X(bool, isClearMessage, GroupFunction, IsClearMessage, true, 0, 0, NoFlag)                               \
    X(bool, isDebug, GroupFunction, IsDebug, false, 0, 0, NoFlag)                                            \
    X(QString, companyID, GroupVersion, CompanyID, "", 0, 0, Upper)                                          \
    X(int, lfcodeLen, GroupSetting, LfcodeLen, 6, AnyInt, AnyInt, NoFlag)                                    \
    X(QString, nation, GroupSetting, Nation, "CHINESE", 0, 0, Upper)

// Key-name table of SYSTEM.CFG (program-wide constant texts): the groups,
// and one key per row of the table above. The keys "CharEncoding",
// "FunBinFile" and "DecimalDigits" are literals of yxconfig.cpp; the other
// groups below are convenience names for groups that other parts of the
// program keep in SYSTEM.CFG through the base accessors.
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

#define YX_DECLARE_KEY(type, member, group, key, ...) extern const QString key;
YX_SYSTEM_SETTINGS(YX_DECLARE_KEY)
#undef YX_DECLARE_KEY
} // namespace SysKey

// The program-wide cached values of YxConfig (one set for the program).
// Before any load they hold the defaults of the rows, the values an absent
// file gives.
struct YxConfigValues {
#define YX_DECLARE_FIELD(type, member, group, key, def, ...) type member = type(def);
    YX_SYSTEM_SETTINGS(YX_DECLARE_FIELD)
#undef YX_DECLARE_FIELD
};

// One row of YX_SYSTEM_SETTINGS at run time, for what treats every setting
// alike (the preferences' widgets, the tests).
using SystemSetting = SettingRow<YxConfigValues>;

// The rows in load order, and one by its key (nullptr: no such row).
const QVector<SystemSetting> &systemSettings();
const SystemSetting *systemSetting(const QString &key);

// Copy of the key Position (initial 2), set by every load and by setPosition.
// Written on the GUI thread; YxConfig::position() is the locked reader for
// other threads.
extern int priceDecimals;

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

    // The getters of the rows of YX_SYSTEM_SETTINGS (workDir, position,
    // isClearMessage, ...): the cached value, or this file's own for a
    // detached object.
#define YX_DECLARE_GETTER(type, member, ...) type member() const;
    YX_SYSTEM_SETTINGS(YX_DECLARE_GETTER)
#undef YX_DECLARE_GETTER
    // A row's value as its getter gives it, and a change of it as its
    // setter makes it (Position: as setPosition).
    QVariant setting(const SystemSetting &row) const;
    void setSetting(const SystemSetting &row, const QVariant &value);

    // "VKT500"
    void setPosition(int value); // always writes Position and Setting/DecimalDigits
    void setExchangeRate(const QString &value);
    QString funBinFile() const;               // read from the file at each call
    void setFunBinFile(const QString &value); // always writes

    // "Schedule"
    void setIsDownloadPLU(bool value);
    void setDownloadPluTime(const QString &value);
    void setIsCycDownloadPLU(bool value);
    void setCycDownloadPLUInterval(int value);
    void setIsUpdatePLU(bool value);
    void setUpdatePluTime(const QString &value);
    void setIsCycUpdatePLU(bool value);
    void setCycUpdatePLUMin(int value);
    void setCycUpdatePLUSec(int value);
    void setIsAutoUpdatePLU(bool value);
    void setIsUpdatePrice(bool value);
    void setUpdatePriceTime(const QString &value);
    void setIsCycUpdatePrice(bool value);
    void setCycUpdatePriceMin(int value);
    void setCycUpdatePriceSec(int value);
    void setIsUploadSales(bool value);
    void setUploadSalesTime(const QString &value);
    void setIsCycUploadSales(bool value);
    void setCycUploadInterval(int value);

    // "Default"
    void setLockTareFlag(bool value);
    void setIsFullCode(bool value);

    // "Function"
    void setIsTicketAlign(bool value);
    void setCertiStatus(int value);
    // Held per object (not program-wide).
    QString charEncoding() const;
    void setCharEncoding(const QString &value);

    // "Version"
    void setCompanyID(const QString &value); // stored as given; the next load upper-cases

    // "Setting"
    void setLfcodeLen(int value);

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
