// Spreadsheets (.xlsx): the bounded zip reader, the workbook and the sheet.
#include "boundedzip.h"
#include "fuzz_support.h"
#include "xlsxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    QList<QVariant> rows;
    readExcel(fuzzFile(QStringLiteral("book.xlsx"), bytes), &rows);
    const BoundedZipReader zip(bytes);
    for (const BoundedZipReader::Entry &e : zip.entries())
        FUZZ_CHECK(zip.fileData(e.name, 1 << 20).size() <= (1 << 20));
    return 0;
}
