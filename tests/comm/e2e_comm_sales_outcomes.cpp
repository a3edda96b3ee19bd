// What a sales upload (job 15) tells the user, and how it ends, against the
// emulated scale and its fault hooks: each outcome of the message table
// (stored and acknowledged, stored with the mark refused or unknown, nothing
// stored, the scale busy, the data base held or refusing) as the job says it
// and as the data base and the scale hold it; Cancel ending the job soon in
// every state with long time-outs set, every record stored once afterwards;
// a scale that frees an upload whose line went silent; the reason line
// naming the port that was dialled.
#include "fixture_sales.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "app/programdir.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The steady clock does not jump when the system time is set, so the difference of two readings is
// a true duration. The Cancel test takes both its start and its end from here.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A second line that opened a sales upload and stopped reading in the middle
// of it (a PC that lost power or its cable): the record callback blocks
// until release().
std::mutex g_stallMutex;
// The record callback receives no context pointer, so its state has to be global, and only one
// StalledUpload can be in use at a time. g_stallReleased is read and written under g_stallMutex
// once the thread runs; g_stalled is atomic because the test polls it without the lock.
std::condition_variable g_stallWake;
bool g_stallReleased = false;
std::atomic<bool> g_stalled{false};
// The flag is raised before the wait, so a test that sees it knows the upload is under way. The
// predicate lets the callback return at once when the release came first, and for records that
// arrive after it.
void YXSCALE_CALL stallingRecord(const char *, int, int) {
    g_stalled = true;
    std::unique_lock<std::mutex> lock(g_stallMutex);
    g_stallWake.wait(lock, [] { return g_stallReleased; });
}

// Runs an upload in a thread of its own, since the library call does not return while its callback
// is blocked. It keeps only a reference to the library, so the YxCommucationProcess that lends it
// must be declared earlier and thus be destroyed later.
class StalledUpload {
public:
    explicit StalledUpload(const ScaleLibrary &lib) : m_lib(lib) {
        // Both flags are reset before the thread starts. A release left over from an earlier data
        // row would otherwise let the callback straight through, and an old g_stalled would end
        // waitStalled() too early.
        g_stallReleased = false;
        g_stalled = false;
        // The thread starts in the constructor body, not in the initialiser list: m_handle and
        // m_result are declared after m_thread, and the lambda writes to them, so they must
        // already be initialised.
        m_thread = std::thread([this] {
            int h = 0;
            if (m_lib.yxscaleConnect("127.0.0.1", 0, &h) != 0)
                return;
            // Published before the blocking call, because finish() needs the handle from the test
            // thread while the upload is still stuck. If the connect failed it stays 0 and
            // finish() skips the break.
            m_handle = h;
            m_result = m_lib.yxscaleUploadSaleData(h, 1, stallingRecord);
            m_lib.yxscaleDisConnect(h);
        });
    }
    // The release must come before the join, or a test that failed early would wait for ever on a
    // thread blocked in the callback. After finish() the thread is no longer joinable and this
    // does nothing more.
    ~StalledUpload() {
        release();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool waitStalled() { return QTest::qWaitFor([] { return g_stalled.load(); }, 20000); }
    void release() {
        {
            // The flag changes under the mutex, so the change cannot fall between the callback's
            // check of the predicate and its going to sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(g_stallMutex);
            g_stallReleased = true;
        }
        g_stallWake.notify_all();
    }
    // Wakes the line up (abandon: its upload broken off at once, so it marks
    // nothing) and returns what its upload call answered.
    int finish(bool abandon = false) {
        // The break is set while the callback is still blocked, so it is already in force when the
        // upload goes on. After the release the upload might run to its end first.
        if (abandon && m_handle.load() != 0)
            m_lib.yxscaleSetTransBreak(m_handle.load());
        release();
        if (m_thread.joinable())
            m_thread.join();
        // m_result needs no atomic: it is written by the thread and read here after the join,
        // which orders the two.
        return m_result;
    }

private:
    const ScaleLibrary &m_lib;
    std::thread m_thread;
    std::atomic<int> m_handle{0};
    // Starts as a value other than 0, so a connect that failed is not read as a successful upload.
    int m_result = 1;
};

using ScaleFault = std::function<void(ScaleEmulator &)>;

} // namespace

