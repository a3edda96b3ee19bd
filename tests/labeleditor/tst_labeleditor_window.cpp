// The editor's main window: construction from settings, the form, the
// wiring, teardown, the About box.
#include "fixture_editor.h"

#include "labeleditor/editoraboutdialog.h"
#include "labeleditor/editorconfig.h"
#include "labeleditor/editorstartup.h"
#include "labeldoc/labelparts.h"
#include "app/localconfig.h"
#include "screenshot.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QTranslator>
#include <QUndoCommand>
#include <QUndoStack>
#include <QtTest>

using namespace labeleditor;

namespace {

// A tool bar entry shown as a widget of its own (a list, a button, a label).
bool shownAsWidget(MainWindow *w, QAction *a) {
    // A bar makes a QToolButton for a plain action, while an action that wraps a widget hands back
    // that widget. A null result means the action is not on this bar, so the search goes on to the
    // next bar. One bar showing it as something else is enough for true.
    for (QToolBar *bar : w->findChildren<QToolBar *>())
        if (QWidget *shown = bar->widgetForAction(a))
            if (!shown->inherits("QToolButton"))
                return true;
    return false;
}

// The entry that opens a submenu is told apart by the name of its menu, so the menu bar yields
// "menu", "menuComponent" and so on. Order is kept as the widget holds it, which the order tests
// depend on.
QStringList actionNames(const QList<QAction *> &actions) {
    QStringList names;
    for (QAction *a : actions)
        names << (a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

// The objects of the window that show a picture: actions, buttons, list
// entries (by list and entry), the window itself.
QStringList withPictures(MainWindow *w) {
    // Asks for a rendered 16x16 pixmap instead of icon.isNull(): an icon made from a file name is
    // not null even when the file cannot be read, and would pass as a picture.
    const auto shows = [](const QIcon &icon) { return !icon.pixmap(QSize(16, 16)).isNull(); };
    QStringList names;
    // findChildren goes through the whole object tree, so actions owned by menus and tool bars are
    // seen too, not just those of the window itself.
    for (QAction *a : w->findChildren<QAction *>())
        if (shows(a->icon()))
            names << a->objectName();
    // The unnamed buttons left out include those a tool bar makes for its actions; their pictures
    // are already counted through the action.
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (!b->objectName().isEmpty() && shows(b->icon()))
            names << b->objectName();
    // List entries have no object name, so one is recorded as list name, slash, entry text.
    for (QComboBox *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            if (shows(c->itemIcon(i)))
                names << c->objectName() + QLatin1Char('/') + c->itemText(i);
    if (shows(w->windowIcon()))
        names << QStringLiteral("window");
    // Sorting makes two results comparable with a plain list comparison, whatever order the
    // objects were found in.
    names.sort();
    return names;
}

} // namespace

// QtTest calls the private slots in the order declared here, and a slot with a _data partner once
// per row. The slots share no members: each makes its own fixture or its own plain host window.
// What belongs to the whole process, such as the application font, an installed translator or the
// working directory, has to be put back before the next slot runs.
class TstLabelEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void freshInstallation();
    void featureSwitches_data();
    void featureSwitches();
    void captionSetting();
    void fontValueSetting_data();
    void fontValueSetting();
    void formAlone();
    void formActionPlaces_data();
    void formActionPlaces();
    void menuAndToolBarOrder();
    void componentDisplayNames();
    void toolGroupIsExclusive();
    void unconnectedComponentActionsDoNothing();
    void everyMenuAndToolActionDoesSomething();
    void teardownReleasesProgramWideObjects();
    void aboutDialog();
    void picturesFromProgramFolder();
    void screenshot();
    void chineseWindow();
};

// No setting is written before build(), so the values checked here are the defaults the window
// falls back on.
void TstLabelEditorWindow::freshInstallation() {
    EditorFixture f;
    MainWindow *w = f.build();
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor"));
    QCOMPARE(w->size(), QSize(1188, 720));
    for (const char *name : {"actionSaveToBin", "actionPluName2", "actionUNIT", "actionfacture_Date"})
        QVERIFY2(!editorAction(w, name)->isVisible(), name);
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
    // merely because the window has not been shown yet.
    QVERIFY(w->form()->fontStyleLabel->isHidden());
    QVERIFY(w->form()->fontStyleList->isHidden());
    QCOMPARE(w->labelWidthMm(), 56);
    QCOMPARE(w->labelHeightMm(), 40);
    // The label structure counts 8 units to the millimetre: 56 mm x 8 = 448 wide and 40 mm x 8 =
    // 320 high.
    QCOMPARE(int(g_CurLabel.Width), 448);
    QCOMPARE(int(g_CurLabel.Height), 320);
    // A window without a file holds an empty string, not a null one; isEmpty() alone would accept
    // both.
    QVERIFY(w->fileName().isEmpty() && !w->fileName().isNull());
    QVERIFY(!w->isModified());
    QCOMPARE(g_MainWindow, w);
    QVERIFY(g_LocalConfig);
    QCOMPARE(g_LocalConfig->filePath(), f.file(QStringLiteral("localdata.dat")));
    // The view toggles start on, the paint ones off; the mode buttons are hidden.
    QVERIFY(w->form()->actionComponent_panel->isChecked());
    QVERIFY(w->form()->actionComponent_property->isChecked());
    QVERIFY(!w->form()->actionPaint_tool->isEnabled());
    QVERIFY(!w->form()->actionPaint_property->isEnabled());
    QVERIFY(w->form()->BackgroundBtn->isHidden());
    QVERIFY(w->form()->ComponentBtn->isHidden());
    QCOMPARE(w->form()->tabWidget->iconSize(), QSize(0, 0));
    // Start-up wrote the language default; the window read no label.
    QCOMPARE(f.value(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language")).toString(),
             QStringLiteral("en_US"));
    QVERIFY(f.prompt.messages.isEmpty());
}

// A row names the settings file, the key in it and the object the switch shows or hides. The first
// four objects are actions, fontStyleList is a widget, and featureSwitches() copes with both.
void TstLabelEditorWindow::featureSwitches_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("object");
    QTest::newRow("IsShowLablebin") << "vctdata.dat" << "Function/IsShowLablebin" << "actionSaveToBin";
    QTest::newRow("isUseLabelPluName2") << "vctdata.dat" << "Function/isUseLabelPluName2" << "actionPluName2";
    QTest::newRow("IsShowSyncPrnUnitPrice") << "vctdata.dat" << "Function/IsShowSyncPrnUnitPrice" << "actionUNIT";
    QTest::newRow("IsShowVAT") << "SYSTEM.CFG" << "Function/IsShowVAT" << "actionfacture_Date";
    QTest::newRow("IsMakeFont") << "SYSTEM.CFG" << "Function/IsMakeFont" << "fontStyleList";
}

void TstLabelEditorWindow::featureSwitches() {
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, object);
    // Both values are written out, each into a fixture of its own, so that "0" is tested as a
    // stored value and not just as a missing key.
    for (bool on : {false, true}) {
        EditorFixture f;
        // The setting has to be in the file before build(), since the window takes it up while it
        // is constructed.
        f.setValue(file, key, on ? QStringLiteral("1") : QStringLiteral("0"));
        MainWindow *w = f.build();
        const QByteArray name = object.toLatin1();
        bool visible = false;
        // An action carries its own visible flag, which can be asked before the window is shown.
        // When no action has the name, the object is looked up as a widget and isHidden() is used
        // instead.
        if (QAction *a = editorAction(w, name.constData()))
            visible = a->isVisible();
        else
            visible = !editorWidget<QWidget>(w, name.constData())->isHidden();
        QCOMPARE(visible, on);
        if (object == QLatin1String("actionUNIT"))
            QVERIFY(!editorAction(w, "actionUNIT")->isEnabled()); // shown, still disabled
        // The caption label beside the font style list has to follow the same switch, or it would
        // stand there without its list.
        if (object == QLatin1String("fontStyleList"))
            QCOMPARE(w->form()->fontStyleLabel->isHidden(), !on);
    }
}

void TstLabelEditorWindow::captionSetting() {
    EditorFixture f;
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Label/LabelCaption"), QStringLiteral("Shop labels"));
    MainWindow *w = f.build();
    QCOMPARE(w->windowTitle(), QStringLiteral("Shop labels"));
    // It heads the title of every label shown.
    QVERIFY(writeSampleScr(f.file("a.scr"), 40, 30, 7));
    QVERIFY(w->loadLabelFile(f.file("a.scr")));
    // Caption and file path are joined by one space; before a label was loaded the caption stood
    // alone.
    QCOMPARE(w->windowTitle(), QStringLiteral("Shop labels ") + f.file("a.scr"));
}

// The first row is a font description of ten comma-separated fields with the point size, 13, in
// second place. The second row has twenty fields and must be turned down as a whole.
void TstLabelEditorWindow::fontValueSetting_data() {
    QTest::addColumn<QString>("fontValue");
    QTest::addColumn<bool>("applied");
    QTest::newRow("font description") << "DejaVu Sans,13,-1,5,50,0,0,0,0,0" << true;
    QTest::newRow("too many fields") << "a,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19" << false;
}

void TstLabelEditorWindow::fontValueSetting() {
    QFETCH(QString, fontValue);
    QFETCH(bool, applied);
    // The application font is shared by the whole process. It is kept here so that it can be put
    // back for the later tests.
    const QFont before = QApplication::font();
    {
        EditorFixture f;
        f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("FontSet/FontValue"), fontValue);
        f.build();
        // One comparison serves both rows: size 13 is expected exactly when the setting is
        // applied. This needs a default font of another size than 13, or the rejected row would
        // look applied.
        QCOMPARE(QApplication::font().pointSize() == 13, applied);
        if (!applied)
            QCOMPARE(QApplication::font(), before);
    }
    // Done after the inner block, so the fixture and its window are already gone when the font
    // changes back.
    QApplication::setFont(before);
}

