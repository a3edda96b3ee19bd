#include "labeldoc/labelformat.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// Longest thing read before the bitmap: VerType, header word, 968-byte record.
constexpr int kHeadBytes = ScrRecordOffset + TLabel::Size;
constexpr quint16 kOldLayoutSelector = 30; // the record's first word: <= 30 means 504 bytes

quint16 wordAt(const QByteArray &buf, int off) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(buf.constData()) + off);
}

// Reads up to n bytes at pos into a buffer of exactly n bytes (zero-filled
// past what the device holds).
QByteArray readPadded(QIODevice &dev, qint64 pos, int n, qint64 *got = nullptr) {
    QByteArray buf(n, '\0');
    qint64 r = 0;
    if (dev.seek(pos)) {
        r = dev.read(buf.data(), n);
        if (r < 0)
            r = 0;
    }
    if (got)
        *got = r;
    return buf;
}

int base64Value(ushort c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// base64Value of every Latin-1 character.
const qint8 *base64Table() {
    static const std::array<qint8, 256> table = [] {
        std::array<qint8, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = qint8(base64Value(ushort(c)));
        return t;
    }();
    return table.data();
}

} // namespace

qint64 labelBitmapBytes(int widthDots, int heightDots) {
    if (widthDots <= 0 || heightDots <= 0 || widthDots > MaxLabelDots || heightDots > MaxLabelDots)
        return -1;
    return qint64(widthDots) * heightDots / 8;
}

ScrStatus readScrLabel(QIODevice &dev, const ScrReadOptions &options, ScrLabelData &out) {
    const qint64 fileSize = dev.size();
    if (fileSize <= options.emptyFileLimit) {
        ScrLabelData empty;
        empty.qrBlock = QByteArray(QrBlockSize, '\0');
        empty.emptyLabel = true;
        out = empty;
        return ScrStatus::Ok;
    }

    qint64 got = 0;
    const QByteArray head = readPadded(dev, 0, kHeadBytes, &got);
    if (got < 2)
        return ScrStatus::Unresolved;

    const quint16 verType = wordAt(head, 0);
    int recordOffset = ScrRecordOffset;
    int recordSize = 0;
    quint16 headerWord = 0;
    switch (verType) {
    case ScrVerTypeE:
        headerWord = wordAt(head, 2);
        recordSize = TLabel::Size;
        break;
    case ScrVerTypeD:
        headerWord = wordAt(head, 2);
        recordSize = LabelRecord696Size;
        break;
    case ScrVerTypeB:
        headerWord = wordAt(head, 2);
        recordSize = wordAt(head, 4) <= kOldLayoutSelector ? LabelRecord504Size : LabelRecord967Size;
        break;
    case ScrVerTypeA:
        recordOffset = 2;
        recordSize = wordAt(head, 2) <= kOldLayoutSelector ? LabelRecord504Size : LabelRecord967Size;
        break;
    default:
        return ScrStatus::Unresolved;
    }

    const uchar *rec = reinterpret_cast<const uchar *>(head.constData()) + recordOffset;
    TLabel label;
    switch (recordSize) {
    case TLabel::Size:
        label = TLabel::fromBytes(rec);
        break;
    case LabelRecord696Size:
        labelRecordFrom696(rec, &label);
        break;
    case LabelRecord504Size:
        labelRecordFrom504(rec, &label);
        break;
    default: {
        uchar rec504[LabelRecord504Size] = {};
        labelRecordTo504(rec, rec504);
        labelRecordFrom504(rec504, &label);
        break;
    }
    }
    label.normaliseKind();
    if (label.Width > MaxLabelWidthMm * 8 || label.Height > MaxLabelHeightMm * 8) {
        out.label = label;
        return ScrStatus::TooLarge;
    }

    // The sizes come from the file: check them before allocating anything.
    const qint64 bitmapBytes = labelBitmapBytes(label.Width, label.Height);
    if (bitmapBytes < 0)
        return ScrStatus::BadSize;
    const qint64 bitmapStart = qint64(recordOffset) + recordSize + ScrSkipBytes;
    const qint64 available = qMax<qint64>(0, fileSize - bitmapStart);
    const bool complete = available >= bitmapBytes;
    if (!complete && !options.allowShortBitmap)
        return ScrStatus::BadSize;

    ScrLabelData data;
    data.label = label;
    data.recordSize = recordSize;
    data.bitmapBytes = bitmapBytes;
    data.bitmapComplete = complete;
    data.bitmap = QByteArray(int(bitmapBytes) + 1, '\0');
    const qint64 toRead = qMin(bitmapBytes, available);
    if (toRead > 0) {
        if (!dev.seek(bitmapStart) || dev.read(data.bitmap.data(), toRead) < 0)
            data.bitmapComplete = false;
    }

    data.qrBlock = QByteArray(QrBlockSize, '\0');
    // Stored files are told apart by this size test (the header word stands
    // for the bytes before the bitmap); a block the file holds only in part
    // is no block: it stays empty rather than half read.
    const qint64 qrStart = bitmapStart + bitmapBytes;
    if (complete && fileSize >= qint64(headerWord) + bitmapBytes + QrBlockSize &&
        fileSize >= qrStart + QrBlockSize)
        data.qrBlock = readPadded(dev, qrStart, QrBlockSize);

    out = data;
    return ScrStatus::Ok;
}

