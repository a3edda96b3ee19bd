// Report speed: a data base of N Sales rows (default 1,000,000) over 500
// scale addresses and one year; the sale detail dialog's query for one day
// and for 30 days, the product and department summaries, the export of
// about 100,000 rows, the MerchantName fill for 500 scales and the name walk
// of a project save. Each figure stands beside the sqlite3 command-line tool
// running the same statements with the same values on the same file in the
// same run (the anchor). The sale detail of one day is pressed five times on
// one dialog, the first press right after another process wrote the file:
// each press at most 1.0x the tool's cold query. Target: the rest within
// 1.5x of their anchors; a save with
// no name changed and the longest stop of the GUI thread during a save's
// walk under 50 ms, whatever the row count.
//
//   bench_reports [rows]
#include "bench_growth.h"
#include "sales/ui/deptsummaryquerydialog.h"
#include "sales/merchantnames.h"
#include "sales/ui/productsummaryquerydialog.h"
#include "app/programdir.h"
#include "sales/reportquery.h"
#include "sales/ui/saledetailquerydialog.h"
#include "sales/salesdatabase.h"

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
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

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
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    d.template findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))
        ->setDateTime(QDateTime::fromString(begin, f));
    d.template findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))
        ->setDateTime(QDateTime::fromString(end, f));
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
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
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
    {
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
        const double anchorAll = sqliteTool(QStringLiteral("begin;\n") + renameAll + QStringLiteral("commit;\n"));
        unname();
        fillMerchantNames(QSqlDatabase::database(), names, true);
        t.restart();
        updateMerchantNames(QSqlDatabase::database(), table);
        absoluteLine("save walk, no name changed", double(t.nsecsElapsed()) / 1e6, anchorAll,
                     QStringLiteral("anchor: the tool writing every scale's rows"));

        // Each side starts from a folded log, so neither pays the other's
        // checkpoint.
        auto fold = [] { QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("pragma wal_checkpoint(truncate)")); };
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
        const double anchorOne = sqliteTool(QStringLiteral("update Sales set MerchantName='%1 too' where ScaleId='%2';\n")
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
                     QStringLiteral("walk took %1 ms on its thread").arg(double(whole.nsecsElapsed()) / 1e6, 0, 'f', 0));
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
    // The first report as fast as a cold query: the sale detail of one day
    // pressed again and again on one dialog, the first press just after
    // another process wrote the file (as after an upload), each press beside
    // the tool's query, which starts cold every time. Target: at most 1.0x.
    {
        const Case &c = cases.first();
        QVector<double> tool;
        for (int i = 0; i < 5; ++i)
            tool << sqliteTool(reportSql(detailSelect, c.begin, c.end));
        std::sort(tool.begin(), tool.end());
        const double anchor = tool.at(tool.size() / 2);
        sqliteTool(QStringLiteral("update Sales set rebate=rebate where ID=1;\n"));
        SaleDetailQueryDialog d(nullptr);
        const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))->setDateTime(QDateTime::fromString(c.begin, f));
        d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))->setDateTime(QDateTime::fromString(c.end, f));
        QVector<double> presses;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            d.findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
            presses << double(t.nsecsElapsed()) / 1e6;
        }
        const double later = *std::max_element(presses.begin() + 1, presses.end());
        std::printf("%-34s %9.1f ms   anchor sqlite3 %9.1f ms   ratio %5.2fx (target <= 1.00)  first press; the "
                    "tool's cold query min %.1f max %.1f ms\n",
                    "sale detail, 1 day, first press", presses.first(), anchor, presses.first() / anchor,
                    tool.first(), tool.last());
        std::printf("%-34s %9.1f ms   anchor sqlite3 %9.1f ms   ratio %5.2fx (target <= 1.00)  slowest of presses "
                    "2-5\n",
                    "sale detail, 1 day, later press", later, anchor, later / anchor);
    }
    for (const Case &c : cases) {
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
    {
        const QString begin = QStringLiteral("2024-06-01 00:00:00");
        const QString end = QStringLiteral("2024-07-07 23:59:59");
        SaleDetailQueryDialog d(nullptr);
        const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))
            ->setDateTime(QDateTime::fromString(begin, f));
        d.findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))
            ->setDateTime(QDateTime::fromString(end, f));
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
    QSqlDatabase::database().close();
    return 0;
}
