/*
 * Converts between key files and PLU records. Reading turns lines into (PLU, key) pairs, which
 * hotkeyOfPlu() scans and HotkeyIndex hashes; writing turns records into a full set of lines and
 * then into bytes. A line's position is its key number, counted from 1.
 */
#include "hotkey/hotkeyfile.h"

#include "app/helpers.h"
#include "hotkey/itemdata.h"
#include "app/localcodepage.h"
#include "jobs/tracefiles.h"


HotkeyKeyList parseHotkeyLines(const QStringList &lines) {
    HotkeyKeyList keys;
    for (int i = 0; i < lines.size(); ++i) {
        bool ok = false;
        const int value = lines.at(i).toInt(&ok, 10);
        // Skipped lines still count towards the key number: "-1", "205", "abc" give the single
        // pair (205, 2).
        if (ok && value > 0)
            keys.append(qMakePair(value, i + 1));
    }
    return keys;
}

bool readHotkeyKeyList(const QString &path, HotkeyKeyList *keys, QString *error) {
    QStringList lines;
    if (!readKeyFileLines(path, &lines, error))
        return false;
    *keys = parseHotkeyLines(lines);
    return true;
}

int hotkeyOfPlu(const HotkeyKeyList &keys, int pluNumber) {
    for (const auto &pair : keys) {
        if (pair.first == pluNumber)
            return pair.second;
    }
    return 0;
}

HotkeyIndex::HotkeyIndex(const HotkeyKeyList &keys) {
    m_keyOfPlu.reserve(keys.size());
    for (const auto &pair : keys) {
        // The first line naming a PLU wins, as in hotkeyOfPlu.
        if (!m_keyOfPlu.contains(pair.first))
            m_keyOfPlu.insert(pair.first, pair.second);
    }
}

QStringList hotkeyFileLines(const TPluList &records) {
    QStringList lines;
    lines.reserve(KeyFileLines);
    // Filled beforehand so that a key without a record keeps its line and later keys do not shift.
    for (int i = 0; i < KeyFileLines; ++i)
        lines.append(QStringLiteral("-1"));
    for (const TPLU &plu : records) {
        const int key = plu.HotKey();
        if (key >= 1 && key <= KeyFileLines)
            lines[key - 1] = QString::number(plu.LFCode());
    }
    return lines;
}

bool writeHotkeyFile(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += toLocal8(line);
        bytes += "\r\n";
    }
    return replaceFileContents(path, bytes);
}
