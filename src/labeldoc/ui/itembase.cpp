/*
 * Holds what the label's items have in common: the editing state they share, helpers for geometry
 * and stacking order, and the two base classes that concrete items build on. The shape item
 * prepares the painter and reports its deletion to the scene; the movable item adds the drawing
 * gesture, the red mark, mouse dragging and the font, pen and brush attributes of the file.
 * Derived items call these paint and XML methods first and then add their own part. The current
 * layer and the select mode are globals, read at each paint or mouse event, so a change takes
 * effect without telling the items.
 */
#include "labeldoc/ui/itembase.h"

#include "labeldoc/ui/itemsupport.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

// Compared with an item's m_layer: the mark is painted, and a movable item dragged, just where the
// two are equal.
int g_CurLayer = 0;
// When false, movable items of the current layer leave the mouse to QGraphicsItem's own handling;
// when true, the code below moves them.
bool g_SelectMode = true;
int g_TopZ = 1;

// Null when the item is in no scene or in one of another class, so callers test the result. The
// item itself must not be null.
YxGraphicsScene *labelScene(const QGraphicsItem *item) {
    return qobject_cast<YxGraphicsScene *>(item->scene());
}

// Takes the corner in scene coordinates: the caller maps it first, or the item's own offset would
// be lost in the file.
void setRectAttributes(QDomElement &e, const QPointF &sceneTopLeft, const QSizeF &size) {
    e.setAttribute(QStringLiteral("top"), sceneTopLeft.y());
    e.setAttribute(QStringLiteral("left"), sceneTopLeft.x());
    e.setAttribute(QStringLiteral("width"), size.width());
    e.setAttribute(QStringLiteral("height"), size.height());
}

QRectF rectFromAttributes(const QDomElement &e) {
    return QRectF(xmlCoordinate(e, QStringLiteral("left")), xmlCoordinate(e, QStringLiteral("top")),
                  xmlCoordinate(e, QStringLiteral("width")), xmlCoordinate(e, QStringLiteral("height")));
}

bool isLabelShape(const QGraphicsItem *item) {
    if (!item)
        return false;
    const int t = item->type();
    // A range test on the type numbers: a type added between these two counts as a label shape as
    // well.
    return t >= ShapeItemType && t <= TextItemType;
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
    // The bounding rectangle is the cheapest test and enough here, since the area is meant to take
    // in everything visible.
    list = scene->items(QRectF(-far, -far, 2 * far, 2 * far), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    // Hidden items are not found by area: each goes below the found items of
    // its z value.
    const QList<QGraphicsItem *> all = scene->items();
    // The area search finds a subset of the scene's items, so equal counts mean that none is left
    // out.
    if (all.size() == list.size())
        return list;
    // A set keeps the lookup quick; searching the list for each item would grow with the square of
    // their number.
    const QSet<QGraphicsItem *> found(list.cbegin(), list.cend());
    for (QGraphicsItem *item : all) {
        if (found.contains(item))
            continue;
        // The list runs from high z to low, so the place is before the first lower one: a hidden
        // item of z 3 put into 5, 3, 1 gives 5, 3, hidden, 1. With none lower it goes to the end.
        auto at = std::find_if(list.begin(), list.end(),
                               [item](const QGraphicsItem *other) { return other->zValue() < item->zValue(); });
        list.insert(at, item);
    }
    return list;
}

// One bound for both the selection block's image and the placed pictures, handed to the decoder
// with the text.
QSize itemPictureLimit() {
    return QSize(MaxLabelDots, MaxLabelDots);
}

// --- shape item --------------------------------------------------------------

YxShapeGraphicsItem::YxShapeGraphicsItem(QGraphicsItem *parent) : QAbstractGraphicsShapeItem(parent) {}

// A label scene keeps pointers to its items (selection, undo commands): it
// hears of every item deleted while in it, whoever deletes it.
YxShapeGraphicsItem::~YxShapeGraphicsItem() {
    // The derived parts of the item are already gone at this point, so a virtual call made from
    // itemDestroyed reaches this class's version, not the concrete item's.
    if (YxGraphicsScene *s = labelScene(this))
        s->itemDestroyed(this);
}

// Empty, as this class draws nothing of its own; a derived item that paints has to give its real
// extent.
QRectF YxShapeGraphicsItem::boundingRect() const {
    return QRectF();
}

// Draws nothing: it leaves pen, brush and font on the painter for the derived paint that called
// it.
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
    // The plain shape has no start and end point to measure; the movable item replaces this with a
    // distance test.
    return true;
}

int YxShapeGraphicsItem::type() const {
    return ShapeItemType;
}

// --- movable item ------------------------------------------------------------

YxMovableGraphicsItem::YxMovableGraphicsItem(QGraphicsItem *parent) : YxShapeGraphicsItem(parent) {
    // Without hover events the style option never carries the mouse-over state that the shape
    // item's paint looks for.
    setAcceptHoverEvents(true);
}

void YxMovableGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxShapeGraphicsItem::paint(painter, option, widget);
    // Starts from the painter's pen, not the item's, so width and style stay and only the colour
    // changes; the item's stored pen is untouched and the red never reaches the file.
    if (m_mark && m_layer == g_CurLayer && m_shapeKind != Eraser) {
        QPen p = painter->pen();
        p.setColor(QColor(QStringLiteral("red")));
        painter->setPen(p);
    }
}

bool YxMovableGraphicsItem::isBigEnough() const {
    const int dx = int(m_start.x() - m_end.x());
    const int dy = int(m_start.y() - m_end.y());
    // Compares squared whole-dot distances, so no root is needed: a drag of 6 by 8 gives 100 and
    // passes, 7 by 7 gives 98 and does not.
    return dx * dx + dy * dy > 99;
}

void YxMovableGraphicsItem::readFromXml(const QDomElement &e) {
    QFont f;
    // Weights on the scale where 50 is normal and 75 bold. The writer stores just a flag, set
    // above 57, so a weight of 63 comes back as 75.
    f.setWeight(xmlInt(e, QStringLiteral("fontBold")) ? 75 : 50);
    f.setStyle(xmlInt(e, QStringLiteral("fontItalic")) ? QFont::StyleItalic : QFont::StyleNormal);
    f.setUnderline(xmlInt(e, QStringLiteral("fontUnderline")) != 0);
    f.setStrikeOut(xmlInt(e, QStringLiteral("fontStrikeout")) != 0);
    f.setFamily(e.attribute(QStringLiteral("fontFamily")));
    const int size = xmlInt(e, QStringLiteral("fontSize"));
    // A font sized in points has a pixel size of -1, which the writer stores as it is; such a
    // value is skipped here and the font keeps its default size.
    if (size > 0)
        f.setPixelSize(qMin(size, 4096));
    setFont(f);

    QPen p;
    // The bounds keep a negative or huge width from the file out of the pen, which takes no
    // negative width.
    p.setWidthF(qBound(0.0, xmlCoordinate(e, QStringLiteral("penWidth")), 1024.0));
    p.setColor(colorFromRgbaText(e.attribute(QStringLiteral("penColor"))));
    setPen(p);

    QBrush b;
    // Checked as a number before the cast: 14, the last pattern, is kept, while 15, the first
    // gradient, becomes no brush.
    const int style = xmlInt(e, QStringLiteral("brushStyle"));
    // Gradient and texture styles need data the file does not carry.
    b.setStyle(style >= Qt::NoBrush && style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style) : Qt::NoBrush);
    setBrush(b);
}

QDomElement YxMovableGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e;
    if (!doc)
        return e;
    // The item type picks the element's name. For other types the element stays null, and derived
    // writers must test for that before adding their geometry.
    if (m_itemType == MovableItemType)
        e = doc->createElement(QStringLiteral("Shape"));
    else if (m_itemType == TextItemType)
        e = doc->createElement(QStringLiteral("Text"));
    if (e.isNull())
        return e;
    e.setAttribute(QStringLiteral("type"), shapeName(m_shapeKind));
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

// Accepts every point; a derived item can narrow this, and the press handler asks it with the
// scene position.
bool YxMovableGraphicsItem::acceptsMouseAt(const QPointF &) const {
    return true;
}

void YxMovableGraphicsItem::beginAt(const QPointF &p) {
    // Both points start equal, so isBigEnough is false until the end point has moved far enough
    // away.
    m_start = p;
    m_end = p;
}

void YxMovableGraphicsItem::moveEndTo(const QPointF &p) {
    m_end = p;
}

void YxMovableGraphicsItem::endAt(const QPointF &p) {
    m_end = p;
    // The finished item is marked, so it is painted red while its layer is the current one.
    m_mark = true;
}

void YxMovableGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    if (!g_SelectMode && m_layer == g_CurLayer) {
        QGraphicsItem::mousePressEvent(event);
        return;
    }
    // A press outside the item's accepted area still marks it, but leaves the event's accepted
    // state as it came.
    if (!acceptsMouseAt(event->scenePos())) {
        m_mark = true;
        return;
    }
    // Ignoring the press lets the scene offer it to the next item underneath, so items of another
    // layer do not block the current one.
    if (m_layer == g_CurLayer)
        event->accept();
    else
        event->ignore();
    // Set whatever the layer; paint shows the mark just when the layers match.
    m_mark = true;
}

void YxMovableGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    if (!g_SelectMode && m_layer == g_CurLayer) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    // The mark stays after the release, unlike that of a placed picture.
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
    // Adds the pointer's step since the last event, so the item keeps its offset to the pointer
    // wherever it was grabbed.
    setPos(pos() + event->scenePos() - event->lastScenePos());
    if (YxGraphicsScene *s = labelScene(this)) {
        // Told after the move, so the scene sees the new position; the call is made for a plain
        // move too, not just for a change of size.
        s->notifyItemResized(this);
        s->update();
    }
}
