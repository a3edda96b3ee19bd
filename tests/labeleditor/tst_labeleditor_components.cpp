// The component list and the property editors: what each editor writes into
// the component's record, the checks of the entries, the list after
// placements and removals, and the main window's picture with a label of
// every component kind.

#include "labeleditor/componenteditors.h"
#include "fixture_editor.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/labelparts.h"
#include "labeleditor/mainwindow.h"
#include "screenshot.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QtTest>

using namespace labeleditor;

namespace {

// Scene of the canvas in the main window. The tests read its state, emit its signals by hand and
// send it mouse events through this pointer.
YxGraphicsScene *sceneOf(MainWindow *w) {
    return w->form()->graphicsView->labelScene();
}

// A press and release of the component tool on the canvas at a scene point.
void pressCanvas(YxGraphicsScene *scene, QPointF at) {
    // The event goes straight to the scene, so no view transform takes part and the window need
    // not be shown. sendEvent returns only after the handlers have run, so a test can check the
    // label on the next line.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setAccepted(false);
    QApplication::sendEvent(scene, &press);
    // The released button is named, but the set of held buttons stays empty, as in a real release.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(at);
    release.setButton(Qt::LeftButton);
    release.setAccepted(false);
    QApplication::sendEvent(scene, &release);
}

// Components on the label as a loader leaves them: flags set, then the scene
// makes their items (which rebuilds the list).
void putOnLabel(MainWindow *w, const QList<int> &parts) {
    // Fields are written before addComponentItem because the items are made from the global label.
    // A barcode always gets width 233, the EAN-13 width, even if the test set another. A text
    // component with style 0 gets 1, since text stores 0 degrees as 1 while a barcode stores it as
    // 0. Styles set beforehand are kept.
    for (int k : parts) {
        g_CurLabel.Parts[k].OnLabel = 1;
        g_CurLabel.Parts[k].Width = k == PartBarCode ? 233 : g_CurLabel.Parts[k].Width;
        if (g_CurLabel.Parts[k].Style == 0 && k != PartBarCode)
            g_CurLabel.Parts[k].Style = 1;
    }
    sceneOf(w)->addComponentItem();
}

// All entries of a combo box in their order, so that one comparison checks count, texts and order
// together.
QStringList listTexts(QComboBox *box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Picks the list entry by the part number held as its item data, not by its position, which shifts
// as components come and go. The part must be listed: otherwise findData gives -1 and the list is
// left with no current entry. Choosing the entry that is already current emits no change signal,
// so the editors do not run again.
void selectComponent(MainWindow *w, int part) {
    QComboBox *list = w->form()->PropertyNameList;
    list->setCurrentIndex(list->findData(part));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. The first group calls the rule functions directly; the second drives a
// whole MainWindow. Window tests build their own EditorFixture, yet the record they check is the
// global g_CurLabel, so they count on starting with no component placed.
class TestComponents : public QObject {
    Q_OBJECT
private slots:
    // Rules without a window.
    void actionTable();
    void everyComponentActionPutsItsPartOnTheLabel();
    void mmTexts_data();
    void mmTexts();
    void positionEntryCheck_data();
    void positionEntryCheck();
    void fontRows_data();
    void fontRows();
    void styleWords_data();
    void styleWords();
    void formatChoice_data();
    void formatChoice();

    // The window.
    void switchingOnOnlyArmsTheCanvas();
    void switchingOnAPlacedComponentRemovesIt();
    void removingTheLastEmptiesTheList();
    void removalLeavesFirstComponentCurrent();
    void fontRowCheck_data();
    void fontRowCheck();
    void positionEntries_data();
    void positionEntries();
    void positionFromCanvas();
    void alignmentAndBarcodeFormat();
    void directionAndFontStyle();
    void rowsAndBarcodeSize();
    void canvasSelectionPicksListEntry();
    void showingNameRecomputesRows();
    void undoRedoMarkModified();
    void mainWindowPicture();
};

// Every row's action leads to that row and back; a row without an action
// has none, and no action is claimed by two rows.
void TestComponents::actionTable() {
    // Names seen so far; a repeated one would make the lookup from action to part ambiguous.
    QSet<QString> actions;
    for (int part = 0; part < PartCount; ++part) {
        const char *action = labelPart(part).action;
        const QByteArray row = QByteArray::number(part);
        if (!action) {
            QVERIFY2(actionNameForPart(part).isEmpty(), row);
            continue;
        }
        QVERIFY2(!actions.contains(QLatin1String(action)), row);
        actions.insert(QLatin1String(action));
        QVERIFY2(partForActionName(QLatin1String(action)) == part, row);
        QVERIFY2(actionNameForPart(part) == QLatin1String(action), row);
    }
    // One below and one past the table: both ends must give an empty name instead of reading
    // outside it.
    for (int outside : {-1, int(PartCount)})
        QVERIFY(actionNameForPart(outside).isEmpty());
    // Not component switches, and names compare with case.
    for (const char *name : {"actionIce_percentage", "actionNet_wight", "ActionBarcode", "actionbarcode", ""})
        QCOMPARE(partForActionName(QLatin1String(name)), -1);
}

// Every row of the part table with an action: the form has the action, it
// arms the canvas, a press places that component (listed under its name),
// and the action again takes it off.
void TestComponents::everyComponentActionPutsItsPartOnTheLabel() {
    // One window serves all rows, so each round must leave the label empty for the next. The list
    // is compared with exactly one entry, so a component left over from an earlier round fails the
    // test.
    EditorFixture f;
    MainWindow *w = f.build();
    YxGraphicsScene *scene = sceneOf(w);
    g_CurLayer = 1;
    int checked = 0;
    for (int part = 0; part < PartCount; ++part) {
        const char *name = labelPart(part).action;
        if (!name)
            continue;
        const QByteArray row = QByteArray::number(part) + ' ' + name;
        QAction *action = editorAction(w, name);
        QVERIFY2(action, row);
        // First trigger: the component is not on the label, so this only sets componentToPlace.
        // The record changes with the press that follows.
        action->trigger();
        QVERIFY2(scene->componentToPlace == part, row);
        pressCanvas(scene, QPointF(40, 48));
        QVERIFY2(g_CurLabel.Parts[part].OnLabel == 1, row);
        QVERIFY2(scene->componentItem(TPartName(part)), row);
        QVERIFY2(listTexts(w->form()->PropertyNameList) == QStringList{w->partName(part)}, row);
        QVERIFY2(action->isChecked(), row);
        // Second trigger of the same action: the component is now placed, so it is removed at once
        // without a press on the canvas.
        action->trigger();
        QVERIFY2(g_CurLabel.Parts[part].OnLabel == 0, row);
        QVERIFY2(w->form()->PropertyNameList->count() == 0, row);
        ++checked;
    }
    // Guards against passing without testing anything, should no row of the table have an action.
    QVERIFY(checked > 0);
}

// Positions are kept in dots and shown in millimetres at 8 dots per mm, so 99 dots give 99 / 8 =
// 12.375.
void TestComponents::mmTexts_data() {
    QTest::addColumn<double>("dots");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("99") << 99.0 << "12.375"
                        << "12.375";
    QTest::newRow("100") << 100.0 << "12.5"
                         << "12.500";
    QTest::newRow("96") << 96.0 << "12"
                        << "12.000";
    // 100.7 / 8 = 12.5875: the general text shows all four decimals, the fixed text rounds to
    // three and gives 12.588. Cutting the dots to 100 first would give 12.5.
    QTest::newRow("100.7 keeps the fraction") << 100.7 << "12.5875"
                                              << "12.588";
    QTest::newRow("298") << 298.0 << "37.25"
                         << "37.250";
    QTest::newRow("0") << 0.0 << "0"
                       << "0.000";
}

// mmText drops trailing zeros and mmTextFixed always writes three decimals, so the same position
// can read 12 or 12.000 depending on which editor path wrote it.
void TestComponents::mmTexts() {
    QFETCH(double, dots);
    QFETCH(QString, general);
    QFETCH(QString, fixed);
    QCOMPARE(mmText(dots), general);
    QCOMPARE(mmTextFixed(dots), fixed);
}

// The check looks at characters and length only: digits and points, at most eight of them. Whether
// the text is a number is left to positionMm.
void TestComponents::positionEntryCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("mm");
    QTest::newRow("decimal") << "12.5" << true << 12.5;
    QTest::newRow("eight characters") << "12345.78" << true << 12345.78;
    QTest::newRow("nine characters") << "123456789" << false << 123456789.0;
    QTest::newRow("letter") << "12a" << false << 0.0;
    // Refused by the check, yet the conversion still yields -1: positionMm does not validate, so
    // callers must ask positionTextAccepted first.
    QTest::newRow("sign") << "-1" << false << -1.0;
    QTest::newRow("blank") << "1 2" << false << 0.0;
    // An empty entry passes and counts as 0 mm.
    QTest::newRow("empty") << "" << true << 0.0;
    // Passes the character check, but does not convert as a number and so yields 0.
    QTest::newRow("two points") << "1.2.3" << true << 0.0;
}

void TestComponents::positionEntryCheck() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, mm);
    QCOMPARE(positionTextAccepted(text), accepted);
    QCOMPARE(positionMm(text), mm);
}

