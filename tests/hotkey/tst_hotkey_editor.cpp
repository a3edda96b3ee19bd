// The hotkey sheet editor: sheet layout per type, loading a key file over
// the PLU list, assigning and clearing keys, display modes, pictures, saving.
#include "fixture_editor.h"
#include "fixture_hotkey.h"
#include "screenshot.h"

#include "hotkey/itemdata.h"
#include "app/yxconfig.h"
#include "hotkey/ui/yxsethotkey.h"
#include "hotkey/ui/yxsethotkeyloadpludialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Six PLUs as name, LF code, price without decimal point and own key number. List positions matter
// as much as codes: Banana is index 3 with LF code 14, while Kiwi is index 5 with LF code 4, so a
// test that types 4 can tell a choice by position from one by code. Pear and Kiwi carry key number
// 0.
TPluList shopPlus() {
    TPluList plus;
    plus << makePlu("APPLE", 11, 1234, 1) << makePlu("GRAPE", 12, 250, 2) << makePlu("Pear", 13, 99, 0)
         << makePlu("Banana", 14, 1999, 3) << makePlu("Melon", 15, 450, 60) << makePlu("Kiwi", 4, 330, 0);
    return plus;
}

// Looks a widget up by its object name, so the string must match the name used in the editor's
// panel. An unknown name gives a null pointer, and the callers dereference the result at once.
QComboBox *box(YxSetHotKey &e, const char *name) {
    return e.findChild<QComboBox *>(QLatin1String(name));
}
QLineEdit *edit(YxSetHotKey &e, const char *name) {
    return e.findChild<QLineEdit *>(QLatin1String(name));
}

// Runs the action on the next popup menu once it is shown (the right-click
// menu runs its own event loop); nothing happens when none shows in 10 s.
void onNextPopup(std::function<void(QMenu *)> action) {
    // The timer has no parent and deletes itself through deleteLater once it has fired for the
    // last time. The clock is shared with the lambda because this function returns long before the
    // popup appears.
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if ((menu && menu->isVisible()) || clock->elapsed() > 10000) {
            // The timer stops before the action runs. If the action entered an event loop of its
            // own, a timer still running could call it a second time.
            timer->stop();
            timer->deleteLater();
            if (menu)
                action(menu);
        }
    });
    timer->start(20);
}

// "text" per entry, "-" for a separator, submenus as "title>entry".
QStringList menuEntries(const QMenu *menu, const QString &prefix = QString()) {
    // Walks the menu in display order and recurses into submenus with a longer prefix, so entry
    // "clear" under "page1" becomes "page1>clear". The flat list lets a test compare order,
    // separators and nesting in one step.
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << prefix + QLatin1Char('-');
        else if (a->menu())
            out << menuEntries(a->menu(), prefix + a->text() + QLatin1Char('>'));
        else
            out << prefix + a->text();
    }
    return out;
}

// Searches exactly one level down, in submenus whose title matches. Entries directly in the menu
// are not found, and no match gives null, which the caller has to check.
QAction *menuAction(const QMenu *menu, const QString &title, const QString &text) {
    for (QAction *a : menu->actions())
        if (a->menu() && a->text() == title)
            for (QAction *b : a->menu()->actions())
                if (b->text() == text)
                    return b;
    return nullptr;
}

// The point is in viewport coordinates, so mouse events built from it must go to the view's
// viewport and not to the view itself. The row counts from 0, while key numbers count from 1.
QPoint keyCentre(YxSetHotKey &editor, int row) {
    QListView *view = keyView(editor);
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own HotkeyFixture before the editor: the settings
// and work directory must exist when the editor is made, and must outlive it, which the reverse
// destruction of locals ensures. The usual order after that is key file, editor, setSourcePlus,
// prepare.
class TstHotkeyEditor : public QObject {
    Q_OBJECT
private slots:
    void layoutPerSheetType_data();
    void layoutPerSheetType();
    void loadingPlacesKeys_data();
    void loadingPlacesKeys();
    void loadingPricesAndFirstCell();
    void missingKeyFileOpensEmpty();
    void assignByNameMovesPlu_data();
    void assignByNameMovesPlu();
    void returnAndLettersInCodeFields();
    void clearing();
    void displayModes();
    void pageCheckBoxFromShownMode();
    void pictureDropsPage1FromFile();
    void rightClickMenuActsOnKeysSelectedBefore();
    void doubleClickImportsPicture();
    void clickShowsKeyInPanel();
    void colourAllKeys();
    void fontsAndCancelledDialogs();
    void keyAutoSort();
    void pickerLoadsSelectedKeys();
    void bothPagesWithOnePick();
    void saveMessagesAndConfinedName();
    void screenshots_data();
    void screenshots();
};

// The cells column counts the keys of one page, and columns is how many cells fit side by side.
// Type 0 has 112 cells in 14 columns, which makes 8 rows; type 4 has 40 in 8, which makes 5. The
// last two rows feed values outside 0..4.
void TstHotkeyEditor::layoutPerSheetType_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("columns");
    QTest::newRow("0") << 0 << 112 << QSize(1150, 650) << 14;
    QTest::newRow("1") << 1 << 56 << QSize(600, 650) << 7;
    QTest::newRow("2") << 2 << 60 << QSize(850, 650) << 10;
    // 8 cells of 72 + spacing 8 need 648 pixels: inside the frame only 7 fit.
    QTest::newRow("3") << 3 << 56 << QSize(650, 650) << 7;
    QTest::newRow("4") << 4 << 40 << QSize(700, 650) << 8;
    QTest::newRow("7 as 0") << 7 << 112 << QSize(1150, 650) << 14;
    QTest::newRow("-2 as 0") << -2 << 112 << QSize(1150, 650) << 14;
}

