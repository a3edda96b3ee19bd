#pragma once

#include "jobs/tplu.h"
#include "jobs/tracefiles.h" // MaxKeyFileBytes, readKeyFileLines

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The key file of a hotkey sheet (".key", ".HotKey", ".Hotk"): 224 lines, line
// k the PLU number on key k or "-1", each ended by CR LF, in the local 8-bit
// code page. The hotkey download reads the same lines (readHotkeyFile); both
// go through the one key-file reader (readKeyFileLines).

// (PLU number, key number) for every line that holds a number above 0.
using HotkeyKeyList = QList<QPair<int, int>>;

HotkeyKeyList parseHotkeyLines(const QStringList &lines);
// False when the file cannot be read or is no key file, or is refused as
// text (its sentence for the user in error); the list is then left as it was.
bool readHotkeyKeyList(const QString &path, HotkeyKeyList *keys, QString *error = nullptr);
// Key number of the first pair naming the PLU; 0 when none does.
int hotkeyOfPlu(const HotkeyKeyList &keys, int pluNumber);

// The same answers as hotkeyOfPlu, from a map built once: a sheet's load
// looks up every PLU, and a key file may hold far more lines than a sheet
// has keys, so a scan per PLU would make the load quadratic.
class HotkeyIndex {
public:
    HotkeyIndex() = default;
    explicit HotkeyIndex(const HotkeyKeyList &keys);
    int keyOf(int pluNumber) const { return m_keyOfPlu.value(pluNumber, 0); }

private:
    QHash<int, int> m_keyOfPlu;
};

// The 224 lines for the records (HotKey = key number, LFCode = PLU number);
// records with a key outside 1..224 are skipped, a later record for the same
// key wins.
QStringList hotkeyFileLines(const TPluList &records);
// Writes the lines whole or not at all (the old file stays on failure).
bool writeHotkeyFile(const QString &path, const QStringList &lines);