// Two rows of the font list are restricted: row 3, the number font, and row 17, the 64x192 font.
// Each has its own set of parts, and only Price (4) appears as allowed in both. Parts are given as
// plain numbers here, so renumbering the part table shows up as a failure.
void TestComponents::fontRows_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("number font for Price") << 4 << 3 << true;
    QTest::newRow("number font for LFCode") << 9 << 3 << true;
    QTest::newRow("number font for Rebate") << 12 << 3 << true;
    QTest::newRow("number font for Name") << 1 << 3 << false;
    QTest::newRow("number font for Weight") << 3 << 3 << false;
    for (int part : {2, 3, 4, 18, 24, 27})
        QTest::addRow("64x192 for %d", part) << part << 17 << true;
    QTest::newRow("64x192 for Name") << 1 << 17 << false;
    QTest::newRow("64x192 for LFCode") << 9 << 17 << false;
    // Row 16 sits right beside the restricted row 17 and stays open to a part that row 17 refuses.
    QTest::newRow("other rows for anyone") << 1 << 16 << true;
    QTest::newRow("row 0 for barcode") << 0 << 0 << true;
}

void TestComponents::fontRows() {
    QFETCH(int, part);
    QFETCH(int, row);
    QFETCH(bool, allowed);
    QCOMPARE(fontRowAllowed(part, row), allowed);
}

