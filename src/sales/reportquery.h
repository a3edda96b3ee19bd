#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QSqlQueryModel;
class QTextCodec;

// What the report dialogs share below the widgets: the filter with bound
// values, the query and its totals, the export texts and the export file.

// The conditions of one report query: the sale-time range (both ends
// included, compared as text) and the filters the user filled. Every user
// text is a bound value, never statement text; "%" and "_" keep their LIKE
// meaning, a quote is an ordinary character.
class ReportFilter {
public:
    ReportFilter(const QString &timeColumn, const QString &begin, const QString &end);

    // Each adds nothing when the (trimmed) text is empty.
    void contains(const QString &column, const QString &text);   // column LIKE %text%
    void beginsWith(const QString &column, const QString &text); // column LIKE text%
    void equals(const QString &column, const QString &text);     // column = text
    // column between low and high, only when both ends are given.
    void range(const QString &column, const QString &low, const QString &high);

    // "cond and cond ..." with "?" placeholders, and their values in order.
    QString condition() const { return m_terms.join(QLatin1String(" and ")); }
    QVariantList values() const { return m_values; }

private:
    QStringList m_terms;
    QVariantList m_values;
};

// How a report exports a column.
enum class ExportFormat { Text, Money, Weight };

// One report: its select (with "%1" where the condition goes), the table and
// expressions of its two totals, captions, hidden and formatted columns.
struct ReportSpec {
    QString select;              // "select ... from ... where %1 [group by ...]"
    QString totalsFrom;          // table the totals run over ("Sales")
    QString moneyTotal;          // expression summed into LE_Total
    QString weightTotal;         // expression summed into edtTotalWeight
    int moneyTotalDecimals = -1; // -1: the price decimals setting
    QStringList captions;
    QVector<int> hiddenColumns; // hidden in the view, left out of the export
    bool exportHidden = false;  // the GST reports write every column
    QHash<int, ExportFormat> formats;
    enum class Encoding { Configured, Local8 } encoding = Encoding::Configured;
};

// The statement with a condition that is never true: the model learns the
// columns and holds no row.
QString emptySelect(const ReportSpec &spec);

// Runs the select with the filter on db into the model and fetches every
// row. False when the select failed (the model is then empty).
bool runReportQuery(QSqlQueryModel *model, QSqlDatabase db, const ReportSpec &spec,
                    const ReportFilter &filter);

// sum(expression) over the table's rows that pass the filter; a sum over no
// rows is 0. False (and *sum untouched) when the statement failed.
bool reportSum(QSqlDatabase db, const QString &table, const QString &expression, const ReportFilter &filter,
               double *sum);

// Fixed-point text with that many decimals, "." and no grouping.
QString fixedText(double value, int decimals);

// A cell's export text: money with the price decimals, weight with 3, both
// from the double value; other cells (and empty ones) as their text.
QString exportCellText(const QVariant &value, ExportFormat format, int priceDecimals);

// The export's text lines: captions then rows, each field followed by a TAB;
// columns in `skip` are left out.
QString exportLine(const QStringList &fields, const QVector<int> &skip);

// Writes lineCount lines, lineAt(i) made and written one after the other
// (each followed by LF, no CR, no byte order mark) in the codec to path; the
// file is replaced only when every line was written. 0 on success, -1 when
// the file could not be opened, written or committed.
int writeExportFile(const QString &path, QTextCodec *codec, int lineCount,
                    const std::function<QString(int)> &lineAt);

// Sets MerchantName of the Sales rows of each scale's address to its name
// (all rows, or only those without a name). nameToAddress: scale name ->
// address. Stops at a failing prepare.
void fillMerchantNames(QSqlDatabase db, const QHash<QString, QString> &nameToAddress, bool onlyEmpty);

// Where the report dialogs send their fill of empty names (name -> address):
// the main window hands it to its background walk. Without one the fill runs
// on the default connection.
using ReportNameFill = std::function<void(const QHash<QString, QString> &nameToAddress)>;
void setReportNameFill(ReportNameFill fill);
void fillReportMerchantNames(const QHash<QString, QString> &nameToAddress);

// Where the report dialogs take the scale-name map (name -> address) from:
// the main window installs its table's map; none gives an empty map.
using ScaleNameMapSource = std::function<QHash<QString, QString>()>;
void setReportScaleNameMapSource(ScaleNameMapSource source);
QHash<QString, QString> reportScaleNameMap();
