#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class NuvrelGstDetailQueryDialog;
}

// Sales lines of the NUVREL edition with their CGST and SGST rates and amounts.
class NuvrelGstDetailQueryDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit NuvrelGstDetailQueryDialog(QWidget *parent = nullptr);
    ~NuvrelGstDetailQueryDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;

private:
    Ui::NuvrelGstDetailQueryDialog *ui;
};