void TstLabelEditorWindow::formAlone() {
    // The form on a plain window: what setupUi leaves before the editor
    // changes anything.
    QMainWindow host;
    // Named before setupUi() runs, to show that the form keeps a name its host already has.
    host.setObjectName(QStringLiteral("KeepMe"));
    ::Ui::MainWindow form;
    form.setupUi(&host);
    QCOMPARE(host.objectName(), QStringLiteral("KeepMe"));
    QCOMPARE(host.size(), QSize(1188, 720));
    // Direct children only: the actions that menus and tool bars make for themselves belong to
    // those widgets and would swell the count. An action added to the form changes this number.
    QCOMPARE(host.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(), 88);
    QCOMPARE(form.tabWidget->currentIndex(), 1);
    QCOMPARE(form.tabWidget->tabText(1), QStringLiteral("Component"));
    QCOMPARE(form.tabWidget->maximumHeight(), 31);
    QCOMPARE(form.Background->maximumSize(), QSize(0, 0));
    // Each list is paired with the text it shows before anything is chosen, so a reordered list
    // fails here by its first entry.
    const QList<QPair<QComboBox *, QString>> firsts = {
        {form.PrintDirectList, QStringLiteral("Not Set")}, {form.BarcodeSizeList, QStringLiteral("1.00Height")},
        {form.DirctionList, QStringLiteral("0")},          {form.BarcodeFormatList, QStringLiteral("Ean-13")},
        {form.RowPropList, QStringLiteral("1 Line")},      {form.fontStyleList, QStringLiteral("Normal")},
    };
    for (const auto &c : firsts)
        QCOMPARE(c.first->currentText(), c.second);
    QCOMPARE(form.RowPropList->count(), 18);
    // Entry i reads i + 1: index 0 is "1 Line" and index 17, the last of 18, is "18 Line".
    QCOMPARE(form.RowPropList->itemText(17), QStringLiteral("18 Line"));
    QCOMPARE(form.PropertyNameList->count(), 0);
    QCOMPARE(form.fontsListWidget->count(), 0);
    QCOMPARE(form.frame->minimumWidth(), 400);
    QCOMPARE(form.frame->maximumWidth(), 400);
    QCOMPARE(form.scrollArea->minimumWidth(), 600);
    QCOMPARE(form.graphicsView->geometry(), QRect(0, 0, 481, 381));
    QCOMPARE(form.graphicsView->parentWidget(), form.scrollAreaWidgetContents);
    // The cast proves that the form creates the editor's own view class and not a plain
    // QGraphicsView.
    QVERIFY(qobject_cast<YxLabelGraphicsView *>(form.graphicsView));
    QVERIFY(form.LeftPosLabel->font().bold());
    QVERIFY(form.QRCodeConfigBtn->font().bold());
    QCOMPARE(form.LeftPosEdit->minimumHeight(), 25);
    QCOMPARE(form.menuBar->geometry().width(), 1188);
    // Disabled and hidden component actions, all others enabled.
    const QStringList hidden = {"actionPL", "actionCCFS", "actionWJY", "actionUNIT", "actionSYFS"};
    // Visible and enabled are compared separately, so an action that is merely hidden or merely
    // disabled fails. This is the state of the bare form: the editor hides more at start-up, such
    // as actionfacture_Date, and can show actionUNIT by a switch.
    for (QAction *a : host.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool off = hidden.contains(a->objectName());
        QCOMPARE(a->isVisible(), !off);
        QCOMPARE(a->isEnabled(), !off);
    }
    // Some texts a user sees.
    QCOMPARE(form.actionNet_wight->text(), QStringLiteral("Net-wight"));
    QCOMPARE(form.actionInfortep->text(), QStringLiteral("Nutrition information"));
    QCOMPARE(form.actionSave_as->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(form.actionBackground_color->toolTip(), QStringLiteral("Fill"));
    QCOMPARE(form.actionAbout->text(), QStringLiteral("About..."));
}

// Having a place and having properties are independent: an action that stands in no menu and on no
// bar can still be checkable and carry an icon, as the Traceability row shows.
void TstLabelEditorWindow::formActionPlaces_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("inMenu");
    QTest::addColumn<bool>("inToolBar");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("Barcode: both") << "actionBarcode" << true << true << true << true;
    QTest::newRow("Ice percentage: neither") << "actionIce_percentage" << false << false << false << false;
    QTest::newRow("Net-wight: menu only") << "actionNet_wight" << true << false << false << false;
    QTest::newRow("Traceability: neither") << "actionTraceability_Code" << false << false << true << true;
    QTest::newRow("Sale number: neither") << "actionSale_number" << false << false << true << true;
    QTest::newRow("Tare: tool bar only") << "actionTare" << false << true << true << true;
    QTest::newRow("Reserve6: tool bar only") << "actionReserve6" << false << true << true << true;
    QTest::newRow("Refresh: nowhere") << "actionRefresh" << false << false << false << false;
    QTest::newRow("Font: nowhere, icon kept") << "actionFont" << false << false << false << true;
    QTest::newRow("Standard label: nowhere") << "actionStandard_label" << false << false << false << false;
}

