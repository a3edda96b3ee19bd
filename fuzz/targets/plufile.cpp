// The PLU file: read, written back, read again: the same records. Read with
// refusals, every record is either taken or refused, and the refused ones
// name a line of the file and a field that is not a number; lines that are
// no record, or whose PLU number is no number, are left out either way.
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
    // A line whose PLU number is not a number is left out whether refusals
    // are asked for or not; a price that is no number, or a name the code
    // page cannot hold, only when they are.
    int refusedRecords = 0;
    for (const PluLineRefusal &r : refused) {
        FUZZ_CHECK(r.line >= 1);
        if (r.column == PluLineNotRecord) {
            FUZZ_CHECK(!r.reason.isEmpty());
            continue;
        }
        FUZZ_CHECK(r.column == PluNumberColumn || r.column == PluUnitPriceColumn || r.notInCodePage);
        FUZZ_CHECK(!r.text.isEmpty() || r.notInCodePage);
        if (r.column != PluNumberColumn)
            ++refusedRecords;
    }
    FUZZ_CHECK(taken.size() + refusedRecords == list.size());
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
