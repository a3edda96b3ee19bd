/*
 * Draws a check box over the item background and toggles the cell's text on a mouse press. The
 * model holds the only state: paint and editorEvent both read the display text, trimmed, and
 * compare it with "1", so the two must keep the same test or a press would write the value already
 * shown.
 */
#include "checkboxdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CheckboxDelegate::CheckboxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void CheckboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    QStyleOptionViewItem viewOption(option);
    initStyleOption(&viewOption, index);
    viewOption.text.clear();
    // Without this flag the base class draws no focus frame around the cell.
    viewOption.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, viewOption, index);

    const bool checked = index.data(Qt::DisplayRole).toString().trimmed() == QLatin1String("1");
    QCheckBox styleWidget;
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator =
        QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, &styleWidget);
    // In a cell of 100 by 30 at the origin the centre is (49, 14), so an indicator of 13 by 13
    // starts at (43, 8).
    box.rect =
        QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator.size());
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &styleWidget);
}

bool CheckboxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() == QEvent::MouseButtonPress && (model->flags(index) & Qt::ItemIsEditable)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (option.rect.contains(mouse->pos())) {
            const bool checked = index.data(Qt::DisplayRole).toString().trimmed() == QLatin1String("1");
            model->setData(index, checked ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole);
            // Returning true marks the press as handled, so the base class does not see it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *CheckboxDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const {
    // The press toggles the cell; there is no text to edit.
    return nullptr;
}
