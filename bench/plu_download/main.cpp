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
#include <ctime>

namespace {
// CPU time of the whole process (every thread) in ms: on a busy machine the
// wall-clock times wait for CPUs, while this counts only the work done.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
} // namespace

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
    double ms = -1, cpu = -1;
    QVector<QPair<int, int>> traffic;
    for (int run = 0; run < Runs; ++run) {
        fx.emulator().setTrafficLog(true);
        const double c0 = processCpuMs();
        const double t = timeCommBenchJob(fx, CommDownloadPlu, "download");
        if (t < 0)
            return 1;
        const double c = processCpuMs() - c0;
        cpu = cpu < 0 ? c : std::min(cpu, c);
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
    double bare = -1, bareCpu = -1;
    for (int run = 0; run < Runs; ++run) {
        const double c0 = processCpuMs();
        const double t = bareLoopbackMs(traffic);
        if (t <= 0) {
            std::fprintf(stderr, "the bare loopback exchange failed\n");
            return 1;
        }
        const double c = processCpuMs() - c0;
        bareCpu = bareCpu < 0 ? c : std::min(bareCpu, c);
        bare = bare < 0 ? t : std::min(bare, t);
    }
    std::printf("PLU download (job 5, batches of 4): %d of %d PLUs on the scale in %.0f ms = %.0f PLUs/s\n", onScale,
                count, ms, onScale / (ms / 1000.0));
    std::printf("bare loopback exchange of the same %d messages (%lld bytes out, %lld back): %.0f ms = %.0f PLUs/s\n",
                traffic.size(), out, back, bare, onScale / (bare / 1000.0));
    std::printf("job time / bare loopback time: %.2f (target: at most 1.80; best of %d runs each)\n", ms / bare, Runs);
    // The same comparison in CPU time (all threads, the scale's included),
    // which a busy machine disturbs far less than the wall clock.
    std::printf("CPU time, job %.0f ms / bare loopback %.0f ms: %.2f\n", cpu, bareCpu, cpu / bareCpu);
    return 0;
}
