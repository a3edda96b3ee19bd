// The PLU file: read, written back, read again: the same records. Read with
// refusals, every record is either taken or refused, and the refused ones
// name a line of the file and a field that is not a number; lines that are
// no record are left out either way, and named with their reason.
#include "fuzz_support.h"
#include "manager/plufile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("in.PLU"), fuzzBytes(data, size));
    TPluList list;
    if (!readPluFile(path, list))
        return 0;
    TPluList taken;
    QList<PluLineRefusal> refused;
    FUZZ_CHECK(readPluFile(path, taken, &refused));
    int notRecords = 0;
    for (const PluLineRefusal &r : refused) {
        FUZZ_CHECK(r.line >= 1);
        if (r.column == PluLineNotRecord) {
            FUZZ_CHECK(!r.reason.isEmpty());
            ++notRecords;
            continue;
        }
        FUZZ_CHECK(r.column == PluNumberColumn || r.column == PluUnitPriceColumn || r.notInCodePage);
        FUZZ_CHECK(!r.text.isEmpty() || r.notInCodePage);
    }
    FUZZ_CHECK(taken.size() + refused.size() - notRecords == list.size());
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
