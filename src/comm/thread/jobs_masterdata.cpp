// The scale's smaller master data: weight-unit names, custom barcode formats,
// vendor passwords, trace information, messages, long messages,
// advertisements (with the store name) and the AI-label FTP record.
//
// Vendor passwords and the FTP record carry secrets: they go to the scale
// only, never into a status text or a log.
#include "comm/thread/yxcommucationprocess.h"

#include "app/baseconfig.h"
#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/programdir.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "app/tables.h"
#include "jobs/tracefiles.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

namespace {

// SYSTEM.CFG through the program-wide settings object, or a handle of its own
// when the program runs without one (tools, tests).
class SystemSettings {
public:
    // The given settings object is borrowed and must outlive this one. With a null pointer,
    // SYSTEM.CFG is opened here and released with this object.
    explicit SystemSettings(const YxConfig *config) : m_config(config) {
        if (!m_config)
            m_own.reset(new BaseConfig(programFilePath(QStringLiteral("SYSTEM.CFG"))));
    }
    const BaseConfig &config() const {
        // The constructor fills m_own exactly when m_config is null, so one of the two can be
        // dereferenced.
        return m_config ? static_cast<const BaseConfig &>(*m_config) : *m_own;
    }

private:
    const YxConfig *m_config;
    std::unique_ptr<BaseConfig> m_own;
};

// The settings keys run from 0 to 24, and the JSON names use the same numbers.
constexpr int UserWeightUnitCount = 25;
constexpr int FirstCustomBarcode = 101;
constexpr int LastCustomBarcode = 118;

bool isClearMessageSet(const YxConfig *config) {
    return config ? config->isClearMessage() : YxConfig::programValues().isClearMessage;
}

} // namespace

// Collects all unit names into one JSON object and sends it in a single library call, so the names
// succeed or fail together as one step.
int YxCommucationProcess::downloadWeightUnits(int handle) {
    emit updateStatusResult(ResultStarted, StepWeightUnit);
    SystemSettings settings(jobConfig());
    QJsonObject units;
    for (int k = 0; k < UserWeightUnitCount; ++k) {
        // A missing setting gives an empty name, and its entry is still sent, so the object has
        // all 25 keys.
        const QString name =
            settings.config().getString(SysKey::GroupUserWeightUnit, QString::number(k), QString());
        // The scale shows the name in the configured encoding: its bytes (to
        // the first zero) travel through the local code page unchanged.
        QByteArray bytes = toConfiguredEncoding(name);
        // Cutting at the first zero byte keeps padding or leftovers behind the name out of the
        // JSON text.
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        units.insert(QStringLiteral("WeightUnit%1").arg(k), fromLocal8(bytes));
    }
    const QByteArray text = libraryJson(QJsonDocument(units));
    // A library without this function counts as a failure. Unlike the message calls below, which
    // require 0, this one accepts positive results too.
    const int r =
        m_lib->yxscaleDownLoadWeightUnit ? m_lib->yxscaleDownLoadWeightUnit(handle, text.constData()) : -1;
    if (r < 0) {
        emit updateStatusResult(ResultFailed, StepWeightUnit);
        return -1;
    }
    emit updateStatusResult(ResultEnded, StepWeightUnit);
    return 0;
}

// Builds the list of formats once for two uses: with a file path the library writes a file,
// without one the list goes to the scale.
int YxCommucationProcess::downloadCustomBarcodes(int handle, const QString &filePath) {
    SystemSettings settings(jobConfig());
    QJsonArray formats;
    for (int i = FirstCustomBarcode; i <= LastCustomBarcode; ++i) {
        // Formats that are not configured stay in the list as an empty string with BarKind 0, so
        // the list has 18 entries, for numbers 101 to 118.
        const QString format =
            settings.config().getString(SysKey::GroupDefault, QStringLiteral("Barcode%1").arg(i), QString());
        QJsonObject o;
        o.insert(QStringLiteral("BarID"), i);
        o.insert(QStringLiteral("BarFormat"), format);
        // The kind is the length of the format text in characters: a format of 13 characters gives
        // 13.
        o.insert(QStringLiteral("BarKind"), format.size());
        o.insert(
            QStringLiteral("OffsetLen"),
            settings.config().getInt(SysKey::GroupDefault, QStringLiteral("weightDecimals%1").arg(i), 0));
        formats.append(o);
    }
    const QByteArray text = libraryJson(QJsonDocument(formats));
    // In the file case the library's result goes back to the caller unchanged and no status is
    // emitted.
    if (!filePath.isEmpty()) {
        if (!m_lib->yxscaleGenCustomBarBin)
            return -1;
        const QByteArray path = toLocal8(filePath);
        return m_lib->yxscaleGenCustomBarBin(handle, text.constData(), path.constData());
    }
    const int r =
        m_lib->yxscaleDownLoadCustomBar ? m_lib->yxscaleDownLoadCustomBar(handle, text.constData()) : -1;
    if (r < 0) {
        emit updateStatus(true, tr("DownLoad CustomBar Fail"));
        return -1;
    }
    return 0;
}

