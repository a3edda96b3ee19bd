#include "comm/thread/yxcommucationprocess.h"

#include "comm/thread/commcallbacks.h"
#include "comm/commjobs.h"
#include "comm/downloadchoice.h"
#include "comm/thread/failurereason.h"
#include "jobs/ailabelftp.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/notice.h"
#include "comm/thread/scalelibrary.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <cstring>
#include <vector>

std::atomic<bool> g_TransferCancel{false};

namespace {

thread_local YxCommucationProcess *t_running = nullptr;

// Text in a buffer that the library filled: up to the first zero byte, never
// past the buffer's end.
QString bufferText(const char *buffer, int size)
{
    int n = 0;
    while (n < size && buffer[n] != '\0')
        ++n;
    return fromLocal8(buffer, n);
}

} // namespace

YxCommucationProcess::YxCommucationProcess(QObject *parent)
    : QThread(parent), m_lib(std::make_unique<ScaleLibrary>()), m_data(std::make_unique<JobData>())
{
    // g_TransferCancel is left alone here: the batch may be waiting on its
    // cancel. resetFlags clears an object's flag before a start.
    const QString libraryPath = programFilePath(scaleLibraryFileName());
    if (!m_lib->load(libraryPath)) {
        // Every communication object of a run would say it: the user hears
        // it once per missing library.
        static QMutex toldMutex;
        static QSet<QString> told;
        bool tell = false;
        {
            QMutexLocker lock(&toldMutex);
            if (!told.contains(libraryPath)) {
                told.insert(libraryPath);
                tell = true;
            }
        }
        if (tell)
            notifyUser(nullptr, NoticeKind::Error, tr("Error"), tr("Missing DLL file"));
        return;
    }
    m_protocol = 0;
    loadScaleIni();
    m_rowWidth = 56;
    if (m_lib->yxscaleSetIsCancelCallback)
        m_lib->yxscaleSetIsCancelCallback(dllAbortRequested);
}

YxCommucationProcess::~YxCommucationProcess()
{
    // The owner has stopped and waited for the thread; the module stays
    // loaded for the other objects.
    m_lib->unload();
}

YxCommucationProcess *YxCommucationProcess::running()
{
    return t_running;
}

YxCommucationProcess::RunningScope::RunningScope(YxCommucationProcess *process) : m_previous(t_running)
{
    t_running = process;
}

YxCommucationProcess::RunningScope::~RunningScope()
{
    t_running = m_previous;
}

bool YxCommucationProcess::isLibraryLoaded() const
{
    return m_lib->isLoaded();
}

void YxCommucationProcess::setInput(const CommJobInput &input)
{
    m_address = input.address;
    m_portText = input.portText;
    m_commType = input.commType;
    m_jobCode = input.jobCode;
    m_scaleIndex = input.scaleIndex;
    m_firmwareFile = input.firmwareFile;
    m_downloadChoice = input.downloadChoice;
    m_aiLabelServer = input.aiLabelServer;
    m_config = input.config;
    m_switches = input.switches;
    m_scaleName = input.scaleName;
    m_nameFromProgram = false;
    m_scaleAddressText = input.commType == CommTcpIp ? input.address
                                                     : input.address + QLatin1Char('/') + input.portText;
    m_handedOver = true;
    m_hasData = input.data != nullptr;
    if (input.data)
        m_data->copyDataFrom(*input.data);
}

YxConfig *YxCommucationProcess::jobConfig() const
{
    return m_handedOver ? m_config : g_Config;
}

const VerContrlConfig *YxCommucationProcess::jobSwitches() const
{
    return m_handedOver ? m_switches : g_VerContrlConfig;
}

JobData *YxCommucationProcess::jobData() const
{
    if (!m_handedOver)
        return g_JobData;
    return m_hasData ? m_data.get() : nullptr;
}

void YxCommucationProcess::setParam(const QString &address, const QString &portText, int commType,
                                    int jobCode)
{
    CommJobInput input;
    input.address = address;
    input.portText = portText;
    input.commType = commType;
    input.jobCode = jobCode;
    input.scaleIndex = m_scaleIndex;
    input.firmwareFile = m_firmwareFile;
    input.data = g_JobData;
    input.downloadChoice = downloadChoice;
    input.config = g_Config;
    input.switches = g_VerContrlConfig;
    input.aiLabelServer = ftpParamsJson();
    if (g_JobData)
        input.scaleName = g_JobData->currentScaleName();
    setInput(input);
    m_nameFromProgram = true;
}

