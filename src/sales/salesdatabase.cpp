#include "sales/salesdatabase.h"

#include "app/programdir.h"
#include "app/tables.h"
#include "sales/uploadbatch.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>

namespace {

const char *const kCreateSales =
    " CREATE TABLE if not exists Sales([ID] INTEGER PRIMARY KEY,[ScaleId] varchar(30) NULL,[User] integer,"
    "[Lfcode] integer, [PluName] varchar(80),[UnitPrice] DECIMAL,[WeightUnit] integer,TotalPrice DECIMAL,"
    "Weight DECIMAL,Saletime datetime,OnlineTime datetime,rebate integer,quantity integer,Clerk integer,"
    "PackWeight DECIMAL,ErrorWeight DECIMAL,SerialNum integer,GstRounding DECIMAL,DeptId integer,CGST "
    "DECIMAL,"
    "CGSTMoney DECIMAL, SGST DECIMAL,SGSTMoney DECIMAL,TickNo varchar(25),[MerchantName] varchar(40) NULL,"
    "Grossweight DECIMAL,oriTotalprice DECIMAL,expirationdate datetime,ShelfDays integer,BatchNo "
    "varchar(16))";
const char *const kIndexSalesSaletime = "CREATE INDEX  if not exists Sales_Saletime ON Sales(Saletime)";
const char *const kIndexSalesTickNo = "CREATE INDEX  if not exists Sales_TickNo ON Sales(TickNo)";
// Not part of the original schema: the MerchantName updates (project save,
// report dialogs) select rows by address and skip those already named right;
// with the name in the index a scale already right costs a few probes, not a
// walk over its rows. It replaces the earlier index on ScaleId alone, which
// it covers. An index changes no stored row.
const char *const kIndexSalesScaleIdName =
    "CREATE INDEX if not exists Sales_ScaleId_MerchantName ON Sales(ScaleId, MerchantName)";
const char *const kDropIndexSalesScaleId = "DROP INDEX if exists Sales_ScaleId";
const char *const kCreateVenderInfo = " CREATE TABLE if not exists venderInfo(ID INTEGER PRIMARY KEY,Name "
                                      "varchar(30) NULL,Password varchar(30) NULL);";
const char *const kCreateSalesMaster = " CREATE TABLE if not exists SalesMaster([ID] INTEGER PRIMARY KEY, "
                                       "[ScaleIp] varchar(30) NULL,TickNo varchar(25),"
                                       "Saletime datetime,TotalMoney DECIMAL,CGSTMoney DECIMAL,SGSTMoney "
                                       "DECIMAL,RoundingMoney DECIMAL,Weight DECIMAL);";
const char *const kSalesMasterIndexes[] = {
    "CREATE INDEX  if not exists SalesMaster_TickNo ON SalesMaster(TickNo)",
    "CREATE INDEX  if not exists SalesMaster_ScaleIp ON SalesMaster(ScaleIp)",
    "CREATE INDEX  if not exists SalesMaster_Saletime ON SalesMaster(Saletime)",
};
const char *const kCreateWeighUnitTable =
    "CREATE TABLE if not exists WeighUnitTable (UnitId integer  PRIMARY KEY NULL,UnitName varchar(10)  NULL)";
const char *const kInsertWeighUnit =
    "insert into WeighUnitTable ( UnitId ,UnitName) values( :UnitId , :UnitName);";
const char *const kCreateHotkeyFunDetail =
    " CREATE TABLE if not exists HotkeyFunDetail(ID INTEGER PRIMARY KEY,iHotKey integer ,KeyValue integer);";

// Columns added to files made before they existed, in this order.
const char *const kSalesMigration[] = {
    "PackWeight DECIMAL",  "ErrorWeight DECIMAL",   "SerialNum integer",        "GstRounding DECIMAL",
    "DeptId integer",      "CGST DECIMAL",          "CGSTMoney DECIMAL",        "SGST DECIMAL",
    "SGSTMoney DECIMAL",   "TickNo varchar(25)",    "MerchantName varchar(40)", "BatchNo varchar(16)",
    "Grossweight DECIMAL", "oriTotalprice DECIMAL", "expirationdate datetime",  "ShelfDays integer",
};

constexpr int kSeededUnitCount = 13; // the unit table's last (empty) entry is not stored
constexpr int kCashierCount = 8;
// Stamped (PRAGMA user_version) on a file once every table, column and index
// below exists; raise it when a later version adds one.
// 2: SalesUploadBatch (the uploads stored but not yet acknowledged by the scale)
//    and the index on (ScaleId, MerchantName) in place of the one on ScaleId.
constexpr int kSchemaVersion = 2;
constexpr int WriterCheckpointPages = 8192;
constexpr int WriterCacheSize = -32768; // 32 MiB: the pragma counts a negative size in KiB

// WAL lets readers and one writer work at the same time; NORMAL sync is
// safe against corruption in WAL mode and spares an fsync per sales row.
void tuneConnection(QSqlDatabase &db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // The report connection keeps SQLite's own page cache size. A large one
    // takes a fresh page of memory for every page the first report after
    // start reads, and faulting in fresh memory costs more than reading a
    // page again: that report took 1.7 times the whole cold query of the
    // sqlite3 tool, which keeps the small cache and reuses its pages. Wide
    // reports, which reread pages for their totals, give back some of what
    // the large cache saved them, and stay within 1.5 times the tool. The
    // file is not mapped: a mapping faults in the same way.
}

void exec(QSqlQuery &q, const char *sql) {
    q.exec(QString::fromLatin1(sql));
}

bool schemaObjectExists(QSqlDatabase db, const char *type, const char *name) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select 1 from sqlite_master where type=? and name=?"));
    q.addBindValue(QLatin1String(type));
    q.addBindValue(QLatin1String(name));
    return q.exec() && q.next();
}

