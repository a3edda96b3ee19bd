/*
 * Supplies a sales report grouped by PLU number, name and unit to the ReportDialog frame. The spec
 * is read once, while the constructor sets up the form; addFilters reads the form's fields again
 * on each query.
 */
#include "sales/ui/productsummaryquerydialog.h"

#include "ui_productsummaryquerydialog.h"

ProductSummaryQueryDialog::ProductSummaryQueryDialog(QWidget *parent)
    : ReportDialog(parent), ui(new Ui::ProductSummaryQueryDialog) {
    setUpForm(ui);
}

ProductSummaryQueryDialog::~ProductSummaryQueryDialog() {
    delete ui;
}

QString ProductSummaryQueryDialog::reportTitle() const {
    return tr("Product Summary Query");
}

ReportSpec ProductSummaryQueryDialog::reportSpec() const {
    ReportSpec s;
    // The left join keeps sales whose unit has no row in WeighUnitTable; their UnitName is null.
    s.select =
        QStringLiteral("select Lfcode,PluName,UnitName,sum(Weight),sum(TotalPrice),sum(quantity) from Sales "
                       "left join WeighUnitTable on WeightUnit=UnitId where %1 group by "
                       "Lfcode,PluName,UnitName");
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    s.captions = QStringList{tr("LF Code"), tr("PLU name"),    tr("Unit"),
                             tr("Weight"),  tr("Total price"), tr("Quantity")};
    // Keys are column positions in the select, counted from 0: 3 is sum(Weight), 4 is
    // sum(TotalPrice). Reordering the select means changing these and the captions.
    s.formats = {{3, ExportFormat::Weight}, {4, ExportFormat::Money}};
    return s;
}

void ProductSummaryQueryDialog::addFilters(ReportFilter &f) const {
    f.contains(QStringLiteral("ScaleId"), ui->LE_ScaleIP->text());
    f.contains(QStringLiteral("PluName"), ui->LE_PluName->text());
    f.range(QStringLiteral("Lfcode"), ui->LE_LECodeBegin->text(), ui->LE_LFCodeEnd->text());
    f.beginsWith(QStringLiteral("MerchantName"), scaleNameFilter());
}
