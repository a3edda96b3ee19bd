// The main window's start-up (settings it copies and moves, what the edition
// shows), the table of scales through its filter proxy, and its end.
#include "globalapptestmain.h"
#include "fixture_mainwindow.h"

#include "app/ui/delegates.h"
#include "app/ui/globalapplication.h"
#include "app/ui/logindialog.h"
#include "jobs/jobdata.h"
#include "manager/ui/mainwindow.h"
#include "manager/scaletable.h"
#include "manager/startupsettings.h"
#include "app/tables.h"

#include "app/dataimportcfg.h"
#include "app/ftpparamcfg.h"
#include "app/localconfig.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSystemTrayIcon>
#include <QFileSystemModel>
#include <QListView>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

#include <sys/stat.h>

namespace {
// File names in the form the fixture's setValue, value and hasKey take them. The tests put the
// edition's switches into Ver, look for their copies in Sys, and find the work directory and the
// protocol in Local.
const QString Sys = QStringLiteral("SYSTEM.CFG");
const QString Ver = QStringLiteral("vctdata.dat");
const QString Local = QStringLiteral("localdata.dat");

// The name must match the action's object name exactly: findChild gives null for an unknown one,
// and the tests use the result at once.
QAction *action(MainWindow *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
QTableView *table(MainWindow *w) { return w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW")); }
// Reads the source model, so row is a model row. While the find bar filters, that differs from the
// row in the view: the first shown row can be model row 10.
QString cell(MainWindow *w, int row, int column) { return w->scaleModel()->item(row, column)->text(); }
} // namespace

// Drives a real MainWindow through a MainWindowFixture. Settings and files are put in place first,
// because the window reads them while build() constructs it; after destroy() the settings files
// show what the run left behind. A second build() on the same fixture is a second start over the
// same files. A function ending in _data supplies the rows for the test of the same name, which
// runs once per row with a fixture of its own.
class TstManagerMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // tray state of 0 or 1 forced by one test does not reach the next.
    void cleanup() { setSystemTrayOverride(-1); }
    void constructorCopiesEditionSwitches();
    void editionSwitchesCopied_data();
    void editionSwitchesCopied();
    void missingLibraryToldOnce();
    void loginOnSide_data();
    void loginOnSide();
    void loginHidesTheTableWithoutTray();
    void noTrayMinimisingKeepsTheWindow();
    void trayReasons_data();
    void trayReasons();
    void findBoxSearchesWhatIsTyped();
    void cellClickTellsAndMarks_data();
    void cellClickTellsAndMarks();
    void filePaneFollowsTheCurrentCell_data();
    void filePaneFollowsTheCurrentCell();
    void horizontalScrollFollowsTheThumb();
    void constructorMovesWorkDir();
    void constructorKeepsCommsProto();
    void editionDecidesVisibleActions_data();
    void editionDecidesVisibleActions();
    void emptyTableAfterStart();
    void fillRowFromFields_data();
    void fillRowFromFields();
    void rowFieldsReadBack();
    void clickOnTickFollowsRules_data();
    void clickOnTickFollowsRules();
    void findBarFiltersThroughProxy();
    void deleteKeyEmptiesCurrentCell();
    void serialNumberOnProxyCurrentRow();
    void scaleNameMapTrimsAndKeepsLast();
    void closeStoresProjectPathAndDestructorClearsGlobals();
    void startAndCloseOverSettledSettingsWriteNoFile();
};

// Starts the program twice over the same files, first with the switches on and then with some off.
// The second half therefore depends on what the first start left in SYSTEM.CFG.
void TstManagerMainWindow::constructorCopiesEditionSwitches() {
    {
        MainWindowFixture f;
        f.setValue(Ver, QStringLiteral("Function/IsExtendNewCusBar"), 1);
        f.setValue(Ver, QStringLiteral("Function/IsNewCardMsg"), 1);
        f.setValue(Ver, QStringLiteral("Function/IsUseAI"), 1);
        f.setValue(Ver, QStringLiteral("Version/CompanyID"), QStringLiteral("acme"));
        // This switch is placed in the wrong file on purpose of the check below: after the start
        // the key must be gone from SYSTEM.CFG, since the window takes it from vctdata.dat.
        f.setValue(Sys, QStringLiteral("Function/IsFtpServer"), 1);
        f.setValue(Sys, QStringLiteral("Function/IsDebug"), 1);
        f.build();
        // The window is destroyed before the files are read, because its settings are flushed with
        // a delay while it lives and written at once by its destructor.
        f.destroy();
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsExtendNewCusBar")).toInt(), 1);
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsUseAI")).toInt(), 1);
        // The edition file does not set this switch here. toInt() gives 0 for a missing key as
        // well as for a stored 0, so only the table-driven test below tells the two apart.
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsShowMertalDailyReport")).toInt(), 0);
        QCOMPARE(f.value(Sys, QStringLiteral("Version/CompanyID")).toString().toUpper(), QStringLiteral("ACME"));
        QVERIFY(!f.hasKey(Sys, QStringLiteral("Function/IsFtpServer")));
        // The line count depends on IsNewCardMsg: 18 with the switch at 1, and 16 after the second
        // start with it at 0. The global keeps its value after the window is gone, so it can be
        // compared here.
        QCOMPARE(g_MessageLineCount, 18);
        QVERIFY(g_IsDebug);

        // The switch turned off later: the value already copied stays; the
        // ones written always follow.
        f.setValue(Ver, QStringLiteral("Function/IsExtendNewCusBar"), 0);
        f.setValue(Ver, QStringLiteral("Function/IsNewCardMsg"), 0);
        f.setValue(Ver, QStringLiteral("Function/IsUseAI"), 0);
        f.build();
        f.destroy();
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsExtendNewCusBar")).toInt(), 1);
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsUseAI")).toInt(), 0);
        QCOMPARE(g_MessageLineCount, 16);
    }
}

// The rows show two ways of copying. Some values reach SYSTEM.CFG only when there is something to
// carry over, so their off row expects no key; IsUseAI and IsShowMertalDailyReport are written in
// both states, so their off row expects a stored 0.
void TstManagerMainWindow::editionSwitchesCopied_data() {
    QTest::addColumn<QString>("editionKey");   // vctdata.dat
    QTest::addColumn<QVariant>("editionValue");
    QTest::addColumn<QString>("systemKey");    // SYSTEM.CFG after the start
    QTest::addColumn<QVariant>("expected");    // invalid: the key is not written
    QTest::newRow("IsExtendNewCusBar on") << "Function/IsExtendNewCusBar" << QVariant(1)
                                          << "Function/IsExtendNewCusBar" << QVariant(1);
    QTest::newRow("IsExtendNewCusBar off") << "Function/IsExtendNewCusBar" << QVariant(0)
                                           << "Function/IsExtendNewCusBar" << QVariant();
    QTest::newRow("IsShowPrnDateInfo") << "Function/IsShowPrnDateInfo" << QVariant(1)
                                       << "Function/IsShowPrnDateInfo" << QVariant(1);
    // The ID is upper-cased on its way: "acme" in the edition file is expected as "ACME" in
    // SYSTEM.CFG.
    QTest::newRow("CompanyID") << "Version/CompanyID" << QVariant("acme") << "Version/CompanyID"
                               << QVariant("ACME");
    QTest::newRow("CodeLen 13") << "Function/CodeLen" << QVariant(13) << "Function/CodeLen" << QVariant(13);
    // A length of 12 leaves no key behind, while 13 in the row above is copied.
    QTest::newRow("CodeLen 12") << "Function/CodeLen" << QVariant(12) << "Function/CodeLen" << QVariant();
    QTest::newRow("LfcodeLen") << "Setting/LfcodeLen" << QVariant(5) << "Setting/LfcodeLen" << QVariant(5);
    QTest::newRow("IsShowMertalDailyReport") << "Function/IsShowMertalDailyReport" << QVariant(1)
                                             << "Function/IsShowMertalDailyReport" << QVariant(1);
    QTest::newRow("IsShowMertalDailyReport off") << "Function/IsShowMertalDailyReport" << QVariant(0)
                                                 << "Function/IsShowMertalDailyReport" << QVariant(0);
    // The key changes its spelling between the files: a small "is" in vctdata.dat, a capital "Is"
    // in SYSTEM.CFG. This is why the table has separate columns for the two keys.
    QTest::newRow("isUsePluName2") << "Function/isUsePluName2" << QVariant(1) << "Function/IsUsePluName2"
                                   << QVariant(1);
    QTest::newRow("IsShowPcsAmount") << "Function/IsShowPcsAmount" << QVariant(1)
                                     << "Function/IsShowPcsAmount" << QVariant(1);
    QTest::newRow("IsUseAI") << "Function/IsUseAI" << QVariant(1) << "Function/IsUseAI" << QVariant(1);
    QTest::newRow("IsUseAI off") << "Function/IsUseAI" << QVariant(0) << "Function/IsUseAI" << QVariant(0);
}

// Each of the nine edition switches of vctdata.dat, as SYSTEM.CFG holds it
// after a start.
void TstManagerMainWindow::editionSwitchesCopied() {
    QFETCH(QString, editionKey);
    QFETCH(QVariant, editionValue);
    QFETCH(QString, systemKey);
    QFETCH(QVariant, expected);
    MainWindowFixture f;
    f.setValue(Ver, editionKey, editionValue);
    f.build();
    f.destroy();
    // An invalid expected value asks for the absence of the key. Comparing values would not do,
    // since a stored 0 and a missing key are different results here.
    if (!expected.isValid()) {
        QVERIFY(!f.hasKey(Sys, systemKey));
        return;
    }
    QVERIFY2(f.hasKey(Sys, systemKey), qPrintable(systemKey));
    // Compared as text, because a settings file may hand a number back as a string: the expected
    // QVariant(13) and a stored "13" both become "13".
    QCOMPARE(f.value(Sys, systemKey).toString(), expected.toString());
}

// The scale library is missing: every communication object of the window
// finds so, the user is told once.
void TstManagerMainWindow::missingLibraryToldOnce() {
    MainWindowFixture f;
    f.build();
    // Comparing the whole filtered list checks the number, kind and wording together. A second
    // communication object that also told the user would make the list two entries long and fail
    // the test.
    QCOMPARE(f.prompt.messages.filter(QStringLiteral("Missing DLL file")),
             QStringList{QStringLiteral("Error|Missing DLL file")});
}

void TstManagerMainWindow::loginOnSide_data() {
    QTest::addColumn<bool>("vendorMenu");
    QTest::newRow("login") << false;
    QTest::newRow("login, vendor password menu") << true;
}

// With the login on: the password commands are in "System", the login
// dialog exists with the window as parent, "sign out" runs it.
void TstManagerMainWindow::loginOnSide() {
    QFETCH(bool, vendorMenu);
    MainWindowFixture f;
    f.setValue(Sys, QStringLiteral("Function/IsLoginPwd"), 1);
    f.setValue(Sys, QStringLiteral("Function/IsShowVenderPwdSet"), vendorMenu ? 1 : 0);
    // Must come before build(), as the window decides at its start whether it can hide in the
    // tray.
    setSystemTrayOverride(1); // a tray to start in
    MainWindow *w = f.build();
    QMenu *system = w->findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(system->actions().contains(action(w, "actionChange_system_password")));
    QVERIFY(system->actions().contains(action(w, "actionExitLogin")));
    QVERIFY(g_LoginDialog);
    QCOMPARE(g_LoginDialog->parent(), static_cast<QObject *>(w));
    // The vendor menu follows its own switch: with the login on in both rows, it is visible only
    // in the row that sets IsShowVenderPwdSet to 1.
    QCOMPARE(w->findChild<QMenu *>(QStringLiteral("menuOther"))->menuAction()->isVisible(), vendorMenu);
    // Started in the tray: the window hides itself.
    w->show();
    // Polled, because the window hides itself some time after show() has returned; a plain check
    // could still see it visible.
    QTRY_VERIFY(!w->isVisible());

    int asked = 0;
    // Arms an answer for a login dialog that is about to open. It has to be called before the step
    // that opens the dialog, because a modal dialog runs its own event loop and the test gets no
    // turn until it is closed. The counter proves that the dialog really came up.
    auto answerLogin = [&asked] {
        whenModalShown("LoginDialog", [&asked](QWidget *login) {
            ++asked;
            login->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("418257"));
            login->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        });
    };
    // Shown again from the tray: the password is asked.
    answerLogin();
    w->show();
    // The dialog opens from the event loop, so the count is polled. The limit is raised to 15
    // seconds from the 5 seconds QTRY_COMPARE would allow.
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 15000);
    QCOMPARE(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn));
    // "sign out" asks for it again at once.
    answerLogin();
    action(w, "actionExitLogin")->trigger();
    // No polling here: trigger() must run the dialog to its end before it returns, so the second
    // answer is already counted.
    QCOMPARE(asked, 2);
    QCOMPARE(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn));
    // The application object outlives this window. Without the reset, the logged-in state and the
    // relogin flag would carry over to the tests that follow.
    g_GlobalApplication->setLoginState(GlobalApplication::NotLoggedIn);
    g_GlobalApplication->setReloginFlag(false);
}

