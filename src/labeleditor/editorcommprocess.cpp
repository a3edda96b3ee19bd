/*
 * Carries out one transfer with a scale on a worker thread, through functions resolved from the
 * scale library. The constructor copies the label, picture, QR data and settings on the GUI
 * thread; the setters complete the job, and start() leads to run(), which connects, asks the scale
 * type, performs the operation and disconnects. Progress and errors go out as signals. A label
 * read back stays in the object until installReadBack copies it into the globals, so the worker
 * never writes those.
 */
#include "labeleditor/editorcommprocess.h"

#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelreadback.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "labeldoc/qrsettings.h"
#include "comm/thread/scalelibrary.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace labeleditor {

// One flag for the whole process: cancel() sets it on the caller's thread and the library reads it
// through isCancelRequested, hence atomic. Constructing a process object clears it; run() does
// not.
std::atomic<quint8> g_TransferCancel{0};

namespace {

// The object whose run() is on this thread: the library's callbacks carry no
// user pointer, and they are called on the thread that made the call.
thread_local YxCommucationProcess *t_running = nullptr;

bool YXSCALE_CALL isCancelRequested() {
    return g_TransferCancel.load() != 0;
}

void YXSCALE_CALL createFontProgress(const char *name, int current, int total) {
    YxCommucationProcess::reportFontProgress("create font[%1]", name, current, total);
}

void YXSCALE_CALL downloadFontProgress(const char *name, int current, int total) {
    YxCommucationProcess::reportFontProgress("download font[%1]", name, current, total);
}

const unsigned char *bytes(const QByteArray &a) {
    return reinterpret_cast<const unsigned char *>(a.constData());
}

} // namespace

// The context must equal the one in the QT_TRANSLATE_NOOP marks around the source texts, or the
// translation is not found.
QString YxCommucationProcess::text(const char *source) {
    return QCoreApplication::translate("YxCommucationProcess", source);
}

YxCommucationProcess::YxCommucationProcess(QObject *parent)
    : QThread(parent), m_reply(YXSCALE_REPLY_BUFFER_SIZE, '\0'), m_qrBlock(QrBlockSize, '\0') {
    g_TransferCancel = 0;
    // Everything the thread needs of the program is taken here, on the GUI
    // thread; the transfer dialog replaces the label with a fresh render.
    if (g_LocalConfig)
        m_commsProto = g_LocalConfig->commsProto();
    const SceneSettings settings = g_SceneSettingsSource ? g_SceneSettingsSource() : SceneSettings();
    m_companyID = settings.companyID;
    m_printWeightUnit = settings.printWeightUnit;
    m_readLabel = g_CurLabel;
    m_sendLabel.label = g_CurLabel;
    m_sendLabel.image = g_LabelImage;
    // This constructor copies the bytes, so later changes to g_QRData do not reach a transfer
    // under way.
    m_sendLabel.qrBlock = QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize);

    // By absolute path from the program directory, never by a search.
    m_library.setFileName(programFilePath(scaleLibraryFileName()));
    // Once loaded the module stays: a thread of another object may still be
    // inside it when this object goes.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        qDebug() << m_library.errorString();
        prompt().message(nullptr, Prompt::Kind::Critical, QCoreApplication::translate("YxCommucationProcess", "Error"),
                         QCoreApplication::translate("YxCommucationProcess", "DLL File missing"), QMessageBox::Ok);
        // Without the library, run() ends with "Connect Fail", because it tests m_connect before
        // use.
        return;
    }
    // resolve() gives null for a function the library does not export, so each of these pointers
    // is tested before it is called. Keep that test for any function added here.
    m_loadIniFile = reinterpret_cast<yxscaleLoadIniFileFn>(m_library.resolve("yxscaleLoadIniFile"));
    m_connect = reinterpret_cast<yxscaleConnectFn>(m_library.resolve("yxscaleConnect"));
    m_downLoadData = reinterpret_cast<yxscaleDownLoadDataFn>(m_library.resolve("yxscaleDownLoadData"));
    m_disConnect = reinterpret_cast<yxscaleDisConnectFn>(m_library.resolve("yxscaleDisConnect"));
    m_uploadData = reinterpret_cast<yxscaleUploadDataFn>(m_library.resolve("yxscaleUploadData"));
    m_getScaleType = reinterpret_cast<yxscaleGetScaleTypeFn>(m_library.resolve("yxscaleGetScaleType"));
    m_createCustomFont = reinterpret_cast<yxscaleCreateCustomFontFn>(m_library.resolve("yxscaleCreateCustomFont"));
    m_downloadCustomFontFile =
        reinterpret_cast<yxscaleDownloadCustomFontFileFn>(m_library.resolve("yxscaleDownloadCustomFontFile"));
    m_setTransBreak = reinterpret_cast<yxscaleSetTransBreakFn>(m_library.resolve("yxscaleSetTransBreak"));
    m_setIsCancelCallback =
        reinterpret_cast<yxscaleSetIsCancelCallbackFn>(m_library.resolve("yxscaleSetIsCancelCallback"));
    // A plain function is registered, not something tied to this object, so it stays valid after
    // the object is gone while the library remains loaded.
    if (m_setIsCancelCallback)
        m_setIsCancelCallback(&isCancelRequested);
    loadIniFile();
}

