// Report speed: a data base of N Sales rows (default 1,000,000) over 500
// scale addresses and one year; the sale detail dialog's query for one day
// and for 30 days, the product and department summaries, the export of
// about 100,000 rows, the MerchantName fill for 500 scales and the name walk
// of a project save. Each figure stands beside the sqlite3 command-line tool
// running the same statements with the same values on the same file in the
// same run (the anchor).
//
// The first press after start: the sale detail of one day pressed in a
// fresh process that opened the data base as the manager's start does (a
// fresh connection, nothing read yet), beside the tool's query in a fresh
// process of its own; pairs alternate, which side goes first alternating
// too. Target: the median of the pairs' ratios at most 1.0x. "Cold" means a
// fresh process and connection with the file in the system's cache (this
// machine does not honour drop_caches); with --evict the file is also put
// out of the system's cache before each side (fsync, then
// posix_fadvise(DONTNEED)), so each side reads it from the disk.
// Target for the rest: within 1.5x of their anchors; a save with no name
// changed and the longest stop of the GUI thread during a save's walk
// under 50 ms, whatever the row count.
//
//   bench_reports [rows] [--evict] [--pairs n] [--first-only]
// (--first-only: the first-press pairs alone, after the fill)
#include "app/programdir.h"
#include "bench_growth.h"
#include "bench_spread.h"
#include "sales/merchantnames.h"
#include "sales/reportquery.h"
#include "sales/salesdatabase.h"
#include "sales/ui/deptsummaryquerydialog.h"
#include "sales/ui/productsummaryquerydialog.h"
#include "sales/ui/saledetailquerydialog.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs sql through the tool on the data base, output dropped; its time in
// ms, negative on failure.
double sqliteTool(const QString &sql) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), salesDatabasePath()});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(3600 * 1000) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// Sets a report dialog's time range ("yyyy-MM-dd HH:mm:ss" texts).
void setRange(QDialog &d, const QString &begin, const QString &end) {
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))
        ->setDateTime(QDateTime::fromString(begin, f));
    d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))
        ->setDateTime(QDateTime::fromString(end, f));
}

