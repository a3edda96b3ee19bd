#pragma once

#include "reportdialog.h"

namespace Ui {
class SaleDayDetailQueryDialog;
}

// Single sales records with batch, weights, packing time and expiry, for packed and dated goods.
class SaleDayDetailQueryDialog : public FormReportDialog<Ui::SaleDayDetailQueryDialog> {
    Q_OBJECT
public:
    explicit SaleDayDetailQueryDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
};
