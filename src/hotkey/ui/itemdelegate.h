#pragma once

#include <QPainterPath>
#include <QRect>
#include <QStyledItemDelegate>

// The rounded card outline (radius 7) of a key cell in the option rectangle.
QPainterPath keyCardOutline(const QRect &rect);

// Paints one key of the hotkey sheet on screen: a rounded card in the
// layout of the cell's display mode, framed by its selection state.
class ItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ItemDelegate(QObject *parent = nullptr);
    ~ItemDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
