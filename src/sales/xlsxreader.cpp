#include "sales/xlsxreader.h"

#include "app/boundedzip.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A workbook part larger than this is not a PLU table; refusing it keeps a
// crafted archive from inflating into all memory, and bounds the time the
// XML takes to parse.
constexpr qint64 MaxPartSize = SheetCaps::MaxPartBytes;
// Markup ('<') in one part: the XML reader's work grows with the elements
// more than with the bytes, and a part of empty elements would cost far more
// than its size suggests. Counted before the part is parsed.
constexpr qint64 MaxMarkup = SheetCaps::MaxMarkup;
// The work of a sheet is bounded by what it may hold, not only by its size
// in bytes: at most MaxSheetCells cell elements are parsed (a position named
// again counts again), and the grid handed out has at most MaxGridSlots
// slots (rows x columns of the used range); see SheetCaps.
constexpr qint64 MaxSheetCells = SheetCaps::MaxCells;
constexpr qint64 MaxGridSlots = SheetCaps::MaxGridSlots;
// Below MaxGridSlots the grid must also follow the file's content: at most
// GridFloor slots, or GridPerCell per cell with content, whichever is more.
// A position counts once, however often the file names it: two cells (A1
// and XFD60), or A1 named a hundred thousand times, would otherwise become a
// million values.
constexpr qint64 GridFloor = SheetCaps::GridFloor;
constexpr qint64 GridPerCell = SheetCaps::GridPerCell;
constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

// Whether the bytes hold c more than limit times; stops at the first one
// past it.
bool holdsMoreThan(const QByteArray &data, char c, qint64 limit) {
    const char *p = data.constData();
    const char *const end = p + data.size();
    qint64 found = 0;
    while (p < end && (p = static_cast<const char *>(std::memchr(p, c, size_t(end - p))))) {
        if (++found > limit)
            return true;
        ++p;
    }
    return false;
}

// A part's XML read through a device: handed the bytes, the reader would
// decode the whole part into characters (twice its size) before its first
// token.
class PartReader {
public:
    explicit PartReader(const QByteArray &xml) {
        m_device.setData(xml);
        m_device.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_device);
    }
    QXmlStreamReader &reader() { return m_reader; }

private:
    QBuffer m_device;
    QXmlStreamReader m_reader;
};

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

    // The bytes of a part, or a null array when absent, damaged, larger
    // than the cap once inflated (whatever size the archive claims) or with
    // more markup than the cap; the last two also set tooLarge().
    QByteArray part(const QString &name) const {
        // The first entry of that name, as the zip reader takes it.
        const QVector<BoundedZipReader::Entry> &entries = m_zip.entries();
        for (int i = 0; i < entries.size(); ++i) {
            const BoundedZipReader::Entry &e = entries.at(i);
            if (e.name != name)
                continue;
            qint64 inflated = 0;
            const QByteArray data = m_zip.entryData(i, MaxPartSize, &inflated);
            if (data.isNull()) {
                m_tooLarge = m_tooLarge || inflated > MaxPartSize ||
                             (e.method == 0 && e.compressedSize > MaxPartSize);
                return data;
            }
            if (holdsMoreThan(data, '<', MaxMarkup)) {
                m_tooLarge = true;
                return QByteArray();
            }
            return data;
        }
        return QByteArray();
    }
    bool tooLarge() const { return m_tooLarge; }

private:
    BoundedZipReader m_zip;
    QSet<QString> m_parts;
    bool m_ok = false;
    mutable bool m_tooLarge = false;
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
    PartReader part(xml);
    QXmlStreamReader &r = part.reader();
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
    // One pass over the units, written in place: a string of the part's
    // size full of "_x" costs a few instructions a character.
    const ushort *in = text.utf16();
    const int n = text.size();
    int i = 0;
    while (i + 1 < n && !(in[i] == '_' && in[i + 1] == 'x'))
        ++i;
    if (i + 1 >= n)
        return text;
    const auto hex = [](ushort u) {
        return (u >= '0' && u <= '9')   ? int(u - '0')
               : (u >= 'a' && u <= 'f') ? int(u - 'a' + 10)
               : (u >= 'A' && u <= 'F') ? int(u - 'A' + 10)
                                        : -1;
    };
    QString out(n, Qt::Uninitialized);
    ushort *o = reinterpret_cast<ushort *>(out.data());
    std::memcpy(o, in, size_t(i) * sizeof(ushort));
    int written = i;
    while (i < n) {
        if (in[i] == '_' && i + 6 < n && in[i + 1] == 'x' && in[i + 6] == '_') {
            int value = 0;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k) {
                const int d = hex(in[i + k]);
                ok = d >= 0;
                value = value * 16 + d;
            }
            if (ok) {
                o[written++] = ushort(value);
                i += 7;
                continue;
            }
        }
        o[written++] = in[i++];
    }
    out.truncate(written);
    return out;
}

