/*
 * Checks how readExcel turns the first sheet of an xlsx file into rows of QVariant cells. The
 * tests build the package parts in memory as name and content pairs, zip them, write the file into
 * a fresh program directory and read it back. A successful read appends one list per row to the
 * caller's list; a refused file returns false and leaves that list as it was. The data tables
 * cover cell types, ranges and string escapes on one side and damaged or misleading packages on
 * the other.
 */
#include "fixture_app.h"
#include "fixture_sales_xlsx.h"
#include "app/programdir.h"
#include "sales/xlsxreader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace xlsxfixture;

// Needed so that a list of package parts can be a column of a QtTest data table.
Q_DECLARE_METATYPE(QList<xlsxfixture::Entry>)

class TestSalesXlsx : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(freshProgramDir(m_tmp)); }
    // Drops the directory after each data row, so a book.xlsx or bad.xlsx from one row cannot be
    // read by the next.
    void cleanup() { m_tmp.reset(); }

    void readsUsedRange_data();
    void readsUsedRange();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void appendsToExistingRows();

private:
    QString path(const QString &name) const { return m_tmp->file(name); }
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

// Gives the list of cells a name of its own, which keeps a row distinct from the surrounding list
// of rows in the expected values.
static QVariantList row(std::initializer_list<QVariant> v) {
    return QVariantList(v);
}

void TestSalesXlsx::readsUsedRange_data() {
    QTest::addColumn<QList<Entry>>("parts");
    QTest::addColumn<QVariantList>("expected"); // list of rows

    // An invalid QVariant stands for an empty cell.
    const QVariant none;
    // Cells of type "s" hold a zero-based index into this table. Index 7 in D4 lies past its three
    // strings, and the cell is expected to be empty instead of the file being refused.
    const QByteArray sst =
        sharedStringsXml({QStringLiteral("Apple"), QStringLiteral("Pear & Co"), QString::fromUtf8("Käse")});

    // Values only in B2:D4, with an empty cell inside the range: rows start
    // at B, every row has three cells.
    QTest::newRow("shared strings and numbers in B2:D4")
        << workbook(sheetXml("B2:D4",
                             "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\"><v>1001</v></c>"
                             "<c r=\"D2\"><v>12.5</v></c></row>"
                             "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>1</v></c><c r=\"C3\" s=\"1\"/>"
                             "<c r=\"D3\"><v>-3</v></c></row>"
                             "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>2</v></c><c r=\"C4\"><v>1E3</v></c>"
                             "<c r=\"D4\" t=\"s\"><v>7</v></c></row>"),
                    sst)
        << QVariantList{row({QStringLiteral("Apple"), 1001.0, 12.5}),
                        row({QStringLiteral("Pear & Co"), none, -3.0}),
                        row({QString::fromUtf8("Käse"), 1000.0, none})};

    // Leading and trailing blanks stay. The runs "Big" and "Mac" join into one text, while the
    // phonetic text in rPh is left out. A formula cell gives its stored result "calc", not the
    // formula.
    QTest::newRow("inline, rich and formula strings, booleans")
        << workbook(sheetXml(
               "A1:D1",
               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a b </t></is></c>"
               "<c r=\"B1\" t=\"inlineStr\"><is><r><t>Big</t></r><r><rPr><b/></rPr><t>Mac</t></r>"
               "<rPh><t>x</t></rPh></is></c>"
               "<c r=\"C1\" t=\"b\"><v>1</v></c>"
               "<c r=\"D1\" t=\"str\"><f>A1</f><v>calc</v></c></row>"))
        << QVariantList{
               row({QStringLiteral(" a b "), QStringLiteral("BigMac"), true, QStringLiteral("calc")})};

    // The cells span rows 3 to 5 and columns B to D. Row 4 does not occur in the XML but still
    // yields a row of three empty cells, so positions in the result match positions in the sheet.
    QTest::newRow("no dimension: range from the cells")
        << workbook(sheetXml(QByteArray(),
                             "<row r=\"3\"><c r=\"C3\"><v>1</v></c></row>"
                             "<row r=\"5\"><c r=\"B5\"><v>2</v></c><c r=\"D5\"><v>3</v></c></row>"))
        << QVariantList{row({none, 1.0, none}), row({none, none, none}), row({2.0, none, 3.0})};

    // Without an r attribute a cell takes the next column and a row the next number, so 3 lands in
    // A2 and B2 stays empty.
    QTest::newRow("cells and rows without references follow each other")
        << workbook(sheetXml("A1:B2", "<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>"))
        << QVariantList{row({1.0, 2.0}), row({3.0, none})};

    // A declared range larger than the cells does not inflate the result;
    // its start still fixes the first column.
    QTest::newRow("declared range larger than the data")
        << workbook(sheetXml("A1:XFD1048576", "<row r=\"1\"><c r=\"B1\"><v>5</v></c></row>"))
        << QVariantList{row({none, 5.0})};

    // OOXML escapes control characters (and a "_x" that could be read as
    // one) as _xHHHH_; spreadsheet writers use it for CR in CR LF.
    QTest::newRow("escaped characters in shared and inline strings")
        << workbook(sheetXml("A1:F1",
                             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
                             "<c r=\"E1\" t=\"inlineStr\"><is><t>in_x0009_line</t></is></c>"
                             "<c r=\"F1\" t=\"str\"><f>A1</f><v>calc_x000D_</v></c></row>"),
                    sharedStringsXml({QStringLiteral("line 1_x000D_\nline 2"),
                                      QStringLiteral("_x005F_x000D_ stays written"),
                                      QStringLiteral("_x00G0_ _X000D_ _x12_ not escapes"),
                                      QStringLiteral("_x00e4__x00C4_")}))
        << QVariantList{row({QStringLiteral("line 1\r\nline 2"), QStringLiteral("_x000D_ stays written"),
                             QStringLiteral("_x00G0_ _X000D_ _x12_ not escapes"),
                             QString::fromUtf8("\xc3\xa4\xc3\x84"), QStringLiteral("in\tline"),
                             QStringLiteral("calc\r")})};

    // An escape as the last characters, cut short at the end, or alone.
    QTest::newRow("escapes at the ends of strings")
        << workbook(sheetXml("A1:E1",
                             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
                             "<c r=\"E1\" t=\"s\"><v>4</v></c></row>"),
                    sharedStringsXml({QStringLiteral("end_x0041_"), QStringLiteral("cut_x004"),
                                      QStringLiteral("_x"), QStringLiteral("__x0041__x"),
                                      QStringLiteral("_x0041_")}))
        << QVariantList{row({QStringLiteral("endA"), QStringLiteral("cut_x004"), QStringLiteral("_x"),
                             QStringLiteral("_A_x"), QStringLiteral("A")})};

    // U+FFFE and U+FFFF are no XML characters, but writers put them into
    // the part as they are: the string keeps them, the later strings stay.
    QTest::newRow("noncharacters in a shared string")
        << workbook(sheetXml("A1:C1",
                             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"inlineStr\"><is><t>x\xef\xbf\xbfy</t></is></c></row>"),
                    sharedStringsXml(
                        {QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), QStringLiteral("later")}))
        << QVariantList{
               row({QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), QStringLiteral("later"),
                    QStringLiteral("x") + QChar(0xFFFF) + QStringLiteral("y")})};

    // The leading slash makes the target relative to the package root and not to the xl folder
    // that holds the workbook part.
    QTest::newRow("absolute sheet target")
        << workbook(sheetXml("A1", "<row r=\"1\"><c r=\"A1\"><v>9</v></c></row>"), QByteArray(),
                    "/xl/worksheets/sheet1.xml")
        << QVariantList{row({9.0})};
}

