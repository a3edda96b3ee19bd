/*
 * Converts the parts of a label item to and from the text kept in XML attributes: shape names,
 * colours, numbers, point lists, paths and pictures. Paths and pictures are Base64 of a
 * QDataStream, and their readers share decodePayload, which limits the size. The readers that
 * return bool build their result aside and set the output only on success, so a refused text
 * leaves the caller's value alone. The others have no failure result and fall back to a default
 * such as 0, Cursor or an invalid colour.
 */
#include "labeldoc/labelxml.h"

#include "app/picturereader.h"
#include "labeldoc/labelformat.h"

#include <QBuffer>
#include <QDataStream>
#include <QDomElement>
#include <QStringList>

#include <cmath>

namespace {

// Indexed by SHAPE value in both directions, so the order must follow the enum, and a new shape
// needs its name at the matching place.
const char *const kShapeNames[] = {"Rect",  "RectFill",  "Polygon", "Path",      "Ellipse",        "EllipseFill",
                                   "Line",  "RoundedRect", "RoundedRectFill", "Arrows", "Text", "Pixmap",
                                   "Barcode", "Component", "Eraser", "Cursor", "SelectBlock", "Delete"};

bool decodePayload(const QString &text, QByteArray &bytes) {
    // Base64 of the cap is at most 4/3 of it (plus padding and stray characters).
    if (text.size() > MaxItemPayloadBytes / 3 * 4 + 1024)
        return false;
    // The cap is passed on as well because the 1024 spare characters allowed above could decode to
    // 768 bytes more than it.
    return decodeLabelBase64(text, MaxItemPayloadBytes, bytes);
}

double clampCoordinate(double v) {
    // Tested before qBound because NaN fails every comparison and cannot be put in a range.
    // Infinities also become 0, not the nearest limit.
    if (!std::isfinite(v))
        return 0;
    return qBound(-double(MaxItemCoordinate), v, double(MaxItemCoordinate));
}

} // namespace

QString shapeName(int shape) {
    if (shape < 0 || shape > Delete)
        return QStringLiteral("Undefine");
    return QString::fromLatin1(kShapeNames[shape]);
}

SHAPE shapeFromName(const QDomElement &element) {
    // Component, Cursor and Delete are not in this list, so a file that names one of them reads as
    // Cursor, just like an unknown or missing type. The comparison is case-sensitive.
    static const SHAPE known[] = {Rect,        RectFill,        Polygon, Path, Ellipse, EllipseFill, Line, RoundedRect,
                                  RoundedRectFill, Arrows, Text, Pixmap, Barcode, Eraser, SelectBlock};
    const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("Undefine"));
    for (SHAPE s : known)
        if (type == QLatin1String(kShapeNames[s]))
            return s;
    return Cursor;
}

QString colorToRgbaText(const QColor &c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor colorFromRgbaText(const QString &text) {
    // An empty text gives an invalid QColor, which callers can tell from black.
    if (text.isEmpty())
        return QColor();
    int open = text.indexOf(QLatin1Char('('));
    // Whatever stands before the bracket is ignored, and the brackets may be absent:
    // "rgba(255,0,0,128)" and "255,0,0,128" give the same colour.
    const int from = open < 0 ? 0 : open + 1;
    int close = text.indexOf(QLatin1Char(')'), from);
    const QString inner = text.mid(from, close < 0 ? -1 : close - from);
    const QStringList parts = inner.split(QLatin1Char(','));
    // Missing or unreadable parts stay 0, so "rgba(10,20,30)" is fully transparent. Values out of
    // range are pulled in: 300 becomes 255.
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = qBound(0, parts.at(i).trimmed().toInt(), 255);
    return QColor(v[0], v[1], v[2], v[3]);
}

double xmlCoordinate(const QDomElement &e, const QString &name) {
    bool ok = false;
    const double v = e.attribute(name).trimmed().toDouble(&ok);
    return ok ? clampCoordinate(v) : 0.0;
}

int xmlInt(const QDomElement &e, const QString &name) {
    // toInt gives 0 for a missing attribute, for text that is not a number and for one that does
    // not fit an int.
    return e.attribute(name).toInt(nullptr, 10);
}

QString pathToStreamText(const QPainterPath &path) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Qt writes the element count, the elements, a start index and the fill rule;
    // pathFromStreamText reads that layout by hand and must stay in step with it.
    out << path;
    return QString::fromLatin1(bytes.toBase64());
}

QString imageToStreamText(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    QDataStream out(&buffer);
    // Qt writes a 4-byte flag and then a PNG. A null image is the flag 0 alone, which
    // imageFromStreamText reads back as a null image.
    out << image;
    return bytes.isNull() ? QString() : QString::fromLatin1(bytes.toBase64());
}

