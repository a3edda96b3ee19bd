#pragma once

// Shared fixture of the dialog tests: a temporary program directory with the
// five settings files written through the settings classes, the program-wide
// settings objects over them, a scripted prompt and a recording launcher.

#include "app/launcher.h"
#include "app/ui/prompt.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class DataImportCfg;
class FtpParamCfg;
class LocalConfig;
class VerContrlConfig;
class YxConfig;

// Records every message as "<kind>|<title>|<text>" (kind: info, warning,
// critical, question) and answers from `answers` (then Ok, or Yes for a
// question box); directory choosers answer from `directories` (then
// nothing, as a cancel does) and record their start directory.
class DialogsPrompt : public Prompt {
public:
    QStringList messages;
    QList<QMessageBox::StandardButton> answers;
    QStringList directories;
    QStringList directoryStarts;

    QMessageBox::StandardButton message(QWidget *parent, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override;
};

class DialogsLauncher : public Launcher {
public:
    QStringList started; // "<program> <args joined by blank>"
    QStringList opened;  // paths opened with the desktop
    bool startDetached(const QString &program, const QStringList &args, const QString &) override;
    bool openWithDesktop(const QString &path) override;
};

// Settings written before the objects are built: file -> "group/key" -> value.
using SettingsSeed = QHash<QString, QHash<QString, QVariant>>;

class DialogsFixture {
public:
    DialogsFixture();
    ~DialogsFixture();

    // Writes the seed, builds the settings objects and installs the seams.
    bool setUp(const SettingsSeed &seed = {});
    // Destroys the settings objects (they write their files) and builds them
    // anew from the files, as a restart would.
    void reopen();
    void tearDownObjects();

    QString dir() const { return m_dir.path(); }
    QString filePath(const QString &name) const;
    // A value as stored in a file now ("group/key"), read by a fresh
    // settings object; invalid when absent.
    QVariant stored(const QString &file, const QString &groupKey) const;
    bool hasKey(const QString &file, const QString &groupKey) const;
    // Every "group/key=value" line of a settings file, sorted.
    QStringList fileEntries(const QString &file) const;
    // Writes one value through a fresh settings object.
    void seedValue(const QString &file, const QString &groupKey, const QVariant &value);

    DialogsPrompt prompt;
    DialogsLauncher launcher;

private:
    void buildObjects();

    QTemporaryDir m_dir;
    std::unique_ptr<YxConfig> m_config;
    std::unique_ptr<LocalConfig> m_local;
    std::unique_ptr<FtpParamCfg> m_ftp;
    std::unique_ptr<DataImportCfg> m_import;
    std::unique_ptr<VerContrlConfig> m_ver;
};

// Finds a widget of a shown dialog by object name (nullptr when missing).
template <typename T> T *widgetNamed(QObject *root, const char *name) {
    return root->findChild<T *>(QString::fromLatin1(name));
}