// Without a tray the password is asked over the window; the table of scales
// is not shown until the password was right.
void TstManagerMainWindow::loginHidesTheTableWithoutTray() {
    MainWindowFixture f;
    f.setValue(Sys, QStringLiteral("Function/IsLoginPwd"), 1);
    setSystemTrayOverride(0);
    // Starts as true so that the test fails if the dialog never appears; only the handler can turn
    // it to false.
    bool tableShownWhileAsked = true;
    whenModalShown("LoginDialog", [&](QWidget *login) {
        // The window is fetched from the fixture because the handler is set up before build() has
        // returned, when w does not exist yet.
        tableShownWhileAsked = f.window()->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"))->isVisible();
        // Real key presses ending in Return, where loginOnSide fills the field and clicks the
        // button, so both ways of confirming the password are covered.
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("lineEdit")), QStringLiteral("418257"));
        QTest::keyClick(login->findChild<QLineEdit *>(QStringLiteral("lineEdit")), Qt::Key_Return);
    });
    MainWindow *w = f.build();
    w->show();
    // Waits for the state rather than for the dialog, since the table may only be checked once the
    // password has been accepted.
    QTRY_COMPARE_WITH_TIMEOUT(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn), 15000);
    QVERIFY(!tableShownWhileAsked);
    QVERIFY(table(w)->isVisible());
    g_GlobalApplication->setLoginState(GlobalApplication::NotLoggedIn);
    g_GlobalApplication->setReloginFlag(false);
}

