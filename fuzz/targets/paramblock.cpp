// The scale's parameter block: decode, encode, decode again: the same
// settings (but for the one-way server address) and the same block.
#include "app/baseconfig.h"
#include "funcset/funcsetkeys.h"
#include "fuzz_support.h"
#include "funcset/scaleparams.h"

#include <QDateTime>
#include <QStringList>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Both configs are built once per process and keep their values between inputs until a later
    // decode overwrites them.
    static BaseConfig *first = new BaseConfig(fuzzDir() + QStringLiteral("/first.cfg"));
    static BaseConfig *second = new BaseConfig(fuzzDir() + QStringLiteral("/second.cfg"));
    // Keys with the ServerIp encoding are skipped in the text comparison only; the final frame
    // comparison still covers their bytes.
    static const QStringList oneWay = [] {
        QStringList keys;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            if (functionSettingKeys()[i].encoding == ParamEncoding::ServerIp)
                keys << QString::fromLatin1(functionSettingKeys()[i].key);
        }
        return keys;
    }();
    // Both encodes get the same fixed time, so the frames cannot differ merely because the clock
    // moved on.
    const QDateTime clock(QDate(2030, 1, 2), QTime(3, 4, 5));
    uint8_t block[kScaleParamBlockSize] = {};
    // A short input leaves the rest of the block zero, and a longer one is cut at the block size.
    std::memcpy(block, data, qMin<size_t>(size, kScaleParamBlockSize));
    decodeScaleParams(*first, block);
    uint8_t frame[kScaleParamFrameSize];
    encodeScaleParams(*first, 0, frame, clock);
    decodeScaleParams(*second, frame + kScaleParamBlockOffset);
    const QString group = QStringLiteral("Default");
    for (const QString &key : first->childKeys(group)) {
        // The two decoded configs are compared, never the input block, so the first decode may
        // change raw values without failing here.
        if (!oneWay.contains(key) && first->getString(group, key) != second->getString(group, key)) {
            fprintf(stderr, "%s: %s then %s\n", qPrintable(key), qPrintable(first->getString(group, key)),
                    qPrintable(second->getString(group, key)));
            fuzzFail("second decode differs");
        }
    }
    uint8_t again[kScaleParamFrameSize];
    encodeScaleParams(*second, 0, again, clock);
    FUZZ_CHECK(std::memcmp(frame, again, kScaleParamFrameSize) == 0);
    return 0;
}
