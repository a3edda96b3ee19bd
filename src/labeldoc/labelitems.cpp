/*
 * Draws, stores and reloads the items of a label scene. A shape's paint, readFromXml or writeToXml
 * first runs its base class's version, which handles pen, brush and font, and then adds its own
 * geometry. Dragging changes an item's position and leaves its geometry alone, so shapes are
 * written in scene coordinates and read back as plain geometry. The global layer and select mode
 * decide which items react to the mouse and show their mark. Items tell their scene when they are
 * destroyed or dragged, and the scene supplies the text editor.
 */
#include "labelitems.h"

#include "labelformat.h"
#include "labelrecord.h"
#include "yxgraphicsscene.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cmath>

// The layer being edited. Items compare their own m_layer with it before they take a press, follow
// a drag or show the red mark.
int g_CurLayer = 0;
// While true, movable items handle the mouse themselves. While false, items of the current layer
// pass their events to the stock QGraphicsItem handlers instead.
bool g_SelectMode = true;
int g_TopZ = 1;

namespace {

// Gives null when the item is in no scene or in a scene of another class, so callers test the
// result before using it.
YxGraphicsScene *labelScene(const QGraphicsItem *item) {
    return qobject_cast<YxGraphicsScene *>(item->scene());
}

// Only the corner is in scene coordinates; the size goes out as given. A rectangle at (10, 20) in
// an item moved by (5, 0) is stored as left 15, top 20. Loading puts these numbers into the
// geometry and leaves the position alone, so they fit an item still at (0, 0).
void setRectAttributes(QDomElement &e, const QPointF &sceneTopLeft, const QSizeF &size) {
    e.setAttribute(QStringLiteral("top"), sceneTopLeft.y());
    e.setAttribute(QStringLiteral("left"), sceneTopLeft.x());
    e.setAttribute(QStringLiteral("width"), size.width());
    e.setAttribute(QStringLiteral("height"), size.height());
}

} // namespace

// Relies on the numeric order of the type constants: whatever lies from ShapeItemType to
// TextItemType counts as a shape. Canvas and picture items are tested for separately in
// labelItemProperty.
bool isLabelShape(const QGraphicsItem *item) {
    if (!item)
        return false;
    const int t = item->type();
    return t >= ShapeItemType && t <= TextItemType;
}

// The cast goes through the real class, because the property part may sit at another address than
// the QGraphicsItem part. It trusts type(): a class that returns a type in these ranges must
// really derive from the class cast to. Other items and null give null.
YxGraphicsProperty *labelItemProperty(QGraphicsItem *item) {
    if (!item)
        return nullptr;
    const int t = item->type();
    if ((t >= ShapeItemType && t <= TextItemType) || t == CanvasItemType)
        return static_cast<YxShapeGraphicsItem *>(item);
    if (t == PixmapItemType)
        return static_cast<YxPixmapGraphicsItem *>(item);
    return nullptr;
}

