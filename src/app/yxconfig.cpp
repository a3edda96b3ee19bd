#include "app/yxconfig.h"

#include "app/tables.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace SysKey {
const QString GroupWeightIDSet = QStringLiteral("WeightIDSet");
const QString GroupVKT500 = QStringLiteral("VKT500");
const QString GroupVersion = QStringLiteral("Version");
const QString GroupFunction = QStringLiteral("Function");
const QString GroupUserWeightUnit = QStringLiteral("User Weight Unit");
const QString GroupSchedule = QStringLiteral("Schedule");
const QString GroupDefault = QStringLiteral("Default");
const QString GroupSetting = QStringLiteral("Setting");
const QString GroupUserTaxset = QStringLiteral("UserTaxset");
const QString GroupLanguage = QStringLiteral("Language");
const QString GroupComm = QStringLiteral("Comm");
const QString GroupChoiceDownLoad = QStringLiteral("ChoiceDownLoad");
const QString GroupScaleFont = QStringLiteral("Scale Font");

const QString WorkDir = QStringLiteral("WorkDir");
const QString Position = QStringLiteral("Position");
const QString ExchangeRate = QStringLiteral("ExchangeRate");
const QString VKT500Caption = QStringLiteral("VKT500Caption");
const QString IsDownloadPLU = QStringLiteral("IsDownloadPLU");
const QString DownloadPluTime = QStringLiteral("DownloadPluTime");
const QString IsCycDownloadPLU = QStringLiteral("IsCycDownloadPLU");
const QString CycDownloadPLUInterval = QStringLiteral("CycDownloadPLUInterval");
const QString IsUpdatePLU = QStringLiteral("IsUpdatePLU");
const QString UpdatePluTime = QStringLiteral("UpdatePluTime");
const QString IsCycUpdatePLU = QStringLiteral("IsCycUpdatePLU");
const QString CycUpdatePLUMin = QStringLiteral("CycUpdatePLUMin");
const QString CycUpdatePLUSec = QStringLiteral("CycUpdatePLUSec");
const QString IsAutoUpdatePLU = QStringLiteral("IsAutoUpdatePLU");
const QString IsUpdatePrice = QStringLiteral("IsUpdatePrice");
const QString UpdatePriceTime = QStringLiteral("UpdatePriceTime");
const QString IsCycUpdatePrice = QStringLiteral("IsCycUpdatePrice");
const QString CycUpdatePriceMin = QStringLiteral("CycUpdatePriceMin");
const QString CycUpdatePriceSec = QStringLiteral("CycUpdatePriceSec");
const QString IsUploadSales = QStringLiteral("IsUploadSales");
const QString UploadSalesTime = QStringLiteral("UploadSalesTime");
const QString IsCycUploadSales = QStringLiteral("IsCycUploadSales");
const QString CycUploadInterval = QStringLiteral("CycUploadInterval");
const QString LockTareFlag = QStringLiteral("LockTareFlag");
const QString isFullCode = QStringLiteral("isFullCode");
const QString IsTicketAlign = QStringLiteral("IsTicketAlign");
const QString CertiStatus = QStringLiteral("CertiStatus");
const QString IsShowExchangeSet = QStringLiteral("IsShowExchangeSet");
const QString IsShowSetFun_Copies = QStringLiteral("IsShowSetFun_Copies");
const QString IsShowVenderPwdSet = QStringLiteral("IsShowVenderPwdSet");
const QString IsLoginPwd = QStringLiteral("IsLoginPwd");
const QString isShowCusHotKeyFun = QStringLiteral("isShowCusHotKeyFun");
const QString IsShowTickNo = QStringLiteral("IsShowTickNo");
const QString isShowDiscountLabel = QStringLiteral("isShowDiscountLabel");
const QString isShowIMInput = QStringLiteral("isShowIMInput");
const QString IsConfirmMakeFont = QStringLiteral("IsConfirmMakeFont");
const QString isUsePluName2 = QStringLiteral("isUsePluName2");
const QString IsShowVAT = QStringLiteral("IsShowVAT");
const QString IsNetSendWeight = QStringLiteral("IsNetSendWeight");
const QString IsShowChgPrice = QStringLiteral("IsShowChgPrice");
const QString IsClearMessage = QStringLiteral("IsClearMessage");
const QString CompanyID = QStringLiteral("CompanyID");
const QString LfcodeLen = QStringLiteral("LfcodeLen");
const QString Nation = QStringLiteral("Nation");
} // namespace SysKey