bool pathFromStreamText(const QString &text, QPainterPath &path) {
    QByteArray bytes;
    if (!decodePayload(text, bytes))
        return false;
    // Qt's own reader trusts the element count and loops over it even past
    // the end of the data; read the same layout with the count checked.
    QDataStream in(bytes);
    qint32 count = 0;
    in >> count;
    // The count is limited before it is used in the size test, which is done in 64 bits: 3
    // elements need at least 4 + 60 + 8 = 72 bytes.
    if (in.status() != QDataStream::Ok || count < 0 || count > MaxPathElements)
        return false;
    // type (4) + x (8) + y (8) per element, then the start index and the fill rule.
    if (qint64(bytes.size()) < 4 + qint64(count) * 20 + 8)
        return false;
    QPainterPath result;
    // A curve comes as three elements: one CurveToElement, then two CurveToDataElement. The two
    // control points wait here until the end point arrives, so pendingCount goes 0, 1, 2 and back
    // to 0; any other element in between refuses the path.
    QPointF pending[2];
    int pendingCount = 0;
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        double x = 0, y = 0;
        in >> type >> x >> y;
        // A coordinate that is not finite refuses the whole path, while one that is merely too
        // large is clamped.
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        const QPointF p(clampCoordinate(x), clampCoordinate(y));
        switch (type) {
        case QPainterPath::MoveToElement:
            if (pendingCount)
                return false;
            result.moveTo(p);
            break;
        case QPainterPath::LineToElement:
            if (pendingCount)
                return false;
            result.lineTo(p);
            break;
        case QPainterPath::CurveToElement:
            if (pendingCount)
                return false;
            pending[pendingCount++] = p;
            break;
        case QPainterPath::CurveToDataElement:
            if (pendingCount == 0)
                return false;
            if (pendingCount == 1) {
                pending[pendingCount++] = p;
            } else {
                result.cubicTo(pending[0], pending[1], p);
                pendingCount = 0;
            }
            break;
        default:
            return false;
        }
    }
    // The elements ended in the middle of a curve.
    if (pendingCount)
        return false;
    // The start index is read only to get to the fill rule behind it.
    qint32 start = 0, fill = 0;
    in >> start >> fill;
    if (in.status() != QDataStream::Ok)
        return false;
    // Any number other than WindingFill becomes OddEvenFill, so no value outside the enum reaches
    // the path.
    result.setFillRule(fill == Qt::WindingFill ? Qt::WindingFill : Qt::OddEvenFill);
    path = result;
    return true;
}

bool imageFromStreamText(const QString &text, const QSize &maxSize, QImage &image) {
    QByteArray bytes;
    if (!decodePayload(text, bytes))
        return false;
    if (bytes.size() < 4)
        return false;
    QDataStream in(bytes);
    qint32 flag = 0;
    in >> flag;
    // Flag 0 is a stored null image and counts as success, so callers must check for a null image
    // as well as the return value.
    if (flag == 0) {
        image = QImage();
        return true;
    }
    // The header gives the size: a picture larger than allowed is refused
    // before its pixels are allocated (and only the chunks that make the
    // pixels are decoded at all).
    QImage decoded;
    const auto fits = [&maxSize](const QSize &size) {
        // Each side is limited by itself: with a limit of 100 x 50, a picture of 60 x 80 is
        // refused although it has fewer pixels.
        return size.width() <= maxSize.width() && size.height() <= maxSize.height();
    };
    // The PNG after the flag, read in place (not copied: it may be megabytes).
    const QByteArray png = QByteArray::fromRawData(bytes.constData() + 4, bytes.size() - 4);
    if (readPicture(png, "png", fits, &decoded) != PictureRead::Ok)
        return false;
    image = decoded;
    return true;
}

QString pointsToText(const QPolygonF &points) {
    QStringList parts;
    parts.reserve(points.size());
    for (const QPointF &p : points)
        parts << QString::number(p.x()) + QLatin1Char(',') + QString::number(p.y());
    return parts.join(QLatin1Char(' '));
}

bool pointsFromText(const QString &text, QPolygonF &points) {
    // Repeated spaces are skipped, and an empty text succeeds with an empty polygon.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() > MaxPolygonPoints)
        return false;
    QPolygonF result;
    result.reserve(parts.size());
    for (const QString &part : parts) {
        // Split at the first comma only: in "1,2,3" the y text is "2,3", which is not a number,
        // and one bad pair refuses the whole list.
        const int comma = part.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        bool okX = false, okY = false;
        const double x = part.leftRef(comma).toDouble(&okX);
        const double y = part.midRef(comma + 1).toDouble(&okY);
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
            return false;
        result << QPointF(clampCoordinate(x), clampCoordinate(y));
    }
    points = result;
    return true;
}
