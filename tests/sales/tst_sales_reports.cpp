// The six report dialogs over a data base filled by the real sales writers:
// filters (bound values), range ends, counts and totals, hidden columns, the
// export file's bytes, failed exports, the MerchantName fill, a report read
// while an upload writes, and a screenshot of each dialog with rows.
#include "fixture_reports.h"

#include "sales/ui/deptsummaryquerydialog.h"
#include "app/localcodepage.h"
#include "app/tables.h"
#include "sales/ui/nuvrelgstdetailquerydialog.h"
#include "sales/ui/nuvrelgsttotalreportdialog.h"
#include "sales/ui/productsummaryquerydialog.h"
#include "sales/ui/reportdialog.h"
#include "sales/reportquery.h"
#include "sales/ui/saledaydetailquerydialog.h"
#include "sales/ui/saledetailquerydialog.h"
#include "screenshot.h"

#include <QAbstractSpinBox>
#include <QAtomicInt>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QTableView>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Prefix for the time texts handed to setRange. It must be the date fillOrdinary and the GST tests
// store their sales under, or the ranges match nothing.
const QString Day = QStringLiteral("2024-03-05");

QJsonObject sale(int lfcode, const QString &name, double unitPrice, double weight, double total, int unit,
                 const QString &time, int dept, int serial, const QString &batch = QString()) {
    return QJsonObject{{"UserID", 3},
                       {"LFCode", lfcode},
                       {"PluName", name},
                       {"UnitPrice", unitPrice},
                       {"WeightUnit", unit},
                       {"Weight", weight},
                       {"TotalPrice", total},
                       {"SaleTime", time},
                       {"OnlineTime", time},
                       {"Rebate", 10},
                       {"Quantity", 2},
                       {"Clerk", 7},
                       {"SerialNum", serial},
                       {"DeptId", dept},
                       {"ShelfDays", 3},
                       {"BatchNo", batch},
                       {"GrossWeight", weight + 0.1},
                       {"OriTotalPrice", total}};
}

// Four sales on 5 March 2024 (two of them on the range's ends) and two just
// outside it.
bool fillOrdinary() {
    // "ok &= ..." still calls the next store after one has failed, so the result is false if a
    // single record was refused. The four sales inside the day add up to 3.20 + 1234567.89 + 10 +
    // 4.75 = 1234585.84 and 1.25 + 0.5 + 2.0 + 0.25 = 4.000, the unfiltered totals in the tests
    // below.
    bool ok = true;
    ok &= ReportFixture::store(sale(1001, "Beef", 2.5, 1.25, 3.2, 4, "20240305000000", 5, 1, "B-77"),
                               "10.0.0.1", "Deli");
    // The quote in the name would end an SQL text literal if the filter were pasted into the
    // statement, and the price has more digits than single precision can hold.
    ok &= ReportFixture::store(sale(1002, "O'Neil ham", 12, 0.5, 1234567.89, 20, "20240305235959", 6, 2),
                               "10.0.0.1", "Deli");
    ok &= ReportFixture::store(sale(1001, "Beef", 5, 2.0, 10, 1, "20240305120000", 5, 3, "B-78"), "10.0.0.12",
                               "Deli 2");
    // The percent sign is a LIKE wildcard, and code 9 sorts after 1000 as text but before it as a
    // number. The scale name is cut in two literals because the "c" after \xa4 would be read as
    // one more hex digit.
    ok &= ReportFixture::store(sale(9, "100% rye", 19, 0.25, 4.75, 4, "20240305123000", 7, 4, "C-1"),
                               "10.0.0.2",
                               QString::fromUtf8("B\xc3\xa4"
                                                 "ckerei"));
    // One second after the range's last second.
    ok &=
        ReportFixture::store(sale(1001, "Beef", 2.5, 1, 2.5, 4, "20240306000000", 5, 5), "10.0.0.1", "Deli");
    // One second before the range's first second.
    ok &=
        ReportFixture::store(sale(1001, "Beef", 2.5, 1, 2.5, 4, "20240304235959", 5, 6), "10.0.0.1", "Deli");
    return ok;
}

// Finds a widget at any depth by object name and type, and returns null when no child has both.
// query, text, setRange and modelOf use the result unchecked, so they need a widget that the
// dialog really has.
template <typename T> T *child(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

// Sets both ends through the editors, as a user would have them before a query. The end may lie
// before the begin; gstDetailAndTotal uses that to ask for an impossible range.
void setRange(QWidget *w, const QString &begin, const QString &end) {
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    child<QDateTimeEdit>(w, "DT_saleTimeBegin")->setDateTime(QDateTime::fromString(begin, f));
    child<QDateTimeEdit>(w, "DT_saleTimeEnd")->setDateTime(QDateTime::fromString(end, f));
}

// Covers the whole test day to the second. Sales are stored on both ends, so a query that used <
// or > in place of <= or >= would lose one.
void setDay(QWidget *w) {
    setRange(w, Day + " 00:00:00", Day + " 23:59:59");
}

// The click is delivered before mouseClick returns, so the tests read the model and the total
// fields straight after this call without waiting.
void query(QWidget *w) {
    QTest::mouseClick(child<QPushButton>(w, "btn_query"), Qt::LeftButton);
}

QString text(QWidget *w, const char *name) {
    return child<QLineEdit>(w, name)->text();
}

// Unlike text, this skips a field the form does not have. QLineEdit::setText goes past any
// validator, so values that could not be typed can be put in as well; the tests that must go
// through the keyboard use keyClicks.
void setText(QWidget *w, const char *name, const QString &t) {
    if (QLineEdit *e = child<QLineEdit>(w, name))
        e->setText(t);
}

// Gives null when the view's model is not a QSqlQueryModel, for example if a proxy were put
// between them.
QSqlQueryModel *modelOf(QWidget *w) {
    return qobject_cast<QSqlQueryModel *>(child<QTableView>(w, "tableView")->model());
}

// Lists the captions in model order, leaving out hidden columns. This is the order and choice of
// columns the export is compared with.
QStringList visibleCaptions(QWidget *w) {
    QTableView *v = child<QTableView>(w, "tableView");
    QStringList out;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c))
            out << v->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The name has to be queued before the click, because the export asks for it while the click is
// handled; with nothing queued the dialog counts as cancelled. It reads back exactly the path that
// was queued, so if the export adds an extension the caller must read the longer name itself.
QByteArray exportBytes(QWidget *w, ReportFixture &fx, const QString &name = QStringLiteral("out.xls")) {
    const QString path = fx.file(name);
    fx.prompt.fileNames << path;
    QTest::mouseClick(child<QPushButton>(w, "btn_export"), Qt::LeftButton);
    return readAll(path);
}

