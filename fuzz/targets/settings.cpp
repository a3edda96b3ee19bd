// Settings files: the plain INI reader, its writer (what it writes reads
// back the same) and the settings objects over such a file.
#include "app/baseconfig.h"
#include "app/dataimportcfg.h"
#include "fuzz_support.h"
#include "app/plainini.h"
#include "app/yxconfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    QSettings::SettingsMap map;
    parsePlainIni(bytes, map);
    // A hand-made file may hold what the writer spells differently (a
    // section with "/" in its name, an empty key segment): after one write
    // and read, every value the writer wrote comes back unchanged.
    QSettings::SettingsMap again;
    parsePlainIni(serializePlainIni(map), again);
    FUZZ_CHECK(again.size() <= map.size());
    // Texts and byte arrays read back as they were (a NUL inside, a U+FEFF
    // anywhere included).
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int type = it.value().userType();
        if ((type == QMetaType::QByteArray || type == QMetaType::QString) && again.contains(it.key()))
            FUZZ_CHECK(again.value(it.key()) == it.value());
    }
    QSettings::SettingsMap third;
    parsePlainIni(serializePlainIni(again), third);
    FUZZ_CHECK(third == again);

    const QString path = fuzzFile(QStringLiteral("SYSTEM.CFG"), bytes);
    {
        YxConfig config(path, nullptr, YxConfig::Detached);
        const int position = config.position();
        FUZZ_CHECK(position >= MinPriceDecimals && position <= MaxPriceDecimals);
        config.getBool(QStringLiteral("Function"), QStringLiteral("IsDebug"));
        config.childGroups();
        DataImportCfg import(path);
        import.childKeys(QStringLiteral("PLUImport"));
    }
    return 0;
}
