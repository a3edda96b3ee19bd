#pragma once

#include "reportquery.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

// The widget get(form) gives when the form has it, else null: get is a
// generic lambda whose return type names the widget, so that a form without
// it drops the overload instead of failing to build.
template <typename Get, typename Form>
auto reportFormWidget(Get get, Form *form, int) -> decltype(get(form)) {
    return get(form);
}
template <typename Get, typename Form>
std::nullptr_t reportFormWidget(Get, Form *, long) {
    return nullptr;
}

// The frame the six sales report dialogs share: a time range and filters, a
// query into a table view with a count and two totals, and the export to a
// tab-separated text file. A dialog gives its form and its report (select,
// captions, columns, totals); the frame does the rest on the default data
// base connection. The filters are those of the form's widgets: a form that
// has the widget filters by its column.
//
// The "scale-name" dialogs (those whose form has the scale-name list) also
// fill MerchantName of unnamed rows from the table of scales 50 ms after
// they open.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ~ReportDialog() override;

    QSqlQueryModel *model() const { return m_model; }
    QVector<int> hiddenColumns() const { return m_hiddenColumns; }
    QHash<QString, QString> scaleNameMap() const { return m_scaleNameMap; }
    // Texts of one model row for the export, one per model column.
    QStringList exportRows(int row) const;
    // Writes the shown result to path (what the export button does after
    // the file dialog). 0 on success, -1 when the file could not be written.
    int exportTo(const QString &path) const;

protected:
    struct FrameWidgets {
        QDateTimeEdit *begin = nullptr;
        QDateTimeEdit *end = nullptr;
        QTableView *view = nullptr;
        QLineEdit *count = nullptr;
        QLineEdit *total = nullptr;
        QLineEdit *totalWeight = nullptr;
        QComboBox *scaleNames = nullptr; // null: not a scale-name dialog
        // The filters the form has (null: not on this form).
        QLineEdit *scaleAddress = nullptr; // contains, scaleAddressColumn()
        QLineEdit *pluName = nullptr;      // contains
        QLineEdit *lfCodeBegin = nullptr;  // range, with lfCodeEnd
        QLineEdit *lfCodeEnd = nullptr;
        QLineEdit *batchNo = nullptr; // begins with
        QLineEdit *deptId = nullptr;  // equals
    };

    explicit ReportDialog(QWidget *parent);
    // Called by the dialog's constructor once its form is set up.
    void setUpFrame(const FrameWidgets &widgets);
    // Sets up a report form and the frame on its widgets: the six forms name
    // them alike; a form with the scale-name list makes a scale-name dialog.
    template <typename Form>
    void setUpForm(Form *form) {
        form->setupUi(this);
        FrameWidgets w;
        w.begin = form->DT_saleTimeBegin;
        w.end = form->DT_saleTimeEnd;
        w.view = form->tableView;
        w.count = form->LE_Count;
        w.total = form->LE_Total;
        w.totalWeight = form->edtTotalWeight;
        w.scaleNames =
            reportFormWidget([](auto *f) -> decltype(f->cboxDeplist) { return f->cboxDeplist; }, form, 0);
        w.scaleAddress =
            reportFormWidget([](auto *f) -> decltype(f->LE_ScaleIP) { return f->LE_ScaleIP; }, form, 0);
        w.pluName =
            reportFormWidget([](auto *f) -> decltype(f->LE_PluName) { return f->LE_PluName; }, form, 0);
        w.lfCodeBegin = reportFormWidget(
            [](auto *f) -> decltype(f->LE_LECodeBegin) { return f->LE_LECodeBegin; }, form, 0);
        w.lfCodeEnd =
            reportFormWidget([](auto *f) -> decltype(f->LE_LFCodeEnd) { return f->LE_LFCodeEnd; }, form, 0);
        w.batchNo =
            reportFormWidget([](auto *f) -> decltype(f->edtBatchNo) { return f->edtBatchNo; }, form, 0);
        w.deptId = reportFormWidget([](auto *f) -> decltype(f->LE_DeptID) { return f->LE_DeptID; }, form, 0);
        setUpFrame(w);
    }

    virtual QString reportTitle() const = 0;
    virtual ReportSpec reportSpec() const = 0;
    // The column the scale address filter looks in.
    virtual QString scaleAddressColumn() const;
    // Column widths and the like, after the model is on the view.
    virtual void setUpColumns() {}

    bool isScaleNameDialog() const { return m_w.scaleNames != nullptr; }
    QString scaleNameFilter() const;
    // Adds the form's filters to the time range.
    void addFilters(ReportFilter &filter) const;
    void hideColumn(int column);

    void initDialog();
    void updateMerchantNames(bool onlyEmpty);

private slots:
    void on_btn_query_clicked();
    void on_btn_close_clicked();
    void on_btn_export_clicked();

private:
    FrameWidgets m_w;
    ReportSpec m_spec;
    QSqlQueryModel *m_model = nullptr;
    QVector<int> m_hiddenColumns;
    QHash<QString, QString> m_scaleNameMap; // scale name -> address
};

// A report dialog on its form, which it holds and deletes. The dialog's
// constructor calls setUpForm() once the dialog is whole: the set-up asks
// the dialog for its report. The form's type need not be known where the
// dialog is only used: the form is deleted by code made where it was built.
template <typename Form>
class FormReportDialog : public ReportDialog {
protected:
    explicit FormReportDialog(QWidget *parent)
        : ReportDialog(parent), ui(new Form, [](Form *f) { delete f; }) {}
    void setUpForm() { ReportDialog::setUpForm(ui.get()); }

    const std::unique_ptr<Form, void (*)(Form *)> ui;
};

// Price decimals for the totals on screen (the settings object's
// Position) and for the export (the program-wide copy).
int reportPriceDecimals();
int reportExportPriceDecimals();
