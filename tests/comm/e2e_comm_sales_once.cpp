// Sales uploads (job 15) against the emulated scale store each record once:
// an upload is one transaction, the scale marks its records delivered only
// after the last record's callback committed them, and an upload that
// breaks off (line dropped, program killed, data base read-only) stores
// nothing and leaves the records on the scale for the next upload. After the
// commit, whatever fails before the scale's mark (a reply or "upload
// complete" lost, the program killed, the scale switched off), the batch the
// scale sends again adds no row, and the user is told the records are stored.
// A stream that is not 1..total, or ends with the reply "failed", stores
// nothing; a second upload session on one scale is refused as busy.
#include "fixture_sales.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "app/programdir.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "comm/thread/scalelibrary.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// NUVREL tickets: per ticket three items (the first PLU sold twice in the
// same second, two rows) and its total record (PLU 990000).
QJsonArray nuvrelSales(int tickets) {
    QJsonArray out;
    for (int t = 1; t <= tickets; ++t) {
        const QString time = QStringLiteral("2026031008150%1").arg(t % 10);
        for (const int lf : {101, 101, 102})
            out.append(QJsonObject{{"LFCode", lf},
                                   {"PluName", QStringLiteral("Item %1").arg(lf)},
                                   {"SaleTime", time},
                                   {"TotalPrice", lf == 101 ? 2.5 : 4.0},
                                   {"DeptId", 5},
                                   {"SerialNum", t}});
        out.append(QJsonObject{{"LFCode", 990000}, {"SaleTime", time}, {"TotalPrice", 9.0 * t}, {"SerialNum", t}});
    }
    return out;
}

// What the reports read, in one line: rows and money of both tables.
QString storedSummary() {
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    if (!q.exec(QStringLiteral("select (select count(*) from Sales), (select total(TotalPrice) from Sales), "
                               "(select count(*) from SalesMaster), (select total(TotalMoney) from SalesMaster)"))
        || !q.next())
        return QStringLiteral("unreadable");
    return QStringLiteral("Sales %1 rows %2, SalesMaster %3 rows %4")
        .arg(q.value(0).toInt())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toInt())
        .arg(q.value(3).toDouble());
}

QString integrity() {
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    if (!q.exec(QStringLiteral("pragma integrity_check")) || !q.next())
        return QStringLiteral("unreadable");
    return q.value(0).toString();
}

// The two editions' batches: the scale's records and what storing each
// exactly once gives.
struct Edition {
    QString companyId;
    QJsonArray records;
    QString once;
};
Edition edition(const QString &name) {
    if (name == QLatin1String("nuvrel"))
        return {QStringLiteral("NUVREL"), nuvrelSales(5), QStringLiteral("Sales 15 rows 45, SalesMaster 5 rows 135")};
    // 40 records, prices 1.25 x serial: 1,025 in all.
    return {QStringLiteral("KORVA"), sales(40), QStringLiteral("Sales 40 rows 1025, SalesMaster 0 rows 0")};
}

// Stored, the answer to "upload complete" never came.
const char *const NotToldText = "%1 records stored; the scale's answer to \"upload complete\" did not come, so "
                                "whether it marked them delivered is not known: records it sends again will not be "
                                "stored twice";
// Broken off before the commit.
const char *const NothingStoredText =
    "status:1:Upload Scale Data fail: nothing was stored; the records stay on the scale for the next upload";

// The program's side of a killed upload: job 15 in the program directory
// given, one line per record taken ("record <n>"), run in a child process.
// After the last record's callback has committed the upload it says
// "committed" and waits there, before the scale is told, to be killed.
int runUploadChild(const QString &dir) {
    setProgramDir(dir);
    YxConfig config(dir + QStringLiteral("/SYSTEM.CFG"));
    g_Config = &config;
    JobData jobData;
    g_JobData = &jobData;
    static qlonglong last = 0;
    QObject::connect(
        &jobData, &JobData::updateCurPackage, &jobData,
        [](qlonglong n) {
            last = n;
            std::printf("record %lld\n", n);
            std::fflush(stdout);
        },
        Qt::DirectConnection);
    QObject::connect(
        &jobData, &JobData::updateTotalPackage, &jobData,
        [](qlonglong total) {
            if (last != total)
                return;
            std::printf("committed\n");
            std::fflush(stdout);
            for (;;)
                QThread::msleep(100);
        },
        Qt::DirectConnection);
    YxCommucationProcess process;
    CommFixture::runJob(process, CommUploadSales, QStringLiteral("127.0.0.1"));
    g_JobData = nullptr;
    g_Config = nullptr;
    return 0;
}

