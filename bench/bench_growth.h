#pragma once

// Growth runs shared by the benchmarks that take a size argument: given no
// size, a benchmark runs itself once per size of its ladder (each run a
// process of its own, so that one size's memory does not carry into the
// next) and prints the lines each run marked "growth" as one table; and
// the peak memory of one phase of a run.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

// The lines a run prints for the growth table start with this.
constexpr const char *GrowthMark = "growth ";

// Runs program once per size (its other arguments after the size), passing
// each run's output through, then prints every run's "growth" lines
// together. Returns the first failing run's exit code, else 0.
inline int runGrowthLadder(const QString &program, const QList<int> &sizes, const QStringList &rest = {}) {
    QStringList table;
    int result = 0;
    for (int size : sizes) {
        std::printf("==== size %d\n", size);
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, QStringList{QString::number(size)} + rest);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::printf("run at size %d failed\n", size);
            if (result == 0)
                result = p.exitCode() ? p.exitCode() : 1;
        }
        const QByteArray out = p.readAllStandardOutput();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith(GrowthMark))
                table.append(QString::fromUtf8(line.mid(int(qstrlen(GrowthMark)))));
    }
    std::printf("==== growth\n");
    for (const QString &line : table)
        std::printf("%s\n", qPrintable(line));
    return result;
}

// Peak resident memory of this process since the last resetPeakMemory, in
// MiB (the kernel's high-water mark; 0 when it cannot be read).
inline double peakMemoryMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts a new high-water mark at the present resident size.
inline void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