int priceDecimals = 2;
YxConfig *g_Config = nullptr;

namespace {

// Keys written as literals where they are used.
const char *const KeyIsDebug = "IsDebug";
const char *const KeyCharEncoding = "CharEncoding";
const char *const KeyFunBinFile = "FunBinFile";
const char *const KeyDecimalDigits = "DecimalDigits";

QReadWriteLock g_valuesLock;
YxConfigValues g_values;

enum class Case { Keep, Upper };

bool readField(const BaseConfig &c, const QString &g, const QString &k, bool def, Case) {
    return c.getBool(g, k, def);
}
int readField(const BaseConfig &c, const QString &g, const QString &k, int def, Case) {
    return c.getInt(g, k, def);
}
QString readField(const BaseConfig &c, const QString &g, const QString &k, const char *def, Case cs) {
    const QString v = c.getString(g, k, QString::fromLatin1(def));
    return cs == Case::Upper ? v.toUpper() : v;
}

} // namespace

// The cached keys, in load order:
// X(member, group, key, default, case)
// The cycle lengths default to the shortest the preferences offer, so that
// the preferences show what the scheduler uses and OK changes nothing.
#define YX_CACHED_FIELDS(X)                                                                                  \
    X(workDir, SysKey::GroupVKT500, SysKey::WorkDir, "", Case::Keep)                                         \
    X(position, SysKey::GroupVKT500, SysKey::Position, 2, Case::Keep)                                        \
    X(exchangeRate, SysKey::GroupVKT500, SysKey::ExchangeRate, "0", Case::Keep)                              \
    X(caption, SysKey::GroupVKT500, SysKey::VKT500Caption, "VKT500", Case::Keep)                             \
    X(isDownloadPLU, SysKey::GroupSchedule, SysKey::IsDownloadPLU, false, Case::Keep)                        \
    X(downloadPluTime, SysKey::GroupSchedule, SysKey::DownloadPluTime, "00:00", Case::Keep)                  \
    X(isCycDownloadPLU, SysKey::GroupSchedule, SysKey::IsCycDownloadPLU, false, Case::Keep)                  \
    X(cycDownloadPLUInterval, SysKey::GroupSchedule, SysKey::CycDownloadPLUInterval, 240, Case::Keep)        \
    X(isUpdatePLU, SysKey::GroupSchedule, SysKey::IsUpdatePLU, false, Case::Keep)                            \
    X(updatePluTime, SysKey::GroupSchedule, SysKey::UpdatePluTime, "00:00", Case::Keep)                      \
    X(isCycUpdatePLU, SysKey::GroupSchedule, SysKey::IsCycUpdatePLU, false, Case::Keep)                      \
    X(cycUpdatePLUMin, SysKey::GroupSchedule, SysKey::CycUpdatePLUMin, 1, Case::Keep)                        \
    X(cycUpdatePLUSec, SysKey::GroupSchedule, SysKey::CycUpdatePLUSec, 0, Case::Keep)                        \
    X(isAutoUpdatePLU, SysKey::GroupSchedule, SysKey::IsAutoUpdatePLU, false, Case::Keep)                    \
    X(isUpdatePrice, SysKey::GroupSchedule, SysKey::IsUpdatePrice, false, Case::Keep)                        \
    X(updatePriceTime, SysKey::GroupSchedule, SysKey::UpdatePriceTime, "00:00", Case::Keep)                  \
    X(isCycUpdatePrice, SysKey::GroupSchedule, SysKey::IsCycUpdatePrice, false, Case::Keep)                  \
    X(cycUpdatePriceMin, SysKey::GroupSchedule, SysKey::CycUpdatePriceMin, 1, Case::Keep)                    \
    X(cycUpdatePriceSec, SysKey::GroupSchedule, SysKey::CycUpdatePriceSec, 0, Case::Keep)                    \
    X(isUploadSales, SysKey::GroupSchedule, SysKey::IsUploadSales, false, Case::Keep)                        \
    X(uploadSalesTime, SysKey::GroupSchedule, SysKey::UploadSalesTime, "00:00", Case::Keep)                  \
    X(isCycUploadSales, SysKey::GroupSchedule, SysKey::IsCycUploadSales, false, Case::Keep)                  \
    X(cycUploadInterval, SysKey::GroupSchedule, SysKey::CycUploadInterval, 15, Case::Keep)                   \
    X(lockTareFlag, SysKey::GroupDefault, SysKey::LockTareFlag, false, Case::Keep)                           \
    X(isFullCode, SysKey::GroupDefault, SysKey::isFullCode, false, Case::Keep)                               \
    X(isTicketAlign, SysKey::GroupFunction, SysKey::IsTicketAlign, false, Case::Keep)                        \
    X(certiStatus, SysKey::GroupFunction, SysKey::CertiStatus, 0, Case::Keep)                                \
    X(isShowExchangeSet, SysKey::GroupFunction, SysKey::IsShowExchangeSet, false, Case::Keep)                \
    X(isShowSetFun_Copies, SysKey::GroupFunction, SysKey::IsShowSetFun_Copies, true, Case::Keep)             \
    X(isShowVenderPwdSet, SysKey::GroupFunction, SysKey::IsShowVenderPwdSet, false, Case::Keep)              \
    X(isLoginPwd, SysKey::GroupFunction, SysKey::IsLoginPwd, false, Case::Keep)                              \
    X(isShowCusHotKeyFun, SysKey::GroupFunction, SysKey::isShowCusHotKeyFun, false, Case::Keep)              \
    X(isShowTickNo, SysKey::GroupFunction, SysKey::IsShowTickNo, false, Case::Keep)                          \
    X(isShowDiscountLabel, SysKey::GroupFunction, SysKey::isShowDiscountLabel, false, Case::Keep)            \
    X(isShowIMInput, SysKey::GroupFunction, SysKey::isShowIMInput, false, Case::Keep)                        \
    X(isConfirmMakeFont, SysKey::GroupFunction, SysKey::IsConfirmMakeFont, true, Case::Keep)                 \
    X(isUsePluName2, SysKey::GroupFunction, SysKey::isUsePluName2, false, Case::Keep)                        \
    X(isShowVAT, SysKey::GroupFunction, SysKey::IsShowVAT, false, Case::Keep)                                \
    X(isNetSendWeight, SysKey::GroupFunction, SysKey::IsNetSendWeight, false, Case::Keep)                    \
    X(isShowChgPrice, SysKey::GroupFunction, SysKey::IsShowChgPrice, false, Case::Keep)                      \
    X(isClearMessage, SysKey::GroupFunction, SysKey::IsClearMessage, true, Case::Keep)                       \
    X(isDebug, SysKey::GroupFunction, QLatin1String(KeyIsDebug), false, Case::Keep)                          \
    X(companyID, SysKey::GroupVersion, SysKey::CompanyID, "", Case::Upper)                                   \
    X(lfcodeLen, SysKey::GroupSetting, SysKey::LfcodeLen, 6, Case::Keep)                                     \
    X(nation, SysKey::GroupSetting, SysKey::Nation, "CHINESE", Case::Upper)

