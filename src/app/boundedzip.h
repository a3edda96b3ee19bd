#pragma once

// Bounded reading of zip archives (spreadsheets, update archives).
//
// Use this, not QZipReader, for any archive that comes from outside: an entry
// may claim 1 byte and inflate to gigabytes, and QZipReader keeps doubling
// its buffer until it breaks past 2^31 (or takes all memory first). Here
// every entry is inflated with zlib directly and stops at the caller's cap,
// so memory stays bounded by the cap whatever the archive claims.
//
//   BoundedZipReader zip(path);                  // reads the central directory
//   if (zip.isValid())
//       QByteArray xml = zip.fileData("xl/workbook.xml", 64 << 20);  // null: missing, damaged or too large
//
// Only what zip writers use for such files is read: entries stored or
// deflated, not encrypted, no zip64, no multi-disk archives. An entry whose
// CRC-32 does not match is refused. Entry names are returned as stored, whole
// (a NUL byte stays in the name); turning one into a path is the caller's job
// (confinedPath). What an entry is (file, folder, symbolic link) is read from
// its own central header bytes, not from another zip reader's spelling of it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

class QIODevice;

// Inflates raw deflate data (no zlib or gzip header) into *out, at most
// maxBytes bytes. False, and *out emptied, when the data is not valid
// deflate, ends before the stream does, or would inflate past maxBytes.
bool boundedInflate(const QByteArray &deflated, qint64 maxBytes, QByteArray *out);

class BoundedZipReader {
public:
    struct Entry {
        QString name;
        quint16 method = 0; // 0 stored, 8 deflated
        quint16 flags = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0; // as claimed by the archive
        qint64 localHeaderOffset = 0;
        QByteArray rawName;     // the name's bytes as stored
        quint32 unixMode = 0;   // high half of the external attributes
        bool isDir() const { return name.endsWith(QLatin1Char('/')); }
        // A symbolic link by its mode bits, whatever system the archive
        // claims to come from and however its name is spelled.
        bool isSymLink() const { return (unixMode & 0170000) == 0120000; }
        bool nameHasNul() const { return rawName.contains('\0'); }
    };

    // Reads the archive from a file (kept open while the reader lives) or
    // from bytes in memory.
    explicit BoundedZipReader(const QString &path);
    explicit BoundedZipReader(const QByteArray &archive);
    ~BoundedZipReader();
    BoundedZipReader(const BoundedZipReader &) = delete;
    BoundedZipReader &operator=(const BoundedZipReader &) = delete;

    // The central directory was read and lists at least one entry.
    bool isValid() const { return !m_entries.isEmpty(); }
    const QVector<Entry> &entries() const { return m_entries; }
    bool contains(const QString &name) const { return m_index.contains(name); }

    // The entry's bytes, at most maxBytes of them; a null array when the
    // entry is missing, a folder, encrypted, of another method, damaged,
    // or larger than maxBytes once inflated (whatever size it claims).
    QByteArray fileData(const QString &name, qint64 maxBytes) const;
    // The same for the entry at `index` of entries() (an archive may list
    // one name twice). *inflated (when given) receives the bytes inflated,
    // also when the entry is refused for passing maxBytes.
    QByteArray entryData(int index, qint64 maxBytes, qint64 *inflated = nullptr) const;

private:
    void readDirectory();

    std::unique_ptr<QIODevice> m_device;
    QByteArray m_bytes; // the archive, for the in-memory form
    QVector<Entry> m_entries;
    QHash<QString, int> m_index;
};
