/*
 * Turns label records into their stored bytes and back, and converts between the current layout
 * and the older, smaller ones. TLabel handles its own header and trailing bytes and hands each
 * 16-byte component to TPart, with the offsets taken from the enums in the structs. The
 * conversions from older layouts write into an existing TLabel and leave alone what their source
 * does not carry, so the earlier contents of the target matter. The current label and its QR data
 * are plain globals with no locking here.
 */
#include "labeldoc/labelrecord.h"

#include <QtEndian>

#include <cstring>

TLabel g_CurLabel;
quint8 g_QRData[QrBlockSize] = {};

namespace {

// The Qt endian helpers take pointers of any alignment and give the same value on every host, so
// records can be read from any place in a file buffer.
qint16 i16(const uchar *p) {
    return qFromLittleEndian<qint16>(p);
}
quint16 u16(const uchar *p) {
    return qFromLittleEndian<quint16>(p);
}
void putI16(uchar *p, qint16 v) {
    qToLittleEndian<qint16>(v, p);
}
void putU16(uchar *p, quint16 v) {
    qToLittleEndian<quint16>(v, p);
}

// The part of a component record the older layouts carry: OnLabel and
// Left .. Style (bytes 2 to 13); the spare byte and Black_Print are not taken.
void copyPartGeometry(const uchar *src, TPart &dst) {
    dst.OnLabel = src[TPart::OffOnLabel];
    dst.Left = i16(src + TPart::OffLeft);
    dst.Top = i16(src + TPart::OffTop);
    dst.Width = i16(src + TPart::OffWidth);
    dst.Rows = i16(src + TPart::OffRows);
    dst.Font = i16(src + TPart::OffFont);
    dst.Style = u16(src + TPart::OffStyle);
}

} // namespace

TPart TPart::fromBytes(const uchar *p) {
    TPart t;
    t.OnLabel = p[OffOnLabel];
    t.Reserved = p[OffReserved];
    t.Left = i16(p + OffLeft);
    t.Top = i16(p + OffTop);
    t.Width = i16(p + OffWidth);
    t.Rows = i16(p + OffRows);
    t.Font = i16(p + OffFont);
    t.Style = u16(p + OffStyle);
    t.Black_Print = i16(p + OffBlackPrint);
    return t;
}

void TPart::toBytes(uchar *p) const {
    p[OffOnLabel] = OnLabel;
    p[OffReserved] = Reserved;
    putI16(p + OffLeft, Left);
    putI16(p + OffTop, Top);
    putI16(p + OffWidth, Width);
    putI16(p + OffRows, Rows);
    putI16(p + OffFont, Font);
    putU16(p + OffStyle, Style);
    putI16(p + OffBlackPrint, Black_Print);
}

bool TPart::operator==(const TPart &o) const {
    // The spare byte counts too, so two components that would look the same on a label can still
    // be unequal.
    return OnLabel == o.OnLabel && Reserved == o.Reserved && Left == o.Left && Top == o.Top &&
           Width == o.Width && Rows == o.Rows && Font == o.Font && Style == o.Style &&
           Black_Print == o.Black_Print;
}

TLabel TLabel::fromBytes(const uchar *p) {
    TLabel l;
    l.Kind = p[OffKind];
    l.Reserved1 = p[OffReserved1];
    l.Width = i16(p + OffWidth);
    l.Height = i16(p + OffHeight);
    // Component i starts at 6 + 16 * i; the last, 59, starts at 950 and ends at 966, where
    // PrintDirect follows.
    for (int i = 0; i < PartCount; ++i)
        l.Parts[i] = TPart::fromBytes(p + OffParts + i * TPart::Size);
    l.PrintDirect = p[OffPrintDirect];
    l.Reserved2 = p[OffReserved2];
    return l;
}

TLabel TLabel::fromBytes(const char *data, int length) {
    // The zeroed buffer gives the other overload its full 968 bytes: short data is padded with
    // zeros, longer data is cut, and null data or a length of 0 or less gives an empty record.
    uchar buf[Size] = {};
    if (data && length > 0)
        std::memcpy(buf, data, size_t(qMin(length, int(Size))));
    return fromBytes(buf);
}

