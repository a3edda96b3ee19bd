// Sales upload throughput: job 15 against the emulated scale holding N sales
// records, the upload stored as one transaction committed (and synced, with
// what the scale has not yet acknowledged kept beside it) in the last
// record's callback, beside its anchors in the same run:
// - the limit: SQLite's C API inserting the same rows (converted
//   beforehand) into a fresh file with the same schema and indexes, in WAL
//   mode, one prepared insert, one transaction synced at its commit, on a
//   fresh connection in a fresh thread as the upload's writer is; what no
//   writer of these rows can beat. Target: the upload at least 90% of it.
// - the sqlite3 command-line tool inserting the same rows (".dump Sales":
//   no indexes) in one transaction; the older anchor, kept for comparison.
// Then the same upload with the writer replaced by a sink that counts and
// drops the records (the line, library and conversion alone), the writer
// alone on converted records, and the fingerprint's cost.
// Runs alternate upload and limit, each on a fresh file; min / median / max
// of the shares. Peak memory is the process's (the emulated scale and its
// records included) during the uploads.
//
//   bench_sales_upload                  the ladder 10000, 100000, 1000000
//   bench_sales_upload records [runs]
#include "bench_comm.h"
#include "bench_growth.h"
#include "bench_spread.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "sales/uploadbatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int countSales() {
    QSqlQuery q(QSqlDatabase::database());
    q.exec(QStringLiteral("select count(*) from Sales"));
    return q.next() ? q.value(0).toInt() : 0;
}

// The program's data base file removed and made again (schema only).
bool freshSalesDatabase() {
    QSqlDatabase::database().close();
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(salesDatabasePath() + QLatin1String(suffix));
    return initSalesDatabase().isOpen();
}

