/*
 * Reads and rewrites a list of rare characters as bytes in the local code page, and decides by
 * byte ranges whether a character counts as rare.
 */
#include "dialogs/ui/rarewordsfile.h"

#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/programdir.h"
#include "app/tables.h"

#include <QFile>

QString rareWordsFilePath() {
    return programFilePath(rareCharFileName);
}

RareWordsRead readRareWords(const QString &path, QStringList *words) {
    words->clear();
    QFile file(path);
    if (!file.exists())
        return RareWordsRead::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return RareWordsRead::Unreadable;
    const QByteArray all = file.readAll();
    file.close();
    // Splitting empty bytes would still give one empty piece, so an empty file must return here
    // with no words.
    if (all.isEmpty())
        return RareWordsRead::Read;
    QList<QByteArray> lines = all.split('\n');
    if (all.endsWith('\n'))
        lines.removeLast(); // the end of the last line, not an entry
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        words->append(fromLocal8(line));
    }
    return RareWordsRead::Read;
}

bool writeRareWords(const QString &path, const QStringList &words) {
    QByteArray bytes;
    for (const QString &w : words)
        bytes += toLocal8(w) + "\r\n";
    return replaceFileContents(path, bytes);
}

// A missing byte counts as 0 and so gives false. 81 81 is rare, B0 A1 is not, and B0 F8 is rare
// again because its trail byte is above F7.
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
