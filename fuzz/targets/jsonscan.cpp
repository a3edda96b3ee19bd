// The JSON scanner the scale library, the emulator and the sales upload
// share, beside the JSON parser: whatever the scanner accepts, the parser
// reads the same (an array of objects with their LFCode, a flat object,
// the wire's arguments).
#include "fuzz_support.h"
#include "jsonscan.h"
#include "yxwire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = fuzzBytes(data, size);
    // The scanner leaves the UTF-8 check to its callers (they convert first).
    if (QString::fromUtf8(text).toUtf8() != text)
        return 0;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    const bool valid = err.error == QJsonParseError::NoError;

    std::vector<jsonscan::Scanner::ObjectSpan> spans;
    if (jsonscan::Scanner(text).objectArray("LFCode", &spans)) {
        FUZZ_CHECK(valid && doc.isArray() && doc.array().size() == int(spans.size()));
        for (int i = 0; i < doc.array().size(); ++i) {
            const QJsonObject o = doc.array().at(i).toObject();
            const QByteArray one(spans[size_t(i)].start, spans[size_t(i)].length);
            FUZZ_CHECK(QJsonDocument::fromJson(one).object() == o);
            FUZZ_CHECK(o.value(QStringLiteral("LFCode")).isDouble());
        }
    }

    QSet<QByteArray> keys;
    bool twice = false;
    QJsonObject numbers;
    if (jsonscan::Scanner(text).flatObject([&](const jsonscan::Scanner::Member &m) {
            const QByteArray key(m.key, m.keyLength);
            twice = twice || keys.contains(key);
            keys.insert(key);
            double v = 0;
            if (m.kind == jsonscan::Scanner::Member::Number && jsonscan::numberValue(m.text, m.text + m.length, &v))
                numbers.insert(QString::fromUtf8(key), v);
            return true;
        })) {
        FUZZ_CHECK(valid && doc.isObject());
        if (!twice) {
            FUZZ_CHECK(doc.object().size() == keys.size());
            for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it)
                FUZZ_CHECK(doc.object().value(it.key()).toDouble() == it.value().toDouble());
        }
    }

    QJsonObject args;
    if (yxwire::plainArgs(text.constData(), quint32(text.size()), &args))
        FUZZ_CHECK(valid && doc.isObject() && doc.object() == args);
    int index = 0, total = 0;
    if (yxwire::plainRecordArgs(text.constData(), quint32(text.size()), &index, &total))
        FUZZ_CHECK(valid && doc.object().value(QStringLiteral("index")).toInt(-1) == index
                   && doc.object().value(QStringLiteral("total")).toInt(-1) == total);
    return 0;
}
