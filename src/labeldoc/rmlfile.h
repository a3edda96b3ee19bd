#pragma once

#include "labelrecord.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QList>
#include <QSharedPointer>

class QIODevice;
class QXmlStreamWriter;

// The XML label file (".rml"). One reader for both programs: the editor
// takes the size, background, free items, record and QR block; the manager
// the size, record, QR block and the bitmap without components ("BaseMap").

enum : int { RmlVerTypeTLabel = 19525, RmlVerTypeOld696 = 19524 };
// The "company" attribute of the "Labels" element the writer puts first.
constexpr const char RmlCompanyName[] = "Halvern Technolohgy (Dorvik) Group Co.,Ltd";
// Files larger than this are no label files and are not parsed.
enum : qint64 { RmlMaxFileBytes = 128 * 1024 * 1024 };
// More free items than this in one file are refused.
enum : int { RmlMaxItems = 20000 };
// The work the free items of one file may ask of the editor, in dots
// painted: each item costs RmlItemWork, plus the dots of its box (the whole
// label when its box is not in its attributes) and of its outline drawn
// with its pen, plus for a text RmlGlyphWork and the dots of one letter per
// letter; boxes and letters count no more than the label. A file past the
// larger of the two bounds is refused: a few hundred megadots is well under
// a second, and no label drawn by hand comes near it.
enum : qint64 {
    RmlItemWork = 32768,
    RmlGlyphWork = 4096,
    RmlMaxWork = 256LL * 1024 * 1024,
    RmlMaxWorkPerLabelDots = 16
};

struct RmlReadOptions {
    // Editor: a "VerType" other than the two known ones is the 504-byte
    // layout, and the barcode always gets its default size. Manager: other
    // versions are skipped and the barcode is taken as stored.
    bool editorRules = true;
};

// What a file holds, taken from its last "Label" element (records and QR
// blocks: the last one of the file; free items: those of every "Label").
struct RmlLabelFile {
    bool hasLabel = false;
    int widthMm = 0;
    int heightMm = 0;
    QByteArray backgroundPic; // 8 * w * h bytes, zero where the payload ends early
    QByteArray baseMap;       // the same size
    bool hasComponent = false;
    TLabel record;
    bool hasQr = false;
    QByteArray qrBlock = QByteArray(QrBlockSize, '\0');
    QList<QDomElement> items; // "Text", "Shape" and "Pixmap" elements, document order
    QDomDocument document;    // keeps the elements alive
};

enum class RmlStatus {
    Ok,
    OpenFailed,
    TooLarge, // file beyond RmlMaxFileBytes
    NotXml,   // does not parse
    Refused,  // sizes, counts or payloads that do not fit
};

// Nothing larger than the checked sizes of the kept label is allocated; out
// is changed only on Ok.
RmlStatus readRmlLabel(QIODevice &dev, const RmlReadOptions &options, RmlLabelFile &out);
RmlStatus readRmlLabelData(const QByteArray &data, const RmlReadOptions &options, RmlLabelFile &out);

// Writes the element, its attributes sorted by name, then its children.
void writeXmlElement(QXmlStreamWriter &writer, const QDomElement &element);
// Writes the document (declaration, indent 2), replacing an old file whole
// or not at all; 0, or -1 when the file cannot be written (an old file stays
// as it was).
int writeRmlFile(const QString &path, const QDomDocument &doc);
