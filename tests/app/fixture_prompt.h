#pragma once

// A prompt for the frame's dialog tests: installs itself, answers every
// message box with its default (or Yes/Ok) and keeps "<kind>|<title>|<text>"
// and, in step with it, the buttons offered and the default ("Yes+No/Yes").

#include "app/ui/prompt.h"
#include "scriptedprompt.h"

#include <QStringList>

class AppRecordingPrompt : public Prompt {
public:
    AppRecordingPrompt() { setPrompt(this); }
    ~AppRecordingPrompt() override { setPrompt(nullptr); }

    QStringList messages;
    QStringList choices;

    QMessageBox::StandardButton message(QWidget *, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        static const char *const kinds[] = {"info", "warning", "critical", "question"};
        messages << QStringLiteral("%1|%2|%3").arg(QLatin1String(kinds[int(kind)]), title, text);
        choices << promptButtonsText(buttons, defaultButton);
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};