YxConfig::YxConfig(const QString &filePath, QObject *parent, Mode mode)
    : BaseConfig(filePath, nullptr), m_mode(mode), m_filePath(filePath) {
    Q_UNUSED(parent) // the parent is not passed on.
    if (m_mode == ProgramValues) {
        load();
        readWeightUnitIds();
    } else {
        m_charEncoding = getString(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), QString());
    }
}

YxConfig::~YxConfig() {
    if (g_Config == this)
        g_Config = nullptr;
}

void YxConfig::load() {
    if (m_mode != ProgramValues)
        return;
    YxConfigValues v;
#define YX_LOAD(member, group, key, def, cs) v.member = readField(*this, group, key, def, cs);
    YX_CACHED_FIELDS(YX_LOAD)
#undef YX_LOAD
    v.position = boundedPriceDecimals(v.position);
    const QString encoding = getString(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), QString());
    QWriteLocker lock(&g_valuesLock);
    g_values = v;
    priceDecimals = v.position;
    m_charEncoding = encoding;
}

YxConfigValues YxConfig::programValues() {
    QReadLocker lock(&g_valuesLock);
    return g_values;
}

void YxConfig::readWeightUnitIds() {
    for (int k = 0; k < WeightUnitCount; ++k) {
        const QString key = QString::number(k);
        userWeightUnitValues[k] = getString(SysKey::GroupWeightIDSet, key, key);
    }
}

void YxConfig::writeWeightUnitNames() {
    for (int k = 0; k < WeightUnitCount; ++k)
        setValue(SysKey::GroupWeightIDSet, QString::number(k), userWeightUnitValues[k]);
}

// Getters: the cached value (a copy taken under the lock), or the file's own
// value for a detached object.
#define YX_GETTER(type, member, group, key, def, cs)                                                         \
    type YxConfig::member() const {                                                                          \
        if (m_mode == Detached)                                                                              \
            return readField(*this, group, key, def, cs);                                                    \
        QReadLocker lock(&g_valuesLock);                                                                     \
        return g_values.member;                                                                              \
    }

