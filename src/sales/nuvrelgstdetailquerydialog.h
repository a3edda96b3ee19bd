#pragma once

#include "reportdialog.h"

namespace Ui {
class NuvrelGstDetailQueryDialog;
}

// Sales lines of the NUVREL edition with their CGST and SGST rates and amounts.
class NuvrelGstDetailQueryDialog : public FormReportDialog<Ui::NuvrelGstDetailQueryDialog> {
    Q_OBJECT
public:
    explicit NuvrelGstDetailQueryDialog(QWidget *parent = nullptr);

protected:
    QString reportTitle() const override;
    ReportSpec reportSpec() const override;
};
