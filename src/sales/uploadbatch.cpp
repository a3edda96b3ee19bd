/*
 * Persists one row per upload key in SQLite, so that a batch stored but not yet acknowledged can
 * be recognised when it is sent again. A row goes in with keepUnacknowledgedUpload, comes back
 * through unacknowledgedUploads, and leaves on acknowledgement or by age. The table functions
 * other than the set-up take the calling thread's connection and do nothing while a record sink is
 * active. The savepoint functions bracket rows written on that same connection, so mark must come
 * before keep or drop.
 */
#include "sales/uploadbatch.h"

#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const kCreateUploadBatch =
    "CREATE TABLE if not exists SalesUploadBatch(ScaleId varchar(30) PRIMARY KEY, Records integer, "
    "Fingerprint blob, KeptAt integer)";

const QString kSerialPrefix = QStringLiteral("serial:");

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

bool run(const char *sql) {
    // Reports success, so a caller working with a sink carries on as if the savepoint had been
    // set.
    if (salesRecordSinkActive())
        return true;
    QSqlDatabase db = threadSalesDatabase();
    return db.isOpen() && QSqlQuery(db).exec(QString::fromLatin1(sql));
}

} // namespace

bool createUploadBatchTable(QSqlDatabase db) {
    QSqlQuery q(db);
    // Looked up first: a read takes no lock, a create would wait for one.
    if (q.exec(QStringLiteral("select sql from sqlite_master where type='table' and name='SalesUploadBatch'"))
        && q.next()) {
        if (q.value(0).toString().contains(QLatin1String("KeptAt")))
            return true;
        // A file of an older version: its rows count from now.
        return q.exec(QStringLiteral("alter table SalesUploadBatch add column KeptAt integer"))
               && q.exec(QStringLiteral("update SalesUploadBatch set KeptAt=%1").arg(nowSeconds()));
    }
    return q.exec(QString::fromLatin1(kCreateUploadBatch));
}

QString uploadBatchKey(const QString &serial, const QString &address) {
    return serial.isEmpty() ? address : kSerialPrefix + serial + QLatin1Char('@') + address;
}

void SalesFingerprint::add(const TSaleRecord &r) {
    const char *b = r.data();
    // Three spans are hashed, around the two left-out fields; this relies on the scale id lying
    // before the merchant name in the record.
    m_hash.addData(b, TSaleRecord::OffScaleId);
    const int afterId = TSaleRecord::OffScaleId + TSaleRecord::WScaleId;
    m_hash.addData(b + afterId, TSaleRecord::OffMerchantName - afterId);
    const int afterName = TSaleRecord::OffMerchantName + TSaleRecord::WMerchantName;
    m_hash.addData(b + afterName, TSaleRecord::Size - afterName);
}

QVector<UnacknowledgedUpload> unacknowledgedUploads() {
    QVector<UnacknowledgedUpload> out;
    if (salesRecordSinkActive())
        return out;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select ScaleId, Records, Fingerprint from SalesUploadBatch")))
        return out;
    while (q.next()) {
        UnacknowledgedUpload u;
        u.key = q.value(0).toString();
        u.records = q.value(1).toInt();
        u.fingerprint = q.value(2).toByteArray();
        if (u.key.startsWith(kSerialPrefix)) {
            // "serial:<number>@<address>"; a row of an older version has no
            // address.
            const int at = u.key.lastIndexOf(QLatin1Char('@'));
            // With "serial:77@host" the prefix takes 7 characters and the '@' is at 9, so 2
            // characters give "77" and the address starts at 10. A length of -1 takes all the
            // rest.
            u.serial = u.key.mid(kSerialPrefix.size(), at < 0 ? -1 : at - kSerialPrefix.size());
            u.address = at < 0 ? QString() : u.key.mid(at + 1);
        } else {
            u.address = u.key;
        }
        out.append(u);
    }
    return out;
}

int forgetAgedUploads() {
    if (salesRecordSinkActive())
        return 0;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from SalesUploadBatch where KeptAt < ?"));
    // 30 days are 2592000 seconds; a row of exactly that age still stays.
    q.addBindValue(nowSeconds() - UploadBatchKeptDays * 24 * 3600);
    return q.exec() ? q.numRowsAffected() : 0;
}

bool keepUnacknowledgedUpload(const QString &scaleId, int records, const QByteArray &fingerprint) {
    if (salesRecordSinkActive())
        return true;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    // ScaleId is the primary key, so a second upload under the same key overwrites the first one's
    // count, fingerprint and time.
    if (!q.prepare(QStringLiteral(
            "insert or replace into SalesUploadBatch(ScaleId, Records, Fingerprint, KeptAt) values(?,?,?,?)")))
        return false;
    q.addBindValue(scaleId);
    q.addBindValue(records);
    q.addBindValue(fingerprint);
    q.addBindValue(nowSeconds());
    return q.exec();
}

void forgetUnacknowledgedUpload(const QString &scaleId) {
    if (salesRecordSinkActive())
        return;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from SalesUploadBatch where ScaleId=?"));
    q.addBindValue(scaleId);
    q.exec();
}

bool markResentCandidate() {
    // Needs an open transaction: outside one, SQLite would start it here and the RELEASE would
    // commit it.
    return run("SAVEPOINT resent_candidate");
}

void keepResentCandidate() {
    run("RELEASE resent_candidate");
}

bool dropResentCandidate() {
    // ROLLBACK TO undoes the rows but leaves the savepoint open, so it is released as well.
    return run("ROLLBACK TO resent_candidate") && run("RELEASE resent_candidate");
}
