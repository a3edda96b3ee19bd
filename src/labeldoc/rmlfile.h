#pragma once

#include "labeldoc/labelrecord.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QList>
#include <QSharedPointer>
#include <QSize>

class QIODevice;
class QXmlStreamWriter;

// The XML label file (".rml"). One reader for both programs: the editor
// takes the size, background, free items, record and QR block; the manager
// the size, record, QR block and the bitmap without components ("BaseMap").

enum : int { RmlVerTypeTLabel = 19525, RmlVerTypeOld696 = 19524 };
// The "company" attribute of the "Labels" element the writer puts first.
constexpr const char RmlCompanyName[] = "Halvern Technolohgy (Dorvik) Group Co.,Ltd";
// Files larger than this are no label files and are not parsed: the
// editor's busiest drawings (20,000 strokes) take some 8 MB, and the file,
// its characters and its document must stay within a few hundred megabytes.
enum : qint64 { RmlMaxFileBytes = 16 * 1024 * 1024 };
// The largest label the editor makes, as every label file takes it.
enum : int { RmlMaxLabelWidthMm = MaxLabelWidthMm, RmlMaxLabelHeightMm = MaxLabelHeightMm };
// Character data outside the attributes: the writer makes none, so a little
// white space and stray text is all a label file may hold.
enum : int { RmlMaxCharacterData = 64 * 1024 };
// More free items than this in one file are refused.
enum : int { RmlMaxItems = 20000 };
// What the XML may hold, counted by a streaming pass before the document is
// built: a label nests four elements deep and holds some 20 attributes per
// item, so these admit every file the editor writes and keep the document
// of a hostile file to some tens of megabytes (a nesting far deeper would
// also run the document parser out of stack).
enum : int {
    RmlMaxDepth = 16,
    RmlMaxElements = 65536,
    // Elements, attributes, texts and comments: the editor's busiest file
    // (20,000 strokes of 16 nodes) holds some 320,000; the document costs
    // some microseconds a node.
    RmlMaxNodes = 384 * 1024,
    // The writer's most is some twenty (an item's attributes); the document
    // parser's cost grows with the square of one element's attributes.
    RmlMaxAttributesPerElement = 32
};
// The scan of the bytes before any XML parser sees them, in one linear
// pass. The writer makes no document type declaration and no entity
// reference other than the five predefined ones and character references:
// a file holding one is refused (a declared entity expands to what its
// declaration says, as often as it is referenced; the parsers take a
// declaration's cost before their first token). Attributes are counted
// here too, since the streaming parser's own check of a start tag is
// quadratic in its attributes.
enum class RmlMarkup { Plain, Foreign, TooManyAttributes };
RmlMarkup rmlScanMarkup(const QByteArray &data);
// The work the free items of one file ask of the editor, in dots painted or
// held, counted only where items are painted (the editor's rules): each item
// RmlItemWork, plus what it paints of its own box clipped to the label, plus
// its outline: every segment of a path, polygon, line or box as long as it
// is (no longer than the label's diagonal) plus the pen, times the pen, and
// RmlPathElementWork per path element; a picture (rmlPictureWork) its
// pixels times the bytes each is held in as a pixmap (RmlPicturePixelWork),
// plus, for 16 bits a channel (by its header), the 8 of its decoded pixel
// and its slower decoding (RmlPictureDeepDecodeWork: such a pixel takes some
// three times as long as one of 8 bits), plus its decoding and conversion
// into a pixmap (RmlPictureDecodeWork: some tens of nanoseconds a pixel,
// whatever the kind: colour is slow to inflate, a palette or 1-bit picture
// slow to convert); a text per letter RmlGlyphWork and the dots of one
// letter (no more than the label). A file past the larger of the two bounds
// is refused: the largest picture it lets through opens within a second.
// The largest picture the editor inserts (rmlInsertsPicture) is some 9.6
// million dots, 3096 x 3096 (a picture is shown one dot a pixel, so that is
// some five labels wide); of 16 bits a channel, 1708 x 1708. The editor
// itself writes no file past the bound (a save that would is refused with a
// word).
enum : qint64 {
    RmlItemWork = 4096,
    RmlPathElementWork = 16,
    RmlPicturePixelWork = 4,
    RmlPictureDecodeWork = 24,
    RmlPictureDeepDecodeWork = 56,
    RmlGlyphWork = 4096,
    RmlMaxWork = 256LL * 1024 * 1024,
    RmlMaxWorkPerLabelDots = 16
};
// The work of a picture of width x height by its PNG bit depth and colour type.
qint64 rmlPictureWork(qint64 width, qint64 height, int bitDepth, int colourType);
// Whether a picture of this size, saved as the editor saves it (8 bits a
// colour channel), fits the work bound alone: the editor inserts no larger.
bool rmlInsertsPicture(const QSize &size);
// The side of the largest square picture the editor inserts.
int largestInsertedPictureSide();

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
    TooLarge, // file beyond RmlMaxFileBytes, or XML beyond the depth, element and node caps
    NotXml,   // does not parse
    Refused,  // sizes, counts, work or payloads that do not fit
};

// Nothing larger than the checked sizes of the kept label is allocated; out
// is changed only on Ok.
RmlStatus readRmlLabel(QIODevice &dev, const RmlReadOptions &options, RmlLabelFile &out);
RmlStatus readRmlLabelData(const QByteArray &data, const RmlReadOptions &options, RmlLabelFile &out);

// Writes the element, its attributes sorted by name, then its children.
void writeXmlElement(QXmlStreamWriter &writer, const QDomElement &element);
// The work the free items of a label of widthMm x heightMm ask of the
// editor (see RmlMaxWork), and the bound they must keep to.
qint64 rmlItemWork(const QDomElement &item, int widthMm, int heightMm);
qint64 rmlWorkBound(int widthMm, int heightMm);

enum : int { RmlWriteFailed = -1, RmlWouldBeRefused = -2 };
// Writes the document (declaration, indent 2), replacing an old file whole
// or not at all; 0, RmlWriteFailed when the file cannot be written, or
// RmlWouldBeRefused, before anything is written, when the editor's reader
// would not take the file back (an old file stays as it was).
int writeRmlFile(const QString &path, const QDomDocument &doc);