QList<QGraphicsItem *> itemsTopmostFirst(const QGraphicsScene *scene) {
    QList<QGraphicsItem *> list;
    if (!scene)
        return list;
    // A scene without an index lists its items in no stacking order: once an
    // item was taken out (every drawn item is, when the mouse is let go), its
    // list is sorted by address. A search by area walks the items as the
    // scene paints them (z value, then the later added on top).
    const double far = 1e9;
    list = scene->items(QRectF(-far, -far, 2 * far, 2 * far), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    // Hidden items are not found by area: each goes below the found items of
    // its z value.
    const QList<QGraphicsItem *> all = scene->items();
    // Equal counts mean that the area search missed nothing, so its order is already complete.
    if (all.size() == list.size())
        return list;
    const QSet<QGraphicsItem *> found(list.cbegin(), list.cend());
    for (QGraphicsItem *item : all) {
        if (found.contains(item))
            continue;
        // The first item with a lower z value marks the spot. With found z values 5, 3, 3, 1, a
        // hidden item of z 3 goes between the last 3 and the 1; if none is lower it goes to the
        // end.
        auto at = std::find_if(list.begin(), list.end(),
                               [item](const QGraphicsItem *other) { return other->zValue() < item->zValue(); });
        list.insert(at, item);
    }
    return list;
}

// The largest picture that readFromXml lets the decoder accept, for select blocks and picture
// items alike.
QSize itemPictureLimit() {
    return QSize(MaxLabelDots, MaxLabelDots);
}

// --- shape item --------------------------------------------------------------

YxShapeGraphicsItem::YxShapeGraphicsItem(QGraphicsItem *parent) : QAbstractGraphicsShapeItem(parent) {}

// A label scene keeps pointers to its items (selection, undo commands): it
// hears of every item deleted while in it, whoever deletes it.
YxShapeGraphicsItem::~YxShapeGraphicsItem() {
    // This runs before the QGraphicsItem destructor takes the item out of its scene, so scene()
    // still answers. The subclass parts are already gone, so itemDestroyed may use the pointer as
    // an identity but gets no overridden behaviour from it.
    if (YxGraphicsScene *s = labelScene(this))
        s->itemDestroyed(this);
}

QRectF YxShapeGraphicsItem::boundingRect() const {
    return QRectF();
}

// Prepares the painter and draws nothing. Subclasses call this first and draw afterwards, so
// whatever they change on the painter later wins over the pen, brush and font set here.
void YxShapeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen p = pen();
    // Component items light up under the mouse while their layer is edited.
    if (option && (option->state & QStyle::State_MouseOver) && m_layer == 1 && g_CurLayer == 1 &&
        m_shapeKind != Eraser)
        p.setColor(Qt::red);
    painter->setBrush(brush());
    painter->setPen(p);
    painter->setFont(m_font);
}

bool YxShapeGraphicsItem::isBigEnough() const {
    return true;
}

int YxShapeGraphicsItem::type() const {
    return ShapeItemType;
}

// --- movable item ------------------------------------------------------------

YxMovableGraphicsItem::YxMovableGraphicsItem(QGraphicsItem *parent) : YxShapeGraphicsItem(parent) {
    // Without hover events Qt would not report State_MouseOver, which the base paint needs for its
    // highlight.
    setAcceptHoverEvents(true);
}

void YxMovableGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxShapeGraphicsItem::paint(painter, option, widget);
    // The mark overrides the pen's colour on the painter only. The item's own pen stays as it was,
    // so the red never reaches the saved file.
    if (m_mark && m_layer == g_CurLayer && m_shapeKind != Eraser) {
        QPen p = painter->pen();
        p.setColor(QColor(QStringLiteral("red")));
        painter->setPen(p);
    }
}

// Compares the squared distance from start to end, after cutting both differences to whole
// numbers. A drag of (10, 0) gives 100 and passes; (7, 7) gives 98 and fails, as does (9.9, 0),
// which counts as 81.
bool YxMovableGraphicsItem::isBigEnough() const {
    const int dx = int(m_start.x() - m_end.x());
    const int dy = int(m_start.y() - m_end.y());
    return dx * dx + dy * dy > 99;
}

// Reads only the style shared by all movable items. Subclasses call it and then read their own
// geometry.
void YxMovableGraphicsItem::readFromXml(const QDomElement &e) {
    QFont f;
    // On QFont's weight scale 50 is normal and 75 is bold. Only the yes or no is stored, so a demi
    // bold font comes back as bold.
    f.setWeight(xmlInt(e, QStringLiteral("fontBold")) ? 75 : 50);
    f.setStyle(xmlInt(e, QStringLiteral("fontItalic")) ? QFont::StyleItalic : QFont::StyleNormal);
    f.setUnderline(xmlInt(e, QStringLiteral("fontUnderline")) != 0);
    f.setStrikeOut(xmlInt(e, QStringLiteral("fontStrikeout")) != 0);
    f.setFamily(e.attribute(QStringLiteral("fontFamily")));
    const int size = xmlInt(e, QStringLiteral("fontSize"));
    // A size of zero or less keeps QFont's default, as setPixelSize needs a positive number. This
    // also covers the -1 that pixelSize() gives, and writeToXml stores, for a font sized in
    // points.
    if (size > 0)
        f.setPixelSize(qMin(size, 4096));
    setFont(f);

    QPen p;
    // A negative width becomes 0, which Qt draws as a line one pixel wide at every zoom.
    p.setWidthF(qBound(0.0, xmlCoordinate(e, QStringLiteral("penWidth")), 1024.0));
    p.setColor(colorFromRgbaText(e.attribute(QStringLiteral("penColor"))));
    setPen(p);

    // The file holds only the brush's style, so a brush read back has QBrush's default colour,
    // black.
    QBrush b;
    const int style = xmlInt(e, QStringLiteral("brushStyle"));
    // Gradient and texture styles need data the file does not carry.
    b.setStyle(style >= Qt::NoBrush && style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style) : Qt::NoBrush);
    setBrush(b);
}

