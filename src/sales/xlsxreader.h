#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

// Reads the used cells of the first sheet of an .xlsx workbook.
//
// Appends one QVariant per row of the sheet's used range to *rows (the list is
// not cleared first); each holds a QVariantList with one value per column of
// that range, the first entry belonging to the range's first column, so every
// row has the same length. A sheet whose grid would cost far more than its
// cells with content warrant (a stray cell far out; a position counts once,
// however often the file names it) is refused: the result's size follows the
// file's content. Parts are inflated up to a cap (boundedzip.h). A cell
// without content is an invalid QVariant; numbers are doubles, booleans bools,
// shared, inline and formula strings QStrings, with OOXML's _xHHHH_ escapes
// decoded.
//
// Returns false, and appends nothing, when the file is missing or is not a
// readable workbook (a part that is no well-formed XML included), the first
// sheet is missing or is no worksheet, or it has no cells. Keeps no state;
// safe on any thread.
bool readExcel(const QString &path, QList<QVariant> *rows);
// The same; *firstRow and *firstColumn (when not null) receive the sheet's
// row and column (from 1) of the first row's first entry.
bool readExcel(const QString &path, QList<QVariant> *rows, int *firstRow, int *firstColumn);
// The cells with content of the same sheet by (row, column), from 1, with no
// grid: far-apart cells cost no more than near ones. False, and nothing
// inserted, where readExcel refuses the file for what it is.
bool readExcelCells(const QString &path, QMap<QPair<int, int>, QVariant> *cells);
