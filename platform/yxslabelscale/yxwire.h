// Wire messages between the scale library and a scale (see PROTOCOL.md).
// Header-only so that the emulator speaks exactly what the library speaks;
// depends on Qt Core and the header-only JSON scanner only.
#pragma once

#include "jsonscan.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define YXWIRE_CRC_CLMUL 1
#endif

namespace yxwire {

constexpr quint8 Magic = 0x59; // 'Y'
constexpr int HeaderSize = 16;  // after the 4-byte length field
// Every body ends with the CRC-32 of the bytes before it (from the magic
// on): a serial line has no check of its own, and a flipped digit inside a
// record's JSON would still read as JSON.
constexpr int CrcSize = 4;
constexpr int MinBody = HeaderSize + 4 + CrcSize; // no arguments, no blobs
constexpr quint32 MaxBody = 16u * 1024u * 1024u;
constexpr int MaxBlobs = 64;
constexpr int FileBlockSize = 1024; // file transfers go in blocks of this size

enum Kind : quint8 { Request = 1, Reply = 2, Record = 3 };

// Reply status.
// Busy: the scale has another upload session open (on another line).
// Taken: "upload complete" refused because the scale gave this line up as
// silent and another line's upload has begun since (its records went there).
enum Status : qint32 { Ok = 0, Refused = 1, Failed = 2, BadRequest = 3, Busy = 4, Taken = 5 };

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
    OpUploadDone = 32, // "upload complete": the sales records just uploaded may be marked delivered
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
    // The arguments already written as compact JSON by the sender (what
    // argsJson would give); when set, they go out in place of args.
    QByteArray argsText;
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

namespace detail {
// Eight tables for taking eight bytes a step: v[0] is the plain byte table,
// v[t][b] the CRC of byte b followed by t zero bytes. A byte at a time, the
// check of a 4 KB PLU batch cost more than all else the library does for it.
struct CrcTables {
    quint32 v[8][256];
    constexpr CrcTables() : v()
    {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            v[0][i] = c;
        }
        for (int t = 1; t < 8; ++t)
            for (int i = 0; i < 256; ++i)
                v[t][i] = (v[t - 1][i] >> 8) ^ v[0][v[t - 1][i] & 0xFF];
    }
};
inline constexpr CrcTables crcTables{};

// The running CRC c (not yet inverted at the end) carried over n bytes by
// the tables, eight bytes a step.
inline quint32 crc32Tables(quint32 c, const quint8 *q, quint32 n)
{
    const auto &t = crcTables.v;
    for (; n >= 8; n -= 8, q += 8) {
        const quint32 lo = c ^ (quint32(q[0]) | (quint32(q[1]) << 8) | (quint32(q[2]) << 16) | (quint32(q[3]) << 24));
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][q[4]]
            ^ t[2][q[5]] ^ t[1][q[6]] ^ t[0][q[7]];
    }
    for (; n > 0; --n, ++q)
        c = t[0][(c ^ *q) & 0xFF] ^ (c >> 8);
    return c;
}
} // namespace detail

#ifdef YXWIRE_CRC_CLMUL
namespace detail {
#define YXWIRE_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))
YXWIRE_CLMUL_TARGET inline __m128i crcLoad(const quint8 *q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
}
// x carried 128 bits further on (k: the two constants for that distance)
// and added to next.
YXWIRE_CLMUL_TARGET inline __m128i crcFold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}
// The running CRC c (as the byte loop keeps it) carried over n bytes, n at
// least 64 and a multiple of 16: four lanes folded 64 bytes a step by
// carry-less multiplication, folded into one, then reduced to 32 bits
// (Barrett), all in the bit-reflected form the tables use. Some 0.3 us for a
// 4 KB PLU batch where the tables take 1.8.
YXWIRE_CLMUL_TARGET inline quint32 crc32Folded(const quint8 *p, quint32 n, quint32 c)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4); // 512 bits on
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0); // 128 bits on
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);               // 64 to 32
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641); // P and its Barrett quotient
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i x1 = _mm_xor_si128(crcLoad(p), _mm_cvtsi32_si128(int(c)));
    __m128i x2 = crcLoad(p + 16), x3 = crcLoad(p + 32), x4 = crcLoad(p + 48);
    for (p += 64, n -= 64; n >= 64; n -= 64, p += 64) {
        x1 = crcFold(x1, k1k2, crcLoad(p));
        x2 = crcFold(x2, k1k2, crcLoad(p + 16));
        x3 = crcFold(x3, k1k2, crcLoad(p + 32));
        x4 = crcFold(x4, k1k2, crcLoad(p + 48));
    }
    x1 = crcFold(x1, k3k4, x2);
    x1 = crcFold(x1, k3k4, x3);
    x1 = crcFold(x1, k3k4, x4);
    for (; n >= 16; n -= 16, p += 16)
        x1 = crcFold(x1, k3k4, crcLoad(p));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i r = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    r = _mm_clmulepi64_si128(_mm_and_si128(r, low32), poly, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(x1, r), 1));
}
#undef YXWIRE_CLMUL_TARGET
inline bool hasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
} // namespace detail
#endif

