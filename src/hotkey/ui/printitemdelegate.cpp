/*
 * Draws a key cell for the paper sheet, with cell and frame sizes taken from the table entry of
 * the running sheet type. The base class reads the cell and calls paintCard, which draws the
 * sheet's dashed frame and then the key in the layout of its display mode. The style option is
 * ignored there, so selection and hover leave no mark on the picture.
 */
#include "hotkey/ui/printitemdelegate.h"

#include <QPainter>

namespace {

PrintSheetLayout currentSheetLayout() {
    PrintSheetLayout layout;
    // A type the table refuses falls back to type 0, so the layout is filled in either way.
    if (!printSheetLayout(g_HotkeySheetType, &layout))
        printSheetLayout(0, &layout);
    return layout;
}

} // namespace

PrintItemDelegate::PrintItemDelegate(QObject *parent) : KeyCardDelegate(parent) {}

PrintItemDelegate::~PrintItemDelegate() = default;

void PrintItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    KeyCardDelegate::paint(painter, option, index);
}

QSize PrintItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return currentSheetLayout().cellSize;
}

void PrintItemDelegate::paintCard(QPainter *painter, const QStyleOptionViewItem &, const Card &card) const {
    // The hints need no reset here; the base class restores the painter after this call.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const auto &[mode, d, x, y, w, h, right, bottom, path] = card;

    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // Placed at the painter's origin and not at the cell, so all keys trace one and the same sheet
    // frame.
    painter->drawRect(QRect(QPoint(0, 0), currentSheetLayout().frameSize));

    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // half is a length and mid a position; they agree just when y is 0. For y = 10 and bottom =
    // 61, half is 25.5 and mid is 35.5.
    const double half = (bottom - y) / 2.0;
    const double mid = (y + bottom) / 2.0;
    switch (mode) {
    case 0:
        // A white pen leaves the card without a visible outline on white paper.
        painter->setPen(QColor(Qt::white));
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawText(painter, d.font1, QRect(x + 8, y + 5, w, 50), d.name1, align);
        if (!d.picture.isNull())
            painter->drawPixmap(QRect(x + 1, y + 1, w - 2, h - 2), d.picture, d.picture.rect());
        break;
    case 1:
        painter->setPen(QColor(Qt::white));
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawText(painter, d.font1, QRect(x + 10, y + 10, w - 5, 30), d.name1, align);
        drawText(painter, d.font1, QRect(x + 10, bottom - 15, w - 5, 20), d.price1, align);
        break;
    case 2:
    case 3:
        painter->setPen(QColor(Qt::black));
        // Drawn before the halves, which leave a gap for it: with y = 0 and bottom = 51 the line
        // runs at 25.5, the upper half is int(24.5) = 24 high and the lower one starts at
        // int(26.5) = 26.
        painter->drawLine(QPointF(x, y + half), QPointF(right, y + half));
        painter->setPen(d.background1);
        painter->setBrush(QBrush(d.background1));
        painter->drawRoundedRect(QRect(x, y, w, int(half - 1)), 25, 25, Qt::RelativeSize);
        painter->setPen(d.background2);
        painter->setBrush(QBrush(d.background2));
        painter->drawRoundedRect(QRect(x, int(mid + 1), w, int(half)), 25, 25, Qt::RelativeSize);
        if (mode == 2) {
            drawText(painter, d.font1, QRect(x + 5, y, w - 1, 24), d.name1, align);
            drawText(painter, d.font2, QRect(x + 6, bottom - 23, w - 1, 25), d.name2, align);
        } else {
            drawText(painter, d.font1, QRect(x + 10, y, w - 5, 10), d.name1, align);
            drawText(painter, d.font1, QRect(x + 10, int(mid - 20), w - 5, 25), d.price1, align);
            drawText(painter, d.font2, QRect(x + 10, bottom - 25, w - 5, 10), d.name2, align);
            drawText(painter, d.font2, QRect(x + 10, int(mid + 8), w - 5, 25), d.price2, align);
        }
        break;
    // An unknown mode leaves just the dashed frame.
    default:
        break;
    }
}
