/*
 * Two lookups tie the item families together: one goes from an item's type() to its property part,
 * the other from a SHAPE to a new object of the class that draws it.
 */
#include "labeldoc/ui/labelitems.h"

YxGraphicsProperty *labelItemProperty(QGraphicsItem *item) {
    if (!item)
        return nullptr;
    const int t = item->type();
    // The cast names the full class because YxGraphicsProperty is a second base beside the
    // graphics item, and the pointer must be adjusted to reach it.
    if ((t >= ShapeItemType && t <= TextItemType) || t == CanvasItemType)
        return static_cast<YxShapeGraphicsItem *>(item);
    if (t == PixmapItemType)
        return static_cast<YxPixmapGraphicsItem *>(item);
    return nullptr;
}

// Outlined and filled kinds share a class, as do Path and Eraser, so the caller tells them apart
// afterwards with setShapeKind.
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
