// Jobs that move fixed frames and files: the factory block, the parameter
// block to the scale or to its file, the font files, and the small jobs that
// are one library call each.
#include "comm/thread/yxcommucationprocess.h"

#include "comm/thread/commcallbacks.h"
#include "comm/thread/failurereason.h"
#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "comm/thread/scalelibrary.h"
#include "funcset/scaleparams.h"
#include "app/tables.h"
#include "comm/thread/uploadcallbacks.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <array>
#include <cstring>

namespace {

// The settings the parameter codec works on: the program-wide object, or,
// outside the main window's life, a handle of its own on SYSTEM.CFG.
class ParamSettings {
public:
    explicit ParamSettings(YxConfig *config) : m_config(config)
    {
        if (!m_config)
            m_own.reset(new BaseConfig(programFilePath(QStringLiteral("SYSTEM.CFG"))));
    }
    BaseConfig &config() { return m_config ? static_cast<BaseConfig &>(*m_config) : *m_own; }

private:
    YxConfig *m_config;
    std::unique_ptr<BaseConfig> m_own;
};

QString factoryByteKey(int n)
{
    // The number and its blanks fill three places: "byte[1  ]", "byte[10 ]", "byte[100]".
    return QStringLiteral("byte[%1]").arg(QString::number(n), -3, QLatin1Char(' '));
}

// facconfig.ini comes from the factory tool on Windows, where group and key
// names match without case; QSettings on Linux compares them with case.
class FactoryIni {
public:
    FactoryIni() : m_ini(programFilePath(QStringLiteral("facconfig.ini")), QSettings::IniFormat)
    {
        m_ini.setIniCodec(localCodec());
        const QString wanted = QStringLiteral("factory");
        for (const QString &group : m_ini.childGroups()) {
            if (group.compare(wanted, Qt::CaseInsensitive) == 0) {
                m_ini.beginGroup(group);
                break;
            }
        }
        if (m_ini.group().isEmpty())
            return; // no such group: every value is its default
        for (const QString &key : m_ini.childKeys())
            m_keys.insert(key.toLower(), key);
    }

    QVariant value(const QString &key, const QVariant &defaultValue) const
    {
        const auto it = m_keys.constFind(key.toLower());
        return it == m_keys.constEnd() ? defaultValue : m_ini.value(it.value(), defaultValue);
    }

private:
    QSettings m_ini;
    QHash<QString, QString> m_keys;
};

} // namespace

// ---- frame sending ----

int YxCommucationProcess::sendShortFrame(int handle, const ShortFrame &frame)
{
    if (!m_lib->yxscaleDownLoadData)
        return -1;
    return m_lib->yxscaleDownLoadData(handle, frame.raw(), ShortFrame::Size);
}

int YxCommucationProcess::sendLongFrame(int handle, const LongFrame &frame)
{
    if (!m_lib->yxscaleDownLoadData)
        return -1;
    return m_lib->yxscaleDownLoadData(handle, frame.raw(), LongFrame::Size);
}

int YxCommucationProcess::sendFrame(int handle, const ShortFrame &frame, quint16 longType)
{
    if (m_protocol == 1)
        return sendLongFrame(handle, LongFrame::fromShort(frame, longType));
    return sendShortFrame(handle, frame);
}

// ---- factory block ----

QString YxCommucationProcess::readFactoryBlock(quint8 *block)
{
    std::memset(block, 0, 256);
    const FactoryIni ini;
    QString path;
    if (ini.value(QStringLiteral("IsDownkDownProg"), true).toBool())
        path = ini.value(QStringLiteral("binFilePath"), QString()).toString();
    block[0] = factoryCodes().blockMarker;
    for (int n = 1; n < 256; ++n)
        block[n] = quint8(lowByte(ini.value(factoryByteKey(n), 0).toInt()));
    return path;
}

int YxCommucationProcess::sendFactoryBlock(int handle, const quint8 *block, const QString &firmwarePath)
{
    const ShortFrame blockFrame = ShortFrame::make(FrameCode::FactoryBlock, 0, block, 256);
    if (sendShortFrame(handle, blockFrame) != 0) {
        emit updateStatus(true, tr("Data Send Fail"));
        emit updateStatusResult(ResultFailed, StepFactory);
        return -1;
    }
    emit updateStatusResult(ResultEnded, StepFactory);
    if (firmwarePath.isEmpty() || !QFile::exists(firmwarePath))
        return 0;

    if (sendShortFrame(handle, firmwareLoadRequestFrame()) != 0) {
        // The scale would not take the firmware: the firmware step failed.
        emit updateStatusResult(ResultFailed, StepFirmware);
        return -1;
    }
    // The upgrade opens a connection of its own; this one is done.
    if (m_lib->yxscaleDisConnect)
        m_lib->yxscaleDisConnect(handle);
    m_factoryClosedHandle = true;
    m_firmwareFile = firmwarePath;
    emit updateStatusResult(ResultStarted, StepFirmware);
    upgradeFirmware();
    emit updateStatusResult(ResultEnded, StepFirmware);
    return 0;
}