YxCommucationProcess::~YxCommucationProcess() {
    // The dialog waits for the thread before deleting it; waiting here too
    // keeps a forgotten wait from freeing the buffers under a running call.
    wait();
    m_setTransBreak = nullptr;
}

void YxCommucationProcess::loadIniFile() {
    if (!m_loadIniFile)
        return;
    const QByteArray path = toLocal8(programFilePath(QStringLiteral("SYSTEM.CFG")));
    m_loadIniFile(path.constData());
}

// Like setFont and setSendLabel, this must be called before start(): run() reads these members
// without a lock.
void YxCommucationProcess::setParams(const QString &address, const QString &param, int commType, int operation) {
    m_address = address;
    m_param = param;
    m_commType = commType;
    m_operation = operation;
}

// Identifies a scale in SentLabels, for example "0|COM3|9600". The last two values are inserted by
// one arg() call, so a percent sign in the address is not taken for a place marker.
QString YxCommucationProcess::scaleKey() const {
    return QStringLiteral("%1|%2|%3").arg(m_commType).arg(m_address, m_param);
}

void YxCommucationProcess::setFont(const QString &fontName, bool makeFont) {
    m_fontName = fontName;
    m_makeFont = makeFont;
}

void YxCommucationProcess::setSendLabel(const TransferLabel &label) {
    m_sendLabel = label;
}

// Meant to be called from outside while run() is busy. The flag is set first, so the library's
// question already gets the new answer when its break function is called.
void YxCommucationProcess::cancel() {
    g_TransferCancel = 1;
    if (m_setTransBreak)
        m_setTransBreak(0);
}

void YxCommucationProcess::stop() {}

// The library's callbacks arrive on the worker thread, and so does the call to m_fontProgress; its
// receiver must not touch widgets directly. A call outside run() finds no object and is dropped.
// The name replaces %1, a null name giving empty brackets.
void YxCommucationProcess::reportFontProgress(const char *prefix, const char *name, int current, int total) {
    YxCommucationProcess *self = t_running;
    if (!self || !self->m_fontProgress)
        return;
    const QString text =
        QString::fromLatin1(prefix).arg(name ? QString::fromLatin1(name) : QString());
    self->m_fontProgress(text, current, total);
}

// Belongs on the GUI thread after updateFinish. It returns false and leaves the globals alone
// unless a read-back ended completely, including the disconnect.
bool YxCommucationProcess::installReadBack() const {
    if (!m_finished || !m_readBackDone)
        return false;
    g_CurLabel = m_readLabel;
    // Copies exactly QrBlockSize bytes, so m_qrBlock must hold at least that many.
    std::memcpy(g_QRData, m_qrBlock.constData(), QrBlockSize);
    g_LabelImage = m_readImage;
    return true;
}