std::atomic<int> g_taken{0};
void YXSCALE_CALL countRecord(const char *, int, int) {
    ++g_taken;
}
// Asks to cancel in the last record's callback: the upload is then not
// complete for the scale.
// The library's own cancel question, answered by the test.
std::atomic<bool> g_cancelled{false};
bool YXSCALE_CALL testCancelled() {
    return g_cancelled.load();
}
void YXSCALE_CALL cancelAtLast(const char *, int index, int total) {
    ++g_taken;
    if (index == total)
        g_cancelled = true;
}

} // namespace

class E2eCommSalesOnce : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        closeThreadSalesDatabase();
        dropDefaultConnection();
    }

    void twoUploadsStoreEachRecordOnce();
    void droppedUploadStoresNothing();
    void refusedRowStoresNothing_data();
    void refusedRowStoresNothing();
    void cancelAfterTheLastRecordStillMarksIt_data();
    void cancelAfterTheLastRecordStillMarksIt();
    void killedUploadLeavesSoundDatabase();
    void faultAfterTheRecords_data();
    void faultAfterTheRecords();
    void killedAfterTheCommit_data();
    void killedAfterTheCommit();
    void malformedStreamStoresNothing_data();
    void malformedStreamStoresNothing();
    void secondUploadOnOneScaleIsBusy();
    void lockedDatabaseIsWaitedForOnce();
    void readOnlyDatabaseFailsTheJob();
    void modesOfTheLibrary();
    void retryUnderAnotherAddressStoresOnce_data();
    void retryUnderAnotherAddressStoresOnce();
    void twoScalesWithIdenticalRecordsStoreEach();
    void batchDifferingInOneFieldIsStored_data();
    void batchDifferingInOneFieldIsStored();
    void uploadCommitIsSynced();
};

