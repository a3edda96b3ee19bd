// Fonts: which frames carry which font file, and what the state shows of them.
#include "emulatorprivate.h"

#include <QCryptographicHash>

namespace scaleemu {

namespace {

// Font file packets as the communication thread sends them: short command,
// long type, file name.
struct FontCommand {
    quint8 command;
    quint16 longType;
    const char *name;
};
const FontCommand kFontCommands[] = {
    {0x03, 13, "8x16.fnt"},  {0x04, 14, "8x24.fnt"},    {0x05, 15, "16x32.fnt"},
    {0x06, 16, "12x24.fnt"}, {0x95, 21, "8H16.fnt"},    {0x94, 20, "16H16.fnt"},
    {0x93, 19, "OTHERHZ.FNT"}, {0x07, 17, "HZWORD.FNT"}, {0x42, 66, "13x24.FNT"},
};

} // namespace

const char *fontFileOf(bool isLong, quint16 code)
{
    for (const FontCommand &fc : kFontCommands)
        if ((isLong ? fc.longType : fc.command) == code)
            return fc.name;
    return nullptr;
}

QJsonObject fontFilesState(const QHash<QString, QMap<quint32, QByteArray>> &packets)
{
    QJsonObject fonts;
    for (auto it = packets.constBegin(); it != packets.constEnd(); ++it) {
        QByteArray all;
        for (const QByteArray &p : it.value())
            all += p;
        fonts[it.key()] = QJsonObject{
            {QStringLiteral("packets"), it.value().size()},
            {QStringLiteral("firstPacket"), double(it.value().isEmpty() ? 0 : it.value().firstKey())},
            {QStringLiteral("bytes"), all.size()},
            {QStringLiteral("md5"), hex(QCryptographicHash::hash(all, QCryptographicHash::Md5))}};
    }
    return fonts;
}

} // namespace scaleemu
