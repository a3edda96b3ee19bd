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

} // namespace xlsxfixture
