/*
 * Turns a label record, its packed bitmap and its QR block into numbered 256-byte blocks for a
 * scale, and wraps those blocks into the frames of a .bin file. exportLabelBin packs the image,
 * lets encodeLabelBlocks build the complete list, then writes one wrapped frame per block.
 * Positions are filled in by encodeFormatBlock, which asks elementExtent for a width where a right
 * edge is sent. elementExtent relies on textSpan, and textSpan may write Width and Rows back into
 * the record it is given, so the encoder works on its own copy.
 */
#include "labeldoc/labelframes.h"

#include "app/helpers.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelparts.h"
#include "comm/scaleframes.h"

#include <QDebug>
#include <QIODevice>

#include <cstring>

namespace {

// Cell, turned cell and whole horizontal multiplier of the scale fonts 0..21.
const int kCell[22] = {8, 8, 16, 24, 16, 16, 32, 32, 16, 16, 32, 16, 16, 32, 24, 48, 24, 48, 16, 16, 32, 32};
const int kTurned[22] = {16, 24, 32, 72, 16, 24, 32, 24, 64, 48, 64, 96, 72, 96, 24, 48, 12, 128, 24, 48, 24, 48};
const int kX[22] = {1, 1, 1, 1, 2, 2, 2, 4, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1, 2, 2, 1, 1};

// Has to pass before a font number from the record indexes any of the three 22-entry tables above.
bool inFontTable(int f) {
    return f >= 0 && f <= 21;
}

// Low byte first: 448 (0x01C0) is stored as C0 01.
void put16(uchar *p, int v) {
    p[0] = uchar(lowByte(v));
    p[1] = uchar(secondByte(v));
}

} // namespace

QByteArray fitRows(const QByteArray &src, int srcRowBytes, int rows, int dstRowBytes) {
    if (rows <= 0 || dstRowBytes <= 0)
        return QByteArray();
    QByteArray out(rows * dstRowBytes, '\0');
    const int n = qMin(qMax(0, srcRowBytes), dstRowBytes);
    for (int r = 0; r < rows && n > 0; ++r) {
        const qint64 from = qint64(r) * srcRowBytes;
        // Once from lies past the end of src the difference is negative and the bound makes it 0,
        // so missing rows stay zero and nothing is read out of range.
        const int available = int(qBound<qint64>(0, src.size() - from, n));
        if (available > 0)
            std::memcpy(out.data() + r * dstRowBytes, src.constData() + from, size_t(available));
    }
    return out;
}

TextSpan textSpan(TPart &part, const LabelPartInfo &row, int labelWidth, int labelHeight) {
    TextSpan span;
    const int d = part.Style & 0x0F;
    const bool turned = d == 2 || d == 3;
    if (row.nameLayout && !turned) {
        span.thirdOfLabel = true;
        return span;
    }
    // fontDotWidth is never 0: fonts outside the table count 8 dots.
    const int dot = fontDotWidth(part.Font);
    // Resolved before the count and the rows below, since both read Width: 448 dots at 8 dots a
    // character give 56.
    if (part.Width == -1)
        part.Width = qint16(labelWidth / dot);
    span.count = part.Width;
    if (row.nameLayout && turned) {
        // With a height of 320 and 16-dot characters perRow is 21, so a width of 28 takes 28 / 21
        // + 1 = 2 rows.
        const int perRow = labelHeight / dot + 1;
        part.Rows = qint16((perRow > 0 ? part.Width / perRow : part.Width) + 1);
    }
    return span;
}

int elementExtent(int p, TLabel &label, bool printWeightUnit) {
    if (p < 0 || p >= PartCount)
        return 0;
    TPart &part = label.Parts[p];
    const LabelPartInfo &info = labelPart(p);
    const int d = part.Style & 0x0F;
    const int f = part.Font;
    const TextSpan span = textSpan(part, info, label.Width, label.Height);
    if (span.thirdOfLabel)
        return label.Width / 3;
    int c = span.count;
    // The unit counts as three more characters: width 10 in font 2 gives 13 * 16 = 208 dots.
    if (info.weightUnit && printWeightUnit)
        c += 3;
    int m = inFontTable(f) ? kCell[f] : 1;
    if (c < 1)
        c = 1;
    // When turned, the character count, unit included, is replaced by the number of lines across,
    // and the cell by its turned size. Font 4 on a component without name layout gives 2 * 16 =
    // 32.
    if (d == 2 || d == 3) {
        // A turned name spans its rows; any other the font's factor.
        c = info.nameLayout ? part.Rows : inFontTable(f) ? kX[f] : 1;
        if (inFontTable(f))
            m = kTurned[f];
    }
    return c * m;
}

