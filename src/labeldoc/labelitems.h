#pragma once

#include "labelxml.h"
#include "qzint.h"

#include <QAbstractGraphicsShapeItem>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QTextEdit>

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
// The property part of any label item (shapes, pictures, canvas); null otherwise.
class YxGraphicsProperty;
YxGraphicsProperty *labelItemProperty(QGraphicsItem *item);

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
    QRectF m_rect;
};

class YxEllipseGraphicsItem : public YxRectGraphicsItem {
    Q_OBJECT
public:
    explicit YxEllipseGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr)
        : YxRectGraphicsItem(rect, parent) {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

class YxRoundedRectGraphicsItem : public YxRectGraphicsItem {
    Q_OBJECT
public:
    explicit YxRoundedRectGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr)
        : YxRectGraphicsItem(rect, parent) {}
    int radius() const { return m_radius; }
    void setRadius(int r) { m_radius = r; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    int m_radius = 10;
};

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

class YxPolygonGraphicsitem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxPolygonGraphicsitem(QGraphicsItem *parent = nullptr);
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
    double m_arrowSize = 16;
};

class YxTextGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxTextGraphicsItem(const QString &text = QString(), QGraphicsItem *parent = nullptr);
    QString itemText() const { return m_itemText; }
    void setItemText(const QString &t);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void beginAt(const QPointF &p) override;
    void endAt(const QPointF &p) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_itemText;
    QFont m_ownFont;
};

class YxComponGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxComponGraphicsItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QString nutritionHeader() const;
};

class YxBarcodeGraphicsItem : public YxMovableGraphicsItem {
public:
    explicit YxBarcodeGraphicsItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    Zint::QZint &symbol() { return m_bc; }

private:
    Zint::QZint m_bc;
    int m_aspectRatioMode = 0;
};

class YxSelectRectGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxSelectRectGraphicsItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr);
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &r) { prepareGeometryChange(); m_rect = r; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; update(); }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

private:
    QRectF m_rect;
    QImage m_image;
    QPixmap m_pixmap;
    int m_framedWidth = 0;
    int m_framedHeight = 0;
};

class YxCanvasGraphicsItem : public YxShapeGraphicsItem {
    Q_OBJECT
public:
    explicit YxCanvasGraphicsItem(const QPixmap &pixmap = QPixmap(), QGraphicsItem *parent = nullptr);
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return CanvasItemType; }

private:
    QPixmap m_pixmap;
};

class YxPixmapGraphicsItem : public YxGraphicsProperty, public QGraphicsPixmapItem {
    Q_OBJECT
public:
    explicit YxPixmapGraphicsItem(const QPixmap &pixmap = QPixmap(), QGraphicsItem *parent = nullptr);
    ~YxPixmapGraphicsItem() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return PixmapItemType; }
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc);
    void readFromXml(const QDomElement &element);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPixmap m_pixmap;
};

// A text edit that paints its document turned by a right angle.
class YxRotatableTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit YxRotatableTextEdit(QWidget *parent = nullptr) : QTextEdit(parent) {}
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_rotation = 0;
};

// A new, empty item of a drawn shape (rectangles, ellipses, lines, paths,
// polygons, arrows, the selection block, text and barcode); null for other
// kinds. The drawing tool and the label file reader make their items here.
YxMovableGraphicsItem *newShapeItem(SHAPE shape);