QByteArray encodeScrLabel(const TLabel &label, const QByteArray &bitmap, const QByteArray &qrBlock) {
    QByteArray out(ScrRecordOffset, '\0');
    qToLittleEndian<quint16>(ScrVerTypeE, reinterpret_cast<uchar *>(out.data()));
    qToLittleEndian<quint16>(ScrHeaderWord, reinterpret_cast<uchar *>(out.data()) + 2);
    out += label.toByteArray();
    out += QByteArray(ScrSkipBytes, '\0');
    const qint64 b = qMax<qint64>(0, qint64(label.Width) * label.Height / 8);
    QByteArray bits = bitmap.left(int(b));
    bits.append(QByteArray(int(b) - bits.size(), '\0'));
    out += bits;
    if (!qrBlock.isNull()) {
        QByteArray qr = qrBlock.left(QrBlockSize);
        qr.append(QByteArray(QrBlockSize - qr.size(), '\0'));
        out += qr;
    }
    return out;
}

bool decodeLabelBase64(const QString &text, int maxBytes, QByteArray &out) {
    if (maxBytes < 0)
        return false;
    // Written in place: a picture's payload is megabytes, a byte appended at
    // a time costs more than the decoding.
    QByteArray result(qMin(maxBytes, text.size() / 4 * 3 + 3), Qt::Uninitialized);
    char *to = result.data();
    char *const end = to + result.size();
    const qint8 *values = base64Table();
    quint32 acc = 0;
    int bits = 0;
    const QChar *from = text.constData();
    const QChar *const last = from + text.size();
    while (from != last && to != end) {
        // Four characters of the alphabet at a byte boundary (nearly all of
        // a payload) are three bytes at once.
        if (bits == 0 && last - from >= 4 && end - to >= 3) {
            const ushort c0 = from[0].unicode(), c1 = from[1].unicode(), c2 = from[2].unicode(),
                         c3 = from[3].unicode();
            if ((c0 | c1 | c2 | c3) < 256) {
                const int v0 = values[c0], v1 = values[c1], v2 = values[c2], v3 = values[c3];
                if ((v0 | v1 | v2 | v3) >= 0) {
                    const quint32 n = quint32(v0) << 18 | quint32(v1) << 12 | quint32(v2) << 6 | quint32(v3);
                    to[0] = char(n >> 16);
                    to[1] = char(n >> 8);
                    to[2] = char(n);
                    to += 3;
                    from += 4;
                    continue;
                }
            }
        }
        // Every character outside the alphabet is skipped, the padding too:
        // what follows it is decoded as if it were not there.
        const ushort c = (from++)->unicode();
        const int v = c < 256 ? values[c] : -1;
        if (v < 0)
            continue;
        acc = (acc << 6) | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *to++ = char(acc >> bits);
            acc &= (1u << bits) - 1;
        }
    }
    result.truncate(int(to - result.data()));
    out = result;
    return true;
}
