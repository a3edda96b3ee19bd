// Binary label files (".scr"), every layout, with the manager's and the
// editor's reading options.
#include "fuzz_support.h"
#include "labeldoc/labelformat.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes = fuzzBytes(data, size);
    const ScrReadOptions manager{705, false};
    const ScrReadOptions editor{513, true};
    for (const ScrReadOptions &options : {manager, editor}) {
        QBuffer dev(&bytes);
        dev.open(QIODevice::ReadOnly);
        ScrLabelData out;
        if (readScrLabel(dev, options, out) == ScrStatus::Ok && !out.emptyLabel)
            FUZZ_CHECK(out.bitmap.isEmpty() || out.bitmap.size() == out.bitmapBytes + 1);
    }
    return 0;
}
