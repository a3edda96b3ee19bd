#include "sales/salesrecordwriter.h"

#include "sales/salesdatabase.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The record's texts are read as UTF-8; an empty text is stored as an empty
// text, not as NULL.
QString text(const QByteArray &bytes) {
    QString s = QString::fromUtf8(bytes);
    return s.isNull() ? QString::fromLatin1("") : s;
}

const char *const kInsertSales =
    "insert into "
    "Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,OnlineTime,"
    "rebate,quantity,Clerk,TickNo,MerchantName,Grossweight,OriTotalPrice,expirationdate,ShelfDays,BatchNo,"
    "DeptId) "
    "values(:ScaleId,:User,:Lfcode,:PluName,:UnitPrice,:WeightUnit,:Weight,:TotalPrice,:Saletime,:OnlineTime,"
    ":rebate,:quantity,:Clerk,:TickNo,:MerchantName,:Grossweight,:OriTotalPrice,:expirationdate,:ShelfDays,"
    ":BatchNo,:DeptId);";
const char *const kInsertSalesMaster =
    "insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,CGSTMoney,SGSTMoney,RoundingMoney,Weight) "
    "values(:ScaleIp,:TickNo,:Saletime,:TotalMoney,:CGSTMoney,:SGSTMoney,:RoundingMoney,:Weight)";
const char *const kInsertGstSales =
    "insert into "
    "Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,OnlineTime,"
    "rebate,quantity,Clerk,SerialNum,GstRounding,DeptId,CGST,CGSTMoney,SGST,SGSTMoney,TickNo) "
    "values(:ScaleId,:User,:Lfcode,:PluName,:UnitPrice,:WeightUnit,:Weight,:TotalPrice,:Saletime,null,"
    ":rebate,:quantity,:Clerk,:SerialNum,:GstRounding,:DeptId,:CGST,:CGSTMoney,:SGST,:SGSTMoney,:TickNo)";

// The statements a writer connection keeps prepared.
enum StatementId : int { StmtSales = 1, StmtGstSales, StmtSalesMaster };

// Positions of the placeholders of the three inserts.
enum SalesPos : int {
    SScaleId,
    SUser,
    SLfcode,
    SPluName,
    SUnitPrice,
    SWeightUnit,
    SWeight,
    STotalPrice,
    SSaletime,
    SOnlineTime,
    SRebate,
    SQuantity,
    SClerk,
    STickNo,
    SMerchantName,
    SGrossweight,
    SOriTotalPrice,
    SExpiration,
    SShelfDays,
    SBatchNo,
    SDeptId
};
enum GstPos : int {
    GScaleId,
    GUser,
    GLfcode,
    GPluName,
    GUnitPrice,
    GWeightUnit,
    GWeight,
    GTotalPrice,
    GSaletime,
    GRebate,
    GQuantity,
    GClerk,
    GSerialNum,
    GGstRounding,
    GDeptId,
    GCgst,
    GCgstMoney,
    GSgst,
    GSgstMoney,
    GTickNo
};
enum MasterPos : int {
    MScaleIp,
    MTickNo,
    MSaletime,
    MTotalMoney,
    MCgstMoney,
    MSgstMoney,
    MRounding,
    MWeight
};

// The fields of one sold line that the sales table and the GST sales table
// both keep, at the same first nine positions and then from `rebate` on.
void bindSaleLine(QSqlQuery &q, const TSaleRecord &r, int rebatePos, int deptPos) {
    q.bindValue(SScaleId, text(r.ScaleId()));
    q.bindValue(SUser, r.UserID());
    q.bindValue(SLfcode, r.LFCode());
    q.bindValue(SPluName, text(r.PluName()));
    q.bindValue(SUnitPrice, r.UnitPrice());
    q.bindValue(SWeightUnit, r.WeightUnit());
    q.bindValue(SWeight, r.Weight());
    q.bindValue(STotalPrice, r.TotalPrice());
    q.bindValue(SSaletime, text(r.SaleTime()));
    q.bindValue(rebatePos, r.Rebate());
    q.bindValue(rebatePos + 1, r.Quantity());
    q.bindValue(rebatePos + 2, r.Clerk());
    q.bindValue(deptPos, r.DeptId());
}

