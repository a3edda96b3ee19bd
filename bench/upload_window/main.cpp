// A sales upload of N records (default 100000) with the window's path of the
// progress: the job data's per-record reports through the main window's
// progress relay to a label on the GUI thread, which a 1 ms timer watches.
// Printed beside their targets: the longest stop of the GUI thread (target
// at most 100 ms), the largest lag of the count shown behind the records
// taken (at most 200 ms), and the resident memory before, right after and a
// moment after the upload (back to its level). Then Cancel in each state of
// an upload with ReplyTimeoutMs=60000 and ConnectTimeoutMs=30000: the time
// from the Cancel to the job's end (target at most 2 s).
//
//   QT_QPA_PLATFORM=offscreen bench_upload_window [records]
#include "bench_comm.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "manager/progressrelay.h"
#include "sales/salesdatabase.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace {

qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

QJsonArray sales(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"LFCode", 1000 + i % 500},
                               {"PluName", QString("Item %1").arg(i % 500)},
                               {"UnitPrice", 12.5},
                               {"Weight", 0.5},
                               {"TotalPrice", 6.25},
                               {"SaleTime", "20240305140709"},
                               {"SerialNum", i}});
    return out;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 100000, fx, &count))
        return 1;
    fx.emulator().setSales(sales(count));
    if (!initSalesDatabase().isOpen()) {
        std::fprintf(stderr, "cannot open the data base\n");
        return 1;
    }

    // The window's path: the job data's reports, relayed to the GUI thread.
    ProgressRelay relay;
    QObject::connect(fx.jobData(), &JobData::updateTotalPackage, &relay, &ProgressRelay::setTotal,
                     Qt::DirectConnection);
    QObject::connect(fx.jobData(), &JobData::updateCurPackage, &relay, &ProgressRelay::setCurrent,
                     Qt::DirectConnection);
    QLabel label;
    label.resize(300, 40);
    label.show();
    std::atomic<qint64> shown{0};
    QObject::connect(&relay, &ProgressRelay::currentChanged, &label, [&](qlonglong n) {
        label.setText(QString::number(n));
        shown = n;
    });
    // When each record was taken (on the communication thread).
    std::vector<qint64> takenAt(size_t(count) + 2, 0);
    std::atomic<qint64> taken{0};
    QObject::connect(
        fx.jobData(), &JobData::updateCurPackage, &relay,
        [&](qlonglong n) {
            if (n >= 0 && n <= count)
                takenAt[size_t(n)] = nowUs();
            taken = n;
        },
        Qt::DirectConnection);

    const long rssBefore = residentKb();
    qint64 longestStopUs = 0, largestLagUs = 0, lastTick = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = nowUs();
        if (lastTick)
            longestStopUs = qMax(longestStopUs, now - lastTick);
        lastTick = now;
        const qint64 s = shown.load(), t = taken.load();
        if (s < t && s + 1 <= count && takenAt[size_t(s + 1)] > 0)
            largestLagUs = qMax(largestLagUs, now - takenAt[size_t(s + 1)]);
    });
    YxCommucationProcess process;
    bool ended = false;
    QObject::connect(&process, &QThread::finished, [&] { ended = true; });
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommUploadSales);
    process.resetFlags();
    watch.start();
    const qint64 start = nowUs();
    process.start();
    while (!ended || shown.load() != count)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 elapsed = nowUs() - start;
    watch.stop();
    process.wait();
    const long rssAfter = residentKb();
    closeThreadSalesDatabase();
    QTimer::singleShot(500, &app, &QApplication::quit);
    app.exec();
    const long rssLater = residentKb();
    std::printf("upload of %d records: %.2f s\n", count, elapsed / 1e6);
    std::printf("longest GUI-thread stop: %.1f ms (target <= 100 ms)\n", longestStopUs / 1e3);
    std::printf("largest lag of the count shown: %.1f ms (target <= 200 ms)\n", largestLagUs / 1e3);
    std::printf("resident memory: %ld kB before, %ld kB after, %ld kB 0.5 s later\n", rssBefore, rssAfter,
                rssLater);

    // Cancel in each state, with long time-outs.
    fx.setSystemValue(QStringLiteral("ScaleLibrary"), QStringLiteral("ConnectTimeoutMs"), 30000);
    using K = ScaleEmulator::FaultKind;
    struct State {
        const char *name;
        const char *cancelAt;
        std::function<void(ScaleEmulator &)> fault;
    };
    const State states[] = {
        {"connecting", "yxscaleConnect", [](ScaleEmulator &e) { e.injectFault("yxscaleConnect", 1, K::Hold); }},
        {"waiting for the reply", "yxscaleUploadSaleData",
         [](ScaleEmulator &e) { e.injectFault("yxscaleUploadSaleData", 1, K::Hold); }},
        {"records streaming", "record 20", [](ScaleEmulator &e) { e.holdAtFrame(21); }},
        {"upload complete held", "uploadComplete",
         [](ScaleEmulator &e) { e.injectFault("uploadComplete", 1, K::Hold); }},
        {"upload complete unanswered", "uploadComplete",
         [](ScaleEmulator &e) { e.injectFault("uploadComplete", 1, K::HoldAnswer); }},
        {"goodbye held", "yxscaleDisConnect",
         [](ScaleEmulator &e) { e.injectFault("yxscaleDisConnect", 1, K::Hold); }},
    };
    for (const State &st : states) {
        fx.emulator().clearFaults();
        fx.emulator().setSales(sales(40));
        st.fault(fx.emulator());
        std::atomic<qint64> cancelledAt{0};
        YxCommucationProcess job;
        auto cancel = [&] {
            if (cancelledAt.load() == 0) {
                cancelledAt = nowUs();
                job.cancelTransfer();
            }
        };
        fx.emulator().setCallHook([&](const QString &call, int) {
            if (call == QLatin1String(st.cancelAt))
                cancel();
        });
        QObject scope;
        QObject::connect(
            fx.jobData(), &JobData::updateCurPackage, &scope,
            [&](qlonglong n) {
                if (qstrcmp(st.cancelAt, "record 20") == 0 && n == 20)
                    cancel();
            },
            Qt::DirectConnection);
        CommFixture::runJob(job, CommUploadSales, fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, 120000);
        const qint64 end = nowUs();
        fx.emulator().setCallHook(nullptr);
        closeThreadSalesDatabase();
        std::printf("Cancel while %s: job ended %.0f ms after it (target <= 2000 ms)\n", st.name,
                    cancelledAt.load() ? (end - cancelledAt.load()) / 1e3 : -1.0);
    }
    return 0;
}
