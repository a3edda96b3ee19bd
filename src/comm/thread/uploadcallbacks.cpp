#include "comm/thread/uploadcallbacks.h"

#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "sales/salesdatabase.h"
#include "jobs/tplu.h"
#include "jobs/tracefiles.h"
#include "sales/tsalerecord.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

thread_local SalesUploadSession *t_session = nullptr;

QString currentCompanyId() {
    // The running job's own settings, as it was handed them; outside a job,
    // the program's.
    const YxCommucationProcess *running = YxCommucationProcess::running();
    const YxConfig *config = running ? running->handedConfig() : g_Config;
    return config ? config->companyID() : YxConfig::programValues().companyID;
}

QVector<SalesDepartment> currentDepartments() {
    QVector<SalesDepartment> out;
    // The running job's own data; outside a job, the main window's.
    const YxCommucationProcess *running = YxCommucationProcess::running();
    const JobData *data = running ? running->handedData() : g_JobData;
    if (!data)
        return out;
    const TDeptList list = data->deptList();
    out.reserve(list.size());
    for (const TDeptRecord &r : list) {
        SalesDepartment d;
        d.number = r.deptId();
        d.cgst = r.cgstRate();
        d.sgst = r.sgstRate();
        out.append(d);
    }
    return out;
}

// The address and name of the scale that the running job serves (and the
// serial number the scale told, when asked for).
void servedScale(QString *address, QString *name, QString *serial = nullptr) {
    if (YxCommucationProcess *p = YxCommucationProcess::running()) {
        *address = p->scaleAddressText();
        *name = p->scaleName();
        if (serial)
            *serial = p->scaleSerial();
    } else if (g_JobData) {
        *address = g_JobData->currentScaleAddress();
        *name = g_JobData->currentScaleName();
    }
}

QByteArray callbackText(const char *json) {
    return json ? QByteArray(json) : QByteArray();
}

} // namespace

SalesUploadSession::SalesUploadSession() {
    QString serial;
    servedScale(&m_scaleId, &m_merchantName, &serial);
    m_serial = serial;
    m_batchKey = batchKey(m_scaleId, serial);
    m_companyId = currentCompanyId();
    m_departments = currentDepartments();
    install();
}

SalesUploadSession::SalesUploadSession(const QString &scaleId, const QString &merchantName,
                                       const QString &companyId, const QVector<SalesDepartment> &departments,
                                       const QString &scaleSerial)
    : m_scaleId(scaleId), m_serial(scaleSerial), m_batchKey(batchKey(scaleId, scaleSerial)),
      m_merchantName(merchantName),
      m_companyId(companyId), m_departments(departments) {
    install();
}

QString SalesUploadSession::batchKey(const QString &scaleId, const QString &scaleSerial) {
    // A batch is kept under who sent it: the serial number the scale told
    // (none when it told none or the scale-type call failed) and its
    // address. Neither alone is an identity: two scales may tell one
    // number (a cloned or badly set up scale), a scale may move, and the
    // scale-type call may fail on either upload. An upload whose first
    // records are a kept batch (count and fingerprint) is that batch sent
    // again when it comes from the same address and no other serial number
    // than the batch's; one from another address with the same (or an
    // unknown) number is sent again only when no row of the table of scales
    // holds the batch's address any more (the scale moved); while one does,
    // the two cannot be told apart, and the upload stores nothing and says
    // so rather than guess. Different serial numbers are different scales.
    return uploadBatchKey(scaleSerial, scaleId);
}

bool SalesUploadSession::otherScale(const UnacknowledgedUpload &kept) const {
    return !kept.serial.isEmpty() && !m_serial.isEmpty() && kept.serial != m_serial;
}

bool SalesUploadSession::mayTellComplete() {
    if (!m_committed || m_completeAsked)
        return false;
    m_completeAsked = true;
    return true;
}

void SalesUploadSession::install() {
    m_context = SaleRecordContext(m_scaleId, m_merchantName);
    m_previous = t_session;
    t_session = this;
}

