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

QByteArray toLocal8(const QString &text);
QString fromLocal8(const QByteArray &bytes);
QString fromLocal8(const char *bytes, int size);
