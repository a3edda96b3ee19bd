#pragma once

// Helpers to drive the hotkey editor's widgets as a user would.

#include "hotkey/itemdata.h"

#include <QList>
#include <QListView>
#include <QStandardItemModel>

#include <functional>

class YxSetHotKey;

QListView *keyView(YxSetHotKey &editor);
ItemData keyData(YxSetHotKey &editor, int row);
int keyMode(YxSetHotKey &editor, int row);
void setKeyMode(YxSetHotKey &editor, int row, int mode);
// Selects exactly these cells (model rows) in the key view.
void selectKeys(YxSetHotKey &editor, const QList<int> &rows);
// Clicks a key as the user does (selects it alone and shows it).
void clickKey(YxSetHotKey &editor, int row);
// Runs the action on the next modal dialog of the class once it is shown.
void onNextModal(const char *className, std::function<void(QWidget *)> action);
