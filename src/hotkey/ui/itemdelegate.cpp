#include "hotkey/ui/itemdelegate.h"

#include "hotkey/itemdata.h"

#include <QPainter>
#include <QTextOption>

QPainterPath keyCardOutline(const QRect &rect) {
    const int x = rect.x();
    const int y = rect.y();
    const int right = x + rect.width() - 1;
    const int bottom = y + rect.height() - 1;
    QPainterPath path;
    path.moveTo(right - 7, y);
    path.lineTo(x + 7, y);
    path.quadTo(x, y, x, y + 7);
    path.lineTo(x, bottom - 7);
    path.quadTo(x, bottom, x + 7, bottom);
    path.lineTo(right - 7, bottom);
    path.quadTo(right, bottom, right, bottom - 7);
    path.lineTo(right, y + 7);
    path.quadTo(right, y, right - 7, y);
    return path;
}

ItemDelegate::ItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

ItemDelegate::~ItemDelegate() = default;

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return QSize(CellWidth, CellHeight);
}

namespace {

void drawFrame(QPainter *painter, const QStyleOptionViewItem &option, const QPainterPath &path) {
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

void drawText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text, Qt::Alignment align) {
    QTextOption opt(align);
    opt.setWrapMode(QTextOption::WordWrap);
    painter->setFont(font);
    painter->setPen(QColor(Qt::black));
    painter->drawText(QRectF(rect), text, opt);
}

} // namespace

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (!painter || !index.isValid())
        return;
    painter->save();
    const int mode = cellMode(index);
    const ItemData d = cellData(index);
    const QRect r = option.rect;
    const int x = r.x();
    const int y = r.y();
    const int w = r.width() - 1;
    const int h = r.height() - 1;
    const int right = x + w;
    const int bottom = y + h;
    QPainterPath path = keyCardOutline(r);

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
        if (!d.picture.isNull())
            painter->drawPixmap(QRect(x + 1, y + 1, w - 2, h - 2), d.picture, d.picture.rect());
        drawText(painter, d.font1, QRect(x, y, w, 50), d.name1, alignA);
        break;
    case 1:
        painter->setBrush(QBrush(d.background1));
        painter->drawPath(path);
        drawFrame(painter, option, path);
        drawText(painter, d.font1, QRect(x, y, w, 30), d.name1, alignA);
        drawText(painter, d.font1, QRect(x, bottom - 30, w - 20, 20), d.price1, alignA);
        break;
    case 2:
    case 3: {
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
    default:
        break;
    }
    painter->restore();
}
