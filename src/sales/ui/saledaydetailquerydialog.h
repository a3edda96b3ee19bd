#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class SaleDayDetailQueryDialog;
}

// Single sales records with batch, weights, packing time and expiry, for packed and dated goods.
class SaleDayDetailQueryDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit SaleDayDetailQueryDialog(QWidget *parent = nullptr);
    ~SaleDayDetailQueryDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;

private:
    Ui::SaleDayDetailQueryDialog *ui;
};
