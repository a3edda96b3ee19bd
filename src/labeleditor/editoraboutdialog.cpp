/*
 * Fills the shared About form once, in the constructor, from the settings group "Version". Without
 * settings the form keeps its designed texts and a default logo path is used. The dialog is modal
 * and closes through its OK button.
 */
#include "labeleditor/editoraboutdialog.h"

#include "labeleditor/editorconfig.h"
#include "app/programdir.h"
#include "ui_yxaboutdialog.h"

#include <QFileInfo>
#include <QPixmap>
#include <QSettings>

namespace labeleditor {

YxAboutDialog::YxAboutDialog(QWidget *parent) : QDialog(parent), ui(new ::Ui::YxAboutDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setModal(true);

    QString logo = QStringLiteral("./images/YX_logo.jpg");
    if (g_SystemSettings) {
        g_SystemSettings->beginGroup(QStringLiteral("Version"));
        // Reads relative to the group opened above, so it may only be called before endGroup. An
        // absent key keeps the form's text; a key stored empty shows an empty text.
        const auto text = [](const QString &key, const QString &fallback) {
            return g_SystemSettings->value(key, fallback).toString();
        };
        ui->labelName->setText(text(QStringLiteral("LabelAppName"), ui->labelName->text()));
        ui->labelBuild->setText(text(QStringLiteral("build"), ui->labelBuild->text()));
        ui->labelCompany->setText(text(QStringLiteral("CompanyName"), ui->labelCompany->text()));
        ui->labelWebsite->setText(text(QStringLiteral("www"), ui->labelWebsite->text()));
        logo = text(QStringLiteral("logoname"), logo);
        g_SystemSettings->endGroup();
    }
    // A logo named without a folder is one of the program's pictures,
    // wherever the editor was started.
    if (QFileInfo(logo).isRelative())
        logo = programFilePath(logo);
    // A picture that cannot be loaded gives a null pixmap, which leaves the logo empty without an
    // error.
    ui->labelLogo->setPixmap(QPixmap(logo));
    ui->labelVersion->setText(g_VerContrlConfig ? g_VerContrlConfig->version() : QStringLiteral("Version 2.0.3"));
}

YxAboutDialog::~YxAboutDialog() {
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void YxAboutDialog::on_OKBtn_clicked() {
    accept();
}

} // namespace labeleditor
