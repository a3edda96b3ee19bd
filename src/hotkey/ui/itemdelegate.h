#pragma once

#include "hotkey/ui/keycarddelegate.h"

// Paints one key of the hotkey sheet on screen: a rounded card in the
// layout of the cell's display mode, framed by its selection state.
class ItemDelegate : public KeyCardDelegate {
    Q_OBJECT
public:
    explicit ItemDelegate(QObject *parent = nullptr);
    ~ItemDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void paintCard(QPainter *painter, const QStyleOptionViewItem &option, const Card &card) const override;
};
