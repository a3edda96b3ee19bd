// Main-window commands of the function settings subsystem's windows.
#include "manager/ui/mainwindow.h"

#include "funcset/ui/checkscalestatusdialog.h"
#include "funcset/ui/scalefunsetting.h"
#include "funcset/ui/setproductkeysndialog.h"
#include "funcset/ui/yxcreatefontdialog.h"

#include <QStatusBar>

void MainWindow::on_actionScale_set_function_triggered() {
    Scalefunsetting dlg(nullptr);
    dlg.exec();
}

void MainWindow::on_actionScaleOnlineTest_triggered() {
    CheckScaleStatusDialog dlg(m_model, nullptr);
    dlg.exec();
}

void MainWindow::on_actionDownload_Product_Key_triggered() {
    SetProductKeySNDialog dlg(nullptr);
    dlg.exec();
}

// The font creation dialog is kept for the program's life; the library's
// font progress reaches it through the window's signal.
void MainWindow::setupFontDialog() {
    m_fontDialog = new YxCreateFontDialog(nullptr);
    connect(this, &MainWindow::CreateFontProcess, m_fontDialog, &YxCreateFontDialog::onCreateFontProcess);
}

void MainWindow::destroyFontDialog() {
    delete m_fontDialog;
    m_fontDialog = nullptr;
}