// Sales rows that carry this MerchantName.
int named(const QString &name) {
    QSqlQuery q(QSqlDatabase::database());
    q.prepare("select count(*) from Sales where MerchantName=?");
    q.addBindValue(name);
    // A failed query gives -1 and not 0, so it cannot pass for "no row has this name".
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// One of the six report dialogs by its class name.
std::unique_ptr<ReportDialog> makeReport(const QString &dialog) {
    if (dialog == "SaleDetailQueryDialog")
        return std::make_unique<SaleDetailQueryDialog>(nullptr);
    if (dialog == "ProductSummaryQueryDialog")
        return std::make_unique<ProductSummaryQueryDialog>(nullptr);
    if (dialog == "DeptSummaryQueryDialog")
        return std::make_unique<DeptSummaryQueryDialog>(nullptr);
    if (dialog == "SaleDayDetailQueryDialog")
        return std::make_unique<SaleDayDetailQueryDialog>(nullptr);
    if (dialog == "NuvrelGstDetailQueryDialog")
        return std::make_unique<NuvrelGstDetailQueryDialog>(nullptr);
    // Every name not matched above ends here, so a misspelt class name in a data row would quietly
    // test the GST total dialog.
    return std::make_unique<NuvrelGstTotalReportDialog>(nullptr);
}

// Each caption is followed by a tab, the last one too, which is how the export ends every cell.
// The constant serves as expected bytes and, split at the tabs, as the list of captions on screen.
const QByteArray Captions14 =
    "S/N\tScale IP\tScale Name\tdepartment\tLF Code\tPLU name\tUnit price\tUnit\tWeight\t"
    "Total price\tSale time\tRebate(%)\tQuantity\tClerk\t";

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a slot once for each
// row of the slot with the same name plus "_data". The scale-name source, g_WorkDir, priceDecimals
// and the local codec are program-wide, so a test that changes one of them has to put it back or
// leave it to init.
class TstSalesReports : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Two tests set the local codec to UTF-8 and do not
    // set it back themselves; this keeps them from changing the bytes later tests expect.
    void init() { resetLocalCodec(); }

    void filterTerms_data();
    void filterTerms();
    void exportCellTexts_data();
    void exportCellTexts();

    void saleDetailOpensWithTodayAndEmptyScaleItem();
    void saleDetailFilters_data();
    void saleDetailFilters();
    void saleDetailTickNoColumn_data();
    void saleDetailTickNoColumn();
    void saleDetailExportBytes();
    void exportNameGetsTheFilterExtension();
    void exportBeforeQueryHoldsCaptionsOnly();
    void failedAndCancelledExport();
    void summaries();
    void dayDetailHidesMoneyColumns();
    void configuredEncodingOfExport();
    void gstDetailAndTotal();
    void gstTotalWithNullTotalMoney();
    void everyFilterOfAFormNarrowsItsReport_data();
    void everyFilterOfAFormNarrowsItsReport();
    void addressFilterMatchesInside_data();
    void addressFilterMatchesInside();
    void priceDecimalsOnScreenAndInExport_data();
    void priceDecimalsOnScreenAndInExport();
    void merchantNamesFilledAfterOpening();
    void gstDialogsLeaveMerchantNamesAlone();
    void reportReadsWhileUploadWrites();
    void screenshots();
};

// Every expected condition starts with the two time terms and every value list with "b" and "e",
// because the filter is built with them. A blank input must leave exactly that base.
void TstSalesReports::filterTerms_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("values");
    const QString base = QStringLiteral("Saletime >= ? and Saletime <= ?");
    // The blanks around the typed name are trimmed before the wildcards are added. The quote stays
    // single, since the value is bound and not written into the SQL.
    QTest::newRow("contains") << "contains"
                              << " O'Neil "
                              << "" << base + " and PluName like ?" << QVariantList{"b", "e", "%O'Neil%"};
    QTest::newRow("blank contains") << "contains"
                                    << "   "
                                    << "" << base << QVariantList{"b", "e"};
    QTest::newRow("begins") << "begins"
                            << "Deli"
                            << "" << base + " and PluName like ?" << QVariantList{"b", "e", "Deli%"};
    QTest::newRow("equals") << "equals"
                            << "5"
                            << "" << base + " and PluName = ?" << QVariantList{"b", "e", "5"};
    QTest::newRow("range") << "range"
                           << "1"
                           << "9" << base + " and PluName >= ? and PluName <= ?"
                           << QVariantList{"b", "e", "1", "9"};
    // A range needs both bounds. One alone, or one beside a bound of blanks only, adds no
    // condition at all rather than an open-ended one.
    QTest::newRow("range low only") << "range"
                                    << "1"
                                    << " " << base << QVariantList{"b", "e"};
    QTest::newRow("range high only") << "range"
                                     << ""
                                     << "9" << base << QVariantList{"b", "e"};
}

// Needs no data base: it applies one term to a fresh ReportFilter and looks at the SQL text and
// the values it collected.
void TstSalesReports::filterTerms() {
    QFETCH(QString, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, condition);
    QFETCH(QVariantList, values);
    ReportFilter f(QStringLiteral("Saletime"), QStringLiteral("b"), QStringLiteral("e"));
    const QString col = QStringLiteral("PluName");
    if (kind == "contains")
        f.contains(col, a);
    else if (kind == "begins")
        f.beginsWith(col, a);
    else if (kind == "equals")
        f.equals(col, a);
    else
        f.range(col, a, b);
    // Text and values are checked apart because they are tied only by position: the nth value
    // belongs to the nth question mark, so both must grow in the same order.
    QCOMPARE(f.condition(), condition);
    QCOMPARE(f.values(), values);
}

// Money takes its number of decimals from the argument, weight has three whatever the argument
// says, and text is passed on unchanged.
void TstSalesReports::exportCellTexts_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money 2") << QVariant(1234.5) << int(ExportFormat::Money) << 2 << "1234.50";
    QTest::newRow("weight") << QVariant(0.5) << int(ExportFormat::Weight) << 2 << "0.500";
    // From the double value, not through single precision.
    QTest::newRow("money beyond float")
        << QVariant(1234567.89) << int(ExportFormat::Money) << 2 << "1234567.89";
    // Near 1234567 a float moves in steps of 0.125, so 1234567.891 would turn into 1234567.875 and
    // show in the last digits. The expected text is only reached by staying in double.
    QTest::newRow("weight beyond float")
        << QVariant(1234567.891) << int(ExportFormat::Weight) << 2 << "1234567.891";
    QTest::newRow("money 0 decimals") << QVariant(3.2) << int(ExportFormat::Money) << 0 << "3";
    // A null amount must stay distinguishable from an amount of zero, so it gives an empty cell
    // and not "0.00".
    QTest::newRow("empty money stays empty") << QVariant() << int(ExportFormat::Money) << 2 << "";
    QTest::newRow("text as is") << QVariant("2.5") << int(ExportFormat::Text) << 2 << "2.5";
}

void TstSalesReports::exportCellTexts() {
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(exportCellText(value, ExportFormat(format), decimals), expected);
}

