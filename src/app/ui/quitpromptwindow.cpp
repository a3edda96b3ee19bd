/*
 * Asks whether to minimise or exit and hands the choice back as the dialog's result code, or
 * returns an installed answer without opening a window.
 */
#include "app/ui/quitpromptwindow.h"

#include "ui_quitpromptwindow.h"

Quitpromptwindow::Quitpromptwindow(QWidget *parent) : QDialog(parent), ui(new Ui::Quitpromptwindow) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("VKT500"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}

Quitpromptwindow::~Quitpromptwindow() {
    delete ui;
}

void Quitpromptwindow::on_btnOk_clicked() {
    done(ui->rdoBtnMinimize->isChecked() ? Minimize : Exit);
}

void Quitpromptwindow::on_btnCancel_clicked() {
    done(Cancelled);
}

namespace {
const int *g_quitAnswer = nullptr;
}

void setQuitPromptAnswer(const int *answer) {
    g_quitAnswer = answer;
}

int runQuitPrompt(QWidget *parent) {
    // Read through the pointer at each call, so the installed int must outlive its use and may
    // change between prompts.
    if (g_quitAnswer)
        return *g_quitAnswer;
    Quitpromptwindow window(parent);
    return window.exec();
}