void TstLabelEditorWindow::formActionPlaces() {
    QFETCH(QString, action);
    QFETCH(bool, inMenu);
    QFETCH(bool, inToolBar);
    QFETCH(bool, checkable);
    QFETCH(bool, hasIcon);
    QMainWindow host;
    ::Ui::MainWindow form;
    form.setupUi(&host);
    QAction *a = host.findChild<QAction *>(action);
    QVERIFY(a);
    QCOMPARE(actionNames(form.menuComponent->actions()).contains(action), inMenu);
    QCOMPARE(actionNames(form.ComponentToolBar->actions()).contains(action), inToolBar);
    QCOMPARE(a->isCheckable(), checkable);
    // This just tells whether the form gives the action an icon. Whether its picture can be loaded
    // is checked by picturesFromProgramFolder().
    QCOMPARE(!a->icon().isNull(), hasIcon);
    // The two checks above look at the Component menu and its tool bar alone. Counting the places
    // in menus and tool bars of the window catches an action that also turns up elsewhere: Barcode
    // must give 1 + 1 = 2, Tare 0 + 1 = 1 and Refresh 0.
    int places = 0;
    for (QWidget *w : a->associatedWidgets())
        if (qobject_cast<QMenu *>(w) || qobject_cast<QToolBar *>(w))
            ++places;
    QCOMPARE(places, int(inMenu) + int(inToolBar));
}