// Lets QtTest carry a std::function in a data column. The macro must stand at global scope, after
// the anonymous namespace has closed.
Q_DECLARE_METATYPE(ScaleFault)

class E2eCommSalesOutcomes : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each data row as well, so no data base connection of one row is
    // carried over into the next, which builds a new fixture.
    void cleanup() {
        closeThreadSalesDatabase();
        dropDefaultConnection();
    }

    // QtTest pairs a test with its rows by name: the slot with the suffix _data runs first, then
    // the test runs once per row. Renaming one means renaming the other.
    void eachOutcomeIsToldAsItIs_data();
    void eachOutcomeIsToldAsItIs();
    void cancelEndsTheJobInEveryState_data();
    void cancelEndsTheJobInEveryState();
    void stalledUploadIsFreedAfterTheIdleTime();
    void reasonNamesThePortDialled_data();
    void reasonNamesThePortDialled();
    void busyIsAnAnswerOfTheSalesUploadAlone_data();
    void busyIsAnAnswerOfTheSalesUploadAlone();
};

void E2eCommSalesOutcomes::busyIsAnAnswerOfTheSalesUploadAlone_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("result");
    // The same Busy fault is injected into each call. Only the sales upload may report it as busy;
    // the others must turn it into the general failure code.
    QTest::newRow("sales upload") << "yxscaleUploadSaleData" << int(YXSCALE_ERR_BUSY);
    QTest::newRow("PLU upload") << "yxscaleUploadPluData" << int(YXSCALE_ERR_FAILED);
    QTest::newRow("scale type") << "yxscaleGetScaleType" << int(YXSCALE_ERR_FAILED);
    QTest::newRow("firmware version") << "yxscaleUploadFirmwareVersion" << int(YXSCALE_ERR_FAILED);
    QTest::newRow("PLU download") << "yxscaleDownLoadPLU" << int(YXSCALE_ERR_FAILED);
}

static void YXSCALE_CALL ignoreRecord(const char *, int, int) {}

void E2eCommSalesOutcomes::busyIsAnAnswerOfTheSalesUploadAlone() {
    QFETCH(QString, call);
    QFETCH(int, result);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().injectFault(call, 0, ScaleEmulator::FaultKind::Busy);
    YxCommucationProcess process;
    const ScaleLibrary &lib = process.lib();
    int h = 0;
    QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
    char buffer[300] = {};
    int r = 0;
    // The last branch takes whatever name is left, so a new row needs a branch of its own, or it
    // would run the PLU download while the fault waits on another call.
    if (call == QLatin1String("yxscaleUploadSaleData"))
        r = lib.yxscaleUploadSaleData(h, 1, ignoreRecord);
    else if (call == QLatin1String("yxscaleUploadPluData"))
        r = lib.yxscaleUploadPluData(h, ignoreRecord);
    else if (call == QLatin1String("yxscaleGetScaleType"))
        r = lib.yxscaleGetScaleType(h, buffer, int(sizeof buffer));
    else if (call == QLatin1String("yxscaleUploadFirmwareVersion"))
        r = lib.yxscaleUploadFirmwareVersion(h, buffer);
    else
        r = lib.yxscaleDownLoadPLU(h, R"([{"LFCode": 5}])", 0);
    QCOMPARE(r, result);
    // The fault belongs to the named call alone: the line must still be usable enough to say
    // goodbye properly.
    QCOMPARE(lib.yxscaleDisConnect(h), 0);
}

