// Main-window commands of the sales report subsystem's windows.
#include "manager/ui/mainwindow.h"

#include "sales/ui/deptsummaryquerydialog.h"
#include "app/helpers.h"
#include "sales/merchantnames.h"
#include "sales/ui/nuvrelgstdetailquerydialog.h"
#include "sales/ui/nuvrelgsttotalreportdialog.h"
#include "sales/ui/productsummaryquerydialog.h"
#include "sales/ui/saledaydetailquerydialog.h"
#include "sales/ui/saledetailquerydialog.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "manager/scaletable.h"
#include "app/yxconfig.h"

#include <QHash>

namespace {

// The report dialogs key the table's scales by name (name -> address),
// taken from the table's rows: the later of two rows with one name counts.
QHash<QString, QString> reportNameMap() {
    if (!g_MainWindow || !g_MainWindow->scaleModel())
        return {};
    return ScaleTable::addressByName(*g_MainWindow->scaleModel());
}

// Built without parent, run modally, gone when it closes.
template <typename Dialog> void runReport() {
    setReportScaleNameMapSource(&reportNameMap);
    // The fill of empty names waits for no upload: the main window's walk
    // does it on its own thread.
    setReportNameFill([](const QHash<QString, QString> &nameToAddress) {
        if (g_MainWindow)
            g_MainWindow->merchantNameWalk()->request(merchantNamesFromMap(nameToAddress), true);
    });
    Dialog dialog(nullptr);
    dialog.exec();
}

bool isNuvrelEdition() {
    return isNuvrelCompany(g_Config ? g_Config->companyID() : YxConfig::programValues().companyID);
}

} // namespace

void MainWindow::on_actionSale_detail_query_triggered() {
    if (isNuvrelEdition())
        runReport<NuvrelGstDetailQueryDialog>();
    else
        runReport<SaleDetailQueryDialog>();
}

void MainWindow::on_actionProduct_summary_query_triggered() {
    runReport<ProductSummaryQueryDialog>();
}

void MainWindow::on_actionDept_summary_query_triggered() {
    runReport<DeptSummaryQueryDialog>();
}

void MainWindow::on_actionSales_Day_Report_triggered() {
    runReport<SaleDayDetailQueryDialog>();
}

void MainWindow::on_actionGST_summary_query_triggered() {
    runReport<NuvrelGstTotalReportDialog>();
}

// The start-up step that opens the data base; the schema work is initDatabase's.
void MainWindow::openDatabase() {
    initDatabase();
}

void MainWindow::initDatabase() {
    m_db = initSalesDatabase();
}

MerchantNameWalk *MainWindow::merchantNameWalk() {
    if (!m_merchantNameWalk) {
        m_merchantNameWalk = new MerchantNameWalk(this);
        // Logged, and stored by the next walk, which compares again.
        connect(m_merchantNameWalk, &MerchantNameWalk::failed, m_merchantNameWalk,
                [](const QString &message) { writeDailyLog(message); });
    }
    return m_merchantNameWalk;
}

void MainWindow::closeDatabase() {
    if (m_db.isOpen())
        m_db.close();
}
