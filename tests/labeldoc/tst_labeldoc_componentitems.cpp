// What the scene makes of a component record on its item: the turn, the box
// divided by the font's magnification, the nutrition table's two extra rows
// and its header row, and the red frame that shows only while the component
// layer is edited.

#include "fixture_labeldoc.h"
#include "labeldoc/ui/labelitems.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

// The component of that kind put on the label in font 0, direction 1, and
// the item the scene makes of it.
YxMovableGraphicsItem *placeComponent(YxGraphicsScene &scene, int kind, int width, int rows) {
    TPart &p = g_CurLabel.Parts[kind];
    p.OnLabel = 1;
    p.Font = 0;
    p.Style = 1;
    p.Width = qint16(width);
    p.Rows = qint16(rows);
    scene.addComponentItem();
    return scene.componentItem(kind);
}

// The item painted alone on white, with margin white dots around its box.
QImage paintedAlone(YxMovableGraphicsItem *item, int margin, bool hovered) {
    const QRectF box = item->boundingRect();
    QImage image(int(box.width()) + 2 * margin, int(box.height()) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin - box.left(), margin - box.top());
    QStyleOptionGraphicsItem option;
    if (hovered)
        option.state |= QStyle::State_MouseOver;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

} // namespace

class TstLabeldocComponentItems : public QObject {
    Q_OBJECT
private slots:
    void init() { resetLabelState(); } // 448 x 320 dots
    void cleanup() { g_CurLayer = 0; }

    void turnAndBox_data();
    void turnAndBox();
    void redFrameOnlyOnEditedLayer_data();
    void redFrameOnlyOnEditedLayer();
    void tableHeaderRow_data();
    void tableHeaderRow();
};

void TstLabeldocComponentItems::turnAndBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("font"); // the barcode: its size code
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rotate");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("boxHeight");
    // Font 4: cell 16 x 16, turned cell 16, factors 2 (across) and 1 (down).
    // Across: 6 characters x 16 / 2 = 48; down: 2 rows x 16 / 1 = 32.
    QTest::newRow("text direction 0") << 9 << 4 << 0 << 6 << 2 << 0 << 48 << 32;
    QTest::newRow("text direction 1") << 9 << 4 << 1 << 6 << 2 << 0 << 48 << 32;
    // Turned: across 2 (the factor) x 16 / 2 = 16; down 6 x 16 / 2 = 48.
    QTest::newRow("text direction 2 turns 270") << 9 << 4 << 2 << 6 << 2 << 270 << 16 << 48;
    QTest::newRow("text direction 3 turns 90") << 9 << 4 << 3 << 6 << 2 << 90 << 16 << 48;
    // Font 8: cell 16 x 64, factors 1 and 2: 6 x 16 / 1 = 96 across, 64 / 2 = 32 down.
    QTest::newRow("font 8 divides down by 2") << 9 << 8 << 1 << 6 << 1 << 0 << 96 << 32;
    // Turned: across 1 x 64 / 1 = 64; down 6 x 16 / 1 (the across factor) = 96.
    QTest::newRow("font 8 turned") << 9 << 8 << 2 << 6 << 1 << 270 << 64 << 96;
    // Font 17: cell 48 x 128, factors 1.5 and 2: 4 x 48 / 1.5 = 128, 128 / 2 = 64.
    QTest::newRow("font 17 divides across by 1.5") << 9 << 17 << 1 << 4 << 1 << 0 << 128 << 64;
    // The nutrition table (kind 20) takes two rows more: 16 x (3 + 2) = 80.
    QTest::newRow("kind 20 two extra rows") << 20 << 0 << 1 << 10 << 3 << 0 << 80 << 80;
    // Barcode of size code 0 (extent 71): turned by direction 1 and 2 only.
    QTest::newRow("barcode direction 0") << 0 << 0 << 0 << 233 << 110 << 0 << 233 << 71;
    QTest::newRow("barcode direction 1 turns 270") << 0 << 0 << 1 << 233 << 110 << 270 << 71 << 233;
    QTest::newRow("barcode direction 2 turns 90") << 0 << 0 << 2 << 233 << 110 << 90 << 71 << 233;
    QTest::newRow("barcode direction 3 not turned") << 0 << 0 << 3 << 233 << 110 << 0 << 233 << 71;
}

