#include "transfer/runner/batchrunner.h"

#include "comm/commcodes.h"
#include "jobs/ailabelftp.h"
#include "app/localconfig.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "app/tables.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardItemModel>

#include <algorithm>

BatchRunner::BatchRunner(QStandardItemModel *model, JobData *base, QObject *parent)
    : QObject(parent), m_model(model), m_base(base) {
    // The batch's runs poll the program-wide abort flag; other windows'
    // jobs have their own.
    m_process.setAbortFlag(&g_TransferCancel);
    // The thread's reports pass through here, so that the runner knows a
    // row's end before whoever shows it, and a stop takes in all of them.
    connect(&m_process, &YxCommucationProcess::updateTotalPackage, this, &BatchRunner::updateTotalPackage);
    connect(&m_process, &YxCommucationProcess::updateCurPackage, this, &BatchRunner::updateCurPackage);
    connect(&m_process, &YxCommucationProcess::updateStatusResult, this, &BatchRunner::onStatusResult);
    connect(&m_process, &YxCommucationProcess::updateOnlineStatus, this, &BatchRunner::updateOnlineStatus);
    connect(&m_process, &YxCommucationProcess::salesUploadNote, this, &BatchRunner::salesUploadNote);
    connect(&m_process, &YxCommucationProcess::updateReason, this, &BatchRunner::updateReason);
    connect(&m_timer, &QTimer::timeout, this, &BatchRunner::tick);
}

BatchRunner::~BatchRunner() {
    m_timer.stop();
    if (m_process.isRunning()) {
        m_process.cancelTransfer();
        m_process.stop();
        m_process.wait();
    }
}

void BatchRunner::prepare() {
    m_timer.stop();
    m_busy = false;
    m_readyForNext = true;
    m_nextRow = 0;
    m_cancelled = false;
    m_baseTaken = false;
    m_downloadChoice = downloadChoice;
    m_process.loadScaleIni();
}

void BatchRunner::resume() {
    m_timer.start(50);
}

void BatchRunner::rewind() {
    m_timer.stop();
    m_busy = false;
    m_readyForNext = true;
    m_nextRow = 0;
}

void BatchRunner::onStatusResult(int result, int step) {
    if (result == ResultEnded) {
        if (step == StepConnect) {
            m_readyForNext = true;
            m_rowEndedOk = true;
        }
    } else if (result != ResultStarted) {
        m_readyForNext = true;
    }
    emit updateStatusResult(result, step);
}

void BatchRunner::tick() {
    // A message box of a row runs its own event loop; its ticks wait.
    if (m_inTick)
        return;
    m_busy = true;
    emit debugLine(QStringLiteral("m_CommContent0=%1\n").arg(m_jobCode));
    const int rows = m_model ? m_model->rowCount() : 0;
    if (m_process.isRunning() || !m_readyForNext)
        return;

    ScaleRow row;
    for (;;) {
        if (m_nextRow >= rows) {
            m_timer.stop();
            m_busy = false;
            emit debugLine(QStringLiteral("run end=%1\n").arg(m_jobCode));
            emit finished();
            return;
        }
        if (m_cancelled)
            return;
        row = scaleRowAt(m_model, m_nextRow);
        if (isRowTaken(row, m_jobCode))
            break;
        ++m_nextRow;
    }
    emit debugLine(QStringLiteral("m_CommContent1=%1\n").arg(m_jobCode));
    // The rows start from the main window's data as it stands when the first
    // row is served (after an update package has been taken over), each row
    // afresh: what one row's files loaded never reaches the next row's scale,
    // also when that row's files are refused.
    if (!m_baseTaken) {
        m_baseTaken = true;
        const JobData none;
        m_baseData.startRowFrom(m_base ? *m_base : none);
    }
    m_rowData.startRowFrom(m_baseData);
    emit rowStarting(m_nextRow, row);

    PrepareContext ctx;
    ctx.data = &m_rowData;
    ctx.workDir = g_WorkDir;
    ctx.updateFileDir = g_LocalConfig ? g_LocalConfig->updateFileDir() : QString();
    ctx.autoRun = m_autoRun;
    ctx.downloadChoice = &m_downloadChoice;
    ctx.parent = nullptr;
    m_inTick = true;
    PrepareReport report;
    const PrepareResult prepared = prepareRowData(row, m_jobCode, ctx, &report);
    if (prepared == PrepareResult::OpenFileError)
        emit openFileError();
    m_inTick = false;
    if (prepared != PrepareResult::Ready) {
        ++m_nextRow;
        emit rowRefused(m_nextRow - 1, prepared, report);
        return;
    }
    // Lines of the PLU file the scale is sent; lines and PLUs of the update
    // file that were left out are named in the log but are no such line.
    m_rowPlusNotSent = int(std::count_if(report.plusNotSent.cbegin(), report.plusNotSent.cend(),
                                         [](const PluLineRefusal &r) { return r.line > 0 && r.file.isEmpty(); }));
    m_rowEndedOk = false;
    emit rowStarted(m_nextRow, report);

    ++m_nextRow;
    const ScaleAddress address = splitScaleAddress(row.address);
    if (m_cancelled)
        return;
    CommJobInput input;
    input.address = address.portName;
    input.portText = address.baudText;
    input.commType = address.networkMode;
    input.jobCode = m_jobCode;
    input.scaleIndex = m_nextRow - 1;
    input.scaleName = row.name;
    if (m_jobCode == CommUpgradeFirmware)
        input.firmwareFile = m_firmwareFile;
    input.data = &m_rowData;
    input.downloadChoice = m_downloadChoice;
    input.config = g_Config;
    input.switches = g_VerContrlConfig;
    input.aiLabelServer = ftpParamsJson();
    m_process.setInput(input);
    m_process.resetFlags();
    m_process.start(QThread::InheritPriority);
    m_readyForNext = false;
}

void BatchRunner::stopServedRow() {
    const int row = servedRow();
    if (m_stopping || row < 0 || (!m_process.isRunning() && m_readyForNext))
        return;
    m_stopping = true;
    emit rowStopping(row);
    m_process.cancelTransfer();
    if (m_process.isRunning()) {
        QEventLoop loop;
        connect(&m_process, &QThread::finished, &loop, &QEventLoop::quit);
        // finished is emitted only after isRunning turned false, so a thread
        // that ends between the two lines is not waited for.
        if (m_process.isRunning())
            loop.exec();
        m_process.wait();
    }
    // Everything the thread reported is queued by now: take it in before the
    // verdict.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_stopping = false;
    if (!m_rowEndedOk)
        emit rowStopped(row);
    m_readyForNext = true;
}
