// The scale names in the sales records: a walk writes only rows whose name
// differs, runs beside an upload's write lock without waiting on the caller's
// thread, shows a reader each scale whole, and reports what it could not do.
#include "fixture_app.h"
#include "sales/merchantnames.h"
#include "sales/salesdatabase.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QtTest>

#include <memory>

// Checks MerchantNameWalk against a small Sales table that init() rebuilds for each test and each
// data row. A test hands the walk addresses and names through request(), blocks in
// waitUntilIdle(), then compares the table and the log of written rows with what it expects. The
// walk works on its own thread, so the log is filled by a trigger inside the database and not by
// test code. WriteLockHolder plays a competing upload on a second connection, and cleanup() must
// let go of every handle before the connection is removed.
Q_DECLARE_METATYPE(MerchantNameList)

namespace {

// Rows as "ScaleId=MerchantName" (an empty name for NULL), in ID order.
QStringList rows(QSqlDatabase db) {
    QStringList out;
    QSqlQuery q(db);
    // Ordering by ID fixes the positions the tests index by: 0 to 2 are Deli, 3 and 4 Bakery, 5
    // the row without a name, 6 and 7 Fish.
    q.exec(QStringLiteral("select ScaleId, MerchantName from Sales order by ID"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}

// Prepares once and executes count times; positional binding starts again at the first placeholder
// after each exec. A failure stops the loop and leaves the rows already inserted, so callers check
// the result.
bool insertRows(QSqlDatabase db, const QString &address, const QVariant &name, int count) {
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("insert into Sales(ScaleId, MerchantName, PluName) values(?,?,'x')")))
        return false;
    for (int i = 0; i < count; ++i) {
        q.addBindValue(address);
        q.addBindValue(name);
        if (!q.exec())
            return false;
    }
    return true;
}

// A second connection, as an upload's, holding the write lock until released.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would take it only at
    // the first write. Other connections can still read meanwhile. Check isHeld() before relying
    // on the lock.
    explicit WriteLockHolder(const QString &name) : m_name(name) {
        QSqlDatabase db = openSalesDatabase(m_name);
        m_held = db.isOpen() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteLockHolder() {
        release();
        // The handle is a temporary that dies with this statement, so removeDatabase() finds no
        // copy in use. Passing false keeps the lookup from opening the connection again.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isHeld() const { return m_held; }
    void release() {
        // A test may release early and the destructor releases again; the flag turns the second
        // call into a no-op. Nothing was written under the lock, so a rollback loses nothing.
        if (m_held)
            QSqlQuery(QSqlDatabase::database(m_name, false)).exec(QStringLiteral("ROLLBACK"));
        m_held = false;
    }

private:
    QString m_name;
    bool m_held = false;
};

} // namespace

class TestSalesMerchantNames : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Expected row ids count from 1, so each test needs a new, empty table.
        QVERIFY(freshProgramDir(m_tmp));
        m_db = initSalesDatabase();
        QVERIFY(m_db.isOpen());
        QVERIFY(insertRows(m_db, "10.0.0.1", "Deli", 3));
        QVERIFY(insertRows(m_db, "10.0.0.2", "Bakery", 2));
        // A null QVariant of string type is bound as SQL NULL. This becomes row 6, the one row
        // without a name.
        QVERIFY(insertRows(m_db, "10.0.0.2", QVariant(QVariant::String), 1));
        QVERIFY(insertRows(m_db, "10.0.0.3", "Fish", 2));
        // Every row a walk writes, across connections.
        QSqlQuery q(m_db);
        QVERIFY(q.exec("create table UpdateLog(RowId integer)"));
        // SQLite fires this for each row whose MerchantName is set by an UPDATE, even when the
        // value stays the same, so a needless rewrite of "Deli" with "Deli" shows up in the log.
        // Being part of the schema, it also fires for the walk's connection.
        QVERIFY(q.exec("create trigger LogNameWrites after update of MerchantName on Sales "
                       "begin insert into UpdateLog values(new.ID); end"));
    }
    void cleanup() {
        // The member is a live handle on the default connection and has to be dropped before that
        // connection is closed and removed. The directory goes last, once nothing has the database
        // open.
        m_db = QSqlDatabase();
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        m_tmp.reset();
    }

    void onlyDifferingRowsAreWritten_data() {
        QTest::addColumn<MerchantNameList>("names");
        QTest::addColumn<bool>("onlyEmpty");
        QTest::addColumn<QStringList>("written"); // row ids, in order
        QTest::addColumn<QStringList>("after");
        const QStringList before{"10.0.0.1=Deli",   "10.0.0.1=Deli", "10.0.0.1=Deli", "10.0.0.2=Bakery",
                                 "10.0.0.2=Bakery", "10.0.0.2=",     "10.0.0.3=Fish", "10.0.0.3=Fish"};
        QStringList renamed = before;
        renamed[0] = renamed[1] = renamed[2] = "10.0.0.1=Deli 2";
        QStringList filled = before;
        // List index 5 is row id 6, hence the "6" in the written column of the rows that use this
        // list.
        filled[5] = "10.0.0.2=Bakery";
        QTest::newRow("nothing changed") << MerchantNameList{{"10.0.0.1", "Deli"}, {"10.0.0.3", "Fish"}} << false
                                         << QStringList() << before;
        QTest::newRow("one scale renamed")
            << MerchantNameList{{"10.0.0.1", "Deli 2"}, {"10.0.0.3", "Fish"}} << false
            << QStringList{"1", "2", "3"} << renamed;
        QTest::newRow("a row without a name")
            << MerchantNameList{{"10.0.0.2", "Bakery"}} << false << QStringList{"6"} << filled;
        QTest::newRow("fill leaves named rows")
            << MerchantNameList{{"10.0.0.1", "Other"}, {"10.0.0.2", "Bakery"}} << true << QStringList{"6"} << filled;
        // Once trimmed, the first two entries share an address and "Deli 2" wins. Writing both
        // would log six ids instead of three. The blank address and the blank name change nothing,
        // so Fish stays.
        QTest::newRow("last name of an address wins, written once")
            << MerchantNameList{{" 10.0.0.1 ", " Deli 1 "}, {"10.0.0.1", "Deli 2"}, {"", "Nobody"}, {"10.0.0.3", " "}}
            << false << QStringList{"1", "2", "3"} << renamed;
        QTest::newRow("an address without rows") << MerchantNameList{{"10.0.0.9", "Ghost"}} << false
                                                 << QStringList() << before;
    }
    void onlyDifferingRowsAreWritten() {
        QFETCH(MerchantNameList, names);
        QFETCH(bool, onlyEmpty);
        QFETCH(QStringList, written);
        QFETCH(QStringList, after);
        MerchantNameWalk walk;
        QSignalSpy failed(&walk, &MerchantNameWalk::failed);
        // The walk may post to this thread, so events are processed after the wait and before the
        // spy is read.
        walk.request(names, onlyEmpty);
        QVERIFY(walk.waitUntilIdle(10000));
        QCoreApplication::processEvents();
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QCOMPARE(updateLog(), written);
        QCOMPARE(rows(m_db), after);
    }

    // An upload holds the write lock from its first record to its commit:
    // nothing that is already right waits for it, a rename waits on the
    // walk's own thread and lands when the lock goes.
    void uploadLockDelaysOnlyTheRename() {
        WriteLockHolder upload(QStringLiteral("upload"));
        QVERIFY(upload.isHeld());
        MerchantNameWalk walk;
        // Both names already match, so the walk has to finish while the lock is still held.
        walk.request({{"10.0.0.1", "Deli"}, {"10.0.0.3", "Fish"}}, false);
        QVERIFY(walk.waitUntilIdle(5000));
        walk.request({{"10.0.0.1", "Deli 2"}}, false);
        // Three full wait slices pass and the rename is still pending: the walk keeps retrying and
        // does not give up after one slice.
        QVERIFY(!walk.waitUntilIdle(3 * MerchantNameWalk::LockWaitSliceMs));
        QCOMPARE(rows(m_db).first(), QStringLiteral("10.0.0.1=Deli"));
        upload.release();
        QVERIFY(walk.waitUntilIdle(10000));
        QCOMPARE(rows(m_db).mid(0, 3), QStringList({"10.0.0.1=Deli 2", "10.0.0.1=Deli 2", "10.0.0.1=Deli 2"}));
    }

    void failureIsReportedAndTheNextWalkStoresIt() {
        QSqlQuery q(m_db);
        // Aborts just the updates of 10.0.0.1. That address comes first in the request, so Fish 2
        // being stored shows that one refusal doesn't end the walk.
        QVERIFY(q.exec("create trigger Refuse before update on Sales when new.ScaleId='10.0.0.1' "
                       "begin select raise(abort, 'refused by the test'); end"));
        MerchantNameWalk walk;
        QSignalSpy failed(&walk, &MerchantNameWalk::failed);
        const MerchantNameList names{{"10.0.0.1", "Deli 2"}, {"10.0.0.3", "Fish 2"}};
        walk.request(names, false);
        QVERIFY(walk.waitUntilIdle(10000));
        QTRY_COMPARE(failed.count(), 1);
        const QString message = failed.first().first().toString();
        QVERIFY2(message.contains("10.0.0.1") && message.contains("refused by the test"), qPrintable(message));
        QCOMPARE(rows(m_db).mid(6), QStringList({"10.0.0.3=Fish 2", "10.0.0.3=Fish 2"})); // the others still written
        QCOMPARE(rows(m_db).first(), QStringLiteral("10.0.0.1=Deli"));

        QVERIFY(q.exec("drop trigger Refuse"));
        // The same walk object takes the request again. Fish 2 is in place by now, and the failure
        // count must stay at 1.
        walk.request(names, false);
        QVERIFY(walk.waitUntilIdle(10000));
        QCOMPARE(rows(m_db).mid(0, 3), QStringList({"10.0.0.1=Deli 2", "10.0.0.1=Deli 2", "10.0.0.1=Deli 2"}));
        QCOMPARE(failed.count(), 1);
    }

    // The program closes while an upload still holds the lock: the rename is
    // given up, and said so.
    void closingWhileWaitingReportsTheLoss() {
        WriteLockHolder upload(QStringLiteral("upload"));
        QVERIFY(upload.isHeld());
        // Declared outside the inner block because the message is expected while the walk is being
        // destroyed, and it is read after that.
        QStringList heard;
        {
            MerchantNameWalk walk;
            connect(&walk, &MerchantNameWalk::failed, &walk, [&heard](const QString &m) { heard << m; });
            walk.request({{"10.0.0.1", "Deli 2"}}, false);
            // Makes sure the walk is really waiting for the lock before it goes out of scope.
            QVERIFY(!walk.waitUntilIdle(2 * MerchantNameWalk::LockWaitSliceMs));
        }
        QCOMPARE(heard.size(), 1);
        QVERIFY2(heard.first().contains("next save"), qPrintable(heard.first()));
    }

    // A report reading while the walk renames many scales sees each scale
    // with one name, old or new.
    void readerSeesEachScaleWhole() {
        QSqlQuery q(m_db);
        QVERIFY(q.exec("delete from Sales"));
        // One transaction covers the 20,000 inserts. It must be committed before the walk is asked
        // for anything, or this connection would itself hold the write lock.
        QVERIFY(m_db.transaction());
        MerchantNameList names;
        for (int s = 0; s < 200; ++s) {
            const QString address = QStringLiteral("10.0.%1.%2").arg(s / 250).arg(s % 250);
            QVERIFY(insertRows(m_db, address, "Old", 100));
            names.append({address, QStringLiteral("New %1").arg(s)});
        }
        QVERIFY(m_db.commit());
        MerchantNameWalk walk;
        walk.request(names, false);
        int looks = 0;
        // Looks before it polls, so at least one look happens even when the walk is quick;
        // waitUntilIdle(0) returns without blocking.
        do {
            QSqlQuery mixed(m_db);
            // Counts scales that show more than one name. With 40 rows "New 7" and 60 rows "Old" a
            // scale has two distinct names and is counted. coalesce is needed because
            // count(distinct) skips NULL.
            QVERIFY(mixed.exec("select count(*) from (select ScaleId from Sales group by ScaleId "
                               "having count(distinct coalesce(MerchantName,'')) > 1)"));
            QVERIFY(mixed.next());
            QCOMPARE(mixed.value(0).toInt(), 0);
            ++looks;
        } while (!walk.waitUntilIdle(0));
        QVERIFY(q.exec("select count(*) from Sales where MerchantName like 'New %'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 200 * 100);
        QVERIFY(looks > 0);
    }

private:
    QStringList updateLog() {
        QStringList ids;
        QSqlQuery q(m_db);
        // SQLite ignores case in names and a declared column hides the built-in rowid, so this
        // sorts by the logged Sales ID, not by the order of writing. A row written twice is listed
        // twice.
        q.exec(QStringLiteral("select RowId from UpdateLog order by rowid"));
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }

    std::unique_ptr<ProgramDirFixture> m_tmp;
    QSqlDatabase m_db;
};

// No display is needed, but the application object is, since signals from another thread arrive
// through its event loop.
QTEST_GUILESS_MAIN(TestSalesMerchantNames)
#include "tst_sales_merchantnames.moc"