// The part as the XML reader may take it: U+FFFE and U+FFFF are no XML
// characters, yet writers put them into strings as they are (UTF-8); they
// become their escapes, which decodeEscapes turns back.
QByteArray withNoncharactersEscaped(QByteArray xml) {
    // Looked for by their lead byte, which text of other scripts seldom holds.
    const char *p = xml.constData();
    const char *const end = p + xml.size();
    bool found = false;
    while (!found && p < end && (p = static_cast<const char *>(std::memchr(p, '\xEF', size_t(end - p))))) {
        found = end - p >= 3 && uchar(p[1]) == 0xBF && (uchar(p[2]) == 0xBE || uchar(p[2]) == 0xBF);
        ++p;
    }
    if (!found)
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
    PartReader part(withNoncharactersEscaped(xml));
    QXmlStreamReader &r = part.reader();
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

// Whether a number format shows a date: the built-in date and date-time
// formats (the East Asian ones included), or a format code whose first
// section holds a day or year, or a month without hours or seconds beside
// it (h:mm is minutes). Quoted texts, escaped characters, [colour] and
// [$-locale] brackets and the fill/padding characters after * and _ are no
// part of the pattern. A time of day alone is no date.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 ||
           (id >= 50 && id <= 58);
}

bool isDateFormatCode(const QString &code) {
    bool day = false, year = false, month = false, hourOrSecond = false;
    const int n = code.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            while (++i < n && code.at(i) != QLatin1Char('"')) {
            }
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('_')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            while (++i < n && code.at(i) != QLatin1Char(']')) {
            }
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            switch (c.toLower().unicode()) {
            case 'd':
                day = true;
                break;
            case 'y':
            case 'e': // year of the era in East Asian formats
                year = true;
                break;
            case 'm':
                month = true;
                break;
            case 'h':
            case 's':
                hourOrSecond = true;
                break;
            default:
                break;
            }
        }
    }
    // "General" holds an e, but no other date letter with it.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    return day || year || (month && !hourOrSecond);
}

// The cell formats of the styles part (index = a cell's s attribute):
// whether each shows a date.
QVector<bool> readDateStyles(const QByteArray &xml) {
    QHash<int, QString> codes;
    QVector<bool> dates;
    PartReader part(xml);
    QXmlStreamReader &r = part.reader();
    bool inCellFormats = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringRef name = r.name();
            if (name == QLatin1String("numFmt")) {
                const QXmlStreamAttributes a = r.attributes();
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                             a.value(QLatin1String("formatCode")).toString());
            } else if (name == QLatin1String("cellXfs")) {
                inCellFormats = true;
            } else if (name == QLatin1String("xf") && inCellFormats) {
                bool ok = false;
                const int id = r.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
                const auto code = codes.constFind(id);
                dates.append(ok && (code != codes.constEnd() ? isDateFormatCode(*code) : isBuiltInDateFormat(id)));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellFormats = false;
        }
    }
    return dates;
}

// A date cell's serial number as its date: days since 1899-12-30 (the 1900
// system counts a 29 February 1900 that never was, so serials below 61 are
// one day later), or since 1904-01-01. The time of day is dropped.
QVariant serialDate(double serial, bool date1904) {
    if (!(serial >= 0) || serial >= 2958466) // up to 9999-12-31
        return QVariant();
    const qint64 days = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    if (days == 0 || days == 60)
        return QVariant(); // 1900-01-00 and 1900-02-29 are no dates
    return QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
}

struct SheetContext {
    const QStringList *shared = nullptr;
    QVector<bool> dateStyles;
    bool date1904 = false;
};

QVariant cellValue(const QStringRef &type, int style, const QString &v, bool hasV, const QString &inlineText,
                   bool hasInline, const QString *formula, const SheetContext &ctx) {
    if (type == QLatin1String("inlineStr"))
        return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasV)
        return formula ? QVariant::fromValue(SheetFormulaWithoutValue{*formula}) : QVariant();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int idx = v.trimmed().toInt(&ok);
        if (!ok || idx < 0 || idx >= ctx.shared->size())
            return QVariant();
        return ctx.shared->at(idx);
    }
    if (type == QLatin1String("b"))
        return QVariant(v.trimmed() == QLatin1String("1"));
    if (type == QLatin1String("str"))
        return decodeEscapes(v);
    if (type == QLatin1String("d")) {
        // An ISO 8601 date, with or without a time of day.
        const QString t = v.trimmed();
        const QDate date = QDate::fromString(t.left(10), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(v);
    }
    if (type == QLatin1String("e"))
        return v;
    // Plain number (no type or "n"); a date when its format shows one.
    bool ok = false;
    const double d = v.toDouble(&ok); // C locale, surrounding blanks allowed
    if (!ok)
        return QVariant(v);
    if (style >= 0 && style < ctx.dateStyles.size() && ctx.dateStyles.at(style)) {
        const QVariant date = serialDate(d, ctx.date1904);
        if (date.isValid())
            return date;
    }
    return QVariant(d);
}

