#pragma once

#include "manager/pluimport.h"
#include "jobs/tplu.h"

#include <QString>
#include <QStringList>

class DataImportCfg;
struct PluLineRefusal;
enum class SheetRefusal;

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
// merged all the same, the file stays as it was). A PLU or update file that
// is refused as text (textfile.h) gives false, the list and the PLU file
// unchanged, and its sentence for the user in error.
// A spreadsheet the update file's layout cannot take (an .xls or .xlsx file
// that is no .xlsx workbook, past the reader's caps, damaged; an Excel 97
// workbook under any layout) changes nothing: false, the list as the PLU
// file holds it, the file not rewritten, and *sheetRefused (when not null)
// says why.
bool preparePluFile(const QString &pluPath, const QString &updatePath, TPluList &list,
                    const DataImportCfg *cfg = nullptr, QList<PluLineRefusal> *refused = nullptr,
                    bool *notWritten = nullptr, QString *error = nullptr, SheetRefusal *sheetRefused = nullptr);

// Merges a delimited, fixed-width or spreadsheet update file into the list,
// as the layout says (its separator choice picks the reader). A workbook it
// cannot take merges nothing and gives the reason; SheetRefusal::None
// otherwise (a text file that cannot be opened and an empty sheet merge
// nothing, too). A text file that is refused (textfile.h) leaves the list
// unchanged, its sentence for the user in error.
// A PLU whose new text the scales' code page cannot hold stays as it was
// and goes into notInCodePage.
SheetRefusal importUpdateFile(const QString &path, TPluList &list, const PluImportLayout &layout,
                              QString *error = nullptr, QList<PluLineRefusal> *notInCodePage = nullptr);
// Merges a TXP file (PLU file layout) into the list; refusals as above.
bool readTxpFile(const QString &path, TPluList &list, QString *error = nullptr,
                 QList<PluLineRefusal> *notInCodePage = nullptr);

// Message and advertisement files hold a few hundred short lines; a file
// past this bound is refused before it is read.
constexpr qint64 MaxMessageFileBytes = qint64(4) << 20;

// Message file: every linesPerMessage lines (16, or 18 with the new card
// messages) are one message, joined with CR LF; a last line holding only the
// character 0x1C ends the file; lines after the last whole message are
// ignored. Local 8-bit code page, or UTF-8 (textfile.h). *messages is
// emptied when the file is read, missing, unreadable or empty (false for
// the last three). A file past MaxMessageFileBytes, holding no text (a
// program, an archive) or bytes that do not decode is refused: false, its
// sentence for the user in error, *messages as it was.
bool readMessageFile(const QString &path, int linesPerMessage, QStringList *messages, QString *error = nullptr);
// Advertisement file: one advertisement per line, read as the message file.
// *lines is emptied, or kept on a refusal, as for the message file.
bool readAdInfoFile(const QString &path, QStringList *lines, QString *error = nullptr);

// Long messages (".NMSG"): Qt's binary JSON form of one object. Replaces
// g_LongMessages with the file's top-level object (an empty object when the
// data is not valid binary JSON); a missing file empties it; a file that
// exists but cannot be opened leaves it as it was.
void loadLongMessageFile(const QString &path);
// Whether Qt's binary JSON header and root sizes fit inside the data
// (checked in 64 bits); Qt's own check wraps for a root size near 2^32.
bool isBinaryJsonHeaderSound(const QByteArray &data);
