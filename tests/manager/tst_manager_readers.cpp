/*
 * Exercises the readers of PLU, message, advertisement and long-message files against real files
 * in a temporary folder. Before each test row, init() builds a new folder with import settings and
 * a two-record shop.PLU, and points the globals for work folder and text codec at known values;
 * cleanup() undoes this. The tests then write an input file, call a reader and compare its return
 * value, the filled list and the bytes left on disk. Lists and globals are often filled with a
 * marker first, so that "left untouched" can be told from "emptied". Rows that merge an update
 * share the same two starting records, 1001 and 1002, which explains the numbers and names they
 * expect.
 */
#include "fixture_app.h"
#include "../sales/fixture_sales_xlsx.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "manager/updatereaders.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds "L1", "L2" and so on, each closed by the given line end, the last one too. Text appended
// afterwards therefore stands on a line of its own, which the rows with an end mark rely on. A
// count of 0 gives an empty array.
QByteArray numberedLines(int count, const QByteArray &end = "\r\n") {
    QByteArray b;
    for (int i = 1; i <= count; ++i)
        b += "L" + QByteArray::number(i) + end;
    return b;
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot named like a test plus "_data" as the
// source of its rows. A new table-driven test needs both slots, and the column names in the one
// must match the QFETCH names and types in the other.
class TestManagerReaders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row, not just once per test function, so a row may overwrite
    // or delete the settings and shop.PLU without affecting the next. A failed check here keeps
    // the row's test body from running.
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        g_WorkDir = m_tmp->path();
        // Fixes the code page so that results don't depend on the machine: byte 0xE9 has to read
        // as "é" in the tests below.
        QVERIFY(setLocalCodecName("windows-1252"));
        // Import settings: comma-separated, LFCode 1, name 2, price 3 (x100).
        QVERIFY(writeFile(programFilePath("dataimport.CFG"),
                          "[YXPLU_ImportPluSet]\r\nCboxLfcode=1\r\nCboxPluName=2\r\nCboxUnitPrice=3\r\n"
                          "ChkCode=0\r\nChkWeightUnit=0\r\nChkDiscountedPrice=0\r\nChkDiv1000=0\r\n"));
        // The shop's PLU file: 1001 and 1002.
        QVERIFY(writeFile(path("shop.PLU"), "0\tApple\t1001\t\t\t100\r\n0\tPear\t1002\t\t\t200\r\n"));
    }
    // Runs after a failed row as well. The globals are reset along with the folder, since
    // g_WorkDir would otherwise go on naming the folder of a finished row.
    void cleanup() {
        g_WorkDir.clear();
        resetLocalCodec();
        m_tmp.reset();
    }

    void updateFileBySuffix_data();
    void updateFileBySuffix();
    void updateFileFailures();
    void notRecords_data();
    void notRecords();
    void updateFileWithoutImportSettings_data();
    void updateFileWithoutImportSettings();
    void updateFileLayouts_data();
    void updateFileLayouts();
    void messageFile_data();
    void messageFile();
    void adInfoFile();
    void namesStayInWorkDir();
    void longMessages();

private:
    // Valid only between init() and cleanup(), because it dereferences m_tmp.
    QString path(const QString &n) const { return m_tmp->file(n); }
    // Sole owner of the row's program folder: filled by freshProgramDir() in init(), released in
    // cleanup().
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

void TestManagerReaders::updateFileBySuffix_data() {
    QTest::addColumn<QString>("updateName");
    QTest::addColumn<QByteArray>("content");
    // Says whether the bytes of shop.PLU must differ after the call. The call itself has to return
    // true in each row, even where the suffix leads to no merge.
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<QString>("names"); // PLU names after the merge, in list order

    // Shows both halves of a merge: 1002 exists, so Pear is replaced at its place, while 1003 is
    // new and goes to the end. The capital suffix must be recognised like a small one.
    QTest::newRow("csv in capitals") << "up.CSV" << QByteArray("1002,Green pear,2.5\r\n1003,Fig,1\r\n")
                                     << true << "Apple|Green pear|Fig";
    QTest::newRow("txt") << "up.txt" << QByteArray("1001,Red apple,1\n") << true << "Red apple|Pear";
    // Without a known suffix the update is passed over, though its content would be a valid
    // record: the call succeeds and the list holds the shop's own two PLUs.
    QTest::newRow("no suffix") << "update" << QByteArray("1001,Red apple,1\n") << false << "Apple|Pear";
    QTest::newRow("other suffix") << "up.dat" << QByteArray("1001,Red apple,1\n") << false << "Apple|Pear";
    // This layout is tab-separated with the number in the third field, unlike the import settings
    // from init(), which put it first. The new 1004 precedes the known 1002 in the update, yet the
    // result keeps Pear2 second and Kiwi last: the shop's order wins over the update's.
    QTest::newRow("txp") << "up.TXP" << QByteArray("5\tKiwi\t1004\r\n7\tPear2\t1002\r\n") << true
                         << "Apple|Pear2|Kiwi";
}

