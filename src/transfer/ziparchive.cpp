#include "transfer/ziparchive.h"

#include "app/boundedzip.h"
#include "app/helpers.h"
#include "app/safepath.h"

#include <QtGui/private/qzipwriter_p.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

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

bool zipNamedFiles(const QString &dirPath, const QStringList &names, const QString &zipPath) {
    return writeArchive(zipPath, [&dirPath, &names](QZipWriter &writer) {
        writer.setCompressionPolicy(QZipWriter::AutoCompress);
        for (const QString &name : names) {
            const QString path = confinedPath(dirPath, name);
            const QFileInfo info(path);
            // A link could carry a file from anywhere into the archive.
            if (path.isEmpty() || info.isSymLink() || !info.isFile())
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            writer.addFile(QDir(dirPath).relativeFilePath(path), file.readAll());
        }
    });
}

namespace {

// Walks the folders of `path` below the canonical root one level at a
// time: every level that exists must be a folder, not a symbolic link (even
// one leading back inside). With `made`, the missing levels are made as the
// walk reaches them and appended to *made, outermost first; without it
// nothing is made and the walk ends at the first missing level (nothing
// below it exists either).
bool walkDirInside(const QString &path, const QString &canonicalRoot, QStringList *made) {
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
        if (!made)
            return true;
        if (!QDir().mkdir(current))
            return false;
        made->append(current);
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

// The archive is refused for this entry (whatever its data), also when the
// file system would not take its path there (a name or a path too long):
// found before anything is written, not at its rename.
bool entryRefused(const BoundedZipReader::Entry &entry, const QString &root, const ZipEntryFilter &accept) {
    if (entry.nameHasNul() || entry.isSymLink())
        return true;
    const QString target = entryTarget(entry, root);
    if (target.isEmpty() || !fileSystemTakesPath(target))
        return true;
    // A package carries a few files a level or two deep; thousands of levels
    // would only cost every later walk of the work folder.
    if (target.midRef(root.size()).count(QLatin1Char('/')) > MaxZipPathDepth)
        return true;
    return accept && !accept(entry.name);
}

QString parentOf(const QString &path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// An entry's data, written whole into the staging folder.
struct StagedEntry {
    QString name;   // as in the archive
    QString staged; // in the staging folder
    QString target; // where it goes
};

// A file moved into place, and the old file it replaced (linked aside into
// the staging folder; empty when there was none).
struct PlacedEntry {
    QString target;
    QString saved;
};

QByteArray pathBytes(const QString &path) {
    return QFile::encodeName(path);
}

// Puts back what the moves did, last first: each old file returns to its
// name, each new file without an old one goes, and the folders made for
// them are removed. False when an old file could not be put back (it then
// stays in the staging folder, which must be kept).
bool undoPlacing(const QVector<PlacedEntry> &placed, const QStringList &madeDirs) {
    bool restored = true;
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        if (it->saved.isEmpty())
            ::unlink(pathBytes(it->target).constData());
        else if (::rename(pathBytes(it->saved).constData(), pathBytes(it->target).constData()) != 0)
            restored = false;
    }
    for (auto it = madeDirs.crbegin(); it != madeDirs.crend(); ++it)
        ::rmdir(pathBytes(*it).constData());
    return restored;
}

} // namespace

bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written, qint64 maxEntryBytes,
             const ZipEntryFilter &accept, QString *refused, qint64 maxTotalBytes) {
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

    // Sizes the archive itself states past the caps: refused before a byte
    // is inflated (sizes that lie are caught while inflating).
    const qint64 totalCap = qMin<qint64>(maxTotalBytes, MaxZipTotalBytes);
    const qint64 entryCap = qMin<qint64>(maxEntryBytes, MaxZipEntryBytes);
    qint64 claimed = 0;
    for (const BoundedZipReader::Entry &entry : entries) {
        if (entry.isDir())
            continue;
        claimed += entry.size;
        if (entry.size > entryCap || claimed > totalCap)
            return false;
    }

    if (!QDir().mkpath(destDir))
        return false;
    const QString root = QFileInfo(destDir).canonicalFilePath();
    if (root.isEmpty())
        return false;

    // Every entry is written into a staging folder beside its targets (the
    // same file system) before any target is touched: an archive that fails
    // anywhere (damaged data, a cap, a full disk) changes no file.
    QTemporaryDir staging(root + QStringLiteral("/.unpacking-XXXXXX"));
    if (!staging.isValid())
        return false;
    const QString stagingPath = QFileInfo(staging.path()).canonicalFilePath();
    QVector<StagedEntry> staged;
    qint64 total = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const BoundedZipReader::Entry &entry = entries.at(i);
        const QString target = entryTarget(entry, root);
        if (target.isEmpty() || !fileSystemTakesPath(target) || target == stagingPath ||
            target.startsWith(stagingPath + QLatin1Char('/')))
            return false;
        // Folder entries make nothing: a folder is made only as the parent
        // of a file written into it. One that leads through a link is refused
        // all the same.
        if (entry.isDir()) {
            if (!walkDirInside(target, root, nullptr))
                return false;
            continue;
        }
        qint64 inflated = 0;
        const QByteArray data =
            zip.entryData(i, qMax<qint64>(0, qMin(entryCap, totalCap - total)), &inflated);
        total += inflated;
        if (data.isNull())
            return false;
        const QString file = stagingPath + QLatin1Char('/') + QString::number(i);
        if (!replaceFileContents(file, data))
            return false;
        staged.append({entry.name, file, target});
    }

    // Every target is looked at before the first is replaced: its folders
    // are folders (or can be made), no file stands where another entry needs
    // a folder, and no folder where a file goes.
    QSet<QString> files, folders;
    for (const StagedEntry &e : qAsConst(staged)) {
        files.insert(e.target);
        for (QString dir = parentOf(e.target); dir.size() > root.size(); dir = parentOf(dir))
            folders.insert(dir);
    }
    for (const StagedEntry &e : qAsConst(staged)) {
        const QFileInfo info(e.target);
        if (folders.contains(e.target) || (info.isDir() && !info.isSymLink()) ||
            !walkDirInside(parentOf(e.target), root, nullptr))
            return false;
    }

    // Renamed into place: each target is replaced in one step (a link at
    // the target is replaced, never followed). The file system may still
    // refuse a move that every look above let through (a folder that takes
    // no new file, a read-only or full file system): then every move before
    // it is undone, so that the folder holds all of the archive or none of
    // it. For that an old file is first linked aside into the staging folder
    // (it keeps its name meanwhile; moved aside where no link can be made).
    QVector<PlacedEntry> placed;
    QStringList madeDirs;
    bool failed = false;
    for (int i = 0; i < staged.size() && !failed; ++i) {
        const StagedEntry &e = staged.at(i);
        if (!walkDirInside(parentOf(e.target), root, &madeDirs)) {
            failed = true;
            break;
        }
        const QByteArray target = pathBytes(e.target);
        QString saved;
        bool movedAside = false;
        struct stat old;
        if (::lstat(target.constData(), &old) == 0) {
            saved = stagingPath + QStringLiteral("/old-") + QString::number(i);
            const QByteArray savedBytes = pathBytes(saved);
            if (::link(target.constData(), savedBytes.constData()) != 0) {
                if (::rename(target.constData(), savedBytes.constData()) != 0) {
                    failed = true;
                    break;
                }
                movedAside = true;
            }
        }
        if (::rename(pathBytes(e.staged).constData(), target.constData()) != 0) {
            if (movedAside)
                placed.append({e.target, saved}); // only its old file to put back
            failed = true;
            break;
        }
        placed.append({e.target, saved});
    }
    if (failed) {
        if (!undoPlacing(placed, madeDirs))
            staging.setAutoRemove(false); // an old file is still in there
        return false;
    }
    if (written) {
        for (const StagedEntry &e : qAsConst(staged))
            written->append(e.name);
    }
    return true;
}
bool extractZip(const QString &zipPath, const QString &destDir) {
    if (!QDir().mkpath(destDir))
        return false;
    return unzipTo(zipPath, destDir);
}
