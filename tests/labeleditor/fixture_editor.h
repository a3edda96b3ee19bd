#pragma once

// Shared fixture of the label editor tests: a fresh program directory (also
// the working directory, so "./Lang", "./images" and "Images/" resolve, with
// the built pictures, translations and scale library linked in), settings
// written before the window is built, a scripted prompt that answers message
// boxes and file dialogs from queues and records what a user would have
// seen, and the editor's main window built the way the program builds it.

#include "labeldoc/labelrecord.h"
#include "labeleditor/mainwindow.h"
#include "app/ui/prompt.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "scriptedprompt.h"

#include <functional>
#include <memory>

class QAction;
class QWidget;

using EditorPrompt = ScriptedPrompt;

class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString dir() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Settings written before the window is built: file "SYSTEM.CFG",
    // "vctdata.dat" or "localdata.dat", key "Group/Key".
    void setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value);
    QVariant value(const QString &settingsFile, const QString &groupKey) const;
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    // Runs the start-up's settings step and builds the window over this
    // directory (no translator). The label state of the process is reset
    // first. Returns the window (owned by the fixture).
    labeleditor::MainWindow *build();
    labeleditor::MainWindow *window() const { return m_window.get(); }
    // Destroys the window and releases the settings objects, as the program
    // does after its event loop.
    void destroy();

    EditorPrompt prompt;

private:
    QTemporaryDir m_dir;
    QString m_oldProgramDir;
    QString m_oldCurrentDir;
    std::unique_ptr<labeleditor::MainWindow> m_window;
};

// The window's action or child widget of that object name (nullptr if none).
QAction *editorAction(labeleditor::MainWindow *w, const char *name);
template <typename T> T *editorWidget(labeleditor::MainWindow *w, const char *name);

// A change the window counts as an edit, made as a user makes it (another
// entry of the font size box): the label then has unsaved changes.
void makeUnsavedChange(labeleditor::MainWindow *w);

// Shows component `part`, which the label record has on the label, in the
// property panel the way placing it does: it joins the component list and
// is the chosen entry there. Placing counts as a change.
void showPlacedComponent(labeleditor::MainWindow *w, int part);

// Counts the widgets of a class (e.g. "labeleditor::YxNewDialog") shown
// while it exists: whether a step opened a dialog, and how often.
class ShownCounter : public QObject {
public:
    explicit ShownCounter(const char *className);
    ~ShownCounter() override;
    int count() const { return m_count; }
    // The last one shown (nullptr before the first).
    QWidget *last() const { return m_last; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QByteArray m_className;
    int m_count = 0;
    QPointer<QWidget> m_last;
};

// Runs `action` on the next modal widget of class `className` (any modal
// widget when null) once it is shown; polls every 20 ms for at most 10 s.
void whenModalShown(const char *className, std::function<void(QWidget *)> action);

// Sample label files as the editor writes them: a label of the size and
// kind given, with the components Name and Price placed and a filled
// rectangle in its picture. The record written is returned in *record.
bool writeSampleScr(const QString &path, int widthMm, int heightMm, quint8 kind, TLabel *record = nullptr);
bool writeSampleRml(const QString &path, int widthMm, int heightMm, quint8 kind, TLabel *record = nullptr);
// The label record as bytes (for comparing whole records).
QByteArray labelBytes(const TLabel &label);

// The built program directory (pictures, translations, scale library, YXVKTLabel).
QString builtProgramDir();

template <typename T> T *editorWidget(labeleditor::MainWindow *w, const char *name) {
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}
