/*
 * Converts between the XML elements of a label file and the items of a scene. Reading creates an
 * item per usable element and lets it fill itself from the XML; writing asks the background items
 * for their elements and adds the component record, the QR block and two packed pictures. File
 * order carries the stacking in both directions, so neither side may reorder the elements.
 */
#include "labeldoc/ui/rmlscene.h"

#include "labeldoc/labelbitmap.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QGraphicsScene>

// Returns the number of items added; skipped elements and unknown tags do not count. The caller
// sets the label size in g_CurLabel beforehand, as applyRmlLabel does, because it bounds the
// pictures the items read.
int addRmlItems(YxGraphicsScene *scene, const QList<QDomElement> &items) {
    if (!scene)
        return 0;
    int added = 0;
    for (const QDomElement &e : items) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("Text")) {
            // An empty text is dropped as soon as a tool is chosen, which
            // opening a label does; added and dropped at once, each of
            // thousands would cost a search of every item still waiting to
            // be polished.
            if (e.attribute(QStringLiteral("text")).isEmpty())
                continue;
            auto *item = new YxTextGraphicsItem(QString());
            item->setShapeKind(Text);
            scene->addItem(item);
            item->readFromXml(e);
            ++added;
        } else if (tag == QLatin1String("Shape")) {
            const SHAPE s = shapeFromName(e);
            // Files written before polygons and arrows kept their geometry
            // carry none: such an element still yields no item.
            const bool known = (s != Polygon || e.hasAttribute(QStringLiteral("points"))) &&
                               (s != Arrows ||
                                (e.hasAttribute(QStringLiteral("startX")) && e.hasAttribute(QStringLiteral("endX"))));
            // newShapeItem would also make text and barcode items, so a Shape element naming one
            // of these is turned away here; texts come from Text elements.
            YxMovableGraphicsItem *item = known && s != Text && s != Barcode ? newShapeItem(s) : nullptr;
            if (!item)
                continue;
            // The kind is set before readFromXml, since several kinds share one class and the
            // class alone does not tell a filled rectangle from an outlined one.
            item->setShapeKind(s);
            scene->addItem(item);
            item->readFromXml(e);
            ++added;
        } else if (tag == QLatin1String("Pixmap")) {
            auto *item = new YxPixmapGraphicsItem(QPixmap());
            scene->addItem(item);
            item->readFromXml(e);
            ++added;
        }
    }
    return added;
}

// Rebuilds the document from scratch in the caller's object. The sizes in mm must agree with the
// record's dots, because applyRmlLabel unpacks the background at 8 dots per mm: a width of 50 mm
// means 400 dots.
void buildRmlDocument(const QSharedPointer<QDomDocument> &doc, int widthMm, int heightMm, QGraphicsScene *scene,
                      const TLabel &record, const QByteArray &qrBlock, const QImage &backgroundImage,
                      const QImage &baseImage) {
    if (!doc)
        return;
    doc->clear();
    const int W = record.Width, H = record.Height;
    // One bit per dot: 400 x 240 dots take 12000 bytes. The product is formed in 64 bits, and a
    // size that is not positive gives 0, which makes both pictures empty.
    const int bitmapBytes = (W > 0 && H > 0) ? int(qint64(W) * H / 8) : 0;
    auto packed = [bitmapBytes](const QImage &image) {
        if (bitmapBytes <= 0)
            return QByteArray();
        // Cut or zero-filled to exactly bitmapBytes, so the stored length follows the record even
        // when the image has another size.
        QByteArray bits = imageToMonoBitmap(image).left(bitmapBytes);
        if (bits.size() < bitmapBytes)
            bits.append(QByteArray(bitmapBytes - bits.size(), '\0'));
        return bits;
    };

    QDomElement labels = doc->createElement(QStringLiteral("Labels"));
    labels.setAttribute(QStringLiteral("company"), QLatin1String(RmlCompanyName));
    doc->appendChild(labels);
    QDomElement label = doc->createElement(QStringLiteral("Label"));
    label.setAttribute(QStringLiteral("LabelWidth"), widthMm);
    label.setAttribute(QStringLiteral("LabelHeight"), heightMm);
    label.setAttribute(QStringLiteral("backgroundPic"), QString::fromLatin1(packed(backgroundImage).toBase64()));
    labels.appendChild(label);

    QDomElement background = doc->createElement(QStringLiteral("Background"));
    background.setAttribute(QStringLiteral("name"), QStringLiteral("Background"));
    label.appendChild(background);
    if (scene) {
        // The lowest item first: every reader stacks the items in file
        // order, each over those before it, so that what lies on top stays
        // on top. Files listing the topmost first (the earlier writer's
        // order) read as they always did.
        const QList<QGraphicsItem *> topmostFirst = itemsTopmostFirst(scene);
        for (auto it = topmostFirst.crbegin(); it != topmostFirst.crend(); ++it) {
            QGraphicsItem *item = *it;
            const int t = item->type();
            QDomElement e;
            if (t >= ShapeItemType && t <= TextItemType) {
                auto *s = static_cast<YxShapeGraphicsItem *>(item);
                // Items on layer 1 are left out of the background. A plain ShapeItemType item is
                // skipped because its class has no writeToXml, and the cast below would be wrong
                // for it.
                if (s->layer() == 1 || t == ShapeItemType)
                    continue;
                e = static_cast<YxMovableGraphicsItem *>(item)->writeToXml(doc);
            } else if (t == PixmapItemType) {
                auto *p = static_cast<YxPixmapGraphicsItem *>(item);
                if (p->layer() == 1)
                    continue;
                e = p->writeToXml(doc);
            }
            // The canvas item matches neither branch, so its element stays null and is not
            // written; the background picture is already in the backgroundPic attribute.
            if (!e.isNull())
                background.appendChild(e);
        }
    }

    QDomElement components = doc->createElement(QStringLiteral("Components"));
    components.setAttribute(QStringLiteral("name"), QStringLiteral("Components"));
    label.appendChild(components);
    QDomElement component = doc->createElement(QStringLiteral("Component"));
    component.setAttribute(QStringLiteral("name"), QStringLiteral("Component"));
    component.setAttribute(QStringLiteral("VerType"), int(RmlVerTypeTLabel));
    component.setAttribute(QStringLiteral("data"), QString::fromLatin1(record.toByteArray().toBase64()));
    components.appendChild(component);
    QDomElement qr = doc->createElement(QStringLiteral("QRData"));
    qr.setAttribute(QStringLiteral("name"), QStringLiteral("QR"));
    // Cutting first keeps the fill length from going negative, so the stored block has exactly
    // QrBlockSize bytes: an empty one becomes all zeros, a longer one loses its tail.
    QByteArray q = qrBlock.left(QrBlockSize);
    q.append(QByteArray(QrBlockSize - q.size(), '\0'));
    qr.setAttribute(QStringLiteral("data"), QString::fromLatin1(q.toBase64()));
    components.appendChild(qr);
    QDomElement base = doc->createElement(QStringLiteral("BaseMap"));
    base.setAttribute(QStringLiteral("name"), QStringLiteral("baseMap"));
    base.setAttribute(QStringLiteral("data"), QString::fromLatin1(packed(baseImage).toBase64()));
    components.appendChild(base);
}
