// The scale library's entries: its settings, connections, the frames,
// texts and records it carries to and from a scale, the files it sends
// whole (input method, firmware). The line is in scaleline.h, the fonts in
// fontentries.cpp. See PROTOCOL.md.
#include "yxslabelscale.h"

#include "files.h"
#include "libsettings.h"
#include "scaleline.h"
#include "yxwire.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QString>
#include <QTextCodec>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

using namespace yxlib;

extern "C" {

int YXSCALE_CALL yxscaleLoadIniFile(const char *path)
{
    try {
        if (!path || !*path)
            return YXSCALE_ERR_BADARG;
        // The path comes in the code page the program uses, which this file
        // is about to name: the one of the last load first, then the others
        // a program may use; the one that names an existing file wins.
        QString file = fromCallerText(path);
        for (const char *name : {"UTF-8", "GBK", "Big5", "windows-1252"}) {
            if (QFileInfo::exists(file))
                break;
            if (QTextCodec *c = QTextCodec::codecForName(name)) {
                const QString other = c->toUnicode(path);
                if (QFileInfo::exists(other))
                    file = other;
            }
        }
        bool ok = false;
        const IniData d = readIni(file, &ok);
        const QByteArray codePage = iniValue(d, "Function", "CharEncoding").toLatin1();
        g_textCodec.store(codePage.isEmpty() ? nullptr : QTextCodec::codecForName(codePage));
        LibSettings s;
        s.iniPath = file;
        s.programDir = QFileInfo(file).absolutePath();
        s.tcpPort = iniInt(d, "ScaleLibrary", "TcpPort", s.tcpPort, 1, 65535);
        s.connectTimeoutMs = iniInt(d, "ScaleLibrary", "ConnectTimeoutMs", s.connectTimeoutMs, 100, 120000);
        s.replyTimeoutMs = iniInt(d, "ScaleLibrary", "ReplyTimeoutMs", s.replyTimeoutMs, 100, 600000);
        const QString serialDir = iniValue(d, "ScaleLibrary", "SerialDir");
        if (!serialDir.isEmpty())
            s.serialDir = serialDir;
        s.workDir = iniValue(d, "ScaleLibrary", "WorkDir");
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        g_settings = s; // a missing file still names the program directory; defaults apply
        return ok ? YXSCALE_OK : YXSCALE_ERR_NOINI;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleSetIsCancelCallback(YxScaleCancelCallback cb)
{
    g_cancelCallback.store(cb);
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleSetTransBreak(int which)
{
    if (which == 0) {
        g_breakEpoch.fetch_add(1);
        return YXSCALE_OK;
    }
    std::shared_ptr<Conn> c = findConn(which);
    if (!c)
        return YXSCALE_ERR_HANDLE;
    c->breakEpoch.fetch_add(1);
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleGetScaleType(int handle, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpGetScaleType, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, size) : rc;
}
int YXSCALE_CALL yxscaleConnect(const char *address, int mode, int *handle)
{
    try {
        if (!handle)
            return YXSCALE_ERR_BADARG;
        std::shared_ptr<Conn> c;
        const int rc = openConnection(address, mode, &c);
        if (rc != YXSCALE_OK)
            return rc;
        const int h = registerConn(c);
        if (h == 0) {
            closeConnection(*c);
            return YXSCALE_ERR_FAILED;
        }
        *handle = h;
        t_lastHandle = h;
        return YXSCALE_OK;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDisConnect(int handle)
{
    try {
        std::shared_ptr<Conn> c = takeConn(handle);
        if (!c)
            return YXSCALE_ERR_HANDLE;
        std::lock_guard<std::timed_mutex> lock(c->mutex);
        return closeConnection(*c);
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadData(int handle, const unsigned char *frame, int length)
{
    if (!frame || (length != YXSCALE_SHORT_FRAME_SIZE && length != YXSCALE_LONG_FRAME_SIZE))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, yxwire::OpDownLoadData, {},
                      {QByteArray(reinterpret_cast<const char *>(frame), length)});
}

int YXSCALE_CALL yxscaleUploadData(int handle, const unsigned char *frame, int length, unsigned char *reply)
{
    if (!frame || !reply || (length != YXSCALE_SHORT_FRAME_SIZE && length != YXSCALE_LONG_FRAME_SIZE))
        return YXSCALE_ERR_BADARG;
    yxwire::Message m;
    const int rc = simpleCall(handle, yxwire::OpUploadData, {},
                              {QByteArray(reinterpret_cast<const char *>(frame), length)}, &m);
    if (rc != YXSCALE_OK)
        return rc;
    // The caller reads the reply as a frame of its request's form: anything
    // else would be read as the scale's data.
    if (m.blobs.size() != 1 || !isWholeFrame(m.blobs.at(0), length))
        return YXSCALE_ERR_PEER;
    std::memcpy(reply, m.blobs.at(0).constData(), size_t(length));
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleDownLoadPLU(int handle, const char *json, int batchIndex)
{
    return textCall(handle, yxwire::OpDownLoadPLU, json, CallArgs::number("batch", batchIndex));
}

int YXSCALE_CALL yxscaleDownLoad_PUPUPLUaddInfo(int handle, int pluIndex, const char *text)
{
    return textCall(handle, yxwire::OpPluAddInfo, text, QJsonObject{{QStringLiteral("index"), pluIndex}});
}

int YXSCALE_CALL yxscaleDownLoadHotkey(int handle, const int *page, int pageIndex)
{
    if (!page || pageIndex < 0)
        return YXSCALE_ERR_BADARG;
    QByteArray keys(YXSCALE_HOTKEY_PAGE_KEYS * 4, '\0');
    for (int i = 0; i < YXSCALE_HOTKEY_PAGE_KEYS; ++i)
        yxwire::putU32(keys, i * 4, quint32(page[i]));
    return simpleCall(handle, yxwire::OpHotkey, QJsonObject{{QStringLiteral("page"), pageIndex}}, {keys});
}

int YXSCALE_CALL yxscaleUpDatePrice(int handle, const char *json)
{
    return textCall(handle, yxwire::OpUpDatePrice, json);
}

int YXSCALE_CALL yxscaleClearPLUData(int handle)
{
    return simpleCall(handle, yxwire::OpClearPLUData, {}, {});
}

int YXSCALE_CALL yxscaleDownloadPluTraceInfo(int handle, const char *json)
{
    return textCall(handle, yxwire::OpTraceInfo, json);
}

int YXSCALE_CALL yxscaleClearMessage(int handle)
{
    return simpleCall(handle, yxwire::OpClearMessage, {}, {});
}

int YXSCALE_CALL yxscaleDownLoadMessage(int handle, int number, const char *text, int length, int *reserved)
{
    const int rc = sizedTextCall(handle, yxwire::OpMessage, text, length, numberArg(number));
    if (reserved)
        *reserved = rc;
    return rc;
}

int YXSCALE_CALL yxscaleDownLoadMessage_NewSDCard(int handle, int number, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpMessageNewSDCard, text, length, numberArg(number));
}

int YXSCALE_CALL yxscaleDownLoadAILongMsg(int handle, int number, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAILongMsg, text, length, numberArg(number));
}

int YXSCALE_CALL yxscaleDownLoadAdHead(int handle, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAdHead, text, length);
}

int YXSCALE_CALL yxscaleDownLoadAdTail(int handle, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAdTail, text, length);
}

int YXSCALE_CALL yxscaleDownloadAILabelFile(int handle, const char *json)
{
    return textCall(handle, yxwire::OpAILabelFile, json);
}

int YXSCALE_CALL yxscaleDownLoadWeightUnit(int handle, const char *json)
{
    return textCall(handle, yxwire::OpWeightUnit, json);
}

int YXSCALE_CALL yxscaleDownLoadCustomBar(int handle, const char *json)
{
    return textCall(handle, yxwire::OpCustomBar, json);
}

int YXSCALE_CALL yxscaleGenCustomBarBin(int /*handle*/, const char *json, const char *path)
{
    try {
        if (!json || !path || !*path)
            return YXSCALE_ERR_BADARG;
        QByteArray frames;
        const int rc = customBarFrames(json, &frames);
        if (rc != YXSCALE_OK)
            return rc;
        QFile f(fromCallerText(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return YXSCALE_ERR_FILE;
        return f.write(frames) == frames.size() ? YXSCALE_OK : YXSCALE_ERR_FILE;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadVenderPassWord(int handle, const char *json)
{
    return textCall(handle, yxwire::OpVenderPassWord, json);
}

int YXSCALE_CALL yxscaleDownLoadProductKeySN(int handle, const char *json)
{
    return textCall(handle, yxwire::OpProductKeySN, json);
}

int YXSCALE_CALL yxscaleDownLoadDevice(int handle, const char *text)
{
    return textCall(handle, yxwire::OpDevice, text);
}

int YXSCALE_CALL yxscaleDownloadExchangeRate(int handle, double rate)
{
    if (!std::isfinite(rate))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, yxwire::OpExchangeRate, QJsonObject{{QStringLiteral("rate"), rate}}, {});
}

static int uploadRecords(int handle, quint16 op, const QJsonObject &args, YxScaleRecordCallback cb)
{
    if (!cb)
        return YXSCALE_ERR_BADARG;
    const int timeout = settings().replyTimeoutMs;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        yxwire::Message req;
        req.op = op;
        req.args = args;
        int received = 0;    // records taken from the line, in order
        int streamTotal = 0; // the total the first record gave
        bool malformed = false;
        QByteArray last;     // the last record, held until the reply says the upload is good
        int rc = transact(c, ctx, req, nullptr, timeout, [&](int index, int total, const char *json) {
            if (aborted(ctx))
                return false;
            // The stream is 1, 2, ... total, one total throughout; the first
            // record that is not the next one, lies past the total or brings
            // another total stops the upload before it is handed over.
            if (total < 1 || index != received + 1 || index > total || (received > 0 && total != streamTotal)) {
                malformed = true;
                return false;
            }
            ++received;
            streamTotal = total;
            if (index == total) {
                last = QByteArray(json);
                return true;
            }
            cb(json, index, total);
            return true;
        });
        if (malformed) {
            c.dead = true; // what follows on the line cannot be trusted
            return YXSCALE_ERR_PEER;
        }
        // A reply other than "ok" (or none) leaves the last record unhanded:
        // the program, which keeps an upload only with its last record, drops it.
        if (rc != YXSCALE_OK || received == 0)
            return rc;
        if (received != streamTotal)
            return YXSCALE_ERR_PEER; // the scale ended before its total
        if (aborted(ctx))
            return YXSCALE_ERR_ABORTED;
        // The whole upload, answered "ok": the last record goes to the
        // program, which keeps the upload there and then.
        cb(last.constData(), streamTotal, streamTotal);
        if (op != yxwire::OpUploadSaleData)
            return YXSCALE_OK;
        // The scale marks the records delivered on the word "upload complete"
        // alone, so it goes out only when the program has had every record
        // and its callback for the last one has returned; the program can
        // still hold it back by answering the cancel callback with true (it
        // could not keep the records). Anything else marks nothing and the
        // scale sends the same records again next time.
        const YxScaleCancelCallback heldBack = g_cancelCallback.load();
        if (heldBack && heldBack())
            return YXSCALE_ERR_ABORTED;
        // The program has kept the records: a break asked for now would only
        // make the scale send them again, so the word goes out whatever a
        // cancel says. Its answer is waited for until the reply time-out or
        // a cancel (the records are stored either way; only whether the
        // scale marked them is then unknown, and a batch sent again is
        // recognised by the program).
        yxwire::Message done;
        done.op = yxwire::OpUploadDone;
        done.args = QJsonObject{{QStringLiteral("count"), received}};
        CallCtx wordCtx = ctx;
        wordCtx.sendDespiteCancel = true;
        return transact(c, wordCtx, done, nullptr, timeout);
    });
}

int YXSCALE_CALL yxscaleUploadSaleData(int handle, int mode, YxScaleRecordCallback cb)
{
    return uploadRecords(handle, yxwire::OpUploadSaleData, QJsonObject{{QStringLiteral("mode"), mode}}, cb);
}

int YXSCALE_CALL yxscaleUploadPluData(int handle, YxScaleRecordCallback cb)
{
    return uploadRecords(handle, yxwire::OpUploadPluData, {}, cb);
}
int YXSCALE_CALL yxscaleDownLoadIM(int handle, const char16_t *path, YxScaleProgressCallback progress)
{
    if (!path)
        return YXSCALE_ERR_BADARG;
    const QString file = QString::fromUtf16(path);
    QByteArray data;
    if (!readWholeFile(file, &data))
        return findConn(handle) ? YXSCALE_ERR_FILE : YXSCALE_ERR_HANDLE;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownLoadIM", QStringLiteral("im"), QFileInfo(file).fileName(), data,
                        [&](int cur, int total) {
                            if (progress)
                                progress(0, cur, total);
                        });
    });
}

int YXSCALE_CALL yxscaleUpgradeFirmware(const char *path, const char *address, int mode, int *state,
                                        YxScaleFirmwareProgressCallback progress)
{
    int rc = YXSCALE_OK;
    try {
        QByteArray data;
        if (!path || !address)
            rc = YXSCALE_ERR_BADARG;
        else if (!readWholeFile(fromCallerText(path), &data) || data.isEmpty())
            rc = YXSCALE_ERR_FILE;
        std::shared_ptr<Conn> c;
        if (rc == YXSCALE_OK)
            rc = openConnection(address, mode, &c);
        if (rc == YXSCALE_OK) {
            {
                const CallCtx ctx = makeCtx(c.get());
                std::lock_guard<std::timed_mutex> lock(c->mutex);
                rc = sendFile(*c, ctx, "yxscaleUpgradeFirmware", QStringLiteral("firmware"),
                              QFileInfo(fromCallerText(path)).fileName(), data, [&](int cur, int total) {
                                  if (progress)
                                      progress(0, 0, cur, total);
                              });
            }
            const int closed = closeConnection(*c);
            if (rc == YXSCALE_OK)
                rc = closed;
        }
    } catch (...) {
        rc = YXSCALE_ERR_FAILED;
    }
    if (state)
        *state = rc;
    return rc;
}

int YXSCALE_CALL yxscaleUploadFirmwareVersion(int handle, char *buffer)
{
    if (!buffer)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpFirmwareVersion, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, YXSCALE_FIRMWARE_VERSION_SIZE) : rc;
}

int YXSCALE_CALL yxscaleUpload_PrnInfo(int handle, char *buffer)
{
    if (!buffer)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpPrnInfo, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, YXSCALE_PRINTER_INFO_SIZE) : rc;
}

// Exported so that a caller resolving the maker's full set finds them; this
// library does not carry them out.
int YXSCALE_CALL yxscaleClearPluNutritionData(int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadNutritionTable(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadPluNutrition(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadMessage(int, int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadMessage_NewSDCard(int, int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadDataAdHead(int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadDataAdTail(int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadDisCountSchedule(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUpLoadDisCountSchedule(int, YxScaleRecordCallback)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleGetPluWeight(int, int *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadDeletePlu(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

} // extern "C"