namespace {

int batchRows() {
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    return q.exec(QStringLiteral("select count(*) from SalesUploadBatch")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

void E2eCommSalesOnce::retryUnderAnotherAddressStoresOnce_data() {
    QTest::addColumn<bool>("moved"); // the scale itself moved to another address; else its port is written out
    QTest::newRow("address written with its port") << false;
    QTest::newRow("scale moved to another address") << true;
}

void E2eCommSalesOnce::retryUnderAnotherAddressStoresOnce() {
    QFETCH(bool, moved);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    // Stored, but the scale never heard "upload complete".
    fx.emulator().injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::Drop);
    {
        YxCommucationProcess process;
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    }
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    fx.emulator().clearFaults();

    // The retry reaches the same scale under another address and row.
    const quint16 port = fx.emulator().port();
    QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    if (moved) {
        fx.emulator().stop();
        QVERIFY2(fx.emulator().start(QStringLiteral("127.0.0.3"), port), qPrintable(fx.emulator().lastError()));
        address = QStringLiteral("127.0.0.3");
    }
    fx.jobData()->setCurrentScaleName(QStringLiteral("Moved scale"));
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, address));
    QVERIFY2(rec.eventsOf("status").contains("status:0:Finish"), qPrintable(rec.events().join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    // Nothing of the batch is left over once the scale acknowledged.
    QCOMPARE(batchRows(), 0);
    QCOMPARE(integrity(), QStringLiteral("ok"));
}

void E2eCommSalesOnce::twoScalesWithIdenticalRecordsStoreEach() {
    // Scale A and scale B sold the same PLUs in the same seconds: their
    // records are byte for byte the same. A's "upload complete" is lost;
    // A moves to another address and B takes A's old one.
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    ScaleEmulator &a = fx.emulator();
    const quint16 port = a.port();
    ScaleEmulator b;
    QVERIFY(a.serialNumber() != b.serialNumber());
    a.setSales(sales(40));
    b.setSales(sales(40));
    a.injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::Drop);
    auto upload = [&](const QString &name, const QString &address) {
        fx.jobData()->setCurrentScaleName(name);
        YxCommucationProcess process;
        return CommFixture::runJob(process, CommUploadSales, address);
    };
    QVERIFY(upload(QStringLiteral("Scale A"), QStringLiteral("127.0.0.1")));
    a.clearFaults();
    a.stop();
    QVERIFY2(a.start(QStringLiteral("127.0.0.4"), port), qPrintable(a.lastError()));
    QVERIFY2(b.start(QStringLiteral("127.0.0.1"), port), qPrintable(b.lastError()));
    QVERIFY(upload(QStringLiteral("Scale B"), QStringLiteral("127.0.0.1")));
    QVERIFY(upload(QStringLiteral("Scale A"), QStringLiteral("127.0.0.4")));

    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    QVERIFY(q.exec("select MerchantName, count(*) from Sales group by MerchantName order by MerchantName"));
    QStringList perScale;
    while (q.next())
        perScale << QStringLiteral("%1: %2").arg(q.value(0).toString()).arg(q.value(1).toInt());
    QCOMPARE(perScale, (QStringList{"Scale A: 40", "Scale B: 40"}));
    QCOMPARE(a.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(b.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(batchRows(), 0);
}

void E2eCommSalesOnce::batchDifferingInOneFieldIsStored_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    // Fields on both sides of the scale's name, which the manager adds.
    QTest::newRow("PluName") << "PluName" << QJsonValue("Other item");
    QTest::newRow("ShelfDays") << "ShelfDays" << QJsonValue(4);
    QTest::newRow("GrossWeight") << "GrossWeight" << QJsonValue(0.75);
    QTest::newRow("BatchNo") << "BatchNo" << QJsonValue("B7");
    QTest::newRow("SerialNum") << "SerialNum" << QJsonValue(900);
    QTest::newRow("DeptId") << "DeptId" << QJsonValue(9);
}

void E2eCommSalesOnce::batchDifferingInOneFieldIsStored() {
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(3)), qPrintable(fx.lastError()));
    fx.emulator().injectFault(QStringLiteral("uploadComplete"), 1, ScaleEmulator::FaultKind::Drop);
    {
        YxCommucationProcess process;
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    }
    QCOMPARE(storedSerials().size(), 3);
    fx.emulator().clearFaults();
    // The scale now holds three new sales that differ from the stored batch
    // in that field alone: new sales, not the batch sent again.
    QJsonArray changed = sales(3);
    for (int i = 0; i < changed.size(); ++i) {
        QJsonObject o = changed.at(i).toObject();
        o.insert(field, field == QLatin1String("SerialNum") ? QJsonValue(value.toInt() + i) : value);
        changed[i] = o;
    }
    fx.emulator().setSales(changed);
    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials().size(), 6);
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 3);
}

void E2eCommSalesOnce::uploadCommitIsSynced() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(5)), qPrintable(fx.lastError()));
    QList<int> levels; // PRAGMA synchronous seen just before each upload commit
    setUploadCommitProbe([&levels](QSqlDatabase db) {
        QSqlQuery q(db);
        levels << (q.exec(QStringLiteral("PRAGMA synchronous")) && q.next() ? q.value(0).toInt() : -1);
    });
    {
        YxCommucationProcess process;
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    }
    setUploadCommitProbe(nullptr);
    QCOMPARE(storedSerials(), range(1, 5));
    QCOMPARE(levels, QList<int>{2}); // FULL: the commit is on disk before the scale hears of it
}

void E2eCommSalesOnce::twoUploadsStoreEachRecordOnce() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(4)), qPrintable(fx.lastError()));

    for (int round = 0; round < 2; ++round) {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 15}, {0, 15}, {0, 16}}));
        QCOMPARE(storedSerials(), range(1, 4));
    }
    QSqlQuery q(QSqlDatabase::database());
    QVERIFY(q.exec("select sum(TotalPrice) from Sales"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 12.5);
    const QJsonObject st = fx.state();
    QCOMPARE(st.value("salesUploads").toInt(), 2);
    QCOMPARE(st.value("salesDelivered").toInt(), 4);
    QCOMPARE(st.value("salesCompletes").toInt(), 1); // the second upload had nothing to mark
}

