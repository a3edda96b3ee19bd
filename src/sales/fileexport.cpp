#include "fileexport.h"

#include "boundedzip.h"
#include "helpers.h"
#include "xlsxreader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGui/private/qzipwriter_p.h>

#include <cmath>

#include <xlsxwriter.h>

namespace {

constexpr double FirstRowHeightPoints = 25.0;
constexpr double HeaderFontSize = 11.0;
// libxlsxwriter's limits (0-based): 1048576 rows, 16384 columns.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

bool inSheet(int row, int column) {
    return row >= 1 && row <= MaxRows && column >= 1 && column <= MaxColumns;
}

// libxlsxwriter escapes control characters as _xHHHH_ but writes a text that
// already looks like such an escape as it is, so that readers would turn it
// into a character: its "_" is written as the escape _x005F_, as Excel does.
QString withEscapeLookalikesEscaped(const QString &text) {
    static const QRegularExpression lookalike(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out = text;
    return out.replace(lookalike, QStringLiteral("_x005F_"));
}

bool isNumber(const QVariant &v) {
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// libxlsxwriter writes a number with 16 significant digits ("%.16G"), which
// turns 0.1 + 0.2 into 0.3; some doubles need 17 to come back the same.
bool needsSeventeenDigits(double v) {
    return std::isfinite(v) && QByteArray::number(v, 'g', 16).toDouble() != v;
}

QByteArray cellReference(int row, int column) {
    QByteArray letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters + QByteArray::number(row);
}

// The one sheet libxlsxwriter writes, and what rewriting its workbook may
// read of one part (the workbook is our own, just written).
const char SheetPart[] = "xl/worksheets/sheet1.xml";
constexpr qint64 MaxRewrittenPartBytes = qint64(1) << 30;

// Puts the values of the numbers (row, column -> value, in sheet order) into
// the sheet as 17 significant digits, in place of the 16 libxlsxwriter wrote
// in each <c r="REF" ...><v>TEXT</v>. False when a cell is not found so.
bool withSeventeenDigits(const QByteArray &sheet, const QMap<QPair<int, int>, double> &numbers, QByteArray *out) {
    out->clear();
    out->reserve(sheet.size() + numbers.size() * 2);
    int from = 0;
    for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it) {
        const QByteArray start = "<c r=\"" + cellReference(it.key().first, it.key().second) + '"';
        const int cell = sheet.indexOf(start, from);
        const int tagEnd = cell < 0 ? -1 : sheet.indexOf('>', cell);
        if (tagEnd < 0 || !sheet.mid(tagEnd + 1, 3).startsWith("<v>"))
            return false;
        const int valueStart = tagEnd + 4;
        const int valueEnd = sheet.indexOf("</v>", valueStart);
        if (valueEnd < 0)
            return false;
        out->append(sheet.constData() + from, valueStart - from);
        out->append(QByteArray::number(it.value(), 'g', 17));
        from = valueEnd;
    }
    out->append(sheet.constData() + from, sheet.size() - from);
    return true;
}

// The workbook at `path` with the numbers put into its sheet at full
// precision, every other part as it was and in its place.
bool rewriteWithSeventeenDigits(const QString &path, const QMap<QPair<int, int>, double> &numbers,
                                QByteArray *workbook) {
    BoundedZipReader zip(path);
    if (!zip.isValid() || !zip.contains(QLatin1String(SheetPart)))
        return false;
    QBuffer buffer(workbook);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QZipWriter writer(&buffer);
    writer.setCompressionPolicy(QZipWriter::AutoCompress);
    const QVector<BoundedZipReader::Entry> &entries = zip.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const BoundedZipReader::Entry &e = entries.at(i);
        if (e.isDir()) {
            writer.addDirectory(e.name);
            continue;
        }
        QByteArray data = zip.entryData(i, MaxRewrittenPartBytes);
        if (data.isNull())
            return false;
        if (e.name == QLatin1String(SheetPart)) {
            QByteArray sheet;
            if (!withSeventeenDigits(data, numbers, &sheet))
                return false;
            data.swap(sheet);
        }
        writer.addFile(e.name, data);
    }
    writer.close();
    return writer.status() == QZipWriter::NoError;
}

} // namespace

FileExport::FileExport(QObject *parent) : QObject(parent) {
    m_headerFormat.styled = true;
    m_headerFormat.header = true;
    m_bodyFormat.styled = true;
    m_rowHeights.insert(1, FirstRowHeightPoints);
}

FileExport::FileExport(const QString &path, QObject *parent) : QObject(parent) {
    m_opened = new OpenedWorkbook;
    // Cells are kept at their places on the sheet, by position: a grid
    // from A1 would refuse two cells far apart.
    m_opened->read = readExcelCells(path, &m_opened->cells);
}

