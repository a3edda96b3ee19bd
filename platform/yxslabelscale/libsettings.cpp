/*
 * Gives the rest of the library its settings, converts text to and from the callers' code page,
 * and finds the work folder. readIni stores group and key names in lower case, and iniValue and
 * iniInt lower-case what they look up, so both sides must keep doing so. workDir works from one
 * settings snapshot and reads its INI file again whenever the configured folder is unusable.
 */
#include "libsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace yxlib {

std::mutex g_settingsMutex;
LibSettings g_settings;
std::atomic<QTextCodec *> g_textCodec{nullptr};

QTextCodec *textCodec()
{
    QTextCodec *c = g_textCodec.load();
    return c ? c : QTextCodec::codecForMib(106);
}

QString fromCallerText(const char *text)
{
    return text ? textCodec()->toUnicode(text) : QString();
}

QByteArray toCallerText(const QString &text)
{
    return textCodec()->fromUnicode(text);
}
std::atomic<int> g_hzCodeTable{1};

LibSettings settings()
{
    // The copy is made under the lock, so no caller sees half-changed settings. The mutex is not
    // recursive: never call this while holding it.
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_settings;
}

IniData readIni(const QString &path, bool *ok)
{
    IniData data;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return data;
    }
    if (ok)
        *ok = true;
    // Keys ahead of the first [group] line land here.
    QString group = QStringLiteral("general");
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray raw : lines) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" or with nothing before it; "a=b=c" gives key "a" and value
        // "b=c".
        if (eq <= 0)
            continue;
        QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote, which both starts and ends the value.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A repeated key overwrites the earlier one; a repeated group adds to it.
        data[group][key] = value;
    }
    return data;
}

QString iniValue(const IniData &d, const char *group, const char *key)
{
    return d.value(QString::fromLatin1(group).toLower()).value(QString::fromLatin1(key).toLower());
}

int iniInt(const IniData &d, const char *group, const char *key, int def, int lo, int hi)
{
    bool ok = false;
    const int v = iniValue(d, group, key).toInt(&ok);
    // Out of range means def, not the nearest limit: 70000 with limits 1 to 65535 gives def.
    return ok && v >= lo && v <= hi ? v : def;
}

QString workDir()
{
    const LibSettings s = settings();
    if (!s.workDir.isEmpty() && QFileInfo(s.workDir).isDir())
        return s.workDir;
    bool ok = false;
    const IniData local = readIni(s.programDir + QStringLiteral("/localdata.dat"), &ok);
    const QString dir = iniValue(local, "VKT500", "WorkDir");
    if (ok && !dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return s.programDir;
}
} // namespace yxlib