struct Cell {
    quint64 key;
    QVariant value;
};

struct Sheet {
    bool isWorksheet = false;
    Range declared;
    Range cells;
    // One entry per position with content, by position (row, then column);
    // of a position the file names more than once, the last value.
    std::vector<Cell> values;
};

bool readSheet(const QByteArray &xml, const SheetContext &ctx, Sheet *sheet, SheetRefusal *why) {
    PartReader part(withNoncharactersEscaped(xml));
    QXmlStreamReader &r = part.reader();
    if (!r.readNextStartElement())
        return false;
    sheet->isWorksheet = r.name() == QLatin1String("worksheet");
    if (!sheet->isWorksheet)
        return false;

    int currentRow = 0;
    int currentCol = 0;
    qint64 cellElements = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringRef name = r.name();
        if (name == QLatin1String("dimension")) {
            sheet->declared = parseDimension(attr(r.attributes(), QLatin1String("ref")));
        } else if (name == QLatin1String("row")) {
            const QStringRef rr = r.attributes().value(QLatin1String("r"));
            bool ok = false;
            const int n = rr.toInt(&ok);
            currentRow = ok ? n : currentRow + 1;
            if (currentRow < 1 || currentRow > MaxRow)
                return false;
            currentCol = 0;
        } else if (name == QLatin1String("c")) {
            if (++cellElements > MaxSheetCells) {
                *why = SheetRefusal::TooLarge;
                return false;
            }
            const QXmlStreamAttributes a = r.attributes();
            const QStringRef ref = a.value(QLatin1String("r"));
            int row = currentRow, col = currentCol + 1;
            if (!ref.isEmpty()) {
                int pr = 0, pc = 0;
                if (!parseCellRef(ref, &pr, &pc) || pc < 1)
                    return false;
                col = pc;
                if (pr >= 1)
                    row = pr;
            }
            if (row < 1 || row > MaxRow || col > MaxColumn)
                return false;
            currentCol = col;
            const QStringRef type = a.value(QLatin1String("t"));
            bool styled = false;
            const int style = a.value(QLatin1String("s")).toInt(&styled);
            QString v, inlineText, formula;
            bool hasV = false, hasInline = false, hasFormula = false;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement()) {
                    if (r.name() == QLatin1String("v")) {
                        v = r.readElementText(QXmlStreamReader::IncludeChildElements);
                        hasV = true;
                    } else if (r.name() == QLatin1String("is")) {
                        inlineText = readStringItem(r);
                        hasInline = true;
                    } else if (r.name() == QLatin1String("f")) {
                        formula = r.readElementText(QXmlStreamReader::IncludeChildElements);
                        hasFormula = true;
                    } else {
                        r.skipCurrentElement();
                    }
                } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                    break;
                }
            }
            sheet->cells.include(row, col);
            QVariant value =
                cellValue(type, styled ? style : -1, v, hasV, inlineText, hasInline, hasFormula ? &formula : nullptr, ctx);
            if (value.isValid())
                sheet->values.push_back(Cell{cellKey(row, col), std::move(value)});
        }
    }
    if (r.hasError())
        return false;
    // By position; of repeats the last one the file gave.
    std::stable_sort(sheet->values.begin(), sheet->values.end(),
                     [](const Cell &a, const Cell &b) { return a.key < b.key; });
    std::vector<Cell> &v = sheet->values;
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (out > 0 && v[out - 1].key == v[i].key)
            v[out - 1].value = std::move(v[i].value);
        else
            v[out++] = std::move(v[i]);
    }
    v.resize(out);
    return true;
}