void TstSalesReports::saleDetailOpensWithTodayAndEmptyScaleItem() {
    ReportFixture fx;
    // The source is read when a dialog is constructed, so it has to be set before the next line.
    setReportScaleNameMapSource([] { return QHash<QString, QString>{{"Deli", "10.0.0.1"}}; });
    SaleDetailQueryDialog d(nullptr);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QCOMPARE(child<QDateTimeEdit>(&d, "DT_saleTimeBegin")->text(), today + " 0:00:00");
    QCOMPARE(child<QDateTimeEdit>(&d, "DT_saleTimeEnd")->text(), today + " 23:59:59");
    QComboBox *names = child<QComboBox>(&d, "cboxDeplist");
    // One name in the map gives two items: the empty one at index 0 stands for "no scale name
    // chosen" and is what the form opens with.
    QCOMPARE(names->count(), 2);
    QCOMPARE(names->itemText(0), QString());
    QCOMPARE(names->itemText(1), QStringLiteral("Deli"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Sale Detail Query"));
    // The model has its columns before the first query, which lets an export at this point write
    // captions. Seventeen is more than the fourteen shown by default; the other three are hidden.
    QCOMPARE(modelOf(&d)->columnCount(), 17);
    QCOMPARE(modelOf(&d)->rowCount(), 0);
    QVERIFY(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The source is program-wide. Left in place, it would put "Deli" into the list of dialogs
    // built by later tests.
    setReportScaleNameMapSource(nullptr);
}

// Each row sets one input and gives the count, money and weight it should leave. The expected
// figures are sums over the four sales of fillOrdinary that pass.
void TstSalesReports::saleDetailFilters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2"); // second field of a range
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("weight");
    QTest::newRow("no filter, both ends included") << ""
                                                   << ""
                                                   << "" << 4 << "1234585.84"
                                                   << "4.000";
    QTest::newRow("address contains") << "LE_ScaleIP"
                                      << "10.0.0.1"
                                      << "" << 3 << "1234581.09"
                                      << "3.750";
    // The stored name is "O'Neil ham", so this also requires the match to ignore case.
    QTest::newRow("name with a quote") << "LE_PluName"
                                       << "o'neil"
                                       << "" << 1 << "1234567.89"
                                       << "0.500";
    // A typed percent sign is not escaped and keeps its meaning as a LIKE wildcard, so it matches
    // every name.
    QTest::newRow("percent matches every name") << "LE_PluName"
                                                << "%"
                                                << "" << 4 << "1234585.84"
                                                << "4.000";
    // The pattern becomes %100%%, which matches names that contain "100". Only the rye has one.
    QTest::newRow("percent as typed") << "LE_PluName"
                                      << "100%"
                                      << "" << 1 << "4.75"
                                      << "0.250";
    QTest::newRow("only the first PLU bound") << "LE_LECodeBegin"
                                              << "1001"
                                              << "" << 4 << "1234585.84"
                                              << "4.000";
    // With equal bounds both have to be inclusive to find anything. The two Beef sales remain:
    // 3.20 + 10.00 = 13.20 and 1.25 + 2.0 = 3.25.
    QTest::newRow("PLU range, ends included") << "LE_LECodeBegin"
                                              << "1001"
                                              << "1001" << 2 << "13.20"
                                              << "3.250";
    // Code 9 lies between 1 and 1000 only as a number. Compared as text, "9" comes after "1000"
    // and no sale would be found.
    QTest::newRow("PLU range compares numbers") << "LE_LECodeBegin"
                                                << "1"
                                                << "1000" << 1 << "4.75"
                                                << "0.250";
    // As numbers nothing is at least 10 and at most 9. As text "10" comes before "9", and all four
    // sales would match. The totals of an empty result are formatted zeros, not blank fields.
    QTest::newRow("PLU range upside down") << "LE_LECodeBegin"
                                           << "10"
                                           << "9" << 0 << "0.00"
                                           << "0.000";
    // "Deli" is compared as a beginning, so the sale of "Deli 2" is counted too: three sales and
    // not two.
    QTest::newRow("scale name begins with") << "cboxDeplist"
                                            << "Deli"
                                            << "" << 3 << "1234581.09"
                                            << "3.750";
    QTest::newRow("department") << "LE_DeptID"
                                << "5"
                                << "" << 2 << "13.20"
                                << "3.250";
    // Text that is no number is still used as a condition and finds nothing; it is not dropped as
    // a blank field would be.
    QTest::newRow("department not a number") << "LE_DeptID"
                                             << "x"
                                             << "" << 0 << "0.00"
                                             << "0.000";
}

void TstSalesReports::saleDetailFilters() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(int, count);
    QFETCH(QString, total);
    QFETCH(QString, weight);
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    setReportScaleNameMapSource([] {
        return QHash<QString, QString>{{"Deli", "10.0.0.1"}, {"Deli 2", "10.0.0.12"}};
    });
    // The list is filled while the dialog is built, so the source can be cleared on the next line
    // and the names stay in the combo box.
    SaleDetailQueryDialog d(nullptr);
    setReportScaleNameMapSource(nullptr);
    setDay(&d);
    // The scale name is chosen from a list, so it needs an index. findText returns -1 for a name
    // that is not in the list, which would clear the choice, so the value must be one of the names
    // given to the source above.
    if (field == "cboxDeplist") {
        QComboBox *c = child<QComboBox>(&d, "cboxDeplist");
        c->setCurrentIndex(c->findText(value));
    } else if (!field.isEmpty()) {
        // The Latin-1 copy lives until the end of this statement, which is as long as setText
        // needs the pointer. A second value always belongs to LE_LFCodeEnd, the only range on the
        // form.
        setText(&d, field.toLatin1().constData(), value);
        if (!value2.isEmpty())
            setText(&d, "LE_LFCodeEnd", value2);
    }
    query(&d);
    // The same number is checked in the model and in the field, since the field is filled
    // separately from the rows and could be left over from another query.
    QCOMPARE(modelOf(&d)->rowCount(), count);
    QCOMPARE(text(&d, "LE_Count"), QString::number(count));
    QCOMPARE(text(&d, "LE_Total"), total);
    QCOMPARE(text(&d, "edtTotalWeight"), weight);
}

void TstSalesReports::saleDetailTickNoColumn_data() {
    QTest::addColumn<bool>("showTickNo");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
}

void TstSalesReports::saleDetailTickNoColumn() {
    QFETCH(bool, showTickNo);
    // The setting has to be in place before the dialog is built below.
    ReportFixture fx({{"Function/IsShowTickNo", showTickNo}});
    QVERIFY(fillOrdinary());
    SaleDetailQueryDialog d(nullptr);
    setDay(&d);
    query(&d);
    // Skipping empty parts drops the piece after the last tab, which leaves fourteen captions. The
    // ticket number comes last when it is shown.
    QStringList expected = QString::fromLatin1(Captions14).split('\t', Qt::SkipEmptyParts);
    if (showTickNo)
        expected << "Ticket NO.";
    QCOMPARE(visibleCaptions(&d), expected);
    QVERIFY(!visibleCaptions(&d).contains("User"));
    QVERIFY(!visibleCaptions(&d).contains("Daily settlement"));
    if (showTickNo)
        QCOMPARE(child<QTableView>(&d, "tableView")->columnWidth(16), 150);
    // The export has to follow the screen: a column hidden in the view must be missing from the
    // caption line and from every row alike.
    const QList<QByteArray> lines = exportBytes(&d, fx).split('\n');
    QCOMPARE(lines.size(), 6); // captions, 4 rows, empty after the last LF
    // Each cell ends with a tab, so the number of tabs in a line is the number of columns written.
    // A hidden column that got into the rows but not the captions would show here.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lines.at(i).count('\t'), expected.size());
        QVERIFY(lines.at(i).endsWith('\t'));
    }
}

