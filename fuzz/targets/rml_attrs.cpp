// The decoders of item attributes in XML label files: stream texts of paths
// and pictures, point lists, colours, coordinates and item kinds.
#include "fuzz_support.h"
#include "labeldoc/labelxml.h"

#include <QDomDocument>
#include <QDomElement>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Latin-1 turns each input byte into exactly one character, so no input is rejected or merged
    // before the decoders see it.
    const QString text = QString::fromLatin1(fuzzBytes(data, size));

    QPainterPath path;
    if (pathFromStreamText(text, path))
        FUZZ_CHECK(path.elementCount() <= MaxPathElements + 1);
    QImage image;
    const QSize limit(448, 1120);
    // Success with a null image is accepted; otherwise both sides must stay within the limit
    // passed in.
    if (imageFromStreamText(text, limit, image))
        FUZZ_CHECK(image.isNull() || (image.width() <= limit.width() && image.height() <= limit.height()));
    QPolygonF points;
    if (pointsFromText(text, points))
        FUZZ_CHECK(points.size() <= MaxPolygonPoints);
    colorFromRgbaText(text);

    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("Shape"));
    // The same text serves as kind and as coordinate, so most inputs are malformed for at least
    // one of them.
    e.setAttribute(QStringLiteral("type"), text);
    e.setAttribute(QStringLiteral("left"), text);
    shapeFromName(e);
    const double v = xmlCoordinate(e, QStringLiteral("left"));
    // Must hold for text that is no number too.
    FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= MaxItemCoordinate);
    xmlInt(e, QStringLiteral("left"));
    return 0;
}
