/*
 * Describes a report that sums sales into groups in SQL, for the shared report frame to run.
 */
#include "productsummaryquerydialog.h"

#include "ui_productsummaryquerydialog.h"

ProductSummaryQueryDialog::ProductSummaryQueryDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString ProductSummaryQueryDialog::reportTitle() const {
    return tr("Product Summary Query");
}

ReportSpec ProductSummaryQueryDialog::reportSpec() const {
    ReportSpec s;
    // A PLU sold under two names gives two rows; sales without a matching unit stay in, grouped
    // under a null unit name.
    s.select =
        QStringLiteral("select Lfcode,PluName,UnitName,sum(Weight),sum(TotalPrice),sum(quantity) from Sales "
                       "left join WeighUnitTable on WeightUnit=UnitId where %1 group by "
                       "Lfcode,PluName,UnitName");
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    s.captions = QStringList{tr("LF Code"), tr("PLU name"),    tr("Unit"),
                             tr("Weight"),  tr("Total price"), tr("Quantity")};
    // Keys are select positions from 0: 3 is the summed weight, 4 the summed price.
    s.formats = {{3, ExportFormat::Weight}, {4, ExportFormat::Money}};
    return s;
}