// Without a tray a minimised window stays in the task bar.
void TstManagerMainWindow::noTrayMinimisingKeepsTheWindow() {
    MainWindowFixture f;
    setSystemTrayOverride(0);
    MainWindow *w = f.build();
    w->show();
    w->showMinimized();
    // Minimising is carried out by the window system, so the new state can arrive after
    // showMinimized() returns.
    QTRY_VERIFY(w->isMinimized());
    // In Qt a minimised window still counts as visible. A false here would mean that the window
    // had hidden itself, which without a tray leaves the user no way to bring it back.
    QVERIFY(w->isVisible());
}

// Only a single and a double click bring the window back. The other reasons must leave it hidden,
// for instance the context click, which is there for the icon's menu.
void TstManagerMainWindow::trayReasons_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("restores");
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
    QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << true;
    QTest::newRow("context menu") << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
    QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << false;
}

void TstManagerMainWindow::trayReasons() {
    QFETCH(int, reason);
    QFETCH(bool, restores);
    MainWindowFixture f;
    MainWindow *w = f.build();
    auto *icon = w->findChild<QSystemTrayIcon *>();
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), g_Config->caption());
    // Hidden first, so that isVisible() afterwards depends on the reaction to the signal alone.
    w->hide();
    // The test emits the icon's signal itself, so no desktop tray is needed. The visibility is
    // compared without waiting, so the window must react within the emit.
    emit icon->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(w->isVisible(), restores);
    if (restores)
        QVERIFY(!w->isMinimized());
}

// Typed with real keys: "127.0.0" finds every 127.0.0.x row, not only the
// one the box would complete to.
void TstManagerMainWindow::findBoxSearchesWhatIsTyped() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStandardItemModel *m = w->scaleModel();
    m->item(0, 5)->setText(QStringLiteral("127.0.0.1"));
    m->item(1, 5)->setText(QStringLiteral("127.0.0.2"));
    m->item(2, 5)->setText(QStringLiteral("127.0.0.3"));
    m->item(3, 5)->setText(QStringLiteral("10.0.0.1"));
    auto *field = w->findChild<QComboBox *>(QStringLiteral("findFieldCombo"));
    auto *text = w->findChild<QComboBox *>(QStringLiteral("findTextCombo"));
    field->setCurrentIndex(1); // "Scale No./Scale IP": the box lists the addresses
    text->setFocus();
    QTest::keyClicks(text->lineEdit(), QStringLiteral("127.0.0"));
    QCOMPARE(text->currentText(), QStringLiteral("127.0.0"));
    QCOMPARE(w->scaleProxy()->rowCount(), 3);
    QTest::keyClick(text->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(text->lineEdit(), QStringLiteral("0.3"));
    QCOMPARE(w->scaleProxy()->rowCount(), 1);
}