// The trouble comes from two sides: "fault" acts on the emulator, while "setUp" names trouble
// outside it (a second line, a lock, a read-only file) that the test must build and take down
// itself.
void E2eCommSalesOutcomes::eachOutcomeIsToldAsItIs_data() {
    QTest::addColumn<QString>("setUp");    // what goes wrong (see the test)
    QTest::addColumn<ScaleFault>("fault");
    QTest::addColumn<QString>("status");   // "<0|1>:<text>" the job says (empty: only "Finish")
    QTest::addColumn<bool>("stepFailed");  // the sales step ends failed
    QTest::addColumn<int>("stored");       // rows in the data base afterwards
    QTest::addColumn<int>("delivered");    // records the scale marked delivered
    QTest::addColumn<QString>("reason");   // the reason line (empty: none)
    using K = ScaleEmulator::FaultKind;
    // The return type is spelled out because QtTest checks a value's type against its column, and
    // a bare lambda is not a ScaleFault. Capturing the plain pointer is enough, as the callers
    // pass string literals.
    auto fault = [](const char *call, K kind) -> ScaleFault {
        return [call, kind](ScaleEmulator &e) { e.injectFault(QLatin1String(call), 1, kind); };
    };
    const ScaleFault none = [](ScaleEmulator &) {};
    const QString nothing = QStringLiteral(
        "1:Upload Scale Data fail: nothing was stored; the records stay on the scale for the next upload");
    QTest::newRow("stored and acknowledged") << "" << none << "" << false << 40 << 40 << "";
    QTest::newRow("stored and acknowledged, the scale off before the goodbye")
        << "" << fault("uploadComplete", K::PowerOff) << "" << false << 40 << 40 << "";
    QTest::newRow("stored, the scale refused to mark")
        << "" << fault("uploadComplete", K::Refuse)
        << "0:40 records stored; the scale did not mark them delivered, it will send them again and they will not "
           "be stored twice"
        << false << 40 << 0 << "";
    // Compare with the refusal above: there 40 are stored and 0 marked, here 40 and 40. The job
    // cannot see the second figure when the answer is lost, so its text must leave the question
    // open.
    QTest::newRow("stored, the answer to upload complete lost")
        << "" << fault("uploadComplete", K::DropAnswer)
        << "0:40 records stored; the scale's answer to \"upload complete\" did not come, so whether it marked them "
           "delivered is not known: records it sends again will not be stored twice"
        << false << 40 << 40 << "";
    // The break comes at frame 21 of an upload of 40 records, and still 0 rows are expected: the
    // part that arrived is not stored.
    QTest::newRow("nothing stored: the line broke")
        << "" << ScaleFault([](ScaleEmulator &e) { e.dropAtFrame(21); }) << nothing << true << 0 << 0
        << "the connection to the scale broke off";
    QTest::newRow("nothing stored: the stream ended before its total")
        << "" << ScaleFault([](ScaleEmulator &e) { e.setSalesStream(ScaleEmulator::SalesStream::Short); }) << nothing
        << true << 0 << 0 << "";
    QTest::newRow("the scale busy with another line's upload")
        << "busy" << none
        << "1:Upload Scale Data fail: The scale is busy with another upload; nothing was taken, try again when it is "
           "done"
        << true << 0 << 0 << "the scale is busy with another upload";
    QTest::newRow("the data base held by another program")
        << "held" << none
        << "1:Upload Scale Data fail: the sales data base is held by another program; none of the 40 records was "
           "stored, they stay on the scale for the next upload"
        << true << 0 << 0 << "";
    QTest::newRow("the data base refuses the records")
        << "readonly" << none
        << "1:Upload Scale Data fail: the sales data base did not take the 40 records; nothing was stored, they "
           "stay on the scale for the next upload"
        << true << 0 << 0 << "";
}

