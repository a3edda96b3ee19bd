#include "sales/merchantnames.h"

#include "sales/salesdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <chrono>

namespace {

// SQLite's result codes for a lock another connection holds.
bool isLockError(const QSqlError &e) {
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// Three ranges of the (ScaleId, MerchantName) index: rows without a name and
// rows whose name sorts before or after the wanted one. A scale already
// right costs three index probes, whatever its row count.
// (Qt binds one value per "?": the address and name are bound at each.)
const char *const kDiffersExists =
    "select exists(select 1 from Sales where ScaleId=? and MerchantName is null)"
    " or exists(select 1 from Sales where ScaleId=? and MerchantName<?)"
    " or exists(select 1 from Sales where ScaleId=? and MerchantName>?)";
const char *const kEmptyExists = "select exists(select 1 from Sales where ScaleId=? and MerchantName is null)";
const char *const kWriteDiffering =
    "update Sales set MerchantName=? where ScaleId=? and (MerchantName is null or MerchantName<>?)";
const char *const kWriteEmpty = "update Sales set MerchantName=? where ScaleId=? and MerchantName is null";

} // namespace

MerchantNameList normalizedMerchantNames(const MerchantNameList &addressAndName) {
    MerchantNameList out;
    QHash<QString, int> at;
    for (const auto &pair : addressAndName) {
        const QString address = pair.first.trimmed();
        const QString name = pair.second.trimmed();
        if (address.isEmpty() || name.isEmpty())
            continue;
        auto it = at.constFind(address);
        if (it != at.constEnd()) {
            out[it.value()].second = name;
        } else {
            at.insert(address, out.size());
            out.append({address, name});
        }
    }
    return out;
}

MerchantNameList merchantNamesFromMap(const QHash<QString, QString> &nameToAddress) {
    MerchantNameList pairs;
    for (auto it = nameToAddress.constBegin(); it != nameToAddress.constEnd(); ++it)
        pairs.append({it.value(), it.key()});
    return normalizedMerchantNames(pairs);
}

MerchantNameCheck merchantNameDiffers(QSqlDatabase db, const QString &address, const QString &name, bool onlyEmpty,
                                      QString *error) {
    // A read: never waits for a writer in WAL mode.
    QSqlQuery probe(db);
    bool ok = probe.prepare(QString::fromLatin1(onlyEmpty ? kEmptyExists : kDiffersExists));
    if (ok) {
        probe.addBindValue(address);
        if (!onlyEmpty) {
            for (int i = 0; i < 2; ++i) {
                probe.addBindValue(address);
                probe.addBindValue(name);
            }
        }
        ok = probe.exec() && probe.next();
    }
    if (!ok) {
        if (error)
            *error = probe.lastError().text();
        return MerchantNameCheck::Failed;
    }
    return probe.value(0).toBool() ? MerchantNameCheck::Differs : MerchantNameCheck::Same;
}

MerchantNameWrite writeMerchantName(QSqlDatabase db, const QString &address, const QString &name, bool onlyEmpty,
                                    QString *error) {
    auto fail = [&](const QSqlQuery &q) {
        if (error)
            *error = q.lastError().text();
        return isLockError(q.lastError()) ? MerchantNameWrite::Busy : MerchantNameWrite::Failed;
    };
    switch (merchantNameDiffers(db, address, name, onlyEmpty, error)) {
    case MerchantNameCheck::Same:
        return MerchantNameWrite::Unchanged;
    case MerchantNameCheck::Failed:
        return MerchantNameWrite::Failed;
    case MerchantNameCheck::Differs:
        break;
    }
    QSqlQuery write(db);
    if (!write.prepare(QString::fromLatin1(onlyEmpty ? kWriteEmpty : kWriteDiffering)))
        return fail(write);
    write.addBindValue(name);
    write.addBindValue(address);
    if (!onlyEmpty)
        write.addBindValue(name);
    if (!write.exec())
        return fail(write);
    return MerchantNameWrite::Written;
}

int updateMerchantNames(QSqlDatabase db, const MerchantNameList &addressAndName, bool onlyEmpty) {
    int written = 0;
    bool failed = false;
    // One transaction: the pages of many scales are written once.
    const bool inTransaction = db.transaction();
    for (const auto &pair : normalizedMerchantNames(addressAndName)) {
        switch (writeMerchantName(db, pair.first, pair.second, onlyEmpty)) {
        case MerchantNameWrite::Written:
            ++written;
            break;
        case MerchantNameWrite::Unchanged:
            break;
        case MerchantNameWrite::Busy:
        case MerchantNameWrite::Failed:
            failed = true;
            break;
        }
    }
    if (inTransaction && !db.commit()) {
        db.rollback();
        return -1;
    }
    return failed ? -1 : written;
}

MerchantNameWalk::MerchantNameWalk(QObject *parent) : QObject(parent) {
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("MerchantNameWalk"));
    m_thread->start();
}