void TestManagerReaders::updateFileBySuffix() {
    QFETCH(QString, updateName);
    QFETCH(QByteArray, content);
    QFETCH(bool, rewritten);
    QFETCH(QString, names);

    QVERIFY(writeFile(path(updateName), content));
    const QByteArray before = readAll(path("shop.PLU"));
    // Starts with one default record. The names compared below have no entry for it, so the call
    // must replace the list's content and not append to it.
    TPluList list{TPLU()};
    QVERIFY(preparePluFile(path("shop.PLU"), path(updateName), list));
    QStringList got;
    for (const TPLU &p : list)
        got << QString::fromLatin1(p.PluName());
    QCOMPARE(got.join('|'), names);

    const QByteArray after = readAll(path("shop.PLU"));
    QCOMPARE(after != before, rewritten);
    if (rewritten) {
        // Reads the rewritten file back to prove that disk and memory agree in whatever operator==
        // compares, not just in the names. The sizes are compared first, which keeps list[i] in
        // range.
        TPluList back;
        QVERIFY(readPluFile(path("shop.PLU"), back));
        QCOMPARE(back.size(), list.size());
        for (int i = 0; i < back.size(); ++i)
            QVERIFY(back[i] == list[i]);
    }
}

// Number 42 occurs in none of the files, so a list that still holds just this record was not
// touched by the failed calls.
void TestManagerReaders::updateFileFailures() {
    TPLU mark;
    mark.setLFCode(42);
    TPluList list{mark};

    // Missing update file: false, list untouched, nothing read.
    QVERIFY(!preparePluFile(path("shop.PLU"), path("none.csv"), list));
    // An empty update path counts as a failure too, not as "no update wanted".
    QVERIFY(!preparePluFile(path("shop.PLU"), QString(), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].LFCode(), 42);

    // Missing PLU file: false, list untouched.
    QVERIFY(writeFile(path("up.csv"), "1001,X,1\r\n"));
    QVERIFY(!preparePluFile(path("missing.PLU"), path("up.csv"), list));
    QCOMPARE(list.size(), 1);
    // The failed merge must not leave a new PLU file behind that holds only the update's records.
    QVERIFY(!QFile::exists(path("missing.PLU")));

    // The PLU file as its own TXP update: read, not applied, not rewritten.
    QVERIFY(writeFile(path("same.TXP"), "0\tApple\t1001\r\n"));
    // Both arguments name one file. The list must still be replaced, 42 giving way to 1001, while
    // the bytes stay the same.
    const QByteArray before = readAll(path("same.TXP"));
    QVERIFY(preparePluFile(path("same.TXP"), path("same.TXP"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].LFCode(), 1001);
    QCOMPARE(readAll(path("same.TXP")), before);
}

// Files, or lines, that are no PLU records: a line is left out and named
// (file, line, reason), never made PLU 0; a file with no record is refused
// with a sentence naming it; a file under the other layout says which to pick.
void TestManagerReaders::notRecords_data() {
    QTest::addColumn<QString>("name");       // the PLU file itself (.PLU) or the update file
    QTest::addColumn<QByteArray>("settings"); // added to the import settings
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("plus");    // the PLU numbers read, "|"-joined; empty: the file is refused
    QTest::addColumn<QString>("named");   // the lines named, "|"-joined
    QTest::addColumn<QString>("saying");  // in the refusal, or in the first line's reason

    // Choice 6 selects the spreadsheet layout. The test appends this text to the settings, where
    // it falls into their one section.
    const QByteArray sheet = "CboxPluSep=6\r\n";
    QTest::newRow("advertisement text as update CSV")
        << "up.csv" << QByteArray() << QByteArray("Big sale today, all fruit!\r\nOpen 8 to 8\r\n") << QString()
        << QString() << "up.csv";
    // Each line has a single field, so none can supply name and price from columns 2 and 3. The
    // file is refused as a whole, and the error must speak of fields.
    QTest::newRow("key file saved as .csv") << "up.csv" << QByteArray() << QByteArray("1001\r\n-1\r\n-1\r\n")
                                            << QString() << QString() << "fields";
    QTest::newRow("Excel-quoted name holding the separator")
        << "up.csv" << QByteArray() << QString::fromUtf8("1003,\"可乐,大瓶\",3.50\r\n1004,Fig,2\r\n").toUtf8()
        << "1001|1002|1004"
        << "1"
        << "quoted";
    QTest::newRow("PLU 0 and -1 in an update file")
        << "up.csv" << QByteArray() << QByteArray("0,Zero,1\r\n-1,Minus,1\r\n\r\n1003,Fig,2\r\n")
        << "1001|1002|1003"
        << "1|2"
        << "above 0";
    QTest::newRow("CSV under the spreadsheet layout")
        << "up.csv" << sheet << QByteArray("1003,Fig,2\r\n") << QString() << QString() << "spreadsheet";
    QTest::newRow("workbook under a text layout")
        << "up.xlsx" << QByteArray()
        << xlsxfixture::workbookFromRows({{1003, QStringLiteral("Fig"), 2}}) << QString() << QString()
        << "spreadsheet layout";
    QTest::newRow("workbook row with PLU 0")
        << "up.xlsx" << sheet
        << xlsxfixture::workbookFromRows({{0, QStringLiteral("Zero"), 2}, {1003, QStringLiteral("Fig"), 2}})
        << "1001|1002|1003"
        << "1"
        << "above 0";
    // C1 has a formula but no stored result, so there is no price to take. Row 1 is refused with
    // its column named; row 2, with a plain value in C2, is merged.
    QTest::newRow("workbook formula without its value")
        << "up.xlsx" << sheet
        << xlsxfixture::zip(xlsxfixture::workbook(xlsxfixture::sheetXml(
               "A1:C2", "<row r=\"1\"><c r=\"A1\"><v>1003</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Fig</t></is></c>"
                        "<c r=\"C1\"><f>D1*2</f></c></row>"
                        "<row r=\"2\"><c r=\"A2\"><v>1004</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Kiwi</t></is></c>"
                        "<c r=\"C2\"><v>2</v></c></row>")))
        << "1001|1002|1004"
        << "1"
        << "formula in column C";
    QTest::newRow("TXP line with PLU -1") << "up.TXP" << QByteArray() << QByteArray("0\tFig\t-1\r\n0\tKiwi\t1003\r\n")
                                          << "1001|1002|1003"
                                          << "1"
                                          << "above 0";
    QTest::newRow("PLU file lines with PLU 0, none, or no fields")
        << "shop.PLU" << QByteArray()
        << QByteArray("0\tZero\t0\t\t\t100\r\n\r\n0\tApple\t1001\t\t\t100\r\n0\tNone\t\t\t\t5\r\nApple 1.00\r\n")
        << "1001"
        << "1|4|5"
        << "above 0";
    // An update file without a record would merge nothing and pass for done.
    QTest::newRow("CSV update file with only its title line")
        << "up.csv" << QByteArray("CboxPluSep=0\r\nCboxFirstLineIsTitle=1\r\n") << QByteArray("PLU,Name,Price\r\n")
        << QString() << QString() << "holds no PLU record.";
    QTest::newRow("TXP update file of blank lines")
        << "up.TXP" << QByteArray() << QByteArray("\r\n\r\n") << QString() << QString() << "holds no PLU record.";
    // A PLU file read directly, not merged, is also refused when no line of it is a record.
    QTest::newRow("advertisement text as PLU file")
        << "shop.PLU" << QByteArray() << QByteArray("Big sale today\r\nAll fruit 20% off\r\n") << QString() << QString()
        << "no PLU file";
    QTest::newRow("key file as PLU file") << "shop.PLU" << QByteArray() << QByteArray("1001\r\n-1\r\n")
                                          << QString() << QString() << "no PLU file";
}

void TestManagerReaders::notRecords() {
    QFETCH(QString, name);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, plus);
    QFETCH(QString, named);
    QFETCH(QString, saying);

    // Replaces the settings from init() with the same ones plus the row's own, so an empty
    // addition leaves the layout comma-separated.
    QVERIFY(writeFile(programFilePath("dataimport.CFG"),
                      "[YXPLU_ImportPluSet]\r\nCboxLfcode=1\r\nCboxPluName=2\r\nCboxUnitPrice=3\r\n"
                      "ChkCode=0\r\nChkWeightUnit=0\r\nChkDiscountedPrice=0\r\nChkDiv1000=0\r\n" +
                          settings));
    QVERIFY(writeFile(path(name), bytes));
    // Must be read after the row's file is written: when that file is shop.PLU itself, the write
    // has just replaced the content from init().
    const QByteArray shopBefore = readAll(path("shop.PLU"));
    TPLU mark;
    mark.setLFCode(42);
    TPluList list{mark};
    QList<PluLineRefusal> refused;
    QString error;
    // The suffix picks the reader. A ".PLU" name goes straight to readPluFile(), and other names
    // are merged into shop.PLU. Both get the same refusal list and error text, so the checks below
    // serve both.
    const bool ok = name.endsWith(QLatin1String(".PLU"))
                        ? readPluFile(path(name), list, &refused, &error)
                        : preparePluFile(path("shop.PLU"), path(name), list, nullptr, &refused, nullptr, &error);
    // No expected numbers means that the whole file is refused: the error names the file and the
    // reason, the marker record survives and shop.PLU keeps its bytes.
    if (plus.isEmpty()) {
        QVERIFY2(!ok, qPrintable(QStringLiteral("read %1 PLUs").arg(list.size())));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path(name))) && error.contains(saying), qPrintable(error));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].LFCode(), 42);
        QCOMPARE(readAll(path("shop.PLU")), name.endsWith(QLatin1String(".PLU")) ? bytes : shopBefore);
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QStringList read;
    for (const TPLU &p : list)
        read << QString::number(p.LFCode());
    QCOMPARE(read.join(QLatin1Char('|')), plus);
    QStringList lines;
    for (const PluLineRefusal &r : refused) {
        lines << QString::number(r.line);
        // The text must name the file that holds the refused line. In the merge rows that is the
        // update file, although shop.PLU is the path passed here.
        const QString text = pluLineRefusalText(r, path("shop.PLU"));
        QVERIFY2(text.contains(QDir::toNativeSeparators(path(name))), qPrintable(text));
    }
    QCOMPARE(lines.join(QLatin1Char('|')), named);
    // Each row that gets here names at least one line, and the comparison above has already
    // confirmed it, so first() has an element. A new row with accepted records but no refused line
    // would break this precondition. Only the first reason is checked.
    QVERIFY2(refused.first().reason.contains(saying), qPrintable(refused.first().reason));
}

