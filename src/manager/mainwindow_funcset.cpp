// Main-window commands of the function settings subsystem's windows.
#include "mainwindow.h"

#include <QStatusBar>

void MainWindow::on_actionScale_set_function_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionScaleOnlineTest_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionDownload_Product_Key_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::setupFontDialog() {}

void MainWindow::destroyFontDialog() {}

