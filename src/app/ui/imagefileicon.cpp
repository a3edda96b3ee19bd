#include "app/ui/imagefileicon.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <cstring>

namespace {

// One image in the format named, with no probing of the content.
QImage readImage(QIODevice *device, const QByteArray &format) {
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The sizes of an icon file whose images are all PNG (as the program's own
// are): read as PNG here, since Qt's icon reader hands each PNG image to
// a reader that probes every plugin. False for any other icon file, which
// is then read the usual way.
bool addPngIconImages(const QString &path, QIcon *icon) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (4 << 20))
        return false;
    const QByteArray data = file.readAll();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    // ICONDIR: reserved 0, type 1, count; then 16 bytes per image, its size
    // at 8 and its offset at 12.
    if (data.size() < 6 || qFromLittleEndian<quint16>(p) != 0 || qFromLittleEndian<quint16>(p + 2) != 1)
        return false;
    const int count = qFromLittleEndian<quint16>(p + 4);
    if (count == 0 || 6 + 16 * count > data.size())
        return false;
    static const char pngSignature[] = "\x89PNG\r\n\x1a\n";
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = p + 6 + 16 * i;
        const quint32 size = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        if (offset > quint32(data.size()) || size > quint32(data.size()) - offset || size < 8
            || memcmp(data.constData() + offset, pngSignature, 8) != 0)
            return false;
        QByteArray png = data.mid(int(offset), int(size));
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        const QImage image = readImage(&buffer, "png");
        if (image.isNull())
            return false;
        images << image;
    }
    for (const QImage &image : images)
        icon->addPixmap(QPixmap::fromImage(image));
    return true;
}

} // namespace

QIcon imageFileIcon(const QString &path) {
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QIcon icon;
    if (format == "ico" && addPngIconImages(path, &icon))
        return icon;
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    }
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
