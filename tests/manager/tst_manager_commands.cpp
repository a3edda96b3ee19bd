// Menu commands and cell editing of the main window: which program starts
// with which argument, which question is asked, what a double click makes.
#include "fixture_mainwindow.h"

#include "comm/commcodes.h"
#include "manager/ui/inputfilenamedlg.h"
#include "manager/ui/mainwindow.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "manager/ui/yxaboutdialog.h"
#include "comm/ui/yxcommunicationconfig.h"

#include <QAction>
#include <QEventLoop>
#include <QSignalSpy>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QTableView>
#include <QApplication>
#include <QtTest>

namespace {
// Relies on the window having put an item into the cell, since item() returns null where there is
// none.
QString cell(MainWindow *w, int row, int column) { return w->scaleModel()->item(row, column)->text(); }
void setCell(MainWindow *w, int row, int column, const QString &text) {
    w->scaleModel()->item(row, column)->setText(text);
}
QAction *action(MainWindow *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
QTableView *table(MainWindow *w) { return w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW")); }
// The window's slots take indexes of the proxy that the table shows, while cell() and setCell()
// use the model behind it. The tests treat row n of both as the same row, which holds only while
// the proxy neither filters nor reorders.
QModelIndex viewIndex(MainWindow *w, int row, int column) { return w->scaleProxy()->index(row, column); }

// What the file pane shows: its folder, and the entry of a file name.
QString paneFolder(const QListView *pane) {
    return pane->rootIndex().data(QFileSystemModel::FilePathRole).toString();
}
// Looks only at the direct children of the shown folder. QFileSystemModel reads folders in the
// background, so an invalid index can also mean "not yet"; callers therefore repeat the lookup
// with QTRY_VERIFY.
QModelIndex paneEntry(const QListView *pane, const QString &name) {
    const QAbstractItemModel *model = pane->model();
    for (int r = 0; r < model->rowCount(pane->rootIndex()); ++r) {
        const QModelIndex entry = model->index(r, 0, pane->rootIndex());
        if (entry.data().toString() == name)
            return entry;
    }
    return {};
}

// Answers the file-name dialog with a name (empty: Cancel).
void answerFileName(const QString &name) {
    // Has to be called before the step that opens the dialog, because that step does not return
    // until the dialog is closed. The name is captured by value, as the poller outlives this
    // function.
    whenModalShown("InputFileNameDlg", [name](QWidget *dialog) {
        if (name.isEmpty()) {
            dialog->findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->click();
            return;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("LE_FileName"))->setText(name);
        dialog->findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
    });
}
} // namespace

// The tests share no members. A test that needs the main window builds its own MainWindowFixture,
// whose destructor also resets global state such as g_WorkDir, so the tests do not depend on their
// order.
class TstManagerCommands : public QObject {
    Q_OBJECT
private slots:
    void editorStartsOnCurrentOrFirstRow_data();
    void editorStartsOnCurrentOrFirstRow();
    void editorFoundBesideManager();
    void doubleClickTick();
    void doubleClickEmptyFileCellMakesFile_data();
    void doubleClickEmptyFileCellMakesFile();
    void doubleClickFileCellOpensEditor_data();
    void doubleClickFileCellOpensEditor();
    void doubleClickHotkeyWithoutPluFile();
    void doubleClickAddressTakesDialogAddress();
    void filePaneDoubleClick();
    void excel97PickedAsUpdateFileIsRefused();
    void communicationDialogCancelledSaysNothing();
    void aboutShowsVersion();
    void mainWindowKeepsItsPlaceAfterTransferWindow();
    void exitAsksLikeClose_data();
    void exitAsksLikeClose();
    void missingEditorSaysSo_data();
    void missingEditorSaysSo();
    void fileNameDialogKeys_data();
    void fileNameDialogKeys();
    void saveAddsExtension_data();
    void saveAddsExtension();
    void workFolderChange_data();
    void workFolderChange();
};

// Column 8 holds the label file and column 6 the PLU file. The name in the current row wins, and
// row 0 is asked only when the current row has none.
void TstManagerCommands::editorStartsOnCurrentOrFirstRow_data() {
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("currentName"); // "-": no current cell
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("expectedFile"); // "" : empty argument
    QTest::newRow("label, current row") << "actionLabel_editor" << 8 << "front.scr" << "zero.scr" << "front.scr";
    QTest::newRow("label, row 0") << "actionLabel_editor" << 8 << "" << "zero.scr" << "zero.scr";
    QTest::newRow("label, none") << "actionLabel_editor" << 8 << "" << "" << "";
    QTest::newRow("label, nothing current") << "actionLabel_editor" << 8 << "-" << "" << "";
    QTest::newRow("plu, current row") << "actionPlU_manager" << 6 << "items.txp" << "" << "items.txp";
    // A name that climbs out of the work directory is dropped, yet the editor still starts, with
    // an empty argument.
    QTest::newRow("plu, outside name refused") << "actionPlU_manager" << 6 << "../../etc/passwd" << "" << "";
}

void TstManagerCommands::editorStartsOnCurrentOrFirstRow() {
    QFETCH(QString, actionName);
    QFETCH(int, column);
    QFETCH(QString, currentName);
    QFETCH(QString, firstName);
    QFETCH(QString, expectedFile);
    MainWindowFixture f;
    MainWindow *w = f.build();
    // Row 0 holds the fallback name and row 9 the current one, so the recorded argument tells
    // which row was used.
    setCell(w, 0, column, firstName);
    if (currentName != QLatin1String("-")) {
        setCell(w, 9, column, currentName);
        table(w)->setCurrentIndex(viewIndex(w, 9, column));
    }
    action(w, actionName.toLatin1().constData())->trigger();
    const QString program = column == 8 ? QStringLiteral("YXVKTLabel") : QStringLiteral("YXPLU");
    // With "front.scr" in column 8 the expected entry is "YXVKTLabel|", then the work directory
    // and "/front.scr"; without a file nothing follows the bar.
    const QString arg = expectedFile.isEmpty() ? QString() : g_WorkDir + QLatin1Char('/') + expectedFile;
    // Comparing the whole list also proves that just one program was started.
    QCOMPARE(f.launcher.starts, QStringList{program + QLatin1Char('|') + arg});
    QVERIFY(f.prompt.messages.filter(QStringLiteral("edit[")).isEmpty()); // no confirmation here
}

void TstManagerCommands::editorFoundBesideManager() {
    MainWindowFixture f;
    // An editor name from the settings that exists as a file in the program directory is started
    // by its full path, where the default names in the test above are passed on bare.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKT500/LabelEditApp"), QStringLiteral("MyLabel"));
    QVERIFY(f.writeFile(QStringLiteral("MyLabel"), "#!/bin/sh\n"));
    MainWindow *w = f.build();
    action(w, "actionLabel_editor")->trigger();
    QCOMPARE(f.launcher.starts, QStringList{f.file(QStringLiteral("MyLabel")) + QLatin1Char('|')});
}

void TstManagerCommands::doubleClickTick() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItem *tick = w->scaleModel()->item(4, 0);
    // The slot is called directly, so the window need not be shown. Row 4 has no address in column
    // 5 yet, and a scale without an address cannot be ticked.
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 4, 0));
    QCOMPARE(tick->checkState(), Qt::Unchecked); // nothing to reach
    setCell(w, 4, 5, QStringLiteral("10.0.0.4"));
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 4, 0));
    QCOMPARE(tick->checkState(), Qt::Checked);
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 4, 0));
    QCOMPARE(tick->checkState(), Qt::Unchecked);
}

