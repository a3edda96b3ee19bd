// XML label files (".rml"), with the editor's and the manager's rules.
#include "fuzz_support.h"
#include "labeldoc/rmlfile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes = fuzzBytes(data, size);
    for (bool editorRules : {true, false}) {
        QBuffer dev(&bytes);
        dev.open(QIODevice::ReadOnly);
        RmlReadOptions options;
        options.editorRules = editorRules;
        RmlLabelFile out;
        readRmlLabel(dev, options, out);
    }
    return 0;
}