// Works on the bare form, so it fixes the order the form lays down, before settings hide or show
// entries.
void TstLabelEditorWindow::menuAndToolBarOrder() {
    QMainWindow host;
    ::Ui::MainWindow form;
    form.setupUi(&host);
    QCOMPARE(actionNames(form.menuBar->actions()),
             QStringList({"menu", "menuComponent", "menuEdit", "menuView", "menuCommunicate", "menuHelp"}));
    QCOMPARE(form.menu->title(), QStringLiteral("File"));
    QCOMPARE(actionNames(form.menu->actions()), QStringList({"actionNew", "actionOpen", "actionSave",
                                                             "actionSave_as", "actionResize", "actionExit"}));
    QCOMPARE(actionNames(form.menuComponent->actions()).size(), 21);
    // The menu shows "Valid Time" before "Package Time", the tool bar the other way.
    const QStringList menu = actionNames(form.menuComponent->actions());
    QVERIFY(menu.indexOf("actionValid_Time") < menu.indexOf("actionPackage_Time"));
    const QStringList bar = actionNames(form.ComponentToolBar->actions());
    // The bar holds 43 entries against 21 in the menu, so neither can be derived from the other
    // and both orders are checked.
    QCOMPARE(bar.size(), 43);
    QVERIFY(bar.indexOf("actionPackage_Time") < bar.indexOf("actionValid_Time"));
    QCOMPARE(actionNames(form.mainToolBar->actions()),
             QStringList({"actionNew", "actionOpen", "actionSave", "actionDownload_label", "actionUpload_label",
                          "actionSaveToBin"}));
    QCOMPARE(actionNames(form.toolBar_2->actions()).size(), 13);
    QCOMPARE(form.ComponentToolBar->windowTitle(), QStringLiteral("toolBar_3"));
    QVERIFY(!form.ComponentToolBar->acceptDrops());
    // A tool bar break before a bar means that it starts a new row. A bar without one continues
    // the row of the bar before it.
    QVERIFY(host.toolBarBreak(form.toolBar));
    // The drawing tools share the row of the drawing settings, so that the
    // Background page fits a 768-line screen.
    QVERIFY(!host.toolBarBreak(form.toolBar_2));
    QVERIFY(host.toolBarBreak(form.ComponentToolBar));
    QVERIFY(!host.toolBarBreak(form.mainToolBar));
    // No menu has separators.
    for (QMenu *m : {form.menu, form.menuComponent, form.menuEdit, form.menuView, form.menuCommunicate,
                     form.menuHelp})
        for (QAction *a : m->actions())
            QVERIFY(!a->isSeparator());
}