void TstHotkeyEditor::layoutPerSheetType() {
    QFETCH(int, stored);
    QFETCH(int, cells);
    QFETCH(QSize, view);
    QFETCH(int, columns);
    // The layout rule for the stored type (outside 0..4 read as 0)...
    const SheetLayout layout = sheetLayout(editorSheetType(stored));
    QCOMPARE(layout.keysPerPage, cells);
    QCOMPARE(layout.viewSize, view);
    QVERIFY(2 * cells <= KeyFileLines); // both pages fit in the key file
    // ...and the editor that applies it.
    HotkeyFixture f(stored);
    // The value -9 is one that no data row expects, so the later comparison passes only if opening
    // the editor has really stored the sheet type.
    g_HotkeySheetType = -9;
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    QCOMPARE(editor.model()->rowCount(), cells);
    QCOMPARE(editor.keysPerPage(), cells);
    QCOMPARE(keyView(editor)->size(), view);
    QCOMPARE(g_HotkeySheetType, editorSheetType(stored));
    // Every cell is fresh.
    for (int row : {0, cells - 1}) {
        // Mode 0 and LF code -1 are the state of a key without a PLU. The first and last cell
        // stand for the sheet, which catches a fill that stops one cell short.
        QCOMPARE(keyMode(editor, row), 0);
        QCOMPARE(keyData(editor, row).lfCode1, -1);
    }
    // The cells wrap into the sheet's columns.
    editor.show();
    QListView *v = keyView(editor);
    // Wrapping is checked by vertical position: cell columns - 1 must still share the top row with
    // cell 0, and the next cell must lie lower. For type 0 these are cells 13 and 14.
    const int y0 = v->visualRect(v->model()->index(0, 0)).y();
    QCOMPARE(v->visualRect(v->model()->index(columns - 1, 0)).y(), y0);
    QVERIFY(v->visualRect(v->model()->index(columns, 0)).y() > y0);
}

void TstHotkeyEditor::loadingPlacesKeys_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("row");  // -1: not placed
    QTest::addColumn<int>("page");
    QTest::newRow("type 3, line 70: page 2 of cell 14") << 3 << 70 << 13 << 2;
    QTest::newRow("type 0, line 130: page 2 of cell 18") << 0 << 130 << 17 << 2;
    QTest::newRow("type 4, line 130: beyond 80") << 4 << 130 << -1 << 0;
    QTest::newRow("type 1, line 56: page 1 of last cell") << 1 << 56 << 55 << 1;
    QTest::newRow("type 1, line 57: page 2 of first cell") << 1 << 57 << 0 << 2;
}

void TstHotkeyEditor::loadingPlacesKeys() {
    QFETCH(int, type);
    QFETCH(int, line);
    QFETCH(int, row);
    QFETCH(int, page);
    HotkeyFixture f(type);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{line, 5}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    // Cherry's own key number is 9, which matches none of the lines under test. A loader that
    // trusted this number instead of the key file would put it in the wrong cell.
    editor.setSourcePlus({makePlu("Cherry", 5, 700, 9)});
    editor.prepare();
    QCOMPARE(editor.pluList().size(), 1);
    // The line number replaces the PLU's own key number even when the sheet has no cell for it:
    // with type 4 the PLU keeps 130 and simply is not shown.
    QCOMPARE(editor.pluList().at(0).HotKey(), line);
    // The whole sheet is searched, not just the expected cell, so a PLU placed twice or on a sheet
    // where it does not belong also fails.
    int found = 0;
    for (int r = 0; r < editor.model()->rowCount(); ++r) {
        const ItemData d = keyData(editor, r);
        if (d.name1 == QLatin1String("Cherry") || d.name2 == QLatin1String("Cherry"))
            ++found;
    }
    QCOMPARE(found, row < 0 ? 0 : 1);
    // Row -1 means not placed, so there is no cell whose data could be read below.
    if (row < 0)
        return;
    const ItemData d = keyData(editor, row);
    if (page == 2) {
        QCOMPARE(d.name2, QStringLiteral("Cherry"));
        QCOMPARE(d.lfCode2, 5);
        QCOMPARE(d.keyNo2, line);
        // A PLU on page 2 turns the key to mode 2 by itself, whereas one on page 1 leaves it at 0.
        QCOMPARE(keyMode(editor, row), 2);
    } else {
        QCOMPARE(d.name1, QStringLiteral("Cherry"));
        QCOMPARE(d.keyNo1, line);
        QCOMPARE(keyMode(editor, row), 0);
    }
}

