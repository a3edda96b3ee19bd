// Key-bound widgets and the cell delegates and proxy of the manager's tables.
#include "fixture_app.h"

#include "app/baseconfig.h"
#include "app/ui/delegates.h"
#include "app/filenamefiltermodel.h"
#include "app/ui/keybinding.h"
#include "app/localcodepage.h"
#include "app/ui/rownumberheader.h"
#include "app/ui/yxcheckbox.h"
#include "app/ui/yxcombobox.h"
#include "app/ui/yxlineedit.h"
#include "app/ui/yxspinbox.h"

#include <QFileSystemModel>
#include <QSignalSpy>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>
#include <QtTest>

// Each test builds its own widgets, models and delegates. The views and editors are real ones, so
// events and focus go through Qt as they would in the application; delegates are mostly called
// directly, without a view.
class TstAppWidgets : public QObject {
    Q_OBJECT
private slots:
    void flagProperty();
    void boundLoadAndSave();
    void boundSwitchTexts_data();
    void boundSwitchTexts();
    void readOnlyColumnHasNoEditor();
    void checkBoxCell_data();
    void checkBoxCell();
    void byteLimit_data();
    void byteLimit();
    void validators_data();
    void validators();
    void userDelegateLimit();
    void editorMovesEditRole();
    void proxyFilter_data();
    void proxyFilter();
    void fileNameFilter_data();
    void fileNameFilter();
    void rowNumberHeaderFitsTheWidestLabel_data();
    void rowNumberHeaderFitsTheWidestLabel();
};

// All four widget classes share one contract: an empty flag at first, then a flag and a typed
// default set together by setFlagAndDefault and readable through the Flag property.
void TstAppWidgets::flagProperty() {
    // Declared first so that it is destroyed last: the widgets on the stack leave their parent
    // before it would delete them.
    QWidget form;
    YxCheckBox check(&form);
    YxComboBox combo(&form);
    YxLineEdit line(&form);
    YxSpinBox spin(&form);
    const QList<QWidget *> widgets{&check, &combo, &line, &spin};
    for (QWidget *w : widgets)
        QCOMPARE(w->property("Flag").toString(), QString());
    check.setFlagAndDefault("IsA", true);
    combo.setFlagAndDefault("ModeB", 2);
    line.setFlagAndDefault("NameC", "x");
    spin.setFlagAndDefault("CountD", 7);
    QCOMPARE(check.property("Flag").toString(), check.getFlag());
    QCOMPARE(combo.property("Flag").toString(), combo.getFlag());
    QCOMPARE(line.property("Flag").toString(), QStringLiteral("NameC"));
    QCOMPARE(spin.property("Flag").toString(), spin.getFlag());
    // Writing the property writes the same member.
    QVERIFY(spin.setProperty("Flag", "Other"));
    // setProperty returned true, which it does only for a declared property; a dynamic one would
    // give false and leave getFlag at CountD.
    QCOMPARE(spin.getFlag(), QStringLiteral("Other"));
    QCOMPARE(check.defaultValue(), true);
    QCOMPARE(combo.defaultValue(), 2);
    QCOMPARE(line.defaultText(), QStringLiteral("x"));
    QCOMPARE(spin.defaultValue(), 7);
    // The name comes from the meta-object, so the class needs its own Q_OBJECT; without it the
    // base class name would appear here.
    QCOMPARE(QString(check.metaObject()->className()), QStringLiteral("YxCheckBox"));
}

