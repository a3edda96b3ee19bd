/*
 * Answers message boxes and file dialogs without showing them, so that code which asks the user
 * runs through unattended. The constructor installs the object with setPrompt() and the destructor
 * sets null, not the prompt that was there before.
 */
#pragma once

// A prompt for manager tests: answers every message box with Yes and keeps
// "<title>|<text>|<buttons>" of each; file dialogs answer nothing.

#include "app/ui/prompt.h"

#include <QStringList>

class MessageRecordingPrompt : public Prompt {
public:
    MessageRecordingPrompt() { setPrompt(this); }
    ~MessageRecordingPrompt() override { setPrompt(nullptr); }

    QStringList messages;

    QMessageBox::StandardButton message(QWidget *, Kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override {
        // The buttons are kept as the number of their flags: Yes and No together end the entry
        // with 81920 (16384 + 65536).
        messages << QStringLiteral("%1|%2|%3").arg(title, text).arg(int(buttons));
        return QMessageBox::Yes;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};
