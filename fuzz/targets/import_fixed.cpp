// Fixed-width update files merged into a PLU list.
#include "fuzz_support.h"
#include "import_layout.h"
#include "manager/updatereaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("update.txt"), bytes);
    TPluList list(1);
    importUpdateFile(path, list, fuzzLayout(bytes, 4));
    return 0;
}
