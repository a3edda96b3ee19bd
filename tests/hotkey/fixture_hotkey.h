#pragma once

// Shared fixture of the hotkey editor tests: a fresh program and work
// directory, the program-wide settings object over its SYSTEM.CFG, a prompt
// that records message boxes and answers file dialogs from a queue, a colour
// and font chooser with fixed answers, and PLU records.

#include "hotkey/ui/hotkeychooser.h"
#include "app/ui/prompt.h"
#include "jobs/tplu.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class YxConfig;

class HotkeyPrompt : public Prompt {
public:
    QStringList messages;    // "<title>|<text>"
    QList<Kind> kinds;       // the icon of each message, in step with messages
    QStringList fileDialogs; // "<kind>|<caption>|<filter>"
    QStringList fileNames;   // answers of file dialogs, in order

    QMessageBox::StandardButton message(QWidget *, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override {
        messages << title + QLatin1Char('|') + text;
        kinds << kind;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override {
        fileDialogs << QStringLiteral("open|") + caption + QLatin1Char('|') + filter;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override {
        fileDialogs << QStringLiteral("save|") + caption + QLatin1Char('|') + filter;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

class FixedChooser : public HotkeyChooser {
public:
    QColor answerColor;  // invalid = cancel
    QFont answerFont;
    bool fontAccepted = true;
    int asked = 0;
    QColor color(const QColor &, QWidget *, const QString &) override {
        ++asked;
        return answerColor;
    }
    bool font(QFont *font, const QFont &) override {
        ++asked;
        if (fontAccepted)
            *font = answerFont;
        return fontAccepted;
    }
};

class HotkeyFixture {
public:
    // Program and work directory in one temporary folder; the sheet type is
    // written into SYSTEM.CFG when given (>= -100).
    explicit HotkeyFixture(int sheetType = -1000, int decimals = 2);
    ~HotkeyFixture();

    QString dir() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    void setSheetType(int type);
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    HotkeyPrompt prompt;
    FixedChooser chooser;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<YxConfig> m_config;
};

TPLU makePlu(const QByteArray &name, int lfCode, int unitPrice, int hotKey = 0);
// 224 lines of a key file: the given key -> PLU pairs, "-1" elsewhere.
QByteArray keyFileBytes(const QList<QPair<int, int>> &keyToPlu, int lines = 224);