void bindSales(QSqlQuery &q, const TSaleRecord &r) {
    bindSaleLine(q, r, SRebate, SDeptId);
    q.bindValue(SOnlineTime, text(r.OnlineTime()));
    q.bindValue(STickNo, QString::number(r.SerialNum()));
    q.bindValue(SMerchantName, text(r.MerchantName()));
    q.bindValue(SGrossweight, r.GrossWeight());
    q.bindValue(SOriTotalPrice, r.OriTotalPrice());
    q.bindValue(SExpiration, text(r.Expiration()));
    q.bindValue(SShelfDays, r.ShelfDays());
    q.bindValue(SBatchNo, text(r.BatchNo()));
}

void bindGstSales(QSqlQuery &q, const TSaleRecord &r, const SalesDepartment &department,
                  const QString &ticket) {
    bindSaleLine(q, r, GRebate, GDeptId);
    q.bindValue(GSerialNum, r.SerialNum());
    q.bindValue(GGstRounding, r.GstRounding());
    q.bindValue(GCgst, department.cgst);
    q.bindValue(GCgstMoney, gstAmount(department.cgst, r.TotalPrice()));
    q.bindValue(GSgst, department.sgst);
    q.bindValue(GSgstMoney, gstAmount(department.sgst, r.TotalPrice()));
    q.bindValue(GTickNo, ticket);
}

void bindSalesMaster(QSqlQuery &q, const TSaleRecord &r, const QString &ticket) {
    q.bindValue(MScaleIp, text(r.ScaleId()));
    q.bindValue(MTickNo, ticket);
    q.bindValue(MSaletime, text(r.SaleTime()));
    q.bindValue(MTotalMoney, r.TotalPrice());
    q.bindValue(MCgstMoney, r.CGSTMoney());
    q.bindValue(MSgstMoney, r.SGSTMoney());
    q.bindValue(MRounding, r.GstRounding());
    q.bindValue(MWeight, r.Weight());
}

// SQLITE_BUSY or SQLITE_LOCKED: the statement already waited the busy
// time-out for another connection's lock.
bool lockedOut(const QSqlQuery &q) {
    const QString code = q.lastError().nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// Runs one insert: on the writer connection through its statement prepared
// once (prepared again once when it stopped working, e.g. after the
// connection was reopened), on any other connection through a fresh one.
// Outside a transaction each execution commits by itself.
template <typename Bind> bool runInsert(QSqlDatabase db, int id, const char *sql, Bind bind) {
    if (QSqlQuery *q = threadSalesStatement(db, id, sql)) {
        bind(*q);
        if (q->exec())
            return true;
        // A lock that was waited for once is not waited for again.
        if (lockedOut(*q))
            return false;
        dropThreadSalesStatements();
        if (QSqlQuery *again = threadSalesStatement(db, id, sql)) {
            bind(*again);
            return again->exec();
        }
        return false;
    }
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(sql)))
        return false;
    bind(q);
    return q.exec();
}