void TestManagerReaders::updateFileWithoutImportSettings_data() {
    // One of the keys of the map that the test builds; the value is compared as text.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("name from column 2") << "PluName"
                                        << "Fig";
    QTest::newRow("code from column 4") << "Code"
                                        << "F1";
    QTest::newRow("price from column 6, in cents") << "UnitPrice"
                                                   << "250";
    QTest::newRow("weight unit from column 7") << "WeightUnit"
                                               << "1";
    QTest::newRow("discounted price from column 20, in cents") << "DisCountPrice"
                                                               << "225";
    // Column 1 of the update line holds 9. The expected 0 shows that this column is ignored by
    // default, and the next row shows the same for the 555 in column 5.
    QTest::newRow("hotkey of column 1 not taken") << "HotKey"
                                                  << "0";
    QTest::newRow("barcode of column 5 not taken") << "BarCode"
                                                   << "0";
}

// A program without dataimport.CFG (and SYSTEM.CFG) merges a comma-separated
// PLU update file laid out in the default columns: number in column 3.
void TestManagerReaders::updateFileWithoutImportSettings() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QVERIFY(QFile::remove(programFilePath("dataimport.CFG")));
    YxConfig fresh(programFilePath("SYSTEM.CFG")); // the weight units' identifiers "0" to "13"
    // Twenty empty fields, of which the test fills some. Indexes start at 0 and columns at 1, so
    // columns[2] is column 3, the PLU number, and columns[19] is column 20, the discounted price.
    // The prices 2.5 and 2.25 must arrive as 250 and 225.
    QStringList columns;
    for (int i = 1; i <= 20; ++i)
        columns << QString();
    columns[0] = "9";
    columns[1] = "Fig";
    columns[2] = "1003";
    columns[3] = "F1";
    columns[4] = "555";
    columns[5] = "2.5";
    columns[6] = "1";
    columns[19] = "2.25";
    QVERIFY(writeFile(path("up.txt"), columns.join(',').toLatin1() + "\r\n"));

    TPluList list;
    QVERIFY(preparePluFile(path("shop.PLU"), path("up.txt"), list));
    // 1003 is not in the shop's file, so it is appended as the third record. The size check also
    // protects at(2).
    QCOMPARE(list.size(), 3);
    const TPLU &fig = list.at(2);
    QCOMPARE(fig.LFCode(), 1003);
    const QMap<QString, QString> got = {{"PluName", QString::fromLatin1(fig.PluName())},
                                        {"Code", QString::fromLatin1(fig.Code())},
                                        {"UnitPrice", QString::number(fig.UnitPrice())},
                                        {"WeightUnit", QString::number(fig.WeightUnit())},
                                        {"DisCountPrice", QString::number(fig.DisCountPrice())},
                                        {"HotKey", QString::number(fig.HotKey())},
                                        {"BarCode", QString::number(fig.BarCode())}};
    // Catches a misspelt field name in the rows, for which value() would just return an empty
    // string.
    QVERIFY(got.contains(field));
    QCOMPARE(got.value(field), value);
    // Falling back to the defaults must not write a settings file.
    QVERIFY(!QFile::exists(programFilePath("dataimport.CFG")));
}

