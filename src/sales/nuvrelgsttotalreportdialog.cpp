/*
 * Describes a report with one line per SalesMaster row, its after-tax and payment amounts computed
 * in SQL. One shared expression serves the listed amounts and the money total, so they can't drift
 * apart.
 */
#include "nuvrelgsttotalreportdialog.h"

#include "ui_nuvrelgsttotalreportdialog.h"

NuvrelGstTotalReportDialog::NuvrelGstTotalReportDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString NuvrelGstTotalReportDialog::reportTitle() const {
    return tr("GST summary query");
}

ReportSpec NuvrelGstTotalReportDialog::reportSpec() const {
    // A null TotalMoney makes both computed amounts null, a null
    // RoundingMoney the payment amount.
    static const char afterTax[] = "ifnull(CGSTMoney,0)+ifnull(SGSTMoney,0)+TotalMoney";
    ReportSpec s;
    // Both arguments go in during one pass, so the %1 put in for %2 survives as the filter's
    // place. With CGSTMoney 2.5, SGSTMoney null, TotalMoney 100 and RoundingMoney -0.5,
    // AfterTaxAmount is 102.5 and PayMoney 102.
    s.select =
        QStringLiteral("select ScaleIp,TickNo,Saletime,CGSTMoney,SGSTMoney,TotalMoney,%1 as AfterTaxAmount,"
                       "RoundingMoney,Weight,%1+RoundingMoney as PayMoney from SalesMaster where %2")
            .arg(QLatin1String(afterTax), QStringLiteral("%1"));
    s.totalsFrom = QStringLiteral("SalesMaster");
    // The PayMoney expression written out, as that alias exists only inside the select above.
    s.moneyTotal = QLatin1String(afterTax) + QStringLiteral("+RoundingMoney");
    s.weightTotal = QStringLiteral("Weight");
    s.moneyTotalDecimals = 3;
    s.captions =
        QStringList{tr("Scale IP"),   tr("Ticket number"),  tr("Sale time"),        tr("CGST Money"),
                    tr("SGST Money"), tr("Pre-tax amount"), tr("After-tax amount"), tr("Rounding amount"),
                    tr("Weight"),     tr("Payment amount")};
    // Positions count from 0 in the select, so 8 is Weight.
    s.hiddenColumns = {8};
    s.exportHidden = true;
    s.encoding = ReportSpec::Encoding::Local8;
    return s;
}

// The ticket table names its address column otherwise.
QString NuvrelGstTotalReportDialog::scaleAddressColumn() const {
    return QStringLiteral("ScaleIp");
}

// Widths go by select position too: 1 is the ticket number, 5, 6, 7 and 9 are amounts; a column
// moved in the select must move here as well.
void NuvrelGstTotalReportDialog::setUpColumns() {
    ui->tableView->setColumnWidth(1, 150);
    for (int c : {5, 6, 7, 9})
        ui->tableView->setColumnWidth(c, 120);
}
