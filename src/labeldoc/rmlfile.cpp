#include "labeldoc/rmlfile.h"

#include "app/helpers.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/labelxml.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Decodes into a zeroed block of exactly size bytes (longer payloads are cut).
bool decodeInto(const QDomElement &e, const QString &attribute, int size, QByteArray &block) {
    QByteArray decoded;
    if (size < 0 || !decodeLabelBase64(e.attribute(attribute), size, decoded))
        return false;
    block = QByteArray(size, '\0');
    if (!decoded.isEmpty())
        std::memcpy(block.data(), decoded.constData(), size_t(decoded.size()));
    return true;
}

// The record of a "Component" element by the editor's rules: the size by
// version, the two fix-ups on the bytes taken, then the conversion.
bool editorRecord(const QDomElement &e, TLabel &record) {
    const int verType = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    int size = LabelRecord504Size;
    if (verType == RmlVerTypeTLabel)
        size = TLabel::Size;
    else if (verType == RmlVerTypeOld696)
        size = LabelRecord696Size;
    QByteArray bytes;
    if (!decodeInto(e, QStringLiteral("data"), size, bytes))
        return false;
    uchar *b = reinterpret_cast<uchar *>(bytes.data());
    if (b[0] <= 5)
        b[0] = FirstLabelKind;
    // Every layout keeps the barcode's record at offset 6.
    qToLittleEndian<qint16>(DefaultPartSize[PartBarCode].width, b + 6 + TPart::OffWidth);
    qToLittleEndian<qint16>(DefaultPartSize[PartBarCode].rows, b + 6 + TPart::OffRows);
    TLabel r;
    if (size == TLabel::Size)
        r = TLabel::fromBytes(b);
    else if (size == LabelRecord696Size)
        labelRecordFrom696(b, &r);
    else
        labelRecordFrom504(b, &r);
    record = r;
    return true;
}

// The manager's rules: the two known versions, kind raised, nothing else.
bool managerRecord(const QDomElement &e, TLabel &record) {
    const int verType = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    QByteArray bytes;
    if (verType == RmlVerTypeTLabel) {
        if (!decodeInto(e, QStringLiteral("data"), TLabel::Size, bytes))
            return false;
        record = TLabel::fromBytes(reinterpret_cast<const uchar *>(bytes.constData()));
    } else {
        if (!decodeInto(e, QStringLiteral("data"), LabelRecord696Size, bytes))
            return false;
        TLabel r;
        labelRecordFrom696(reinterpret_cast<const uchar *>(bytes.constData()), &r);
        r.Reserved1 = 0;
        record = r;
    }
    record.normaliseKind();
    return true;
}

// The label's dots, for clipping what an item paints.
struct LabelArea {
    double width = 0;
    double height = 0;
    double diagonal = 0;
    qint64 dots = 0;
};

LabelArea labelArea(int widthMm, int heightMm) {
    LabelArea a;
    a.width = qMax(0, widthMm) * 8.0;
    a.height = qMax(0, heightMm) * 8.0;
    a.diagonal = std::sqrt(a.width * a.width + a.height * a.height);
    a.dots = qint64(a.width) * qint64(a.height);
    return a;
}

// The dots of a box inside the label.
qint64 clippedArea(const LabelArea &label, QRectF box) {
    box = box.normalized().intersected(QRectF(0, 0, label.width, label.height));
    return box.isEmpty() ? 0 : qint64(std::ceil(box.width()) * std::ceil(box.height()));
}

// One segment stroked with the pen: the stroker works the whole pen over the
// segment's length, which counts no more than the label's diagonal.
double segmentWork(const LabelArea &label, const QPointF &a, const QPointF &b, double pen) {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    return (qMin(std::isfinite(length) ? length : label.diagonal, label.diagonal) + pen) * pen;
}

double outlineWork(const LabelArea &label, const QPolygonF &points, bool closed, double pen) {
    double work = 0;
    for (int i = 1; i < points.size(); ++i)
        work += segmentWork(label, points.at(i - 1), points.at(i), pen);
    if (closed && points.size() > 2)
        work += segmentWork(label, points.last(), points.first(), pen);
    return work;
}

