// Spreadsheets of the sizes the reader's caps allow, which a byte-level
// fuzzer never reaches: the input is a recipe (rows, cells per row, the
// columns between cells, a declared range, repeated cells), and the sheet is
// made from it. Checks that an accepted sheet is within the caps and read
// right, and that a refused one is refused for its size or not at all.
#include "fixture_sales_xlsx.h"
#include "fuzz_support.h"
#include "sales/xlsxreader.h"

#include <QtEndian>

namespace {

struct Recipe {
    int rows = 1;
    int cellsPerRow = 1;
    int stride = 1;
    int repeats = 0;        // each cell written this many more times
    bool farDimension = false; // a declared range out to XFD1048576
};

Recipe recipeOf(const QByteArray &b) {
    Recipe r;
    auto u16 = [&](int at) { return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0; };
    r.rows = 1 + u16(0) % 4096;
    r.cellsPerRow = 1 + u16(2) % 2048;
    r.stride = 1 + (b.size() > 4 ? quint8(b[4]) % 32 : 0);
    r.repeats = b.size() > 5 ? quint8(b[5]) % 4 : 0;
    r.farDimension = b.size() > 6 && (quint8(b[6]) & 1);
    // At most a little past the cell cap, and no column past XFD.
    while (qint64(r.rows) * r.cellsPerRow * (1 + r.repeats) > SheetCaps::MaxCells + 4096 && r.rows > 1)
        r.rows /= 2;
    while (qint64(r.cellsPerRow - 1) * r.stride + 1 > 16384)
        --r.cellsPerRow;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const Recipe r = recipeOf(fuzzBytes(data, size));
    QByteArray sheet = xlsxfixture::spreadSheetXml(r.rows, r.cellsPerRow, r.stride);
    if (r.repeats > 0) {
        // Each cell again, with the same value: more elements, no new position.
        QByteArray rowsOnly;
        for (int k = 0; k < r.repeats; ++k) {
            const QByteArray one = xlsxfixture::spreadSheetXml(r.rows, r.cellsPerRow, r.stride);
            const int a = one.indexOf("<sheetData>") + 11, e = one.indexOf("</sheetData>");
            rowsOnly += one.mid(a, e - a);
        }
        sheet.replace("</sheetData>", rowsOnly + "</sheetData>");
    }
    if (r.farDimension)
        sheet.replace("<sheetData>", "<dimension ref=\"A1:XFD1048576\"/><sheetData>");
    const QString path = fuzzFile(QStringLiteral("grid.xlsx"), xlsxfixture::zip(xlsxfixture::workbook(sheet)));
    sheet.clear();

    const qint64 cells = qint64(r.rows) * r.cellsPerRow;
    const qint64 elements = cells * (1 + r.repeats);
    const int width = 1 + (r.cellsPerRow - 1) * r.stride;
    const qint64 gridSlots = qint64(r.rows) * width;
    const bool withinCaps = elements <= SheetCaps::MaxCells && gridSlots <= SheetCaps::MaxGridSlots &&
                            gridSlots <= qMax(SheetCaps::GridFloor, SheetCaps::GridPerCell * cells);

    QList<QVariant> rows;
    SheetRefusal why = SheetRefusal::None;
    const bool read = readExcel(path, &rows, nullptr, nullptr, &why);
    FUZZ_CHECK(read == withinCaps);
    if (!read) {
        FUZZ_CHECK(why == SheetRefusal::TooLarge && rows.isEmpty());
        return 0;
    }
    FUZZ_CHECK(rows.size() == r.rows);
    for (int row = 0; row < rows.size(); ++row) {
        const QVariantList list = rows.at(row).toList();
        FUZZ_CHECK(list.size() == width);
        for (int k = 0; k < r.cellsPerRow; ++k) {
            const int col = 1 + k * r.stride;
            FUZZ_CHECK(list.at(col - 1).toLongLong() == qint64(row + 1) * 100000 + col);
        }
    }
    return 0;
}