void TstSalesReports::saleDetailExportBytes() {
    // Sets two price decimals, which gives the 12.00 in the expected row.
    ReportFixture fx({{"VKT500/Position", 2}});
    QVERIFY(fillOrdinary());
    SaleDetailQueryDialog d(nullptr);
    setDay(&d);
    // The first query finds one row, the Beef of 10.0.0.12. The second finds another single row,
    // so a row left from the first would show up both in the count and in the file.
    setText(&d, "LE_PluName", "Beef");
    setText(&d, "LE_ScaleIP", ".12");
    query(&d);
    setText(&d, "LE_PluName", "ham");
    setText(&d, "LE_ScaleIP", "");
    // Two queries: the export writes the last one's rows only.
    query(&d);
    QCOMPARE(modelOf(&d)->rowCount(), 1);
    // S/N is 2 although this is the only row, so it comes with the sale and not from the row's
    // place in the report. Unit 20 has no name, which leaves the empty cell between 12.00 and
    // 0.500.
    const QByteArray expected =
        Captions14 + "\n" +
        "2\t10.0.0.1\tDeli\t6\t1002\tO'Neil ham\t12.00\t\t0.500\t1234567.89\t2024-03-05 23:59:59\t"
        "10\t2\t7\t\n";
    QCOMPARE(exportBytes(&d, fx), expected);
    // The file dialog is recorded as title and filter joined by a bar. One entry in each list
    // means one question and one message for the export.
    QCOMPARE(fx.prompt.fileDialogs, QStringList{"Export File|Excel Files (*.xls)"});
    QCOMPARE(fx.prompt.messages, QStringList{"Info|Export Excel Success"});
}

// A name typed without an extension is saved with the one the dialog's
// filter names, as Save of a project does; the dialog starts in the work
// folder, where the shop's files are.
void TstSalesReports::exportNameGetsTheFilterExtension() {
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    const QString oldWorkDir = g_WorkDir;
    // Points the work folder at the fixture's own folder, so the start folder of the file dialog
    // can be compared without touching a real one.
    g_WorkDir = QFileInfo(fx.file(QStringLiteral("x"))).absolutePath();
    SaleDetailQueryDialog d(nullptr);
    setDay(&d);
    query(&d);
    // The returned bytes are ignored on purpose: exportBytes looks under the typed name, and the
    // file is expected under the name with .xls.
    exportBytes(&d, fx, QStringLiteral("detail"));
    QVERIFY(!QFile::exists(fx.file("detail")));
    QVERIFY(readAll(fx.file("detail.xls")).startsWith(Captions14 + "\n"));
    // Checked before the second export, which would add another folder to the list.
    QCOMPARE(fx.prompt.fileDialogDirs, QStringList{g_WorkDir});
    // A name with an extension of its own keeps it.
    exportBytes(&d, fx, QStringLiteral("detail.txt"));
    QVERIFY(readAll(fx.file("detail.txt")).startsWith(Captions14 + "\n"));
    QVERIFY(!QFile::exists(fx.file("detail.txt.xls")));
    g_WorkDir = oldWorkDir;
}

void TstSalesReports::exportBeforeQueryHoldsCaptionsOnly() {
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    SaleDetailQueryDialog d(nullptr);
    // The model has columns but no rows, so the file is the caption line and its line feed. A file
    // is still written although nothing was queried.
    QCOMPARE(exportBytes(&d, fx), Captions14 + "\n");
}

void TstSalesReports::failedAndCancelledExport() {
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    ProductSummaryQueryDialog d(nullptr);
    setDay(&d);
    query(&d);
    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(child<QPushButton>(&d, "btn_export"), Qt::LeftButton);
    QCOMPARE(fx.prompt.messages, QStringList());
    // A folder that does not exist: an error, no success, no file.
    const QString bad = fx.file("no/such/dir/out.xls");
    // The folders in this path were never created, so opening the file has to fail.
    fx.prompt.fileNames << bad;
    QTest::mouseClick(child<QPushButton>(&d, "btn_export"), Qt::LeftButton);
    QCOMPARE(fx.prompt.messages.size(), 1);
    QVERIFY(fx.prompt.messages.at(0).startsWith("Error|"));
    QVERIFY(!QFile::exists(bad));
    // A write that fails part-way (the file size limit stands in for a
    // full disk) reports failure and leaves the old file as it was.
    const QString path = fx.file("keep.xls");
    // Gives the file known contents, so that a failed write which had truncated or replaced it
    // would be noticed.
    QVERIFY(writeFile(path, "old"));
    {
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over the file size limit raises SIGXFSZ, whose default action ends the process.
        // Ignored, the write returns an error instead, and that is the case to be tested.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, so the old value can be restored.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The callback supplies one line per index. A hundred lines of ten characters and a line
        // feed are 1100 bytes, far over the 64 allowed, so the write must break off.
        const int result =
            writeExportFile(path, nullptr, 100, [](int) { return QStringLiteral("0123456789"); });
        // Limit and handler are put back before the result is checked. A failing QCOMPARE leaves
        // the function at once, and the limit would then stay on for every later file of this
        // process, the test log included.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(result, -1);
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    // The same path with the normal limit: 0 means success, the old contents are replaced, and the
    // writer adds the line feed after the line.
    QCOMPARE(writeExportFile(path, nullptr, 1, [](int) { return QStringLiteral("new"); }), 0);
    QCOMPARE(readAll(path), QByteArray("new\n"));
}

void TstSalesReports::summaries() {
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    {
        ProductSummaryQueryDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Product Summary Query"));
        setDay(&d);
        query(&d);
        // Beef in two units is two rows; the O'Neil ham's unit 20 has no name.
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("4"));
        QCOMPARE(text(&d, "LE_Total"), QStringLiteral("1234585.84"));
        // Weights are added as stored, whatever the unit: the sale in g adds its 2.0 just as those
        // in Kg add theirs, 1.25 + 0.5 + 2.0 + 0.25 = 4.000.
        QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("4.000"));
        const QByteArray out = exportBytes(&d, fx);
        QVERIFY(out.startsWith("LF Code\tPLU name\tUnit\tWeight\tTotal price\tQuantity\t\n"));
        QVERIFY(out.contains("1001\tBeef\tKg\t1.250\t3.20\t2\t\n"));
        QVERIFY(out.contains("1001\tBeef\tg\t2.000\t10.00\t2\t\n"));
        QVERIFY(out.contains("1002\tO'Neil ham\t\t0.500\t1234567.89\t2\t\n"));
        // The count is the number of groups, not of sales. Code 1001 alone still gives two, one
        // for each unit.
        setText(&d, "LE_LECodeBegin", "1001");
        setText(&d, "LE_LFCodeEnd", "1001");
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("2"));
    }
    {
        // An address without a table name stays unnamed: one row, empty name.
        ReportFixture::exec("update Sales set MerchantName=null where ScaleId='10.0.0.12'");
        DeptSummaryQueryDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Department Summary Query"));
        setDay(&d);
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("3"));
        const QByteArray out = exportBytes(&d, fx);
        QVERIFY(out.contains("\t2.000\t10.00\t2\t\n"));
        // Both Deli sales in one line: 1.25 + 0.5 = 1.750, 3.20 + 1234567.89 = 1234571.09 and
        // quantity 2 + 2 = 4.
        QVERIFY(out.contains("Deli\t1.750\t1234571.09\t4\t\n"));
        // A day without sales. Sums over no rows have to appear as formatted zeros, and the
        // figures of the query before must be gone.
        setRange(&d, "2025-01-01 00:00:00", "2025-01-01 23:59:59");
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("0"));
        QCOMPARE(text(&d, "LE_Total"), QStringLiteral("0.00"));
        QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("0.000"));
    }
}

