/*
 * Checks the label view's background image pixel by pixel and the conversion between images and
 * packed 1-bit rows. The background tests follow one path: a brush style is set,
 * applyBackgroundShape() paints it into the view's image, and graphics items passed to
 * onDrawBackGroundInfo() then change that image or leave it alone. The conversion tests go both
 * ways, from gray values under 160 to set bits and from set bits to opacity 255. The screenshot
 * test joins background, scene items and the program-wide g_CurLabel in one shown window.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/ui/labelrender.h"
#include "screenshot.h"

#include <QtTest>

#include <vector>

// The canvas view's background and the conversion of the label image into
// the 1-bit label bitmap.
class TstLabeldocView : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so the g_CurLabel values that
    // screenshot() writes are not meant to carry over.
    void init() { resetLabelState(); }

    void construction() {
        YxLabelGraphicsView view;
        QCOMPARE(view.viewport()->size(), QSize(448, 320));
        QCOMPARE(view.labelScene()->sceneRect(), QRectF(0, 0, 448, 320));
        // The image is 1024 pixels larger than the view each way, so a change of label size can
        // leave it as it is; blockErasedAndSizeKeepsBackground() relies on that.
        QCOMPARE(view.backgroundImage().size(), QSize(448 + 1024, 320 + 1024));
        QCOMPARE(view.backgroundImage().pixel(10, 10), qRgb(255, 255, 255));
        QVERIFY(view.labelScene()->textEditor());
        QCOMPARE(view.labelScene()->textEditor()->parentWidget(), &view);
        // Label sizes are given in units of 8 pixels: 30 x 15 becomes 240 x 120, and the initial
        // 448 x 320 equals 56 x 40.
        view.setLabelSize(30, 15);
        QCOMPARE(view.viewport()->size(), QSize(240, 120));
        QCOMPARE(view.labelScene()->sceneRect(), QRectF(0, 0, 240, 120));
    }

    void fills_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("blackPixels"); // of an 8 x 8 corner
        QTest::newRow("none clears") << 0 << 0;
        QTest::newRow("solid") << 1 << 64;
        // Styles are Qt::BrushStyle numbers. Dense4Pattern sets half of the dots, hence 32 of 64.
        QTest::newRow("pattern") << int(Qt::Dense4Pattern) << 32;
    }
    void fills() {
        QFETCH(int, style);
        QFETCH(int, blackPixels);
        YxLabelGraphicsView view;
        view.setBackgroundBrushStyle(style);
        QCOMPARE(view.backgroundImage().pixel(0, 0), qRgb(255, 255, 255)); // nothing until the fill runs
        view.applyBackgroundShape(16);
        int black = 0;
        // Qt's dense patterns repeat every 8 pixels, so this corner holds exactly one tile and the
        // count doesn't depend on where the tile starts.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                black += qGray(view.backgroundImage().pixel(x, y)) < 128;
        QCOMPARE(black, blackPixels);
    }

    void blockErasedAndSizeKeepsBackground() {
        YxLabelGraphicsView view;
        view.setBackgroundBrushStyle(1);
        view.applyBackgroundShape(16);
        YxLineGraphicsItem line;
        line.beginAt(QPointF(1, 1));
        line.endAt(QPointF(90, 90));
        // A finished line must not disturb the tool state: the tool code reads 10 and the block
        // start is still the null point afterwards.
        view.onDrawBackGroundInfo(Line, &line);
        QCOMPARE(view.backgroundToolCode(), 10);
        QCOMPARE(view.blockStart(), QPointF());
        YxSelectRectGraphicsItem block;
        block.beginAt(QPointF(10, 20));
        block.endAt(QPointF(30, 25));
        // SelectBlock whitens the rectangle from (10, 20) to (30, 25). Of the three probes, (15,
        // 22) lies inside, (31, 22) just right of it and (15, 26) just below it, so an erase that
        // runs over the edge shows up.
        view.onDrawBackGroundInfo(SelectBlock, &block);
        QCOMPARE(qGray(view.backgroundImage().pixel(15, 22)), 255);
        QCOMPARE(qGray(view.backgroundImage().pixel(31, 22)), 0);
        QCOMPARE(qGray(view.backgroundImage().pixel(15, 26)), 0);
        // QImage shares its pixels until one copy is written to, so this copy keeps the state from
        // before the next calls.
        const QImage before = view.backgroundImage();
        view.onDrawBackGroundInfo(Polygon, &block);
        view.onDrawBackGroundInfo(Text, &block);
        view.setLabelSize(30, 15);
        view.setLabelSize(56, 40);
        QCOMPARE(view.backgroundImage(), before);
    }

    // The 1-bit conversion against small reference images.
    void monoBitmap_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("bits");
        // 16 x 2 pixels pack into two bytes per row, which is why the expected arrays have four
        // bytes.
        auto filled = [](QRgb c) {
            QImage i(16, 2, QImage::Format_ARGB32);
            i.fill(c);
            return i;
        };
        QTest::newRow("white") << filled(qRgb(255, 255, 255)) << QByteArray(4, '\0');
        QTest::newRow("black") << filled(qRgb(0, 0, 0)) << QByteArray(4, '\xff');
        // These two rows fix the threshold: 159 still gives set bits, 160 gives clear ones.
        QTest::newRow("gray 159") << filled(qRgb(159, 159, 159)) << QByteArray(4, '\xff');
        QTest::newRow("gray 160") << filled(qRgb(160, 160, 160)) << QByteArray(4, '\0');
        QImage pattern = filled(qRgb(255, 255, 255));
        pattern.setPixel(0, 0, qRgb(0, 0, 0));
        pattern.setPixel(9, 0, qRgb(0, 0, 0));
        pattern.setPixel(15, 1, qRgb(0, 0, 0));
        // The leftmost pixel is the highest bit. (0, 0) gives 0x80 in byte 0, (9, 0) gives 0x40 in
        // byte 1, and (15, 1) gives 0x01 in byte 3, the second byte of row 1.
        QTest::newRow("dots") << pattern << QByteArray::fromHex("80400001");
        QImage red = filled(qRgb(255, 255, 255));
        for (int x = 0; x < 8; ++x)
            red.setPixel(x, 1, qRgb(255, 0, 0));
        // The eight red pixels must share one gray below 160, so the first byte of row 1 is ff;
        // white stays clear around them.
        QTest::newRow("one colour, one gray") << red << QByteArray::fromHex("0000ff00");
    }
    void monoBitmap() {
        QFETCH(QImage, image);
        QFETCH(QByteArray, bits);
        QCOMPARE(imageToMonoBitmap(image), bits);
        // The way back yields opacity, not colour: a set bit becomes alpha 255. The check below
        // finds the bit with a stride of two bytes, so it fits images 16 pixels wide; x = 9, y = 0
        // reads byte 1 with mask 0x40.
        const QImage back = monoBitmapToImage(bits, image.width(), image.height());
        QCOMPARE(back.format(), QImage::Format_Alpha8);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(back.pixel(x, y)) == 255, bool(quint8(bits[y * 2 + x / 8]) & (0x80 >> (x % 8))));
    }

    void decolorizer() {
        Decolorizer d;
        const auto table = d.weightTable();
        // The checked entries fit weights in steps of 0.1 that sum to 1, ordered by w[0], then
        // w[1]. With w[0] at 0, 0.1 and 0.2 there are 11 + 10 + 9 = 30 entries, so w[0] = 0.3
        // starts at 30 and w[1] = 0.6 is six further, at 36.
        QCOMPARE(table[0].w[2], 1.0f);
        QCOMPARE(table[10].w[1], 1.0f);
        QCOMPARE(table[36].w[0], 0.3f);
        QCOMPARE(table[36].w[1], 0.6f);
        QCOMPARE(table[65].w[0], 1.0f);
        const auto perm = d.randomPermutation(50);
        // Counting hits shows that each index from 0 to 49 comes up exactly once, with no
        // duplicate and so no gap.
        std::vector<int> seen(50, 0);
        for (int i = 0; i < 50; ++i)
            ++seen[size_t(perm[i])];
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
        // One weight triple for the whole image: equal colours, equal grays.
        std::vector<uint32_t> px(40 * 10);
        // The colours repeat with period three, so pixel i has the colour of pixel i % 3 and must
        // get its gray.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = (i % 3 == 0) ? 0xFF0000u : (i % 3 == 1) ? 0x00FF00u : 0x0000FFu;
        std::vector<uint8_t> gray(px.size());
        d.convert(10, 40, px.data(), gray.data());
        for (size_t i = 3; i < px.size(); ++i)
            QCOMPARE(gray[i], gray[i % 3]);
        QVERIFY(d.lastChoice() >= 0 && d.lastChoice() < 66);
        // Unpacked bytes are opacities.
        const uint8_t packed[2] = {0xA0, 0x01};
        uint8_t out[16];
        // 0xA0 is 10100000, so pixels 0 and 2 are opaque and pixel 1 is not; the last bit of 0x01
        // is pixel 15.
        unpackMonoBitmap(out, packed, 2, 1);
        QCOMPARE(int(out[0]), 255);
        QCOMPARE(int(out[1]), 0);
        QCOMPARE(int(out[2]), 255);
        QCOMPARE(int(out[15]), 255);
        uint8_t cleared[2] = {0, 0};
        const uint8_t grays[16] = {0, 159, 160, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 100};
        // 0 and 159 set bits, 160 and 255 don't, and four zeros set the rest: 11001111 is 0xCF. In
        // the second byte only the final 100 is under 160, giving 0x01.
        packMonoBitmap(grays, cleared, 2, 1);
        QCOMPARE(int(cleared[0]), 0xCF);
        QCOMPARE(int(cleared[1]), 0x01);
    }

    void screenshot() {
        YxLabelGraphicsView view;
        view.setObjectName("graphicsView");
        view.setLabelSize(40, 30);
        view.setBackgroundBrushStyle(int(Qt::Dense6Pattern));
        view.applyBackgroundShape(16);
        YxGraphicsScene *scene = view.labelScene();
        auto *frame = new YxRectGraphicsItem(QRectF(4, 4, 310, 230));
        frame->setShapeKind(Rect);
        frame->setPen(QPen(Qt::black, 3));
        // addItem() hands the frame to the scene, which deletes it.
        scene->addItem(frame);
        g_CurLabel.Width = 320;
        g_CurLabel.Height = 240;
        scene->resetLabel();
        for (int k : {1, 2, 4, 3, 0}) {
            g_CurLabel.Parts[k].OnLabel = 1;
            g_CurLabel.Parts[k].Font = k == 0 ? 1 : 2;
            g_CurLabel.Parts[k].Style = k == 0 ? 0 : 1;
        }
        g_CurLabel.Parts[1].Left = 16;
        g_CurLabel.Parts[1].Top = 16;
        g_CurLabel.Parts[3].Left = 16;
        g_CurLabel.Parts[3].Top = 64;
        g_CurLabel.Parts[2].Left = 160;
        g_CurLabel.Parts[2].Top = 64;
        g_CurLabel.Parts[4].Left = 160;
        g_CurLabel.Parts[4].Top = 110;
        g_CurLabel.Parts[0].Left = 40;
        g_CurLabel.Parts[0].Top = 150;
        g_CurLabel.Parts[0].Font = 0;
        scene->addComponentItem();
        g_CurLayer = 1;
        view.show();
        // The window must be on screen before its size and the visibility of its items mean
        // anything, and before the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.size(), QSize(320, 240));
        QVERIFY(scene->componentItem(0)->isVisible());
        QVERIFY(!saveScreenshot(&view, "graphicsView").isEmpty());
    }
};

// Creates the QApplication that widgets need. The .moc include has to follow because the Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(TstLabeldocView)
#include "tst_labeldoc_view.moc"