// The low four bits of the style word hold the direction and bit 4 (value 16) holds bold. Text
// stores the direction index plus one; the barcode stores the index itself.
void TestComponents::styleWords_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("oldStyle");
    QTest::addColumn<int>("directionIndex"); // -1: font style choice instead
    QTest::addColumn<int>("fontStyleIndex");
    QTest::addColumn<int>("newStyle");
    QTest::newRow("text 0 degrees") << 1 << 0 << 0 << -1 << 1;
    QTest::newRow("text 90") << 1 << 0 << 1 << -1 << 2;
    QTest::newRow("text 270") << 1 << 0 << 2 << -1 << 3;
    QTest::newRow("barcode 0") << 0 << 2 << 0 << -1 << 0;
    QTest::newRow("barcode 270") << 0 << 0 << 2 << -1 << 2;
    // 0xFF31 with index 1: the low digit 1 becomes 1 + 1 = 2, the 3 in bits 4-7 stays and the high
    // byte FF is dropped, leaving 0x32.
    QTest::newRow("keeps bits 4-7, clears 8-15") << 7 << 0xFF31 << 1 << -1 << 0x32;
    // Bold adds 16 to the direction: 2 + 16 = 18. Going back to normal takes the 16 away and
    // leaves direction 2, as the next row shows.
    QTest::newRow("bold with direction 2") << 1 << 2 << -1 << 1 << 18;
    QTest::newRow("normal again") << 1 << 18 << -1 << 0 << 2;
}

void TestComponents::styleWords() {
    QFETCH(int, part);
    QFETCH(int, oldStyle);
    QFETCH(int, directionIndex);
    QFETCH(int, fontStyleIndex);
    QFETCH(int, newStyle);
    // One table serves both functions; a row with directionIndex -1 goes to styleWithFontStyle.
    const quint16 got = directionIndex >= 0 ? styleWithDirection(quint16(oldStyle), directionIndex, part)
                                            : styleWithFontStyle(quint16(oldStyle), fontStyleIndex);
    QCOMPARE(int(got), newStyle);
}

