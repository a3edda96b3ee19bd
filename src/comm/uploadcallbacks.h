#pragma once

// Record callbacks of the uploads, and the bookkeeping of one sales upload.
//
// The scale library calls dllSalesRecordCallback once per record on the
// communication thread, before the upload call returns. Each record is
// stored there and then, through the data base connection of that thread.
// Within a SalesUploadSession the records of the upload are one
// transaction: begun at the first record and committed in the callback of
// the last (index equal to total) before it returns, so every record is on
// disk before the job reports its end, and the scale, which is told "upload
// complete" only after that callback, never marks a record delivered that
// is not stored. An upload that breaks off is rolled back: the scale still
// holds its records and sends them again. A record that cannot be stored is
// counted, never dropped silently.
#include "yxslabelscale.h"

#include "salesrecordwriter.h"
#include "tplu.h"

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
    // For callers without a communication object (tests, tools).
    SalesUploadSession(const QString &scaleId, const QString &merchantName, const QString &companyId,
                       const QVector<SalesDepartment> &departments);
    ~SalesUploadSession();

    int stored() const { return m_stored; }    // records committed
    int failed() const { return m_failed; }    // records of the upload lost to a data base failure
    bool broken() const { return m_broken; }   // the data base failed: nothing more is taken
    bool uncommitted() const { return m_inTransaction; } // records taken but not committed yet
    // The last record's callback committed the upload (nothing more to come).
    bool committed() const { return m_committed; }

    // The session of the calling thread, or null.
    static SalesUploadSession *current();

    // Converts and stores record index of total as the callback does:
    // begins the transaction at the first record, commits at index == total.
    bool store(const char *json, int index, int total);

private:
    void install();
    void breakOff(int index, int total);

    QString m_scaleId;
    QString m_merchantName;
    QString m_companyId;
    QVector<SalesDepartment> m_departments;
    SaleRecordContext m_context; // the address and name, encoded once
    int m_stored = 0;
    int m_failed = 0;
    int m_pending = 0; // stored in the open transaction
    bool m_inTransaction = false;
    bool m_broken = false;
    bool m_committed = false;
    SalesUploadSession *m_previous = nullptr;

    SalesUploadSession(const SalesUploadSession &) = delete;
    SalesUploadSession &operator=(const SalesUploadSession &) = delete;
};
