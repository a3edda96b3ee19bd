#pragma once

#include "baseconfig.h"
#include "settingrow.h"

#include <QString>
#include <QVector>

// The keys of ftpParamCfg.CFG, one row each, in load order (the row shape
// of settingrow.h): X(type, member, group, key, default, minimum, maximum,
// flags); every key has a setter, named in the last column.
#define FTP_PARAM_SETTINGS(X)                                                                                \
    X(QString, exportToFtpDir, GroupFtpSet, ExportToFtpDir, "", 0, 0, NoFlag, setExportToFtpDir)             \
    X(QString, ftpServer, GroupFtpSet, FtpServer, "", 0, 0, NoFlag, setFtpServer)                            \
    X(int, ftpPort, GroupFtpSet, spinFtpPort, 2810, 0, 99999, NoFlag, setFtpPort)                            \
    X(QString, ftpFilePath, GroupFtpSet, FtpFilePath, "", 0, 0, NoFlag, setFtpFilePath)                      \
    X(QString, ftpUserName, GroupFtpSet, FtpUserName, "", 0, 0, NoFlag, setFtpUserName)                      \
    X(QString, ftpPassword, GroupFtpSet, FtpPassword, "", 0, 0, NoFlag, setFtpPassword)                      \
    X(bool, isFtpEnabled, GroupFtpSet, ChkEnableFtp, false, 0, 0, NoFlag, setIsFtpEnabled)                   \
    X(QString, labelFtpServer, GroupLabelFtpSet, LabelFtpServer, "", 0, 0, NoFlag, setLabelFtpServer)        \
    X(int, labelFtpPort, GroupLabelFtpSet, LabelFtpPort, 2820, 0, 99999, NoFlag, setLabelFtpPort)            \
    X(QString, labelFtpFilePath, GroupLabelFtpSet, LabelFtpFilePath, "", 0, 0, NoFlag, setLabelFtpFilePath)  \
    X(QString, labelFtpUser, GroupLabelFtpSet, LabelFtpUser, "", 0, 0, NoFlag, setLabelFtpUser)              \
    X(QString, labelFtpPassword, GroupLabelFtpSet, LabelFtpPassword, "", 0, 0, NoFlag, setLabelFtpPassword)

// Key table of ftpParamCfg.CFG: the groups, and one key per row.
namespace FtpKey {
extern const QString GroupFtpSet;      // "FtpSet"
extern const QString GroupLabelFtpSet; // "LabelFtpSet"
#define FTP_DECLARE_KEY(type, member, group, key, ...) extern const QString key;
FTP_PARAM_SETTINGS(FTP_DECLARE_KEY)
#undef FTP_DECLARE_KEY
} // namespace FtpKey

// Program-wide cached values of FtpParamCfg; before any load, the rows'
// defaults. Passwords are the enciphered hex, as stored.
struct FtpParamValues {
#define FTP_DECLARE_FIELD(type, member, group, key, def, ...) type member = type(def);
    FTP_PARAM_SETTINGS(FTP_DECLARE_FIELD)
#undef FTP_DECLARE_FIELD
};

using FtpSetting = SettingRow<FtpParamValues>;
// The rows in load order.
const QVector<FtpSetting> &ftpSettings();

// FTP settings. Values are program-wide, loaded at construction;
// setters write only a changed value (no flush). Passwords are stored and
// returned unchanged (the callers encipher/decipher with cipher.h).
//
// Threads: the values are guarded by a read-write lock; the communication
// thread may take programValues() as one consistent copy.
class FtpParamCfg : public BaseConfig {
    Q_OBJECT
public:
    explicit FtpParamCfg(const QString &filePath, QObject *parent = nullptr);
    ~FtpParamCfg() override;

    void load();
    static FtpParamValues programValues();

    // A getter and a setter per row of FTP_PARAM_SETTINGS.
#define FTP_DECLARE_ACCESSORS(type, member, group, key, def, lo, hi, flags, setter)                           \
    type member() const;                                                                                     \
    void setter(const type &value);
    FTP_PARAM_SETTINGS(FTP_DECLARE_ACCESSORS)
#undef FTP_DECLARE_ACCESSORS
    // A row's value, and a change of it as its setter makes it.
    QVariant setting(const FtpSetting &row) const;
    void setSetting(const FtpSetting &row, const QVariant &value);
};

// Program-wide object over ftpParamCfg.CFG; nullptr outside the main window's life.
extern FtpParamCfg *g_FtpParamCfg;
