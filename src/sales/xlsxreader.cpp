#include "xlsxreader.h"

#include "boundedzip.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

// A workbook part larger than this is not a PLU table; refusing it keeps a
// crafted archive from inflating into all memory.
constexpr qint64 MaxPartSize = 256ll * 1024 * 1024;
// Upper bound of rows x columns handed out; the largest real PLU tables are
// far below it.
constexpr qint64 MaxCells = 20ll * 1000 * 1000;
// Below MaxCells the grid handed out must also follow the file's content: at
// most this many slots, or GridPerCell per cell with content, whichever is
// more. A position counts once, however often the file names it: two cells
// (A1 and XFD1220), or A1 named a million times, would otherwise become 20
// million values.
constexpr qint64 GridFloor = 1 << 18;
constexpr qint64 GridPerCell = 16;
constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

class Package {
public:
    explicit Package(const QString &path) : m_zip(path) {
        for (const BoundedZipReader::Entry &e : m_zip.entries()) {
            if (!e.isDir())
                m_parts.insert(e.name);
        }
        m_ok = !m_parts.isEmpty();
    }

    bool isOk() const { return m_ok; }
    bool contains(const QString &part) const { return m_parts.contains(part); }

    // The bytes of a part, or a null array when absent, damaged or larger
    // than the cap once inflated (whatever size the archive claims).
    QByteArray part(const QString &name) const { return m_zip.fileData(name, MaxPartSize); }

private:
    BoundedZipReader m_zip;
    QSet<QString> m_parts;
    bool m_ok = false;
};

// Resolves a relationship target against the folder of the part that names
// it. A target that climbs out of the package is refused (empty result).
QString resolveTarget(const QString &baseDir, const QString &target) {
    if (target.isEmpty() || target.contains(QLatin1Char('\\')) || target.contains(QLatin1Char(':')))
        return QString();
    QString joined =
        target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseDir + QLatin1Char('/') + target;
    const QString clean = QDir::cleanPath(joined);
    if (clean.isEmpty() || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) ||
        clean.startsWith(QLatin1Char('/')))
        return QString();
    return clean;
}

QString attr(const QXmlStreamAttributes &attrs, QLatin1String name) {
    for (const QXmlStreamAttribute &a : attrs) {
        if (a.name() == name)
            return a.value().toString();
    }
    return QString();
}

// The relationship id of a <sheet>: the "id" attribute in the relationships
// namespace, whichever prefix the writer chose.
QString relationshipId(const QXmlStreamAttributes &attrs) {
    for (const QXmlStreamAttribute &a : attrs) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

struct Relationship {
    QString type;
    QString target;
};

QHash<QString, Relationship> readRelationships(const QByteArray &xml) {
    QHash<QString, Relationship> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            rels.insert(attr(a, QLatin1String("Id")),
                        {attr(a, QLatin1String("Type")), attr(a, QLatin1String("Target"))});
        }
    }
    return rels;
}

// OOXML writes characters that XML cannot hold (control characters, and a
// "_x" that would read as such) as _xHHHH_, the UTF-16 unit in hex:
// libxlsxwriter turns the CR of CR LF into _x000D_.
QString decodeEscapes(const QString &text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    const auto hex = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= '0' && u <= '9')   ? int(u - '0')
               : (u >= 'a' && u <= 'f') ? int(u - 'a' + 10)
               : (u >= 'A' && u <= 'F') ? int(u - 'A' + 10)
                                        : -1;
    };
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n;) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < n && text.at(i + 1) == QLatin1Char('x') &&
            text.at(i + 6) == QLatin1Char('_')) {
            int value = 0;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k) {
                const int d = hex(text.at(i + k));
                ok = d >= 0;
                value = value * 16 + d;
            }
            if (ok) {
                out += QChar(ushort(value));
                i += 7;
                continue;
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}

// The part as the XML reader may take it: U+FFFE and U+FFFF are no XML
// characters, yet writers put them into strings as they are (UTF-8); they
// become their escapes, which decodeEscapes turns back.
QByteArray withNoncharactersEscaped(QByteArray xml) {
    if (!xml.contains("\xEF\xBF\xBE") && !xml.contains("\xEF\xBF\xBF"))
        return xml;
    xml.replace("\xEF\xBF\xBE", "_xFFFE_");
    xml.replace("\xEF\xBF\xBF", "_xFFFF_");
    return xml;
}

// Text of a string item (<si> or <is>): plain <t>, or the runs of rich text;
// phonetic hints (<rPh>) are not part of the value.
QString readStringItem(QXmlStreamReader &r) {
    const QString end = r.name().toString();
    QString text;
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0)
                text += decodeEscapes(r.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.name() == end)
                break;
        }
    }
    return text;
}

