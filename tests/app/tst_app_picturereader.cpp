// The cut of a PNG to the chunks that make its pixels: bytes in memory are
// cut as a file of them is, and a PNG with nothing to leave out is handed
// on as it is, not copied (a picture at the work bound is megabytes).
#include "app/picturereader.h"
#include "hiddenchunks.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

QByteArray pngOf(const QImage &image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage sample(bool withClearColour) {
    QImage image(40, 20, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), withClearColour ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar((x ^ y) & 1);
    return image;
}

} // namespace

class TstAppPictureReader : public QObject {
    Q_OBJECT
private slots:
    void memoryCutsAsFileDoes_data();
    void memoryCutsAsFileDoes();
};

void TstAppPictureReader::memoryCutsAsFileDoes_data() {
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<bool>("asItIs"); // nothing to leave out: the same bytes come back, uncopied
    const QByteArray pixels = pngPixelChunks(pngOf(sample(false)));
    const QByteArray clear = pngPixelChunks(pngOf(sample(true)));
    const int afterHeader = 8 + 8 + 13 + 4;
    QVERIFY(clear.contains("tRNS"));
    QTest::newRow("pixel chunks only") << pixels << true;
    QTest::newRow("a clear colour (tRNS)") << clear << true;
    QTest::newRow("cut short inside a chunk") << pixels.left(pixels.size() - 20) << true;
    QTest::newRow("cut short inside a chunk's header") << pixels.left(afterHeader + 5) << true;
    QTest::newRow("the signature alone") << pixels.left(8) << true;
    QTest::newRow("text chunks") << hiddenchunks::pngWithTextChunks(sample(false), 2, 100) << false;
    QTest::newRow("bytes after the end") << pixels + QByteArray("trailing") << false;
    QByteArray tooLong = pixels.left(afterHeader);
    tooLong += QByteArray("\x80\0\0\0IDAT", 8) + QByteArray(16, 'x');
    QTest::newRow("a chunk longer than the format allows") << tooLong << false;
}

void TstAppPictureReader::memoryCutsAsFileDoes() {
    QFETCH(QByteArray, png);
    QFETCH(bool, asItIs);
    QBuffer device;
    device.setData(png);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const QByteArray fromDevice = pngPixelChunks(&device);
    const QByteArray fromMemory = pngPixelChunks(png);
    QCOMPARE(fromMemory, fromDevice);
    QCOMPARE(fromMemory == png, asItIs);
    QCOMPARE(fromMemory.constData() == png.constData(), asItIs);
}

QTEST_GUILESS_MAIN(TstAppPictureReader)
#include "tst_app_picturereader.moc"
