/*
 * Puts cell text into a line edit and back: the view calls createEditor, then setEditorData, and
 * setModelData when the edit is committed, all over Qt::EditRole.
 */
#include "app/ui/userdelegate.h"

#include <QLineEdit>

UserDelegate::UserDelegate(QObject *parent) : QItemDelegate(parent) {}

QWidget *UserDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const {
    auto *editor = new QLineEdit(parent);
    // Set before setEditorData fills the editor, so a stored name of 25 characters shows, and is
    // committed, as its first 20.
    editor->setMaxLength(20);
    return editor;
}

void UserDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(index.data(Qt::EditRole).toString());
}

void UserDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}

void UserDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const {
    editor->setGeometry(option.rect);
}