SalesUploadSession::~SalesUploadSession() {
    // An upload that did not reach its last record (line broken, cancelled,
    // failed) leaves nothing behind.
    if (m_inTransaction)
        rollbackUploadedSales();
    t_session = m_previous;
    if (!t_session)
        closeThreadSalesDatabase();
}

SalesUploadSession *SalesUploadSession::current() {
    return t_session;
}

void SalesUploadSession::breakOff(int index, int total) {
    if (m_inTransaction)
        rollbackUploadedSales();
    // Nothing of the upload is kept: every record of it counts as not stored.
    m_failed = qMax(index, total);
    m_pending = 0;
    m_inTransaction = false;
    m_broken = true;
}

void SalesUploadSession::refuse() {
    // A stream that is not 1..total is not an upload: nothing of it is kept,
    // and the scale, not told, sends its records again.
    if (m_inTransaction)
        rollbackUploadedSales();
    m_pending = 0;
    m_inTransaction = false;
    m_broken = true;
}

void SalesUploadSession::acknowledged() {
    // The scale has marked everything it sent (an upload of no records
    // says it holds nothing undelivered): this scale's batches at this
    // address, and the one it sent again from elsewhere, are done. Other
    // scales' batches stay, whatever number they told.
    for (const UnacknowledgedUpload &kept : unacknowledgedUploads())
        if (kept.address == m_scaleId && !otherScale(kept))
            forgetUnacknowledgedUpload(kept.key);
    if (!m_resentBatch.isEmpty())
        forgetUnacknowledgedUpload(m_resentBatch);
    m_agedOut = forgetAgedUploads();
}

bool SalesUploadSession::store(const char *json, int index, int total) {
    // Once the data base failed, the upload is lost as a whole; the library
    // stops at its next poll of the cancel callback.
    if (m_broken)
        return false;
    m_committed = false;
    if (total < 1 || index != m_received + 1 || index > total || (m_received > 0 && total != m_total)) {
        refuse();
        return false;
    }
    m_received = index;
    m_total = total;
    if (!m_inTransaction) {
        if (!beginUploadedSales(&m_databaseHeld)) {
            breakOff(index, total);
            return false;
        }
        m_inTransaction = true;
        // Kept uploads this one may start with (this scale's, or one whose
        // sender cannot be told from it): the rows of this upload's first
        // records stay revocable until they are compared.
        m_earlier.clear();
        for (const UnacknowledgedUpload &kept : unacknowledgedUploads())
            if (kept.records > 0 && kept.records <= total && !otherScale(kept))
                m_earlier.append(kept);
        if (!m_earlier.isEmpty() && !markResentCandidate()) {
            breakOff(index, total);
            return false;
        }
    }
    // The callback's text is read where it lies, for this call only.
    const QByteArray text = json ? QByteArray::fromRawData(json, int(std::strlen(json))) : QByteArray();
    bool whole = false;
    const TSaleRecord record = saleRecordFromJson(text, m_context, &whole);
    if (!whole) {
        // Garbled on the way (a line without a check of its own): a blank
        // sale in its place would be stored, and the real one marked
        // delivered and lost.
        m_damaged = index;
        refuse();
        return false;
    }
    m_fingerprint.add(record);
    if (!storeUploadedSales(record, m_companyId, m_departments)) {
        breakOff(index, total);
        return false;
    }
    ++m_pending;
    if (!m_earlier.isEmpty() && !compareEarlier(index, total))
        return false;
    if (index < total)
        return true;
    // The last record, handed over after the scale's good reply: committed
    // (and synced) before its callback returns, so the scale is told
    // "upload complete" only about stored records. The upload stays
    // outstanding for the scale until it is acknowledged.
    if (!keepUnacknowledgedUpload(m_batchKey, total, m_fingerprint.result())) {
        breakOff(index, total);
        return false;
    }
    if (!commitUploadedSales()) {
        m_inTransaction = false; // rolled back by the failed commit
        breakOff(index, total);
        return false;
    }
    m_inTransaction = false;
    m_committed = true;
    m_stored += m_pending;
    m_uploadRecords = total;
    m_pending = 0;
    return true;
}

