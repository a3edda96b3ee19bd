/*
 * Brings the settings stores into line at start: edition switches go into the main configuration,
 * a default protocol into the local one, and the work directory moves from the former to the
 * latter. The three functions work on the objects passed in and do not call each other.
 */
#include "manager/startupsettings.h"

#include "app/localconfig.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFileInfo>

bool g_IsDebug = false;
int g_MessageLineCount = 16;

namespace StartupSettings {

void copyEditionSwitches(YxConfig &config, const VerContrlConfig &edition) {
    const QString fn = SysKey::GroupFunction;
    if (edition.isExtendNewCusBar())
        config.setValue(fn, QStringLiteral("IsExtendNewCusBar"), 1);
    // An absent key reads as 0, so an edition value of 0 adds no entry.
    if (config.getInt(fn, QStringLiteral("IsShowPrnDateInfo"), 0) != edition.isShowPrnDateInfo())
        config.setValue(fn, QStringLiteral("IsShowPrnDateInfo"), edition.isShowPrnDateInfo());
    if (!edition.companyID().isEmpty())
        config.setCompanyID(edition.companyID());
    if (edition.codeLen() == 13)
        config.setValue(fn, QStringLiteral("CodeLen"), 13);
    if (edition.lfcodeLen() > 0)
        config.setLfcodeLen(edition.lfcodeLen());
    // Written on every call, so an edition with the switch off stores 0 over an earlier 1.
    config.setValue(fn, QStringLiteral("IsShowMertalDailyReport"), edition.isShowMertalDailyReport() ? 1 : 0);
    if (edition.isUsePluName2())
        config.setValue(fn, QStringLiteral("IsUsePluName2"), 1);
    if (edition.isShowPcsAmount())
        config.setValue(fn, QStringLiteral("IsShowPcsAmount"), 1);
    config.setValue(fn, QStringLiteral("IsUseAI"), edition.isUseAI() ? 1 : 0);
    config.load();
}

void fillCommsProto(LocalConfig &local, const VerContrlConfig &edition) {
    if (local.getString(QStringLiteral("VKT500"), QStringLiteral("CommsProto"), QString()).isEmpty())
        local.setCommsProto(edition.defaultCommsProto());
}

QString resolveWorkDir(YxConfig &config, LocalConfig &local, const QString &appDir) {
    if (local.workDir().isEmpty()) {
        const QString old = config.workDir();
        // The old key is removed after its value has been passed to local; a value already in
        // local leaves the old key untouched.
        if (!old.isEmpty()) {
            local.setWorkDir(old);
            config.removeKey(SysKey::GroupVKT500, SysKey::WorkDir);
        }
    }
    QString dir = local.workDir();
    // A stored path that is gone or names a file is replaced as well, not just an empty one.
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        dir = appDir;
        local.setWorkDir(dir);
    }
    return dir;
}

} // namespace StartupSettings
