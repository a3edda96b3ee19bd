// PLU download throughput: job 5 (clear, then PLUs in batches of four) of N
// PLUs (default 10000) to the emulated scale, beside its anchor: the same
// messages over a bare loopback connection in the same run.
//
//   bench_plu_download [plus]
#include "bench_comm.h"

#include "commcodes.h"
#include "jobdata.h"
#include "tplu.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 10000, fx, &count))
        return 1;
    TPluList plus;
    plus.reserve(count);
    for (int i = 0; i < count; ++i) {
        TPLU p;
        p.setLFCode(i + 1);
        p.setPluName(QByteArray("Bench item ") + QByteArray::number(i + 1));
        p.setCode(QByteArray::number(100000 + i));
        p.setUnitPrice(100 + i % 1000);
        p.setWeightUnit(4);
        p.setShelfDays(5);
        plus.append(p);
    }
    fx.jobData()->setPluRecords(plus);

    // Best of three runs of each, so that a busy machine shows less.
    constexpr int Runs = 3;
    double ms = -1;
    QVector<QPair<int, int>> traffic;
    for (int run = 0; run < Runs; ++run) {
        fx.emulator().setTrafficLog(true);
        const double t = timeCommBenchJob(fx, CommDownloadPlu, "download");
        if (t < 0)
            return 1;
        if (ms < 0 || t < ms) {
            ms = t;
            traffic = fx.emulator().traffic();
        }
    }
    const int onScale = fx.state().value("plus").toObject().size();
    qint64 out = 0, back = 0;
    for (const auto &t : traffic) {
        out += t.first;
        back += t.second;
    }
    double bare = -1;
    for (int run = 0; run < Runs; ++run) {
        const double t = bareLoopbackMs(traffic);
        if (t <= 0) {
            std::fprintf(stderr, "the bare loopback exchange failed\n");
            return 1;
        }
        bare = bare < 0 ? t : std::min(bare, t);
    }
    std::printf("PLU download (job 5, batches of 4): %d of %d PLUs on the scale in %.0f ms = %.0f PLUs/s\n", onScale,
                count, ms, onScale / (ms / 1000.0));
    std::printf("bare loopback exchange of the same %d messages (%lld bytes out, %lld back): %.0f ms = %.0f PLUs/s\n",
                traffic.size(), out, back, bare, onScale / (bare / 1000.0));
    std::printf("job time / bare loopback time: %.2f (target: at most 2.00; best of %d runs each)\n", ms / bare, Runs);
    return 0;
}
