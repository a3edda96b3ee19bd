#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// The settings base: one INI file (UTF-8 or the file's code page, plainini.h: every value is read as
// text, nothing in a file is deserialised), read and written by group and
// key with a typed default for every read. Group and key names match without
// regard to case, as they did in the files written on Windows: a value stored
// as "IsUsePluName2" is found as "isUsePluName2", and a write under either
// spelling replaces it (the spelling already in the file is kept; a new key
// in an existing group takes that group's spelling). Reading never creates
// the file; the first write does.
//
// Threads and shut-down:
// - The object may be used from several threads (the GUI writes, a transfer
//   thread reads): every access to the handle, including the handle's own
//   deferred flush from the event loop, is serialised on one lock, and the
//   handle is never put into a group, so no thread sees another's group state.
// - The destructor flushes at once (not by deferred deletion), so values
//   written last (a path kept at exit) reach the file even when the event
//   loop has ended.
// Destroy the object on the thread that created it (its handle's flush event
// is delivered there).
// The file a settings handle over path opens: path itself, or, when path is
// no settings file (settingsFileRefusal), a scratch file of this run in a
// temporary folder, so that the defaults are read and nothing overwrites the
// foreign file. The user is told once per path and run, also of the stray
// lines of a file that is read (they are kept as they are).
QString settingsFileToOpen(const QString &path);

class BaseConfig : public QObject {
    Q_OBJECT
public:
    explicit BaseConfig(const QString &filePath, QObject *parent = nullptr);
    ~BaseConfig() override;

    // Stores the value (numbers as decimal text, booleans "true"/"false");
    // does not flush (the handle writes when its thread's event loop next runs).
    void setValue(const QString &group, const QString &key, const QVariant &value);
    // The stored value (text when read from disk), or the default.
    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant()) const;
    QString getString(const QString &group, const QString &key,
                      const QString &defaultValue = QString()) const;
    // A text that is no number gives 0.
    int getInt(const QString &group, const QString &key, int defaultValue = 0) const;
    // Empty text, "0" and "false" (any case) give false, other texts true.
    bool getBool(const QString &group, const QString &key, bool defaultValue = false) const;

    bool contains(const QString &group, const QString &key) const;
    // Whether the file as it is now (not as this object read it: the other
    // program may have written it since) holds the value as text; a key it
    // does not hold counts as held when absentHolds.
    bool fileHolds(const QString &group, const QString &key, const QVariant &value, bool absentHolds) const;
    // Removes the key (any case); returns whether it was there. Does not flush.
    bool removeKey(const QString &group, const QString &key);
    // Keys of a group (group matched without case) as spelled in the file.
    QStringList childKeys(const QString &group) const;
    // Top-level groups as spelled in the file.
    QStringList childGroups() const;

    // Writes pending changes and rereads changes made by other programs.
    // The file is replaced whole or not at all (plainini.h). False when the
    // file does not hold the changes afterwards (a full disk, a folder in the
    // way); the user is then told on the GUI thread ("Save File Error" and the
    // file), and the changes stay pending for the next sync.
    bool sync();
    // sync for a caller that tells the user in its own words.
    bool syncWithoutNotice();

    QString filePath() const { return m_filePath; }

protected:
    // Subclasses that use the handle directly must hold m_mutex while they
    // do and must leave no group open; names are then matched with case.
    QSettings *m_settings;
    mutable QMutex m_mutex{QMutex::Recursive};

private:
    QString actualKey(const QString &group, const QString &key) const;
    bool fileHoldsLocked(const QString &actual, const QVariant &value, bool absentHolds) const;
    void rebuildIndex() const;

    QString m_filePath;
    mutable QHash<QString, QString> m_index;      // lower-case "group/key" -> spelling in the file
    mutable QHash<QString, QString> m_groupIndex; // lower-case group -> spelling in the file
    mutable quint64 m_indexGeneration = 0;          // keyChangeCount() when the index was built
    mutable QString m_diskStamp;                   // size and time of the file when m_diskKeys was read
    mutable QHash<QString, QString> m_diskKeys;    // lower-case "group/key" -> value as text, as on disk
};
