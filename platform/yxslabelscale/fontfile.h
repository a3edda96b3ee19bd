// Font files the library builds on the computer for the font jobs (format in
// PROTOCOL.md, "Font files"). The stand-in has no rasteriser: every glyph is a
// recognisable placeholder (frame plus the code's bits), which is enough for a
// scale emulator and keeps the file sizes honest.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace yxfont {

constexpr int HeaderSize = 64;
constexpr char Magic[4] = {'Y', 'X', 'F', 'N'};
// Largest font file built (header included): a rare-word list of millions of
// lines would otherwise ask for gigabytes. 16 MiB holds 226,000 glyphs of
// 24 x 24, far more than any character table.
constexpr qint64 MaxFontBytes = 16LL * 1024 * 1024;

struct FontKind {
    QString fileName;
    int width = 8;
    int height = 16;
    bool doubleByte = false;
};

// The 13 font files in the order of their font numbers (FntStart/FntEnd).
const QList<FontKind> &fontTable();

struct Params {
    QByteArray family;   // in the scales' code page; at most 40 bytes are kept
    int weight = 0;
    int charset = 1;
    int codeTable = 1;   // yxscaleLoadHZCode
    int fontSize = 12;
};

// Codes a font of that kind covers: 0x20..0x7E single-byte; the first eight
// rows (0xB0..0xB7, cells 0xA1..0xFE) of the double-byte table.
QList<quint16> defaultCodes(bool doubleByte);
// Entries of "OTHERHZ.dat": one character per line (CR LF or LF), up to two
// bytes each; empty lines are kept as code 0 entries like the file keeps them.
QList<quint16> rareWordCodes(const QByteArray &file);

// Bytes of a font file of that cell size and glyph count (sizes clamped to
// 1..255 as build does), computed in 64 bits.
qint64 fontBytes(int width, int height, qint64 glyphs);
// The font file, or a null array when it would exceed MaxFontBytes.
QByteArray build(int width, int height, bool doubleByte, const Params &p, const QList<quint16> &codes);

} // namespace yxfont
