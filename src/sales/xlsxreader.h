#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

// What a sheet may cost (see readExcel). A real PLU table is far below both
// caps: the import reads at most 70 columns, and 300,000 cells are 15,000
// PLUs of 20 filled columns or 30,000 of 10. At the caps a sheet is read in
// about a second of one core's time (bench/sheet_cap).
namespace SheetCaps {
// Cell elements parsed in the first sheet, a position named again counting
// again.
constexpr qint64 MaxCells = 300000;
// Slots of the grid handed out (rows x columns of the used range).
constexpr qint64 MaxGridSlots = 1000000;
// Below MaxGridSlots, the grid may hold GridPerCell slots per position with
// content, or GridFloor slots, whichever is more.
constexpr qint64 GridFloor = 1 << 18;
constexpr qint64 GridPerCell = 16;
// Bytes of one part of the workbook once inflated, and the markup ('<') it
// may hold: a part of nothing but elements costs more than its bytes say.
constexpr qint64 MaxPartBytes = 32ll * 1024 * 1024;
constexpr qint64 MaxMarkup = 8 * MaxCells;
} // namespace SheetCaps

// A formula cell the file holds no computed value for (some generators and
// libraries write the formula only): no number, and never read as 0.
struct SheetFormulaWithoutValue {
    QString formula;
};
Q_DECLARE_METATYPE(SheetFormulaWithoutValue)

// Why readExcel gave no rows.
enum class SheetRefusal {
    None,
    NotWorkbook, // no Office Open XML workbook: an Excel 97 .xls, a text file
    Unreadable,  // missing, damaged, or its first sheet no worksheet
    Empty,       // the first sheet has no cells
    TooLarge,    // more cells, or a larger grid, than SheetCaps allows
};

// Reads the used cells of the first sheet of an .xlsx workbook.
//
// Appends one QVariant per row of the sheet's used range to *rows (the list is
// not cleared first); each holds a QVariantList with one value per column of
// that range, the first entry belonging to the range's first column, so every
// row has the same length. The work is bounded by SheetCaps: a sheet with more
// cell elements, or whose grid would have more slots, is refused, and so is a
// grid that would cost far more than its cells with content warrant (a stray
// cell far out; a position counts once, however often the file names it).
// Parts are inflated up to a cap (boundedzip.h). A cell without content is an
// invalid QVariant; numbers are doubles, numbers whose number format shows a
// date (built-in or custom, either date system) QDates, cells typed as dates
// QDates, booleans bools, shared, inline and formula strings QStrings, with
// OOXML's _xHHHH_ escapes decoded; a formula without its computed value a
// SheetFormulaWithoutValue.
//
// Returns false, and appends nothing, when the file is missing or is not a
// readable workbook (a part that is no well-formed XML included), the first
// sheet is missing or is no worksheet, it has no cells or it is past the
// caps (SheetCaps: its parts, its cells, its grid); *whyRefused (when not
// null) says which. Keeps no state; safe on any
// thread.
bool readExcel(const QString &path, QList<QVariant> *rows);
// The same; *firstRow and *firstColumn (when not null) receive the sheet's
// row and column (from 1) of the first row's first entry.
bool readExcel(const QString &path, QList<QVariant> *rows, int *firstRow, int *firstColumn,
               SheetRefusal *whyRefused = nullptr);
// The cells with content of the same sheet by (row, column), from 1, with no
// grid: far-apart cells cost no more than near ones. False, and nothing
// inserted, where readExcel refuses the file for what it is.
bool readExcelCells(const QString &path, QMap<QPair<int, int>, QVariant> *cells);

// Whether the file is an Excel 97 workbook (an OLE compound file, what
// spreadsheet programs save as .xls).
bool isExcel97Workbook(const QString &path);

// A cell's value as text, as a CSV of the same table would carry it: a number
// in plain decimal notation with the fewest digits that give the same double
// back (1000000, 12.5, 0.001, 0.30000000000000004; never an exponent), a date
// as yyyy-MM-dd, anything else as QVariant::toString gives it.
QString sheetCellText(const QVariant &cell);