// For the name components the index is an alignment: 0 middle, 1 left, 2 right. For the barcode it
// is the format, which sets the width. Directions 0 and 1 move Left across the label width,
// directions 2 and 3 move Top along its height; the other coordinate keeps its starting value.
void TestComponents::formatChoice_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    // 448 x 320 dots; the record starts at left 7, top 9, width 20.
    QTest::newRow("Name right, direction 1") << 1 << 1 << 2 << 298 << 9 << 20;
    QTest::newRow("Name left, direction 0") << 1 << 0 << 1 << 0 << 9 << 20;
    // Middle is half of what right gives: the text takes 150 dots here, so right is 448 - 150 =
    // 298 and middle (448 - 150) / 2 = 149.
    QTest::newRow("Name middle, direction 1") << 1 << 1 << 0 << 149 << 9 << 20;
    QTest::newRow("PluName2 left, direction 2") << 41 << 2 << 1 << 7 << 160 << 20;
    QTest::newRow("PluName2 middle, direction 2") << 41 << 2 << 0 << 7 << 78 << 20;
    // The two vertical directions run opposite ways: in direction 2 the right alignment lands at
    // top 0, in direction 3 the left one does.
    QTest::newRow("Name right, direction 2") << 1 << 2 << 2 << 7 << 0 << 20;
    QTest::newRow("Name left, direction 3") << 1 << 3 << 1 << 7 << 0 << 20;
    QTest::newRow("Name middle, direction 3") << 1 << 3 << 0 << 7 << 108 << 20;
    QTest::newRow("Name right, direction 3") << 1 << 3 << 2 << 7 << 212 << 20;
    QTest::newRow("Name, other direction moves nothing") << 1 << 4 << 2 << 7 << 9 << 20;
    QTest::newRow("Name, index 3 moves nothing") << 1 << 1 << 3 << 7 << 9 << 20;
    QTest::newRow("ITF25") << 0 << 0 << 1 << 7 << 9 << 328;
    QTest::newRow("EAN-13") << 0 << 0 << 0 << 7 << 9 << 233;
    QTest::newRow("barcode index 2 keeps width") << 0 << 0 << 2 << 7 << 9 << 20;
    // The index is still stored in Black_Print for parts and indexes that move nothing;
    // formatChoice checks it for every row.
    QTest::newRow("Price alignment moves nothing") << 4 << 1 << 2 << 7 << 9 << 20;
}

void TestComponents::formatChoice() {
    QFETCH(int, part);
    QFETCH(int, direction);
    QFETCH(int, index);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    TPart p;
    p.Left = 7;
    p.Top = 9;
    p.Width = 20;
    // Bit 4 is set so that the direction has to be read from the low four bits alone. Comparing
    // the whole style word with 1 or 2 would match no row, and the style must come out unchanged.
    p.Style = quint16(direction | 0x10);
    applyFormatChoice(p, part, index, 448, 320);
    QCOMPARE(int(p.Black_Print), index);
    QCOMPARE(int(p.Left), left);
    QCOMPARE(int(p.Top), top);
    QCOMPARE(int(p.Width), width);
    QCOMPARE(int(p.Style), direction | 0x10);

    // Index -1 is what a combo box reports when it has no current entry, for instance while it is
    // being refilled. It must leave the whole record as it was.
    TPart untouched = p;
    applyFormatChoice(p, part, -1, 448, 320);
    QCOMPARE(p, untouched);
}

void TestComponents::switchingOnOnlyArmsTheCanvas() {
    EditorFixture f;
    MainWindow *w = f.build();
    YxGraphicsScene *scene = sceneOf(w);
    g_CurLayer = 1;
    // Full copy of the label, so the comparison after the trigger catches a change in any field
    // that takes part in it, not just in the Name record.
    const TLabel before = g_CurLabel;
    editorAction(w, "actionName")->trigger();
    QCOMPARE(g_CurLabel, before);
    QCOMPARE(scene->currentShape(), Component);
    QCOMPARE(scene->componentToPlace, int(PartName));
    QCOMPARE(w->form()->PropertyNameList->count(), 0);

    // The press does the real work: it sets the record, makes the item, lists the component, makes
    // it current, enables the panel and marks the label modified.
    pressCanvas(scene, QPointF(40, 48));
    QCOMPARE(g_CurLabel.Parts[PartName].OnLabel, quint8(1));
    QCOMPARE(listTexts(w->form()->PropertyNameList), QStringList{"Name"});
    QCOMPARE(w->form()->PropertyNameList->currentData().toInt(), int(PartName));
    QCOMPARE(int(w->currentPart()), int(PartName));
    QVERIFY(editorAction(w, "actionName")->isChecked());
    QVERIFY(w->form()->frame->isEnabled());
    QVERIFY(w->isModified());
    QCOMPARE(positionMm(w->form()->LeftPosEdit->text()), 5.0); // 40 dots
    // Back to the select tool after the placement.
    QCOMPARE(scene->currentShape(), Cursor);
}