void TstSalesReports::dayDetailHidesMoneyColumns() {
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    SaleDayDetailQueryDialog d(nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Sales Day Detail Report"));
    // The extra brackets keep the commas in the braces from being taken as separators of macro
    // arguments.
    QCOMPARE(d.hiddenColumns(), (QVector<int>{2, 5, 9, 12}));
    setDay(&d);
    // The batch filter matches a beginning: B-7 finds B-77 and B-78.
    setText(&d, "edtBatchNo", "B-7");
    query(&d);
    QCOMPARE(text(&d, "LE_Count"), QStringLiteral("2"));
    // Hiding the money columns does not stop the total from being worked out: 3.20 + 10.00.
    QCOMPARE(text(&d, "LE_Total"), QStringLiteral("13.20"));
    const QByteArray out = exportBytes(&d, fx);
    QVERIFY(
        out.startsWith("Scale IP\tScale Name\tPLU name\tBath No\tUnit\tGross weight\tWeight\tpackge time\t"
                       "Expiration date\tDays of shelf life\t\n"));
    // The expiry time is the sale time plus the shelf days, 5 March + 3 days = 8 March. Gross
    // weight is 1.25 + 0.1 = 1.35.
    QVERIFY(out.contains(
        "10.0.0.1\tDeli\tBeef\tB-77\tKg\t1.35\t1.250\t2024-03-05 00:00:00\t2024-03-08 00:00:00\t3\t\n"));
    // Occurs inside B-77 but not at its start, so nothing may be found.
    setText(&d, "edtBatchNo", "77");
    query(&d);
    QCOMPARE(text(&d, "LE_Count"), QStringLiteral("0"));
}

void TstSalesReports::configuredEncodingOfExport() {
    ReportFixture fx({{"Function/CharEncoding", "ISO-8859-1"}});
    // The local code page is made different from the configured encoding, so the bytes of the file
    // tell which of the two was used.
    QVERIFY(setLocalCodecName("UTF-8"));
    QVERIFY(fillOrdinary());
    DeptSummaryQueryDialog d(nullptr);
    setDay(&d);
    setText(&d, "LE_ScaleIP", "10.0.0.2");
    query(&d);
    // The letter ä is the single byte E4 in ISO-8859-1 and would be the two bytes C3 A4 in UTF-8.
    // The configured encoding wins here, while the GST detail export below keeps to the local code
    // page.
    QCOMPARE(exportBytes(&d, fx), QByteArray("Scale Name\tWeight\tTotal price\tQuantity\t\nB\xe4"
                                             "ckerei\t0.250\t4.75\t2\t\n"));
}

void TstSalesReports::gstDetailAndTotal() {
    ReportFixture fx({{"Function/CharEncoding", "ISO-8859-1"}});
    QVERIFY(setLocalCodecName("UTF-8"));
    // The record's DeptId has to equal this number for the rates to apply: on 100 they give 100 x
    // 0.025 = 2.5 and 100 x 0.05 = 5, the tax amounts in the exported line.
    SalesDepartment dept;
    dept.number = 5;
    dept.cgst = 0.025;
    dept.sgst = 0.05;
    const QVector<SalesDepartment> depts{dept};
    // The ticket number is made of the sale time and the serial number filled up to five digits:
    // 20240305140709 and 00037 give 2024030514070900037.
    QJsonObject item = sale(1001, QString::fromUtf8("K\xc3\xa4se"), 10, 1.5, 100, 4, "20240305140709", 5, 37);
    // The second record repeats the item with code 990000 and adds the ticket's tax and rounding.
    // It ends up as the ticket in the GST total report and is no row of the detail report, which
    // counts 1.
    QJsonObject total = item;
    total["LFCode"] = 990000;
    total["CGSTMoney"] = 2.5;
    total["SGSTMoney"] = 5.0;
    total["GstRounding"] = 0.01;
    QVERIFY(ReportFixture::store(item, "10.0.0.5", "Gst", "NUVREL", depts));
    QVERIFY(ReportFixture::store(total, "10.0.0.5", "Gst", "NUVREL", depts));
    // A ticket whose rounding is unknown: no payment amount.
    ReportFixture::exec("insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,Weight) "
                        "values('10.0.0.6','x','2024-03-05 23:59:59',50,0.5)");
    {
        NuvrelGstDetailQueryDialog d(nullptr);
        setDay(&d);
        setText(&d, "LE_LECodeBegin", "1001"); // one bound only: no PLU condition
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("1"));
        QCOMPARE(text(&d, "LE_Total"), QStringLiteral("100.00"));
        QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("1.500"));
        const QList<QByteArray> lines = exportBytes(&d, fx).split('\n');
        QCOMPARE(lines.at(0),
                 QByteArray("NO.\tScale IP\tLfcode\tPLU Name\tTicket number\tUnitPrice\tWeight\tUnit\t"
                            "Total Price\tSale time\trebate(%)\tquantity\tClerk\tCGST%\tCGST Money\t"
                            "SGST%\tSGST Money%\t"));
        // As stored, in the local code page (UTF-8 here), seventeen fields.
        QCOMPARE(lines.at(1),
                 QByteArray("1\t10.0.0.5\t1001\tK\xc3\xa4se\t2024030514070900037\t10\t1.5\tKg\t100\t"
                            "2024-03-05 14:07:09\t10\t2\t7\t0.025\t2.5\t0.05\t5\t"));
    }
    {
        NuvrelGstTotalReportDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("GST summary query"));
        QVERIFY(child<QTableView>(&d, "tableView")->isColumnHidden(8));
        setDay(&d);
        // Blanks only are the same as no address, so both tickets must stay in the report.
        setText(&d, "LE_ScaleIP", "   ");
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("2"));
        // Payment is 100 + 2.5 + 5 + 0.01 = 107.51, shown with three decimals. The ticket without
        // rounding has no payment amount and adds nothing here, but its 0.5 still counts in the
        // weight, 1.5 + 0.5 = 2.000.
        QCOMPARE(text(&d, "LE_Total"), QStringLiteral("107.510"));
        QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("2.000"));
        const QList<QByteArray> lines = exportBytes(&d, fx).split('\n');
        QCOMPARE(lines.at(0),
                 QByteArray("Scale IP\tTicket number\tSale time\tCGST Money\tSGST Money\tPre-tax amount\t"
                            "After-tax amount\tRounding amount\tWeight\tPayment amount\t"));
        QCOMPARE(lines.at(1),
                 QByteArray("10.0.0.5\t2024030514070900037\t2024-03-05 14:07:09\t2.5\t5\t100\t107.5\t0.01\t"
                            "1.5\t107.51\t"));
        // Missing tax amounts count as zero for the after-tax amount, which stays 50. A missing
        // rounding amount leaves the payment cell empty instead.
        QCOMPARE(lines.at(2), QByteArray("10.0.0.6\tx\t2024-03-05 23:59:59\t\t\t50\t50\t\t0.5\t\t"));
        // The end lies before the begin. No ticket can match, and the totals must go back to zero.
        setRange(&d, Day + " 23:59:59", Day + " 00:00:00");
        query(&d);
        QCOMPARE(text(&d, "LE_Count"), QStringLiteral("0"));
        QCOMPARE(text(&d, "LE_Total"), QStringLiteral("0.000"));
        QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("0.000"));
    }
}