// The work of a picture stream (a flag, then a PNG), from its header,
// without decoding the picture (rmlPictureWork); 0 for a picture the item reader
// does not take (null, unreadable, or larger than an item may hold).
qint64 streamPictureWork(const QString &text) {
    // Flag (4), PNG signature (8), IHDR length and name (8), width, height,
    // bit depth, colour type; decoded as the item reader decodes it (stray
    // characters skipped), so that no picture it takes goes uncounted.
    QByteArray head;
    if (!decodeLabelBase64(text, 30, head) || head.size() < 28)
        return 0;
    head.append(QByteArray(30 - head.size(), '\0')); // a header cut short counts the least
    const uchar *b = reinterpret_cast<const uchar *>(head.constData());
    if (qFromBigEndian<qint32>(b) == 0 || std::memcmp(b + 4, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(b + 16, "IHDR", 4) != 0)
        return 0;
    const quint32 w = qFromBigEndian<quint32>(b + 20);
    const quint32 h = qFromBigEndian<quint32>(b + 24);
    const QSize limit = QSize(MaxLabelDots, MaxLabelDots);
    if (w > quint32(limit.width()) || h > quint32(limit.height()))
        return 0;
    return rmlPictureWork(w, h, b[28], b[29]);
}

bool hasBrush(const QDomElement &e) {
    return xmlInt(e, QStringLiteral("brushStyle")) != Qt::NoBrush;
}

QRectF rectOf(const QDomElement &e) {
    return QRectF(xmlCoordinate(e, QStringLiteral("left")), xmlCoordinate(e, QStringLiteral("top")),
                  xmlCoordinate(e, QStringLiteral("width")), xmlCoordinate(e, QStringLiteral("height")));
}

QPolygonF boxOutline(const QRectF &r) {
    return QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

} // namespace

qint64 rmlPictureWork(qint64 width, qint64 height, int bitDepth, int colourType) {
    // A picture of 16 bits a channel is decoded into 64-bit (grey: 16-bit)
    // pixels and then converted, so both are held at once, and its decoding
    // is the slowest of all.
    qint64 perPixel = RmlPicturePixelWork;
    if (bitDepth == 16)
        perPixel += (colourType == 0 ? 2 : 8) + RmlPictureDeepDecodeWork;
    // Every kind takes some tens of nanoseconds a pixel to become a pixmap:
    // colour is slow to inflate, a palette or 1-bit picture slow to convert.
    perPixel += RmlPictureDecodeWork;
    return qMax<qint64>(0, width) * qMax<qint64>(0, height) * perPixel;
}

bool rmlInsertsPicture(const QSize &size) {
    if (size.width() <= 0 || size.height() <= 0 || size.width() > MaxLabelDots || size.height() > MaxLabelDots)
        return false;
    return RmlItemWork + rmlPictureWork(size.width(), size.height(), 8, 6) <= RmlMaxWork;
}

int largestInsertedPictureSide() {
    int lo = 0, hi = MaxLabelDots;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (rmlInsertsPicture(QSize(mid, mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

qint64 rmlWorkBound(int widthMm, int heightMm) {
    return qMax<qint64>(RmlMaxWork, RmlMaxWorkPerLabelDots * labelArea(widthMm, heightMm).dots);
}

qint64 rmlItemWork(const QDomElement &e, int widthMm, int heightMm) {
    const LabelArea label = labelArea(widthMm, heightMm);
    const double pen = qBound(1.0, xmlCoordinate(e, QStringLiteral("penWidth")), 1024.0);
    const QString tag = e.tagName();
    double work = RmlItemWork;
    if (tag == QLatin1String("Pixmap")) {
        work += double(streamPictureWork(e.attribute(QStringLiteral("pixmap"))));
        return qint64(work);
    }
    if (tag == QLatin1String("Text")) {
        const QRectF box = rectOf(e);
        work += clippedArea(label, box);
        const qint64 size = qBound(0, xmlInt(e, QStringLiteral("fontSize")), 4096);
        work += double(e.attribute(QStringLiteral("text")).size()) *
                double(RmlGlyphWork + qMin(label.dots, size * size));
        return qint64(work);
    }
    switch (shapeFromName(e)) {
    case Path:
    case Eraser: {
        QPainterPath path;
        if (!pathFromStreamText(e.attribute(QStringLiteral("PainterPath")), path))
            break;
        work += double(RmlPathElementWork) * path.elementCount();
        for (int i = 1; i < path.elementCount(); ++i)
            work += segmentWork(label, path.elementAt(i - 1), path.elementAt(i), pen);
        if (hasBrush(e))
            work += clippedArea(label, path.controlPointRect());
        break;
    }
    case Polygon: {
        QPolygonF points;
        if (!pointsFromText(e.attribute(QStringLiteral("points")), points))
            break;
        work += outlineWork(label, points, true, pen);
        if (hasBrush(e))
            work += clippedArea(label, points.boundingRect());
        break;
    }
    case Line:
    case Arrows: {
        const QPointF a(xmlCoordinate(e, QStringLiteral("startX")), xmlCoordinate(e, QStringLiteral("startY")));
        const QPointF b(xmlCoordinate(e, QStringLiteral("endX")), xmlCoordinate(e, QStringLiteral("endY")));
        // An arrow's head is two more strokes, none longer than the shaft.
        work += segmentWork(label, a, b, pen) * (shapeFromName(e) == Arrows ? 3 : 1);
        break;
    }
    case SelectBlock:
        work += double(streamPictureWork(e.attribute(QStringLiteral("image"))));
        Q_FALLTHROUGH();
    default: {
        const QRectF box = rectOf(e);
        work += clippedArea(label, box) + outlineWork(label, boxOutline(box), true, pen);
        break;
    }
    }
    return qint64(qMin(work, 4e18));
}

RmlMarkup rmlScanMarkup(const QByteArray &data) {
    const char *p = data.constData();
    const char *const end = p + data.size();
    // UTF-8 or an encoding that keeps ASCII where the markup is: a file in
    // UTF-16 or UTF-32 (a byte-order mark, or NULs among its first bytes)
    // would hide its markup from this scan, and the writer makes none.
    if (data.size() >= 2 &&
        ((uchar(p[0]) == 0xFE && uchar(p[1]) == 0xFF) || (uchar(p[0]) == 0xFF && uchar(p[1]) == 0xFE)))
        return RmlMarkup::Foreign;
    if (std::memchr(p, 0, size_t(qMin(4, data.size()))))
        return RmlMarkup::Foreign;
    auto startsWith = [&](const char *at, const char *text) {
        const size_t n = std::strlen(text);
        return size_t(end - at) >= n && std::memcmp(at, text, n) == 0;
    };
    auto skipPast = [&](const char *at, const char *text) {
        const int found = data.indexOf(text, int(at - data.constData()));
        return found < 0 ? end : data.constData() + found + int(std::strlen(text));
    };
    // At '&': a character reference or one of the five.
    auto knownReference = [&](const char *amp) {
        static const char *const predefined[] = {"#", "lt;", "gt;", "amp;", "quot;", "apos;"};
        for (const char *name : predefined)
            if (startsWith(amp + 1, name))
                return true;
        return false;
    };
    while (p < end) {
        const char c = *p;
        if (c == '&') {
            if (!knownReference(p))
                return RmlMarkup::Foreign;
            ++p;
        } else if (c != '<') {
            ++p;
        } else if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (startsWith(p, "<!")) {
            return RmlMarkup::Foreign; // a document type, and what only its subset holds
        } else if (startsWith(p, "<?")) {
            p = skipPast(p + 2, "?>");
        } else {
            // A tag, to its '>' outside quoted values: each '=' there is an
            // attribute, and the values' references are checked as above.
            int attributes = 0;
            char quote = 0;
            for (++p; p < end; ++p) {
                const char t = *p;
                if (quote) {
                    if (t == quote)
                        quote = 0;
                    else if (t == '&' && !knownReference(p))
                        return RmlMarkup::Foreign;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '=') {
                    if (++attributes > RmlMaxAttributesPerElement)
                        return RmlMarkup::TooManyAttributes;
                } else if (t == '>') {
                    ++p;
                    break;
                }
            }
        }
    }
    return RmlMarkup::Plain;
}

namespace {

// Which element a reader takes, by its parent's name: the labels, the
// components and, for the editor, the free items. Nothing else is read, so
// nothing else is kept.
bool takenByReader(const QString &parent, const QStringRef &tag, int depth, bool items) {
    switch (depth) {
    case 1:
        return true;
    case 2:
        return parent == QLatin1String("Labels") && tag == QLatin1String("Label");
    case 3:
        return tag == QLatin1String("Components") || (items && tag == QLatin1String("Background"));
    case 4:
        if (parent == QLatin1String("Background"))
            return tag == QLatin1String("Text") || tag == QLatin1String("Shape") || tag == QLatin1String("Pixmap");
        return tag == QLatin1String("Component") || tag == QLatin1String("QRData") || tag == QLatin1String("BaseMap");
    default:
        return false;
    }
}

// The names of elements and attributes repeat from item to item: each is
// made once and shared by every node that carries it. A file of ever new
// names gets a string each past the first few.
class NameCache {
public:
    QString take(const QStringRef &name) {
        // Looked for from the one after the last found: items name their
        // attributes in the same order.
        const int count = m_names.size();
        for (int k = 0, at = m_next; k < count; ++k, ++at) {
            if (at == count)
                at = 0;
            if (name == m_names.at(at)) {
                m_next = at + 1 == count ? 0 : at + 1;
                return m_names.at(at);
            }
        }
        const QString made = name.toString();
        if (count < 64)
            m_names.append(made);
        return made;
    }

private:
    QVector<QString> m_names;
    int m_next = 0;
};

// One streaming pass: depth, elements and nodes within their caps (a
// document parser recurses per level and builds a node for each), and a
// document of only the elements a reader takes. Whatever else a file holds
// costs a token each and is gone.
RmlStatus readKeptElements(const QByteArray &data, bool items, QDomDocument &doc) {
    // Through a device: handed the bytes, the reader would decode them all
    // before its first token.
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    qint64 elements = 0, nodes = 0, characters = 0;
    // The kept element of each open level; null from the first one not kept.
    QVector<QDomElement> open;
    open.reserve(RmlMaxDepth + 1);
    NameCache names;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > RmlMaxDepth || ++elements > RmlMaxElements)
                return RmlStatus::TooLarge;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.size() > RmlMaxAttributesPerElement)
                return RmlStatus::Refused;
            nodes += 1 + attributes.size();
            const QDomElement parent = open.isEmpty() ? QDomElement() : open.last();
            QDomElement kept;
            if ((depth == 1 || !parent.isNull()) && takenByReader(parent.tagName(), xml.name(), depth, items)) {
                kept = doc.createElement(names.take(xml.name()));
                for (const QXmlStreamAttribute &a : attributes)
                    kept.setAttribute(names.take(a.qualifiedName()), a.value().toString());
                if (depth == 1)
                    doc.appendChild(kept);
                else
                    open.last().appendChild(kept);
            }
            open.append(kept);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace()) {
                ++nodes;
                characters += xml.text().size();
                if (characters > RmlMaxCharacterData)
                    return RmlStatus::Refused;
            }
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // The scan before should have stopped these already.
            return RmlStatus::Refused;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            ++nodes;
            break;
        default:
            break;
        }
        if (nodes > RmlMaxNodes)
            return RmlStatus::TooLarge;
    }
    return xml.hasError() ? RmlStatus::NotXml : RmlStatus::Ok;
}

bool knownToManager(const QDomElement &e) {
    const int v = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    return v == RmlVerTypeTLabel || v == RmlVerTypeOld696;
}

} // namespace

