#pragma once

#include "reportdialog.h"

namespace Ui {
class ProductSummaryQueryDialog;
}

// Weight, price and quantity summed per PLU number, name and unit.
class ProductSummaryQueryDialog : public FormReportDialog<Ui::ProductSummaryQueryDialog> {
    Q_OBJECT
public:
    explicit ProductSummaryQueryDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
};
