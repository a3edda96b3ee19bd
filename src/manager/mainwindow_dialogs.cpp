// Main-window commands of the preferences and master-data subsystem's windows.
#include "mainwindow.h"

#include <QStatusBar>

void MainWindow::on_actionPreferences_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionDownload_Rare_words_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionCashier_password_setting_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::runDataImportDialog() {}

