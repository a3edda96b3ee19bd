// Shared fixture of the scale library tests: loads libyxslabelscale.so from
// the program directory the way the programs do and resolves every entry.
#pragma once

#include "scaleemulator.h"
#include "yxscaleentries.h"
#include "yxslabelscale.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

#include <atomic>

struct ScaleLib {
#define YX_ENTRY(name) name##Fn name = nullptr;
    YXSCALE_ALL_ENTRIES(YX_ENTRY)
#undef YX_ENTRY

    // Loads the library from $VKT_PROGRAM_DIR; lists unresolved entries in missing.
    bool load(QString *missing);
    int resolvedCount = 0;

private:
    QLibrary lib;
};

// The test's cancel flag, polled by the library through cancelCallback.
extern std::atomic<bool> g_testCancel;
bool YXSCALE_CALL testCancelCallback();

// Writes SYSTEM.CFG into dir with the library's group; returns its path.
QString writeSystemCfg(const QString &dir, int tcpPort, int connectMs = 1000, int replyMs = 2000,
                       const QString &serialDir = QString(), const QString &workDir = QString());

// Frames as the programs build them.
QByteArray shortFrame(quint8 command, quint16 packet, const QByteArray &data);
QByteArray longFrame(quint16 type, quint32 packet, const QByteArray &data);
const unsigned char *bytes(const QByteArray &b);

// A free TCP port on 127.0.0.1 that nothing listens on (at the moment of the call).
quint16 unusedPort();