// Compares cell by cell and not list by list, so that the kind of value is checked along with its
// content.
void TestSalesXlsx::readsUsedRange() {
    QFETCH(QList<Entry>, parts);
    QFETCH(QVariantList, expected);

    // The absolute target is stored under its package name.
    for (Entry &e : parts) {
        // For the absolute target the part is listed as xl//xl/worksheets/sheet1.xml. Removing the
        // first four characters leaves xl/worksheets/sheet1.xml, the name the reader looks for in
        // the zip.
        if (e.first.startsWith("xl//"))
            e.first = e.first.mid(4);
    }
    QVERIFY(writeFile(path("book.xlsx"), zip(parts)));

    QList<QVariant> rows;
    QVERIFY(readExcel(path("book.xlsx"), &rows));
    QCOMPARE(rows.size(), expected.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList got = rows[r].toList();
        const QVariantList want = expected[r].toList();
        QCOMPARE(got.size(), want.size());
        for (int c = 0; c < got.size(); ++c) {
            // Validity is compared first, so an empty cell is not taken for an empty text or a
            // zero.
            QCOMPARE(got[c].isValid(), want[c].isValid());
            if (want[c].isValid()) {
                // QVariant comparison may convert between types; the type check makes sure that
                // numbers arrive as double and booleans as bool.
                QCOMPARE(got[c].userType(), want[c].userType());
                QCOMPARE(got[c], want[c]);
            }
        }
    }
}

