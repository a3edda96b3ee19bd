// Sales uploaded from an emulated scale by the main window's communication
// thread (job 15), then the sale detail and product summary dialogs opened
// from the menu: they show the uploaded rows and totals, and their export
// files hold them.
#include "fixture_mainwindow.h"

#include "manager/ui/mainwindow.h"
#include "scaleemulator.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Builds one sale record as the emulated scale reports it. Only code, name, weight, total and
// serial vary. The total is passed in rather than computed from the fixed unit price, so a row can
// carry a large amount: 1.25 at 10.0 matches 12.5, but the 0.5 ham row totals 1234567.89.
QJsonObject sale(int lfcode, const char *name, double weight, double total, int serial) {
    return QJsonObject{{"UserID", 1},
                       {"LFCode", lfcode},
                       {"PluName", name},
                       {"UnitPrice", 10.0},
                       {"WeightUnit", 4},
                       {"Weight", weight},
                       {"TotalPrice", total},
                       {"SaleTime", "20240305101500"},
                       {"OnlineTime", "20240305180000"},
                       {"Quantity", 1},
                       {"Clerk", 2},
                       {"SerialNum", serial},
                       {"DeptId", 3}};
}

QString lineText(QWidget *w, const char *name) {
    return w->findChild<QLineEdit *>(QLatin1String(name))->text();
}

// Sets the range to the sales day, queries, exports (the prompt names the
// file), closes; keeps
// the count, total and weight shown.
void queryExportClose(QWidget *d, QStringList *shown) {
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    d->findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))
        ->setDateTime(QDateTime::fromString(QStringLiteral("2024-03-05 00:00:00"), f));
    d->findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))
        ->setDateTime(QDateTime::fromString(QStringLiteral("2024-03-05 23:59:59"), f));
    // click() runs the connected slots before it returns, so the query has to finish inside the
    // click for the fields read next to hold its result.
    d->findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
    *shown << d->objectName() << lineText(d, "LE_Count") << lineText(d, "LE_Total")
           << lineText(d, "edtTotalWeight");
    d->findChild<QPushButton *>(QStringLiteral("btn_export"))->click();
    // Closing comes last because the dialog is modal and the test moves on to the next menu action
    // only once it is gone.
    d->findChild<QPushButton *>(QStringLiteral("btn_close"))->click();
}

// A file that can't be opened gives an empty array. Splitting that yields one empty element, so
// the size check in the test fails before any row is indexed.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class E2eSalesReports : public QObject {
    Q_OBJECT
private slots:
    void uploadThenReportsFromTheMenu();
};

void E2eSalesReports::uploadThenReportsFromTheMenu() {
    ScaleEmulator scale;
    // Port 0 lets the system pick a free port, so scale.port() is read only after start() has
    // succeeded.
    QVERIFY2(scale.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scale.lastError()));
    // Two sales share code 1001, so the detail has three rows but the summary two. Both dialogs
    // must agree on the sums: 1.25 + 0.75 + 0.5 = 2.500 and 12.5 + 7.5 + 1234567.89 = 1234587.89.
    scale.setSales(QJsonArray{sale(1001, "Beef", 1.25, 12.5, 1), sale(1001, "Beef", 0.75, 7.5, 2),
                              sale(2002, "O'Neil ham", 0.5, 1234567.89, 3)});

    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scale.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    f.setValue(sys, QStringLiteral("VKT500/Position"), 2);
    f.setValue(sys, QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("shop.VKT")));
    // The address must be the one the emulator listens on. It and the name "Deli counter" come
    // back in the exported detail rows.
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"),
                        "Y\tDeli counter\t\t\t\t127.0.0.1\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"));
    MainWindow *w = f.build(true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // "Upload sales records" from the menu: job 15 over the ticked scale.
    YxtestconnectionDialog *transfer = w->transferDialog();
    QVERIFY(transfer);
    w->findChild<QAction *>(QStringLiteral("actionUpload_sales_records"))->trigger();
    // The upload runs on another thread, so this keeps the event loop going until it ends, for at
    // most 30 seconds. It relies on isBusy() being true once trigger() returns; otherwise the wait
    // would end at once.
    QTRY_VERIFY_WITH_TIMEOUT(!transfer->isBusy(), 30000);
    transfer->hide();
    // Sale detail from the menu.
    QStringList shown;
    const QString detailPath = f.file(QStringLiteral("detail.xls"));
    const QString productPath = f.file(QStringLiteral("product.xls"));
    // Order matters: the detail dialog exports first and takes the first name.
    f.prompt.fileNames << detailPath << productPath;
    // The handler is set up before the trigger, because the modal dialog holds up the code after
    // it until closed.
    whenModalShown("SaleDetailQueryDialog", [&](QWidget *d) { queryExportClose(d, &shown); });
    w->findChild<QAction *>(QStringLiteral("actionSale_detail_query"))->trigger();
    whenModalShown("ProductSummaryQueryDialog", [&](QWidget *d) { queryExportClose(d, &shown); });
    w->findChild<QAction *>(QStringLiteral("actionProduct_summary_query"))->trigger();

    QCOMPARE(shown, (QStringList{"SaleDetailQueryDialog", "3", "1234587.89", "2.500",
                                 "ProductSummaryQueryDialog", "2", "1234587.89", "2.500"}));
    const QList<QByteArray> detail = readAll(detailPath).split('\n');
    QCOMPARE(detail.size(), 5); // captions, three sales, nothing after the last LF
    QVERIFY(detail.at(0).startsWith("S/N\tScale IP\tScale Name\t"));
    // Index 0 is the caption line, so index 3 is the third sale. Its SaleTime 20240305101500
    // appears as 2024-03-05 10:15:00.
    QVERIFY(
        detail.at(3).contains("\t127.0.0.1\tDeli counter\t3\t2002\tO'Neil ham\t10.00\tKg\t0.500\t1234567.89\t"
                              "2024-03-05 10:15:00\t"));
    const QByteArray product = readAll(productPath);
    // The two beef sales merge into one line: 1.25 + 0.75 = 2.000, 12.5 + 7.5 = 20.00, from 2
    // sales.
    QVERIFY(product.contains("1001\tBeef\tKg\t2.000\t20.00\t2\t\n"));
    QVERIFY(product.contains("2002\tO'Neil ham\tKg\t0.500\t1234567.89\t1\t\n"));
    QCOMPARE(f.prompt.messages.count(QStringLiteral("Info|Export Excel Success")), 2);
    QCOMPARE(f.prompt.fileDialogs.size(), 2);
    f.destroy();
    scale.stop();
}

int main(int argc, char *argv[]) {
    // Must run before QApplication is constructed, which loads the platform plugin. A platform
    // already set in the environment is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    E2eSalesReports test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_sales_reports.moc"
