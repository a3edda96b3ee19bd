#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

class QZipWriter;

// Zip archives of update packages (Qt's zip writer and reader).

// Limits of what an update archive may unpack to: a larger entry, more
// entries or more bytes in all make the archive count as not unpacked.
enum : qint64 {
    MaxZipEntryBytes = 256LL * 1024 * 1024,
    MaxZipTotalBytes = 1024LL * 1024 * 1024,
    MaxZipEntries = 20000
};

// Creates or truncates zipPath and adds the tree under dirPath (entry names
// relative to it, "/" between levels, no directory entries). Files whose
// suffix is exactly "zip" are left out. False when the archive cannot be
// written.
bool zipDirectory(const QString &dirPath, const QString &zipPath);
// Adds the files of dirPath under prefix, recursing into sub-directories;
// hidden entries and symbolic links are left out.
bool addDirToZip(QZipWriter &writer, const QString &dirPath, const QString &prefix);
// Unpacks every entry under destDir. An entry whose name would leave destDir
// (absolute, a ".." part anywhere, a path through a symbolic link that leads
// out), a symbolic-link entry, an entry that inflates past the limits
// (whatever size it claims) or whose data is damaged is not written. True only when
// the archive could be read, lists at least one entry and every entry was
// written; *written (when given)
// receives the names of the entries written, as in the archive.
bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written = nullptr,
             qint64 maxEntryBytes = MaxZipEntryBytes);
// Creates or truncates zipPath with every listed file that exists, under its
// bare file name.
bool zipFiles(const QString &zipPath, const QFileInfoList &files);
// Creates destDir and unpacks the archive there, with the checks of unzipTo.
bool extractZip(const QString &zipPath, const QString &destDir);