FileExport::~FileExport() {
    delete m_opened;
}

bool FileExport::writeAt(int row, int column, const QVariant &value, bool header) {
    if (!inSheet(row, column))
        return false;
    m_cells.insert(qMakePair(row, column), Cell{value, header});
    return true;
}

bool FileExport::writeHeader(int row, int column, const QVariant &value) {
    return writeAt(row, column, value, true);
}

bool FileExport::writeCell(int row, int column, const QVariant &value) {
    return writeAt(row, column, value, false);
}

bool FileExport::setRowHeight(int firstRow, int lastRow, double height) {
    if (!inSheet(firstRow, 1) || !inSheet(lastRow, 1) || firstRow > lastRow || height < 0)
        return false;
    for (int r = firstRow; r <= lastRow; ++r)
        m_rowHeights.insert(r, height);
    return true;
}

bool FileExport::setColumnWidth(int firstColumn, int lastColumn, double width) {
    if (!inSheet(1, firstColumn) || !inSheet(1, lastColumn) || firstColumn > lastColumn || width < 0)
        return false;
    for (int c = firstColumn; c <= lastColumn; ++c)
        m_columnWidths.insert(c, width);
    return true;
}

bool FileExport::isOpenedWorkbookRead() const {
    return m_opened && m_opened->read;
}

QVariant FileExport::readCell(int row, int column) const {
    if (!m_opened)
        return QVariant();
    return m_opened->cells.value(qMakePair(row, column));
}

bool FileExport::save() {
    return saveAs(m_fileName);
}

bool FileExport::saveAs(const QString &path) {
    if (path.isEmpty())
        return false;
    // The library writes the workbook to a file of its own in a folder of
    // ours; the finished workbook then replaces the target whole, or nothing
    // does.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    const QString temp = work.filePath(QStringLiteral("export.xlsx"));
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook *wb = workbook_new(tempName.constData());
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    auto makeFormat = [wb](const Format &f) -> lxw_format * {
        lxw_format *format = workbook_add_format(wb);
        if (f.styled) {
            format_set_border(format, LXW_BORDER_THIN);
            if (f.header) {
                format_set_font_size(format, HeaderFontSize);
                format_set_bold(format);
                format_set_align(format, LXW_ALIGN_CENTER);
                format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
        }
        return format;
    };
    lxw_format *headerFormat = makeFormat(m_headerFormat);
    lxw_format *bodyFormat = makeFormat(m_bodyFormat);

    bool ok = ws != nullptr;
    // Numbers that 16 digits would change, by (row, column).
    QMap<QPair<int, int>, double> fullPrecision;
    for (auto it = m_rowHeights.constBegin(); ok && it != m_rowHeights.constEnd(); ++it)
        ok = worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr) == LXW_NO_ERROR;
    for (auto it = m_columnWidths.constBegin(); ok && it != m_columnWidths.constEnd(); ++it)
        ok = worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(),
                                  nullptr) == LXW_NO_ERROR;
    for (auto it = m_cells.constBegin(); ok && it != m_cells.constEnd(); ++it) {
        const lxw_row_t r = lxw_row_t(it.key().first - 1);
        const lxw_col_t c = lxw_col_t(it.key().second - 1);
        lxw_format *format = it.value().header ? headerFormat : bodyFormat;
        const QVariant &v = it.value().value;
        lxw_error err;
        if (isNumber(v)) {
            const double number = v.toDouble();
            if (needsSeventeenDigits(number))
                fullPrecision.insert(it.key(), number);
            err = worksheet_write_number(ws, r, c, number, format);
        } else if (v.userType() == QMetaType::UnknownType) {
            err = worksheet_write_blank(ws, r, c, format);
        } else if (v.userType() == QMetaType::Bool) {
            err = worksheet_write_boolean(ws, r, c, v.toBool(), format);
        } else {
            const QByteArray utf8 = withEscapeLookalikesEscaped(v.toString()).toUtf8();
            err = utf8.isEmpty() ? worksheet_write_blank(ws, r, c, format)
                                 : worksheet_write_string(ws, r, c, utf8.constData(), format);
        }
        ok = err == LXW_NO_ERROR;
    }
    const bool closed = workbook_close(wb) == LXW_NO_ERROR; // frees wb in every case
    if (!ok || !closed)
        return false;
    QByteArray workbook;
    if (fullPrecision.isEmpty()) {
        QFile made(temp);
        if (!made.open(QIODevice::ReadOnly))
            return false;
        workbook = made.readAll();
    } else if (!rewriteWithSeventeenDigits(temp, fullPrecision, &workbook)) {
        return false;
    }
    return replaceFileContents(path, workbook);
}