// Returns a null element without a document or for an item type other than these two, so each
// override checks for null before adding attributes. The element is created by the document but
// not yet inserted in it; that is left to the caller.
QDomElement YxMovableGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e;
    if (!doc)
        return e;
    if (m_itemType == MovableItemType)
        e = doc->createElement(QStringLiteral("Shape"));
    else if (m_itemType == TextItemType)
        e = doc->createElement(QStringLiteral("Text"));
    if (e.isNull())
        return e;
    e.setAttribute(QStringLiteral("type"), shapeName(m_shapeKind));
    // Anything heavier than medium (57) counts as bold, so demi bold (63) is stored as 1.
    e.setAttribute(QStringLiteral("fontBold"), m_font.weight() > 57 ? 1 : 0);
    e.setAttribute(QStringLiteral("fontItalic"), m_font.style() != QFont::StyleNormal ? 1 : 0);
    e.setAttribute(QStringLiteral("fontUnderline"), m_font.underline() ? 1 : 0);
    e.setAttribute(QStringLiteral("fontStrikeout"), m_font.strikeOut() ? 1 : 0);
    e.setAttribute(QStringLiteral("fontFamily"), m_font.family().isEmpty() ? QStringLiteral("Arial") : m_font.family());
    e.setAttribute(QStringLiteral("fontSize"), m_font.pixelSize());
    e.setAttribute(QStringLiteral("penWidth"), pen().width());
    e.setAttribute(QStringLiteral("penColor"), colorToRgbaText(pen().color()));
    e.setAttribute(QStringLiteral("brushStyle"), int(brush().style()));
    return e;
}

// Asked by mousePressEvent before it takes a press. Here every point is accepted; an override can
// narrow that.
bool YxMovableGraphicsItem::acceptsMouseAt(const QPointF &) const {
    return true;
}

// First step of drawing an item: beginAt sets both ends, moveEndTo drags the second along, and
// endAt fixes it and sets the mark. These touch only m_start and m_end, so a shape kept as a
// rectangle, line or path needs its own setter called too.
void YxMovableGraphicsItem::beginAt(const QPointF &p) {
    m_start = p;
    m_end = p;
}

void YxMovableGraphicsItem::moveEndTo(const QPointF &p) {
    m_end = p;
}

void YxMovableGraphicsItem::endAt(const QPointF &p) {
    m_end = p;
    m_mark = true;
}

void YxMovableGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    if (!g_SelectMode && m_layer == g_CurLayer) {
        QGraphicsItem::mousePressEvent(event);
        return;
    }
    // A press on a refused point still marks the item, but leaves the event's accepted state as it
    // was.
    if (!acceptsMouseAt(event->scenePos())) {
        m_mark = true;
        return;
    }
    // An ignored press goes on to the next item below the mouse, so items of other layers do not
    // block those of the layer being edited.
    if (m_layer == g_CurLayer)
        event->accept();
    else
        event->ignore();
    m_mark = true;
}

void YxMovableGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    if (!g_SelectMode && m_layer == g_CurLayer) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    if (m_layer == g_CurLayer)
        event->accept();
}

void YxMovableGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    if (!g_SelectMode && m_layer == g_CurLayer) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    if (m_layer != g_CurLayer)
        return;
    event->accept();
    // Adds the step since the last event to the position. At (5, 5), a mouse going from (100, 100)
    // to (103, 98) moves the item to (8, 3). Scene points are used because item coordinates shift
    // along with the item during the drag.
    setPos(pos() + event->scenePos() - event->lastScenePos());
    if (YxGraphicsScene *s = labelScene(this)) {
        // The scene is told through the resize call even though only the position changed. The
        // full update then repaints everything, including what the item uncovered.
        s->notifyItemResized(this);
        s->update();
    }
}

// --- rectangles, ellipses, rounded rectangles ----------------------------------

