#pragma once

#include <QItemDelegate>

// Password cells of the cashier table: shown as one "*" per character and
// edited in a masked line edit that takes up to six digits.
class UserIDDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit UserIDDelegate(QObject *parent = nullptr);
    ~UserIDDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The text drawn for a stored password.
    static QString maskedText(const QString &password);
};
