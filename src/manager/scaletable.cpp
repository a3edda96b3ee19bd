/*
 * Builds, clears and fills the items of a table row and reads them back as project fields. fillRow
 * takes fields in file order and places them through fieldOrder(), while rowFields returns them in
 * column order, still to be reordered for a line. Clearing and filling write only what differs,
 * and both reset the transfer mark, which is not stored, to "0".
 */
#include "manager/scaletable.h"

#include "manager/projectfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QStandardItem>
#include <QStandardItemModel>

namespace ScaleTable {

namespace {
// A project line stores every column but the transfer mark.
constexpr int StoredColumns = ColIsTran;

// The headers are the main window's texts (and lupdate files them so).
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

// Sets only what differs: reading a cell costs a tenth of writing it, and
// opening a project rewrites 8,000 cells that are mostly as they were.
void setTextIfChanged(QStandardItem *item, const QString &text) {
    // A cell never written holds an invalid variant, whose toString() is also empty; the type test
    // makes an empty text get stored there too.
    const QVariant current = item->data(Qt::DisplayRole);
    if (current.userType() != QMetaType::QString || current.toString() != text)
        item->setText(text);
}

// An item without a stored state reads as Qt::Unchecked, so without the validity test that state
// would never be written to it.
void setCheckStateIfChanged(QStandardItem *item, Qt::CheckState state) {
    if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != state)
        item->setCheckState(state);
}

// A cell takes its text as the project file can hold it, however the text
// comes (typed, pasted, put by the file pane).
class ScaleCellItem : public QStandardItem {
public:
    // Gives copies this class, so that setData keeps cleaning their text; a plain QStandardItem
    // would not.
    QStandardItem *clone() const override {
        auto *item = new ScaleCellItem;
        *item = *this; // data and flags, as QStandardItem::clone copies them
        return item;
    }
    // setText() ends here as well. "A", TAB, "B" is held as "A B"; values that are not strings,
    // and other roles, pass unchanged.
    void setData(const QVariant &value, int role) override {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && value.userType() == QMetaType::QString) {
            const QString text = value.toString();
            const QString held = ProjectFile::cellText(text);
            QStandardItem::setData(held == text ? value : QVariant(held), role);
            return;
        }
        QStandardItem::setData(value, role);
    }
};

QString cellText(const QStandardItemModel &model, int row, int column) {
    const QStandardItem *item = model.item(row, column);
    return item ? item->text() : QString();
}
} // namespace

// Fields 6 and 7 trade places with 8 and 9: entry 6 is 8 and entry 8 is 6. That symmetry lets
// fillRow use the list to find a column's field.
const QList<int> &fieldOrder() {
    static const QList<int> order{0, 1, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11, 12, 13, 14, 15};
    return order;
}

QStringList headerTexts() {
    // The position is the column, so the empty text for column 11 has to stay or the later headers
    // shift.
    return {Texts::tr("Selected"),       Texts::tr("Name of scale"),
            Texts::tr("Selected"),       Texts::tr("Name of scale"),
            Texts::tr("Remarks"),        Texts::tr("Scale No./Scale IP"),
            Texts::tr("PLU file"),       Texts::tr("PLU update file"),
            Texts::tr("Label(D0)"),      Texts::tr("Label(D1)"),
            Texts::tr("Hotkey file"),    QString(),
            Texts::tr("store name"),     Texts::tr("contact information"),
            Texts::tr("Searial Number"), Texts::tr("Is Tran")};
}

// The caller owns the items until a model takes them. The transfer mark has no "0" yet;
// clearRowItems or fillRow writes it.
QList<QStandardItem *> newRowItems() {
    QList<QStandardItem *> items;
    for (int c = 0; c < ScaleColumnCount; ++c) {
        auto *item = new ScaleCellItem;
        if (c == ColSelected) {
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            item->setEditable(false);
        }
        items << item;
    }
    return items;
}

void clearRowItems(const QList<QStandardItem *> &items) {
    // Only what differs is set: a table of 500 empty rows cleared again
    // raises nothing and allocates nothing.
    for (int c = 0; c < items.size(); ++c) {
        // The transfer mark is left out here, or its "0" would turn empty and back, raising two
        // changes.
        if (items.at(c) && c != ColIsTran)
            setTextIfChanged(items.at(c), QString());
    }
    // value() yields null for a list too short to reach the column, so a partial row is accepted.
    if (QStandardItem *item = items.value(ColAddress)) {
        if (item->isEditable())
            item->setEditable(false);
    }
    if (QStandardItem *item = items.value(ColIsTran))
        setTextIfChanged(item, QStringLiteral("0"));
    if (QStandardItem *item = items.value(ColSelected))
        setCheckStateIfChanged(item, Qt::Unchecked);
}

