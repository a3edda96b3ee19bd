/*
 * Checks the graphics items of the label editor: their defaults, geometry, drawing and storage as
 * XML. Most storage tests write an item to an element and read it into a fresh item of the same
 * class, which must then match. The others feed hand-made text or elements to the parsing helpers,
 * which have to clamp odd numbers and refuse malformed streams. Items added to a scene belong to
 * it, while the items that are read back live on the stack.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/labelxml.h"

#include <QDomDocument>
#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

// As the class is declared in a .cpp file, the moc output is included at the end of that file;
// without it the Q_OBJECT parts would not link.
class TstLabeldocItems : public QObject {
    Q_OBJECT
private slots:
    // Restores the shared label state before each test and data row; hostilePayloads takes picture
    // sizes from g_CurLabel and depends on it.
    void init() { resetLabelState(); }

    // Pins the type numbers and the values an item has straight after construction.
    void itemTypes() {
        YxTextGraphicsItem text;
        YxComponGraphicsItem compon;
        YxPixmapGraphicsItem pixmap;
        YxCanvasGraphicsItem canvas;
        YxRectGraphicsItem rect;
        YxBarcodeGraphicsItem barcode;
        QCOMPARE(text.type(), 65539);
        QCOMPARE(compon.type(), 65538);
        QCOMPARE(pixmap.type(), 65541);
        QCOMPARE(canvas.type(), 65547);
        // The rectangle returns the same number as the component item, so type() alone cannot tell
        // these two classes apart.
        QCOMPARE(rect.type(), 65538);
        QCOMPARE(barcode.layer(), 1);
        QCOMPARE(barcode.symbology(), 13);
        QCOMPARE(barcode.text(), QStringLiteral("501234567890"));
        QCOMPARE(compon.boundingRect(), QRectF(0, 0, 100, 80));
    }

    // Names are matched with regard to case, and anything not accepted becomes Cursor. "Delete"
    // does so too, although shapeName can return it, so the two functions are not full inverses.
    void shapeNames_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("shape");
        QTest::newRow("Rect") << "Rect" << int(Rect);
        QTest::newRow("rect") << "rect" << int(Cursor);
        QTest::newRow("Component") << "Component" << int(Cursor);
        QTest::newRow("Delete") << "Delete" << int(Cursor);
        QTest::newRow("SelectBlock") << "SelectBlock" << int(SelectBlock);
        QTest::newRow("Eraser") << "Eraser" << int(Eraser);
        QTest::newRow("missing") << QString() << int(Cursor);
    }
    void shapeNames() {
        QFETCH(QString, type);
        QFETCH(int, shape);
        QDomDocument doc;
        QDomElement e = doc.createElement("Shape");
        // The "missing" row passes a null string and leaves the attribute out altogether.
        if (!type.isNull())
            e.setAttribute("type", type);
        QCOMPARE(int(shapeFromName(e)), shape);
        QCOMPARE(shapeName(17), QStringLiteral("Delete"));
        // Numbers past either end give "Undefine" instead of reading outside the names.
        QCOMPARE(shapeName(18), QStringLiteral("Undefine"));
        QCOMPARE(shapeName(-1), QStringLiteral("Undefine"));
    }

    // Missing components count as 0, text that is not a number becomes 0, and values are clamped
    // to 0 to 255: 300 turns into 255 and -5 into 0. Empty text gives an invalid colour, not
    // black.
    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << "rgba(255,0,0,255)" << QColor(255, 0, 0, 255);
        QTest::newRow("no brackets") << "1,2,3,4" << QColor(1, 2, 3, 4);
        QTest::newRow("short") << "rgba(9,8" << QColor(9, 8, 0, 0);
        QTest::newRow("junk") << "rgba(x,300,-5,7)" << QColor(0, 255, 0, 7);
        QTest::newRow("empty") << "" << QColor();
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(colorFromRgbaText(text), colour);
        // Only text already in the full written form can come back unchanged, so the conditions
        // leave out the rows with shortened, bracketless or clamped input.
        if (colour.isValid() && text.startsWith("rgba(") && text.endsWith(")") && !text.contains('x'))
            QCOMPARE(colorToRgbaText(colour), text);
    }

    // Geometry rules of the drawn shapes.
    void geometry() {
        // The bounds grow by 8 to the right and downward only; the top left corner stays where it
        // was.
        YxRectGraphicsItem rect(QRectF(10, 20, 30, 40));
        QCOMPARE(rect.boundingRect(), QRectF(10, 20, 38, 48));

        YxGraphicsScene scene;
        // The margin of a line follows the pen width in use. The line spans 30 by 20: in this
        // scene, with pen width 2, it gets 10 more each way, and outside a scene it gets 9.
        scene.setPenWidth(2);
        auto *line = new YxLineGraphicsItem();
        // The line runs from right to left, so the bounds must start at the smaller x, 20, and not
        // at the first point.
        line->setLine(QLineF(50, 10, 20, 30));
        scene.addItem(line);
        QCOMPARE(line->boundingRect(), QRectF(20, 10, 40, 30));
        YxLineGraphicsItem loose;
        loose.setLine(QLineF(50, 10, 20, 30));
        QCOMPARE(loose.boundingRect(), QRectF(20, 10, 39, 29));

        YxArrowsGraphicsItem arrow(QPointF(0, 0), QPointF(100, 0));
        const QRectF ab = arrow.boundingRect();
        QCOMPARE(ab.left(), 0.0);
        QCOMPARE(ab.top(), -8.0);
        QCOMPARE(ab.width(), 100.0);
        QCOMPARE(ab.height(), 16.0);
        const QPainterPath ap = arrow.arrowPath();
        // The base of the head lies 13.8564 before the tip, which is 16 times the cosine of 30
        // degrees; the bound of 8 on each side is 16 times its sine. The shaft is 4 wide on each
        // side there.
        QVERIFY(qAbs(ap.elementAt(1).x - 86.1436) < 0.01); // base of the head
        QCOMPARE(qAbs(ap.elementAt(1).y), 4.0);

        YxTextGraphicsItem text;
        text.setItemText("ab\nlonger line");
        text.beginAt(QPointF(30, 40));
        // The end is dragged to the left of the start, so the corner takes the smaller value of
        // each coordinate, 5 and 40. The size comes from the text and font, not from the drag.
        text.moveEndTo(QPointF(5, 60));
        const QFontMetricsF fm(text.font());
        const QRectF tb = text.boundingRect();
        QCOMPARE(tb.topLeft(), QPointF(5, 40));
        QCOMPARE(tb.height(), fm.height() * 2 + 14);
        // The width is that of the longest line plus ten spaces; the height is one font height per
        // line plus 14.
        QCOMPARE(tb.width(), fm.horizontalAdvance("longer line") + 10 * fm.horizontalAdvance(' '));
    }

    // Two limits show here. With both sides under 10, a sum of 14.9 is too small and 15 is enough;
    // a single side of 10 is enough by itself, while 9.9 is not.
    void bigEnough_data() {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<bool>("big");
        QTest::newRow("7,7.9") << QPointF(7, 7.9) << false;
        QTest::newRow("7,8") << QPointF(7, 8) << true;
        QTest::newRow("10,0") << QPointF(10, 0) << true;
        QTest::newRow("9.9,0") << QPointF(9.9, 0) << false;
    }
    void bigEnough() {
        QFETCH(QPointF, end);
        QFETCH(bool, big);
        YxRectGraphicsItem item;
        item.beginAt(QPointF(0, 0));
        item.endAt(end);
        QCOMPARE(item.isBigEnough(), big);
        // Ending the drag marks the item even if it is too small, so being marked says nothing
        // about the size.
        QVERIFY(item.isMarked());
    }

    // A path is not judged by its length: the second is longer, about 5.69 against 5, yet it is
    // not big enough.
    void pathBigEnough() {
        QPainterPath p1;
        p1.moveTo(0, 0);
        p1.lineTo(4, 3);
        QVERIFY(YxPathGraphicsItem(p1).isBigEnough());
        QPainterPath p2;
        p2.moveTo(0, 0);
        p2.lineTo(4.9, 2.9);
        QVERIFY(!YxPathGraphicsItem(p2).isBigEnough());
    }

    // Each item kind written to its element and read into a new item of its
    // class gives the same geometry and attributes.
    // Every item class written to its element and read back into a fresh
    // item of its class: one row per class, so one failing class does not
    // hide the others.
    void xmlRoundTrip_data() {
        // The shape number selects a case in xmlRoundTrip, so a new row here needs a case there as
        // well.
        QTest::addColumn<int>("shape");
        QTest::newRow("Rect") << int(Rect);
        QTest::newRow("RoundedRect") << int(RoundedRect);
        QTest::newRow("EllipseFill") << int(EllipseFill);
        QTest::newRow("Line") << int(Line);
        QTest::newRow("Path") << int(Path);
        QTest::newRow("Polygon") << int(Polygon);
        QTest::newRow("Arrows") << int(Arrows);
        QTest::newRow("Text") << int(Text);
        QTest::newRow("SelectBlock") << int(SelectBlock);
        QTest::newRow("Pixmap") << int(Pixmap);
    }
    // Each case builds an item, writes it and reads it back. Position, points or pictures are
    // compared by the case itself, and pen, font and brush by checkCommon where that is called.
    void xmlRoundTrip() {
        QFETCH(int, shape);
        auto doc = QSharedPointer<QDomDocument>::create();
        YxGraphicsScene scene;
        QFont font("DejaVu Sans");
        // The size is set in pixels because checkCommon compares pixelSize, which is -1 for a font
        // sized in points.
        font.setPixelSize(20);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        QPen pen(QColor(255, 0, 0, 255), 3);

        // The scene takes ownership when the item is added, so the items made with new in the
        // cases are not deleted here.
        auto prepare = [&](YxMovableGraphicsItem *item, SHAPE s) {
            item->setShapeKind(s);
            item->setPen(pen);
            item->setFont(font);
            item->setBrush(QBrush(Qt::black, Qt::Dense4Pattern));
            scene.addItem(item);
        };
        // A failing QCOMPARE inside a lambda returns from the lambda only. The failure is
        // recorded, but the calling case goes on.
        auto checkCommon = [&](YxMovableGraphicsItem *back) {
            QCOMPARE(back->pen().color(), pen.color());
            QCOMPARE(back->pen().width(), 3);
            QCOMPARE(back->font().family(), font.family());
            QCOMPARE(back->font().pixelSize(), 20);
            QVERIFY(back->font().bold());
            QVERIFY(back->font().italic());
            QVERIFY(back->font().underline());
            QCOMPARE(back->brush().style(), Qt::Dense4Pattern);
        };

        switch (shape) {
        case Rect: {
            auto *rect = new YxRectGraphicsItem(QRectF(10, 20, 30, 40));
            prepare(rect, Rect);
            // The offset is folded into the written coordinates: 10 + 10 gives left 20 and 20 + 5
            // gives top 25. The item read back therefore has the shifted rectangle and a position
            // of 0, 0; keeping both would move it twice.
            rect->setPos(10, 5);
            QDomElement e = rect->writeToXml(doc);
            QCOMPARE(e.tagName(), QStringLiteral("Shape"));
            QCOMPARE(e.attribute("type"), QStringLiteral("Rect"));
            QCOMPARE(e.attribute("left"), QStringLiteral("20"));
            QCOMPARE(e.attribute("top"), QStringLiteral("25"));
            QCOMPARE(e.attribute("fontBold"), QStringLiteral("1"));
            QCOMPARE(e.attribute("fontStrikeout"), QStringLiteral("0"));
            QCOMPARE(e.attribute("penColor"), QStringLiteral("rgba(255,0,0,255)"));
            YxRectGraphicsItem back;
            back.readFromXml(e);
            QCOMPARE(back.rect(), QRectF(20, 25, 30, 40));
            QCOMPARE(back.pos(), QPointF(0, 0));
            checkCommon(&back);
            break;
        }
        case RoundedRect: {
            auto *rounded = new YxRoundedRectGraphicsItem(QRectF(1, 2, 50, 60));
            prepare(rounded, RoundedRect);
            rounded->setRadius(7);
            YxRoundedRectGraphicsItem back;
            back.readFromXml(rounded->writeToXml(doc));
            QCOMPARE(back.rect(), QRectF(1, 2, 50, 60));
            QCOMPARE(back.radius(), 7);
            checkCommon(&back);
            break;
        }
        case EllipseFill: {
            auto *ellipse = new YxEllipseGraphicsItem(QRectF(3, 4, 5, 6));
            prepare(ellipse, EllipseFill);
            YxEllipseGraphicsItem back;
            back.readFromXml(ellipse->writeToXml(doc));
            QCOMPARE(back.rect(), QRectF(3, 4, 5, 6));
            checkCommon(&back);
            break;
        }
        case Line: {
            auto *line = new YxLineGraphicsItem();
            line->setLine(QLineF(1, 2, 30, 40));
            prepare(line, Line);
            YxLineGraphicsItem back;
            back.readFromXml(line->writeToXml(doc));
            QCOMPARE(back.line(), QLineF(1, 2, 30, 40));
            checkCommon(&back);
            break;
        }
        case Path: {
            QPainterPath path;
            path.moveTo(5, 5);
            path.lineTo(40, 9);
            // The curve adds three elements to the path, so the stream has to keep element types
            // as well as points.
            path.cubicTo(50, 50, 60, 10, 70, 30);
            auto *item = new YxPathGraphicsItem(path);
            prepare(item, Path);
            // As with the rectangle, the position ends up in the coordinates, so the path read
            // back is compared with a translated copy.
            item->setPos(2, 3);
            YxPathGraphicsItem back;
            back.readFromXml(item->writeToXml(doc));
            QCOMPARE(back.path(), path.translated(2, 3));
            checkCommon(&back);
            break;
        }
        case Polygon: {
            auto *poly = new YxPolygonGraphicsitem();
            prepare(poly, Polygon);
            // The outline is built as a drag would do it: a start, the corners in between, then
            // the end. The fractional corner checks that points are not rounded when written.
            poly->beginAt(QPointF(1, 1));
            poly->addPoint(QPointF(50, 2));
            poly->addPoint(QPointF(40.5, 30.25));
            poly->endAt(QPointF(3, 33));
            YxPolygonGraphicsitem back;
            back.readFromXml(poly->writeToXml(doc));
            QCOMPARE(back.outline(), poly->outline());
            checkCommon(&back);
            // An element of an older file (no points) changes nothing.
            QDomElement old = doc->createElement("Shape");
            // The element does carry a pen width of 9, but without points it is ignored as a
            // whole, and the pen keeps its default width of 1.
            old.setAttribute("type", "Polygon");
            old.setAttribute("penWidth", 9);
            YxPolygonGraphicsitem polyOld;
            polyOld.readFromXml(old);
            QCOMPARE(polyOld.pen().width(), 1);
            QVERIFY(polyOld.points().isEmpty());
            break;
        }
        case Arrows: {
            auto *arrow = new YxArrowsGraphicsItem(QPointF(4, 5), QPointF(90, 60));
            prepare(arrow, Arrows);
            YxArrowsGraphicsItem back;
            back.readFromXml(arrow->writeToXml(doc));
            QCOMPARE(back.startPoint(), QPointF(4, 5));
            QCOMPARE(back.endPoint(), QPointF(90, 60));
            checkCommon(&back);
            break;
        }
        case Text: {
            auto *text = new YxTextGraphicsItem();
            prepare(text, Text);
            // The line break has to survive being stored in XML.
            text->setItemText("two\nlines");
            text->beginAt(QPointF(8, 16));
            text->moveEndTo(QPointF(8, 16));
            QDomElement te = text->writeToXml(doc);
            QCOMPARE(te.tagName(), QStringLiteral("Text"));
            YxTextGraphicsItem back;
            back.readFromXml(te);
            QCOMPARE(back.itemText(), QStringLiteral("two\nlines"));
            QCOMPARE(back.startPoint(), QPointF(8, 16));
            QVERIFY(back.isMarked());
            // The bounds are worked out from text and font, so equal bounds also show that the
            // font was restored before they were measured.
            QCOMPARE(back.boundingRect(), text->boundingRect());
            checkCommon(&back);
            break;
        }
        case SelectBlock: {
            QImage block(16, 8, QImage::Format_ARGB32);
            block.fill(Qt::white);
            // A single dark dot away from the centre makes a mirrored or shifted picture compare
            // unequal.
            block.setPixel(3, 2, qRgb(0, 0, 0));
            auto *select = new YxSelectRectGraphicsItem(QRectF());
            prepare(select, SelectBlock);
            select->setRect(QRectF(0, 0, 16, 8));
            select->setImage(block);
            YxSelectRectGraphicsItem back;
            back.readFromXml(select->writeToXml(doc));
            QCOMPARE(back.rect(), QRectF(0, 0, 16, 8));
            // QImage treats images of different pixel formats as unequal, so the decoded picture
            // is converted before it is compared.
            QCOMPARE(back.image().convertToFormat(QImage::Format_ARGB32), block);
            break;
        }
        case Pixmap: {
            QImage pic(12, 6, QImage::Format_ARGB32);
            pic.fill(Qt::black);
            pic.setPixel(5, 3, qRgb(255, 255, 255));
            auto *pixmap = new YxPixmapGraphicsItem(QPixmap::fromImage(pic));
            scene.addItem(pixmap);
            pixmap->setPos(24, 40);
            QDomElement pe = pixmap->writeToXml(doc);
            QCOMPARE(pe.tagName(), QStringLiteral("Pixmap"));
            QCOMPARE(pe.attribute("left"), QStringLiteral("24"));
            QCOMPARE(pe.attribute("top"), QStringLiteral("40"));
            YxPixmapGraphicsItem back;
            back.readFromXml(pe);
            // A pixmap keeps its place as the item's position, unlike the rectangle and the path,
            // which take it into their coordinates.
            QCOMPARE(back.pos(), QPointF(24, 40));
            QCOMPARE(back.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), pic);
            break;
        }
        default:
            // Without this, a row added with no case of its own would pass without checking
            // anything.
            QFAIL("no case for this row");
        }
    }

    // Coordinates dragged by a fraction of a dot come back as written.
    void fractionalCoordinates() {
        QDomDocument doc;
        QDomElement e = doc.createElement("Text");
        e.setAttribute("left", "8.5");
        e.setAttribute("top", "16.25");
        e.setAttribute("width", "40");
        e.setAttribute("height", "30");
        YxTextGraphicsItem text;
        text.readFromXml(e);
        QCOMPARE(text.startPoint(), QPointF(8.5, 16.25));
        // The end point is start plus size: 8.5 + 40 = 48.5 and 16.25 + 30 = 46.25.
        QCOMPARE(text.endPoint(), QPointF(48.5, 46.25));

        QDomElement r = doc.createElement("Shape");
        r.setAttribute("left", "0.5");
        // Numbers that parse but cannot be used are tamed one by one: the huge value is held at
        // MaxItemCoordinate, and "nan" becomes 0. A negative height is kept as it is.
        r.setAttribute("top", "1e300");
        r.setAttribute("width", "nan");
        r.setAttribute("height", "-3.5");
        YxRectGraphicsItem rect;
        rect.readFromXml(r);
        QCOMPARE(rect.rect(), QRectF(0.5, MaxItemCoordinate, 0, -3.5));
    }

    // Payloads from a file are checked before anything is built from them.
    void hostilePayloads() {
        // A path stream claiming 2^31 - 1 elements in 12 bytes.
        QByteArray claim;
        QDataStream out(&claim, QIODevice::WriteOnly);
        out << qint32(0x7fffffff) << qint32(0) << qint32(0);
        QPainterPath path;
        path.moveTo(1, 1);
        QVERIFY(!pathFromStreamText(QString::fromLatin1(claim.toBase64()), path));
        // The path passed in still has its one element, so a refused stream leaves the caller's
        // path as it was.
        QCOMPARE(path.elementCount(), 1);
        // An element type outside the four.
        QByteArray badType;
        QDataStream bt(&badType, QIODevice::WriteOnly);
        // The rest of this stream is well formed: a count, one element with type and point, then
        // two closing integers. Only the type 7 can be the ground for refusal.
        bt << qint32(1) << qint32(7) << 1.0 << 2.0 << qint32(0) << qint32(0);
        QVERIFY(!pathFromStreamText(QString::fromLatin1(badType.toBase64()), path));
        // A picture larger than the editor places is refused before it is
        // decoded; one larger than the label but placeable comes back.
        QCOMPARE(itemPictureLimit(), QSize(MaxLabelDots, MaxLabelDots));
        // Width and height are each put one dot over the limit in turn, so both sides are known to
        // be checked.
        QImage big(MaxLabelDots + 1, 2, QImage::Format_ARGB32);
        big.fill(Qt::black);
        QImage image;
        QVERIFY(!imageFromStreamText(imageToStreamText(big), itemPictureLimit(), image));
        QVERIFY(image.isNull());
        QImage tall(2, MaxLabelDots + 1, QImage::Format_ARGB32);
        tall.fill(Qt::black);
        QVERIFY(!imageFromStreamText(imageToStreamText(tall), itemPictureLimit(), image));
        QVERIFY(image.isNull());
        // This picture exceeds the label by 80 dots in width and one in height, which is allowed;
        // only the placing limit counts.
        QImage fits(g_CurLabel.Width + 80, g_CurLabel.Height + 1, QImage::Format_ARGB32);
        fits.fill(Qt::black);
        QVERIFY(imageFromStreamText(imageToStreamText(fits), itemPictureLimit(), image));
        QCOMPARE(image.size(), fits.size());
        // Not Base64 at all, and a stream of a null picture.
        QVERIFY(!imageFromStreamText("@@@=x", itemPictureLimit(), image));
        // A null picture is a valid stream, so the call succeeds and still yields no image.
        // Callers have to check isNull as well as the result.
        QVERIFY(imageFromStreamText(imageToStreamText(QImage()), itemPictureLimit(), image));
        QVERIFY(image.isNull());
        QPolygonF pts;
        // The second entry has no y, and the next call has an infinite x; either one makes the
        // whole text fail.
        QVERIFY(!pointsFromText("1,2 3", pts));
        QVERIFY(!pointsFromText("1,2 inf,3", pts));
        QVERIFY(pointsFromText("1,2 3.5,-4", pts));
        QCOMPARE(pts, QPolygonF() << QPointF(1, 2) << QPointF(3.5, -4));
    }

    // The gap between the titles is a third of the spare width, counted in whole spaces. The
    // titles come from tr, so the expected English text relies on no translation being loaded.
    void nutritionHeader() {
        YxComponGraphicsItem item;
        QFont f("DejaVu Sans");
        f.setPixelSize(12);
        item.setFont(f);
        const QFontMetricsF fm(f);
        const double titles = fm.horizontalAdvance(QObject::tr("Project")) +
                              fm.horizontalAdvance(QObject::tr("Content per 100g")) + fm.horizontalAdvance(QObject::tr("NRV%"));
        // Thirty spaces of spare width divided by three give ten spaces in each of the two gaps.
        item.setBoxSize(titles + 3 * 10 * fm.horizontalAdvance(' '), 80);
        QCOMPARE(item.nutritionHeader(), QStringLiteral("Project%1Content per 100g%1NRV%").arg(QString(10, ' ')));
        // With no room to spare, the titles must still be kept apart by one space.
        item.setBoxSize(titles, 80);
        QCOMPARE(item.nutritionHeader(), QStringLiteral("Project Content per 100g NRV%"));
    }

    // A barcode item as created draws an EAN symbol with dark bars.
    void barcodeDraws() {
        YxBarcodeGraphicsItem item;
        item.setBoxSize(120, 60);
        QImage img(120, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // The style option and widget are null, so paint has to do without them.
        item.paint(&p, nullptr, nullptr);
        p.end();
        // Counts dark pixels along row 20, leaving out 5 dots at each side. More than 20 of these
        // 110 must be dark, which a blank or failed symbol would not reach.
        int dark = 0;
        for (int x = 5; x < 115; ++x)
            if (qGray(img.pixel(x, 20)) < 100)
                ++dark;
        QVERIFY(dark > 20);
        QVERIFY(item.symbol().lastError().isEmpty());
    }
};

// Fonts, pixmaps and graphics items need a running application object, which the main function
// made by this macro creates before the tests start.
QTEST_MAIN(TstLabeldocItems)
#include "tst_labeldoc_items.moc"
