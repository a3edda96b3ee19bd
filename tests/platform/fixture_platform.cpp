/*
 * Gives the platform tests what they need to drive the scale library: entry pointers resolved at
 * run time, a settings file, fixed-size frames and a port that refuses connections. Both frame
 * builders lean on the same two helpers, one storing 16-bit values low byte first and one adding
 * up the bytes before the trailing sum. The cancel flag is atomic, so a test can raise it on one
 * thread while the callback reads it on another.
 */
#include "fixture_platform.h"

#include <QFile>
#include <QTcpServer>
#include <QTextStream>

#include <cstring>

std::atomic<bool> g_testCancel{false};

bool YXSCALE_CALL testCancelCallback()
{
    return g_testCancel.load();
}

bool ScaleLib::load(QString *missing)
{
    const QString dir = qEnvironmentVariable("VKT_PROGRAM_DIR");
    lib.setFileName(dir + QStringLiteral("/libyxslabelscale.so"));
    if (!lib.load()) {
        *missing = lib.errorString();
        return false;
    }
    // The caller passes an empty missing: names are only appended below, and leftover text would
    // turn a full load into a failure.
    resolvedCount = 0;
#define YX_RESOLVE(name)                                                                                               \
    name = reinterpret_cast<name##Fn>(lib.resolve(#name));                                                             \
    if (name)                                                                                                          \
        ++resolvedCount;                                                                                               \
    else                                                                                                               \
        *missing += QStringLiteral(#name " ");
    YXSCALE_ALL_ENTRIES(YX_RESOLVE)
#undef YX_RESOLVE
    return missing->isEmpty();
}

QString writeSystemCfg(const QString &dir, int tcpPort, int connectMs, int replyMs, const QString &serialDir,
                       const QString &workDir)
{
    const QString path = dir + QStringLiteral("/SYSTEM.CFG");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream s(&f);
    // Other groups around ours, and names in another letter case, as a real file has them.
    s << "[Language]\nLanguage=en_US\n\n[scalelibrary]\n";
    s << "TCPPORT=" << tcpPort << "\nconnecttimeoutms=" << connectMs << "\nReplyTimeoutMs=" << replyMs << "\n";
    if (!serialDir.isEmpty())
        s << "SerialDir=" << serialDir << "\n";
    if (!workDir.isEmpty())
        s << "WorkDir=" << workDir << "\n";
    s << "\n[Comm]\nCommType=1\n";
    return path;
}

static void putU16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

static quint16 sum(const QByteArray &b, int n)
{
    quint32 s = 0;
    for (int i = 0; i < n; ++i)
        s += quint8(b[i]);
    // The sum wraps at 16 bits: 259 bytes of 0xFF add up to 66045, which is kept as 509.
    return quint16(s);
}

QByteArray shortFrame(quint8 command, quint16 packet, const QByteArray &data)
{
    // Command at 0, packet at 1, 256 data bytes from 3, sum at 259. Shorter data leaves zeros
    // behind it, longer data is cut.
    QByteArray f(261, '\0');
    f[0] = char(command);
    putU16(f, 1, packet);
    std::memcpy(f.data() + 3, data.constData(), size_t(qMin(256, data.size())));
    putU16(f, 259, sum(f, 259));
    return f;
}

QByteArray longFrame(quint16 type, quint32 packet, const QByteArray &data)
{
    QByteArray f(265, '\0');
    f[0] = char(0xD2);
    putU16(f, 1, type);
    // Low half first, so packet 0x00012345 is stored as 45 23 01 00.
    putU16(f, 3, quint16(packet & 0xFFFF));
    putU16(f, 5, quint16(packet >> 16));
    std::memcpy(f.data() + 7, data.constData(), size_t(qMin(256, data.size())));
    // Comes last, as the sum covers all the bytes before it.
    putU16(f, 263, sum(f, 263));
    return f;
}

const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

quint16 unusedPort()
{
    QTcpServer s;
    s.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
