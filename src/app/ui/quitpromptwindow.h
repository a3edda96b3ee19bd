#pragma once

#include <QDialog>

namespace Ui {
class Quitpromptwindow;
}

// "Minimize" or "Exit"? Results: 0 minimise, 1 exit, -1 cancel; closing the
// window gives 0.
class Quitpromptwindow : public QDialog {
    Q_OBJECT
public:
    enum Result { Minimize = 0, Exit = 1, Cancelled = -1 };
    explicit Quitpromptwindow(QWidget *parent = nullptr);
    ~Quitpromptwindow() override;

private slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui::Quitpromptwindow *ui;
};

// Runs a Quitpromptwindow over parent modally. Tests may install an answer
// instead of the dialog (setQuitPromptAnswer), as with the prompt seam.
int runQuitPrompt(QWidget *parent);
// Installs a fixed answer for runQuitPrompt (nullptr: the real dialog).
void setQuitPromptAnswer(const int *answer);
