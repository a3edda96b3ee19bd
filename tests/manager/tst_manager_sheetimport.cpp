// Spreadsheet update files read through the PLU import as the transfer runs
// it: every kind of cell a spreadsheet program writes reaches the PLU fields
// as the text a CSV of the same table would carry.

#include "../sales/fixture_sales_xlsx.h"
#include "fixture_app.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "manager/updatereaders.h"

#include <QtTest>

#include <memory>

using namespace xlsxfixture;

class TestManagerSheetImport : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        g_WorkDir = m_tmp->path();
        QVERIFY(setLocalCodecName("windows-1252"));
        // Spreadsheet layout: LFCode in column 1; name, code and MFG date
        // all read column 2.
        QVERIFY(writeFile(programFilePath("dataimport.CFG"),
                          "[YXPLU_ImportPluSet]\r\nCboxPluSep=6\r\nCboxLfcode=1\r\nCboxPluName=2\r\n"
                          "CboxCode=2\r\nChkMFGdate=1\r\nCboxMFGdate=2\r\nChkUnitPrice=0\r\n"
                          "ChkWeightUnit=0\r\nChkDiscountedPrice=0\r\n"));
        QVERIFY(writeFile(m_tmp->file("shop.PLU"), "0\tApple\t7\t\t\t100\r\n"));
    }
    void cleanup() {
        g_WorkDir.clear();
        resetLocalCodec();
        m_tmp.reset();
    }

    void cellValuesReachTheFields_data();
    void cellValuesReachTheFields();

private:
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

void TestManagerSheetImport::cellValuesReachTheFields_data() {
    QTest::addColumn<QByteArray>("cell"); // the cell B1
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QByteArray>("text"); // what the name, the code and the MFG date read

    const auto row = [](const char *name, const QByteArray &cell, const QByteArray &text, bool date1904 = false) {
        QTest::newRow(name) << cell << date1904 << text;
    };
    // Texts as they are.
    row("shared string", "<c r=\"B1\" t=\"s\"><v>0</v></c>", "A-100");
    row("inline string", "<c r=\"B1\" t=\"inlineStr\"><is><t>B-7</t></is></c>", "B-7");
    row("formula text", "<c r=\"B1\" t=\"str\"><f>\"C\"&amp;\"9\"</f><v>C9</v></c>", "C9");
    // Numbers as their plain decimal text, however the file spells them and
    // whatever number format the cell has.
    row("number without format", "<c r=\"B1\"><v>1000000</v></c>", "1000000");
    row("number, General", "<c r=\"B1\" s=\"0\" t=\"n\"><v>25000000</v></c>", "25000000");
    row("number with exponent, format 0", "<c r=\"B1\" s=\"1\"><v>2.5E7</v></c>", "25000000");
    row("decimal, format #,##0.00", "<c r=\"B1\" s=\"2\"><v>12.5</v></c>", "12.5");
    row("thousandth", "<c r=\"B1\"><v>0.001</v></c>", "0.001");
    row("ten-millionth", "<c r=\"B1\"><v>1E-7</v></c>", "0.0000001");
    row("negative", "<c r=\"B1\"><v>-3.25</v></c>", "-3.25");
    row("17 significant digits", "<c r=\"B1\"><v>0.30000000000000004</v></c>", "0.30000000000000004");
    row("quoted d in a number format", "<c r=\"B1\" s=\"7\"><v>12</v></c>", "12");
    row("time of day (no date)", "<c r=\"B1\" s=\"8\"><v>0.5</v></c>", "0.5");
    // Dates as the date.
    row("date, built-in format", "<c r=\"B1\" s=\"3\"><v>45322</v></c>", "2024-01-31");
    row("date and time, built-in format", "<c r=\"B1\" s=\"4\"><v>45322.75</v></c>", "2024-01-31");
    row("date, custom format", "<c r=\"B1\" s=\"5\"><v>45322</v></c>", "2024-01-31");
    row("date, custom Chinese format", "<c r=\"B1\" s=\"6\"><v>45322</v></c>", "2024-01-31");
    row("date, built-in Chinese format", "<c r=\"B1\" s=\"9\"><v>45322</v></c>", "2024-01-31");
    row("date typed as such", "<c r=\"B1\" t=\"d\"><v>2024-01-31T00:00:00</v></c>", "2024-01-31");
    row("date, 1904 date system", "<c r=\"B1\" s=\"3\"><v>44000</v></c>", "2024-06-19", true);
}

void TestManagerSheetImport::cellValuesReachTheFields() {
    QFETCH(QByteArray, cell);
    QFETCH(bool, date1904);
    QFETCH(QByteArray, text);

    const QByteArray styles =
        stylesXml({{164, "yyyy/m/d;@"},
                   {165, QByteArray("[$-804]yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\";@")},
                   {166, "#,##0\" dz\""},
                   {167, "h:mm"}},
                  {0, 1, 4, 14, 22, 164, 165, 166, 167, 57});
    const QByteArray sheet = sheetXml("A1:B1", "<row r=\"1\"><c r=\"A1\"><v>7</v></c>" + cell + "</row>");
    const QString update = m_tmp->file("up.xlsx");
    QVERIFY(writeFile(update, zip(withStyles(workbook(sheet, sharedStringsXml({"A-100"})), styles, date1904))));

    TPluList list;
    QVERIFY(preparePluFile(m_tmp->file("shop.PLU"), update, list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].LFCode(), 7);
    QCOMPARE(list[0].PluName(), text);
    QCOMPARE(list[0].Code(), text.left(14));
    QCOMPARE(list[0].Manufacturedate(), text.left(10));
}

QTEST_GUILESS_MAIN(TestManagerSheetImport)
#include "tst_manager_sheetimport.moc"
