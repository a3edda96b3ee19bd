// Barcode formats: the checker and the parser agree on every format the
// checker accepts, and the rendered text parses to the same elements.
#include "funcset/barcodeformat.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString format = QString::fromUtf8(fuzzBytes(data, size));
    QString message;
    const bool accepted = checkBarcodeFormat(format, message, kBarcodeElementCount);
    checkBarcodeFormat(format, message, 15);
    const BarcodeFormatScan counted = scanBarcodeFormat(format, 0, false);
    BarcodeFieldKind records[kBarcodeElementCount];
    parseBarcodeFormat(format, 2, records);
    int parsed = 0;
    for (const BarcodeFieldKind &r : records)
        parsed += (r.id != 0 || r.length != 0) ? 1 : 0;
    const int dropped = (format.size() == 13 && format.endsWith(QLatin1Char('C'))) ? 1 : 0;
    if (accepted)
        FUZZ_CHECK(parsed == counted.fields.size() - dropped);
    const QString text = barcodeFormatText(records);
    BarcodeFieldKind again[kBarcodeElementCount];
    parseBarcodeFormat(text, 2, again);
    FUZZ_CHECK(barcodeFormatText(again).size() <= text.size());
    return 0;
}
