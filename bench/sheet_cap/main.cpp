// Reads spreadsheets at the reader's caps and prints, for each, the time and
// the peak memory of the read against the goal of 2 s: the largest grid
// accepted (few cells spread wide), the most cells accepted (a dense
// table), and a sheet past the grid cap that must be refused at once.
//
// Each workbook is made by this process and read by a child process of its
// own, so that the peak memory is the read's own: bench_sheet_cap SHAPE runs
// one. Also one string as long as a part may hold, shared or inline.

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
    // Made otherwise: the workbook's bytes (the grid numbers unused).
    QByteArray (*make)() = nullptr;
};

// Text that fills a part to its inflated cap once wrapped in `around` (the
// part with "@" where the text goes).
QByteArray fillingPart(const QByteArray &around) {
    QByteArray part = around;
    const int at = part.indexOf('@');
    part.replace(at, 1, QByteArray(int(SheetCaps::MaxPartBytes) - (part.size() - 1), 'x'));
    return part;
}

QByteArray deflated(const QList<xlsxfixture::Entry> &parts) {
    QList<zipfixture::ZipEntry> entries;
    for (const xlsxfixture::Entry &e : parts)
        entries << zipfixture::ZipEntry::deflated(e.first, e.second);
    return zipfixture::zipArchive(entries);
}

// One shared string as long as the part cap allows, in the one cell A1.
QByteArray oneSharedString() {
    return deflated(xlsxfixture::workbook(
        xlsxfixture::sheetXml("A1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"),
        fillingPart("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                    "spreadsheetml/2006/main\"><si><t>@</t></si></sst>")));
}

// A shared string of character references filling the part.
QByteArray referencesString() {
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                     "spreadsheetml/2006/main\"><si><t>@</t></si></sst>";
    const int at = sst.indexOf('@');
    sst.replace(at, 1, QByteArray("&amp;").repeated((int(SheetCaps::MaxPartBytes) - sst.size() + 1) / 5));
    return deflated(xlsxfixture::workbook(
        xlsxfixture::sheetXml("A1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"), sst));
}

// A sheet of one cell among elements no reader takes, up to the markup cap.
QByteArray markupAtCap() {
    return deflated(xlsxfixture::workbook(xlsxfixture::sheetXml(
        "A1", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + QByteArray("<x/>").repeated(int(SheetCaps::MaxMarkup) - 16))));
}

// The same string inline in the sheet's one cell.
QByteArray oneInlineString() {
    return deflated(xlsxfixture::workbook(fillingPart(
        xlsxfixture::sheetXml("A1", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>@</t></is></c></row>"))));
}

// At the grid cap: 125 rows x 7,985 columns = 998,125 slots from 62,500
// cells (16 slots per cell). At the cell cap: 300,000 cells in 15,000 rows
// of 20. Past the caps: the shape that once took minutes, 1,249,280 cells
// spread over 19,970,180 slots.
const Shape Shapes[] = {
    {"grid-cap", 125, 500, 16, true},
    {"cell-cap", 15000, 20, 1, true},
    {"past-caps", 1220, 1024, 16, false},
    {"shared-string", 0, 0, 0, true, oneSharedString},
    {"inline-string", 0, 0, 0, true, oneInlineString},
    {"references", 0, 0, 0, true, referencesString},
    {"markup-cap", 0, 0, 0, true, markupAtCap},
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

// Writes the shape's workbook to path (in the parent, so that the reading
// child's peak is the read's own).
bool makeShape(const Shape &s, const QString &path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(s.make ? s.make()
                          : xlsxfixture::deflatedWorkbook(xlsxfixture::spreadSheetXml(s.rows, s.cellsPerRow, s.stride))) > 0;
}

int runShape(const Shape &s, const QString &path) {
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
                "peak %5.0f MiB (%.0f MiB before the read; %.2f of the 500 MB goal)\n",
                s.name, read ? "read" : "refused", static_cast<long long>(gridSlots), seconds, cpu,
                cpu / GoalSeconds, GoalSeconds, peak / 1024.0, before / 1024.0, peak * 1024.0 / 500e6);
    std::fflush(stdout);
    return read == s.accepted ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2) {
        for (const Shape &s : Shapes) {
            if (std::strcmp(argv[1], s.name) == 0)
                return runShape(s, QString::fromLocal8Bit(argv[2]));
        }
        return 1;
    }
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    const QString path = tmp.filePath(QStringLiteral("sheet.xlsx"));
    int failed = 0;
    for (const Shape &s : Shapes) {
        if (argc > 1 && std::strcmp(argv[1], s.name) != 0)
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        if (makeShape(s, path))
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(s.name), path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("%-14s did not end as expected\n", s.name);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
