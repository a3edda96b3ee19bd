// Message (16 and 18 lines), advertisement and long-message files.
#include "fuzz_support.h"
#include "app/tables.h"
#include "manager/updatereaders.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("shop.MSG"), bytes);
    QStringList out;
    // The three line readers share one list and nothing checks it; these calls only have to
    // return.
    readMessageFile(path, 16, &out);
    readMessageFile(path, 18, &out);
    readAdInfoFile(path, &out);
    loadLongMessageFile(path);
    // Global state outlives the call, so it is emptied before the next input.
    g_LongMessages = QJsonObject();
    return 0;
}
