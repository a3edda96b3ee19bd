// PLU download throughput: job 5 (clear, then PLUs in batches of four) of N
// PLUs to the emulated scale, beside two anchors in the same run:
// - the honest one: the very requests the job sent, sent again to the same
//   emulator by a minimal client (bench_comm.h), so the scale's own work is
//   on both sides and the ratio is what the job adds. Target: at most 1.20.
// - the floor: the same message sizes over a bare loopback connection with
//   no scale behind it (kept for comparison with earlier figures).
// The requests are taken by a first, untimed run (the traffic log that
// takes them would otherwise weigh on the job's side alone); then runs
// alternate job and anchor; min / median / max of the ratios. Also the
// job's share of the process's CPU time (the rest is the emulated scale's),
// and the peak memory during the jobs.
//
//   bench_plu_download          the ladder 1000, 10000, 100000 (linear:
//                               100k within 12x of 10k)
//   bench_plu_download plus [runs]
#include "bench_comm.h"
#include "bench_growth.h"
#include "bench_spread.h"

#include "comm/commcodes.h"
#include "manager/jobdata.h"
#include "manager/tplu.h"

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
    if (argc < 2)
        return runGrowthLadder(app.applicationFilePath(), {1000, 10000, 100000});
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 10000, fx, &count))
        return 1;
    const int runs = benchRuns(argc, argv, 5);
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

    Spread job, anchor, ratio, share, bareRatio;
    // The job's requests, taken once by an untimed run with the scale's
    // traffic log on: the log copies every request, work the scale does
    // not do for the anchor, so the timed runs go without it.
    fx.emulator().setTrafficLog(true);
    if (timeCommBenchJob(fx, CommDownloadPlu, "download") < 0)
        return 1;
    const QVector<QPair<int, int>> traffic = fx.emulator().traffic();
    const QVector<QByteArray> requests = fx.emulator().trafficRequests();
    fx.emulator().setTrafficLog(false);
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        resetPeakMemory();
        const double c0 = processCpuMs();
        const double t = timeCommBenchJob(fx, CommDownloadPlu, "download");
        if (t < 0)
            return 1;
        const double jobCpu = processCpuMs() - c0;
        peak = std::max(peak, peakMemoryMiB());

        double clientCpu = 0;
        const double a0 = processCpuMs();
        const double a = replayRequestsMs(fx.emulator().port(), requests, &clientCpu);
        if (a <= 0) {
            std::fprintf(stderr, "the minimal client's exchange failed\n");
            return 1;
        }
        // What the scale spent on the same requests, taken from the anchor.
        const double scaleCpu = processCpuMs() - a0 - clientCpu;
        const double bare = bareLoopbackMs(traffic);
        job.add(t);
        anchor.add(a);
        ratio.add(t / a);
        share.add(100.0 * std::max(0.0, jobCpu - scaleCpu) / jobCpu);
        if (bare > 0)
            bareRatio.add(t / bare);
    }
    const int onScale = fx.state().value("plus").toObject().size();
    qint64 out = 0, back = 0;
    for (const auto &t : traffic) {
        out += t.first;
        back += t.second;
    }
    std::printf("PLU download (job 5, batches of 4): %d of %d PLUs on the scale; %d requests, %lld bytes out, %lld "
                "back; %d runs\n",
                onScale, count, int(requests.size()), out, back, runs);
    std::printf("job ms            min %8.1f  median %8.1f  max %8.1f\n", job.min(), job.median(), job.max());
    std::printf("anchor ms         min %8.1f  median %8.1f  max %8.1f  (same requests, same emulator, minimal "
                "client)\n",
                anchor.min(), anchor.median(), anchor.max());
    std::printf("job / anchor      min %8.2f  median %8.2f  max %8.2f  (target <= 1.20)\n", ratio.min(),
                ratio.median(), ratio.max());
    if (!bareRatio.v.isEmpty())
        std::printf("job / bare loop   min %8.2f  median %8.2f  max %8.2f  (no scale behind the socket: the old "
                    "floor)\n",
                    bareRatio.min(), bareRatio.median(), bareRatio.max());
    std::printf("job's share of the process CPU (the rest is the scale's): min %.0f%%  median %.0f%%  max %.0f%%\n",
                share.min(), share.median(), share.max());
    std::printf("peak memory during the jobs: %.0f MiB\n", peak);
    std::printf("%sPLU download %7d PLUs: job %8.1f ms (median), anchor %8.1f ms, ratio %.2f, peak %.0f MiB\n",
                GrowthMark, count, job.median(), anchor.median(), ratio.median(), peak);
    return onScale == count ? 0 : 1;
}
