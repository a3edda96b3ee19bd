// The one picture reader (label file pictures, inserted pictures, icons):
// the decoder is handed a PNG's pixel chunks only, so what it costs follows
// the size the header states. Cutting the chunks a second time changes
// nothing, bytes in memory are cut as a file of them is, and what is cut
// holds no ancillary chunk but tRNS. Pictures are taken up to 1024 x 1024
// here: the bound's own size is the benches' work, and would only slow the
// run.
#include "app/picturereader.h"
#include "fuzz_support.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QByteArray cut = pngPixelChunks(bytes);
    FUZZ_CHECK(pngPixelChunks(cut) == cut);
    // Bytes in memory (handed on uncopied when there is nothing to leave
    // out) are cut as a file of them is.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        FUZZ_CHECK(pngPixelChunks(&device) == cut);
    }
    if (cut != bytes || bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        // Chunk by chunk from the signature: critical ones and tRNS only.
        int at = 8;
        while (at + 8 <= cut.size()) {
            const char *type = cut.constData() + at + 4;
            FUZZ_CHECK((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0);
            const quint32 length = qFromBigEndian<quint32>(cut.constData() + at);
            if (length > quint32(cut.size()))
                break;
            at += 12 + int(length);
        }
    }
    const auto fits = [](const QSize &s) { return s.width() <= 1024 && s.height() <= 1024; };
    QImage image;
    if (readPicture(bytes, "png", fits, &image) == PictureRead::Ok)
        FUZZ_CHECK(!image.isNull() && fits(image.size()));
    else
        FUZZ_CHECK(image.isNull());
    return 0;
}
