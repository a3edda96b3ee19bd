/*
 * Moves whole byte arrays between disk, memory and the scale, and turns callers' JSON text into
 * objects or barcode frames. A transfer is a strict sequence on one connection: a begin message
 * with the size and block count, the numbered blocks, then an end message with the MD5 of the
 * whole content. The first failing step ends it and its code goes back to the caller. The disk and
 * JSON helpers keep no state between calls.
 */
#include "files.h"

#include "libsettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

namespace yxlib {

namespace {

QString md5Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

constexpr int CustomBarRecord = 64;
constexpr int CustomBarFormatMax = CustomBarRecord - 4;
constexpr int CustomBarPerFrame = 256 / CustomBarRecord;
constexpr quint16 CustomBarFrameType = 11;
static_assert(CustomBarPerFrame * CustomBarRecord == 256, "custom barcode records fill a frame's data");

} // namespace

int sendFile(Conn &c, const CallCtx &ctx, const char *call, const QString &kind, const QString &name,
             const QByteArray &data, const std::function<void(int, int)> &progress)
{
    const int timeout = settings().replyTimeoutMs;
    // Rounds up, so one byte beyond a full block adds another block. Empty data gives 0 blocks:
    // just the begin and end messages go out.
    const int blocks = (data.size() + yxwire::FileBlockSize - 1) / yxwire::FileBlockSize;
    yxwire::Message req;
    req.op = yxwire::OpFileBegin;
    req.args = QJsonObject{{QStringLiteral("call"), QString::fromLatin1(call)},
                           {QStringLiteral("kind"), kind},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("size"), data.size()},
                           {QStringLiteral("blocks"), blocks}};
    int rc = transact(c, ctx, req, nullptr, timeout);
    if (rc != YXSCALE_OK)
        return rc;
    if (progress)
        progress(0, blocks);
    for (int i = 0; i < blocks; ++i) {
        // Leaving here skips the end message, so the scale gets no MD5 for the blocks already
        // sent.
        if (aborted(ctx))
            return YXSCALE_ERR_ABORTED;
        yxwire::Message blk;
        blk.op = yxwire::OpFileBlock;
        blk.args = QJsonObject{{QStringLiteral("index"), i}};
        blk.blobs = {data.mid(i * yxwire::FileBlockSize, yxwire::FileBlockSize)};
        rc = transact(c, ctx, blk, nullptr, timeout);
        if (rc != YXSCALE_OK)
            return rc;
        if (progress)
            progress(i + 1, blocks);
    }
    yxwire::Message end;
    end.op = yxwire::OpFileEnd;
    end.args = QJsonObject{{QStringLiteral("md5"), md5Hex(data)}};
    return transact(c, ctx, end, nullptr, timeout);
}

// When the open fails, *out keeps its old content; the return value is what tells a missing file
// from an empty one.
bool readWholeFile(const QString &path, QByteArray *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// An array or broken text clears ok and yields an empty object, whose lookups would all fall back
// to their defaults, so callers check ok first.
QJsonObject parseLocalJsonObject(const char *json, bool *ok)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(fromCallerText(json).toUtf8(), &err);
    *ok = err.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

int customBarFrames(const char *json, QByteArray *out)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(fromCallerText(json).toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return YXSCALE_ERR_BADARG;
    const QJsonArray arr = doc.array();
    QByteArray records;
    for (const QJsonValue &v : arr) {
        const QJsonObject o = v.toObject();
        const int id = o.value(QStringLiteral("BarID")).toInt(-1);
        const QByteArray format = toCallerText(o.value(QStringLiteral("BarFormat")).toString());
        // The 60 counts bytes after conversion to the caller's code page, not characters. A
        // missing or non-numeric BarID has become -1 and is refused too. As out is filled after
        // this loop, a refusal leaves it unchanged.
        if (id < 0 || id > 0xFFFF || format.size() > CustomBarFormatMax)
            return YXSCALE_ERR_BADARG; // better nothing than a cut format on the scale
        QByteArray rec(CustomBarRecord, '\0');
        yxwire::putU16(rec, 0, quint16(id));
        rec[2] = char(o.value(QStringLiteral("BarKind")).toInt() & 0xFF);
        rec[3] = char(o.value(QStringLiteral("OffsetLen")).toInt() & 0xFF);
        std::memcpy(rec.data() + 4, format.constData(), size_t(format.size()));
        records += rec;
    }
    // Five records are 320 bytes, so (320 + 255) / 256 gives 2 frames, the second holding one
    // record and zeros. An empty array gives no frame and still succeeds.
    const int frames = (records.size() + 255) / 256;
    for (int i = 0; i < frames; ++i) {
        QByteArray f(YXSCALE_LONG_FRAME_SIZE, '\0');
        f[0] = char(0xD2);
        yxwire::putU16(f, 1, CustomBarFrameType);
        yxwire::putU32(f, 3, quint32(i));
        const QByteArray data = records.mid(i * 256, 256);
        std::memcpy(f.data() + 7, data.constData(), size_t(data.size()));
        // Sums bytes 0 to 262, header and data, so it has to come after all other writes to the
        // frame.
        yxwire::putU16(f, 263, yxwire::byteSum(f.constData(), 263));
        *out += f;
    }
    return YXSCALE_OK;
}

} // namespace yxlib
