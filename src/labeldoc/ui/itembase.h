#pragma once

// The base of every label item: the properties an item carries, the drawn
// shape and the shape the mouse moves; the editing state they share.

#include "labeldoc/labelxml.h"

#include <QAbstractGraphicsShapeItem>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class QGraphicsScene;

// Editing state shared by the scene and its items (the editor has one scene).
extern int g_CurLayer;   // layer being edited: 0 background, 1 components
extern bool g_SelectMode; // true while no drawing tool is active
extern int g_TopZ;        // next z value handed out by stickItem

// Item types the scene and the file code tell the classes apart by.
enum : int {
    ShapeItemType = QGraphicsItem::UserType + 1,
    MovableItemType = QGraphicsItem::UserType + 2,
    TextItemType = QGraphicsItem::UserType + 3,
    PixmapItemType = QGraphicsItem::UserType + 5,
    CanvasItemType = QGraphicsItem::UserType + 11
};

// True for the drawn shapes (shape, movable and text items).
bool isLabelShape(const QGraphicsItem *item);

// The scene's items, the topmost first, as the scene paints them (z value,
// then the later added on top). QGraphicsScene::items(Qt::DescendingOrder)
// does not sort a scene without an index, which is what the label scene is.
QList<QGraphicsItem *> itemsTopmostFirst(const QGraphicsScene *scene);

// Largest picture an item may hold, each side: what the editor places (a
// picture file) is also what a label file brings back, whatever the label's
// size, so that a saved picture is never dropped on reopening.
QSize itemPictureLimit();

class YxGraphicsProperty : public QObject {
    Q_OBJECT
public:
    explicit YxGraphicsProperty(QObject *parent = nullptr) : QObject(parent) {}

    bool isMarked() const { return m_mark; }
    void setMarked(bool mark) { m_mark = mark; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    double width() const { return m_width; }
    void setWidth(double w) { m_width = w; }
    double height() const { return m_height; }
    void setHeight(double h) { m_height = h; }
    int rotate() const { return m_rotate; }
    void setRotate(int degrees) { m_rotate = degrees; }
    int symbology() const { return m_symbology; }
    void setSymbology(int s) { m_symbology = s; }
    QString text() const { return m_text; }
    void setText(const QString &t) { m_text = t; }

protected:
    bool m_mark = false;
    int m_layer = 0;
    double m_width = 0;
    double m_height = 0;
    int m_rotate = 0;
    int m_symbology = 0;
    QString m_text;
};

class YxShapeGraphicsItem : public YxGraphicsProperty, public QAbstractGraphicsShapeItem {
    Q_OBJECT
public:
    explicit YxShapeGraphicsItem(QGraphicsItem *parent = nullptr);
    ~YxShapeGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    virtual bool isBigEnough() const;
    int type() const override;

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    // The kind of the item (the tool that drew it); named apart from
    // QGraphicsItem::shape, which gives the item's outline.
    SHAPE shapeKind() const { return m_shapeKind; }
    void setShapeKind(SHAPE s) { m_shapeKind = s; }
    // For the scene, which changes the geometry of items it draws.
    void geometryWillChange() { prepareGeometryChange(); }
    // Width and height of the box of canvas, component and barcode items.
    void setBoxSize(double w, double h) {
        prepareGeometryChange();
        m_width = w;
        m_height = h;
    }

protected:
    QFont m_font;
    SHAPE m_shapeKind = Cursor;
};

class YxMovableGraphicsItem : public YxShapeGraphicsItem {
    Q_OBJECT
public:
    explicit YxMovableGraphicsItem(QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool isBigEnough() const override;
    int type() const override { return m_itemType; }

    virtual QPointF startPoint() const { return m_start; }
    virtual QPointF endPoint() const { return m_end; }
    virtual void readFromXml(const QDomElement &element);
    virtual QDomElement writeToXml(QSharedPointer<QDomDocument> doc);
    virtual bool acceptsMouseAt(const QPointF &scenePos) const;
    virtual void beginAt(const QPointF &p);
    virtual void moveEndTo(const QPointF &p);
    virtual void endAt(const QPointF &p);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

    QPointF m_start;
    QPointF m_end;
    int m_itemType = MovableItemType;
};
