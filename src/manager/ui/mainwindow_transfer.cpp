// Main-window commands of the transfer subsystem: the batch menu commands
// run through the kept transfer status dialog, the scheduler and job starter
// timers, and the update packages of the FTP export directory.
#include "manager/ui/mainwindow.h"

#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "transfer/jobscheduler.h"
#include "transfer/jobstarter.h"
#include "app/localconfig.h"
#include "app/ui/prompt.h"
#include "manager/startupsettings.h"
#include "app/tables.h"
#include "jobs/tracefiles.h"
#include "app/ftpparamcfg.h"
#include "transfer/updatepackage.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "app/yxstandarditemmodel.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include "funcset/ui/yxdownloaddataselectdlg.h"
#include "funcset/ui/yxcreatefontdialog.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>

namespace {

enum class BatchWindow { Modeless, Modal };

// Starts a batch chosen from a menu. While another batch runs (one started by
// the scheduler included) the new one is refused, so that the running one is
// never cut off; its window comes up instead.
void runMenuBatch(YxtestconnectionDialog *dialog, int code, BatchWindow window = BatchWindow::Modeless,
                  const QString &firmwareFile = QString()) {
    if (!dialog)
        return;
    if (dialog->isBusy()) {
        showWarning(nullptr, MainWindow::tr("Warning"),
                    MainWindow::tr("A transfer is running. Please start this one when it has ended."));
        dialog->show();
        dialog->raise();
        return;
    }
    dialog->setCommContent(code);
    dialog->setNetworkMode(1);
    if (code == CommUpgradeFirmware)
        dialog->setFirmwareFile(firmwareFile);
    // The log stays when the window closes, so that "Communication Log"
    // shows what the last runs did (each run begins with its own header).
    dialog->setClearLogOnClose(false);
    dialog->setAutoUpdate(false);
    if (window == BatchWindow::Modal) {
        // The transfer shows its window as it starts; a window already on
        // screen does not become modal by exec(), so the modality is set
        // while it is hidden, and given back for the next modeless batch.
        dialog->hide();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->startTransfer();
        dialog->exec();
        dialog->setWindowModality(Qt::NonModal);
    } else {
        dialog->startTransfer();
        dialog->show();
    }
}

const char *const singleFontFiles[] = {"8x16.fnt", "8x24.fnt", "16x32.fnt", "12x24.fnt", "8H16.fnt"};
const char *const doubleFontFiles[] = {"16H16.fnt", "OTHERHZ.FNT", "24L24.FNT", "12L24.FNT", "HZWORD.FNT"};

// The font step of "Download data": the font files are made when none of
// the chosen kinds exists, or when the user asks for it.
void makeFontsWhenWanted(YxCreateFontDialog *fontDialog) {
    if (!fontDialog || !g_Config || !g_Config->isConfirmMakeFont())
        return;
    const bool single = downloadChoice.singleFont;
    const bool dbl = downloadChoice.doubleFont;
    if (!single && !dbl)
        return;
    QStringList names;
    if (single)
        for (const char *n : singleFontFiles)
            names << QLatin1String(n);
    if (dbl)
        for (const char *n : doubleFontFiles)
            names << QLatin1String(n);
    bool found = false;
    for (const QString &n : names) {
        if (QFileInfo::exists(g_WorkDir + QLatin1Char('/') + n)) {
            found = true;
            break;
        }
    }
    if (!found || askQuestion(nullptr, MainWindow::tr("Info"),
                              MainWindow::tr("Do you want to regenerate the font")) == QMessageBox::Yes)
        fontDialog->exec();
}

} // namespace

void MainWindow::setupTransferDialog() {
    // The window itself is built on first use (transferDialog()): most
    // starts of the program run no transfer, and building it is a good
    // part of what opening the main window costs.
    m_transferJobs = new JobQueue;
    m_scheduler = new JobScheduler(*m_transferJobs);
}

YxtestconnectionDialog *MainWindow::transferDialog() {
    if (m_transferDialog)
        return m_transferDialog;
    m_transferDialog = new YxtestconnectionDialog(nullptr, m_model, m_jobData);
    // Shown again at the place the user left it: a window shown anew
    // without a place of its own is placed by the window system.
    connect(m_transferDialog, &YxtestconnectionDialog::showMainWindow, this, [this] {
        if (!isVisible())
            move(pos());
        show();
    });
    connect(m_transferDialog, &YxtestconnectionDialog::hideMainWindow, this, &QWidget::hide);
    connect(this, &MainWindow::updateTotalPackage, m_transferDialog,
            &YxtestconnectionDialog::onUpdateTotalPackage);
    connect(this, &MainWindow::updateCurPackage, m_transferDialog,
            &YxtestconnectionDialog::onUpdateCurPackage);
    connect(this, &MainWindow::updateFontResult, m_transferDialog,
            &YxtestconnectionDialog::onUpdateFontResult);
    return m_transferDialog;
}

