// Reads and writes a PLU file (300,000 rows, or the number given as the
// first argument) and prints rows per second, beside a plain line and field
// split of the same file as the floor any reader pays, and the ratio of the
// two beside its goal. The split is honest: it reads the file and makes one
// pass over its bytes, each field a view (its start and length), building
// nothing; its bytes are read into memory the way the reader reads them.
// Reads and splits alternate, and the ratio of each pair is printed
// as min / median / max.

#include "app/largepages.h"
#include "app/localcodepage.h"
#include "jobs/tplu.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "bench_spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int DefaultRows = 300000;
constexpr int Rounds = 7;
// The reader may take at most this many times the plain split.
constexpr double Goal = 1.5;

qint64 cpuNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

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

    // One pass over the bytes: every field a view, summed so that the pass
    // is not optimised away.
    auto plainSplit = [&path](qint64 *fields, bool largePages) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // Into memory as the reader takes it (large pages where the system
        // has them): on a virtual machine a fault per 4 KiB of a 56 MB file
        // costs more than the split, and the floor is the cheapest read.
        // (Without them: the plain readAll this bench once took as its floor.)
        QByteArray bytes(int(f.size()), Qt::Uninitialized);
        if (largePages)
            adviseLargePages(bytes.data(), bytes.size());
        if (f.read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        const char *field = p;
        qint64 count = 0, length = 0;
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '\t' || c == '\n') {
                length += p - field;
                ++count;
                field = p + 1;
            }
        }
        static volatile qint64 sink;
        sink = length;
        (void)sink;
        *fields = count;
        return true;
    };

    // The same pass that also stores what the reader must store: one record
    // of the reader's size a line, cleared and given each field's bytes in
    // its own slot, in memory taken as the reader takes its records. No
    // number is parsed and no text decoded; this is the least any reader
    // that hands back these records pays.
    auto splitIntoRecords = [&path, Rows](qint64 *fields) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes(int(f.size()), Qt::Uninitialized);
        adviseLargePages(bytes.data(), bytes.size());
        if (f.read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        constexpr int RecordSize = int(sizeof(TPLU));
        constexpr int Slot = 12;
        QByteArray records(Rows * RecordSize, Qt::Uninitialized);
        adviseLargePages(records.data(), records.size());
        char *record = records.data();
        char *const recordsEnd = record + records.size();
        std::memset(record, 0, RecordSize);
        int column = 0;
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        const char *field = p;
        qint64 count = 0;
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '\t' || c == '\n') {
                const int at = (column * Slot) % (RecordSize - Slot);
                std::memcpy(record + at, field, size_t(qMin<qptrdiff>(p - field, Slot)));
                ++count;
                ++column;
                field = p + 1;
                if (c == '\n') {
                    column = 0;
                    record += RecordSize;
                    if (record >= recordsEnd)
                        break;
                    std::memset(record, 0, RecordSize);
                }
            }
        }
        static volatile char sink;
        sink = records.at(records.size() / 2);
        (void)sink;
        *fields = count;
        return true;
    };

    Spread read, split, ratio, cpuRatio, smallPages, withRecords;
    qint64 fields = 0;
    for (int round = 0; round < Rounds; ++round) {
        TPluList back;
        qint64 cpu = cpuNanoseconds();
        t.restart();
        if (!readPluFile(path, back) || back.size() != Rows)
            return 3;
        const double r = t.nsecsElapsed();
        const double rc = cpuNanoseconds() - cpu;
        back = TPluList();
        cpu = cpuNanoseconds();
        t.restart();
        if (!plainSplit(&fields, true))
            return 4;
        const double s = t.nsecsElapsed();
        const double sc = cpuNanoseconds() - cpu;
        t.restart();
        if (!plainSplit(&fields, false))
            return 4;
        smallPages.add(r / t.nsecsElapsed());
        t.restart();
        if (!splitIntoRecords(&fields))
            return 4;
        withRecords.add(r / t.nsecsElapsed());
        read.add(r);
        split.add(s);
        ratio.add(r / s);
        cpuRatio.add(rc / sc);
    }
    report("readPluFile (median)", qint64(read.median()), Rows);
    report("plain split, fields as views (median)", qint64(split.median()), Rows);
    std::printf("readPluFile / plain split: min %.2fx, median %.2fx, max %.2fx (goal: at most %.1fx) %s\n",
                ratio.min(), ratio.median(), ratio.max(), Goal, ratio.median() <= Goal ? "met" : "NOT met");
    // The processor time of the thread (user and system) varies less than
    // the wall time on a busy machine; printed beside it, not instead of it.
    std::printf("the same in processor time: min %.2fx, median %.2fx, max %.2fx\n", cpuRatio.min(),
                cpuRatio.median(), cpuRatio.max());
    std::printf("(beside a split that reads in 4 KiB pages: min %.2fx, median %.2fx, max %.2fx; no goal)\n",
                smallPages.min(), smallPages.median(), smallPages.max());

    std::printf("(beside a split that also stores each line's fields in a record of the reader's size: "
                "min %.2fx, median %.2fx, max %.2fx; no goal)\n",
                withRecords.min(), withRecords.median(), withRecords.max());

    // The goal holds on a quiet machine: the load says whether this one was.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readLine().constData());
    std::printf("file size %lld bytes, %lld fields\n", static_cast<long long>(QFileInfo(path).size()),
                static_cast<long long>(fields));
    resetLocalCodec();
    return 0;
}
