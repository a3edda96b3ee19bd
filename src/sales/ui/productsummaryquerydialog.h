#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class ProductSummaryQueryDialog;
}

// Weight, price and quantity summed per PLU number, name and unit.
class ProductSummaryQueryDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit ProductSummaryQueryDialog(QWidget *parent = nullptr);
    ~ProductSummaryQueryDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;

private:
    Ui::ProductSummaryQueryDialog *ui;
};