// CRC-32 (IEEE 802.3, as zlib and PNG compute it) of n bytes.
inline quint32 crc32(const char *p, quint32 n)
{
    const auto *q = reinterpret_cast<const quint8 *>(p);
    quint32 c = 0xFFFFFFFFu;
#ifdef YXWIRE_CRC_CLMUL
    if (n >= 64 && detail::hasClmul()) {
        const quint32 whole = n & ~15u;
        c = detail::crc32Folded(q, whole, c);
        q += whole;
        n -= whole;
    }
#endif
    return detail::crc32Tables(c, q, n) ^ 0xFFFFFFFFu;
}

// Puts the CRC trailer on a message of size bytes at p (length field
// included, the last CrcSize bytes being the trailer's place).
inline void sealMessage(char *p, int size)
{
    const quint32 c = crc32(p + 4, quint32(size - 4 - CrcSize));
    for (int i = 0; i < 4; ++i)
        p[size - CrcSize + i] = char((c >> (8 * i)) & 0xFF);
}

// A body of size bytes (after the length field) whose trailer matches what
// came before it: the message is as its sender wrote it.
inline bool bodyIntact(const char *p, quint32 size)
{
    return size >= quint32(MinBody) && getU32(p + size - CrcSize) == crc32(p, size - CrcSize);
}

// The compact JSON text of a message's arguments. A flat object of whole
// numbers under plain keys (the counters and indexes of nearly every call)
// is written directly; anything else goes through QJsonDocument. Both give
// the same JSON value.
inline QByteArray argsJson(const QJsonObject &args)
{
    if (args.isEmpty())
        return QByteArray();
    QByteArray out;
    out.reserve(24 * args.size());
    out += '{';
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        const double d = v.isDouble() ? v.toDouble() : 0.5;
        bool plain = !key.isEmpty() && d == std::floor(d) && std::fabs(d) < 9007199254740992.0;
        for (int i = 0; plain && i < key.size(); ++i) {
            const ushort c = key.at(i).unicode();
            plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        }
        if (!plain)
            return QJsonDocument(args).toJson(QJsonDocument::Compact);
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += key.toLatin1();
        out += "\":";
        out += QByteArray::number(qint64(d));
    }
    out += '}';
    return out;
}

