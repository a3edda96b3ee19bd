/*
 * Draws the cells of a table column as stars and edits them in a line edit with password echo. The
 * view asks for an editor, has it filled from the model's edit role and placed over the cell, and
 * on commit has its text written back to that same role.
 */
#include "dialogs/ui/useriddelegate.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegExpValidator>

UserIDDelegate::UserIDDelegate(QObject *parent) : QItemDelegate(parent) {}

UserIDDelegate::~UserIDDelegate() = default;

QString UserIDDelegate::maskedText(const QString &password) {
    return QString(password.size(), QLatin1Char('*'));
}

void UserIDDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const {
    // Just the length of the value reaches the painter: "1234" is drawn as four stars.
    const QString masked = maskedText(index.data(Qt::DisplayRole).toString());
    painter->drawText(option.rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignBottom, masked);
}

QWidget *UserIDDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &) const {
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // The pattern also matches no digits at all, so a cell can be cleared. The line edit owns the
    // validator and deletes it with itself.
    edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{0,6}")), edit));
    return edit;
}

void UserIDDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        edit->setEchoMode(QLineEdit::Password);
    }
}

void UserIDDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const {
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void UserIDDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &) const {
    editor->setGeometry(option.rect);
}