// The column decides the extension: .txp for 6 and 7, .scr for 8 and 9, .key for 10. A typed
// extension is replaced from the last dot on, so "a.b.c" in column 7 becomes "a.b.txp".
void TstManagerCommands::doubleClickEmptyFileCellMakesFile_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cellText"); // expected; "" nothing changes
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("ownName"); // refused as the program folder's own name ("" not so)
    QTest::newRow("label D1") << 9 << "shop.front" << "shop.scr" << false << "";
    QTest::newRow("hotkey, no dot") << 10 << "keys" << "keys.key" << false << "";
    QTest::newRow("PLU update") << 7 << "a.b.c" << "a.b.txp" << false << "";
    // An empty typed name stands for Cancel, see answerFileName(): the cell stays empty and no
    // warning is given.
    QTest::newRow("cancelled") << 8 << "" << "" << false << "";
    QTest::newRow("leaves the work directory") << 6 << "../outside.x" << "" << true << "";
    QTest::newRow("absolute name") << 6 << "/tmp/abs.x" << "" << true << "";
    // A file name holds at most 255 bytes: the longest is taken, a longer
    // one cannot become a file and is refused rather than left in the cell.
    QTest::newRow("longest name") << 10 << QString(251, QLatin1Char('k')) << QString(251, QLatin1Char('k')) + ".key"
                                  << false << "";
    // The limit applies to the finished name: 251 letters and ".key" make 255 bytes and fit, 252
    // make 256 and do not.
    QTest::newRow("longer than a file name") << 10 << QString(252, QLatin1Char('k')) << "" << true << "";
    // The program folder's own names (the work folder is often the program
    // folder): no update package could carry such a file, every shop would
    // refuse it. The folders are there.
    QTest::newRow("in the log folder") << 6 << "Log/plu" << "" << false << "Log/plu.txp";
    QTest::newRow("label in the pictures folder") << 8 << "Images/front" << "" << false << "Images/front.scr";
    QTest::newRow("in the translations folder") << 7 << "Lang/plu" << "" << false << "Lang/plu.txp";
    // The folder made below is called "DB", so this row shows that letter case does not get a name
    // past the check.
    QTest::newRow("hotkey in the data base folder, other case") << 10 << "db/keys" << "" << false << "db/keys.key";
    // Only the first folder of the path counts: "Log" below "sub" is an ordinary name.
    QTest::newRow("a folder of its own elsewhere") << 6 << "sub/Log" << "sub/Log.txp" << false << "";
}

