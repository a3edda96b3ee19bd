// A label read back from a scale: the replies to the two format requests and
// to the block requests, as a hostile scale may send them. The first byte
// picks the frame form and the edition; the rest is cut into replies.
#include "fuzz_support.h"
#include "labeldoc/labelreadback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const int frameForm = data[0] & 1;
    const bool ombrek = (data[0] & 2) != 0;
    const int frameSize = frameForm == 1 ? 265 : 261;
    QByteArray rest = fuzzBytes(data + 1, size - 1);
    auto next = [&]() {
        // A short tail is handed over as it is: a reply too short to be a frame.
        QByteArray reply = rest.left(frameSize);
        rest.remove(0, reply.size());
        return reply;
    };
    TLabel open;
    open.Kind = 6;
    open.Width = 448;
    open.Height = 320;
    LabelReadBack rb(open, frameForm, ombrek);
    if (rb.takeFormat1(next()) != LabelReadBack::Ok)
        return 0;
    if (rb.takeFormat2(next()) != LabelReadBack::Ok)
        return 0;
    FUZZ_CHECK(rb.blockCount() >= 0 && rb.blockCount() <= 252);
    for (int k = 0; k < rb.blockCount() + 4 && !rest.isEmpty(); ++k)
        if (rb.takeBlock(k, next()) != LabelReadBack::Ok)
            return 0;
    const QImage image = rb.image();
    FUZZ_CHECK(image.isNull() || (image.width() == rb.record().Width && image.height() == rb.record().Height));
    FUZZ_CHECK(rb.qrBlock().size() == 1024);
    return 0;
}
