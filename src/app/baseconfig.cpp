#include "app/baseconfig.h"

#include "app/notice.h"
#include "app/plainini.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>

#include <atomic>

namespace {

// Counts the writes, removals and syncs of every settings object in the
// program: a key asked for and not found is looked for again in a rebuilt
// index only when some settings object may have added it since.
std::atomic<quint64> g_keyChanges{1};

void noteKeyChange() { g_keyChanges.fetch_add(1, std::memory_order_relaxed); }

QString joinKey(const QString &group, const QString &key) {
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

// A settings file that did not take its changes. Told on the GUI thread
// (never under the settings lock: the message box runs an event loop);
// another thread has no window to show it in, the debug log gets it.
void tellNotWritten(const QString &path) {
    const QString text = QCoreApplication::translate("MainWindow", "Save File Error") + QLatin1Char('\n') +
                         QDir::toNativeSeparators(path);
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        notifyUser(nullptr, NoticeKind::Warning, QCoreApplication::translate("MainWindow", "Warning"), text);
    else
        qWarning().noquote() << text;
}

// The handle flushes itself when its thread's event loop delivers an
// UpdateRequest; that flush must take the same lock as every other access,
// and a flush that did not reach the file is told like an explicit one.
class LockedSettings : public QSettings {
public:
    LockedSettings(const QString &path, QMutex *mutex)
        : QSettings(path, plainIniFormat()), m_mutex(mutex) {}

protected:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::UpdateRequest) {
            bool written;
            {
                QMutexLocker lock(m_mutex);
                written = syncPlainIni(*this);
            }
            if (!written)
                tellNotWritten(fileName());
            return true;
        }
        return QSettings::event(e);
    }

private:
    QMutex *m_mutex;
};

// Lines of a settings file that are no settings: skipped and kept as they
// are, and named once per path and run.
void tellStrayLines(const QString &path, const QList<int> &lines) {
    static QMutex mutex;
    static QSet<QString> told;
    {
        QMutexLocker lock(&mutex);
        if (told.contains(path))
            return;
        told.insert(path);
    }
    QStringList numbers;
    for (int i = 0; i < lines.size() && i < 10; ++i)
        numbers << QString::number(lines.at(i));
    if (lines.size() > 10)
        numbers << QStringLiteral("...");
    const QString text = QCoreApplication::translate("Settings", "%1: line %2 is no section, comment or setting. The "
                                                                 "program skips it and keeps it in the file as it is.")
                             .arg(QDir::toNativeSeparators(path), numbers.join(QLatin1String(", ")));
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        notifyUser(nullptr, NoticeKind::Warning, QCoreApplication::translate("MainWindow", "Warning"), text);
    else
        qWarning().noquote() << text;
}

} // namespace

QString settingsFileToOpen(const QString &path) {
    static QMutex mutex;
    static QHash<QString, QString> refused; // path -> scratch file
    QList<int> stray;
    const QString why = settingsFileRefusal(path, &stray);
    if (why.isEmpty()) {
        if (!stray.isEmpty())
            tellStrayLines(path, stray);
        return path;
    }
    QString scratch;
    {
        QMutexLocker lock(&mutex);
        scratch = refused.value(path);
        if (!scratch.isEmpty())
            return scratch;
        static QTemporaryDir folder;
        scratch = folder.filePath(QString::fromLatin1(
                                      QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex()) +
                                  QStringLiteral(".CFG"));
        refused.insert(path, scratch);
    }
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        notifyUser(nullptr, NoticeKind::Warning, QCoreApplication::translate("MainWindow", "Warning"), why);
    else
        qWarning().noquote() << why;
    return scratch;
}

BaseConfig::BaseConfig(const QString &filePath, QObject *parent)
    : QObject(parent), m_settings(nullptr), m_filePath(filePath) {
    m_settings = new LockedSettings(settingsFileToOpen(filePath), &m_mutex);
}

BaseConfig::~BaseConfig() {
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    delete m_settings;
    m_settings = nullptr;
}

void BaseConfig::rebuildIndex() const {
    m_indexGeneration = g_keyChanges.load(std::memory_order_relaxed);
    m_index.clear();
    m_groupIndex.clear();
    const QStringList keys = m_settings->allKeys();
    for (const QString &k : keys) {
        const QString lower = k.toLower();
        if (!m_index.contains(lower))
            m_index.insert(lower, k);
        const int slash = k.lastIndexOf(QLatin1Char('/'));
        if (slash > 0) {
            const QString g = k.left(slash);
            const QString gl = g.toLower();
            if (!m_groupIndex.contains(gl))
                m_groupIndex.insert(gl, g);
        }
    }
}

