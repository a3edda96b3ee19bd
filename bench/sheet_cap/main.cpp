// Reads spreadsheets at the reader's caps and prints, for each, the time and
// the peak memory of the read against the goal of 2 s: the largest grid
// accepted (few cells spread wide), the most cells accepted (a dense
// table), and a sheet past the grid cap that must be refused at once.
//
// Each shape runs in a child process of its own, so that its peak memory is
// its own: bench_sheet_cap SHAPE runs one.

#include "fixture_sales_xlsx.h"
#include "sales/xlsxreader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr double GoalSeconds = 2.0;

struct Shape {
    const char *name;
    int rows, cellsPerRow, stride;
    bool accepted;
};

// At the grid cap: 125 rows x 7,985 columns = 998,125 slots from 62,500
// cells (16 slots per cell). At the cell cap: 300,000 cells in 15,000 rows
// of 20. Past the caps: the shape that once took minutes, 1,249,280 cells
// spread over 19,970,180 slots.
const Shape Shapes[] = {
    {"grid-cap", 125, 500, 16, true},
    {"cell-cap", 15000, 20, 1, true},
    {"past-caps", 1220, 1024, 16, false},
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int runShape(const Shape &s) {
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    const QString path = tmp.filePath(QStringLiteral("sheet.xlsx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(xlsxfixture::deflatedWorkbook(xlsxfixture::spreadSheetXml(s.rows, s.cellsPerRow, s.stride)));
    }
    const long before = peakKiB();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer t;
    t.start();
    QList<QVariant> rows;
    SheetRefusal why = SheetRefusal::None;
    const bool read = readExcel(path, &rows, nullptr, nullptr, &why);
    const double seconds = t.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const long peak = peakKiB();
    const qint64 gridSlots = rows.isEmpty() ? 0 : qint64(rows.size()) * rows.first().toList().size();
    std::printf("%-14s %-8s %9lld slots  wall %6.2f s, cpu %6.2f s (%.2f of the %.0f s goal)  "
                "peak %5.0f MiB (%.0f MiB before the read)\n",
                s.name, read ? "read" : "refused", static_cast<long long>(gridSlots), seconds, cpu,
                cpu / GoalSeconds, GoalSeconds, peak / 1024.0, before / 1024.0);
    std::fflush(stdout);
    return read == s.accepted ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        for (const Shape &s : Shapes) {
            if (std::strcmp(argv[1], s.name) == 0)
                return runShape(s);
        }
        return 1;
    }
    int failed = 0;
    for (const Shape &s : Shapes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(s.name)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("%-14s did not end as expected\n", s.name);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
