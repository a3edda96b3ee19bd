#pragma once

#include <QStyledItemDelegate>

// Check box of a cell whose text is "1" (ticked) or anything else (not
// ticked): drawn centred, and a press inside an editable cell writes the
// other value ("1" or "0") through Qt::EditRole.
class CheckboxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CheckboxDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
