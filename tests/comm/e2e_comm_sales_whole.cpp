// A sales upload (job 15) takes a record only whole and as the scale sent
// it, and only once for every pair of scales: a record damaged on the line
// (TCP or serial, inside the JSON, breaking it, or in the record's header)
// stores nothing, marks nothing and says which record; the clean upload
// after it stores every record once.
#include "fixture_sales.h"

#include "comm/commcodes.h"
#include "manager/jobdata.h"
#include "sales/salesdatabase.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class E2eCommSalesWhole : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeThreadSalesDatabase(); }
    void damagedRecordStoresNothing_data();
    void damagedRecordStoresNothing();
    void longSerialNumberKeepsTheScaleType();
};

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

QTEST_MAIN(E2eCommSalesWhole)
#include "e2e_comm_sales_whole.moc"
