#include "fontfile.h"

#include "yxwire.h"

#include <cstring>

namespace yxfont {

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
    for (int row = 0xB0; row <= 0xB7; ++row)
        for (int cell = 0xA1; cell <= 0xFE; ++cell)
            codes.append(quint16((row << 8) | cell));
    return codes;
}

QList<quint16> rareWordCodes(const QByteArray &file)
{
    QList<quint16> codes;
    if (file.isEmpty())
        return codes;
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last entry
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        quint16 code = 0;
        if (line.size() >= 2)
            code = quint16((quint8(line[0]) << 8) | quint8(line[1]));
        else if (line.size() == 1)
            code = quint8(line[0]);
        codes.append(code);
    }
    return codes;
}

QByteArray build(int width, int height, bool doubleByte, const Params &p, const QList<quint16> &codes)
{
    width = qBound(1, width, 255);
    height = qBound(1, height, 255);
    const int rowBytes = (width + 7) / 8;
    const int glyphBytes = rowBytes * height;
    QByteArray out(HeaderSize + codes.size() * (2 + glyphBytes), '\0');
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
                if (on)
                    g[y * rowBytes + x / 8] |= char(0x80 >> (x % 8));
            }
        }
        at += 2 + glyphBytes;
    }
    return out;
}

} // namespace yxfont
