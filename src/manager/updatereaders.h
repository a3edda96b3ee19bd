#pragma once

#include "pluimport.h"
#include "tplu.h"

#include <QString>
#include <QStringList>

class DataImportCfg;
struct PluLineRefusal;

// Readers that load a row's files for a transfer: the PLU update file merged
// into the PLU file, the message file and the advertisement file.

// The path of a file named in the table of scales or the project file: a
// plain name inside the work directory (g_WorkDir). Empty when the name is
// empty or would leave the work directory; every reader here refuses an
// empty path.
QString workFilePath(const QString &name);
// The file beside a PLU file with the same base name (up to the first ".")
// and another suffix, e.g. ".MSG" or ".Info".
QString pluCompanionPath(const QString &pluPath, const QString &suffix);

// Reads the PLU file into the list, merges the update file into it by the
// update file's suffix and writes the PLU file back:
//   "txt", "csv", "xls", "xlsx" (any case): as the import settings say;
//   "TXP" (any case), when it is not the PLU file itself: a TXP file;
//   anything else: the PLU file is read but not rewritten.
// False, and the list unchanged, when the update file does not exist or the
// PLU file cannot be read. cfg null: g_DataImportCfg, or the program
// directory's dataimport.CFG when there is no program-wide object. With
// refused set, PLU lines whose number or price is not a number are left out
// (readPluFile) and the PLU file is then not rewritten, so that those lines
// stay in it as the user wrote them. The PLU file is replaced whole or not
// at all; with notWritten set it tells whether a rewrite failed (the list is
// merged all the same, the file stays as it was).
bool preparePluFile(const QString &pluPath, const QString &updatePath, TPluList &list,
                    const DataImportCfg *cfg = nullptr, QList<PluLineRefusal> *refused = nullptr,
                    bool *notWritten = nullptr);

// Merges a delimited, fixed-width or spreadsheet update file into the list,
// as the layout says (its separator choice picks the reader).
void importUpdateFile(const QString &path, TPluList &list, const PluImportLayout &layout);
// Merges a TXP file (PLU file layout) into the list.
void readTxpFile(const QString &path, TPluList &list);

// Message and advertisement files hold a few hundred short lines; a file
// past this bound is refused before it is read.
constexpr qint64 MaxMessageFileBytes = qint64(4) << 20;

// Message file: every linesPerMessage lines (16, or 18 with the new card
// messages) are one message, joined with CR LF; a last line holding only the
// character 0x1C ends the file; lines after the last whole message are
// ignored. Local 8-bit code page. *messages is emptied first. False when the
// file is missing, unreadable, empty or past MaxMessageFileBytes.
bool readMessageFile(const QString &path, int linesPerMessage, QStringList *messages);
// Advertisement file: one advertisement per line, local 8-bit code page.
// *lines is emptied first. False when the file is missing, unreadable or past
// MaxMessageFileBytes.
bool readAdInfoFile(const QString &path, QStringList *lines);

// Long messages (".NMSG"): Qt's binary JSON form of one object. Replaces
// g_LongMessages with the file's top-level object (an empty object when the
// data is not valid binary JSON); a missing file empties it; a file that
// exists but cannot be opened leaves it as it was.
void loadLongMessageFile(const QString &path);
// Whether Qt's binary JSON header and root sizes fit inside the data
// (checked in 64 bits); Qt's own check wraps for a root size near 2^32.
bool isBinaryJsonHeaderSound(const QByteArray &data);