// The decimal text of n, as QString::number gives it, at the end of out;
// gives its length.
int decimalText(qint32 n, char (&out)[12]) {
    quint32 u = n < 0 ? 0u - quint32(n) : quint32(n);
    int at = int(sizeof out);
    do {
        out[--at] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        out[--at] = '-';
    return int(sizeof out) - at;
}

// The ordinary rows of an upload, inserted on a thread of their own while
// the communication thread reads and converts the records that follow: the
// line, the library and the conversion no longer add to the writer's time.
// The inserts are those of kInsertSales on the same connection inside the
// upload's transaction, bound straight from the record's bytes through
// SQLite's own interface (no text or variant made per row). A failed insert
// stops the lane; the upload learns it at its next record or at the commit,
// and rolls back as a whole.
class UploadLane final : public ThreadSalesLane {
public:
    // Null when the statement cannot be prepared (the table is missing):
    // the records then go the ordinary way, which reports the failure.
    static std::unique_ptr<UploadLane> open(const QSqlDatabase &db) {
        const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
        sqlite3_stmt *stmt = nullptr;
        if (!handle || sqlite3_prepare_v2(handle, kInsertSalesPositional, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return std::unique_ptr<UploadLane>(new UploadLane(stmt));
    }

    ~UploadLane() override {
        {
            // What is still queued is not wanted (a rollback follows, or
            // the drain emptied it).
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_queue.clear();
        }
        m_wake.notify_one();
        m_worker.join();
        sqlite3_finalize(m_stmt);
    }

    // False once an insert failed (nothing more is written).
    bool push(const TSaleRecord &record) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A bounded queue: the line waits for the disk, not memory for both.
        m_idle.wait(lock, [this] { return m_queue.size() < MaxQueued || m_failed; });
        if (m_failed)
            return false;
        m_queue.push_back(record);
        // The writer is woken for a batch, not for each record: a wake-up
        // costs the line a system call, and one per record took longer
        // than the line itself.
        if (m_waiting && m_queue.size() == WakeBatch)
            m_wake.notify_one();
        return true;
    }

    // Waits until every record pushed is written; false when one failed.
    bool drain() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_flushing = true; // the last records, however few
        if (m_waiting)
            m_wake.notify_one();
        m_idle.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failed; });
        // A failure leaves the rest unwritten: wait only for the running batch.
        m_idle.wait(lock, [this] { return !m_busy; });
        m_flushing = false;
        return !m_failed;
    }

    void settle() override { drain(); }

