#pragma once

#include "reportdialog.h"

namespace Ui {
class DeptSummaryQueryDialog;
}

// Weight, price and quantity summed per scale name (a department is a scale).
class DeptSummaryQueryDialog : public FormReportDialog<Ui::DeptSummaryQueryDialog> {
    Q_OBJECT
public:
    explicit DeptSummaryQueryDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
};
