// Update files with separated fields (every separator choice) merged into a
// PLU list.
#include "fuzz_support.h"
#include "import_layout.h"
#include "manager/updatereaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("update.txt"), bytes);
    for (int choice : {0, 1, 2, 3, 5}) {
        TPluList list(2);
        list[1].setLFCode(7);
        importUpdateFile(path, list, fuzzLayout(bytes, choice));
    }
    return 0;
}