MerchantNameWalk::~MerchantNameWalk() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread->wait();
    delete m_thread;
    // What the thread reported last (a walk given up) still reaches the
    // receivers that take it through this object.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void MerchantNameWalk::request(const MerchantNameList &addressAndName, bool onlyEmpty) {
    Job job{normalizedMerchantNames(addressAndName), onlyEmpty};
    if (job.names.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A walk of every name also fills the empty ones, and a newer fill
        // knows at least what an older one did.
        if (!onlyEmpty)
            m_queue.clear();
        else if (!m_queue.empty() && m_queue.back().onlyEmpty)
            m_queue.pop_back();
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

bool MerchantNameWalk::waitUntilIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_queue.empty() && !m_running; });
}

void MerchantNameWalk::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = true;
        }
        QSqlDatabase db = threadSalesDatabase();
        QStringList errors;
        int written = 0;
        bool done = false;
        if (!db.isOpen()) {
            errors << tr("the sales data base could not be opened: %1").arg(db.lastError().text());
        } else {
            // Short waits, so that a stop or a newer request is seen while an
            // upload holds the lock.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(LockWaitSliceMs));
            done = walk(db, job, &errors, &written);
        }
        if (!errors.isEmpty())
            emit failed(tr("Scale names not stored in the sales records (stored again at the next save): %1")
                            .arg(errors.join(QStringLiteral("; "))));
        else if (done)
            emit walked(written);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
    }
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        abandoned = !m_queue.empty();
        m_queue.clear();
        m_running = false;
    }
    if (abandoned)
        emit failed(tr("Scale names not stored in the sales records (stored again at the next save): "
                       "the program closed first"));
    m_idle.notify_all();
    closeThreadSalesDatabase();
}

bool MerchantNameWalk::waitForWriteLock(QSqlDatabase db, const Job &job, QStringList *errors) {
    for (;;) {
        if (SalesWriterWaiting::any()) {
            // A writer of this program waiting for the lock goes first: the
            // walk takes it back only once that writer has it (and then
            // waits for its commit).
            QThread::msleep(WriterTurnPollMs);
        } else {
            QSqlQuery begin(db);
            if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                return true;
            if (!isLockError(begin.lastError())) {
                *errors << begin.lastError().text();
                return false;
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) {
            *errors << tr("the program closed while another connection held the data base");
            return false;
        }
        // A newer walk of every name covers this one.
        for (const Job &queued : m_queue) {
            if (!queued.onlyEmpty || job.onlyEmpty)
                return false;
        }
    }
}

bool MerchantNameWalk::walk(QSqlDatabase db, const Job &job, QStringList *errors, int *written) {
    // Scales are written in transactions of about TransactionSliceMs: an
    // upload waiting for the lock gets it between two, and a scale is never
    // split across two.
    QElapsedTimer held;
    bool inTransaction = false;
    int writtenInTransaction = 0;
    QStringList addressesInTransaction;
    auto commit = [&] {
        inTransaction = false;
        if (QSqlQuery(db).exec(QStringLiteral("COMMIT"))) {
            *written += writtenInTransaction;
        } else {
            const QString error = db.lastError().text();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            for (const QString &address : addressesInTransaction)
                *errors << QStringLiteral("%1: %2").arg(address, error);
        }
        writtenInTransaction = 0;
        addressesInTransaction.clear();
    };
    for (const auto &pair : job.names) {
        if (inTransaction && (held.elapsed() >= TransactionSliceMs || SalesWriterWaiting::any()))
            commit();
        QString error;
        const MerchantNameCheck check = merchantNameDiffers(db, pair.first, pair.second, job.onlyEmpty, &error);
        if (check == MerchantNameCheck::Same)
            continue;
        if (check == MerchantNameCheck::Failed) {
            *errors << QStringLiteral("%1: %2").arg(pair.first, error);
            continue;
        }
        if (!inTransaction) {
            if (!waitForWriteLock(db, job, errors))
                return false;
            inTransaction = true;
            held.start();
        }
        if (writeMerchantName(db, pair.first, pair.second, job.onlyEmpty, &error) == MerchantNameWrite::Failed) {
            *errors << QStringLiteral("%1: %2").arg(pair.first, error);
        } else {
            ++writtenInTransaction;
            addressesInTransaction << pair.first;
        }
    }
    if (inTransaction)
        commit();
    return true;
}
