#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TextFileRead;

// The project file (".VKT", also ".L32"): one line per row of the table of
// scales, 500 lines, CR LF, fields separated by TAB, local 8-bit code page
// (a file saved as UTF-8 reads too, and is saved back so).

namespace ProjectFile {

constexpr int RowCount = 500;
constexpr int FieldCount = 15;
// A project the manager writes is 500 lines of a few hundred bytes; a file
// past this bound is refused before it is read.
constexpr qint64 MaxFileBytes = qint64(16) << 20;

// A cell text as the table holds it and the file stores it: a TAB, line
// break or other control character becomes a blank, so that the row cannot
// split and the file stays a project file. The table's cells take their
// text through it when it is typed or pasted, so what is saved is what the
// cell shows and reopens the same.
QString cellText(const QString &text);
// The line of one row: rowFields (model-column order 0..14) put into field
// order by fieldOrder, each through cellText, joined by TAB, ending CR LF.
QString buildLine(const QStringList &rowFields, const QList<int> &fieldOrder);
// The fields of one line (without its line end), empty fields kept.
QStringList splitLine(const QString &line);
// A name chosen for a project file: one without an extension gets ".VKT",
// so that the Open dialog lists it; any other name stays as chosen.
QString withExtension(const QString &fileName);

// What a project file is. It is text in the local 8-bit code page: no NUL
// and no control character but TAB, CR and LF (no code page a shop uses puts
// those bytes inside a character). Every line that holds anything is a row
// of the table: at most MaxFieldCount fields separated by TAB, the first of
// them the tick, "Y" or "N" in any case, or empty. That admits every project
// the manager writes (15 fields, "Y"/"N"), the shorter rows of older
// managers (fewer fields; a 16th, the unused column 15, is admitted too),
// lines after the 500th and an empty file (an empty table). A key file (one
// number a line), a PLU file (a key number first, 55 fields), settings, a
// label, a program or random bytes are none. Past MaxFileBytes a file is
// refused before it is read.
constexpr int MaxFieldCount = 16;
// The text holds no character a project file never holds.
bool isProjectText(const QString &text);
// One line (without its line end) is a row of the table or blank.
bool isProjectLine(const QString &line);

// Reads the lines of a project file (at most RowCount). The lines after
// them, which the table cannot hold, go into rest as they stand in the file
// (empty when they are only blank lines), so that a save can write them back.
// The file is read by readTextFile (textfile.h): UTF-8 when it is, else the
// local code page; what it was read in goes into encoding (for writeLines),
// and the sentence for the user of a file whose bytes do not decode into
// error. 0 ok, -1 the file cannot be opened or read, -2 there is no file (or
// no path), -3 the file is no project file or is larger than MaxFileBytes
// (nothing read into lines or rest).
int readLines(const QString &path, QStringList *lines, QByteArray *rest = nullptr, TextFileRead *encoding = nullptr,
              QString *error = nullptr);
// The lines of rest that hold anything.
int countRestLines(const QByteArray &rest);
// Writes the lines (each already ending CR LF) in what the file was read in
// (encoding from readLines; none, or a file of plain ASCII: the local code
// page, which is the scales' code page when one is set), then rest as it is;
// text that code page has no bytes for is written in UTF-8, rest with it.
// The old file is replaced whole or not at all: false, and the old file as
// it was, when not every byte reached the disk.
bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest = QByteArray());
bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest, const TextFileRead &encoding);

} // namespace ProjectFile
