#include "app/ui/imagefileicon.h"

#include "app/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <cstring>

namespace {

// Far more than any icon file holds.
constexpr qint64 MaxIconFileBytes = 16 << 20;

// One image in the format named, with no probing of the content; a PNG
// reaches the decoder with the chunks that make its pixels only.
QImage readImage(const QByteArray &bytes, const QByteArray &format) {
    QImage image;
    readPicture(bytes, format, PictureSizeRule(), &image);
    return image;
}

// Every image the reader's file holds (the sizes of an .ico), in the
// reader's own format, up to the first that does not read.
QList<QImage> everyImage(QImageReader &reader) {
    reader.setAutoDetectImageFormat(false);
    QList<QImage> images;
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        images << image;
    }
    return images;
}

// The images of an icon file. Every PNG image in it is cut to the chunks
// that make its pixels first (Qt's icon reader would decode it whole). When
// all are PNG (as the program's own are) they are read as PNG here, since
// Qt's icon reader hands each PNG image to a reader that probes every
// plugin; otherwise the icon file, rebuilt with the cut PNG images, is read
// the usual way. No image for what is no icon file.
QList<QImage> iconFileImages(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIconFileBytes)
        return {};
    const QByteArray data = file.readAll();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    // ICONDIR: reserved 0, type 1, count; then 16 bytes per image, its size
    // at 8 and its offset at 12.
    if (data.size() < 6 || qFromLittleEndian<quint16>(p) != 0 || qFromLittleEndian<quint16>(p + 2) != 1)
        return {};
    const int count = qFromLittleEndian<quint16>(p + 4);
    const int headerBytes = 6 + 16 * count;
    if (count == 0 || headerBytes > data.size())
        return {};
    static const char pngSignature[] = "\x89PNG\r\n\x1a\n";
    QByteArray rebuilt = data.left(headerBytes);
    QList<QByteArray> pngs;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = p + 6 + 16 * i;
        const quint32 size = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        if (offset > quint32(data.size()) || size > quint32(data.size()) - offset)
            return {};
        QByteArray image = data.mid(int(offset), int(size));
        if (size >= 8 && memcmp(image.constData(), pngSignature, 8) == 0) {
            image = pngPixelChunks(image);
            pngs << image;
        }
        auto *rebuiltEntry = reinterpret_cast<uchar *>(rebuilt.data()) + 6 + 16 * i;
        qToLittleEndian<quint32>(quint32(image.size()), rebuiltEntry + 8);
        qToLittleEndian<quint32>(quint32(rebuilt.size()), rebuiltEntry + 12);
        rebuilt += image;
    }
    QList<QImage> images;
    if (pngs.size() == count) {
        for (const QByteArray &png : qAsConst(pngs)) {
            const QImage image = readImage(png, "png");
            if (image.isNull())
                return {};
            images << image;
        }
        return images;
    }
    QBuffer buffer(&rebuilt);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return everyImage(reader);
}

} // namespace

QIcon imageFileIcon(const QString &path) {
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QIcon icon;
    if (format == "ico") {
        for (const QImage &image : iconFileImages(path))
            icon.addPixmap(QPixmap::fromImage(image));
        return icon;
    }
    if (format == "png") {
        QImage image;
        if (readPictureFile(path, format, PictureSizeRule(), &image) == PictureRead::Ok)
            icon.addPixmap(QPixmap::fromImage(image));
        return icon;
    }
    QImageReader reader(path, format);
    for (const QImage &image : everyImage(reader))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QIcon imageFilesIcon(const QStringList &paths) {
    QIcon icon;
    for (const QString &path : paths) {
        const QIcon one = imageFileIcon(path);
        if (one.isNull())
            return QIcon();
        for (const QSize &size : one.availableSizes())
            icon.addPixmap(one.pixmap(size));
    }
    return icon;
}
