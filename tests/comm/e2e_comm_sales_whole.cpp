// A sales upload (job 15) takes a record only whole and as the scale sent
// it, and only once for every pair of scales: a record damaged on the line
// (TCP or serial, inside the JSON, breaking it, or in the record's header)
// stores nothing, marks nothing and says which record; the clean upload
// after it stores every record once.
#include "fixture_sales.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "comm/thread/yxcommucationprocess.h"
#include "manager/scaletable.h"
#include "sales/salesrecordwriter.h"

#include <QDateTime>
#include <QStandardItemModel>

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

class E2eCommSalesWhole : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeThreadSalesDatabase(); }
    void damagedRecordStoresNothing_data();
    void damagedRecordStoresNothing();
    void longSerialNumberKeepsTheScaleType();
    void twoScalesTellingOneSerialNumber_data();
    void twoScalesTellingOneSerialNumber();
    void scaleTypeFailingOnEitherUpload_data();
    void scaleTypeFailingOnEitherUpload();
    void leftoverBatchesEnd();
    void silentPcIsToldWhereTheRecordsWent();
};

namespace {

int batchRows() {
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    return q.exec(QStringLiteral("select count(*) from SalesUploadBatch")) && q.next() ? q.value(0).toInt() : -1;
}

// Rows per scale name: "name: count".
QStringList rowsPerScale() {
    QStringList out;
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    if (q.exec(QStringLiteral("select MerchantName, count(*) from Sales group by MerchantName order by MerchantName")))
        while (q.next())
            out << QStringLiteral("%1: %2").arg(q.value(0).toString()).arg(q.value(1).toInt());
    return out;
}

// Job 15 against address under the scale name given; the status lines.
QStringList uploadFrom(CommFixture &fx, const QString &name, const QString &address) {
    fx.jobData()->setCurrentScaleName(name);
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    if (!CommFixture::runJob(process, CommUploadSales, address))
        return {QStringLiteral("did not end")};
    return rec.eventsOf(QStringLiteral("status"));
}

const QString Finish = QStringLiteral("status:0:Finish");

std::atomic<int> g_taken{0};
void YXSCALE_CALL countTaken(const char *, int, int) {
    ++g_taken;
}

} // namespace

void E2eCommSalesWhole::damagedRecordStoresNothing_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("offset"); // the byte flipped in record 7, from its text's start; none: sent garbled
    QTest::addColumn<bool>("garbled"); // the scale itself sent record 7 as a text that is no JSON object
    // Record 7 reads {"LFCode":107,...}: byte 11 turns LFCode 107 into 117
    // (still JSON), byte 0 breaks the object, byte -10 turns the total in
    // the record's header from 40 into 41.
    for (const bool serial : {false, true}) {
        const char *line = serial ? "serial" : "TCP";
        QTest::addRow("%s: a digit inside the JSON", line) << serial << 11 << false;
        QTest::addRow("%s: the JSON syntax", line) << serial << 0 << false;
        QTest::addRow("%s: the record's header", line) << serial << -10 << false;
    }
    QTest::newRow("TCP: sent garbled by the scale") << false << 0 << true;
}