// Every row of the part table comes up in the window under its name; with
// the Chinese translation installed every named row has a Chinese name and
// shows it; the unnamed rows stay without.
void TstLabelEditorWindow::componentDisplayNames() {
    {
        EditorFixture f;
        MainWindow *w = f.build();
        // First pass, without a translator: the window must show the name from the table
        // unchanged. The block ends this fixture before the second one is set up.
        for (int part = 0; part < PartCount; ++part)
            QCOMPARE(w->partName(part), QString::fromLatin1(labelPart(part).name));
    }
    EditorFixture f;
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language"), QStringLiteral("zh_CN"));
    // Returns the language to use, read after the setting above was written. Both this and the
    // translator have to come before build(), because the window takes its texts while it is
    // constructed.
    const QString language = createEditorSettings();
    QTranslator translator;
    QVERIFY(installEditorTranslator(translator, language, QCoreApplication::instance()));
    MainWindow *w = f.build();
    // Failing rows are gathered instead of stopping at the first, so one run reports them together
    // with number, table name and shown name.
    QStringList wrong;
    for (int part = 0; part < PartCount; ++part) {
        const char *name = labelPart(part).name;
        const QString chinese = translator.translate("QObject", name);
        // A row is wrong if it has a name but no translation, or if the window shows something
        // else than the translation. For a row with an empty name the window must give an empty
        // name; without that case apart, the lookup of an empty text would decide.
        if ((*name && chinese.isEmpty()) || w->partName(part) != (*name ? chinese : QString()))
            wrong << QStringLiteral("%1 %2: %3").arg(part).arg(QLatin1String(name), w->partName(part));
    }
    // The window goes before the translator is removed, since removing one sends a language change
    // to the windows still there. The verdict comes last because a failing QVERIFY2 leaves the
    // function at once and would skip this clean-up.
    f.destroy();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TstLabelEditorWindow::toolGroupIsExclusive() {
    EditorFixture f;
    MainWindow *w = f.build();
    QActionGroup *tools = editorAction(w, "actionSelect_Tool")->actionGroup();
    QVERIFY(tools);
    QVERIFY(tools->isExclusive());
    // The 13 drawing tools form the group, with the select tool first and the eraser second.
    // Component actions such as actionBarcode stay outside, so choosing a drawing tool does not
    // uncheck them through the group.
    QCOMPARE(tools->actions().size(), 13);
    QCOMPARE(tools->actions().first()->objectName(), QStringLiteral("actionSelect_Tool"));
    QCOMPARE(tools->actions().at(1)->objectName(), QStringLiteral("actionEraser"));
    editorAction(w, "actionPen")->trigger();
    QVERIFY(editorAction(w, "actionPen")->isChecked());
    // Line is chosen while Pen is still checked; the exclusive group has to uncheck Pen by itself.
    editorAction(w, "actionLine")->trigger();
    QVERIFY(editorAction(w, "actionLine")->isChecked());
    QVERIFY(!editorAction(w, "actionPen")->isChecked());
    QVERIFY(!tools->actions().contains(editorAction(w, "actionBarcode")));
}

void TstLabelEditorWindow::unconnectedComponentActionsDoNothing() {
    EditorFixture f;
    MainWindow *w = f.build();
    // A byte copy of the whole label structure, so a change in whichever field shows up without
    // naming the fields.
    const QByteArray before(reinterpret_cast<const char *>(&g_CurLabel), sizeof g_CurLabel);
    editorAction(w, "actionNet_wight")->trigger();
    editorAction(w, "actionIce_percentage")->trigger();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurLabel), sizeof g_CurLabel), before);
    QVERIFY(!w->isModified());
    QVERIFY(f.prompt.messages.isEmpty());
}

