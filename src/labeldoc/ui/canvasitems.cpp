/*
 * Draws and stores the three kinds of picture on the canvas: the selection block, the background
 * and the placed pictures. An element read from a label file gives position and encoded picture
 * text; the text is decoded under a common size limit, held by the item for painting and encoded
 * again on saving. A picture that does not decode leaves the item empty and does not stop the
 * reading. The selection block builds on the movable item's pen, mark and element, while the
 * placed picture has its own mouse handling and tells the scene itself when it is deleted.
 */
#include "labeldoc/ui/canvasitems.h"

#include "labeldoc/ui/itemsupport.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

// --- select block -------------------------------------------------------------------

YxSelectRectGraphicsItem::YxSelectRectGraphicsItem(const QRectF &rect, QGraphicsItem *parent)
    : YxMovableGraphicsItem(parent), m_rect(rect) {
    m_shapeKind = SelectBlock;
    // The size is cut to whole dots, and a default (empty) rectangle leaves the image null, which
    // paint skips.
    const int w = int(rect.width()), h = int(rect.height());
    if (w > 0 && h > 0)
        m_image = QImage(w, h, QImage::Format_ARGB32);
}

QRectF YxSelectRectGraphicsItem::boundingRect() const {
    return m_rect;
}

void YxSelectRectGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    // The base call sets pen, brush and font on the painter, so it comes before the frame, which
    // changes that pen.
    YxMovableGraphicsItem::paint(painter, option, widget);
    if (!m_image.isNull())
        painter->drawImage(QPointF(int(m_rect.left()), int(m_rect.top())), m_image);
    const int w = int(m_rect.width()), h = int(m_rect.height());
    // An unmarked block is framed just when its whole-dot size differs from the one last framed:
    // at 40 x 30 the first paint stores 40 and 30, and the next one leaves here.
    if (!m_mark && w == m_framedWidth && h == m_framedHeight)
        return;
    // Leaving before the size is stored means a block of another layer still gets its frame once
    // that layer is the current one.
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
    // The stored corner goes into the rectangle itself; the item's own position is not touched.
    setRect(rectFromAttributes(e));
    QImage img;
    if (e.hasAttribute(QStringLiteral("image")) &&
        imageFromStreamText(e.attribute(QStringLiteral("image")), itemPictureLimit(), img))
        m_image = img;
    else
        m_image = QImage();
}

QDomElement YxSelectRectGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    // The element comes back null without a document, or for an item type the base makes no
    // element for; it then goes to the caller unchanged.
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    // The corner is saved in scene coordinates, so a drag counts: a rectangle starting at (10, 10)
    // in an item moved by (5, 0) is saved with left 15 and top 10.
    setRectAttributes(e, mapToScene(m_rect.topLeft()), m_rect.size());
    e.setAttribute(QStringLiteral("image"), imageToStreamText(m_image));
    return e;
}

// --- canvas (the label's background picture) ---------------------------------------

YxCanvasGraphicsItem::YxCanvasGraphicsItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : YxShapeGraphicsItem(parent), m_pixmap(pixmap) {
    // Below the default z value of 0, so that the background stays under the items drawn on it.
    setZValue(-1);
}

void YxCanvasGraphicsItem::setPixmap(const QPixmap &pixmap) {
    // A repaint is enough here: the bounding rectangle comes from the item's width and height, not
    // from the pixmap, so no geometry changes.
    m_pixmap = pixmap;
    update();
}

QRectF YxCanvasGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxCanvasGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0, 0, m_width, m_height);
    // Source and target are the same rectangle, so the picture is not scaled: what reaches beyond
    // the item's width and height is cut off.
    painter->drawPixmap(r, m_pixmap, r);
}

// --- picture item ---------------------------------------------------------------------

namespace {

// The two formats pictureToPixmap keeps as decoded, and which writeToXml therefore has to widen
// before saving.
bool oneByteADot(QImage::Format format) {
    return format == QImage::Format_Indexed8 || format == QImage::Format_Grayscale8;
}

} // namespace

QPixmap pictureToPixmap(QImage image) {
    // One bit a dot would be drawn as a mask in the pen's colour: such a
    // picture is held at one byte a dot, its two colours kept.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Indexed8);
    // Taken before the image is moved away. Without the no-conversion flag the pixmap would be
    // widened to its usual format. A null image gives a null pixmap.
    const bool kept = oneByteADot(image.format());
    return QPixmap::fromImage(std::move(image), kept ? Qt::NoFormatConversion : Qt::AutoColor);
}

// The picture is held twice, sharing its data: the base class paints its own copy, while
// writeToXml saves m_pixmap. Whoever changes one must change the other, as readFromXml does.
YxPixmapGraphicsItem::YxPixmapGraphicsItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : QGraphicsPixmapItem(pixmap, parent), m_pixmap(pixmap) {}

YxPixmapGraphicsItem::~YxPixmapGraphicsItem() {
    // This class does not derive from the shape item, so it has to report its own end. The scene
    // is still known here, as the base destructors run later.
    if (YxGraphicsScene *s = labelScene(this))
        s->itemDestroyed(this);
}

QRectF YxPixmapGraphicsItem::boundingRect() const {
    return QGraphicsPixmapItem::boundingRect();
}

void YxPixmapGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    QGraphicsPixmapItem::paint(painter, option, widget);
    // The frame shows while the mouse button is held, since press sets the mark and release clears
    // it.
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
    e.setAttribute(QStringLiteral("left"), pos().x());
    e.setAttribute(QStringLiteral("top"), pos().y());
    // A picture held as decoded is saved in the colour form it used to be
    // held in: the file keeps the bytes it always had.
    QImage picture = m_pixmap.toImage();
    // The default conversion of fromImage does the widening; other formats are encoded as they
    // are.
    if (oneByteADot(picture.format()))
        picture = QPixmap::fromImage(std::move(picture)).toImage();
    e.setAttribute(QStringLiteral("pixmap"), imageToStreamText(picture));
    return e;
}

void YxPixmapGraphicsItem::readFromXml(const QDomElement &e) {
    // Counterpart of writeToXml, which saves the item's position, not a rectangle; the size
    // follows from the picture.
    setPos(xmlCoordinate(e, QStringLiteral("left")), xmlCoordinate(e, QStringLiteral("top")));
    QImage img;
    if (!imageFromStreamText(e.attribute(QStringLiteral("pixmap")), itemPictureLimit(), img))
        img = QImage();
    // Moved: a converted picture is not held twice while it is made.
    m_pixmap = pictureToPixmap(std::move(img));
    setPixmap(m_pixmap);
}

void YxPixmapGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    m_mark = true;
    // Accepting the press makes this item the mouse grabber, so the moves and the release come
    // here too.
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
    // Moves by the pointer's step since the last event: from (100, 50) to (103, 48) takes an item
    // at (10, 10) to (13, 8).
    setPos(pos() + event->scenePos() - event->lastScenePos());
}