void TestManagerReaders::updateFileLayouts_data() {
    // The number stored as CboxPluSep. The rows use 0 for comma, 1 for tab, 2 for semicolon, 3 for
    // blank and 5 for the custom text.
    QTest::addColumn<int>("separatorChoice");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<bool>("title");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("names");

    QTest::newRow("tab") << 1 << QString() << false << QByteArray("1001\tTabbed\t1\r\n") << "Tabbed|Pear";
    // Without the title flag the first line would be treated as data. With it, only 1002 is
    // merged, replacing Pear.
    QTest::newRow("semicolon, title line")
        << 2 << QString() << true << QByteArray("LFCode;Name;Price\r\n1002;Semi;1\r\n") << "Apple|Semi";
    QTest::newRow("blank") << 3 << QString() << false << QByteArray("1001 Blank 1\n") << "Blank|Pear";
    // The separator may be longer than one character, so it has to be matched as a string.
    QTest::newRow("custom separator")
        << 5 << QStringLiteral("||") << false << QByteArray("1001||Cust||1\n") << "Cust|Pear";
    QTest::newRow("blank lines add nothing")
        << 0 << QString() << false << QByteArray("\r\n1003,Fig,1\r\n\r\n") << "Apple|Pear|Fig";
    // UTF-8 update files are recognised.
    QTest::newRow("utf-8 file") << 0 << QString() << false << QByteArray("1001,Caf\xc3\xa9,1\n")
                                << QString::fromUtf8("Café|Pear");
    // (A text file under the spreadsheet choice is refused: notRecords.)
    QTest::newRow("unknown choice") << 9 << QString() << false << QByteArray("1003,Fig,1\r\n")
                                    << "Apple|Pear";
}

