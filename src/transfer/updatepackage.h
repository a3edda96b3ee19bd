#pragma once

#include "transfer/ziparchive.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;
class YxConfig;

// Per-scale update packages of the FTP export directory and the reading side
// that takes a fetched package over. GUI thread; no widget.

// The value of a function setting as it travels between SYSTEM.CFG and
// ftpupdate.cfg: "true"/"false" in any case become booleans; integers stay
// integers, floating point becomes the number read back from its text, other
// values are copied as they are.
QVariant updatePackageValue(const QVariant &value);

// Writes the package of one scale into exportDir/scaleName/: the PLU, label
// and hotkey files named by the row (fields as saved in the project file:
// field 6 PLU file, 8 label D0, 9 label D1, 10 hotkey file), copied from
// workDir; ftpupdate.cfg with the names, the user weight units and the
// function settings of `system`; and scaleName.zip of ftpupdate.cfg and the
// named files, whatever their names (hidden, ending ".zip"). The folder is
// emptied first. Returns -1 (nothing written) when the scale name would
// leave its folder, a file name is one the shops refuse (packageFileNameFault;
// *refusedName, when given, then names it) or a directory is missing, and -1 when
// ftpupdate.cfg or the archive could not be written (the archive replaces an
// old one whole or not at all); a named file that is missing is left out. 0
// otherwise.
int writeUpdatePackage(const QStringList &rowFields, const QString &pluFile, const QString &scaleName,
                       const QString &workDir, const QString &exportDir, YxConfig &system,
                       QString *refusedName = nullptr);

// The one rule for the name of a file an update package carries, as a cell
// of the table of scales, ftpupdate.cfg or an archive entry gives it: the
// cell refuses what the package writer refuses, and the writer what every
// shop's unpacking refuses (updatePackageCarries), so that no package is
// written that the shops would not take.
enum class PackageNameFault {
    None,
    Invalid,    // empty, a folder's name ("/" at the end), or it would leave its folder
    ProgramOwn, // the program folder's own at its top (the work folder is often
                // the program folder): settings and data files (ftpupdate.cfg
                // too, which only the package itself carries), the programs
                // and the scale library, the folders DB, Log, Images, Lang,
                // ftpDownload and anything below them; in any letter case
    TooLong,    // a part longer than a file name may be (255 bytes)
};
PackageNameFault packageFileNameFault(const QString &name);
// The same for the name as a file of `folder`: also TooLong when the whole
// path there is longer than the file system takes.
PackageNameFault packageFileNameFault(const QString &folder, const QString &name);

// Result of taking a received package over.
struct AppliedUpdate {
    int result = -2; // 0 applied, -1 refused, -2 nothing to apply
    bool cellsChanged = false;
    QString pluFile, labelD0, labelD1, hotkeyFile;
};

// What a received ftpupdate.cfg may hold: a package's own has a few hundred
// keys in a few KiB. A larger file is refused before it is read.
enum : qint64 { MaxUpdateConfigBytes = 1024 * 1024, MaxUpdateConfigKeys = 4096 };

// Whether an update package may carry the archive entry `name`: its own
// "ftpupdate.cfg" at the top; the files that ftpupdate.cfg names
// (`namedFiles`: whatever name a table cell held, "shop", "shop.csv"); files
// of the kinds the table of scales names (by extension, as the file pane's
// filters name them, in any case: PLU files .txp .PLU .TXT, labels .scr .rml,
// hotkey files .HotKey .key, and the PLU file's messages .MSG .NMSG .Info);
// folders for them. Never a name packageFileNameFault refuses (anything the
// program directory holds itself at its top, anything below such a name, a
// part longer than a file name may be).
bool updatePackageCarries(const QString &name, const QStringList &namedFiles = QStringList());

// The file names (PLU file, labels, hotkey file) an ftpupdate.cfg gives,
// read from its bytes (at most MaxUpdateConfigBytes of them); empty names
// left out.
QStringList updatePackageNamedFiles(const QByteArray &config);

// A fetched update archive unpacked into the work directory.
struct UnpackedUpdate {
    bool complete = false; // every entry was written
    QStringList written;   // names of the entries written, as in the archive
    QString refused;       // the entry that made the archive refused
};

// Unpacks the archive into workDir with unzipTo, letting in what
// updatePackageCarries lets in with the names of the archive's own
// ftpupdate.cfg: all of it or nothing. Takes time in proportion to the bytes
// unpacked (up to a GiB): call it off the GUI thread. Thread-safe.
UnpackedUpdate unpackUpdatePackage(const QString &zipPath, const QString &workDir,
                                   qint64 maxTotalBytes = MaxZipTotalBytes);

// Takes workDir/ftpupdate.cfg over: its weight-unit names and the function
// settings that SYSTEM.CFG already has go into `system` (synced and
// reloaded); then the ticked rows of the model get the PLU file (columns 6
// and 7), labels (8, 9) and hotkey file (10) wherever the text differs
// without regard to case. A file name the package writer would refuse
// (packageFileNameFault) refuses the whole package (-1, nothing changed), and so does a file larger
// than MaxUpdateConfigBytes or with more than MaxUpdateConfigKeys keys; a
// missing file or an empty PluFile changes no row. Takes time in proportion
// to the file's keys and SYSTEM.CFG's.
AppliedUpdate applyUpdateConfig(const QString &workDir, YxConfig &system, QStandardItemModel *model);
