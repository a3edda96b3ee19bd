/*
 * Builds the frames that ask a scale for a label and turns the replies into a TLabel, a bitmap and
 * a QR block. Format block 1 brings the size, from which checkSize works out the row width and the
 * number of bitmap blocks; takeBlock refuses blocks until a size has been accepted. The two
 * extract functions share the element decoding and split the 60 components between them at
 * component 31. SentLabels is a separate table in memory, guarded by one mutex, that gives back
 * the full record when the format bytes read match those sent.
 */
#include "labeldoc/labelreadback.h"

#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelparts.h"
#include "comm/scaleframes.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

// Kinds below FirstLabelKind are raised to it before the family is looked up. The family picks the
// command and type codes, and each request fills both the short and the long packet number, so
// that wrapLabelBlock can build either frame form from the same block.
QByteArray labelRequestFrame(int kind, LabelRequestKind request, int block, int frameForm) {
    const int k = qMax(kind, int(FirstLabelKind));
    const bool first = isFirstLabelFamily(k);
    const int n = labelNumber(k);
    LabelBlock b;
    b.data = QByteArray(LabelBlockBytes, '\0');
    switch (request) {
    case LabelRequestKind::Format1:
        b.command = first ? 0xA0 : 0x57;
        b.longType = first ? 0x22 : 0x23;
        b.shortPacket = quint16(n);
        b.longPacket = quint32(n);
        break;
    case LabelRequestKind::Format2:
        b.command = first ? 0xB1 : 0xB3;
        b.longType = first ? 0x22 : 0x23;
        b.shortPacket = quint16(n);
        // Bit 16 marks the second format block in the long number: label number 3 gives 0x10003.
        // The 16-bit short number has no room for that bit and is the same as for Format1, where
        // the command differs instead.
        b.longPacket = quint32(n) + 0x10000;
        break;
    case LabelRequestKind::Block:
        b.command = first ? 0xA1 : 0x58;
        b.longType = first ? 0x24 : 0x25;
        // The label number goes in the low byte and the block number in the high byte: label
        // number 3, block 2 gives 3 + 512 = 0x0203. Only the low eight bits of the block number
        // are kept.
        b.shortPacket = quint16(lowByte(n) + 256 * (block & 0xFF));
        b.longPacket = b.shortPacket;
        break;
    }
    return wrapLabelBlock(b, frameForm);
}

namespace {

// Put together byte by byte because the fields sit at odd offsets such as e + 1; this needs no
// alignment and does not depend on the byte order of the host.
quint16 u16(const uint8_t *p) {
    return quint16(p[0] | (p[1] << 8));
}

// Left and Top go through qint16 so that FF FF reads as -1. Font and Style arrive as one byte
// each, which clears their high bytes in the record.
void takeElement(const uint8_t *e, TPart &part) {
    part.OnLabel = e[0];
    part.Left = qint16(u16(e + 1));
    part.Top = qint16(u16(e + 3));
    part.Font = e[5];
    part.Style = e[6];
}

// The low four bits are Black_Print and the high four are Width: 0x52 gives Black_Print 2 and
// Width 5.
void split(int p, int v, TPart &part) {
    part.Black_Print = qint16(v & 0x0F);
    part.Width = qint16(v >> 4);
    qDebug() << "extractLabelFormat:" << "i=" << p << ",partname" << p;
}

// Byte 7 of component p back into its record, as the encoder wrote it.
void takeByte7(int p, int v, TPart &part, bool ombrek) {
    // Which field byte 7 means depends on the component and the edition. Fields that the code does
    // not name keep the value the record already had.
    switch (labelPart(p).edition(ombrek).code) {
    case PartCode::Rows:
        part.Rows = qint16(v);
        break;
    case PartCode::Alignment:
        part.Black_Print = qint16(v);
        break;
    case PartCode::AlignmentOrCount:
        // Values 0 to 3 are an alignment alone and leave Width as it was; from 4 on the byte is
        // split, so 0x21 gives alignment 1 and count 2.
        if (v <= 3)
            part.Black_Print = qint16(v);
        else
            split(p, v, part);
        break;
    case PartCode::AlignmentAndCount:
        split(p, v, part);
        break;
    case PartCode::AlignmentAndRows:
        // Two bits of alignment above six bits of rows: 0x85 gives Black_Print 2 and Rows 5.
        part.Black_Print = qint16(v >> 6);
        part.Rows = qint16(v & 0x3F);
        break;
    }
}

} // namespace

void extractLabelFormat(const uint8_t *data, TLabel *record, bool ombrek) {
    if (!data || !record)
        return;
    record->Width = qint16(u16(data + 1));
    record->Height = qint16(u16(data + 3));
    record->PrintDirect = data[5];
    // An 8-byte header and 31 elements of 8 bytes fill the 256 bytes exactly, so this block has no
    // room for component 31.
    for (int p = 0; p <= 30; ++p) {
        const uint8_t *e = data + 8 + 8 * p;
        TPart &part = record->Parts[p];
        takeElement(e, part);
        takeByte7(p, e[7], part, ombrek);
    }
}

void extractLabelFormat2(const uint8_t *data, TLabel *record, bool ombrek) {
    if (!data || !record)
        return;
    // Offsets restart at this block's own header: component 31 is at byte 8 and component 59 ends
    // at byte 240. No size is read here.
    for (int p = 31; p <= 59; ++p) {
        const uint8_t *e = data + 8 + 8 * (p - 31);
        TPart &part = record->Parts[p];
        takeElement(e, part);
        takeByte7(p, e[7], part, ombrek);
    }
}

