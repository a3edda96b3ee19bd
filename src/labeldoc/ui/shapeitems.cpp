/*
 * Keeps the geometry of the drawn shapes, paints it and carries it to and from XML. Painting goes
 * through the base item first and then draws the shape itself; the XML methods likewise let the
 * base item handle the common attributes before they add or read their own. Geometry is held in
 * item coordinates. Writing maps it to the scene, so a shape that was moved is stored where it is
 * seen, while reading takes the stored numbers directly as item coordinates. Polygons and arrows
 * build their outline on demand from the start and end points kept in the base item.
 */
#include "labeldoc/ui/shapeitems.h"

#include "labeldoc/ui/itemsupport.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QPainter>

#include <cmath>

// --- rectangles, ellipses, rounded rectangles ----------------------------------

YxRectGraphicsItem::YxRectGraphicsItem(const QRectF &rect, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent), m_rect(rect) {}

void YxRectGraphicsItem::setRect(const QRectF &r) {
    // Has to come before m_rect changes: boundingRect() is derived from it, and Qt needs the old
    // box to repaint the area the shape leaves.
    prepareGeometryChange();
    m_rect = r;
}

QRectF YxRectGraphicsItem::boundingRect() const {
    // The box is 8 units larger than the shape to the right and below, with the same corner: a 100
    // x 50 rectangle at (10, 10) reports 108 x 58 at (10, 10).
    return QRectF(m_rect.x(), m_rect.y(), m_rect.width() + 8, m_rect.height() + 8);
}

void YxRectGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawRect(m_rect);
}

void YxRectGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    setRect(rectFromAttributes(e));
}

// The corner is mapped to the scene and the size is written in item units. A null element from the
// base is handed back untouched, and the rounded rectangle's writer tests for it in the same way.
QDomElement YxRectGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (!e.isNull())
        setRectAttributes(e, mapToScene(m_rect.topLeft()), m_rect.size());
    return e;
}

void YxEllipseGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawEllipse(m_rect);
}

void YxRoundedRectGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    // AbsoluteSize makes the radius a length in item units; the other mode would read it as a
    // percentage of the half sides.
    painter->drawRoundedRect(m_rect, m_radius, m_radius, Qt::AbsoluteSize);
}

void YxRoundedRectGraphicsItem::readFromXml(const QDomElement &e) {
    YxRectGraphicsItem::readFromXml(e);
    // The stored radius is forced into 0..MaxItemCoordinate, so a file with -5 gives square
    // corners.
    m_radius = qBound(0, xmlInt(e, QStringLiteral("radius")), int(MaxItemCoordinate));
}

QDomElement YxRoundedRectGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxRectGraphicsItem::writeToXml(doc);
    if (!e.isNull())
        e.setAttribute(QStringLiteral("radius"), m_radius);
    return e;
}

// --- line -----------------------------------------------------------------------

YxLineGraphicsItem::YxLineGraphicsItem(const QLineF &, QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {}

void YxLineGraphicsItem::setLine(const QLineF &l) {
    prepareGeometryChange();
    m_line = l;
}

// The box starts at the smaller x and y, so a line drawn leftwards or upwards still has a positive
// size. From (30, 10) to (10, 40) with pen width 1 it is 29 x 39 at (10, 10): 20 + 8 + 1 by 30 + 8
// + 1. Outside a label scene the pen counts as 1 wide.
QRectF YxLineGraphicsItem::boundingRect() const {
    const YxGraphicsScene *s = labelScene(this);
    const double pw = s ? s->penWidth() : 1;
    return QRectF(qMin(m_line.x1(), m_line.x2()), qMin(m_line.y1(), m_line.y2()),
                  std::fabs(m_line.x2() - m_line.x1()) + 8 + pw, std::fabs(m_line.y2() - m_line.y1()) + 8 + pw);
}

void YxLineGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    // Both ends at the origin is the state before a line has been set. Drawn with a round or
    // square cap, it would leave a dot there.
    if (m_line.x1() == 0 && m_line.y1() == 0 && m_line.x2() == 0 && m_line.y2() == 0)
        return;
    painter->drawLine(m_line);
}

void YxLineGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    setLine(QLineF(xmlCoordinate(e, QStringLiteral("startX")), xmlCoordinate(e, QStringLiteral("startY")),
                   xmlCoordinate(e, QStringLiteral("endX")), xmlCoordinate(e, QStringLiteral("endY"))));
}

QDomElement YxLineGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    // The two ends are mapped separately, so the item's position and scale are already contained
    // in the stored points.
    const QPointF a = mapToScene(m_line.p1());
    const QPointF b = mapToScene(m_line.p2());
    e.setAttribute(QStringLiteral("startX"), a.x());
    e.setAttribute(QStringLiteral("startY"), a.y());
    e.setAttribute(QStringLiteral("endX"), b.x());
    e.setAttribute(QStringLiteral("endY"), b.y());
    return e;
}

// --- path -----------------------------------------------------------------------

YxPathGraphicsItem::YxPathGraphicsItem(const QPainterPath &path, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent), m_path(path) {}

void YxPathGraphicsItem::setPath(const QPainterPath &p) {
    prepareGeometryChange();
    m_path = p;
}

// Opens the stroke. It has to precede pathLineTo(), because a QPainterPath without a starting
// point begins its first segment at the origin.
void YxPathGraphicsItem::movePathTo(const QPointF &p) {
    prepareGeometryChange();
    m_path.moveTo(p);
}

void YxPathGraphicsItem::pathLineTo(const QPointF &p) {
    prepareGeometryChange();
    m_path.lineTo(p);
}

QRectF YxPathGraphicsItem::boundingRect() const {
    // The rectangle of the control points is cheaper to get than the exact bounds and encloses
    // them; for straight segments the two are equal.
    return m_path.controlPointRect();
}

void YxPathGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawPath(m_path);
}

// Compares the squared diagonal of the box in whole units with 24, so a stroke needs a diagonal of
// about 5: 3 x 4 gives 25 and passes, while 4.9 x 2 is cut to 4 x 2, gives 20 and fails. The scene
// discards a new stroke that fails when the button is released.
bool YxPathGraphicsItem::isBigEnough() const {
    const QRectF r = m_path.controlPointRect();
    const int w = int(r.width());
    const int h = int(r.height());
    return w * w + h * h > 24;
}

void YxPathGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    // Parsed into a local path first. Text that can't be read empties the item instead of leaving
    // its former path.
    QPainterPath p;
    if (pathFromStreamText(e.attribute(QStringLiteral("PainterPath")), p))
        setPath(p);
    else
        setPath(QPainterPath());
}

QDomElement YxPathGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (!e.isNull())
        e.setAttribute(QStringLiteral("PainterPath"), pathToStreamText(mapToScene(m_path)));
    return e;
}

// --- polygon --------------------------------------------------------------------

YxPolygonGraphicsitem::YxPolygonGraphicsitem(QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {}

void YxPolygonGraphicsitem::addPoint(const QPointF &p) {
    prepareGeometryChange();
    m_points.append(p);
}

// m_points holds the inner points alone. The last corner is m_end of the base item, so the open
// edge can follow the mouse without m_points being touched.
QPolygonF YxPolygonGraphicsitem::outline() const {
    QPolygonF poly;
    poly << m_start;
    for (const QPointF &p : m_points)
        poly << p;
    poly << m_end;
    return poly;
}

QRectF YxPolygonGraphicsitem::boundingRect() const {
    return outline().boundingRect();
}

void YxPolygonGraphicsitem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    // drawPolygon() joins the last point to the first, so the outline needn't repeat its start.
    painter->drawPolygon(outline());
}