// Each row prepares 40 records, builds its trouble, runs the job, takes the trouble down, and only
// then compares what was told with the rows stored and the records marked. A clean upload at the
// end proves that nothing was lost or doubled.
void E2eCommSalesOutcomes::eachOutcomeIsToldAsItIs() {
    QFETCH(QString, setUp);
    QFETCH(ScaleFault, fault);
    QFETCH(QString, status);
    QFETCH(bool, stepFailed);
    QFETCH(int, stored);
    QFETCH(int, delivered);
    QFETCH(QString, reason);
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    fault(fx.emulator());
    if (setUp == QLatin1String("readonly")) {
        {
            // The file leaves WAL mode and the connection is closed before the header is changed.
            // SQLite opens a file with a write version above those it knows (1 for a rollback
            // journal, 2 for WAL) as read-only, so 3 makes writes fail. The inner block destroys
            // the query before its connection is dropped.
            QSqlQuery q(QSqlDatabase::database());
            QVERIFY(q.exec("pragma journal_mode=DELETE"));
        }
        dropDefaultConnection();
        QVERIFY(setWriteVersion(salesDatabasePath(), 3));
    }
    QSqlDatabase holder;
    if (setUp == QLatin1String("held")) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(salesDatabasePath());
        QVERIFY(holder.open());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing any row, so the
        // job's own write meets a locked data base.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    YxCommucationProcess lineHolder;
    std::unique_ptr<StalledUpload> other;
    if (setUp == QLatin1String("busy")) {
        other = std::make_unique<StalledUpload>(lineHolder.lib());
        // The job may start only when the other line is inside its upload; otherwise the job could
        // come first and be served.
        QVERIFY(other->waitStalled());
    }
    QStringList statusEvents, reasons;
    QList<QPair<int, int>> results;
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        // A direct connection runs the lambda in the emitting thread during the emit, so no reason
        // line is left in an event queue when the job has ended.
        QObject::connect(&process, &YxCommucationProcess::updateReason, &process,
                         [&reasons](const QString &r) { reasons << r; }, Qt::DirectConnection);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        statusEvents = rec.eventsOf("status");
        results = rec.results();
    }
    // The whole list is compared, so the reason must come exactly once.
    if (!reason.isEmpty())
        QCOMPARE(reasons, QStringList{reason});
    if (holder.isOpen()) {
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    // The handle has to be let go before the connection is removed by name, or Qt warns that it is
    // still in use. In rows that never opened a holder both lines have no effect.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    if (other)
        other->finish(true);
    closeThreadSalesDatabase();
    if (setUp == QLatin1String("readonly")) {
        dropDefaultConnection();
        // Back to 1, which fits the rollback journal chosen above, so that the clean upload below
        // can write again.
        QVERIFY(setWriteVersion(salesDatabasePath(), 1));
    }

    const QString all = statusEvents.join('\n');
    if (status.isEmpty()) {
        QVERIFY2(statusEvents.contains("status:0:Finish"), qPrintable(all));
    } else {
        QVERIFY2(statusEvents.contains(QStringLiteral("status:") + status), qPrintable(all));
        // Only a failure is held to a single line: for "1:Upload Scale Data fail..." left(2) is
        // "1:", and exactly one such event may exist. For a "0:" text both sides are the same
        // count, so other progress lines are allowed.
        QCOMPARE(statusEvents.filter(QStringLiteral("status:") + status.left(2)).size(),
                 status.startsWith('1') ? 1 : statusEvents.filter("status:0:").size());
    }
    // A success shows no failure anywhere (no "Data Send Fail" for a goodbye).
    if (!stepFailed) {
        QVERIFY2(statusEvents.filter("status:1:").isEmpty(), qPrintable(all));
        for (const auto &r : results)
            QVERIFY2(r.first >= 0, qPrintable(all));
    } else {
        // The pair is the result and the job number: -1 for failed, 15 for the sales upload.
        QVERIFY(results.contains(qMakePair(-1, 15)));
        QVERIFY2(!statusEvents.contains("status:0:Finish"), qPrintable(all));
    }
    QCOMPARE(storedSerials().size(), stored);
    QCOMPARE(fx.state().value("salesDelivered").toInt(), delivered);

    // Whatever was told, one clean upload leaves every record stored once.
    if (fx.emulator().isPoweredOff())
        QVERIFY(fx.emulator().start(fx.scaleAddress(), fx.emulator().port()));
    // Faults go first, then the wait: an upload broken off in this row may still occupy the scale,
    // and the next job would be told that it is busy.
    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    // In the row where the scale refused to mark, 40 rows are already stored and the 40 records
    // are sent again; the list must still be 1 to 40 with no serial twice.
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
}