void YxCommucationProcess::resetFlags()
{
    m_finished = false;
    m_quitRequested = false;
    m_abort->store(false);
    // setParam's owners set the served scale's name between setParam and
    // the start.
    if (m_nameFromProgram && g_JobData)
        m_scaleName = g_JobData->currentScaleName();
}

void YxCommucationProcess::setScaleIndex(int index)
{
    m_scaleIndex = index;
}

void YxCommucationProcess::setFirmwareFile(const QString &path)
{
    m_firmwareFile = path;
}

void YxCommucationProcess::setScaleName(const QString &name)
{
    m_scaleName = name;
}

void YxCommucationProcess::setReconnectDelay(int ms)
{
    m_reconnectDelayMs = ms < 0 ? 0 : ms;
}

int YxCommucationProcess::loadScaleIni()
{
    if (!m_lib->yxscaleLoadIniFile)
        return -1;
    const QByteArray path = toLocal8(programFilePath(QStringLiteral("SYSTEM.CFG")));
    return m_lib->yxscaleLoadIniFile(path.constData());
}

void YxCommucationProcess::reportReason(const QString &reason)
{
    if (!reason.isEmpty())
        emit updateReason(reason);
}

// The port and time-outs the library took from the file handed to it, read
// again only when a failure is put into words.
static ScaleLinkSettings scaleLinkSettings()
{
    return readScaleLinkSettings(programFilePath(QStringLiteral("SYSTEM.CFG")));
}

void YxCommucationProcess::reportConnectFailure(int result)
{
    if (m_reasonTold)
        return;
    m_reasonTold = true;
    if (abortRequested())
        reportReason(cancelledReason());
    else if (!m_lib->yxscaleConnect)
        reportReason(tr("the scale library %1 is missing").arg(scaleLibraryFileName()));
    else
        reportReason(connectFailureReason(result, m_address, m_portText, m_commType, scaleLinkSettings()));
}

void YxCommucationProcess::reportJobFailure()
{
    if (m_reasonTold)
        return;
    m_reasonTold = true;
    if (abortRequested())
        reportReason(cancelledReason());
    else if (m_lib->firstFailure() < 0)
        reportReason(callFailureReason(m_lib->firstFailure(), scaleLinkSettings()));
}

void YxCommucationProcess::cancelTransfer()
{
    m_abort->store(true);
    // Only this job's connection is broken off (0 would break every
    // connection of the process); before it is open the library polls the
    // flag through dllAbortRequested.
    const int handle = m_liveHandle.load();
    if (handle != 0 && m_lib->yxscaleSetTransBreak)
        m_lib->yxscaleSetTransBreak(handle);
}

void YxCommucationProcess::setAbortFlag(std::atomic<bool> *flag)
{
    m_abort = flag ? flag : &m_ownAbort;
}

void YxCommucationProcess::stop()
{
    // The owners call it before waiting; the job ends through cancelTransfer.
}

int YxCommucationProcess::getFontCharset(const char *fontName, int *charset)
{
    if (!m_lib->yxscaleGetFontCharset || !charset)
        return -1;
    m_lib->yxscaleGetFontCharset(fontName, charset);
    return *charset;
}

void YxCommucationProcess::quit()
{
    m_quitRequested = true;
    QThread::quit();
}

void YxCommucationProcess::terminate()
{
    if (!m_finished && m_lib->yxscaleDisConnect && m_handle != 0)
        m_lib->yxscaleDisConnect(m_handle);
    QThread::terminate();
}

// ---- connection ----

int YxCommucationProcess::connectMode() const
{
    if (m_commType != CommTcpIp) {
        bool ok = false;
        const int baud = m_portText.trimmed().toInt(&ok);
        return ok ? baud : 0;
    }
    return (g_LocalConfig && g_LocalConfig->commsProto() == 1) ? 1 : 0;
}

int YxCommucationProcess::connectScale(int *handle)
{
    if (!m_lib->yxscaleConnect)
        return -1;
    const QByteArray address = toLocal8(m_address);
    int h = 0;
    const int r = m_lib->yxscaleConnect(address.constData(), connectMode(), &h);
    if (r == 0) {
        *handle = h;
        m_liveHandle = h;
    }
    return r;
}

