// Spreadsheets made to cost far more than their size: parts that inflate
// past every sensible size and grids far larger than their cells.

#include "fixture_sales_xlsx.h"
#include "fixture_zip.h"
#include "sales/xlsxreader.h"

#include <QtTest>

#include <memory>

using xlsxfixture::sheetXml;
using xlsxfixture::workbook;
using zipfixture::ZipEntry;

class TestSalesXlsxHostile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(freshProgramDir(m_tmp)); }
    void cleanup() { m_tmp.reset(); }

    void partInflatingPastTheCap_data();
    void partInflatingPastTheCap();
    void gridFollowsTheCells_data();
    void gridFollowsTheCells();
    void capsBoundTheWork_data();
    void capsBoundTheWork();

private:
    QString path(const QString &name) const { return m_tmp->file(name); }
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

// The workbook's parts as deflated entries; `bombPart` (when named) claims
// one byte and inflates to 300 MiB of zeros, far past the reader's part cap.
static QByteArray archiveWithBomb(const QByteArray &bombPart) {
    const QByteArray sheet = sheetXml("A1", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    QList<ZipEntry> entries;
    for (const xlsxfixture::Entry &e : workbook(sheet)) {
        if (e.first == bombPart) {
            static const QByteArray zeros = zipfixture::deflateRepeated(QByteArray(1 << 20, '\0'), 300);
            entries << ZipEntry{e.first, zeros, 8, 0, 1, 0};
        } else {
            entries << ZipEntry::deflated(e.first, e.second);
        }
    }
    return zipfixture::zipArchive(entries);
}

void TestSalesXlsxHostile::partInflatingPastTheCap_data() {
    QTest::addColumn<QByteArray>("bombPart");
    QTest::addColumn<bool>("readable");
    QTest::newRow("none (deflated workbook reads)") << QByteArray() << true;
    QTest::newRow("workbook") << QByteArray("xl/workbook.xml") << false;
    QTest::newRow("relationships") << QByteArray("xl/_rels/workbook.xml.rels") << false;
    QTest::newRow("sheet") << QByteArray("xl/worksheets/sheet1.xml") << false;
}

void TestSalesXlsxHostile::partInflatingPastTheCap() {
    QFETCH(QByteArray, bombPart);
    QFETCH(bool, readable);
    QVERIFY(writeFile(path("bomb.xlsx"), archiveWithBomb(bombPart)));
    QList<QVariant> rows;
    QCOMPARE(readExcel(path("bomb.xlsx"), &rows), readable);
    QCOMPARE(rows.size(), readable ? 1 : 0);
}

// Every row of a readable sheet spans the used range's width; a grid that
// would cost far more than its cells is refused instead of inflated.
void TestSalesXlsxHostile::gridFollowsTheCells_data() {
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("width"); // of every row

    // A1 and XFD1220: 19,988,480 slots.
    QTest::newRow("two cells far apart: refused")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                      "<row r=\"1220\"><c r=\"XFD1220\"><v>2</v></c></row>")
        << false << 0 << 0;
    QByteArray dense;
    for (int r = 1; r <= 50; ++r)
        dense += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                 "\"><v>1</v></c><c r=\"J" + QByteArray::number(r) + "\"><v>2</v></c></row>";
    QTest::newRow("dense table") << dense << true << 50 << 10;
    // Sparse but within the cap: short rows are padded to the width.
    QByteArray sparse;
    for (int r = 1; r <= 100; ++r)
        sparse += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                  "\"><v>1</v></c></row>";
    sparse += "<row r=\"101\"><c r=\"CV101\"><v>3</v></c></row>";
    QTest::newRow("sparse rows padded") << sparse << true << 101 << 100;
    QTest::newRow("stray cell far out: refused")
        << QByteArray(dense + "<row r=\"60\"><c r=\"XFD60\"><v>3</v></c></row>") << false << 0 << 0;
    QByteArray farCells = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    for (int r = 2; r <= 100; ++r)
        farCells += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) +
                    "\"><v>1</v></c></row>";
    QTest::newRow("every cell far out: refused") << farCells << false << 0 << 0;
    // One cell written again and again is one cell: 20,480 repeats of A1
    // beside XFD20 would otherwise pay for 327,680 slots.
    QByteArray repeats = "<row r=\"1\"><c r=\"A1\"><v>1</v></c>";
    for (int k = 0; k < 20480; ++k)
        repeats += "<c r=\"A1\"/>";
    repeats += "</row><row r=\"20\"><c r=\"XFD20\"><v>2</v></c></row>";
    QTest::newRow("one cell repeated: refused") << repeats << false << 0 << 0;
    QByteArray spellings = "<row r=\"1\"><c r=\"A1\"><v>1</v></c>";
    for (int k = 0; k < 10240; ++k)
        spellings += "<c r=\"$A$1\"><v>1</v></c><c r=\"a1\"><v>1</v></c>";
    spellings += "</row><row r=\"20\"><c r=\"XFD20\"><v>2</v></c></row>";
    QTest::newRow("one cell in other spellings: refused") << spellings << false << 0 << 0;
    QTest::newRow("a million empty rows: refused")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                      "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row>")
        << false << 0 << 0;
}