YxRectGraphicsItem::YxRectGraphicsItem(const QRectF &rect, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent), m_rect(rect) {}

void YxRectGraphicsItem::setRect(const QRectF &r) {
    // Must come before the change: Qt uses the old bounding rectangle to repaint the area left
    // behind and to keep the scene's index right. The other setters here follow the same order.
    prepareGeometryChange();
    m_rect = r;
}

QRectF YxRectGraphicsItem::boundingRect() const {
    return QRectF(m_rect.x(), m_rect.y(), m_rect.width() + 8, m_rect.height() + 8);
}

void YxRectGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawRect(m_rect);
}

void YxRectGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    const double top = xmlCoordinate(e, QStringLiteral("top"));
    const double left = xmlCoordinate(e, QStringLiteral("left"));
    const double w = xmlCoordinate(e, QStringLiteral("width"));
    const double h = xmlCoordinate(e, QStringLiteral("height"));
    setRect(QRectF(left, top, w, h));
}

QDomElement YxRectGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    // The base returns a null element when it has nothing to write, and attributes set on that
    // would be lost.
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
    // AbsoluteSize takes the radius in the rectangle's own units; the other mode would read it as
    // a percentage of the sides.
    painter->drawRoundedRect(m_rect, m_radius, m_radius, Qt::AbsoluteSize);
}

void YxRoundedRectGraphicsItem::readFromXml(const QDomElement &e) {
    YxRectGraphicsItem::readFromXml(e);
    // A negative radius becomes 0, giving square corners, and a huge one is held to the largest
    // coordinate.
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

// A line may run in any direction, so the corner takes the smaller coordinates and the size the
// absolute differences. From (30, 10) to (10, 40) with a scene pen width of 2, the result is at
// (10, 10) and measures 30 by 40. Outside a label scene the pen width counts as 1.
QRectF YxLineGraphicsItem::boundingRect() const {
    const YxGraphicsScene *s = labelScene(this);
    const double pw = s ? s->penWidth() : 1;
    return QRectF(qMin(m_line.x1(), m_line.x2()), qMin(m_line.y1(), m_line.y2()),
                  std::fabs(m_line.x2() - m_line.x1()) + 8 + pw, std::fabs(m_line.y2() - m_line.y1()) + 8 + pw);
}

void YxLineGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    // A line with all coordinates zero counts as not yet set. Drawing it would leave a dot at the
    // origin.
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
    // Mapping both ends adds the distance the item was dragged, which m_line does not contain.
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

void YxPathGraphicsItem::movePathTo(const QPointF &p) {
    prepareGeometryChange();
    m_path.moveTo(p);
}

// If movePathTo was not called first, QPainterPath starts the stroke at (0, 0).
void YxPathGraphicsItem::pathLineTo(const QPointF &p) {
    prepareGeometryChange();
    m_path.lineTo(p);
}

QRectF YxPathGraphicsItem::boundingRect() const {
    // The rectangle of the control points is quicker to get than the exact bounds and always
    // encloses them.
    return m_path.controlPointRect();
}

void YxPathGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawPath(m_path);
}

// Measures the extent of the whole stroke instead of the distance between its ends, so a loop that
// returns to its start still counts. A stroke 5 wide and 0 high gives 25 and passes; 4 by 2 gives
// 20 and fails.
bool YxPathGraphicsItem::isBigEnough() const {
    const QRectF r = m_path.controlPointRect();
    const int w = int(r.width());
    const int h = int(r.height());
    return w * w + h * h > 24;
}

void YxPathGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    QPainterPath p;
    // Text that cannot be decoded empties the path, so the item does not keep an earlier one. The
    // style read above stays.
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

// The corners in drawing order: start, added points, end. There are at least two points even when
// addPoint was never called, and drawPolygon closes the figure from the end back to the start.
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
    painter->drawPolygon(outline());
}