LabelReadBack::LabelReadBack(const TLabel &current, int frameForm, bool ombrek)
    : m_record(current), m_frameForm(frameForm), m_ombrek(ombrek) {}

// The pointer returned points into the reply's own buffer, so it may be used only while that
// QByteArray lives unchanged.
const uint8_t *LabelReadBack::dataOf(const QByteArray &reply) const {
    const int need = m_frameForm == 1 ? LongFrame::Size : ShortFrame::Size;
    if (reply.size() < need)
        return nullptr;
    const int offset = m_frameForm == 1 ? LongFrame::DataOffset : ShortFrame::DataOffset;
    return reinterpret_cast<const uint8_t *>(reply.constData()) + offset;
}

int LabelReadBack::checkSize() {
    // Cleared first, so that a size turned down below also stops takeBlock. The row width and
    // block count change only once all checks have passed.
    m_sized = false;
    if (m_record.Width < 0 || m_record.Height < 0)
        return NoLabel;
    if (m_record.Width > MaxWidthDots || m_record.Height > MaxHeightDots)
        return Refused;
    // The returned width decides the row width of the returned bitmap.
    const int rowBytes = labelRowBytes(m_record.Width);
    // Rounded up so that a part-filled last block counts: 50-byte rows by 300 rows are 15000
    // bytes, which need 59 blocks. A height of 0 gives 0 blocks and is still Ok.
    const int blocks = ceilDiv(rowBytes * m_record.Height, LabelBlockBytes);
    if (blocks > MaxLabelBlocks)
        return Refused;
    m_rowBytes = rowBytes;
    m_blocks = blocks;
    m_sized = true;
    return Ok;
}

int LabelReadBack::takeFormat1(const QByteArray &reply) {
    const uint8_t *data = dataOf(reply);
    if (!data)
        return Failed;
    TLabel next = m_record;
    extractLabelFormat(data, &next, m_ombrek);
    m_format1 = QByteArray(reinterpret_cast<const char *>(data), LabelBlockBytes);
    // checkSize reads m_record, so the new record has to be in place before the call; the old one
    // is put back if the size is not accepted.
    const TLabel before = m_record;
    m_record = next;
    const int rc = checkSize();
    if (rc != Ok)
        m_record = before;
    return rc;
}

int LabelReadBack::takeFormat2(const QByteArray &reply) {
    const uint8_t *data = dataOf(reply);
    if (!data)
        return Failed;
    extractLabelFormat2(data, &m_record, m_ombrek);
    m_format2 = QByteArray(reinterpret_cast<const char *>(data), LabelBlockBytes);
    return checkSize();
}

int LabelReadBack::takeBlock(int k, const QByteArray &reply) {
    const uint8_t *data = dataOf(reply);
    if (!data)
        return Failed;
    // Numbers run on from the bitmap into the QR block: with 59 bitmap blocks, k from 0 to 58 is
    // bitmap and 59 to 62 is QR.
    if (!m_sized || k < 0 || k >= m_blocks + 4)
        return Refused;
    if (k < m_blocks) {
        // Sized when the first bitmap block arrives. Blocks not yet received read as zero, and a
        // changed block count discards what was held.
        if (m_receive.size() != m_blocks * LabelBlockBytes)
            m_receive = QByteArray(m_blocks * LabelBlockBytes, '\0');
        std::memcpy(m_receive.data() + k * LabelBlockBytes, data, LabelBlockBytes);
    } else {
        std::memcpy(m_qr.data() + (k - m_blocks) * LabelBlockBytes, data, LabelBlockBytes);
    }
    return Ok;
}

QImage LabelReadBack::image() const {
    const int w = m_record.Width, h = m_record.Height;
    // m_rowBytes is 0 until a size has been accepted, so calling this too early gives a null
    // image.
    if (w <= 0 || h <= 0 || m_rowBytes <= 0)
        return QImage();
    const QByteArray bits = fitRows(m_receive, m_rowBytes, h, w / 8);
    return monoBitmapToImage(bits, w, h);
}

namespace SentLabels {
namespace {

struct Sent {
    TLabel record;
    QByteArray format1, format2;
};

// Sends and read-backs run on the transfer threads.
QMutex &lock() {
    static QMutex m;
    return m;
}
// Callers must hold lock() for as long as they use the table or an iterator into it.
QHash<QString, Sent> &sent() {
    static QHash<QString, Sent> h;
    return h;
}
// The newline keeps the two parts apart: without it, "a1" with kind 2 and "a" with kind 12 would
// share a key.
QString keyOf(const QString &scale, int kind) {
    return scale + QLatin1Char('\n') + QString::number(kind);
}

} // namespace

void remember(const QString &scale, int kind, const TLabel &record, const QByteArray &format1, const QByteArray &format2) {
    QMutexLocker l(&lock());
    // Inserting replaces the entry under the same key, so only the latest send of a kind to a
    // scale can be recalled.
    sent().insert(keyOf(scale, kind), Sent{record, format1, format2});
}

bool recall(const QString &scale, int kind, const QByteArray &format1, const QByteArray &format2, TLabel *record) {
    QMutexLocker l(&lock());
    const auto it = sent().constFind(keyOf(scale, kind));
    if (it == sent().constEnd() || it->format1 != format1 || (!it->format2.isEmpty() && it->format2 != format2))
        return false;
    // Copied out while the lock is still held, since the iterator points into the shared table. A
    // null record just asks whether there is a match.
    if (record)
        *record = it->record;
    return true;
}

void forgetAll() {
    QMutexLocker l(&lock());
    sent().clear();
}

} // namespace SentLabels