// An unopened database, a failed query and an empty table all leave the list empty, which counts
// as nothing to send and returns 0. Otherwise the caller gets the library's own result.
int YxCommucationProcess::downloadVendorPasswords(int handle) {
    // The data base's default connection belongs to the GUI thread: read on
    // a connection of this thread, dropped again after the read.
    QJsonArray vendors;
    {
        // The handle and the query live in this inner block because Qt expects both to be gone
        // before their connection is removed.
        QSqlDatabase db = threadSalesDatabase();
        QSqlQuery q(db);
        if (db.isOpen() && q.exec(QStringLiteral("select Name, Password from venderInfo"))) {
            while (q.next()) {
                QJsonObject o;
                o.insert(QStringLiteral("Vender"), q.value(0).toString());
                o.insert(QStringLiteral("Password"), q.value(1).toString());
                vendors.append(o);
            }
        }
    }
    closeThreadSalesDatabase();
    if (vendors.isEmpty() || !m_lib->yxscaleDownLoadVenderPassWord)
        return 0;
    const QByteArray text = libraryJson(QJsonDocument(vendors));
    return m_lib->yxscaleDownLoadVenderPassWord(handle, text.constData());
}

// Sends the records in pairs, with an odd last one alone. Five records that are all kept go out as
// 2, 2 and 1, in three calls. Progress counts calls, not records.
int YxCommucationProcess::downloadTraceInfo(int handle, int count, bool includeAll) {
    emit updateStatusResult(ResultStarted, StepTraceInfo);
    emit updateTotalPackage(count);
    int sent = 0;
    QJsonArray batch;
    // Works on the local batch and counter by reference. The batch is emptied after a successful
    // call, so the next pair starts from nothing.
    auto sendBatch = [&]() -> bool {
        const QByteArray text = libraryJson(QJsonDocument(batch));
        const int r = m_lib->yxscaleDownloadPluTraceInfo
                          ? m_lib->yxscaleDownloadPluTraceInfo(handle, text.constData())
                          : -1;
        if (r != 0) {
            emit updateStatus(true, tr("Download Traceability Information Error"));
            return false;
        }
        ++sent;
        batch = QJsonArray();
        return true;
    };
    for (int i = 0; i < count; ++i) {
        const QJsonObject info = jobData() ? readTraceInfo(*jobData(), i) : QJsonObject();
        // Records without trace text are skipped unless the caller wants all of them. Skipped
        // records take no place in a pair, so a pair may join records that are not neighbours.
        if (!includeAll && info.value(QStringLiteral("TraceInfo")).toString().isEmpty())
            continue;
        batch.append(info);
        if (batch.size() == 2) {
            if (!sendBatch())
                return -1;
            emit updateCurPackage(sent);
        }
    }
    // A single record can be left after the loop, because the loop sends full pairs.
    if (!batch.isEmpty() && !sendBatch())
        return -1;
    // The total started as the record count. Setting it to the number of calls made lets the
    // progress end at its full value.
    emit updateTotalPackage(sent);
    emit updateCurPackage(sent);
    emit updateStatusResult(ResultEnded, StepTraceInfo);
    return 0;
}