// A ticket whose pre-tax amount is unknown has no after-tax or payment
// amount and adds nothing to the payment total; its weight still counts.
void TstSalesReports::gstTotalWithNullTotalMoney() {
    ReportFixture fx;
    ReportFixture::exec(
        "insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,CGSTMoney,SGSTMoney,"
        "RoundingMoney,Weight) values('10.0.0.5','a','2024-03-05 10:00:00',100,2.5,5,0.01,1.5)");
    // Tax and rounding are known here and only the pre-tax amount is null. Treating that null as
    // zero would give a payment of 2.5 and a wrong total.
    ReportFixture::exec(
        "insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,CGSTMoney,SGSTMoney,"
        "RoundingMoney,Weight) values('10.0.0.7','b','2024-03-05 12:00:00',null,1,1,0.5,0.25)");
    NuvrelGstTotalReportDialog d(nullptr);
    setDay(&d);
    query(&d);
    QCOMPARE(text(&d, "LE_Count"), QStringLiteral("2"));
    QCOMPARE(text(&d, "LE_Total"), QStringLiteral("107.510"));
    QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("1.750"));
    const QList<QByteArray> lines = exportBytes(&d, fx).split('\n');
    // Caption line, two tickets and the empty piece after the last line feed.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1),
             QByteArray("10.0.0.5\ta\t2024-03-05 10:00:00\t2.5\t5\t100\t107.5\t0.01\t1.5\t107.51\t"));
    // The known parts of the ticket are still written; only the three amounts that depend on the
    // missing one are empty.
    QCOMPARE(lines.at(2), QByteArray("10.0.0.7\tb\t2024-03-05 12:00:00\t1\t1\t\t\t0.5\t0.25\t\t"));
}

// The GST total report is not in this list. It reads tickets from SalesMaster, and fillOrdinary
// stores none.
void TstSalesReports::everyFilterOfAFormNarrowsItsReport_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("sale detail") << "SaleDetailQueryDialog";
    QTest::newRow("product summary") << "ProductSummaryQueryDialog";
    QTest::newRow("department summary") << "DeptSummaryQueryDialog";
    QTest::newRow("sales day detail") << "SaleDayDetailQueryDialog";
    QTest::newRow("GST detail") << "NuvrelGstDetailQueryDialog";
}

// Each filter a report's form has, set alone to a value of the one sale of
// 100% rye (0.25 kg), leaves that sale alone in the totals; every input
// line of the form is such a filter or a result.
void TstSalesReports::everyFilterOfAFormNarrowsItsReport() {
    QFETCH(QString, dialog);
    // One input and the value that picks out the rye sale. endValue is used for the PLU range
    // alone, which has no effect until both bounds are filled.
    struct Filter {
        QString widget;
        QString value;
        QString endValue; // the range's end, in LE_LFCodeEnd
    };
    const QString bakery = QString::fromUtf8("B\xc3\xa4"
                                             "ckerei");
    const QList<Filter> filters{{"LE_ScaleIP", "10.0.0.2", {}}, {"LE_PluName", "rye", {}},
                                {"LE_LECodeBegin", "9", "9"},   {"edtBatchNo", "C-1", {}},
                                {"LE_DeptID", "7", {}},         {"cboxDeplist", bakery, {}}};
    // Inputs that are not filters of their own: three result fields and the range's end, which is
    // tried together with LE_LECodeBegin.
    const QStringList notFilters{"LE_Count", "LE_Total", "edtTotalWeight", "LE_LFCodeEnd"};
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    setReportScaleNameMapSource([bakery] {
        return QHash<QString, QString>{{"Deli", "10.0.0.1"}, {bakery, "10.0.0.2"}};
    });
    // The source has to stay set through the loop, since a new dialog is built in each turn. The
    // guard clears it on every way out, including the early return of a failed check.
    auto restoreSource = qScopeGuard([] { setReportScaleNameMapSource(nullptr); });

    QStringList tried;
    for (const Filter &f : filters) {
        // A new dialog for each filter, so that the value typed in the turn before cannot narrow
        // this result as well.
        std::unique_ptr<ReportDialog> d = makeReport(dialog);
        QWidget *widget = d->findChild<QWidget *>(f.widget);
        // Not every form has every filter. Those it lacks are skipped, and "tried" records the
        // ones that were really tested.
        if (!widget)
            continue;
        tried << f.widget;
        setDay(d.get());
        query(d.get());
        // Without a filter all four sales have to be there. Only then does the later 0.250 prove
        // that the filter did the narrowing.
        QCOMPARE(text(d.get(), "edtTotalWeight"), QStringLiteral("4.000"));
        if (auto *names = qobject_cast<QComboBox *>(widget)) {
            names->setCurrentIndex(names->findText(f.value));
            QCOMPARE(names->currentText(), f.value);
        } else {
            // Typed key by key, so a validator or input mask that refuses the value would make the
            // test fail; setText would go past it.
            QTest::keyClicks(widget, f.value);
            if (!f.endValue.isEmpty())
                QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("LE_LFCodeEnd")), f.endValue);
        }
        query(d.get());
        QVERIFY2(text(d.get(), "edtTotalWeight") == QStringLiteral("0.250"), qPrintable(f.widget));
    }
    // If widgets were renamed, every filter would be skipped and the loop would pass without
    // testing anything. The address is in all five forms, so it must have been tried.
    QVERIFY(tried.contains("LE_ScaleIP"));
    std::unique_ptr<ReportDialog> d = makeReport(dialog);
    // Looks for line edits that neither list knows. A filter added to a form fails here until it
    // is entered in "filters" above with a value of the rye sale.
    for (const QLineEdit *edit : d->findChildren<QLineEdit *>()) {
        if (edit->parent() != nullptr && qobject_cast<const QAbstractSpinBox *>(edit->parent()))
            continue; // the time range's own line
        if (qobject_cast<const QComboBox *>(edit->parent()))
            continue;
        QVERIFY2(tried.contains(edit->objectName()) || notFilters.contains(edit->objectName()),
                 qPrintable(edit->objectName()));
    }
}

