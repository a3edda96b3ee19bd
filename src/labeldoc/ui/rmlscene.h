#pragma once

#include "labeldoc/rmlfile.h"

class QGraphicsScene;
class YxGraphicsScene;

// The ".rml" file's free items and the writer's document, over the canvas.
// Creates the free items of the elements in the scene, in order, each over
// those before it (the writer lists the lowest item first); each item is
// added to the scene before it reads its element. Returns how many.
int addRmlItems(YxGraphicsScene *scene, const QList<QDomElement> &items);

// The writer. backgroundImage: the label rendered with every item hidden;
// baseImage: rendered without components. The document is emptied first.
void buildRmlDocument(const QSharedPointer<QDomDocument> &doc, int widthMm, int heightMm, QGraphicsScene *scene,
                      const TLabel &record, const QByteArray &qrBlock, const QImage &backgroundImage,
                      const QImage &baseImage);
