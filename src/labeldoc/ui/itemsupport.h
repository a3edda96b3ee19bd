#pragma once

// What the item files share and nothing else needs.

#include <QDomElement>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QGraphicsItem;
class YxGraphicsScene;

// The label scene the item is in; null outside one.
YxGraphicsScene *labelScene(const QGraphicsItem *item);

// The "top", "left", "width" and "height" attributes of a box, written and
// read (each as xmlCoordinate reads it).
void setRectAttributes(QDomElement &e, const QPointF &sceneTopLeft, const QSizeF &size);
QRectF rectFromAttributes(const QDomElement &e);