// The caller owns the copies. A null entry stays null, so that the later items keep their columns.
QList<QStandardItem *> cloneRowItems(const QList<QStandardItem *> &items) {
    QList<QStandardItem *> copies;
    copies.reserve(items.size());
    for (const QStandardItem *item : items)
        copies << (item ? item->clone() : nullptr);
    return copies;
}

void clearRow(QStandardItemModel &model, int row) {
    QList<QStandardItem *> items;
    for (int c = 0; c < ScaleColumnCount; ++c)
        items << model.item(row, c);
    clearRowItems(items);
}

// Call it after clearRow when old text must go: a column without a field keeps what it held, apart
// from the transfer mark.
void fillRow(QStandardItemModel &model, int row, const QStringList &fields, const QString &workDir,
             QFileInfo *fileInfo) {
    const int n = fields.size();
    if (n > 0) {
        const int last = n <= 11 ? n - 1 : ScaleColumnCount - 1;
        const QList<int> &order = fieldOrder();
        for (int c = 0; c <= last; ++c) {
            const int k = order.at(c);
            if (k >= n)
                continue;
            QStandardItem *item = model.item(row, c);
            if (!item)
                continue;
            const QString &t = fields.at(k);
            if (c == ColSelected) {
                setCheckStateIfChanged(item, t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
                                                 ? Qt::Checked
                                                 : Qt::Unchecked);
            } else if (c == ColPluUpdateFile) {
                setTextIfChanged(item, t);
                // Built from the field as read, not from the cell's cleaned text. A line with
                // fewer than ten fields leaves fileInfo as it was.
                if (fileInfo)
                    fileInfo->setFile(workDir + QLatin1Char('/') + t);
            } else if (c == ColIsTran) {
                setTextIfChanged(item, QStringLiteral("0"));
            } else {
                setTextIfChanged(item, t);
            }
        }
    }
    // A line without a field for this column must not leave an earlier mark standing.
    if (QStandardItem *item = model.item(row, ColIsTran))
        setTextIfChanged(item, QStringLiteral("0"));
}

// The text in the save time column is not used. A missing item gives "N" for the tick and an empty
// text elsewhere.
QStringList rowFields(const QStandardItemModel &model, int row) {
    QStringList fields;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int c = 0; c < StoredColumns; ++c) {
        const QStandardItem *item = model.item(row, c);
        if (c == ColSelected)
            fields << ((item && item->checkState() == Qt::Checked) ? QStringLiteral("Y") : QStringLiteral("N"));
        else if (c == ColSaveTime)
            fields << now;
        else
            fields << (item ? item->text() : QString());
    }
    return fields;
}

namespace {

// Trimmed key column -> trimmed value column over the rows in order, for rows
// with both: a later row with the same key replaces the earlier value.
QHash<QString, QString> columnMap(const QStandardItemModel &model, int keyColumn, int valueColumn) {
    QHash<QString, QString> map;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString key = cellText(model, r, keyColumn).trimmed();
        const QString value = cellText(model, r, valueColumn).trimmed();
        if (!key.isEmpty() && !value.isEmpty())
            map.insert(key, value);
    }
    return map;
}

} // namespace

// Of two rows with one address the later row's name counts.
QHash<QString, QString> nameMap(const QStandardItemModel &model) {
    return columnMap(model, ColAddress, ColScaleName);
}

QHash<QString, QString> addressByName(const QStandardItemModel &model) {
    return columnMap(model, ColScaleName, ColAddress);
}

bool mayTick(const QStandardItemModel &model, int row) {
    return !cellText(model, row, ColKeptName).isEmpty() || !cellText(model, row, ColAddress).isEmpty();
}

QStringList distinctTexts(const QStandardItemModel &model, int column) {
    // In table order; the set keeps 500 distinct texts from 125,000 compares.
    QStringList texts;
    QSet<QString> seen;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString t = cellText(model, r, column);
        // Compared exactly, so "a" and "A" are both listed.
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            texts << t;
        }
    }
    return texts;
}

} // namespace ScaleTable
