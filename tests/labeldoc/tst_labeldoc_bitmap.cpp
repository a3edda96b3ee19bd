// The grey conversion of the label bitmap against values worked out by hand:
// the integer weights of the candidates, the sample grid of label sizes, and
// pixels whose dot depends on a weight being 699 rather than 700.

#include "labeldoc/labelbitmap.h"

#include <QtTest>

#include <vector>

class TstLabeldocBitmap : public QObject {
    Q_OBJECT
private slots:
    void integerWeights_data();
    void integerWeights();
    void sampleGrid_data();
    void sampleGrid();
    void weightRoundingDecidesDot_data();
    void weightRoundingDecidesDot();
};

void TstLabeldocBitmap::integerWeights_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("w0");
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("w2");
    // Position p of (i, j): 11 + 10 + ... entries before i, then j.
    QTest::newRow("0: (0.0, 0.0, 1.0)") << 0 << 0 << 0 << 1000;
    QTest::newRow("10: (0.0, 1.0, 0.0)") << 10 << 0 << 1000 << 0;
    QTest::newRow("11: (0.1, 0.0, 0.9)") << 11 << 100 << 0 << 899;
    QTest::newRow("36: (0.3, 0.6, 0.1)") << 36 << 300 << 600 << 100;
    QTest::newRow("30: (0.3, 0.0, 0.7)") << 30 << 300 << 0 << 699;
    QTest::newRow("56: (0.7, 0.0, 0.3)") << 56 << 699 << 0 << 300;
    QTest::newRow("58: (0.7, 0.2, 0.1)") << 58 << 699 << 200 << 100;
    QTest::newRow("63: (0.9, 0.0, 0.1)") << 63 << 899 << 0 << 100;
    QTest::newRow("65: (1.0, 0.0, 0.0)") << 65 << 1000 << 0 << 0;
}

void TstLabeldocBitmap::integerWeights() {
    QFETCH(int, position);
    QFETCH(int, w0);
    QFETCH(int, w1);
    QFETCH(int, w2);
    const auto table = Decolorizer().weightTable();
    int w[3] = {-1, -1, -1};
    Decolorizer::integerWeights(table[position], w);
    QCOMPARE(w[0], w0);
    QCOMPARE(w[1], w1);
    QCOMPARE(w[2], w2);
    const int sum = w[0] + w[1] + w[2];
    QVERIFY(sum == 1000 || sum == 999);
}

void TstLabeldocBitmap::sampleGrid_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("grid");
    // s = 64 / sqrt(w * h); columns = floor(w * s + 0.5), rows = floor(h * s + 0.5).
    QTest::newRow("448 x 320") << 448 << 320 << QSize(76, 54);
    QTest::newRow("240 x 120") << 240 << 120 << QSize(91, 45);
    QTest::newRow("448 x 1120") << 448 << 1120 << QSize(40, 101);
    QTest::newRow("64 x 64") << 64 << 64 << QSize(64, 64);
}

void TstLabeldocBitmap::sampleGrid() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, grid);
    QCOMPARE(Decolorizer().sampleGrid(height, width), grid);
}

void TstLabeldocBitmap::weightRoundingDecidesDot_data() {
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("gray");  // of the blue dots, by hand
    QTest::addColumn<bool>("dark"); // the blue dots printed
    // Half blue, half black: only channel 0 differs, so a triple whose
    // channel 0 weight is 0.7, the one nearest 1/sqrt(2), wins (which of the
    // four with equal scores depends on how the score rounds to single
    // precision). Gray = (699 * blue + 500) / 1000.
    QTest::newRow("blue 228: 159, dark (700 would give 160)") << 228 << 159 << true;
    QTest::newRow("blue 229: 160, blank") << 229 << 160 << false;
    QTest::newRow("blue 227: 159, dark") << 227 << 159 << true;
}

void TstLabeldocBitmap::weightRoundingDecidesDot() {
    QFETCH(int, blue);
    QFETCH(int, gray);
    QFETCH(bool, dark);
    const int w = 16, h = 4;
    std::vector<uint32_t> pixels(size_t(w * h));
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool isBlue = x < 8;
            pixels[size_t(y * w + x)] = isBlue ? uint32_t(blue) : 0u;
            image.setPixel(x, y, isBlue ? qRgb(0, 0, blue) : qRgb(0, 0, 0));
        }
    Decolorizer d;
    std::vector<uint8_t> grays(pixels.size(), 0xAA);
    d.convert(h, w, pixels.data(), grays.data());
    QVERIFY(d.lastChoice() >= 56 && d.lastChoice() <= 59);
    int weights[3];
    Decolorizer::integerWeights(d.weightTable()[d.lastChoice()], weights);
    QCOMPARE(weights[0], 699);
    QCOMPARE(int(grays[0]), gray);
    QCOMPARE(int(grays[8]), 0);
    // The label bitmap of the same picture: the black half always printed.
    const QByteArray bits = imageToMonoBitmap(image);
    QCOMPARE(bits.size(), h * 2);
    for (int y = 0; y < h; ++y) {
        QCOMPARE(quint8(bits[y * 2]), quint8(dark ? 0xFF : 0x00));
        QCOMPARE(quint8(bits[y * 2 + 1]), quint8(0xFF));
    }
}

QTEST_GUILESS_MAIN(TstLabeldocBitmap)
#include "tst_labeldoc_bitmap.moc"
