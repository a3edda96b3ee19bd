#include "ziparchive.h"

#include "safepath.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool addDirToZip(QZipWriter &writer, const QString &dirPath, const QString &prefix)
{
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

bool zipDirectory(const QString &dirPath, const QString &zipPath)
{
    QZipWriter writer(zipPath, QIODevice::WriteOnly | QIODevice::Truncate);
    if (!writer.isWritable())
        return false;
    writer.setCompressionPolicy(QZipWriter::AutoCompress);
    addDirToZip(writer, dirPath, QString());
    writer.close();
    return writer.status() == QZipWriter::NoError;
}

bool zipFiles(const QString &zipPath, const QFileInfoList &files)
{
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
bool makeDirInside(const QString &path, const QString &canonicalRoot)
{
    if (!QDir().mkpath(path))
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

} // namespace

bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written)
{
    if (written)
        written->clear();
    QZipReader reader(zipPath);
    if (!reader.isReadable() || reader.status() != QZipReader::NoError)
        return false;
    if (!QDir().mkpath(destDir))
        return false;
    const QString root = QFileInfo(destDir).canonicalFilePath();
    if (root.isEmpty())
        return false;

    const QVector<QZipReader::FileInfo> entries = reader.fileInfoList();
    // The reader opens any file; one that lists nothing is no usable archive.
    if (entries.isEmpty() || entries.size() > MaxZipEntries)
        return false;
    bool complete = true;
    qint64 total = 0;
    for (const QZipReader::FileInfo &entry : entries) {
        QString name = entry.filePath;
        if (entry.isDir && name.endsWith(QLatin1Char('/')))
            name.chop(1);
        const QString target = confinedPath(root, name);
        if (target.isEmpty() || entry.isSymLink) {
            complete = false;
            continue;
        }
        if (entry.isDir) {
            if (!makeDirInside(target, root))
                complete = false;
            continue;
        }
        if (!entry.isFile || entry.size < 0 || entry.size > MaxZipEntryBytes
            || total + entry.size > MaxZipTotalBytes) {
            complete = false;
            continue;
        }
        const QString parent = target.left(target.lastIndexOf(QLatin1Char('/')));
        if (!makeDirInside(parent, root)) {
            complete = false;
            continue;
        }
        const QByteArray data = reader.fileData(entry.filePath);
        if (data.size() != entry.size) {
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
            written->append(entry.filePath);
    }
    reader.close();
    return complete;
}

bool extractZip(const QString &zipPath, const QString &destDir)
{
    if (!QDir().mkpath(destDir))
        return false;
    return unzipTo(zipPath, destDir);
}