int YxCommucationProcess::downloadMessages(int handle, const QStringList &lines) {
    // Clearing has to come before the first message, or it could remove the new ones. Its result
    // is not checked, so the download goes on whatever it returns.
    if (isClearMessageSet(jobConfig()) && m_lib->yxscaleClearMessage)
        m_lib->yxscaleClearMessage(handle);
    // The switch selects which library function gets the messages, and it is read once so that one
    // download doesn't mix the two.
    const bool newCard = switchOn(&VerContrlConfig::isNewCardMsg);
    emit updateTotalPackage(lines.size());
    for (int k = 0; k < lines.size(); ++k) {
        if (m_quitRequested.load())
            return -1;
        // The length passed on is that of the encoded bytes, which can differ from the number of
        // characters. The message number is the line's zero-based position, so blank lines keep
        // theirs.
        const QByteArray text = toLocal8(lines.at(k));
        int r = -1;
        if (newCard) {
            if (m_lib->yxscaleDownLoadMessage_NewSDCard)
                r = m_lib->yxscaleDownLoadMessage_NewSDCard(handle, k, text.constData(), text.size());
        } else if (m_lib->yxscaleDownLoadMessage) {
            int reserved = 0;
            r = m_lib->yxscaleDownLoadMessage(handle, k, text.constData(), text.size(), &reserved);
        }
        // If the chosen function is missing, r is still -1 and the first message fails. An empty
        // list doesn't reach this test and ends as a success.
        if (r != 0) {
            emit updateStatus(true, tr("Download Message fail"));
            if (!newCard)
                emit updateStatusResult(ResultFailed, StepMessage);
            return -1;
        }
        emit updateCurPackage(k + 1);
    }
    emit updateStatusResult(ResultEnded, StepMessage);
    return 0;
}

// Each entry of the job's JSON object is one message, with its number taken from the key. Without
// job data or entries, nothing is sent and the step still ends normally.
int YxCommucationProcess::downloadLongMessages(int handle) {
    const QJsonObject messages = jobData() ? jobData()->longMessages() : QJsonObject();
    const QStringList keys = messages.keys(); // ascending
    emit updateTotalPackage(keys.size());
    int sent = 0;
    for (const QString &key : keys) {
        bool ok = false;
        // Skips the key's first four characters and reads up to eight more as a decimal number, so
        // four letters followed by 12 give 12. Keys that don't parse use number 0. Keys sort as
        // text, so 10 comes before 2.
        int number = key.mid(4, 8).toInt(&ok, 10);
        if (!ok)
            number = 0;
        const QByteArray text = toLocal8(messages.value(key).toString());
        const int r = m_lib->yxscaleDownLoadAILongMsg
                          ? m_lib->yxscaleDownLoadAILongMsg(handle, number, text.constData(), text.size())
                          : -1;
        if (r != 0) {
            emit updateStatus(true, tr("Download Message fail"));
            return -1;
        }
        emit updateCurPackage(++sent);
    }
    emit updateStatusResult(ResultEnded, StepMessage);
    return 0;
}

// The first line becomes the head and the others the tail. Lines A, B and C give head A and a tail
// of B and C joined by a line break, 4 bytes in all. An empty list sends both parts with length 0.
int YxCommucationProcess::downloadAds(int handle, const QStringList &lines) {
    const QByteArray head = toLocal8(lines.value(0));
    const QByteArray tail = toLocal8(lines.mid(1).join(QStringLiteral("\r\n")));
    int r = m_lib->yxscaleDownLoadAdHead ? m_lib->yxscaleDownLoadAdHead(handle, head.constData(), head.size())
                                         : -1;
    if (r != 0) {
        emit updateStatus(true, tr("Download Ad Header fail"));
        emit updateStatusResult(ResultFailed, StepAdInfo);
        return -1;
    }
    // The tail follows a successful head. If the tail fails, the head has already been sent and is
    // not withdrawn.
    r = m_lib->yxscaleDownLoadAdTail ? m_lib->yxscaleDownLoadAdTail(handle, tail.constData(), tail.size())
                                     : -1;
    if (r != 0) {
        emit updateStatus(true, tr("Download Ad Tail fail"));
        emit updateStatusResult(ResultFailed, StepAdInfo);
        return -1;
    }
    emit updateStatusResult(ResultEnded, StepAdInfo);
    return 0;
}

// Passes the stored server record to the library as one encoded text. Its contents are not checked
// here beyond being non-empty.
int YxCommucationProcess::downloadAiLabelFile(int handle) {
    emit updateStatusResult(ResultStarted, StepAiLabelFile);
    const QString &record = m_aiLabelServer;
    // A missing record is reported as not done rather than failed, so the display can tell the two
    // apart, although both return -1.
    if (record.isEmpty()) {
        emit updateStatusResult(ResultNotDone, StepAiLabelFile);
        return -1;
    }
    const QByteArray text = toLocal8(record);
    const int r =
        m_lib->yxscaleDownloadAILabelFile ? m_lib->yxscaleDownloadAILabelFile(handle, text.constData()) : -1;
    if (r != 0) {
        emit updateStatusResult(ResultFailed, StepAiLabelFile);
        return -1;
    }
    emit updateStatusResult(ResultEnded, StepAiLabelFile);
    return 0;
}