// False when the part is no well-formed XML: the strings after the damage
// would otherwise read as empty cells.
bool readSharedStrings(const QByteArray &xml, QStringList *strings) {
    QXmlStreamReader r(withNoncharactersEscaped(xml));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            strings->append(readStringItem(r));
    }
    return !r.hasError();
}

// "BC12" -> column 55, row 12. Either part may be absent (0).
bool parseCellRef(const QStringRef &ref, int *row, int *col) {
    int i = 0;
    qint64 c = 0, rw = 0;
    const int n = ref.size();
    if (i < n && ref.at(i) == QLatin1Char('$'))
        ++i;
    while (i < n && ref.at(i).isLetter()) {
        const ushort u = ref.at(i).toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return false;
        c = c * 26 + (u - 'A' + 1);
        if (c > MaxColumn)
            return false;
        ++i;
    }
    if (i < n && ref.at(i) == QLatin1Char('$'))
        ++i;
    while (i < n && ref.at(i).isDigit()) {
        rw = rw * 10 + ref.at(i).digitValue();
        if (rw > MaxRow)
            return false;
        ++i;
    }
    if (i != n)
        return false;
    *row = int(rw);
    *col = int(c);
    return true;
}

struct Range {
    int firstRow = 0, firstCol = 0, lastRow = -1, lastCol = -1;
    bool isValid() const {
        return firstRow >= 1 && firstCol >= 1 && lastRow >= firstRow && lastCol >= firstCol;
    }
    void include(int row, int col) {
        if (!isValid()) {
            firstRow = lastRow = row;
            firstCol = lastCol = col;
            return;
        }
        firstRow = qMin(firstRow, row);
        lastRow = qMax(lastRow, row);
        firstCol = qMin(firstCol, col);
        lastCol = qMax(lastCol, col);
    }
};

Range parseDimension(const QString &ref) {
    Range range;
    const QVector<QStringRef> parts = ref.splitRef(QLatin1Char(':'));
    if (parts.size() < 1 || parts.size() > 2)
        return range;
    int r1 = 0, c1 = 0;
    if (!parseCellRef(parts.at(0), &r1, &c1) || r1 < 1 || c1 < 1)
        return range;
    int r2 = r1, c2 = c1;
    if (parts.size() == 2 && (!parseCellRef(parts.at(1), &r2, &c2) || r2 < 1 || c2 < 1))
        return range;
    range.firstRow = qMin(r1, r2);
    range.lastRow = qMax(r1, r2);
    range.firstCol = qMin(c1, c2);
    range.lastCol = qMax(c1, c2);
    return range;
}

inline quint64 cellKey(int row, int col) {
    return (quint64(quint32(row)) << 32) | quint32(col);
}

QVariant cellValue(const QString &type, const QString &v, bool hasV, const QString &inlineText,
                   bool hasInline, const QStringList &shared) {
    if (type == QLatin1String("inlineStr"))
        return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasV)
        return QVariant();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int idx = v.trimmed().toInt(&ok);
        if (!ok || idx < 0 || idx >= shared.size())
            return QVariant();
        return shared.at(idx);
    }
    if (type == QLatin1String("b"))
        return QVariant(v.trimmed() == QLatin1String("1"));
    if (type == QLatin1String("str"))
        return decodeEscapes(v);
    if (type == QLatin1String("e") || type == QLatin1String("d"))
        return v;
    // Plain number (no type or "n").
    bool ok = false;
    const double d = QLocale::c().toDouble(v.trimmed(), &ok);
    return ok ? QVariant(d) : QVariant(v);
}

struct Sheet {
    bool isWorksheet = false;
    Range declared;
    Range cells;
    // One entry per position with content, however often the file names it.
    QHash<quint64, QVariant> values;
};

bool readSheet(const QByteArray &xml, const QStringList &shared, Sheet *sheet) {
    QXmlStreamReader r(withNoncharactersEscaped(xml));
    if (!r.readNextStartElement())
        return false;
    sheet->isWorksheet = r.name() == QLatin1String("worksheet");
    if (!sheet->isWorksheet)
        return false;

    int currentRow = 0;
    int currentCol = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringRef name = r.name();
        if (name == QLatin1String("dimension")) {
            sheet->declared = parseDimension(attr(r.attributes(), QLatin1String("ref")));
        } else if (name == QLatin1String("row")) {
            const QString rr = attr(r.attributes(), QLatin1String("r"));
            bool ok = false;
            const int n = rr.toInt(&ok);
            currentRow = ok ? n : currentRow + 1;
            if (currentRow < 1 || currentRow > MaxRow)
                return false;
            currentCol = 0;
        } else if (name == QLatin1String("c")) {
            const QXmlStreamAttributes a = r.attributes();
            const QString ref = attr(a, QLatin1String("r"));
            int row = currentRow, col = currentCol + 1;
            if (!ref.isEmpty()) {
                int pr = 0, pc = 0;
                if (!parseCellRef(QStringRef(&ref), &pr, &pc) || pc < 1)
                    return false;
                col = pc;
                if (pr >= 1)
                    row = pr;
            }
            if (row < 1 || row > MaxRow || col > MaxColumn)
                return false;
            currentCol = col;
            const QString type = attr(a, QLatin1String("t"));
            QString v, inlineText;
            bool hasV = false, hasInline = false;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement()) {
                    if (r.name() == QLatin1String("v")) {
                        v = r.readElementText(QXmlStreamReader::IncludeChildElements);
                        hasV = true;
                    } else if (r.name() == QLatin1String("is")) {
                        inlineText = readStringItem(r);
                        hasInline = true;
                    } else {
                        r.skipCurrentElement();
                    }
                } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                    break;
                }
            }
            sheet->cells.include(row, col);
            const QVariant value = cellValue(type, v, hasV, inlineText, hasInline, shared);
            if (value.isValid())
                sheet->values.insert(cellKey(row, col), value);
        }
    }
    return !r.hasError();
}

