/*
 * Drives a label editor view with synthetic mouse events and checks the scene's items, the label
 * globals, the signals and the undo stack. init() resets the shared state and builds a new view
 * before each test, and cleanup() deletes it. A test picks a tool with tool(), sends presses,
 * moves and releases to the viewport, and reads the result back through itemsOf(). Drawn shapes
 * answer to the mouse on layer 0 and components on layer 1, so some tests set g_CurLayer before
 * they click.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/ui/undocommands.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

// Drawing, placing, selecting and deleting with the mouse on a real view,
// and the undo stack those gestures fill.
class TstLabeldocMouse : public QObject {
    Q_OBJECT
private:
    YxLabelGraphicsView *m_view = nullptr;
    // Taken from the view and gone with it: after cleanup() this pointer dangles until the next
    // init() sets it again.
    YxGraphicsScene *m_scene = nullptr;
    // A graphics view gets its mouse events through the viewport widget, so gestures are sent
    // there and not to the view itself.
    QWidget *vp() { return m_view->viewport(); }
    // Selecting mode goes with the Cursor tool alone, so both are set together here. A change of
    // tool has effects of its own: it drops a text item left empty, which textOpensEditor() relies
    // on.
    void tool(SHAPE s) {
        m_scene->setCurrentShape(s);
        m_scene->setSelectMode(s == Cursor);
    }

private slots:
    void init() {
        resetLabelState();
        m_view = new YxLabelGraphicsView;
        // The label comes to 448 by 320 dots, 8 for each unit (56 * 8 and 40 * 8), the size of the
        // background in selectBlockLiftsPixels().
        m_view->setLabelSize(56, 40);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        m_scene = m_view->labelScene();
        // Scene and viewport coordinates must agree one to one. The tests use the same numbers for
        // where the mouse goes and for the geometry they expect, so a scroll offset or a zoom
        // would break them all.
        QCOMPARE(m_view->mapFromScene(QPointF(100, 40)), QPoint(100, 40));
    }
    void cleanup() {
        // teardownFreesEachItemOnce() has already deleted the view and set the pointer to null,
        // and deleting null does nothing.
        delete m_view;
        m_view = nullptr;
    }

    // The two rows sit on either side of the limit: a drag of 9 dots is thrown away, one of 10 is
    // kept. The drag is level, so a height of 0 does not matter when the width is enough.
    void rectangleKeptWhenBigEnough_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("kept");
        QTest::newRow("9 dots") << 9 << false;
        QTest::newRow("10 dots") << 10 << true;
    }
    void rectangleKeptWhenBigEnough() {
        QFETCH(int, dx);
        QFETCH(bool, kept);
        tool(Rect);
        drag(vp(), QPointF(50, 50), QPointF(50 + dx, 50));
        QCOMPARE(itemsOf<YxRectGraphicsItem>(m_scene).size(), kept ? 1 : 0);
        // A rejected shape must leave no command either, or undo would have a step that changes
        // nothing.
        QCOMPARE(m_scene->undoStack->count(), kept ? 1 : 0);
    }

    // The shape travels as int, so the enum needs no metatype registration for QFETCH; the test
    // casts it back.
    void eachShapeDraws_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("rect") << int(Rect);
        QTest::newRow("filled ellipse") << int(EllipseFill);
        QTest::newRow("rounded") << int(RoundedRect);
        QTest::newRow("line") << int(Line);
        QTest::newRow("path") << int(Path);
        QTest::newRow("eraser") << int(Eraser);
        QTest::newRow("arrow") << int(Arrows);
    }
    void eachShapeDraws() {
        QFETCH(int, shape);
        tool(SHAPE(shape));
        drag(vp(), QPointF(20, 30), QPointF(120, 90));
        // Looked up by the common base class, so one body serves every row and a stray second item
        // of another shape would be counted too.
        const auto items = itemsOf<YxMovableGraphicsItem>(m_scene);
        QCOMPARE(items.size(), 1);
        YxMovableGraphicsItem *item = items.first();
        QCOMPARE(int(item->shapeKind()), shape);
        QCOMPARE(item->startPoint(), QPointF(20, 30));
        QCOMPARE(item->endPoint(), QPointF(120, 90));
        // A freshly drawn shape is left selected and marked, with no click on it needed.
        QVERIFY(item->isMarked());
        QCOMPARE(m_scene->selectedItem(), item);
        // The eraser is a shape like the others that draws in white; it takes no pixels away.
        QCOMPARE(item->pen().color(), shape == Eraser ? QColor(Qt::white) : QColor(Qt::black));
        // Geometry is checked by the class the item really has. From (20, 30) to (120, 90) a
        // rectangle is 100 wide and 60 high, while a line keeps both end points as they are.
        if (auto *r = dynamic_cast<YxRectGraphicsItem *>(item))
            QCOMPARE(r->rect(), QRectF(20, 30, 100, 60));
        if (auto *l = dynamic_cast<YxLineGraphicsItem *>(item))
            QCOMPARE(l->line(), QLineF(20, 30, 120, 90));
        QCOMPARE(item->brush().style(), shape == EllipseFill ? Qt::SolidPattern : Qt::NoBrush);
    }

    // A right press during a left drag cancels the drawing. The item is in the scene from the drag
    // on, so the count of 1 before the right press shows that there was something to remove.
    void rightClickThrowsAway() {
        tool(Rect);
        sendMouse(vp(), QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
        sendMouse(vp(), QEvent::MouseMove, QPointF(80, 80), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(itemsOf<YxRectGraphicsItem>(m_scene).size(), 1);
        // As in real events, the button is the one that changed and the buttons are those held
        // after it, so the left one is still down.
        sendMouse(vp(), QEvent::MouseButtonPress, QPointF(80, 80), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        // The left release comes after the cancelling and must neither bring the shape back nor
        // push a command.
        sendMouse(vp(), QEvent::MouseButtonRelease, QPointF(80, 80), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(itemsOf<YxRectGraphicsItem>(m_scene).size(), 0);
        QCOMPARE(m_scene->undoStack->count(), 0);
    }

    // Each left click adds a corner, and the right click adds its own position as the last one and
    // closes the shape: three left clicks and one right click give four corners.
    void polygonCollectsClicks() {
        tool(Polygon);
        click(vp(), QPointF(10, 10));
        click(vp(), QPointF(100, 10));
        click(vp(), QPointF(100, 100));
        // A move between clicks, with no button held, must not leave (50, 120) among the corners.
        sendMouse(vp(), QEvent::MouseMove, QPointF(50, 120), Qt::NoButton, Qt::NoButton);
        click(vp(), QPointF(10, 100), Qt::RightButton);
        const auto polys = itemsOf<YxPolygonGraphicsitem>(m_scene);
        QCOMPARE(polys.size(), 1);
        QCOMPARE(polys.first()->outline(),
                 QPolygonF() << QPointF(10, 10) << QPointF(100, 10) << QPointF(100, 100) << QPointF(10, 100));
        // Unlike a dragged shape, a finished polygon pushes no command.
        QCOMPARE(m_scene->undoStack->count(), 0);
    }

    void textOpensEditor() {
        tool(Text);
        click(vp(), QPointF(60, 70));
        const auto texts = itemsOf<YxTextGraphicsItem>(m_scene);
        QCOMPARE(texts.size(), 1);
        QVERIFY(m_scene->textEditor()->isVisible());
        m_scene->textEditor()->setPlainText("Fresh");
        // The editor writes through to the item as its text changes, with no step to confirm it.
        QCOMPARE(texts.first()->itemText(), QStringLiteral("Fresh"));
        tool(Rect);
        QCOMPARE(itemsOf<YxTextGraphicsItem>(m_scene).size(), 1);
        // An empty one goes with the next change of tool, and its command
        // no longer reaches it.
        tool(Text);
        click(vp(), QPointF(200, 200));
        QCOMPARE(itemsOf<YxTextGraphicsItem>(m_scene).size(), 2);
        tool(Cursor);
        QCOMPARE(itemsOf<YxTextGraphicsItem>(m_scene).size(), 1);
        // The latest command belongs to the empty text that is gone. Stepping back, forth and back
        // over it must neither touch a freed item nor bring one back; after the last undo "Fresh"
        // has left the scene as well.
        m_scene->undoStack->undo();
        m_scene->undoStack->redo();
        m_scene->undoStack->undo();
        m_scene->undoStack->undo();
        QCOMPARE(itemsOf<YxTextGraphicsItem>(m_scene).size(), 0);
    }

    // The kind is the index into g_CurLabel.Parts. Positions are cut down, not rounded: (100.7,
    // 40.9) is stored as 100 and 40. Message1 starts at the left edge wherever it is pressed, so x
    // = 100 gives Left 0 while Top stays 40.
    void placingComponents_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("style");
        QTest::newRow("Message1") << 7 << QPointF(100, 40) << 0 << 40 << 0 << 1;
        QTest::newRow("Name") << 1 << QPointF(100.7, 40.9) << 100 << 40 << 2 << 1;
        QTest::newRow("Price") << 4 << QPointF(30, 60) << 30 << 60 << 3 << 1;
        QTest::newRow("BarCode") << 0 << QPointF(30, 60) << 30 << 60 << 0 << 0;
    }
    void placingComponents() {
        QFETCH(int, kind);
        QFETCH(QPointF, at);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, font);
        QFETCH(int, style);
        m_scene->resetLabel();
        g_CurLayer = 1;
        tool(Component);
        m_scene->componentToPlace = kind;
        QSignalSpy added(m_scene, &YxGraphicsScene::addComponent);
        QSignalSpy recovered(m_scene, &YxGraphicsScene::cursorRecovery);
        // Sub-dot positions go through the scene's event directly.
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(at);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        // An event starts out accepted; the flag is cleared so that it is left to the scene to set
        // it.
        press.setAccepted(false);
        QApplication::sendEvent(m_scene, &press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(at);
        release.setButton(Qt::LeftButton);
        release.setAccepted(false);
        QApplication::sendEvent(m_scene, &release);
        const TPart &p = g_CurLabel.Parts[kind];
        QCOMPARE(p.OnLabel, quint8(1));
        QCOMPARE(int(p.Left), left);
        QCOMPARE(int(p.Top), top);
        QCOMPARE(int(p.Font), font);
        QCOMPARE(int(p.Style), style);
        QCOMPARE(added.count(), 1);
        QCOMPARE(recovered.count(), 1);
        QVERIFY(m_scene->componentItem(kind));
        // The table entry and the item on screen must agree: the item stands at the stored
        // whole-dot position, not at the pressed one.
        QCOMPARE(m_scene->componentItem(kind)->pos(), QPointF(left, top));
        // Placing a component is not undoable; the stack holds drawing steps only.
        QCOMPARE(m_scene->undoStack->count(), 0);
        // A second press on the same kind places nothing more.
        click(vp(), QPointF(200, 200));
        QCOMPARE(added.count(), 1);
        // Counted by the base class, so the second press has not drawn some other shape in place
        // of the component.
        QCOMPARE(itemsOf<YxMovableGraphicsItem>(m_scene).size(), 1);
    }

    void selectAndDelete() {
        tool(Rect);
        drag(vp(), QPointF(20, 20), QPointF(80, 80));
        // Clears the label's parts but not the drawing: the rectangle is still looked up below,
        // and its command is still on the stack.
        m_scene->resetLabel();
        g_CurLabel.Parts[1].OnLabel = 1;
        g_CurLabel.Parts[1].Left = 200;
        g_CurLabel.Parts[1].Top = 200;
        // Builds the items from the parts marked OnLabel, so the entry must be filled in before
        // this call.
        m_scene->addComponentItem();
        auto *rect = itemsOf<YxRectGraphicsItem>(m_scene).first();

        // The cursor on an item of the other layer selects nothing.
        tool(Cursor);
        g_CurLayer = 1;
        QSignalSpy selected(m_scene, &YxGraphicsScene::selectItemChanged);
        click(vp(), QPointF(50, 50));
        QCOMPARE(selected.count(), 0);
        QVERIFY(!m_scene->selectedItem());
        g_CurLayer = 0;
        click(vp(), QPointF(50, 50));
        QCOMPARE(selected.count(), 1);
        QVERIFY(rect->isMarked());

        // Dragging in selecting mode moves it and reports each step.
        QSignalSpy resized(m_scene, &YxGraphicsScene::itemResized);
        drag(vp(), QPointF(50, 50), QPointF(60, 55));
        // Moving changes the item's position and leaves its own rectangle alone: from (50, 50) to
        // (60, 55) is an offset of (10, 5). It now covers (30, 25) to (90, 85), which the delete
        // click further down has to hit.
        QCOMPARE(rect->pos(), QPointF(10, 5));
        // The number depends on the events the fixture's drag() sends, so a change to that helper
        // can change it.
        QCOMPARE(resized.count(), 2);

        // Delete: nothing on empty canvas, never a component, a shape goes.
        tool(Delete);
        g_CurLayer = 1;
        click(vp(), QPointF(205, 205));
        QVERIFY(m_scene->componentItem(1));
        g_CurLayer = 0;
        click(vp(), QPointF(400, 300));
        // Still the one command from drawing: neither the move nor the clicks on the component and
        // on empty canvas pushed another.
        QCOMPARE(m_scene->undoStack->count(), 1);
        click(vp(), QPointF(60, 55));
        QCOMPARE(m_scene->undoStack->count(), 2);
        // The command keeps a deleted item alive outside the scene, so the raw pointer stays
        // usable here and undo brings back the same object, at its moved position.
        QVERIFY(!rect->scene());
        m_scene->undoStack->undo();
        QCOMPARE(rect->scene(), m_scene);
        QCOMPARE(rect->pos(), QPointF(10, 5));
        m_scene->undoStack->redo();
        QVERIFY(!rect->scene());
        // The stack holds the drawing and then the deletion. Undoing both puts the rectangle in
        // and takes it out again; redoing both does the same in the other direction.
        m_scene->undoStack->undo();
        m_scene->undoStack->undo();
        QVERIFY(!rect->scene());
        m_scene->undoStack->redo();
        QCOMPARE(rect->scene(), m_scene);
        m_scene->undoStack->redo();
        QVERIFY(!rect->scene());
        QVERIFY(m_scene->componentItem(1));
    }

    // Emptying the scene empties the stack: nothing that stepped the stack
    // afterwards can reach a freed item.
    void undoAfterSceneCleared() {
        tool(Rect);
        drag(vp(), QPointF(20, 20), QPointF(80, 80));
        tool(Delete);
        click(vp(), QPointF(50, 50));
        tool(Ellipse);
        drag(vp(), QPointF(120, 20), QPointF(180, 80));
        QCOMPARE(m_scene->undoStack->count(), 3);
        // Now the ellipse is held by its undone command and the rectangle by the deletion, both
        // outside the scene. Clearing the scene's items alone would not reach them.
        m_scene->undoStack->undo();
        m_scene->clear();
        QCOMPARE(m_scene->undoStack->count(), 0);
        m_scene->undoStack->undo();
        m_scene->undoStack->redo();
        QCOMPARE(m_scene->items().size(), 0);
        // And through the base class, whose clear() this class cannot
        // hide: the items it deletes tell the scene, which empties the stack.
        tool(Rect);
        drag(vp(), QPointF(20, 20), QPointF(80, 80));
        drag(vp(), QPointF(120, 20), QPointF(180, 80));
        tool(Delete);
        click(vp(), QPointF(50, 50));
        QCOMPARE(m_scene->undoStack->count(), 3);
        QCOMPARE(itemsOf<YxRectGraphicsItem>(m_scene).size(), 1);
        m_scene->undoStack->undo(); // the deleted rectangle back in the scene
        m_scene->undoStack->undo(); // the later one out of it, held by its command
        QCOMPARE(itemsOf<YxRectGraphicsItem>(m_scene).size(), 1);
        // clear() is not virtual in QGraphicsScene, so a call through this pointer runs the base
        // version and skips the one in the derived class.
        QGraphicsScene *base = m_view->scene();
        base->clear();
        QCOMPARE(m_scene->items().size(), 0);
        QCOMPARE(m_scene->undoStack->count(), 0);
        // The selection must be dropped with the items, or it would point at a freed one.
        QVERIFY(!m_scene->selectedItem());
        m_scene->undoStack->undo();
        m_scene->undoStack->redo();
        QCOMPARE(m_scene->items().size(), 0);
        // Drawing goes on on the emptied scene.
        tool(Ellipse);
        drag(vp(), QPointF(120, 20), QPointF(180, 80));
        QCOMPARE(m_scene->undoStack->count(), 1);
        m_scene->undoStack->undo();
        QCOMPARE(m_scene->items().size(), 0);
    }

    // Tearing the view down frees every item once: those in the scene with
    // the scene, those a command holds out of it with the stack.
    void teardownFreesEachItemOnce() {
        tool(Rect);
        drag(vp(), QPointF(20, 20), QPointF(80, 80));
        drag(vp(), QPointF(120, 20), QPointF(180, 80));
        const auto rects = itemsOf<YxRectGraphicsItem>(m_scene);
        QCOMPARE(rects.size(), 2);
        // QPointer turns null when its object is destroyed, which makes a leaked item visible; one
        // freed twice would most likely crash.
        QPointer<YxRectGraphicsItem> inScene = rects.at(0);
        QPointer<YxRectGraphicsItem> undone = rects.at(1);
        m_scene->undoStack->undo(); // the later rectangle leaves the scene
        // The order of itemsOf() is not relied on: either of the two may be the one that left the
        // scene, whatever the variables are called.
        QVERIFY(!undone->scene() || !inScene->scene());
        tool(Delete);
        QPointer<YxRectGraphicsItem> deleted = inScene->scene() ? inScene : undone;
        delete m_view;
        // Keeps cleanup() from deleting the view a second time.
        m_view = nullptr;
        QVERIFY(inScene.isNull());
        QVERIFY(undone.isNull());
        QVERIFY(deleted.isNull());
    }

    void selectBlockLiftsPixels() {
        QImage bg(448, 320, QImage::Format_ARGB32);
        bg.fill(Qt::black);
        auto *canvas = new YxCanvasGraphicsItem(QPixmap::fromImage(bg));
        canvas->setBoxSize(448, 320);
        // The scene owns the canvas from here on and frees it.
        m_scene->addItem(canvas);
        QSignalSpy switched(m_scene, &YxGraphicsScene::switchOnSelectItem);
        tool(SelectBlock);
        drag(vp(), QPointF(40, 40), QPointF(100, 80));
        const auto blocks = itemsOf<YxSelectRectGraphicsItem>(m_scene);
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first()->rect(), QRectF(40, 40, 60, 40));
        QCOMPARE(blocks.first()->image().size(), QSize(60, 40));
        // Pixel (5, 5) of the block comes from (45, 45) on the canvas, which was black.
        QCOMPARE(qGray(blocks.first()->image().pixel(5, 5)), 0);
        const QImage after = canvas->pixmap().toImage();
        // The lifted area is left white on the canvas: (50, 50) lies inside the block, (20, 20)
        // outside it and stays black.
        QCOMPARE(qGray(after.pixel(50, 50)), 255);
        QCOMPARE(qGray(after.pixel(20, 20)), 0);
        // After lifting, the scene goes over to the cursor in selecting mode by itself, so the
        // block can be moved at once, and signals the switch once.
        QCOMPARE(m_scene->currentShape(), Cursor);
        QVERIFY(g_SelectMode);
        QCOMPARE(switched.count(), 1);
    }

    void picturesAndMousePosition() {
        QTemporaryDir dir;
        QImage pic(20, 10, QImage::Format_ARGB32);
        pic.fill(Qt::black);
        const QString path = dir.filePath("pic.png");
        QVERIFY(pic.save(path));
        QVERIFY(m_scene->addPictureItem(path, QPointF(50, 50)));
        // A file that cannot be loaded gives false and adds no item, hence the single picture
        // below.
        QVERIFY(!m_scene->addPictureItem(dir.filePath("missing.png")));
        const auto pics = itemsOf<YxPixmapGraphicsItem>(m_scene);
        QCOMPARE(pics.size(), 1);
        QCOMPARE(pics.first()->pos(), QPointF(0, 0));
        // A picture is dragged whatever the mode.
        tool(Rect);
        g_CurLayer = 1;
        QSignalSpy moved(m_scene, &YxGraphicsScene::mousePos);
        // The picture covers (0, 0) to (20, 10), so the press at (5, 5) hits it, and the drag
        // moves it by (10, 3).
        drag(vp(), QPointF(5, 5), QPointF(15, 8));
        QCOMPARE(pics.first()->pos(), QPointF(10, 3));
        QVERIFY(!pics.first()->isMarked());
        tool(Cursor);
        sendMouse(vp(), QEvent::MouseMove, QPointF(300, 200), Qt::NoButton, Qt::NoButton);
        // Guards last() below, which must not be called on an empty list. The drag has been
        // recorded too, so only the latest entry is compared.
        QVERIFY(moved.count() >= 1);
        QCOMPARE(moved.last().at(0).toPointF(), QPointF(300, 200));
    }
};

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TstLabeldocMouse)
#include "tst_labeldoc_mouse.moc"
