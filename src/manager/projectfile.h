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

// A cell text as it is written: a TAB, CR or LF inside it becomes a blank,
// so that the row cannot split when it is read back.
QString cellText(const QString &text);
// The line of one row: rowFields (model-column order 0..14) put into field
// order by fieldOrder, each through cellText, joined by TAB, ending CR LF.
QString buildLine(const QStringList &rowFields, const QList<int> &fieldOrder);
// The fields of one line (without its line end), empty fields kept.
QStringList splitLine(const QString &line);
// A name chosen for a project file: one without an extension gets ".VKT",
// so that the Open dialog lists it; any other name stays as chosen.
QString withExtension(const QString &fileName);

// Reads the lines of a project file (at most RowCount). The lines after
// them, which the table cannot hold, go into rest as they stand in the file
// (empty when they are only blank lines), so that a save can write them back.
// The file is read by readTextFile (textfile.h): UTF-8 when it is, else the
// local code page; what it was read in goes into encoding (for writeLines),
// and a refusal's sentence for the user into error.
// 0 ok, -1 the file cannot be opened or read, -2 there is no file (or no path).
int readLines(const QString &path, QStringList *lines, QByteArray *rest = nullptr, TextFileRead *encoding = nullptr,
              QString *error = nullptr);
// The lines of rest that hold anything.
int countRestLines(const QByteArray &rest);
// Writes the lines (each already ending CR LF) in what the file was read in
// (encoding from readLines; none: the local code page), then rest as it is.
// The old file is replaced whole or not at all: false, and the old file as
// it was, when not every byte reached the disk.
bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest = QByteArray());
bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest, const TextFileRead &encoding);

} // namespace ProjectFile
