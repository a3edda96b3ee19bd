#pragma once

#include "jobs/scalecolumns.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;

// The rules of the table of scales, on its item model: new row items,
// clearing a row, filling it from a project line's fields and reading it
// back. No widget is involved, so tests drive them on a bare model.
namespace ScaleTable {

// Entry k names the model column of field k of a project line; the list is
// its own inverse.
const QList<int> &fieldOrder();
// Header texts of columns 0..15 (column 11 has none), translated.
QStringList headerTexts();

// 16 new items: column 0 checkable, unchecked, not editable; the rest empty.
QList<QStandardItem *> newRowItems();
// Empties the row: texts empty, column 5 not editable, column 15 "0",
// column 0 unchecked.
void clearRow(QStandardItemModel &model, int row);
// The same for a row's items (columns in order), e.g. before they join the
// model, where clearing them raises no change signal.
void clearRowItems(const QList<QStandardItem *> &items);
// Copies of a row's items: a cleared row copied 499 times builds the empty
// table in a fraction of what clearing each new row costs.
QList<QStandardItem *> cloneRowItems(const QList<QStandardItem *> &items);
// Fills the row from a project line's fields. fileInfo, when given, becomes
// the row's PLU update file (workDir + "/" + column 7). A field holding a
// TAB, CR or LF cannot come from a line; nothing here needs to care.
void fillRow(QStandardItemModel &model, int row, const QStringList &fields, const QString &workDir,
             QFileInfo *fileInfo = nullptr);
// Columns 0..14 as project fields; column 11 is the time of the call.
QStringList rowFields(const QStandardItemModel &model, int row);
// Address (column 5) -> name (column 1), both trimmed, for rows with both.
QHash<QString, QString> nameMap(const QStandardItemModel &model);
// Name (column 1) -> address (column 5), both trimmed, for rows with both; of
// two rows with one name the later one's address counts.
QHash<QString, QString> addressByName(const QStandardItemModel &model);
// A row may be ticked when column 3 or column 5 holds a text.
bool mayTick(const QStandardItemModel &model, int row);
// Distinct non-empty texts of a column over the rows, in row order.
QStringList distinctTexts(const QStandardItemModel &model, int column);

} // namespace ScaleTable