void E2eCommSalesOnce::refusedRowStoresNothing_data() {
    QTest::addColumn<int>("refused");
    // The rows are written while later records still arrive: a row refused
    // anywhere, the last included, takes the whole upload with it.
    QTest::newRow("first") << 1;
    QTest::newRow("second") << 2;
    QTest::newRow("middle") << 20;
    QTest::newRow("last") << 40;
}

void E2eCommSalesOnce::refusedRowStoresNothing() {
    QFETCH(int, refused);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec(QStringLiteral("create trigger refuse_one before insert on Sales when new.Lfcode = %1 "
                                      "begin select raise(abort, 'refused'); end")
                           .arg(100 + refused)));
    }
    fx.emulator().setSales(sales(40));
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QCOMPARE(rec.results().value(3), qMakePair(-1, 16));
        QVERIFY2(rec.events().contains("status:1:Upload Scale Data fail: the sales data base did not take the 40 records; "
                                      "nothing was stored, they stay on the scale for the next upload"),
                 qPrintable(rec.events().join('\n')));
    }
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(integrity(), QStringLiteral("ok"));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    {
        QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
        QVERIFY(q.exec(QStringLiteral("drop trigger refuse_one")));
    }
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    CommSignalRecorder rec(&again);
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QVERIFY2(rec.results().value(3) == qMakePair(0, 16), qPrintable(rec.events().join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
}

void E2eCommSalesOnce::droppedUploadStoresNothing() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(8)), qPrintable(fx.lastError()));
    // The line closes instead of the fifth record: four were taken.
    fx.emulator().dropAtFrame(5);
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QList<qlonglong> taken; // the records' progress, through the job data
        QObject scope;           // ends the connection with the list
        QObject::connect(
            fx.jobData(), &JobData::updateCurPackage, &scope, [&taken](qlonglong n) { taken << n; },
            Qt::DirectConnection);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QCOMPARE(taken, (QList<qlonglong>{1, 2, 3, 4}));
        QVERIFY2(rec.events().contains(NothingStoredText), qPrintable(rec.events().join('\n')));
        QCOMPARE(rec.results().value(3), qMakePair(-1, 16));
    }
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    CommSignalRecorder rec(&again);
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QVERIFY2(rec.results().value(3) == qMakePair(0, 16), qPrintable(rec.events().join('\n')));
    QCOMPARE(storedSerials(), range(1, 8));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 8);
}

void E2eCommSalesOnce::cancelAfterTheLastRecordStillMarksIt_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("delivered");
    // Cancelled during the upload: nothing kept, nothing marked.
    QTest::newRow("at the third of five") << 3 << QList<int>() << 0;
    // Cancelled once the last record is committed: the records are kept, so
    // the scale must be told, or they would come again.
    QTest::newRow("after the last") << 5 << range(1, 5) << 5;
}

void E2eCommSalesOnce::cancelAfterTheLastRecordStillMarksIt() {
    QFETCH(int, cancelAt);
    QFETCH(QList<int>, stored);
    QFETCH(int, delivered);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(5)), qPrintable(fx.lastError()));
    YxCommucationProcess process;
    // The user's Cancel, as the transfer window gives it, right after that
    // record was taken (its progress is reported after it is stored).
    QObject::connect(
        fx.jobData(), &JobData::updateCurPackage, fx.jobData(),
        [&](qlonglong n) {
            if (n == cancelAt)
                process.cancelTransfer();
        },
        Qt::DirectConnection);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), stored);
    QCOMPARE(fx.state().value("salesDelivered").toInt(), delivered);

    // The next upload brings what is missing, once.
    QObject::disconnect(fx.jobData(), &JobData::updateCurPackage, fx.jobData(), nullptr);
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 5));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 5);
}

