#pragma once

// The pictures on the canvas: the selection block, the label's background
// and placed pictures.

#include "labeldoc/ui/itembase.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPixmap>
#include <QRectF>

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

// The pixmap a picture item holds for a decoded picture. A picture of one
// byte a dot (a palette or a grey) is kept as it was decoded: the painter
// draws it as it is, dot for dot as its colour form, while widening it to
// four bytes a dot costs a pass over the whole picture and four times its
// memory; one of one bit a dot is held at one byte a dot. Every other kind
// becomes the pixmap's usual format.
QPixmap pictureToPixmap(QImage image);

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