void TestComponents::switchingOnAPlacedComponentRemovesIt() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartBarCode, PartName, PartPrice});
    QCOMPARE(listTexts(w->form()->PropertyNameList), (QStringList{"BarCode", "Name", "Price"}));
    // Name sits between two others, so the check covers removal from the middle of the list, with
    // the order of the rest kept.
    editorAction(w, "actionName")->trigger();
    QCOMPARE(g_CurLabel.Parts[PartName].OnLabel, quint8(0));
    QVERIFY(!sceneOf(w)->componentItem(PartName));
    QCOMPARE(listTexts(w->form()->PropertyNameList), (QStringList{"BarCode", "Price"}));
    QCOMPARE(sceneOf(w)->currentShape(), Cursor);
    QVERIFY(!editorAction(w, "actionName")->isChecked());
    // Only placed components have a checkable action. Qt toggles a checkable action when it is
    // triggered, so a checkable one would show a mark as soon as the canvas was armed, before
    // anything was placed.
    QVERIFY(!editorAction(w, "actionName")->isCheckable());
    QVERIFY(editorAction(w, "actionPrice")->isChecked());
}

void TestComponents::removingTheLastEmptiesTheList() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartWeight});
    QVERIFY(w->form()->frame->isEnabled());
    w->markUnchanged();
    editorAction(w, "actionWeight")->trigger();
    QCOMPARE(w->form()->PropertyNameList->count(), 0);
    QVERIFY(!w->form()->frame->isEnabled());
    // Removing the only component does not mark the label modified, while a removal that leaves
    // others does, as removalLeavesFirstComponentCurrent checks.
    QVERIFY(!w->isModified());
    QCOMPARE(int(w->currentPart()), int(PartWeight)); // kept while the panel is off
}

void TestComponents::removalLeavesFirstComponentCurrent() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartWeight, PartPrice, PartTare});
    QCOMPARE(int(w->currentPart()), int(PartTare)); // the last placed
    w->markUnchanged();
    // The removed component is not the current one, but the list is rebuilt and the selection
    // still moves from Tare to the first entry, Weight.
    editorAction(w, "actionPrice")->trigger();
    QCOMPARE(w->form()->PropertyNameList->currentIndex(), 0);
    QCOMPARE(int(w->currentPart()), int(PartWeight));
    QVERIFY(w->isModified());
}

void TestComponents::fontRowCheck_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("64x192 for Name") << int(PartName) << 17 << false;
    QTest::newRow("64x192 for Weight") << int(PartWeight) << 17 << true;
    QTest::newRow("number font for Weight") << int(PartWeight) << 3 << false;
    QTest::newRow("number font for Price") << int(PartPrice) << 3 << true;
}

void TestComponents::fontRowCheck() {
    QFETCH(int, part);
    QFETCH(int, row);
    QFETCH(bool, accepted);
    EditorFixture f;
    MainWindow *w = f.build();
    // Set before the component is placed, so the panel opens on row 2. That is the row a refused
    // choice must fall back to.
    g_CurLabel.Parts[part].Font = 2;
    putOnLabel(w, {part});
    QListWidget *fonts = w->form()->fontsListWidget;
    // Row 17 has to exist, or setCurrentRow would select nothing and the refusal would not be
    // tested.
    QVERIFY(fonts->count() > 17);
    QCOMPARE(fonts->currentRow(), 2);
    f.prompt.messages.clear();
    fonts->setCurrentRow(row);
    if (accepted) {
        QVERIFY(f.prompt.messages.isEmpty());
        QCOMPARE(int(g_CurLabel.Parts[part].Font), row);
        QCOMPARE(fonts->currentRow(), row);
    } else {
        // A refusal gives one message, leaves the record alone and puts the list back on the
        // stored row, so the panel never shows a font the record does not have.
        QCOMPARE(f.prompt.messages, QStringList{"Warning|Invalid font"});
        QCOMPARE(int(g_CurLabel.Parts[part].Font), 2);
        QCOMPARE(fonts->currentRow(), 2);
    }
}

