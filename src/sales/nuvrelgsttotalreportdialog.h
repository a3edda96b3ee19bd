#pragma once

#include "reportdialog.h"

namespace Ui {
class NuvrelGstTotalReportDialog;
}

// GST ticket totals (SalesMaster) of the NUVREL edition: count, weight and payment totals.
class NuvrelGstTotalReportDialog : public FormReportDialog<Ui::NuvrelGstTotalReportDialog> {
    Q_OBJECT
public:
    explicit NuvrelGstTotalReportDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    QString scaleAddressColumn() const override;
    void setUpColumns() override;
};