void YxPolygonGraphicsitem::readFromXml(const QDomElement &e) {
    QPolygonF pts;
    // The points are checked before anything is changed, so missing, malformed or too short data
    // leaves both style and shape as they were. Two is the least that can fill start and end, and
    // outline() always writes that many.
    if (!e.hasAttribute(QStringLiteral("points")) || !pointsFromText(e.attribute(QStringLiteral("points")), pts) ||
        pts.size() < 2)
        return;
    YxMovableGraphicsItem::readFromXml(e);
    prepareGeometryChange();
    m_start = pts.first();
    m_end = pts.last();
    m_points.clear();
    // Takes only the inner points, as outline() adds the first and last from m_start and m_end. Of
    // four points, the second and third go in here; of two, none.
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
    m_start = start;
    m_end = end;
}

// Builds the outline from the tail S to the tip E. The head is an equilateral triangle of side a
// and height h, with B the middle of its base, h back from the tip. With a = 20, S = (0, 0) and E
// = (100, 0), B is about (82.7, 0); the head's base reaches 10 to each side and the shaft, which
// widens from a point at S, reaches 5.
QPainterPath YxArrowsGraphicsItem::arrowPath() const {
    const double a = m_arrowSize;
    const double h = a * std::sqrt(3.0) / 2.0;
    const QPointF S = m_start, E = m_end;
    QPointF dir = S - E;
    const double len = std::hypot(dir.x(), dir.y());
    QPointF B;
    QPointF perp;
    // Without a length there is no direction, and the division below would be by zero. The head is
    // then drawn pointing down the page, its tip at E and its base h above.
    if (len == 0) {
        B = QPointF(E.x(), E.y() - h);
        perp = QPointF(1, 0);
    } else {
        dir /= len;
        B = E + dir * h;
        perp = QPointF(-dir.y(), dir.x());
    }
    // Orders a pair by x, then by y. Both pairs go through the same rule, so "first" means the
    // same side of the arrow for shaft and head and the outline does not cross itself.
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
    return arrowPath().controlPointRect();
}

void YxArrowsGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->drawPath(arrowPath());
}

void YxArrowsGraphicsItem::readFromXml(const QDomElement &e) {
    // Without both x values the item keeps its old style and ends, as the test comes before any
    // change.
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

// --- free text ------------------------------------------------------------------

YxTextGraphicsItem::YxTextGraphicsItem(const QString &, QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    // Makes the shared writeToXml create a "Text" element instead of "Shape".
    m_itemType = TextItemType;
}

void YxTextGraphicsItem::setItemText(const QString &t) {
    // The bounding rectangle is computed from the text, so a new text may change the item's size.
    prepareGeometryChange();
    m_itemText = t;
    update();
}

// Start and end give only the top left corner; the size comes from font and text. Three lines at a
// font height of 16 give 16 * 3 + 14 = 62. An empty text still splits into one line, so the box
// keeps the height of one.
QRectF YxTextGraphicsItem::boundingRect() const {
    const QFontMetricsF fm(m_font);
    const QStringList lines = m_itemText.split(QLatin1Char('\n'));
    const int n = lines.size() - 1;
    double w = 0;
    if (n == 0) {
        w = fm.horizontalAdvance(m_itemText);
    } else {
        for (const QString &line : lines)
            w = qMax(w, fm.horizontalAdvance(line));
    }
    // The ten extra spaces keep the widest line clear of the box's edge, where drawText would wrap
    // it.
    w += 10 * fm.horizontalAdvance(QLatin1Char(' '));
    const double h = fm.height() * (n + 1) + 14;
    return QRectF(qMin(m_start.x(), m_end.x()), qMin(m_start.y(), m_end.y()), w, h);
}

void YxTextGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    // Puts back the item's own pen, so the text keeps its colour while the item is marked.
    painter->setPen(pen());
    painter->drawText(boundingRect(), m_itemText, QTextOption());
}

void YxTextGraphicsItem::beginAt(const QPointF &p) {
    m_mark = true;
    prepareGeometryChange();
    YxMovableGraphicsItem::beginAt(p);
}

void YxTextGraphicsItem::endAt(const QPointF &p) {
    prepareGeometryChange();
    YxMovableGraphicsItem::endAt(p);
    // Letting go of the mouse after placing a text opens the editor on it.
    if (YxGraphicsScene *s = labelScene(this))
        s->showTextEditor(this);
}

void YxTextGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    const double top = xmlCoordinate(e, QStringLiteral("top"));
    const double left = xmlCoordinate(e, QStringLiteral("left"));
    const double h = xmlCoordinate(e, QStringLiteral("height"));
    const double w = xmlCoordinate(e, QStringLiteral("width"));
    prepareGeometryChange();
    // Calls the base versions by name: this class's endAt would open the text editor for every
    // text loaded into a scene.
    YxMovableGraphicsItem::beginAt(QPointF(left, top));
    YxMovableGraphicsItem::endAt(QPointF(left + w, top + h));
    setItemText(e.attribute(QStringLiteral("text")));
}

QDomElement YxTextGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    const QRectF box = boundingRect();
    setRectAttributes(e, mapToScene(box.topLeft()), box.size());
    e.setAttribute(QStringLiteral("text"), m_itemText);
    return e;
}

void YxTextGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
    if (YxGraphicsScene *s = labelScene(this)) {
        if (m_layer == g_CurLayer)
            s->showTextEditor(this);
    }
    // Accepted even when the layer does not match, so the double click does not reach items below.
    event->accept();
}

// --- component and barcode items ---------------------------------------------------

namespace {
// The box as addressed in a painter turned by the item's angle.
QRectF turnedBox(int rotate, double w, double h) {
    // In the turned painter the sides swap and the origin moves, so that the result covers the
    // item's box again. For a 100 by 80 item at 90 degrees this is (0, -100) sized 80 by 100.
    // Rotation takes (x, y) to (-y, x), which lands on 0 to 100 across and 0 to 80 down.
    if (rotate == 90)
        return QRectF(0, -w, h, w);
    if (rotate == 270)
        return QRectF(-h, 0, h, w);
    return QRectF(0, 0, w, h);
}
} // namespace

YxComponGraphicsItem::YxComponGraphicsItem(QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    // Layer 1 is the one the hover highlight in the base paint asks for.
    m_layer = 1;
    m_width = 100;
    m_height = 80;
    m_text = QStringLiteral("TestData");
}

QRectF YxComponGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxComponGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    const QRectF box = boundingRect();
    painter->drawRect(box);
    painter->fillRect(box, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    painter->setPen(pen());
    painter->rotate(m_rotate);
    painter->drawText(turnedBox(m_rotate, m_width, m_height), m_text, QTextOption());
    // Undone by turning back, as the painter's state was not saved. What follows is drawn in the
    // item's level coordinates.
    painter->rotate(-m_rotate);
    // The object name selects this extra row of column titles. It runs across the full width, from
    // 24 to 48 units below the top.
    if (objectName() == QLatin1String("Component20")) {
        const QRectF row(0, 24, m_width, 24);
        painter->drawRect(row);
        painter->drawText(row, nutritionHeader(), QTextOption());
    }
}

// Spreads three titles over the width by padding with spaces. At a width of 300, titles totalling
// 180 and a space of 4, a third of the rest is 40, so each gap gets 10 spaces. The titles are
// translated, so the gap is measured afresh on each call.
QString YxComponGraphicsItem::nutritionHeader() const {
    const QString titles[3] = {tr("Project"), tr("Content per 100g"), tr("NRV%")};
    const QFontMetricsF fm(m_font);
    double t = 0;
    for (const QString &s : titles)
        t += fm.horizontalAdvance(s);
    const double g = (m_width - t) / 3.0;
    const double blank = fm.horizontalAdvance(QLatin1Char(' '));
    // A font without a width for the space would divide by zero. When the titles are wider than
    // the item, the count is zero or negative and the next line falls back to a single space.
    const int n = blank > 0 ? int(g / blank) : 0;
    const QString gap = n <= 1 ? QStringLiteral(" ") : QString(n, QLatin1Char(' '));
    return titles[0] + gap + titles[1] + gap + titles[2];
}

YxBarcodeGraphicsItem::YxBarcodeGraphicsItem(QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    m_layer = 1;
    m_symbology = 13;
    m_text = QStringLiteral("501234567890");
    m_bc.setWhitespace(0);
    m_bc.setBorderType(0);
    m_bc.setTextShowPosition(1);
}

QRectF YxBarcodeGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxBarcodeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->rotate(m_rotate);
    // Symbol and text are handed over at every paint, so a change to either member shows at the
    // next repaint without further calls.
    m_bc.setSymbol(m_symbology);
    m_bc.setText(m_text);
    m_bc.render(*painter, turnedBox(m_rotate, m_width, m_height), m_aspectRatioMode);
    painter->rotate(-m_rotate);
    // The base paint set the item's brush. Left in place, it would fill the frame and cover the
    // bars just drawn.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