// The limits are inclusive: 56 mm is 448 dots, exactly the label width, and is accepted. 40.5 mm
// is 324 dots against a height of 320 and is refused. A refused entry leaves record and item at
// 80, 40. The message texts are compared letter by letter.
void TestComponents::positionEntries_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // Label 56 x 40 mm; the component starts at left 80, top 40 dots.
    QTest::newRow("left equal to the width") << "LeftPosEdit"
                                             << "56" << QString() << 448 << 40;
    QTest::newRow("left beyond the width") << "LeftPosEdit"
                                           << "57"
                                           << "warning|Left value out of range" << 80 << 40;
    QTest::newRow("left with a letter") << "LeftPosEdit"
                                        << "1x"
                                        << "warning|Vailid left value" << 80 << 40;
    // 12.59 mm is 100.72 dots; the record keeps whole dots and stores 100 without rounding up.
    QTest::newRow("left fraction truncated") << "LeftPosEdit"
                                             << "12.59" << QString() << 100 << 40;
    QTest::newRow("top equal to the height") << "TopPosEdit"
                                             << "40" << QString() << 80 << 320;
    QTest::newRow("top beyond the height") << "TopPosEdit"
                                           << "40.5"
                                           << "warning|Top value out of range" << 80 << 40;
    QTest::newRow("top too long") << "TopPosEdit"
                                  << "123456789"
                                  << "warning|Vailid Top value" << 80 << 40;
}

void TestComponents::positionEntries() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, left);
    QFETCH(int, top);
    EditorFixture f;
    MainWindow *w = f.build();
    g_CurLabel.Parts[PartMessage1].Left = 80;
    g_CurLabel.Parts[PartMessage1].Top = 40;
    putOnLabel(w, {PartMessage1});
    QLineEdit *e = w->findChild<QLineEdit *>(edit);
    QVERIFY(e && e->isEnabled());
    f.prompt.messages.clear();
    w->markUnchanged();
    // setText does not emit editingFinished, which normally comes from Enter or loss of focus, so
    // the test emits it to run the editor.
    e->setText(text);
    emit e->editingFinished();
    QCOMPARE(f.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(int(g_CurLabel.Parts[PartMessage1].Left), left);
    QCOMPARE(int(g_CurLabel.Parts[PartMessage1].Top), top);
    const QPointF at = sceneOf(w)->componentItem(PartMessage1)->pos(); // keeps fractions of a dot
    QCOMPARE(int(at.x()), left);
    QCOMPARE(int(at.y()), top);
    // Holds for every row, so finishing an entry marks the label modified even when the value was
    // refused.
    QVERIFY(w->isModified());
}

void TestComponents::positionFromCanvas() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartName});
    w->markUnchanged();
    // Stands in for a drag on the canvas. The edits show the exact position, 100.7 / 8 = 12.5875,
    // while the record gets the whole dots, 100.
    emit sceneOf(w)->updateComponentPosition(PartName, 100.7, 96.0);
    QCOMPARE(w->form()->LeftPosEdit->text(), QStringLiteral("12.5875"));
    QCOMPARE(w->form()->TopPosEdit->text(), QStringLiteral("12"));
    QCOMPARE(int(g_CurLabel.Parts[PartName].Left), 100);
    QCOMPARE(int(g_CurLabel.Parts[PartName].Top), 96);
    QVERIFY(w->isModified());

    // A resized item stores where it stands.
    YxMovableGraphicsItem *item = sceneOf(w)->componentItem(PartName);
    item->setPos(24, 16);
    emit sceneOf(w)->itemResized(item);
    QCOMPARE(int(g_CurLabel.Parts[PartName].Left), 24);
    QCOMPARE(w->form()->LeftPosEdit->text(), QStringLiteral("3"));
}

// One list, BarcodeFormatList, serves two purposes: its entries are refilled with alignments for
// the name and with formats for the barcode. Both choices go to Black_Print of the current part's
// record.
void TestComponents::alignmentAndBarcodeFormat() {
    EditorFixture f;
    MainWindow *w = f.build();
    w->setLabelSize(56, 40);
    QCOMPARE(int(g_CurLabel.Width), 448);
    g_CurLabel.Parts[PartName].Width = 20;
    putOnLabel(w, {PartBarCode, PartName});
    selectComponent(w, PartName);
    QComboBox *format = w->form()->BarcodeFormatList;
    QCOMPARE(listTexts(format), (QStringList{"Middle", "Left", "Right"}));
    w->markUnchanged();
    format->setCurrentIndex(2);
    QCOMPARE(int(g_CurLabel.Parts[PartName].Left), 298);
    QCOMPARE(int(g_CurLabel.Parts[PartName].Black_Print), 2);
    // 298 / 8 = 37.25, written with three decimals: an alignment fills the edit with the fixed
    // text, a move on the canvas with the general one.
    QCOMPARE(w->form()->LeftPosEdit->text(), QStringLiteral("37.250"));
    // Choosing an alignment changes the record but does not mark the label modified.
    QVERIFY(!w->isModified());

    selectComponent(w, PartBarCode);
    QCOMPARE(listTexts(format), (QStringList{"Ean-13", "ITF25"}));
    format->setCurrentIndex(1);
    QCOMPARE(int(g_CurLabel.Parts[PartBarCode].Width), 328);
    QCOMPARE(int(g_CurLabel.Parts[PartBarCode].Black_Print), 1);
}

