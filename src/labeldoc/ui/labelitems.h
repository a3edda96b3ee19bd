#pragma once

// Every label item, one header a family, and what works across the families.

#include "labeldoc/ui/canvasitems.h"
#include "labeldoc/ui/itembase.h"
#include "labeldoc/ui/shapeitems.h"
#include "labeldoc/ui/textitems.h"

// The property part of any label item (shapes, pictures, canvas); null otherwise.
YxGraphicsProperty *labelItemProperty(QGraphicsItem *item);

// A new, empty item of a drawn shape (rectangles, ellipses, lines, paths,
// polygons, arrows, the selection block, text and barcode); null for other
// kinds. The drawing tool and the label file reader make their items here.
YxMovableGraphicsItem *newShapeItem(SHAPE shape);
