#pragma once

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QPainterPath>
#include <QPolygonF>
#include <QSize>
#include <QString>

class QDomElement;

// Drawing tools of the label editor and kinds of the items they draw.
enum SHAPE : int {
    Rect = 0,
    RectFill = 1,
    Polygon = 2,
    Path = 3,
    Ellipse = 4,
    EllipseFill = 5,
    Line = 6,
    RoundedRect = 7,
    RoundedRectFill = 8,
    Arrows = 9,
    Text = 10,
    Pixmap = 11,
    Barcode = 12,
    Component = 13,
    Eraser = 14,
    Cursor = 15,
    SelectBlock = 16,
    Delete = 17
};
Q_DECLARE_METATYPE(SHAPE)

// The name a tool is written under in label files; "Undefine" outside 0..17.
QString shapeName(int shape);
// The "type" attribute of an item element; every name the reader does not
// create an item from (also "Component", "Cursor", "Delete") gives Cursor.
SHAPE shapeFromName(const QDomElement &element);

// "rgba(r,g,b,a)"; the reader takes the part inside the brackets, missing or
// non-numeric sections as 0, and an empty text as an invalid colour.
QString colorToRgbaText(const QColor &color);
QColor colorFromRgbaText(const QString &text);

// Limits on what an item element may carry. Coordinates beyond this many
// dots from the origin are clamped; payloads (Base64 decoded) beyond the
// byte cap and paths with more elements are refused. The payload cap is what
// a label file can carry at all (its size cap in Base64), so that a picture
// the editor saved is never dropped on reopening.
enum : int {
    MaxItemCoordinate = 65536,
    MaxItemPayloadBytes = 96 * 1024 * 1024,
    MaxPathElements = 200000,
    MaxPolygonPoints = 20000
};

// A coordinate or size attribute: decimal, fractions kept; missing, not a
// number or not finite reads 0; clamped to +-MaxItemCoordinate.
double xmlCoordinate(const QDomElement &element, const QString &name);
// A decimal integer attribute; missing or not an integer reads 0.
int xmlInt(const QDomElement &element, const QString &name);

// Stream texts: Base64 of QDataStream data (default version, big-endian).
QString pathToStreamText(const QPainterPath &path);
QString imageToStreamText(const QImage &image);
// A path; false (path untouched) for a text that is no complete path stream
// or holds more than MaxPathElements elements or non-finite coordinates.
bool pathFromStreamText(const QString &text, QPainterPath &path);
// A picture no larger than maxSize (each side); a null-picture stream gives a
// null image and true; false (image untouched) for anything unreadable or too large.
bool imageFromStreamText(const QString &text, const QSize &maxSize, QImage &image);

// Point lists of polygons and arrows: "x,y x,y ..."; false for a text that
// is not such a list or holds more than MaxPolygonPoints points.
QString pointsToText(const QPolygonF &points);
bool pointsFromText(const QString &text, QPolygonF &points);
