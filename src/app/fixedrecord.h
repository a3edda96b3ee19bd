#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>

// A packed fixed-size byte record as the scales and the data files know it.
// The bytes are the record: every field is read and written at an explicit
// offset, integers little-endian, doubles IEEE 754 binary64 little-endian, so
// the layout depends neither on the compiler's packing nor on the host's byte
// order. Text fields are byte strings padded with zero bytes.
//
// Record is the deriving record type (it names its own field offsets, widths
// and layout checks); N its size in bytes. A new record is all zero bytes.
template <typename Record, int N> class FixedRecord {
public:
    static constexpr int Size = N;

    FixedRecord() { std::memset(m_bytes, 0, Size); }

    // Raw access: the record is copied to and from the scale, the files and
    // between threads as this byte block.
    const char *data() const { return reinterpret_cast<const char *>(m_bytes); }
    char *data() { return reinterpret_cast<char *>(m_bytes); }
    QByteArray toBytes() const { return QByteArray(data(), Size); }

    // A default record overwritten with the first Size bytes of the block; a
    // shorter block leaves the rest as the default record has it.
    static Record fromBytes(const char *bytes, int length) {
        Record r;
        if (bytes && length > 0)
            std::memcpy(r.data(), bytes, size_t(std::min(length, int(Size))));
        return r;
    }
    static Record fromBytes(const QByteArray &bytes) { return fromBytes(bytes.constData(), bytes.size()); }

    bool operator==(const Record &o) const { return std::memcmp(data(), o.data(), Size) == 0; }
    bool operator!=(const Record &o) const { return !(*this == o); }

    // Typed access at an offset.
    qint32 int32At(int off) const { return qFromLittleEndian<qint32>(m_bytes + off); }
    void setInt32(int off, qint32 v) { qToLittleEndian<qint32>(v, m_bytes + off); }
    quint8 byteAt(int off) const { return m_bytes[off]; }
    void setByte(int off, quint8 v) { m_bytes[off] = v; }
    double doubleAt(int off) const {
        const quint64 bits = qFromLittleEndian<quint64>(m_bytes + off);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void setDouble(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, m_bytes + off);
    }
    // Bytes before the first zero byte, at most width bytes (a text may fill
    // its whole field with no terminating zero).
    QByteArray textAt(int off, int width) const {
        const char *p = data() + off;
        const void *zero = std::memchr(p, 0, size_t(width));
        const int n = zero ? int(static_cast<const char *>(zero) - p) : width;
        return QByteArray(p, n);
    }
    // Copies at most width bytes of text and zero-fills the rest of the field.
    // The caller cuts on a character boundary when that matters.
    void setText(int off, int width, const QByteArray &text) {
        const int n = std::min(text.size(), width);
        std::memset(m_bytes + off, 0, size_t(width));
        std::memcpy(m_bytes + off, text.constData(), size_t(n));
    }

protected:
    unsigned char m_bytes[N];
};

// Accessor pairs for the fields of a record deriving from FixedRecord, by the
// field's offset constant: getter() / setter(v) at Off<Field>.
#define FIXED_RECORD_FIELD(Type, getter, setter, read, write, offset)                                        \
    Type getter() const {                                                                                    \
        return read(offset);                                                                                 \
    }                                                                                                        \
    void setter(Type v) {                                                                                    \
        write(offset, v);                                                                                    \
    }
// Name(), setName() of the field at OffName.
#define FIXED_RECORD_INT(name) FIXED_RECORD_FIELD(qint32, name, set##name, int32At, setInt32, Off##name)
#define FIXED_RECORD_BYTE(name) FIXED_RECORD_FIELD(quint8, name, set##name, byteAt, setByte, Off##name)
#define FIXED_RECORD_REAL(name) FIXED_RECORD_FIELD(double, name, set##name, doubleAt, setDouble, Off##name)
// Text fields: getter() / setter(v) of the field at offset, width bytes wide;
// FIXED_RECORD_TEXT(Name) is the one at OffName, WName bytes wide.
#define FIXED_RECORD_TEXT_FIELD(getter, setter, offset, width)                                               \
    QByteArray getter() const {                                                                              \
        return textAt(offset, width);                                                                        \
    }                                                                                                        \
    void setter(const QByteArray &v) {                                                                       \
        setText(offset, width, v);                                                                           \
    }
#define FIXED_RECORD_TEXT(name) FIXED_RECORD_TEXT_FIELD(name, set##name, Off##name, W##name)
