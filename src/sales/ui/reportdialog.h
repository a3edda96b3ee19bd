#pragma once

#include "sales/reportquery.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <type_traits>
#include <utility>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

// Whether a report form has the scale-name list (cboxDeplist).
template <typename Form, typename = void>
struct ReportFormHasScaleNames : std::false_type {};
template <typename Form>
struct ReportFormHasScaleNames<Form, std::void_t<decltype(std::declval<Form>().cboxDeplist)>> : std::true_type {};

// The frame the six sales report dialogs share: a time range and filters, a
// query into a table view with a count and two totals, and the export to a
// tab-separated text file. A dialog gives its form's widgets, its report
// (select, captions, columns, totals) and its filters; the frame does the
// rest on the default data base connection.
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
        if constexpr (ReportFormHasScaleNames<Form>::value)
            w.scaleNames = form->cboxDeplist;
        setUpFrame(w);
    }

    virtual QString reportTitle() const = 0;
    virtual ReportSpec reportSpec() const = 0;
    // Adds the dialog's filters to the time range.
    virtual void addFilters(ReportFilter &filter) const = 0;
    // Column widths and the like, after the model is on the view.
    virtual void setUpColumns() {}

    bool isScaleNameDialog() const { return m_w.scaleNames != nullptr; }
    QString scaleNameFilter() const;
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

// Price decimals for the totals on screen (the settings object's
// Position) and for the export (the program-wide copy).
int reportPriceDecimals();
int reportExportPriceDecimals();
