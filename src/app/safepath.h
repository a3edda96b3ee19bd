#pragma once

#include <QString>

// The absolute, cleaned path of `name` inside `dir`, or an empty string when
// `name` would leave `dir`: an empty name, an absolute name (also a Windows
// drive or UNC form such as "C:x", "\\host\x"), a name holding a ".." part
// (with "/" or "\" as separator), a name with a NUL character, or a name
// whose cleaned path is not below `dir`. "." parts and doubled separators are
// accepted; "\" counts as a separator, as in names written on Windows.
//
// Every name that comes from outside (a table cell, a project file, a
// downloaded archive entry, a dialog) goes through this before it is opened.
// Symbolic links already inside `dir` are not resolved here.
QString confinedPath(const QString &dir, const QString &name);

// Whether the file system takes `path` whole: no part of it longer than a
// file name may be (255 bytes) and the whole no longer than a path may be
// (4095 bytes and the closing NUL), counted in the bytes of the file name
// encoding. open(2), mkdir(2) and rename(2) refuse the rest, so a batch of
// renames that meets such a name fails part way unless it is looked at first.
bool fileSystemTakesPath(const QString &path);
// The same for one part of a path (a file or folder name).
bool fileSystemTakesName(const QString &name);