bool isFirstLabelFamily(int kind) {
    return kind <= 13;
}

// Numbers restart at 0 in the second family: kind 13 gives 7, kind 14 gives 0. A number therefore
// identifies a label only together with its family, which the blocks carry in their command and
// type codes.
int labelNumber(int kind) {
    if (kind < FirstLabelKind)
        kind = FirstLabelKind;
    return isFirstLabelFamily(kind) ? kind - 6 : kind - 14;
}

// The division truncates, so widths up to 455 dots still count as narrow; 456 is the first wide
// one.
int labelRowBytes(int widthDots) {
    return widthDots / 8 <= LabelRowBytesNarrow ? LabelRowBytesNarrow : LabelRowBytesWide;
}

int labelBitmapBlocks(int widthDots, int heightDots) {
    return ceilDiv(qMax(0, heightDots) * labelRowBytes(widthDots), LabelBlockBytes);
}

// 252 blocks hold 64512 bytes: 1152 narrow rows, or 144 mm at 8 dots per mm, and 806 wide rows, or
// 100 mm.
int maxLabelHeightMm(int widthDots) {
    return MaxLabelBlocks * LabelBlockBytes / labelRowBytes(widthDots) / 8;
}

QByteArray encodeFormatBlock(int block, TLabel &label, const LabelEncodeOptions &options) {
    QByteArray data(LabelBlockBytes, '\0');
    uchar *b = reinterpret_cast<uchar *>(data.data());
    const int kind = qMax<int>(label.Kind, FirstLabelKind);
    // The first family sends the kind itself (6..13), the second its number counted from 0.
    b[0] = isFirstLabelFamily(kind) ? lowByte(kind) : lowByte(labelNumber(kind));
    put16(b + 1, label.Width);
    put16(b + 3, label.Height);
    b[5] = label.PrintDirect;
    const bool ombrek = options.companyID == QLatin1String("OMBREK");
    // The split follows from the space: an 8-byte head and 31 elements of 8 bytes fill 256 bytes
    // exactly. The 29 elements of block 2 end at byte 240 and the rest stays zero.
    const int first = block == 1 ? 0 : 31;
    const int last = block == 1 ? 30 : 59;
    for (int p = first; p <= last; ++p) {
        const TPart &part = label.Parts[p];
        uchar *e = b + 8 + 8 * (p - first);
        e[0] = part.OnLabel ? 1 : 0;
        int x = part.Left;
        put16(e + 3, part.Top);
        e[5] = lowByte(part.Font);
        e[6] = lowByte(part.Style);
        const int bp = lowByte(part.Black_Print);
        int byte7 = lowByte(part.Rows);
        bool rightEdge = false;
        switch (labelPart(p).edition(ombrek).code) {
        case PartCode::Rows:
            break;
        case PartCode::Alignment:
            byte7 = bp;
            rightEdge = true;
            break;
        case PartCode::AlignmentAndCount:
        case PartCode::AlignmentOrCount:
            // Alignment sits in the low bits and the width above it: alignment 2 with width 10
            // gives 162. The outer lowByte leaves only the low four bits of the width.
            byte7 = lowByte(bp + 16 * lowByte(part.Width));
            rightEdge = true;
            break;
        case PartCode::AlignmentAndRows:
            // The .bin file keeps the rows alone.
            if (!options.forBinFile)
                byte7 = lowByte(64 * bp + lowByte(part.Rows));
            break;
        }
        // The test is made on the finished byte 7, after any width has been added to it. x is
        // written only after this, because the extent can still move it.
        if (rightEdge && byte7 == 2)
            x = part.Left + elementExtent(p, label, options.printWeightUnit);
        put16(e + 1, x);
        e[7] = lowByte(byte7);
    }
    return data;
}

