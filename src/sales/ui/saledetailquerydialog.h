#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class SaleDetailQueryDialog;
}

// Single sales lines of the ordinary editions, with the PLU number range, name, address, department and
// scale-name filters.
class SaleDetailQueryDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit SaleDetailQueryDialog(QWidget *parent = nullptr);
    ~SaleDetailQueryDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;
    void setUpColumns() override;

private:
    Ui::SaleDetailQueryDialog *ui;
};