// Every table, column and index of this version there, the replaced index
// gone, the seed rows in.
bool schemaComplete(QSqlDatabase db) {
    for (const char *table :
         {"Sales", "venderInfo", "SalesMaster", "WeighUnitTable", "HotkeyFunDetail", "SalesUploadBatch"})
        if (!schemaObjectExists(db, "table", table))
            return false;
    for (const char *index : {"Sales_Saletime", "Sales_TickNo", "Sales_ScaleId_MerchantName", "SalesMaster_TickNo",
                              "SalesMaster_ScaleIp", "SalesMaster_Saletime"})
        if (!schemaObjectExists(db, "index", index))
            return false;
    if (schemaObjectExists(db, "index", "Sales_ScaleId"))
        return false;
    QStringList columns;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(Sales)")))
        return false;
    while (q.next())
        columns << q.value(1).toString();
    for (const char *definition : kSalesMigration)
        if (!columns.contains(QString::fromLatin1(definition).section(QLatin1Char(' '), 0, 0)))
            return false;
    return q.exec(QStringLiteral("select (select count(*) from WeighUnitTable where UnitId between 0 and %1) = %2 "
                                 "and (select count(*) from venderInfo where ID between 1 and %3) = %3")
                      .arg(kSeededUnitCount - 1)
                      .arg(kSeededUnitCount)
                      .arg(kCashierCount))
           && q.next() && q.value(0).toBool();
}

// Removes the calling thread's connection when the thread ends, with the
// statements prepared on it (a statement must go before its connection).
struct ThreadConnectionGuard {
    QString name;
    QString path; // file the statements were prepared against
    QMetaObject::Connection onFinished;
    QHash<int, QSqlQuery *> statements;
    std::unique_ptr<ThreadSalesLane> lane;
    ~ThreadConnectionGuard() { release(); }
    void dropStatements() {
        qDeleteAll(statements);
        statements.clear();
    }
    void release() {
        lane.reset();
        dropStatements();
        if (name.isEmpty())
            return;
        QObject::disconnect(onFinished);
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            // The log is folded into the file by SQLite's own checkpoints
            // (at a commit past the writer's limit, at the last close), not
            // here: a fold at the end of an upload would copy the whole
            // upload once more before the job may end.
            if (db.isValid() && db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
        // The next connection is a new one: it gets the writer's set-up
        // again, even on the same file.
        path.clear();
    }
};
thread_local ThreadConnectionGuard t_connection;

} // namespace

QString salesDatabasePath() {
    return programFilePath(QStringLiteral("DB/VKT500.db"));
}

QSqlDatabase openSalesDatabase(const QString &connectionName) {
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    const QString path = salesDatabasePath();
    if (db.isOpen() && db.databaseName() == path)
        return db;
    if (db.isOpen())
        db.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SalesDbBusyTimeoutMs));
    if (db.open())
        tuneConnection(db);
    return db;
}

QSqlDatabase initSalesDatabase() {
    QSqlDatabase db = openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    if (db.isOpen())
        createSalesSchema(db);
    return db;
}