void TLabel::toBytes(uchar *p) const {
    p[OffKind] = Kind;
    p[OffReserved1] = Reserved1;
    putI16(p + OffWidth, Width);
    putI16(p + OffHeight, Height);
    for (int i = 0; i < PartCount; ++i)
        Parts[i].toBytes(p + OffParts + i * TPart::Size);
    p[OffPrintDirect] = PrintDirect;
    p[OffReserved2] = Reserved2;
}

QByteArray TLabel::toByteArray() const {
    QByteArray out(Size, '\0');
    toBytes(reinterpret_cast<uchar *>(out.data()));
    return out;
}

bool TLabel::isEmpty() const {
    // Empty means equal to a default record in every field. A cleared record passed through
    // normaliseKind has Kind 6 and is no longer empty.
    return *this == TLabel();
}

void TLabel::normaliseKind() {
    if (Kind < FirstLabelKind)
        Kind = FirstLabelKind;
}

bool TLabel::operator==(const TLabel &o) const {
    // The single fields are compared first, so that most differences in them are found without
    // walking the components.
    if (Kind != o.Kind || Reserved1 != o.Reserved1 || Width != o.Width || Height != o.Height ||
        PrintDirect != o.PrintDirect || Reserved2 != o.Reserved2)
        return false;
    for (int i = 0; i < PartCount; ++i)
        if (Parts[i] != o.Parts[i])
            return false;
    return true;
}

void labelRecordTo504(const uchar *src967, uchar *dst504) {
    if (!src967 || !dst504)
        return;
    dst504[0] = src967[0];
    // Width and height sit one byte earlier in the packed layout.
    std::memcpy(dst504 + 2, src967 + 1, 4);
    for (int i = 0; i < LabelRecord504Parts; ++i) {
        // The packed source has no spare byte after the kind, so its components start at 5 where
        // the target's start at 6.
        const uchar *s = src967 + 5 + i * TPart::Size;
        uchar *d = dst504 + 6 + i * TPart::Size;
        d[0] = s[0];
        // Twelve bytes from offset 2 cover Left to Style. Bytes 1, 14 and 15 of each target
        // component are not written.
        std::memcpy(d + 2, s + 2, 12);
    }
    // After 60 components the source's last two bytes are at 5 + 960 = 965 and 966; after 31 the
    // target's are at 6 + 496 = 502 and 503.
    dst504[502] = src967[965];
    dst504[503] = src967[966];
}

void labelRecordFrom504(const uchar *src504, TLabel *dst) {
    if (!src504 || !dst)
        return;
    dst->Kind = src504[0];
    dst->Width = i16(src504 + 2);
    dst->Height = i16(src504 + 4);
    // Components 31 to 59 and Reserved1 keep what dst held. Clear dst beforehand if nothing old
    // may remain.
    for (int i = 0; i < LabelRecord504Parts; ++i)
        copyPartGeometry(src504 + 6 + i * TPart::Size, dst->Parts[i]);
    dst->PrintDirect = src504[502];
    dst->Reserved2 = src504[503];
}

void labelRecordFrom696(const uchar *src696, TLabel *dst) {
    if (!src696 || !dst)
        return;
    dst->Kind = src696[0];
    dst->Reserved1 = src696[1];
    dst->Width = i16(src696 + 2);
    dst->Height = i16(src696 + 4);
    for (int i = 0; i < LabelRecord696Parts; ++i)
        copyPartGeometry(src696 + 6 + i * TPart::Size, dst->Parts[i]);
    // 43 components end at 6 + 688 = 694. Byte 695 is not read, so Reserved2 keeps its value,
    // unlike in the 504-byte conversion.
    dst->PrintDirect = src696[694];
}

int fontDotWidth(int font) {
    static const int kDotWidth[22] = {8, 8, 16, 24, 16, 16, 32, 32, 16, 16, 32, 16, 16, 32, 24, 48, 24, 48, 16, 16, 32, 32};
    // The limit 21 is the last index of the table and must change together with it. Font 3 gives
    // 24 dots, so ten characters take 240.
    if (font < 0 || font > 21)
        return 8;
    return kDotWidth[font];
}