void TestSalesXlsxHostile::gridFollowsTheCells() {
    QFETCH(QByteArray, sheetData);
    QFETCH(bool, readable);
    QFETCH(int, rowCount);
    QFETCH(int, width);
    QVERIFY(writeFile(path("grid.xlsx"), xlsxfixture::zip(workbook(sheetXml(QByteArray(), sheetData)))));
    QList<QVariant> rows;
    QCOMPARE(readExcel(path("grid.xlsx"), &rows), readable);
    QCOMPARE(rows.size(), rowCount);
    for (int r = 0; r < rows.size(); ++r)
        QVERIFY2(rows.at(r).toList().size() == width, qPrintable(QString::number(r)));
    if (readable)
        QVERIFY(rows.last().toList().last().toDouble() > 0);
}

// The largest sheets the caps accept are read whole and right; one cell or
// one row past a cap is refused as too large. The sheets are made here.
void TestSalesXlsxHostile::capsBoundTheWork_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<int>("stride");
    QTest::addColumn<QByteArray>("extra"); // before the end of the sheet data
    QTest::addColumn<bool>("accepted");

    // 125 x 7,985 slots from 62,500 cells: at the grid cap (16 slots per
    // cell, 998,125 slots of at most 1,000,000).
    QTest::newRow("at the grid cap") << 125 << 500 << 16 << QByteArray() << true;
    QTest::newRow("past the grid cap") << 126 << 500 << 16 << QByteArray() << false;
    // 300,000 cells, a dense table.
    QTest::newRow("at the cell cap") << 15000 << 20 << 1 << QByteArray() << true;
    // A second value for A1: one cell element more, no new position.
    QTest::newRow("past the cell cap")
        << 15000 << 20 << 1 << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") << false;
    // Parts that cost more than their cells: 2,400,001 empty elements, and
    // one text of 33 MiB.
    QTest::newRow("past the markup cap") << 10 << 10 << 1 << QByteArray("<x/>").repeated(2400001) << false;
    QTest::newRow("past the part size cap")
        << 10 << 10 << 1
        << QByteArray("<row r=\"11\"><c r=\"A11\" t=\"inlineStr\"><is><t>" + QByteArray(33 << 20, 'a') +
                      "</t></is></c></row>")
        << false;
    // The spread that once took minutes in the grid-building loop.
    QTest::newRow("20 million slots") << 1220 << 1024 << 16 << QByteArray() << false;
}

void TestSalesXlsxHostile::capsBoundTheWork() {
    QFETCH(int, rows);
    QFETCH(int, cellsPerRow);
    QFETCH(int, stride);
    QFETCH(QByteArray, extra);
    QFETCH(bool, accepted);

    QByteArray sheet = xlsxfixture::spreadSheetXml(rows, cellsPerRow, stride);
    sheet.replace("</sheetData>", extra + "</sheetData>");
    QVERIFY(writeFile(path("cap.xlsx"), xlsxfixture::zip(workbook(sheet))));
    sheet.clear();

    QList<QVariant> read;
    SheetRefusal why = SheetRefusal::None;
    QCOMPARE(readExcel(path("cap.xlsx"), &read, nullptr, nullptr, &why), accepted);
    if (!accepted) {
        QVERIFY(read.isEmpty());
        QCOMPARE(int(why), int(SheetRefusal::TooLarge));
        return;
    }
    const int width = 1 + (cellsPerRow - 1) * stride;
    QCOMPARE(read.size(), rows);
    for (int r = 0; r < rows; ++r) {
        const QVariantList cells = read.at(r).toList();
        QCOMPARE(cells.size(), width);
        for (int c = 0; c < width; ++c) {
            const QVariant &v = cells.at(c);
            if (c % stride == 0) {
                if (v.toLongLong() != qint64(r + 1) * 100000 + c + 1)
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3").arg(r + 1).arg(c + 1).arg(v.toString())));
            } else if (v.isValid()) {
                QFAIL(qPrintable(QStringLiteral("row %1, column %2 is not empty").arg(r + 1).arg(c + 1)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestSalesXlsxHostile)
#include "tst_sales_xlsx_hostile.moc"
