#include "manager/labelfiles.h"

#include "labeldoc/labelformat.h"
#include "labeldoc/rmlfile.h"
#include "app/notice.h"
#include "app/safepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// A manager's binary label file of this many bytes or fewer holds no label.
constexpr qint64 kEmptyScrFileBytes = 705;

// The messages are the main window's texts (and lupdate files them so).
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

} // namespace

void convertLabelHeader504(const uchar *record504, TLabel *out) {
    labelRecordFrom504(record504, out);
}

void copyLabelFormat(const uchar *record696, TLabel *out) {
    if (!record696 || !out)
        return;
    // Kind, width and height are taken, the spare byte after the kind is not.
    const quint8 spare = out->Reserved1;
    labelRecordFrom696(record696, out);
    out->Reserved1 = spare;
}

void convertLabelFormat(const uchar *record967, uchar *out504) {
    labelRecordTo504(record967, out504);
}

LabelFileStatus readLabelBinaryFile(const QString &path, LabelFileData &out) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return LabelFileStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelFileStatus::OpenFailed;

    ScrReadOptions options;
    options.emptyFileLimit = kEmptyScrFileBytes;
    options.allowShortBitmap = false;
    ScrLabelData scr;
    const ScrStatus status = readScrLabel(file, options, scr);
    file.close();
    if (status == ScrStatus::Unresolved)
        return LabelFileStatus::Unresolved;
    if (status == ScrStatus::BadSize || status == ScrStatus::TooLarge)
        return LabelFileStatus::Refused;

    LabelFileData data;
    data.record = scr.label;
    // The manager takes kind, width and height of the older 696-byte
    // layout, not the spare byte after the kind (as copyLabelFormat does).
    if (scr.recordSize == LabelRecord696Size)
        data.record.Reserved1 = 0;
    data.qrBlock = scr.qrBlock;
    if (!scr.emptyLabel)
        data.bitmap = scr.bitmap;
    out = data;
    return LabelFileStatus::Ok;
}

LabelFileStatus readLabelXmlFile(const QString &path, LabelFileData &out) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return LabelFileStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelFileStatus::OpenFailed;
    if (file.size() > MaxLabelXmlFileBytes)
        return LabelFileStatus::Refused;
    // The one reader of the format, shared with the label editor; it keeps
    // (and allocates for) only the last "Label" of the file.
    RmlReadOptions options;
    options.editorRules = false;
    RmlLabelFile rml;
    switch (readRmlLabel(file, options, rml)) {
    case RmlStatus::Ok:
        break;
    case RmlStatus::OpenFailed:
        return LabelFileStatus::OpenFailed;
    case RmlStatus::NotXml:
        return LabelFileStatus::Unresolved;
    case RmlStatus::TooLarge:
    case RmlStatus::Refused:
        return LabelFileStatus::Refused;
    }
    file.close();

    LabelFileData data;
    if (rml.hasComponent)
        data.record = rml.record;
    if (rml.hasQr)
        data.qrBlock = rml.qrBlock;
    if (rml.hasLabel) {
        // The buffer keeps one spare zero byte after the bitmap proper.
        data.bitmap = rml.baseMap;
        data.bitmap.append('\0');
    }

    // The label send reads width * height / 8 bytes of the bitmap: a record
    // claiming more than the bitmap holds would be read past its end.
    const TLabel &r = data.record;
    if (r.Width < 0 || r.Height < 0)
        return LabelFileStatus::Refused;
    if (r.Width > 0 && r.Height > 0) {
        const qint64 need = labelBitmapBytes(r.Width, r.Height);
        if (need < 0 || data.bitmap.isNull() || need > data.bitmap.size() - 1)
            return LabelFileStatus::Refused;
    }
    out = data;
    return LabelFileStatus::Ok;
}

bool readLabelBinary(JobData &data, const QString &path, LabelSlot slot, QWidget *parent) {
    LabelFileData file;
    switch (readLabelBinaryFile(path, file)) {
    case LabelFileStatus::Ok:
        data.setLabel(slot, file.record, file.qrBlock, file.bitmap);
        return true;
    case LabelFileStatus::Missing:
        return false;
    case LabelFileStatus::OpenFailed:
        notifyUser(parent, NoticeKind::Warning, Texts::tr("Warning"),
                   Texts::tr("Load file failed") + QLatin1Char(':') + path, NoticeButton::Yes);
        return false;
    case LabelFileStatus::Unresolved:
    case LabelFileStatus::Refused:
        notifyUser(parent, NoticeKind::Warning, Texts::tr("Warning"),
                   Texts::tr("The file could not be resolved"), NoticeButton::Yes);
        return false;
    }
    return false;
}

bool readLabelXml(JobData &data, const QString &path, LabelSlot slot) {
    LabelFileData file;
    if (readLabelXmlFile(path, file) != LabelFileStatus::Ok)
        return false;
    data.setLabel(slot, file.record, file.qrBlock, file.bitmap);
    return true;
}

bool loadLabel(JobData &data, LabelSlot slot, const QString &path, QWidget *parent) {
    // A slot never keeps the previous scale's label when this one's cannot be read.
    data.clearLabel(slot);
    if (QFileInfo(path).suffix().compare(QLatin1String("rml"), Qt::CaseInsensitive) == 0)
        return readLabelXml(data, path, slot);
    return readLabelBinary(data, path, slot, parent);
}

bool loadLabelInDir(JobData &data, LabelSlot slot, const QString &workDir, const QString &fileName,
                    QWidget *parent) {
    const QString path = confinedPath(workDir, fileName);
    if (path.isEmpty()) {
        data.clearLabel(slot);
        return false;
    }
    return loadLabel(data, slot, path, parent);
}
