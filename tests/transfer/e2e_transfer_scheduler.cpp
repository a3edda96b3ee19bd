// The scheduler and the job starter against an emulated scale: one tick at
// the set minute queues the sales upload, prices, PLU download and PLU
// update in that order; the starter runs them one by one as scheduled
// batches, each once the dialog is idle, and their log accumulates. The
// repeated sales upload stores only what the scale sold since the last one.
#include "comm/commcodes.h"
#include "fixture_transfer.h"
#include "transfer/jobscheduler.h"
#include "transfer/jobstarter.h"
#include "sales/salesdatabase.h"
#include "app/tables.h"
#include "app/yxconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class E2eTransferScheduler : public QObject {
    Q_OBJECT
private slots:
    void queuedJobsRunInOrder();
    void repeatedUploadsAddOnlyNewSales();
};

namespace {

QJsonArray salesWithSerials(int first, int last) {
    QJsonArray out;
    for (int i = first; i <= last; ++i)
        out.append(QJsonObject{{"LFCode", 7}, {"SaleTime", "20260310081500"}, {"SerialNum", i}});
    return out;
}

QList<int> storedSerials() {
    QList<int> out;
    QSqlQuery q(QSqlDatabase::database());
    if (q.exec(QStringLiteral("select TickNo from Sales order by ID")))
        while (q.next())
            out << q.value(0).toInt();
    return out;
}

} // namespace

void E2eTransferScheduler::queuedJobsRunInOrder() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.comm().emulator().setSales(QJsonArray{QJsonObject{{"LFCode", 7}, {"SaleTime", "20260310081500"}}});
    QVERIFY(fx.writePluFile("a.PLU", 4));
    QVERIFY(fx.writeFile("upd.TXP", "1\tNew name\t1\n"));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU", "upd.TXP"});

    YxConfigValues v;
    v.isUploadSales = v.isUpdatePrice = v.isDownloadPLU = v.isUpdatePLU = true;
    v.uploadSalesTime = v.updatePriceTime = v.downloadPluTime = v.updatePluTime = "06:15";

    JobQueue queue;
    JobScheduler scheduler(queue);
    JobScheduler::Inputs in;
    in.model = fx.model();
    in.workDir = g_WorkDir;
    in.now = QDateTime(QDate(2026, 3, 10), QTime(6, 14, 59));
    scheduler.tick(in, v);
    QVERIFY(queue.isEmpty());
    in.now = QDateTime(QDate(2026, 3, 10), QTime(6, 15, 0, 700));
    scheduler.tick(in, v);
    QCOMPARE(queue.codes(), (QList<int>{15, 17, 5, 3}));

    YxtestconnectionDialog dialog(nullptr, fx.model(), fx.comm().jobData());
    QList<int> started;
    QVERIFY(waitUntil(
        [&] {
            const int code = startQueuedJob(queue, dialog, false);
            if (code >= 0) {
                started << (dialog.isBusy() ? code : -code);
                // While it runs, the starter leaves the next code queued.
                if (!queue.isEmpty() && startQueuedJob(queue, dialog, false) != -1)
                    started << -99;
            }
            return queue.isEmpty() && !dialog.isBusy();
        },
        120000));
    QCOMPARE(started, (QList<int>{15, 17, 5, 3}));
    QVERIFY(dialog.isAutoUpdate());

    const QJsonObject st = fx.comm().state();
    QCOMPARE(st.value("salesUploads").toInt(), 1);
    QVERIFY(st.value("priceBatches").toInt() >= 1);
    QCOMPARE(st.value("pluClears").toInt(), 1);
    QCOMPARE(st.value("plus").toObject().size(), 4);
    QCOMPARE(st.value("plus").toObject().value("1").toObject().value("PluName").toString(),
             QStringLiteral("New name"));
    QCOMPARE(st.value("connects").toInt(), 4);

    // Scheduled runs keep their log, four scale headers in a row.
    QCOMPARE(dialog.logText().count("Department:Deli"), 4);
    QVERIFY(dialog.logText().contains("upload Transaction information end"));
    QVERIFY(dialog.logText().contains("update price end"));
    QVERIFY(dialog.logText().contains("update plu end"));
    dialog.close();
    QCOMPARE(dialog.logText().count("Department:Deli"), 4);
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

void E2eTransferScheduler::repeatedUploadsAddOnlyNewSales() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    ScaleEmulator &scale = fx.comm().emulator();
    scale.setSales(salesWithSerials(1, 2));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1"});

    YxConfigValues v;
    v.isCycUploadSales = true;
    v.cycUploadInterval = 1; // every minute
    JobQueue queue;
    JobScheduler scheduler(queue);
    JobScheduler::Inputs in;
    in.model = fx.model();
    in.workDir = g_WorkDir;
    in.now = QDateTime(QDate(2026, 3, 10), QTime(6, 0));
    YxtestconnectionDialog dialog(nullptr, fx.model(), fx.comm().jobData());
    // One minute of one-second ticks queues the upload; the starter runs it.
    auto minute = [&] {
        for (int s = 0; s < 60; ++s) {
            in.now = in.now.addSecs(1);
            scheduler.tick(in, v);
        }
        if (queue.codes() != QList<int>{CommUploadSales})
            return false;
        return startQueuedJob(queue, dialog, false) == CommUploadSales
               && waitUntil([&] { return !dialog.isBusy(); }, 60000);
    };

    QVERIFY(minute());
    QCOMPARE(storedSerials(), (QList<int>{1, 2}));
    scale.addSales(salesWithSerials(3, 5));
    QVERIFY(minute());
    QCOMPARE(storedSerials(), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(minute()); // nothing sold since
    QCOMPARE(storedSerials(), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(scale.state().value("salesUploads").toInt(), 3);
    QCOMPARE(scale.state().value("salesDelivered").toInt(), 5);
    dialog.close();
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

QTEST_MAIN(E2eTransferScheduler)
#include "e2e_transfer_scheduler.moc"
