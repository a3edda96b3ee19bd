#pragma once

// What the manager stored of a scale's last sales upload and has not yet
// seen acknowledged: the number of records and a fingerprint of them in
// order. It is kept in the same transaction as the records, so after any
// failure between the commit and the scale's mark (the manager killed, a
// reply or "upload complete" lost, the scale switched off) the scale's next
// upload, which starts with the same records, is recognised and that part is
// not stored again. Items sold twice stay two rows: the fingerprint covers
// the batch as a whole, not single records.
//
// Everything runs on the calling thread's connection (threadSalesDatabase);
// with a record sink set (salesrecordwriter.h) nothing is read or written.

#include "sales/tsalerecord.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QString>

// The table (one row per scale address); created by the schema set-up and by
// each writer connection that opens a file without it.
bool createUploadBatchTable(QSqlDatabase db);

struct UnacknowledgedUpload {
    int records = 0;        // 0: none
    QByteArray fingerprint; // SalesFingerprint::result() over those records
};

// Running fingerprint of records in the order they came. The address and
// name that the manager adds are left out (a scale renamed meanwhile sends
// the same records).
class SalesFingerprint {
public:
    SalesFingerprint() : m_hash(QCryptographicHash::Sha1) {}
    void add(const TSaleRecord &record);
    // Of the records added so far; more may be added after.
    QByteArray result() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash;
};

// The scale's stored upload that is not yet acknowledged; none when there is
// none or it cannot be read.
UnacknowledgedUpload unacknowledgedUpload(const QString &scaleId);
// Inside the upload's transaction: the upload just stored, in place of the
// scale's earlier one. False when it could not be written.
bool keepUnacknowledgedUpload(const QString &scaleId, int records, const QByteArray &fingerprint);
// The scale took "upload complete": nothing of it is outstanding. Not synced
// on its own (a crash that loses it only keeps a batch that no later upload
// matches).
void forgetUnacknowledgedUpload(const QString &scaleId);

// A mark inside the upload's transaction, to take back the rows written
// since (records the scale sent again). False when it could not be set.
bool markResentCandidate();
void keepResentCandidate();   // the rows stay
bool dropResentCandidate();   // the rows written since the mark go
