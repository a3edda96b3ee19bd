#pragma once

#include <QStringList>

// Lays the custom hotkey functions of the data base table HotkeyFunDetail
// (columns iHotKey, KeyValue) over the hotkey list: entry iHotKey - 1 becomes
// the decimal text of KeyValue (keys are numbered from 1); a row whose key
// lies outside the list is skipped.
//
// Runs on any thread: it opens a connection of its own, named after the
// calling thread, on the data base file of the program directory, and closes
// and removes it before returning. A missing data base file or table changes
// nothing (the file is never created here). Returns the number of entries
// replaced, or -1 when the data base could not be read.
int loadHotkeyFunctions(QStringList &hotkeys);