void MainWindow::destroyTransferDialog() {
    delete m_transferDialog;
    m_transferDialog = nullptr;
    delete m_scheduler;
    m_scheduler = nullptr;
    delete m_transferJobs;
    m_transferJobs = nullptr;
}

void MainWindow::on_actionScale_connection_test_triggered() {
    if (g_VerContrlConfig && g_VerContrlConfig->isShowScaleStatus()) {
        if (QAction *online = findChild<QAction *>(QStringLiteral("actionScaleOnlineTest")))
            online->trigger();
        return;
    }
    runMenuBatch(transferDialog(), CommTestConnect);
}

void MainWindow::on_actionFirmware_upgrade_triggered() {
    const QString file = prompt().openFileName(this, tr("Select File"), QString(), tr("Files (*.Hex)"));
    if (file.isEmpty())
        return;
    runMenuBatch(transferDialog(), CommUpgradeFirmware, BatchWindow::Modeless, file);
}

void MainWindow::on_actionDownload_data_triggered() {
    if (m_transferDialog && m_transferDialog->isBusy()) {
        runMenuBatch(transferDialog(), CommDownloadData, BatchWindow::Modal);
        return;
    }
    {
        YxDownloadDataSelectDlg select(nullptr);
        if (select.exec() != QDialog::Accepted)
            return;
    }
    makeFontsWhenWanted(m_fontDialog);
    runMenuBatch(transferDialog(), CommDownloadData, BatchWindow::Modal);
}

void MainWindow::on_actionDownload_plu_triggered() {
    runMenuBatch(transferDialog(), CommDownloadPlu);
}

void MainWindow::on_actionDownload_hotkey_triggered() {
    runMenuBatch(transferDialog(), CommDownloadHotkey);
}

void MainWindow::on_actionUpdate_plu_triggered() {
    runMenuBatch(transferDialog(), CommUpdatePlu);
}

void MainWindow::on_actionUpdate_Price_triggered() {
    runMenuBatch(transferDialog(), CommDownloadPrice);
}

void MainWindow::on_actionStore_name_triggered() {
    runMenuBatch(transferDialog(), CommStoreName);
}

void MainWindow::on_actionUpload_sales_records_triggered() {
    // The department list is read anew for every menu upload.
    if (!m_transferDialog || !m_transferDialog->isBusy())
        loadDepartments(*m_jobData);
    runMenuBatch(transferDialog(), CommUploadSales);
}

void MainWindow::on_actionCommunicationLog_triggered() {
    transferDialog()->show();
}

void MainWindow::on_AutoUpdateTimer() {
    if (!m_scheduler || !g_Config)
        return;
    JobScheduler::Inputs in;
    in.now = QDateTime::currentDateTime();
    in.dialogBusy = m_transferDialog && m_transferDialog->isBusy();
    in.model = m_model;
    in.workDir = g_WorkDir;
    in.updateFileDir = g_LocalConfig ? g_LocalConfig->updateFileDir() : QString();
    m_scheduler->tick(in, YxConfig::programValues());
}

void MainWindow::on_StartUpdateTimer() {
    // Built only when a scheduled job is waiting for it.
    if (!m_transferJobs || m_transferJobs->isEmpty())
        return;
    startQueuedJob(*m_transferJobs, *transferDialog(), g_IsDebug);
}

bool MainWindow::writeFtpUpdatePackage(const QStringList &rowFields, const QString &pluFile,
                                       const QString &scaleName, QString *refusedName) {
    if (!g_Config || !g_FtpParamCfg)
        return false;
    return writeUpdatePackage(rowFields, pluFile, scaleName, g_WorkDir, g_FtpParamCfg->exportToFtpDir(),
                              *g_Config, refusedName) == 0;
}

void MainWindow::applyFtpUpdateConfig() {
    if (!g_Config)
        return;
    const AppliedUpdate applied = applyUpdateConfig(g_WorkDir, *g_Config, m_model);
    if (applied.cellsChanged)
        on_actionSave_triggered();
}
