#pragma once

// Shared fixture of the tests over both programs: a program folder as an
// installation has it (the built pictures, translations and scale library
// linked in, the settings files written before the start), one program
// started in it with its main window shown, the prompt and launcher seams
// answered by the test, and helpers that act on windows as a user does.

#include "scriptedprompt.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class MainWindow;
class QWidget;
namespace labeleditor {
class MainWindow;
}

enum class Program { Manager, Editor };

// A fresh program folder, made the program directory and the working
// directory for its life (the editor finds "./Images" and "./Lang" there).
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A settings value ("Group/Key") written as the programs write their
    // files: plain text, UTF-8.
    void setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value) const;
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    // A port on 127.0.0.1 where nothing listens; the scale library of this
    // folder talks to it, so that a job fails at once.
    static int deadPort();

private:
    QTemporaryDir m_dir;
    QString m_oldProgramDir;
    QString m_oldCurrentDir;
};

// One program started in a folder: its main window built as the program
// builds it and shown. One run at a time: the programs share settings
// objects.
class ProgramRun {
public:
    ProgramRun(Program program, ProgramFolder &folder);
    ~ProgramRun();

    Program program() const { return m_program; }
    QWidget *mainWindow() const;
    MainWindow *manager() const { return m_manager.get(); }
    labeleditor::MainWindow *editor() const { return m_editor.get(); }
    // Triggers the main window's action of that object name; false when it
    // has none.
    bool trigger(const char *actionName) const;
    // Writes every settings object's pending values to its file.
    void syncSettings() const;

    ScriptedPrompt prompt;
    RecordingLauncher launcher;

private:
    Program m_program;
    std::unique_ptr<MainWindow> m_manager;
    std::unique_ptr<labeleditor::MainWindow> m_editor;
};

// Lets the event loop run until nothing more is pending.
void settle();

// The first visible top-level window that inherits className, other than
// `except` (nullptr when none).
QWidget *visibleWindow(const char *className, const QWidget *except = nullptr);

// A button of a window: by object name, or "#ok" / "#cancel" for the OK
// and Cancel buttons of a button box (Qt's own dialogs).
QWidget *windowButton(QWidget *window, const QString &name);

// Clicks a button with the mouse; false when it is missing, hidden or
// disabled.
bool clickButton(QWidget *window, const QString &name);
// Presses Esc where the keyboard focus of the window is.
void pressEscape(QWidget *window);
// Closes the window as its title bar's close button does.
void pressCloseButton(QWidget *window);

// Runs `action` once on the first visible window that inherits className
// (polled every 20 ms for at most 20 s). The action may run a window
// modally. Pending waits are cancelled by cancelWindowWaits().
void whenWindowShown(const char *className, std::function<void(QWidget *)> action);
void cancelWindowWaits();

// A window on the way to the one a test acts on: in the window of that
// class, the user clicks that button (or, for "@text", picks the
// context-menu entry of that text), and the window is closed if it stays.
struct WindowStep {
    const char *windowClass;
    const char *button;
};

// Passes the windows of the steps as they come up, in any order; what goes
// wrong is added to *problems.
class WindowSteps {
public:
    WindowSteps(const QList<WindowStep> &steps, QStringList *problems);
    // True for a window of a step: its step closes it.
    bool contains(QWidget *w) const;

private:
    std::shared_ptr<QList<QPointer<QWidget>>> m_windows;
};

// While it runs, every 50 ms closes each visible top-level window that
// `keep` does not keep (pop-ups and tool tips aside) as its title bar's
// close button does, so that what a command opens after the window under
// test (a transfer, a progress window) ends and the command returns. A
// window still there after 20 close requests is hidden and named in
// refusals().
class WindowSweeper {
public:
    explicit WindowSweeper(std::function<bool(QWidget *)> keep);
    void start() { m_timer.start(50); }
    void stop() { m_timer.stop(); }
    QStringList refusals() const { return m_refusals; }

private:
    void sweep();
    std::function<bool(QWidget *)> m_keep;
    QTimer m_timer;
    QHash<QWidget *, int> m_closeRequests;
    QStringList m_refusals;
};

// The main window's menu command of that action's object name.
std::function<void(ProgramRun &)> menuCommand(const char *action);
// Double-clicks a cell of the first row of the manager's table of scales as
// the view reports it; with a text, the cell is given that text first.
void doubleClickScaleCell(ProgramRun &run, int column);
void doubleClickScaleCell(ProgramRun &run, int column, const QString &text);

// The designer forms of src/forms ("name.ui"), sorted: the windows a table
// of windows must cover.
QStringList designerForms();

// A form a table leaves out on purpose, and why.
struct LeftOut {
    QString form;
    QString reason;
};
// What is wrong with a table's cover of designerForms(): a form with neither
// a row nor a reason, a form both in a row and left out, a reason missing.
// Empty when every form is covered once.
QString formCoverageProblem(const QStringList &rowForms, const QList<LeftOut> &leftOut);