// Setters: write only a changed value (no flush), then hold it.
#define YX_SETTER(type, setter, member, group, key, def, cs)                                                 \
    void YxConfig::setter(type value) {                                                                      \
        if (m_mode == Detached) {                                                                            \
            if (readField(*this, group, key, def, cs) == value && contains(group, key))                      \
                return;                                                                                      \
            setValue(group, key, value);                                                                     \
            return;                                                                                          \
        }                                                                                                    \
        QWriteLocker lock(&g_valuesLock);                                                                    \
        if (g_values.member == value)                                                                        \
            return;                                                                                          \
        setValue(group, key, value);                                                                         \
        g_values.member = value;                                                                             \
    }

YX_GETTER(QString, workDir, SysKey::GroupVKT500, SysKey::WorkDir, "", Case::Keep)
int YxConfig::position() const {
    if (m_mode == Detached)
        return boundedPriceDecimals(getInt(SysKey::GroupVKT500, SysKey::Position, 2));
    QReadLocker lock(&g_valuesLock);
    return g_values.position;
}
YX_GETTER(QString, exchangeRate, SysKey::GroupVKT500, SysKey::ExchangeRate, "0", Case::Keep)
YX_SETTER(const QString &, setExchangeRate, exchangeRate, SysKey::GroupVKT500, SysKey::ExchangeRate, "0",
          Case::Keep)
YX_GETTER(QString, caption, SysKey::GroupVKT500, SysKey::VKT500Caption, "VKT500", Case::Keep)

YX_GETTER(bool, isDownloadPLU, SysKey::GroupSchedule, SysKey::IsDownloadPLU, false, Case::Keep)
YX_SETTER(bool, setIsDownloadPLU, isDownloadPLU, SysKey::GroupSchedule, SysKey::IsDownloadPLU, false,
          Case::Keep)
YX_GETTER(QString, downloadPluTime, SysKey::GroupSchedule, SysKey::DownloadPluTime, "00:00", Case::Keep)
YX_SETTER(const QString &, setDownloadPluTime, downloadPluTime, SysKey::GroupSchedule,
          SysKey::DownloadPluTime, "00:00", Case::Keep)
YX_GETTER(bool, isCycDownloadPLU, SysKey::GroupSchedule, SysKey::IsCycDownloadPLU, false, Case::Keep)
YX_SETTER(bool, setIsCycDownloadPLU, isCycDownloadPLU, SysKey::GroupSchedule, SysKey::IsCycDownloadPLU, false,
          Case::Keep)
YX_GETTER(int, cycDownloadPLUInterval, SysKey::GroupSchedule, SysKey::CycDownloadPLUInterval, 240, Case::Keep)
YX_SETTER(int, setCycDownloadPLUInterval, cycDownloadPLUInterval, SysKey::GroupSchedule,
          SysKey::CycDownloadPLUInterval, 240, Case::Keep)
YX_GETTER(bool, isUpdatePLU, SysKey::GroupSchedule, SysKey::IsUpdatePLU, false, Case::Keep)
YX_SETTER(bool, setIsUpdatePLU, isUpdatePLU, SysKey::GroupSchedule, SysKey::IsUpdatePLU, false, Case::Keep)
YX_GETTER(QString, updatePluTime, SysKey::GroupSchedule, SysKey::UpdatePluTime, "00:00", Case::Keep)
YX_SETTER(const QString &, setUpdatePluTime, updatePluTime, SysKey::GroupSchedule, SysKey::UpdatePluTime,
          "00:00", Case::Keep)
YX_GETTER(bool, isCycUpdatePLU, SysKey::GroupSchedule, SysKey::IsCycUpdatePLU, false, Case::Keep)
YX_SETTER(bool, setIsCycUpdatePLU, isCycUpdatePLU, SysKey::GroupSchedule, SysKey::IsCycUpdatePLU, false,
          Case::Keep)
YX_GETTER(int, cycUpdatePLUMin, SysKey::GroupSchedule, SysKey::CycUpdatePLUMin, 1, Case::Keep)
YX_SETTER(int, setCycUpdatePLUMin, cycUpdatePLUMin, SysKey::GroupSchedule, SysKey::CycUpdatePLUMin, 1,
          Case::Keep)