void TstManagerMainWindow::cellClickTellsAndMarks_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("filters"); // the file pane's name filters afterwards
    // The unrestricted list, expected for columns that take typed text. The file columns narrow it
    // to the types that fit them.
    const QStringList all{"*.txp", "*.scr", "*.", "*.PLU", "*.TXT", "*.HotKey", "*.key", "*.rml"};
    QTest::newRow("name") << 1 << "Enter name of department(<20 Chinese characters)" << all;
    QTest::newRow("remark") << 4 << "Enter a comment" << all;
    QTest::newRow("address") << 5 << "Enter IP address" << all;
    QTest::newRow("PLU file") << 6 << "PLU file (*.TXP) from the table on the right"
                              << QStringList{"*.txp", "*.PLU"};
    QTest::newRow("label") << 8 << "Select label format from the table on the right"
                           << QStringList{"*.scr", "*.rml"};
    QTest::newRow("hotkey") << 10 << "Select hotkey file (*.key) from the table on the right"
                            << QStringList{"*.HotKey", "*.key"};
}

// A click on a cell: the status bar says what goes there and the file pane
// shows the files that fit; the project has not changed (closing asks
// nothing).
void TstManagerMainWindow::cellClickTellsAndMarks() {
    QFETCH(int, column);
    QFETCH(QString, status);
    QFETCH(QStringList, filters);
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    // The cell's rectangle comes from the laid-out view, so the window has to be on screen before
    // it is computed.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTableView *view = table(w);
    // The view shows the proxy, so its index must come from the proxy too; visualRect() gives an
    // empty rectangle for an index of another model or a hidden column.
    const QRect cellRect = view->visualRect(w->scaleProxy()->index(2, column));
    QVERIFY(!cellRect.isEmpty());
    QVERIFY(!w->isProjectChanged());
    // Sent to the viewport, the child widget that receives the mouse in an item view and whose
    // coordinates visualRect() uses.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect.center());
    QCOMPARE(w->statusBar()->currentMessage(), status);
    auto *files = qobject_cast<FileNameFilterModel *>(w->findChild<QListView *>(QStringLiteral("listView"))->model());
    QVERIFY(files);
    QCOMPARE(files->nameFilters(), filters);
    // Clicking sets the status text and the file filters but must not count as an edit, or closing
    // would ask the user to save an untouched project.
    QVERIFY(!w->isProjectChanged());
}

void TstManagerMainWindow::filePaneFollowsTheCurrentCell_data() {
    QTest::addColumn<int>("clicked");     // the column clicked first
    QTest::addColumn<QList<int>>("keys"); // then these keys, in the table
    QTest::addColumn<int>("column");      // the column of the current cell afterwards
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("shown"); // the files of the pane, in its order
    // From column 7 these lead over 8 and 9 to 10. The pane passes through the label files on the
    // way and must end with the hotkey files.
    const QList<int> right3{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right};
    QTest::newRow("PLU update file, three times right: Hotkey file")
        << 7 << right3 << 10 << "Select hotkey file (*.key) from the table on the right" << QStringList{"keys.key"};
    QTest::newRow("Hotkey file, left: Label(D1)")
        << 10 << QList<int>{Qt::Key_Left} << 9 << "Select label format from the table on the right"
        << QStringList{"front.scr"};
    // Column 7 takes more file types than column 6: the same folder shows items.txp alone for the
    // PLU file, and prod.xlsx as well for the PLU update file.
    QTest::newRow("PLU file, Tab: PLU update file")
        << 6 << QList<int>{Qt::Key_Tab} << 7 << "PLU file (*.TXP) from the table on the right"
        << QStringList{"items.txp", "prod.xlsx"};
    // A text column says what to type and leaves the pane as it was.
    QTest::newRow("PLU file, twice left: Remarks")
        << 6 << QList<int>{Qt::Key_Left, Qt::Key_Left} << 4 << "Enter a comment" << QStringList{"items.txp"};
}

// The file pane shows the files that fit the current cell and the status
// bar says what goes there, however the current cell moved (a click, the
// arrow keys, Tab); a file double-clicked in the pane goes into that cell.
void TstManagerMainWindow::filePaneFollowsTheCurrentCell() {
    QFETCH(int, clicked);
    QFETCH(QList<int>, keys);
    QFETCH(int, column);
    QFETCH(QString, status);
    QFETCH(QStringList, shown);
    MainWindowFixture f;
    // Written before the window is built, one for each kind of file column, so that every filter
    // has something to keep and something to leave out.
    for (const char *name : {"prod.xlsx", "keys.key", "front.scr", "items.txp"})
        QVERIFY(f.writeFile(QLatin1String(name), "x"));
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTableView *view = table(w);
    auto *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // Lists the names below the pane's root index, since the model's own top level is not what the
    // pane displays. Sorting makes the result independent of the order in which the model delivers
    // the files, so the expected lists are in name order.
    auto paneFiles = [pane] {
        QStringList names;
        const QAbstractItemModel *model = pane->model();
        for (int r = 0; r < model->rowCount(pane->rootIndex()); ++r)
            names << model->index(r, 0, pane->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(w->scaleProxy()->index(2, clicked)).center());
    // Keys go to the view itself, not to its viewport as the mouse click does, because the view
    // holds the focus and moves the current cell.
    for (int key : keys)
        QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(view->currentIndex().column(), column);
    QCOMPARE(w->statusBar()->currentMessage(), status);
    // Polled, as the pane's model may need some turns of the event loop to apply a new filter.
    QTRY_COMPARE(paneFiles(), shown);

    // Columns before 6 hold typed text, so there is no file to put into them. In the Remarks row
    // the pane still shows items.txp from column 6, and the test ends here.
    if (column < 6)
        return;
    QModelIndex entry;
    for (int r = 0; r < pane->model()->rowCount(pane->rootIndex()); ++r) {
        if (pane->model()->index(r, 0, pane->rootIndex()).data().toString() == shown.first())
            entry = pane->model()->index(r, 0, pane->rootIndex());
    }
    // Copied before the clicks, because a model index is not meant to be kept across changes of
    // its model and the comparison at the end needs the name.
    const QString name = entry.data().toString();
    QTRY_VERIFY(pane->visualRect(entry).isValid()); // laid out after the filter changed
    // A double click is a press and release, then the second press.
    const QPoint at = pane->visualRect(entry).center();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, at);
    // Row 2 is the row clicked at the beginning. The arrow keys and Tab changed only the column,
    // so the file name must land in the same row.
    QCOMPARE(cell(w, 2, column), name);
}

