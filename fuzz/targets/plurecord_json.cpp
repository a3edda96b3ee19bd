// A PLU record as the scale library hands it over (JSON, local code page).
#include "fuzz_support.h"
#include "manager/plufile.h"
#include "comm/thread/uploadcallbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const TPLU plu = pluRecordFromJson(fuzzBytes(data, size));
    pluRecordTexts(plu);
    return 0;
}
