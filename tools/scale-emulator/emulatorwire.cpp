// The wire and the sessions: what each request does, entry by entry, and
// how streamed records are written.
#include "emulatorprivate.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>

using namespace scaleemu;

namespace scaleemu {

// Turns an opcode into the library call name, or nullptr when it has none. handle() treats a null
// result as an empty call name and onTextEntry() treats it as an unknown request, so a new text
// entry needs a case here before it can be applied. File transfers have no case: for OpFileBegin,
// handle() reads the name from the request's arguments.
const char *entryName(quint16 op)
{
    switch (op) {
    case yxwire::OpHello: return "yxscaleConnect";
    case yxwire::OpBye: return "yxscaleDisConnect";
    case yxwire::OpGetScaleType: return "yxscaleGetScaleType";
    case yxwire::OpDownLoadData: return "yxscaleDownLoadData";
    case yxwire::OpUploadData: return "yxscaleUploadData";
    case yxwire::OpDownLoadPLU: return "yxscaleDownLoadPLU";
    case yxwire::OpPluAddInfo: return "yxscaleDownLoad_PUPUPLUaddInfo";
    case yxwire::OpHotkey: return "yxscaleDownLoadHotkey";
    case yxwire::OpUpDatePrice: return "yxscaleUpDatePrice";
    case yxwire::OpClearPLUData: return "yxscaleClearPLUData";
    case yxwire::OpTraceInfo: return "yxscaleDownloadPluTraceInfo";
    case yxwire::OpClearMessage: return "yxscaleClearMessage";
    case yxwire::OpMessage: return "yxscaleDownLoadMessage";
    case yxwire::OpMessageNewSDCard: return "yxscaleDownLoadMessage_NewSDCard";
    case yxwire::OpAILongMsg: return "yxscaleDownLoadAILongMsg";
    case yxwire::OpAdHead: return "yxscaleDownLoadAdHead";
    case yxwire::OpAdTail: return "yxscaleDownLoadAdTail";
    case yxwire::OpAILabelFile: return "yxscaleDownloadAILabelFile";
    case yxwire::OpWeightUnit: return "yxscaleDownLoadWeightUnit";
    case yxwire::OpCustomBar: return "yxscaleDownLoadCustomBar";
    case yxwire::OpVenderPassWord: return "yxscaleDownLoadVenderPassWord";
    case yxwire::OpProductKeySN: return "yxscaleDownLoadProductKeySN";
    case yxwire::OpDevice: return "yxscaleDownLoadDevice";
    case yxwire::OpExchangeRate: return "yxscaleDownloadExchangeRate";
    case yxwire::OpUploadSaleData: return "yxscaleUploadSaleData";
    case yxwire::OpUploadPluData: return "yxscaleUploadPluData";
    // Not an entry of its own: the word the sales upload sends at its end,
    // named so that faults and delays can reach it.
    case yxwire::OpUploadDone: return "uploadComplete";
    case yxwire::OpFirmwareVersion: return "yxscaleUploadFirmwareVersion";
    case yxwire::OpPrnInfo: return "yxscaleUpload_PrnInfo";
    default: return nullptr;
    }
}

// Appends one streamed record message, written directly (no document).
void appendRecord(QByteArray &out, quint16 op, quint32 seq, int index, int total, const QByteArray &text)
{
    // Two ints of the greatest length give 41 characters, so 48 bytes hold the text and its
    // terminator.
    char args[48];
    const int argsLen = std::snprintf(args, sizeof args, "{\"index\":%d,\"total\":%d}", index, total);
    // The length does not count its own 4 bytes. With index 1 and total 3 the args take 21 bytes,
    // so a 10-byte text gives HeaderSize + 21 + 8 + 10 + CrcSize.
    const int body = yxwire::HeaderSize + argsLen + 4 + 4 + text.size() + yxwire::CrcSize;
    const int at = out.size();
    // Records pile up in one buffer, so each starts at the old end. The pointer is taken after the
    // resize, which may move the data.
    out.resize(at + 4 + body);
    char *p = out.data() + at;
    // Writes the low byte first whatever the host's byte order; the opcode below is split the same
    // way.
    auto put32 = [](char *q, quint32 v) {
        for (int i = 0; i < 4; ++i)
            q[i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(p, quint32(body));
    p[4] = char(yxwire::Magic);
    p[5] = char(yxwire::Record);
    p[6] = char(op & 0xFF);
    p[7] = char(op >> 8);
    put32(p + 8, seq);
    put32(p + 12, 0);
    put32(p + 16, quint32(argsLen));
    // The fixed offsets from here on hold only while HeaderSize is 16, as the args must start
    // right after the length and the header.
    std::memcpy(p + 20, args, size_t(argsLen));
    put32(p + 20 + argsLen, 1);
    put32(p + 24 + argsLen, quint32(text.size()));
    std::memcpy(p + 28 + argsLen, text.constData(), size_t(text.size()));
    // Has to come last, when every other byte is in place; the lines above leave the reserved
    // CrcSize bytes unfilled.
    yxwire::sealMessage(p, 4 + body);
}

// Uses the steady clock, which a change of the system time does not move. A reading is no date:
// only the difference of two counts, as in the idle check of onUploadRecords().
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace scaleemu

// Names the entry, takes over the session's pending sales range, lets beforeEntry() step in, then
// dispatches under the mutex. Handlers start from an Ok reply, edit it in place and return true
// when the state should be written. A false result from handle() itself means the line is to be
// dropped.
bool ScaleEmulatorPrivate::handle(Session *s, const Message &req, QList<Message> *out, Upload *upload)
{
    // Which entry this is, for counting, faults and delays.
    QString call;
    if (req.op == yxwire::OpFileBegin)
        call = req.args.value(QStringLiteral("call")).toString();
    else if (const char *n = entryName(req.op))
        call = QString::fromLatin1(n);

    // Only "upload complete" right after an upload takes that upload's records.
    const int pendingBegin = s->pendingSalesBegin;
    const int pendingEnd = s->pendingSalesEnd;
    const int pendingUpload = s->pendingSalesUpload;
    // Cleared before anything can end the request, so the range lasts for one request: whatever
    // comes next on this session uses it up. The copies reach onUploadDone() through Call.
    s->pendingSalesBegin = s->pendingSalesEnd = -1;
    s->pendingSalesUpload = 0;
    // Runs before m is taken here. DropLine and Done both end the request without calling a
    // handler or persist() below.
    switch (beforeEntry(s, req, call, out, upload)) {
    case Before::DropLine:
        return false;
    case Before::Done:
        return true;
    case Before::Go:
        break;
    }

    // Held until the function returns, so persist() writes the state just as the handler left it.
    std::lock_guard<std::mutex> lock(m);
    Message r = reply(req, yxwire::Ok);
    const Call c{s, req, call, upload, pendingBegin, pendingEnd, pendingUpload};
    bool changed = false;
    switch (req.op) {
    case yxwire::OpHello:
        changed = onHello(c, r);
        break;
    case yxwire::OpBye:
        changed = onBye(c, r);
        break;
    case yxwire::OpGetScaleType:
        changed = onGetScaleType(c, r);
        break;
    case yxwire::OpDownLoadData:
        changed = onDownLoadData(c, r);
        break;
    case yxwire::OpUploadData:
        changed = onUploadData(c, r);
        break;
    case yxwire::OpUploadSaleData:
    case yxwire::OpUploadPluData:
        changed = onUploadRecords(c, r);
        break;
    case yxwire::OpUploadDone:
        changed = onUploadDone(c, r);
        break;
    case yxwire::OpFileBegin:
        changed = onFileBegin(c, r);
        break;
    case yxwire::OpFileBlock:
        changed = onFileBlock(c, r);
        break;
    case yxwire::OpFileEnd:
        changed = onFileEnd(c, r);
        break;
    case yxwire::OpFirmwareVersion:
        changed = onFirmwareVersion(c, r);
        break;
    case yxwire::OpPrnInfo:
        changed = onPrnInfo(c, r);
        break;
    default:
        changed = onTextEntry(c, r);
        break;
    }
    out->append(r);
    if (changed)
        persist();
    return true;
}

// Any transport but "tcp" counts as serial. Only the field of the transport in use is written, so
// the other keeps its value from an earlier connect; a missing mode or baud becomes 0.
bool ScaleEmulatorPrivate::onHello(const Call &c, Message &)
{
    const Message &req = c.req;
    const QString transport = req.args.value(QStringLiteral("transport")).toString();
    st[QStringLiteral("transport")] = transport;
    if (transport == QLatin1String("tcp"))
        st[QStringLiteral("connectMode")] = req.args.value(QStringLiteral("mode")).toInt();
    else
        st[QStringLiteral("serialBaud")] = req.args.value(QStringLiteral("baud")).toInt();
    bump(QStringLiteral("connects"));
    return true;
}

// A disconnect answered with Failed is not counted.
bool ScaleEmulatorPrivate::onBye(const Call &, Message &r)
{
    if (failDisconnect)
        r.status = yxwire::Failed;
    else
        bump(QStringLiteral("disconnects"));
    return true;
}

bool ScaleEmulatorPrivate::onGetScaleType(const Call &, Message &r)
{
    QJsonObject type{{QStringLiteral("Protocol"), protocol}, {QStringLiteral("Model"), QStringLiteral("YXS-EMU")}};
    if (!serialNo.isEmpty())
        type.insert(QStringLiteral("SerialNo"), serialNo);
    r.blobs = {QJsonDocument(type).toJson(QJsonDocument::Compact)};
    return false;
}

// A missing blob reads as an empty array and meets the same frameValid() check. Refusals are
// counted, so that path returns true as well.
bool ScaleEmulatorPrivate::onDownLoadData(const Call &c, Message &r)
{
    const Message &req = c.req;
    const QByteArray f = req.blobs.value(0);
    if (!frameValid(f)) {
        ++refused;
        r.status = yxwire::Refused;
        return true;
    }
    r.status = downFrame(f);
    return true;
}

// The request's frame says what is wanted and upFrame() fills the answer, which is attached only
// when the status is Ok.
bool ScaleEmulatorPrivate::onUploadData(const Call &c, Message &r)
{
    const Message &req = c.req;
    const QByteArray f = req.blobs.value(0);
    if (!frameValid(f)) {
        ++refused;
        r.status = yxwire::Refused;
        return true;
    }
    QByteArray rf;
    r.status = upFrame(f, &rf);
    if (r.status == yxwire::Ok)
        r.blobs = {rf};
    return false;
}

// Prepares an upload but sends nothing: the texts and any damage, drop or hold position go into
// Upload. For sales, the session also keeps the range that a following uploadComplete may mark;
// PLU uploads take no ownership and set no range.
bool ScaleEmulatorPrivate::onUploadRecords(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    Upload *upload = c.upload;
    // The records go out (streamed by serve) before this reply.
    upload->op = req.op;
    upload->seq = req.seq;
    upload->codec = codec;
    if (req.op == yxwire::OpUploadSaleData) {
        // A line that has shown no sign of life for the idle time (the PC
        // lost power or its cable) no longer holds the scale.
        if (salesOwner && steadyMs() - salesOwner->lastSign.load() > salesUploadIdleMs.load())
            salesOwner = nullptr;
        if (salesOwner) {
            // Another line's upload is open: its records are not yet
            // marked, and sending them twice would store them twice.
            r.status = yxwire::Busy;
            // Takes back the opcode set above, so the turned-down request does not stand as an
            // upload in Upload.
            upload->op = 0;
            return false;
        }
        salesOwner = s;
        // The serial lets onUploadDone() tell this upload from a later one that took over the
        // scale.
        s->pendingSalesUpload = ++salesUploadSerial;
        // Mode 0: every record the scale holds; otherwise those not yet delivered.
        const int begin = req.args.value(QStringLiteral("mode")).toInt(1) == 0 ? 0 : deliveredSales();
        // With 10 records held and 6 delivered, begin is 6, 4 texts go out and the pending range
        // is 6 to 10. The total is set before malformSales() gets at the texts.
        upload->texts = salesText.mid(begin);
        upload->total = upload->texts.size();
        s->pendingSalesBegin = begin;
        s->pendingSalesEnd = salesText.size();
        if (malformSales(upload, &r))
            s->pendingSalesBegin = s->pendingSalesEnd = -1; // nothing a word may mark
        // damageIndex counts from 1 and 0 turns it off, so record 3 becomes damageAt 2.
        if (damageIndex > 0 && damageIndex <= upload->texts.size()) {
            upload->damageAt = damageIndex - 1;
            upload->damageOffset = damageOffset;
        }
    } else {
        // A non-empty uploadPlus replaces the stored table; otherwise the stored PLUs go out in
        // the order of sortedPluKeys().
        QJsonArray records = uploadPlus;
        if (records.isEmpty())
            for (const QString &key : sortedPluKeys())
                records.append(plus.constFind(key)->object());
        upload->texts = recordTexts(records);
        upload->total = upload->texts.size();
    }
    bump(req.op == yxwire::OpUploadSaleData ? QStringLiteral("salesUploads") : QStringLiteral("pluUploads"));
    // Each streamed record is a frame of the line: a drop or hang may
    // fall in the middle of an upload, which then marks nothing.
    const int n = upload->texts.size();
    // With 7 frames counted and 5 records to send, this upload covers frames 8 to 12. A dropFrame
    // of 10 then gives dropAt 2, the third record.
    if (dropFrame > frames && dropFrame <= frames + n)
        upload->dropAt = dropFrame - frames - 1;
    if (holdFrame > frames && holdFrame <= frames + n)
        upload->holdAt = holdFrame - frames - 1;
    frames += n;
    if (upload->dropAt >= 0 || upload->holdAt >= 0)
        s->pendingSalesBegin = s->pendingSalesEnd = -1;
    return true;
}

// Works on the range copied into Call, as handle() has already cleared the session's own. If this
// line's upload was number 5 and number 6 has begun since, the word gets Taken.
bool ScaleEmulatorPrivate::onUploadDone(const Call &c, Message &r)
{
    const Message &req = c.req;
    const int pendingBegin = c.pendingBegin;
    const int pendingEnd = c.pendingEnd;
    // The word that marks the records of the upload just streamed as
    // delivered; it must name as many records as went out.
    // A word for an upload given up while another has begun since marks nothing.
    if (pendingEnd >= 0 && c.pendingUpload != salesUploadSerial) {
        // Given up as silent: another line's upload took these records.
        r.status = yxwire::Taken;
        return false;
    }
    // A missing count reads as -1 and cannot match. The range 6 to 10 needs a count of 4; an
    // upload without records has equal ends and is confirmed with 0.
    if (pendingEnd < 0 || req.args.value(QStringLiteral("count")).toInt(-1) != pendingEnd - pendingBegin) {
        r.status = yxwire::Refused;
        return false;
    }
    // The maximum keeps the mark from ever moving back.
    salesDelivered = qMax(deliveredSales(), pendingEnd);
    bump(QStringLiteral("salesCompletes"));
    return true;
}

// Opens a transfer in the session, so files sent over different lines do not mix. A missing size
// or block count reads as -1 and is refused, and the 64 MiB cap bounds what onFileBlock() may
// collect. A refused request leaves s->file as it was.
bool ScaleEmulatorPrivate::onFileBegin(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    const QString &call = c.call;
    FileInProgress f;
    f.active = true;
    f.call = call;
    f.kind = req.args.value(QStringLiteral("kind")).toString();
    f.name = req.args.value(QStringLiteral("name")).toString();
    f.size = req.args.value(QStringLiteral("size")).toInt(-1);
    f.blocks = req.args.value(QStringLiteral("blocks")).toInt(-1);
    if (f.kind.isEmpty() || f.size < 0 || f.size > 64 * 1024 * 1024 || f.blocks < 0)
        r.status = yxwire::BadRequest;
    else
        s->file = f;
    return false;
}

// The expected index comes from the bytes held: after two full blocks it is 2. A short block in
// the middle leaves it behind, so the next index is refused.
bool ScaleEmulatorPrivate::onFileBlock(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    FileInProgress &f = s->file;
    const QByteArray b = req.blobs.value(0);
    const int expected = f.data.size() / yxwire::FileBlockSize;
    if (!f.active || req.args.value(QStringLiteral("index")).toInt(-1) != expected
        || f.data.size() + b.size() > f.size) {
        // One bad block ends the transfer; later blocks and the end request fail until a new
        // OpFileBegin.
        f.active = false;
        r.status = yxwire::BadRequest;
    } else {
        f.data += b;
    }
    return false;
}

// Stores a description of the file, not its contents, and only if size and MD5 match. The sums are
// compared as text, so the sender must write its own the way hex() does.
bool ScaleEmulatorPrivate::onFileEnd(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    FileInProgress &f = s->file;
    const QString md5 = hex(QCryptographicHash::hash(f.data, QCryptographicHash::Md5));
    if (!f.active || f.data.size() != f.size || md5 != req.args.value(QStringLiteral("md5")).toString()) {
        r.status = yxwire::Failed;
    } else {
        // These objects are copies, so each changed level is put back into the one above it. A
        // file of the same kind and name replaces the earlier entry.
        QJsonObject files = st.value(QStringLiteral("files")).toObject();
        QJsonObject ofKind = files.value(f.kind).toObject();
        ofKind[f.name] = QJsonObject{{QStringLiteral("size"), f.size},
                                     {QStringLiteral("blocks"), f.blocks},
                                     {QStringLiteral("md5"), md5},
                                     {QStringLiteral("head"), hex(f.data.left(16))}};
        files[f.kind] = ofKind;
        st[QStringLiteral("files")] = files;
    }
    // Drops the collected data on either outcome, so a failed file must be sent again from its
    // beginning.
    f = FileInProgress();
    return true;
}

// Goes out as UTF-8 whatever codec is set for the records.
bool ScaleEmulatorPrivate::onFirmwareVersion(const Call &, Message &r)
{
    r.blobs = {firmwareVersion.toUtf8()};
    return false;
}

// Any non-zero printerResult gives Failed and no blob.
bool ScaleEmulatorPrivate::onPrnInfo(const Call &, Message &r)
{
    if (printerResult != 0)
        r.status = yxwire::Failed;
    else
        r.blobs = {QJsonDocument(printerInfo).toJson(QJsonDocument::Compact)};
    return false;
}

// Takes every opcode without a handler of its own, with entryName() as the list of known ones.
// Both paths return true, so the state is written even after a BadRequest.
bool ScaleEmulatorPrivate::onTextEntry(const Call &c, Message &r)
{
    const Message &req = c.req;
    if (entryName(req.op))
        r.status = applyText(req.op, req);
    else
        r.status = yxwire::BadRequest;
    return true;
}