// Loading takes the stored value where the key exists and the widget's default where it does not;
// saving writes what each bound widget shows at that moment. The file starts with two of the four
// keys, so both cases are covered.
void TstAppWidgets::boundLoadAndSave() {
    ProgramDirFixture dir;
    const QString path = dir.file("fun.cfg");
    QVERIFY(!dir.write("fun.cfg", "[Default]\r\nModeB=1\r\nNameC=stored\r\n").isEmpty());

    QWidget form;
    auto *check = new YxCheckBox(&form);
    auto *combo = new YxComboBox(&form);
    auto *line = new YxLineEdit(&form);
    auto *spin = new YxSpinBox(&form);
    auto *unbound = new YxLineEdit(&form);
    // The items have to be there before loading, since a combo box cannot select index 1 while it
    // is empty.
    combo->addItems({"a", "b", "c"});
    spin->setRange(0, 100);
    check->setFlagAndDefault("IsA", true); // absent: its default
    combo->setFlagAndDefault("ModeB", 2);  // stored 1
    line->setFlagAndDefault("NameC", "x"); // stored
    spin->setFlagAndDefault("CountD", 7);  // absent
    unbound->setText("untouched");
    {
        // The block ends cfg before the file is opened again, so the checks after it read through
        // a new BaseConfig and not the one that saved.
        BaseConfig cfg(path);
        loadBoundWidgets(&form, cfg, "Default");
        QCOMPARE(check->isChecked(), true);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(line->text(), QStringLiteral("stored"));
        QCOMPARE(spin->value(), 7);
        QCOMPARE(unbound->text(), QStringLiteral("untouched"));
        // Differs from both the default 7 and the absent key, so finding 42 afterwards shows that
        // saving took the widget's current value.
        spin->setValue(42);
        saveBoundWidgets(&form, cfg, "Default");
    }
    BaseConfig again(path);
    // The fallbacks false and -1 differ from the expected values, so a key that was not written
    // would fail the check.
    QCOMPARE(again.getBool("Default", "IsA", false), true); // the shown default is written
    QCOMPARE(again.getInt("Default", "ModeB", -1), 1);
    QCOMPARE(again.getString("Default", "NameC"), QStringLiteral("stored"));
    QCOMPARE(again.getInt("Default", "CountD", -1), 42);
    QCOMPARE(again.childKeys("Default").size(), 4); // nothing for the unbound widget
}

// Any number but 0 counts as on, the words true and False are understood, and text that is
// neither, such as yes, counts as off.
void TstAppWidgets::boundSwitchTexts_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("False") << QByteArray("False") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("not a number") << QByteArray("yes") << false;
}

// Switches written by other programs and scales read back as the function
// settings dialog shows them.
void TstAppWidgets::boundSwitchTexts() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, checked);
    ProgramDirFixture dir;
    QVERIFY(!dir.write("fun.cfg", "[Default]\r\nIsA=" + stored + "\r\n").isEmpty());
    QWidget form;
    auto *check = new YxCheckBox(&form);
    // The default is the opposite of the expected state, so a row passes only if the stored text
    // decides. For yes the default is on, yet the box must end up off.
    check->setFlagAndDefault("IsA", !checked);
    BaseConfig cfg(dir.file("fun.cfg"));
    loadBoundWidgets(&form, cfg, "Default");
    QCOMPARE(check->isChecked(), checked);
}

// Tries to open an editor by call, by key and by double click on the read-only column, then
// repeats the call on an ordinary column to show that the view itself can edit.
void TstAppWidgets::readOnlyColumnHasNoEditor() {
    QStandardItemModel model(2, 2);
    model.setItem(0, 1, new QStandardItem("file.PLU"));
    QTableView view;
    ReadOnlyDelegate readOnly;
    view.setItemDelegateForColumn(1, &readOnly);
    view.setModel(&model);
    // With these triggers on, the key press and double click below would open an editor if the
    // delegate allowed one.
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::EditKeyPressed);
    view.show();
    // The window has to be shown and laid out first, or visualRect would not give a usable place
    // for the double click.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex cell = model.index(0, 1);
    view.setCurrentIndex(cell);
    view.edit(cell);
    QTest::keyClick(view.viewport(), Qt::Key_X);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
    // Looks for visible line edits anywhere below the view, because an editor is created as a
    // child of the viewport and not of the view itself.
    for (const QLineEdit *e : view.findChildren<QLineEdit *>())
        QVERIFY(!e->isVisible());
    QCOMPARE(model.data(cell).toString(), QStringLiteral("file.PLU"));

    // A plain column of the same view does edit.
    const QModelIndex plain = model.index(0, 0);
    // This cell has no item, but QStandardItemModel reports such cells as editable, so only the
    // delegate makes the difference between the columns.
    view.edit(plain);
    bool shown = false;
    for (const QLineEdit *e : view.findChildren<QLineEdit *>())
        shown = shown || e->isVisible();
    QVERIFY(shown);
}