void TestManagerReaders::updateFileLayouts() {
    QFETCH(int, separatorChoice);
    QFETCH(QString, custom);
    QFETCH(bool, title);
    QFETCH(QByteArray, content);
    QFETCH(QString, names);

    // Appends to the file from init(), which has a single section, so the new keys join the column
    // settings there.
    QFile cfg(programFilePath("dataimport.CFG"));
    QVERIFY(cfg.open(QIODevice::Append));
    cfg.write("CboxPluSep=" + QByteArray::number(separatorChoice) + "\r\nedtCustSep=" + custom.toUtf8() +
              "\r\nCboxFirstLineIsTitle=" + (title ? "1" : "0") + "\r\n");
    // Closing flushes the buffered text; the reader opens the file by itself and might otherwise
    // miss these keys.
    cfg.close();
    QVERIFY(writeFile(path("up.csv"), content));

    TPluList list;
    // Succeeds in the row with the unknown separator choice 9 as well, where nothing is merged and
    // the shop's two names remain.
    QVERIFY(preparePluFile(path("shop.PLU"), path("up.csv"), list));
    QStringList got;
    // Names are decoded with the local code page, not as Latin-1 or UTF-8. The update's two UTF-8
    // bytes for "é" must have been converted on reading to compare equal here.
    for (const TPLU &p : list)
        got << fromLocal8(p.PluName());
    QCOMPARE(got.join('|'), names);
    // Reading the settings also stores the custom text in slot 5 of the shared separator table.
    if (separatorChoice == 5)
        QCOMPARE(fieldSeparators[5], custom);
}

