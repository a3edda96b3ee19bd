#pragma once

// The fields of one PLU file line, taken either as its bytes (a line of
// ASCII bytes only, which are its characters) or as decoded text: one code
// for both, so that a line reads the same either way. Only the PLU file
// reader (plufile.cpp) uses these.

#include "manager/plufile.h"

#include <QChar>
#include <QString>
#include <QtAlgorithms>
#include <QtEndian>

#include <array>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plulines {

inline ushort unit(QChar c) {
    return c.unicode();
}
inline ushort unit(char c) {
    return uchar(c);
}
// A field as a string of its own, for the general parsers (the rare forms).
inline QString fieldString(const QChar *p, int n) {
    return QString(p, n);
}
inline QString fieldString(const char *p, int n) {
    return QString::fromLatin1(p, n);
}

template <typename Char> qint32 generalInt(const Char *p, int n) {
    bool ok = false;
    const int v = fieldString(p, n).toInt(&ok);
    return ok ? v : 0;
}

// The plain forms of a PLU file number, read without the general number
// parser: an optional "-" and one to nine digits. Anything else (a sign "+",
// more digits, other characters) is left to the general parser, so both
// always agree.
template <typename Char> Q_ALWAYS_INLINE bool plainInt(const Char *p, int n, qint32 *out) {
    bool neg = false;
    if (n > 0 && unit(*p) == '-') {
        neg = true;
        ++p;
        --n;
    }
    if (n < 1 || n > 9)
        return false;
    qint32 v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned d = unsigned(unit(p[i])) - '0';
        if (d > 9)
            return false;
        v = v * 10 + qint32(d);
    }
    *out = neg ? -v : v;
    return true;
}

template <typename Char> Q_ALWAYS_INLINE qint32 fieldInt(const Char *p, int n) {
    qint32 v;
    if (plainInt(p, n, &v))
        return v;
    return generalInt(p, n);
}

// A plain decimal: an optional "-", digits with no leading zero (or a single
// "0"), then optionally "." and digits; at most 15 digits in all. Such a
// number and its power of ten are both exact doubles, so one division gives
// the correctly rounded value, the same as the general parser's.
template <typename Char> Q_ALWAYS_INLINE bool plainDecimal(const Char *p, int n, double *out) {
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const Char *const end = p + n;
    bool neg = false;
    if (p < end && unit(*p) == '-') {
        neg = true;
        ++p;
    }
    // Fifteen digits and a point at most: the digits below fit in 64 bits.
    if (end - p > 16)
        return false;
    const Char *q = p;
    qint64 m = 0;
    unsigned d;
    while (q < end && (d = unsigned(unit(*q)) - '0') <= 9) {
        m = m * 10 + d;
        ++q;
    }
    const int digits = int(q - p);
    if (digits == 0 || (digits > 1 && unit(*p) == '0'))
        return false;
    int fraction = 0;
    if (q < end) {
        if (unit(*q) != '.')
            return false;
        const Char *const first = ++q;
        while (q < end && (d = unsigned(unit(*q)) - '0') <= 9) {
            m = m * 10 + d;
            ++q;
        }
        fraction = int(q - first);
        if (fraction == 0 || q < end)
            return false;
    }
    if (digits + fraction > 15)
        return false;
    // "-0" and the like keep the general parser's sign of zero.
    if (neg && m == 0)
        return false;
    const double v = double(m) / powers[fraction];
    *out = neg ? -v : v;
    return true;
}

inline bool isSpaceAt(QChar c) {
    const ushort u = c.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= '\t' && u <= '\r');
    return c.isSpace();
}
// (A line of bytes holds ASCII only.)
inline bool isSpaceAt(char c) {
    return uchar(c) <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
}

template <typename Char> bool sameText(const QString &s, const Char *p, int n) {
    if (s.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (s.at(i).unicode() != unit(p[i]))
            return false;
    }
    return true;
}

// The field [b, e) trimmed of white space at both ends.
template <typename Char> Q_ALWAYS_INLINE void trimField(const Char *p, int &b, int &e) {
    while (b < e && isSpaceAt(p[b]))
        ++b;
    while (e > b && isSpaceAt(p[e - 1]))
        --e;
}

