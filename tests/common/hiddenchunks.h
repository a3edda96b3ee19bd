#pragma once

// Pictures that cost far more than they show: a PNG of one dot carrying
// compressed text chunks (zTXt and iTXt, each inflating to `bytes`), the
// shape a decoder that reads every chunk pays for in full. And the peak
// memory a piece of work costs, to show that it does not.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <functional>

#include <zlib.h>

namespace hiddenchunks {

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &body) {
    QByteArray c(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), reinterpret_cast<uchar *>(c.data()));
    const QByteArray typed = type + body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
        reinterpret_cast<uchar *>(crc.data()));
    return c + typed + crc;
}

// The picture as a PNG, with `count` compressed text chunks (zTXt and iTXt
// in turn) of `bytes` each once inflated, between its header and its pixels
// (where a decoder reads them before it can tell the picture's size).
inline QByteArray pngWithTextChunks(const QImage &picture, int count, int bytes) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    const QByteArray text = qCompress(QByteArray(bytes, 'a'), 9).mid(4); // the zlib stream alone
    QByteArray chunks;
    for (int k = 0; k < count; ++k) {
        const QByteArray keyword = "Comment" + QByteArray::number(k);
        if (k % 2 == 0)
            chunks += pngChunk("zTXt", keyword + QByteArray(2, '\0') + text); // keyword, NUL, method 0
        else
            chunks += pngChunk("iTXt", keyword + QByteArray("\0\1\0", 3) + QByteArray(2, '\0') + text);
    }
    const int afterHeader = 8 + 8 + 13 + 4; // signature, IHDR
    return png.left(afterHeader) + chunks + png.mid(afterHeader);
}

// One dot, ten text chunks of some 8 MB each (just below what libpng
// inflates of one chunk at most): 80 KB of file, hundreds of megabytes of
// work for a decoder that inflates them.
inline QByteArray dotWithTextChunks(int count = 10, int bytes = 7900000) {
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    return pngWithTextChunks(dot, count, bytes);
}

inline qint64 statusKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How far this process's resident memory rose above its level before the
// work, at its highest while the work ran (Linux: the peak is reset to the
// current level first). -1 when that cannot be measured.
inline qint64 peakGrowthBytes(const std::function<void()> &work) {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const qint64 before = statusKb("VmRSS:");
    work();
    const qint64 peak = statusKb("VmHWM:");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
}

} // namespace hiddenchunks