int YxCommucationProcess::downloadFactorySettings(int handle)
{
    std::array<quint8, 256> block{};
    const QString path = readFactoryBlock(block.data());
    return sendFactoryBlock(handle, block.data(), path);
}

// ---- parameter block ----

int YxCommucationProcess::downloadScaleConfig(int handle, quint8 mode, bool toFile)
{
    if (!toFile) {
        emit updateStatus(false, tr("Download Scale Config"));
        emit updateStatusResult(ResultStarted, StepDownloadParam);
    }
    ShortFrame frame;
    {
        ParamSettings settings(jobConfig());
        encodeScaleParams(settings.config(), mode, frame.raw());
    }
    const quint16 longType = frame.command() == FrameCode::ParamModeOther ? FrameCode::ParamModeOtherType
                                                                          : FrameCode::ParamMode0Type;
    if (toFile) {
        // The file always holds the long form, whatever the scale speaks.
        const LongFrame longFrame = LongFrame::fromShort(frame, longType);
        const QString path = jobConfig() ? jobConfig()->funBinFile() : QString();
        if (path.isEmpty())
            return -1;
        // The library appends the custom barcodes to a file in place: it
        // works on a copy in a folder of our own, and the whole result then
        // replaces the user's file, or nothing does.
        QTemporaryDir work;
        if (!work.isValid())
            return -1;
        const QString draft = work.filePath(QStringLiteral("param.bin"));
        const QByteArray frameBytes(reinterpret_cast<const char *>(longFrame.raw()), LongFrame::Size);
        if (!replaceFileContents(draft, frameBytes))
            return -1;
        if (isLibraryLoaded() && downloadCustomBarcodes(handle, draft) < 0)
            return -1;
        QFile made(draft);
        if (!made.open(QIODevice::ReadOnly))
            return -1;
        return replaceFileContents(path, made.readAll()) ? 0 : -1;
    }

    const int r = sendFrame(handle, frame, longType);
    if (r < 0) {
        emit updateStatus(true, tr("Download Scale Config fail"));
        emit updateStatusResult(ResultFailed, StepDownloadParam);
        return -1;
    }
    emit updateStatusResult(ResultEnded, StepDownloadParam);
    downloadCustomBarcodes(handle, QString());
    emit updateStatus(false, tr("Download Scale Config Finsh"));
    return 0;
}

int YxCommucationProcess::uploadScaleConfig(int handle)
{
    const ShortFrame request = ShortFrame::make(FrameCode::ParamRequest, 0);
    quint8 reply[512];
    std::memset(reply, 0, sizeof reply);
    int r = -1;
    const bool longForm = m_protocol == 1;
    if (m_lib->yxscaleUploadData) {
        if (longForm) {
            const LongFrame lf = LongFrame::fromShort(request, FrameCode::ParamRequestType);
            r = m_lib->yxscaleUploadData(handle, lf.raw(), LongFrame::Size, reply);
        } else {
            r = m_lib->yxscaleUploadData(handle, request.raw(), ShortFrame::Size, reply);
        }
    }
    if (r < 0) {
        emit updateStatus(true, tr("Upload Scale Config fail"));
        return -1;
    }
    ParamSettings settings(jobConfig());
    decodeScaleParams(settings.config(), reply + (longForm ? LongFrame::DataOffset : ShortFrame::DataOffset));
    return 0;
}

// ---- font and other files ----

