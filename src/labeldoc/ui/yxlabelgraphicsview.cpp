/*
 * Shows a label scene at 8 pixels per millimetre over a picture of its own. The scene reports a
 * drawn shape through drawBGInfo; the slot turns it into a tool code, keeps the shape's corners
 * and paints into the picture. Only codes 16 (fill) and 21 (block) change pixels there. Painting
 * adds up in the picture until resetBackground replaces it with a white one, and drawBackground
 * merely copies it to the screen.
 */
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include "labeldoc/ui/yxgraphicsscene.h"

#include <QDebug>
#include <QPainter>
#include <QTextEdit>

YxLabelGraphicsView::YxLabelGraphicsView(QWidget *parent) : QGraphicsView(parent) {
    initScene();
    setStyleSheet(QStringLiteral("padding:0px;border:0px"));
    setGeometry(0, 0, 448, 320);
    viewport()->setFixedSize(448, 320);
    // Has to follow setGeometry, because the new picture takes its size from width() and height().
    resetBackground();
}

YxLabelGraphicsView::~YxLabelGraphicsView() {
    // The scene frees its items and, through its undo stack, the commands.
    delete m_scene;
    m_scene = nullptr;
}

void YxLabelGraphicsView::initScene() {
    // Created without a parent, so the destructor has to delete it.
    m_scene = new YxGraphicsScene(nullptr);
    connect(m_scene, &YxGraphicsScene::drawBGInfo, this, &YxLabelGraphicsView::onDrawBackGroundInfo);
    m_scene->setSceneRect(0, 0, 448, 320);
    m_scene->setTextEditor(new QTextEdit(this));
    setContentsMargins(0, 0, 0, 0);
    setScene(m_scene);
}

void YxLabelGraphicsView::setLabelSize(int widthMm, int heightMm) {
    // Eight dots per millimetre: 56 x 40 mm gives the 448 x 320 set in the constructor. The
    // background picture keeps its old size here.
    const int w = widthMm * 8, h = heightMm * 8;
    setGeometry(0, 0, w, h);
    m_scene->setSceneRect(0, 0, w, h);
    viewport()->setFixedSize(w, h);
    m_scene->update();
}

void YxLabelGraphicsView::resetBackground() {
    // The extra 1024 pixels each way let the label grow through setLabelSize and still be covered:
    // a 448 wide view gets a picture 1472 wide.
    m_backgroundImage = QImage(width() + 1024, height() + 1024, QImage::Format_ARGB32);
    m_backgroundImage.fill(Qt::white);
    if (m_scene)
        m_scene->update();
}

// Only stores the style; the picture changes when paintBackground next runs with tool code 16.
void YxLabelGraphicsView::setBackgroundBrushStyle(int style) {
    m_fillStyle = style;
    viewport()->update();
}

void YxLabelGraphicsView::applyBackgroundShape(int toolCode) {
    m_backgroundToolCode = toolCode;
    paintBackground(m_backgroundImage);
    viewport()->update();
}

void YxLabelGraphicsView::setCurrentFont(const QFont &font) {
    m_currentFont = font;
    m_scene->setCurrentFont(font);
}

void YxLabelGraphicsView::paintBackground(QImage &image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_backgroundToolCode == 16) {
        // Filling with NoBrush paints nothing, so this style has to clear the picture itself.
        if (m_fillStyle == Qt::NoBrush)
            image.fill(Qt::white);
        // Pattern styles only; gradient and texture styles need data we lack.
        const int style = (m_fillStyle >= Qt::NoBrush && m_fillStyle <= Qt::DiagCrossPattern) ? m_fillStyle : 0;
        painter.fillRect(image.rect(), QBrush(Qt::black, Qt::BrushStyle(style)));
    } else if (m_backgroundToolCode == 21) {
        qDebug() << "SelectBlockFill" << m_blockStart << m_blockEnd;
        // The size is the difference of the two corners: (10,20) to (60,50) whitens 50 x 30 dots.
        painter.fillRect(QRectF(m_blockStart, QSizeF(m_blockEnd.x() - m_blockStart.x(), m_blockEnd.y() - m_blockStart.y())),
                         Qt::white);
    }
    painter.end();
    viewport()->update();
}

void YxLabelGraphicsView::onDrawBackGroundInfo(SHAPE shape, YxMovableGraphicsItem *item) {
    int code = 0;
    switch (shape) {
    case Rect: code = 5; break;
    case RectFill: code = 17; break;
    case Ellipse: code = 19; break;
    case EllipseFill: code = 20; break;
    case Line: code = 10; break;
    case RoundedRect: code = 6; break;
    case RoundedRectFill: code = 18; break;
    case SelectBlock: code = 21; break;
    default: return;
    }
    // The corners must be stored before applyBackgroundShape, since painting code 21 reads them. A
    // line or a null item leaves the previous corners in place.
    if (shape != Line && item) {
        m_blockStart = item->startPoint();
        m_blockEnd = item->endPoint();
    }
    if (shape == SelectBlock)
        qDebug() << "SELECTBLOCK";
    applyBackgroundShape(code);
    paintBackground(m_backgroundImage);
}

void YxLabelGraphicsView::drawBackground(QPainter *painter, const QRectF &) {
    painter->save();
    painter->drawImage(QPointF(0, 0), m_backgroundImage);
    painter->restore();
}