void TestManagerReaders::messageFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("perMessage");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("messages");

    // Only full messages count: 35 lines give two of 16, and the 3 lines left over are dropped.
    QTest::newRow("35 lines, 16 per message") << numberedLines(35) << 16 << true << 2;
    QTest::newRow("32 lines and the end mark") << numberedLines(32) + "\x1c\r\n" << 16 << true << 2;
    // The end mark is not a line of text. If it counted, 17 lines plus the mark would fill a
    // message of 18; the expected count is 0.
    QTest::newRow("17 lines and the end mark, 18 per message")
        << numberedLines(17) + "\x1c" << 18 << true << 0;
    QTest::newRow("36 lines, 18 per message") << numberedLines(36, "\n") << 18 << true << 2;
    QTest::newRow("10 lines") << numberedLines(10) << 16 << true << 0;
    // A file with only the mark is a valid file without messages, whereas the empty file in the
    // next row makes the reader return false.
    QTest::newRow("only the end mark") << QByteArray("\x1c") << 16 << true << 0;
    QTest::newRow("empty file") << QByteArray() << 16 << false << 0;
}

void TestManagerReaders::messageFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, perMessage);
    QFETCH(bool, result);
    QFETCH(int, messages);

    QVERIFY(writeFile(path("shop.MSG"), content));
    // The old entry must be gone in each row, including the one that returns false, since the size
    // is compared with the expected count either way.
    QStringList lines{QStringLiteral("left from the last row")};
    QCOMPARE(readMessageFile(path("shop.MSG"), perMessage, &lines), result);
    QCOMPARE(lines.size(), messages);
    // The rows expect either 0 or 2 messages, so lines[1] exists here. Lines inside a message are
    // joined with CR LF even when the file has bare LF. The second message has to start right
    // after the first, for example at L17 with 16 per message, so no line is lost or repeated
    // between them.
    if (messages > 0) {
        QStringList first;
        for (int i = 1; i <= perMessage; ++i)
            first << QStringLiteral("L%1").arg(i);
        QCOMPARE(lines[0], first.join(QStringLiteral("\r\n")));
        QVERIFY(lines[1].startsWith(QStringLiteral("L%1\r\n").arg(perMessage + 1)));
    }
}

// A missing file and an empty one both leave the list empty; only the return value tells them
// apart. The list is refilled before the second call to show that this call clears it too.
void TestManagerReaders::adInfoFile() {
    QStringList lines{QStringLiteral("old")};
    QVERIFY(!readAdInfoFile(path("missing.Info"), &lines));
    QVERIFY(lines.isEmpty());

    QVERIFY(writeFile(path("shop.Info"), QByteArray()));
    lines << QStringLiteral("old");
    QVERIFY(readAdInfoFile(path("shop.Info"), &lines));
    QVERIFY(lines.isEmpty());

    QVERIFY(writeFile(path("shop.Info"), "Fresh today\r\nCaf\xe9 open\n\nLast"));
    QVERIFY(readAdInfoFile(path("shop.Info"), &lines));
    // Four entries: both CR LF and LF end a line, the blank line is kept as an empty entry, byte
    // 0xE9 is decoded by the local code page, and the last line counts without a line end.
    QCOMPARE(lines, (QStringList{QStringLiteral("Fresh today"), QString::fromUtf8("Café open"), QString(),
                                 QStringLiteral("Last")}));
}