YX_GETTER(int, cycUpdatePLUSec, SysKey::GroupSchedule, SysKey::CycUpdatePLUSec, 0, Case::Keep)
YX_SETTER(int, setCycUpdatePLUSec, cycUpdatePLUSec, SysKey::GroupSchedule, SysKey::CycUpdatePLUSec, 0,
          Case::Keep)
YX_GETTER(bool, isAutoUpdatePLU, SysKey::GroupSchedule, SysKey::IsAutoUpdatePLU, false, Case::Keep)
YX_SETTER(bool, setIsAutoUpdatePLU, isAutoUpdatePLU, SysKey::GroupSchedule, SysKey::IsAutoUpdatePLU, false,
          Case::Keep)
YX_GETTER(bool, isUpdatePrice, SysKey::GroupSchedule, SysKey::IsUpdatePrice, false, Case::Keep)
YX_SETTER(bool, setIsUpdatePrice, isUpdatePrice, SysKey::GroupSchedule, SysKey::IsUpdatePrice, false,
          Case::Keep)
YX_GETTER(QString, updatePriceTime, SysKey::GroupSchedule, SysKey::UpdatePriceTime, "00:00", Case::Keep)
YX_SETTER(const QString &, setUpdatePriceTime, updatePriceTime, SysKey::GroupSchedule,
          SysKey::UpdatePriceTime, "00:00", Case::Keep)
YX_GETTER(bool, isCycUpdatePrice, SysKey::GroupSchedule, SysKey::IsCycUpdatePrice, false, Case::Keep)
YX_SETTER(bool, setIsCycUpdatePrice, isCycUpdatePrice, SysKey::GroupSchedule, SysKey::IsCycUpdatePrice, false,
          Case::Keep)
YX_GETTER(int, cycUpdatePriceMin, SysKey::GroupSchedule, SysKey::CycUpdatePriceMin, 1, Case::Keep)
YX_SETTER(int, setCycUpdatePriceMin, cycUpdatePriceMin, SysKey::GroupSchedule, SysKey::CycUpdatePriceMin, 1,
          Case::Keep)
YX_GETTER(int, cycUpdatePriceSec, SysKey::GroupSchedule, SysKey::CycUpdatePriceSec, 0, Case::Keep)
YX_SETTER(int, setCycUpdatePriceSec, cycUpdatePriceSec, SysKey::GroupSchedule, SysKey::CycUpdatePriceSec, 0,
          Case::Keep)
YX_GETTER(bool, isUploadSales, SysKey::GroupSchedule, SysKey::IsUploadSales, false, Case::Keep)
YX_SETTER(bool, setIsUploadSales, isUploadSales, SysKey::GroupSchedule, SysKey::IsUploadSales, false,
          Case::Keep)
YX_GETTER(QString, uploadSalesTime, SysKey::GroupSchedule, SysKey::UploadSalesTime, "00:00", Case::Keep)
YX_SETTER(const QString &, setUploadSalesTime, uploadSalesTime, SysKey::GroupSchedule,
          SysKey::UploadSalesTime, "00:00", Case::Keep)
YX_GETTER(bool, isCycUploadSales, SysKey::GroupSchedule, SysKey::IsCycUploadSales, false, Case::Keep)
YX_SETTER(bool, setIsCycUploadSales, isCycUploadSales, SysKey::GroupSchedule, SysKey::IsCycUploadSales, false,
          Case::Keep)
YX_GETTER(int, cycUploadInterval, SysKey::GroupSchedule, SysKey::CycUploadInterval, 15, Case::Keep)
YX_SETTER(int, setCycUploadInterval, cycUploadInterval, SysKey::GroupSchedule, SysKey::CycUploadInterval, 15,
          Case::Keep)

YX_GETTER(bool, lockTareFlag, SysKey::GroupDefault, SysKey::LockTareFlag, false, Case::Keep)
YX_SETTER(bool, setLockTareFlag, lockTareFlag, SysKey::GroupDefault, SysKey::LockTareFlag, false, Case::Keep)
YX_GETTER(bool, isFullCode, SysKey::GroupDefault, SysKey::isFullCode, false, Case::Keep)
YX_SETTER(bool, setIsFullCode, isFullCode, SysKey::GroupDefault, SysKey::isFullCode, false, Case::Keep)

YX_GETTER(bool, isTicketAlign, SysKey::GroupFunction, SysKey::IsTicketAlign, false, Case::Keep)
YX_SETTER(bool, setIsTicketAlign, isTicketAlign, SysKey::GroupFunction, SysKey::IsTicketAlign, false,
          Case::Keep)
