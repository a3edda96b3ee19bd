// The PLU file: read, written back, read again: the same records.
#include "fuzz_support.h"
#include "plufile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("in.PLU"), fuzzBytes(data, size));
    TPluList list;
    if (!readPluFile(path, list))
        return 0;
    const QString again = fuzzDir() + QStringLiteral("/again.PLU");
    FUZZ_CHECK(writePluFile(again, list));
    TPluList second;
    FUZZ_CHECK(readPluFile(again, second));
    FUZZ_CHECK(second.size() == list.size());
    // What the writer wrote reads back to what it writes again.
    const QString third = fuzzDir() + QStringLiteral("/third.PLU");
    FUZZ_CHECK(writePluFile(third, second));
    TPluList thirdList;
    FUZZ_CHECK(readPluFile(third, thirdList));
    for (int i = 0; i < second.size(); ++i)
        FUZZ_CHECK(pluRecordTexts(second.at(i)) == pluRecordTexts(thirdList.at(i)));
    return 0;
}
