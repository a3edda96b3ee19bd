#include "baseconfig.h"

#include <QMutexLocker>
#include <QSettings>

namespace {
QString joinKey(const QString &group, const QString &key)
{
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}
} // namespace

BaseConfig::BaseConfig(const QString &filePath, QObject *parent)
    : QObject(parent), m_filePath(filePath), m_settings(new QSettings(filePath, QSettings::IniFormat))
{
    m_settings->setIniCodec("UTF-8");
}

BaseConfig::~BaseConfig()
{
    // Flush now: a deferred deletion after the event loop has ended would
    // lose what was written last (a file path kept at exit, for instance).
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    delete m_settings;
}

void BaseConfig::rebuildIndex() const
{
    m_index.clear();
    const QStringList keys = m_settings->allKeys();
    for (const QString &k : keys) {
        const QString lower = k.toLower();
        if (!m_index.contains(lower))
            m_index.insert(lower, k);
    }
    m_indexedCount = keys.size();
}

QString BaseConfig::actualKey(const QString &group, const QString &key) const
{
    const QString wanted = joinKey(group, key);
    const QString lower = wanted.toLower();
    auto it = m_index.constFind(lower);
    if (it != m_index.constEnd())
        return it.value();
    // Another object on the same file (or sync) may have added keys since.
    if (m_indexedCount != m_settings->allKeys().size()) {
        rebuildIndex();
        it = m_index.constFind(lower);
        if (it != m_index.constEnd())
            return it.value();
    }
    return wanted;
}

void BaseConfig::setValue(const QString &group, const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    const QString actual = actualKey(group, key);
    m_settings->setValue(actual, value);
    const QString lower = actual.toLower();
    if (!m_index.contains(lower)) {
        m_index.insert(lower, actual);
        if (m_indexedCount >= 0)
            ++m_indexedCount;
    }
}

QVariant BaseConfig::value(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(actualKey(group, key), defaultValue);
}

QString BaseConfig::getString(const QString &group, const QString &key, const QString &defaultValue) const
{
    return value(group, key, defaultValue).toString();
}

int BaseConfig::getInt(const QString &group, const QString &key, int defaultValue) const
{
    return value(group, key, defaultValue).toInt();
}

bool BaseConfig::getBool(const QString &group, const QString &key, bool defaultValue) const
{
    return value(group, key, defaultValue).toBool();
}

bool BaseConfig::contains(const QString &group, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(actualKey(group, key));
}

bool BaseConfig::removeKey(const QString &group, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const QString actual = actualKey(group, key);
    if (!m_settings->contains(actual))
        return false;
    m_settings->remove(actual);
    m_index.remove(actual.toLower());
    if (m_indexedCount > 0)
        --m_indexedCount;
    return true;
}

QStringList BaseConfig::childKeys(const QString &group) const
{
    QMutexLocker lock(&m_mutex);
    const QString prefix = group.toLower() + QLatin1Char('/');
    QStringList keys;
    const QStringList all = m_settings->allKeys();
    for (const QString &k : all) {
        if (k.toLower().startsWith(prefix)) {
            const QString rest = k.mid(prefix.size());
            if (!rest.contains(QLatin1Char('/')))
                keys << rest;
        }
    }
    return keys;
}

QStringList BaseConfig::childGroups() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->childGroups();
}

void BaseConfig::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    rebuildIndex();
}
