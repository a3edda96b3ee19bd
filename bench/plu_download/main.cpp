// PLU download throughput: job 5 (clear, then PLUs in batches of four) of N
// PLUs to the emulated scale, beside two anchors in the same run:
// - the honest one: the very requests the job sent, sent again to the same
//   emulator by a minimal client (bench_comm.h), so the scale's own work is
//   on both sides and the ratio is what the job adds. Target: at most 1.20.
// - the floor: the same message sizes over a bare loopback connection with
//   no scale behind it (kept for comparison with earlier figures).
// The requests are taken by a first, untimed run (the traffic log that
// takes them would otherwise weigh on the job's side alone); two more
// untimed pairs follow, then runs alternate job and anchor; min / median /
// max of the ratios. Also the job's share of the process's CPU time (the
// rest is the emulated scale's), the page faults of each side and the peak
// memory during the jobs.
//
// Why a process ran at one speed or another: the emulated scale stores each
// download afresh on a thread of its own connection, and the C library gave
// the memory of the last one back to the system when it was cleared; which
// run then paid some 2,900 page faults for 10,000 PLUs (three to four times
// its time on this machine) depended on which heap the new connection's
// thread took. The bench keeps freed memory in the process, so every run
// finds the scale's memory as a long-running scale has it; the faults of
// each side are printed, so a job that starts faulting still shows.
//
// And the threads' placement: job, anchor and scale each talk to the scale's
// thread of their connection, request by request, and whether the two
// threads of a pair share a CPU or wake each other across CPUs (which costs
// some 30% more per request on this machine, more under load) is the
// scheduler's choice, made afresh for every connection. So each process
// keeps all its threads on the one CPU it started on: job and anchor then
// run on the same footing, and the ratio is the work the job adds, not the
// luck of its placement. VKT_BENCH_SPREAD=1 leaves the placement to the
// scheduler, to see that luck.
//
//   bench_plu_download                  the ladder 1000, 10000, 100000, each
//                                       size in three fresh processes
//                                       (linear: the job's growth from 10k
//                                       to 100k within 1.1x of its anchor's)
//   bench_plu_download plus [runs]      one process
//   bench_plu_download plus runs procs  that many fresh processes, each
//                                       one's median ratio (target: every
//                                       process at most 1.20)
#include "bench_comm.h"
#include "bench_growth.h"
#include "bench_spread.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "jobs/tplu.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

namespace {
// CPU time of the whole process (every thread) in ms: on a busy machine the
// wall-clock times wait for CPUs, while this counts only the work done.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Page faults of the whole process so far (the scale's and the job's).
long processFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Keeps the process's threads, the ones to come included, on the CPU this
// one runs on (see the top of the file); gives that CPU, or -1 when the
// placement is left to the scheduler.
int keepToOneCpu() {
    if (qEnvironmentVariableIntValue("VKT_BENCH_SPREAD") == 1)
        return -1;
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return cpu >= 0 && sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

// The "growth" line's fields of one process's output: its job and anchor
// medians and their ratio; false when the run printed none.
bool growthFigures(const QByteArray &out, double *job, double *anchor, double *ratio) {
    for (const QByteArray &line : out.split('\n')) {
        if (!line.startsWith(GrowthMark))
            continue;
        // "... job <ms> ms (median), anchor <ms> ms, ratio <r>, peak ..."
        const QList<QByteArray> w = line.simplified().split(' ');
        const int j = w.indexOf("job"), a = w.indexOf("anchor"), r = w.indexOf("ratio");
        if (j < 0 || a < 0 || r < 0)
            return false;
        *job = w.value(j + 1).toDouble();
        *anchor = w.value(a + 1).toDouble();
        *ratio = w.value(r + 1).replace(',', "").toDouble();
        return true;
    }
    return false;
}

// Runs the bench at size plus in procs fresh processes, one after the other,
// and prints each one's medians and the spread over them. False when a run
// failed or one process's median ratio is over the target.
bool runProcesses(const QString &program, int plus, int runs, int procs, double *jobMedian,
                  double *anchorMedian) {
    Spread job, anchor, ratio;
    bool ok = true;
    for (int i = 0; i < procs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {QString::number(plus), QString::number(runs)});
        double j = 0, a = 0, r = 0;
        const bool ended =
            p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QByteArray out = p.readAllStandardOutput();
        if (!ended || !growthFigures(out, &j, &a, &r)) {
            std::printf("process %d at %d PLUs failed\n", i + 1, plus);
            ok = false;
            continue;
        }
        QByteArray faults, place = "placed by the scheduler";
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("page faults"))
                faults = line.mid(line.indexOf(')') + 2);
            const int on = line.indexOf("on CPU ");
            if (on >= 0)
                place = line.mid(on);
        }
        std::printf(
            "process %d, %7d PLUs: job %8.1f ms, anchor %8.1f ms, ratio %.2f (medians of %d runs), %s; page "
            "faults %s\n",
            i + 1, plus, j, a, r, runs, place.constData(), faults.constData());
        std::fflush(stdout);
        job.add(j);
        anchor.add(a);
        ratio.add(r);
    }
    if (ratio.isEmpty())
        return false;
    std::printf(
        "%d processes, %d PLUs: job median ms min %.1f median %.1f max %.1f; anchor min %.1f median %.1f max "
        "%.1f\n",
        ratio.v.size(), plus, job.min(), job.median(), job.max(), anchor.min(), anchor.median(),
        anchor.max());
    std::printf(
        "%d processes, %d PLUs: each process's median ratio: min %.2f median %.2f max %.2f (target: every "
        "process <= 1.20)\n",
        ratio.v.size(), plus, ratio.min(), ratio.median(), ratio.max());
    if (jobMedian)
        *jobMedian = job.median();
    if (anchorMedian)
        *anchorMedian = anchor.median();
    return ok && ratio.max() <= 1.20;
}

} // namespace