void TestManagerReaders::namesStayInWorkDir() {
    QCOMPARE(workFilePath(QStringLiteral("shop.PLU")), path("shop.PLU"));
    QCOMPARE(workFilePath(QStringLiteral("sub/shop.PLU")), path("sub/shop.PLU"));
    // Covers a climb to the parent folder, an absolute path, a path that goes down one level and
    // up two, a backslash as separator, and empty or blank names. Each must give an empty path.
    for (const char *bad : {"../shop.PLU", "/etc/passwd", "sub/../../x", "..\\x", "", "  "})
        QVERIFY2(workFilePath(QString::fromLatin1(bad)).isEmpty(), bad);
    // A refused name reads as a missing file.
    TPluList list;
    QVERIFY(!readPluFile(workFilePath(QStringLiteral("../shop.PLU")), list));
    QStringList lines;
    QVERIFY(!readMessageFile(workFilePath(QStringLiteral("../a.MSG")), 16, &lines));

    // The companion's name is cut at the first dot, not the last: "shop.v2.PLU" leads to
    // "shop.MSG". PLU files that differ only after the first dot therefore share one companion.
    QCOMPARE(pluCompanionPath(path("shop.v2.PLU"), QStringLiteral(".MSG")), path("shop.MSG"));
    QCOMPARE(pluCompanionPath(path("shop.PLU"), QStringLiteral(".Info")), path("shop.Info"));
}

void TestManagerReaders::longMessages() {
    QJsonObject stored;
    stored.insert(QStringLiteral("1"), QStringLiteral("Long message one"));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray binary = QJsonDocument(stored).toBinaryData();
    QT_WARNING_POP
    QVERIFY(writeFile(path("shop.NMSG"), binary));

    // Emptied first, so that equality with the stored object can only come from the load.
    g_LongMessages = QJsonObject();
    loadLongMessageFile(path("shop.NMSG"));
    QCOMPARE(g_LongMessages, stored);

    // Damaged data gives an empty object.
    QVERIFY(writeFile(path("bad.NMSG"), binary.left(binary.size() / 2) + QByteArray(40, '\xff')));
    loadLongMessageFile(path("bad.NMSG"));
    QVERIFY(g_LongMessages.isEmpty());

    // Headers whose root size wraps Qt's 32-bit check, or leaves the file.
    const QByteArray wrapping = QByteArray::fromHex("71626a7301000000ffffffff000500000000040c");
    // Starts from valid data and changes just the size field. The root begins after 8 bytes, so
    // giving it the length of the whole file makes it end 8 bytes too far. One byte is enough
    // because the sample is small.
    QByteArray tooLong = binary;
    tooLong[8] = char(tooLong.size()); // root size + 8 past the end
    // Three kinds of damage: a size so large that adding 8 wraps around in 32 bits to a small
    // number, a size reaching past the end, and data cut to 19 bytes, one fewer than the
    // hand-written header has.
    const QByteArray headers[] = {wrapping, tooLong, binary.left(19)};
    for (const QByteArray &damaged : headers) {
        QVERIFY(!isBinaryJsonHeaderSound(damaged));
        // Refilled in each round, so that the empty object afterwards is the work of this load and
        // not left from the round before.
        g_LongMessages = stored;
        QVERIFY(writeFile(path("wrap.NMSG"), damaged));
        loadLongMessageFile(path("wrap.NMSG"));
        QVERIFY(g_LongMessages.isEmpty());
    }
    // The counterpart to the loop: a check that refused everything would pass there but fail here.
    QVERIFY(isBinaryJsonHeaderSound(binary));

    // A file that exists but cannot be opened leaves the object as it was.
    g_LongMessages = stored;
    // A folder under the file's name exists but can't be opened for reading, which tells this case
    // from the missing file below.
    QVERIFY(QDir().mkpath(path("dir.NMSG")));
    loadLongMessageFile(path("dir.NMSG"));
    QCOMPARE(g_LongMessages, stored);

    // A missing file empties the object, too.
    loadLongMessageFile(path("none.NMSG"));
    QVERIFY(g_LongMessages.isEmpty());
}

// Supplies a main() with a QCoreApplication, so these tests run without a display. The generated
// moc source has to be included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestManagerReaders)
#include "tst_manager_readers.moc"