// Whole message including the leading length field, written into out
// (its bytes replaced; a buffer kept by the caller is reused, not zeroed).
inline void encodeInto(QByteArray &out, const Message &m)
{
    const QByteArray json = m.argsText.isEmpty() ? argsJson(m.args) : m.argsText;
    int size = 4 + HeaderSize + json.size() + 4 + CrcSize;
    for (const QByteArray &b : m.blobs)
        size += 4 + b.size();
    out.resize(size);
    char *const o = out.data();
    auto put32 = [o](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            o[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(0, quint32(size - 4));
    o[4] = char(Magic);
    o[5] = char(m.kind);
    o[6] = char(m.op & 0xFF);
    o[7] = char(m.op >> 8);
    put32(8, m.seq);
    put32(12, quint32(m.status));
    put32(16, quint32(json.size()));
    int at = 4 + HeaderSize;
    if (!json.isEmpty())
        std::memcpy(o + at, json.constData(), size_t(json.size()));
    at += json.size();
    put32(at, quint32(m.blobs.size()));
    at += 4;
    for (const QByteArray &b : m.blobs) {
        put32(at, quint32(b.size()));
        at += 4;
        if (!b.isEmpty())
            std::memcpy(o + at, b.constData(), size_t(b.size()));
        at += b.size();
    }
    sealMessage(o, size);
}

inline QByteArray encode(const Message &m)
{
    QByteArray out;
    encodeInto(out, m);
    return out;
}

// Reads arguments written as argsJson writes its plain objects:
// {"key":N,...}, keys of letters, digits and '_', N whole numbers of at
// most nine digits without leading zeros. False for any other text (which
// the caller then parses as JSON); the object holds what it read so far.
inline bool plainArgs(const char *p, quint32 n, QJsonObject *out)
{
    jsonscan::Scanner s(p, qsizetype(n));
    if (!s.take('{'))
        return false;
    if (s.take('}'))
        return s.atEnd();
    for (;;) {
        const char *key = nullptr, *keyEnd = nullptr;
        if (!s.string(&key, &keyEnd) || key == keyEnd)
            return false;
        for (const char *k = key; k < keyEnd; ++k)
            if (!((*k >= 'a' && *k <= 'z') || (*k >= 'A' && *k <= 'Z') || (*k >= '0' && *k <= '9') || *k == '_'))
                return false;
        int v = 0;
        if (!s.take(':') || !s.smallWhole(&v))
            return false;
        const QString k = QString::fromLatin1(key, int(keyEnd - key));
        if (out->contains(k))
            return false; // a repeated key: left to the JSON parser
        out->insert(k, v);
        if (s.take('}'))
            return s.atEnd();
        if (!s.take(','))
            return false;
    }
}

// Parses one body (the bytes after the length field). False on any
// inconsistency, a damaged body (bodyIntact) included; nothing is read
// outside the body. Without parseArgs the JSON
// arguments are skipped (only their length is checked) and args stays empty.
inline bool decodeBody(const QByteArray &sealed, Message *m, bool parseArgs = true)
{
    if (!bodyIntact(sealed.constData(), quint32(sealed.size())))
        return false;
    const QByteArray body = QByteArray::fromRawData(sealed.constData(), sealed.size() - CrcSize);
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
    m->argsText.clear();
    if (jsonLen > 0 && parseArgs && plainArgs(p + at, jsonLen, &m->args)) {
        // Read directly: a flat object of whole numbers.
    } else if (jsonLen > 0 && parseArgs) {
        m->args = QJsonObject();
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

// A message body seen where it lies (nothing copied, JSON arguments not
// parsed); valid as long as the bytes it points into.
struct BodyView {
    const char *body = nullptr;
    quint32 size = 0;
    quint8 kind = 0;
    quint16 op = 0;
    quint32 seq = 0;
    qint32 status = 0;
    const char *args = nullptr;
    quint32 argsLength = 0;
    quint32 blobCount = 0;
    const char *blob0 = nullptr; // the first blob, when there is one
    quint32 blob0Length = 0;
};

// The same checks as decodeBody on size bytes at p (the trailer included).
inline bool viewBody(const char *p, quint32 sealedSize, BodyView *v)
{
    if (!bodyIntact(p, sealedSize) || quint8(p[0]) != Magic)
        return false;
    const quint32 size = sealedSize - CrcSize;
    v->body = p;
    v->size = sealedSize;
    v->kind = quint8(p[1]);
    v->op = getU16(p + 2);
    v->seq = getU32(p + 4);
    v->status = qint32(getU32(p + 8));
    const quint32 jsonLen = getU32(p + 12);
    quint32 at = HeaderSize;
    if (jsonLen > size - at - 4)
        return false;
    v->args = p + at;
    v->argsLength = jsonLen;
    at += jsonLen;
    const quint32 count = getU32(p + at);
    at += 4;
    if (count > quint32(MaxBlobs))
        return false;
    v->blobCount = count;
    v->blob0 = nullptr;
    v->blob0Length = 0;
    for (quint32 i = 0; i < count; ++i) {
        if (size - at < 4)
            return false;
        const quint32 len = getU32(p + at);
        at += 4;
        if (len > size - at)
            return false;
        if (i == 0) {
            v->blob0 = p + at;
            v->blob0Length = len;
        }
        at += len;
    }
    return at == size;
}

// Reads `{"index":I,"total":T}` written exactly so (how the scales stream
// their records), I and T whole numbers of at most nine digits. False for
// any other text, which the caller then parses as JSON.
inline bool plainRecordArgs(const char *p, quint32 n, int *index, int *total)
{
    jsonscan::Scanner s(p, qsizetype(n));
    return s.literal("{\"index\":") && s.smallWhole(index) && s.literal(",\"total\":") && s.smallWhole(total)
           && s.literal("}") && s.atEnd();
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
