#pragma once

// Builds small .xlsx workbooks for tests: a zip archive of stored (not
// compressed) entries with the parts a spreadsheet program writes. Written
// by hand so that tests can also craft broken or hostile archives.

#include "fixture_app.h" // writeFile

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

namespace xlsxfixture {

using Entry = QPair<QByteArray, QByteArray>; // name, data

inline quint32 crc32(const QByteArray &data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put16(QByteArray &b, quint16 v) {
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

inline void put32(QByteArray &b, quint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

inline QByteArray zip(const QList<Entry> &entries) {
    QByteArray out, central;
    for (const Entry &e : entries) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(e.second);
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0); // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, quint32(e.second.size()));
        put32(out, quint32(e.second.size()));
        put16(out, quint16(e.first.size()));
        put16(out, 0);
        out += e.first;
        out += e.second;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(e.second.size()));
        put32(central, quint32(e.second.size()));
        put16(central, quint16(e.first.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.first;
    }
    const quint32 cdOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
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
