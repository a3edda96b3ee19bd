#include "sales/uploadbatch.h"

#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const kCreateUploadBatch =
    "CREATE TABLE if not exists SalesUploadBatch(ScaleId varchar(30) PRIMARY KEY, Records integer, "
    "Fingerprint blob)";

bool run(const char *sql) {
    if (salesRecordSinkActive())
        return true;
    QSqlDatabase db = threadSalesDatabase();
    return db.isOpen() && QSqlQuery(db).exec(QString::fromLatin1(sql));
}

} // namespace

bool createUploadBatchTable(QSqlDatabase db) {
    QSqlQuery q(db);
    // Looked up first: a read takes no lock, a create would wait for one.
    if (q.exec(QStringLiteral("select 1 from sqlite_master where type='table' and name='SalesUploadBatch'"))
        && q.next())
        return true;
    return q.exec(QString::fromLatin1(kCreateUploadBatch));
}

void SalesFingerprint::add(const TSaleRecord &r) {
    const char *b = r.data();
    m_hash.addData(b, TSaleRecord::OffScaleId);
    const int afterId = TSaleRecord::OffScaleId + TSaleRecord::WScaleId;
    m_hash.addData(b + afterId, TSaleRecord::OffMerchantName - afterId);
    const int afterName = TSaleRecord::OffMerchantName + TSaleRecord::WMerchantName;
    m_hash.addData(b + afterName, TSaleRecord::Size - afterName);
}

UnacknowledgedUpload unacknowledgedUpload(const QString &scaleId) {
    UnacknowledgedUpload out;
    if (salesRecordSinkActive())
        return out;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select Records, Fingerprint from SalesUploadBatch where ScaleId=?"));
    q.addBindValue(scaleId);
    if (q.exec() && q.next()) {
        out.records = q.value(0).toInt();
        out.fingerprint = q.value(1).toByteArray();
    }
    return out;
}

bool keepUnacknowledgedUpload(const QString &scaleId, int records, const QByteArray &fingerprint) {
    if (salesRecordSinkActive())
        return true;
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "insert or replace into SalesUploadBatch(ScaleId, Records, Fingerprint) values(?,?,?)")))
        return false;
    q.addBindValue(scaleId);
    q.addBindValue(records);
    q.addBindValue(fingerprint);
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
    return run("SAVEPOINT resent_candidate");
}

void keepResentCandidate() {
    run("RELEASE resent_candidate");
}

bool dropResentCandidate() {
    return run("ROLLBACK TO resent_candidate") && run("RELEASE resent_candidate");
}