int YxCommucationProcess::sendFileEntry(int handle, const ScaleFileEntry &entry, bool otherFiles)
{
    const QString path = g_WorkDir + QLatin1Char('/') + scaleFontFileNames[entry.index];
    QFile file(path);
    if (!file.exists() || file.size() <= 0)
        return 1;
    emit updateStatusResult(ResultStarted, entry.step);
    if (!file.open(QIODevice::ReadOnly)) {
        emit updateStatusResult(ResultEnded, entry.step);
        return 1;
    }
    const int packets = ceilDiv(int(qMin<qint64>(file.size(), INT_MAX)), ShortFrame::DataSize);
    emit updateTotalPackage(packets);
    if (otherFiles) {
        emit updateCurPackage(0);
        if (m_quitRequested)
            return -3;
    }
    if (abortRequested())
        return -2;

    for (int k = 0; k < packets; ++k) {
        quint8 data[ShortFrame::DataSize];
        std::memset(data, 0, sizeof data);
        const qint64 got = file.read(reinterpret_cast<char *>(data), sizeof data);
        const ShortFrame frame = fileShortFrame(entry, k, data, int(qMax<qint64>(got, 0)));
        if (got < 0 || sendFrame(handle, frame, entry.longType) != 0) {
            if (abortRequested())
                return -2;
            if (otherFiles && m_quitRequested)
                return -3;
            if (!otherFiles && m_quitRequested && m_protocol == 1)
                return -2;
            // A file with a missing packet is of no use to the scale: end it
            // here as failed and go on with the next file.
            emit updateStatus(true, tr("Data Send Fail"));
            emit updateStatusResult(ResultFailed, entry.step);
            return -1;
        }
        emit updateCurPackage(k + 1);
        if (k + 1 < packets) {
            if (otherFiles && m_quitRequested)
                return -3;
            if (abortRequested())
                return -2;
        }
    }
    file.close();
    emit updateStatusResult(ResultEnded, entry.step);
    return 0;
}

int YxCommucationProcess::downloadFontFiles(int handle)
{
    bool anyFailed = false;
    for (const ScaleFileEntry &entry : fontFileEntries()) {
        if (abortRequested())
            return -2;
        const int r = sendFileEntry(handle, entry, false);
        if (r == -2)
            return -2;
        anyFailed = anyFailed || r == -1;
    }
    if (abortRequested())
        return -2;
    if (m_lib->yxscaleDownloadCustomFontRangeFile)
        m_lib->yxscaleDownloadCustomFontRangeFile(1, 3, 16, dllFontResult);
    return anyFailed ? -1 : 0;
}

int YxCommucationProcess::downloadDataFiles(int handle)
{
    bool anyFailed = false;
    for (const ScaleFileEntry &entry : dataFileEntries()) {
        if (abortRequested())
            return -2;
        const int r = sendFileEntry(handle, entry, true);
        if (r == -2)
            return -2;
        if (r == -3)
            return -1;
        anyFailed = anyFailed || r == -1;
    }
    return anyFailed ? -1 : 0;
}

// ---- single calls ----

int YxCommucationProcess::upgradeFirmware()
{
    int mode = 0;
    if (m_commType != CommTcpIp) {
        mode = m_portText.trimmed().toInt();
    } else {
        const bool comms = g_LocalConfig && g_LocalConfig->commsProto() == 1;
        const bool upgrade = jobSwitches() && jobSwitches()->upgradeFirmwareProto() == 1;
        mode = comms && upgrade ? 1 : 0;
    }
    int r = -1;
    if (m_lib->yxscaleUpgradeFirmware) {
        const QByteArray file = toLocal8(m_firmwareFile);
        const QByteArray address = toLocal8(m_address);
        int state = 0;
        r = m_lib->yxscaleUpgradeFirmware(file.constData(), address.constData(), mode, &state, dllProgressC);
    }
    if (r < 0) {
        emit updateStatus(true, tr("Update Firmware fail"));
        emit updateStatusResult(ResultEnded, StepFirmware);
        return -1;
    }
    return 0;
}

int YxCommucationProcess::downloadImFile(int handle)
{
    emit updateStatusResult(ResultStarted, StepInputMethod);
    if (!m_lib->yxscaleDownLoadIM) {
        emit updateStatusResult(ResultEnded, StepInputMethod);
        return -1;
    }
    const QString path = programFilePath(QStringLiteral("IMPY.bin"));
    const int r = m_lib->yxscaleDownLoadIM(handle, reinterpret_cast<const char16_t *>(path.utf16()), dllProgressA);
    emit updateStatusResult(r < 0 ? ResultNotDone : ResultEnded, StepInputMethod);
    return r;
}

int YxCommucationProcess::downloadExchangeRate(int handle)
{
    const double rate = toDecimal(jobConfig() ? jobConfig()->exchangeRate() : QString());
    if (!m_lib->yxscaleDownloadExchangeRate)
        return 0;
    return m_lib->yxscaleDownloadExchangeRate(handle, rate);
}

int YxCommucationProcess::downloadProductKey(int handle)
{
    if (!m_lib->yxscaleDownLoadProductKeySN)
        return -1;
    const QByteArray json = toLocal8(jobData() ? jobData()->productKeyJson() : QString());
    return m_lib->yxscaleDownLoadProductKeySN(handle, json.constData());
}

int YxCommucationProcess::downloadDevice(int handle, const QString &text)
{
    int r = -1;
    if (m_lib->yxscaleDownLoadDevice) {
        const QByteArray bytes = toLocal8(text);
        r = m_lib->yxscaleDownLoadDevice(handle, bytes.constData());
    }
    if (r != 0) {
        emit updateStatusResult(ResultEnded, StepSerialNumber);
        return -1;
    }
    emit updateStatusResult(ResultStarted, StepSerialNumber);
    return 0;
}

