// Main-window commands of the sales report subsystem's windows.
#include "mainwindow.h"

#include "salesdatabase.h"

#include <QStatusBar>

void MainWindow::on_actionSale_detail_query_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionProduct_summary_query_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionDept_summary_query_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionSales_Day_Report_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

void MainWindow::on_actionGST_summary_query_triggered() {
    statusBar()->showMessage(tr("Not available yet"), 3000);
}

// Replaces m_db with whatever initSalesDatabase returns; success isn't checked or reported here,
// so code using m_db has to test isOpen itself.
void MainWindow::openDatabase() {
    m_db = initSalesDatabase();
}

// The isOpen test makes this a no-op when the database was not opened or is already closed, so
// repeated calls do nothing more.
void MainWindow::closeDatabase() {
    if (m_db.isOpen())
        m_db.close();
}

