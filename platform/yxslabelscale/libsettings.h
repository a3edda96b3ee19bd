// The library's settings (from the configuration file a program loads),
// the code page of the texts the programs hand over, and the work folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>

#include <atomic>
#include <mutex>

class QTextCodec;

namespace yxlib {

struct LibSettings {
    QString programDir = QDir::currentPath();
    QString iniPath;
    int tcpPort = 5002;
    int connectTimeoutMs = 3000;
    int replyTimeoutMs = 5000;
    QString serialDir = QStringLiteral("/dev");
    QString workDir; // empty: localdata.dat, else the program directory
};

extern std::mutex g_settingsMutex;
extern LibSettings g_settings;


// The code page of the texts the programs hand over and get back (paths,
// font names, JSON): the scales' code page, "CharEncoding" of the
// "Function" group of the SYSTEM.CFG loaded, as the programs themselves use
// it. None set, or a name no codec knows: UTF-8.
extern std::atomic<QTextCodec *> g_textCodec;
QTextCodec *textCodec();
QString fromCallerText(const char *text);
QByteArray toCallerText(const QString &text);

// The code table of the double-byte fonts (yxscaleLoadHZCode).
extern std::atomic<int> g_hzCodeTable;

LibSettings settings();

using IniData = QHash<QString, QHash<QString, QString>>;

// Group and key names compare without case, as the programs' settings do.
IniData readIni(const QString &path, bool *ok);
QString iniValue(const IniData &d, const char *group, const char *key);
int iniInt(const IniData &d, const char *group, const char *key, int def, int lo, int hi);

// Where the library's own files go: the settings' work folder, else the
// programs' one (localdata.dat), else the program folder.
QString workDir();

} // namespace yxlib