// A press flips the value only if the item is drag-enabled and the point lies in the cell; in the
// last two rows one of these is missing and the value stays false.
void TstAppWidgets::checkBoxCell_data() {
    QTest::addColumn<bool>("dragEnabled");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("afterPress");
    QTest::newRow("press flips on") << true << true << false << true;
    QTest::newRow("press flips off") << true << true << true << false;
    QTest::newRow("not drag-enabled") << false << true << false << false;
    QTest::newRow("press outside the cell") << true << false << false << false;
}

void TstAppWidgets::checkBoxCell() {
    QFETCH(bool, dragEnabled);
    QFETCH(bool, inside);
    QFETCH(bool, before);
    QFETCH(bool, afterPress);

    QStandardItemModel model(1, 1);
    auto *item = new QStandardItem;
    item->setData(before, Qt::UserRole);
    // The drag flag serves as the switch that makes the box clickable. Qt::ItemIsUserCheckable is
    // not set, so the delegate does not depend on it.
    item->setFlags(dragEnabled ? (Qt::ItemIsEnabled | Qt::ItemIsDragEnabled) : Qt::ItemIsEnabled);
    model.setItem(0, 0, item);
    YxCheckBoxDeletate delegate;
    QStyleOptionViewItem option;
    // The cell spans x from 0 to 39, so the point (10, 10) is inside and (60, 10) lies to the
    // right of it.
    option.rect = QRect(0, 0, 40, 20);
    const QPoint at = inside ? QPoint(10, 10) : QPoint(60, 10);

    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    delegate.editorEvent(&press, &model, option, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).toBool(), afterPress);
    // The release does not flip it back.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A delegate reacting to both events would flip twice and end at the starting value, so the
    // state is checked again after the release.
    delegate.editorEvent(&release, &model, option, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).toBool(), afterPress);

    // Painting reads the role and does not change it.
    QPixmap pix(40, 20);
    QPainter painter(&pix);
    // Only the role is compared, not the pixels. The painter is declared after the pixmap and so
    // ends before the pixmap is destroyed.
    delegate.paint(&painter, option, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).toBool(), afterPress);
}

// The limit counts bytes in the local codec, not characters. The Han character takes two bytes in
// GBK, so 17 of them need 34 and 16 are kept. With a leading a, 16 would need 33, so 15 stay and
// the text ends at 31 bytes, never with half a character.
void TstAppWidgets::byteLimit_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    const QString han = QString::fromUtf8("价");
    QTest::newRow("33rd ASCII character")
        << QByteArray("windows-1252") << 32 << QString(33, 'a') << QString(32, 'a');
    QTest::newRow("exactly 32") << QByteArray("windows-1252") << 32 << QString(32, 'b') << QString(32, 'b');
    QTest::newRow("double-byte stops at 32 bytes")
        << QByteArray("GBK") << 32 << han.repeated(17) << han.repeated(16);
    QTest::newRow("half a character dropped")
        << QByteArray("GBK") << 32 << QString("a") + han.repeated(16) << QString("a") + han.repeated(15);
    QTest::newRow("store name 200") << QByteArray("GBK") << 200 << han.repeated(150) << han.repeated(100);
}

