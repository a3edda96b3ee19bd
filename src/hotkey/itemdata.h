#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QPixmap>
#include <QSize>
#include <QString>

class QModelIndex;
class QStandardItem;

// Everything the hotkey editor knows about one key cell: the PLU, colour and
// font of each of its two pages, and the key's picture.
struct ItemData {
    qint32 lfCode1 = 0;
    QString name1;
    QString price1;
    QColor background1;
    QFont font1;
    qint32 lfCode2 = 0;
    QString name2;
    QString price2;
    QColor background2;
    QFont font2;
    QPixmap picture;
    qint32 keyNo1 = 0;
    qint32 keyNo2 = 0;
};
Q_DECLARE_METATYPE(ItemData)
Q_DECLARE_TYPEINFO(ItemData, Q_MOVABLE_TYPE);

// Registered with the meta-type system on first use; the id is cached.
int itemDataTypeId();

// The record of a freshly laid-out cell: no PLU (-1), empty texts, white
// backgrounds, "MS Sans Serif" 8 points, no picture, key numbers 0.
ItemData freshItemData();
// Clears one page (1 or 2): name and price empty, white, PLU number -1; the
// key number stays.
void clearItemPage(ItemData &data, int page);

// Cell roles.
constexpr int DisplayModeRole = 256; // Qt::UserRole
constexpr int ItemDataRole = 257;    // Qt::UserRole + 1
// displayMode bits.
constexpr int ShowPriceBit = 1;
constexpr int Page2Bit = 2;

// A cell's record; a missing or unconvertible value gives the zeroed record.
ItemData cellData(const QModelIndex &index);
ItemData cellData(const QStandardItem *item);
int cellMode(const QModelIndex &index);
int cellMode(const QStandardItem *item);
void setCellData(QStandardItem *item, const ItemData &data);
void setCellMode(QStandardItem *item, int mode);

// "#rrggbb" with lower-case hex digits.
QString colorText(const QColor &color);
// Style sheet of a page colour swatch.
QString swatchStyle(const QColor &color);
// The family part of a font's description (up to the first ",").
QString fontFamilyText(const QFont &font);

// Price texts: when a sheet is loaded (the price-decimals setting) and when a
// PLU is assigned by hand (always hundredths, two decimals).
QString loadingPriceText(qint32 unitPrice, int decimals);
QString assignPriceText(qint32 unitPrice);

// Sheet types (setting "Hotkey Sheet Type" of group "PLU").
constexpr int SheetTypeCount = 5;
constexpr int KeyFileLines = 224;
struct SheetLayout {
    int keysPerPage;
    QSize viewSize;
};
// Any type outside 0..4 is laid out like type 0.
int editorSheetType(int storedType);
SheetLayout sheetLayout(int sheetType);
constexpr int CellWidth = 72;
constexpr int CellHeight = 62;
constexpr int CellSpacing = 8;

// What the print preview uses of a sheet type.
struct PrintSheetLayout {
    QSize cellSize;
    QSize frameSize;
    QSize listSize;
    int spacing;
};
// False for a type outside 0..4.
bool printSheetLayout(int sheetType, PrintSheetLayout *layout);

// The sheet type the editor runs with; read by the print delegate.
extern int g_HotkeySheetType;

// "Hotkey Sheet Type" of group "PLU" in SYSTEM.CFG, as stored (default 0).
int storedHotkeySheetType();
