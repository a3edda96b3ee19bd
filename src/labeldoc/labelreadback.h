#pragma once

#include "labeldoc/labelrecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

// Reading a label back from a scale: the request frames and the decoding of
// the replies into a record, a picture and a QR block. The transfer thread
// makes the requests; this class only checks and decodes what comes back.

enum class LabelRequestKind { Format1, Format2, Block };

// The request of a block of the label of this kind (all data bytes zero):
// a LongFrame for frame form 1, a ShortFrame otherwise.
QByteArray labelRequestFrame(int kind, LabelRequestKind request, int block, int frameForm);

// Unpack the 256 data bytes of format block 1 (components 0..30) or 2
// (31..59) into the record; byte 7 of each element as the encoder wrote it.
void extractLabelFormat(const uint8_t *data, TLabel *record, bool ombrek);
void extractLabelFormat2(const uint8_t *data, TLabel *record, bool ombrek);

class LabelReadBack {
public:
    enum Result {
        Ok = 0,
        Failed = -1,  // a reply too short to be a frame of its form
        NoLabel = -2, // the scale holds no such label (negative size)
        Refused = -3, // sizes or block numbers the receive area cannot take
    };
    // The largest label: the widest a scale prints (80-byte rows) by the tallest.
    enum : int { MaxWidthDots = MaxLabelWidthMm * 8, MaxHeightDots = MaxLabelHeightMm * 8 };

    // Starts from a copy of the open label (kind, and the bytes the blocks do not carry).
    LabelReadBack(const TLabel &current, int frameForm, bool ombrek);

    int takeFormat1(const QByteArray &reply);
    int takeFormat2(const QByteArray &reply);
    // Bitmap blocks and then the four QR blocks, after both format blocks.
    int blockCount() const { return m_blocks; }
    int rowBytes() const { return m_rowBytes; }
    int takeBlock(int k, const QByteArray &reply);

    TLabel record() const { return m_record; }
    // The data bytes of the format blocks as the scale gave them (256 each,
    // empty until taken).
    QByteArray formatBlock1() const { return m_format1; }
    QByteArray formatBlock2() const { return m_format2; }
    QByteArray qrBlock() const { return m_qr; }
    // The picture as the loaders make it: an 8-bit alpha image of the
    // returned width x height that owns its pixels; null for a size of 0.
    QImage image() const;

private:
    const uint8_t *dataOf(const QByteArray &reply) const;
    int checkSize();

    TLabel m_record;
    int m_frameForm;
    bool m_ombrek;
    int m_rowBytes = 0;
    int m_blocks = 0;
    bool m_sized = false; // a format block gave a size the receive area can take
    QByteArray m_receive; // blocks x 256
    QByteArray m_format1, m_format2;
    QByteArray m_qr = QByteArray(QrBlockSize, '\0');
};

// What this program sent to each scale, label by label. A scale keeps of a
// label only its format blocks (8 bytes a component: on or off, position,
// font and direction bytes, one byte more by component), its bitmap and its
// QR block; the rest of the record (each component's spare byte, the width,
// rows and Black_Print the byte does not carry, the high bytes of Font and
// Style, the true left edge of a right-aligned component, and every
// component past the first block on a scale that takes one format block) is
// not kept. A label read back whose format blocks are those sent takes the
// record sent, so that what comes back is what went out.
namespace SentLabels {
// scale: the address (and port or line) the label went to; format1 and
// format2 the data bytes sent (format2 empty when not sent).
void remember(const QString &scale, int kind, const TLabel &record, const QByteArray &format1, const QByteArray &format2);
// The record sent to that scale under that kind when the format blocks read
// back are those sent (the second is not compared when none was sent).
bool recall(const QString &scale, int kind, const QByteArray &format1, const QByteArray &format2, TLabel *record);
void forgetAll();
} // namespace SentLabels