namespace {

// What a user can see of the window and the label, to tell whether an
// action did anything.
struct Seen {
    QByteArray label;
    bool modified = false;
    QString title;
    // Messages and file dialogs recorded by the fixture's prompt in one list, so a question put to
    // the user counts as a reaction.
    QStringList prompts;
    QStringList checked;
    QStringList shownWidgets;
    QStringList shownWindows;
    int shape = -1;
    QString font;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    int undoIndex = -1;
    QImage canvas;

    static Seen of(MainWindow *w, const EditorPrompt &prompt) {
        Seen s;
        s.label = QByteArray(reinterpret_cast<const char *>(&g_CurLabel), sizeof g_CurLabel);
        s.modified = w->isModified();
        s.title = w->windowTitle();
        s.prompts = prompt.messages + prompt.fileDialogs;
        for (QAction *a : w->findChildren<QAction *>())
            if (a->isChecked())
                s.checked << a->objectName();
        // isVisibleTo(w) judges a widget relative to the window, which catches a panel that was
        // switched on or off. Unnamed widgets are left out, as they could not be told apart by
        // name.
        for (QWidget *c : w->findChildren<QWidget *>())
            if (c->isVisibleTo(w) && !c->objectName().isEmpty())
                s.shownWidgets << c->objectName();
        // Catches modeless windows the action opened. They are recorded by class name and sorted,
        // because the order of the top-level widgets is not fixed.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                s.shownWindows << QString::fromLatin1(top->metaObject()->className());
        s.shownWindows.sort();
        s.shape = int(w->labelScene()->currentShape());
        s.font = w->labelScene()->drawingFont().toString();
        s.cursor = w->form()->graphicsView->viewport()->cursor().shape();
        s.undoIndex = w->labelScene()->undoStack->index();
        // The drawn canvas is the widest net: it catches effects that no other field holds, as
        // long as they change what the view paints.
        s.canvas = w->form()->graphicsView->viewport()->grab().toImage();
        return s;
    }
    bool operator==(const Seen &o) const {
        return label == o.label && modified == o.modified && title == o.title && prompts == o.prompts &&
               checked == o.checked && shownWidgets == o.shownWidgets && shownWindows == o.shownWindows &&
               shape == o.shape && font == o.font && cursor == o.cursor && undoIndex == o.undoIndex &&
               canvas == o.canvas;
    }
};

} // namespace