// Puts the data base's files out of the system's page cache: written back
// first, since only clean pages can be dropped.
void evictFromPageCache() {
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        const QByteArray path = QFile::encodeName(salesDatabasePath() + suffix);
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

const char *const FirstPressArg = "--first-press";

// Page faults of this process so far.
long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The child of the first-press pairs: a process started as the manager
// starts (program directory, data base opened and set up), the sale detail
// dialog built and its query pressed five times. Prints the first press and
// the slowest of the others in ms, and the row count.
int firstPressChild(const QString &dir, const QString &begin, const QString &end) {
    setProgramDir(dir);
    if (!initSalesDatabase().isOpen())
        return 1;
    SaleDetailQueryDialog d(nullptr);
    setRange(d, begin, end);
    // The user presses on the dialog shown.
    d.show();
    QCoreApplication::processEvents();
    QVector<double> presses;
    long faults = 0;
    for (int i = 0; i < 5; ++i) {
        const long f0 = pageFaults();
        QElapsedTimer t;
        t.start();
        d.findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
        presses << double(t.nsecsElapsed()) / 1e6;
        if (i == 0)
            faults = pageFaults() - f0;
    }
    std::printf("first %.3f later %.3f rows %d faults %ld\n", presses.first(),
                *std::max_element(presses.begin() + 1, presses.end()),
                d.findChild<QLineEdit *>(QStringLiteral("LE_Count"))->text().toInt(), faults);
    QSqlDatabase::database().close();
    return 0;
}

// One first press in a fresh process; false when the child failed.
bool firstPressInChild(const QString &dir, const QString &begin, const QString &end, double *first,
                       double *later, int *rows, long *faults) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QLatin1String(FirstPressArg), dir, begin, end});
    if (!p.waitForFinished(600 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    const QList<QByteArray> w = p.readAllStandardOutput().simplified().split(' ');
    if (w.size() < 8 || w.at(0) != "first")
        return false;
    *first = w.at(1).toDouble();
    *later = w.at(3).toDouble();
    *rows = w.at(5).toInt();
    *faults = w.at(7).toLong();
    return true;
}

void absoluteLine(const char *what, double ms, double anchorMs, const QString &detail) {
    std::printf("%-34s %9.1f ms   anchor sqlite3 %9.1f ms   (target < 50 ms)  %s\n", what, ms, anchorMs,
                qPrintable(detail));
}

void line(const char *what, double ms, double anchorMs, const QString &detail) {
    std::printf("%-34s %9.1f ms   anchor sqlite3 %9.1f ms   ratio %5.2fx (target <= 1.50)  %s\n", what, ms,
                anchorMs, ms / anchorMs, qPrintable(detail));
}

// The statements a report query runs, with the range's values in place.
QString reportSql(const QString &select, const QString &begin, const QString &end) {
    const QString cond = QStringLiteral("Saletime >= '%1' and Saletime <= '%2'").arg(begin, end);
    return select.arg(cond) + QStringLiteral(";\nselect sum(TotalPrice) from Sales where %1;\n"
                                             "select sum(Weight) from Sales where %1;\n")
                                  .arg(cond);
}

template <typename Dialog> double timeQuery(const QString &begin, const QString &end, int *rows) {
    Dialog d(nullptr);
    setRange(d, begin, end);
    QElapsedTimer t;
    t.start();
    d.template findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *rows = d.template findChild<QLineEdit *>(QStringLiteral("LE_Count"))->text().toInt();
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], FirstPressArg) == 0)
        return firstPressChild(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]),
                               QString::fromLatin1(argv[4]));
    int rows = 1000000, pairs = 7;
    bool evict = false, firstOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--evict") == 0)
            evict = true;
        else if (qstrcmp(argv[i], "--first-only") == 0)
            firstOnly = true;
        else if (qstrcmp(argv[i], "--pairs") == 0 && i + 1 < argc)
            pairs = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
        else
            rows = QString::fromLocal8Bit(argv[i]).toInt();
    }
    std::printf("load before: %s", loadAverage().constData());
    QTemporaryDir dir;
    setProgramDir(dir.path());
    if (!initSalesDatabase().isOpen()) {
        std::fprintf(stderr, "cannot open the data base\n");
        return 1;
    }
    // Rows over 365 days from 2024-01-01, 500 addresses, 2000 PLUs, no
    // scale names yet (as the NUVREL writer leaves them).
    QElapsedTimer fill;
    fill.start();
    const QString fillSql =
        QStringLiteral(
            "begin;\n"
            "with recursive c(x) as (select 0 union all select x+1 from c where x < %1)\n"
            "insert into Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,"
            "OnlineTime,rebate,quantity,Clerk,TickNo,DeptId,BatchNo,Grossweight,ShelfDays,expirationdate)\n"
            "select '10.0.' || (x % 500 / 250) || '.' || (x % 250 + 1), 1, 1000 + x % 2000, 'Item ' || (x % "
            "2000),"
            " 12.5, x % 5, 0.25 + (x % 17) * 0.125, 3.125 + (x % 13), "
            "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (x % 365) || ' days', '+' || (x * 37 % "
            "86400) || "
            "' seconds'), null, 0, 1, 2, x, x % 20, 'B' || (x % 97), 0.3, 3, null from c;\n"
            "commit;\n"
            "pragma wal_checkpoint(truncate);\n")
            .arg(rows - 1);
    if (sqliteTool(fillSql) < 0) {
        std::fprintf(stderr, "filling the data base failed\n");
        return 1;
    }
    {
        QSqlQuery q(QSqlDatabase::database());
        q.exec(QStringLiteral("select count(*), count(distinct ScaleId) from Sales"));
        q.next();
        std::printf("data base: %lld Sales rows over %lld scale addresses, filled in %.0f ms\n",
                    q.value(0).toLongLong(), q.value(1).toLongLong(), double(fill.nsecsElapsed()) / 1e6);
    }

    // The MerchantName fill of the report dialogs for 500 scales.
    if (!firstOnly) {
        QHash<QString, QString> names;
        QString updates;
        for (int i = 0; i < 500; ++i) {
            const QString address = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
            const QString name = QStringLiteral("Scale %1").arg(i);
            names.insert(name, address);
            updates +=
                QStringLiteral("update Sales set MerchantName='%1' where ScaleId='%2' and MerchantName is "
                               "null;\n")
                    .arg(name, address);
        }
        auto unname = [] {
            QSqlQuery q(QSqlDatabase::database());
            q.exec(QStringLiteral("update Sales set MerchantName=null"));
            q.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        };
        const double anchor = sqliteTool(QStringLiteral("begin;\n") + updates + QStringLiteral("commit;\n"));
        unname();
        QElapsedTimer t;
        t.start();
        fillMerchantNames(QSqlDatabase::database(), names, true);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        line("MerchantName fill, 500 scales", ms, anchor, QStringLiteral("one transaction both sides"));

        // A project save: every row named, the table's names walked.
        MerchantNameList table;
        QString renameAll;
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            table.append({it.value(), it.key()});
            renameAll += QStringLiteral("update Sales set MerchantName='%1' where ScaleId='%2';\n")
                             .arg(it.key() + QStringLiteral(" b"), it.value());
        }
        const double anchorAll =
            sqliteTool(QStringLiteral("begin;\n") + renameAll + QStringLiteral("commit;\n"));
        unname();
        fillMerchantNames(QSqlDatabase::database(), names, true);
        t.restart();
        updateMerchantNames(QSqlDatabase::database(), table);
        absoluteLine("save walk, no name changed", double(t.nsecsElapsed()) / 1e6, anchorAll,
                     QStringLiteral("anchor: the tool writing every scale's rows"));

        // Each side starts from a folded log, so neither pays the other's
        // checkpoint.
        auto fold = [] {
            QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        };
        // The first statement after another process wrote the file reloads
        // the connection's pages: shown apart, then the walk on a warm
        // connection beside the tool (which starts cold every time).
        MerchantNameList oneRenamed = table;
        oneRenamed[0].second += QStringLiteral(" renamed");
        fold();
        t.restart();
        updateMerchantNames(QSqlDatabase::database(), oneRenamed);
        const double firstAfterTool = double(t.nsecsElapsed()) / 1e6;
        oneRenamed[0].second += QStringLiteral(" again");
        const double anchorOne =
            sqliteTool(QStringLiteral("update Sales set MerchantName='%1 too' where ScaleId='%2';\n")
                           .arg(oneRenamed[0].second, oneRenamed[0].first));
        updateMerchantNames(QSqlDatabase::database(), table); // warms the connection again
        fold();
        t.restart();
        updateMerchantNames(QSqlDatabase::database(), oneRenamed);
        line("save walk, one scale renamed", double(t.nsecsElapsed()) / 1e6, anchorOne,
             QStringLiteral("anchor: update ... where ScaleId=? for that scale; %1 ms as the first statement "
                            "after another process wrote")
                 .arg(firstAfterTool, 0, 'f', 1));

        // Every scale renamed, the walk on its thread: how long the GUI
        // thread goes without turning its event loop.
        MerchantNameList allRenamed = table;
        for (auto &pair : allRenamed)
            pair.second += QStringLiteral(" again");
        MerchantNameWalk walk;
        QElapsedTimer gap, whole;
        double longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
            if (walk.waitUntilIdle(0))
                QCoreApplication::exit(0);
        });
        whole.start();
        gap.start();
        walk.request(allRenamed, false);
        tick.start();
        QCoreApplication::exec();
        absoluteLine("GUI stop, save renaming 500", longest, anchorAll,
                     QStringLiteral("walk took %1 ms on its thread")
                         .arg(double(whole.nsecsElapsed()) / 1e6, 0, 'f', 0));
    }
    const QString detailSelect = QStringLiteral(
        "select "
        "Sales.ID,ScaleId,MerchantName,DeptId,User,Lfcode,PluName,UnitPrice,UnitName,Weight,TotalPrice,"
        "Saletime,OnlineTime,rebate,quantity,Clerk,TickNo from Sales left join WeighUnitTable on "
        "WeightUnit=UnitId where %1");
    const QString productSelect = QStringLiteral(
        "select Lfcode,PluName,UnitName,sum(Weight),sum(TotalPrice),sum(quantity) from Sales left join "
        "WeighUnitTable on WeightUnit=UnitId where %1 group by Lfcode,PluName,UnitName");
    const QString deptSelect = QStringLiteral("select MerchantName,sum(Weight),sum(TotalPrice),sum(quantity) "
                                              "from Sales where %1 group by MerchantName");

    struct Case {
        const char *what;
        int kind; // 0 detail, 1 product, 2 department
        QString begin, end;
    };
    const QList<Case> cases{
        {"sale detail, 1 day", 0, "2024-06-01 00:00:00", "2024-06-01 23:59:59"},
        {"sale detail, 30 days", 0, "2024-06-01 00:00:00", "2024-06-30 23:59:59"},
        {"product summary, 30 days", 1, "2024-06-01 00:00:00", "2024-06-30 23:59:59"},
        {"department summary, 30 days", 2, "2024-06-01 00:00:00", "2024-06-30 23:59:59"},
        {"product summary, whole year", 1, "2024-01-01 00:00:00", "2024-12-31 23:59:59"},
    };
    // The first report after start as fast as a cold query: pairs of a fresh
    // process's first press and the tool's query in a fresh process, which
    // side goes first alternating.
    {
        const Case &c = cases.first();
        QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        Spread press, tool, ratio, later, faults;
        int shown = -1;
        for (int i = 0; i < pairs; ++i) {
            double first = -1, slowestLater = -1, anchor = -1;
            long pressFaults = 0;
            for (int side = 0; side < 2; ++side) {
                if (evict)
                    evictFromPageCache();
                if ((side == 0) == (i % 2 == 0)) {
                    if (!firstPressInChild(dir.path(), c.begin, c.end, &first, &slowestLater, &shown,
                                           &pressFaults)) {
                        std::fprintf(stderr, "the first-press process failed\n");
                        return 1;
                    }
                } else {
                    anchor = sqliteTool(reportSql(detailSelect, c.begin, c.end));
                }
            }
            press.add(first);
            tool.add(anchor);
            ratio.add(first / anchor);
            later.add(slowestLater);
            faults.add(pressFaults);
        }
        std::printf(
            "%-34s %9.1f ms   anchor sqlite3 %9.1f ms   ratio %5.2fx (target <= 1.00)  median of %d pairs, "
            "fresh processes, file %s; %d rows\n",
            "sale detail, 1 day, first press", press.median(), tool.median(), ratio.median(), pairs,
            evict ? "out of the system's cache" : "in the system's cache", shown);
        std::printf(
            "%-34s press min %.1f median %.1f max %.1f ms; tool min %.1f median %.1f max %.1f ms; ratio min "
            "%.2f median %.2f max %.2f; page faults of the press, median %.0f\n",
            "", press.min(), press.median(), press.max(), tool.min(), tool.median(), tool.max(), ratio.min(),
            ratio.median(), ratio.max(), faults.median());
        std::printf(
            "%-34s %9.1f ms   anchor sqlite3 %9.1f ms   ratio %5.2fx (target <= 1.00)  slowest of presses "
            "2-5 in each process, median\n",
            "sale detail, 1 day, later press", later.median(), tool.median(), later.median() / tool.median());
    }
    for (const Case &c : cases) {
        if (firstOnly)
            break;
        int n = 0;
        double ms = 0;
        QString select;
        if (c.kind == 0) {
            ms = timeQuery<SaleDetailQueryDialog>(c.begin, c.end, &n);
            select = detailSelect;
        } else if (c.kind == 1) {
            ms = timeQuery<ProductSummaryQueryDialog>(c.begin, c.end, &n);
            select = productSelect;
        } else {
            ms = timeQuery<DeptSummaryQueryDialog>(c.begin, c.end, &n);
            select = deptSelect;
        }
        const double anchor = sqliteTool(reportSql(select, c.begin, c.end));
        line(c.what, ms, anchor, QStringLiteral("%1 rows").arg(n));
    }

    // The export of about 100,000 rows (the detail of 37 days).
    if (!firstOnly) {
        const QString begin = QStringLiteral("2024-06-01 00:00:00");
        const QString end = QStringLiteral("2024-07-07 23:59:59");
        SaleDetailQueryDialog d(nullptr);
        setRange(d, begin, end);
        d.findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
        const QString out = dir.filePath(QStringLiteral("export.xls"));
        QElapsedTimer t;
        t.start();
        const int result = d.exportTo(out);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const QString cond = QStringLiteral("Saletime >= '%1' and Saletime <= '%2'").arg(begin, end);
        const double anchor =
            sqliteTool(QStringLiteral(".mode tabs\n.headers on\n.output %1\n%2;\n")
                           .arg(dir.filePath(QStringLiteral("tool.xls")), detailSelect.arg(cond)));
        line("export of the shown rows", ms, anchor,
             QStringLiteral("%1 rows, %2 bytes, result %3")
                 .arg(d.model()->rowCount())
                 .arg(QFile(out).size())
                 .arg(result));
    }

    std::printf("peak memory of the process: %.0f MiB\n", peakMemoryMiB());
    std::printf("load after: %s", loadAverage().constData());
    QSqlDatabase::database().close();
    return 0;
}