void TstHotkeyEditor::loadingPricesAndFirstCell() {
    HotkeyFixture f(0, 3);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{1, 11}, {2, 12}, {113, 13}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    // Loading form with three decimals, except the first cell, which the
    // name boxes assign again in the two-decimal form.
    QCOMPARE(keyData(editor, 1).price1, QStringLiteral("0.250"));
    // The stored price 1234 reads 12.34 here, whereas 250 in the second cell reads 0.250.
    QCOMPARE(keyData(editor, 0).price1, QStringLiteral("12.34"));
    QCOMPARE(keyData(editor, 0).name2, QStringLiteral("Pear"));
    QCOMPARE(keyData(editor, 0).price2, QStringLiteral("0.99"));
    QCOMPARE(keyMode(editor, 0), 2);
    // The first cell is current and alone selected; the boxes show its names.
    QCOMPARE(keyView(editor)->currentIndex().row(), 0);
    QCOMPARE(editor.selectedCells().size(), 1);
    QCOMPARE(box(editor, "Name1_Box")->currentText(), QStringLiteral("APPLE"));
    QCOMPARE(box(editor, "Name2_Box")->currentText(), QStringLiteral("Pear"));
    // The boxes offer all six PLUs of the source list, not just the three the key file names, so
    // that the others can still be assigned by hand.
    QCOMPARE(box(editor, "Name1_Box")->count(), 6);
    // PLUs named nowhere in the key file stay off the sheet, whatever their
    // own key numbers say.
    QCOMPARE(keyData(editor, 2).name1, QString());
}

void TstHotkeyEditor::missingKeyFileOpensEmpty() {
    HotkeyFixture f(0);
    YxSetHotKey editor(QStringLiteral("absent.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    // Without a key file the PLU list is not offered either, even though it was set. Tests that
    // need a blank sheet with a filled name box therefore write a file of "-1" lines instead of
    // leaving it out. The missing file raises no message.
    QCOMPARE(box(editor, "Name1_Box")->count(), 0);
    QCOMPARE(keyData(editor, 0).name1, QString());
    QVERIFY(f.prompt.messages.isEmpty());
}

void TstHotkeyEditor::assignByNameMovesPlu_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("page 1") << 1;
    QTest::newRow("page 2") << 2;
}

// A PLU chosen by name leaves the key it was on before. Both data rows assign to page 1, so the
// second one also proves that the old place is cleared when it lies on the other page.
void TstHotkeyEditor::assignByNameMovesPlu() {
    QFETCH(int, page);
    HotkeyFixture f(0);
    // Banana (index 3) on key 3, page 1 or page 2 (key 115).
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{page == 1 ? 3 : 115, 14}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    QCOMPARE(page == 1 ? keyData(editor, 2).name1 : keyData(editor, 2).name2, QStringLiteral("Banana"));

    selectKeys(editor, {6});
    // Index 3 is Banana in the source list. The choice acts on the selected keys, here row 6,
    // which gives key number 6 + 1 = 7.
    box(editor, "Name1_Box")->setCurrentIndex(3);
    const ItemData old = keyData(editor, 2);
    QCOMPARE(page == 1 ? old.name1 : old.name2, QString());
    QCOMPARE(page == 1 ? old.lfCode1 : old.lfCode2, -1);
    const ItemData now = keyData(editor, 6);
    QCOMPARE(now.name1, QStringLiteral("Banana"));
    QCOMPARE(now.keyNo1, 7);
    QCOMPARE(now.lfCode1, 14);
    QCOMPARE(now.price1, QStringLiteral("19.99"));
    QCOMPARE(edit(editor, "Code1_Show")->text(), QStringLiteral("14"));
    QCOMPARE(edit(editor, "Price1_Show")->text(), QStringLiteral("19.99"));

    // Page 2 of two keys at once: key numbers 112 + row + 1.
    selectKeys(editor, {8, 9});
    // Index 4 is Melon, and one choice fills both selected keys. Row 8 gets key number 112 + 8 + 1
    // = 121 and row 9 gets 122.
    box(editor, "Name2_Box")->setCurrentIndex(4);
    QCOMPARE(keyData(editor, 8).keyNo2, 121);
    QCOMPARE(keyData(editor, 9).keyNo2, 122);
    QCOMPARE(keyData(editor, 9).name2, QStringLiteral("Melon"));
    // Index -1 empties the fields; nothing else changes.
    box(editor, "Name2_Box")->setCurrentIndex(-1);
    QVERIFY(edit(editor, "Code2_Show")->text().isEmpty());
    QCOMPARE(keyData(editor, 9).name2, QStringLiteral("Melon"));
}

void TstHotkeyEditor::returnAndLettersInCodeFields() {
    HotkeyFixture f(0);
    // A file of only "-1" lines leaves the sheet blank but still fills the name boxes, which the
    // positions below rely on.
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Return selects by position: 4 -> index 3 (Banana), though Kiwi has LF code 4.
    edit(editor, "Code1_Show")->setText(QStringLiteral("4"));
    // The list has six entries, so position 99 matches none and the second box ends at -1 instead
    // of keeping an entry.
    edit(editor, "Code2_Show")->setText(QStringLiteral("99"));
    // The key goes to the editor window, not to a code field, so this tests the window's own
    // handling of Return, which reads both fields at once.
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(box(editor, "Name1_Box")->currentIndex(), 3);
    QCOMPARE(box(editor, "Name2_Box")->currentIndex(), -1);
    // A letter changes no box; Escape does not close.
    QTest::keyClick(&editor, Qt::Key_K);
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(box(editor, "Name1_Box")->currentIndex(), 3);
    QVERIFY(editor.isVisible());
    // The PLU-number field's own Return picks by number: Kiwi.
    selectKeys(editor, {20});
    edit(editor, "Code1_Show")->setText(QStringLiteral("4"));
    // The slot is called by its name at run time. Renaming it would still compile and would show
    // up only in the two comparisons that follow.
    QMetaObject::invokeMethod(&editor, "on_Code1_Show_returnPressed");
    QCOMPARE(box(editor, "Name1_Box")->currentText(), QStringLiteral("Kiwi"));
    QCOMPARE(keyData(editor, 20).lfCode1, 4);
}

void TstHotkeyEditor::clearing() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{5, 11}, {117, 12}, {6, 13}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    selectKeys(editor, {4});
    editor.clear1();
    QCOMPARE(keyData(editor, 4).name1, QString());
    QCOMPARE(keyData(editor, 4).lfCode1, -1);
    QCOMPARE(keyData(editor, 4).keyNo1, 5); // the key number stays
    QCOMPARE(keyData(editor, 4).name2, QStringLiteral("GRAPE"));
    // clear3 empties both pages. Page 1 is already empty here, and the display mode stays 2:
    // clearing removes the PLUs but not the key's page setting.
    editor.clear3();
    QCOMPARE(keyData(editor, 4).name2, QString());
    QCOMPARE(keyMode(editor, 4), 2);
    QCOMPARE(box(editor, "Name1_Box")->currentIndex(), -1);
    // With nothing selected only the fields are reset.
    selectKeys(editor, {});
    // 13 is Pear's LF code. Clearing with no selection must empty the field without touching the
    // key that holds this PLU.
    edit(editor, "Code1_Show")->setText(QStringLiteral("13"));
    editor.clear1();
    QVERIFY(edit(editor, "Code1_Show")->text().isEmpty());
    QCOMPARE(keyData(editor, 5).name1, QStringLiteral("Pear"));
    // Only Pear on key 6 is left to save, because the cleared key 5 no longer counts on either
    // page, though it keeps its key number.
    QCOMPARE(editor.collectKeys().size(), 1);
}