void E2eCommSalesOnce::killedUploadLeavesSoundDatabase() {
    CommFixture::Options options;
    options.replyTimeoutMs = 60000; // the child waits on the hung scale until it is killed
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40), options), qPrintable(fx.lastError()));
    // The scale hangs after 20 records; the program has taken them all.
    fx.emulator().holdAtFrame(21);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--upload-child"), fx.dir()});
    QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
    QByteArray out;
    while (!out.contains("record 20\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    QVERIFY2(out.contains("record 20\n"), out.constData());
    child.kill(); // SIGKILL, in the middle of the upload's transaction
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // A fresh start of the program finds a sound data base without the records.
    dropDefaultConnection();
    QVERIFY(initSalesDatabase().isOpen());
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("pragma integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
}

void E2eCommSalesOnce::readOnlyDatabaseFailsTheJob() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("pragma journal_mode=DELETE")); // the version bytes then say 1
    }
    dropDefaultConnection();
    QVERIFY(setWriteVersion(salesDatabasePath(), 3));
    fx.emulator().setSales(sales(6));
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 15}, {-1, 15}, {-1, 16}}));
        const QStringList errors = rec.eventsOf("status").filter("status:1:Upload Scale Data fail");
        QCOMPARE(errors.size(), 1);
        QVERIFY(!rec.events().contains("status:0:Finish"));
    }
    // The scale still holds every record.
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    QCOMPARE(fx.state().value("salesHeld").toInt(), 6);
    QCOMPARE(fx.state().value("salesCompletes").toInt(), 0);
    closeThreadSalesDatabase();
    QCOMPARE(storedSerials(), QList<int>());

    // Writable again: the next upload brings them all, once.
    dropDefaultConnection();
    QVERIFY(setWriteVersion(salesDatabasePath(), 1));
    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 6));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 6);
}

void E2eCommSalesOnce::modesOfTheLibrary() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setSales(sales(3));
    YxCommucationProcess process;
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommTestConnect);
    const ScaleLibrary &lib = process.lib();
    // The calls run on this thread, outside a job: the test answers the
    // library's cancel question itself.
    lib.yxscaleSetIsCancelCallback(testCancelled);
    int h = 0;
    QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
    auto upload = [&](int mode, YxScaleRecordCallback cb) {
        g_taken = 0;
        g_cancelled = false;
        const int rc = lib.yxscaleUploadSaleData(h, mode, cb);
        g_cancelled = false;
        return rc == 0 ? g_taken.load() : rc;
    };
    // Cancelled in the last record's callback: taken, but not marked.
    QCOMPARE(upload(1, cancelAtLast), YXSCALE_ERR_ABORTED);
    QCOMPARE(g_taken.load(), 3);
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    QCOMPARE(upload(1, countRecord), 3);
    QCOMPARE(upload(1, countRecord), 0); // nothing new
    fx.emulator().addSales(sales(2, 4));
    QCOMPARE(upload(1, countRecord), 2);
    QCOMPARE(upload(0, countRecord), 5); // every record the scale holds
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 5);
    QCOMPARE(lib.yxscaleDisConnect(h), 0);
}

using ScaleFault = std::function<void(ScaleEmulator &)>;
Q_DECLARE_METATYPE(ScaleFault)
Q_DECLARE_METATYPE(ScaleEmulator::SalesStream)