// Dragging the table's horizontal thumb to the right shows the columns
// further right, and back to the left the first ones again.
void TstManagerMainWindow::horizontalScrollFollowsTheThumb() {
    MainWindowFixture f;
    f.setValue(Ver, QStringLiteral("Function/IsShowBathHeadInfo"), 1);
    f.setValue(Ver, QStringLiteral("Function/IsShowSerialNumber"), 1);
    MainWindow *w = f.build();
    // Narrow enough for the columns not to fit. Without an overflow the bar would have no range
    // and there would be no thumb to drag; the poll on maximum() waits for the layout to produce
    // it.
    w->resize(700, 500);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QScrollBar *bar = table(w)->horizontalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QVERIFY(bar->isVisible());
    // Asks the style where it draws the slider. The option is filled by hand because the scroll
    // bar's own initStyleOption() is protected. It is computed anew for each drag, since the first
    // one moves the thumb.
    auto thumbCentre = [bar] {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
    };
    // Press, move and release, all in the bar's coordinates. The move event is built by hand so
    // that it reports the left button as held; a scroll bar ignores a move without it and the
    // thumb would stay.
    auto drag = [bar](QPoint from, int dx) {
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        const QPoint to = from + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    };
    // The column at the left edge of the viewport. Comparing it as well as the bar's value proves
    // that the table scrolled along with the thumb.
    const int firstShown = table(w)->columnAt(0);
    drag(thumbCentre(), 80);
    const int afterRight = bar->value();
    QVERIFY2(afterRight > 0, qPrintable(QString::number(afterRight)));
    QVERIFY(table(w)->columnAt(0) > firstShown);
    drag(thumbCentre(), -80);
    QVERIFY2(bar->value() < afterRight, qPrintable(QString::number(bar->value())));
    // Going back the same 80 pixels must reach the very start. If the thumb met the right end
    // earlier than that, the way back is more than long enough and stops at 0.
    QCOMPARE(bar->value(), 0);
}

// The setting has an old place in SYSTEM.CFG and its present one in localdata.dat. A start takes
// the old value over, uses it and removes the old key.
void TstManagerMainWindow::constructorMovesWorkDir() {
    MainWindowFixture f;
    QDir(f.dir()).mkdir(QStringLiteral("work"));
    const QString work = f.file(QStringLiteral("work"));
    f.setValue(Sys, QStringLiteral("VKT500/WorkDir"), work);
    f.build();
    QCOMPARE(g_WorkDir, work);
    f.destroy();
    QCOMPARE(f.value(Local, QStringLiteral("VKT500/WorkDir")).toString(), work);
    QVERIFY(!f.hasKey(Sys, QStringLiteral("VKT500/WorkDir")));

    // A work directory that is gone becomes the program directory.
    QDir(work).removeRecursively();
    // This start reads the path from localdata.dat, as the key in SYSTEM.CFG is already gone. The
    // folder no longer exists, so the program directory replaces it both in g_WorkDir and in the
    // file.
    f.build();
    QCOMPARE(g_WorkDir, f.dir());
    f.destroy();
    QCOMPARE(f.value(Local, QStringLiteral("VKT500/WorkDir")).toString(), f.dir());
}

void TstManagerMainWindow::constructorKeepsCommsProto() {
    struct Case {
        QVariant stored; // invalid: key absent
        int expected;
    };
    // The edition's default of 3 applies only where no value is stored. The case with 0 matters
    // most: a stored 0 is a choice and must stay 0, so the code has to ask for the key and not
    // test the value.
    for (const Case &c : {Case{QVariant(), 3}, Case{QVariant(0), 0}, Case{QVariant(1), 1}}) {
        // A new fixture for each case, so that a protocol stored by one start is not found by the
        // next.
        MainWindowFixture f;
        f.setValue(Ver, QStringLiteral("Function/DefaultCommsProto"), 3);
        if (c.stored.isValid())
            f.setValue(Local, QStringLiteral("VKT500/CommsProto"), c.stored);
        f.build();
        f.destroy();
        QCOMPARE(f.value(Local, QStringLiteral("VKT500/CommsProto")).toInt(), c.expected);
    }
}

// The company row is written in lower case and still shows the GST query, so the ID is compared
// without regard to case. The daily report takes the place of the detail query, and the AI switch
// hides the label editor.
void TstManagerMainWindow::editionDecidesVisibleActions_data() {
    QTest::addColumn<QString>("companyId");
    QTest::addColumn<bool>("mertalReport");
    QTest::addColumn<bool>("useAI");
    QTest::addColumn<bool>("gst");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("labelEditor");
    QTest::newRow("plain") << QString() << false << false << false << true << true;
    QTest::newRow("nuvrel lower case") << QStringLiteral("nuvrel") << false << false << true << true << true;
    QTest::newRow("daily report") << QStringLiteral("OTHER") << true << false << false << false << true;
    QTest::newRow("AI labels") << QString() << false << true << false << true << false;
}