void TstManagerCommands::doubleClickEmptyFileCellMakesFile() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cellText);
    QFETCH(bool, refused);
    QFETCH(QString, ownName);
    MainWindowFixture f;
    // The work folder lies inside the temporary program directory, so a name starting with "../"
    // would still land where the test can look for it.
    QDir(f.dir()).mkdir(QStringLiteral("work"));
    for (const char *folder : {"Log", "Images", "Lang", "DB", "sub"})
        QVERIFY(QDir(f.file(QStringLiteral("work"))).mkpath(QLatin1String(folder)));
    f.setValue(QStringLiteral("localdata.dat"), QStringLiteral("VKT500/WorkDir"), f.file(QStringLiteral("work")));
    MainWindow *w = f.build();
    f.prompt.messages.clear(); // what the start said
    // The answer is armed first, because the double click below blocks in the dialog.
    answerFileName(typed);
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 2, column));
    QCOMPARE(cell(w, 2, column), cellText);
    // The cell and the disk must agree: a name in the table stands for a file that was really
    // made.
    if (!cellText.isEmpty())
        QVERIFY(QFile::exists(g_WorkDir + QLatin1Char('/') + cellText));
    QCOMPARE(f.prompt.messages.contains(QStringLiteral("Warning|Invalid file name")), refused);
    // These names get a message of their own instead of "Invalid file name", and comparing the
    // whole list shows that it is the only one. The message quotes the name with its extension, as
    // "Log/plu.txp" for the typed "Log/plu".
    if (!ownName.isEmpty()) {
        QCOMPARE(f.prompt.messages,
                 QStringList{QStringLiteral("Warning|%1 is a name the program folder keeps for its own files: no "
                                            "update package can carry it. Please enter another name.")
                                 .arg(ownName)});
        QVERIFY(!QFile::exists(g_WorkDir + QLatin1Char('/') + ownName));
    }
    // This is where "../outside.x" would have ended up, with the extension of column 6.
    QVERIFY(!QFile::exists(f.file(QStringLiteral("outside.txp"))));
    QVERIFY(f.launcher.starts.isEmpty()); // the editor is not started
}

// The answer matters only where the question is asked. Column 7 is the exception among the file
// cells: it leads to the import settings, without a question and without an editor.
void TstManagerCommands::doubleClickFileCellOpensEditor_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modifyPrompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("program"); // "" nothing started
    QTest::newRow("PLU file, no prompt") << 6 << "items.PLU" << false << int(QMessageBox::Ok) << "YXPLU";
    QTest::newRow("PLU file, OK") << 6 << "items.PLU" << true << int(QMessageBox::Ok) << "YXPLU";
    QTest::newRow("PLU file, Cancel") << 6 << "items.PLU" << true << int(QMessageBox::Cancel) << "";
    QTest::newRow("update file XLSX: import settings") << 7 << "DATA.XLSX" << true << int(QMessageBox::Ok) << "";
    QTest::newRow("label, OK") << 8 << "front.scr" << true << int(QMessageBox::Ok) << "YXVKTLabel";
    // A name outside the work directory starts nothing at all here, unlike the menu command, which
    // starts the editor with an empty argument.
    QTest::newRow("label outside") << 9 << "../x.scr" << false << int(QMessageBox::Ok) << "";
}

