#pragma once

#include "hotkey/itemdata.h"

#include <QPainterPath>
#include <QRect>
#include <QStyledItemDelegate>

// The rounded card outline (radius 7) of a key cell in the option rectangle.
QPainterPath keyCardOutline(const QRect &rect);

// Paints one key of the hotkey sheet as a card in the layout of the cell's
// display mode. The screen and the paper sheet each lay the card out their
// own way (paintCard); reading the cell and keeping the painter's state
// are done here once.
class KeyCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KeyCardDelegate(QObject *parent = nullptr);
    ~KeyCardDelegate() override;
    // Reads the cell and paints its card between the painter's save and
    // restore; each delegate's paint hands its cells on to it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // One cell: its display mode and record, and its rectangle as corners
    // (right and bottom inside it) with the width and height they span.
    struct Card {
        int mode = 0;
        ItemData data;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int right = 0;
        int bottom = 0;
        QPainterPath outline;
    };

    // Called between the painter's save and restore.
    virtual void paintCard(QPainter *painter, const QStyleOptionViewItem &option, const Card &card) const = 0;
    // Word-wrapped text in black.
    static void drawText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text,
                         Qt::Alignment align);
};
