#include "app/ftpparamcfg.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace FtpKey {
const QString GroupFtpSet = QStringLiteral("FtpSet");
const QString ExportToFtpDir = QStringLiteral("ExportToFtpDir");
const QString FtpServer = QStringLiteral("FtpServer");
const QString spinFtpPort = QStringLiteral("spinFtpPort");
const QString FtpFilePath = QStringLiteral("FtpFilePath");
const QString FtpUserName = QStringLiteral("FtpUserName");
const QString FtpPassword = QStringLiteral("FtpPassword");
const QString ChkEnableFtp = QStringLiteral("ChkEnableFtp");
const QString GroupLabelFtpSet = QStringLiteral("LabelFtpSet");
const QString LabelFtpServer = QStringLiteral("LabelFtpServer");
const QString LabelFtpPort = QStringLiteral("LabelFtpPort");
const QString LabelFtpFilePath = QStringLiteral("LabelFtpFilePath");
const QString LabelFtpUser = QStringLiteral("LabelFtpUser");
const QString LabelFtpPassword = QStringLiteral("LabelFtpPassword");
} // namespace FtpKey

FtpParamCfg *g_FtpParamCfg = nullptr;

namespace {
QReadWriteLock g_ftpLock;
FtpParamValues g_ftp;
} // namespace

FtpParamCfg::FtpParamCfg(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // the parent is not passed on.
    load();
}

FtpParamCfg::~FtpParamCfg() {
    if (g_FtpParamCfg == this)
        g_FtpParamCfg = nullptr;
}

void FtpParamCfg::load() {
    using namespace FtpKey;
    FtpParamValues v;
    v.exportToFtpDir = getString(GroupFtpSet, ExportToFtpDir, QString());
    v.ftpServer = getString(GroupFtpSet, FtpServer, QString());
    v.ftpPort = getInt(GroupFtpSet, spinFtpPort, 2810);
    v.ftpFilePath = getString(GroupFtpSet, FtpFilePath, QString());
    v.ftpUserName = getString(GroupFtpSet, FtpUserName, QString());
    v.ftpPassword = getString(GroupFtpSet, FtpPassword, QString());
    v.isFtpEnabled = getBool(GroupFtpSet, ChkEnableFtp, false);
    v.labelFtpServer = getString(GroupLabelFtpSet, LabelFtpServer, QString());
    v.labelFtpPort = getInt(GroupLabelFtpSet, LabelFtpPort, 2820);
    v.labelFtpFilePath = getString(GroupLabelFtpSet, LabelFtpFilePath, QString());
    v.labelFtpUser = getString(GroupLabelFtpSet, LabelFtpUser, QString());
    v.labelFtpPassword = getString(GroupLabelFtpSet, LabelFtpPassword, QString());
    QWriteLocker lock(&g_ftpLock);
    g_ftp = v;
}

FtpParamValues FtpParamCfg::programValues() {
    QReadLocker lock(&g_ftpLock);
    return g_ftp;
}

#define FTP_ACCESSORS(type, argType, getter, setter, group, key)                                             \
    type FtpParamCfg::getter() const {                                                                       \
        QReadLocker lock(&g_ftpLock);                                                                        \
        return g_ftp.getter;                                                                                 \
    }                                                                                                        \
    void FtpParamCfg::setter(argType value) {                                                                \
        QWriteLocker lock(&g_ftpLock);                                                                       \
        if (g_ftp.getter == value)                                                                           \
            return;                                                                                          \
        setValue(group, key, value);                                                                         \
        g_ftp.getter = value;                                                                                \
    }

FTP_ACCESSORS(QString, const QString &, exportToFtpDir, setExportToFtpDir, FtpKey::GroupFtpSet,
              FtpKey::ExportToFtpDir)
FTP_ACCESSORS(QString, const QString &, ftpServer, setFtpServer, FtpKey::GroupFtpSet, FtpKey::FtpServer)
FTP_ACCESSORS(int, int, ftpPort, setFtpPort, FtpKey::GroupFtpSet, FtpKey::spinFtpPort)
FTP_ACCESSORS(QString, const QString &, ftpFilePath, setFtpFilePath, FtpKey::GroupFtpSet, FtpKey::FtpFilePath)
FTP_ACCESSORS(QString, const QString &, ftpUserName, setFtpUserName, FtpKey::GroupFtpSet, FtpKey::FtpUserName)
FTP_ACCESSORS(QString, const QString &, ftpPassword, setFtpPassword, FtpKey::GroupFtpSet, FtpKey::FtpPassword)
FTP_ACCESSORS(bool, bool, isFtpEnabled, setIsFtpEnabled, FtpKey::GroupFtpSet, FtpKey::ChkEnableFtp)
FTP_ACCESSORS(QString, const QString &, labelFtpServer, setLabelFtpServer, FtpKey::GroupLabelFtpSet,
              FtpKey::LabelFtpServer)
FTP_ACCESSORS(int, int, labelFtpPort, setLabelFtpPort, FtpKey::GroupLabelFtpSet, FtpKey::LabelFtpPort)
FTP_ACCESSORS(QString, const QString &, labelFtpFilePath, setLabelFtpFilePath, FtpKey::GroupLabelFtpSet,
              FtpKey::LabelFtpFilePath)
FTP_ACCESSORS(QString, const QString &, labelFtpUser, setLabelFtpUser, FtpKey::GroupLabelFtpSet,
              FtpKey::LabelFtpUser)
FTP_ACCESSORS(QString, const QString &, labelFtpPassword, setLabelFtpPassword, FtpKey::GroupLabelFtpSet,
              FtpKey::LabelFtpPassword)

#undef FTP_ACCESSORS