int YxCommucationProcess::downloadRarewords(int handle)
{
    if (!m_lib->yxscaleCreateRarewords)
        return -1;
    const int r = m_lib->yxscaleCreateRarewords(dllProgressB);
    if (r == 0 && m_lib->yxscaleDownLoadRarewords)
        m_lib->yxscaleDownLoadRarewords(handle, dllProgressB);
    return r;
}

int YxCommucationProcess::uploadSales(int handle)
{
    RunningScope scope(this);
    int r = -1;
    int lost = 0;
    SalesUploadOutcome outcome = SalesUploadOutcome::NothingStored;
    int stored = 0;
    int damaged = 0;
    int agedOut = 0;
    QString undecidedWith;
    {
        // The served scale's address and name are taken once, from this
        // object, for every record of the upload; the records are one
        // transaction, committed in the last record's callback.
        SalesUploadSession session;
        if (m_lib->yxscaleUploadSaleData)
            r = m_lib->yxscaleUploadSaleData(handle, 1, dllSalesRecordCallback);
        lost = session.failed();
        // Success means the library told the scale the upload is complete,
        // which it does only after the last record's callback committed.
        if (r >= 0 && !session.broken() && !session.uncommitted()) {
            session.acknowledged();
            agedOut = session.agedOut();
            outcome = SalesUploadOutcome::Acknowledged;
        } else if (session.committed()) {
            // Stored: a failure after the commit (a reply or "upload
            // complete" lost, the scale gone, a cancel) only leaves the
            // scale's mark missing, or unknown.
            stored = session.uploadRecords();
            outcome = r == YXSCALE_ERR_FAILED || r == YXSCALE_ERR_PEER ? SalesUploadOutcome::StoredNotMarked
                      : r == YXSCALE_ERR_TAKEN                         ? SalesUploadOutcome::StoredTakenElsewhere
                      : r == YXSCALE_ERR_ABORTED                       ? SalesUploadOutcome::StoredWaitCancelled
                                                                       : SalesUploadOutcome::StoredMarkUnknown;
        } else if (!session.undecidedWith().isEmpty()) {
            outcome = SalesUploadOutcome::SenderUndecided;
            undecidedWith = session.undecidedWith();
        } else if (session.damagedRecord() > 0 || r == YXSCALE_ERR_DAMAGED) {
            // The manager's own check, or the line's: the record after the
            // last one taken is the one that failed it.
            outcome = SalesUploadOutcome::RecordDamaged;
            damaged = session.damagedRecord() > 0 ? session.damagedRecord() : session.received() + 1;
        } else if (r == YXSCALE_ERR_BUSY) {
            outcome = SalesUploadOutcome::ScaleBusy;
        } else if (session.databaseHeld()) {
            outcome = SalesUploadOutcome::DatabaseHeld;
        } else if (lost > 0) {
            outcome = SalesUploadOutcome::DatabaseFailed;
        }
    } // anything not committed is rolled back here
    m_salesLost = lost;
    m_salesNotTold = stored;
    m_salesAcknowledged = outcome == SalesUploadOutcome::Acknowledged;
    const bool databaseOutcome =
        outcome == SalesUploadOutcome::DatabaseHeld || outcome == SalesUploadOutcome::DatabaseFailed;
    if (agedOut > 0)
        emit updateStatus(false, tr("%n unconfirmed upload(s) kept for more than %1 days forgotten: their scales "
                                    "never sent them again", nullptr, agedOut)
                                     .arg(UploadBatchKeptDays));
    const SalesUploadMessage message = salesUploadMessage(
        outcome, databaseOutcome ? lost : outcome == SalesUploadOutcome::RecordDamaged ? damaged : stored,
        undecidedWith);
    // The data base's refusal broke the upload off from inside its callback:
    // the library then tells of an abort that no user asked for; the note
    // below is the job's reason.
    if (databaseOutcome && message.failed)
        m_reasonTold = true;
    if (message.text.isEmpty())
        return message.failed ? -1 : 0;
    emit updateStatus(message.failed,
                      message.failed ? tr("Upload Scale Data fail: %1").arg(message.text) : message.text);
    emit salesUploadNote(message.text);
    return message.failed ? -1 : 0;
}

int YxCommucationProcess::uploadPluData(int handle)
{
    RunningScope scope(this);
    if (!m_lib->yxscaleUploadPluData)
        return -1;
    return m_lib->yxscaleUploadPluData(handle, dllPluRecordCallback);
}