int YxCommucationProcess::getScaleType(int handle)
{
    m_scaleSerial.clear();
    m_scaleTypeResult = YXSCALE_ERR_UNSUPPORTED;
    if (!m_lib->yxscaleGetScaleType)
        return m_protocol;
    // Room for any sane answer (a serial number of some hundred characters
    // included); a longer one is refused by the library, never cut.
    std::vector<char> buffer(ScaleTypeBufferSize, '\0');
    m_scaleTypeResult = m_lib->yxscaleGetScaleType(handle, buffer.data(), int(buffer.size()));
    const QString text = bufferText(buffer.data(), int(buffer.size()));
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    m_protocol = doc.isObject() ? doc.object().value(QStringLiteral("Protocol")).toInt(0) : 0;
    m_scaleSerial = doc.isObject() ? doc.object().value(QStringLiteral("SerialNo")).toString().trimmed() : QString();
    return m_protocol;
}

// ---- thread body ----

void YxCommucationProcess::run()
{
    RunningScope scope(this);
    struct LiveHandleReset {
        std::atomic<int> &handle;
        ~LiveHandleReset() { handle = 0; }
    } liveHandleReset{m_liveHandle};

    if (m_finished) {
        emit updateFinish();
        return;
    }
    const CommJob job = commJob(m_jobCode);
    const JobWork work = jobWork(m_jobCode);
    // A code without work is not a job: refused before the scale is
    // reached, and never shown as finished.
    if (!work) {
        emit updateStatusResult(ResultStarted, StepConnect);
        emit updateStatus(true, tr("Unknown job"));
        emit updateStatusResult(ResultFailed, StepConnect);
        return;
    }
    // The one job without a scale builds the font library.
    if (job.connection == JobConnection::None) {
        (this->*work)();
        m_finished = true;
        emit updateFinish();
        return;
    }

    emit updateStatus(false, tr("Connect..."));
    emit updateStatusResult(ResultStarted, StepConnect);
    m_reasonTold = false;
    m_plusHeldAfterClear = -1;

    int h = 0;
    const bool threadConnects = job.connection == JobConnection::Thread;
    if (threadConnects) {
        const int connected = connectScale(&h);
        if (connected != 0) {
            if (m_lib->yxscaleDisConnect && h != 0)
                m_lib->yxscaleDisConnect(h);
            reportConnectFailure(connected);
            emit updateStatusResult(ResultFailed, StepConnect);
            emit updateStatus(true, tr("Connect Fail"));
            m_finished = true;
            if (job.alwaysFinishes) {
                emit updateOnlineStatus(m_scaleIndex, -1, QStringLiteral("Connect Fail"));
                // The online check ends with updateFinish whatever the scale
                // did, so its owner can wait for that alone.
                emit updateFinish();
            }
            return;
        }
        m_handle = h;

        if (switchOn(&VerContrlConfig::isShowFirmwareVerOnTest)
            && m_lib->yxscaleUploadFirmwareVersion) {
            char version[256];
            std::memset(version, 0, sizeof version);
            if (m_lib->yxscaleUploadFirmwareVersion(h, version) == 0)
                emit updateOnlineStatus(m_scaleIndex, 0, bufferText(version, int(sizeof version)));
        }

        // The online check ends with updateFinish whatever the scale said.
        if (job.alwaysFinishes) {
            (this->*work)();
            if (m_lib->yxscaleDisConnect)
                m_lib->yxscaleDisConnect(h);
            emit updateFinish();
            return;
        }
    }

    m_handle = threadConnects ? h : 0;
    getScaleType(m_handle);

    // A scale type too long to take is not guessed at (a protocol-1 scale
    // would get short frames): the job stops and says why. Anything else
    // that failed before the job (a scale type the scale does not give, a
    // version it does not tell) is not why the job failed.
    bool failed = m_scaleTypeResult == YXSCALE_ERR_TOOLONG;
    if (!failed) {
        m_lib->clearFailure();
        failed = (this->*work)();
    }

    int r = 0;
    if (threadConnects) {
        // A handle of 0: job 23 closed its first connection and opened none after it.
        if (m_handle != 0)
            r = m_lib->yxscaleDisConnect ? m_lib->yxscaleDisConnect(m_handle) : -1;
    }
    // A sales upload's own status says what became of the records; the
    // goodbye after it (a line known to be gone, a scale switched off right
    // after it answered) tells nothing about them.
    if (job.goodbyeTellsNothing)
        r = 0;
    if (failed || r != 0)
        reportJobFailure();
    if (m_plusHeldAfterClear >= 0)
        reportReason(plusClearedNote(m_plusHeldAfterClear));
    if (r != 0) {
        emit updateStatus(true, tr("Data Send Fail"));
        emit updateStatusResult(ResultFailed, StepConnect);
        return;
    }
    if (failed) {
        emit updateStatusResult(ResultFailed, StepConnect);
    } else {
        emit updateStatus(false, tr("Finish"));
        emit updateStatusResult(ResultEnded, StepConnect);
    }
    m_finished = true;
    emit updateFinish();
}

