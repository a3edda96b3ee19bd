/*
 * Defines the day detail report as data: a title and a spec with the select, totals, captions and
 * column rules, handed to the base dialog through two overrides.
 */
#include "saledaydetailquerydialog.h"

#include "ui_saledaydetailquerydialog.h"

SaleDayDetailQueryDialog::SaleDayDetailQueryDialog(QWidget *parent) : FormReportDialog(parent) {
    setUpForm();
}

QString SaleDayDetailQueryDialog::reportTitle() const {
    return tr("Sales Day Detail Report");
}

ReportSpec SaleDayDetailQueryDialog::reportSpec() const {
    ReportSpec s;
    s.select = QStringLiteral(
        "select ScaleId,MerchantName,Lfcode,PluName,BatchNo,UnitPrice,UnitName,Grossweight,Weight,TotalPrice,"
        "Saletime,expirationdate,oriTotalprice,ShelfDays from Sales left join WeighUnitTable on "
        "WeightUnit=UnitId where %1");
    // Totals read Sales alone, without the unit join, so a filter column must exist in Sales
    // itself to work for both queries.
    s.totalsFrom = QStringLiteral("Sales");
    s.moneyTotal = QStringLiteral("TotalPrice");
    s.weightTotal = QStringLiteral("Weight");
    s.captions = QStringList{tr("Scale IP"),
                             tr("Scale Name"),
                             tr("LF Code"),
                             tr("PLU name"),
                             tr("Bath No"),
                             tr("Unit price"),
                             tr("Unit"),
                             tr("Gross weight"),
                             tr("Weight"),
                             tr("Total price"),
                             tr("packge time"),
                             tr("Expiration date"),
                             tr("Original price(%)"),
                             tr("Days of shelf life")};
    // Positions follow the select list from 0, as do the captions: Lfcode, UnitPrice, TotalPrice
    // and oriTotalprice are hidden, yet TotalPrice still feeds the money total.
    s.hiddenColumns = {2, 5, 9, 12};
    s.formats = {{8, ExportFormat::Weight}};
    return s;
}