private:
    static constexpr size_t MaxQueued = 4096;
    static constexpr size_t WakeBatch = 256;
    static_assert(WakeBatch <= MaxQueued, "a full queue wakes the writer");
    static const char *const kInsertSalesPositional;

    explicit UploadLane(sqlite3_stmt *stmt) : m_stmt(stmt) {
        m_queue.reserve(MaxQueued);
        m_batch.reserve(MaxQueued);
        m_worker = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_waiting = true;
            m_wake.wait(lock, [this] {
                return m_stop || m_queue.size() >= WakeBatch || (m_flushing && !m_queue.empty());
            });
            m_waiting = false;
            if (m_queue.empty())
                return; // stopped
            m_batch.swap(m_queue); // both keep their capacity
            m_busy = true;
            lock.unlock();
            m_idle.notify_all(); // room in the queue
            bool ok = true;
            for (const TSaleRecord &r : m_batch) {
                if (!(ok = insert(r)))
                    break;
            }
            m_batch.clear();
            lock.lock();
            m_busy = false;
            if (!ok) {
                m_failed = true;
                m_queue.clear();
            }
            m_idle.notify_all();
        }
    }

    // A text field as the Qt writer binds it (read as UTF-8): ASCII as it
    // lies, anything else through the same decoding.
    void bindText(int pos, const TSaleRecord &r, int off, int width) {
        const char *p = r.data() + off;
        const int n = int(strnlen(p, size_t(width)));
        for (int i = 0; i < n; ++i) {
            if (static_cast<unsigned char>(p[i]) >= 0x80) {
                const QByteArray utf8 = QString::fromUtf8(p, n).toUtf8();
                sqlite3_bind_text(m_stmt, pos, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
                return;
            }
        }
        sqlite3_bind_text(m_stmt, pos, p, n, SQLITE_STATIC);
    }

    bool insert(const TSaleRecord &r) {
        // Positions are the placeholders' (from 1) in kInsertSales's order.
        bindText(SScaleId + 1, r, TSaleRecord::OffScaleId, TSaleRecord::WScaleId);
        sqlite3_bind_int(m_stmt, SUser + 1, r.UserID());
        sqlite3_bind_int(m_stmt, SLfcode + 1, r.LFCode());
        bindText(SPluName + 1, r, TSaleRecord::OffPluName, TSaleRecord::WPluName);
        sqlite3_bind_double(m_stmt, SUnitPrice + 1, r.UnitPrice());
        sqlite3_bind_int(m_stmt, SWeightUnit + 1, r.WeightUnit());
        sqlite3_bind_double(m_stmt, SWeight + 1, r.Weight());
        sqlite3_bind_double(m_stmt, STotalPrice + 1, r.TotalPrice());
        bindText(SSaletime + 1, r, TSaleRecord::OffSaleTime, TSaleRecord::WSaleTime);
        bindText(SOnlineTime + 1, r, TSaleRecord::OffOnlineTime, TSaleRecord::WOnlineTime);
        sqlite3_bind_int(m_stmt, SRebate + 1, r.Rebate());
        sqlite3_bind_int(m_stmt, SQuantity + 1, r.Quantity());
        sqlite3_bind_int(m_stmt, SClerk + 1, r.Clerk());
        char tick[12];
        const int tickLength = decimalText(r.SerialNum(), tick);
        sqlite3_bind_text(m_stmt, STickNo + 1, tick + sizeof tick - tickLength, tickLength, SQLITE_TRANSIENT);
        bindText(SMerchantName + 1, r, TSaleRecord::OffMerchantName, TSaleRecord::WMerchantName);
        sqlite3_bind_double(m_stmt, SGrossweight + 1, r.GrossWeight());
        sqlite3_bind_double(m_stmt, SOriTotalPrice + 1, r.OriTotalPrice());
        bindText(SExpiration + 1, r, TSaleRecord::OffExpiration, TSaleRecord::WExpiration);
        sqlite3_bind_int(m_stmt, SShelfDays + 1, r.ShelfDays());
        bindText(SBatchNo + 1, r, TSaleRecord::OffBatchNo, TSaleRecord::WBatchNo);
        sqlite3_bind_int(m_stmt, SDeptId + 1, r.DeptId());
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        // The bound texts point into the record, which goes next.
        sqlite3_clear_bindings(m_stmt);
        return done;
    }

    sqlite3_stmt *m_stmt;
    std::mutex m_mutex;
    std::condition_variable m_wake; // records queued, or stop
    std::condition_variable m_idle; // room in the queue, a batch done
    std::vector<TSaleRecord> m_queue;
    std::vector<TSaleRecord> m_batch; // being written, outside the lock
    bool m_waiting = false;
    bool m_flushing = false; // drain() waits: write what is queued
    bool m_busy = false;
    bool m_failed = false;
    bool m_stop = false;
    std::thread m_worker;
};

const char *const UploadLane::kInsertSalesPositional =
    "insert into "
    "Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,OnlineTime,"
    "rebate,quantity,Clerk,TickNo,MerchantName,Grossweight,OriTotalPrice,expirationdate,ShelfDays,BatchNo,"
    "DeptId) "
    "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";

UploadLane *uploadLane() {
    return static_cast<UploadLane *>(threadSalesLane());
}

SalesRecordSink &salesSink() {
    static SalesRecordSink sink;
    return sink;
}

UploadCommitProbe &commitProbe() {
    static UploadCommitProbe probe;
    return probe;
}

} // namespace

SalesDepartment findDepartment(const QVector<SalesDepartment> &departments, qint32 number) {
    for (const SalesDepartment &d : departments)
        if (d.number == number)
            return d;
    // A department that is not in the list has no rates (not the last one's).
    SalesDepartment none;
    none.number = number;
    return none;
}

bool isNuvrelCompany(const QString &companyId) {
    return companyId.compare(QLatin1String("NUVREL"), Qt::CaseInsensitive) == 0;
}

