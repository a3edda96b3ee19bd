#include "ziparchive.h"

#include "boundedzip.h"
#include "safepath.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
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

bool zipDirectory(const QString &dirPath, const QString &zipPath) {
    QZipWriter writer(zipPath, QIODevice::WriteOnly | QIODevice::Truncate);
    if (!writer.isWritable())
        return false;
    writer.setCompressionPolicy(QZipWriter::AutoCompress);
    addDirToZip(writer, dirPath, QString());
    writer.close();
    return writer.status() == QZipWriter::NoError;
}

bool zipFiles(const QString &zipPath, const QFileInfoList &files) {
    QZipWriter writer(zipPath, QIODevice::WriteOnly | QIODevice::Truncate);
    if (!writer.isWritable())
        return false;
    for (const QFileInfo &info : files) {
        if (!info.exists() || !info.isFile())
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        writer.addFile(info.fileName(), file.readAll());
    }
    writer.close();
    return writer.status() == QZipWriter::NoError;
}

namespace {

// The directory exists (created when missing) and, with links resolved,
// still lies inside root.
bool makeDirInside(const QString &path, const QString &canonicalRoot) {
    if (!QDir().mkpath(path))
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

} // namespace

bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written, qint64 maxEntryBytes) {
    if (written)
        written->clear();
    // The data comes through the bounded reader: an entry cannot inflate
    // past its cap whatever size it claims. Qt's reader only tells which
    // entries are symbolic links.
    BoundedZipReader zip(zipPath);
    if (!zip.isValid() || zip.entries().size() > MaxZipEntries)
        return false;
    QSet<QString> links;
    {
        QZipReader reader(zipPath);
        for (const QZipReader::FileInfo &info : reader.fileInfoList()) {
            if (info.isSymLink)
                links.insert(info.filePath);
        }
    }
    if (!QDir().mkpath(destDir))
        return false;
    const QString root = QFileInfo(destDir).canonicalFilePath();
    if (root.isEmpty())
        return false;

    bool complete = true;
    qint64 total = 0;
    for (const BoundedZipReader::Entry &entry : zip.entries()) {
        QString name = entry.name;
        if (entry.isDir())
            name.chop(1);
        const QString target = confinedPath(root, name);
        if (target.isEmpty() || links.contains(entry.name)) {
            complete = false;
            continue;
        }
        if (entry.isDir()) {
            if (!makeDirInside(target, root))
                complete = false;
            continue;
        }
        const QString parent = target.left(target.lastIndexOf(QLatin1Char('/')));
        if (!makeDirInside(parent, root)) {
            complete = false;
            continue;
        }
        const qint64 cap =
            qMin<qint64>(qMin<qint64>(maxEntryBytes, MaxZipEntryBytes), MaxZipTotalBytes - total);
        const QByteArray data = zip.fileData(entry.name, cap);
        if (data.isNull()) {
            complete = false;
            continue;
        }
        total += data.size();
        // A link left at the target would send the data elsewhere.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            complete = false;
            continue;
        }
        if (written)
            written->append(entry.name);
    }
    return complete;
}

bool extractZip(const QString &zipPath, const QString &destDir) {
    if (!QDir().mkpath(destDir))
        return false;
    return unzipTo(zipPath, destDir);
}