void YxCommucationProcess::run() {
    // After a success, starting again only repeats the signal and does not contact the scale;
    // after a failure it tries anew.
    if (m_finished) {
        emit updateFinish();
        return;
    }
    t_running = this;
    // The destructor resets the pointer on every way out of run(), the early returns included.
    struct Clear {
        ~Clear() { t_running = nullptr; }
    } clear;

    emit updateStatus(false, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Connect...")));

    // The second connect argument depends on the transport: on the network it is 1 for protocol
    // setting 1 and 0 for any other; on serial it is the baud rate, "9600" giving 9600 and an
    // unreadable text 0.
    int second = 0;
    if (m_commType == 1) {
        second = m_commsProto == 1 ? 1 : 0;
    } else {
        bool ok = false;
        second = m_param.toInt(&ok, 10);
        if (!ok)
            second = 0;
    }
    int handle = 0;
    const QByteArray address = toLocal8(m_address);
    // The library answers 0 for success and fills in the handle. After a failed connect there is
    // no connection to close, so this is the one error path without a disconnect.
    if (!m_connect || m_connect(address.constData(), second, &handle) != 0) {
        emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Connect Fail")));
        return;
    }

    // Has to come before the operation, as m_protocol decides whether sendLabel includes the
    // second format block.
    getScaleType(handle);

    bool failed = false;
    switch (m_operation) {
    case 1:
        failed = sendLabel(handle) != 0;
        break;
    case 0:
        failed = uploadLabel(handle) != 0;
        break;
    case 2:
        // A font that did not reach the scale is a failure the user must see.
        if (!downloadFont(handle)) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Data Send Fail")));
            failed = true;
        }
        break;
    default:
        break;
    }
    // The operation has already reported its error, so the connection is closed without looking at
    // the result.
    if (failed) {
        if (m_disConnect)
            m_disConnect(handle);
        return;
    }

    // A disconnect that fails makes the whole transfer fail: m_finished stays unset, updateFinish
    // is not sent and a label read back is not installed.
    if (!m_disConnect || m_disConnect(handle) != 0) {
        emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Data Send Fail")));
        return;
    }
    emit updateStatus(false, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Finish")));
    // A read-back's record, QR block and picture stay here until the GUI
    // thread installs them (installReadBack) on updateFinish.
    m_readBackDone = m_operation == 0;
    // Both flags must be set before the signal, because its receiver may call installReadBack,
    // which tests them.
    m_finished = true;
    emit updateFinish();
}

void YxCommucationProcess::getScaleType(int handle) {
    if (!m_getScaleType)
        return;
    char buffer[256];
    // With the buffer zeroed, a call that writes nothing yields an empty text, and so protocol 0.
    std::memset(buffer, 0, sizeof buffer);
    m_getScaleType(handle, buffer, int(sizeof buffer));
    const int length = int(qstrnlen(buffer, sizeof buffer));
    const QString json = fromLocal8(buffer, length);
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue v = o.value(QStringLiteral("Protocol"));
    // {"Protocol":2} gives 2; a missing value, one that is no number or unreadable JSON gives 0.
    m_protocol = v.isDouble() ? v.toInt() : 0;
}

bool YxCommucationProcess::downloadFrame(int handle, const QByteArray &frame) {
    return m_downLoadData && m_downLoadData(handle, bytes(frame), frame.size()) == 0;
}

bool YxCommucationProcess::requestFrame(int handle, const QByteArray &frame, QByteArray &reply) {
    // Clears the shared buffer, so that a short answer cannot show bytes of the previous one.
    m_reply.fill('\0');
    if (!m_uploadData || m_uploadData(handle, bytes(frame), frame.size(),
                                      reinterpret_cast<unsigned char *>(m_reply.data())) != 0)
        return false;
    // The reply is taken to be as long as the request. The caller gets its own value, which stays
    // intact when the next request refills m_reply.
    reply = m_reply.left(frame.size());
    return true;
}

// Encodes the label into blocks, sends them in order and stops at the first one refused. Returns 0
// on success and -1 after reporting the error.
int YxCommucationProcess::sendLabel(int handle) {
    const TLabel &label = m_sendLabel.label;
    const int rowBytes = labelRowBytes(label.Width);
    qDebug() << " g_CurLabel.Cx=" << label.Width;
    qDebug() << "lablewidth=" << rowBytes;

    LabelEncodeOptions options;
    options.companyID = m_companyID;
    options.printWeightUnit = m_printWeightUnit;
    options.includeFormat2 = m_protocol > 0;

    // The bitmap of the picture rendered on the GUI thread before the start.
    m_qrBlock = m_sendLabel.qrBlock.left(QrBlockSize);
    // left() has capped the length, so the difference is never negative; a shorter block is filled
    // up with zeros.
    m_qrBlock.append(QByteArray(QrBlockSize - m_qrBlock.size(), '\0'));
    m_packedBitmap = imageToMonoBitmap(m_sendLabel.image);
    QList<LabelBlock> blocks;
    // A label no scale can hold (negative size, too many blocks) is not sent: nothing would be stored right on the scale.
    if (encodeLabelBlocks(label, m_packedBitmap, m_qrBlock, options, blocks) != 0) {
        emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Data Send Fail")));
        return -1;
    }
    const int formats = options.includeFormat2 ? 2 : 1;
    // Beside the one or two format blocks there are four more that b leaves out. Ten blocks with
    // two formats give b = 4 and a total of 9 packages.
    const int b = blocks.size() - formats - 4;

    emit updateTotalPackage(b + 5);
    emit updateStatus(false, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Send Data...")));

    const int form = frameForm();
    for (int i = 0; i < blocks.size(); ++i) {
        if (!downloadFrame(handle, wrapLabelBlock(blocks.at(i), form))) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Data Send Fail")));
            return -1;
        }
        // The format blocks count together as package 1, reported after the last of them. With ten
        // blocks and two formats, i = 2 reports 2 and i = 9 reports 9, the announced total.
        if (i == formats - 1)
            emit updateCurPackage(1);
        else if (i >= formats)
            emit updateCurPackage(i - formats + 2);
    }
    // Reached only when the scale took every block; a label sent in part must not be remembered,
    // since uploadLabel relies on the entry to restore fields.
    SentLabels::remember(scaleKey(), qMax<int>(label.Kind, FirstLabelKind), label, blocks.at(0).data,
                         formats > 1 ? blocks.at(1).data : QByteArray());
    return 0;
}

int YxCommucationProcess::uploadLabel(int handle) {
    const bool ombrek = m_companyID == QLatin1String("OMBREK");
    const int form = frameForm();
    // The kind requested is that of the label current when this object was constructed.
    const int kind = m_readLabel.Kind;
    LabelReadBack readBack(m_readLabel, form, ombrek);

    QByteArray reply;
    // Both formats are requested whatever the protocol, the first one first, and a failure of
    // either ends the read. The block count is used only after both were taken.
    const LabelRequestKind formats[] = {LabelRequestKind::Format1, LabelRequestKind::Format2};
    for (LabelRequestKind request : formats) {
        if (!requestFrame(handle, labelRequestFrame(kind, request, 0, form), reply)) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Get Label Data Fail")));
            return -1;
        }
        const int rc = request == LabelRequestKind::Format1 ? readBack.takeFormat1(reply) : readBack.takeFormat2(reply);
        if (rc == LabelReadBack::NoLabel) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "There is no label")));
            return -1;
        }
        if (rc != LabelReadBack::Ok) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Get Label Data Fail")));
            return -1;
        }
    }

    qDebug() << " g_CurLabel.Cx=" << m_readLabel.Width;
    const int b = readBack.blockCount();
    emit updateTotalPackage(b + 5);
    emit updateCurPackage(1);
    emit updateStatus(false, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "UploadLabel Data...")));

    // Reads b + 4 blocks, and progress runs from 2 to the total: with b = 4, k goes from 0 to 7
    // and the packages from 2 to 9.
    for (int k = 0; k <= b + 3; ++k) {
        if (!requestFrame(handle, labelRequestFrame(kind, LabelRequestKind::Block, k, form), reply)
            || readBack.takeBlock(k, reply) != LabelReadBack::Ok) {
            emit updateStatus(true, text(QT_TRANSLATE_NOOP("YxCommucationProcess", "Get BG Data Fail")));
            return -1;
        }
        emit updateCurPackage(k + 2);
    }
    // The fields a scale does not keep come from what was sent to it, when
    // it still holds what was sent.
    if (!SentLabels::recall(scaleKey(), qMax<int>(kind, FirstLabelKind), readBack.formatBlock1(),
                            readBack.formatBlock2(), &m_readLabel))
        m_readLabel = readBack.record();
    // QR block and picture come from the replies just read, even when the record was recalled from
    // what had been sent.
    m_qrBlock = readBack.qrBlock();
    m_readImage = readBack.image();
    return 0;
}

// Making the font is optional and its result is not examined; the download alone decides. Unlike
// the connect and data calls, the font download signals success by a value other than 0.
bool YxCommucationProcess::downloadFont(int handle) {
    if (m_makeFont && m_createCustomFont) {
        const QByteArray name = toLocal8(m_fontName);
        m_createCustomFont(name.constData(), &createFontProgress);
    }
    return m_downloadCustomFontFile && m_downloadCustomFontFile(handle, &downloadFontProgress) != 0;
}

} // namespace labeleditor
