// Hotkey files, department files and the trace texts of a PLU record.
#include "fuzz_support.h"
#include "jobs/jobdata.h"
#include "jobs/tplu.h"
#include "jobs/tracefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    JobData job;
    readHotkeyFile(job, fuzzFile(QStringLiteral("hotkey.txt"), bytes));
    const TDeptList depts = parseDeptRecords(bytes);
    FUZZ_CHECK(depts.size() == bytes.size() / TDeptRecord::Size);
    const TPLU plu = TPLU::fromBytes(bytes);
    traceInfoJson(plu);
    traceRecordsJson(plu);
    return 0;
}
