#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <mutex>

class QThread;

// The scale name stored with each Sales row (MerchantName) follows the table
// of scales. A walk writes only the rows whose name differs from the table's:
// for a scale whose name did not change it reads a few index entries and
// writes nothing, so it takes no write lock either.

// (address, name) pairs in table order; both trimmed, pairs with an empty
// part dropped, the last name of an address wins.
using MerchantNameList = QVector<QPair<QString, QString>>;
MerchantNameList normalizedMerchantNames(const MerchantNameList &addressAndName);
// The report dialogs keep their map as name -> address.
MerchantNameList merchantNamesFromMap(const QHash<QString, QString> &nameToAddress);

enum class MerchantNameCheck { Same, Differs, Failed };
// Whether any row of the address lacks the name (onlyEmpty: has none). Reads
// a few index entries; takes no write lock.
MerchantNameCheck merchantNameDiffers(QSqlDatabase db, const QString &address, const QString &name, bool onlyEmpty,
                                      QString *error = nullptr);

enum class MerchantNameWrite {
    Unchanged, // every row of the address already had the name
    Written,
    Busy,      // another connection holds the write lock: try again later
    Failed,
};

// One address on db: its rows without a name (onlyEmpty), or every row whose
// name differs, get the name, in one statement, so a reader sees the scale
// all old or all new. *error gets the data base's text on Failed or Busy.
MerchantNameWrite writeMerchantName(QSqlDatabase db, const QString &address, const QString &name, bool onlyEmpty,
                                    QString *error = nullptr);

// Every pair in turn on db, in one transaction, waiting for locks as the
// connection does. The number of addresses written; -1 when any failed.
int updateMerchantNames(QSqlDatabase db, const MerchantNameList &addressAndName, bool onlyEmpty = false);

// Runs walks on a thread and a connection of its own, so that neither a
// project save nor a report dialog waits for the rows or for the write lock
// an upload holds from its first record to its commit. A walk that meets the
// lock tries again until it gets it; a newer request of the same kind takes
// the place of one still waiting. What failed is reported through failed()
// (in the owner's thread; connect with this object as the context to hear of
// a walk given up at destruction too) and written again by the next request,
// since a walk compares the rows with the names each time.
class MerchantNameWalk : public QObject {
    Q_OBJECT
public:
    explicit MerchantNameWalk(QObject *parent = nullptr);
    // Stops the thread; a walk still waiting for the lock is given up and
    // reported as failed.
    ~MerchantNameWalk() override;

    void request(const MerchantNameList &addressAndName, bool onlyEmpty);
    // True when no walk is queued or running within the time.
    bool waitUntilIdle(int timeoutMs);

    // How long one try waits for another connection's lock before it looks
    // for a newer request or a stop.
    static constexpr int LockWaitSliceMs = 200;
    // How long the walk holds the write lock before it lets others have it.
    // A scale's rows lie on pages shared with every other scale, so each
    // transaction writes most of the table again: slices of a second made a
    // walk of every scale about three times the cost of one transaction;
    // slices of five keep it near one. Another program's writer waiting for
    // the lock (busy time-out 10 s) still gets it between two; a writer of
    // this program (an upload) gets it after the scale being written
    // (SalesWriterWaiting).
    static constexpr int TransactionSliceMs = 5000;
    // How often the walk looks whether this program's waiting writer has
    // taken the lock.
    static constexpr int WriterTurnPollMs = 5;

signals:
    void failed(const QString &message);
    void walked(int scalesWritten);

private:
    struct Job {
        MerchantNameList names;
        bool onlyEmpty = false;
    };
    void run();
    // False when the walk was stopped before it was done.
    bool walk(QSqlDatabase db, const Job &job, QStringList *errors, int *written);
    // BEGIN IMMEDIATE, tried again while another connection holds the lock;
    // false when stopped or superseded meanwhile, or on another error.
    bool waitForWriteLock(QSqlDatabase db, const Job &job, QStringList *errors);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    bool m_running = false;
    bool m_stop = false;
    QThread *m_thread = nullptr;
};
