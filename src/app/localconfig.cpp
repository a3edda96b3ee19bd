/*
 * Keeps three settings of one group in memory, so that reading them does not go to the BaseConfig
 * store. Getters return a copy under the read lock; setters change store and member together under
 * the write lock.
 */
#include "app/localconfig.h"

#include <QReadLocker>
#include <QWriteLocker>

LocalConfig *g_LocalConfig = nullptr;

LocalConfig::LocalConfig(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // the parent is not passed on.
    m_group = QStringLiteral("VKT500");
    // The key names must be set before load(), which reads with them.
    m_keyWorkDir = QStringLiteral("WorkDir");
    m_keyUpdateFileDir = QStringLiteral("UpdateFileDir");
    m_keyCommsProto = QStringLiteral("CommsProto");
    load();
}

LocalConfig::~LocalConfig() {
    // Destroying an object other than the installed one leaves the global pointer alone.
    if (g_LocalConfig == this)
        g_LocalConfig = nullptr;
}

void LocalConfig::load() {
    const QString workDir = getString(m_group, m_keyWorkDir, QString());
    const QString updateFileDir = getString(m_group, m_keyUpdateFileDir, QString());
    const int commsProto = getInt(m_group, m_keyCommsProto, 0);
    // The store is read before locking, so the lock covers only the assignments.
    QWriteLocker lock(&m_lock);
    m_workDir = workDir;
    m_updateFileDir = updateFileDir;
    m_commsProto = commsProto;
}

QString LocalConfig::workDir() const {
    QReadLocker lock(&m_lock);
    return m_workDir;
}

void LocalConfig::setWorkDir(const QString &value) {
    // Taken before the comparison so that test and change are one step. The lock is not recursive:
    // calling workDir() in here would deadlock.
    QWriteLocker lock(&m_lock);
    if (m_workDir == value)
        return;
    setValue(m_group, m_keyWorkDir, value);
    m_workDir = value;
}

QString LocalConfig::updateFileDir() const {
    QReadLocker lock(&m_lock);
    return m_updateFileDir;
}

void LocalConfig::setUpdateFileDir(const QString &value) {
    QWriteLocker lock(&m_lock);
    if (m_updateFileDir == value)
        return;
    setValue(m_group, m_keyUpdateFileDir, value);
    m_updateFileDir = value;
}

int LocalConfig::commsProto() const {
    QReadLocker lock(&m_lock);
    return m_commsProto;
}

void LocalConfig::setCommsProto(int value) {
    QWriteLocker lock(&m_lock);
    if (m_commsProto == value)
        return;
    setValue(m_group, m_keyCommsProto, value);
    m_commsProto = value;
}
