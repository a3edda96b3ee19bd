#pragma once

// Zip archives with deflated entries whose directory may lie about sizes:
// for tests of the bounded zip reader and of the readers built on it.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <zlib.h>

namespace zipfixture {

// Raw deflate (no zlib header) of `repeat` copies of `block`, fed in pieces so
// that hundreds of megabytes of input never sit in memory.
inline QByteArray deflateRepeated(const QByteArray &block, qint64 repeat) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (qint64 k = 0; k <= repeat; ++k) {
        const bool last = k == repeat;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        zs.avail_in = last ? 0 : uInt(block.size());
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer.data());
            zs.avail_out = uInt(buffer.size());
            deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer.constData(), buffer.size() - int(zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

inline QByteArray deflateRaw(const QByteArray &data) {
    return deflateRepeated(data, 1);
}

inline quint32 crcOf(const QByteArray &data) {
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

struct ZipEntry {
    QByteArray name;
    QByteArray payload; // as stored in the archive (deflated when method 8)
    quint16 method = 0;
    quint32 crc = 0;
    quint32 claimedSize = 0;
    quint16 flags = 0;             // 0x800: the name is UTF-8
    quint8 hostSystem = 0;         // 0 MS-DOS, 3 Unix (high byte of "version made by")
    quint32 unixMode = 0;          // high half of the external attributes
    int sharesDataOf = -1;         // index of an earlier entry whose local header it points at

    static ZipEntry stored(const QByteArray &name, const QByteArray &data) {
        return {name, data, 0, crcOf(data), quint32(data.size()), 0};
    }
    static ZipEntry deflated(const QByteArray &name, const QByteArray &data) {
        return {name, deflateRaw(data), 8, crcOf(data), quint32(data.size()), 0};
    }
    // A symbolic link as an archiver on Unix stores it: the target as data.
    static ZipEntry link(const QByteArray &name, const QByteArray &target) {
        ZipEntry e = stored(name, target);
        e.hostSystem = 3;
        e.unixMode = 0120777;
        return e;
    }
};

inline void put16(QByteArray &b, quint16 v) {
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

inline void put32(QByteArray &b, quint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

inline QByteArray zipArchive(const QList<ZipEntry> &entries) {
    QByteArray out, central;
    QList<quint32> offsets;
    for (const ZipEntry &e : entries) {
        const bool shared = e.sharesDataOf >= 0 && e.sharesDataOf < offsets.size();
        const quint32 offset = shared ? offsets.at(e.sharesDataOf) : quint32(out.size());
        offsets.append(offset);
        if (!shared) {
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, e.flags);
            put16(out, e.method);
            put16(out, 0);
            put16(out, 0x21);
            put32(out, e.crc);
            put32(out, quint32(e.payload.size()));
            put32(out, e.claimedSize);
            put16(out, quint16(e.name.size()));
            put16(out, 0);
            out += e.name;
            out += e.payload;
        }

        put32(central, 0x02014b50);
        put16(central, quint16((e.hostSystem << 8) | 20));
        put16(central, 20);
        put16(central, e.flags);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, e.crc);
        put32(central, quint32(e.payload.size()));
        put32(central, e.claimedSize);
        put16(central, quint16(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central += e.name;
    }
    const quint32 dirOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, dirOffset);
    put16(out, 0);
    return out;
}

} // namespace zipfixture

#include <QMetaType>
Q_DECLARE_METATYPE(zipfixture::ZipEntry)
