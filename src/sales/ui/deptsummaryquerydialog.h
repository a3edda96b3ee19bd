#pragma once

#include "sales/ui/reportdialog.h"

namespace Ui {
class DeptSummaryQueryDialog;
}

// Weight, price and quantity summed per scale name (a department is a scale).
class DeptSummaryQueryDialog : public ReportDialog {
    Q_OBJECT
public:
    explicit DeptSummaryQueryDialog(QWidget *parent = nullptr);
    ~DeptSummaryQueryDialog() override;

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
    void addFilters(ReportFilter &filter) const override;

private:
    Ui::DeptSummaryQueryDialog *ui;
};
