#pragma once

#include "hotkey/ui/keycarddelegate.h"

// Paints one key of the hotkey sheet at the size of the paper sheet under the
// scale's keyboard, with the dashed frame of the whole sheet.
class PrintItemDelegate : public KeyCardDelegate {
    Q_OBJECT
public:
    explicit PrintItemDelegate(QObject *parent = nullptr);
    ~PrintItemDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void paintCard(QPainter *painter, const QStyleOptionViewItem &option, const Card &card) const override;
};
