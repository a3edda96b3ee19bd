#pragma once

// Record callbacks of the uploads, and the bookkeeping of one sales upload.
//
// The scale library calls dllSalesRecordCallback once per record on the
// communication thread, before the upload call returns. Each record is
// converted there and then; its row is written through the data base
// connection of that thread by a writer thread while the next records arrive.
// Within a SalesUploadSession the records of the upload are one
// transaction: begun at the first record and committed (and synced) in the
// callback of the last (index equal to total) before it returns, so every
// record is on disk before the job reports its end, and the scale, which is
// told "upload complete" only after that callback, never marks a record
// delivered that is not stored. The library hands the last record over only
// after the scale's reply said the upload is good; the session itself takes
// records only as 1, 2, ... total and keeps nothing of a stream that is not.
// An upload that breaks off is rolled back: the scale still holds its
// records and sends them again. A record that cannot be stored is counted,
// never dropped silently.
//
// The commit also keeps, per scale (by the serial number it told, when it
// told one, and its address), the upload as not yet acknowledged
// (uploadbatch.h). When the scale was not told (the reply to "upload
// complete" never came, the program died after the commit), its next upload
// starts with the same records: the session recognises them and stores only
// what follows.
#include "yxslabelscale.h"

#include "sales/salesrecordwriter.h"
#include "jobs/tplu.h"
#include "sales/uploadbatch.h"

#include <QString>
#include <QVector>

void YXSCALE_CALL dllSalesRecordCallback(const char *json, int index, int total);
void YXSCALE_CALL dllPluRecordCallback(const char *json, int index, int total);

// The PLU record of one uploaded PLU JSON text (local 8-bit code page), as
// dllPluRecordCallback fills it: HotKey, PluName, LFCode, Code, BarCode,
// UnitPrice, WeightUnit, QtyUnit, Deptment, Tare, ShelfDays, PackageType,
// PackageWeight, Tolerance, Message1, Message2, LabelId, Rebate, Ice and
// IsLock; every number read as a whole number (anything else 0), the two
// texts in the local 8-bit code page, cut to their fields on a character
// boundary. A text that is no JSON object gives an empty record.
TPLU pluRecordFromJson(const QByteArray &local8Json);

// One sales upload on the calling thread: construct it before the upload
// call, read the counts after it. It takes the edition, the department list
// and the served scale's address and name once, for every record of the
// upload, keeps the upload's transaction, rolls back what is not committed
// when it goes and then closes the thread's data base connection.
// Without a session the callback takes them anew for each record, and each
// record commits by itself.
class SalesUploadSession {
public:
    SalesUploadSession();
    // For callers without a communication object (tests, tools); the batch
    // is kept under batchKey(scaleId, scaleSerial).
    SalesUploadSession(const QString &scaleId, const QString &merchantName, const QString &companyId,
                       const QVector<SalesDepartment> &departments, const QString &scaleSerial = QString());
    ~SalesUploadSession();

    int stored() const { return m_stored; }    // rows committed (records sent again not counted)
    int failed() const { return m_failed; }    // records of the upload lost to a data base failure
    // The data base failed, or the records did not come as 1..total: nothing
    // more is taken and the scale must not be told.
    bool broken() const { return m_broken; }
    bool uncommitted() const { return m_inTransaction; } // records taken but not committed yet
    // The record (its index) whose text was not a JSON object: not what the
    // scale sent, so nothing of the upload is kept; 0: none.
    int damagedRecord() const { return m_damaged; }
    // Records taken so far (1..received, in turn).
    int received() const { return m_received; }
    // The upload began with the records of a batch kept from another
    // address that a row of the table of scales still holds, from a scale
    // that tells the same serial number or whose number is not known: it
    // may be that scale moved or another scale, so nothing was stored. The
    // other address; empty: none.
    QString undecidedWith() const { return m_undecidedWith; }
    // Kept batches that aged out at the acknowledgement.
    int agedOut() const { return m_agedOut; }
    // The last record's callback committed the upload (nothing more to come).
    bool committed() const { return m_committed; }
    // Records of the committed upload, all now in the data base (those it
    // recognised as sent before included).
    int uploadRecords() const { return m_uploadRecords; }
    // Records at the upload's start that were stored by an earlier upload the
    // scale was not told about, and so not stored again.
    int resent() const { return m_resent; }
    // The scale took "upload complete": the committed upload is no longer
    // outstanding.
    void acknowledged();
    // Nothing was stored because another program held the data base.
    bool databaseHeld() const { return m_databaseHeld; }
    // Asked once the upload is committed, when the library wants to know
    // whether it may still tell the scale "upload complete": the first time
    // (that question) true; after it the word is out and a cancel may end
    // the wait for its answer.
    bool mayTellComplete();
    // What the scale's outstanding batch is kept under: the serial number
    // the scale told (when it told one) and its address; the rule that
    // decides what is sent again is beside it in uploadcallbacks.cpp.
    static QString batchKey(const QString &scaleId, const QString &scaleSerial);

    // The session of the calling thread, or null.
    static SalesUploadSession *current();

    // Converts and stores record index of total as the callback does:
    // begins the transaction at the first record, commits at index == total.
    bool store(const char *json, int index, int total);

private:
    void install();
    void breakOff(int index, int total);
    void refuse();
    bool otherScale(const UnacknowledgedUpload &kept) const;
    bool compareEarlier(int index, int total);

    QString m_scaleId;
    QString m_serial; // as the scale told it; empty: none told, or not known
    QString m_batchKey;
    QString m_merchantName;
    QString m_companyId;
    QVector<SalesDepartment> m_departments;
    SaleRecordContext m_context; // the address and name, encoded once
    int m_stored = 0;
    int m_failed = 0;
    int m_pending = 0; // stored in the open transaction
    int m_received = 0; // records taken, 1..m_received in turn
    int m_total = 0;    // the total they came with
    int m_uploadRecords = 0;
    int m_resent = 0;
    int m_damaged = 0;
    SalesFingerprint m_fingerprint;
    QVector<UnacknowledgedUpload> m_earlier; // kept uploads whose records may be coming again
    QString m_resentBatch;   // the kept batch this upload sent again
    QString m_undecidedWith; // the address whose batch this upload may or may not be
    int m_agedOut = 0;
    bool m_inTransaction = false;
    bool m_broken = false;
    bool m_committed = false;
    bool m_databaseHeld = false;
    bool m_completeAsked = false;
    SalesUploadSession *m_previous = nullptr;

    SalesUploadSession(const SalesUploadSession &) = delete;
    SalesUploadSession &operator=(const SalesUploadSession &) = delete;
};
