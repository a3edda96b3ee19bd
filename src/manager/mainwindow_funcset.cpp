// Main-window commands of the function settings subsystem's windows.
#include "mainwindow.h"

#include "scalefunsetting.h"

#include <QStatusBar>

namespace {
// Single-scale jobs of the function settings dialog run in the main window's
// communication dialog.
void installFunctionSettingsRunner(MainWindow *window) {
    Scalefunsetting::setCommunicationRunner([window](int job) { window->runCommunicationDialog(job); });
}
} // namespace

void MainWindow::on_actionScale_set_function_triggered() {
    installFunctionSettingsRunner(this);
    Scalefunsetting dlg(nullptr);
    dlg.exec();
}

void MainWindow::on_actionScaleOnlineTest_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionDownload_Product_Key_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::setupFontDialog() {}

void MainWindow::destroyFontDialog() {}