int main(int argc, char **argv) {
    // Freed memory stays in the process (see the top of the file): no trim
    // of the heaps' tops, and blocks up to 32 MiB from the heaps rather than
    // from mappings of their own, which a free would give back at once.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // And one heap for every thread: a connection's new thread otherwise
    // may take a heap that never held a download of this size.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::printf("load before: %s", loadAverage().constData());
        QVector<double> jobs, anchors;
        bool ok = true;
        for (int plus : {1000, 10000, 100000}) {
            double j = 0, a = 0;
            ok = runProcesses(app.applicationFilePath(), plus, 5, 3, &j, &a) && ok;
            jobs << j;
            anchors << a;
        }
        // The scale's own work grows a little faster than its record count
        // (its store outgrows the caches); the job is linear when it grows
        // as its anchor does.
        const double jobGrowth = jobs.at(2) / jobs.at(1), anchorGrowth = anchors.at(2) / anchors.at(1);
        std::printf(
            "growth 10k -> 100k: job %.1fx, anchor %.1fx; the job's over the anchor's %.2f (linear: target "
            "<= 1.10)\n",
            jobGrowth, anchorGrowth, jobGrowth / anchorGrowth);
        ok = ok && jobGrowth / anchorGrowth <= 1.10;
        std::printf("load after: %s", loadAverage().constData());
        return ok ? 0 : 1;
    }
    if (argc > 3) {
        const int plus = QString::fromLocal8Bit(argv[1]).toInt();
        const int procs = qMax(1, QString::fromLocal8Bit(argv[3]).toInt());
        std::printf("load before: %s", loadAverage().constData());
        const bool ok =
            runProcesses(app.applicationFilePath(), plus, benchRuns(argc, argv, 5), procs, nullptr, nullptr);
        std::printf("load after: %s", loadAverage().constData());
        return ok ? 0 : 1;
    }
    // Before the scale's threads start: they take the placement with them.
    const int cpu = keepToOneCpu();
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

    Spread job, anchor, ratio, share, bareRatio, jobFaults, anchorFaults;
    // The job's requests, taken once by an untimed run with the scale's
    // traffic log on: the log copies every request, work the scale does
    // not do for the anchor, so the timed runs go without it.
    fx.emulator().setTrafficLog(true);
    if (timeCommBenchJob(fx, CommDownloadPlu, "download") < 0)
        return 1;
    const QVector<QPair<int, int>> traffic = fx.emulator().traffic();
    const QVector<QByteArray> requests = fx.emulator().trafficRequests();
    fx.emulator().setTrafficLog(false);
    // Two untimed pairs: the scale's threads have taken their memory.
    for (int i = 0; i < 2; ++i) {
        if (timeCommBenchJob(fx, CommDownloadPlu, "download") < 0 ||
            replayRequestsMs(fx.emulator().port(), requests) <= 0)
            return 1;
    }
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        resetPeakMemory();
        const double c0 = processCpuMs();
        const long f0 = processFaults();
        const double t = timeCommBenchJob(fx, CommDownloadPlu, "download");
        if (t < 0)
            return 1;
        const double jobCpu = processCpuMs() - c0;
        const long f1 = processFaults();
        peak = std::max(peak, peakMemoryMiB());

        double clientCpu = 0;
        const double a0 = processCpuMs();
        const double a = replayRequestsMs(fx.emulator().port(), requests, &clientCpu);
        jobFaults.add(f1 - f0);
        anchorFaults.add(processFaults() - f1);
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
    std::printf(
        "PLU download (job 5, batches of 4): %d of %d PLUs on the scale; %d requests, %lld bytes out, %lld "
        "back; %d runs; %s\n",
        onScale, count, int(requests.size()), out, back, runs,
        cpu >= 0 ? qPrintable(QStringLiteral("every thread on CPU %1").arg(cpu)) : "threads placed by the scheduler");
    std::printf("job ms            min %8.1f  median %8.1f  max %8.1f\n", job.min(), job.median(), job.max());
    std::printf(
        "anchor ms         min %8.1f  median %8.1f  max %8.1f  (same requests, same emulator, minimal "
        "client)\n",
        anchor.min(), anchor.median(), anchor.max());
    std::printf("job / anchor      min %8.2f  median %8.2f  max %8.2f  (target <= 1.20)\n", ratio.min(),
                ratio.median(), ratio.max());
    if (!bareRatio.v.isEmpty())
        std::printf(
            "job / bare loop   min %8.2f  median %8.2f  max %8.2f  (no scale behind the socket: the old "
            "floor)\n",
            bareRatio.min(), bareRatio.median(), bareRatio.max());
    std::printf(
        "job's share of the process CPU (the rest is the scale's): min %.0f%%  median %.0f%%  max %.0f%%\n",
        share.min(), share.median(), share.max());
    std::printf(
        "page faults (scale and client) job: min %.0f  median %.0f  max %.0f; anchor: min %.0f  median %.0f  "
        "max %.0f\n",
        jobFaults.min(), jobFaults.median(), jobFaults.max(), anchorFaults.min(), anchorFaults.median(),
        anchorFaults.max());
    std::printf("peak memory during the jobs: %.0f MiB\n", peak);
    std::printf(
        "%sPLU download %7d PLUs: job %8.1f ms (median), anchor %8.1f ms, ratio %.2f, peak %.0f MiB\n",
        GrowthMark, count, job.median(), anchor.median(), ratio.median(), peak);
    return onScale == count ? 0 : 1;
}