// storedBefore shows where the job commits: the rows are written before "upload complete" is sent.
// A Cancel up to the stream leaves 0 rows, one from "upload complete" onwards leaves 40.
void E2eCommSalesOutcomes::cancelEndsTheJobInEveryState_data() {
    QTest::addColumn<QString>("cancelAt"); // the call at whose arrival Cancel is pressed; "record 20" in the stream
    QTest::addColumn<ScaleFault>("fault");
    QTest::addColumn<int>("storedBefore"); // rows stored by the cancelled job
    using K = ScaleEmulator::FaultKind;
    auto fault = [](const char *call, K kind) -> ScaleFault {
        return [call, kind](ScaleEmulator &e) { e.injectFault(QLatin1String(call), 1, kind); };
    };
    QTest::newRow("connecting, no greeting") << "yxscaleConnect" << fault("yxscaleConnect", K::Hold) << 0;
    QTest::newRow("waiting for the reply") << "yxscaleUploadSaleData" << fault("yxscaleUploadSaleData", K::Hold)
                                           << 0;
    // 30 s lies below the reply time-out of 60 s and far above the 10 s allowed after Cancel, so
    // neither the time-out nor the late reply can end the job in time.
    QTest::newRow("reply coming after 30 s")
        << "yxscaleUploadSaleData"
        << ScaleFault([](ScaleEmulator &e) { e.delayCall(QStringLiteral("yxscaleUploadSaleData"), 30000, 1); }) << 0;
    QTest::newRow("records streaming, the scale silent from record 20")
        << "record 20" << ScaleFault([](ScaleEmulator &e) { e.holdAtFrame(21); }) << 0;
    QTest::newRow("upload complete held") << "uploadComplete" << fault("uploadComplete", K::Hold) << 40;
    QTest::newRow("upload complete unanswered") << "uploadComplete" << fault("uploadComplete", K::HoldAnswer) << 40;
    QTest::newRow("goodbye held") << "yxscaleDisConnect" << fault("yxscaleDisConnect", K::Hold) << 40;
}

void E2eCommSalesOutcomes::cancelEndsTheJobInEveryState() {
    QFETCH(QString, cancelAt);
    QFETCH(ScaleFault, fault);
    QFETCH(int, storedBefore);
    CommFixture::Options options;
    // With 60 s for a reply and 30 s for a connect, a job that merely ran into a time-out would
    // miss the 10 s limit checked below; only a Cancel that works can pass.
    options.replyTimeoutMs = 60000;
    CommFixture fx;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    fx.setSystemValue(QStringLiteral("ScaleLibrary"), QStringLiteral("ConnectTimeoutMs"), 30000);
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(sales(40));
    fault(fx.emulator());

    // 0 means that Cancel was not pressed yet. It is atomic because the hooks that press it may
    // run in another thread than the one that reads it.
    std::atomic<qint64> cancelledAt{0};
    qint64 ended = 0;
    {
        YxCommucationProcess process;
        auto cancel = [&] {
            // Only the first press counts, so a repeated call does not move the start. The time is
            // taken before cancelTransfer(), so whatever that call itself takes is measured too.
            if (cancelledAt.load() == 0) {
                cancelledAt = nowMs();
                process.cancelTransfer();
            }
        };
        fx.emulator().setCallHook([&](const QString &call, int) {
            if (call == cancelAt)
                cancel();
        });
        // The job data belongs to the fixture and outlives this block. With scope as context the
        // connection ends here, before the lambda's references to cancel and process become
        // invalid.
        QObject scope;
        QObject::connect(
            fx.jobData(), &JobData::updateCurPackage, &scope,
            [&](qlonglong n) {
                // The emulator stops at frame 21, so the count reaches 20 and then stands still:
                // Cancel meets a job waiting in the middle of the stream.
                if (cancelAt == QLatin1String("record 20") && n == 20)
                    cancel();
            },
            Qt::DirectConnection);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress(), QStringLiteral("0"), CommTcpIp,
                                    120000));
        ended = nowMs();
        // The hook refers to locals of this block, so it must be gone before they are, as the
        // emulator is used again below.
        fx.emulator().setCallHook(nullptr);
    }
    QVERIFY2(cancelledAt.load() > 0, "Cancel was never pressed");
    // Long before any time-out (the benchmark prints the real figure).
    QVERIFY2(ended - cancelledAt.load() < 10000, qPrintable(QStringLiteral("%1 ms").arg(ended - cancelledAt.load())));
    closeThreadSalesDatabase();
    QCOMPARE(storedSerials().size(), storedBefore);

    // What was stored stays stored once; the rest comes with the next upload.
    fx.emulator().clearFaults();
    QVERIFY(fx.waitSalesUploadFree());
    YxCommucationProcess again;
    QVERIFY(CommFixture::runJob(again, CommUploadSales, fx.scaleAddress()));
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
}