RmlStatus readRmlLabelData(const QByteArray &data, const RmlReadOptions &options, RmlLabelFile &out) {
    if (data.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    if (rmlScanMarkup(data) != RmlMarkup::Plain)
        return RmlStatus::Refused;
    QDomDocument doc;
    const RmlStatus shape = readKeptElements(data, options.editorRules, doc);
    if (shape != RmlStatus::Ok)
        return shape;

    RmlLabelFile file;
    QDomElement label, component, qr, baseMap;
    qint64 work = 0;
    const QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("Labels")) {
        for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement candidate = n.toElement();
            if (candidate.tagName() != QLatin1String("Label"))
                continue;
            // Sizes are checked for every label but storage is made only for
            // the last one, which is the one kept.
            const int w = candidate.attribute(QStringLiteral("LabelWidth")).toInt();
            const int h = candidate.attribute(QStringLiteral("LabelHeight")).toInt();
            if (w < 0 || h < 0 || w > RmlMaxLabelWidthMm || h > RmlMaxLabelHeightMm)
                return RmlStatus::Refused;
            // The manager sends what it reads: a label needs a size.
            if (!options.editorRules && (w == 0 || h == 0))
                return RmlStatus::Refused;
            label = candidate;
            baseMap = QDomElement();
            for (QDomNode c = candidate.firstChild(); !c.isNull(); c = c.nextSibling()) {
                const QDomElement part = c.toElement();
                // Only the editor paints the free items: the manager neither
                // keeps nor counts them.
                if (part.tagName() == QLatin1String("Background") && options.editorRules) {
                    for (QDomNode i = part.firstChild(); !i.isNull(); i = i.nextSibling()) {
                        const QDomElement item = i.toElement();
                        const QString tag = item.tagName();
                        if (tag == QLatin1String("Text") || tag == QLatin1String("Shape") ||
                            tag == QLatin1String("Pixmap")) {
                            if (file.items.size() >= RmlMaxItems)
                                return RmlStatus::Refused;
                            // Bounded by the work of painting, not only by the count.
                            work += rmlItemWork(item, w, h);
                            if (work > rmlWorkBound(w, h))
                                return RmlStatus::Refused;
                            file.items.append(item);
                        }
                    }
                } else if (part.tagName() == QLatin1String("Components")) {
                    for (QDomNode i = part.firstChild(); !i.isNull(); i = i.nextSibling()) {
                        const QDomElement e = i.toElement();
                        const QString tag = e.tagName();
                        if (tag == QLatin1String("Component")) {
                            if (options.editorRules || knownToManager(e))
                                component = e;
                        } else if (tag == QLatin1String("QRData")) {
                            qr = e;
                        } else if (tag == QLatin1String("BaseMap")) {
                            baseMap = e;
                        }
                    }
                }
            }
        }
    }

    if (!label.isNull()) {
        file.hasLabel = true;
        file.widthMm = label.attribute(QStringLiteral("LabelWidth")).toInt();
        file.heightMm = label.attribute(QStringLiteral("LabelHeight")).toInt();
        const int bytes = 8 * file.widthMm * file.heightMm;
        if (options.editorRules) {
            if (!decodeInto(label, QStringLiteral("backgroundPic"), bytes, file.backgroundPic))
                return RmlStatus::Refused;
        }
        if (baseMap.isNull())
            file.baseMap = QByteArray(bytes, '\0');
        else if (!decodeInto(baseMap, QStringLiteral("data"), bytes, file.baseMap))
            return RmlStatus::Refused;
    }
    if (!component.isNull()) {
        const bool ok = options.editorRules ? editorRecord(component, file.record) : managerRecord(component, file.record);
        if (!ok)
            return RmlStatus::Refused;
        file.hasComponent = true;
    }
    if (!qr.isNull()) {
        if (!decodeInto(qr, QStringLiteral("data"), QrBlockSize, file.qrBlock))
            return RmlStatus::Refused;
        file.hasQr = true;
    }
    file.document = doc;
    out = file;
    return RmlStatus::Ok;
}