void TstHotkeyEditor::displayModes() {
    HotkeyFixture f(0);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    // Keys 0 to 3 get one of the four modes each. The mode combines two switches: add 1 to show
    // the price, add 2 to use the second page.
    for (int m = 0; m < 4; ++m)
        setKeyMode(editor, m, m);
    selectKeys(editor, {0, 1, 2, 3});
    editor.showprice();
    // showprice flips the price part of each selected key on its own, so 0, 1, 2, 3 become 1, 0,
    // 3, 2. The extra parentheses keep the macro from splitting the lists at their commas.
    QCOMPARE((QList<int>{keyMode(editor, 0), keyMode(editor, 1), keyMode(editor, 2), keyMode(editor, 3)}),
             (QList<int>{1, 0, 3, 2}));
    editor.use_page();
    // use_page adds the second page and leaves the price part alone: 1 and 0 become 3 and 2, while
    // keys that already have the page stay as they are. Using it twice therefore does no harm.
    QCOMPARE((QList<int>{keyMode(editor, 0), keyMode(editor, 1), keyMode(editor, 2), keyMode(editor, 3)}),
             (QList<int>{3, 2, 3, 2}));
    auto *check = editor.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    QVERIFY(check->isChecked());
    setKeyMode(editor, 5, 3);
    setKeyMode(editor, 6, 1);
    selectKeys(editor, {5, 6});
    editor.cancel_page();
    // cancel_page is the reverse: 3 drops to 1, and a key already at 1 stays there instead of
    // going below.
    QCOMPARE(keyMode(editor, 5), 1);
    QCOMPARE(keyMode(editor, 6), 1);
    QVERIFY(!check->isChecked());
    // With nothing selected nothing changes, the check box included.
    selectKeys(editor, {});
    editor.use_page();
    QVERIFY(!check->isChecked());
}

// The check box works differently from use_page. It takes the mode of the key last clicked, adds
// or removes the second page, and gives that one mode to all selected keys.
void TstHotkeyEditor::pageCheckBoxFromShownMode() {
    HotkeyFixture f(0);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    setKeyMode(editor, 0, 1);
    setKeyMode(editor, 1, 0);
    setKeyMode(editor, 2, 2);
    setKeyMode(editor, 3, 3);
    clickKey(editor, 0); // shown mode 1
    auto *check = editor.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    QVERIFY(!check->isChecked());
    selectKeys(editor, {1, 2, 3});
    check->click();
    // This key had mode 0, and use_page would have made it 2. It becomes 3 because the clicked
    // key's mode 1 plus the second page is 3, so the keys' own price settings are overwritten.
    QCOMPARE(keyMode(editor, 1), 3);
    QCOMPARE(keyMode(editor, 2), 3);
    QCOMPARE(keyMode(editor, 3), 3);
    check->click();
    QCOMPARE(keyMode(editor, 2), 1);
}

