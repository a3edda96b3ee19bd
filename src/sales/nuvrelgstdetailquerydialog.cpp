/*
 * Describes a report that lists single sales rows, for the shared report frame to run. The
 * constructor starts the set-up, which asks this class for the report.
 */
#include "nuvrelgstdetailquerydialog.h"

#include "ui_nuvrelgstdetailquerydialog.h"

NuvrelGstDetailQueryDialog::NuvrelGstDetailQueryDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString NuvrelGstDetailQueryDialog::reportTitle() const {
    return tr("Sale Detail Query");
}

ReportSpec NuvrelGstDetailQueryDialog::reportSpec() const {
    ReportSpec s;
    // The left join keeps sales whose unit has no row in WeighUnitTable, with a null unit name; %1
    // stays in the text as the place for the filter condition.
    s.select = QStringLiteral(
        "select Sales.ID as "
        "id,ScaleId,Lfcode,PluName,TickNo,UnitPrice,Weight,UnitName,TotalPrice,Saletime,rebate,"
        "quantity,Clerk,CGST,CGSTMoney,SGST,SGSTMoney from Sales left join WeighUnitTable on "
        "WeightUnit=UnitId "
        "where %1");
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    // One caption per selected column, in select order: a column added to the query needs its
    // caption at the same position.
    s.captions =
        QStringList{tr("NO."),       tr("Scale IP"),   tr("Lfcode"), tr("PLU Name"),    tr("Ticket number"),
                    tr("UnitPrice"), tr("Weight"),     tr("Unit"),   tr("Total Price"), tr("Sale time"),
                    tr("rebate(%)"), tr("quantity"),   tr("Clerk"),  tr("CGST%"),       tr("CGST Money"),
                    tr("SGST%"),     tr("SGST Money%")};
    s.exportHidden = true;
    s.encoding = ReportSpec::Encoding::Local8;
    return s;
}