RmlStatus readRmlLabel(QIODevice &dev, const RmlReadOptions &options, RmlLabelFile &out) {
    if (!dev.isOpen() && !dev.open(QIODevice::ReadOnly))
        return RmlStatus::OpenFailed;
    if (dev.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    dev.seek(0);
    // readAll: read(max) would reserve the whole cap for every file.
    const QByteArray data = dev.readAll();
    if (data.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    return readRmlLabelData(data, options, out);
}

void writeXmlElement(QXmlStreamWriter &writer, const QDomElement &element) {
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attrs = element.attributes();
    QStringList names;
    for (int i = 0; i < attrs.count(); ++i)
        names << attrs.item(i).nodeName();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a < b; });
    for (const QString &name : names)
        writer.writeAttribute(name, element.attribute(name));
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            writeXmlElement(writer, n.toElement());
        else if (n.isText() || n.isCDATASection())
            writer.writeCharacters(n.toCharacterData().data());
    }
    writer.writeEndElement();
}

int writeRmlFile(const QString &path, const QDomDocument &doc) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(2);
        writer.writeStartDocument();
        writeXmlElement(writer, doc.documentElement());
        writer.writeEndDocument();
        if (writer.hasError())
            return RmlWriteFailed;
    }
    // A label the editor could not open again is not written: the reader's
    // own bounds decide.
    RmlLabelFile back;
    if (readRmlLabelData(bytes, RmlReadOptions(), back) != RmlStatus::Ok)
        return RmlWouldBeRefused;
    back = RmlLabelFile();
    // Whole or not at all: a failed save leaves the old label as it was.
    return replaceFileContents(path, bytes) ? 0 : RmlWriteFailed;
}