void E2eCommSalesOnce::faultAfterTheRecords_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<ScaleFault>("fault");
    QTest::addColumn<bool>("stored"); // the faulty upload kept its records (the scale was not told)
    using K = ScaleEmulator::FaultKind;
    auto fault = [](const char *call, K kind) -> ScaleFault {
        return [call, kind](ScaleEmulator &e) { e.injectFault(QLatin1String(call), 1, kind); };
    };
    // Before the scale's good reply nothing is kept.
    QTest::newRow("reply to the upload lost") << "plain" << fault("yxscaleUploadSaleData", K::DropAnswer) << false;
    QTest::newRow("reply to the upload swallowed, line open")
        << "plain" << fault("yxscaleUploadSaleData", K::HoldAnswer) << false;
    // After it the records are stored, and stay stored once.
    QTest::newRow("upload complete lost") << "plain" << fault("uploadComplete", K::Drop) << true;
    QTest::newRow("upload complete swallowed, line open") << "plain" << fault("uploadComplete", K::Hold) << true;
    QTest::newRow("upload complete lost at its frame")
        << "plain" << ScaleFault([](ScaleEmulator &e) { e.dropAtFrame(41); }) << true;
    QTest::newRow("upload complete answered after the time-out")
        << "plain" << ScaleFault([](ScaleEmulator &e) { e.delayCall(QStringLiteral("uploadComplete"), 2500, 1); })
        << true;
    QTest::newRow("answer to upload complete lost") << "plain" << fault("uploadComplete", K::DropAnswer) << true;
    QTest::newRow("scale switched off while the program stores")
        << "plain" << fault("yxscaleUploadSaleData", K::PowerOff) << true;
    QTest::newRow("NUVREL: upload complete lost") << "nuvrel" << fault("uploadComplete", K::Drop) << true;
    QTest::newRow("NUVREL: answer to upload complete lost")
        << "nuvrel" << fault("uploadComplete", K::DropAnswer) << true;
}

void E2eCommSalesOnce::faultAfterTheRecords() {
    QFETCH(QString, edition);
    QFETCH(ScaleFault, fault);
    QFETCH(bool, stored);
    const Edition ed = ::edition(edition);
    CommFixture::Options options;
    options.replyTimeoutMs = 1000; // a swallowed answer ends the call soon
    CommFixture fx;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    fx.config()->setCompanyID(ed.companyId);
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(ed.records);
    const quint16 port = fx.emulator().port();
    fault(fx.emulator());
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        const QStringList status = rec.eventsOf("status");
        if (stored) {
            // The truth: stored, the scale not told; no failure anywhere.
            QVERIFY2(status.contains(QStringLiteral("status:0:") + QString::fromLatin1(NotToldText).arg(ed.records.size())),
                     qPrintable(status.join('\n')));
            QVERIFY2(status.filter("status:1:").isEmpty(), qPrintable(status.join('\n')));
            for (const auto &r : rec.results())
                QVERIFY2(r.first >= 0, qPrintable(rec.events().join('\n')));
            QCOMPARE(storedSummary(), ed.once);
        } else {
            QVERIFY2(status.contains(NothingStoredText), qPrintable(status.join('\n')));
            QCOMPARE(storedSummary(), QStringLiteral("Sales 0 rows 0, SalesMaster 0 rows 0"));
        }
        QCOMPARE(integrity(), QStringLiteral("ok"));
    }
    if (fx.emulator().isPoweredOff())
        QVERIFY2(fx.emulator().start(fx.scaleAddress(), port), qPrintable(fx.emulator().lastError()));
    fx.emulator().clearFaults();

    // One clean upload: every record stored exactly once, none left on the scale.
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    CommSignalRecorder rec(&again);
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QVERIFY2(rec.eventsOf("status").filter("status:1:").isEmpty(), qPrintable(rec.events().join('\n')));
    QCOMPARE(storedSummary(), ed.once);
    QCOMPARE(integrity(), QStringLiteral("ok"));
    const QJsonObject st = fx.state();
    QCOMPARE(st.value("salesDelivered").toInt(), st.value("salesHeld").toInt());
}

void E2eCommSalesOnce::killedAfterTheCommit_data() {
    QTest::addColumn<QString>("edition");
    QTest::newRow("ordinary edition") << "plain";
    QTest::newRow("NUVREL edition") << "nuvrel";
}

void E2eCommSalesOnce::killedAfterTheCommit() {
    QFETCH(QString, edition);
    const Edition ed = ::edition(edition);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.config()->setCompanyID(ed.companyId);
    fx.config()->sync(); // the child reads the edition from the file
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(ed.records);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--upload-child"), fx.dir()});
    QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
    QByteArray out;
    while (!out.contains("committed\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    QVERIFY2(out.contains("committed\n"), out.constData());
    child.kill(); // SIGKILL in the last record's callback: stored, the scale never told
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    dropDefaultConnection();
    QVERIFY(initSalesDatabase().isOpen());
    QCOMPARE(integrity(), QStringLiteral("ok"));
    QCOMPARE(storedSummary(), ed.once);

    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(rec.results().value(3), qMakePair(0, 16));
    QCOMPARE(storedSummary(), ed.once);
    QCOMPARE(integrity(), QStringLiteral("ok"));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), ed.records.size());
}

