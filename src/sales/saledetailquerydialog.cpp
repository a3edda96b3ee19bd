/*
 * Defines the sale detail report through a title and a spec, and shows or hides one column by
 * configuration in its column set-up.
 */
#include "saledetailquerydialog.h"

#include "ui_saledetailquerydialog.h"
#include "app/yxconfig.h"

SaleDetailQueryDialog::SaleDetailQueryDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString SaleDetailQueryDialog::reportTitle() const {
    return tr("Sale Detail Query");
}

ReportSpec SaleDetailQueryDialog::reportSpec() const {
    ReportSpec s;
    s.select = QStringLiteral(
        "select "
        "Sales.ID,ScaleId,MerchantName,DeptId,User,Lfcode,PluName,UnitPrice,UnitName,Weight,TotalPrice,"
        "Saletime,OnlineTime,rebate,quantity,Clerk,TickNo from Sales left join WeighUnitTable on "
        "WeightUnit=UnitId where %1");
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    s.captions = QStringList{
        tr("S/N"),         tr("Scale IP"),  tr("Scale Name"),       tr("department"), tr("User"),
        tr("LF Code"),     tr("PLU name"),  tr("Unit price"),       tr("Unit"),       tr("Weight"),
        tr("Total price"), tr("Sale time"), tr("Daily settlement"), tr("Rebate(%)"),  tr("Quantity"),
        tr("Clerk"),       tr("Ticket NO.")};
    // Counting from 0 in the select list, these are User and OnlineTime; inserting a column
    // earlier shifts these numbers, the formats and the 16 in setUpColumns().
    s.hiddenColumns = {4, 12};
    s.formats = {{7, ExportFormat::Money}, {9, ExportFormat::Weight}, {10, ExportFormat::Money}};
    return s;
}

void SaleDetailQueryDialog::setUpColumns() {
    // Without a config object the setting comes from YxConfig::programValues(), so g_Config may be
    // null here. Column 16 is TickNo, the last one selected.
    const bool showTickNo = g_Config ? g_Config->isShowTickNo() : YxConfig::programValues().isShowTickNo;
    if (showTickNo)
        ui->tableView->setColumnWidth(16, 150);
    else
        hideColumn(16);
}