void TstManagerMainWindow::editionDecidesVisibleActions() {
    QFETCH(QString, companyId);
    QFETCH(bool, mertalReport);
    QFETCH(bool, useAI);
    QFETCH(bool, gst);
    QFETCH(bool, detail);
    QFETCH(bool, labelEditor);
    MainWindowFixture f;
    // An empty ID stands for a key that is not there, so nothing is written for it.
    if (!companyId.isEmpty())
        f.setValue(Sys, QStringLiteral("Version/CompanyID"), companyId);
    f.setValue(Ver, QStringLiteral("Function/IsShowMertalDailyReport"), mertalReport ? 1 : 0);
    f.setValue(Ver, QStringLiteral("Function/IsUseAI"), useAI ? 1 : 0);
    MainWindow *w = f.build();
    QCOMPARE(action(w, "actionGST_summary_query")->isVisible(), gst);
    QCOMPARE(action(w, "actionSale_detail_query")->isVisible(), detail);
    // The day report and the detail query replace each other: exactly one of them is visible in
    // every row of the table.
    QCOMPARE(action(w, "actionSales_Day_Report")->isVisible(), !detail);
    QCOMPARE(action(w, "actionLabel_editor")->isVisible(), labelEditor);
    QVERIFY(!action(w, "actionincserialnumber")->isVisible());
    QVERIFY(!action(w, "actionDownload_Rare_words")->isVisible());
    // Login off: no password commands in "System"; no vendor menu.
    QMenu *system = w->findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(!system->actions().contains(action(w, "actionChange_system_password")));
    QVERIFY(!system->actions().contains(action(w, "actionExitLogin")));
    QVERIFY(!w->findChild<QMenu *>(QStringLiteral("menuOther"))->menuAction()->isVisible());
}

void TstManagerMainWindow::emptyTableAfterStart() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    // The grid has its full size from the start, with an item in its cells. Other tests count on
    // this when they call item(row, column) and use the result without asking for null.
    QCOMPARE(m->rowCount(), 500);
    QCOMPARE(m->columnCount(), 16);
    QCOMPARE(table(w)->model(), static_cast<QAbstractItemModel *>(w->scaleProxy()));
    for (int r = 0; r < 500; ++r) {
        QCOMPARE(m->item(r, 0)->checkState(), Qt::Unchecked);
        QVERIFY(m->item(r, 0)->isCheckable());
        QCOMPARE(m->item(r, 15)->text(), QStringLiteral("0"));
        QVERIFY(!m->item(r, 5)->isEditable());
    }
    // Hidden columns still hold data and are filled and read by other tests, such as the serial
    // number in column 14.
    for (int c : {2, 3, 11, 12, 13, 14, 15})
        QVERIFY2(table(w)->isColumnHidden(c), qPrintable(QString::number(c)));
    QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Scale No./Scale IP"));
    QVERIFY(qobject_cast<ReadOnlyDelegate *>(table(w)->itemDelegateForColumn(8)));
    // The caption alone: no project file was opened.
    QCOMPARE(w->windowTitle(), g_Config->caption());
    QVERIFY(w->currentProjectFile().isEmpty());
}

void TstManagerMainWindow::fillRowFromFields_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("columns"); // expected texts of columns 1..10
    QTest::addColumn<bool>("ticked");
    // The order of the fields differs from that of the columns. Fields 6 and 7, the two labels, go
    // to columns 8 and 9, while fields 8 and 9, the PLU files, go to columns 6 and 7: "p.txp" is
    // field 8 and is expected in column 6.
    const QStringList full{"Y", "Scale A", "k2", "k3", "rem", "10.0.0.5", "d0.scr", "d1.scr", "p.txp", "u.csv",
                           "h.key", "2024-01-01 00:00:00", "store", "contact", "SN01"};
    QTest::newRow("15 fields") << full
                               << QStringList{"Scale A", "k2", "k3", "rem", "10.0.0.5", "p.txp", "u.csv", "d0.scr",
                                              "d1.scr", "h.key"}
                               << true;
    QTest::newRow("lower-case y") << QStringList{"y", "B"}
                                  << QStringList{"B", "", "", "", "", "", "", "", "", ""} << true;
    // The tick needs a single letter, in either case; a longer word that begins with it leaves the
    // row unticked, but its name is still taken.
    QTest::newRow("yes is not Y") << QStringList{"yes", "B"}
                                  << QStringList{"B", "", "", "", "", "", "", "", "", ""} << false;
    // 8 fields: columns 6 and 7 would take fields 8 and 9, which are missing.
    QTest::newRow("8 fields") << QStringList{"Y", "n", "a", "b", "r", "addr", "L0", "L1"}
                              << QStringList{"n", "a", "b", "r", "addr", "", "", "", "", ""} << true;
    // An empty list is accepted too and leaves an unticked row with empty cells.
    QTest::newRow("no fields") << QStringList{} << QStringList{"", "", "", "", "", "", "", "", "", ""} << false;
}

void TstManagerMainWindow::fillRowFromFields() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, columns);
    QFETCH(bool, ticked);
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->fillScaleRowFromFields(7, fields);
    QCOMPARE(w->scaleModel()->item(7, 0)->checkState() == Qt::Checked, ticked);
    // Column c is compared with entry c - 1, since the list of expected texts begins at column 1.
    // In the row with 8 fields columns 8 and 9 stay empty as well, although their fields 6 and 7
    // hold L0 and L1.
    for (int c = 1; c <= 10; ++c)
        QCOMPARE(cell(w, 7, c), columns.at(c - 1));
    QCOMPARE(cell(w, 7, 15), QStringLiteral("0"));
    // The update file is field 9, so only a list of ten or more fields has one; here that is the
    // row with 15. Its bare name is resolved against the work directory.
    if (fields.size() > 9)
        QCOMPARE(w->pluUpdateFileInfo(7).filePath(), g_WorkDir + QStringLiteral("/u.csv"));
}

