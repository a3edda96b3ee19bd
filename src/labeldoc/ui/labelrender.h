#pragma once

#include <QImage>

class QGraphicsView;

enum class LabelRenderMode {
    WithoutComponents, // the label bitmap of files and frames: component items hidden
    BackgroundOnly     // the background layer: every shape, text and picture item hidden
};

// Renders the view at one pixel per dot into an ARGB32 image of the label's
// size (Width x Height of g_CurLabel), after leaving any drawing tool and
// clearing the marks so that no frame shows; items hidden for the render are
// shown again afterwards. The image is also stored in g_LabelImage. Null for
// a label without a positive size. GUI thread only.
QImage renderLabelImage(QGraphicsView *view, LabelRenderMode mode = LabelRenderMode::WithoutComponents);