// Every action a user finds in a menu or on a tool bar does something that
// shows: a dialog, a question, a changed label, tool, panel, font or title.
// A renamed or unwired slot shows up here as the action's name.
void TstLabelEditorWindow::everyMenuAndToolActionDoesSomething() {
    QStringList actions;
    {
        EditorFixture f;
        MainWindow *w = f.build();
        // The names are collected from one window, and each is then tried in a fresh one, so that
        // no action is judged in a state an earlier one left behind.
        QList<QAction *> all;
        for (QMenu *m : w->findChildren<QMenu *>())
            all += m->actions();
        for (QToolBar *bar : w->findChildren<QToolBar *>())
            all += bar->actions();
        // Kept are enabled, named commands, once each even when they stand in a menu and on a bar.
        // Submenu entries, separators and lists, buttons or labels placed on a bar are not
        // commands to trigger.
        for (QAction *a : all)
            if (!a->isSeparator() && !a->menu() && a->isEnabled() && !a->objectName().isEmpty() &&
                !actions.contains(a->objectName()) && !shownAsWidget(w, a))
                actions << a->objectName();
    }
    // Guards the collection itself: if menus or bars were no longer found, the loop below would
    // test too little.
    QVERIFY(actions.size() > 60);
    // Entries without a handler: "Net weight" (no component of its own) and
    // the Edit menu's Copy, Cut and Paste.
    const QStringList idle = {"actionNet_wight", "actionCopy", "actionCut", "actionPaste"};
    QStringList silent;
    for (const QString &name : actions) {
        EditorFixture f;
        // The collection above asks whether an action is enabled, not whether it is visible. This
        // switch makes actionfacture_Date visible in the window it is triggered in.
        f.setValue("SYSTEM.CFG", "Function/IsShowVAT", true);
        MainWindow *w = f.build();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Undo and Redo need a step to take back or to do again.
        w->labelScene()->undoStack->push(new QUndoCommand);
        // The pushed step does nothing but move the stack's index up by one, which gives Undo
        // something to take back. For Redo it is taken back first, so that triggering moves the
        // index forward again; Seen::undoIndex shows either move.
        if (name == QLatin1String("actionRedo"))
            w->labelScene()->undoStack->undo();
        // Taken after the undo stack is prepared, or the preparation itself would pass for an
        // effect of the action.
        const Seen before = Seen::of(w, f.prompt);
        bool dialog = false;
        // trigger() does not return while a modal dialog runs its own event loop. The timer fires
        // inside that loop, notes the dialog and closes it. It keeps firing every 20 ms, so a
        // second dialog that follows the first is closed too.
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialog = true;
                modal->close();
            }
        });
        closer.start();
        editorAction(w, qPrintable(name))->trigger();
        // Lets queued work and repaints finish before the second snapshot.
        QCoreApplication::processEvents();
        closer.stop();
        // A dialog counts by itself, since once closed it may leave no trace in the snapshot.
        if (!dialog && Seen::of(w, f.prompt) == before)
            silent << name;
        // Modeless windows are closed here so that they do not stay open into the next round.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible())
                top->close();
    }
    QCOMPARE(silent, idle);
}

void TstLabelEditorWindow::teardownReleasesProgramWideObjects() {
    EditorFixture f;
    f.build();
    // Without this check the null tests after destroy() would also pass if the objects had not
    // been created at all.
    QVERIFY(g_VerContrlConfig && g_LocalConfig && g_MainWindow);
    f.destroy();
    QVERIFY(!g_VerContrlConfig);
    QVERIFY(!g_LocalConfig);
    QVERIFY(!g_MainWindow);
    QVERIFY(!g_SystemSettings);
}