QString gstTicketNumber(const TSaleRecord &record) {
    // The stored form "yyyy-MM-dd hh:mm:ss" read digit by digit (no time
    // zone involved); anything else gives no stamp.
    const QString t = text(record.SaleTime());
    QString stamp;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd";
    bool ok = t.size() == 19;
    for (int i = 0; ok && i < 19; ++i)
        ok = pattern[i] == 'd' ? (t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'))
                               : t.at(i) == QLatin1Char(pattern[i]);
    if (ok) {
        const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
        const QTime tm(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
        if (d.isValid() && tm.isValid())
            stamp = t.mid(0, 4) + t.mid(5, 2) + t.mid(8, 2) + t.mid(11, 2) + t.mid(14, 2) + t.mid(17, 2);
    }
    return stamp + QStringLiteral("%1").arg(record.SerialNum(), 5, 10, QLatin1Char('0'));
}

double gstAmount(double rate, double totalPrice) {
    // std::round rounds halves away from zero; the cents are kept.
    return std::round(rate * totalPrice * 100.0) / 100.0;
}

bool insertSalesRecords(QSqlDatabase db, const TSaleRecord &r) {
    return runInsert(db, StmtSales, kInsertSales, [&r](QSqlQuery &q) { bindSales(q, r); });
}

bool insertGstSalesRecords(QSqlDatabase db, const TSaleRecord &r, const SalesDepartment &department) {
    const QString ticket = gstTicketNumber(r);
    if (r.LFCode() == GstTicketTotalLfcode)
        return runInsert(db, StmtSalesMaster, kInsertSalesMaster,
                         [&](QSqlQuery &q) { bindSalesMaster(q, r, ticket); });
    return runInsert(db, StmtGstSales, kInsertGstSales,
                     [&](QSqlQuery &q) { bindGstSales(q, r, department, ticket); });
}

void setSalesRecordSink(SalesRecordSink sink) {
    salesSink() = std::move(sink);
}

bool salesRecordSinkActive() {
    return bool(salesSink());
}

void setUploadCommitProbe(UploadCommitProbe probe) {
    commitProbe() = std::move(probe);
}

bool storeUploadedSales(const TSaleRecord &record, const QString &companyId,
                        const QVector<SalesDepartment> &departments) {
    if (const SalesRecordSink &sink = salesSink())
        return sink(record);
    if (UploadLane *lane = uploadLane(); lane && !isNuvrelCompany(companyId))
        return lane->push(record);
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    if (isNuvrelCompany(companyId))
        return insertGstSalesRecords(db, record, findDepartment(departments, record.DeptId()));
    return insertSalesRecords(db, record);
}

namespace {
void setSynchronous(QSqlDatabase db, bool full) {
    QSqlQuery(db).exec(full ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
}
} // namespace

bool beginUploadedSales(bool *heldByAnother) {
    if (heldByAnother)
        *heldByAnother = false;
    if (salesSink())
        return true;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    // The commit is on disk before the scale hears "upload complete": one
    // sync, at the upload's commit.
    setSynchronous(db, true);
    // The write lock is taken (and waited for, once) here, so no statement
    // of the upload waits again; Qt's commit and rollback end it as usual.
    QSqlQuery begin(db);
    bool begun = false;
    {
        // A name walk of this process that holds the lock lets it go at once.
        const SalesWriterWaiting waiting;
        begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    if (begun) {
        setThreadSalesLane(UploadLane::open(db));
        return true;
    }
    if (heldByAnother)
        *heldByAnother = lockedOut(begin);
    setSynchronous(db, false);
    return false;
}

bool commitUploadedSales() {
    if (salesSink())
        return true;
    // Every row written, and none failed, before the commit.
    const bool written = !uploadLane() || uploadLane()->drain();
    setThreadSalesLane(nullptr);
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    if (const UploadCommitProbe &probe = commitProbe())
        probe(db);
    const bool committed = written && db.commit();
    // A commit that failed may leave the transaction open (a lock it could
    // not get): end it, so nothing of the upload stays behind.
    if (!committed)
        db.rollback();
    setSynchronous(db, false);
    return committed;
}

void rollbackUploadedSales() {
    if (salesSink())
        return;
    setThreadSalesLane(nullptr);
    QSqlDatabase db = threadSalesDatabase();
    if (db.isOpen()) {
        db.rollback();
        setSynchronous(db, false);
    }
}