int encodeLabelBlocks(const TLabel &source, const QByteArray &bitmap, const QByteArray &qrBlock,
                      const LabelEncodeOptions &options, QList<LabelBlock> &out) {
    // A copy: the extents store into it, never into the caller's record.
    TLabel label = source;
    if (label.Width < 0 || label.Height < 0)
        return -1;
    const int rowBytes = labelRowBytes(label.Width);
    const int blocks = labelBitmapBlocks(label.Width, label.Height);
    // With the four QR blocks the total stays within 256, so k never exceeds 255 and fits the
    // upper byte of the 16-bit packet number.
    if (blocks > MaxLabelBlocks)
        return -1;
    const int kind = qMax<int>(label.Kind, FirstLabelKind);
    const bool first = isFirstLabelFamily(kind);
    const int n = labelNumber(kind);

    QList<LabelBlock> list;
    LabelBlock f1;
    f1.command = first ? 0x90 : 0x55;
    f1.longType = first ? 0x1E : 0x1F;
    f1.shortPacket = quint16(n);
    f1.longPacket = quint32(n);
    f1.data = encodeFormatBlock(1, label, options);
    list << f1;
    if (options.includeFormat2) {
        LabelBlock f2;
        f2.command = first ? 0xB0 : 0xB2;
        f2.longType = f1.longType;
        f2.shortPacket = quint16(n);
        // The long form tells the second format block from the first by bit 16; the short form
        // does it by command alone.
        f2.longPacket = quint32(n) + 0x10000;
        f2.data = encodeFormatBlock(2, label, options);
        list << f2;
    }
    const QByteArray rows = fitRows(bitmap, label.Width / 8, label.Height, rowBytes);
    // A null or short QR block is filled with zeros, so its four blocks are still sent.
    QByteArray qr = qrBlock.left(QrBlockSize);
    qr.append(QByteArray(QrBlockSize - qr.size(), '\0'));
    for (int k = 0; k < blocks + 4; ++k) {
        LabelBlock b;
        b.command = first ? 0x91 : 0x56;
        b.longType = first ? 0x20 : 0x21;
        // Label number in the low byte, block number in the high one: label 2, block 3 gives 770.
        // The QR blocks continue the count after the bitmap.
        b.shortPacket = quint16(lowByte(n) + 256 * k);
        b.longPacket = b.shortPacket;
        if (k < blocks) {
            b.data = rows.mid(k * LabelBlockBytes, LabelBlockBytes);
        } else {
            b.data = qr.mid((k - blocks) * LabelBlockBytes, LabelBlockBytes);
        }
        // The last bitmap block is often partly filled; the frames expect full ones.
        b.data.append(QByteArray(LabelBlockBytes - b.data.size(), '\0'));
        list << b;
    }
    out = list;
    return 0;
}

QByteArray wrapLabelBlock(const LabelBlock &block, int frameForm) {
    if (frameForm == 1) {
        const LongFrame f = LongFrame::make(block.longType, block.longPacket, block.data.constData(), block.data.size());
        return QByteArray(reinterpret_cast<const char *>(f.raw()), LongFrame::Size);
    }
    const ShortFrame f = ShortFrame::make(block.command, block.shortPacket, block.data.constData(), block.data.size());
    return QByteArray(reinterpret_cast<const char *>(f.raw()), ShortFrame::Size);
}

int exportLabelBin(int frameForm, const QString &fileName, const TLabel &label, const QImage &labelImage,
                   const QByteArray &qrBlock, const LabelEncodeOptions &options) {
    qDebug() << "fileName=" << fileName;
    qDebug() << " g_CurLabel.Cx=" << label.Width;
    LabelEncodeOptions o = options;
    o.forBinFile = true;
    // A null image gives an empty bitmap, which fitRows turns into zero rows, so the export goes
    // on with a blank picture.
    o.includeFormat2 = true;
    // The packed rows are Width / 8 bytes wide, the image at one pixel per dot.
    const QByteArray bitmap = imageToMonoBitmap(labelImage);
    QList<LabelBlock> blocks;
    // Encoding is finished before the file is touched, so a label that cannot be encoded never
    // reaches replaceFileWith.
    if (encodeLabelBlocks(label, bitmap, qrBlock, o, blocks) != 0)
        return -1;
    // Whole or not at all: a failed export leaves the old file as it was.
    const bool written = replaceFileWith(fileName, [&](QIODevice &file) {
        for (const LabelBlock &b : blocks) {
            const QByteArray frame = wrapLabelBlock(b, frameForm);
            if (file.write(frame) != frame.size())
                return false;
        }
        return true;
    });
    return written ? 0 : -1;
}