// Each row is the complete content of a file that must be refused, from data that is no zip at all
// to valid zips with unusable parts.
void TestSalesXlsx::refusesBrokenFiles_data() {
    QTest::addColumn<QByteArray>("fileBytes");

    const QByteArray goodSheet = sheetXml("A1", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    QTest::newRow("plain text named xlsx") << QByteArray("LFCode,Name\r\n1,Apple\r\n");
    QTest::newRow("empty file") << QByteArray();
    // A zip keeps its central directory at the end, so the first 200 bytes have entries but no
    // list of them.
    QTest::newRow("truncated zip") << zip(workbook(goodSheet)).left(200);
    QTest::newRow("first sheet part missing") << zip(workbook(QByteArray()));
    // The target is relative to xl: the first ".." reaches the package root and the next one would
    // leave it.
    QTest::newRow("sheet target leaves the package")
        << zip(workbook(goodSheet, QByteArray(), "../../../etc/passwd"));
    QTest::newRow("sheet target with a drive") << zip(workbook(goodSheet, QByteArray(), "C:/x/sheet1.xml"));
    // The archive also holds a readable sheet under names that point outside, so a plain lookup by
    // name could succeed. The workbook must be refused all the same.
    QList<Entry> hostileNames = workbook(goodSheet, QByteArray(), "../../evil.xml");
    hostileNames << Entry("../evil.xml", goodSheet) << Entry("/abs/evil.xml", goodSheet);
    QTest::newRow("hostile entry names") << zip(hostileNames);
    // Target and sheet content are good here; the relationship type alone says that the first
    // sheet is a chart.
    QTest::newRow("first sheet is a chart sheet")
        << zip(workbook(goodSheet, QByteArray(), "worksheets/sheet1.xml",
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet"));
    // A sheet with no cells counts as a failure and not as a successful read of zero rows.
    QTest::newRow("first sheet without cells") << zip(workbook(sheetXml("A1", QByteArray())));
    QTest::newRow("sheet is not a worksheet") << zip(workbook("<chartsheet/>"));
    QTest::newRow("broken sheet xml") << zip(workbook("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1"));
    // Columns end at XFD, the 16384th; ZZZZ lies far beyond it.
    QTest::newRow("cell reference out of range")
        << zip(workbook(sheetXml(QByteArray(), "<row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row>")));
    // Two cells at opposite corners span 1048576 x 16384, about 17 thousand million cells. Since
    // empty cells inside the range are filled in, the size has to be refused before the block is
    // built. The declared range A1:XFD1048576 above is accepted because its single cell keeps the
    // result small.
    QTest::newRow("huge cell block") << zip(
        workbook(sheetXml(QByteArray(), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                        "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>")));
    // A string table that cannot be read is not read as empty strings.
    QTest::newRow("shared strings that are no XML")
        << zip(workbook(sheetXml("A1:B1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                          "<c r=\"B1\" t=\"s\"><v>1</v></c></row>"),
                        "<sst><si><t>a</t></si><si><t>b\x01</t></si></sst>"));
    // The sheet itself is present, but without the workbook part nothing says which sheet comes
    // first.
    QTest::newRow("no workbook part") << zip(QList<Entry>{Entry("xl/worksheets/sheet1.xml", goodSheet)});
}

void TestSalesXlsx::refusesBrokenFiles() {
    QFETCH(QByteArray, fileBytes);
    QVERIFY(writeFile(path("bad.xlsx"), fileBytes));
    // The list starts with one entry so that both clearing it and appending part of a sheet before
    // the failure would be noticed.
    QList<QVariant> rows{QVariant(QStringLiteral("kept"))};
    QVERIFY(!readExcel(path("bad.xlsx"), &rows));
    QCOMPARE(rows.size(), 1);
    // Nothing is ever written outside (or inside) the folder by reading.
    QVERIFY(!QFile::exists(m_tmp->file("../evil.xml")));
}

// A missing file returns false with a null list as well as with a real one, and adds no rows to
// the latter.
void TestSalesXlsx::appendsToExistingRows() {
    QVERIFY(!readExcel(path("missing.xlsx"), nullptr));
    QList<QVariant> rows;
    QVERIFY(!readExcel(path("missing.xlsx"), &rows));
    QVERIFY(rows.isEmpty());

    QVERIFY(writeFile(path("a.xlsx"), workbookFromRows({{QStringLiteral("x"), 1.5}, {QVariant(), 2.0}})));
    // The entry already in the list must stay in front; the two rows of the file follow it, which
    // makes three.
    rows << QVariant(QStringLiteral("earlier"));
    QVERIFY(readExcel(path("a.xlsx"), &rows));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toString(), QStringLiteral("earlier"));
    QCOMPARE(rows[1].toList(), (QVariantList{QStringLiteral("x"), 1.5}));
    // The empty first cell keeps its place, so 2.0 stays in the second column instead of moving
    // left.
    QCOMPARE(rows[2].toList().size(), 2);
    QVERIFY(!rows[2].toList().at(0).isValid());
}

// Reading needs no window system, so a QCoreApplication is enough to run these tests.
QTEST_GUILESS_MAIN(TestSalesXlsx)
#include "tst_sales_xlsx.moc"
