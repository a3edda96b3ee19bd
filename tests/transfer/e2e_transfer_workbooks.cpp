// Update PLU with a PLU update file the import cannot take as a workbook:
// an Excel 97 .xls (under the spreadsheet layout or a text layout), a text
// file named .xls under the spreadsheet layout, a workbook past the
// reader's caps. The
// row is not sent, its log names the file and says what to do, and the PLU
// file stays as it was.
#include "../sales/fixture_sales_xlsx.h"
#include "fixture_transfer.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QtTest>

namespace {
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The start of an OLE compound file, as an Excel 97 workbook begins, then
// a text that a text layout would otherwise merge as a PLU.
QByteArray excel97() {
    return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0') + "\r\n9,Ghost,1\r\n";
}
} // namespace

class E2eTransferWorkbooks : public QObject {
    Q_OBJECT
private slots:
    void refusedWorkbookStopsItsRow_data();
    void refusedWorkbookStopsItsRow();
};

void E2eTransferWorkbooks::refusedWorkbookStopsItsRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("separatorChoice");
    QTest::addColumn<QString>("said"); // after the file's name

    QTest::newRow("Excel 97, spreadsheet layout")
        << "prices.xls" << excel97() << 6 << " is not an .xlsx workbook (an Excel 97 .xls or another format): "
                                            "open it in the spreadsheet program and save it as .xlsx.";
    QTest::newRow("Excel 97, comma layout")
        << "prices.XLS" << excel97() << 0 << " is not an .xlsx workbook";
    // Tab-separated text named .xls, as report exports are.
    QTest::newRow("text named .xls, spreadsheet layout") << "prices.xls" << QByteArray("9\tGhost\t1\r\n") << 6
                                                         << " is not an .xlsx workbook";
    QTest::newRow("workbook past the grid cap")
        << "prices.xlsx"
        << xlsxfixture::zip(xlsxfixture::workbook(xlsxfixture::sheetXml(
               QByteArray(), "<row r=\"1\"><c r=\"A1\"><v>9</v></c></row>"
                             "<row r=\"1000\"><c r=\"XFD1000\"><v>1</v></c></row>")))
        << 6 << " is too large to import";
}

void E2eTransferWorkbooks::refusedWorkbookStopsItsRow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, separatorChoice);
    QFETCH(QString, said);

    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writeFile("dataimport.CFG", "[YXPLU_ImportPluSet]\r\nCboxPluSep=" + QByteArray::number(separatorChoice) +
                                               "\r\nCboxLfcode=1\r\nCboxPluName=2\r\nCboxUnitPrice=3\r\n"
                                               "ChkCode=0\r\nChkWeightUnit=0\r\nChkDiscountedPrice=0\r\n"));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile(name, content));
    const QByteArray old = fileBytes(fx.filePath("a.PLU"));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU", name});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(3);
    d.setAutoUpdate(false);
    d.setClearLogOnClose(true);
    d.startTransfer();
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 30000));

    QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    const QString log = d.logText();
    QVERIFY2(log.contains(QStringLiteral("Error:  ") + QDir::toNativeSeparators(fx.filePath(name)) + said),
             qPrintable(log));
    QCOMPARE(fileBytes(fx.filePath("a.PLU")), old);
    QCOMPARE(fx.comm().state().value("connects").toInt(), 0);
    d.close();
}

QTEST_MAIN(E2eTransferWorkbooks)
#include "e2e_transfer_workbooks.moc"