void TstHotkeyEditor::pictureDropsPage1FromFile() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{2, 11}, {114, 12}})));
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(f.file(QStringLiteral("logo.png"))));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    selectKeys(editor, {1});
    // One answer is queued, so the first file dialog returns this picture and a later one gets an
    // empty name, which counts as cancelled.
    f.prompt.fileNames << f.file(QStringLiteral("logo.png"));
    editor.importpicture();
    QCOMPARE(f.prompt.fileDialogs.last(),
             QStringLiteral("open|Open File|*.bmp *.jpg *.pbm *.pgm *.png *.ppm *.xbm *.xpm);;All files (*.*)"));
    QVERIFY(!keyData(editor, 1).picture.isNull());
    // The key had mode 2 because of its second page; importing a picture sets it back to 0.
    QCOMPARE(keyMode(editor, 1), 0);
    editor.saveKeyFile();
    const QByteArray saved = f.readFile(QStringLiteral("s.key"));
    QCOMPARE(saved, keyFileBytes({{114, 12}}));
    // A cancelled file dialog changes nothing; cancelling the picture clears it.
    editor.importpicture();
    QVERIFY(!keyData(editor, 1).picture.isNull());
    editor.cancelpicture();
    QVERIFY(keyData(editor, 1).picture.isNull());
}

// A right click opens the menu over the keys that were selected before it:
// the command acts on those, not on the key under the pointer.
void TstHotkeyEditor::rightClickMenuActsOnKeysSelectedBefore() {
    HotkeyFixture f(0);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QWidget *viewport = keyView(editor)->viewport();
    // Real mouse events build the selection: a plain click on row 2, then a click with Ctrl that
    // adds row 3.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, keyCentre(editor, 2));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, keyCentre(editor, 3));
    QCOMPARE(editor.selectedCells().size(), 2);

    QStringList entries;
    bool triggered = false;
    // The action has to be armed before the right click, because the mouse press does not return
    // while the menu is open.
    onNextPopup([&](QMenu *menu) {
        entries = menuEntries(menu);
        if (QAction *showPrice = menuAction(menu, QStringLiteral("full page"), QStringLiteral("show price"))) {
            showPrice->trigger();
            triggered = true;
        }
        // Closing the menu ends its event loop and lets the mouse press below return, even if the
        // entry was not found.
        menu->close();
    });
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, keyCentre(editor, 7));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, keyCentre(editor, 7));
    QTRY_VERIFY(triggered);
    // page1 and page2 offer the same four entries, while the full page menu has its own order and
    // adds the price and picture commands. The complete list is compared, so an added, renamed or
    // moved entry fails.
    const QStringList page = {"font set", "load plu", "background set", "clear"};
    QStringList expected;
    for (const QString &e : page)
        expected << "page1>" + e;
    for (const QString &e : page)
        expected << "page2>" + e;
    for (const char *e :
         {"font set", "background set", "clear", "show price", "import picture", "cancel picture", "load plu"})
        expected << QStringLiteral("full page>") + e;
    expected << "-" << "use page2" << "cancel page2" << "checkall(Ctrl+A)";
    QCOMPARE(entries, expected);
    // Rows 2 and 3 now show their price, and row 7, where the pointer was, keeps mode 0.
    QCOMPARE((QList<int>{keyMode(editor, 2), keyMode(editor, 3), keyMode(editor, 7)}), (QList<int>{1, 1, 0}));
}

// Double-clicking a key asks for a picture and puts it on that key.
void TstHotkeyEditor::doubleClickImportsPicture() {
    HotkeyFixture f(0);
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(f.file(QStringLiteral("logo.png"))));
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QWidget *viewport = keyView(editor)->viewport();
    f.prompt.fileNames << f.file(QStringLiteral("logo.png"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, keyCentre(editor, 4));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, keyCentre(editor, 4));
    // The click and the double click together must open just one dialog, so a single click on its
    // own does not ask for a picture.
    QCOMPARE(f.prompt.fileDialogs.size(), 1);
    QVERIFY(f.prompt.fileDialogs.first().startsWith(QStringLiteral("open|Open File|")));
    QVERIFY(!keyData(editor, 4).picture.isNull());
    // The middle pixel of the 16 by 16 image proves that the content arrived, not merely some
    // picture that is not null.
    QCOMPARE(keyData(editor, 4).picture.toImage().pixelColor(8, 8), QColor(Qt::red));
    QVERIFY(keyData(editor, 3).picture.isNull());
    QVERIFY(keyData(editor, 5).picture.isNull());
    // A cancelled file dialog leaves the key as it was.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, keyCentre(editor, 4));
    QCOMPARE(f.prompt.fileDialogs.size(), 2);
    QVERIFY(!keyData(editor, 4).picture.isNull());
}

