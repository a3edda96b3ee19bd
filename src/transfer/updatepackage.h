#pragma once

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
// function settings of `system`; and scaleName.zip of all of it. The folder
// is emptied first. Returns -1 (nothing written) when the scale name would
// leave the export directory or a directory is missing; a file name that
// would leave its folder is not copied. 0 otherwise.
int writeUpdatePackage(const QStringList &rowFields, const QString &pluFile, const QString &scaleName,
                       const QString &workDir, const QString &exportDir, YxConfig &system);

// Result of taking a received package over.
struct AppliedUpdate {
    int result = -2; // 0 applied, -1 refused, -2 nothing to apply
    bool cellsChanged = false;
    QString pluFile, labelD0, labelD1, hotkeyFile;
};

// Takes workDir/ftpupdate.cfg over: its weight-unit names and the function
// settings that SYSTEM.CFG already has go into `system` (synced and
// reloaded); then the ticked rows of the model get the PLU file (columns 6
// and 7), labels (8, 9) and hotkey file (10) wherever the text differs
// without regard to case. A file name that would leave the work directory
// refuses the whole package (-1, nothing changed); a missing file or an empty
// PluFile changes no row.
AppliedUpdate applyUpdateConfig(const QString &workDir, YxConfig &system, QStandardItemModel *model);
