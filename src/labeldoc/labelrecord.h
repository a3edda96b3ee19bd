#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

// The label format record shared by the label editor and the manager: the
// byte layout below is also the layout inside the label files and what the
// scales receive, so it must never change. All multi-byte fields are
// little-endian; the in-memory structs are serialised field by field.

// Index of a component inside TLabel::Parts.
enum TPartName : int {
    PartBarCode = 0,
    PartName = 1,
    PartUnitPrice = 2,
    PartWeight = 3,
    PartPrice = 4,
    PartValidity = 5,
    PartPackage = 6,
    PartMessage1 = 7,
    PartMessage2 = 8,
    PartLFCode = 9,
    PartHead = 10,
    PartBottom = 11,
    PartRebate = 12,
    PartUnitPriceRebate = 13,
    PartGoodsNumber = 14,
    PartAscendNumber = 15,
    PartSaleNumber = 16,
    PartSaleDate = 17,
    PartTare = 18,
    PartGrossWeight = 19,
    PartTemporaryInfo = 20, // drawn as the nutrition table
    PartPageNumber = 21,
    PartValidTime = 22,
    PartPackageTime = 23,
    PartShelfLife = 24,
    PartGST = 25,
    PartClerkNo = 26,
    PartIceContent = 27,
    PartMFGDate = 28,
    PartTraceImage = 29, // drawn as a QR code
    PartReserve = 30,
    PartSuperName = 31,
    PartSuperAddress = 32,
    PartSuperTelphone = 33,
    PartCDName = 34,
    PartPL = 35,
    PartCCFS = 36,
    PartQrcodeData = 37,
    PartUNIT = 38,
    PartOrigin = 39,
    PartMessage3 = 40,
    PartPluName2 = 41,
    PartReserve1 = 42,
    PartReserve2 = 43,
    PartPieceCount = 44,
    PartPackingWeight = 45,
    PartTolerance = 46,
    PartNegativeTolerance = 47,
    PartSpare48 = 48,
    PartLast = 59,
    PartCount = 60
};

// One component record, 16 bytes.
struct TPart {
    quint8 OnLabel = 0; // 1: the component is on the label
    quint8 Reserved = 0;
    qint16 Left = 0;        // dots from the left edge
    qint16 Top = 0;         // dots from the top edge
    qint16 Width = 0;       // characters (text), dots (barcode); -1 = whole label width
    qint16 Rows = 0;        // text rows or height
    qint16 Font = 0;        // scale font index or barcode size code
    quint16 Style = 0;      // bits 0-3 direction, bits 4.. font style
    qint16 Black_Print = 0; // barcode format, reverse print or alignment, by kind

    enum : int {
        OffOnLabel = 0,
        OffReserved = 1,
        OffLeft = 2,
        OffTop = 4,
        OffWidth = 6,
        OffRows = 8,
        OffFont = 10,
        OffStyle = 12,
        OffBlackPrint = 14,
        Size = 16
    };

    // p points at Size bytes.
    static TPart fromBytes(const uchar *p);
    void toBytes(uchar *p) const;

    bool operator==(const TPart &o) const;
    bool operator!=(const TPart &o) const { return !(*this == o); }
};

// The label record, 968 bytes.
struct TLabel {
    quint8 Kind = 0; // label kind code (list index + 6)
    quint8 Reserved1 = 0;
    qint16 Width = 0;  // dots
    qint16 Height = 0; // dots
    TPart Parts[PartCount];
    quint8 PrintDirect = 0; // 0, or list index + 15
    quint8 Reserved2 = 0;

    enum : int {
        OffKind = 0,
        OffReserved1 = 1,
        OffWidth = 2,
        OffHeight = 4,
        OffParts = 6,
        OffPrintDirect = 966,
        OffReserved2 = 967,
        Size = 968
    };

