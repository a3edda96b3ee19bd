// The scale library's font builder: a rare-word list ("OTHERHZ.dat") read
// into codes and built into a font file of any cell size. The first two
// bytes pick the cell width and height, the rest is the list. A font that
// would pass the size cap is refused whole; any other has the size its
// header promises and every code in place.
#include "fontfile.h"
#include "fuzz_support.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const int width = data[0];
    const int height = data[1];
    const QByteArray list = fuzzBytes(data + 2, size - 2);
    const QList<quint16> codes = yxfont::rareWordCodes(list);
    FUZZ_CHECK(codes.size() <= list.size() + 1);

    yxfont::Params p;
    p.family = list.left(64);
    const QByteArray font = yxfont::build(width, height, width % 2 == 0, p, codes);
    const qint64 expected = yxfont::fontBytes(width, height, codes.size());
    FUZZ_CHECK(expected >= yxfont::HeaderSize);
    if (expected > yxfont::MaxFontBytes) {
        FUZZ_CHECK(font.isNull());
        return 0;
    }
    FUZZ_CHECK(font.size() == expected);
    const uchar *b = reinterpret_cast<const uchar *>(font.constData());
    FUZZ_CHECK(qFromLittleEndian<quint32>(b + 12) == quint32(codes.size()));
    const quint32 glyphBytes = qFromLittleEndian<quint32>(b + 60);
    for (int i = 0; i < codes.size(); ++i) {
        const qint64 at = yxfont::HeaderSize + qint64(i) * (2 + glyphBytes);
        FUZZ_CHECK(qFromLittleEndian<quint16>(b + at) == codes.at(i));
    }
    return 0;
}