void TstAppWidgets::byteLimit() {
    QFETCH(QByteArray, codec);
    QFETCH(int, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    // The codec is set for the whole process and has to be in place before typing, as it decides
    // how many bytes each character costs.
    QVERIFY(setLocalCodecName(codec));
    QStandardItemModel model(1, 1);
    YxLineEditDeletate delegate(limit, nullptr);
    QWidget parent;
    QStyleOptionViewItem option;
    auto *editor = qobject_cast<QLineEdit *>(delegate.createEditor(&parent, option, model.index(0, 0)));
    QVERIFY(editor);
    // The character limit is set to the same number, but it is not enough alone: 17 Han characters
    // are well below 32 and must still be cut.
    QCOMPARE(editor->maxLength(), limit);
    parent.show();
    editor->setFocus();
    // Typed as a user would, one character at a time.
    for (const QChar ch : typed) {
        // The key code is 0 and the character travels as the event's text, which the line edit
        // inserts; this works for Han characters, which have no key of their own.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(editor, &key);
    }
    QCOMPARE(editor->text(), kept);
    QVERIFY(toLocal8(editor->text()).size() <= limit);
    // Comes last because toLocal8 above must still measure with the codec under test, and later
    // tests expect the usual one.
    resetLocalCodec();
}

// Each kind has values inside and outside its rule: whole numbers from 0 to 99, decimals from 0 to
// 10 with two places, and one to six digits. 1.255 fails by its places, 12.5 by its size.
void TstAppWidgets::validators_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("tax 0") << "int"
                           << "0" << true;
    QTest::newRow("tax 99") << "int"
                            << "99" << true;
    QTest::newRow("tax 100") << "int"
                             << "100" << false;
    QTest::newRow("tax letters") << "int"
                                 << "ab" << false;
    QTest::newRow("decimal 1.25") << "double"
                                  << "1.25" << true;
    QTest::newRow("decimal 3 places") << "double"
                                      << "1.255" << false;
    QTest::newRow("decimal too big") << "double"
                                     << "12.5" << false;
    QTest::newRow("pattern digits") << "regexp"
                                    << "123" << true;
    QTest::newRow("pattern letter") << "regexp"
                                    << "12a" << false;
}

void TstAppWidgets::validators() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    std::unique_ptr<YxLineEditDeletate> delegate;
    // The argument types choose the constructor, so the bounds 0.0 and 10.0 must stay written as
    // doubles; as whole numbers they would no longer match the decimal form exactly.
    if (kind == "int")
        delegate.reset(new YxLineEditDeletate(0, 99, true, nullptr));
    else if (kind == "double")
        delegate.reset(new YxLineEditDeletate(0.0, 10.0, 2, true));
    else
        delegate.reset(new YxLineEditDeletate(QStringLiteral("[0-9]{1,6}"), true, nullptr));
    QStandardItemModel model(1, 1);
    QWidget parent;
    auto *editor =
        qobject_cast<QLineEdit *>(delegate->createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    QVERIFY(editor && editor->validator());
    // 32767 is QLineEdit's own default, so these constructors leave the length alone and restrict
    // the text through the validator only.
    QCOMPARE(editor->maxLength(), 32767); // no byte limit
    // validate takes text and position by reference and may change them, so it gets a copy and not
    // the fetched value.
    QString t = text;
    int pos = 0;
    // Only Acceptable counts as a pass. Intermediate, which a validator returns for text that
    // could still become valid, is treated like Invalid here.
    QCOMPARE(editor->validator()->validate(t, pos) == QValidator::Acceptable, acceptable);
}

// The limit is built into UserDelegate, which takes no arguments: of 25 typed letters the first 20
// stay. It works without a validator.
void TstAppWidgets::userDelegateLimit() {
    QStandardItemModel model(1, 1);
    UserDelegate delegate;
    QWidget parent;
    auto *editor =
        qobject_cast<QLineEdit *>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    QVERIFY(editor);
    parent.show();
    QTest::keyClicks(editor, QString(25, 'n'));
    QCOMPARE(editor->text(), QString(20, 'n'));
    QVERIFY(!editor->validator());
}