    // Reads Size bytes at p.
    static TLabel fromBytes(const uchar *p);
    // Reads what data covers of the record; the rest stays zero.
    static TLabel fromBytes(const char *data, int length);
    void toBytes(uchar *p) const;
    QByteArray toByteArray() const;

    void clear() { *this = TLabel(); }
    bool isEmpty() const;

    // Kinds 0..5 are not label kinds; every reader raises them to the first one.
    void normaliseKind();

    bool operator==(const TLabel &o) const;
    bool operator!=(const TLabel &o) const { return !(*this == o); }
};

static_assert(TPart::OffBlackPrint + 2 == TPart::Size, "TPart layout");
static_assert(TLabel::OffParts + PartCount * TPart::Size == TLabel::OffPrintDirect, "TLabel layout");
static_assert(TLabel::OffReserved2 + 1 == TLabel::Size, "TLabel layout");
// The structs carry no padding, so they can also be kept in arrays of bytes.
static_assert(sizeof(TPart) == TPart::Size, "TPart size");
static_assert(sizeof(TLabel) == TLabel::Size, "TLabel size");
static_assert(offsetof(TPart, Black_Print) == TPart::OffBlackPrint, "TPart offset");
static_assert(offsetof(TLabel, Parts) == TLabel::OffParts, "TLabel offset");
static_assert(offsetof(TLabel, PrintDirect) == TLabel::OffPrintDirect, "TLabel offset");

// Older record layouts found in label files.
enum : int {
    LabelRecord504Size = 504, // kind, spare, width, height, parts 0..30, direction, last byte
    LabelRecord696Size = 696, // kind, spare, width, height, parts 0..42, direction, spare
    LabelRecord967Size = 967, // kind, width, height (no spare), parts 0..59, direction, last byte
    LabelRecord504Parts = 31,
    LabelRecord696Parts = 43
};

// The label's QR code settings block.
enum : int { QrBlockSize = 1024 };

// The largest label, in millimetres of 8 dots: the widest a scale prints
// (640 dots) by the tallest the size rules allow. The size dialogs, the
// readers of both label files and the read-back take no larger label, so
// that every label the editor can hold, it can also save and open again.
enum : int { MaxLabelWidthMm = 80, MaxLabelHeightMm = 140 };
// A QR block carrying settings starts with these two bytes.
enum : quint8 { QrBlockMagic0 = 0xA1, QrBlockMagic1 = 0xB2 };

// The first label kind code; readers raise 0..5 to it.
enum : quint8 { FirstLabelKind = 6 };

// Default (width, rows) of every component kind, copied by a reset.
struct PartSize {
    qint16 width;
    qint16 rows;
};
// DefaultPartSize[part]: the default size of the part table's row
// (labelparts.h); 0 x 0 outside 0..PartCount-1.
struct PartSizeTable {
    const PartSize &operator[](int part) const;
};
extern const PartSizeTable DefaultPartSize;

// Source texts (translatable, context "QObject") of the component names;
// empty for the unnamed kinds.
const char *partDisplayName(int part);

// Record conversions. Only the fields named are copied; destination bytes not
// copied keep their values. Each does nothing when a pointer is null.
// 967-byte packed record -> 504-byte record (parts 0..30, direction, last byte).
void labelRecordTo504(const uchar *src967, uchar *dst504);
// 504-byte record -> TLabel (kind, size, parts 0..30 without spare and
// Black_Print, direction and last byte).
void labelRecordFrom504(const uchar *src504, TLabel *dst);
// 696-byte record -> TLabel (bytes 0..5, parts 0..42 without spare and
// Black_Print, direction).
void labelRecordFrom696(const uchar *src696, TLabel *dst);

// Dot width of one character of a scale font (8 outside 0..21). The frame
// encoder uses the same table for the dot size of a font row.
int fontDotWidth(int font);

// The label editor's current label and its QR block: one each per program.
extern TLabel g_CurLabel;
extern quint8 g_QRData[QrBlockSize];