// The statements that make the Sales table and its indexes, as the program
// made them.
QStringList salesSchema() {
    QStringList out;
    QSqlQuery q(QSqlDatabase::database());
    q.exec(QStringLiteral("select sql from sqlite_master where tbl_name='Sales' and sql is not null "
                          "order by type desc"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool execC(sqlite3 *db, const char *sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void bindFixedText(sqlite3_stmt *s, int pos, const char *p, int width) {
    sqlite3_bind_text(s, pos, p, int(strnlen(p, size_t(width))), SQLITE_STATIC);
}

// SQLite's own limit for these rows: a fresh file at path with the schema,
// the writer connection's pragmas, then (timed) one transaction of one
// prepared insert per row, committed with a sync. Gives ms, negative on
// failure.
double sqliteLimitMs(const QString &path, const QStringList &schema, const QVector<TSaleRecord> &records) {
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    bool ok = execC(db, "PRAGMA journal_mode=WAL") && execC(db, "PRAGMA synchronous=FULL")
              && execC(db, "PRAGMA cache_size=-32768") && execC(db, "PRAGMA wal_autocheckpoint=8192");
    for (const QString &sql : schema)
        ok = ok && execC(db, sql.toUtf8().constData());
    double ms = -1;
    if (ok) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *s = nullptr;
        ok = execC(db, "BEGIN IMMEDIATE")
             && sqlite3_prepare_v2(db,
                                   "insert into Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,"
                                   "TotalPrice,Saletime,OnlineTime,rebate,quantity,Clerk,TickNo,MerchantName,"
                                   "Grossweight,OriTotalPrice,expirationdate,ShelfDays,BatchNo,DeptId) "
                                   "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                   -1, &s, nullptr)
                    == SQLITE_OK;
        char tick[16];
        for (int i = 0; ok && i < records.size(); ++i) {
            const TSaleRecord &r = records.at(i);
            const char *b = r.data();
            bindFixedText(s, 1, b + TSaleRecord::OffScaleId, TSaleRecord::WScaleId);
            sqlite3_bind_int(s, 2, r.UserID());
            sqlite3_bind_int(s, 3, r.LFCode());
            bindFixedText(s, 4, b + TSaleRecord::OffPluName, TSaleRecord::WPluName);
            sqlite3_bind_double(s, 5, r.UnitPrice());
            sqlite3_bind_int(s, 6, r.WeightUnit());
            sqlite3_bind_double(s, 7, r.Weight());
            sqlite3_bind_double(s, 8, r.TotalPrice());
            bindFixedText(s, 9, b + TSaleRecord::OffSaleTime, TSaleRecord::WSaleTime);
            bindFixedText(s, 10, b + TSaleRecord::OffOnlineTime, TSaleRecord::WOnlineTime);
            sqlite3_bind_int(s, 11, r.Rebate());
            sqlite3_bind_int(s, 12, r.Quantity());
            sqlite3_bind_int(s, 13, r.Clerk());
            sqlite3_bind_text(s, 14, tick, std::snprintf(tick, sizeof tick, "%d", r.SerialNum()), SQLITE_STATIC);
            bindFixedText(s, 15, b + TSaleRecord::OffMerchantName, TSaleRecord::WMerchantName);
            sqlite3_bind_double(s, 16, r.GrossWeight());
            sqlite3_bind_double(s, 17, r.OriTotalPrice());
            bindFixedText(s, 18, b + TSaleRecord::OffExpiration, TSaleRecord::WExpiration);
            sqlite3_bind_int(s, 19, r.ShelfDays());
            bindFixedText(s, 20, b + TSaleRecord::OffBatchNo, TSaleRecord::WBatchNo);
            sqlite3_bind_int(s, 21, r.DeptId());
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        ok = ok && execC(db, "COMMIT");
        if (ok)
            ms = double(t.nsecsElapsed()) / 1e6;
    }
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return runGrowthLadder(app.applicationFilePath(), {10000, 100000, 1000000});
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 100000, fx, &count))
        return 1;
    const int runs = benchRuns(argc, argv, count >= 1000000 ? 1 : 5);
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
    if (!initSalesDatabase().isOpen()) {
        std::fprintf(stderr, "cannot open the data base\n");
        return 1;
    }
    fx.jobData()->setCurrentScaleName(QStringLiteral("Bench scale"));
    const QStringList schema = salesSchema();

    // The rows as the upload converts them, for the limit and the writer.
    // The conversion alone is timed on the texts as the line brings them.
    QVector<TSaleRecord> records;
    records.reserve(count);
    double conversionMs = 0;
    {
        const SaleRecordContext context(fx.emulator().address(), QStringLiteral("Bench scale"));
        QVector<QByteArray> texts;
        texts.reserve(count);
        for (const QJsonValue &v : sales)
            texts.append(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        QElapsedTimer t;
        t.start();
        for (const QByteArray &text : texts)
            records.append(saleRecordFromJson(text, context));
        conversionMs = double(t.nsecsElapsed()) / 1e6;
    }

    Spread upload, limit, share;
    int stored = 0;
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        if (!freshSalesDatabase()) {
            std::fprintf(stderr, "cannot make the data base again\n");
            return 1;
        }
        fx.emulator().setSales(sales);
        resetPeakMemory();
        const double ms = timeCommBenchJob(fx, CommUploadSales, "upload");
        if (ms < 0)
            return 1;
        peak = std::max(peak, peakMemoryMiB());
        stored = countSales();
        if (stored != count) {
            std::fprintf(stderr, "the upload stored %d of %d records\n", stored, count);
            return 1;
        }
        // On a thread of its own, as the upload's writer is: a thread that
        // ran the limit before keeps the memory SQLite's cache faulted in,
        // and reusing it is a start no upload gets.
        double limitMs = -1;
        std::thread([&] { limitMs = sqliteLimitMs(fx.filePath("limit.db"), schema, records); }).join();
        if (limitMs < 0) {
            std::fprintf(stderr, "the limit's inserts failed\n");
            return 1;
        }
        upload.add(ms);
        limit.add(limitMs);
        share.add(100.0 * limitMs / ms);
    }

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

    // The writer alone: the converted records stored through the writer in
    // one transaction on a fresh file, with no line, library or conversion.
    if (!freshSalesDatabase()) {
        std::fprintf(stderr, "cannot make the data base again\n");
        return 1;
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
    // The upload's own bookkeeping of what the scale has not acknowledged:
    // the fingerprint over the same records.
    t.restart();
    SalesFingerprint fingerprint;
    for (const TSaleRecord &r : records)
        fingerprint.add(r);
    const QByteArray digest = fingerprint.result();
    const double fingerprintMs = double(t.nsecsElapsed()) / 1e6;

    auto rate = [](int n, double ms) { return n / (ms / 1000.0); };
    std::printf("%d records, %d runs\n", count, runs);
    std::printf("upload  job 15, one transaction  ms  min %8.0f  median %8.0f  max %8.0f\n", upload.min(),
                upload.median(), upload.max());
    std::printf("limit   SQLite C API, same rows  ms  min %8.0f  median %8.0f  max %8.0f  (schema with its "
                "indexes, WAL, one synced transaction)\n",
                limit.min(), limit.median(), limit.max());
    std::printf("upload's share of the limit      min %7.1f%%  median %7.1f%%  max %7.1f%%  (target >= 90%%)\n",
                share.min(), share.median(), share.max());
    std::printf("anchor  sqlite3 tool, .dump (no indexes), one transaction: %8.0f ms  %9.0f rows/s; upload "
                "(median) = %5.1f%% of it\n",
                cliMs, rate(stored, cliMs), 100.0 * cliMs / upload.median());
    std::printf("upload  records counted and dropped (line, library, conversion): %8.0f ms  %9.0f rec/s\n", sinkMs,
                rate(dropped, sinkMs));
    std::printf("conversion alone (texts to records, one thread):               %8.0f ms  %9.0f rec/s\n",
                conversionMs, rate(count, conversionMs));
    std::printf("writer  alone on converted records, one transaction:             %8.0f ms  %9.0f rec/s  "
                "(%d written)\n",
                writerMs, rate(written, writerMs), written);
    std::printf("fingerprint of the records (%d bytes): %.0f ms, %.1f%% of the upload time\n", int(digest.size()),
                fingerprintMs, 100.0 * fingerprintMs / upload.median());
    std::printf("peak memory during the uploads: %.0f MiB\n", peak);
    std::printf("%ssales upload %8d records: upload %8.0f ms (median), limit %8.0f ms, share %5.1f%%, peak %.0f "
                "MiB\n",
                GrowthMark, count, upload.median(), limit.median(), share.median(), peak);
    return 0;
}
