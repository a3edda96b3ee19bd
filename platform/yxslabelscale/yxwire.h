// Wire messages between the scale library and a scale (see PROTOCOL.md).
// Header-only so that the emulator speaks exactly what the library speaks;
// depends on Qt Core only.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cstdint>
#include <cstring>

namespace yxwire {

constexpr quint8 Magic = 0x59; // 'Y'
constexpr int HeaderSize = 16;  // after the 4-byte length field
constexpr quint32 MaxBody = 16u * 1024u * 1024u;
constexpr int MaxBlobs = 64;
constexpr int FileBlockSize = 1024; // file transfers go in blocks of this size

enum Kind : quint8 { Request = 1, Reply = 2, Record = 3 };

// Reply status.
enum Status : qint32 { Ok = 0, Refused = 1, Failed = 2, BadRequest = 3 };

enum Op : quint16 {
    OpHello = 1,
    OpBye = 2,
    OpGetScaleType = 3,
    OpDownLoadData = 4,
    OpUploadData = 5,
    OpDownLoadPLU = 10,
    OpPluAddInfo = 11,
    OpHotkey = 12,
    OpUpDatePrice = 13,
    OpClearPLUData = 14,
    OpTraceInfo = 15,
    OpClearMessage = 16,
    OpMessage = 17,
    OpMessageNewSDCard = 18,
    OpAILongMsg = 19,
    OpAdHead = 20,
    OpAdTail = 21,
    OpAILabelFile = 22,
    OpWeightUnit = 23,
    OpCustomBar = 24,
    OpVenderPassWord = 25,
    OpProductKeySN = 26,
    OpDevice = 27,
    OpExchangeRate = 28,
    OpUploadSaleData = 30,
    OpUploadPluData = 31,
    OpFileBegin = 40,
    OpFileBlock = 41,
    OpFileEnd = 42,
    OpFirmwareVersion = 50,
    OpPrnInfo = 51,
};

struct Message {
    quint8 kind = Request;
    quint16 op = 0;
    quint32 seq = 0;
    qint32 status = 0;
    QJsonObject args;
    QList<QByteArray> blobs;
};

inline void putU16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
inline void putU32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline quint16 getU16(const char *p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}
inline quint32 getU32(const char *p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16)
           | (quint32(quint8(p[3])) << 24);
}

// Whole message including the leading length field.
inline QByteArray encode(const Message &m)
{
    const QByteArray json = m.args.isEmpty() ? QByteArray() : QJsonDocument(m.args).toJson(QJsonDocument::Compact);
    int size = 4 + HeaderSize + json.size() + 4;
    for (const QByteArray &b : m.blobs)
        size += 4 + b.size();
    QByteArray out(size, '\0');
    putU32(out, 0, quint32(size - 4));
    out[4] = char(Magic);
    out[5] = char(m.kind);
    putU16(out, 6, m.op);
    putU32(out, 8, m.seq);
    putU32(out, 12, quint32(m.status));
    putU32(out, 16, quint32(json.size()));
    int at = 4 + HeaderSize;
    std::memcpy(out.data() + at, json.constData(), size_t(json.size()));
    at += json.size();
    putU32(out, at, quint32(m.blobs.size()));
    at += 4;
    for (const QByteArray &b : m.blobs) {
        putU32(out, at, quint32(b.size()));
        at += 4;
        std::memcpy(out.data() + at, b.constData(), size_t(b.size()));
        at += b.size();
    }
    return out;
}

// Parses one body (the bytes after the length field). False on any
// inconsistency; nothing is read outside the body. Without parseArgs the JSON
// arguments are skipped (only their length is checked) and args stays empty.
inline bool decodeBody(const QByteArray &body, Message *m, bool parseArgs = true)
{
    if (body.size() < HeaderSize + 4)
        return false;
    const char *p = body.constData();
    if (quint8(p[0]) != Magic)
        return false;
    m->kind = quint8(p[1]);
    m->op = getU16(p + 2);
    m->seq = getU32(p + 4);
    m->status = qint32(getU32(p + 8));
    const quint32 jsonLen = getU32(p + 12);
    qint64 at = HeaderSize;
    if (jsonLen > quint32(body.size()) - quint32(at) - 4)
        return false;
    m->args = QJsonObject();
    if (jsonLen > 0 && parseArgs) {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(body.mid(int(at), int(jsonLen)), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        m->args = doc.object();
    }
    at += jsonLen;
    const quint32 count = getU32(p + at);
    at += 4;
    if (count > quint32(MaxBlobs))
        return false;
    m->blobs.clear();
    for (quint32 i = 0; i < count; ++i) {
        if (at + 4 > body.size())
            return false;
        const quint32 len = getU32(p + at);
        at += 4;
        if (len > quint32(body.size() - at))
            return false;
        m->blobs.append(body.mid(int(at), int(len)));
        at += len;
    }
    return at == body.size();
}

// 16-bit byte sum as the scale frames carry it.
inline quint16 byteSum(const char *p, int n)
{
    quint32 s = 0;
    for (int i = 0; i < n; ++i)
        s += quint8(p[i]);
    return quint16(s & 0xFFFF);
}

} // namespace yxwire
