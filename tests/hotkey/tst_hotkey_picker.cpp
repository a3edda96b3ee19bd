// The PLU picker: the table of PLUs, the search by name or LF code, and the
// checked PLUs handed to the editor.
#include "fixture_hotkey.h"
#include "screenshot.h"

#include "hotkey/ui/yxsethotkeyloadpludialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// The order matters, since the tests expect fixed row numbers. The values are chosen to collide:
// "Pear" and "pear" differ only in case, and code 12 is also part of 312.
QList<TPLU> fruit() {
    return {makePlu("APPLE", 101, 1234), makePlu("GRAPE", 12, 250), makePlu("Pear", 312, 99),
            makePlu("pear", 4, 5)};
}

// Gives the entries of the lookup list in order, the typed text first and the suggestions after
// it. The box is found by object name, so renaming it in the dialog breaks these helpers.
QStringList lookupItems(YxsethotkeyLoadPLUdialog &d) {
    auto *box = d.findChild<QComboBox *>(QStringLiteral("pYxLookupCBox"));
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// An invalid index has row -1, so -1 stands for no current row.
int currentRow(YxsethotkeyLoadPLUdialog &d) {
    return d.findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"))->currentIndex().row();
}

// Replaces the whole edit text in one step, so a search sees "pear" at once and not "p", "pe" and
// so on. It has an effect only while the box is editable.
void type(YxsethotkeyLoadPLUdialog &d, const QString &text) {
    d.findChild<QComboBox *>(QStringLiteral("pYxLookupCBox"))->setEditText(text);
}

} // namespace

// Each slot sets up its fixture before the dialog and then works on the dialog's own child
// widgets, so the searches run through the same signals as in use. Results are read from three
// places: the lookup list, the table's current row and checkedPlus().
class TstHotkeyPicker : public QObject {
    Q_OBJECT
private slots:
    void table();
    void search_data();
    void search();
    void switchingColumn();
    void checkedPlus();
    void emptyList();
    void screenshot();
};

void TstHotkeyPicker::table() {
    // The 3 goes with the three decimals expected below, where the unit price 1234 reads as 1.234.
    HotkeyFixture f(0, 3);
    YxsethotkeyLoadPLUdialog d(fruit());
    QCOMPARE(d.windowTitle(), QStringLiteral("PLU Load"));
    QStandardItemModel *m = d.tableModel();
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Select"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Unit Price"));
    QCOMPARE(m->item(0, 1)->text(), QStringLiteral("APPLE"));
    QCOMPARE(m->item(0, 2)->text(), QStringLiteral("101"));
    QCOMPARE(m->item(0, 3)->text(), QStringLiteral("1.234"));
    QVERIFY(!(m->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(m->item(0, 0)->flags() & Qt::ItemIsDragEnabled);
}

// The first expected item is the typed text itself. Entries that contain it without being equal
// follow as suggestions, while an equal entry becomes the current row instead.
void TstHotkeyPicker::search_data() {
    QTest::addColumn<int>("column"); // index of the column box
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    // Case is ignored: "ap" is found in APPLE and in GRAPE. Neither name equals it, so no row
    // becomes current.
    QTest::newRow("ap: two suggestions, no current") << 0 << "ap" << QStringList{"ap", "APPLE", "GRAPE"} << -1;
    QTest::newRow("pear: both cases current in turn, later wins")
        << 0 << "pear" << QStringList{"pear"} << 3;
    // The list keeps the spelling as typed, though the row found is "pear".
    QTest::newRow("PEAR likewise") << 0 << "PEAR" << QStringList{"PEAR"} << 3;
    // Code 12 in row 1 is equal and becomes current; 312 only contains 12 and is suggested.
    QTest::newRow("LF code 12: exact and a suggestion") << 1 << "12" << QStringList{"12", "312"} << 1;
    QTest::newRow("no hit") << 0 << "kiwi" << QStringList{"kiwi"} << -1;
}

void TstHotkeyPicker::search() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    HotkeyFixture f;
    YxsethotkeyLoadPLUdialog d(fruit());
    // The column is chosen while the lookup box is still empty, when switching does nothing, so
    // typing starts the search being tested.
    d.findChild<QComboBox *>(QStringLiteral("pYxIndexNameCbox"))->setCurrentIndex(column);
    type(d, text);
    QCOMPARE(lookupItems(d), items);
    QCOMPARE(currentRow(d), current);
    // Searching never hides a row.
    auto *view = d.findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    for (int r = 0; r < 4; ++r)
        QVERIFY(!view->isRowHidden(r));
}

