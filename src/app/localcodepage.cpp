/*
 * Keeps the program-wide choice of 8-bit codec and converts text through it. A null g_codec stands
 * for the locale's codec.
 */
#include "app/localcodepage.h"

#include <QAtomicPointer>
#include <QTextCodec>

namespace {
// Atomic, so one thread can switch the codec while another converts; Qt owns the codecs, so
// nothing is freed on a switch.
QAtomicPointer<QTextCodec> g_codec;
} // namespace

QTextCodec *localCodec()
{
    QTextCodec *c = g_codec.loadAcquire();
    return c ? c : QTextCodec::codecForLocale();
}

bool setLocalCodecName(const QByteArray &name)
{
    QTextCodec *c = QTextCodec::codecForName(name);
    if (!c)
        return false;
    g_codec.storeRelease(c);
    return true;
}

void resetLocalCodec()
{
    g_codec.storeRelease(nullptr);
}

bool applyScaleCodePage(const QString &charEncoding)
{
    const QByteArray name = charEncoding.trimmed().toLatin1();
    // An empty name succeeds without touching g_codec: an earlier choice stays.
    return name.isEmpty() || setLocalCodecName(name);
}

QByteArray toLocal8(const QString &text)
{
    return localCodec()->fromUnicode(text);
}

QString fromLocal8(const QByteArray &bytes)
{
    return localCodec()->toUnicode(bytes);
}

QString fromLocal8(const char *bytes, int size)
{
    return localCodec()->toUnicode(bytes, size);
}
