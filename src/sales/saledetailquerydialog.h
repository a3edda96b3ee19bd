#pragma once

#include "reportdialog.h"

namespace Ui {
class SaleDetailQueryDialog;
}

// Single sales lines of the ordinary editions, with the PLU number range, name, address, department and
// scale-name filters.
class SaleDetailQueryDialog : public FormReportDialog<Ui::SaleDetailQueryDialog> {
    Q_OBJECT
public:
    explicit SaleDetailQueryDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void setUpColumns() override;
};
