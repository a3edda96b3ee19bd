/*
 * Fills an about box once, while it is being constructed, and does not refresh it later. The form
 * supplies default texts, the configuration's Version group may override them, and the version
 * label comes from a separate configuration object. Either global may be null, in which case the
 * form's texts stay.
 */
#include "manager/ui/yxaboutdialog.h"

#include "ui_yxaboutdialog.h"

#include "app/programdir.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace {
// A relative picture name is looked for from the current folder, then in the
// program directory (the manager need not be started from there).
QString picturePath(const QString &name) {
    if (QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    const QString inProgramDir = QDir(programDir()).filePath(name);
    // When neither place has the file the name comes back unchanged; QPixmap then loads as null
    // and the label shows no picture, with no error raised.
    return QFileInfo::exists(inProgramDir) ? inProgramDir : name;
}
} // namespace

YxAboutDialog::YxAboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui_YxAboutDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    ui->labelLogo->setPixmap(QPixmap(picturePath(QStringLiteral("Images/YX_LOGO.jpg"))));

    const QString group = QStringLiteral("Version");
    YxConfig *config = g_Config;
    if (config) {
        // The label's present text is the fallback for a missing key, so setupUi() must have run
        // before these reads.
        ui->labelName->setText(config->getString(group, QStringLiteral("VKT500AppName"), ui->labelName->text()));
        ui->labelBuild->setText(config->getString(group, QStringLiteral("build"), ui->labelBuild->text()));
        ui->labelCompany->setText(
            config->getString(group, QStringLiteral("CompanyName"), ui->labelCompany->text()));
        ui->labelWebsite->setText(config->getString(group, QStringLiteral("www"), ui->labelWebsite->text()));
    }
    const QString logo = config ? config->getString(group, QStringLiteral("logoname"),
                                                    QStringLiteral("./images/YX_logo.jpg"))
                                : QStringLiteral("./images/YX_logo.jpg");
    ui->labelLogo->setPixmap(QPixmap(picturePath(logo)));
    if (g_VerContrlConfig)
        ui->labelVersion->setText(g_VerContrlConfig->version());
}

YxAboutDialog::~YxAboutDialog() { delete ui; }

void YxAboutDialog::on_OKBtn_clicked() {
    // accept() hides the dialog with the result Accepted, so the close() that follows finds it
    // hidden and does not turn the result into a rejection.
    accept();
    close();
}
