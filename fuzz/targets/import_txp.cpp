// TXP update files (PLU file layout) merged into a PLU list.
#include "fuzz_support.h"
#include "manager/updatereaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("update.TXP"), fuzzBytes(data, size));
    TPluList list(3);
    list[2].setLFCode(1001);
    readTxpFile(path, list);
    return 0;
}