void TstHotkeyPicker::switchingColumn() {
    HotkeyFixture f;
    YxsethotkeyLoadPLUdialog d(fruit());
    auto *column = d.findChild<QComboBox *>(QStringLiteral("pYxIndexNameCbox"));
    type(d, QStringLiteral("12"));
    QCOMPARE(currentRow(d), -1); // no name holds 12
    // Switching runs the search again with the text already in the box, now against LF codes, and
    // must end as the "LF code 12" row of search_data() does.
    column->setCurrentIndex(1);
    QCOMPARE(currentRow(d), 1);
    QCOMPARE(lookupItems(d), (QStringList{"12", "312"}));

    // An empty lookup box: switching does nothing.
    YxsethotkeyLoadPLUdialog e(fruit());
    // A second dialog is used so that no text, suggestion or current row is left over from the
    // first.
    auto *column2 = e.findChild<QComboBox *>(QStringLiteral("pYxIndexNameCbox"));
    column2->setCurrentIndex(1);
    QCOMPARE(currentRow(e), -1);
    QCOMPARE(lookupItems(e), QStringList());
}

void TstHotkeyPicker::checkedPlus() {
    HotkeyFixture f;
    YxsethotkeyLoadPLUdialog d(fruit());
    d.show();
    // The clicks below are aimed with visualRect(), which needs a view that has been laid out on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Ticking through the check delegate as a user does.
    auto *view = d.findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    // Row 2 is ticked before row 0, yet 101 is expected before 312: the result follows the table's
    // order, not the order of ticking.
    for (int row : {2, 0}) {
        const QRect r = view->visualRect(d.tableModel()->index(row, 0));
        // visualRect() is in viewport coordinates, so the click has to go to the viewport and not
        // to the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    type(d, QStringLiteral("ap")); // searching keeps the checks
    const QList<TPLU> picked = d.checkedPlus();
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.at(0).LFCode(), 101);
    QCOMPARE(picked.at(1).LFCode(), 312);
    QCOMPARE(picked.at(1).UnitPrice(), 99);
    // The current cell is in row 0, the row clicked last; "ap" equals no name and so moves it to
    // no other row.
    QCOMPARE(view->currentIndex(), d.tableModel()->index(0, 0));
    // The checks are cleared as they are collected.
    QVERIFY(d.checkedPlus().isEmpty());
}

void TstHotkeyPicker::emptyList() {
    HotkeyFixture f;
    YxsethotkeyLoadPLUdialog d({});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.tableModel()->rowCount(), 0);
    QVERIFY(d.checkedPlus().isEmpty());
    // Typed into the lookup box as a user does: nothing to suggest, nothing
    // to make current, and the table stays empty.
    auto *lookup = d.findChild<QComboBox *>(QStringLiteral("pYxLookupCBox"));
    QTest::keyClicks(lookup, QStringLiteral("x"));
    QCOMPARE(lookup->currentText(), QStringLiteral("x"));
    // The typed text is listed even when there are no PLUs to compare it with.
    QCOMPARE(lookupItems(d), QStringList{QStringLiteral("x")});
    QCOMPARE(currentRow(d), -1);
    QCOMPARE(d.tableModel()->rowCount(), 0);
    QVERIFY(d.checkedPlus().isEmpty());
    QVERIFY(d.isVisible());
}

void TstHotkeyPicker::screenshot() {
    HotkeyFixture f;
    QList<TPLU> plus = fruit();
    plus << makePlu("Banana", 14, 1999) << makePlu("Melon", 15, 450) << makePlu("Kiwi", 16, 330);
    YxsethotkeyLoadPLUdialog d(plus);
    d.tableModel()->item(1, 0)->setData(true, Qt::UserRole);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Of the seven names only Banana contains "an", so the picture shows a search with a single
    // suggestion.
    type(d, QStringLiteral("an"));
    QCOMPARE(d.size(), QSize(607, 504));
    QCOMPARE(d.findChild<QToolButton *>(QStringLiteral("YESButton"))->text(), QStringLiteral("OK"));
    QCOMPARE(d.findChild<QToolButton *>(QStringLiteral("NOButton"))->text(), QStringLiteral("Cancel"));
    // 22 high and at least 80 wide: wider where its items need it.
    auto *column = d.findChild<QComboBox *>(QStringLiteral("pYxIndexNameCbox"));
    QCOMPARE(column->height(), 22);
    QVERIFY(column->width() >= 80);
    // Equal minimum and maximum sizes mean the box is fixed and the layout cannot stretch it.
    QCOMPARE(column->minimumSize(), column->maximumSize());
    QCOMPARE(d.findChild<QComboBox *>(QStringLiteral("pYxLookupCBox"))->size(), QSize(150, 22));
    QVERIFY(d.findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"))->isVisible());
    // An empty return counts as a failed save, so a missing picture fails the test.
    QVERIFY(!saveScreenshot(&d, QStringLiteral("YxsethotkeyLoadPLUdialog")).isEmpty());
}

QTEST_MAIN(TstHotkeyPicker)
#include "tst_hotkey_picker.moc"
