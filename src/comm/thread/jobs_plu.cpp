// The jobs that put a shop's price list on a scale: PLU records (jobs 3, 4
// and 5), prices (job 17) and the hotkey table (job 9).
#include "comm/thread/yxcommucationprocess.h"

#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "comm/thread/plujson.h"
#include "comm/thread/scalelibrary.h"
#include "app/tables.h"
#include "jobs/tracefiles.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QJsonArray>
#include <QTextCodec>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace {

constexpr int PluBatchSize = 4;
constexpr int HotkeyListKeys = 224;
constexpr int HotkeyTableKeys = 284;
constexpr int HotkeyPageKeys = YXSCALE_HOTKEY_PAGE_KEYS;

int configLfcodeLen(const YxConfig *config) {
    return config ? config->lfcodeLen() : YxConfig::programValues().lfcodeLen;
}

QString configCompanyId(const YxConfig *config) {
    return config ? config->companyID() : YxConfig::programValues().companyID;
}

} // namespace

QByteArray YxCommucationProcess::libraryJson(const QJsonDocument &doc) {
    // Four-space indent, one member per line, keys ascending (QJsonObject
    // keeps them sorted), a line feed at the end; the library takes the text
    // in the local 8-bit code page, zero-terminated (QByteArray always is).
    return toLocal8(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
}

int YxCommucationProcess::downloadPlu(int handle, bool withHotkeys) {
    m_plusStored = 0;
    if (!jobData())
        return -1;
    const TPluList plus = jobData()->pluRecords();
    const int n = plus.size();
    emit updateTotalPackage(ceilDiv(n, PluBatchSize));

    const bool localIsUtf8 = localCodec()->mibEnum() == 106;
    int batchIndex = 0;
    for (int first = 0; first < n; first += PluBatchSize) {
        const int end = std::min(n, first + PluBatchSize);
        // Written straight from the records, in the library's layout and
        // the local code page (no conversion when that is UTF-8 already).
        const QByteArray utf8 = pluBatchJson(plus.constData() + first, end - first);
        const QByteArray text = localIsUtf8 ? utf8 : toLocal8(QString::fromUtf8(utf8));
        const int r =
            m_lib->yxscaleDownLoadPLU ? m_lib->yxscaleDownLoadPLU(handle, text.constData(), batchIndex) : -1;
        if (r != 0) {
            emit updateStatus(true, tr("Download Plu Error"));
            return -1;
        }
        m_plusStored = end;
        ++batchIndex;
        const bool last = end == n;
        // A quit between batches ends the job; after the last one there is
        // nothing left to stop.
        if (!last && m_quitRequested.load())
            return -1;
        emit updateCurPackage(batchIndex);
    }
    emit updateStatusResult(ResultEnded, StepPlu);

    if (withHotkeys)
        downloadHotkeys(handle);

    if (switchOn(&VerContrlConfig::isShowPluAddinfo)) {
        emit updateStatusResult(ResultStarted, StepPluAddInfo);
        emit updateTotalPackage(n);
        for (int j = 0; j < n; ++j) {
            const QByteArray text = toLocal8(readTraceRecords(*jobData(), j));
            const int r = m_lib->yxscaleDownLoad_PUPUPLUaddInfo
                              ? m_lib->yxscaleDownLoad_PUPUPLUaddInfo(handle, j, text.constData())
                              : -1;
            if (r != 0) {
                emit updateStatusResult(ResultFailed, StepPluAddInfo);
                return -1;
            }
            emit updateCurPackage(j + 1);
        }
        emit updateCurPackage(n);
        emit updateStatusResult(ResultEnded, StepPluAddInfo);
    }

    if (configCompanyId(jobConfig()).compare(Edition::MERTAL_7, Qt::CaseInsensitive) == 0)
        downloadTraceInfo(handle, n, true);
    return 0;
}

int YxCommucationProcess::updatePluData(int handle) {
    emit updateStatus(false, tr("Update PLU Data"));
    emit updateStatusResult(ResultStarted, StepPlu);

    const int cleared = m_lib->yxscaleClearPLUData ? m_lib->yxscaleClearPLUData(handle) : -1;
    if (cleared != 0) {
        emit updateStatus(true, tr("Clear PLU data Error"));
        return -1;
    }

    // A failed PLU batch fails the job; messages and advertisements are still
    // sent, as they do not depend on the PLUs.
    const int pluResult = downloadPlu(handle, true);
    // The scale was cleared and did not take every PLU: the log says what it
    // holds now.
    if (pluResult < 0 && (!jobData() || m_plusStored < jobData()->pluCount()))
        m_plusHeldAfterClear = m_plusStored;

    const bool useAi = switchOn(&VerContrlConfig::isUseAI);
    if (useAi) {
        // The long messages of this job's own data (the row's ".NMSG"), never
        // what an earlier row loaded.
        if (jobData() && !jobData()->longMessages().isEmpty()) {
            emit updateStatus(false, tr("Update MSG Data"));
            emit updateStatusResult(ResultStarted, StepMessage);
            downloadLongMessages(handle);
        }
    } else if (jobData()) {
        const QStringList lines = jobData()->messageLines();
        if (!lines.isEmpty()) {
            emit updateStatus(false, tr("Update MSG Data"));
            emit updateStatusResult(ResultStarted, StepMessage);
            downloadMessages(handle, lines);
        }
    }

    const bool batchHead = switchOn(&VerContrlConfig::isShowBathHeadInfo);
    if (!batchHead && jobData()) {
        const QStringList ads = jobData()->adInfoLines();
        if (!ads.isEmpty()) {
            emit updateStatus(false, tr("Update Ad Info Data"));
            emit updateStatusResult(ResultStarted, StepAdInfo);
            downloadAds(handle, ads);
        }
    }
    return pluResult < 0 ? -1 : 0;
}

int YxCommucationProcess::updatePrices(int handle) {
    if (!jobData())
        return -1;
    const int batchSize = configLfcodeLen(jobConfig()) == 10 ? 28 : 36;
    const TPluList plus = jobData()->pluRecords();
    const int n = plus.size();
    emit updateTotalPackage(ceilDiv(n, batchSize));

    int sent = 0;
    for (int first = 0; first < n; first += batchSize) {
        QJsonArray batch;
        const int end = std::min(n, first + batchSize);
        for (int i = first; i < end; ++i) {
            QJsonObject o;
            o.insert(QStringLiteral("LFCode"), plus.at(i).LFCode());
            o.insert(QStringLiteral("UnitPrice"), plus.at(i).UnitPrice());
            batch.append(o);
        }
        const QByteArray text = libraryJson(QJsonDocument(batch));
        const int r = m_lib->yxscaleUpDatePrice ? m_lib->yxscaleUpDatePrice(handle, text.constData()) : -1;
        if (r != 0) {
            emit updateStatus(true, tr("Update Price fail"));
            return -1;
        }
        emit updateCurPackage(++sent);
    }
    return 0;
}

int YxCommucationProcess::downloadHotkeys(int handle) {
    if (!jobData())
        return 0;
    const QStringList list = jobData()->hotkeyFunctionList();
    if (list.isEmpty())
        return 0;
    emit updateStatusResult(ResultStarted, StepHotkey);

    // Key positions 1..284 at indexes 0..283; only the first 224 come from
    // the list.
    std::array<qint32, HotkeyTableKeys> table{};
    const int filled = std::min<int>(list.size(), HotkeyListKeys);
    for (int k = 0; k < filled; ++k) {
        bool ok = false;
        const int plu = list.at(k).trimmed().toInt(&ok, 10);
        if (ok && plu > 0)
            table[k] = plu;
    }

    const bool tenDigit = configLfcodeLen(jobConfig()) == 10;
    const int pages = tenDigit ? 5 : 3;
    const int stride = tenDigit ? 50 : HotkeyPageKeys;
    emit updateTotalPackage(pages);
    for (int k = 0; k < pages; ++k) {
        std::array<int, HotkeyPageKeys> page{};
        std::copy_n(table.begin() + k * stride, HotkeyPageKeys, page.begin());
        const int r =
            m_lib->yxscaleDownLoadHotkey ? m_lib->yxscaleDownLoadHotkey(handle, page.data(), k) : -1;
        if (r != 0) {
            emit updateStatus(true, tr("Download Hotkey fail"));
            return -1;
        }
        emit updateCurPackage(k + 1);
    }
    emit updateStatusResult(ResultEnded, StepHotkey);
    return 0;
}