void TestComponents::directionAndFontStyle() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartBarCode, PartWeight});
    selectComponent(w, PartWeight);
    w->markUnchanged();
    // putOnLabel left Weight at style 1, so index 1 gives direction 2. The direction list does not
    // mark the label modified; the font style list below does.
    w->form()->DirctionList->setCurrentIndex(1);
    QCOMPARE(int(g_CurLabel.Parts[PartWeight].Style), 2);
    QVERIFY(!w->isModified());
    w->form()->fontStyleList->setCurrentIndex(1);
    QCOMPARE(int(g_CurLabel.Parts[PartWeight].Style), 18);
    QVERIFY(w->isModified());

    selectComponent(w, PartBarCode);
    w->form()->DirctionList->setCurrentIndex(2);
    // The same list stores index 2 as 2 for the barcode, where text would get 3.
    QCOMPARE(int(g_CurLabel.Parts[PartBarCode].Style), 2);
}

void TestComponents::rowsAndBarcodeSize() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartBarCode, PartMessage1});
    selectComponent(w, PartMessage1);
    w->markUnchanged();
    // The list starts at one row, so index 4 means five rows.
    w->form()->RowPropList->setCurrentIndex(4);
    QCOMPARE(int(g_CurLabel.Parts[PartMessage1].Rows), 5);
    QVERIFY(w->isModified());

    selectComponent(w, PartBarCode);
    w->markUnchanged();
    w->form()->BarcodeSizeList->setCurrentIndex(3);
    // The barcode has no font; its size index is kept unchanged in the Font field.
    QCOMPARE(int(g_CurLabel.Parts[PartBarCode].Font), 3);
    QVERIFY(!w->isModified());
}

void TestComponents::canvasSelectionPicksListEntry() {
    EditorFixture f;
    MainWindow *w = f.build();
    putOnLabel(w, {PartBarCode, PartName, PartPrice});
    QCOMPARE(int(w->currentPart()), int(PartPrice));
    // The signal is emitted by hand with the item, and the window has to find the part from that
    // item and move the list to it.
    emit sceneOf(w)->selectItemChanged(sceneOf(w)->componentItem(PartName));
    QCOMPARE(w->form()->PropertyNameList->currentData().toInt(), int(PartName));
    QCOMPARE(int(w->currentPart()), int(PartName));
    // A drawn shape is no component: nothing changes.
    auto *rect = new YxRectGraphicsItem;
    // addItem hands the rectangle to the scene, which deletes it with its other items.
    sceneOf(w)->addItem(rect);
    emit sceneOf(w)->selectItemChanged(rect);
    QCOMPARE(int(w->currentPart()), int(PartName));
    emit sceneOf(w)->selectItemChanged(nullptr);
    QCOMPARE(int(w->currentPart()), int(PartName));
}

void TestComponents::showingNameRecomputesRows() {
    // Showing a component runs each list's editor with the stored value: for
    // the name the font row editor turns the width into rows.
    EditorFixture f;
    // 60 characters at 29 a row need three rows, the value expected below.
    MainWindow *w = f.build();
    w->setLabelSize(56, 40);
    TPart &name = g_CurLabel.Parts[PartName];
    name.Font = 2; // 16 dots: 448 / 16 + 1 = 29 characters a row
    name.Width = 60;
    name.Rows = 1;
    putOnLabel(w, {PartWeight, PartName});
    // Name is current after being placed, and choosing it again would emit nothing. Weight is
    // selected first so that the later switch to Name really runs the editors.
    selectComponent(w, PartWeight);
    // Rows that do not fit the width (as a file may hold them) are corrected
    // when the name is shown, and that counts as a change.
    name.Rows = 1;
    w->markUnchanged();
    selectComponent(w, PartName);
    QCOMPARE(int(name.Rows), 3);
    QCOMPARE(w->form()->fontsListWidget->currentRow(), 2);
    QCOMPARE(w->form()->WidthEdit->text(), QStringLiteral("60"));
    QVERIFY(w->isModified());
    // Shown again with nothing to correct, it is no change.
    selectComponent(w, PartWeight);
    w->markUnchanged();
    selectComponent(w, PartName);
    QVERIFY(!w->isModified());
}