// A field of a line: where it starts and its length.
template <typename Char> struct FieldSpan {
    const Char *p = nullptr;
    int n = 0;
    bool isEmpty() const { return n == 0; }
    QString toString() const { return n ? fieldString(p, n) : QString(); }
};

// What a character of a line is to the split: 0 a character of a field, 1
// a TAB, 2 a control character no PLU line has (a CR is taken as blank).
inline int lineCharClass(ushort c) {
    static const auto classes = [] {
        std::array<unsigned char, 0x80> t{};
        for (int i = 0; i < 0x20; ++i)
            t[size_t(i)] = 2;
        t['\t'] = 1;
        t['\r'] = 0;
        t[0x7F] = 2;
        return t;
    }();
    return c < 0x80 ? classes[c] : 0;
}

// One line split at its TABs in one pass: the first PluColumnCount fields
// (untrimmed), and whether a control character stands anywhere in it.
template <typename Char> struct LineSplit {
    const Char *p;
    int n;
    int count = 0;                // fields found, at most PluColumnCount
    int end[PluColumnCount + 1];  // where each field ends (a TAB or the line's end)
    bool control = false;
    bool hasTab = false;

    LineSplit(const Char *line, int size) : p(line), n(size) {
        int i = 0;
        if constexpr (std::is_same<Char, char>::value) {
            i = splitWords();
            if (control)
                return;
        }
        for (; i < n; ++i) {
            const int k = lineCharClass(unit(p[i]));
            if (Q_LIKELY(k == 0))
                continue;
            if (k == 2) {
                control = true;
                return;
            }
            tabAt(i);
        }
        hasTab = count > 0;
        if (count < PluColumnCount)
            end[count++] = n;
    }
    void tabAt(int i) {
        end[count] = i;
        count += count < PluColumnCount;
    }
    // The bytes of a line eight at a time: masks of the TABs and of the
    // control bytes in each word (exact per byte: no carry crosses a byte).
    // Where the split stopped.
    int splitWords() {
        constexpr quint64 ones = Q_UINT64_C(0x0101010101010101);
        constexpr quint64 low7 = Q_UINT64_C(0x7F7F7F7F7F7F7F7F);
        constexpr quint64 highs = Q_UINT64_C(0x8080808080808080);
        const auto equal = [](quint64 w, quint64 pattern) {
            const quint64 x = w ^ pattern;
            return ~(((x & low7) + low7) | x | low7);
        };
        int i = 0;
#ifdef __SSE2__
        // Sixteen at a time where the processor has the instructions.
        const __m128i limit = _mm_set1_epi8(0x1F);
        const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), del = _mm_set1_epi8(0x7F);
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const unsigned below = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
            const unsigned dels = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, del)));
            if (Q_LIKELY(!below) && Q_LIKELY(!dels))
                continue;
            const unsigned tabs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)));
            if ((below & ~tabs & ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) | dels) {
                control = true;
                return i;
            }
            for (unsigned t = tabs; t; t &= t - 1)
                tabAt(i + int(qCountTrailingZeroBits(t)));
        }
#endif
        for (; i + 8 <= n; i += 8) {
            const quint64 w = qFromLittleEndian<quint64>(p + i);
            const quint64 below = ~((w & low7) + ones * 0x60) & ~w & highs; // bytes below 0x20
            if (Q_LIKELY(!below) && Q_LIKELY(!equal(w, ones * 0x7F)))
                continue;
            const quint64 tabs = equal(w, ones * '\t');
            if ((below & ~tabs & ~equal(w, ones * '\r')) | equal(w, ones * 0x7F)) {
                control = true;
                return i;
            }
            for (quint64 t = tabs; t; t &= t - 1)
                tabAt(i + int(qCountTrailingZeroBits(t) >> 3));
        }
        return i;
    }
    // The trimmed field of a column; empty when the line is shorter.
    FieldSpan<Char> field(int column) const {
        if (column >= count)
            return {};
        int b = column ? end[column - 1] + 1 : 0, e = end[column];
        trimField(p, b, e);
        return {p + b, e - b};
    }
};

} // namespace plulines