void E2eCommSalesOnce::malformedStreamStoresNothing_data() {
    QTest::addColumn<ScaleEmulator::SalesStream>("stream");
    QTest::newRow("1,2,3,3 total 3") << ScaleEmulator::SalesStream::RepeatLast;
    QTest::newRow("1..5 total 3") << ScaleEmulator::SalesStream::PastTotal;
    QTest::newRow("1,3,2") << ScaleEmulator::SalesStream::OutOfOrder;
    QTest::newRow("1..3 then the reply failed") << ScaleEmulator::SalesStream::FailedReply;
    QTest::newRow("1, 2 of 3 then ok") << ScaleEmulator::SalesStream::Short;
}

void E2eCommSalesOnce::malformedStreamStoresNothing() {
    QFETCH(ScaleEmulator::SalesStream, stream);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(3)), qPrintable(fx.lastError()));
    fx.emulator().setSalesStream(stream);
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QVERIFY2(rec.events().contains(NothingStoredText), qPrintable(rec.events().join('\n')));
        QVERIFY(rec.results().contains(qMakePair(-1, 15)));
    }
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    QCOMPARE(integrity(), QStringLiteral("ok"));

    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 3));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 3);
}

void E2eCommSalesOnce::secondUploadOnOneScaleIsBusy() {
    // Two connections upload from one scale at once (two managers on one
    // program folder): the second is refused while the first is open.
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    YxCommucationProcess first, second;
    std::atomic<bool> secondDone{false};
    // The first upload waits after its first record until the scale has
    // been asked for the second upload.
    QObject::connect(
        fx.jobData(), &JobData::updateCurPackage, fx.jobData(),
        [&](qlonglong n) {
            if (n != 1 || QThread::currentThread() != &first)
                return;
            while (fx.emulator().callCount(QStringLiteral("yxscaleUploadSaleData")) < 2 && !secondDone)
                QThread::msleep(10);
        },
        Qt::DirectConnection);
    CommSignalRecorder rec(&second);
    first.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommUploadSales);
    first.resetFlags();
    first.start();
    QVERIFY(QTest::qWaitFor([&] { return fx.emulator().callCount(QStringLiteral("yxscaleUploadSaleData")) >= 1; },
                            30000));
    const bool secondEnded = CommFixture::runJob(second, CommUploadSales, fx.scaleAddress());
    secondDone = true;
    QVERIFY(secondEnded);
    QVERIFY(first.wait(60000));
    QVERIFY2(rec.events().contains(
                 "status:1:Upload Scale Data fail: The scale is busy with another upload; nothing was taken, try "
                 "again when it is done"),
             qPrintable(rec.events().join('\n')));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(integrity(), QStringLiteral("ok"));
}

void E2eCommSalesOnce::lockedDatabaseIsWaitedForOnce() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(3)), qPrintable(fx.lastError()));
    qint64 elapsed = 0;
    {
        // Another program holds the data base's write lock throughout.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(salesDatabasePath());
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QElapsedTimer t;
        t.start();
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        elapsed = t.elapsed();
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        holder.close();
        QVERIFY2(rec.events().contains("status:1:Upload Scale Data fail: the sales data base is held by another program; "
                                       "none of the 3 records was stored, they stay on the scale for the next upload"),
                 qPrintable(rec.events().join('\n')));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // One wait for the lock, as long as the busy time-out, not one per try.
    QVERIFY2(elapsed >= SalesDbBusyTimeoutMs && elapsed < SalesDbBusyTimeoutMs * 3 / 2,
             qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 3));
    QCOMPARE(integrity(), QStringLiteral("ok"));
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--upload-child") == 0)
        return runUploadChild(QString::fromLocal8Bit(argv[2]));
    E2eCommSalesOnce test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_comm_sales_once.moc"
