/*
 * Keeps the FTP settings of ftpParamCfg.CFG in one program-wide copy, g_ftp, guarded by g_ftpLock.
 * The table FTP_PARAM_SETTINGS yields the keys, the rows, their numbers and the accessors. load()
 * fills the copy from the file, getters read the copy alone, and setters go through setSetting,
 * which updates file and copy together.
 */
#include "ftpparamcfg.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace FtpKey {
const QString GroupFtpSet = QStringLiteral("FtpSet");
const QString GroupLabelFtpSet = QStringLiteral("LabelFtpSet");
#define FTP_DEFINE_KEY(type, member, group, key, ...) const QString key = QStringLiteral(#key);
FTP_PARAM_SETTINGS(FTP_DEFINE_KEY)
#undef FTP_DEFINE_KEY
} // namespace FtpKey

FtpParamCfg *g_FtpParamCfg = nullptr;

namespace {
QReadWriteLock g_ftpLock;
FtpParamValues g_ftp;

constexpr int NoFlag = SettingKey::NoFlag;

// Numbers the rows in table order, so that int(Row::ftpPort), which is 2, is also that row's index
// in ftpSettings().
enum class Row {
#define FTP_ROW_ID(type, member, ...) member,
    FTP_PARAM_SETTINGS(FTP_ROW_ID)
#undef FTP_ROW_ID
};

const FtpSetting &row(Row id) {
    return ftpSettings().at(int(id));
}
} // namespace

const QVector<FtpSetting> &ftpSettings() {
#define FTP_ROW(type, member, group, key, def, lo, hi, flags, setter)                                         \
    SETTING_ROW(FtpParamValues, FtpKey, type, member, group, key, def, lo, hi, flags),
    static const QVector<FtpSetting> rows = {FTP_PARAM_SETTINGS(FTP_ROW)};
#undef FTP_ROW
    return rows;
}

FtpParamCfg::FtpParamCfg(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // the parent is not passed on.
    load();
}

FtpParamCfg::~FtpParamCfg() {
    if (g_FtpParamCfg == this)
        g_FtpParamCfg = nullptr;
}

void FtpParamCfg::load() {
    // Filled before the lock is taken, so readers are not held up by file access and see either
    // the old set or the new one, not a mixture.
    FtpParamValues v;
    for (const FtpSetting &s : ftpSettings())
        s.assignIn(v, s.readFrom(*this));
    QWriteLocker lock(&g_ftpLock);
    g_ftp = v;
}

FtpParamValues FtpParamCfg::programValues() {
    QReadLocker lock(&g_ftpLock);
    return g_ftp;
}

QVariant FtpParamCfg::setting(const FtpSetting &s) const {
    QReadLocker lock(&g_ftpLock);
    return s.valueIn(g_ftp);
}

// Writes only a changed value (no flush), then holds it.
void FtpParamCfg::setSetting(const FtpSetting &s, const QVariant &value) {
    // Converted to the row's type before the comparison: the text "2810" becomes the int 2810 for
    // a port.
    QVariant v = value;
    v.convert(int(s.type));
    QWriteLocker lock(&g_ftpLock);
    if (s.valueIn(g_ftp) == v)
        return;
    // The write lock is still held here and is not recursive, so nothing called from this point
    // may use a getter of this class.
    setValue(s.group, s.key, v);
    s.assignIn(g_ftp, v);
}

#define FTP_ACCESSORS(type, member, group, key, def, lo, hi, flags, setter)                                  \
    type FtpParamCfg::member() const {                                                                       \
        QReadLocker lock(&g_ftpLock);                                                                        \
        return g_ftp.member;                                                                                 \
    }                                                                                                        \
    void FtpParamCfg::setter(const type &value) {                                                            \
        setSetting(row(Row::member), QVariant(value));                                                       \
    }
FTP_PARAM_SETTINGS(FTP_ACCESSORS)
#undef FTP_ACCESSORS