YxCommucationProcess::JobWork YxCommucationProcess::jobWork(int code)
{
    using P = YxCommucationProcess;
    struct Row {
        CommContent code;
        JobWork work;
    };
    // clang-format off
    static const Row table[] = {
        {CommUpdatePlu,       &P::workPlu},
        {CommUpdatePluFile,   &P::workPlu},
        {CommDownloadPlu,     &P::workDownloadPlu},
        {CommDownloadHotkey,  &P::workHotkeys},
        {CommUpgradeFirmware, &P::workFirmware},
        {CommUploadSales,     &P::workSales},
        {CommTestConnect,     &P::workConnectOnly},
        {CommDownloadPrice,   &P::workPrices},
        {CommUploadParam,     &P::workUploadParam},
        {CommDownloadParam,   &P::workDownloadParam},
        {CommDownloadData,    &P::workSelectedData},
        {CommRarewords,       &P::workRarewords},
        {CommCreateFontLib,   &P::workFontLibrary},
        {CommIdle,            &P::workConnectOnly},
        {CommVendorPassword,  &P::workVendorPasswords},
        {CommOnlineCheck,     &P::workOnlineCheck},
        {CommProductKey,      &P::workProductKey},
        {CommStoreName,       &P::workStoreName},
    };
    // clang-format on
    for (const Row &row : table) {
        if (row.code == code)
            return row.work;
    }
    return nullptr;
}

template <typename Method>
bool YxCommucationProcess::runReported(bool minusOneOnly, Method &&method)
{
    const CommStep step = commJob(m_jobCode).step;
    emit updateStatusResult(ResultStarted, step);
    const int r = method();
    emit updateStatusResult(ResultEnded, step);
    return minusOneOnly ? r == -1 : r < 0;
}

bool YxCommucationProcess::workPlu()
{
    const CommStep step = commJob(m_jobCode).step;
    emit updateStatusResult(ResultStarted, step);
    if (downloadPlu(m_handle, true) < 0) {
        emit updateStatusResult(ResultFailed, step);
        return true;
    }
    return false;
}

bool YxCommucationProcess::workDownloadPlu()
{
    const CommStep step = commJob(m_jobCode).step;
    emit updateStatusResult(ResultEnded, step);
    if (updatePluData(m_handle) < 0) {
        emit updateStatusResult(ResultFailed, step);
        return true;
    }
    return false;
}

bool YxCommucationProcess::workHotkeys()
{
    return downloadHotkeys(m_handle) < 0;
}

bool YxCommucationProcess::workFirmware()
{
    const CommStep step = commJob(m_jobCode).step;
    emit updateStatusResult(ResultStarted, step);
    const int r = upgradeFirmware();
    emit updateStatusResult(r, step);
    return r == -1;
}

bool YxCommucationProcess::workSales()
{
    const CommStep step = commJob(m_jobCode).step;
    emit updateStatusResult(ResultStarted, step);
    const int r = uploadSales(m_handle);
    // An upload broken off (cancel, lost line) or records that the data
    // base did not take fail the sales step itself, so the log and the
    // row never show it as ended.
    emit updateStatusResult(r < 0 || m_salesLost > 0 ? ResultFailed : ResultEnded, step);
    return r == -1;
}

bool YxCommucationProcess::workPrices()
{
    const int h = m_handle;
    return runReported(true, [&] { return updatePrices(h); });
}

bool YxCommucationProcess::workUploadParam()
{
    const int h = m_handle;
    return runReported(false, [&] { return uploadScaleConfig(h); });
}

bool YxCommucationProcess::workDownloadParam()
{
    const int h = m_handle;
    return runReported(false, [&] { return downloadScaleConfig(h, 0, false); });
}

bool YxCommucationProcess::workSelectedData()
{
    // Job 23 may connect again: the handle it leaves is the one to close.
    return runReported(false, [&] { return downloadSelectedData(&m_handle); });
}