void TstManagerCommands::doubleClickFileCellOpensEditor() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, modifyPrompt);
    QFETCH(int, answer);
    QFETCH(QString, program);
    MainWindowFixture f;
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsModifyPluPrompt"), modifyPrompt ? 1 : 0);
    MainWindow *w = f.build();
    setCell(w, 1, column, name);
    // Queued in every row. Where the question is not asked the answer is left over, and it goes
    // with the fixture's prompt.
    f.prompt.answers << QMessageBox::StandardButton(answer);
    // The import settings dialog, when one opens, is closed again.
    whenModalShown(nullptr, [](QWidget *d) { d->close(); });
    // In the rows where no dialog opens, the poller armed above is still waiting when the test
    // ends; the fixture's destructor stops it before it can close a dialog of the next row.
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 1, column));
    const bool asked = f.prompt.messages.contains(QStringLiteral("Info|Are you sure to edit[%1]files").arg(name));
    // Asked only if the setting is on and the cell is not an update file.
    QCOMPARE(asked, modifyPrompt && column != 7);
    if (program.isEmpty())
        QVERIFY(f.launcher.starts.isEmpty());
    else
        QCOMPARE(f.launcher.starts, QStringList{program + QLatin1Char('|') + g_WorkDir + QLatin1Char('/') + name});
}

void TstManagerCommands::doubleClickHotkeyWithoutPluFile() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    // Column 6 of the same row stays empty: a hotkey file cannot be edited without the PLU file it
    // belongs to.
    setCell(w, 0, 10, QStringLiteral("keys.key"));
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 0, 10));
    // Only the last message is compared, since building the window may have recorded others before
    // it.
    QCOMPARE(f.prompt.messages.last(), QStringLiteral("Info|Plu File is Null."));
}

void TstManagerCommands::doubleClickAddressTakesDialogAddress() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    setCell(w, 3, 5, QStringLiteral("10.0.0.3"));
    QString shownAddress;
    // Capturing the local by reference works because the double click returns only after the
    // dialog has closed, while shownAddress still exists.
    whenModalShown("YxCommunicationConfig", [&shownAddress](QWidget *d) {
        auto *ip = d->findChild<QLineEdit *>(QStringLiteral("lineEditIPAddress"));
        shownAddress = ip->text();
        ip->setText(QStringLiteral("10.0.0.33"));
        d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 3, 5));
    // The address travels both ways: the cell fills the dialog, and OK writes the dialog's text
    // back into the cell.
    QCOMPARE(shownAddress, QStringLiteral("10.0.0.3"));
    QCOMPARE(cell(w, 3, 5), QStringLiteral("10.0.0.33"));

    whenModalShown("YxCommunicationConfig",
                   [](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click(); });
    w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 3, 5));
    // Cancel leaves the address taken by the OK before, not the one the test began with.
    QCOMPARE(cell(w, 3, 5), QStringLiteral("10.0.0.33"));
}

void TstManagerCommands::filePaneDoubleClick() {
    MainWindowFixture f;
    QVERIFY(f.writeFile(QStringLiteral("front.scr"), "x"));
    MainWindow *w = f.build();
    auto *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // The folder is read in the background, so the entry may appear only some time after the
    // window is built.
    QTRY_VERIFY(paneEntry(pane, QStringLiteral("front.scr")).isValid());
    const QModelIndex entry = paneEntry(pane, QStringLiteral("front.scr"));

    // The column of the current cell decides what a double click in the pane means: column 8 takes
    // a label file, so the name goes into row 6.
    table(w)->setCurrentIndex(viewIndex(w, 6, 8));
    w->on_listView_doubleClicked(entry);
    QCOMPARE(cell(w, 6, 8), QStringLiteral("front.scr"));
    QVERIFY(w->isProjectChanged());
    QVERIFY(f.launcher.starts.isEmpty());

    // Any other column: the folder holding the program directory opens; the
    // table stays as it was.
    setCell(w, 6, 1, QStringLiteral("name"));
    // Cleared after setCell(), so that the check at the end sees only what the second double click
    // does.
    w->setProjectChanged(false);
    table(w)->setCurrentIndex(viewIndex(w, 6, 1));
    w->on_listView_doubleClicked(entry);
    QCOMPARE(cell(w, 6, 1), QStringLiteral("name"));
    // For a program directory "/a/b" this is "/a", the folder that contains it.
    QCOMPARE(f.launcher.starts, QStringList{QStringLiteral("open|") + QFileInfo(programDir()).absolutePath()});
    QVERIFY(!w->isProjectChanged());
}

