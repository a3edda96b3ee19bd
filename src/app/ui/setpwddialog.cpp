/*
 * Changes the stored login password after checking the old one. The Ok button reads the stored
 * text, decrypts it or takes the default password, and lets checkPasswordChange judge the three
 * fields. Only a change that passes is encrypted and given to storePassword, which puts the former
 * setting back if the file cannot be written. The dialog stays open after any failure and closes
 * on success or Cancel.
 */
#include "app/ui/setpwddialog.h"

#include "app/baseconfig.h"
#include "app/cipher.h"
#include "app/loginrules.h"
#include "app/ui/prompt.h"
#include "ui_setpwddialog.h"

namespace {
// The check and the write share this pair; if they differed, the old password would be compared
// with a value that is never updated.
const QString PwdGroup = QStringLiteral("set");
const QString PwdKey = QStringLiteral("vktmi");
} // namespace

SetpwdDialog::SetpwdDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::SetpwdDialog), m_settings(new BaseConfig(paramCfgFilePath())) {
    ui->setupUi(this);
}

SetpwdDialog::~SetpwdDialog() {
    delete m_settings;
    delete ui;
}

bool SetpwdDialog::storePassword(const QString &cipherHex) {
    // Asked separately from the text, because an absent key and an empty one may read the same: on
    // failure an absent key is removed again, not left behind as an empty entry.
    const bool hadValue = m_settings->contains(PwdGroup, PwdKey);
    const QString previous = m_settings->getString(PwdGroup, PwdKey);
    m_settings->setValue(PwdGroup, PwdKey, cipherHex);
    // The value has to be set before the sync that writes it out, so a failure can only be undone
    // afterwards. The caller tells the user about it.
    if (m_settings->syncWithoutNotice())
        return true;
    // Not kept: this run must go on expecting the password it had.
    if (hadValue)
        m_settings->setValue(PwdGroup, PwdKey, previous);
    else
        m_settings->removeKey(PwdGroup, PwdKey);
    return false;
}

void SetpwdDialog::on_pushButton_clicked() {
    // Read at each click, not once in the constructor, so a second attempt is checked against the
    // setting as it is then.
    const QString stored = m_settings->getString(PwdGroup, PwdKey);
    QString current;
    // One code page both ways: the cipher helpers also read what the
    // login dialog reads.
    if (!stored.isEmpty())
        current = decryptText(stored);
    else
        current = defaultLoginPassword();

    const QString warning = tr("warning");
    switch (checkPasswordChange(ui->oldlineEdit->text(), ui->newlineEdit->text(), ui->confirmlineEdit->text(),
                                current)) {
    case PasswordChangeCheck::OldEmpty:
        prompt().message(nullptr, Prompt::Kind::Information, warning, tr("Old password cannot be empty"));
        ui->oldlineEdit->setFocus();
        return;
    case PasswordChangeCheck::OldWrong:
        prompt().message(nullptr, Prompt::Kind::Warning, warning, tr("wrong old password"));
        // The fields keep their text here, unlike after a mismatch of the two new entries, which
        // clears all three.
        return;
    case PasswordChangeCheck::NewEmpty:
        prompt().message(nullptr, Prompt::Kind::Information, warning, tr("New password cannot be empty"));
        ui->newlineEdit->setFocus();
        return;
    case PasswordChangeCheck::Inconsistent:
        prompt().message(nullptr, Prompt::Kind::Warning, warning, tr(" Two inputs are inconsistent"));
        ui->oldlineEdit->clear();
        ui->newlineEdit->clear();
        ui->confirmlineEdit->clear();
        return;
    case PasswordChangeCheck::Ok:
        break;
    }

    if (!storePassword(encryptText(ui->newlineEdit->text()))) {
        // Claiming success here would lock the user out at the next login.
        prompt().message(nullptr, Prompt::Kind::Warning, warning, tr("Failed to save the password"));
        return;
    }
    prompt().message(nullptr, Prompt::Kind::Information, tr("Title"), tr("Set successfully"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Reached only once the sync has succeeded; the answer to the message above makes no
    // difference.
    accept();
}

void SetpwdDialog::on_pushButton_2_clicked() {
    reject();
}
