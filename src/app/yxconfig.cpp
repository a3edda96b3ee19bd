/*
 * Keeps the system settings both in their file and in one cache shared by the whole program. The
 * table YX_SYSTEM_SETTINGS is expanded several times here, into key names, row numbers,
 * descriptors and getters, so these stay in step. An object in ProgramValues mode loads the file
 * into g_values and reads from there; a Detached object reads and writes its own file and leaves
 * the cache alone. g_valuesLock guards the cache, and setters write the file first and then the
 * cache.
 */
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

// #key turns the key's name into its text: the row with key Position defines SysKey::Position
// holding "Position".
#define YX_DEFINE_KEY(type, member, group, key, ...) const QString key = QStringLiteral(#key);
YX_SYSTEM_SETTINGS(YX_DEFINE_KEY)
#undef YX_DEFINE_KEY
} // namespace SysKey

// Holds the struct's default until the first load(). After that load() and setPosition() keep it
// equal to g_values.position.
int priceDecimals = YxConfigValues().position;
YxConfig *g_Config = nullptr;

namespace {

// Keys written as literals where they are used.
const char *const KeyCharEncoding = "CharEncoding";
const char *const KeyFunBinFile = "FunBinFile";
const char *const KeyDecimalDigits = "DecimalDigits";

// One lock for g_values and for the m_charEncoding of each object. It is not recursive, so code
// that holds it must not call a getter or setter that takes it again.
QReadWriteLock g_valuesLock;
YxConfigValues g_values;

// The row table's words, unqualified for YX_SYSTEM_SETTINGS.
constexpr int AnyInt = SettingKey::AnyInt;
constexpr int NoFlag = SettingKey::NoFlag;
constexpr int Upper = SettingKey::Upper;
constexpr int Clamped = SettingKey::Clamped;

// The position of each row in the table, by its member's name.
enum class Row {
#define YX_ROW_ID(type, member, ...) member,
    YX_SYSTEM_SETTINGS(YX_ROW_ID)
#undef YX_ROW_ID
};

const SystemSetting &row(Row id) {
    return systemSettings().at(int(id));
}

} // namespace

const QVector<SystemSetting> &systemSettings() {
#define YX_ROW(...) SETTING_ROW(YxConfigValues, SysKey, __VA_ARGS__),
    // Built on the first call and constant afterwards, so references and pointers to its rows stay
    // valid until the program ends.
    static const QVector<SystemSetting> rows = {YX_SYSTEM_SETTINGS(YX_ROW)};
#undef YX_ROW
    return rows;
}

