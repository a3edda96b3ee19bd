#pragma once

#include "app/helpers.h"
#include "labeldoc/labelrecord.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

struct LabelPartInfo;

// The label as a scale receives it: two format blocks (size, print
// direction, the 60 components in 8-byte elements), the bitmap in 256-byte
// blocks of 56- or 80-byte rows, and the QR block in four blocks, each block
// wrapped in one ShortFrame or LongFrame (the frame wrapper of src/comm).
// The editor's encoder keeps its own rules; the manager's label encoder
// (src/comm) keeps its.

// Names the unit of the export; no object of it is made.
class LabelPublic : public QObject {
    Q_OBJECT
};

enum : int {
    LabelBlockBytes = 256,
    MaxLabelBlocks = 252,      // block numbers travel in 8 bits; 4 are the QR blocks
    LabelRowBytesNarrow = 56,  // 448 dots
    LabelRowBytesWide = 80,    // 640 dots
};

// What one block is and how it is numbered.
struct LabelBlock {
    quint8 command = 0;      // ShortFrame byte 0
    quint16 longType = 0;    // LongFrame bytes 1-2
    quint16 shortPacket = 0; // ShortFrame bytes 1-2
    quint32 longPacket = 0;  // LongFrame bytes 3-6
    QByteArray data;         // 256 bytes
};

struct LabelEncodeOptions {
    QString companyID;            // "OMBREK" (exact case) selects that edition's byte-7 rules
    bool printWeightUnit = true;  // the unit price's extent includes the unit
    bool forBinFile = false;      // the .bin file keeps messages' byte 7 at their rows
    bool includeFormat2 = true;   // sending leaves it out for protocol 0
};

// byteSum, ceilDiv, lowByte and secondByte: the frame helpers of helpers.h.
// Rows of srcRowBytes copied into rows of dstRowBytes (cut or zero-padded).
QByteArray fitRows(const QByteArray &src, int srcRowBytes, int rows, int dstRowBytes);
// The dot size of a scale font row is fontDotWidth (labelrecord.h): one table.
// The size rule the canvas and the frames share for a text component, as its
// row lays it out: a name that is not turned spans a third of the label
// (thirdOfLabel); any other counts its width in characters, the automatic
// width (-1) becoming the label's width in characters, stored into the
// record; a turned name's rows follow its width, stored too.
struct TextSpan {
    bool thirdOfLabel = false;
    int count = 0;
};
TextSpan textSpan(TPart &part, const LabelPartInfo &row, int labelWidth, int labelHeight);
// The extent the right-edge rule adds to component p of the label; may store
// the automatic width and the turned name's rows into that label.
int elementExtent(int component, TLabel &label, bool printWeightUnit = true);

// Label number and family of a kind: first family (6..13, and lower kinds
// taken as 6) or second (14 and up).
bool isFirstLabelFamily(int kind);
int labelNumber(int kind);
// Row width on the scale for a label width in dots.
int labelRowBytes(int widthDots);
// Bitmap blocks a label of that size needs on the scale (its rows at the
// scale's row width); more than MaxLabelBlocks cannot be sent.
int labelBitmapBlocks(int widthDots, int heightDots);
// The greatest height in whole millimetres that a label of that width may
// have on the scale.
int maxLabelHeightMm(int widthDots);

// The 256 data bytes of format block 1 (components 0..30) or 2 (31..59).
// The label is a copy: what the extent stores stays in it.
QByteArray encodeFormatBlock(int block, TLabel &label, const LabelEncodeOptions &options);

// Every block of the label in sending order. bitmap: rows of Width / 8
// bytes, top row first. Returns 0, or -1 (out untouched) for a label whose
// bitmap needs more than 252 blocks or whose size is negative.
int encodeLabelBlocks(const TLabel &label, const QByteArray &bitmap, const QByteArray &qrBlock,
                      const LabelEncodeOptions &options, QList<LabelBlock> &out);
// One block as the raw bytes of a frame: LongFrame (265 bytes) for frame
// form 1, ShortFrame (261 bytes) otherwise.
QByteArray wrapLabelBlock(const LabelBlock &block, int frameForm);

// The .bin file: every frame of the label, back to back, replacing an old
// file whole or not at all. 0, or -1 when the label cannot be encoded or the
// file cannot be written ("Write file failed"; an old file stays as it was).
int exportLabelBin(int frameForm, const QString &fileName, const TLabel &label, const QImage &labelImage,
                   const QByteArray &qrBlock, const LabelEncodeOptions &options = LabelEncodeOptions());