// The address filter of every report matches inside the address: "0.0.1"
// is neither the start nor the whole of 10.0.0.12 and ends 10.0.0.1, so
// "begins with", "ends with" and "equals" each give another weight.
void TstSalesReports::addressFilterMatchesInside_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("weight");
    QTest::newRow("sale detail") << "SaleDetailQueryDialog"
                                 << "3.750";
    QTest::newRow("product summary") << "ProductSummaryQueryDialog"
                                     << "3.750";
    QTest::newRow("department summary") << "DeptSummaryQueryDialog"
                                        << "3.750";
    QTest::newRow("sales day detail") << "SaleDayDetailQueryDialog"
                                      << "3.750";
    QTest::newRow("GST detail") << "NuvrelGstDetailQueryDialog"
                                << "3.750";
    QTest::newRow("GST total") << "NuvrelGstTotalReportDialog"
                               << "3.000";
}

void TstSalesReports::addressFilterMatchesInside() {
    QFETCH(QString, dialog);
    QFETCH(QString, weight);
    ReportFixture fx;
    QVERIFY(fillOrdinary());
    // Tickets of the same three scales (weights 1, 2 and 4).
    for (const char *values :
         {"'10.0.0.1','t1','2024-03-05 10:00:00',1,1", "'10.0.0.12','t2','2024-03-05 10:00:00',1,2",
          "'10.0.0.2','t3','2024-03-05 10:00:00',1,4"})
        QCOMPARE(
            ReportFixture::exec(QStringLiteral("insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,"
                                               "Weight) values(%1)")
                                    .arg(QLatin1String(values))),
            1);
    std::unique_ptr<ReportDialog> d = makeReport(dialog);
    setDay(d.get());
    QLineEdit *address = child<QLineEdit>(d.get(), "LE_ScaleIP");
    QVERIFY(address);
    QTest::keyClicks(address, QStringLiteral("0.0.1"));
    query(d.get());
    QCOMPARE(text(d.get(), "edtTotalWeight"), weight);
}

// Position 0 shows and exports prices without a decimal point, 3 with three
// decimals; the screen's total follows the settings object, the export the
// program-wide copy of Position.
void TstSalesReports::priceDecimalsOnScreenAndInExport_data() {
    // One sale seen with different settings: unit price 19 and total 4.75, which becomes "5" with
    // no decimals and "4.8" with one.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("programCopy"); // -1: as loaded
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("exportedUnitPrice");
    QTest::addColumn<QString>("exportedTotal");
    QTest::newRow("Position 0") << 0 << -1 << "5"
                                << "19"
                                << "5";
    QTest::newRow("Position 3") << 3 << -1 << "4.750"
                                << "19.000"
                                << "4.750";
    QTest::newRow("export from the program-wide copy") << 3 << 1 << "4.750"
                                                       << "19.0"
                                                       << "4.8";
}

void TstSalesReports::priceDecimalsOnScreenAndInExport() {
    QFETCH(int, position);
    QFETCH(int, programCopy);
    QFETCH(QString, total);
    QFETCH(QString, exportedUnitPrice);
    QFETCH(QString, exportedTotal);
    ReportFixture fx({{"VKT500/Position", position}});
    // The fixture has loaded the setting into the program-wide variable as well. The tests with
    // programCopy -1 depend on the two being equal.
    QCOMPARE(priceDecimals, position);
    QVERIFY(fillOrdinary());
    SaleDetailQueryDialog d(nullptr);
    setDay(&d);
    setText(&d, "LE_ScaleIP", "10.0.0.2"); // 100% rye: 19 a kg, 0.25 kg, 4.75
    query(&d);
    QCOMPARE(text(&d, "LE_Count"), QStringLiteral("1"));
    QCOMPARE(text(&d, "LE_Total"), total);
    // The copy is changed after the query, so the total on screen was already made with Position.
    // It is put back before the checks, because a failing one leaves the function.
    const int loaded = priceDecimals;
    if (programCopy >= 0)
        priceDecimals = programCopy;
    const QList<QByteArray> lines = exportBytes(&d, fx).split('\n');
    priceDecimals = loaded;
    QCOMPARE(lines.size(), 3);
    // The positions are those of Captions14: 5 is the name, 6 the unit price, 8 the weight and 9
    // the total. The weight keeps three decimals in every case.
    const QList<QByteArray> fields = lines.at(1).split('\t');
    QCOMPARE(QString::fromLatin1(fields.at(5)), QStringLiteral("100% rye"));
    QCOMPARE(QString::fromLatin1(fields.at(6)), exportedUnitPrice);
    QCOMPARE(QString::fromLatin1(fields.at(8)), QStringLiteral("0.250"));
    QCOMPARE(QString::fromLatin1(fields.at(9)), exportedTotal);
}

void TstSalesReports::merchantNamesFilledAfterOpening() {
    ReportFixture fx;
    QVERIFY(
        ReportFixture::store(sale(1, "A", 1, 1, 1, 4, "20240305100000", 5, 1), "10.0.0.5", "x", "NUVREL"));
    QVERIFY(
        ReportFixture::store(sale(1, "A", 1, 1, 1, 4, "20240305100000", 5, 2), "10.0.0.5", "x", "NUVREL"));
    QVERIFY(
        ReportFixture::store(sale(1, "A", 1, 1, 1, 4, "20240305100000", 5, 3), "10.0.0.7", "Named", "KORVA"));
    // Now all three sales share one address, and the third differs only in having a name already.
    // The fill must give the first two the name "Fish" and leave the third one alone.
    ReportFixture::exec("update Sales set ScaleId='10.0.0.5' where ScaleId='10.0.0.7'");
    setReportScaleNameMapSource([] { return QHash<QString, QString>{{"Fish", "10.0.0.5"}}; });
    SaleDayDetailQueryDialog d(nullptr);
    setReportScaleNameMapSource(nullptr);
    QCOMPARE(named("Fish"), 0); // not before the dialog runs
    // Waits with the event loop running, which the fill needs: it is put off by the constructor
    // and has not happened on the line above.
    QTRY_COMPARE(named("Fish"), 2);
    QCOMPARE(named("Named"), 1);
}

