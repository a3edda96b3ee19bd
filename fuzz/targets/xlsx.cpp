// Spreadsheets (.xlsx): the bounded zip reader, the workbook and the sheet.
#include "app/boundedzip.h"
#include "fuzz_support.h"
#include "sales/xlsxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    QList<QVariant> rows;
    const QString path = fuzzFile(QStringLiteral("book.xlsx"), bytes);
    if (readExcel(path, &rows)) {
        // The grid handed out follows the cells with content (each position
        // once, however often the file repeats it).
        QMap<QPair<int, int>, QVariant> cells;
        FUZZ_CHECK(readExcelCells(path, &cells));
        const qint64 width = rows.first().toList().size();
        FUZZ_CHECK(qint64(rows.size()) * width <= qMax<qint64>(1 << 18, 16 * qint64(cells.size())));
    }
    const BoundedZipReader zip(bytes);
    for (const BoundedZipReader::Entry &e : zip.entries())
        FUZZ_CHECK(zip.fileData(e.name, 1 << 20).size() <= (1 << 20));
    return 0;
}
