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
#include <QVector>

// The table (one row per scale: its serial number and address); created by
// the schema set-up and by each writer connection that opens a file without
// it (or without the column of the time a row was kept).
bool createUploadBatchTable(QSqlDatabase db);

// An upload kept and not acknowledged. Who sent it: the serial number the
// scale told (empty when it told none or the scale-type call failed: not
// known) and the address it came from (empty for a row kept before rows had
// one).
struct UnacknowledgedUpload {
    QString key;
    QString serial;
    QString address;
    int records = 0;        // 0: none
    QByteArray fingerprint; // SalesFingerprint::result() over those records
};
// The row key of an upload of the scale that told serial (empty: not
// known) from address.
QString uploadBatchKey(const QString &serial, const QString &address);
// Kept uploads are forgotten after this long, with a note: a scale replaced
// or moved for good never sends them again.
constexpr qint64 UploadBatchKeptDays = 30;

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

// Every kept upload that is not yet acknowledged (none when they cannot be
// read).
QVector<UnacknowledgedUpload> unacknowledgedUploads();
// Inside the upload's transaction: the upload just stored, in place of the
// one kept under the same key. False when it could not be written.
bool keepUnacknowledgedUpload(const QString &key, int records, const QByteArray &fingerprint);
// The scale took "upload complete": nothing of it is outstanding. Not synced
// on its own (a crash that loses it only keeps a batch that no later upload
// matches, until it ages out).
void forgetUnacknowledgedUpload(const QString &key);
// Forgets the uploads kept longer than UploadBatchKeptDays; how many.
int forgetAgedUploads();

// A mark inside the upload's transaction, to take back the rows written
// since (records the scale sent again). False when it could not be set.
bool markResentCandidate();
void keepResentCandidate();   // the rows stay
bool dropResentCandidate();   // the rows written since the mark go
