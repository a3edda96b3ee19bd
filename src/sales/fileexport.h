#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

// One new .xlsx workbook (one sheet) with a header and a body cell format,
// and optionally one opened workbook to read cells from.
//
// The new workbook is kept as cells, row heights and column widths and is
// written by libxlsxwriter when saved; a number that needs 17 significant
// digits is put back into the sheet with them, as the library writes only
// 16. Rows and columns count from 1. Both
// formats have thin borders on all sides; the header format is also 11
// points, bold and centred both ways; row 1 is 25 points high. A FileExport
// made with a path has plain formats and no row height.
class FileExport : public QObject {
    Q_OBJECT
public:
    explicit FileExport(QObject *parent = nullptr);
    FileExport(const QString &path, QObject *parent);
    ~FileExport() override;

    bool writeHeader(int row, int column, const QVariant &value);
    bool writeCell(int row, int column, const QVariant &value);
    // Under the default name "Book1.xlsx" (current directory), or the path.
    bool save();
    bool saveAs(const QString &path);
    // Whether the workbook at the constructor's path was read (false also
    // without a path): a file that is missing or is no readable workbook
    // leaves no cell to read, and this tells it from an empty sheet.
    bool isOpenedWorkbookRead() const;
    // A cell of the opened workbook; empty without one or outside its cells.
    QVariant readCell(int row, int column) const;
    bool setRowHeight(int firstRow, int lastRow, double height);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);

private:
    struct Format {
        bool styled = false; // thin borders (+ bold, centred for the header)
        bool header = false;
    };
    struct Cell {
        QVariant value;
        bool header = false;
    };
    struct OpenedWorkbook {
        // Cells by (row, column), 1-based, as the reader gave them.
        QMap<QPair<int, int>, QVariant> cells;
        bool read = false;
    };

    bool writeAt(int row, int column, const QVariant &value, bool header);

    // The new workbook.
    QMap<QPair<int, int>, Cell> m_cells;
    QMap<int, double> m_rowHeights;
    QMap<int, double> m_columnWidths;
    QString m_fileName = QStringLiteral("Book1.xlsx");
    // The opened workbook (null unless made with a path).
    OpenedWorkbook *m_opened = nullptr;
    Format m_headerFormat;
    Format m_bodyFormat;
};
