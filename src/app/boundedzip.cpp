/*
 * Parses a zip archive's directory once, at construction, and inflates single entries from it on
 * request. Both constructors open a device and let readDirectory fill the entry list and the name
 * index; when any step fails both stay empty and the reader is not valid. entryData takes sizes,
 * method and checksum from that list, finds the data through the local header and passes deflated
 * entries to inflateFrom, which boundedInflate also uses for bytes in memory. All reads move the
 * position of the one device, so calls on the same reader must not overlap.
 */
#include "app/boundedzip.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

// Numbers in a zip file are little-endian, so this value stands in the file as the bytes 50 4b 03
// 04, "PK" and then 3 and 4.
constexpr quint32 LocalHeaderSig = 0x04034b50;
constexpr quint32 CentralHeaderSig = 0x02014b50;
constexpr quint32 EndOfDirectorySig = 0x06054b50;
// Sizes of the fixed parts only; names, extra fields and comments follow them with lengths of
// their own.
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndOfDirectorySize = 22;
constexpr int MaxCommentSize = 0xFFFF;
// Read and inflate in pieces of this size: nothing but the output grows.
constexpr qint64 ChunkSize = 64 * 1024;

// The caller must have checked that two bytes can be read at p. The pointer need not be aligned,
// which matters because records start at odd offsets after names of odd length.
quint16 u16(const char *p) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
}
quint32 u32(const char *p) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

// Inflates `size` bytes of raw deflate read from the device at its current
// position. With device null, `input` is the whole input.
bool inflateFrom(QIODevice *device, qint64 size, const QByteArray &input, qint64 maxBytes, QByteArray *out,
                 quint32 *crc, qint64 *inflated = nullptr) {
    out->clear();
    qint64 producedTotal = 0;
    z_stream zs{};
    // Negative window bits select raw deflate; with a positive value zlib would expect its own
    // header, which zip entries do not have.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray chunk;
    // One byte more than the cap lets a small excess show: with maxBytes 10 the buffer holds 11,
    // and an 11th byte proves the data too long. It also leaves room for one byte when the cap is
    // 0.
    QByteArray buffer(int(qMin<qint64>(ChunkSize, maxBytes + 1)), Qt::Uninitialized);
    qint64 remaining = device ? size : input.size();
    qint64 inputPos = 0;
    int status = Z_OK;
    bool ok = true;
    while (status != Z_STREAM_END) {
        // New input is fetched only when the last piece is used up. One piece may fill the output
        // buffer many times, and replacing it earlier would lose bytes.
        if (zs.avail_in == 0) {
            if (remaining <= 0) {
                ok = false; // the stream ends before its last block
                break;
            }
            const qint64 n = qMin(remaining, ChunkSize);
            if (device) {
                chunk = device->read(n);
                // A short read means a truncated file or a read error; avail_in is set to n below,
                // so going on would let zlib read past the piece.
                if (chunk.size() != n) {
                    ok = false;
                    break;
                }
                zs.next_in = reinterpret_cast<Bytef *>(chunk.data());
            } else {
                // The cast is needed because next_in points to non-const bytes; inflate does not
                // write to its input.
                zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + inputPos));
                inputPos += n;
            }
            zs.avail_in = uInt(n);
            remaining -= n;
        }
        zs.next_out = reinterpret_cast<Bytef *>(buffer.data());
        zs.avail_out = uInt(buffer.size());
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            ok = false;
            break;
        }
        const qint64 produced = buffer.size() - qint64(zs.avail_out);
        // Counted before the cap check, so the total includes the piece that is refused. With a
        // cap of 100000 and two full pieces of 65536, the caller learns 131072 while nothing is
        // returned.
        producedTotal += produced;
        if (out->size() + produced > maxBytes) {
            ok = false; // past the cap: stop here, whatever the archive claims
            break;
        }
        out->append(buffer.constData(), int(produced));
        if (status == Z_OK && produced == 0 && zs.avail_in > 0) {
            ok = false; // no progress
            break;
        }
    }
    inflateEnd(&zs);
    if (inflated)
        *inflated = producedTotal;
    if (!ok) {
        // Partial output is dropped, so a caller that ignores the result still sees no half entry.
        out->clear();
        return false;
    }
    if (crc)
        *crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(out->constData()), uInt(out->size())));
    return true;
}

} // namespace

bool boundedInflate(const QByteArray &deflated, qint64 maxBytes, QByteArray *out) {
    if (!out)
        return false;
    // The upper limit keeps the sizes within int, which QByteArray and the casts in inflateFrom
    // rely on.
    if (maxBytes < 0 || maxBytes > 0x7FFFFFF0) {
        out->clear();
        return false;
    }
    return inflateFrom(nullptr, 0, deflated, maxBytes, out, nullptr);
}

BoundedZipReader::BoundedZipReader(const QString &path) {
    auto file = std::make_unique<QFile>(path);
    // If the file does not open, m_device stays null. That is harmless later because the entry
    // list is then empty and entryData returns at its index check.
    if (file->open(QIODevice::ReadOnly)) {
        m_device = std::move(file);
        readDirectory();
    }
}

BoundedZipReader::BoundedZipReader(const QByteArray &archive) : m_bytes(archive) {
    // The buffer reads through a pointer to m_bytes, so it must be given the member and not the
    // parameter, which may be gone after construction.
    auto buffer = std::make_unique<QBuffer>(&m_bytes);
    if (buffer->open(QIODevice::ReadOnly)) {
        m_device = std::move(buffer);
        readDirectory();
    }
}

// Defined here because the header only declares QIODevice, and unique_ptr needs the whole type to
// delete it.
BoundedZipReader::~BoundedZipReader() = default;

