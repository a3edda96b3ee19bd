#pragma once

#include "app/baseconfig.h"

#include <QString>

// Key table of ftpParamCfg.CFG.
namespace FtpKey {
extern const QString GroupFtpSet; // "FtpSet"
extern const QString ExportToFtpDir;
extern const QString FtpServer;
extern const QString spinFtpPort;
extern const QString FtpFilePath;
extern const QString FtpUserName;
extern const QString FtpPassword;
extern const QString ChkEnableFtp;
extern const QString GroupLabelFtpSet; // "LabelFtpSet"
extern const QString LabelFtpServer;
extern const QString LabelFtpPort;
extern const QString LabelFtpFilePath;
extern const QString LabelFtpUser;
extern const QString LabelFtpPassword;
} // namespace FtpKey

// Program-wide cached values of FtpParamCfg. Before any load: texts empty,
// ports 0, switch off.
struct FtpParamValues {
    QString exportToFtpDir;
    QString ftpServer;
    int ftpPort = 0;
    QString ftpFilePath;
    QString ftpUserName;
    QString ftpPassword; // enciphered hex, as stored
    bool isFtpEnabled = false;
    QString labelFtpServer;
    int labelFtpPort = 0;
    QString labelFtpFilePath;
    QString labelFtpUser;
    QString labelFtpPassword; // enciphered hex, as stored
};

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

    QString exportToFtpDir() const;
    void setExportToFtpDir(const QString &value);
    QString ftpServer() const;
    void setFtpServer(const QString &value);
    int ftpPort() const;
    void setFtpPort(int value);
    QString ftpFilePath() const;
    void setFtpFilePath(const QString &value);
    QString ftpUserName() const;
    void setFtpUserName(const QString &value);
    QString ftpPassword() const;
    void setFtpPassword(const QString &value);
    bool isFtpEnabled() const;
    void setIsFtpEnabled(bool value);
    QString labelFtpServer() const;
    void setLabelFtpServer(const QString &value);
    int labelFtpPort() const;
    void setLabelFtpPort(int value);
    QString labelFtpFilePath() const;
    void setLabelFtpFilePath(const QString &value);
    QString labelFtpUser() const;
    void setLabelFtpUser(const QString &value);
    QString labelFtpPassword() const;
    void setLabelFtpPassword(const QString &value);
};

// Program-wide object over ftpParamCfg.CFG; nullptr outside the main window's life.
extern FtpParamCfg *g_FtpParamCfg;