// The GST dialogs have no scale-name list and fill no MerchantName. They
// are opened before a scale-name dialog: had they started the fill, theirs
// would have run before the scale-name dialog's.
void TstSalesReports::gstDialogsLeaveMerchantNamesAlone() {
    ReportFixture fx;
    for (int serial : {1, 2})
        QVERIFY(ReportFixture::store(sale(1, "A", 1, 1, 1, 4, "20240305100000", 5, serial), "10.0.0.5", "x",
                                     "NUVREL"));
    QVERIFY(
        ReportFixture::store(sale(1, "A", 1, 1, 1, 4, "20240305100000", 5, 3), "10.0.0.6", "x", "NUVREL"));
    // Neither name may be there before the dialogs exist, or the counts below would prove nothing.
    QCOMPARE(named("Gst") + named("Later"), 0);
    setReportScaleNameMapSource([] { return QHash<QString, QString>{{"Gst", "10.0.0.5"}}; });
    NuvrelGstDetailQueryDialog detail(nullptr);
    NuvrelGstTotalReportDialog total(nullptr);
    setReportScaleNameMapSource([] { return QHash<QString, QString>{{"Later", "10.0.0.6"}}; });
    SaleDetailQueryDialog later(nullptr);
    setReportScaleNameMapSource(nullptr);
    QVERIFY(detail.scaleNameMap().isEmpty());
    QVERIFY(total.scaleNameMap().isEmpty());
    // Once the later fill is seen to be done, one started earlier would be done too. That makes
    // the zero on the next line final and not just early.
    QTRY_COMPARE(named("Later"), 1);
    QCOMPARE(named("Gst"), 0);
}

// An upload on its own thread stores records while the GUI thread runs the
// report again and again: every record lands, every query succeeds.
void TstSalesReports::reportReadsWhileUploadWrites() {
    ReportFixture fx;
    constexpr int Records = 1500;
    // The writer only counts failures and leaves the check to the test's own thread. A failing
    // test macro inside the lambda would return from it before "done" is set, and the loop below
    // would not end.
    QAtomicInt failed = 0;
    QAtomicInt done = 0;
    QThread *writer = QThread::create([&] {
        for (int i = 0; i < Records; ++i)
            if (!ReportFixture::store(sale(1000 + i % 50, "Beef", 2, 1, 2, 4, "20240305100000", 5, i),
                                      "10.0.0.1", "Deli"))
                failed.ref();
        // Set after the last record whatever failed before. The release pairs with the loadAcquire
        // in the loop condition, so once the GUI thread sees 1 it also sees what the writer did
        // before.
        done.storeRelease(1);
    });
    SaleDetailQueryDialog d(nullptr);
    setDay(&d);
    writer->start();
    int queries = 0;
    int last = 0;
    while (!done.loadAcquire()) {
        query(&d);
        // The count may stay the same between two queries but must not drop. A smaller one would
        // mean that a query failed or missed rows it had already shown.
        const int n = text(&d, "LE_Count").toInt();
        QVERIFY(n >= last); // committed rows never disappear
        last = n;
        ++queries;
    }
    // A QThread must not be destroyed while it runs, so the wait comes before the delete.
    QVERIFY(writer->wait(60000));
    delete writer;
    QCOMPARE(int(failed), 0);
    // A last query after the writer has ended. The one before may have run while records were
    // still arriving, so only this one can be held to the exact number; each record weighs 1,
    // hence 1500.000.
    query(&d);
    QCOMPARE(text(&d, "LE_Count"), QString::number(Records));
    QCOMPARE(text(&d, "edtTotalWeight"), QStringLiteral("1500.000"));
    // Shows that at least one query started before the writer was seen to be done; otherwise the
    // test would not have covered reading during an upload.
    QVERIFY(queries > 0);
}

void TstSalesReports::screenshots() {
    ReportFixture fx({{"Function/IsShowTickNo", true}});
    QVERIFY(fillOrdinary());
    SalesDepartment dept;
    dept.number = 6;
    dept.cgst = 0.025;
    dept.sgst = 0.025;
    // Each turn stores an item and its ticket record, so both GST reports have rows. The time is
    // the same in all six, and the serial number 10 + i keeps the tickets apart.
    for (int i = 0; i < 6; ++i) {
        QJsonObject item = sale(2001 + i, QString("Item %1").arg(i), 4.5, 0.75 + i, 3.38 + i, 4,
                                "20240305150000", 6, 10 + i);
        QVERIFY(ReportFixture::store(item, "10.0.0.9", "", "NUVREL", {dept}));
        item["LFCode"] = 990000;
        item["CGSTMoney"] = 0.08;
        item["SGSTMoney"] = 0.08;
        item["GstRounding"] = -0.04;
        QVERIFY(ReportFixture::store(item, "10.0.0.9", "", "NUVREL", {dept}));
    }
    setReportScaleNameMapSource([] {
        return QHash<QString, QString>{
            {"Deli", "10.0.0.1"}, {"Deli 2", "10.0.0.12"}, {"Checkout", "10.0.0.9"}};
    });
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.emplace_back(new SaleDetailQueryDialog(nullptr));
    dialogs.emplace_back(new NuvrelGstTotalReportDialog(nullptr));
    dialogs.emplace_back(new NuvrelGstDetailQueryDialog(nullptr));
    dialogs.emplace_back(new ProductSummaryQueryDialog(nullptr));
    dialogs.emplace_back(new DeptSummaryQueryDialog(nullptr));
    dialogs.emplace_back(new SaleDayDetailQueryDialog(nullptr));
    setReportScaleNameMapSource(nullptr);
    for (auto &d : dialogs) {
        // The dialog has to be on screen first: isVisible is false for every button and table as
        // long as their window is hidden.
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QTest::qWait(80); // the name fill
        setDay(d.get());
        query(d.get());
        // All six dialogs share one size, so a layout that forces a window larger is noticed here.
        QCOMPARE(d->size(), QSize(1118, 628));
        QVERIFY(modelOf(d.get())->rowCount() > 0);
        for (const char *name : {"btn_query", "btn_export", "btn_close"})
            QVERIFY(child<QPushButton>(d.get(), name)->isVisible());
        QVERIFY(child<QTableView>(d.get(), "tableView")->isVisible());
        QVERIFY(!text(d.get(), "LE_Count").isEmpty());
        // An empty result means that no picture was saved. The picture is named after the dialog's
        // object name.
        QVERIFY(!saveScreenshot(d.get(), d->objectName()).isEmpty());
        QTest::mouseClick(child<QPushButton>(d.get(), "btn_close"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    }
}

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT declared in a .cpp file needs its meta-object code compiled in the
// same file.
QTEST_MAIN(TstSalesReports)
#include "tst_sales_reports.moc"
