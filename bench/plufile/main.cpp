// Reads and writes a PLU file (100,000 rows, or the number given as the
// first argument) and prints rows per second, beside a plain line and field
// split of the same file as the floor any reader pays, and the ratio of the
// two beside its goal.

#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int DefaultRows = 100000;
// The reader may take at most this many times the plain split.
constexpr double Goal = 1.5;

void report(const char *what, qint64 ns, int rows) {
    const double s = ns / 1e9;
    std::printf("%-34s %9.1f ms %12.0f rows/s\n", what, ns / 1e6, s > 0 ? rows / s : 0.0);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int Rows = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : DefaultRows;
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    setProgramDir(tmp.path());
    setLocalCodecName("windows-1252");
    const QString path = tmp.filePath(QStringLiteral("bench.PLU"));

    TPluList list;
    list.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        TPLU p;
        p.setHotKey(i % 224 + 1);
        p.setPluName("Fresh produce item " + QByteArray::number(i));
        p.setLFCode(100000 + i);
        p.setCode("C" + QByteArray::number(i));
        p.setUnitPrice(100 + i % 5000);
        p.setWeightUnit(4);
        p.setDeptment(i % 20);
        p.setTare(0.015);
        p.setShelfDays(5);
        p.setVAT(7.5);
        p.setTraceInfo("Origin farm " + QByteArray::number(i % 97));
        p.setLabelId(1);
        list.append(p);
    }

    QElapsedTimer t;
    t.start();
    if (!writePluFile(path, list))
        return 2;
    report("writePluFile", t.nsecsElapsed(), Rows);

    // Best of three rounds each, so that a busy machine disturbs the ratio less.
    qint64 readNs = -1, splitNs = -1;
    int fields = 0;
    for (int round = 0; round < 3; ++round) {
        TPluList back;
        t.restart();
        if (!readPluFile(path, back) || back.size() != Rows)
            return 3;
        const qint64 r = t.nsecsElapsed();
        readNs = readNs < 0 ? r : qMin(readNs, r);

        // The same file split into lines and fields, converting nothing.
        t.restart();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 4;
        const QString text = fromLocal8(f.readAll());
        fields = 0;
        const QStringList lines = splitTextLines(text);
        for (const QString &line : lines)
            fields += line.split(QLatin1Char('\t')).size();
        const qint64 s = t.nsecsElapsed();
        splitNs = splitNs < 0 ? s : qMin(splitNs, s);
    }
    report("readPluFile", readNs, Rows);
    report("plain line and field split", splitNs, Rows);
    const double ratio = double(readNs) / double(splitNs);
    std::printf("readPluFile / plain split: %.2fx (goal: at most %.1fx) %s\n", ratio, Goal,
                ratio <= Goal ? "met" : "NOT met");

    // The goal holds on a quiet machine: the load says whether this one was.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readLine().constData());
    std::printf("file size %lld bytes, %d fields\n", static_cast<long long>(QFileInfo(path).size()), fields);
    resetLocalCodec();
    return 0;
}