// The first sheet of the workbook at path, its cells by position.
bool readFirstSheet(const QString &path, Sheet *sheet) {
    const Package pkg(path);
    if (!pkg.isOk())
        return false;

    // The workbook names its sheets in order; the first one is the table.
    const QByteArray workbook = pkg.part(QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        return false;
    QString firstSheetId;
    {
        QXmlStreamReader r(workbook);
        while (!r.atEnd() && firstSheetId.isEmpty()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet"))
                firstSheetId = relationshipId(r.attributes());
        }
    }
    if (firstSheetId.isEmpty())
        return false;

    const QHash<QString, Relationship> rels =
        readRelationships(pkg.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    const auto sheetRel = rels.constFind(firstSheetId);
    if (sheetRel == rels.constEnd() || !sheetRel->type.endsWith(QLatin1String("/worksheet")))
        return false;
    const QString sheetPart = resolveTarget(QStringLiteral("xl"), sheetRel->target);
    if (sheetPart.isEmpty() || !pkg.contains(sheetPart))
        return false;

    QStringList shared;
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings"))) {
            const QString part = resolveTarget(QStringLiteral("xl"), rel.target);
            if (!part.isEmpty() && !readSharedStrings(pkg.part(part), &shared))
                return false;
            break;
        }
    }

    const QByteArray sheetXml = pkg.part(sheetPart);
    if (sheetXml.isEmpty() || !readSheet(sheetXml, shared, sheet))
        return false;
    return sheet->cells.isValid();
}

} // namespace

bool readExcel(const QString &path, QList<QVariant> *rows) {
    return readExcel(path, rows, nullptr, nullptr);
}

bool readExcel(const QString &path, QList<QVariant> *rows, int *firstRow, int *firstColumn) {
    if (!rows)
        return false;
    Sheet sheet;
    if (!readFirstSheet(path, &sheet))
        return false;

    // The declared used range decides where the rows start, so that column
    // positions count from the range's first column. Its end is that of the
    // cells actually present: a hand-made or hostile declaration could
    // otherwise inflate into millions of empty rows, and cells outside a
    // too-small declaration are still data.
    Range range = sheet.cells;
    if (sheet.declared.isValid()) {
        range = sheet.declared;
        range.firstRow = qMin(range.firstRow, sheet.cells.firstRow);
        range.firstCol = qMin(range.firstCol, sheet.cells.firstCol);
        range.lastRow = sheet.cells.lastRow;
        range.lastCol = sheet.cells.lastCol;
    }
    const qint64 width = qint64(range.lastCol) - range.firstCol + 1;
    const qint64 height = qint64(range.lastRow) - range.firstRow + 1;
    if (width <= 0 || height <= 0)
        return false;
    // Every row spans the whole range; a grid much larger than its cells
    // (a stray cell far out) is refused rather than inflated.
    const qint64 budget = qMin(MaxCells, qMax(GridFloor, GridPerCell * qint64(sheet.values.size())));
    if (width * height > budget)
        return false;

    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        QVariantList cells;
        cells.reserve(int(width));
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            cells.append(sheet.values.value(cellKey(row, col)));
        rows->append(QVariant(cells));
    }
    if (firstRow)
        *firstRow = range.firstRow;
    if (firstColumn)
        *firstColumn = range.firstCol;
    return true;
}

bool readExcelCells(const QString &path, QMap<QPair<int, int>, QVariant> *cells) {
    if (!cells)
        return false;
    Sheet sheet;
    if (!readFirstSheet(path, &sheet))
        return false;
    for (auto it = sheet.values.constBegin(); it != sheet.values.constEnd(); ++it)
        cells->insert(qMakePair(int(it.key() >> 32), int(it.key() & 0xFFFFFFFFu)), it.value());
    return true;
}
