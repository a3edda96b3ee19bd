/*
 * Stores the record and display mode of a hotkey cell in the model, derives display texts from the
 * record's values, and holds the layout tables of the sheet types. Record and mode live under two
 * separate item roles, so writing one leaves the other alone. cellData hands out a copy: a caller
 * changes the copy and returns it with setCellData, otherwise the sheet stays as it was.
 */
#include "hotkey/itemdata.h"

#include "app/yxconfig.h"

#include <QModelIndex>
#include <QStandardItem>
#include <QVariant>

int g_HotkeySheetType = 0;

int itemDataTypeId() {
    static const int id = qRegisterMetaType<ItemData>("ItemData");
    return id;
}

// Not the same as ItemData(), which a failed read returns: that one has PLU number 0 and invalid
// colours.
ItemData freshItemData() {
    ItemData d;
    d.lfCode1 = -1;
    d.lfCode2 = -1;
    d.name1 = QLatin1String("");
    d.price1 = QLatin1String("");
    d.name2 = QLatin1String("");
    d.price2 = QLatin1String("");
    d.background1 = QColor(255, 255, 255, 255);
    d.background2 = QColor(255, 255, 255, 255);
    QFont font(QStringLiteral("MS Sans Serif"), 8, QFont::Normal, false);
    d.font1 = font;
    d.font2 = font;
    return d;
}

// Any page other than 1 is treated as page 2. The page's font and the key's picture stay too.
void clearItemPage(ItemData &data, int page) {
    if (page == 1) {
        data.name1 = QLatin1String("");
        data.price1 = QLatin1String("");
        data.background1 = Qt::white;
        data.lfCode1 = -1;
    } else {
        data.name2 = QLatin1String("");
        data.price2 = QLatin1String("");
        data.background2 = Qt::white;
        data.lfCode2 = -1;
    }
}

static ItemData fromVariant(const QVariant &v) {
    itemDataTypeId();
    // The type must match exactly; no conversion is tried.
    if (v.userType() == itemDataTypeId())
        return v.value<ItemData>();
    return ItemData();
}

ItemData cellData(const QModelIndex &index) {
    return index.isValid() ? fromVariant(index.data(ItemDataRole)) : ItemData();
}

ItemData cellData(const QStandardItem *item) {
    return item ? fromVariant(item->data(ItemDataRole)) : ItemData();
}

int cellMode(const QModelIndex &index) {
    return index.isValid() ? index.data(DisplayModeRole).toInt() : 0;
}

int cellMode(const QStandardItem *item) {
    return item ? item->data(DisplayModeRole).toInt() : 0;
}

void setCellData(QStandardItem *item, const ItemData &data) {
    // The variant copies the record, so data may be a local of the caller.
    if (item)
        item->setData(QVariant(itemDataTypeId(), &data), ItemDataRole);
}

void setCellMode(QStandardItem *item, int mode) {
    if (item)
        item->setData(mode, DisplayModeRole);
}

QString colorText(const QColor &color) {
    // Alpha is dropped. Two padded digits per channel: 229, 241, 255 gives "#e5f1ff".
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

QString swatchStyle(const QColor &color) {
    return QStringLiteral("QLabel{border:1px solid black;background-color:%1;}").arg(colorText(color));
}

QString fontFamilyText(const QFont &font) {
    return font.toString().section(QLatin1Char(','), 0, 0);
}

QString loadingPriceText(qint32 unitPrice, int decimals) {
    const int d = boundedPriceDecimals(decimals);
    // With d = 2 the divisor becomes 100 and 1234 gives "12.34"; with d = 0 it stays 1 and gives
    // "1234".
    double divisor = 1.0;
    for (int i = 0; i < d; ++i)
        divisor *= 10.0;
    return QString::number(unitPrice / divisor, 'f', d);
}

QString assignPriceText(qint32 unitPrice) {
    return QString::number(unitPrice / 100.0, 'f', 2);
}

int editorSheetType(int storedType) {
    return storedType < 0 || storedType >= SheetTypeCount ? 0 : storedType;
}

SheetLayout sheetLayout(int sheetType) {
    static const SheetLayout table[SheetTypeCount] = {
        {112, QSize(1150, 650)}, {56, QSize(600, 650)}, {60, QSize(850, 650)},
        {56, QSize(650, 650)},   {40, QSize(700, 650)},
    };
    // Bounding the type first keeps the index inside the table: 5 and -1 both read entry 0.
    return table[editorSheetType(sheetType)];
}

bool printSheetLayout(int sheetType, PrintSheetLayout *layout) {
    static const PrintSheetLayout table[SheetTypeCount] = {
        {QSize(54, 52), QSize(782, 440), QSize(820, 650), 1},
        {QSize(52, 48), QSize(367, 415), QSize(400, 650), 0},
        {QSize(62, 60), QSize(642, 415), QSize(690, 450), 2},
        {QSize(55, 52), QSize(397, 430), QSize(420, 650), 1},
        {QSize(53, 52), QSize(437, 310), QSize(455, 450), 1},
    };
    // Unlike sheetLayout, a type out of range is refused and *layout stays untouched. A null
    // layout just tests the type.
    if (sheetType < 0 || sheetType >= SheetTypeCount)
        return false;
    if (layout)
        *layout = table[sheetType];
    return true;
}

int storedHotkeySheetType() {
    if (!g_Config)
        return 0;
    // The value may lie outside the table, so callers pass it through editorSheetType or
    // printSheetLayout.
    return g_Config->value(QStringLiteral("PLU"), QStringLiteral("Hotkey Sheet Type"), 0).toInt();
}
