/*
 * Runs the shared cycle of a sales report dialog: set up the widgets and an initial model, query
 * with the current filters, export what the model holds. The derived dialog's constructor hands
 * over its widgets through setUpFrame, which reads the spec once into m_spec; queries and exports
 * then work from that copy. Screen rows and both totals come from the same filter, while the
 * export reads the model and runs no select of its own.
 */
#include "sales/ui/reportdialog.h"

#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/tables.h"
#include "app/ui/prompt.h"
#include "sales/salesdatabase.h"
#include "app/yxconfig.h"

#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRelationalDelegate>
#include <QTableView>
#include <QTextCodec>
#include <QTimer>

// Falls back to the program values while there is no settings object, so a dialog can show totals
// without one.
int reportPriceDecimals() {
    return g_Config ? g_Config->position() : YxConfig::programValues().position;
}

int reportExportPriceDecimals() {
    return priceDecimals;
}

ReportDialog::ReportDialog(QWidget *parent) : QDialog(parent) {}

ReportDialog::~ReportDialog() = default;

// Must run from the derived constructor's body, not from ReportDialog's own: initDialog calls
// reportTitle, reportSpec and setUpColumns, which reach the derived overrides only once the base
// part is built.
void ReportDialog::setUpFrame(const FrameWidgets &widgets) {
    m_w = widgets;
    setWindowFlags(Qt::WindowCloseButtonHint);
    initDialog();
    if (isScaleNameDialog()) {
        // Runs inside the modal loop, never after the dialog is gone.
        QTimer::singleShot(50, this, [this] { updateMerchantNames(true); });
    }
}

void ReportDialog::initDialog() {
    // Comes first because the scale names and the initial select below need the open connection.
    openDatabaseIfClosed();
    if (isScaleNameDialog()) {
        // The blank entry goes in first, so scaleNameFilter can return an empty text. The names
        // after it follow the hash's order, which is not alphabetical.
        m_w.scaleNames->addItem(QString());
        m_scaleNameMap = reportScaleNameMap();
        for (auto it = m_scaleNameMap.constBegin(); it != m_scaleNameMap.constEnd(); ++it)
            m_w.scaleNames->addItem(it.key());
    }
    setWindowTitle(reportTitle());
    const QDate today = QDate::currentDate();
    // setDate changes only the day; the time of day in both editors stays as the form set it.
    m_w.begin->setDate(today);
    m_w.end->setDate(today);
    setWindowFlags(Qt::WindowCloseButtonHint);

    m_spec = reportSpec();
    m_model = new QSqlQueryModel(this);
    // The model needs its columns before the captions are set, since setHeaderData refuses a
    // section beyond the column count.
    m_model->setQuery(emptySelect(m_spec), QSqlDatabase::database());
    for (int c = 0; c < m_spec.captions.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, m_spec.captions.at(c), Qt::EditRole);

    // The view does not take ownership of a delegate, so the view is made its parent to have it
    // deleted along.
    m_w.view->setItemDelegate(new QSqlRelationalDelegate(m_w.view));
    m_w.view->setModel(m_model);
    m_w.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (isScaleNameDialog()) {
        m_w.view->setAlternatingRowColors(true);
        m_w.view->setStyleSheet(QStringLiteral("QTableView{background-color: rgb(250, 250, 250);}"));
    }
    // Columns can be hidden only after setModel, when the header has sections for them.
    for (int c : m_spec.hiddenColumns)
        hideColumn(c);
    setUpColumns();
}

// Records the column as well as hiding it, because exportTo skips columns by this list and does
// not ask the view.
void ReportDialog::hideColumn(int column) {
    m_w.view->setColumnHidden(column, true);
    if (!m_hiddenColumns.contains(column))
        m_hiddenColumns.append(column);
}

QString ReportDialog::scaleNameFilter() const {
    return m_w.scaleNames ? m_w.scaleNames->currentText() : QString();
}

QString ReportDialog::scaleAddressColumn() const {
    return QStringLiteral("ScaleId");
}