void YxPolygonGraphicsitem::readFromXml(const QDomElement &e) {
    QPolygonF pts;
    // Tested before the base item reads anything, so an element whose points are missing,
    // unreadable or fewer than two leaves the item wholly unchanged.
    if (!e.hasAttribute(QStringLiteral("points")) || !pointsFromText(e.attribute(QStringLiteral("points")), pts) ||
        pts.size() < 2)
        return;
    YxMovableGraphicsItem::readFromXml(e);
    prepareGeometryChange();
    m_start = pts.first();
    m_end = pts.last();
    m_points.clear();
    // The first and last points are already in m_start and m_end. Of five points, 1 to 3 land in
    // m_points; of two, none do.
    for (int i = 1; i + 1 < pts.size(); ++i)
        m_points.append(pts.at(i));
}

QDomElement YxPolygonGraphicsitem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (!e.isNull())
        e.setAttribute(QStringLiteral("points"), pointsToText(mapToScene(outline())));
    return e;
}

// --- arrow ----------------------------------------------------------------------

YxArrowsGraphicsItem::YxArrowsGraphicsItem(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent) {
    // These are members of the base class, so they can't be set in the initializer list.
    m_start = start;
    m_end = end;
}

// Builds a closed outline that widens from a point at the start to a shaft half as wide as the
// head, then ends in an equilateral head with its tip at the end. From (0, 0) to (100, 0) with
// size 16 the head is 13.86 long, so its base lies at x = 86.14; the shaft meets it at y = -4 and
// 4, and the head spans y = -8 to 8.
QPainterPath YxArrowsGraphicsItem::arrowPath() const {
    const double a = m_arrowSize;
    const double h = a * std::sqrt(3.0) / 2.0;
    const QPointF S = m_start, E = m_end;
    QPointF dir = S - E;
    const double len = std::hypot(dir.x(), dir.y());
    QPointF B;
    QPointF perp;
    // Start and end coincide, so there is no direction to divide by the length. The head is then
    // drawn pointing down, its base h above the tip.
    if (len == 0) {
        B = QPointF(E.x(), E.y() - h);
        perp = QPointF(1, 0);
    } else {
        dir /= len;
        B = E + dir * h;
        perp = QPointF(-dir.y(), dir.x());
    }
    // Sorts two points by x, then by y. Both pairs below lie on the same perpendicular, so the
    // same side comes first in each and the outline doesn't cross itself.
    auto ordered = [](QPointF p, QPointF q) {
        if (p.x() < q.x() || (p.x() == q.x() && p.y() <= q.y()))
            return qMakePair(p, q);
        return qMakePair(q, p);
    };
    const auto narrow = ordered(B + perp * (a / 4), B - perp * (a / 4));
    const auto wide = ordered(B + perp * (a / 2), B - perp * (a / 2));
    QPainterPath path;
    path.moveTo(S);
    path.lineTo(narrow.first);
    path.lineTo(wide.first);
    path.lineTo(E);
    path.lineTo(wide.second);
    path.lineTo(narrow.second);
    path.lineTo(S);
    path.closeSubpath();
    return path;
}

QRectF YxArrowsGraphicsItem::boundingRect() const {
    // Taken from the very path that paint() draws, so a change to the arrow's form carries over to
    // its box.
    return arrowPath().controlPointRect();
}

void YxArrowsGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawPath(arrowPath());
}

void YxArrowsGraphicsItem::readFromXml(const QDomElement &e) {
    // Checked before anything is changed: an element without startX or endX leaves the arrow as it
    // was.
    if (!e.hasAttribute(QStringLiteral("startX")) || !e.hasAttribute(QStringLiteral("endX")))
        return;
    YxMovableGraphicsItem::readFromXml(e);
    prepareGeometryChange();
    m_start = QPointF(xmlCoordinate(e, QStringLiteral("startX")), xmlCoordinate(e, QStringLiteral("startY")));
    m_end = QPointF(xmlCoordinate(e, QStringLiteral("endX")), xmlCoordinate(e, QStringLiteral("endY")));
}

QDomElement YxArrowsGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    const QPointF a = mapToScene(m_start);
    const QPointF b = mapToScene(m_end);
    e.setAttribute(QStringLiteral("startX"), a.x());
    e.setAttribute(QStringLiteral("startY"), a.y());
    e.setAttribute(QStringLiteral("endX"), b.x());
    e.setAttribute(QStringLiteral("endY"), b.y());
    return e;
}
