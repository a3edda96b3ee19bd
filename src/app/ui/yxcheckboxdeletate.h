#pragma once

#include <QStyledItemDelegate>

// Draws a check box over the cell from the boolean in Qt::UserRole and flips
// it on a mouse press inside the cell when the item is drag-enabled.
class YxCheckBoxDeletate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit YxCheckBoxDeletate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