// An Excel 97 workbook picked for the PLU update file: no import layout can
// read it, so the pick is refused with a word, before any transfer.
void TstManagerCommands::excel97PickedAsUpdateFileIsRefused() {
    MainWindowFixture f;
    // The length is given so that the array holds exactly these 8 bytes; with the 504 zeros the
    // file is 512 bytes long.
    QVERIFY(f.writeFile(QStringLiteral("prices.xls"),
                        QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')));
    QVERIFY(f.writeFile(QStringLiteral("prices.xlsx"), "PK\x03\x04"));
    MainWindow *w = f.build();
    auto *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // The pane lists update files while a "PLU update file" cell is current.
    table(w)->setCurrentIndex(viewIndex(w, 6, 7));
    // Both entries are awaited before the first pick, because the pane has to reread its list
    // after the change of cell.
    QTRY_VERIFY(paneEntry(pane, QStringLiteral("prices.xls")).isValid());
    QTRY_VERIFY(paneEntry(pane, QStringLiteral("prices.xlsx")).isValid());
    int importDialogs = 0;
    // One poller covers both picks. A dialog opened by the refused workbook would be counted
    // before the check for 0, and the accepted one must raise the count to 1.
    whenModalShown("YxDataImportDialog", [&](QWidget *d) {
        ++importDialogs;
        d->close();
    });

    w->on_listView_doubleClicked(paneEntry(pane, QStringLiteral("prices.xls")));
    // The refused name must not stay in the cell, where a later transfer would pick it up.
    QCOMPARE(cell(w, 6, 7), QString());
    QCOMPARE(importDialogs, 0);
    const QString refusal = QStringLiteral("Warning|prices.xls is an Excel 97 workbook (.xls), which the PLU import "
                                           "cannot read: open it in the spreadsheet program and save it as .xlsx.");
    QVERIFY2(f.prompt.messages.contains(refusal), qPrintable(f.prompt.messages.join('\n')));

    // A workbook in the format the import reads is taken as before.
    f.prompt.messages.clear();
    // The target cell is selected again, so that the second pick does not depend on what the
    // refusal did to the selection.
    table(w)->setCurrentIndex(viewIndex(w, 6, 7));
    w->on_listView_doubleClicked(paneEntry(pane, QStringLiteral("prices.xlsx")));
    QCOMPARE(cell(w, 6, 7), QStringLiteral("prices.xlsx"));
    QCOMPARE(importDialogs, 1);
    QVERIFY2(!f.prompt.messages.contains(refusal), qPrintable(f.prompt.messages.join('\n')));
}

void TstManagerCommands::communicationDialogCancelledSaysNothing() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    whenModalShown("YxCommunicationConfig",
                   [](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click(); });
    runSingleScaleJob(CommProductKey);
    // The end message belongs to a job that ran; after Cancel there was none.
    QVERIFY(!f.prompt.messages.contains(QStringLiteral("Info|Communication End")));

    // "Set communication port": OK only stores the address.
    whenModalShown("YxCommunicationConfig", [](QWidget *d) {
        d->findChild<QRadioButton *>(QStringLiteral("radioButtonIP"))->click();
        d->findChild<QLineEdit *>(QStringLiteral("lineEditIPAddress"))->setText(QStringLiteral("10.9.8.7"));
        d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    // The same dialog serves here as a plain settings page: OK must not start a job, so the end
    // message is still absent.
    action(w, "actionSet_communication_port")->trigger();
    QVERIFY(!f.prompt.messages.contains(QStringLiteral("Info|Communication End")));
    // The window is destroyed before the file is read, so an address that is written back only
    // when the window goes is found as well.
    f.destroy();
    QVERIFY(f.readFile(QStringLiteral("SYSTEM.CFG")).contains("10.9.8.7"));
}

// The transfer window hides the main window while it is shown and shows it
// again when it closes. Shown again without a place of its own, a window is
// placed anew by the window system: the main window asks for the place the
// user left it at.
void TstManagerCommands::mainWindowKeepsItsPlaceAfterTransferWindow() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    // A window has no dependable position until the window system has shown it, so pos() is read
    // only after this.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint place = w->pos();
    // Qt sets WA_Moved once a position was asked for explicitly. It must be unset here, or the
    // last check would pass without the window having done anything.
    QVERIFY(!w->testAttribute(Qt::WA_Moved)); // placed by the window system, as at start
    action(w, "actionCommunicationLog")->trigger();
    QWidget *log = nullptr;
    // The transfer window is found by class name among the visible top-level widgets. It does not
    // block like a modal dialog, so the test goes on while it is open.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("YxtestconnectionDialog") && top->isVisible())
            log = top;
    QVERIFY(log);
    QVERIFY(!w->isVisible());
    log->close();
    QVERIFY(w->isVisible());
    QCOMPARE(w->pos(), place);
    // The position alone proves little, since a platform may put the window back in the same spot
    // by itself; the attribute shows that the place was asked for.
    QVERIFY2(w->testAttribute(Qt::WA_Moved), "shown again without asking for its place");
}

void TstManagerCommands::aboutShowsVersion() {
    MainWindowFixture f;
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Version/version"), QStringLiteral("V9.9.9"));
    // The key is present with an empty value, which is not the same as a missing key: no default
    // name may take its place.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Version/VKT500AppName"), QString());
    MainWindow *w = f.build();
    QString version, name;
    whenModalShown("YxAboutDialog", [&](QWidget *d) {
        version = d->findChild<QLabel *>(QStringLiteral("labelVersion"))->text();
        name = d->findChild<QLabel *>(QStringLiteral("labelName"))->text();
        d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    action(w, "actionAbout")->trigger();
    // This also proves that the dialog was opened and read; the empty name below would match even
    // if it had not been.
    QCOMPARE(version, QStringLiteral("V9.9.9"));
    QCOMPARE(name, QString()); // an empty value shows an empty line
}

// An unchanged project quits without a question. On a changed one Yes saves and quits, No only
// quits, and Cancel does neither.
void TstManagerCommands::exitAsksLikeClose_data() {
    QTest::addColumn<QString>("road"); // the action that ends the program
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // to the save question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("saved");
    for (const char *road : {"actionExit", "tray"}) {
        const QByteArray r(road);
        QTest::newRow(r + ", nothing changed") << road << false << int(QMessageBox::NoButton) << false << true << false;
        QTest::newRow(r + ", Yes") << road << true << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow(r + ", No") << road << true << int(QMessageBox::No) << true << true << false;
        QTest::newRow(r + ", Cancel") << road << true << int(QMessageBox::Cancel) << true << false << false;
    }
}

// "Exit" (menu and tool bar) and the tray's "exit the program" ask about
// unsaved edits as closing the window does.
void TstManagerCommands::exitAsksLikeClose() {
    QFETCH(QString, road);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, quits);
    QFETCH(bool, saved);
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    setCell(w, 0, 4, QStringLiteral("edited remark"));
    // With a project file already set, Yes can save without asking for a name.
    w->setCurrentProjectFile(f.file(QStringLiteral("shop.VKT")));
    // Set after the cell was edited, so that the row alone decides whether the project counts as
    // changed.
    w->setProjectChanged(changed);
    // NoButton marks the rows that expect no question, so no answer is queued for them.
    if (answer != QMessageBox::NoButton)
        f.prompt.answers << QMessageBox::StandardButton(answer);
    QAction *exitAction = nullptr;
    if (road == QLatin1String("tray")) {
        // The tray's action is looked up by its text, so a changed wording makes the check for
        // exitAction below fail.
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == QLatin1String("exit the program"))
                exitAction = a;
    } else {
        exitAction = action(w, road.toLatin1().constData());
    }
    QVERIFY(exitAction);

    // Once quit() was called no event loop runs any more until the
    // application's loop has returned: a probe loop right after the action
    // tells whether the program is ending.
    bool quitCalled = false;
    // Runs only once exec() below has started the application's loop, because quit() has no effect
    // on a loop that is not running yet.
    QTimer::singleShot(0, qApp, [&] {
        exitAction->trigger();
        QEventLoop probe;
        // If the program is not ending, this timer fires and the probe returns 1. After quit() the
        // probe loop returns at once with another value, before the timer can fire.
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
        quitCalled = probe.exec() != 1;
        // Ends the application's loop in the Cancel rows too, where nothing else would and the
        // test would hang.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QCOMPARE(quitCalled, quits);
    const QStringList question = f.prompt.messages.filter(QStringLiteral("save your changes"));
    QCOMPARE(question.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(question.first(), QStringLiteral("Info|Do you want to save your changes?"));
        // choices runs parallel to messages, so the position of the question finds the buttons it
        // offered.
        QCOMPARE(f.prompt.choices.at(f.prompt.messages.indexOf(question.first())), QStringLiteral("Yes+No+Cancel/-"));
    }
    // The file did not exist before, so its presence alone tells whether the project was saved.
    QCOMPARE(QFile::exists(f.file(QStringLiteral("shop.VKT"))), saved);
    if (saved)
        QVERIFY(f.readFile(QStringLiteral("shop.VKT")).contains("edited remark"));
    // Holds in the quitting rows as well: the commands end the loop and leave the window shown.
    QVERIFY(w->isVisible());
}

void TstManagerCommands::missingEditorSaysSo_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("program");
    QTest::newRow("PLU manager") << "actionPlU_manager" << "YXPLU";
    QTest::newRow("label editor") << "actionLabel_editor" << "YXVKTLabel";
    QTest::newRow("PLU file cell") << "cell" << "YXPLU";
}

// An editor that is not installed is named, with where it was looked for.
void TstManagerCommands::missingEditorSaysSo() {
    QFETCH(QString, road);
    QFETCH(QString, program);
    MainWindowFixture f;
    // Another editor name than any installed program's.
    const QString name = program + QStringLiteral("-not-installed");
    // Both editors get the missing name, so the same setup serves the rows of either program.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKT500/PluEditApp"), name);
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKT500/LabelEditApp"), name);
    MainWindow *w = f.build();
    // From here on a start is really tried, which is why the name must not exist on the machine.
    // It also means that the fixture's launcher records nothing, and the message is the only trace
    // to check.
    setLauncher(nullptr); // the real starter
    setCell(w, 0, 6, QStringLiteral("items.txp"));
    setCell(w, 0, 8, QStringLiteral("front.scr"));
    if (road == QLatin1String("cell"))
        w->on_TABLEVW_SHOW_doubleClicked(viewIndex(w, 0, 6));
    else
        action(w, road.toLatin1().constData())->trigger();
    const QStringList said = f.prompt.messages.filter(name);
    // One message, not several: the failed start must not be reported twice on its way up.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("Warning|")), qPrintable(said.first()));
    // The text has to name both places that were searched, the program directory and PATH.
    QVERIFY2(said.first().contains(f.dir()), qPrintable(said.first()));
    QVERIFY2(said.first().contains(QStringLiteral("PATH")), qPrintable(said.first()));
}

void TstManagerCommands::fileNameDialogKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("Enter takes the name") << int(Qt::Key_Return) << QStringList{"shop1"};
    QTest::newRow("keypad Enter takes the name") << int(Qt::Key_Enter) << QStringList{"shop1"};
    QTest::newRow("Escape throws it away") << int(Qt::Key_Escape) << QStringList{};
}

void TstManagerCommands::fileNameDialogKeys() {
    QFETCH(int, key);
    QFETCH(QStringList, sent);
    // The dialog is tested by itself, without a main window or a program directory; sendData is
    // its only result.
    InputFileNameDlg dialog;
    QStringList received;
    QObject::connect(&dialog, &InputFileNameDlg::sendData, [&](const QString &n) { received << n; });
    dialog.show();
    // Key events need a shown window and a focused line edit, so both are arranged before typing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("LE_FileName"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("shop1"));
    QTest::keyClick(edit, Qt::Key(key));
    // Comparing the list also catches a name that is sent twice, as could happen if both the line
    // edit and the default button reacted to Enter.
    QCOMPARE(received, sent);
    // Escape closes the dialog just as Enter does; the two differ only in what was sent.
    QVERIFY(!dialog.isVisible());
}

// Every road that asks for a new project name (Save As; Save, also through
// the save prompt, on a project that has no file yet) writes a name typed
// without an extension with the one the Open dialog lists.
void TstManagerCommands::saveAddsExtension_data() {
    QTest::addColumn<QString>("road"); // an action, or "prompt" (New asks to save, Yes)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    for (const char *road : {"actionSave_As", "actionSave", "prompt"}) {
        QTest::addRow("%s, no extension", road) << road << "shop1" << "shop1.VKT";
        // An extension in lower case counts as one, so the name does not become "shop2.vkt.VKT".
        // The older .L32 is kept in the same way.
        QTest::addRow("%s, own extension", road) << road << "shop2.vkt" << "shop2.vkt";
        QTest::addRow("%s, old extension", road) << road << "shop3.L32" << "shop3.L32";
    }
}

void TstManagerCommands::saveAddsExtension() {
    QFETCH(QString, road);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    MainWindowFixture f;
    MainWindow *w = f.build();
    // Without a project file "Save" has to ask for a name, just as "Save As" does; otherwise its
    // rows would test nothing.
    QVERIFY(w->currentProjectFile().isEmpty());
    // The scripted save dialog returns the name as typed, so the extension must come from the
    // window and not from the dialog.
    f.prompt.fileNames << f.file(typed);
    if (road == QLatin1String("prompt")) {
        // "New" asks only about a changed project; the queued Yes then leads into the same
        // question for a name.
        w->setProjectChanged(true);
        f.prompt.answers << QMessageBox::Yes;
        action(w, "actionNew")->trigger();
    } else {
        action(w, road.toLatin1().constData())->trigger();
    }
    // The exact list shows that no second file was left under the name without its extension.
    QCOMPARE(QDir(f.dir()).entryList({QStringLiteral("shop*")}, QDir::Files), QStringList{written});
    // The Open dialog's filter takes it.
    QVERIFY(QDir::match({QStringLiteral("*.VKT"), QStringLiteral("*.L32")}, written));
    // After the prompt "New" has gone on to an empty project, so the saved file is no longer the
    // current one.
    if (road != QLatin1String("prompt")) {
        QCOMPARE(w->currentProjectFile(), f.file(written));
        QVERIFY2(w->windowTitle().endsWith(written), qPrintable(w->windowTitle()));
    }
}

void TstManagerCommands::workFolderChange_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("letter case only") << "Shop" << "shop";
    QTest::newRow("another folder") << "Shop" << "Back";
}