void TstManagerMainWindow::rowFieldsReadBack() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    // Passed in the order of the file, with the labels before the PLU files, but read back in the
    // order of the columns: "p" goes in as field 8 and comes out at 6, "d0" goes in as field 6 and
    // comes out at 8.
    w->fillScaleRowFromFields(0, {"Y", "n", "", "", "", "1.2.3.4", "d0", "d1", "p", "u", "h", "old", "s", "c", "SN"});
    const QStringList read = w->scaleRowFields(0);
    QCOMPARE(read.size(), 15);
    QCOMPARE(read.at(0), QStringLiteral("Y"));
    QCOMPARE(read.at(6), QStringLiteral("p")); // model-column order
    QCOMPARE(read.at(8), QStringLiteral("d0"));
    // Field 11 is a time stamp made when the row is read out. The old text is not handed back,
    // only a date and time in the form parsed below.
    QVERIFY(read.at(11) != QStringLiteral("old"));
    QVERIFY(QDateTime::fromString(read.at(11), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
}

// What a row needs to be ticked depends on the edition: an address normally, a name with the FTP
// server. The rows that offer only the other of the two must lose their tick.
void TstManagerMainWindow::clickOnTickFollowsRules_data() {
    QTest::addColumn<bool>("ftpServer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("staysTicked");
    QTest::newRow("nothing set") << false << QString() << QString() << false;
    QTest::newRow("address") << false << QString() << QStringLiteral("10.0.0.1") << true;
    QTest::newRow("name only") << false << QStringLiteral("A") << QString() << false;
    QTest::newRow("ftp server, name") << true << QStringLiteral("A") << QString() << true;
    QTest::newRow("ftp server, no name") << true << QString() << QStringLiteral("10.0.0.1") << false;
}

void TstManagerMainWindow::clickOnTickFollowsRules() {
    QFETCH(bool, ftpServer);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, staysTicked);
    MainWindowFixture f;
    f.setValue(Ver, QStringLiteral("Function/IsFtpServer"), ftpServer ? 1 : 0);
    MainWindow *w = f.build();
    QVERIFY(!w->isProjectChanged());
    QStandardItemModel *m = w->scaleModel();
    m->item(3, 1)->setText(name);
    m->item(3, 5)->setText(address);
    w->setProjectChanged(false); // the row as a saved project has it
    m->item(3, 0)->setCheckState(Qt::Checked); // the view's own toggle: an edit
    // Stands for the view's clicked signal, which comes after the check box has toggled. The slot
    // therefore meets a ticked row and takes the tick back if the rule is not met.
    w->on_TABLEVW_SHOW_clicked(w->scaleProxy()->index(3, 0));
    QCOMPARE(m->item(3, 0)->checkState() == Qt::Checked, staysTicked);
    // Holds for the refused ticks too: the toggle before the slot was already an edit, and taking
    // it back does not clear the mark.
    QVERIFY(w->isProjectChanged());
}

void TstManagerMainWindow::findBarFiltersThroughProxy() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    m->item(10, 5)->setText(QStringLiteral("192.168.1.20"));
    m->item(40, 5)->setText(QStringLiteral("192.168.1.21"));
    m->item(41, 5)->setText(QStringLiteral("10.0.0.1"));
    m->item(42, 5)->setText(QStringLiteral("192.168.1.20")); // same text once in the list
    auto *field = w->findChild<QComboBox *>(QStringLiteral("findFieldCombo"));
    auto *text = w->findChild<QComboBox *>(QStringLiteral("findTextCombo"));
    QVERIFY(field && text);
    field->setCurrentIndex(1); // "Scale No./Scale IP"
    QCOMPARE(text->count(), 4); // empty entry + three distinct addresses
    text->setEditText(QStringLiteral("192.168.1"));
    // Model rows 10, 40 and 42 contain the text and row 41 does not. The doubled address is listed
    // once in the box, yet both its rows are shown.
    QCOMPARE(w->scaleProxy()->rowCount(), 3);
    // Shown rows are numbered afresh from 1; the first one is model row 10, which would otherwise
    // carry the number 11.
    QCOMPARE(w->scaleProxy()->headerData(0, Qt::Vertical).toInt(), 1);
    // A click on the first shown row acts on the model row behind it.
    w->on_TABLEVW_SHOW_clicked(w->scaleProxy()->index(0, 4));
    QCOMPARE(w->scaleProxy()->mapToSource(w->scaleProxy()->index(0, 4)).row(), 10);
    // Another find field empties the search text: every row shows again.
    field->setCurrentIndex(0);
    QCOMPARE(w->scaleProxy()->rowCount(), 500);
}

void TstManagerMainWindow::deleteKeyEmptiesCurrentCell() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->scaleModel()->item(5, 4)->setText(QStringLiteral("remark"));
    QTableView *view = table(w);
    view->setFocus();
    // Nothing is filtered here, so row 5 of the proxy is also row 5 of the model, where the text
    // was set.
    view->setCurrentIndex(w->scaleProxy()->index(5, 4));
    // The key as the user presses it: the view passes it on to the window.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(cell(w, 5, 4), QString());
    QCOMPARE(view->model()->index(5, 4).data().toString(), QString()); // the cell the user sees

    // Without the table's focus the key does nothing.
    w->scaleModel()->item(5, 4)->setText(QStringLiteral("remark"));
    QListView *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // The table keeps its current cell while the file pane has the focus. The remark must survive,
    // so the key has to depend on the focus and not only on there being a current cell.
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Delete);
    QCOMPARE(cell(w, 5, 4), QStringLiteral("remark"));
}

void TstManagerMainWindow::serialNumberOnProxyCurrentRow() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    // A decoy: row 0 has a serial number of its own, which would be the one to change if the
    // proxy's row number were used on the model directly.
    m->item(0, 14)->setText(QStringLiteral("SN0001"));
    m->item(20, 1)->setText(QStringLiteral("deli"));
    m->item(20, 14)->setText(QStringLiteral("SN0009"));
    auto *field = w->findChild<QComboBox *>(QStringLiteral("findFieldCombo"));
    auto *text = w->findChild<QComboBox *>(QStringLiteral("findTextCombo"));
    field->setCurrentIndex(0);
    text->setEditText(QStringLiteral("deli"));
    // Only model row 20 matches the search, so it is row 0 of the proxy.
    table(w)->setCurrentIndex(w->scaleProxy()->index(0, 1));
    action(w, "actionincserialnumber")->trigger();
    // Counting up carries into the next digit and keeps the width: 0009 becomes 0010.
    QCOMPARE(cell(w, 20, 14), QStringLiteral("SN0010"));
    QCOMPARE(cell(w, 0, 14), QStringLiteral("SN0001"));
}

