#pragma once

// Shared fixture of the main-window tests: a fresh program directory with
// settings files written before the window is built, a scripted prompt that
// answers message boxes and file dialogs from queues and records what a user
// would have seen, and a launcher that records the programs started.

#include "app/launcher.h"
#include "app/ui/prompt.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include "scriptedprompt.h"

#include <functional>
#include <memory>

class MainWindow;

// A program directory, the settings written into it and the main window
// built over it. The window is destroyed before the directory goes.
class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString dir() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Settings written before the window is built ("Group/Key").
    void setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value);
    QVariant value(const QString &settingsFile, const QString &groupKey) const;
    bool hasKey(const QString &settingsFile, const QString &groupKey) const;
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    // Builds the window (login off unless the settings ask for it). Links the
    // built scale library into the directory first when withLibrary is set.
    MainWindow *build(bool withLibrary = false);
    MainWindow *window() const { return m_window.get(); }
    void destroy();

    ScriptedPrompt prompt;
    RecordingLauncher launcher;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

// Runs `action` on the next modal dialog of class `className` (or any modal
// widget when empty) once it is shown; polls every 20 ms for at most 10 s.
void whenModalShown(const char *className, std::function<void(QWidget *)> action);