// Clicking a key shows its names, colours, fonts and page switch in the panel.
void TstHotkeyEditor::clickShowsKeyInPanel() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{1, 11}, {2, 12}, {113, 13}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    // This is a copy of the cell's data, so the changes reach the sheet only through setCellData.
    // Both pages get different colours and fonts, which exposes a panel that mixes them up.
    ItemData grape = keyData(editor, 1);
    grape.background1 = QColor(10, 200, 30);
    grape.background2 = QColor(250, 240, 5);
    grape.font1 = QFont(QStringLiteral("DejaVu Serif"), 14);
    grape.font2 = QFont(QStringLiteral("DejaVu Sans Mono"), 9);
    setCellData(editor.model()->item(1), grape);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *check = editor.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    auto label = [&](const char *name) { return editor.findChild<QLabel *>(QLatin1String(name)); };
    // prepare selects the first key, which has a second page, yet the check box stays clear until
    // a key is clicked.
    QVERIFY(!check->isChecked());
    clickKey(editor, 0); // a key with a second page
    QVERIFY(check->isChecked());
    QCOMPARE(box(editor, "Name2_Box")->currentText(), QStringLiteral("Pear"));

    clickKey(editor, 1);
    QCOMPARE(box(editor, "Name1_Box")->currentText(), QStringLiteral("GRAPE"));
    // GRAPE has no second page, so the box must drop the Pear left from the key shown before.
    QCOMPARE(box(editor, "Name2_Box")->currentIndex(), -1);
    QCOMPARE(label("Color1_Show")->styleSheet(), swatchStyle(QColor(10, 200, 30)));
    QCOMPARE(label("Color2_Show")->styleSheet(), swatchStyle(QColor(250, 240, 5)));
    QCOMPARE(edit(editor, "Font1_Show")->text(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(edit(editor, "Font2_Show")->text(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(!check->isChecked());

    // Going back to the first key checks that nothing of GRAPE's names, colour or page switch
    // remains in the panel.
    clickKey(editor, 0);
    QCOMPARE(box(editor, "Name1_Box")->currentText(), QStringLiteral("APPLE"));
    QCOMPARE(box(editor, "Name2_Box")->currentText(), QStringLiteral("Pear"));
    QCOMPARE(label("Color1_Show")->styleSheet(), swatchStyle(keyData(editor, 0).background1));
    QVERIFY(check->isChecked());
    // Showing a key changes none of the keys.
    QCOMPARE(keyData(editor, 1).name1, QStringLiteral("GRAPE"));
    // The name boxes assign a PLU when a user picks an entry, and filling them for display moves
    // the same boxes. A fill that counted as a pick would overwrite keys or take PLUs off others.
    QCOMPARE(keyData(editor, 0).name2, QStringLiteral("Pear"));
}

void TstHotkeyEditor::colourAllKeys() {
    HotkeyFixture f(2);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    f.chooser.answerColor = QColor(10, 200, 5);
    editor.check_all();
    QCOMPARE(editor.selectedCells().size(), 60);
    editor.backgroundset1();
    for (int r = 0; r < 60; ++r) {
        QCOMPARE(keyData(editor, r).background1, QColor(10, 200, 5));
        // backgroundset1 changes page 1 only, so page 2 keeps its white.
        QCOMPARE(keyData(editor, r).background2, QColor(Qt::white));
    }
    // The swatch shows the colour in hexadecimal: 10, 200, 5 gives 0a, c8, 05.
    QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("Color1_Show"))->styleSheet(),
             QStringLiteral("QLabel{border:1px solid black;background-color:#0ac805;}"));
    f.chooser.answerColor = QColor(); // cancelled
    editor.backgroundset3();
    // backgroundset3 was cancelled with an invalid colour, so the keys keep the colour set before.
    QCOMPARE(keyData(editor, 7).background1, QColor(10, 200, 5));
}

void TstHotkeyEditor::fontsAndCancelledDialogs() {
    HotkeyFixture f(0);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    selectKeys(editor, {3});
    f.chooser.answerFont = QFont(QStringLiteral("DejaVu Serif"), 14);
    editor.fontset1();
    QCOMPARE(keyData(editor, 3).font1.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(edit(editor, "Font1_Show")->text(), QStringLiteral("DejaVu Serif"));
    editor.on_Font2_Btn_clicked();
    QCOMPARE(keyData(editor, 3).font2.pointSize(), 14);
    // The second font reaches the key, but after this button the field reads WELCOME, whereas
    // fontset1 put the family name into its field.
    QCOMPARE(edit(editor, "Font2_Show")->text(), QStringLiteral("WELCOME"));
    f.chooser.fontAccepted = false;
    f.chooser.answerFont = QFont(QStringLiteral("DejaVu Sans"), 20);
    editor.fontset3();
    // The refused dialog offered size 20; the key still has 14, so the answer of a cancelled font
    // dialog is not applied.
    QCOMPARE(keyData(editor, 3).font1.pointSize(), 14);
}

void TstHotkeyEditor::keyAutoSort() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{1, 11}})));
    TPluList plus = shopPlus();
    // Key number 300 lies beyond the 224 keys of both pages, so this PLU has no cell to go to.
    plus.append(makePlu("Far", 16, 100, 300));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(plus);
    editor.prepare();
    editor.on_KeyAutoSort_BTN_clicked();
    // Sorting leaves the name box with twice as many entries as there are PLUs, 14 for 7. Box
    // positions from 7 on therefore no longer match a position in the PLU list.
    QCOMPARE(box(editor, "Name1_Box")->count(), 2 * plus.size());
    QCOMPARE(keyData(editor, 1).name1, QStringLiteral("GRAPE"));
    QCOMPARE(keyData(editor, 2).name1, QStringLiteral("Banana"));
    // Auto sort goes by the PLUs' own key numbers instead of the key file: Melon has 60 and lands
    // on row 59. Pear with 0 and Far with 300 are left out without a message.
    QCOMPARE(keyData(editor, 59).name1, QStringLiteral("Melon"));
    QCOMPARE(keyData(editor, 59).price1, QStringLiteral("4.50"));
    for (int r = 0; r < editor.model()->rowCount(); ++r)
        QVERIFY(keyData(editor, r).name1 != QLatin1String("Far") && keyData(editor, r).name1 != QLatin1String("Pear"));
    QCOMPARE(f.prompt.messages, QStringList());
    QVERIFY(g_Config->value(QStringLiteral("VKT500"), QStringLiteral("KeyAutoSet")).toBool());
    // An entry of the second half stands for no PLU: nothing is assigned.
    selectKeys(editor, {30});
    // Index 7 + 1 = 8 lies in the second half of the 14 entries. Using it as a position in the
    // list of 7 PLUs would read past its end.
    box(editor, "Name1_Box")->setCurrentIndex(plus.size() + 1);
    QCOMPARE(keyData(editor, 30).name1, QString());
}