void E2eCommSalesWhole::damagedRecordStoresNothing() {
    QFETCH(bool, serial);
    QFETCH(int, offset);
    QFETCH(bool, garbled);
    CommFixture fx;
    CommFixture::Options options;
    options.serial = serial;
    options.replyTimeoutMs = 1000;
    QJsonArray records = sales(40);
    if (garbled)
        records[6] = QStringLiteral("{\"LFCode\":107,\"PluName\":\"Item 7\"");
    QVERIFY2(setUpSalesUpload(fx, records, options), qPrintable(fx.lastError()));
    if (!garbled)
        fx.emulator().damageSalesRecord(7, offset);
    auto upload = [&] {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        const bool ended = serial ? CommFixture::runJob(process, CommUploadSales, fx.serialPortName(),
                                                        QStringLiteral("9600"), 0)
                                  : CommFixture::runJob(process, CommUploadSales, fx.scaleAddress());
        return ended ? rec.eventsOf(QStringLiteral("status")) : QStringList{QStringLiteral("did not end")};
    };
    const QStringList said = upload();
    QVERIFY2(said.contains(QStringLiteral("status:1:Upload Scale Data fail: record 7 arrived damaged; nothing was "
                                          "stored, the records stay on the scale for the next upload")),
             qPrintable(said.join('\n')));
    QVERIFY2(!said.contains(QStringLiteral("status:0:Finish")), qPrintable(said.join('\n')));
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    QCOMPARE(fx.state().value("salesCompletes").toInt(), 0);

    fx.emulator().clearFaults();
    if (garbled)
        fx.emulator().setSales(sales(40));
    // A serial line stays the same line: its next request frees the scale.
    QVERIFY(serial || fx.waitSalesUploadFree());
    const QStringList again = upload();
    QVERIFY2(again.contains(QStringLiteral("status:0:Finish")), qPrintable(again.join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    QVERIFY(q.exec(QStringLiteral("select count(*) from Sales where Lfcode = 100 + cast(TickNo as integer)")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 40); // every record as the scale made it
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
}

void E2eCommSalesWhole::longSerialNumberKeepsTheScaleType() {
    // A protocol-1 scale whose serial number is 240 characters: its scale
    // type is read whole, so it gets long frames and its full number.
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setProtocol(1);
    fx.emulator().setSerialNumber(QString(240, QLatin1Char('7')));
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadParam, fx.scaleAddress()));
    QVERIFY2(rec.eventsOf("status").contains("status:0:Download Scale Config Finsh"), qPrintable(rec.events().join('\n')));
    QCOMPARE(fx.state().value("paramFrames").toString(), QStringLiteral("long"));
    QCOMPARE(process.scaleSerial(), QString(240, QLatin1Char('7')));
}

void E2eCommSalesWhole::twoScalesTellingOneSerialNumber_data() {
    QTest::addColumn<bool>("identical"); // the two scales sold byte for byte the same records
    QTest::newRow("different records") << false;
    QTest::newRow("identical records") << true;
}

void E2eCommSalesWhole::twoScalesTellingOneSerialNumber() {
    // A cloned scale: B tells A's serial number. Both stay rows of the table.
    QFETCH(bool, identical);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    ScaleEmulator &a = fx.emulator();
    ScaleEmulator b;
    QVERIFY2(b.start(QStringLiteral("127.0.0.5"), a.port()), qPrintable(b.lastError()));
    b.setSerialNumber(a.serialNumber());
    b.setSales(identical ? sales(40) : sales(40, 101));
    QStandardItemModel table;
    for (const char *address : {"127.0.0.1", "127.0.0.5"}) {
        const QList<QStandardItem *> row = ScaleTable::newRowItems();
        row.at(ColAddress)->setText(QLatin1String(address));
        table.appendRow(row);
    }
    fx.jobData()->setScaleModel(&table);

    // A's records are stored, but it never hears "upload complete".
    a.injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::Drop);
    uploadFrom(fx, QStringLiteral("Scale A"), QStringLiteral("127.0.0.1"));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(a.state().value("salesDelivered").toInt(), 0);
    a.clearFaults();
    QVERIFY(fx.waitSalesUploadFree());

    const QStringList fromB = uploadFrom(fx, QStringLiteral("Scale B"), QStringLiteral("127.0.0.5"));
    if (identical) {
        // A moved, or its twin: not decided by a guess. Nothing is stored
        // and B keeps its records.
        QVERIFY2(!fromB.contains(Finish), qPrintable(fromB.join('\n')));
        QVERIFY2(fromB.filter(QStringLiteral("status:1:")).join('\n').contains(QLatin1String("127.0.0.1")),
                 qPrintable(fromB.join('\n')));
        QCOMPARE(b.state().value("salesDelivered").toInt(), 0);
    } else {
        QVERIFY2(fromB.contains(Finish), qPrintable(fromB.join('\n')));
    }
    // A's retry is recognised as sent again.
    QVERIFY(uploadFrom(fx, QStringLiteral("Scale A"), QStringLiteral("127.0.0.1")).contains(Finish));
    if (identical)
        QVERIFY(uploadFrom(fx, QStringLiteral("Scale B"), QStringLiteral("127.0.0.5")).contains(Finish));

    QCOMPARE(rowsPerScale(), (QStringList{"Scale A: 40", "Scale B: 40"}));
    QCOMPARE(a.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(b.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(batchRows(), 0);
    fx.jobData()->setScaleModel(nullptr);
}

void E2eCommSalesWhole::scaleTypeFailingOnEitherUpload_data() {
    QTest::addColumn<int>("upload");      // the upload whose scale-type call fails: 1 first, 2 the retry
    QTest::addColumn<bool>("unanswered"); // no answer within the reply time, else the answer "failed"
    QTest::newRow("failed on the first upload") << 1 << false;
    QTest::newRow("failed on the retry") << 2 << false;
    QTest::newRow("unanswered on the first upload") << 1 << true;
    QTest::newRow("unanswered on the retry") << 2 << true;
}

void E2eCommSalesWhole::scaleTypeFailingOnEitherUpload() {
    QFETCH(int, upload);
    QFETCH(bool, unanswered);
    CommFixture fx;
    CommFixture::Options options;
    options.replyTimeoutMs = 1000;
    QVERIFY2(setUpSalesUpload(fx, sales(40), options), qPrintable(fx.lastError()));
    ScaleEmulator &scale = fx.emulator();
    if (unanswered)
        scale.delayCall(QStringLiteral("yxscaleGetScaleType"), 1500, upload);
    else
        scale.injectFault(QStringLiteral("yxscaleGetScaleType"), upload, ScaleEmulator::FaultKind::Fail);
    scale.injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::Drop);
    uploadFrom(fx, QStringLiteral("Scale"), fx.scaleAddress());
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(scale.state().value("salesDelivered").toInt(), 0);
    QVERIFY(fx.waitSalesUploadFree());
    const QStringList retry = uploadFrom(fx, QStringLiteral("Scale"), fx.scaleAddress());
    QVERIFY2(retry.contains(Finish), qPrintable(retry.join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(scale.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(batchRows(), 0);
}

void E2eCommSalesWhole::leftoverBatchesEnd() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    // A replaced scale's batch, kept 31 days ago.
    {
        QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
        QVERIFY(q.exec(QStringLiteral("insert into SalesUploadBatch(ScaleId, Records, Fingerprint, KeptAt) "
                                      "values('serial:GONE@10.9.9.9', 3, x'00', %1)")
                           .arg(QDateTime::currentSecsSinceEpoch() - 31 * 24 * 3600)));
    }
    // The scale marks the records, but its answer to "upload complete" is lost.
    fx.emulator().injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::DropAnswer);
    uploadFrom(fx, QStringLiteral("Scale"), fx.scaleAddress());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(batchRows(), 2);
    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    // The next upload has no records: the scale holds nothing undelivered.
    const QStringList next = uploadFrom(fx, QStringLiteral("Scale"), fx.scaleAddress());
    QVERIFY2(next.contains(QStringLiteral("status:0:1 unconfirmed upload(s) kept for more than 30 days forgotten: "
                                          "their scales never sent them again")),
             qPrintable(next.join('\n')));
    QCOMPARE(batchRows(), 0);
    QCOMPARE(storedSerials(), range(1, 40));
}

void E2eCommSalesWhole::silentPcIsToldWhereTheRecordsWent() {
    // PC 1 stops after its commit for longer than the scale waits for a
    // silent line (scaled down here); PC 2 uploads meanwhile and gets the
    // records. PC 1 must not be told the scale will send them again.
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    fx.emulator().setSalesUploadIdleMs(300);
    YxCommucationProcess second;
    std::atomic<int> secondResult{1};
    g_taken = 0;
    setUploadCommitProbe([&](QSqlDatabase) {
        QThread::msleep(700);
        std::thread pc2([&] {
            int h = 0;
            if (second.lib().yxscaleConnect("127.0.0.1", 0, &h) != 0)
                return;
            secondResult = second.lib().yxscaleUploadSaleData(h, 1, countTaken);
            second.lib().yxscaleDisConnect(h);
        });
        pc2.join();
    });
    const QStringList said = uploadFrom(fx, QStringLiteral("Scale"), fx.scaleAddress());
    setUploadCommitProbe(nullptr);
    QCOMPARE(secondResult.load(), 0);
    QCOMPARE(g_taken.load(), 40);
    QVERIFY2(said.contains(QStringLiteral("status:0:40 records stored; meanwhile the scale had given this connection "
                                          "up as silent and handed them to another connection: they may be stored "
                                          "there as well, and the scale will not send them here again")),
             qPrintable(said.join('\n')));
    QVERIFY2(said.filter(QStringLiteral("send them again")).isEmpty(), qPrintable(said.join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(fx.state().value("salesCompletes").toInt(), 1);
}

QTEST_MAIN(E2eCommSalesWhole)
#include "e2e_comm_sales_whole.moc"
