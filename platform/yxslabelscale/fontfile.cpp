/*
 * Builds font files in memory: a 64-byte header, then for each code its 16-bit value and a
 * one-bit-per-pixel bitmap. The code lists come from defaultCodes() or rareWordCodes() and go to
 * build(), which asks fontBytes() for the size before it allocates. Size formula and write loop
 * must stay in step, or the glyphs would not fit the buffer.
 */
#include "fontfile.h"

#include "yxwire.h"

#include <cstring>

namespace yxfont {

// A row's position is its font number, so inserting or reordering rows changes what callers get.
// The spelling OTHERHZ.FNT is compared exactly in yxscaleCreateFontLib.
const QList<FontKind> &fontTable()
{
    static const QList<FontKind> table = {
        {QStringLiteral("8x16.fnt"), 8, 16, false},   {QStringLiteral("8x24.fnt"), 8, 24, false},
        {QStringLiteral("16x32.fnt"), 16, 32, false}, {QStringLiteral("12x24.fnt"), 12, 24, false},
        {QStringLiteral("8H16.fnt"), 8, 16, false},   {QStringLiteral("16H16.fnt"), 16, 16, true},
        {QStringLiteral("OTHERHZ.FNT"), 24, 24, true}, {QStringLiteral("24L24.FNT"), 24, 24, true},
        {QStringLiteral("12L24.FNT"), 12, 24, true},  {QStringLiteral("HZWORD.FNT"), 24, 24, true},
        {QStringLiteral("24x32.FNT"), 24, 32, false}, {QStringLiteral("16x48.FNT"), 16, 48, false},
        {QStringLiteral("13x24.FNT"), 13, 24, true},
    };
    return table;
}

QList<quint16> defaultCodes(bool doubleByte)
{
    QList<quint16> codes;
    if (!doubleByte) {
        for (int c = 0x20; c <= 0x7E; ++c)
            codes.append(quint16(c));
        return codes;
    }
    // 8 rows of 94 cells give 752 codes, the row in the high byte: 0xB0 and 0xA1 make 0xB0A1.
    for (int row = 0xB0; row <= 0xB7; ++row)
        for (int cell = 0xA1; cell <= 0xFE; ++cell)
            codes.append(quint16((row << 8) | cell));
    return codes;
}

QList<quint16> rareWordCodes(const QByteArray &file)
{
    QList<quint16> codes;
    // Every glyph takes at least 3 bytes: one entry more than the largest
    // font holds is enough for build() to refuse the list.
    constexpr qint64 MaxEntries = (MaxFontBytes - HeaderSize) / 3 + 1;
    const int n = file.size();
    int from = 0;
    while (from < n && codes.size() < MaxEntries) {
        int end = file.indexOf('\n', from);
        const int next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        int len = end - from;
        if (len > 0 && file.at(from + len - 1) == '\r')
            --len; // CR LF
        quint16 code = 0;
        // Bytes after the second are ignored. The quint8 casts keep bytes from 0x80 up from being
        // sign-extended, which would spoil the high byte.
        if (len >= 2)
            code = quint16((quint8(file.at(from)) << 8) | quint8(file.at(from + 1)));
        else if (len == 1)
            code = quint8(file.at(from));
        codes.append(code);
        from = next;
    }
    return codes;
}

// A 24 x 24 glyph has 3 bytes per row, 72 in all, plus 2 for its code; 100 glyphs make 64 + 7400 =
// 7464 bytes. A negative count is taken as 0.
qint64 fontBytes(int width, int height, qint64 glyphs)
{
    width = qBound(1, width, 255);
    height = qBound(1, height, 255);
    const qint64 glyphBytes = qint64((width + 7) / 8) * height;
    return HeaderSize + qMax<qint64>(glyphs, 0) * (2 + glyphBytes);
}

QByteArray build(int width, int height, bool doubleByte, const Params &p, const QList<quint16> &codes)
{
    const qint64 total = fontBytes(width, height, codes.size());
    // Must precede the allocation: below this limit the total also fits the int that the array
    // size is cast to.
    if (total > MaxFontBytes)
        return QByteArray();
    width = qBound(1, width, 255);
    height = qBound(1, height, 255);
    const int rowBytes = (width + 7) / 8;
    const int glyphBytes = rowBytes * height;
    QByteArray out(int(total), '\0');
    std::memcpy(out.data(), Magic, 4);
    yxwire::putU16(out, 4, 1);
    out[6] = char(width);
    out[7] = char(height);
    out[8] = char(doubleByte ? 2 : 1);
    out[9] = char(p.charset & 0xFF);
    yxwire::putU16(out, 10, quint16(p.weight));
    yxwire::putU32(out, 12, quint32(codes.size()));
    yxwire::putU16(out, 16, quint16(p.codeTable));
    yxwire::putU16(out, 18, quint16(p.fontSize));
    // The name field runs from byte 20 to 59; a longer name would run into the glyph size at 60.
    const QByteArray family = p.family.left(40);
    std::memcpy(out.data() + 20, family.constData(), size_t(family.size()));
    yxwire::putU32(out, 60, quint32(glyphBytes));

    int at = HeaderSize;
    for (quint16 code : codes) {
        yxwire::putU16(out, at, code);
        char *g = out.data() + at + 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool on = (y == 0 || y == height - 1 || x == 0 || x == width - 1);
                // The code's 16 bits across the middle row tell glyphs apart.
                if (y == height / 2 && x > 0 && x < width - 1)
                    on = (code >> ((x - 1) % 16)) & 1;
                // The leftmost pixel is the highest bit: x = 9 sets 0x40 in the row's second byte.
                if (on)
                    g[y * rowBytes + x / 8] |= char(0x80 >> (x % 8));
            }
        }
        at += 2 + glyphBytes;
    }
    return out;
}

} // namespace yxfont
