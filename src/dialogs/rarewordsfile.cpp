/*
 * Reads, checks and writes the list of rare characters as bytes of the local code page. Reading
 * validates each line before converting it to text, and hands over the list only when the whole
 * file passed. The byte test for a single character is separate and stricter than the line test.
 */
#include "rarewordsfile.h"

#include "helpers.h"
#include "localcodepage.h"
#include "programdir.h"
#include "tables.h"

#include <QFile>

QString rareWordsFilePath() {
    return programFilePath(rareCharFileName);
}

// The casts matter because char may be signed, which would make 0x81 negative. Bytes 0x81 0x40
// pass, while a lone "A" is too short.
bool isRareWordsLine(const QByteArray &line) {
    if (line.isEmpty())
        return true;
    if (line.size() < 2 || line.size() > 4 || static_cast<unsigned char>(line.at(0)) < 0x81)
        return false;
    for (int i = 1; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line.at(i));
        if (c < 0x40 || c == 0x7F)
            return false;
    }
    return true;
}

RareWordsRead readRareWords(const QString &path, QStringList *words, int *badLine) {
    words->clear();
    QFile file(path);
    if (!file.exists())
        return RareWordsRead::Missing;
    if (file.size() > MaxRareWordsFileBytes)
        return RareWordsRead::TooLarge;
    if (!file.open(QIODevice::ReadOnly))
        return RareWordsRead::Unreadable;
    // The size may have grown since it was looked at: never more than the bound.
    const QByteArray all = file.read(MaxRareWordsFileBytes + 1);
    // Taken before close(), which may clear the error.
    const bool failed = file.error() != QFileDevice::NoError;
    file.close();
    if (failed)
        return RareWordsRead::Unreadable;
    if (all.size() > MaxRareWordsFileBytes)
        return RareWordsRead::TooLarge;
    // Splitting empty bytes would give one empty entry instead of none.
    if (all.isEmpty())
        return RareWordsRead::Read;
    QList<QByteArray> lines = all.split('\n');
    if (all.endsWith('\n'))
        lines.removeLast(); // the end of the last line, not an entry
    QStringList read;
    int number = 0;
    for (QByteArray line : lines) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!isRareWordsLine(line)) {
            if (badLine)
                *badLine = number;
            return RareWordsRead::NotAList;
        }
        read.append(fromLocal8(line));
    }
    *words = read;
    return RareWordsRead::Read;
}

// An empty word becomes a bare CR LF and is read back as an empty entry.
bool writeRareWords(const QString &path, const QStringList &words) {
    QByteArray bytes;
    for (const QString &w : words)
        bytes += toLocal8(w) + "\r\n";
    return replaceFileContents(path, bytes);
}

// Missing bytes count as 0 and fail. 0x81 0x41 passes; 0xB0 0xA1 does not.
bool isRareWordBytes(const QByteArray &bytes) {
    const int b0 = bytes.size() > 0 ? static_cast<unsigned char>(bytes.at(0)) : 0;
    const int b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes.at(1)) : 0;
    if (b0 < 0x80 || b1 < 0x41)
        return false;
    return !(b0 >= 0xA1 && b1 >= 0xA1 && b1 <= 0xF7);
}

bool isRareWordText(const QString &text) {
    return isRareWordBytes(toLocal8(text));
}
