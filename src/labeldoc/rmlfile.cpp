#include "rmlfile.h"

#include "helpers.h"
#include "labelbitmap.h"
#include "labelformat.h"
#include "labelxml.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Decodes into a zeroed block of exactly size bytes (longer payloads are cut).
bool decodeInto(const QDomElement &e, const QString &attribute, int size, QByteArray &block) {
    QByteArray decoded;
    if (size < 0 || !decodeLabelBase64(e.attribute(attribute), size, decoded))
        return false;
    block = QByteArray(size, '\0');
    if (!decoded.isEmpty())
        std::memcpy(block.data(), decoded.constData(), size_t(decoded.size()));
    return true;
}

// The record of a "Component" element by the editor's rules: the size by
// version, the two fix-ups on the bytes taken, then the conversion.
bool editorRecord(const QDomElement &e, TLabel &record) {
    const int verType = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    int size = LabelRecord504Size;
    if (verType == RmlVerTypeTLabel)
        size = TLabel::Size;
    else if (verType == RmlVerTypeOld696)
        size = LabelRecord696Size;
    QByteArray bytes;
    if (!decodeInto(e, QStringLiteral("data"), size, bytes))
        return false;
    uchar *b = reinterpret_cast<uchar *>(bytes.data());
    if (b[0] <= 5)
        b[0] = FirstLabelKind;
    // Every layout keeps the barcode's record at offset 6.
    qToLittleEndian<qint16>(DefaultPartSize[PartBarCode].width, b + 6 + TPart::OffWidth);
    qToLittleEndian<qint16>(DefaultPartSize[PartBarCode].rows, b + 6 + TPart::OffRows);
    TLabel r;
    if (size == TLabel::Size)
        r = TLabel::fromBytes(b);
    else if (size == LabelRecord696Size)
        labelRecordFrom696(b, &r);
    else
        labelRecordFrom504(b, &r);
    record = r;
    return true;
}

// The manager's rules: the two known versions, kind raised, nothing else.
bool managerRecord(const QDomElement &e, TLabel &record) {
    const int verType = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    QByteArray bytes;
    if (verType == RmlVerTypeTLabel) {
        if (!decodeInto(e, QStringLiteral("data"), TLabel::Size, bytes))
            return false;
        record = TLabel::fromBytes(reinterpret_cast<const uchar *>(bytes.constData()));
    } else {
        if (!decodeInto(e, QStringLiteral("data"), LabelRecord696Size, bytes))
            return false;
        TLabel r;
        labelRecordFrom696(reinterpret_cast<const uchar *>(bytes.constData()), &r);
        r.Reserved1 = 0;
        record = r;
    }
    record.normaliseKind();
    return true;
}

// What painting a free item costs, in dots (see RmlMaxWork), on a label of
// labelDots dots.
qint64 itemWork(const QDomElement &e, qint64 labelDots) {
    const double pen = qBound(1.0, xmlCoordinate(e, QStringLiteral("penWidth")), 1024.0);
    // The fill is clipped to the label, the outline is stroked whole.
    auto box = [&](double w, double h) {
        w = std::abs(w);
        h = std::abs(h);
        return qMin<qint64>(labelDots, qint64((w + 1) * (h + 1))) + qint64(2 * (w + h) * pen);
    };
    qint64 work = RmlItemWork;
    if (e.hasAttribute(QStringLiteral("width")) || e.hasAttribute(QStringLiteral("height")))
        work += box(xmlCoordinate(e, QStringLiteral("width")), xmlCoordinate(e, QStringLiteral("height")));
    else if (e.hasAttribute(QStringLiteral("startX")))
        work += box(xmlCoordinate(e, QStringLiteral("endX")) - xmlCoordinate(e, QStringLiteral("startX")),
                    xmlCoordinate(e, QStringLiteral("endY")) - xmlCoordinate(e, QStringLiteral("startY")));
    else
        work += labelDots; // a path, polygon or picture may cover the label
    if (e.tagName() == QLatin1String("Text")) {
        const qint64 size = qBound(0, xmlInt(e, QStringLiteral("fontSize")), 4096);
        work += qint64(e.attribute(QStringLiteral("text")).size()) * (RmlGlyphWork + qMin(labelDots, size * size));
    }
    return work;
}

bool knownToManager(const QDomElement &e) {
    const int v = e.attribute(QStringLiteral("VerType"), QStringLiteral("0")).toInt();
    return v == RmlVerTypeTLabel || v == RmlVerTypeOld696;
}

} // namespace

