#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every modal message box, question and file dialog goes through this seam,
// so that tests can answer them and record what a user would have seen.
class Prompt {
public:
    enum class Kind { Information, Warning, Critical, Question };
    virtual ~Prompt() = default;

    virtual QMessageBox::StandardButton message(QWidget *parent, Kind kind, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton =
                                                    QMessageBox::NoButton) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;
    // The save dialog that also tells which of the filters the user left
    // chosen (empty when the dialog cannot tell).
    virtual QString saveFileNameAndFilter(QWidget *parent, const QString &caption, const QString &dir,
                                          const QString &filter, QString *selectedFilter);
};

// The installed prompt (the real dialogs unless a test installed another).
Prompt &prompt();
// Installs p (not owned); nullptr restores the real dialogs.
void setPrompt(Prompt *p);

// Shorthands over prompt().
QMessageBox::StandardButton showInfo(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton showWarning(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton showError(QWidget *parent, const QString &title, const QString &text);
QMessageBox::StandardButton askQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons =
                                            QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
