/*
 * Adds and removes scene items for undo and redo. Both commands register their items with the
 * scene when constructed, because an item taken out of the scene would otherwise have no owner.
 * Each step tests whether the item is in a scene before it adds or removes it.
 */
#include "labeldoc/ui/undocommands.h"

#include "labeldoc/ui/labelitems.h"
#include "labeldoc/ui/yxgraphicsscene.h"

AddCommand::AddCommand(QGraphicsItem *item, YxGraphicsScene *scene, QGraphicsItem *parentItem)
    : m_item(item), m_parentItem(parentItem), m_scene(scene), m_position(item ? item->scenePos() : QPointF()) {
    if (m_scene) {
        m_scene->retainItem(m_item);
        m_scene->update();
    }
}

void AddCommand::redo() {
    if (!m_item || !m_scene)
        return;
    // Pushing the command runs redo() at once, when the item is already in the scene.
    if (!m_item->scene())
        m_scene->addItem(m_item);
    if (m_parentItem)
        m_item->setParentItem(m_parentItem);
    m_item->setPos(m_position);
    m_scene->update();
}

void AddCommand::undo() {
    if (!m_item || !m_scene)
        return;
    if (m_scene->items().contains(m_item)) {
        m_scene->removeItem(m_item);
        m_scene->update();
    }
}

DelItemCommand::DelItemCommand(YxGraphicsScene *scene, const QList<QGraphicsItem *> &items)
    : m_scene(scene), m_items(items) {
    if (m_scene)
        for (QGraphicsItem *item : m_items)
            m_scene->retainItem(item);
}

void DelItemCommand::redo() {
    if (!m_scene)
        return;
    m_parents.clear();
    for (QGraphicsItem *item : m_items) {
        // Noted before removal, since Qt detaches a removed child from its parent; undo() matches
        // the two lists by index.
        m_parents.append(item->parentItem());
        if (item->scene() == m_scene)
            m_scene->removeItem(item);
    }
    m_scene->update();
}

void DelItemCommand::undo() {
    if (!m_scene)
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsItem *item = m_items.at(i);
        if (!item->scene())
            m_scene->addItem(item);
        if (isLabelShape(item) && i < m_parents.size() && m_parents.at(i))
            item->setParentItem(m_parents.at(i));
    }
    m_scene->update();
}