void TstManagerMainWindow::scaleNameMapTrimsAndKeepsLast() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    // The blanks around the address must be trimmed for this row and the next to share one key.
    // The later row then replaces the earlier name, also trimmed, and row 3 is left out because it
    // has no name: one entry in all.
    m->item(1, 5)->setText(QStringLiteral(" 10.0.0.1 "));
    m->item(1, 1)->setText(QStringLiteral("first"));
    m->item(2, 5)->setText(QStringLiteral("10.0.0.1"));
    m->item(2, 1)->setText(QStringLiteral(" second "));
    m->item(3, 5)->setText(QStringLiteral("10.0.0.3")); // no name
    const QHash<QString, QString> map = w->scaleNameMap();
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.value(QStringLiteral("10.0.0.1")), QStringLiteral("second"));
}

void TstManagerMainWindow::closeStoresProjectPathAndDestructorClearsGlobals() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QCOMPARE(g_MainWindow, w);
    QCOMPARE(g_JobData, w->jobData());
    QVERIFY(g_Config && g_LocalConfig && g_VerContrlConfig && g_FtpParamCfg && g_DataImportCfg);
    w->show();
    QVERIFY(w->close()); // nothing changed: no prompt
    QVERIFY(f.prompt.messages.filter(QStringLiteral("save your changes")).isEmpty());

    // The destructor writes the settings at once: no event loop runs after it.
    bool seenCleared = false;
    // Runs while the job data is being destroyed, the last moment at which other code could still
    // reach it through the globals. Both must be null by then, so they have to be cleared before
    // the window's children go. The flag stays false if the object is never destroyed.
    QObject::connect(w->jobData(), &QObject::destroyed, [&] { seenCleared = !g_MainWindow && !g_JobData; });
    f.destroy();
    QVERIFY(seenCleared);
    QVERIFY(!g_Config && !g_LocalConfig && !g_VerContrlConfig && !g_FtpParamCfg && !g_DataImportCfg);
    // No project file at start: an empty path is kept, so the next start
    // opens none.
    QVERIFY(f.hasKey(Sys, QStringLiteral("VKTFile/fileName")));
    QCOMPARE(f.value(Sys, QStringLiteral("VKTFile/fileName")).toString(), QString());
}

namespace {
// Each settings file of the program folder and the file it is now: a file
// written again is a new file (it is replaced whole), so another inode while
// the old one is held open.
QMap<QString, quint64> settingsFileIds(const QString &dir) {
    QMap<QString, quint64> ids;
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("*.CFG"), QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        struct stat st;
        // A file that cannot be examined is left out of the map, and the comparison of two maps
        // then shows it as a difference. encodeName turns the path into the bytes the system call
        // expects.
        if (::stat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &st) == 0)
            ids.insert(name, quint64(st.st_ino));
    }
    return ids;
}
} // namespace

// A start and a close that change no setting leave every settings file as
// it was: a rewrite costs the start two flushes to disk, and it would put
// back a value another program (the label editor shares SYSTEM.CFG) wrote
// meanwhile.
void TstManagerMainWindow::startAndCloseOverSettledSettingsWriteNoFile() {
    MainWindowFixture f;
    // An edition with every switch on, a project that opens.
    const QStringList switches = {QStringLiteral("Function/IsExtendNewCusBar"), QStringLiteral("Function/IsShowPrnDateInfo"),
                                  QStringLiteral("Function/IsUsePluName2"), QStringLiteral("Function/IsShowPcsAmount"),
                                  QStringLiteral("Function/IsShowMertalDailyReport"), QStringLiteral("Function/IsUseAI")};
    // With the switches on, the start has something to copy for each of them, so the second start
    // is tested where an unneeded write would be most likely.
    for (const QString &key : switches)
        f.setValue(Ver, key, 1);
    f.setValue(Ver, QStringLiteral("Function/CodeLen"), 13);
    f.setValue(Ver, QStringLiteral("Setting/LfcodeLen"), 5);
    f.setValue(Ver, QStringLiteral("Version/CompanyID"), QStringLiteral("acme"));
    // One row of a project file, its fields separated by tabs: the tick, the name and, as field 5,
    // the address.
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"), "Y\tScale 1\t\t\t\t127.0.0.1\t\t\t\t\t\t\t\t\t\r\n"));
    f.setValue(Sys, QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("shop.VKT")));
    // The first start settles the files.
    f.build()->show();
    QTest::qWait(50);
    f.destroy();
    // Taken after destroy(), because the destructor still writes settings. Earlier numbers would
    // include files that the first run was yet to replace.
    const QMap<QString, quint64> before = settingsFileIds(f.dir());
    QVERIFY(before.contains(Sys) && before.contains(Local));
    // The files stay open until the last comparison. A file system may give the inode number of a
    // deleted file to a new one, and a replaced file could then look unchanged; an open handle
    // keeps the old number in use.
    std::vector<std::unique_ptr<QFile>> held;
    for (const QString &name : before.keys()) {
        held.push_back(std::make_unique<QFile>(f.file(name)));
        QVERIFY(held.back()->open(QIODevice::ReadOnly));
    }

    MainWindow *w = f.build();
    // Makes sure that the second run did open the project, as a start that skipped it would prove
    // less about the files.
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("shop.VKT")));
    w->show();
    QTest::qWait(50); // the settings' deferred flush runs
    QVERIFY(w->close());
    f.destroy();
    // Comparing the maps covers names and numbers together, so a settings file that was replaced,
    // added or removed makes the test fail.
    QCOMPARE(settingsFileIds(f.dir()), before);
}

// The application object of the program: the login tests need its lock.
GLOBALAPP_TEST_MAIN(TstManagerMainWindow)
#include "tst_manager_mainwindow.moc"
