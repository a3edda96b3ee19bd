/*
 * Shows a boolean of the model as a check box without opening an editor. paint() reads
 * Qt::UserRole and editorEvent() writes the opposite value back to the same role, so the state
 * lives in the model and the delegate keeps none.
 */
#include "app/ui/yxcheckboxdeletate.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

YxCheckBoxDeletate::YxCheckBoxDeletate(QObject *parent) : QStyledItemDelegate(parent) {}

void YxCheckBoxDeletate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem viewOption(option);
    initStyleOption(&viewOption, index);
    // Without the focus state the base class draws no focus frame around the current cell.
    if (viewOption.state & QStyle::State_HasFocus)
        viewOption.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, viewOption, index);

    const bool checked = index.data(Qt::UserRole).toBool();
    QStyleOptionButton box;
    box.iconSize = QSize(20, 20);
    box.rect = option.rect;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    // A temporary widget handed to the style, so the indicator is drawn as for a real check box.
    QCheckBox styleWidget;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &styleWidget);
}

bool YxCheckBoxDeletate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index) {
    const Qt::ItemFlags flags = model->flags(index);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The drag flag decides whether a press counts; without it the box is still drawn but does
        // not react.
        if (option.rect.contains(mouse->pos()) && (flags & Qt::ItemIsDragEnabled)) {
            const bool checked = index.data(Qt::UserRole).toBool();
            model->setData(index, !checked, Qt::UserRole);
        }
    }
    // The base class still gets the event after a flip.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
