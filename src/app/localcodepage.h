#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The "local 8-bit code page": the text codec used for project files, hotkey
// files, the daily log and text handed to the scale library. Defaults to the
// locale's codec; settable (e.g. "GBK", "windows-1252") so that files from a
// shop's Windows machines read right.
QTextCodec *localCodec();
// Returns false (and changes nothing) when the platform has no such codec.
bool setLocalCodecName(const QByteArray &name);
// Back to the locale's codec.
void resetLocalCodec();
// The scales' code page as the user sets it (CharEncoding of SYSTEM.CFG,
// Preferences): both programs and the scale library call this at start-up,
// so that a text goes to the scale and comes back in one code page. A
// Linux machine has no 8-bit code page of its own: with nothing set the
// locale's codec stays, which is UTF-8. False (nothing changed) for a name
// no codec knows.
bool applyScaleCodePage(const QString &charEncoding);

QByteArray toLocal8(const QString &text);
QString fromLocal8(const QByteArray &bytes);
QString fromLocal8(const char *bytes, int size);
