// Main-window commands of the preferences and master-data subsystem's windows.
#include "mainwindow.h"

#include "createrarewordsdialog.h"
#include "localconfig.h"
#include "masterdatarules.h"
#include "preferencesdialog.h"
#include "tables.h"
#include "yxcashier_passworddialog.h"
#include "yxdataimportdialog.h"

namespace {
// While a master-data dialog is open, its single-scale jobs run through this
// window's communication settings dialog.
class JobRunnerScope {
public:
    explicit JobRunnerScope(MainWindow *window) {
        setSingleScaleJobRunner([window](int job) { window->runCommunicationDialog(job); });
    }
    ~JobRunnerScope() { setSingleScaleJobRunner(nullptr); }
    JobRunnerScope(const JobRunnerScope &) = delete;
    JobRunnerScope &operator=(const JobRunnerScope &) = delete;
};
} // namespace

void MainWindow::on_actionPreferences_triggered() {
    const QString before = g_LocalConfig ? g_LocalConfig->workDir() : g_WorkDir;
    JobRunnerScope runner(this); // its rare-words button opens a dialog with a job
    preferencesDialog dialog(nullptr);
    if (dialog.exec() == QDialog::Accepted)
        applyWorkDirChange(before);
}

void MainWindow::on_actionDownload_Rare_words_triggered() {
    JobRunnerScope runner(this);
    CreateRareWordsDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::on_actionCashier_password_setting_triggered() {
    JobRunnerScope runner(this);
    YxCashier_passwordDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::runDataImportDialog() {
    YxDataImportDialog dialog(nullptr);
    dialog.exec();
}