// Whether the file is a zip archive at all: an Excel 97 workbook (an OLE
// compound file), a text file or anything else is no Office Open XML.
bool looksLikeZip(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

bool readFirstSheetOf(const Package &pkg, const QString &path, Sheet *sheet, SheetRefusal *why);

// The first sheet of the workbook at path, its cells by position.
bool readFirstSheet(const QString &path, Sheet *sheet, SheetRefusal *why) {
    *why = SheetRefusal::Unreadable;
    if (!QFileInfo(path).isFile())
        return false;
    const Package pkg(path);
    if (readFirstSheetOf(pkg, path, sheet, why))
        return true;
    if (pkg.tooLarge())
        *why = SheetRefusal::TooLarge;
    return false;
}

bool readFirstSheetOf(const Package &pkg, const QString &path, Sheet *sheet, SheetRefusal *why) {
    if (!pkg.isOk() || !pkg.contains(QStringLiteral("xl/workbook.xml"))) {
        // A zip archive that cannot be read is damaged; anything else
        // without a workbook part is no workbook.
        if (pkg.isOk() || !looksLikeZip(path))
            *why = SheetRefusal::NotWorkbook;
        return false;
    }

    // The workbook names its sheets in order; the first one is the table.
    const QByteArray workbook = pkg.part(QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        return false;
    QString firstSheetId;
    SheetContext ctx;
    {
        PartReader part(workbook);
        QXmlStreamReader &r = part.reader();
        while (!r.atEnd() && firstSheetId.isEmpty()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("workbookPr")) {
                const QStringRef d = r.attributes().value(QLatin1String("date1904"));
                ctx.date1904 = d == QLatin1String("1") || d == QLatin1String("true");
            } else if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                firstSheetId = relationshipId(r.attributes());
            }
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
    bool sharedRead = false;
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")) && !sharedRead) {
            sharedRead = true;
            const QString part = resolveTarget(QStringLiteral("xl"), rel.target);
            if (!part.isEmpty() && !readSharedStrings(pkg.part(part), &shared))
                return false;
        } else if (rel.type.endsWith(QLatin1String("/styles")) && ctx.dateStyles.isEmpty()) {
            const QString part = resolveTarget(QStringLiteral("xl"), rel.target);
            if (!part.isEmpty())
                ctx.dateStyles = readDateStyles(pkg.part(part));
        }
    }
    ctx.shared = &shared;

    const QByteArray sheetXml = pkg.part(sheetPart);
    if (sheetXml.isEmpty() || !readSheet(sheetXml, ctx, sheet, why))
        return false;
    if (!sheet->cells.isValid()) {
        *why = SheetRefusal::Empty;
        return false;
    }
    *why = SheetRefusal::None;
    return true;
}

} // namespace

bool readExcel(const QString &path, QList<QVariant> *rows) {
    return readExcel(path, rows, nullptr, nullptr);
}

bool readExcel(const QString &path, QList<QVariant> *rows, int *firstRow, int *firstColumn,
               SheetRefusal *whyRefused) {
    SheetRefusal own;
    SheetRefusal &why = whyRefused ? *whyRefused : own;
    why = SheetRefusal::Unreadable;
    if (!rows)
        return false;
    Sheet sheet;
    if (!readFirstSheet(path, &sheet, &why))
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
    const qint64 budget =
        qMin(MaxGridSlots, qMax(GridFloor, GridPerCell * qint64(sheet.values.size())));
    if (width * height > budget) {
        why = SheetRefusal::TooLarge;
        return false;
    }

    // The cells are in position order: each row's list is built once, its
    // empty slots shared.
    auto next = sheet.values.cbegin();
    const auto end = sheet.values.cend();
    const QVariant empty;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        QVariantList cells;
        cells.reserve(int(width));
        for (int col = range.firstCol; col <= range.lastCol; ++col) {
            if (next != end && next->key == cellKey(row, col)) {
                cells.append(next->value);
                ++next;
            } else {
                cells.append(empty);
            }
        }
        rows->append(QVariant(cells));
    }
    if (firstRow)
        *firstRow = range.firstRow;
    if (firstColumn)
        *firstColumn = range.firstCol;
    why = SheetRefusal::None;
    return true;
}

bool readExcelCells(const QString &path, QMap<QPair<int, int>, QVariant> *cells) {
    if (!cells)
        return false;
    Sheet sheet;
    SheetRefusal why;
    if (!readFirstSheet(path, &sheet, &why))
        return false;
    for (const Cell &c : sheet.values)
        cells->insert(qMakePair(int(c.key >> 32), int(c.key & 0xFFFFFFFFu)), c.value);
    return true;
}

bool isExcel97Workbook(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

QString sheetCellText(const QVariant &cell) {
    switch (cell.userType()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        if (d == 0)
            return QStringLiteral("0"); // also -0
        if (!std::isfinite(d))
            return cell.toString();
        // The shortest digits that read back as the same double, in plain
        // decimal notation.
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return cell.toString();
    }
}