void TstLabelEditorWindow::aboutDialog() {
    EditorFixture f;
    // Name and build number come from SYSTEM.CFG, the version from vctdata.dat. The three texts
    // differ, so a label filled from the wrong key is noticed.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Version/LabelAppName"), QStringLiteral("YXVKTLabel"));
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Version/build"), QStringLiteral("Build 2026.12"));
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Version/version"), QStringLiteral("Version 3.1.0"));
    f.build();
    YxAboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The result of findChild() is used unchecked, so the names passed in have to match labels of
    // the dialog's form.
    const auto text = [&](const char *name) { return about.findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(text("labelName"), QStringLiteral("YXVKTLabel"));
    QCOMPARE(text("labelBuild"), QStringLiteral("Build 2026.12"));
    QCOMPARE(text("labelVersion"), QStringLiteral("Version 3.1.0"));
    QCOMPARE(text("labelCompany"), QStringLiteral("YX Scale Systems")); // the form's text
    // The default logo "./images/YX_logo.jpg" is found in the program folder.
    QVERIFY(!about.findChild<QLabel *>(QStringLiteral("labelLogo"))->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!saveScreenshot(&about, QStringLiteral("labeleditor_about")).isEmpty());
    // Goes through a real click, which proves that the button is wired to accept the dialog and
    // not just present.
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// The manager starts the editor in its own working directory: the editor's
// pictures come from its program folder whatever folder it starts in.
void TstLabelEditorWindow::picturesFromProgramFolder() {
    // Turns on the optional parts, so that their pictures are compared as well. Both windows need
    // the same switches, or the two lists would differ for that reason alone.
    const auto prepare = [](EditorFixture &f) {
        f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/IsMakeFont"), QStringLiteral("true"));
        f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/IsShowVAT"), QStringLiteral("true"));
        f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowLablebin"), QStringLiteral("1"));
    };
    QStringList inProgramFolder;
    {
        EditorFixture f;
        prepare(f);
        MainWindow *w = f.build();
        // This list, taken in the fixture's usual working directory, is the reference for the
        // window started elsewhere.
        inProgramFolder = withPictures(w);
        // Every button of every tool bar has its picture there.
        for (QToolBar *bar : w->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (!a->isSeparator() && !bar->widgetForAction(a)->inherits("QComboBox") &&
                    !bar->widgetForAction(a)->inherits("QPushButton") && !bar->widgetForAction(a)->inherits("QLabel"))
                    QVERIFY2(inProgramFolder.contains(a->objectName()),
                             qPrintable(bar->objectName() + QLatin1Char('/') + a->objectName()));
    }
    // Declared before the fixture and so destroyed after it: the working directory is restored
    // before the temporary folder is deleted.
    QTemporaryDir elsewhere;
    EditorFixture f; // restores the working directory when it goes
    prepare(f);
    // Has to come before build(): a picture path that depends on the working directory would then
    // lead to the temporary folder, and the picture would be missing from the list.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    MainWindow *w = f.build();
    QCOMPARE(withPictures(w), inProgramFolder);
    // The logo is checked apart from the list, because it belongs to the dialog and not to the
    // window.
    YxAboutDialog about;
    QVERIFY(!about.findChild<QLabel *>(QStringLiteral("labelLogo"))->pixmap(Qt::ReturnByValue).isNull());
}

void TstLabelEditorWindow::screenshot() {
    EditorFixture f;
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Compared again once the window is on screen: the layout is active by then and would have
    // enlarged a window too small for its contents.
    QCOMPARE(w->size(), QSize(1188, 720));
    QVERIFY(w->form()->graphicsView->isVisible());
    QVERIFY(w->form()->frame->isVisible());
    // The form sets both minimum and maximum width of this frame to 400, so the layout must leave
    // it at that.
    QCOMPARE(w->form()->frame->width(), 400);
    QVERIFY(w->form()->ComponentToolBar->isVisible());
    QVERIFY(w->form()->tabWidget->isVisible());
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(!saveScreenshot(w, QStringLiteral("MainWindow_labeleditor")).isEmpty());
}

void TstLabelEditorWindow::chineseWindow() {
    // The translator is installed before the window, as start-up does: the
    // form, the menus and the component names come up translated.
    EditorFixture f;
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language"), QStringLiteral("zh_CN"));
    const QString language = createEditorSettings();
    // Shows that the stored language survives start-up and is not replaced by the default en_US.
    QCOMPARE(language, QStringLiteral("zh_CN"));
    QTranslator translator;
    QVERIFY(installEditorTranslator(translator, language, QCoreApplication::instance()));
    MainWindow *w = f.build();
    // One sample each from the menus, the actions and the part names, as these texts reach the
    // window by different ways.
    QCOMPARE(w->form()->menu->title(), QString::fromUtf8("文件"));
    QCOMPARE(w->form()->actionOpen->text(), QString::fromUtf8("打开"));
    QCOMPARE(w->partName(PartName), QString::fromUtf8("名称"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!saveScreenshot(w, QStringLiteral("MainWindow_labeleditor_zh_CN")).isEmpty());
    // Window first, translator second, as in componentDisplayNames().
    f.destroy();
    QCoreApplication::removeTranslator(&translator);
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstLabelEditorWindow)
#include "tst_labeleditor_window.moc"