void TestComponents::undoRedoMarkModified() {
    EditorFixture f;
    MainWindow *w = f.build();
    QVERIFY(sceneOf(w)->undoStack->isClean());
    QVERIFY(!w->isModified());
    // The stack is empty, so there is nothing to undo: the action itself marks the label modified,
    // whether or not a command runs.
    editorAction(w, "actionUndo")->trigger();
    QVERIFY(w->isModified());
    w->markUnchanged();
    editorAction(w, "actionRedo")->trigger();
    QVERIFY(w->isModified());
}

void TestComponents::mainWindowPicture() {
    EditorFixture f;
    MainWindow *w = f.build();
    w->setLabelSize(56, 60);
    // One component of every kind of item: the barcode, text components,
    // dates, prices, the QR code and the nutrition table.
    struct Place {
        int part;
        int left, top, font, width;
    };
    // Left and Top are in dots, 8 to the mm. Width is in dots for the barcode, but counts
    // characters for the name.
    const Place places[] = {
        {PartHead, 8, 4, 1, 26},
        {PartName, 8, 40, 2, 12},
        {PartTemporaryInfo, 232, 40, 0, 13},
        {PartPackage, 8, 100, 0, 12},
        {PartValidity, 8, 124, 0, 12},
        {PartWeight, 8, 160, 1, 9},
        {PartUnitPrice, 232, 160, 1, 9},
        {PartPrice, 200, 200, 3, 5},
        {PartLFCode, 8, 208, 0, 6},
        {PartBarCode, 8, 300, 0, 233},
        {PartTraceImage, 300, 290, 0, 0},
        {PartBottom, 8, 440, 0, 26},
    };
    // The records are filled before putOnLabel, which makes the items from them; positions written
    // afterwards would not reach the picture.
    for (const Place &p : places) {
        TPart &r = g_CurLabel.Parts[p.part];
        r.Left = qint16(p.left);
        r.Top = qint16(p.top);
        r.Font = qint16(p.font);
        r.Style = p.part == PartBarCode || p.part == PartTraceImage ? 0 : 1;
        r.Rows = 1;
        r.Width = qint16(p.width);
    }
    QList<int> parts;
    for (const Place &p : places)
        parts << p.part;
    putOnLabel(w, parts);
    w->resize(1280, 860);
    w->show();
    // The mouse events below use viewport coordinates, so the window must be laid out and on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A frame and two rules drawn on the background page, as a user draws them.
    w->form()->tabWidget->setCurrentIndex(0);
    QWidget *vp = w->form()->graphicsView->viewport();
    editorWidget<QComboBox>(w, "m_lineWidthBox")->setCurrentIndex(1);
    // Sends a mouse event to the viewport, not to the scene as pressCanvas does, so the view's own
    // mapping and handling are part of the drawing.
    auto send = [vp](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    // Picks a tool and drags with it. Moves carry no button of their own, only the held left one,
    // as Qt reports them; the release has nothing held any more. The tool is triggered again for
    // each shape.
    auto drawWith = [&](const char *tool, QPoint from, QPoint to) {
        editorAction(w, tool)->trigger();
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    drawWith("actionRectangle", QPoint(2, 2), QPoint(445, 477));
    drawWith("actionLine", QPoint(2, 30), QPoint(445, 30));
    drawWith("actionLine", QPoint(2, 290), QPoint(445, 290));
    editorAction(w, "actionSelect_Tool")->trigger();
    // Back from the background page to the component page, so that the component toolbar and the
    // property panel are in the picture.
    w->form()->tabWidget->setCurrentIndex(1);
    selectComponent(w, PartName);
    // Lets the event loop run so that pending layout and painting are done before the window is
    // captured.
    QTest::qWait(50);
    QCOMPARE(w->form()->PropertyNameList->count(), parts.size());
    // Every placed part must have its own visible item, so a kind that fails to build is reported
    // by its part number and not just missing from the picture.
    for (int k : parts)
        QVERIFY2(sceneOf(w)->componentItem(k) && sceneOf(w)->componentItem(k)->isVisible(),
                 qPrintable(QString::number(k)));
    QVERIFY(w->form()->ComponentToolBar->isVisible());
    QVERIFY(w->form()->frame->isVisible());
    QVERIFY(w->form()->graphicsView->isVisible());
    QVERIFY(!saveScreenshot(w, "labeleditor_mainwindow").isEmpty());
}

QTEST_MAIN(TestComponents)
#include "tst_labeleditor_components.moc"
