/*
 * Checks the .rml and .scr label files and the rendering of a scene to a label image. The .rml
 * tests save a filled scene or hand XML to the reader, then compare status, record, items and QR
 * block; the .scr tests build files byte by byte or through the writer and read them back. Scene,
 * writers and tests share globals such as g_CurLabel and g_QRData, which are reset before each
 * test. Sizes in mm become dots at 8 per mm, and a bitmap packs 8 dots into a byte.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/ui/labelrender.h"
#include "labeldoc/ui/rmlscene.h"
#include "screenshot.h"

#include <QBuffer>
#include <QDomDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

// Fills a scene with one item of every kind the file keeps, plus two components.
void fillScene(YxGraphicsScene *scene) {
    QPen pen(Qt::black, 2);
    // Sets kind and pen before the item joins the scene, which owns it from then on. The order of
    // these calls is the stacking order the save tests rely on.
    auto add = [&](YxMovableGraphicsItem *item, SHAPE s) {
        item->setShapeKind(s);
        item->setPen(pen);
        scene->addItem(item);
    };
    add(new YxRectGraphicsItem(QRectF(8, 8, 120, 60)), Rect);
    auto *filled = new YxEllipseGraphicsItem(QRectF(150, 10, 80, 50));
    add(filled, EllipseFill);
    // The scene already holds the ellipse here; the brush can still be changed through the pointer
    // because the scene keeps the item itself, not a copy.
    filled->setBrush(QBrush(Qt::black, Qt::Dense5Pattern));
    add(new YxRoundedRectGraphicsItem(QRectF(250, 10, 90, 60)), RoundedRect);
    auto *line = new YxLineGraphicsItem();
    line->setLine(QLineF(10, 90, 200, 90));
    add(line, Line);
    QPainterPath path;
    path.moveTo(220, 100);
    path.cubicTo(260, 60, 300, 140, 340, 100);
    add(new YxPathGraphicsItem(path), Path);
    // The polygon is built through the same three steps as a drawn one, start, further point, end,
    // which gives it the corners (360, 20), (430, 30) and (390, 90).
    auto *poly = new YxPolygonGraphicsitem();
    poly->beginAt(QPointF(360, 20));
    poly->addPoint(QPointF(430, 30));
    poly->endAt(QPointF(390, 90));
    add(poly, Polygon);
    add(new YxArrowsGraphicsItem(QPointF(20, 130), QPointF(150, 130)), Arrows);
    auto *text = new YxTextGraphicsItem();
    QFont f("DejaVu Sans");
    f.setPixelSize(22);
    text->setFont(f);
    text->setItemText("Fresh bread");
    text->beginAt(QPointF(20, 150));
    text->moveEndTo(QPointF(20, 150));
    add(text, Text);
    QImage blockImage(40, 20, QImage::Format_ARGB32);
    blockImage.fill(Qt::black);
    // The block's rectangle has the size of its image, 40 x 20, and starts at the origin; its
    // place on the label comes from setPos alone.
    auto *block = new YxSelectRectGraphicsItem(QRectF(0, 0, 40, 20));
    block->setImage(blockImage);
    add(block, SelectBlock);
    block->setPos(380, 150);
    QImage pic(32, 32, QImage::Format_ARGB32);
    pic.fill(Qt::white);
    for (int i = 0; i < 32; ++i)
        pic.setPixel(i, i, qRgb(0, 0, 0));
    // The picture bypasses the helper, so it gets neither a shape kind nor a pen here. Being added
    // last, it is the topmost of the free items.
    auto *pixmap = new YxPixmapGraphicsItem(QPixmap::fromImage(pic));
    scene->addItem(pixmap);
    pixmap->setPos(300, 200);
    // Part 0 gets font 2 here like the others and is changed to font 1 below, so the later
    // assignment has to stay after this loop.
    for (int k : {1, 4, 0}) {
        g_CurLabel.Parts[k].OnLabel = 1;
        g_CurLabel.Parts[k].Font = 2;
    }
    g_CurLabel.Parts[1].Left = 16;
    g_CurLabel.Parts[1].Top = 200;
    g_CurLabel.Parts[4].Left = 180;
    g_CurLabel.Parts[4].Top = 250;
    g_CurLabel.Parts[0].Left = 20;
    g_CurLabel.Parts[0].Top = 220;
    g_CurLabel.Parts[0].Font = 1;
    // The component items are made from the records in g_CurLabel, so this call has to follow the
    // assignments above.
    scene->addComponentItem();
}

// Lists the elements directly under Labels/Label/Background in document order. A missing level
// gives a null element, whose first child is null too, so the result is then an empty list.
QList<QDomElement> elementsOf(const QSharedPointer<QDomDocument> &doc) {
    QList<QDomElement> out;
    const QDomElement bg = doc->documentElement().firstChildElement("Label").firstChildElement("Background");
    for (QDomElement e = bg.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out << e;
    return out;
}

// Writes a document into memory with the declaration and two-space indent, so that writeXmlElement
// can be checked on a hand-made element without a file or a scene.
QByteArray rmlText(const QSharedPointer<QDomDocument> &doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    writeXmlElement(w, doc->documentElement());
    w.writeEndDocument();
    return bytes;
}

} // namespace

class TstLabeldocFiles : public QObject {
    Q_OBJECT
private slots:
    // Gives every test a 56 x 40 mm label, 448 x 320 dots, of kind 6 with no parts on it. Tests
    // that need another size change g_CurLabel themselves.
    void init() { resetLabelState(); }

    // Save a scene holding every item kind as .rml, read it into a new
    // scene, save that again: the two documents agree element by element.
    void rmlRoundTrip() {
        YxLabelGraphicsView view;
        view.setLabelSize(56, 40);
        fillScene(view.labelScene());
        g_QRData[0] = 0xA1;
        g_QRData[1] = 0xB2;
        // The last byte of the 1024-byte block is set so that a block cut short would show.
        g_QRData[1023] = 0x5A;
        // Both pictures are rendered once and passed to both saves. The comparison at the end
        // therefore covers what the items write, not how a second rendering turns out.
        const QImage all = renderLabelImage(&view, LabelRenderMode::BackgroundOnly);
        const QImage base = renderLabelImage(&view, LabelRenderMode::WithoutComponents);
        auto doc = QSharedPointer<QDomDocument>::create();
        buildRmlDocument(doc, 56, 40, view.labelScene(), g_CurLabel, QByteArray((const char *)g_QRData, QrBlockSize), all, base);
        // Nine items come from the helper in fillScene and one is the picture. The three
        // components are not among them, since they are saved in the Component record.
        QCOMPARE(elementsOf(doc).size(), 10);
        // The lowest item first: the picture was added last.
        QCOMPARE(elementsOf(doc).last().tagName(), QStringLiteral("Pixmap"));

        QTemporaryDir dir;
        const QString path = dir.filePath("label.rml");
        QCOMPARE(writeRmlFile(path, *doc), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Labels company="));
        QVERIFY(text.contains("\n  <Label LabelHeight=\"40\" LabelWidth=\"56\" backgroundPic=\""));
        QVERIFY(text.contains("<Component VerType=\"19525\" data=\""));
        f.close();

        // The record is copied before g_CurLabel is cleared, so a match further down can come only
        // from what applyRmlLabel put back.
        const TLabel saved = g_CurLabel;
        RmlLabelFile file;
        QCOMPARE(readRmlForEditor(path, file), LabelLoadStatus::Ok);
        YxLabelGraphicsView view2;
        view2.setLabelSize(56, 40);
        g_CurLabel = TLabel();
        applyRmlLabel(view2.labelScene(), file);
        // Reading gives part 0 the Width 233 and Rows 110, which fillScene did not set. The
        // expected record takes these two values, and all else must equal what was saved.
        TLabel expected = saved;
        expected.Parts[0].Width = 233;
        expected.Parts[0].Rows = 110;
        QVERIFY(g_CurLabel == expected);
        QCOMPARE(g_QRData[1023], quint8(0x5A));
        QVERIFY(view2.labelScene()->canvasItem());
        QVERIFY(view2.labelScene()->componentItem(4));

        auto doc2 = QSharedPointer<QDomDocument>::create();
        buildRmlDocument(doc2, 56, 40, view2.labelScene(), g_CurLabel, QByteArray((const char *)g_QRData, QrBlockSize), all, base);
        QList<QDomElement> a = elementsOf(doc), b = elementsOf(doc2);
        QCOMPARE(b.size(), a.size());
        // The reader stacks the items in file order: the second save lists
        // them in the same order.
        for (int i = 0; i < a.size(); ++i) {
            const QDomNamedNodeMap attrs = a[i].attributes();
            // With equal counts, finding each attribute of the first save in the second also rules
            // out additional ones.
            QCOMPARE(b[i].attributes().count(), attrs.count());
            for (int j = 0; j < attrs.count(); ++j) {
                const QString name = attrs.item(j).nodeName();
                // Element and attribute name are put before both values so that a failure message
                // tells which attribute differs.
                QCOMPARE(QString(a[i].tagName() + "." + name + "=" + b[i].attribute(name)),
                         QString(a[i].tagName() + "." + name + "=" + a[i].attribute(name)));
            }
        }
    }

    // The attributes are set in the order type, Zed, alpha, Beta, text and must come out by
    // character code, capitals first. That makes the text of a file independent of the order in
    // which the document holds them.
    void rmlAttributesSorted() {
        auto doc = QSharedPointer<QDomDocument>::create();
        QDomElement e = doc->createElement("Shape");
        e.setAttribute("type", "Rect");
        e.setAttribute("Zed", "1");
        e.setAttribute("alpha", "2");
        e.setAttribute("Beta", "3");
        // An XML parser turns a raw line break or tab inside an attribute value into a space. The
        // writer has to use character references for them, or a text of several lines would come
        // back as one.
        e.setAttribute("text", "two\nlines\tand\rmore");
        doc->appendChild(e);
        const QByteArray text = rmlText(doc);
        QVERIFY(text.contains("<Shape Beta=\"3\" Zed=\"1\" alpha=\"2\" text=\"two&#10;lines&#9;and&#13;more\" type=\"Rect\"/>"));
        QDomDocument back;
        QVERIFY(back.setContent(text));
        QCOMPARE(back.documentElement().attribute("text"), QStringLiteral("two\nlines\tand\rmore"));
    }

    void rmlReaderRules() {
        // Builds the 504-byte record by hand: kind at byte 0, width at 2, height at 4, parts from
        // byte 6 at 16 bytes each. Part 1 therefore starts at byte 22.
        QByteArray rec504(LabelRecord504Size, '\0');
        rec504[0] = 3;
        qToLittleEndian<qint16>(320, reinterpret_cast<uchar *>(rec504.data()) + 2);
        qToLittleEndian<qint16>(240, reinterpret_cast<uchar *>(rec504.data()) + 4);
        rec504[6 + 16] = 1; // part 1 on the label
        const QString xml = QStringLiteral(
            "<Labels><Label LabelWidth=\"40\" LabelHeight=\"30\"><Background>"
            "<Shape type=\"Polygon\"/><Shape type=\"Arrows\"/><Shape type=\"Bogus\"/>"
            "<Shape type=\"Rect\" left=\"1\" top=\"2\" width=\"3\" height=\"4\"/></Background>"
            "<Components><Component VerType=\"1\" data=\"%1\"/></Components></Label></Labels>")
                                .arg(QString::fromLatin1(rec504.toBase64()));
        RmlLabelFile file;
        QCOMPARE(readRmlLabelData(xml.toUtf8(), RmlReadOptions(), file), RmlStatus::Ok);
        // The record says kind 3; the reader raises kinds below 6 to 6.
        QCOMPARE(file.record.Kind, quint8(6));
        QCOMPARE(file.record.Width, qint16(320));
        QCOMPARE(file.record.Parts[1].OnLabel, quint8(1));
        QCOMPARE(file.record.Parts[0].Width, qint16(233));
        // The file has no QRData element, which gives a block of full size filled with zeros and
        // not an empty array.
        QCOMPARE(file.qrBlock, QByteArray(QrBlockSize, '\0'));
        YxGraphicsScene scene;
        // Of the four shapes only the rectangle becomes an item; the type "Bogus" is passed over
        // without failing the file.
        QCOMPARE(addRmlItems(&scene, file.items), 1); // old polygons and arrows carry no points

        // Each item lies over those before it in the file, as in every
        // earlier version (whose writer listed the topmost first).
        RmlLabelFile stacked;
        QCOMPARE(readRmlLabelData("<Labels><Label LabelWidth=\"4\" LabelHeight=\"3\"><Background>"
                                  "<Shape type=\"RectFill\" left=\"1\" top=\"1\" width=\"9\" height=\"9\"/>"
                                  "<Shape type=\"Line\" startX=\"0\" startY=\"5\" endX=\"20\" endY=\"5\"/>"
                                  "<Text left=\"2\" top=\"2\" text=\"A\"/></Background></Label></Labels>",
                                  RmlReadOptions(), stacked),
                 RmlStatus::Ok);
        YxGraphicsScene stackScene;
        QCOMPARE(addRmlItems(&stackScene, stacked.items), 3);
        QList<int> kinds;
        for (QGraphicsItem *item : itemsTopmostFirst(&stackScene))
            kinds << int(static_cast<YxShapeGraphicsItem *>(item)->shapeKind());
        // The file order is RectFill, Line, Text, so the list from the top down is the reverse of
        // it.
        QCOMPARE(kinds, QList<int>({Text, Line, RectFill}));

        // An empty text is dropped by the editor as soon as a tool is chosen,
        // which opening a label does: it never becomes an item.
        RmlLabelFile empties;
        QCOMPARE(readRmlLabelData("<Labels><Label LabelWidth=\"4\" LabelHeight=\"3\"><Background>"
                                  "<Text left=\"2\" top=\"2\" text=\"\"/><Text left=\"2\" top=\"2\"/>"
                                  "<Text left=\"2\" top=\"2\" text=\" \"/></Background></Label></Labels>",
                                  RmlReadOptions(), empties),
                 RmlStatus::Ok);
        YxGraphicsScene emptyScene;
        // The empty text and the one without a text attribute are dropped, while a single space
        // counts as text and stays.
        QCOMPARE(addRmlItems(&emptyScene, empties.items), 1);
        QCOMPARE(emptyScene.items().size(), 1);

        // Case of tags matters; the file still parses.
        RmlLabelFile other;
        QCOMPARE(readRmlLabelData("<labels><Label LabelWidth=\"4\" LabelHeight=\"3\"/></labels>", RmlReadOptions(), other),
                 RmlStatus::Ok);
        // A root named "labels" is well-formed XML, so the status is Ok; callers have to look at
        // hasLabel to learn that nothing was found.
        QVERIFY(!other.hasLabel);

        // Hostile sizes are refused before anything is kept.
        const char *bad[] = {
            "<Labels><Label LabelWidth=\"-1\" LabelHeight=\"3\"/></Labels>",
            "<Labels><Label LabelWidth=\"2000\" LabelHeight=\"3\"/></Labels>",
        };
        for (const char *b : bad) {
            // Starts from the good file read above, so the width of 320 still being there after
            // the refusal shows that the target was left alone.
            RmlLabelFile kept = file;
            QCOMPARE(readRmlLabelData(b, RmlReadOptions(), kept), RmlStatus::Refused);
            QCOMPARE(kept.record.Width, qint16(320));
        }
        // Payloads are decoded skipping what is outside the Base64 alphabet,
        // "=" included; bits left over give no byte.
        RmlLabelFile lenient;
        QCOMPARE(readRmlLabelData("<Labels><Label LabelWidth=\"4\" LabelHeight=\"3\" backgroundPic=\"QUJD=RA\">"
                                  "<Components><QRData data=\"A\"/></Components></Label></Labels>",
                                  RmlReadOptions(), lenient),
                 RmlStatus::Ok);
        // The label is 4 x 3 mm, 32 x 24 dots, so the bitmap is brought to 96 bytes however little
        // the payload holds.
        QCOMPARE(lenient.backgroundPic.size(), 8 * 4 * 3);
        // "QUJD" gives "ABC", the "=" is skipped, and "RA" carries 12 bits: eight make "D" and
        // four are left over. The fifth byte is already the zero padding.
        QCOMPARE(lenient.backgroundPic.left(5), QByteArray("ABCD\0", 5));
        // The single letter "A" carries six bits, too few for a byte, so the block stays all zero;
        // hasQr is still set because the element was there.
        QCOMPARE(lenient.qrBlock, QByteArray(QrBlockSize, '\0'));
        QVERIFY(lenient.hasQr);
        QCOMPARE(readRmlLabelData("<Labels><Label", RmlReadOptions(), other), RmlStatus::NotXml);
    }

    // What a file may ask of a reader: the XML itself is bounded before the
    // document is built (depth, elements, nodes), by both programs; the free
    // items by the work of holding and painting them (own box clipped to the
    // label, outline by the pen, picture by its own pixels), by the editor
    // only, which is the one that paints them. The heavy files are refused, a
    // busy label opens.
    void rmlWorkIsBounded_data() {
        // Each row holds a whole file and the status expected under the editor's rules and under
        // the manager's. Rows that differ are those bounded by the cost of free items.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("manager");
        const int ok = int(RmlStatus::Ok), refused = int(RmlStatus::Refused), tooLarge = int(RmlStatus::TooLarge);
        auto label = [](const QByteArray &items, int w = 60, int h = 40) {
            return "<Labels><Label LabelWidth=\"" + QByteArray::number(w) + "\" LabelHeight=\"" +
                   QByteArray::number(h) + "\"><Background>" + items + "</Background></Label></Labels>";
        };
        // Makes n texts in a 100 x 40 box, with left running from 0 to 299 and starting over. Font
        // size and letter count are the parts that vary the cost.
        auto texts = [](int n, int size, int letters) {
            QByteArray x;
            for (int k = 0; k < n; ++k)
                x += "<Text left=\"" + QByteArray::number(k % 300) + "\" top=\"10\" width=\"100\" height=\"40\" "
                     "fontSize=\"" + QByteArray::number(size) + "\" text=\"" + QByteArray(letters, 'W') + "\"/>";
            return x;
        };
        // The same size is used for width and height, and left starts over after 399. The pen
        // width is given apart, since the outline adds to the cost of a shape.
        auto shapes = [](int n, const char *type, int size, int pen) {
            QByteArray x;
            for (int k = 0; k < n; ++k)
                x += QByteArray("<Shape type=\"") + type + "\" left=\"" + QByteArray::number(k % 400) +
                     "\" top=\"10\" width=\"" + QByteArray::number(size) + "\" height=\"" + QByteArray::number(size) +
                     "\" penWidth=\"" + QByteArray::number(pen) + "\" brushStyle=\"1\"/>";
            return x;
        };
        // Only the header of a picture is looked at before its item reads it.
        auto pictures = [](int n, quint32 side, const QByteArray &stray = QByteArray()) {
            // The 28 bytes are the 1 that QDataStream writes before a picture that is not null,
            // the PNG signature, the length 13 and name of the header chunk, then width and
            // height. No pixels follow, so a row can claim a huge picture in a few bytes.
            QByteArray stream(4 + 8 + 8 + 8, '\0');
            uchar *b = reinterpret_cast<uchar *>(stream.data());
            qToBigEndian<qint32>(1, b);
            std::memcpy(b + 4, "\x89PNG\r\n\x1a\n", 8);
            qToBigEndian<quint32>(13, b + 12);
            std::memcpy(b + 16, "IHDR", 4);
            qToBigEndian<quint32>(side, b + 20);
            qToBigEndian<quint32>(side, b + 24);
            QByteArray x;
            for (int k = 0; k < n; ++k)
                x += "<Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"" + stray + stream.toBase64() + "\"/>";
            return x;
        };
        auto path = [](int elements, int pen) {
            QPainterPath p;
            // The moveTo is the first element, so the loop starts at 1 and the path has exactly
            // the number of elements asked for.
            p.moveTo(0, 0);
            // A hand-drawn stroke: short steps.
            for (int k = 1; k < elements; ++k)
                p.lineTo(100 + (k * 7) % 200, 100 + (k * 3) % 50);
            return "<Shape type=\"Path\" penWidth=\"" + QByteArray::number(pen) + "\" PainterPath=\"" +
                   pathToStreamText(p).toLatin1() + "\"/>";
        };
        auto nested = [](int depth) {
            QByteArray x = "<Labels>";
            // The root is the first level, so depth - 1 inner elements reach the depth asked for.
            for (int k = 1; k < depth; ++k)
                x += "<a>";
            for (int k = 1; k < depth; ++k)
                x += "</a>";
            return x + "</Labels>";
        };

        QTest::newRow("20,000 texts of 4096 px") << label(texts(20000, 4096, 8)) << refused << ok;
        QTest::newRow("200 texts of 4096 px, 2,000 letters") << label(texts(200, 4096, 2000)) << refused << ok;
        QTest::newRow("20,000 filled ellipses of 4096 px, pen 1024")
            << label(shapes(20000, "EllipseFill", 4096, 1024)) << refused << ok;
        QTest::newRow("20,000 small texts") << label(texts(20000, 24, 8)) << refused << ok;
        // Each such text counts 4096 + 4000 + 8 * (4096 + 153600) dots: 211 fit in 256 Mi.
        QTest::newRow("211 texts of 4096 px") << label(texts(211, 4096, 8)) << ok << ok;
        // One text costs 1,269,664 dots. 211 of them make 267,899,104, under the limit of
        // 268,435,456, and one more makes 269,168,768. Changing the cost formula or the limit
        // moves this pair of rows.
        QTest::newRow("212 texts of 4096 px") << label(texts(212, 4096, 8)) << refused << ok;
        QTest::newRow("a busy label") << label(texts(300, 24, 20) + shapes(100, "RectFill", 200, 2) +
                                               shapes(100, "Line", 300, 1) + shapes(10, "Path", 0, 1))
                                      << ok << ok;
        // A picture counts its own pixels (by the bytes it is held in and
        // its decoding), not the label's dots.
        const int side = largestInsertedPictureSide();
        // The label is just 8 x 8 dots here, so the cost cannot come from the label's area. The
        // side is asked from the program, which ties the reader's limit to what the editor itself
        // inserts.
        QTest::newRow("the largest picture the editor inserts, on 1 x 1 mm")
            << label(pictures(1, side), 1, 1) << ok << ok;
        QTest::newRow("a picture one dot larger each way, on 1 x 1 mm")
            << label(pictures(1, side + 1), 1, 1) << refused << ok;
        QTest::newRow("a picture of 8000 x 8000 on 1 x 1 mm") << label(pictures(1, 8000), 1, 1) << refused << ok;
        QTest::newRow("2 pictures of 8000 x 8000 on 1 x 1 mm") << label(pictures(2, 8000), 1, 1) << refused << ok;
        // The item reader skips stray characters: so does the count.
        QTest::newRow("2 pictures of 8000 x 8000 behind stray characters")
            << label(pictures(2, 8000, QByteArray(8192, '!')), 1, 1) << refused << ok;
        QTest::newRow("8 pictures of 8000 x 8000 on 1 x 1 mm") << label(pictures(8, 8000), 1, 1) << refused << ok;
        QTest::newRow("5,000 pictures of 40 x 40") << label(pictures(5000, 40)) << ok << ok;
        // Together with the row above this places the limit for small pictures between 5,000 and
        // 10,000. The pictures are tiny, so it is their number that adds up.
        QTest::newRow("10,000 pictures of 40 x 40") << label(pictures(10000, 40)) << refused << ok;
        // Path elements and the pen are paid for.
        QTest::newRow("a path of 4,000 elements, pen 1024") << label(path(4000, 1024)) << refused << ok;
        // The file is put together in a lambda called on the spot. The path is encoded once and
        // its text repeated 300 times, which keeps the data function quick.
        QTest::newRow("300 paths of 400 elements, pen 17") << label([&] {
            QByteArray x;
            const QByteArray one = path(400, 17);
            for (int k = 0; k < 300; ++k)
                x += one;
            return x;
        }()) << ok << ok;
        // The XML itself, before any document is built.
        QTest::newRow("nesting of 25,000") << nested(25000) << tooLarge << tooLarge;
        // These two rows sit on both sides of RmlMaxDepth, with the root counted as a level: 16
        // levels are read, 17 are not.
        QTest::newRow("nesting of 17") << nested(RmlMaxDepth + 1) << tooLarge << tooLarge;
        QTest::newRow("nesting of 16") << nested(RmlMaxDepth) << ok << ok;
        // The root is an element too, so RmlMaxElements children are one more than allowed.
        QTest::newRow("65,537 empty elements") << "<Labels>" + QByteArray("<a/>").repeated(RmlMaxElements) + "</Labels>"
                                               << tooLarge << tooLarge;
        // 40,000 elements alone stay below the 65,536 allowed, so this row depends on the
        // attributes: 27 on each make 1,080,000, more than the 1,048,576 nodes of the cap.
        QByteArray attributes = "<a";
        for (int k = 0; k < 27; ++k)
            attributes += " a" + QByteArray::number(k) + "=\"\"";
        attributes += "/>";
        QTest::newRow("40,000 elements of 27 attributes") << "<Labels>" + attributes.repeated(40000) + "</Labels>"
                                                          << tooLarge << tooLarge;
        // Comments use up nodes although no reader keeps them, so a file without further elements
        // can reach the cap as well.
        QTest::newRow("1 Mi comments") << "<Labels>" + QByteArray("<!---->").repeated(RmlMaxNodes + 1) + "</Labels>"
                                       << tooLarge << tooLarge;
    }
    void rmlWorkIsBounded() {
        QFETCH(QByteArray, xml);
        QFETCH(int, editor);
        QFETCH(int, manager);
        RmlLabelFile file;
        // Default options stand for the editor. The same bytes are read again below with
        // editorRules off, into a separate result so that nothing carries over.
        QCOMPARE(int(readRmlLabelData(xml, RmlReadOptions(), file)), editor);
        RmlReadOptions managerRules;
        managerRules.editorRules = false;
        RmlLabelFile managerFile;
        QCOMPARE(int(readRmlLabelData(xml, managerRules, managerFile)), manager);
        QVERIFY(managerFile.items.isEmpty()); // the manager keeps no free item
    }

    // Many "Label" elements, each claiming the largest label: only the last
    // is kept and only it gets storage (each would otherwise cost 90 KB).
    void rmlManyLabelsKeepOnlyTheLast() {
        // A label of 80 x 140 mm is 640 x 1120 dots, 89,600 bytes. Storage for all 20,000 would
        // come to about 1.8 GB, while the XML itself stays within the element cap.
        QByteArray xml = "<Labels>";
        const QByteArray big = "<Label LabelWidth=\"80\" LabelHeight=\"140\"/>";
        for (int i = 0; i < 20000; ++i)
            xml += big;
        // The last label is 2 x 1 mm, 16 x 8 dots, so both payloads are exactly 16 bytes. Their
        // fill bytes differ so that the picture and the base map cannot be mistaken for each
        // other.
        xml += "<Label LabelWidth=\"2\" LabelHeight=\"1\" backgroundPic=\"" + QByteArray(16, '\xff').toBase64() +
               "\"><Components><BaseMap data=\"" + QByteArray(16, '\x0f').toBase64() + "\"/></Components></Label></Labels>";
        for (bool editor : {true, false}) {
            RmlReadOptions options;
            options.editorRules = editor;
            RmlLabelFile file;
            QCOMPARE(readRmlLabelData(xml, options, file), RmlStatus::Ok);
            QCOMPARE(file.widthMm, 2);
            QCOMPARE(file.heightMm, 1);
            QCOMPARE(file.baseMap, QByteArray(16, '\x0f'));
            if (editor)
                QCOMPARE(file.backgroundPic, QByteArray(16, '\xff'));
        }
    }

    // Elements no reader takes (anywhere: beside the labels, in a label, among
    // the items, inside an item, among the components) are passed over, not
    // kept: a file padded with them up to the node cap costs the editor what
    // the manager pays. What is kept reads as before, attribute for attribute.
    void rmlKeepsOnlyWhatIsRead() {
        QByteArray record(TLabel::Size, '\0');
        record[0] = 7;
        qToLittleEndian<qint16>(448, reinterpret_cast<uchar *>(record.data()) + 2);
        // The unknown element has an unknown child, so passing over it means skipping all it
        // contains, not just its own tag.
        const QByteArray junk = "<x a=\"1\"><y b=\"2\"/></x>";
        const QByteArray xml =
            "<?xml version=\"1.0\"?><!-- made by hand --><Labels company=\"c\">" + junk +
            "<Label LabelWidth=\"56\" LabelHeight=\"40\">" + junk + "<Background name=\"Background\">" + junk +
            "<Text left=\"1\" top=\"2\" width=\"30\" height=\"20\" text=\"A &amp; B&#10;C\" fontSize=\"24\">" + junk +
            "</Text><Shape type=\"Rect\" left=\"4\" top=\"5\" width=\"6\" height=\"7\"/>" + junk +
            "<Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"\"/></Background><Components>" + junk +
            "<Component VerType=\"19525\" data=\"" + record.toBase64() + "\"/><QRData data=\"QUJD\"/>" + junk +
            "</Components></Label>" + junk + "</Labels>";
        // Qt's own parse of the same bytes is the reference for what the reader kept.
        QDomDocument whole;
        QVERIFY(whole.setContent(xml));
        const QDomNodeList wholeItems = whole.documentElement().firstChildElement("Label").firstChildElement(
            "Background").childNodes();
        for (bool editor : {true, false}) {
            RmlReadOptions options;
            options.editorRules = editor;
            RmlLabelFile file;
            QCOMPARE(readRmlLabelData(xml, options, file), RmlStatus::Ok);
            QCOMPARE(file.document.elementsByTagName("x").size(), 0);
            QCOMPARE(file.document.elementsByTagName("y").size(), 0);
            // Under the manager's rules the whole Background is left out of the kept document, not
            // just its items.
            QCOMPARE(file.document.elementsByTagName("Background").size(), editor ? 1 : 0);
            QCOMPARE(file.record.Width, qint16(448));
            QCOMPARE(file.qrBlock.left(3), QByteArray("ABC"));
            // The three are the text, the rectangle and the picture. The picture's empty payload
            // does not drop it at this stage.
            QCOMPARE(file.items.size(), editor ? 3 : 0);
            if (editor)
                QCOMPARE(file.items.first().attribute("text"), QStringLiteral("A & B\nC"));
            // Counts through the kept items, while i runs over all children in the reference. It
            // moves on only for elements other than x, which keeps the two lists in step.
            int k = 0;
            for (int i = 0; i < wholeItems.size() && editor; ++i) {
                const QDomElement w = wholeItems.at(i).toElement();
                if (w.tagName() == "x")
                    continue;
                const QDomElement kept = file.items.at(k++);
                QCOMPARE(kept.tagName(), w.tagName());
                QCOMPARE(kept.attributes().count(), w.attributes().count());
                for (int j = 0; j < w.attributes().count(); ++j) {
                    const QString name = w.attributes().item(j).nodeName();
                    // The default "(none)" tells a missing attribute from an empty one, such as
                    // the picture's pixmap, which must be kept as empty.
                    QCOMPARE(kept.attribute(name, "(none)"), w.attribute(name));
                }
            }
        }
    }

    // Each layout the reader knows, as the editor reads it.
    void scrLayouts_data() {
        QTest::addColumn<int>("verType");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<int>("kind");
        // Compared as k < value: with 31, parts 1 to 30 must be on the label and 31 to 59 off it,
        // even where the file's record has 60 parts.
        QTest::addColumn<int>("firstPartsBeyond"); // components that survive
        // The type is stored low byte first, so 0x4C45 appears in the file as the letters "EL".
        QTest::newRow("EL 968") << 0x4C45 << 968 << 9 << 60;
        QTest::newRow("DL 696") << 0x4C44 << 696 << 3 << 43;
        QTest::newRow("BL 504") << 0x4C42 << 504 << 6 << 31;
        QTest::newRow("BL 967") << 0x4C42 << 967 << 40 << 31;
        QTest::newRow("AL 504") << 0x4C41 << 504 << 30 << 31;
        QTest::newRow("AL 967") << 0x4C41 << 967 << 31 << 31;
    }
    void scrLayouts() {
        QFETCH(int, verType);
        QFETCH(int, recordSize);
        QFETCH(int, kind);
        QFETCH(int, firstPartsBeyond);
        const int W = 64, H = 16;
        QByteArray rec(recordSize, '\0');
        uchar *r = reinterpret_cast<uchar *>(rec.data());
        // The 967-byte record has no padding byte after the kind, so width, height and parts all
        // start one byte earlier than in the other layouts.
        const bool packed = recordSize == 967;
        r[0] = uchar(kind);
        qToLittleEndian<qint16>(W, r + (packed ? 1 : 2));
        qToLittleEndian<qint16>(H, r + (packed ? 3 : 4));
        const int partsAt = packed ? 5 : 6;
        // The count follows from the record size: 6 bytes, 16 for each part and 2 at the end, so
        // 43 parts make 696 bytes and 31 make 504. The packed record has 5 bytes in front and 60
        // parts, which makes 967.
        const int parts = recordSize == 968 ? 60 : recordSize == 696 ? 43 : recordSize == 504 ? 31 : 60;
        // All parts the record has room for are switched on, including those the reader is
        // expected to drop.
        for (int k = 0; k < parts; ++k) {
            r[partsAt + 16 * k] = 1;
            qToLittleEndian<qint16>(qint16(k), r + partsAt + 16 * k + 2);
            qToLittleEndian<qint16>(999, r + partsAt + 16 * k + 6);
        }
        QByteArray file;
        file.append(char(verType & 0xFF)).append(char(verType >> 8));
        // The "AL" layout goes straight from the type to the record. The others have a 16-bit
        // length between them, 978 for the record of 968 bytes: its own 2, the record and the 8
        // bytes after it.
        if (verType != 0x4C41) {
            QByteArray hw(2, '\0');
            qToLittleEndian<quint16>(quint16(2 + recordSize + 8), reinterpret_cast<uchar *>(hw.data()));
            file += hw;
        }
        file += rec + QByteArray(8, '\0');
        QByteArray bits(W * H / 8, '\0');
        // Only the first and last bits are set. The highest bit of a byte is its leftmost dot, so
        // these are the top left and bottom right corners, and a shift or a reversed bit order
        // would move them.
        bits[0] = char(0x80);
        bits[bits.size() - 1] = 0x01;
        file += bits;
        QByteArray qr(QrBlockSize, '\0');
        qr[0] = char(0xA1);
        qr[1] = char(0xB2);
        file += qr;
        QTemporaryDir dir;
        const QString path = dir.filePath("label.scr");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();

        LoadedScrLabel label;
        QCOMPARE(readScrForEditor(path, label), LabelLoadStatus::Ok);
        // Kind 3 of the "DL" row is raised to 6; the other kinds come back as written.
        QCOMPARE(int(label.record.Kind), qMax(kind, 6));
        QCOMPARE(label.record.Width, qint16(W));
        QCOMPARE(label.record.Parts[0].Width, qint16(233));
        QCOMPARE(label.record.Parts[0].Rows, qint16(110));
        for (int k = 1; k < 60; ++k)
            QCOMPARE(int(label.record.Parts[k].OnLabel), k < firstPartsBeyond ? 1 : 0);
        QCOMPARE(label.record.Parts[1].Black_Print, qint16(0));
        QCOMPARE(label.qrBlock.left(2), QByteArray("\xA1\xB2"));
        QCOMPARE(label.image.size(), QSize(W, H));
        // The picture holds ink as alpha: a set bit is 255 and a clear one 0.
        QCOMPARE(label.image.format(), QImage::Format_Alpha8);
        QCOMPARE(qAlpha(label.image.pixel(0, 0)), 255);
        QCOMPARE(qAlpha(label.image.pixel(1, 0)), 0);
        QCOMPARE(qAlpha(label.image.pixel(W - 1, H - 1)), 255);
    }

    // The editor's own writer, read back.
    void scrWriteThenRead() {
        g_CurLabel.Width = 240;
        g_CurLabel.Height = 120;
        g_CurLabel.Kind = 9;
        g_CurLabel.Parts[4].OnLabel = 1;
        // A value in a field beyond position and size shows that the whole part record survives
        // the file.
        g_CurLabel.Parts[4].Black_Print = 2;
        QImage image(240, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // One black line in row 7 is enough to catch a shift by a row, since row 8 is checked to
        // be blank.
        for (int x = 0; x < 240; ++x)
            image.setPixel(x, 7, qRgb(0, 0, 0));
        QTemporaryDir dir;
        const QString path = dir.filePath("LABEL.SCR");
        QByteArray qr(QrBlockSize, '\x11');
        QCOMPARE(writeScrFile(path, g_CurLabel, image, qr), 0);
        // 2004 is 2 bytes of type, 2 of length, 968 of record, 8 after it and 1024 of QR block.
        // The bitmap adds 240 x 120 / 8 = 3600.
        QCOMPARE(QFileInfo(path).size(), qint64(2004 + 3600));
        LoadedScrLabel label;
        QCOMPARE(readScrForEditor(path, label), LabelLoadStatus::Ok);
        TLabel expected = g_CurLabel;
        expected.Parts[0].Width = 233;
        expected.Parts[0].Rows = 110;
        QVERIFY(label.record == expected);
        QCOMPARE(label.qrBlock, qr);
        QCOMPARE(qAlpha(label.image.pixel(100, 7)), 255);
        QCOMPARE(qAlpha(label.image.pixel(100, 8)), 0);
        // A folder cannot be written.
        QCOMPARE(writeScrFile(dir.path(), g_CurLabel, image, qr), -1);
    }

    // Unreadable files change nothing; a bitmap cut short is a damaged
    // label and is refused like one.
    void scrRefusedAndShort() {
        QTemporaryDir dir;
        // Returns the full path for direct use in a read call. The file is closed when the lambda
        // ends, so its bytes are on disk before the reader opens it.
        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return dir.filePath(name);
        };
        LoadedScrLabel label;
        QCOMPARE(readScrForEditor(write("tiny.scr", QByteArray(513, 'E')), label), LabelLoadStatus::Unresolved);
        QCOMPARE(readScrForEditor(write("fl.scr", "FL" + QByteArray(600, '\0')), label), LabelLoadStatus::Unresolved);
        QCOMPARE(readScrForEditor(dir.filePath("none.scr"), label), LabelLoadStatus::Missing);
        // The record starts at byte 4, after type and length, so width and height are at 6 and 8.
        // There is no bitmap behind it: the claimed size has to be judged before any dots are
        // read.
        QByteArray huge = QByteArray("EL") + QByteArray(2, '\0') + QByteArray(968 + 8, '\0');
        qToLittleEndian<qint16>(32000, reinterpret_cast<uchar *>(huge.data()) + 6);
        qToLittleEndian<qint16>(32000, reinterpret_cast<uchar *>(huge.data()) + 8);
        // Past the largest label: refused, with the size it claims.
        QCOMPARE(readScrForEditor(write("huge.scr", huge), label), LabelLoadStatus::TooLarge);
        QCOMPARE(label.record.Width, qint16(32000));
        // A refusal for size leaves the record filled in, so the label is cleared before the next
        // reads.
        label = LoadedScrLabel();

        g_CurLabel.Width = 64;
        g_CurLabel.Height = 16;
        QImage black(64, 16, QImage::Format_ARGB32);
        black.fill(Qt::black);
        const QString full = dir.filePath("full.scr");
        QCOMPARE(writeScrFile(full, g_CurLabel, black, QByteArray()), 0);
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // 980 bytes come before the bitmap, which is 64 x 16 / 8 = 128 bytes, so 64 more are half
        // of it.
        const QByteArray cut = f.read(980 + 64); // half the bitmap
        const QString shortPath = write("short.scr", cut);
        QCOMPARE(readScrForEditor(shortPath, label), LabelLoadStatus::Unresolved);
        // One byte short of the bitmap is as cut as half of it; the whole
        // file reads.
        QCOMPARE(readScrForEditor(write("onebyte.scr", cut.left(980) + QByteArray(64 * 16 / 8 - 1, '\xff')), label),
                 LabelLoadStatus::Unresolved);
        // Reading the uncut file shows that the refusals above come from the missing bytes and not
        // from something else in this label.
        QCOMPARE(readScrForEditor(full, label), LabelLoadStatus::Ok);
        QVERIFY(label.bitmapComplete);
    }

    // The label image at one pixel per dot: background, a picture and a
    // free shape are in it, components are not.
    void labelImageMatchesReference() {
        g_CurLabel.Width = 32;
        g_CurLabel.Height = 16;
        YxLabelGraphicsView view;
        // 4 x 2 mm matches the 32 x 16 dots set in the record, so a bitmap row is 4 bytes.
        view.setLabelSize(4, 2);
        YxGraphicsScene *scene = view.labelScene();
        QImage pic(8, 4, QImage::Format_ARGB32);
        pic.fill(Qt::black);
        auto *pixmap = new YxPixmapGraphicsItem(QPixmap::fromImage(pic));
        scene->addItem(pixmap);
        pixmap->setPos(16, 8);
        g_CurLabel.Parts[1].OnLabel = 1;
        scene->addComponentItem();
        const QImage image = renderLabelImage(&view);
        QCOMPARE(image.size(), QSize(32, 16));
        QByteArray reference(32 * 16 / 8, '\0');
        // The 8 x 4 picture at (16, 8) covers rows 8 to 11 and columns 16 to 23, which is the
        // third byte of each row. Part 1 is on the label as well, and any dot of it would break
        // the match.
        for (int y = 8; y < 12; ++y)
            reference[y * 4 + 2] = char(0xFF);
        QCOMPARE(imageToMonoBitmap(image), reference);
        // Rendering also leaves its result in g_LabelImage, which has to agree with the returned
        // image.
        QCOMPARE(imageToMonoBitmap(g_LabelImage), reference);
        // Background only: the picture goes too.
        QCOMPARE(imageToMonoBitmap(renderLabelImage(&view, LabelRenderMode::BackgroundOnly)),
                 QByteArray(64, '\0'));
        // An image that leaves items out must not leave them hidden in the scene the user is
        // working on.
        QVERIFY(pixmap->isVisible());
        QVERIFY(scene->componentItem(1)->isVisible());
    }

    void screenshots() {
        YxLabelGraphicsView view;
        view.setObjectName("graphicsView");
        view.setLabelSize(56, 40);
        QImage bg(448, 320, QImage::Format_Alpha8);
        bg.fill(0);
        for (int x = 0; x < 448; ++x)
            for (int y = 300; y < 304; ++y)
                bg.setPixel(x, y, 0); // keep Alpha8 simple
        fillScene(view.labelScene());
        // The red frame of a marked component is painted only while layer 1 is edited, so the
        // layer is set for the mark on part 4 to show.
        g_CurLayer = 1;
        view.labelScene()->markComponentItem(4);
        view.show();
        // The window has to be on screen before its size is compared and its picture taken.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // One viewport pixel for each dot: 56 x 8 = 448 and 40 x 8 = 320.
        QCOMPARE(view.viewport()->size(), QSize(448, 320));
        // The pictures are for looking at: the test checks that one was saved, not what it shows.
        QVERIFY(!saveScreenshot(&view, "labeldoc_scene_all_items").isEmpty());

        const QImage image = renderLabelImage(&view);
        QLabel shown;
        shown.setObjectName("labelImage");
        shown.setPixmap(QPixmap::fromImage(image));
        shown.resize(image.size());
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QVERIFY(!saveScreenshot(&shown, "labeldoc_label_image").isEmpty());
    }
};

QTEST_MAIN(TstLabeldocFiles)
#include "tst_labeldoc_files.moc"
