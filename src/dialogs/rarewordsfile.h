#pragma once

// "OTHERHZ.dat": the user's rare characters, one per line, CR LF, in the
// local 8-bit code page.

#include <QByteArray>
#include <QString>
#include <QStringList>

// programFilePath("OTHERHZ.dat").
QString rareWordsFilePath();

// The list holds at most one entry per double-byte code the scales' fonts
// lack (under 24,000, four bytes each with the line end): a file past this
// bound is no list the dialog wrote, and is refused before it is read.
constexpr qint64 MaxRareWordsFileBytes = qint64(1) << 20;

// What a valid list is: every line, its CR LF (or LF) aside, is either empty
// (an entry the file may keep) or one character of a double-byte local code
// page: two to four bytes, a lead byte 0x81 or more, the others 0x40 or more
// and no DEL. That admits every entry the dialog writes (isRareWordBytes on
// one character) and the double-byte codes a list kept from before may hold
// that the dialog no longer takes (the font builder takes those too). A
// settings file, a program, a label or random bytes hold a line that is
// neither.
bool isRareWordsLine(const QByteArray &line);

enum class RareWordsRead { Missing, Unreadable, TooLarge, NotAList, Read };
// Every line, an empty one too; the line end after the last entry adds none.
// A file past MaxRareWordsFileBytes (TooLarge) or with a line that is no
// entry (NotAList, its number from 1 in *badLine) leaves *words empty.
RareWordsRead readRareWords(const QString &path, QStringList *words, int *badLine = nullptr);
// Writes each entry followed by CR LF, replacing the file only when the
// whole list was written (a failed write leaves the old file as it was).
bool writeRareWords(const QString &path, const QStringList &words);

// A double-byte character the scale's own fonts lack, from its first two
// bytes in the local code page: lead byte 0x80 or more, trail byte 0x41 or
// more, and not both lead 0xA1 or more and trail 0xA1 to 0xF7.
bool isRareWordBytes(const QByteArray &bytes);
bool isRareWordText(const QString &text);
