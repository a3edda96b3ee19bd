#pragma once

#include <QMutex>
#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// One INI settings file, read and written by group and key with a typed
// default for every read. Group and key names match without regard to case,
// as they did in the files written on Windows: a value stored as
// "IsUsePluName2" is found as "isUsePluName2", and a write under either
// spelling replaces it (the spelling already in the file is kept).
//
// The object may be used from several threads (the GUI writes, a transfer
// thread reads); every access is serialised on one lock, and the handle is
// never put into a group, so no thread sees another thread's group state.
class BaseConfig : public QObject {
    Q_OBJECT
public:
    explicit BaseConfig(const QString &filePath, QObject *parent = nullptr);
    ~BaseConfig() override;

    void setValue(const QString &group, const QString &key, const QVariant &value);
    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant()) const;
    QString getString(const QString &group, const QString &key, const QString &defaultValue = QString()) const;
    int getInt(const QString &group, const QString &key, int defaultValue = 0) const;
    bool getBool(const QString &group, const QString &key, bool defaultValue = false) const;

    bool contains(const QString &group, const QString &key) const;
    // Removes the key (any case); returns whether it was there. Does not flush.
    bool removeKey(const QString &group, const QString &key);
    // Keys of a group as spelled in the file.
    QStringList childKeys(const QString &group) const;
    QStringList childGroups() const;

    // Writes pending changes and rereads changes made by other programs.
    void sync();

    QString filePath() const { return m_filePath; }

private:
    QString actualKey(const QString &group, const QString &key) const;
    void rebuildIndex() const;

    QString m_filePath;
    QSettings *m_settings;
    mutable QMutex m_mutex{QMutex::Recursive};
    mutable QHash<QString, QString> m_index; // lower-case "group/key" -> spelling in the file
    mutable int m_indexedCount = -1;
};
