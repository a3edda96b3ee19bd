#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

#include <functional>

class QZipWriter;

// Zip archives of update packages (Qt's zip writer, the bounded zip reader).

// Limits of what an update archive may unpack: a larger entry, more entries
// or more bytes in all make the archive count as not unpacked. Every byte
// inflated counts toward the total, also those of an entry refused for its
// size. A package carries a handful of files: a thousand entries is plenty,
// and so are 32 levels of folders and file below the target folder.
// Callers may ask for less (never for more).
enum : qint64 {
    MaxZipEntryBytes = 256LL * 1024 * 1024,
    MaxZipTotalBytes = 1024LL * 1024 * 1024,
    MaxZipEntries = 1000,
    MaxZipPathDepth = 32
};

// The entry names a caller lets in (as stored, "/" after a folder's name).
using ZipEntryFilter = std::function<bool(const QString &name)>;

// Writes the archive zipPath of the tree under dirPath (entry names
// relative to it, "/" between levels, no directory entries), replacing an
// old archive whole or not at all. Files whose suffix is exactly "zip" are
// left out. False when the archive cannot be written.
bool zipDirectory(const QString &dirPath, const QString &zipPath);
// Writes the archive zipPath of the files of dirPath that `names` give
// (relative to it, folders included, each once), whatever their names:
// hidden ones and ones ending ".zip" too. Names that would leave dirPath,
// links and missing files are left out. Replaces an old archive whole or
// not at all; false when it cannot be written.
bool zipNamedFiles(const QString &dirPath, const QStringList &names, const QString &zipPath);
// Adds the files of dirPath under prefix, recursing into sub-directories;
// hidden entries and symbolic links are left out.
bool addDirToZip(QZipWriter &writer, const QString &dirPath, const QString &prefix);
// Unpacks the archive under destDir. First every entry is looked at, and
// the whole archive is refused, nothing written, when one of them is a
// symbolic link (by its own mode bits), has a NUL in its name, has a name
// that would leave destDir (absolute, a ".." part), that lies more than
// MaxZipPathDepth levels below it, or that the file system
// would not take there (a part over 255 bytes, a path over 4095), shares its
// data with another entry, is not let in by `accept` (when given), or when the archive
// lists more than MaxZipEntries entries; *refused (when given) then names the
// entry. Then every file entry is inflated and written into a staging folder
// inside destDir; an entry that cannot be (data damaged, past maxEntryBytes,
// or past maxTotalBytes counted over all entries once inflated, whatever
// sizes they claim, a full disk) ends the unpacking with no file of destDir
// changed. Only when every entry was written are the files moved into place,
// each replacing its target in one step; folders are made, one level at a
// time and never through a symbolic link, only as the parents of those
// files (folder entries make nothing). Should the file system refuse a move
// all the same, the moves before it are undone (old files back, new files
// and folders gone): the folder holds the whole archive or none of it, and
// no staging folder stays. True only when the archive could be
// read, lists at least one entry and every file was moved into place;
// *written (when given) receives the names of the entries moved, as in the
// archive. Takes time in proportion to the bytes unpacked: off the GUI
// thread for an archive from outside.
bool unzipTo(const QString &zipPath, const QString &destDir, QStringList *written = nullptr,
             qint64 maxEntryBytes = MaxZipEntryBytes, const ZipEntryFilter &accept = ZipEntryFilter(),
             QString *refused = nullptr, qint64 maxTotalBytes = MaxZipTotalBytes);
// Writes zipPath with every listed file that exists, under its bare file
// name, replacing an old archive whole or not at all.
bool zipFiles(const QString &zipPath, const QFileInfoList &files);
// Creates destDir and unpacks the archive there, with the checks of unzipTo.
bool extractZip(const QString &zipPath, const QString &destDir);
