// One strict JSON scanner over bytes, for the texts that are read many
// thousands of times (wire arguments, PLU batches, sales records): it reads
// them where they lie, without a document. Header-only and Qt Core only, so
// that the scale library, the emulator and the programs share it. Whatever
// it cannot read as asked, its caller hands to QJsonDocument.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace jsonscan {

// Byte classes: white space, and the bytes that end a plain run inside a
// string (quote, backslash, control characters).
enum : unsigned char { ByteSpace = 1, ByteStringStop = 2 };
inline const unsigned char *byteClasses()
{
    static const struct Table {
        unsigned char c[256] = {};
        Table()
        {
            for (const char w : {' ', '\t', '\n', '\r'})
                c[uchar(w)] |= ByteSpace;
            for (int i = 0; i < 0x20; ++i)
                c[i] |= ByteStringStop;
            c[uchar('"')] |= ByteStringStop;
            c[uchar('\\')] |= ByteStringStop;
        }
    } table;
    return table.c;
}

// The value of a JSON number's text (strict form, as number() takes it), as
// QJsonDocument reads it; minus zero reads as 0. False when it does not
// fit a double.
inline bool numberValue(const char *s, const char *e, double *value)
{
    // A whole number of up to 15 digits is exact as a double: no conversion
    // routine needed for it (nearly every number of a record).
    const bool negative = s < e && *s == '-';
    const char *d = s + (negative ? 1 : 0);
    if (e - d <= 15 && std::all_of(d, e, [](char c) { return c >= '0' && c <= '9'; })) {
        qint64 v = 0;
        for (; d < e; ++d)
            v = v * 10 + (*d - '0');
        *value = negative && v != 0 ? -double(v) : double(v);
        return true;
    }
    bool ok = false;
    *value = QByteArray::fromRawData(s, int(e - s)).toDouble(&ok);
    if (*value == 0)
        *value = 0.0;
    return ok && std::isfinite(*value);
}

// Reads one text from its first byte on; each step either takes what it
// names (and moves on) or returns false. Nothing is read outside the text.
class Scanner {
public:
    Scanner(const char *text, qsizetype size) : p(text), end(text + size), classes(byteClasses()) {}
    explicit Scanner(const QByteArray &text) : Scanner(text.constData(), text.size()) {}

    const char *at() const { return p; }
    bool atEnd() const { return p >= end; }
    // The next byte, or '\0' at the end.
    char peek() const { return p < end ? *p : '\0'; }

    // White space. Compact text has none: one look. Indented text: a line
    // feed and its indent, the blanks eight at a time.
    [[gnu::always_inline]] void ws()
    {
        if (p >= end || !(classes[uchar(*p)] & ByteSpace))
            return;
        ++p;
        if (p < end && !(classes[uchar(*p)] & ByteSpace)) // a single blank, as after a colon
            return;
        for (;;) {
            skipBlanks();
            if (p >= end || !(classes[uchar(*p)] & ByteSpace))
                break;
            ++p;
        }
    }
    [[gnu::always_inline]] bool take(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    // Exactly these bytes.
    [[gnu::always_inline]] bool literal(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(end - p) < n || std::memcmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    }
    // A string; [*start, *stop) is what lies between its quotes, and
    // *escaped tells whether that holds an escape.
    [[gnu::always_inline]] bool string(const char **start = nullptr, const char **stop = nullptr,
                                       bool *escaped = nullptr)
    {
        if (!take('"'))
            return false;
        if (start)
            *start = p;
        if (escaped)
            *escaped = false;
        while (p < end) {
            skipPlainRun();
            while (p < end && !(classes[uchar(*p)] & ByteStringStop))
                ++p;
            if (p >= end)
                break;
            const uchar c = uchar(*p);
            if (c == '"') {
                if (stop)
                    *stop = p;
                ++p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (escaped)
                    *escaped = true;
                ++p;
                if (p >= end)
                    return false;
                const char e = *p++;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++p)
                        if (p >= end || !std::isxdigit(uchar(*p)))
                            return false;
                } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                    return false;
                }
                continue;
            }
            ++p;
        }
        return false;
    }
    // A number of strict JSON form; with value, what it reads as (numberValue).
    [[gnu::always_inline]] bool number(double *value = nullptr)
    {
        const char *s = p;
        take('-');
        if (take('0')) {
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return !value || numberValue(s, p, value);
    }
    // A whole number of one to nine digits, optionally negative, without a
    // leading zero: what fits an int whatever its digits. "-0" is refused
    // (the document reads it as a double).
    [[gnu::always_inline]] bool smallWhole(int *out)
    {
        const bool negative = take('-');
        const char *start = p;
        qint64 v = 0;
        while (p < end && *p >= '0' && *p <= '9' && p - start < 10)
            v = v * 10 + (*p++ - '0');
        const int count = int(p - start);
        if (count == 0 || count > 9 || (count > 1 && *start == '0') || (negative && v == 0)
            || (p < end && *p >= '0' && *p <= '9'))
            return false;
        *out = int(negative ? -v : v);
        return true;
    }
    // Any value, nested up to 256 deep.
    bool value(int depth = 0)
    {
        if (depth > 256 || p >= end)
            return false;
        switch (*p) {
        case '{': return object(depth + 1, nullptr, nullptr, nullptr);
        case '[': return array(depth + 1);
        case '"': return string();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return number();
        }
    }

    // One object of an array: where its text lies and the number under the key.
    struct ObjectSpan {
        double number;
        const char *start;
        int length;
    };
    // The whole text is an array of objects, each with a number under key.
    bool objectArray(const char *key, std::vector<ObjectSpan> *out)
    {
        keyLength = std::strlen(key);
        ws();
        if (!take('['))
            return false;
        ws();
        if (!take(']')) {
            for (;;) {
                ws();
                const char *start = p;
                double number = 0;
                bool found = false;
                if (!object(1, key, &number, &found) || !found)
                    return false;
                out->push_back({number, start, int(p - start)});
                ws();
                if (take(']'))
                    break;
                if (!take(','))
                    return false;
            }
        }
        ws();
        return p == end;
    }

    // A member of a flat object as flatObject reads it.
    struct Member {
        enum Kind : char { Number, Text, Literal } kind;
        const char *key;
        int keyLength;
        const char *text; // Text: between the quotes; Number: the number's text
        int length;
        bool escaped; // Text: holds an escape
    };
    // A flat object (no value an object or array), white space around it
    // allowed, each member handed to onMember(member) in turn; false when
    // the text is anything else or onMember says so.
    template <typename OnMember>
    bool flatObject(OnMember &&onMember)
    {
        ws();
        if (!take('{'))
            return false;
        ws();
        if (take('}')) {
            ws();
            return p == end;
        }
        for (;;) {
            ws();
            Member m{};
            const char *ke = nullptr;
            bool keyEscaped = false;
            if (!string(&m.key, &ke, &keyEscaped) || keyEscaped)
                return false;
            m.keyLength = int(ke - m.key);
            ws();
            if (!take(':'))
                return false;
            ws();
            const char c = peek();
            if (c == '"') {
                m.kind = Member::Text;
                const char *te = nullptr;
                if (!string(&m.text, &te, &m.escaped))
                    return false;
                m.length = int(te - m.text);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                m.kind = Member::Number;
                m.text = p;
                if (!number())
                    return false;
                m.length = int(p - m.text);
            } else if (literal("true") || literal("false") || literal("null")) {
                m.kind = Member::Literal;
                m.text = p;
            } else {
                return false; // nested or malformed
            }
            if (!onMember(static_cast<const Member &>(m)))
                return false;
            ws();
            if (take(','))
                continue;
            if (!take('}'))
                return false;
            ws();
            return p == end;
        }
    }

private:
    const char *p;
    const char *end;
    const unsigned char *classes;
    size_t keyLength = 0; // of the key objectArray looks for

    // Blanks (spaces only), eight at a time.
    [[gnu::always_inline]] void skipBlanks()
    {
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if (w != 0x2020202020202020ull)
                break;
            p += 8;
        }
        while (p < end && *p == ' ')
            ++p;
    }
    // Skips the plain bytes of a string (no quote, backslash or control
    // character) sixteen or eight at a time; stops at the first look that
    // holds one.
    [[gnu::always_inline]] void skipPlainRun()
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                              _mm_cmpeq_epi8(_mm_min_epu8(v, control), v)); // below 0x20
            const int mask = _mm_movemask_epi8(stop);
            if (mask) {
                p += __builtin_ctz(unsigned(mask));
                return;
            }
            p += 16;
        }
