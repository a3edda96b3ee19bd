/*
 * Turns report filters into SQL with bound values, loads the rows into a table model, computes
 * totals and writes export text. A filter collects terms and values side by side; the row query
 * and the sum pass it through the same prepare-and-bind step, so one filter selects the same sales
 * for both. Values meet their placeholders by position alone, so each term must be added together
 * with its values. Export goes from cell text to tab-ended lines to a file replaced as a whole.
 * Two process-wide hooks let the application supply scale names and take over filling them in.
 */
#include "sales/reportquery.h"

#include "app/helpers.h"
#include "sales/merchantnames.h"

#include <QIODevice>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextCodec>

#include <memory>

ReportFilter::ReportFilter(const QString &timeColumn, const QString &begin, const QString &end) {
    // This term is added unconditionally, so condition() is never empty and "where" always has
    // something after it. arg() replaces both %1 marks, giving one term with two placeholders,
    // hence two values.
    m_terms << QStringLiteral("%1 >= ? and %1 <= ?").arg(timeColumn);
    m_values << begin << end;
}

void ReportFilter::contains(const QString &column, const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    m_terms << column + QLatin1String(" like ?");
    m_values << QString(QLatin1Char('%') + t + QLatin1Char('%'));
}

void ReportFilter::beginsWith(const QString &column, const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    m_terms << column + QLatin1String(" like ?");
    m_values << QString(t + QLatin1Char('%'));
}

void ReportFilter::equals(const QString &column, const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    m_terms << column + QLatin1String(" = ?");
    m_values << t;
}

void ReportFilter::range(const QString &column, const QString &low, const QString &high) {
    const QString lo = low.trimmed();
    const QString hi = high.trimmed();
    if (lo.isEmpty() || hi.isEmpty())
        return;
    // A text bound that reads as a number compares with the integer column
    // as a number (the column's affinity converts it).
    m_terms << QStringLiteral("%1 >= ? and %1 <= ?").arg(column);
    m_values << lo << hi;
}

QString emptySelect(const ReportSpec &spec) {
    return spec.select.arg(QStringLiteral("1=0"));
}

namespace {

bool prepareAndBind(QSqlQuery &q, const QString &sql, const ReportFilter &filter) {
    if (!q.prepare(sql))
        return false;
    const QVariantList values = filter.values();
    // Positions count from 0 across the whole statement, so the select must hold no "?" of its own
    // ahead of the filter's.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return true;
}

} // namespace

bool runReportQuery(QSqlQueryModel *model, QSqlDatabase db, const ReportSpec &spec,
                    const ReportFilter &filter) {
    QSqlQuery q(db);
    const bool ok = prepareAndBind(q, spec.select.arg(filter.condition()), filter) && q.exec();
    if (!ok) {
        // The columns stay; the rows go.
        model->setQuery(emptySelect(spec), db);
        return false;
    }
    model->setQuery(q);
    // The model loads SQLite rows in batches; without this loop its row count would cover just the
    // first batch.
    while (model->canFetchMore())
        model->fetchMore();
    return true;
}

bool reportSum(QSqlDatabase db, const QString &table, const QString &expression, const ReportFilter &filter,
               double *sum) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql =
        QStringLiteral("select sum(%1) from %2 where %3").arg(expression, table, filter.condition());
    // An aggregate without "group by" yields one row even when nothing matches, so a missing row
    // means failure.
    if (!prepareAndBind(q, sql, filter) || !q.exec() || !q.next())
        return false;
    *sum = q.value(0).toDouble(); // null (no rows) reads as 0
    return true;
}

QString fixedText(double value, int decimals) {
    return QString::number(value, 'f', qMax(0, decimals));
}

QString exportCellText(const QVariant &value, ExportFormat format, int priceDecimals) {
    const QString text = value.toString();
    // Null also gives empty text; returning here keeps a blank cell from exporting as 0.000. With
    // two price decimals, 3.5 becomes 3.50 as money and 3.500 as weight.
    if (text.isEmpty() || format == ExportFormat::Text)
        return text;
    // From the double value: 1234567.89 stays 1234567.89.
    const double v = value.toDouble();
    return fixedText(v, format == ExportFormat::Money ? priceDecimals : 3);
}

// Skip holds positions in the full field list, not in the output: a, b, c with skip {1} gives a,
// TAB, c, TAB.
QString exportLine(const QStringList &fields, const QVector<int> &skip) {
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (skip.contains(i))
            continue;
        line += fields.at(i);
        line += QLatin1Char('\t');
    }
    return line;
}

int writeExportFile(const QString &path, QTextCodec *codec, int lineCount,
                    const std::function<QString(int)> &lineAt) {
    // No byte order mark, whatever the codec.
    std::unique_ptr<QTextEncoder> encoder(
        (codec ? codec : QTextCodec::codecForLocale())->makeEncoder(QTextCodec::IgnoreHeader));
    // Whole or not at all: a failed export leaves an old file as it was.
    const bool written = replaceFileWith(path, [&](QIODevice &file) {
        constexpr int ChunkBytes = 1 << 16;
        QByteArray chunk;
        chunk.reserve(ChunkBytes + 4096);
        for (int i = 0; i < lineCount; ++i) {
            chunk += encoder->fromUnicode(lineAt(i));
            chunk += '\n';
            if (chunk.size() >= ChunkBytes) {
                if (file.write(chunk) != chunk.size())
                    return false;
                chunk.clear();
            }
        }
        // The remainder below 65536 bytes goes out here; with no lines nothing is written and that
        // still counts as success.
        return chunk.isEmpty() || file.write(chunk) == chunk.size();
    });
    return written ? 0 : -1;
}

void fillMerchantNames(QSqlDatabase db, const QHash<QString, QString> &nameToAddress, bool onlyEmpty) {
    updateMerchantNames(db, merchantNamesFromMap(nameToAddress), onlyEmpty);
}

namespace {
ScaleNameMapSource &scaleNameSource() {
    static ScaleNameMapSource source;
    return source;
}
} // namespace

namespace {
ReportNameFill &reportNameFill() {
    static ReportNameFill fill;
    return fill;
}
} // namespace

void setReportNameFill(ReportNameFill fill) {
    reportNameFill() = std::move(fill);
}

void fillReportMerchantNames(const QHash<QString, QString> &nameToAddress) {
    // An empty hook tests false; the fallback then runs at once on the default connection and
    // fills just the empty names.
    if (const ReportNameFill &fill = reportNameFill())
        fill(nameToAddress);
    else
        fillMerchantNames(QSqlDatabase::database(), nameToAddress, true);
}

void setReportScaleNameMapSource(ScaleNameMapSource source) {
    scaleNameSource() = std::move(source);
}

QHash<QString, QString> reportScaleNameMap() {
    const ScaleNameMapSource &source = scaleNameSource();
    // Calling an empty std::function would throw, so an uninstalled source is answered with an
    // empty map.
    return source ? source() : QHash<QString, QString>();
}
