#include "app/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

bool hasPngSignature(const QByteArray &head) {
    return head.size() >= 8 && std::memcmp(head.constData(), kPngSignature, 8) == 0;
}

// What the decoder needs: every critical chunk (an unknown one still makes
// it refuse the picture, as before) and tRNS, the one ancillary chunk that
// changes pixels. Text, profiles and the rest only cost.
bool keepsChunk(const char *type) {
    const bool critical = (type[0] & 0x20) == 0;
    return critical || std::memcmp(type, "tRNS", 4) == 0;
}

// Whether the cut of these bytes (a PNG) would be the bytes themselves: no
// chunk to leave out, no chunk longer than the format allows and nothing
// after IEND (a picture cut short is kept as it is).
bool onlyPixelChunks(const QByteArray &bytes) {
    const qint64 size = bytes.size();
    qint64 at = 8;
    while (size - at >= 8) {
        const char *head = bytes.constData() + at;
        const quint32 length = qFromBigEndian<quint32>(head);
        if (length > 0x7FFFFFFFu || !keepsChunk(head + 4))
            return false;
        at += 8 + qint64(length) + 4;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return at >= size;
    }
    return true;
}

// Passes `length` bytes of the device by: a seek where it can, else a
// bounded read at a time. False when the device ends first.
bool skipBytes(QIODevice *device, qint64 length) {
    if (!device->isSequential()) {
        const qint64 to = device->pos() + length;
        return to <= device->size() && device->seek(to);
    }
    char buffer[16384];
    while (length > 0) {
        const qint64 got = device->read(buffer, qMin<qint64>(length, sizeof buffer));
        if (got <= 0)
            return false;
        length -= got;
    }
    return true;
}

// Up to `length` bytes of the device, no more than it holds: a chunk may
// claim two gigabytes, and a read of that size allocates them first.
QByteArray readBounded(QIODevice *device, qint64 length) {
    if (!device->isSequential())
        length = qMin(length, device->size() - device->pos());
    QByteArray out;
    while (out.size() < length) {
        const QByteArray piece = device->read(qMin<qint64>(length - out.size(), 1 << 20));
        if (piece.isEmpty())
            break;
        out += piece;
    }
    return out;
}

PictureRead decode(QImageReader &reader, const PictureSizeRule &fits, QImage *image) {
    const QSize stated = reader.size();
    if (fits && stated.isValid() && !fits(stated))
        return PictureRead::TooLarge;
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return PictureRead::NoPicture;
    if (fits && !fits(decoded.size()))
        return PictureRead::TooLarge;
    *image = std::move(decoded);
    return PictureRead::Ok;
}

PictureRead decodeBytes(QByteArray bytes, const QByteArray &format, const PictureSizeRule &fits,
                        QImage *image) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setDecideFormatFromContent(format.isEmpty());
    return decode(reader, fits, image);
}

} // namespace

QByteArray pngPixelChunks(QIODevice *device) {
    QByteArray out = device->read(8);
    if (!hasPngSignature(out))
        return QByteArray();
    for (;;) {
        const QByteArray head = device->read(8);
        if (head.size() < 8) {
            out += head;
            break;
        }
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        // The format allows no longer chunk: the picture ends here, and the
        // decoder refuses it for want of its end.
        if (length > 0x7FFFFFFFu)
            break;
        const char *type = head.constData() + 4;
        const qint64 rest = qint64(length) + 4; // the data and the CRC
        if (keepsChunk(type)) {
            const QByteArray body = readBounded(device, rest);
            out += head + body;
            if (body.size() < rest)
                break;
        } else if (!skipBytes(device, rest)) {
            // Dropped with its header: the decoder never learns it was there.
            break;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    return out;
}

QByteArray pngPixelChunks(const QByteArray &bytes) {
    // A picture at the work bound is megabytes: one that holds only what
    // the decoder needs is not copied.
    if (!hasPngSignature(bytes) || onlyPixelChunks(bytes))
        return bytes;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return pngPixelChunks(&buffer);
}

PictureRead readPicture(const QByteArray &bytes, const QByteArray &format, const PictureSizeRule &fits,
                        QImage *image) {
    if (hasPngSignature(bytes))
        return decodeBytes(pngPixelChunks(bytes), format, fits, image);
    return decodeBytes(bytes, format, fits, image);
}

PictureRead readPictureFile(const QString &path, const QByteArray &format, const PictureSizeRule &fits,
                            QImage *image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureRead::NoPicture;
    if (hasPngSignature(file.peek(8)))
        return decodeBytes(pngPixelChunks(&file), format, fits, image);
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setDecideFormatFromContent(format.isEmpty());
    return decode(reader, fits, image);
}
