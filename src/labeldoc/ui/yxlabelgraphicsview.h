#pragma once

#include "labeldoc/labelxml.h"

#include <QFont>
#include <QGraphicsView>
#include <QImage>

class YxGraphicsScene;
class YxMovableGraphicsItem;

// The label canvas: shows the scene at one pixel per dot and paints its own
// background image (white, the fill tool's pattern, erased select blocks)
// behind every item. Owns the scene.
class YxLabelGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit YxLabelGraphicsView(QWidget *parent = nullptr);
    ~YxLabelGraphicsView() override;

    YxGraphicsScene *labelScene() const { return m_scene; }
    void setLabelSize(int widthMm, int heightMm);
    void resetBackground();
    void setBackgroundBrushStyle(int style);
    void applyBackgroundShape(int toolCode);
    void setCurrentFont(const QFont &font);
    QImage backgroundImage() const { return m_backgroundImage; }
    int backgroundToolCode() const { return m_backgroundToolCode; }
    QPointF blockStart() const { return m_blockStart; }
    QPointF blockEnd() const { return m_blockEnd; }

public slots:
    void onDrawBackGroundInfo(SHAPE shape, YxMovableGraphicsItem *item);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void initScene();
    void paintBackground(QImage &image);

    YxGraphicsScene *m_scene = nullptr;
    QImage m_backgroundImage;
    int m_backgroundToolCode = 0;
    QPointF m_blockStart;
    QPointF m_blockEnd;
    int m_fillStyle = 1;
    QFont m_currentFont;
};
