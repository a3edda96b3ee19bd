// Sales upload throughput: job 15 against the emulated scale holding N sales
// records (default 100000), the upload stored as one transaction committed
// (and synced, with what the scale has not yet acknowledged kept beside it)
// in the last record's callback; the same upload (the scale's records made
// new again) with the writer replaced by a sink that counts and drops the
// records (the line, library and conversion alone); then the sqlite3
// command-line tool inserting the same rows in one transaction, the anchor.
// Target: the upload at least 75% of the anchor's rate.
//
//   bench_sales_upload [records]
#include "bench_comm.h"

#include "commcodes.h"
#include "jobdata.h"
#include "salesdatabase.h"
#include "salesrecordwriter.h"
#include "uploadbatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 100000, fx, &count))
        return 1;
    QJsonArray sales;
    for (int i = 0; i < count; ++i)
        sales.append(QJsonObject{{"UserID", 1},
                                 {"LFCode", 1000 + i % 500},
                                 {"PluName", QString("Item %1").arg(i % 500)},
                                 {"UnitPrice", 12.5},
                                 {"WeightUnit", 4},
                                 {"Weight", 0.5 + (i % 7) * 0.1},
                                 {"TotalPrice", 6.25},
                                 {"ShelfDays", 3},
                                 {"SaleTime", "20240305140709"},
                                 {"OnlineTime", "20240306080000"},
                                 {"Quantity", 1},
                                 {"Clerk", 2},
                                 {"SerialNum", i},
                                 {"DeptId", 5},
                                 {"BatchNo", "B1"}});
    fx.emulator().setSales(sales);
    {
        QSqlDatabase db = initSalesDatabase();
        if (!db.isOpen()) {
            std::fprintf(stderr, "cannot open the data base\n");
            return 1;
        }
    }
    fx.jobData()->setCurrentScaleName(QStringLiteral("Bench scale"));

    const double uploadMs = timeCommBenchJob(fx, CommUploadSales, "upload");
    if (uploadMs < 0)
        return 1;
    int stored = 0;
    {
        QSqlQuery q(QSqlDatabase::database());
        q.exec("select count(*) from Sales");
        q.next();
        stored = q.value(0).toInt();
    }
    const double uploadRate = stored / (uploadMs / 1000.0);

    // The same upload, records counted and dropped instead of stored. The
    // scale has marked its records delivered: it is given them anew.
    fx.emulator().setSales(sales);
    int dropped = 0;
    setSalesRecordSink([&dropped](const TSaleRecord &) {
        ++dropped;
        return true;
    });
    const double sinkMs = timeCommBenchJob(fx, CommUploadSales, "upload without the writer");
    setSalesRecordSink(nullptr);
    if (sinkMs < 0)
        return 1;
    const double sinkRate = dropped / (sinkMs / 1000.0);

    // The same rows through the command-line tool, in one transaction.
    { QSqlDatabase::database().close(); }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QString dump = fx.filePath("sales.sql");
    const QString fresh = fx.filePath("cli.db");
    QProcess dumper;
    dumper.setStandardOutputFile(dump);
    dumper.start("/usr/bin/sqlite3", {salesDatabasePath(), ".dump Sales"});
    if (!dumper.waitForFinished(600000) || dumper.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 .dump failed\n");
        return 1;
    }
    QProcess cli;
    cli.setStandardInputFile(dump);
    QElapsedTimer t;
    t.start();
    cli.start("/usr/bin/sqlite3", {fresh});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 insert failed\n");
        return 1;
    }
    const double cliMs = double(t.nsecsElapsed()) / 1e6;
    const double cliRate = stored / (cliMs / 1000.0);

    // The writer alone: the same records (converted beforehand) stored
    // through the writer in one transaction, with no line, library or
    // conversion; the ceiling of any upload through this writer.
    QVector<TSaleRecord> records;
    records.reserve(count);
    {
        const SaleRecordContext context(fx.emulator().address(), QStringLiteral("Bench scale"));
        for (const QJsonValue &v : sales)
            records.append(saleRecordFromJson(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact), context));
    }
    int written = 0;
    t.restart();
    beginUploadedSales();
    for (const TSaleRecord &r : records)
        written += storeUploadedSales(r, QString(), {}) ? 1 : 0;
    if (!commitUploadedSales())
        written = 0;
    const double writerMs = double(t.nsecsElapsed()) / 1e6;
    closeThreadSalesDatabase();
    const double writerRate = written / (writerMs / 1000.0);
    // The upload's own bookkeeping of what the scale has not acknowledged:
    // the fingerprint over the same records.
    t.restart();
    SalesFingerprint fingerprint;
    for (const TSaleRecord &r : records)
        fingerprint.add(r);
    const QByteArray digest = fingerprint.result();
    const double fingerprintMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("anchor  sqlite3 tool, same rows, one transaction: %7d rows    %8.0f ms  %9.0f rows/s\n",
                stored, cliMs, cliRate);
    std::printf("upload  job 15, one transaction per upload:       %7d of %-7d %6.0f ms  %9.0f rec/s  "
                "= %5.1f%% of anchor (target >= 75%%)\n",
                stored, count, uploadMs, uploadRate, 100.0 * uploadRate / cliRate);
    std::printf("upload  job 15, records counted and dropped:      %7d of %-7d %6.0f ms  %9.0f rec/s  "
                "= %5.1f%% of anchor\n",
                dropped, count, sinkMs, sinkRate, 100.0 * sinkRate / cliRate);
    std::printf("writer  alone, same records, one transaction:      %7d of %-7d %6.0f ms  %9.0f rec/s  "
                "= %5.1f%% of anchor (the ceiling of any upload through this writer)\n",
                written, count, writerMs, writerRate, 100.0 * writerRate / cliRate);
    std::printf("writer's share of the upload time: %.0f%% (%.1f us per record)\n",
                100.0 * (uploadMs - sinkMs) / uploadMs, 1000.0 * (uploadMs - sinkMs) / qMax(1, stored));
    std::printf("fingerprint of the records (%d bytes): %.0f ms, %.1f%% of the upload time\n", int(digest.size()),
                fingerprintMs, 100.0 * fingerprintMs / uploadMs);
    return 0;
}