RmlStatus readRmlLabelData(const QByteArray &data, const RmlReadOptions &options, RmlLabelFile &out) {
    if (data.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    QDomDocument doc;
    if (!doc.setContent(data))
        return RmlStatus::NotXml;

    RmlLabelFile file;
    QDomElement label, component, qr, baseMap;
    qint64 work = 0;
    const QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("Labels")) {
        for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement candidate = n.toElement();
            if (candidate.tagName() != QLatin1String("Label"))
                continue;
            // Sizes are checked for every label but storage is made only for
            // the last one, which is the one kept.
            const int w = candidate.attribute(QStringLiteral("LabelWidth")).toInt();
            const int h = candidate.attribute(QStringLiteral("LabelHeight")).toInt();
            if (w < 0 || h < 0 || w > MaxLabelDots / 8 || h > MaxLabelDots / 8)
                return RmlStatus::Refused;
            // The manager sends what it reads: a label needs a size.
            if (!options.editorRules && (w == 0 || h == 0))
                return RmlStatus::Refused;
            label = candidate;
            baseMap = QDomElement();
            for (QDomNode c = candidate.firstChild(); !c.isNull(); c = c.nextSibling()) {
                const QDomElement part = c.toElement();
                if (part.tagName() == QLatin1String("Background")) {
                    for (QDomNode i = part.firstChild(); !i.isNull(); i = i.nextSibling()) {
                        const QDomElement item = i.toElement();
                        const QString tag = item.tagName();
                        if (tag == QLatin1String("Text") || tag == QLatin1String("Shape") ||
                            tag == QLatin1String("Pixmap")) {
                            if (file.items.size() >= RmlMaxItems)
                                return RmlStatus::Refused;
                            // Bounded by the work of painting, not only by the count.
                            const qint64 labelDots = qint64(w) * 8 * h * 8;
                            work += itemWork(item, labelDots);
                            if (work > qMax<qint64>(RmlMaxWork, RmlMaxWorkPerLabelDots * labelDots))
                                return RmlStatus::Refused;
                            file.items.append(item);
                        }
                    }
                } else if (part.tagName() == QLatin1String("Components")) {
                    for (QDomNode i = part.firstChild(); !i.isNull(); i = i.nextSibling()) {
                        const QDomElement e = i.toElement();
                        const QString tag = e.tagName();
                        if (tag == QLatin1String("Component")) {
                            if (options.editorRules || knownToManager(e))
                                component = e;
                        } else if (tag == QLatin1String("QRData")) {
                            qr = e;
                        } else if (tag == QLatin1String("BaseMap")) {
                            baseMap = e;
                        }
                    }
                }
            }
        }
    }

    if (!label.isNull()) {
        file.hasLabel = true;
        file.widthMm = label.attribute(QStringLiteral("LabelWidth")).toInt();
        file.heightMm = label.attribute(QStringLiteral("LabelHeight")).toInt();
        const int bytes = 8 * file.widthMm * file.heightMm;
        if (options.editorRules) {
            if (!decodeInto(label, QStringLiteral("backgroundPic"), bytes, file.backgroundPic))
                return RmlStatus::Refused;
        }
        if (baseMap.isNull())
            file.baseMap = QByteArray(bytes, '\0');
        else if (!decodeInto(baseMap, QStringLiteral("data"), bytes, file.baseMap))
            return RmlStatus::Refused;
    }
    if (!component.isNull()) {
        const bool ok = options.editorRules ? editorRecord(component, file.record) : managerRecord(component, file.record);
        if (!ok)
            return RmlStatus::Refused;
        file.hasComponent = true;
    }
    if (!qr.isNull()) {
        if (!decodeInto(qr, QStringLiteral("data"), QrBlockSize, file.qrBlock))
            return RmlStatus::Refused;
        file.hasQr = true;
    }
    file.document = doc;
    out = file;
    return RmlStatus::Ok;
}

RmlStatus readRmlLabel(QIODevice &dev, const RmlReadOptions &options, RmlLabelFile &out) {
    if (!dev.isOpen() && !dev.open(QIODevice::ReadOnly))
        return RmlStatus::OpenFailed;
    if (dev.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    dev.seek(0);
    // readAll: read(max) would reserve the whole cap for every file.
    const QByteArray data = dev.readAll();
    if (data.size() > RmlMaxFileBytes)
        return RmlStatus::TooLarge;
    return readRmlLabelData(data, options, out);
}

void writeXmlElement(QXmlStreamWriter &writer, const QDomElement &element) {
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attrs = element.attributes();
    QStringList names;
    for (int i = 0; i < attrs.count(); ++i)
        names << attrs.item(i).nodeName();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a < b; });
    for (const QString &name : names)
        writer.writeAttribute(name, element.attribute(name));
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            writeXmlElement(writer, n.toElement());
        else if (n.isText() || n.isCDATASection())
            writer.writeCharacters(n.toCharacterData().data());
    }
    writer.writeEndElement();
}

int writeRmlFile(const QString &path, const QDomDocument &doc) {
    // Whole or not at all: a failed save leaves the old label as it was.
    const bool written = replaceFileWith(path, [&doc](QIODevice &file) {
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(2);
        writer.writeStartDocument();
        writeXmlElement(writer, doc.documentElement());
        writer.writeEndDocument();
        return !writer.hasError();
    });
    return written ? 0 : -1;
}