#endif
        constexpr quint64 ones = 0x0101010101010101ull;
        constexpr quint64 highs = 0x8080808080808080ull;
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 q = w ^ (ones * '"');
            const quint64 b = w ^ (ones * '\\');
            // A byte's high bit set in stop: a quote, a backslash or a byte
            // below 0x20 may be in the word (exact for the first such byte).
            const quint64 stop = (((q - ones) & ~q) | ((b - ones) & ~b) | ((w - ones * 0x20) & ~w)) & highs;
            if (stop) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // The lowest flagged byte is the first stop byte itself.
                p += __builtin_ctzll(stop) / 8;
#endif
                return;
            }
            p += 8;
        }
    }
    [[gnu::always_inline]] bool digits()
    {
        const char *s = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        return p > s;
    }
    bool array(int depth)
    {
        if (!take('['))
            return false;
        ws();
        if (take(']'))
            return true;
        for (;;) {
            ws();
            if (!value(depth))
                return false;
            ws();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }
    // An object; with a key, the number under that key (found set).
    bool object(int depth, const char *key, double *numberOut, bool *found)
    {
        if (!take('{'))
            return false;
        ws();
        if (take('}'))
            return true;
        // The usual layouts (compact, or a line feed and an indent before
        // each key, ": " after it) take the short ways below; anything else
        // goes through ws() and take() as the grammar allows.
        for (;;) {
            if (p < end && *p == '\n') {
                ++p;
                skipBlanks();
            }
            ws();
            const char *ks = nullptr, *ke = nullptr;
            if (!string(&ks, &ke))
                return false;
            if (p < end && *p == ':') {
                ++p;
            } else {
                ws();
                if (!take(':'))
                    return false;
            }
            if (p + 1 < end && *p == ' ' && !(classes[uchar(p[1])] & ByteSpace))
                ++p;
            else
                ws();
            const bool wanted = key && size_t(ke - ks) == keyLength && std::memcmp(ks, key, keyLength) == 0;
            const char c = p < end ? *p : '\0';
            const bool isNumber = c == '-' || (c >= '0' && c <= '9');
            if (wanted && isNumber) {
                if (!number(numberOut))
                    return false;
                *found = true;
            } else {
                if (wanted)
                    *found = false; // the key holds no number
                // Strings and numbers, nearly every member, read here; the
                // rest (and any value too deep) through value().
                if (depth <= 256 && c == '"') {
                    if (!string())
                        return false;
                } else if (depth <= 256 && isNumber) {
                    if (!number())
                        return false;
                } else if (!value(depth)) {
                    return false;
                }
            }
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            ws();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }
};

} // namespace jsonscan