void E2eCommSalesOutcomes::stalledUploadIsFreedAfterTheIdleTime() {
    CommFixture fx;
    QVERIFY2(setUpSalesUpload(fx, sales(40)), qPrintable(fx.lastError()));
    YxCommucationProcess lineHolder;
    StalledUpload stalled(lineHolder.lib());
    QVERIFY(stalled.waitStalled());
    // While the stalled line may still be alive, another line is busy.
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        // Exactly one line may speak of "busy": the refusal is told once.
        QVERIFY2(rec.eventsOf("status").filter("busy").size() == 1, qPrintable(rec.events().join('\n')));
    }
    QCOMPARE(storedSerials(), QList<int>());
    // Past the idle time the scale has given the silent line up: a restarted
    // manager is served.
    fx.emulator().setSalesUploadIdleMs(50);
    // The idle limit is lowered to 50 ms only after the busy check, since the stalled line would
    // otherwise already be given up there. Waiting 100 ms then puts it clearly past the limit.
    QTest::qWait(100);
    {
        YxCommucationProcess process;
        CommSignalRecorder rec(&process);
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
        QVERIFY2(rec.eventsOf("status").contains("status:0:Finish"), qPrintable(rec.events().join('\n')));
    }
    QCOMPARE(storedSerials(), range(1, 40));
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    // The silent line wakes up: its word marks nothing more.
    QVERIFY(stalled.finish() != 0);
    // The late line was woken without a break, so it went on by itself and got an error. The count
    // of completes stays 1, the one of the upload that was served in between.
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 40);
    QCOMPARE(fx.state().value("salesCompletes").toInt(), 1);
}

void E2eCommSalesOutcomes::reasonNamesThePortDialled_data() {
    QTest::addColumn<bool>("portInAddress");
    QTest::newRow("the settings' port") << false;
    QTest::newRow("a port written with the address") << true;
}

void E2eCommSalesOutcomes::reasonNamesThePortDialled() {
    QFETCH(bool, portInAddress);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const int settingsPort = fx.emulator().port();
    // The port in the address must differ from the settings' port, or the test could not tell
    // which one the reason names. 50000 gives 50001, while 65535 gives 65534 to stay within the
    // valid range.
    const int dialled = portInAddress ? (settingsPort == 65535 ? settingsPort - 1 : settingsPort + 1) : settingsPort;
    const QString address = portInAddress ? QStringLiteral("%1:%2").arg(fx.deadAddress()).arg(dialled)
                                          : fx.deadAddress();
    YxCommucationProcess process;
    QStringList reasons;
    QObject::connect(&process, &YxCommucationProcess::updateReason, &process,
                     [&reasons](const QString &r) { reasons << r; }, Qt::DirectConnection);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, address));
    // One failed dial gives one reason line, not one for each step that fails after it.
    QCOMPARE(reasons.size(), 1);
    // The comparison stops before the waiting time, so the test does not depend on the length of
    // the time-out.
    QVERIFY2(reasons.first().startsWith(QStringLiteral("no answer from %1 port %2 within ").arg(fx.deadAddress()).arg(dialled)),
             qPrintable(reasons.first()));
}

// Supplies a main() with a QCoreApplication, so the tests have an event loop but need no display.
// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(E2eCommSalesOutcomes)
#include "e2e_comm_sales_outcomes.moc"
