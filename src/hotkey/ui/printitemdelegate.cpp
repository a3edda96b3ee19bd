#include "hotkey/ui/printitemdelegate.h"

#include "hotkey/itemdata.h"
#include "hotkey/ui/itemdelegate.h"

#include <QPainter>
#include <QTextOption>

PrintItemDelegate::PrintItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

PrintItemDelegate::~PrintItemDelegate() = default;

QSize PrintItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    PrintSheetLayout layout;
    if (!printSheetLayout(g_HotkeySheetType, &layout))
        printSheetLayout(0, &layout);
    return layout.cellSize;
}

namespace {

void drawText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text) {
    QTextOption opt(Qt::AlignLeft | Qt::AlignVCenter);
    opt.setWrapMode(QTextOption::WordWrap);
    painter->setFont(font);
    painter->setPen(QColor(Qt::black));
    painter->drawText(QRectF(rect), text, opt);
}

} // namespace

void PrintItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (!painter || !index.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const int mode = cellMode(index);
    const ItemData d = cellData(index);
    const QRect r = option.rect;
    const int x = r.x();
    const int y = r.y();
    const int w = r.width() - 1;
    const int h = r.height() - 1;
    const int right = x + w;
    const int bottom = y + h;
    const QPainterPath path = keyCardOutline(r);

    PrintSheetLayout layout;
    if (!printSheetLayout(g_HotkeySheetType, &layout))
        printSheetLayout(0, &layout);
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(QPoint(0, 0), layout.frameSize));

    const double half = (bottom - y) / 2.0;
    const double mid = (y + bottom) / 2.0;
    switch (mode) {
    case 0:
        painter->setPen(QColor(Qt::white));
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawText(painter, d.font1, QRect(x + 8, y + 5, w, 50), d.name1);
        if (!d.picture.isNull())
            painter->drawPixmap(QRect(x + 1, y + 1, w - 2, h - 2), d.picture, d.picture.rect());
        break;
    case 1:
        painter->setPen(QColor(Qt::white));
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawText(painter, d.font1, QRect(x + 10, y + 10, w - 5, 30), d.name1);
        drawText(painter, d.font1, QRect(x + 10, bottom - 15, w - 5, 20), d.price1);
        break;
    case 2:
    case 3:
        painter->setPen(QColor(Qt::black));
        painter->drawLine(QPointF(x, y + half), QPointF(right, y + half));
        painter->setPen(d.background1);
        painter->setBrush(QBrush(d.background1));
        painter->drawRoundedRect(QRect(x, y, w, int(half - 1)), 25, 25, Qt::RelativeSize);
        painter->setPen(d.background2);
        painter->setBrush(QBrush(d.background2));
        painter->drawRoundedRect(QRect(x, int(mid + 1), w, int(half)), 25, 25, Qt::RelativeSize);
        if (mode == 2) {
            drawText(painter, d.font1, QRect(x + 5, y, w - 1, 24), d.name1);
            drawText(painter, d.font2, QRect(x + 6, bottom - 23, w - 1, 25), d.name2);
        } else {
            drawText(painter, d.font1, QRect(x + 10, y, w - 5, 10), d.name1);
            drawText(painter, d.font1, QRect(x + 10, int(mid - 20), w - 5, 25), d.price1);
            drawText(painter, d.font2, QRect(x + 10, bottom - 25, w - 5, 10), d.name2);
            drawText(painter, d.font2, QRect(x + 10, int(mid + 8), w - 5, 25), d.price2);
        }
        break;
    default:
        break;
    }
    painter->restore();
}
