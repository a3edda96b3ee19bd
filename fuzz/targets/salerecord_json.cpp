// A sales record as the scale library hands it over (JSON, local code page).
#include "fuzz_support.h"
#include "sales/salesrecordwriter.h"
#include "sales/tsalerecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const TSaleRecord r = saleRecordFromJson(fuzzBytes(data, size), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("Shop"));
    gstTicketNumber(r);
    return 0;
}
