#pragma once

#include "labeldoc/labelrecord.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The binary label file (".scr"): little-endian words, no padding.
//   0x4C45: VerType, header word, 968-byte record, 8 bytes, bitmap, QR block
//   0x4C44: VerType, header word, 696-byte record, 8 bytes, bitmap, QR block
//   0x4C42: VerType, header word, 504- or 967-byte record, 8 bytes, ...
//   0x4C41: VerType, 504- or 967-byte record, 8 bytes, bitmap, QR block
// The bitmap holds width * height / 8 bytes, 1 bit per dot, MSB leftmost.
enum ScrVerType : quint16 {
    ScrVerTypeE = 0x4C45, // written by the editor
    ScrVerTypeD = 0x4C44,
    ScrVerTypeB = 0x4C42,
    ScrVerTypeA = 0x4C41
};
// The header word the editor writes: 2 + 968 + 8.
enum : quint16 { ScrHeaderWord = 978 };
enum : int { ScrRecordOffset = 4, ScrSkipBytes = 8 };

// Largest label side (in dots) a label file may claim: far beyond any scale's
// printer, small enough that a bitmap of that size is cheap to allocate.
enum : int { MaxLabelDots = 8000 };

// Bitmap size in bytes of a label of width x height dots (the product divided
// with truncation); -1 when either side is not positive or exceeds MaxLabelDots.
qint64 labelBitmapBytes(int widthDots, int heightDots);

struct ScrLabelData {
    TLabel label;           // converted to the 968-byte layout, kind raised
    QByteArray qrBlock;     // QrBlockSize bytes (zero when the file carries none)
    QByteArray bitmap;      // bitmapBytes + 1 (zero-filled tail); empty for an empty label
    qint64 bitmapBytes = 0; // bytes of the bitmap proper
    bool bitmapComplete = false;
    bool emptyLabel = false; // file too short to hold a label
    int recordSize = 0;      // bytes of the record layout found (968, 696, 504 or 967)
};

enum class ScrStatus {
    Ok,
    Unresolved, // no VerType word, or an unknown one
    BadSize,    // width/height not positive, too large, or bitmap beyond the file
    TooLarge,   // a label past MaxLabelWidthMm x MaxLabelHeightMm: only out.label is set, to name its size
};

struct ScrReadOptions {
    // A file of this many bytes or fewer holds no label: an empty label is
    // returned without reading anything (the manager uses 705, the editor 513).
    qint64 emptyFileLimit = 705;
    // Accept a bitmap cut short by the end of the file (its missing bytes
    // read as zero). When false such a file is refused with BadSize.
    bool allowShortBitmap = false;
};

// Reads a binary label file from dev (open for reading, positioned anywhere).
// Nothing larger than the label's checked sizes is allocated; on any status
// other than Ok, out is left untouched.
ScrStatus readScrLabel(QIODevice &dev, const ScrReadOptions &options, ScrLabelData &out);

// The current layout (0x4C45) of a label: record, 8 zero bytes, bitmap of
// width * height / 8 bytes (padded with zeros or cut to that size) and the
// QR block (omitted when qrBlock is null).
QByteArray encodeScrLabel(const TLabel &label, const QByteArray &bitmap, const QByteArray &qrBlock);

// Decodes a Base64 payload of a label file attribute. Every character
// outside the Base64 alphabet is skipped, "=" included (text after padding is
// decoded on); bits left over at the end (a lone trailing character) give no
// byte. At most maxBytes bytes are produced (longer data is cut without being
// decoded). False (out untouched) only for a negative maxBytes.
bool decodeLabelBase64(const QString &text, int maxBytes, QByteArray &out);