QString BaseConfig::actualKey(const QString &group, const QString &key) const {
    const QString wanted = joinKey(group, key);
    const QString lower = wanted.toLower();
    auto it = m_index.constFind(lower);
    if (it != m_index.constEnd() && m_settings->contains(it.value()))
        return it.value();
    // Another object on the same file, or a sync, may have changed the keys.
    if (m_indexGeneration != g_keyChanges.load(std::memory_order_relaxed) ||
        (it != m_index.constEnd())) {
        rebuildIndex();
        it = m_index.constFind(lower);
        if (it != m_index.constEnd())
            return it.value();
    }
    if (!group.isEmpty()) {
        auto g = m_groupIndex.constFind(group.toLower());
        if (g != m_groupIndex.constEnd())
            return joinKey(g.value(), key);
    }
    return wanted;
}

void BaseConfig::setValue(const QString &group, const QString &key, const QVariant &value) {
    QMutexLocker lock(&m_mutex);
    const QString actual = actualKey(group, key);
    // A value the file already holds is not written again (the file would be
    // replaced for nothing). Held means held by the file as it is now: the
    // other program may have stored another value since this one read it,
    // and a value the user confirms is then written.
    if (m_settings->contains(actual)) {
        const QString wanted = plainIniScalarText(value);
        if (!wanted.isNull() && plainIniScalarText(m_settings->value(actual)) == wanted &&
            fileHoldsLocked(actual, value, false))
            return;
    }
    m_settings->setValue(actual, value);
    noteKeyChange();
    m_index.insert(actual.toLower(), actual);
    const int slash = actual.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !m_groupIndex.contains(actual.left(slash).toLower()))
        m_groupIndex.insert(actual.left(slash).toLower(), actual.left(slash));
}

bool BaseConfig::fileHolds(const QString &group, const QString &key, const QVariant &value, bool absentHolds) const {
    QMutexLocker lock(&m_mutex);
    return fileHoldsLocked(actualKey(group, key), value, absentHolds);
}

bool BaseConfig::fileHoldsLocked(const QString &actual, const QVariant &value, bool absentHolds) const {
    // The file is read again only when it changed since it was last read here.
    const QFileInfo info(m_settings->fileName());
    const QString stamp = info.exists() ? QString::number(info.size()) + QLatin1Char('/') +
                                              QString::number(info.lastModified().toMSecsSinceEpoch())
                                        : QString();
    if (stamp != m_diskStamp) {
        m_diskStamp = stamp;
        m_diskKeys.clear();
        QFile file(info.filePath());
        QSettings::SettingsMap map;
        if (!stamp.isEmpty() && info.size() <= MaxSettingsFileBytes && file.open(QIODevice::ReadOnly))
            parsePlainIni(file.readAll(), map);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            m_diskKeys.insert(it.key().toLower(), plainIniScalarText(it.value()));
    }
    const auto it = m_diskKeys.constFind(actual.toLower());
    if (it == m_diskKeys.constEnd())
        return absentHolds;
    const QString wanted = plainIniScalarText(value);
    return !wanted.isNull() && it.value() == wanted;
}

QVariant BaseConfig::value(const QString &group, const QString &key, const QVariant &defaultValue) const {
    QMutexLocker lock(&m_mutex);
    return m_settings->value(actualKey(group, key), defaultValue);
}

QString BaseConfig::getString(const QString &group, const QString &key, const QString &defaultValue) const {
    return value(group, key, defaultValue).toString();
}

int BaseConfig::getInt(const QString &group, const QString &key, int defaultValue) const {
    return value(group, key, defaultValue).toInt();
}

bool BaseConfig::getBool(const QString &group, const QString &key, bool defaultValue) const {
    return value(group, key, defaultValue).toBool();
}

bool BaseConfig::contains(const QString &group, const QString &key) const {
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(actualKey(group, key));
}

bool BaseConfig::removeKey(const QString &group, const QString &key) {
    QMutexLocker lock(&m_mutex);
    const QString actual = actualKey(group, key);
    if (!m_settings->contains(actual))
        return false;
    m_settings->remove(actual);
    noteKeyChange();
    m_index.remove(actual.toLower());
    return true;
}

QStringList BaseConfig::childKeys(const QString &group) const {
    QMutexLocker lock(&m_mutex);
    const QString prefix = group.toLower() + QLatin1Char('/');
    QStringList keys;
    const QStringList all = m_settings->allKeys();
    for (const QString &k : all) {
        if (group.isEmpty()) {
            if (!k.contains(QLatin1Char('/')))
                keys << k;
            continue;
        }
        if (k.toLower().startsWith(prefix)) {
            const QString rest = k.mid(prefix.size());
            if (!rest.contains(QLatin1Char('/')))
                keys << rest;
        }
    }
    return keys;
}

QStringList BaseConfig::childGroups() const {
    QMutexLocker lock(&m_mutex);
    return m_settings->childGroups();
}

bool BaseConfig::syncWithoutNotice() {
    QMutexLocker lock(&m_mutex);
    const bool written = syncPlainIni(*m_settings);
    noteKeyChange();
    rebuildIndex();
    return written;
}

bool BaseConfig::sync() {
    const bool written = syncWithoutNotice();
    if (!written)
        tellNotWritten(m_filePath);
    return written;
}