// The preferences take another work folder: the file pane shows it, also
// when its name differs only in letter case (two folders here).
void TstManagerCommands::workFolderChange() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    MainWindowFixture f;
    // The second mkdir() would fail on a file system that ignores letter case, and the row would
    // stop here instead of testing one folder against itself.
    QVERIFY(QDir(f.dir()).mkdir(from));
    QVERIFY(QDir(f.dir()).mkdir(to));
    // The file exists only in the new folder, so finding it later proves that the pane really
    // lists that folder.
    QVERIFY(f.writeFile(to + QStringLiteral("/only-here.scr"), "x"));
    f.setValue(QStringLiteral("localdata.dat"), QStringLiteral("VKT500/WorkDir"), f.file(from));
    MainWindow *w = f.build();
    auto *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // Makes sure that the pane starts in the old folder, or the check after the change could pass
    // without a change.
    QCOMPARE(paneFolder(pane), f.file(from));
    whenModalShown("preferencesDialog", [&](QWidget *d) {
        d->findChild<QLineEdit *>(QStringLiteral("edtWorkPath"))->setText(f.file(to));
        d->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    action(w, "actionPreferences")->trigger();
    // The global work folder and the pane have to move together, because file names in the table
    // are resolved against g_WorkDir.
    QCOMPARE(g_WorkDir, f.file(to));
    QCOMPARE(paneFolder(pane), f.file(to));
    // The root changes at once, but its entries are read in the background, so only this check
    // waits.
    QTRY_VERIFY(paneEntry(pane, QStringLiteral("only-here.scr")).isValid());
}

QTEST_MAIN(TstManagerCommands)
#include "tst_manager_commands.moc"