bool createSalesSchema(QSqlDatabase db) {
    QSqlQuery q(db);
    // A file this version has set up needs none of it again: the two dozen
    // statements are a noticeable share of the manager's start.
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next() && q.value(0).toInt() >= kSchemaVersion)
        return true;
    exec(q, kCreateSales);
    exec(q, kIndexSalesSaletime);

    exec(q, kCreateVenderInfo);
    // Fixed keys: on an existing file these fail and keep the user's rows.
    for (int id = 1; id <= kCashierCount; ++id) {
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("insert into venderInfo(ID,Name,Password) values(?,?,?)"));
        ins.addBindValue(QString::number(id));
        ins.addBindValue(QStringLiteral(""));
        ins.addBindValue(QStringLiteral(""));
        ins.exec();
    }

    for (const char *definition : kSalesMigration)
        addColumnIfMissing(q, QStringLiteral("Sales"), QString::fromLatin1(definition));
    // After the migration: an old file gets TickNo from it.
    exec(q, kIndexSalesTickNo);
    exec(q, kIndexSalesScaleIdName);
    // The old index goes only once the one that covers it is there: a build
    // that failed (a full disk) keeps the reports and the name walk indexed.
    if (schemaObjectExists(db, "index", "Sales_ScaleId_MerchantName"))
        exec(q, kDropIndexSalesScaleId);

    exec(q, kCreateSalesMaster);
    for (const char *sql : kSalesMasterIndexes)
        exec(q, sql);

    exec(q, kCreateWeighUnitTable);
    for (int unit = 0; unit < kSeededUnitCount; ++unit) {
        QSqlQuery ins(db);
        if (!ins.prepare(QString::fromLatin1(kInsertWeighUnit)))
            return false;
        ins.bindValue(QStringLiteral(":UnitId"), unit);
        ins.bindValue(QStringLiteral(":UnitName"), weightUnitNames[unit]);
        ins.exec();
    }

    exec(q, kCreateHotkeyFunDetail);
    createUploadBatchTable(db);
    // Stamped only when the schema is complete (a read-only file or a full
    // disk leaves the rest for the next start, which runs the set-up again).
    if (schemaComplete(db))
        q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    return true;
}

void openDatabaseIfClosed() {
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    if (!db.isValid() || !db.isOpen())
        openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void addColumnIfMissing(QSqlQuery &query, const QString &table, const QString &definition) {
    // Both texts are the program's own constants, never outside input.
    query.exec(QStringLiteral("select name from sqlite_master where name='%1' and sql like '%2'")
                   .arg(table, QLatin1Char('%') + definition + QLatin1Char('%')));
    if (query.next())
        return;
    query.exec(QStringLiteral("ALTER  TABLE %1 add %2").arg(table, definition));
}

QString threadSalesConnectionName() {
    return QStringLiteral("VKT500-sales-%1")
        .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16);
}

QSqlDatabase threadSalesDatabase() {
    if (t_connection.lane)
        t_connection.lane->settle();
    if (t_connection.name.isEmpty()) {
        t_connection.name = threadSalesConnectionName();
        // A QThread's own end removes it before anyone waiting on the thread
        // wakes; the thread-local guard covers the other threads.
        // Direct: the slot must run on the finishing thread itself.
        QThread *self = QThread::currentThread();
        t_connection.onFinished = QObject::connect(
            self, &QThread::finished, self, [] { t_connection.release(); }, Qt::DirectConnection);
    }
    QSqlDatabase db = openSalesDatabase(t_connection.name);
    // Reopened on another file (the program directory moved): the old
    // statements belong to the old file.
    if (t_connection.path != db.databaseName()) {
        t_connection.dropStatements();
        t_connection.path = db.databaseName();
        // An upload of many thousands of rows is one transaction: checkpoint
        // (and sync) after every ~32 MB of log instead of every ~4 MB.
        if (db.isOpen()) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(WriterCheckpointPages));
            // A writer's transaction keeps its changed index pages in memory
            // up to its commit; an upload fills them once and reuses them.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size=%1").arg(WriterCacheSize));
            // An upload keeps what the scale has not acknowledged beside its
            // records, also in a file the main window has not set up yet.
            createUploadBatchTable(db);
        }
    }
    return db;
}

QSqlQuery *threadSalesStatement(const QSqlDatabase &db, int id, const char *sql) {
    if (t_connection.name.isEmpty() || db.connectionName() != t_connection.name || !db.isOpen())
        return nullptr;
    if (t_connection.path != db.databaseName()) {
        t_connection.dropStatements();
        t_connection.path = db.databaseName();
    }
    auto it = t_connection.statements.constFind(id);
    if (it != t_connection.statements.constEnd())
        return it.value();
    auto *q = new QSqlQuery(db);
    if (!q->prepare(QString::fromLatin1(sql))) {
        delete q;
        return nullptr;
    }
    t_connection.statements.insert(id, q);
    return q;
}

void dropThreadSalesStatements() {
    t_connection.dropStatements();
}

void closeThreadSalesDatabase() {
    t_connection.release();
}

void setThreadSalesLane(std::unique_ptr<ThreadSalesLane> lane) {
    t_connection.lane = std::move(lane);
}

ThreadSalesLane *threadSalesLane() {
    return t_connection.lane.get();
}

namespace {
std::atomic<int> g_writersWaiting{0};
} // namespace

SalesWriterWaiting::SalesWriterWaiting() {
    g_writersWaiting.fetch_add(1, std::memory_order_relaxed);
}

SalesWriterWaiting::~SalesWriterWaiting() {
    g_writersWaiting.fetch_sub(1, std::memory_order_relaxed);
}

bool SalesWriterWaiting::any() {
    return g_writersWaiting.load(std::memory_order_relaxed) > 0;
}
