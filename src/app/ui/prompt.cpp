/*
 * Routes message boxes and file dialogs through one replaceable Prompt object. prompt() gives the
 * installed object or, with none installed, the DialogPrompt that opens Qt's own dialogs, and the
 * shorthands at the end only fix the kind of message. Notices from the layers without a GUI join
 * the same path: a handler registered during static initialisation turns them into prompt()
 * messages, so an installed prompt receives those as well.
 */
#include "app/ui/prompt.h"

#include "app/notice.h"

#include <QFileDialog>

namespace {

// Passes each call straight to Qt's static functions, which block until the user answers. It keeps
// no state, so one shared instance is enough. The file functions return an empty string or list
// when the user cancels.
class DialogPrompt : public Prompt {
public:
    // The default buttons are declared on Prompt::message alone, so they apply to calls made
    // through a Prompt reference, as prompt() returns.
    QMessageBox::StandardButton message(QWidget *parent, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        switch (kind) {
        case Kind::Information:
            return QMessageBox::information(parent, title, text, buttons, defaultButton);
        case Kind::Warning:
            return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        case Kind::Critical:
            return QMessageBox::critical(parent, title, text, buttons, defaultButton);
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        case Kind::Question:
            break;
        }
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    QString saveFileNameAndFilter(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
    }
};

DialogPrompt g_dialogPrompt;
// Null means that g_dialogPrompt answers.
Prompt *g_prompt = nullptr;

// What the GUI-free layers report reaches the user through this seam.
void showNotice(QWidget *parent, NoticeKind kind, const QString &title, const QString &text, NoticeButton button) {
    // Error becomes Critical and any other kind a Warning; likewise any button but Yes becomes Ok.
    // The answer is dropped, since a notice only informs.
    prompt().message(parent, kind == NoticeKind::Error ? Prompt::Kind::Critical : Prompt::Kind::Warning, title, text,
                     button == NoticeButton::Yes ? QMessageBox::Yes : QMessageBox::Ok);
}
// The variable exists for its initialiser: the comma expression registers the handler and then
// yields true.
const bool g_noticeInstalled = (setNoticeHandler(&showNotice), true);

} // namespace

// The fallback for prompts that implement only the pure virtual functions: the filter is reported
// as unknown, and saveFileName does the asking. selectedFilter may be null.
QString Prompt::saveFileNameAndFilter(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter, QString *selectedFilter) {
    if (selectedFilter)
        selectedFilter->clear();
    return saveFileName(parent, caption, dir, filter);
}

Prompt &prompt()
{
    // Looked up at each call, so a change by setPrompt takes effect from the next message on; a
    // kept reference would miss it.
    return g_prompt ? *g_prompt : g_dialogPrompt;
}

void setPrompt(Prompt *p)
{
    // The caller has to keep p alive until it installs another prompt or nullptr.
    g_prompt = p;
}

QMessageBox::StandardButton showInfo(QWidget *parent, const QString &title, const QString &text)
{
    return prompt().message(parent, Prompt::Kind::Information, title, text);
}

QMessageBox::StandardButton showWarning(QWidget *parent, const QString &title, const QString &text)
{
    return prompt().message(parent, Prompt::Kind::Warning, title, text);
}

QMessageBox::StandardButton showError(QWidget *parent, const QString &title, const QString &text)
{
    return prompt().message(parent, Prompt::Kind::Critical, title, text);
}

// Returns the button chosen, so callers compare it with the buttons they passed.
QMessageBox::StandardButton askQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return prompt().message(parent, Prompt::Kind::Question, title, text, buttons, defaultButton);
}