void TstHotkeyEditor::pickerLoadsSelectedKeys() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    selectKeys(editor, {10, 11});
    // The handler is set up before loadplu2, which does not return until the dialog is closed. It
    // marks row 4, Melon, by setting the user role in column 0, the mark the dialog reads as
    // picked.
    onNextModal("YxsethotkeyLoadPLUdialog", [](QWidget *d) {
        auto *p = static_cast<YxsethotkeyLoadPLUdialog *>(d);
        p->tableModel()->item(4, 0)->setData(true, Qt::UserRole);
        p->findChild<QToolButton *>(QStringLiteral("YESButton"))->click();
    });
    editor.loadplu2();
    QCOMPARE(editor.pickedList().size(), 1);
    QCOMPARE(keyData(editor, 10).name2, QStringLiteral("Melon"));
    QCOMPARE(keyData(editor, 11).name2, QStringLiteral("Melon"));
    // A single pick goes to every selected key. Row 11 on page 2 has key number 112 + 11 + 1 =
    // 124.
    QCOMPARE(keyData(editor, 11).keyNo2, 124);
    QCOMPARE(keyData(editor, 11).price2, QStringLiteral("4.50"));
    QCOMPARE(keyMode(editor, 11), 0); // the display mode is not changed
    // A cancelled picker applies the previous pick again.
    selectKeys(editor, {12});
    onNextModal("YxsethotkeyLoadPLUdialog", [](QWidget *d) {
        d->findChild<QToolButton *>(QStringLiteral("NOButton"))->click();
    });
    editor.loadplu();
    // Cancelling keeps the earlier pick list, so Melon is now loaded again, this time on page 1 of
    // row 12.
    QCOMPARE(keyData(editor, 12).name1, QStringLiteral("Melon"));
    QCOMPARE(keyData(editor, 12).keyNo1, 13);
}

void TstHotkeyEditor::bothPagesWithOnePick() {
    HotkeyFixture f(0);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{120, 12}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    selectKeys(editor, {7});
    onNextModal("YxsethotkeyLoadPLUdialog", [](QWidget *d) {
        auto *p = static_cast<YxsethotkeyLoadPLUdialog *>(d);
        p->tableModel()->item(0, 0)->setData(true, Qt::UserRole);
        p->findChild<QToolButton *>(QStringLiteral("YESButton"))->click();
    });
    editor.loadplu3();
    // Page 1 takes the one pick; page 2 keeps its PLU instead of reading a
    // second pick that does not exist.
    QCOMPARE(keyData(editor, 7).name1, QStringLiteral("APPLE"));
    QCOMPARE(keyData(editor, 7).name2, QStringLiteral("GRAPE"));
    QCOMPARE(keyData(editor, 7).lfCode2, 12);

    // Two picks fill both pages.
    selectKeys(editor, {8});
    onNextModal("YxsethotkeyLoadPLUdialog", [](QWidget *d) {
        auto *p = static_cast<YxsethotkeyLoadPLUdialog *>(d);
        p->tableModel()->item(2, 0)->setData(true, Qt::UserRole);
        p->tableModel()->item(5, 0)->setData(true, Qt::UserRole);
        p->findChild<QToolButton *>(QStringLiteral("YESButton"))->click();
    });
    editor.loadplu3();
    // The picks are used in table order, the first for page 1 and the second for page 2. Pear on
    // page 1 also shows that APPLE from the earlier dialog is no longer in the list.
    QCOMPARE(keyData(editor, 8).name1, QStringLiteral("Pear"));
    QCOMPARE(keyData(editor, 8).name2, QStringLiteral("Kiwi"));
    QCOMPARE(keyData(editor, 8).keyNo2, 121);
}

