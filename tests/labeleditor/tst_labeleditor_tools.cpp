/*
 * Drives the editor's window through its widgets, actions and mouse, and checks what the scene,
 * the panels and the globals make of it. init() gives each test a new fixture; settings go into
 * its files first, then build() or buildShown() creates the window and the test keeps it in w and
 * ui, which the helpers read. Drawing tests switch to the background page, trigger a tool and send
 * mouse events in canvas coordinates. cleanup() ends the window and empties the application's
 * cursor stack, which would otherwise reach into the next test.
 */
#include "fixture_editor.h"

#include "labeldoc/ui/labelitems.h"
#include "screenshot.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using labeleditor::MainWindow;

namespace {

// The shapes drawn by the scene, in the order they were added.
QList<YxMovableGraphicsItem *> drawnItems(QGraphicsScene *scene) {
    // The cast leaves out scene items that are not movable shapes. Ascending order runs from the
    // bottom of the stack upward, which is the order of adding as long as no stacking value is
    // changed.
    QList<YxMovableGraphicsItem *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (auto *m = dynamic_cast<YxMovableGraphicsItem *>(item))
            out << m;
    }
    return out;
}

int overrideCursorShape() {
    // -1 stands for no override cursor. 0 could not serve, because it is the value of
    // Qt::ArrowCursor.
    return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
}

} // namespace

// The drawing tools and tool panels of the editor's window: the tool bars the
// window adds, the two editing pages, the tool actions with their cursors,
// drawing with the mouse on the canvas, the background fill, the pointer
// position and the drawing font.
class TstLabeleditorTools : public QObject {
    Q_OBJECT
private:
    // The fixture is owned here. w and ui are borrowed: they are set from build() and form(), must
    // be set before scene() or canvas() is called, and are not deleted by this class.
    std::unique_ptr<EditorFixture> fx;
    MainWindow *w = nullptr;
    Ui::MainWindow *ui = nullptr;
    YxGraphicsScene *scene() const { return w->labelScene(); }
    // The viewport and not the view itself, since the viewport receives the mouse and its top left
    // corner is the origin of the canvas positions.
    QWidget *canvas() const { return ui->graphicsView->viewport(); }

    // Gives nullptr when the window does not appear in time, so QVERIFY(buildShown()) stops the
    // test before any mouse event. Showing the window is also what gives it the windowHandle()
    // that the mouse helpers need.
    MainWindow *buildShown() {
        w = fx->build();
        ui = w->form();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }
    // click() does nothing on a disabled button, so this works only from the component page, where
    // the button is enabled.
    void toBackgroundPage() { ui->BackgroundBtn->click(); }

    // Mouse events through the window system, as a user's mouse gives them
    // (the button state carries over from press to moves to release).
    QPoint inWindow(QPoint canvasPos) const { return canvas()->mapTo(w, canvasPos); }
    void pressAt(QPoint p) {
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(p));
    }
    void moveTo(QPoint p) { QTest::mouseMove(w->windowHandle(), inWindow(p)); }
    void releaseAt(QPoint p) {
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(p));
    }
    // The stop at via makes the drag more than a single jump, so the shape is updated on the way.
    // The release comes where the last move ended.
    void dragOnCanvas(QPoint from, QPoint via, QPoint to) {
        pressAt(from);
        moveTo(via);
        moveTo(to);
        releaseAt(to);
    }