void BoundedZipReader::readDirectory() {
    const qint64 fileSize = m_device->size();
    if (fileSize < EndOfDirectorySize)
        return;
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    const qint64 tailSize = qMin(fileSize, qint64(EndOfDirectorySize + MaxCommentSize));
    if (!m_device->seek(fileSize - tailSize))
        return;
    const QByteArray tail = m_device->read(tailSize);
    if (tail.size() != tailSize)
        return;
    int end = -1;
    // Searched from the end backwards; without an archive comment the first step already hits, 22
    // bytes before the end.
    for (int i = tail.size() - EndOfDirectorySize; i >= 0; --i) {
        if (u32(tail.constData() + i) == EndOfDirectorySig) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return;
    const char *e = tail.constData() + end;
    if (u16(e + 4) != 0 || u16(e + 6) != 0)
        return; // multi-disk
    const int count = u16(e + 10);
    const qint64 dirSize = u32(e + 12);
    const qint64 dirOffset = u32(e + 16);
    // Each record takes at least 46 bytes, so 3 entries need a directory of 138 or more. This
    // keeps a false count from reserving memory the file could not fill.
    if (dirOffset + dirSize > fileSize || dirSize < qint64(count) * CentralHeaderSize)
        return;
    if (!m_device->seek(dirOffset))
        return;
    const QByteArray dir = m_device->read(dirSize);
    if (dir.size() != dirSize)
        return;

    // Collected locally and stored after the last record has passed, so a directory damaged
    // halfway yields no entries instead of some.
    QVector<Entry> entries;
    entries.reserve(count);
    int pos = 0;
    for (int k = 0; k < count; ++k) {
        if (pos + CentralHeaderSize > dir.size())
            return;
        const char *h = dir.constData() + pos;
        if (u32(h) != CentralHeaderSig)
            return;
        const int nameLen = u16(h + 28);
        const int extraLen = u16(h + 30);
        const int commentLen = u16(h + 32);
        if (qint64(pos) + CentralHeaderSize + nameLen + extraLen + commentLen > dir.size())
            return;
        Entry entry;
        entry.flags = u16(h + 8);
        entry.method = u16(h + 10);
        entry.crc = u32(h + 16);
        entry.compressedSize = u32(h + 20);
        entry.size = u32(h + 24);
        entry.localHeaderOffset = u32(h + 42);
        // For example 0xA1FF0000 gives 0120777 in octal, which isSymLink recognises as a link.
        entry.unixMode = u32(h + 38) >> 16;
        entry.rawName = QByteArray(h + CentralHeaderSize, nameLen);
        // Decoded with its length: the QByteArray overloads stop at a NUL.
        entry.name = (entry.flags & 0x800) ? QString::fromUtf8(entry.rawName.constData(), nameLen)
                                           : QString::fromLatin1(entry.rawName.constData(), nameLen);
        entries.append(entry);
        // A record with the 15 byte name "xl/workbook.xml" and no extra field or comment moves pos
        // by 61.
        pos += CentralHeaderSize + nameLen + extraLen + commentLen;
    }
    m_entries = entries;
    for (int i = 0; i < m_entries.size(); ++i) {
        // The first of several entries with one name wins in fileData; later ones can be reached
        // by index through entryData.
        if (!m_index.contains(m_entries.at(i).name))
            m_index.insert(m_entries.at(i).name, i);
    }
}

QByteArray BoundedZipReader::fileData(const QString &name, qint64 maxBytes) const {
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        return QByteArray();
    return entryData(it.value(), maxBytes);
}

QByteArray BoundedZipReader::entryData(int index, qint64 maxBytes, qint64 *inflated) const {
    if (inflated)
        *inflated = 0;
    if (index < 0 || index >= m_entries.size() || maxBytes < 0)
        return QByteArray();
    maxBytes = qMin<qint64>(maxBytes, 0x7FFFFFF0);
    const Entry &entry = m_entries.at(index);
    // Bit 0 of the flags marks an encrypted entry.
    if (entry.isDir() || (entry.flags & 0x1) || (entry.method != 0 && entry.method != 8))
        return QByteArray();
    // zip64 markers: the real sizes sit in an extra field this reader does not take.
    if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || entry.localHeaderOffset == 0xFFFFFFFF)
        return QByteArray();
    const qint64 fileSize = m_device->size();
    if (entry.localHeaderOffset + LocalHeaderSize > fileSize || !m_device->seek(entry.localHeaderOffset))
        return QByteArray();
    const QByteArray local = m_device->read(LocalHeaderSize);
    if (local.size() != LocalHeaderSize || u32(local.constData()) != LocalHeaderSig)
        return QByteArray();
    // The local header has its own name and extra lengths, which may differ from those in the
    // directory, so they are read again here. A header at 1000 with a name of 15 and an extra
    // field of 20 puts the data at 1065.
    const qint64 dataStart =
        entry.localHeaderOffset + LocalHeaderSize + u16(local.constData() + 26) + u16(local.constData() + 28);
    if (dataStart + entry.compressedSize > fileSize || !m_device->seek(dataStart))
        return QByteArray();

    QByteArray data;
    quint32 crc = 0;
    if (entry.method == 0) {
        // A stored entry is as long as its data, so the cap can be checked before anything is
        // read.
        if (entry.compressedSize > maxBytes)
            return QByteArray();
        data = m_device->read(entry.compressedSize);
        if (inflated)
            *inflated = data.size();
        if (data.size() != entry.compressedSize)
            return QByteArray();
        crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    } else if (!inflateFrom(m_device.get(), entry.compressedSize, QByteArray(), maxBytes, &data, &crc, inflated)) {
        return QByteArray();
    }
    if (crc != entry.crc)
        return QByteArray();
    if (data.isNull())
        data = QByteArray(""); // an empty entry is not a missing one
    return data;
}
