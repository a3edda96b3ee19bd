#pragma once

// Builds small .xlsx workbooks for tests: a zip archive of stored (not
// compressed) entries with the parts a spreadsheet program writes. Written
// by hand so that tests can also craft broken or hostile archives.

#include "fixture_app.h" // writeFile
#include "fixture_zip.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace xlsxfixture {

using Entry = QPair<QByteArray, QByteArray>; // name, data

// The workbook as a zip archive of stored entries (the one zip writer of the
// tests, fixture_zip.h).
inline QByteArray zip(const QList<Entry> &entries) {
    QList<zipfixture::ZipEntry> stored;
    for (const Entry &e : entries)
        stored << zipfixture::ZipEntry::stored(e.first, e.second);
    return zipfixture::zipArchive(stored);
}

inline QByteArray sheetXml(const QByteArray &dimension, const QByteArray &sheetData) {
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (!dimension.isEmpty())
        x += "<dimension ref=\"" + dimension + "\"/>";
    x += "<sheetData>" + sheetData + "</sheetData></worksheet>";
    return x;
}

inline QByteArray sharedStringsXml(const QStringList &strings) {
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &s : strings)
        x += "<si><t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    x += "</sst>";
    return x;
}

// A workbook whose first sheet is `sheet` (the part's XML) at sheetTarget
// (relative to xl/), with optional shared strings; extra entries appended.
inline QList<Entry>
workbook(const QByteArray &sheet, const QByteArray &sharedStrings = QByteArray(),
         const QByteArray &sheetTarget = "worksheets/sheet1.xml",
         const QByteArray &sheetType =
             "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet") {
    QList<Entry> e;
    e << Entry("[Content_Types].xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    e << Entry("_rels/.rels",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
               "Target=\"xl/workbook.xml\"/></Relationships>");
    e << Entry("xl/workbook.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
               "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId9\"/></sheets></workbook>");
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        sheetType + "\" Target=\"" + sheetTarget +
        "\"/>"
        "<Relationship Id=\"rId9\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet2.xml\"/>";
    if (!sharedStrings.isNull())
        rels += "<Relationship Id=\"rId2\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                "Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    e << Entry("xl/_rels/workbook.xml.rels", rels);
    if (!sheet.isNull())
        e << Entry("xl/" + sheetTarget, sheet);
    // A second sheet that must never be read in place of the first.
    e << Entry("xl/worksheets/sheet2.xml",
               sheetXml("A1", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second</t></is></c></row>"));
    if (!sharedStrings.isNull())
        e << Entry("xl/sharedStrings.xml", sharedStrings);
    return e;
}

// A styles part: custom number formats (id, format code) and the cell
// formats a cell's s="N" picks, each naming a number format id.
inline QByteArray stylesXml(const QList<QPair<int, QByteArray>> &numberFormats, const QList<int> &cellFormats) {
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!numberFormats.isEmpty()) {
        x += "<numFmts count=\"" + QByteArray::number(numberFormats.size()) + "\">";
        for (const auto &f : numberFormats)
            x += "<numFmt numFmtId=\"" + QByteArray::number(f.first) + "\" formatCode=\"" +
                 QString::fromUtf8(f.second).toHtmlEscaped().toUtf8() + "\"/>";
        x += "</numFmts>";
    }
    // Cell style formats come first in the part and must not be taken for
    // the cell formats.
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>";
    x += "<cellXfs count=\"" + QByteArray::number(cellFormats.size()) + "\">";
    for (int id : cellFormats)
        x += "<xf numFmtId=\"" + QByteArray::number(id) + "\" fontId=\"0\" applyNumberFormat=\"1\"/>";
    x += "</cellXfs></styleSheet>";
    return x;
}

// The workbook's parts with a styles part, and optionally the 1904 date
// system of workbooks made on old Macs.
inline QList<Entry> withStyles(QList<Entry> parts, const QByteArray &styles, bool date1904 = false) {
    for (Entry &e : parts) {
        if (e.first == "xl/_rels/workbook.xml.rels")
            e.second.replace("</Relationships>",
                             "<Relationship Id=\"rId3\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                             "Target=\"styles.xml\"/></Relationships>");
        else if (e.first == "xl/workbook.xml" && date1904)
            e.second.replace("<sheets>", "<workbookPr date1904=\"1\"/><sheets>");
    }
    parts << Entry("xl/styles.xml", styles);
    return parts;
}

inline QByteArray columnName(int col) {
    QByteArray s;
    for (; col > 0; col = (col - 1) / 26)
        s.prepend(char('A' + (col - 1) % 26));
    return s;
}

// A workbook from rows of values starting at A1: texts as inline strings,
// numbers as numbers, invalid values as no cell.
inline QByteArray workbookFromRows(const QList<QVariantList> &rows) {
    QByteArray data;
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray rn = QByteArray::number(r + 1);
        data += "<row r=\"" + rn + "\">";
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            const QByteArray ref = columnName(c + 1) + rn;
            if (!v.isValid())
                continue;
            if (v.userType() == QMetaType::QString)
                data += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" +
                        v.toString().toHtmlEscaped().toUtf8() + "</t></is></c>";
            else
                data += "<c r=\"" + ref + "\"><v>" + QByteArray::number(v.toDouble(), 'g', 17) + "</v></c>";
        }
        data += "</row>";
    }
    return zip(workbook(sheetXml(QByteArray(), data)));
}

// A large sheet made on the spot: `rows` rows, each with `cellsPerRow`
// numeric cells in every `stride`-th column from A (the value names the
// cell: row * 100000 + column). With a stride above 1 the grid holds far more
// slots than cells.
inline QByteArray spreadSheetXml(int rows, int cellsPerRow, int stride) {
    QByteArray data;
    data.reserve(qint64(rows) * cellsPerRow * 40 < (1 << 30) ? int(qint64(rows) * cellsPerRow * 40) : 0);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray rn = QByteArray::number(r);
        data += "<row r=\"" + rn + "\">";
        for (int k = 0; k < cellsPerRow; ++k) {
            const int col = 1 + k * stride;
            data += "<c r=\"" + columnName(col) + rn + "\"><v>" +
                    QByteArray::number(qint64(r) * 100000 + col) + "</v></c>";
        }
        data += "</row>";
    }
    return sheetXml(QByteArray(), data);
}

// The workbook of such a sheet, its parts deflated as spreadsheet programs
// write them.
inline QByteArray deflatedWorkbook(const QByteArray &sheet) {
    QList<zipfixture::ZipEntry> entries;
    for (const Entry &e : workbook(sheet))
        entries << zipfixture::ZipEntry::deflated(e.first, e.second);
    return zipfixture::zipArchive(entries);
}

} // namespace xlsxfixture
