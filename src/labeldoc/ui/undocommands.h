#pragma once

#include <QList>
#include <QPointF>
#include <QUndoCommand>

class QGraphicsItem;
class YxGraphicsScene;

// A free drawing item that was just drawn. The command refers to its item
// without owning it; the scene keeps the item alive while the command exists.
class AddCommand : public QUndoCommand {
public:
    AddCommand(QGraphicsItem *item, YxGraphicsScene *scene, QGraphicsItem *parentItem);
    ~AddCommand() override = default;
    void undo() override;
    void redo() override;

private:
    QGraphicsItem *m_item;
    QGraphicsItem *m_parentItem;
    YxGraphicsScene *m_scene;
    QPointF m_position;
};

// Items the delete tool removed (topmost first).
class DelItemCommand : public QUndoCommand {
public:
    DelItemCommand(YxGraphicsScene *scene, const QList<QGraphicsItem *> &items);
    ~DelItemCommand() override = default;
    void undo() override;
    void redo() override;

private:
    YxGraphicsScene *m_scene;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsItem *> m_parents;
};