void TstHotkeyEditor::saveMessagesAndConfinedName() {
    HotkeyFixture f(1);
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{2, 12}, {57, 13}})));
    {
        YxSetHotKey editor(QStringLiteral("s.key"));
        QCOMPARE(editor.filePath(), QDir(f.dir()).filePath(QStringLiteral("s.key")));
        editor.setSourcePlus(shopPlus());
        editor.prepare();
        editor.on_SAVE_BTN_clicked();
        QCOMPARE(f.prompt.messages, QStringList{QStringLiteral("Info|save hotkey File success.")});
        // Good news is told as information, not as a warning.
        QCOMPARE(f.prompt.kinds, QList<Prompt::Kind>{Prompt::Kind::Information});
        const QByteArray first = f.readFile(QStringLiteral("s.key"));
        // Loading and saving without a change must give back the same bytes, and a second save
        // must not alter them.
        QCOMPARE(first, keyFileBytes({{2, 12}, {57, 13}}));
        editor.on_SAVE_BTN_clicked();
        QCOMPARE(f.readFile(QStringLiteral("s.key")), first);
        QVERIFY(f.prompt.fileDialogs.isEmpty());
    }
    // A file that cannot be written is reported as such, never as saved.
    f.prompt.messages.clear();
    // A directory of that name makes opening the file for writing fail on any system, whatever
    // rights the test runs with.
    QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("dir.key")));
    {
        YxSetHotKey editor(QStringLiteral("dir.key"));
        editor.prepare();
        editor.on_SAVE_BTN_clicked();
        QCOMPARE(f.prompt.messages, QStringList{QStringLiteral("Warning|Create File fail")});
    }
    // A cell naming a file outside the work directory gives no path: nothing
    // is read from there, and Save asks for a name.
    f.prompt.messages.clear();
    {
        YxSetHotKey editor(QStringLiteral("../outside.key"));
        QVERIFY(editor.filePath().isEmpty());
        editor.prepare();
        editor.on_SAVE_BTN_clicked();
        // No file name is queued yet, so the dialog counts as cancelled and Save ends without a
        // message.
        QCOMPARE(f.prompt.fileDialogs, QStringList{QStringLiteral("save|Save File|Hot Key Files (*.Hotk)")});
        QVERIFY(f.prompt.messages.isEmpty());
        f.prompt.fileNames << f.file(QStringLiteral("chosen.Hotk"));
        editor.on_SAVE_BTN_clicked();
        // Once a name is chosen, an empty sheet is still written as a full key file with "-1" on
        // every line.
        QCOMPARE(f.readFile(QStringLiteral("chosen.Hotk")), keyFileBytes({}));
    }
}

void TstHotkeyEditor::screenshots_data() {
    QTest::addColumn<int>("type");
    // One row per sheet type, so a new type gets its screenshot without a change here.
    for (int t = 0; t < SheetTypeCount; ++t)
        QTest::addRow("type %d", t) << t;
}

void TstHotkeyEditor::screenshots() {
    QFETCH(int, type);
    HotkeyFixture f(type);
    const int kpp = sheetLayout(type).keysPerPage;
    // Counting page 2 from the keys per page puts Kiwi and GRAPE on the second page of cells 1 and
    // 3 for every type, so the pictures can be compared.
    QVERIFY(f.writeFile(QStringLiteral("s.key"),
                        keyFileBytes({{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {kpp + 1, 4}, {kpp + 3, 12}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus(shopPlus());
    editor.prepare();
    f.chooser.answerColor = QColor(255, 230, 150);
    // The next steps give one key a colour and another its price, so each picture shows these
    // variants. The first key is selected last so that the highlight is on it.
    selectKeys(editor, {4});
    editor.backgroundset1();
    selectKeys(editor, {3});
    editor.showprice();
    selectKeys(editor, {0});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.size(), QSize(1340, 700));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Import PLU HotKey"));
    // 340 wide: at 300 the Linux fonts cut the centred "WELCOME" of the
    // font fields, at 330 beside the caption "Background color".
    QCOMPARE(editor.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->width(), 340);
    for (const char *name : {"KeyAutoSort_BTN", "SAVE_BTN", "PRINT_PREVIEW_BTN", "CLOSE_BTN"})
        QVERIFY(editor.findChild<QToolButton *>(QLatin1String(name))->isVisible());
    QCOMPARE(editor.findChild<QToolButton *>(QStringLiteral("KeyAutoSort_BTN"))->text(), QStringLiteral("Key Auto Sort"));
    // Each page's box says what its swatch is, in whole words.
    for (const char *name : {"Color1_Label", "Color2_Label"}) {
        auto *caption = editor.findChild<QLabel *>(QLatin1String(name));
        QCOMPARE(caption->text().trimmed(), QStringLiteral("Background color"));
        // The text must fit at the font in use, so this fails when a wider font would cut the
        // caption.
        QVERIFY(caption->width() >= caption->fontMetrics().horizontalAdvance(caption->text().trimmed()));
    }
    QVERIFY(keyView(editor)->isVisible());
    const QString name = type == 0 ? QStringLiteral("YxSetHotKey") : QStringLiteral("YxSetHotKey_type%1").arg(type);
    // saveScreenshot returns an empty string when no picture was saved, and that fails the test.
    QVERIFY(!saveScreenshot(&editor, name).isEmpty());
    editor.close();
}

// The generated main creates the QApplication that widgets need. The moc file is included at the
// end because the test class is declared in this source file and not in a header.
QTEST_MAIN(TstHotkeyEditor)
#include "tst_hotkey_editor.moc"
