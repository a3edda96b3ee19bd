/*
 * Returning a null editor keeps views from opening one, while QItemDelegate still paints the
 * cells.
 */
#include "app/ui/readonlydelegate.h"

ReadOnlyDelegate::ReadOnlyDelegate(QObject *parent) : QItemDelegate(parent) {}

QWidget *ReadOnlyDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const {
    return nullptr;
}
