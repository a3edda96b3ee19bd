/*
 * Draws a key cell on screen in one of four layouts chosen by the display mode: bit 0 adds prices,
 * bit 1 splits the card into two pages. The base class reads the cell and calls paintCard, which
 * paints backgrounds first, then the state frame, then picture and texts. That order matters,
 * because the frame of a selected key is filled and covers whatever lies below it.
 */
#include "hotkey/ui/itemdelegate.h"

#include <QPainter>

ItemDelegate::ItemDelegate(QObject *parent) : KeyCardDelegate(parent) {}

ItemDelegate::~ItemDelegate() = default;

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    KeyCardDelegate::paint(painter, option, index);
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    // One size for all keys, whatever their texts; the fixed offsets in paintCard are measured
    // against this height.
    return QSize(CellWidth, CellHeight);
}

namespace {

void drawFrame(QPainter *painter, const QStyleOptionViewItem &option, const QPainterPath &path) {
    // Selection wins over hover. Its brush fills the whole path, so a selected key shows this
    // light blue instead of its page colours.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QColor(Qt::black));
        painter->setBrush(QBrush(QColor(229, 241, 255, 255)));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QColor(Qt::blue));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->setPen(QColor(Qt::darkGreen));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPath(path);
}

} // namespace

void ItemDelegate::paintCard(QPainter *painter, const QStyleOptionViewItem &option, const Card &card) const {
    const auto &[mode, d, x, y, w, h, right, bottom, outline] = card;
    // A copy, because the two-page layouts add the dividing line to it while the card is const.
    QPainterPath path = outline;

    painter->setBrush(QBrush(QColor(255, 255, 255, 255)));
    painter->drawPath(path);

    const Qt::Alignment alignA = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment alignB = Qt::AlignLeft | Qt::AlignVCenter;
    switch (mode) {
    case 0:
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawFrame(painter, option, path);
        painter->setFont(d.font1);
        // The picture is stretched to fit one pixel inside the card; the name is drawn afterwards
        // and lies on top.
        if (!d.picture.isNull())
            painter->drawPixmap(QRect(x + 1, y + 1, w - 2, h - 2), d.picture, d.picture.rect());
        drawText(painter, d.font1, QRect(x, y, w, 50), d.name1, alignA);
        break;
    case 1:
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawFrame(painter, option, path);
        drawText(painter, d.font1, QRect(x, y, w, 30), d.name1, alignA);
        // With y = 0 and bottom = 61 the price starts at 31, just under the 30 pixels of the name.
        drawText(painter, d.font1, QRect(x, bottom - 30, w - 20, 20), d.price1, alignA);
        break;
    case 2:
    case 3: {
        // For a 62 pixel cell at y = 0, bottom is 61 and half is 30.5: both halves are 30 high,
        // the lower one starts at 30 and the line runs at 30.5.
        const double half = (bottom - y) / 2.0;
        path.moveTo(x, y + half);
        path.lineTo(right, y + half);
        painter->setPen(d.background1);
        painter->setBrush(QBrush(d.background1));
        painter->drawRoundedRect(QRect(x, y, w, int(half)), 25, 25, Qt::RelativeSize);
        painter->setPen(d.background2);
        painter->setBrush(QBrush(d.background2));
        painter->drawRoundedRect(QRect(x, int((y + bottom) / 2.0), w, int(half)), 25, 25, Qt::RelativeSize);
        drawFrame(painter, option, path);
        if (mode == 2) {
            drawText(painter, d.font1, QRect(x + 10, y + 2, w - 10, 30), d.name1, alignB);
            drawText(painter, d.font2, QRect(x + 10, bottom - 30, w - 10, 30), d.name2, alignB);
        } else {
            drawText(painter, d.font1, QRect(x + 10, y, w - 10, 20), d.name1, alignB);
            drawText(painter, d.font1, QRect(x + 10, bottom - 48, w - 10, 20), d.price1, alignB);
            drawText(painter, d.font2, QRect(x + 10, y + 30, w - 10, 20), d.name2, alignB);
            drawText(painter, d.font2, QRect(x + 10, bottom - 15, w - 10, 20), d.price2, alignB);
        }
        break;
    }
    // An unknown mode leaves the plain white card drawn above.
    default:
        break;
    }
}
