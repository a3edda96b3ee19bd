/*
 * Turns a model index into a Card and hands it to the subclass's paintCard, with the painter's
 * state saved around the call. A subclass may therefore change pen, brush, font and hints freely.
 * drawText is the shared text helper and leaves its font and black pen set.
 */
#include "keycarddelegate.h"

#include <QPainter>
#include <QTextOption>

QPainterPath keyCardOutline(const QRect &rect) {
    const int x = rect.x();
    const int y = rect.y();
    // Edges are inclusive: a width of 72 at x = 0 gives right = 71.
    const int right = x + rect.width() - 1;
    const int bottom = y + rect.height() - 1;
    QPainterPath path;
    path.moveTo(right - 7, y);
    path.lineTo(x + 7, y);
    // The control point is the square corner itself, which bends the curve from one edge into the
    // next.
    path.quadTo(x, y, x, y + 7);
    path.lineTo(x, bottom - 7);
    path.quadTo(x, bottom, x + 7, bottom);
    path.lineTo(right - 7, bottom);
    path.quadTo(right, bottom, right, bottom - 7);
    path.lineTo(right, y + 7);
    path.quadTo(right, y, right - 7, y);
    return path;
}

KeyCardDelegate::KeyCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

KeyCardDelegate::~KeyCardDelegate() = default;

void KeyCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const {
    if (!painter || !index.isValid())
        return;
    Card card;
    card.mode = cellMode(index);
    card.data = cellData(index);
    const QRect r = option.rect;
    card.x = r.x();
    card.y = r.y();
    // One less than the width, so that x + w is the last column inside the cell.
    card.w = r.width() - 1;
    card.h = r.height() - 1;
    card.right = card.x + card.w;
    card.bottom = card.y + card.h;
    card.outline = keyCardOutline(r);
    painter->save();
    paintCard(painter, option, card);
    painter->restore();
}

void KeyCardDelegate::drawText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text,
                               Qt::Alignment align) {
    QTextOption opt(align);
    opt.setWrapMode(QTextOption::WordWrap);
    painter->setFont(font);
    painter->setPen(QColor(Qt::black));
    painter->drawText(QRectF(rect), text, opt);
}