bool YxCommucationProcess::workRarewords()
{
    const int h = m_handle;
    return runReported(false, [&] { return downloadRarewords(h); });
}

bool YxCommucationProcess::workVendorPasswords()
{
    const int h = m_handle;
    return runReported(false, [&] { return downloadVendorPasswords(h); });
}

bool YxCommucationProcess::workFontLibrary()
{
    createFontLibrary();
    return false;
}

// The connection test: reaching the scale and leaving it is the whole job.
bool YxCommucationProcess::workConnectOnly()
{
    return false;
}

bool YxCommucationProcess::workOnlineCheck()
{
    char info[300];
    std::memset(info, 0, sizeof info);
    const int r = m_lib->yxscaleUpload_PrnInfo ? m_lib->yxscaleUpload_PrnInfo(m_handle, info) : -1;
    emit updateOnlineStatus(m_scaleIndex, r == -1 ? 2 : r, bufferText(info, int(sizeof info)));
    return r == -1;
}

bool YxCommucationProcess::workProductKey()
{
    emit updateStatus(false, tr("Product key information"));
    if (downloadProductKey(m_handle) < 0) {
        emit updateStatus(true, tr("Product key information"));
        return true;
    }
    return false;
}

bool YxCommucationProcess::workStoreName()
{
    sendAdInfo(m_handle);
    return false;
}

void YxCommucationProcess::sendAdInfo(int handle)
{
    const QStringList lines = jobData() ? jobData()->adInfoLines() : QStringList();
    if (lines.isEmpty())
        return;
    emit updateStatus(false, tr("Update Ad Info Data"));
    emit updateStatusResult(ResultStarted, StepAdInfo);
    downloadAds(handle, lines);
}

// ---- job 23 ----

int YxCommucationProcess::downloadSelectedData(int *handle)
{
    const DownloadChoice &c = m_downloadChoice;

    if (c.factory) {
        m_factoryClosedHandle = false;
        downloadFactorySettings(*handle);
        // The scale restarts after the factory block: close the first
        // connection (unless the firmware road has closed it already), so that
        // it neither lingers nor is closed twice whatever happens next.
        if (!m_factoryClosedHandle && *handle != 0 && m_lib->yxscaleDisConnect)
            m_lib->yxscaleDisConnect(*handle);
        *handle = 0;
        // Give the scale time, but let a cancel cut the wait short.
        for (int waited = 0; waited < m_reconnectDelayMs && !abortRequested(); waited += 50)
            QThread::msleep(50);
        if (abortRequested())
            return -2;
        int h = 0;
        const int connected = connectScale(&h);
        if (connected != 0) {
            reportConnectFailure(connected);
            emit updateStatusResult(ResultFailed, StepConnect);
            emit updateStatus(true, tr("Connect Fail"));
            return -1;
        }
        *handle = h;
        getScaleType(h);
    }
    if (abortRequested())
        return -2;

    // Each chosen step in order; the step results are not examined, a cancel
    // ends the job after the step that saw it.
    auto step = [this](const std::atomic<bool> &chosen, auto &&body) -> bool {
        if (!chosen)
            return false;
        body();
        return abortRequested();
    };

    if (step(c.plu, [&] { updatePluData(*handle); }))
        return -2;
    if (step(c.labelD0, [&] { downloadLabelD0(*handle); }))
        return -2;
    if (step(c.labelD1, [&] { downloadLabelD1(*handle); }))
        return -2;
    if (step(c.funSet, [&] { downloadScaleConfig(*handle, c.factory ? 1 : 0, false); }))
        return -2;
    if (step(c.singleFont, [&] { downloadFontFiles(*handle); }))
        return -2;
    if (step(c.doubleFont, [&] { downloadDataFiles(*handle); }))
        return -2;
    if (step(c.userWeightUnit, [&] { downloadWeightUnits(*handle); }))
        return -2;
    if (step(c.changeRate, [&] { downloadExchangeRate(*handle); }))
        return -2;
    if (step(c.inputMethod, [&] { downloadImFile(*handle); }))
        return -2;
    if (step(c.storeName, [&] { sendAdInfo(*handle); }))
        return -2;
    if (step(c.serialNumber, [&] {
            const QString text = jobData() ? jobData()->serialNumberText() : QString();
            if (!text.isEmpty())
                downloadDevice(*handle, text);
        }))
        return -2;
    if (step(c.aiLabelFiles, [&] { downloadAiLabelFile(*handle); }))
        return -2;
    return 0;
}
