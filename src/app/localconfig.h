#pragma once

#include "app/baseconfig.h"

#include <QReadWriteLock>
#include <QString>

// Local settings of localdata.dat, kept in the object. Shared by the manager
// and the label editor.
//
// Threads: the members are guarded by a read-write lock, since the
// communication thread reads commsProto() while the preferences may set it.
class LocalConfig : public BaseConfig {
    Q_OBJECT
public:
    explicit LocalConfig(const QString &filePath, QObject *parent = nullptr);
    ~LocalConfig() override;

    QString workDir() const;
    void setWorkDir(const QString &value);
    QString updateFileDir() const;
    void setUpdateFileDir(const QString &value);
    int commsProto() const;
    void setCommsProto(int value);

private:
    void load();

    QString m_group;
    QString m_keyWorkDir;
    QString m_keyUpdateFileDir;
    QString m_keyCommsProto;
    mutable QReadWriteLock m_lock;
    QString m_workDir;
    QString m_updateFileDir;
    int m_commsProto = 0;
};

// Program-wide object over localdata.dat, set by the main window of either
// program; nullptr outside the main window's life.
extern LocalConfig *g_LocalConfig;
