/*
 * Supplies the base report dialog with a title and a ReportSpec that sums sales per MerchantName.
 */
#include "deptsummaryquerydialog.h"

#include "ui_deptsummaryquerydialog.h"

DeptSummaryQueryDialog::DeptSummaryQueryDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString DeptSummaryQueryDialog::reportTitle() const {
    return tr("Department Summary Query");
}

ReportSpec DeptSummaryQueryDialog::reportSpec() const {
    ReportSpec s;
    s.select =
        QStringLiteral("select MerchantName,sum(Weight),sum(TotalPrice),sum(quantity) from Sales where %1 "
                       "group by MerchantName");
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    s.captions = QStringList{tr("Scale Name"), tr("Weight"), tr("Total price"), tr("Quantity")};
    // Keys count the select's columns from 0, so 1 is sum(Weight) and 2 is sum(TotalPrice);
    // reordering the select means changing these and the captions with it.
    s.formats = {{1, ExportFormat::Weight}, {2, ExportFormat::Money}};
    return s;
}
