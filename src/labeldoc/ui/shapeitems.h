/*
 * Declares the shape items, which share one scheme: a box, a paint method and a pair of XML
 * methods that extend those of the movable base item. The rectangle is the parent of the ellipse
 * and the rounded rectangle, which reuse its stored geometry; the others derive from the base item
 * directly. Setters that alter geometry announce the change to Qt first, so callers should go
 * through them and not alter the data in place.
 */
#pragma once

// The drawn shapes: rectangles, ellipses, rounded rectangles, lines, free
// paths, polygons and arrows.

#include "labeldoc/ui/itembase.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

// Rectangle-like shapes share their rectangle and its XML attributes.
class YxRectGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxRectGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr);
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &r);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

protected:
    // Protected so that the derived shapes can paint from it. Change it through setRect(), which
    // announces the new box to the scene.
    QRectF m_rect;
};

// Differs from the rectangle in painting alone: the ellipse fills the stored rectangle, and its
// box and XML attributes are inherited.
class YxEllipseGraphicsItem : public YxRectGraphicsItem {
    Q_OBJECT
public:
    explicit YxEllipseGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr)
        : YxRectGraphicsItem(rect, parent) {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

// Adds a corner radius to the rectangle, in painting and as one more XML attribute.
class YxRoundedRectGraphicsItem : public YxRectGraphicsItem {
    Q_OBJECT
public:
    explicit YxRoundedRectGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr)
        : YxRectGraphicsItem(rect, parent) {}
    int radius() const { return m_radius; }
    // Stored as given, without a limit or a repaint; the range is enforced when the radius is read
    // from XML.
    void setRadius(int r) { m_radius = r; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    // Corner radius in item units, in force until it is set or read.
    int m_radius = 10;
};

// A straight line between two points, which keep their direction: the first is the start, even if
// it lies to the right of the second.
class YxLineGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxLineGraphicsItem(const QLineF &line = QLineF(), QGraphicsItem *parent = nullptr);
    QLineF line() const { return m_line; }
    void setLine(const QLineF &l);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    QLineF m_line;
};

// A free stroke, built by one movePathTo() and then a pathLineTo() for further mouse positions.
// The scene's eraser uses it too, with a white pen.
class YxPathGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxPathGraphicsItem(const QPainterPath &path = QPainterPath(), QGraphicsItem *parent = nullptr);
    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath &p);
    void movePathTo(const QPointF &p);
    void pathLineTo(const QPointF &p);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool isBigEnough() const override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    QPainterPath m_path;
};

// A polygon whose first and last corners are the base item's start and end points; the corners
// between them are kept here.
class YxPolygonGraphicsitem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxPolygonGraphicsitem(QGraphicsItem *parent = nullptr);
    // The inner points without start and end; use outline() for the full shape.
    QList<QPointF> points() const { return m_points; }
    void addPoint(const QPointF &p);
    // Start, every intermediate point, end.
    QPolygonF outline() const;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Writes the common attributes and "points" (the outline in scene
    // coordinates); reads an element with "points" back into the outline,
    // one without them changes nothing.
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    QList<QPointF> m_points;
};

// An arrow computed from the base item's start and end points, with no stored path, so moving
// either point is enough to reshape it.
class YxArrowsGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    YxArrowsGraphicsItem(const QPointF &start = QPointF(), const QPointF &end = QPointF(),
                         QGraphicsItem *parent = nullptr);
    double arrowSize() const { return m_arrowSize; }
    QPainterPath arrowPath() const;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The common attributes and the start and end points in scene coordinates.
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    // Side length of the triangular head in item units. The head's length and the shaft's width
    // are derived from it, so they don't grow with the arrow.
    double m_arrowSize = 16;
};
