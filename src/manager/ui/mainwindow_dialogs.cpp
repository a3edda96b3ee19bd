// Main-window commands of the preferences and master-data subsystem's windows.
#include "manager/ui/mainwindow.h"

#include "dialogs/ui/createrarewordsdialog.h"
#include "app/localconfig.h"
#include "dialogs/ui/preferencesdialog.h"
#include "app/tables.h"
#include "dialogs/ui/yxcashier_passworddialog.h"
#include "dialogs/ui/yxdataimportdialog.h"

// Runs the preferences and master-data windows as modal dialogs on the stack; only the preferences
// command acts on how its dialog ended.
void MainWindow::on_actionPreferences_triggered() {
    // Taken before the dialog runs, because applyWorkDirChange needs the directory from before the
    // edit to detect a change.
    const QString before = g_LocalConfig ? g_LocalConfig->workDir() : g_WorkDir;
    preferencesDialog dialog(nullptr);
    if (dialog.exec() == QDialog::Accepted)
        applyWorkDirChange(before);
}

void MainWindow::on_actionDownload_Rare_words_triggered() {
    CreateRareWordsDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::on_actionCashier_password_setting_triggered() {
    YxCashier_passwordDialog dialog(nullptr);
    dialog.exec();
}

// Reached from cells or file-pane picks with a txt, csv, xls or xlsx suffix; callers get no sign
// of a cancel.
void MainWindow::runDataImportDialog() {
    YxDataImportDialog dialog(nullptr);
    dialog.exec();
}