// --- select block -------------------------------------------------------------------

YxSelectRectGraphicsItem::YxSelectRectGraphicsItem(const QRectF &rect, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent), m_rect(rect) {
    m_shapeKind = SelectBlock;
    const int w = int(rect.width()), h = int(rect.height());
    // QImage does not clear its pixels, so the picture has to be filled before it is shown. A
    // block less than one unit wide or high gets no picture, and paint then skips it.
    if (w > 0 && h > 0)
        m_image = QImage(w, h, QImage::Format_ARGB32);
}

QRectF YxSelectRectGraphicsItem::boundingRect() const {
    return m_rect;
}

void YxSelectRectGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    if (!m_image.isNull())
        painter->drawImage(QPointF(int(m_rect.left()), int(m_rect.top())), m_image);
    const int w = int(m_rect.width()), h = int(m_rect.height());
    // The dashed frame is drawn while the item is marked, or when its size differs from the one
    // last framed. Once a block framed at 100 by 50 loses its mark, the next paint leaves the
    // frame out; a resize to 120 by 50 brings it back for one paint.
    if (!m_mark && w == m_framedWidth && h == m_framedHeight)
        return;
    // Leaves before the size is remembered, so a block on another layer still gets its frame when
    // its layer becomes current.
    if (m_layer != g_CurLayer)
        return;
    QPen p = painter->pen();
    p.setWidth(1);
    p.setStyle(Qt::DashLine);
    painter->setPen(p);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    m_framedWidth = w;
    m_framedHeight = h;
}

void YxSelectRectGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    const double top = xmlCoordinate(e, QStringLiteral("top"));
    const double left = xmlCoordinate(e, QStringLiteral("left"));
    const double w = xmlCoordinate(e, QStringLiteral("width"));
    const double h = xmlCoordinate(e, QStringLiteral("height"));
    setRect(QRectF(left, top, w, h));
    QImage img;
    // A picture that is missing, cannot be decoded or breaks the size limit leaves the block
    // empty; its rectangle and style are kept.
    if (e.hasAttribute(QStringLiteral("image")) &&
        imageFromStreamText(e.attribute(QStringLiteral("image")), itemPictureLimit(), img))
        m_image = img;
    else
        m_image = QImage();
}

QDomElement YxSelectRectGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    setRectAttributes(e, mapToScene(m_rect.topLeft()), m_rect.size());
    e.setAttribute(QStringLiteral("image"), imageToStreamText(m_image));
    return e;
}

// --- canvas (the label's background picture) ---------------------------------------

YxCanvasGraphicsItem::YxCanvasGraphicsItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : YxShapeGraphicsItem(parent), m_pixmap(pixmap) {
    // Keeps the background below the items, whose z value is 0 unless set.
    setZValue(-1);
}

void YxCanvasGraphicsItem::setPixmap(const QPixmap &pixmap) {
    // The bounds come from m_width and m_height and not from the picture, so a repaint is enough
    // here.
    m_pixmap = pixmap;
    update();
}

QRectF YxCanvasGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxCanvasGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0, 0, m_width, m_height);
    // Source and target are the same rectangle, so the picture is cropped to the canvas size and
    // not scaled to it.
    painter->drawPixmap(r, m_pixmap, r);
}

// --- picture item ---------------------------------------------------------------------

YxPixmapGraphicsItem::YxPixmapGraphicsItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : QGraphicsPixmapItem(pixmap, parent), m_pixmap(pixmap) {}

// This class derives from QGraphicsPixmapItem and not from YxShapeGraphicsItem, so it has to
// report its own end to the scene.
YxPixmapGraphicsItem::~YxPixmapGraphicsItem() {
    if (YxGraphicsScene *s = labelScene(this))
        s->itemDestroyed(this);
}

QRectF YxPixmapGraphicsItem::boundingRect() const {
    return QGraphicsPixmapItem::boundingRect();
}

void YxPixmapGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    QGraphicsPixmapItem::paint(painter, option, widget);
    if (m_mark && m_layer == g_CurLayer) {
        QPen p = painter->pen();
        p.setColor(QColor(QStringLiteral("red")));
        painter->setPen(p);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
}

