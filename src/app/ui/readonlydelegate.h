#pragma once

#include <QItemDelegate>

// Columns that are never edited in place: no editor.
class ReadOnlyDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit ReadOnlyDelegate(QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
