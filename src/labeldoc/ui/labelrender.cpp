/*
 * Renders the label area of a view into an image by hiding the items the mode leaves out,
 * painting, and showing them again. The scene's tool and marks are reset on the way, so a call
 * changes the editor's state as well as g_LabelImage.
 */
#include "labeldoc/ui/labelrender.h"

#include "labeldoc/labelformat.h"
#include "labeldoc/labelrecord.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QGraphicsView>
#include <QPainter>

namespace {

bool hiddenForRender(QGraphicsItem *item, LabelRenderMode mode) {
    const int t = item->type();
    if (mode == LabelRenderMode::BackgroundOnly)
        return (t >= ShapeItemType && t <= TextItemType) || t == PixmapItemType;
    if (!(t >= ShapeItemType && t <= TextItemType))
        return false;
    auto *s = static_cast<YxShapeGraphicsItem *>(item);
    return s->layer() == 1 && s->objectName().contains(QLatin1String("Component"));
}

} // namespace

QImage renderLabelImage(QGraphicsView *view, LabelRenderMode mode) {
    const int W = g_CurLabel.Width, H = g_CurLabel.Height;
    // Checked before anything is touched: a null result leaves the scene and g_LabelImage as they
    // were.
    if (!view || W <= 0 || H <= 0 || W > MaxLabelDots || H > MaxLabelDots)
        return QImage();
    if (auto *scene = qobject_cast<YxGraphicsScene *>(view->scene())) {
        scene->setSelectMode(true);
        scene->setCurrentShape(Cursor);
        scene->clearAllMarks();
    }
    QList<QGraphicsItem *> named;
    if (view->scene()) {
        for (QGraphicsItem *item : itemsTopmostFirst(view->scene()))
            if (hiddenForRender(item, mode)) {
                named.append(item);
                item->setVisible(false);
            }
    }
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The source rectangle is in viewport pixels, so the label must lie unscaled at the
        // viewport's origin. The block ends the painter before the image is copied.
        QPainter painter(&image);
        view->render(&painter, QRectF(0, 0, W, H), QRect(0, 0, W, H), Qt::KeepAspectRatio);
    }
    for (QGraphicsItem *item : named)
        item->setVisible(true);
    g_LabelImage = image.copy();
    return image;
}