void TstLabeldocComponentItems::turnAndBox() {
    QFETCH(int, kind);
    QFETCH(int, font);
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(int, rotate);
    QFETCH(int, boxWidth);
    QFETCH(int, boxHeight);
    YxGraphicsScene scene;
    TPart &p = g_CurLabel.Parts[kind];
    p.OnLabel = 1;
    p.Left = 24;
    p.Top = 40;
    p.Font = qint16(font);
    p.Style = quint16(style);
    p.Width = qint16(width);
    p.Rows = qint16(rows);
    scene.addComponentItem();
    YxMovableGraphicsItem *item = scene.componentItem(kind);
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(24, 40));
    QCOMPARE(item->rotate(), rotate);
    QCOMPARE(item->width(), double(boxWidth));
    QCOMPARE(item->height(), double(boxHeight));
    // Turned the other way, the item follows the record.
    p.Style = quint16(style == 2 ? 3 : 2);
    scene.updateComponentItems();
    const int turned = kind == PartBarCode ? (style == 2 ? 0 : 90) : (style == 2 ? 90 : 270);
    QCOMPARE(item->rotate(), turned);
}

void TstLabeldocComponentItems::redFrameOnlyOnEditedLayer_data() {
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("editedLayer");
    QTest::addColumn<bool>("red");
    QTest::newRow("marked, components edited") << true << false << 1 << true;
    QTest::newRow("marked, background edited") << true << false << 0 << false;
    QTest::newRow("under the mouse, components edited") << false << true << 1 << true;
    QTest::newRow("under the mouse, background edited") << false << true << 0 << false;
    QTest::newRow("neither") << false << false << 1 << false;
}

void TstLabeldocComponentItems::redFrameOnlyOnEditedLayer() {
    QFETCH(bool, marked);
    QFETCH(bool, hovered);
    QFETCH(int, editedLayer);
    QFETCH(bool, red);
    YxGraphicsScene scene;
    YxMovableGraphicsItem *item = placeComponent(scene, PartLFCode, 8, 2);
    QVERIFY(item);
    QCOMPARE(item->layer(), 1);
    item->setMarked(marked);
    g_CurLayer = editedLayer;
    const QRectF box = item->boundingRect();
    const QImage image = paintedAlone(item, 8, hovered);
    int redDots = 0, darkDots = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            redDots += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            darkDots += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    QCOMPARE(redDots > 0, red);
    // The frame is there either way.
    QVERIFY(redDots + darkDots > 2 * int(box.width()));
}

void TstLabeldocComponentItems::tableHeaderRow_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("header");
    QTest::newRow("nutrition table") << int(PartTemporaryInfo) << true;
    QTest::newRow("unit price") << int(PartUnitPrice) << false;
    QTest::newRow("PL, width and rows too") << int(PartPL) << false;
    QTest::newRow("message") << int(PartMessage1) << false;
}

// The nutrition table shows a framed header row from y 24 to y 48 (its
// titles inside); no other component has one.
void TstLabeldocComponentItems::tableHeaderRow() {
    QFETCH(int, kind);
    QFETCH(bool, header);
    YxGraphicsScene scene;
    YxMovableGraphicsItem *item = placeComponent(scene, kind, 10, 5);
    QVERIFY(item);
    QVERIFY(item->boundingRect().height() > 56);
    const QImage image = paintedAlone(item, 0, false);
    // A dot row near y that is dark from one side of the item to the other.
    const auto lineNear = [&image](int y) {
        for (int row = y - 2; row <= y + 2; ++row) {
            bool whole = true;
            for (int x = 2; whole && x < image.width() - 2; ++x)
                whole = qGray(image.pixel(x, row)) < 128;
            if (whole)
                return true;
        }
        return false;
    };
    QCOMPARE(lineNear(24), header);
    QCOMPARE(lineNear(48), header);
}

QTEST_MAIN(TstLabeldocComponentItems)
#include "tst_labeldoc_componentitems.moc"
