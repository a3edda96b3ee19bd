#include "labeldoc/ui/labeldocument.h"

#include "app/helpers.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/ui/rmlscene.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {
// An editor's binary label file of this many bytes or fewer holds no label.
constexpr qint64 kEditorEmptyScrBytes = 513;

// Bytes of the header alone of a binary label file of that VerType (the
// VerType word and, where the layout has one, the header word); 0 for a
// VerType that is none of the four.
int scrHeaderOnlyBytes(quint16 verType) {
    switch (verType) {
    case ScrVerTypeE:
    case ScrVerTypeD:
    case ScrVerTypeB:
        return ScrRecordOffset;
    case ScrVerTypeA:
        return 2;
    default:
        return 0;
    }
}

} // namespace

LabelLoadStatus readScrForEditor(const QString &path, LoadedScrLabel &out) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return LabelLoadStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelLoadStatus::OpenFailed;
    if (file.size() <= kEditorEmptyScrBytes) {
        // Too short for any label: only nothing or a bare header is a label
        // still to be drawn; anything else is a label that broke off.
        const QByteArray head = file.read(4);
        if (file.size() != head.size())
            return LabelLoadStatus::Unresolved;
        if (!head.isEmpty()) {
            const quint16 verType = head.size() >= 2 ? qFromLittleEndian<quint16>(head.constData()) : 0;
            if (head.size() != scrHeaderOnlyBytes(verType))
                return LabelLoadStatus::Unresolved;
        }
        LoadedScrLabel empty;
        empty.emptyLabel = true;
        empty.qrBlock = QByteArray(QrBlockSize, '\0');
        out = empty;
        return LabelLoadStatus::Ok;
    }
    ScrReadOptions options;
    options.emptyFileLimit = kEditorEmptyScrBytes;
    // A label whose bitmap breaks off before the size its record gives is a
    // file cut short: opened, its missing dots would be blank and a save
    // or a send would pass the damage on.
    options.allowShortBitmap = false;
    ScrLabelData scr;
    const ScrStatus status = readScrLabel(file, options, scr);
    if (status == ScrStatus::TooLarge) {
        out = LoadedScrLabel();
        out.record = scr.label;
        return LabelLoadStatus::TooLarge;
    }
    if (status != ScrStatus::Ok || scr.emptyLabel)
        return LabelLoadStatus::Unresolved;
    LoadedScrLabel label;
    label.record = scr.label;
    label.record.Parts[PartBarCode].Width = DefaultPartSize[PartBarCode].width;
    label.record.Parts[PartBarCode].Rows = DefaultPartSize[PartBarCode].rows;
    label.qrBlock = scr.qrBlock;
    label.bitmapComplete = scr.bitmapComplete;
    label.bitmap = scr.bitmap.left(int(scr.bitmapBytes));
    label.image = monoBitmapToImage(scr.bitmap, label.record.Width, label.record.Height);
    out = label;
    return LabelLoadStatus::Ok;
}

LabelLoadStatus readRmlForEditor(const QString &path, RmlLabelFile &out) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return LabelLoadStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelLoadStatus::OpenFailed;
    RmlReadOptions options;
    options.editorRules = true;
    RmlLabelFile data;
    if (readRmlLabel(file, options, data) != RmlStatus::Ok)
        return LabelLoadStatus::Unresolved;
    out = data;
    return LabelLoadStatus::Ok;
}

namespace {

YxCanvasGraphicsItem *placeCanvas(YxGraphicsScene *scene, const QImage &image, int w, int h) {
    auto *canvas = new YxCanvasGraphicsItem(QPixmap());
    canvas->setZValue(-1);
    canvas->setBoxSize(w, h);
    if (!image.isNull()) {
        canvas->setPixmap(QPixmap::fromImage(image));
        scene->addItem(canvas);
    }
    return canvas;
}

void copyQr(const QByteArray &qr) {
    std::memset(g_QRData, 0, QrBlockSize);
    std::memcpy(g_QRData, qr.constData(), size_t(qMin<int>(qr.size(), QrBlockSize)));
}

} // namespace

YxCanvasGraphicsItem *applyScrLabel(YxGraphicsScene *scene, const LoadedScrLabel &label) {
    if (!scene)
        return nullptr;
    scene->clear();
    g_CurLabel = label.record;
    copyQr(label.qrBlock);
    scene->addComponentItem();
    YxCanvasGraphicsItem *canvas = placeCanvas(scene, label.image, label.record.Width, label.record.Height);
    g_LabelImage = label.image.copy();
    return canvas;
}

YxCanvasGraphicsItem *applyRmlLabel(YxGraphicsScene *scene, const RmlLabelFile &file) {
    if (!scene)
        return nullptr;
    scene->clear();
    // The label size first: the items' pictures are bounded by it.
    g_CurLabel.Width = qint16(file.widthMm * 8);
    g_CurLabel.Height = qint16(file.heightMm * 8);
    addRmlItems(scene, file.items);
    g_CurLabel = file.hasComponent ? file.record : TLabel();
    copyQr(file.qrBlock);
    scene->addComponentItem();
    const QImage image = monoBitmapToImage(file.backgroundPic, file.widthMm * 8, file.heightMm * 8);
    YxCanvasGraphicsItem *canvas = placeCanvas(scene, image, file.widthMm * 8, file.heightMm * 8);
    g_LabelImage = image.copy();
    return canvas;
}

int writeScrFile(const QString &path, const TLabel &record, const QImage &labelImage, const QByteArray &qrBlock) {
    const QByteArray bytes = encodeScrLabel(record, imageToMonoBitmap(labelImage), qrBlock.isNull() ? QByteArray(QrBlockSize, '\0') : qrBlock);
    // Whole or not at all: a failed save leaves the old label as it was.
    return replaceFileContents(path, bytes) ? 0 : -1;
}