// Looks at the key alone, not the group, and ignores case; the first matching row wins. Returns
// nullptr for an unknown key, so callers must test the result.
const SystemSetting *systemSetting(const QString &key) {
    for (const SystemSetting &s : systemSettings()) {
        if (s.key.compare(key, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

YxConfig::YxConfig(const QString &filePath, QObject *parent, Mode mode)
    : BaseConfig(filePath, nullptr), m_mode(mode), m_filePath(filePath) {
    // With no parent set, the creator has to delete the object.
    Q_UNUSED(parent) // the parent is not passed on.
    if (m_mode == ProgramValues) {
        load();
        readWeightUnitIds();
    } else {
        // The encoding is the one value a detached object keeps in memory; its table settings are
        // read from the file on each call.
        m_charEncoding = getString(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), QString());
    }
}

YxConfig::~YxConfig() {
    // Only the object that g_Config points at clears it, so a detached object can come and go
    // beside it.
    if (g_Config == this)
        g_Config = nullptr;
}

void YxConfig::load() {
    if (m_mode != ProgramValues)
        return;
    // Everything is read into a local copy before the lock is taken. Readers wait only for the
    // assignment and see either all old values or all new ones.
    YxConfigValues v;
    for (const SystemSetting &s : systemSettings())
        s.assignIn(v, s.readFrom(*this));
    const QString encoding = getString(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), QString());
    QWriteLocker lock(&g_valuesLock);
    g_values = v;
    priceDecimals = v.position;
    m_charEncoding = encoding;
}

QVariant YxConfig::setting(const SystemSetting &s) const {
    // A detached object has its own file, so the shared cache would give the wrong answer.
    if (m_mode == Detached)
        return s.readFrom(*this);
    QReadLocker lock(&g_valuesLock);
    return s.valueIn(g_values);
}

// Writes only a value the file does not hold now (no flush), then holds it;
// a detached object compares with its own file.
void YxConfig::setSetting(const SystemSetting &s, const QVariant &value) {
    // Position needs its second key and priceDecimals updated too, so it goes through
    // setPosition(). This must happen before the lock below is taken, because setPosition() takes
    // the same lock.
    if (s.key == SysKey::Position) {
        setPosition(value.toInt());
        return;
    }
    QVariant v = value;
    // Brought to the row's type before comparing and storing, so the text "5" for an integer row
    // counts as the number 5.
    v.convert(int(s.type));
    if (m_mode == Detached) {
        // The key must also exist: a value equal to the default but absent from the file is still
        // written.
        if (s.readFrom(*this, true) == v && contains(s.group, s.key))
            return;
        setValue(s.group, s.key, v);
        return;
    }
    // Held from the comparison to the cache update, so two threads setting the same key cannot
    // leave the file with one value and the cache with the other.
    QWriteLocker lock(&g_valuesLock);
    // The cached value is what this program read; the label editor may have
    // stored another since. A confirmed value the file does not hold is
    // written.
    if (s.valueIn(g_values) == v && fileHolds(s.group, s.key, v, true))
        return;
    setValue(s.group, s.key, v);
    s.assignIn(g_values, v);
}

// A copy taken under a single lock, so its values belong together; separate getter calls could
// fall on either side of a load().
YxConfigValues YxConfig::programValues() {
    QReadLocker lock(&g_valuesLock);
    return g_values;
}

void YxConfig::readWeightUnitIds() {
    for (int k = 0; k < WeightUnitCount; ++k) {
        // Each unit's default name is its own number: without key "3" in the file, entry 3 becomes
        // "3".
        const QString key = QString::number(k);
        userWeightUnitValues[k] = getString(SysKey::GroupWeightIDSet, key, key);
    }
}

void YxConfig::writeWeightUnitNames() {
    // Writes every entry, changed or not, so defaults filled in by readWeightUnitIds() end up in
    // the file as well.
    for (int k = 0; k < WeightUnitCount; ++k)
        setValue(SysKey::GroupWeightIDSet, QString::number(k), userWeightUnitValues[k]);
}

// Getters: the cached value (a copy taken under the lock), or the file's own
// value for a detached object.
#define YX_GETTER(type, member, ...)                                                                         \
    type YxConfig::member() const {                                                                          \
        if (m_mode == Detached)                                                                              \
            return row(Row::member).readFrom(*this).value<type>();                                                \
        QReadLocker lock(&g_valuesLock);                                                                     \
        return g_values.member;                                                                              \
    }
YX_SYSTEM_SETTINGS(YX_GETTER)
#undef YX_GETTER

#define YX_SETTER(type, setter, member)                                                                      \
    void YxConfig::setter(type value) {                                                                      \
        setSetting(row(Row::member), QVariant(value));                                                       \
    }

YX_SETTER(const QString &, setExchangeRate, exchangeRate)
YX_SETTER(bool, setIsDownloadPLU, isDownloadPLU)
YX_SETTER(const QString &, setDownloadPluTime, downloadPluTime)
YX_SETTER(bool, setIsCycDownloadPLU, isCycDownloadPLU)
YX_SETTER(int, setCycDownloadPLUInterval, cycDownloadPLUInterval)
YX_SETTER(bool, setIsUpdatePLU, isUpdatePLU)
YX_SETTER(const QString &, setUpdatePluTime, updatePluTime)
YX_SETTER(bool, setIsCycUpdatePLU, isCycUpdatePLU)
YX_SETTER(int, setCycUpdatePLUMin, cycUpdatePLUMin)
YX_SETTER(int, setCycUpdatePLUSec, cycUpdatePLUSec)
YX_SETTER(bool, setIsAutoUpdatePLU, isAutoUpdatePLU)
YX_SETTER(bool, setIsUpdatePrice, isUpdatePrice)
YX_SETTER(const QString &, setUpdatePriceTime, updatePriceTime)
YX_SETTER(bool, setIsCycUpdatePrice, isCycUpdatePrice)
YX_SETTER(int, setCycUpdatePriceMin, cycUpdatePriceMin)
YX_SETTER(int, setCycUpdatePriceSec, cycUpdatePriceSec)
YX_SETTER(bool, setIsUploadSales, isUploadSales)
YX_SETTER(const QString &, setUploadSalesTime, uploadSalesTime)
YX_SETTER(bool, setIsCycUploadSales, isCycUploadSales)
YX_SETTER(int, setCycUploadInterval, cycUploadInterval)
YX_SETTER(bool, setLockTareFlag, lockTareFlag)
YX_SETTER(bool, setIsFullCode, isFullCode)
YX_SETTER(bool, setIsTicketAlign, isTicketAlign)
YX_SETTER(int, setCertiStatus, certiStatus)
YX_SETTER(const QString &, setCompanyID, companyID)
YX_SETTER(int, setLfcodeLen, lfcodeLen)

#undef YX_SETTER

void YxConfig::setPosition(int value) {
    // Bounded first, so both keys, the cache and priceDecimals receive the same accepted value.
    value = boundedPriceDecimals(value);
    // Always written, without comparing.
    setValue(SysKey::GroupVKT500, SysKey::Position, value);
    // The same number is kept under a second group and key; changing only one of them would let
    // the two drift apart.
    setValue(SysKey::GroupSetting, QLatin1String(KeyDecimalDigits), value);
    if (m_mode == Detached)
        return;
    // Taken only now, after the file writes; a detached object has already returned and leaves the
    // program's decimals as they were.
    QWriteLocker lock(&g_valuesLock);
    g_values.position = value;
    priceDecimals = value;
}

QString YxConfig::funBinFile() const {
    // Not a row of the cache: each call reads the object's own file, in either mode, and gives an
    // empty string by default.
    return getString(SysKey::GroupVKT500, QLatin1String(KeyFunBinFile), QString());
}

void YxConfig::setFunBinFile(const QString &value) {
    setValue(SysKey::GroupVKT500, QLatin1String(KeyFunBinFile), value);
}

QString YxConfig::charEncoding() const {
    // The member belongs to this object, but load() may replace it from another thread, hence the
    // lock.
    QReadLocker lock(&g_valuesLock);
    return m_charEncoding;
}

void YxConfig::setCharEncoding(const QString &value) {
    QWriteLocker lock(&g_valuesLock);
    // Skips the write only when memory and file both hold the value; if another writer changed the
    // file, the value is stored again.
    if (m_charEncoding == value && fileHolds(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), value, true))
        return;
    setValue(SysKey::GroupFunction, QLatin1String(KeyCharEncoding), value);
    m_charEncoding = value;
}

bool YxConfig::removeKey(const QString &group, const QString &key) {
    const bool removed = BaseConfig::removeKey(group, key);
    // Runs whether or not a key was removed, so the removal reaches the file at once instead of
    // waiting for a later flush.
    sync();
    return removed;
}

QStringList YxConfig::groupKeys(const QString &group) const {
    return childKeys(group);
}
