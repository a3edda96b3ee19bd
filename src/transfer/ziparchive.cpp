#include "ziparchive.h"

#include "boundedzip.h"
#include "helpers.h"
#include "safepath.h"

#include <QtGui/private/qzipwriter_p.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>

bool addDirToZip(QZipWriter &writer, const QString &dirPath, const QString &prefix) {
    const QDir dir(dirPath);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // A link could carry a file from anywhere into the archive.
        if (entry.isSymLink())
            continue;
        if (entry.suffix() == QLatin1String("zip"))
            continue;
        if (entry.isDir()) {
            addDirToZip(writer, entry.filePath(), prefix + entry.fileName() + QLatin1Char('/'));
        } else if (entry.isFile()) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            writer.addFile(prefix + entry.fileName(), file.readAll());
        }
    }
    return true;
}

namespace {

// The archive made in memory (the zip writer closes its device at the end,
// which a file that is committed later must not be), then written whole.
bool writeArchive(const QString &zipPath, const std::function<void(QZipWriter &)> &fill) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QZipWriter writer(&buffer);
    fill(writer);
    writer.close();
    if (writer.status() != QZipWriter::NoError)
        return false;
    // Whole or not at all: a cut archive would be fetched by the scales'
    // updates and refused by every one of them.
    return replaceFileContents(zipPath, buffer.data());
}

} // namespace

bool zipDirectory(const QString &dirPath, const QString &zipPath) {
    return writeArchive(zipPath, [&dirPath](QZipWriter &writer) {
        writer.setCompressionPolicy(QZipWriter::AutoCompress);
        addDirToZip(writer, dirPath, QString());
    });
}

bool zipFiles(const QString &zipPath, const QFileInfoList &files) {
    return writeArchive(zipPath, [&files](QZipWriter &writer) {
        for (const QFileInfo &info : files) {
            if (!info.exists() || !info.isFile())
                continue;
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            writer.addFile(info.fileName(), file.readAll());
        }
    });
}

namespace {

// Makes the folders of `path` below the canonical root one level at a time:
// each level is looked at before anything is made, and a level that is a
// symbolic link (even one leading back inside) or no folder stops it.
bool makeDirInside(const QString &path, const QString &canonicalRoot) {
    if (path == canonicalRoot)
        return true;
    const QString prefix = canonicalRoot + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return false;
    QString current = canonicalRoot;
    for (const QString &part : path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        const QFileInfo info(current);
        if (info.isSymLink())
            return false;
        if (info.exists()) {
            if (!info.isDir())
                return false;
            continue;
        }
        if (!QDir().mkdir(current))
            return false;
    }
    return true;
}

// Where an entry goes below root; empty when its name would leave root.
QString entryTarget(const BoundedZipReader::Entry &entry, const QString &root) {
    QString name = entry.name;
    if (entry.isDir())
        name.chop(1);
    return confinedPath(root, name);
}

// The archive is refused for this entry (whatever its data).
bool entryRefused(const BoundedZipReader::Entry &entry, const QString &root, const ZipEntryFilter &accept) {
    if (entry.nameHasNul() || entry.isSymLink() || entryTarget(entry, root).isEmpty())
        return true;
    return accept && !accept(entry.name);
}

} // namespace

bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written, qint64 maxEntryBytes,
             const ZipEntryFilter &accept, QString *refused) {
    if (written)
        written->clear();
    if (refused)
        refused->clear();
    // The data comes through the bounded reader: an entry cannot inflate
    // past its cap whatever size it claims.
    BoundedZipReader zip(zipPath);
    if (!zip.isValid() || zip.entries().size() > MaxZipEntries)
        return false;
    const QVector<BoundedZipReader::Entry> &entries = zip.entries();
    // Names are checked against the folder as given; links in it are
    // looked at when the folders are made.
    const QString given = QDir::cleanPath(QDir(destDir).absolutePath());
    QSet<qint64> dataAt;
    for (const BoundedZipReader::Entry &entry : entries) {
        bool bad = entryRefused(entry, given, accept);
        // Many entries on one local header would inflate the same data again and again.
        if (!bad && !entry.isDir()) {
            bad = dataAt.contains(entry.localHeaderOffset);
            dataAt.insert(entry.localHeaderOffset);
        }
        if (bad) {
            if (refused)
                *refused = entry.name;
            return false;
        }
    }

    if (!QDir().mkpath(destDir))
        return false;
    const QString root = QFileInfo(destDir).canonicalFilePath();
    if (root.isEmpty())
        return false;

    qint64 total = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const BoundedZipReader::Entry &entry = entries.at(i);
        const QString target = entryTarget(entry, root);
        if (target.isEmpty())
            return false;
        if (entry.isDir()) {
            if (!makeDirInside(target, root))
                return false;
            continue;
        }
        const QString parent = target.left(target.lastIndexOf(QLatin1Char('/')));
        if (!makeDirInside(parent, root))
            return false;
        const qint64 cap =
            qMin<qint64>(qMin<qint64>(maxEntryBytes, MaxZipEntryBytes), MaxZipTotalBytes - total);
        qint64 inflated = 0;
        const QByteArray data = zip.entryData(i, cap, &inflated);
        total += inflated;
        if (data.isNull())
            return false;
        // A link left at the target would send the data elsewhere.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        if (!replaceFileContents(target, data))
            return false;
        if (written)
            written->append(entry.name);
    }
    return true;
}

bool extractZip(const QString &zipPath, const QString &destDir) {
    if (!QDir().mkpath(destDir))
        return false;
    return unzipTo(zipPath, destDir);
}