QDomElement YxPixmapGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    if (!doc)
        return QDomElement();
    QDomElement e = doc->createElement(QStringLiteral("Pixmap"));
    e.setAttribute(QStringLiteral("type"), shapeName(Pixmap));
    // A picture has no geometry of its own besides the position, so pos() is stored directly and
    // readFromXml sets it again.
    e.setAttribute(QStringLiteral("left"), pos().x());
    e.setAttribute(QStringLiteral("top"), pos().y());
    e.setAttribute(QStringLiteral("pixmap"), imageToStreamText(m_pixmap.toImage()));
    return e;
}

void YxPixmapGraphicsItem::readFromXml(const QDomElement &e) {
    setPos(xmlCoordinate(e, QStringLiteral("left")), xmlCoordinate(e, QStringLiteral("top")));
    QImage img;
    if (!imageFromStreamText(e.attribute(QStringLiteral("pixmap")), itemPictureLimit(), img))
        img = QImage();
    m_pixmap = QPixmap::fromImage(img);
    // The picture is held twice: the base class draws its own copy, while writeToXml saves
    // m_pixmap. Both must be set together or the file would differ from the screen.
    setPixmap(m_pixmap);
}

// Marks the picture only while the button is down, whatever the layer or select mode. Accepting
// the press makes this item receive the moves and the release that follow.
void YxPixmapGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    m_mark = true;
    event->accept();
    update();
}

void YxPixmapGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    m_mark = false;
    event->accept();
    update();
}

void YxPixmapGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    event->accept();
    setPos(pos() + event->scenePos() - event->lastScenePos());
}

// --- turned text edit -------------------------------------------------------------------

void YxRotatableTextEdit::setRotation(double degrees) {
    m_rotation = degrees;
    // A scroll area's content is painted on its viewport, so that is the widget to repaint.
    viewport()->update();
}

// Replaces QTextEdit's own painting, which cannot turn the text, by drawing the document's layout
// directly.
void YxRotatableTextEdit::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QRectF frame = layout->frameBoundingRect(document()->rootFrame());
    const double w = frame.width(), h = frame.height();
    if (m_rotation == 90) {
        painter.rotate(90);
        painter.translate(0, -w);
    } else if (m_rotation == 180) {
        // The shift applies along the turned axes. For a 200 by 50 frame, the text's origin lands
        // at (200, 50) and the text runs back towards (0, 0).
        painter.rotate(180);
        painter.translate(-w, -h);
    } else if (m_rotation == 270) {
        painter.rotate(270);
        painter.translate(-h, 0);
    }
    QAbstractTextDocumentLayout::PaintContext ctx;
    // A position of -1 means that no text cursor is drawn.
    ctx.cursorPosition = -1;
    layout->draw(&painter, ctx);
}

void YxRotatableTextEdit::resizeEvent(QResizeEvent *event) {
    QTextEdit::resizeEvent(event);
    viewport()->update();
}

// The new item has no parent and is in no scene, so it belongs to the caller. Filled and unfilled
// kinds share a class and the kind is not stored here, so a caller that needs it must set it.
// Kinds not listed give null, among them Pixmap, whose class is not a movable item.
YxMovableGraphicsItem *newShapeItem(SHAPE shape) {
    switch (shape) {
    case Rect:
    case RectFill:
        return new YxRectGraphicsItem(QRectF());
    case Polygon:
        return new YxPolygonGraphicsitem();
    case Path:
    case Eraser:
        return new YxPathGraphicsItem(QPainterPath());
    case Ellipse:
    case EllipseFill:
        return new YxEllipseGraphicsItem(QRectF());
    case Line:
        return new YxLineGraphicsItem(QLineF());
    case RoundedRect:
    case RoundedRectFill:
        return new YxRoundedRectGraphicsItem(QRectF());
    case Arrows:
        return new YxArrowsGraphicsItem(QPointF(), QPointF());
    case SelectBlock:
        return new YxSelectRectGraphicsItem(QRectF());
    case Text:
        return new YxTextGraphicsItem(QString());
    case Barcode:
        return new YxBarcodeGraphicsItem();
    default:
        return nullptr;
    }
}
