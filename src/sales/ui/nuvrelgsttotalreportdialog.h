#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class NuvrelGstTotalReportDialog;
}

// GST ticket totals (SalesMaster) of the NUVREL edition: count, weight and payment totals.
class NuvrelGstTotalReportDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit NuvrelGstTotalReportDialog(QWidget *parent = nullptr);
    ~NuvrelGstTotalReportDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;
    void setUpColumns() override;

private:
    Ui::NuvrelGstTotalReportDialog *ui;
};
