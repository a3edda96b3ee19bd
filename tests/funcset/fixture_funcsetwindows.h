#pragma once

#include "modalwait.h"

// Shared helpers of the tests of the download selection and product key
// dialogs: a temporary program directory whose SYSTEM.CFG and vctdata.dat are
// written before the program-wide settings objects are built over them, a
// prompt that records what a user would have seen, a launcher that records
// what was started, and a way to act on a modal dialog once it is shown.

#include "app/launcher.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

namespace fswin {

// Records "<title>|<text>" and answers Ok.
class RecordingPrompt : public Prompt {
public:
    QStringList messages;
    QMessageBox::StandardButton message(QWidget *, Kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
        messages << title + QLatin1Char('|') + text;
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// Records "<program>|<arg>...|@<working dir>".
class RecordingLauncher : public Launcher {
public:
    QStringList starts;
    bool startDetached(const QString &program, const QStringList &args, const QString &workingDir) override {
        starts << (QStringList{program} + args + QStringList{QLatin1Char('@') + workingDir})
                      .join(QLatin1Char('|'));
        return true;
    }
    bool openWithDesktop(const QString &) override { return true; }
};

// "group/key" -> value
using Seed = QHash<QString, QVariant>;

class Fixture {
public:
    Fixture() = default;
    ~Fixture() {
        g_Config = nullptr;
        g_VerContrlConfig = nullptr;
        config.reset();
        ver.reset();
        setPrompt(nullptr);
        setLauncher(nullptr);
    }

    bool setUp(const Seed &system = {}, const Seed &vctdata = {}) {
        if (!dir.isValid())
            return false;
        setProgramDir(dir.path());
        write(QStringLiteral("SYSTEM.CFG"), system);
        write(QStringLiteral("vctdata.dat"), vctdata);
        config = std::make_unique<YxConfig>(path(QStringLiteral("SYSTEM.CFG")));
        ver = std::make_unique<VerContrlConfig>(path(QStringLiteral("vctdata.dat")));
        g_Config = config.get();
        g_VerContrlConfig = ver.get();
        setPrompt(&prompt);
        setLauncher(&launcher);
        return true;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<YxConfig> config;
    std::unique_ptr<VerContrlConfig> ver;
    RecordingPrompt prompt;
    RecordingLauncher launcher;

private:
    void write(const QString &name, const Seed &seed) {
        QSettings ini(path(name), QSettings::IniFormat);
        for (auto it = seed.begin(); it != seed.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
    }
};

// The modal-dialog waits shared by every test folder.
using ::pendingWaits;
using ::whenModal;

} // namespace fswin
