#include "fixture_app.h"
#include "app/programdir.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "app/tables.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <QtTest>

#include <memory>

namespace {

// Lists schema objects of one type ("table" or "index") in name order. The sqlite_ filter leaves
// out objects SQLite makes for itself, so callers can compare the whole list.
QStringList names(QSqlDatabase db, const QString &type) {
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral(
               "select name from sqlite_master where type='%1' and name not like 'sqlite_%' order by name")
               .arg(type));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Column names in table order, taken from the driver's record for the table. An unknown table
// gives an empty list.
QStringList columns(QSqlDatabase db, const QString &table) {
    QStringList out;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

// First column of the first row. A failed statement and an empty result both give an invalid
// QVariant, which toInt() turns into 0 and toString() into an empty string.
QVariant scalar(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Forgets the default connection so that the next initSalesDatabase() starts as after a program
// restart. Does nothing harmful when there is no such connection.
void dropDefaultConnection() {
    {
        // The handle lives in its own block because Qt wants no QSqlDatabase copy left when
        // removeDatabase() runs. The false keeps the lookup from opening a closed connection just
        // to close it again.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// One sale whose serial goes into both LFCode and SerialNum, as arg() fills both %1 markers. The
// tests find the sale again by TickNo: sampleRecord(7) is the row with TickNo='7'. Distinct
// serials therefore let them count lost or doubled sales.
TSaleRecord sampleRecord(int serial) {
    return saleRecordFromJson(QStringLiteral(R"({"LFCode": %1, "PluName": "Apple", "TotalPrice": 1.5,
        "SaleTime": "20240305140709", "SerialNum": %1})")
                                  .arg(serial)
                                  .toLatin1(),
                              QStringLiteral("127.0.0.1"), QStringLiteral("Scale A"));
}

} // namespace

class TestSalesDb : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(freshProgramDir(m_tmp)); }
    // Qt Test runs this after each test, also after one that failed half way, so a connection left
    // open cannot leak into the next test's directory.
    void cleanup() {
        closeThreadSalesDatabase();
        dropDefaultConnection();
    }

    void freshFileGetsSchemaAndSeedRows() {
        // The directory must be missing at first, otherwise the checks below would not show that
        // the set-up creates it.
        QVERIFY(!QDir(m_tmp->path() + "/DB").exists());
        QSqlDatabase db = initSalesDatabase();
        QVERIFY(db.isOpen());
        QCOMPARE(db.databaseName(), m_tmp->path() + "/DB/VKT500.db");
        QVERIFY(QFile::exists(m_tmp->path() + "/DB/VKT500.db"));

        // The order is by byte value: upper case sorts before lower case, so venderInfo comes
        // last, and 'M' sorts before '_', so the SalesMaster_ indexes precede the Sales_ ones.
        QCOMPARE(names(db, "table"),
                 QStringList({"HotkeyFunDetail", "Sales", "SalesMaster", "SalesUploadBatch", "WeighUnitTable",
                              "venderInfo"}));
        // Sales_ScaleId_MerchantName serves the MerchantName updates by address.
        QCOMPARE(names(db, "index"), QStringList({"SalesMaster_Saletime", "SalesMaster_ScaleIp",
                                                  "SalesMaster_TickNo", "Sales_Saletime",
                                                  "Sales_ScaleId_MerchantName", "Sales_TickNo"}));
        QCOMPARE(columns(db, "Sales").size(), 30);
        QCOMPARE(columns(db, "Sales").last(), QStringLiteral("BatchNo"));

        QCOMPARE(scalar(db, "select count(*) from venderInfo where Name='' and Password=''").toInt(), 8);
        // The count of 8 alone would not notice IDs that start at 0; the range does.
        QCOMPARE(scalar(db, "select min(ID) || '-' || max(ID) from venderInfo").toString(),
                 QStringLiteral("1-8"));

        QSqlQuery q(db);
        QVERIFY(q.exec("select UnitId, UnitName from WeighUnitTable order by UnitId"));
        // n is both the UnitId expected next and the index into weightUnitNames, so the ids must
        // run from 0 without a gap: 13 rows end at UnitId 12.
        int n = 0;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), n);
            QCOMPARE(q.value(1).toString(), weightUnitNames[n]);
            ++n;
        }
        // The loop checks only the rows it gets; this catches a table that is empty or too short.
        QCOMPARE(n, 13);
        QCOMPARE(scalar(db, "select UnitName from WeighUnitTable where UnitId=9").toString(),
                 QStringLiteral("PCS(g)"));
        // Readers never block the sales writer.
        QCOMPARE(scalar(db, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    }

    void secondStartKeepsUserRows() {
        {
            // The inner block ends the handle and the query before the connection is dropped.
            QSqlDatabase db = initSalesDatabase();
            QSqlQuery q(db);
            QVERIFY(q.exec("update venderInfo set Name='Ann', Password='1234' where ID=3"));
            QVERIFY(q.exec("update WeighUnitTable set UnitName='kilo' where UnitId=4"));
        }
        dropDefaultConnection();
        QSqlDatabase db = initSalesDatabase();
        QCOMPARE(scalar(db, "select Name || '/' || Password from venderInfo where ID=3").toString(),
                 QStringLiteral("Ann/1234"));
        // Still 8 rows: the second start neither seeded again nor replaced the edited row.
        QCOMPARE(scalar(db, "select count(*) from venderInfo").toInt(), 8);
        QCOMPARE(scalar(db, "select UnitName from WeighUnitTable where UnitId=4").toString(),
                 QStringLiteral("kilo"));
        QCOMPARE(scalar(db, "select count(*) from WeighUnitTable").toInt(), 13);
        QCOMPARE(columns(db, "Sales").size(), 30);
        // Set up once: later starts find the stamp and leave the file alone.
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 2);
    }

    // A file the previous version set up (stamp 1: no SalesUploadBatch, the
    // index on ScaleId alone), with a sale in it, is completed: the table of
    // outstanding batches, the index with the name in place of the old one,
    // the rows untouched.
    void stampOneFileIsCompleted() {
        {
            // A stamp-1 file is made backwards: set up a current file, then undo what stamp 2
            // added and put the old index and stamp back.
            QSqlDatabase db = initSalesDatabase();
            QVERIFY(insertSalesRecords(db, sampleRecord(7)));
            QSqlQuery q(db);
            QVERIFY(q.exec("drop table SalesUploadBatch"));
            QVERIFY(q.exec("drop index Sales_ScaleId_MerchantName"));
            QVERIFY(q.exec("create index Sales_ScaleId on Sales(ScaleId)"));
            QVERIFY(q.exec("PRAGMA user_version=1"));
        }
        dropDefaultConnection();
        QSqlDatabase db = initSalesDatabase();
        QVERIFY(names(db, "table").contains("SalesUploadBatch"));
        const QStringList indexes = names(db, "index");
        QVERIFY(indexes.contains("Sales_ScaleId_MerchantName"));
        QVERIFY(!indexes.contains("Sales_ScaleId"));
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 2);
        QCOMPARE(scalar(db, "select count(*) from Sales where TickNo='7'").toInt(), 1);
    }

    // The disk fills while a stamp-1 file is brought up to date: the build
    // of the index with the name fails. The index on the address stays (no
    // report or name walk loses its index), the stamp is not written, and
    // the next start, with room again, finishes the upgrade.
    void upgradeInterruptedByAFullDiskIsFinishedNextStart() {
        {
            QSqlDatabase db = initSalesDatabase();
            QSqlQuery q(db);
            // One transaction around the 3000 inserts, so that they are committed together instead
            // of one by one. The many rows make the index on them need pages of its own.
            QVERIFY(q.exec("BEGIN"));
            for (int i = 1; i <= 3000; ++i)
                QVERIFY(insertSalesRecords(db, sampleRecord(i)));
            QVERIFY(q.exec("COMMIT"));
            QVERIFY(q.exec("drop table SalesUploadBatch"));
            QVERIFY(q.exec("drop index Sales_ScaleId_MerchantName"));
            QVERIFY(q.exec("create index Sales_ScaleId on Sales(ScaleId)"));
            QVERIFY(q.exec("PRAGMA user_version=1"));
            // Must follow the COMMIT, since SQLite refuses VACUUM inside a transaction.
            QVERIFY(q.exec("VACUUM")); // no free page left for what the upgrade builds
        }
        dropDefaultConnection();
        {
            // The file may not grow by a single page: a full disk.
            QSqlDatabase db = openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection));
            // Opened without initSalesDatabase(), so that the page limit can be set before
            // createSalesSchema() starts the upgrade.
            QVERIFY(db.isOpen());
            const int pages = scalar(db, "PRAGMA page_count").toInt();
            QVERIFY(pages > 0);
            QCOMPARE(scalar(db, QStringLiteral("PRAGMA max_page_count=%1").arg(pages)).toInt(), pages);
            // The upgrade's outcome is judged by what it left in the file: an index on the address
            // and a stamp below 2.
            createSalesSchema(db);
            const QStringList indexes = names(db, "index");
            QVERIFY2(indexes.contains("Sales_ScaleId") || indexes.contains("Sales_ScaleId_MerchantName"),
                     qPrintable(indexes.join(' ')));
            QVERIFY(scalar(db, "PRAGMA user_version").toInt() < 2);
        }
        dropDefaultConnection();
        // The page limit belonged to the dropped connection and is not stored in the file, so this
        // start has room again.
        QSqlDatabase db = initSalesDatabase();
        const QStringList indexes = names(db, "index");
        QVERIFY2(indexes.contains("Sales_ScaleId_MerchantName"), qPrintable(indexes.join(' ')));
        QVERIFY(!indexes.contains("Sales_ScaleId"));
        QVERIFY(names(db, "table").contains("SalesUploadBatch"));
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 2);
        // The rows must have come through both the failed and the finished upgrade.
        QCOMPARE(scalar(db, "select count(*) from Sales").toInt(), 3000);
        QCOMPARE(scalar(db, "pragma integrity_check").toString(), QStringLiteral("ok"));
    }

    void oldFileIsMigrated() {
        // A file from before the later columns existed, with one sale.
        QDir().mkpath(m_tmp->path() + "/DB");
        {
            // Uses a connection name of its own, so the default one is still unmade when
            // initSalesDatabase() runs. The directory is made beforehand because SQLite creates
            // files but not folders.
            QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "old");
            old.setDatabaseName(m_tmp->path() + "/DB/VKT500.db");
            QVERIFY(old.open());
            QSqlQuery q(old);
            QVERIFY(q.exec(
                "CREATE TABLE Sales([ID] INTEGER PRIMARY KEY,[ScaleId] varchar(30) NULL,[User] integer,"
                "[Lfcode] integer, [PluName] varchar(80),[UnitPrice] DECIMAL,[WeightUnit] integer,"
                "TotalPrice DECIMAL,Weight DECIMAL,Saletime datetime,OnlineTime datetime,rebate integer,"
                "quantity integer,Clerk integer)"));
            QVERIFY(q.exec("insert into Sales(ScaleId,Lfcode,PluName) values('10.0.0.7',12,'Pear')"));
            old.close();
        }
        // Placed after the block, where the query and the handle are already gone.
        QSqlDatabase::removeDatabase("old");

        QSqlDatabase db = initSalesDatabase();
        const QStringList cols = columns(db, "Sales");
        for (const char *c : {"PackWeight", "ErrorWeight", "SerialNum", "GstRounding", "DeptId", "CGST",
                              "CGSTMoney", "SGST", "SGSTMoney", "TickNo", "MerchantName", "BatchNo",
                              "Grossweight", "oriTotalprice", "expirationdate", "ShelfDays"})
            QVERIFY2(cols.contains(QLatin1String(c)), c);
        // The old table has 14 columns and the list above names 16 more, so 30 means that nothing
        // was added twice or left over.
        QCOMPARE(cols.size(), 30);
        QVERIFY(names(db, "index").contains("Sales_TickNo"));
        // The old sale keeps its values, and the added columns read as null for it.
        QCOMPARE(scalar(db, "select count(*) from Sales where PluName='Pear' and BatchNo is null "
                            "and MerchantName is null and TickNo is null")
                     .toInt(),
                 1);

        // The migrated file takes new rows with every column.
        QVERIFY(insertSalesRecords(db, sampleRecord(5)));
        QCOMPARE(scalar(db, "select MerchantName from Sales where TickNo='5'").toString(),
                 QStringLiteral("Scale A"));
    }

    void unwritableDirectoryIsSilent() {
        // "DB" is a file, so neither the directory nor the data base can be made.
        QFile blocker(m_tmp->path() + "/DB");
        // Opening for writing creates the empty file that takes the directory's name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSqlDatabase db = initSalesDatabase();
        QVERIFY(!db.isOpen());
        // Has to return quietly here too, and the store below must report the failure through its
        // result.
        openDatabaseIfClosed();
        QVERIFY(!storeUploadedSales(sampleRecord(1), QString(), {}));
    }

    void writerIsNotBlockedByAnOpenReadTransaction() {
        initSalesDatabase();
        const int records = 300;

        // A report dialog's view: one read transaction held open while the
        // upload writes.
        QAtomicInt readerReady(0), writerDone(0), snapshotBefore(-1), snapshotDuring(-1);
        // The reader starts its snapshot first, the writer stores while it is held, and the reader
        // counts again before it commits. The two flags enforce that order.
        std::unique_ptr<QThread> reader(QThread::create([&] {
            {
                // The inner block ends the handle and the query before closeThreadSalesDatabase()
                // removes the connection under them.
                QSqlDatabase rdb = threadSalesDatabase();
                QSqlQuery q(rdb);
                // A plain BEGIN takes no snapshot yet; the first select does. That is why the
                // count runs before readerReady is set.
                q.exec("BEGIN");
                q.exec("select count(*) from Sales");
                q.next();
                snapshotBefore = q.value(0).toInt();
                // Ends the statement but not the transaction, so the snapshot stays held.
                q.finish();
                readerReady = 1;
                while (!writerDone.loadAcquire())
                    QThread::msleep(5);
                // Same transaction, so this must still count 0 although 300 sales have been
                // committed meanwhile.
                q.exec("select count(*) from Sales");
                q.next();
                snapshotDuring = q.value(0).toInt();
                q.finish();
                q.exec("COMMIT");
            }
            closeThreadSalesDatabase();
        }));
        // A plain int is enough: only the writer thread changes it, and the test reads it after
        // wait() has returned.
        int stored = 0;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            while (!readerReady.loadAcquire())
                QThread::msleep(1);
            for (int i = 1; i <= records; ++i)
                stored += storeUploadedSales(sampleRecord(i), QStringLiteral("KORVA"), {}) ? 1 : 0;
            closeThreadSalesDatabase();
            writerDone = 1;
        }));
        reader->start();
        writer->start();
        QVERIFY(writer->wait(120000));
        QVERIFY(reader->wait(120000));

        QCOMPARE(stored, records);
        // Both snapshots start at -1, so a 0 shows that the reader got as far as storing a count.
        QCOMPARE(snapshotBefore.loadAcquire(), 0);
        QCOMPARE(snapshotDuring.loadAcquire(), 0); // the reader's snapshot stayed stable
        QSqlDatabase db = QSqlDatabase::database();
        QCOMPARE(scalar(db, "select count(*) from Sales").toInt(), records);
        // The serials 1 to 300 differ, so as many distinct TickNo values as rows means no sale was
        // stored twice in place of another.
        QCOMPARE(scalar(db, "select count(distinct TickNo) from Sales").toInt(), records);
    }

    void twoWritersBesideBusyReadersLoseNothing() {
        initSalesDatabase();
        const int perWriter = 200;
        QAtomicInt writersDone(0), reads(0);

        // Report queries running over and over while two uploads store
        // (the transfer dialog's and a progress dialog's threads).
        auto readerBody = [&] {
            {
                QSqlDatabase rdb = threadSalesDatabase();
                // Counts finished writers, so the readers keep going until both are through.
                while (writersDone.loadAcquire() < 2) {
                    // A new query each round lets go of its read before the next one, so the
                    // readers keep coming back instead of holding one snapshot.
                    QSqlQuery q(rdb);
                    if (q.exec("select count(*), sum(Lfcode) from Sales") && q.next())
                        reads.fetchAndAddRelaxed(1);
                }
            }
            closeThreadSalesDatabase();
        };
        int stored[2] = {0, 0};
        // Writer 0 uses the serials 0 to 199, writer 1 those from 10000 to 10199, so they never
        // share a TickNo. Each adds to its own element of stored, which needs no lock.
        auto writerBody = [&](int w) {
            for (int i = 0; i < perWriter; ++i)
                stored[w] +=
                    storeUploadedSales(sampleRecord(w * 10000 + i), QStringLiteral("KORVA"), {}) ? 1 : 0;
            closeThreadSalesDatabase();
            writersDone.fetchAndAddRelease(1);
        };
        std::unique_ptr<QThread> readers[2] = {std::unique_ptr<QThread>(QThread::create(readerBody)),
                                               std::unique_ptr<QThread>(QThread::create(readerBody))};
        std::unique_ptr<QThread> writers[2] = {std::unique_ptr<QThread>(QThread::create(writerBody, 0)),
                                               std::unique_ptr<QThread>(QThread::create(writerBody, 1))};
        for (auto &t : readers)
            t->start();
        for (auto &t : writers)
            t->start();
        // Writers first: the readers end only after both writers have counted themselves done.
        for (auto &t : writers)
            QVERIFY(t->wait(120000));
        for (auto &t : readers)
            QVERIFY(t->wait(120000));

        QCOMPARE(stored[0], perWriter);
        QCOMPARE(stored[1], perWriter);
        // Without a successful read the test would not have shown writers working beside readers.
        QVERIFY(reads.loadAcquire() > 0);
        QSqlDatabase db = QSqlDatabase::database();
        QCOMPARE(scalar(db, "select count(*) from Sales").toInt(), 2 * perWriter);
        QCOMPARE(scalar(db, "select count(distinct TickNo) from Sales").toInt(), 2 * perWriter);
    }

    // A thread that closes its connection and opens it again (a second
    // upload on the same thread) gets the writer's set-up again: its
    // checkpoint limit, and the batch table in a file made anew meanwhile.
    void writerSetUpSurvivesAReopen() {
        initSalesDatabase();
        // Round 0 opens for the first time, round 1 reopens the same file, and round 2 opens after
        // the file was deleted.
        for (int round = 0; round < 3; ++round) {
            QSqlDatabase db = threadSalesDatabase();
            QVERIFY(db.isOpen());
            // SQLite's own default is 1000 pages.
            QVERIFY2(scalar(db, "PRAGMA wal_autocheckpoint").toInt() > 1000, qPrintable(QString::number(round)));
            // Matters most in round 2: initSalesDatabase() is not called again, so opening the
            // thread's connection must itself have made the table.
            QCOMPARE(scalar(db, "select count(*) from sqlite_master where name='SalesUploadBatch'").toInt(), 1);
            closeThreadSalesDatabase();
            // Both connections are closed before the files go. The -wal and -shm files belong to
            // the data base and are removed with it, so that nothing of the old one is left beside
            // the new.
            if (round == 1) {
                dropDefaultConnection();
                for (const char *suffix : {"", "-wal", "-shm"})
                    QFile::remove(salesDatabasePath() + QLatin1String(suffix));
            }
        }
    }

    // The reports' connection has SQLite's own page cache (a large one made
    // the first report after start fill fresh memory page by page); a
    // writer's connection keeps a larger one for an upload's index pages.
    void reportConnectionHasSqlitesOwnPageCache() {
        const QString plainName = QStringLiteral("plain-sqlite");
        int sqliteDefault = 0;
        {
            // Asks an untouched in-memory data base for the default instead of writing a number
            // here, as it depends on how SQLite was built.
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), plainName);
            plain.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(plain.open());
            sqliteDefault = scalar(plain, "PRAGMA cache_size").toInt();
            plain.close();
        }
        QSqlDatabase::removeDatabase(plainName);
        QVERIFY(sqliteDefault != 0);
        QCOMPARE(scalar(initSalesDatabase(), "PRAGMA cache_size").toInt(), sqliteDefault);
        openDatabaseIfClosed();
        QCOMPARE(scalar(QSqlDatabase::database(), "PRAGMA cache_size").toInt(), sqliteDefault);
        const int writer = scalar(threadSalesDatabase(), "PRAGMA cache_size").toInt();
        // Negative sizes count KiB, positive ones pages of 4 KiB.
        const auto kib = [](int size) { return size < 0 ? -size : size * 4; };
        QVERIFY2(kib(writer) > kib(sqliteDefault), qPrintable(QString::number(writer)));
    }

    void eachThreadHasItsOwnConnection() {
        initSalesDatabase();
        const QString mine = threadSalesConnectionName();
        QString theirs;
        bool theirsOpen = false;
        // The thread does not close its connection itself; the last check relies on its removal
        // when the thread ends.
        std::unique_ptr<QThread> t(QThread::create([&] {
            theirs = threadSalesConnectionName();
            theirsOpen = threadSalesDatabase().isOpen();
        }));
        t->start();
        // theirs and theirsOpen are written by the thread and may be read only after this wait.
        QVERIFY(t->wait(30000));
        QVERIFY(theirsOpen);
        QVERIFY(mine != theirs);
        // The ended thread's connection is gone.
        QVERIFY(!QSqlDatabase::contains(theirs));
    }

private:
    // Filled anew by init() for each test and left alone by cleanup(), so the directory still
    // exists while the connections are being closed.
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

// The guiless main makes a QCoreApplication, so the tests need no display. The moc include follows
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSalesDb)
#include "tst_sales_db.moc"
