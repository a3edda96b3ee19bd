// Sales uploads (job 15) against the emulated scale store each record once:
// an upload is one transaction, the scale marks its records delivered only
// after the last record's callback committed them, and an upload that
// breaks off (line dropped, program killed, data base read-only) stores
// nothing and leaves the records on the scale for the next upload.
#include "fixture_comm.h"

#include "commcodes.h"
#include "jobdata.h"
#include "programdir.h"
#include "salesdatabase.h"
#include "scalelibrary.h"
#include "yxcommucationprocess.h"
#include "yxconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <cstdio>

namespace {

// n sales records, serial numbers first..first+n-1, each with its own price.
QJsonArray sales(int n, int first = 1) {
    QJsonArray out;
    for (int i = first; i < first + n; ++i)
        out.append(QJsonObject{{"LFCode", 100 + i},
                               {"PluName", QStringLiteral("Item %1").arg(i)},
                               {"SaleTime", "20260310081500"},
                               {"TotalPrice", 1.25 * i},
                               {"SerialNum", i}});
    return out;
}

void dropDefaultConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// The serial numbers of the stored rows (the ticket numbers of the ordinary
// edition), in row order: a record stored twice shows twice.
QList<int> storedSerials() {
    QList<int> out;
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    if (q.exec(QStringLiteral("select TickNo from Sales order by ID")))
        while (q.next())
            out << q.value(0).toInt();
    return out;
}

QList<int> range(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

// SQLite opens a file whose header asks for a newer writer (write version
// above 2) read-only, whoever runs the program (root ignores file modes).
bool setWriteVersion(const QString &path, char version) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
        return false;
    return f.write(&version, 1) == 1;
}

// The program's side of a killed upload: job 15 in the program directory
// given, one line per record taken ("record <n>"), run in a child process.
int runUploadChild(const QString &dir) {
    setProgramDir(dir);
    YxConfig config(dir + QStringLiteral("/SYSTEM.CFG"));
    g_Config = &config;
    JobData jobData;
    g_JobData = &jobData;
    QObject::connect(
        &jobData, &JobData::updateCurPackage, &jobData,
        [](qlonglong n) {
            std::printf("record %lld\n", n);
            std::fflush(stdout);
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
    void cancelAfterTheLastRecordStillMarksIt_data();
    void cancelAfterTheLastRecordStillMarksIt();
    void killedUploadLeavesSoundDatabase();
    void readOnlyDatabaseFailsTheJob();
    void modesOfTheLibrary();
};

void E2eCommSalesOnce::twoUploadsStoreEachRecordOnce() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(sales(4));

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

void E2eCommSalesOnce::droppedUploadStoresNothing() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(sales(8));
    // The line closes instead of the fifth record: four were taken.
    fx.emulator().dropAtFrame(5);
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QList<qlonglong> taken; // the records' progress, through the job data
        QObject::connect(
            fx.jobData(), &JobData::updateCurPackage, fx.jobData(), [&taken](qlonglong n) { taken << n; },
            Qt::DirectConnection);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QCOMPARE(taken, (QList<qlonglong>{1, 2, 3, 4}));
        QVERIFY(rec.events().contains("status:1:Upload Scale Data fail"));
        QCOMPARE(rec.results().value(3), qMakePair(-1, 16));
    }
    QCOMPARE(storedSerials(), QList<int>());
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);

    fx.emulator().clearFaults();
    YxCommucationProcess again;
    CommSignalRecorder rec(&again);
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(rec.results().value(3), qMakePair(0, 16));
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
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(sales(5));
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
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 5));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 5);
}

void E2eCommSalesOnce::killedUploadLeavesSoundDatabase() {
    CommFixture::Options options;
    options.replyTimeoutMs = 60000; // the child waits on the hung scale until it is killed
    CommFixture fx;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(sales(40));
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

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--upload-child") == 0)
        return runUploadChild(QString::fromLocal8Bit(argv[2]));
    E2eCommSalesOnce test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_comm_sales_once.moc"
