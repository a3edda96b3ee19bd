#pragma once

// The prompt and launcher seams answered by a test: message boxes and file
// dialogs from a queue, outside programs recorded instead of started.

#include "app/launcher.h"
#include "app/ui/prompt.h"

#include <QList>
#include <QMessageBox>
#include <QStringList>

// The buttons a message box offers and its default, as a user sees them:
// "Yes+No/Yes" (buttons, then the default; "-" when there is none).
inline QString promptButtonsText(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    static const struct {
        QMessageBox::StandardButton button;
        const char *name;
    } names[] = {{QMessageBox::Ok, "Ok"},   {QMessageBox::Yes, "Yes"},       {QMessageBox::No, "No"},
                 {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Retry, "Retry"}, {QMessageBox::Ignore, "Ignore"},
                 {QMessageBox::Save, "Save"}, {QMessageBox::Discard, "Discard"}};
    QStringList shown;
    QString chosen = QStringLiteral("-");
    for (const auto &n : names) {
        if (buttons.testFlag(n.button))
            shown << QLatin1String(n.name);
        if (defaultButton == n.button)
            chosen = QLatin1String(n.name);
    }
    return shown.join(QLatin1Char('+')) + QLatin1Char('/') + chosen;
}

// Message boxes take the next queued answer (else the default button, else
// Ok/Yes); file dialogs take the next queued name (else none).
class ScriptedPrompt : public Prompt {
public:
    ScriptedPrompt() { setPrompt(this); }
    ~ScriptedPrompt() override { setPrompt(nullptr); }

    QStringList messages; // "<title>|<text>"
    QStringList choices;  // promptButtonsText of each message box, in step with messages
    QList<Kind> kinds;    // the icon of each message box, in step with messages
    QStringList fileDialogs; // "<kind>|<caption>|<filter>"
    QStringList fileDialogDirs; // the folder or file each file dialog starts at, in step with fileDialogs
    QList<QMessageBox::StandardButton> answers;
    QStringList fileNames;
    // The filter a save dialog reports as chosen (else its first one, which
    // the dialog starts with).
    QStringList selectedFilters;

    QMessageBox::StandardButton message(QWidget *, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        messages << title + QLatin1Char('|') + text;
        choices << promptButtonsText(buttons, defaultButton);
        kinds << kind;
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    QString openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override {
        fileDialogs << QStringLiteral("open|") + caption + QLatin1Char('|') + filter;
        fileDialogDirs << dir;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QStringList openFileNames(QWidget *, const QString &caption, const QString &dir, const QString &filter) override {
        fileDialogs << QStringLiteral("opens|") + caption + QLatin1Char('|') + filter;
        fileDialogDirs << dir;
        return fileNames.isEmpty() ? QStringList() : QStringList{fileNames.takeFirst()};
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override {
        fileDialogs << QStringLiteral("save|") + caption + QLatin1Char('|') + filter;
        fileDialogDirs << dir;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString saveFileNameAndFilter(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter) override {
        const QString chosen = selectedFilters.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                         : selectedFilters.takeFirst();
        if (selectedFilter)
            *selectedFilter = chosen;
        return saveFileName(parent, caption, dir, filter);
    }
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override {
        fileDialogs << QStringLiteral("dir|") + caption;
        fileDialogDirs << dir;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};

// Records every start: "<program>|<arg1>|<arg2>..." and "open|<path>".
class RecordingLauncher : public Launcher {
public:
    RecordingLauncher() { setLauncher(this); }
    ~RecordingLauncher() override { setLauncher(nullptr); }

    QStringList starts;

    bool startDetached(const QString &program, const QStringList &args, const QString & = QString()) override {
        starts << (QStringList{program} + args).join(QLatin1Char('|'));
        return true;
    }
    bool openWithDesktop(const QString &path) override {
        starts << QStringLiteral("open|") + path;
        return true;
    }
};