YX_GETTER(int, certiStatus, SysKey::GroupFunction, SysKey::CertiStatus, 0, Case::Keep)
YX_SETTER(int, setCertiStatus, certiStatus, SysKey::GroupFunction, SysKey::CertiStatus, 0, Case::Keep)
YX_GETTER(bool, isShowExchangeSet, SysKey::GroupFunction, SysKey::IsShowExchangeSet, false, Case::Keep)
YX_GETTER(bool, isShowSetFun_Copies, SysKey::GroupFunction, SysKey::IsShowSetFun_Copies, true, Case::Keep)
YX_GETTER(bool, isShowVenderPwdSet, SysKey::GroupFunction, SysKey::IsShowVenderPwdSet, false, Case::Keep)
YX_GETTER(bool, isLoginPwd, SysKey::GroupFunction, SysKey::IsLoginPwd, false, Case::Keep)
YX_GETTER(bool, isShowCusHotKeyFun, SysKey::GroupFunction, SysKey::isShowCusHotKeyFun, false, Case::Keep)
YX_GETTER(bool, isShowTickNo, SysKey::GroupFunction, SysKey::IsShowTickNo, false, Case::Keep)
YX_GETTER(bool, isShowDiscountLabel, SysKey::GroupFunction, SysKey::isShowDiscountLabel, false, Case::Keep)
YX_GETTER(bool, isShowIMInput, SysKey::GroupFunction, SysKey::isShowIMInput, false, Case::Keep)
YX_GETTER(bool, isConfirmMakeFont, SysKey::GroupFunction, SysKey::IsConfirmMakeFont, true, Case::Keep)
YX_GETTER(bool, isUsePluName2, SysKey::GroupFunction, SysKey::isUsePluName2, false, Case::Keep)
YX_GETTER(bool, isShowVAT, SysKey::GroupFunction, SysKey::IsShowVAT, false, Case::Keep)
YX_GETTER(bool, isNetSendWeight, SysKey::GroupFunction, SysKey::IsNetSendWeight, false, Case::Keep)
YX_GETTER(bool, isShowChgPrice, SysKey::GroupFunction, SysKey::IsShowChgPrice, false, Case::Keep)
YX_GETTER(bool, isClearMessage, SysKey::GroupFunction, SysKey::IsClearMessage, true, Case::Keep)
YX_GETTER(bool, isDebug, SysKey::GroupFunction, QLatin1String(KeyIsDebug), false, Case::Keep)

YX_GETTER(QString, companyID, SysKey::GroupVersion, SysKey::CompanyID, "", Case::Upper)
YX_SETTER(const QString &, setCompanyID, companyID, SysKey::GroupVersion, SysKey::CompanyID, "", Case::Keep)

YX_GETTER(int, lfcodeLen, SysKey::GroupSetting, SysKey::LfcodeLen, 6, Case::Keep)
YX_SETTER(int, setLfcodeLen, lfcodeLen, SysKey::GroupSetting, SysKey::LfcodeLen, 6, Case::Keep)
YX_GETTER(QString, nation, SysKey::GroupSetting, SysKey::Nation, "CHINESE", Case::Upper)

#undef YX_GETTER
#undef YX_SETTER

void YxConfig::setPosition(int value) {
    value = boundedPriceDecimals(value);
    // Always written, without comparing.
    setValue(SysKey::GroupVKT500, SysKey::Position, value);
    setValue(SysKey::GroupSetting, QLatin1String(KeyDecimalDigits), value);
    if (m_mode == Detached)
        return;
    QWriteLocker lock(&g_valuesLock);
    g_values.position = value;
    priceDecimals = value;
}

QString YxConfig::funBinFile() const {
    return getString(SysKey::GroupVKT500, QLatin1String(KeyFunBinFile), QString());
}

void YxConfig::setFunBinFile(const QString &value) {
    setValue(SysKey::GroupVKT500, QLatin1String(KeyFunBinFile), value);
}

QString YxConfig::charEncoding() const {
    QReadLocker lock(&g_valuesLock);
    return m_charEncoding;
}

void YxConfig::setCharEncoding(const QString &value) {
    QWriteLocker lock(&g_valuesLock);
    if (m_charEncoding == value)
        return;
    setValue(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), value);
    m_charEncoding = value;
}

bool YxConfig::removeKey(const QString &group, const QString &key) {
    const bool removed = BaseConfig::removeKey(group, key);
    sync();
    return removed;
}

QStringList YxConfig::groupKeys(const QString &group) const {
    return childKeys(group);
}