bool SalesUploadSession::compareEarlier(int index, int total) {
    QByteArray sum;
    for (int i = 0; i < m_earlier.size(); ++i) {
        const UnacknowledgedUpload &kept = m_earlier.at(i);
        if (kept.records != index)
            continue;
        if (sum.isEmpty())
            sum = m_fingerprint.result();
        if (sum != kept.fingerprint)
            continue;
        if (kept.address != m_scaleId && g_JobData && g_JobData->tableHasAddress(kept.address)) {
            // The same records as a batch of a scale still in the table that
            // tells the same number (or whose number is not known): this may
            // be that scale moved or its twin. Storing would double them,
            // skipping would lose the twin's: neither.
            m_undecidedWith = kept.address;
            refuse();
            return false;
        }
        // Stored already by the upload the scale was not told about.
        m_resentBatch = kept.key;
        m_earlier.clear();
        if (!dropResentCandidate()) {
            breakOff(index, total);
            return false;
        }
        m_resent = index;
        m_pending -= index;
        return true;
    }
    for (int i = m_earlier.size() - 1; i >= 0; --i)
        if (m_earlier.at(i).records <= index)
            m_earlier.removeAt(i);
    if (m_earlier.isEmpty())
        keepResentCandidate();
    return true;
}

void YXSCALE_CALL dllSalesRecordCallback(const char *json, int index, int total) {
    if (SalesUploadSession *session = SalesUploadSession::current()) {
        session->store(json, index, total);
    } else {
        // No session around the upload: take the served scale, edition and
        // departments for this record; the connection stays open for the next.
        QString address, name;
        servedScale(&address, &name);
        storeUploadedSales(saleRecordFromJson(callbackText(json), address, name), currentCompanyId(),
                           currentDepartments());
    }
    // The record is handed to the writer before its progress is shown (its
    // row is written while the next records arrive, all before the commit).
    if (g_JobData) {
        g_JobData->emitUpdateCurPackage(index);
        g_JobData->emitUpdateTotalPackage(total);
    }
}

TPLU pluRecordFromJson(const QByteArray &local8Json) {
    const QByteArray utf8 = fromLocal8(local8Json).toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    auto i = [&o](const char *key) { return o.value(QLatin1String(key)).toInt(0); };
    auto text = [&o](const char *key, int width) {
        // A name cut to its field keeps whole characters (a GBK character
        // is never split in half).
        return local8Prefix(o.value(QLatin1String(key)).toString(), width);
    };

    TPLU plu;
    plu.setHotKey(i("HotKey"));
    plu.setPluName(text("PluName", TPLU::WPluName));
    plu.setLFCode(i("LFCode"));
    plu.setCode(text("Code", TPLU::WCode));
    plu.setBarCode(i("BarCode"));
    plu.setUnitPrice(i("UnitPrice"));
    plu.setWeightUnit(i("WeightUnit"));
    plu.setQtyUnit(quint8(i("QtyUnit")));
    plu.setDeptment(i("Deptment"));
    plu.setTare(i("Tare"));
    plu.setShelfDays(i("ShelfDays"));
    plu.setPackageType(i("PackageType"));
    plu.setPackageWeight(i("PackageWeight"));
    plu.setTolerance(i("Tolerance"));
    plu.setMessage1(i("Message1"));
    plu.setMessage2(i("Message2"));
    plu.setLabelId(quint8(i("LabelId")));
    plu.setRebate(quint8(i("Rebate")));
    plu.setIce(i("Ice"));
    plu.setIsLock(i("IsLock") != 0 ? 1 : 0);
    (void)i("Recomdays"); // read by the scale's format, not kept
    return plu;
}

void YXSCALE_CALL dllPluRecordCallback(const char *json, int, int) {
    // No job keeps uploaded PLUs: the record is filled as the scale sends it
    // and dropped.
    (void)pluRecordFromJson(callbackText(json));
}