// Follows the calls a view makes for one edit: create the editor, fill it from the model, write
// the text back, and place it over the cell.
void TstAppWidgets::editorMovesEditRole() {
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("old"));
    YxLineEditDeletate delegate(32, nullptr);
    QWidget parent;
    QStyleOptionViewItem option;
    // The rectangle starts away from the origin, so an editor left at its initial position could
    // not match it.
    option.rect = QRect(3, 4, 50, 20);
    auto *editor = qobject_cast<QLineEdit *>(delegate.createEditor(&parent, option, model.index(0, 0)));
    delegate.setEditorData(editor, model.index(0, 0));
    QCOMPARE(editor->text(), QStringLiteral("old"));
    editor->setText("new");
    delegate.setModelData(editor, &model, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("new"));
    delegate.updateEditorGeometry(editor, option, model.index(0, 0));
    QCOMPARE(editor->geometry(), option.rect);
}

// The match is a substring test that respects case: A1 finds XA1 and A12 but not a1. The address
// row filters on column 2 while the result is still read from column 1, so A1 and a1 show which
// rows passed.
void TstAppWidgets::proxyFilter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible"); // column 1 of the rows shown

    QTest::newRow("contains, with case") << 1 << "A1" << QStringList{"A1", "XA1", "A12"};
    QTest::newRow("empty keeps all") << 1 << "" << QStringList{"A1", "B", "XA1", "a1", "A12"};
    QTest::newRow("other column") << 2 << "192.0.2" << QStringList{"A1", "a1"};
    QTest::newRow("nothing") << 1 << "zz" << QStringList{};
}

void TstAppWidgets::proxyFilter() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, visible);

    YxStandardItemModel model;
    model.setHorizontalHeaderLabels({"No", "Name", "Address"});
    const QList<QStringList> rows{{"1", "A1", "192.0.2.1"},
                                  {"2", "B", "10.0.0.2"},
                                  {"3", "XA1", "10.0.0.3"},
                                  {"4", "a1", "192.0.2.4"},
                                  {"5", "A12", "COM3/9600"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &cell : r)
            items << new QStandardItem(cell);
        model.appendRow(items);
    }
    MySortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QCOMPARE(proxy.rowCount(), 5);
    // setFilter only stores the column and text; rows change when applyFilter runs. The B stored
    // here is replaced by the next call and never takes effect, otherwise one row would be left.
    proxy.setFilter(1, "B");
    QCOMPARE(proxy.rowCount(), 5); // stored, not yet applied
    proxy.setFilter(column, text);
    proxy.applyFilter();

    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown << proxy.index(r, 1).data().toString();
    QCOMPARE(shown, visible);
    // The vertical header numbers the visible rows without gaps.
    for (int r = 0; r < proxy.rowCount(); ++r)
        QCOMPARE(proxy.headerData(r, Qt::Vertical).toString(), QString::number(r + 1));
    // Row numbers are made by the proxy, so the source's fourth row becomes 2 under the address
    // filter, while column titles still come from the source model.
    QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
}

// The rows give patterns only and no expected names; the expected list comes from a second
// file-system model in the test, so a new pattern set needs nothing but its row.
void TstAppWidgets::fileNameFilter_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("all of the file pane") << QStringList{"*.txp", "*.scr", "*.", "*.PLU", "*.TXT", "*.HotKey",
                                                         "*.key", "*.rml"};
    QTest::newRow("PLU files") << QStringList{"*.txp", "*.PLU"};
    QTest::newRow("update files") << QStringList{"*.txp", "*.PLU", "*.TXT", "*.csv", "*.xls", "*.xlsx"};
    QTest::newRow("labels") << QStringList{"*.scr", "*.rml"};
    QTest::newRow("no pattern") << QStringList{};
}