private slots:
    void init() {
        fx.reset(new EditorFixture);
        // A failure in init() makes Qt Test skip the test body, so no test runs on a broken
        // fixture.
        QVERIFY(fx->isValid());
    }
    void cleanup() {
        // The fixture goes first and the borrowed pointers are cleared after it, so they do not
        // dangle until the next build.
        fx.reset();
        w = nullptr;
        ui = nullptr;
        // restoreOverrideCursor() takes off one cursor at a time, hence the loop. The stack
        // belongs to the application and survives the window.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // A fresh window starts on the component page with the select tool.
    void startsOnComponentPage() {
        QVERIFY(buildShown());
        // The page is held in three places, the tab index, g_CurLayer and the scene's editPage,
        // and they must agree: 1 is the component page, 0 the background page.
        QCOMPARE(ui->tabWidget->currentIndex(), 1);
        QCOMPARE(g_CurLayer, 1);
        QCOMPARE(scene()->editPage, 1);
        QVERIFY(ui->toolBar->isHidden());
        QVERIFY(ui->toolBar_2->isHidden());
        QVERIFY(!ui->ComponentToolBar->isHidden());
        QVERIFY(ui->menuComponent->menuAction()->isVisible());
        QVERIFY(!ui->menuEdit->menuAction()->isVisible());
        QVERIFY(ui->actionComponent_panel->isChecked());
        QVERIFY(ui->actionSelect_Tool->isChecked());
        QCOMPARE(int(scene()->currentShape()), int(Cursor));
        QVERIFY(g_SelectMode);
        // No component yet: nothing to edit in the property panel.
        QVERIFY(!ui->frame->isEnabled());
        // The button of the page being shown is disabled and the other one is enabled. pagesSwitch
        // expects the reverse after the change.
        QVERIFY(!ui->ComponentBtn->isEnabled());
        QVERIFY(ui->BackgroundBtn->isEnabled());
        QCOMPARE(editorWidget<QLabel>(w, "m_positionLabel")->text(), QStringLiteral("X: 0mm Y: 0mm"));
        // The same default size that start-up tests see as 448 x 320 in g_CurLabel.
        QCOMPARE(editorWidget<QPushButton>(w, "m_labelSizeButton")->text(), QStringLiteral("56X40mm"));
        QCOMPARE(editorWidget<QComboBox>(w, "m_fontWeightBox")->currentText(), QStringLiteral("Normal"));
        QCOMPARE(editorWidget<QComboBox>(w, "m_fontSizeBox")->currentText(), QStringLiteral("12"));
        // The counts of a window without any settings. switchesShapePanels shows them grow to 12
        // kinds and 22 fonts with two switches on.
        QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->count(), 10);
        QCOMPARE(ui->fontsListWidget->count(), 18);
        QCOMPARE(ui->RowPropList->count(), 8);
        // Without IsMakeFont the action must not be found at all, not merely be hidden.
        QVERIFY(!editorAction(w, "m_downloadFontAction"));
        QVERIFY(!ui->actionSupName->isVisible());
        QVERIFY(!ui->actionReserve3->isVisible());
    }

    // Both page switches, back and forth; a drawing tool is left on the way
    // to the component page.
    void pagesSwitch() {
        QVERIFY(buildShown());
        toBackgroundPage();
        QCOMPARE(ui->tabWidget->currentIndex(), 0);
        QCOMPARE(g_CurLayer, 0);
        QCOMPARE(scene()->editPage, 0);
        QVERIFY(!ui->frame->isEnabled());
        QVERIFY(!ui->toolBar->isHidden());
        QVERIFY(!ui->toolBar_2->isHidden());
        QVERIFY(ui->ComponentToolBar->isHidden());
        QVERIFY(!ui->menuComponent->menuAction()->isVisible());
        QVERIFY(ui->menuEdit->menuAction()->isVisible());
        QVERIFY(!ui->actionComponent_panel->isChecked());
        QVERIFY(!ui->BackgroundBtn->isEnabled());
        QVERIFY(ui->ComponentBtn->isEnabled());

        // Leaves a drawing tool active, so that the way back has something to reset.
        ui->actionLine->trigger();
        QCOMPARE(int(scene()->currentShape()), int(Line));
        ui->ComponentBtn->click();
        QCOMPARE(ui->tabWidget->currentIndex(), 1);
        QCOMPARE(g_CurLayer, 1);
        QCOMPARE(int(scene()->currentShape()), int(Cursor));
        QVERIFY(ui->actionSelect_Tool->isChecked());
        // The arrow is still set as an override cursor; with none set the helper would give -1.
        QCOMPARE(overrideCursorShape(), int(Qt::ArrowCursor));
        QVERIFY(ui->toolBar->isHidden());
        QVERIFY(!ui->ComponentToolBar->isHidden());
    }

    // Each drawing tool draws its shape with a press, drag and release on the
    // canvas, and makes one undo step.
    void toolsDrawWithTheMouse_data() {
        // Shape and cursor travel as int, which Qt Test can store and print without registering
        // the enums. The action column is an object name.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("cursor");
        QTest::newRow("rectangle") << "actionRectangle" << int(Rect) << int(Qt::SizeAllCursor);
        QTest::newRow("filled rectangle") << "actionRectangleFill" << int(RectFill) << int(Qt::SizeAllCursor);
        QTest::newRow("ellipse") << "actionEllipse" << int(Ellipse) << int(Qt::SizeAllCursor);
        QTest::newRow("filled ellipse") << "actionEllipseFill" << int(EllipseFill) << int(Qt::SizeAllCursor);
        QTest::newRow("rounded") << "actionRoundedRectangle" << int(RoundedRect) << int(Qt::SizeAllCursor);
        QTest::newRow("filled rounded")
            << "actionRoundedRectangleFill" << int(RoundedRectFill) << int(Qt::SizeAllCursor);
        QTest::newRow("line") << "actionLine" << int(Line) << int(Qt::SizeAllCursor);
        QTest::newRow("pen") << "actionPen" << int(Path) << int(Qt::SizeAllCursor);
        QTest::newRow("eraser") << "actionEraser" << int(Eraser) << int(Qt::SizeAllCursor);
    }
    void toolsDrawWithTheMouse() {
        QFETCH(QString, action);
        QFETCH(int, shape);
        QFETCH(int, cursor);
        QVERIFY(buildShown());
        toBackgroundPage();
        // The canvas must show the scene one to one and unscrolled. The mouse positions below are
        // used directly as expected scene coordinates and would be off otherwise.
        QCOMPARE(ui->graphicsView->mapFromScene(QPointF(100, 40)), QPoint(100, 40));
        QAction *tool = editorAction(w, action.toLatin1().constData());
        QVERIFY(tool);
        tool->trigger();
        QVERIFY(tool->isChecked());
        // The tools exclude each other: checking one has to uncheck the select tool.
        QVERIFY(!ui->actionSelect_Tool->isChecked());
        QCOMPARE(int(scene()->currentShape()), shape);
        QCOMPARE(overrideCursorShape(), cursor);
        QVERIFY(!g_SelectMode);

        dragOnCanvas(QPoint(20, 30), QPoint(70, 60), QPoint(120, 90));

        const auto items = drawnItems(scene());
        QCOMPARE(items.size(), 1);
        QCOMPARE(int(items.first()->shapeKind()), shape);
        // Start and end are the press and the release. The point passed on the way, (70, 60), must
        // not remain in either.
        QCOMPARE(items.first()->startPoint(), QPointF(20, 30));
        QCOMPARE(items.first()->endPoint(), QPointF(120, 90));
        // One step for the whole drag, so a single Undo removes the shape however many moves the
        // mouse made.
        QCOMPARE(scene()->undoStack->count(), 1);
        QVERIFY(w->isModified());
        // The pointer position followed the mouse.
        QCOMPARE(editorWidget<QLabel>(w, "m_positionLabel")->text(), QStringLiteral("X: 15mm Y: 11.25mm"));
    }

    // The text tool: a click places a text item in the drawing font and
    // opens the in-place editor; what is typed becomes the item's text; the
    // component page takes the unfinished empty text away.
    void textToolWritesInTheDrawingFont() {
        QVERIFY(buildShown());
        toBackgroundPage();
        auto *fontSize = editorWidget<QComboBox>(w, "m_fontSizeBox");
        fontSize->setCurrentIndex(fontSize->findText("24"));
        ui->actionBold->setChecked(true);
        // setChecked() does not emit triggered, so the test calls this itself and does not count
        // on a connection to pass the new style on.
        w->applyDrawingFont();
        ui->actionText->trigger();
        pressAt(QPoint(60, 70));
        releaseAt(QPoint(60, 70));
        QList<YxTextGraphicsItem *> texts;
        for (QGraphicsItem *item : scene()->items())
            if (auto *t = dynamic_cast<YxTextGraphicsItem *>(item))
                texts << t;
        // A click without a drag is enough, and it must leave exactly one text item.
        QCOMPARE(texts.size(), 1);
        QVERIFY(scene()->textEditor()->isVisible());
        QTest::keyClicks(scene()->textEditor(), "Fresh");
        // Read while the in-place editor is still open: typing reaches the item at once, with no
        // step to confirm it.
        QCOMPARE(texts.first()->itemText(), QStringLiteral("Fresh"));
        QCOMPARE(texts.first()->font().pixelSize(), 24);
        QVERIFY(texts.first()->font().bold());

        // The second text is placed but nothing is typed, so the change of page meets an empty
        // item next to the finished one.
        ui->actionText->trigger();
        pressAt(QPoint(200, 200));
        releaseAt(QPoint(200, 200));
        ui->ComponentBtn->click();
        int left = 0;
        for (QGraphicsItem *item : scene()->items())
            left += dynamic_cast<YxTextGraphicsItem *>(item) ? 1 : 0;
        // Only "Fresh" remains. A text with content must survive the cleaning up of the empty one.
        QCOMPARE(left, 1);
    }

    // Undo and Redo step the drawing, from the Edit menu and from the
    // keyboard alike, also while a free text is being typed: the text leaves
    // the canvas and comes back whole, as often as the user asks.
    void undoRedoWhileTyping_data() {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("Edit menu") << false;
        QTest::newRow("Ctrl+Z, Ctrl+Y") << true;
    }
    void undoRedoWhileTyping() {
        QFETCH(bool, keyboard);
        QVERIFY(buildShown());
        // Keyboard focus exists only in an active window, and the check of hasFocus() below
        // depends on it.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        toBackgroundPage();
        ui->actionText->trigger();
        pressAt(QPoint(60, 70));
        releaseAt(QPoint(60, 70));
        QVERIFY(scene()->textEditor()->hasFocus());
        QTest::keyClicks(scene()->textEditor(), "Fresh");
        const auto textsShown = [this] {
            QStringList out;
            // Quotes around each text keep two cases apart: an empty text item shows as a pair of
            // quotes, no item at all as an empty string.
            for (QGraphicsItem *item : scene()->items())
                if (auto *t = dynamic_cast<YxTextGraphicsItem *>(item))
                    out << QLatin1Char('"') + t->itemText() + QLatin1Char('"');
            return out.join(QLatin1Char(','));
        };
        const auto step = [&](QAction *action, Qt::Key key) {
            if (!keyboard) {
                action->trigger();
                return;
            }
            // The key goes to the widget in focus, as a real key would. While typing that is the
            // in-place editor, and Qt's text widgets have an undo of their own for Ctrl+Z, which
            // must not win here. With nothing in focus the window gets the key.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : w, key, Qt::ControlModifier);
        };
        QStringList seen{textsShown()};
        // Two rounds show that Redo leaves the stack fit for another Undo. With the starting state
        // that makes 1 + 2 * 2 = 5 entries in seen.
        for (int round = 0; round < 2; ++round) {
            step(ui->actionUndo, Qt::Key_Z);
            seen << textsShown();
            // The in-place editor went with its text: nothing shows it.
            QVERIFY(!scene()->textEditor()->isVisible());
            step(ui->actionRedo, Qt::Key_Y);
            seen << textsShown();
        }
        // The text goes and returns in one piece. An undo that worked letter by letter would leave
        // something like "Fres" in the list.
        QCOMPARE(seen, QStringList({"\"Fresh\"", "", "\"Fresh\"", "", "\"Fresh\""}));
        QVERIFY(w->isModified());
    }

    // Choosing a tool counts as a change even when nothing is drawn; the
    // cursor follows the tool; the select tool clears the shape marks.
    void toolActionsWithoutDrawing_data() {
        // selectMode is also used to tell whether the shape's mark must be gone, since only the
        // select tool clears it.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("selectMode");
        QTest::newRow("text") << "actionText" << int(Text) << int(Qt::IBeamCursor) << false;
        QTest::newRow("select block")
            << "actionSelectBlock" << int(SelectBlock) << int(Qt::SizeAllCursor) << false;
        QTest::newRow("remove") << "actionRemove" << int(Delete) << int(Qt::ArrowCursor) << false;
        QTest::newRow("select") << "actionSelect_Tool" << int(Cursor) << int(Qt::ArrowCursor) << true;
    }
    void toolActionsWithoutDrawing() {
        QFETCH(QString, action);
        QFETCH(int, shape);
        QFETCH(int, cursor);
        QFETCH(bool, selectMode);
        QVERIFY(buildShown());
        toBackgroundPage();
        // A marked rectangle from before.
        ui->actionRectangle->trigger();
        // Drawn first so that each tool meets an existing, marked shape. Without it the checks on
        // marks would have nothing to look at.
        dragOnCanvas(QPoint(20, 20), QPoint(50, 50), QPoint(90, 80));
        QCOMPARE(drawnItems(scene()).size(), 1);
        QVERIFY(drawnItems(scene()).first()->isMarked());
        // Drawing has already marked the window as changed. Clearing that here means the later
        // isModified() can only come from choosing the tool.
        w->markUnchanged();

        editorAction(w, action.toLatin1().constData())->trigger();
        QCOMPARE(int(scene()->currentShape()), shape);
        QCOMPARE(overrideCursorShape(), cursor);
        QCOMPARE(g_SelectMode, selectMode);
        QVERIFY(w->isModified());
        // Also holds for the remove tool: picking it deletes nothing by itself.
        QCOMPARE(drawnItems(scene()).size(), 1);
        // For the select row selectMode is true, so the mark must be off. For the other rows it is
        // false and the mark stays.
        QCOMPARE(drawnItems(scene()).first()->isMarked(), !selectMode);
    }

    // Many tool changes replace the one override cursor instead of piling up.
    void cursorDoesNotPileUp() {
        QVERIFY(buildShown());
        toBackgroundPage();
        for (int i = 0; i < 5; ++i) {
            ui->actionText->trigger();
            ui->actionLine->trigger();
        }
        QCOMPARE(overrideCursorShape(), int(Qt::SizeAllCursor));
        // One restore has to empty the stack. If each of the ten tool changes had pushed a cursor
        // of its own, at least nine would be left.
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }

    // The fill paints the whole background in the chosen pattern.
    void backgroundFill_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("brush");
        QTest::addColumn<double>("minBlack");
        QTest::addColumn<double>("maxBlack");
        // The pattern painted before the one under test. It is chosen to differ, so a fill that
        // did nothing would leave the wrong share of black.
        QTest::addColumn<QString>("before");
        QTest::newRow("solid") << "Solid" << int(Qt::SolidPattern) << 0.99 << 1.0 << "Clear";
        QTest::newRow("clear wipes") << "Clear" << int(Qt::NoBrush) << 0.0 << 0.0 << "Solid";
        // The limits are wide because only the kind of pattern matters, thin lines with gaps
        // between them, not their exact spacing.
        QTest::newRow("vertical") << "Vertical" << int(Qt::VerPattern) << 0.05 << 0.3 << "Clear";
    }
    void backgroundFill() {
        QFETCH(QString, style);
        QFETCH(int, brush);
        QFETCH(double, minBlack);
        QFETCH(double, maxBlack);
        QFETCH(QString, before);
        QVERIFY(buildShown());
        toBackgroundPage();
        auto *brushStyle = editorWidget<QComboBox>(w, "m_brushStyleBox");
        brushStyle->setCurrentIndex(brushStyle->findText(before));
        // The first fill lays down the other pattern, so the second must replace it completely and
        // not paint over it.
        ui->actionBackground_color->trigger();
        brushStyle->setCurrentIndex(brushStyle->findText(style));
        // The set-up has ended here, so the check at the end of the test speaks only for the
        // second fill.
        w->markUnchanged();
        ui->actionBackground_color->trigger();
        QCOMPARE(scene()->brushStyle(), brush);
        QCOMPARE(ui->graphicsView->backgroundToolCode(), 16);
        const QImage bg = ui->graphicsView->backgroundImage();
        QVERIFY(!bg.isNull());
        int black = 0;
        bool columnsWhole = true;
        for (int x = 0; x < bg.width(); ++x) {
            // The top pixel stands for its column, and each pixel below is compared with it. A
            // gray value under 128 counts as black.
            const bool top = qGray(bg.pixel(x, 0)) < 128;
            for (int y = 0; y < bg.height(); ++y) {
                const bool b = qGray(bg.pixel(x, y)) < 128;
                black += b ? 1 : 0;
                columnsWhole = columnsWhole && b == top;
            }
        }
        // The part of all pixels that is black, from 0.0 for a wiped background to 1.0 for a solid
        // one.
        const double share = double(black) / (bg.width() * bg.height());
        QVERIFY2(share >= minBlack && share <= maxBlack, qPrintable(QString::number(share)));
        // Every pattern here runs top to bottom unchanged.
        QVERIFY(columnsWhole);
        // A fill leaves the window unmodified, unlike the choice of a drawing tool in
        // toolActionsWithoutDrawing.
        QVERIFY(!w->isModified());
    }

    // The drawing font: family, pixel size and the style actions reach the
    // scene's drawing font.
    void drawingFont() {
        QVERIFY(buildShown());
        toBackgroundPage();
        auto *fontSize = editorWidget<QComboBox>(w, "m_fontSizeBox");
        fontSize->setCurrentIndex(fontSize->findText("20"));
        ui->actionBold->setChecked(true);
        ui->actionItalic->setChecked(true);
        ui->actionUnderLine->setChecked(false);
        w->applyDrawingFont();
        // The number in the box is a size in pixels. A QFont whose size was set in points would
        // report -1 here.
        QCOMPARE(scene()->drawingFont().pixelSize(), 20);
        QCOMPARE(scene()->drawingFont().weight(), int(QFont::Bold));
        QVERIFY(scene()->drawingFont().italic());
        QVERIFY(!scene()->drawingFont().underline());

        // The second pass reverses all three styles, so one that could be switched on but not off
        // again would be noticed.
        ui->actionBold->setChecked(false);
        ui->actionItalic->setChecked(false);
        ui->actionUnderLine->setChecked(true);
        w->applyDrawingFont();
        QCOMPARE(scene()->drawingFont().pixelSize(), 20);
        QCOMPARE(scene()->drawingFont().weight(), int(QFont::Normal));
        QVERIFY(!scene()->drawingFont().italic());
        QVERIFY(scene()->drawingFont().underline());

        // A size typed into the box is used; text that is no size keeps the last.
        fontSize->addItem("90");
        // The new entry is last, so count() - 1 selects it.
        fontSize->setCurrentIndex(fontSize->count() - 1);
        w->applyDrawingFont();
        QCOMPARE(scene()->drawingFont().pixelSize(), 90);
        fontSize->addItem("big");
        fontSize->setCurrentIndex(fontSize->count() - 1);
        w->applyDrawingFont();
        // "big" does not turn into a number, so the last valid size, 90, stays in use and the font
        // does not fall back to the 12 of a fresh window.
        QCOMPARE(scene()->drawingFont().pixelSize(), 90);
        // and the next style change keeps it too
        ui->actionBold->setChecked(true);
        w->applyDrawingFont();
        QCOMPARE(scene()->drawingFont().pixelSize(), 90);
    }

    // The switches of the settings files shape the tool panels.
    void switchesShapePanels_data() {
        // The parts are split at each bar, so a value in this column must not contain one.
        QTest::addColumn<QStringList>("settings"); // "file|Group/Key|value"
        QTest::addColumn<int>("kinds");
        QTest::addColumn<int>("fonts");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("fontRow4");
        QTest::addColumn<bool>("reserve1");
        QTest::addColumn<QString>("reserve1Tip");
        QTest::addColumn<bool>("reserve3");
        QTest::addColumn<bool>("supName");
        QTest::newRow("fresh") << QStringList() << 10 << 18 << 8 << "CN32x16 EN16x16 Font" << false << ""
                               << false << false;
        QTest::newRow("F0 F1 and CN13x24")
            << QStringList{"vctdata.dat|Function/IsShowLabelF0F1|1",
                           "vctdata.dat|Function/IsCreateCN13x24Fnt|1"}
            << 12 << 22 << 8 << "CN32x16 EN16x16 Font" << false << "" << false << false;
        // This ID alone gives 18 message rows and another fifth font, with no MessageRows stored.
        QTest::newRow("OMBREK") << QStringList{"SYSTEM.CFG|Version/CompanyID|OMBREK"} << 10 << 18 << 18
                                << "CN16x32 EN24x32" << false << "" << false << false;
        // With other letter case the ID selects no edition, so the stored MessageRows of 16
        // decides and the usual font list stays.
        QTest::newRow("Ombrek is not OMBREK")
            << QStringList{"SYSTEM.CFG|Version/CompanyID|Ombrek", "vctdata.dat|Function/MessageRows|16"} << 10
            << 18 << 16 << "CN32x16 EN16x16 Font" << false << "" << false << false;
        QTest::newRow("PLU additional information")
            << QStringList{"vctdata.dat|Function/IsShowPluAddinfo|true"} << 10 << 18 << 8
            << "CN32x16 EN16x16 Font" << true << "" << false << true;
        QTest::newRow("NUVREL") << QStringList{"SYSTEM.CFG|Version/CompanyID|NUVREL"} << 10 << 18 << 8
                                << "CN32x16 EN16x16 Font" << true << "unit price-g" << true << false;
        // Same ID as the row before, but the serial number switch takes over the tooltip of
        // actionReserve1. The visible actions stay the same.
        QTest::newRow("NUVREL with serial number")
            << QStringList{"SYSTEM.CFG|Version/CompanyID|NUVREL", "vctdata.dat|Function/IsShowSerialNumber|1"}
            << 10 << 18 << 8 << "CN32x16 EN16x16 Font" << true << "Serial Number" << true << false;
        // Written in mixed case on purpose, as this ID is matched in any letter case.
        QTest::newRow("feluna") << QStringList{"SYSTEM.CFG|Version/CompanyID|Feluna"} << 10 << 18 << 8
                                << "CN32x16 EN16x16 Font" << true << "MRP" << false << false;
    }
    void switchesShapePanels() {
        QFETCH(QStringList, settings);
        QFETCH(int, kinds);
        QFETCH(int, fonts);
        QFETCH(int, rows);
        QFETCH(QString, fontRow4);
        QFETCH(bool, reserve1);
        QFETCH(QString, reserve1Tip);
        QFETCH(bool, reserve3);
        QFETCH(bool, supName);
        for (const QString &s : settings) {
            const QStringList f = s.split('|');
            // Stored before build(), because the panels are filled from the settings while the
            // window is made.
            fx->setValue(f.at(0), f.at(1), f.at(2));
        }
        w = fx->build();
        ui = w->form();
        QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->count(), kinds);
        QCOMPARE(ui->fontsListWidget->count(), fonts);
        QCOMPARE(ui->fontsListWidget->item(4)->text(), fontRow4);
        QCOMPARE(ui->RowPropList->count(), rows);
        // The last entry shows the numbering starts at 1: with 18 rows, index 17 reads "18 Line".
        QCOMPARE(ui->RowPropList->itemText(rows - 1), QStringLiteral("%1 Line").arg(rows));
        QCOMPARE(ui->actionReserve1->isVisible(), reserve1);
        // An empty tooltip in the table means that the row makes no claim about it.
        if (!reserve1Tip.isEmpty())
            QCOMPARE(ui->actionReserve1->toolTip(), reserve1Tip);
        QCOMPARE(ui->actionReserve3->isVisible(), reserve3);
        // actionReserve6 follows actionReserve3, and the two actions after actionSupName follow
        // that one, so a single column covers each group.
        QCOMPARE(ui->actionReserve6->isVisible(), reserve3);
        QCOMPARE(ui->actionSupName->isVisible(), supName);
        QCOMPARE(ui->actionSupAddress->isVisible(), supName);
        QCOMPARE(ui->actionReserve2->isVisible(), supName);
    }

    void makeFontAndSolarDay() {
        // The switches are stored in two spellings, "true" here and "1" below, and both must turn
        // them on.
        fx->setValue("SYSTEM.CFG", "Function/IsMakeFont", "true");
        fx->setValue("vctdata.dat", "Function/IsShowSolarDay", "1");
        w = fx->build();
        ui = w->form();
        QVERIFY(editorAction(w, "m_downloadFontAction"));
        // Needed for the position check below: indexOf() gives -1 for a missing action, and -1 + 1
        // would equal 0 if New came first.
        QVERIFY(ui->mainToolBar->actions().contains(editorAction(w, "m_downloadFontAction")));
        // The download font action sits before New, after the font boxes.
        const QList<QAction *> acts = ui->mainToolBar->actions();
        // Adding 1 demands the place directly before New, not just somewhere ahead of it.
        QCOMPARE(acts.indexOf(editorAction(w, "m_downloadFontAction")) + 1, acts.indexOf(ui->actionNew));
        QCOMPARE(ui->actionProduction_date->text(), QStringLiteral("solar day"));
        QCOMPARE(ui->actionProduction_date->toolTip(), QStringLiteral("solar day"));
    }

    // The stored scale font is preselected when it is installed; an unknown
    // family leaves the box on its default.
    void scaleFontPreselected() {
        // A font box of its own tells which family this machine shows by default, so the test
        // names no font that might not be installed.
        QFontComboBox probe;
        const QString def = probe.currentText();
        QString other;
        // Stops at the first family that is not the default. Storing the default itself would
        // prove nothing, since the box shows it anyway.
        for (int i = 0; i < probe.count() && other.isEmpty(); ++i) {
            if (probe.itemText(i) != def)
                other = probe.itemText(i);
        }
        if (other.isEmpty())
            QSKIP("only one font family installed");

        fx->setValue("SYSTEM.CFG", "Scale Font/SBCS Name", other);
        w = fx->build();
        QCOMPARE(editorWidget<QFontComboBox>(w, "m_scaleFontBox")->currentText(), other);
        // The choice must reach the scene as well as the box.
        QCOMPARE(scene()->scaleFont().family(), other);

        fx->setValue("SYSTEM.CFG", "Scale Font/SBCS Name", "No Such Family 123");
        // A second window from the same fixture, now with the unknown family stored.
        w = fx->build();
        QCOMPARE(editorWidget<QFontComboBox>(w, "m_scaleFontBox")->currentText(), def);
    }

    // The tool bars as a user sees them, on both pages.
    void screenshots() {
        QVERIFY(buildShown());
        // A fixed size lays out the tool bars in the same width on each run, so the pictures can
        // be compared.
        w->resize(1188, 720);
        // Lets the event loop run, so that the new size is laid out and painted before the
        // pictures are taken.
        QTest::qWait(50);
        // An empty result means that no picture was saved, so it fails the test.
        QVERIFY(!saveScreenshot(ui->mainToolBar, "labeleditor_mainToolBar").isEmpty());
        QVERIFY(!saveScreenshot(ui->ComponentToolBar, "labeleditor_ComponentToolBar").isEmpty());
        QVERIFY(editorWidget<QPushButton>(w, "m_labelSizeButton")->isVisible());
        QVERIFY(editorWidget<QComboBox>(w, "m_labelKindBox")->isVisible());
        QVERIFY(editorWidget<QFontComboBox>(w, "m_scaleFontBox")->isVisible());
        QVERIFY(editorWidget<QLabel>(w, "m_positionLabel")->isVisible());

        // Its widgets are checked only now, because the two drawing tool bars are hidden on the
        // component page.
        toBackgroundPage();
        QTest::qWait(50);
        QVERIFY(editorWidget<QFontComboBox>(w, "m_fontFamilyBox")->isVisible());
        QVERIFY(editorWidget<QComboBox>(w, "m_fontSizeBox")->isVisible());
        QVERIFY(editorWidget<QComboBox>(w, "m_brushStyleBox")->isVisible());
        QVERIFY(editorWidget<QComboBox>(w, "m_lineWidthBox")->isVisible());
        QVERIFY(!editorWidget<QComboBox>(w, "m_brushStyleBox")->itemIcon(0).isNull());
        QVERIFY(!editorWidget<QComboBox>(w, "m_lineWidthBox")->itemIcon(6).isNull());
        QVERIFY(!saveScreenshot(ui->toolBar, "labeleditor_toolBar").isEmpty());
        QVERIFY(!saveScreenshot(ui->toolBar_2, "labeleditor_toolBar_2").isEmpty());
        QVERIFY(!saveScreenshot(ui->statusBar, "labeleditor_statusBar").isEmpty());

        // The open brush style and line width lists.
        for (QComboBox *box : {editorWidget<QComboBox>(w, "m_brushStyleBox"), editorWidget<QComboBox>(w, "m_lineWidthBox")}) {
            box->showPopup();
            QTest::qWait(50);
            // An open list lives in a top-level window of its own and would be missing from a
            // picture of the tool bar, so that window is fetched through the list view.
            QWidget *popup = box->view()->window();
            QVERIFY(popup->isVisible());
            QVERIFY(!saveScreenshot(popup, "labeleditor_" + box->objectName() + "_list").isEmpty());
            // Closed before the next round, so that only one list is open at a time.
            box->hidePopup();
        }
    }
};

// Windows, fonts and cursors need a full QApplication, which this main creates.
QTEST_MAIN(TstLabeleditorTools)
#include "tst_labeleditor_tools.moc"
