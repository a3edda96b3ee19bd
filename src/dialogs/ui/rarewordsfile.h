#pragma once

// "OTHERHZ.dat": the user's rare characters, one per line, CR LF, in the
// local 8-bit code page.

#include <QByteArray>
#include <QString>
#include <QStringList>

// programFilePath("OTHERHZ.dat").
QString rareWordsFilePath();

enum class RareWordsRead { Missing, Unreadable, Read };
// Every line, an empty one too; the line end after the last entry adds none.
RareWordsRead readRareWords(const QString &path, QStringList *words);
// Writes each entry followed by CR LF, replacing the file only when the
// whole list was written (a failed write leaves the old file as it was).
bool writeRareWords(const QString &path, const QStringList &words);

// A double-byte character the scale's own fonts lack, from its first two
// bytes in the local code page: lead byte 0x80 or more, trail byte 0x41 or
// more, and not both lead 0xA1 or more and trail 0xA1 to 0xF7.
bool isRareWordBytes(const QByteArray &bytes);
bool isRareWordText(const QString &text);