// The pane's filter shows what the file-system model's own name filters
// show (their meaning of case, dots and wildcards), folders kept.
void TstAppWidgets::fileNameFilter() {
    QFETCH(QStringList, patterns);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The 16 names mix letter case, missing extensions and a trailing dot. f.scr.bak and n.mytxp
    // contain a wanted extension or its letters without ending in it, so a loose substring match
    // would show.
    for (const char *name : {"a.txp", "B.TXP", "c.plu", "d.PLU", "noext", "dot.", "e.scr", "f.scr.bak", "g.rml",
                             "h.HOTKEY", "i.key", "j.xlsx", "k.xls", "l.csv", "m.txt", "n.mytxp"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name fits *.txp. Both models list files only, so it must not appear, and the
    // row count awaited below stays 16.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.txp")));

    // Sorts the names because the two models need not list them in the same order.
    auto shownNames = [&](QAbstractItemModel &model, const QModelIndex &root) {
        QStringList names;
        for (int r = 0; r < model.rowCount(root); ++r)
            names << model.index(r, 0, root).data().toString();
        names.sort();
        return names;
    };
    QFileSystemModel oracle;
    oracle.setFilter(QDir::Files);
    // Without this the model would keep the names that do not match and only grey them out, and
    // the lists could not be compared.
    oracle.setNameFilterDisables(false);
    oracle.setNameFilters(patterns);
    // The spy has to exist before setRootPath, which starts the loading in the background; a
    // signal sent earlier would be missed.
    QSignalSpy oracleLoaded(&oracle, &QFileSystemModel::directoryLoaded);
    oracle.setRootPath(dir.path());

    QFileSystemModel files;
    // Gets no name filters of its own, so whatever is hidden in the pane was hidden by
    // FileNameFilterModel.
    files.setFilter(QDir::Files);
    FileNameFilterModel pane;
    pane.setNameFilters(patterns);
    pane.setSourceModel(&files);
    QSignalSpy filesLoaded(&files, &QFileSystemModel::directoryLoaded);
    files.setRootPath(dir.path());
    QTRY_VERIFY(!oracleLoaded.isEmpty() && !filesLoaded.isEmpty());
    // Waits until the source holds every file, because comparing a half-filled pane would give a
    // result that depends on timing.
    QTRY_COMPARE(files.rowCount(files.index(dir.path())), 16);
    const QModelIndex paneRoot = pane.mapFromSource(files.index(dir.path()));
    // The root is valid only if the proxy lets the folders above the files through, although their
    // names fit no pattern; otherwise the pane would have nothing to show.
    QVERIFY(paneRoot.isValid());
    const QStringList shown = shownNames(pane, paneRoot);
    QCOMPARE(shown, shownNames(oracle, oracle.index(dir.path())));
    // Two empty lists would also be equal, so this rules out a comparison that passes because
    // nothing was listed.
    QVERIFY(!shown.isEmpty());
    QVERIFY(!shown.contains(QStringLiteral("n.mytxp")) || patterns.isEmpty());
    QCOMPARE(pane.nameFilters(), patterns);
}

// The last labels have one, three and five digits, so the width cannot be right by a fixed size.
void TstAppWidgets::rowNumberHeaderFitsTheWidestLabel_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("9 rows") << 9;
    QTest::newRow("500 rows") << 500;
    QTest::newRow("10000 rows") << 10000;
}

// Measured from its first and last labels, the header is as wide as the
// plain header that measures them all.
void TstAppWidgets::rowNumberHeaderFitsTheWidestLabel() {
    QFETCH(int, rows);
    QStandardItemModel model(rows, 2);
    QTableView plain, numbered;
    // Only this view gets the header under test; both share one model, so any difference in width
    // comes from the header.
    numbered.setVerticalHeader(new RowNumberHeader(&numbered));
    plain.setModel(&model);
    numbered.setModel(&model);
    QCOMPARE(numbered.verticalHeader()->sizeHint().width(), plain.verticalHeader()->sizeHint().width());
    // Hidden rows at the end do not count.
    numbered.setRowHidden(rows - 1, true);
    plain.setRowHidden(rows - 1, true);
    // Both views hide their last row. With 10000 rows the widest label left is 9999, one digit
    // shorter, so a header that still measured the hidden row would come out too wide.
    QCOMPARE(numbered.verticalHeader()->sizeHint().width(), plain.verticalHeader()->sizeHint().width());
}

// Starts a full QApplication, which the widgets here need, so the test must have a window platform
// to run on.
QTEST_MAIN(TstAppWidgets)
#include "tst_app_widgets.moc"
