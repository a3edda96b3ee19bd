/*
 * Reads and writes numbers and texts at byte offsets of a fixed-size record, numbers in
 * little-endian order whatever the host. Offsets are not checked here, so off plus the field's
 * width must stay inside the record.
 */
#include "tplu.h"

#include <QtEndian>

TPLU TPLU::fromBytes(const QByteArray &bytes) {
    TPLU plu;
    std::memcpy(plu.m_bytes, bytes.constData(), size_t(qMin(bytes.size(), int(Size))));
    return plu;
}

qint32 TPLU::int32At(int off) const {
    return qFromLittleEndian<qint32>(m_bytes + off);
}

void TPLU::setInt32(int off, qint32 v) {
    qToLittleEndian<qint32>(v, m_bytes + off);
}

double TPLU::doubleAt(int off) const {
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes + off);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void TPLU::setDouble(int off, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, m_bytes + off);
}

QByteArray TPLU::textAt(int off, int width) const {
    const char *p = reinterpret_cast<const char *>(m_bytes + off);
    // A text filling its field has no zero byte: with width 4, "ab" and two zeros give 2 bytes,
    // "abcd" gives 4.
    const void *zero = std::memchr(p, 0, size_t(width));
    const int n = zero ? int(static_cast<const char *>(zero) - p) : width;
    return QByteArray(p, n);
}

void TPLU::setText(int off, int width, const QByteArray &text) {
    const int n = qMin(text.size(), width);
    // The whole field is zeroed first, or a shorter text would leave the end of the old one behind
    // it.
    std::memset(m_bytes + off, 0, size_t(width));
    std::memcpy(m_bytes + off, text.constData(), size_t(n));
}

void clearPluRecord(TPLU &plu) {
    plu.clear();
}

void clearPluRecord(TPLU *plu) {
    if (plu)
        plu->clear();
}