void ReportDialog::addFilters(ReportFilter &f) const {
    auto text = [](const QLineEdit *edit) { return edit ? edit->text() : QString(); };
    f.contains(scaleAddressColumn(), text(m_w.scaleAddress));
    f.contains(QStringLiteral("PluName"), text(m_w.pluName));
    f.range(QStringLiteral("Lfcode"), text(m_w.lfCodeBegin), text(m_w.lfCodeEnd));
    f.beginsWith(QStringLiteral("BatchNo"), text(m_w.batchNo));
    f.beginsWith(QStringLiteral("MerchantName"), scaleNameFilter());
    f.equals(QStringLiteral("DeptId"), text(m_w.deptId));
}

void ReportDialog::updateMerchantNames(bool onlyEmpty) {
    if (onlyEmpty)
        fillReportMerchantNames(m_scaleNameMap);
    else
        fillMerchantNames(QSqlDatabase::database(), m_scaleNameMap, false);
}

void ReportDialog::on_btn_query_clicked() {
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Both bounds become fixed-width text running from year down to second, so their text order is
    // also their time order.
    ReportFilter filter(QStringLiteral("Saletime"), m_w.begin->dateTime().toString(format),
                        m_w.end->dateTime().toString(format));
    addFilters(filter);

    QSqlDatabase db = QSqlDatabase::database();
    runReportQuery(m_model, db, m_spec, filter);
    m_w.view->setModel(m_model);
    m_w.count->setText(QString::number(m_model->rowCount()));

    double sum = 0;
    // A spec value of 0 or more wins over the setting: 0 shows whole amounts, while -1 takes
    // reportPriceDecimals().
    const int moneyDecimals =
        m_spec.moneyTotalDecimals >= 0 ? m_spec.moneyTotalDecimals : reportPriceDecimals();
    if (reportSum(db, m_spec.totalsFrom, m_spec.moneyTotal, filter, &sum))
        m_w.total->setText(fixedText(sum, moneyDecimals));
    if (reportSum(db, m_spec.totalsFrom, m_spec.weightTotal, filter, &sum))
        m_w.totalWeight->setText(fixedText(sum, 3));
}

void ReportDialog::on_btn_close_clicked() {
    reject();
}

QStringList ReportDialog::exportRows(int row) const {
    const int decimals = reportExportPriceDecimals();
    QStringList out;
    // Columns without an entry in formats are exported as Text. In a spec with only 3 as Weight
    // and 4 as Money, columns 0 to 2 and 5 are Text.
    for (int c = 0; c < m_model->columnCount(); ++c)
        out << exportCellText(m_model->index(row, c).data(Qt::DisplayRole),
                              m_spec.formats.value(c, ExportFormat::Text), decimals);
    return out;
}

int ReportDialog::exportTo(const QString &path) const {
    const QVector<int> skip = m_spec.exportHidden ? QVector<int>() : m_hiddenColumns;
    QTextCodec *codec = m_spec.encoding == ReportSpec::Encoding::Local8 ? localCodec() : configuredCodec();
    return writeExportFile(path, codec, m_model->rowCount() + 1, [&](int line) {
        if (line == 0) {
            QStringList captions;
            for (int c = 0; c < m_model->columnCount(); ++c)
                captions << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            return exportLine(captions, skip);
        }
        return exportLine(exportRows(line - 1), skip);
    });
}

void ReportDialog::on_btn_export_clicked() {
    const QString filter = tr("Excel Files (*.xls)");
    const QString path = withFilterSuffix(prompt().saveFileName(this, tr("Export File"), g_WorkDir, filter), filter);
    // Tests the name after the suffix step, so withFilterSuffix has to leave an empty name empty
    // for the export to stop here.
    if (path.isEmpty())
        return;
    // Success only when every line reached the file; otherwise the user
    // learns that the export failed.
    if (exportTo(path) != 0) {
        showError(nullptr, tr("Error"), tr("Export failed: %1").arg(path));
        return;
    }
    showInfo(nullptr, tr("Info"), tr("Export Excel Success"));
}
