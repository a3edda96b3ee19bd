// The project file: its lines, a round trip through the table, the save
// prompt and the file commands.
#include "fixture_mainwindow.h"

#include "app/localcodepage.h"
#include "manager/ui/mainwindow.h"
#include "manager/projectfile.h"
#include "manager/scaletable.h"
#include "app/yxconfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QTemporaryDir>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QtTest>

namespace {
// QStandardItemModel::item() returns null where no item was set, and the result is used unchecked,
// so the row and column must lie in the part of the table that has items.
QString cell(MainWindow *w, int row, int column) { return w->scaleModel()->item(row, column)->text(); }
// Writes through the item, under the same precondition as cell(). The tests here that need unsaved
// changes call setProjectChanged(true) themselves, so they do not depend on whether an edit made
// this way marks the project.
void setCell(MainWindow *w, int row, int column, const QString &text) {
    w->scaleModel()->item(row, column)->setText(text);
}
// Finds the action by its object name among all descendants of the window. An unknown name gives
// null, and the callers trigger the result at once, so each name must match the window's own
// spelling, such as "actionSave_As".
QAction *action(MainWindow *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }

// Splits at LF only, so each line keeps its CR for the caller to check or strip. A file that ends
// in a line end yields one empty piece after it, which is dropped: "a\r\nb\r\n" splits into "a\r",
// "b\r" and "", and two lines are returned. Empty input gives an empty list.
QList<QByteArray> fileLines(const QByteArray &bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// Tests that use a window build their own fixture, so tables, prompts and settings files are not
// carried from one test to the next. The local code page is the exception: it is set for the whole
// process, so a test that switches it has to put windows-1252 back for those that follow. A slot
// ending in _data supplies the rows for the slot of the same name.
class TstManagerProject : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected bytes in roundTripKeepsColumns, such as 0xE9
    // for é, hold only under a fixed code page, not under whatever the machine happens to use.
    void initTestCase() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanupTestCase() { resetLocalCodec(); }
    void emptyTableWrites500Lines();
    void roundTripKeepsColumns();
    void everyCellReopensTheSame_data();
    void everyCellReopensTheSame();
    void asciiProjectKeepsTheShopsCodePage();
    void longAndShortFiles_data();
    void longAndShortFiles();
    void unreadableFileWarns();
    void maybeSave_data();
    void maybeSave();
    void saveWithoutPathTakesNameOnlyOnSuccess();
    void fileDialogsStartInTheWorkFolder();
    void saveAsFailureKeepsOldPath();
    void openWithChangesAndCancelChangesNothing();
    void closeAnsweredCancelKeepsWindowAndPath();
    void startOpensStoredProject();
    void failedWriteIsAFailure();
    void failedSaveWritesNoPackages_data();
    void failedSaveWritesNoPackages();
    void projectLines_data();
    void projectLines();
};

void TstManagerProject::emptyTableWrites500Lines() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QVERIFY(w->saveProjectFile(f.file(QStringLiteral("empty.VKT"))));
    const QByteArray bytes = f.readFile(QStringLiteral("empty.VKT"));
    QCOMPARE(bytes.count("\r\n"), 500);
    // Together with the count of CR LF above, this shows that no line ends in a bare LF: a single
    // one would make this count larger than the other.
    QCOMPARE(bytes.count('\n'), 500);
    const QList<QByteArray> lines = fileLines(bytes);
    QCOMPARE(lines.size(), 500);
    for (const QByteArray &raw : lines) {
        QVERIFY(raw.endsWith('\r'));
        // The CR has to go before the split, or it would stay attached to field 14 and the check
        // for an empty last field would fail.
        const QList<QByteArray> fields = raw.left(raw.size() - 1).split('\t');
        QCOMPARE(fields.size(), 15);
        QCOMPARE(fields.at(0), QByteArray("N"));
        // Even an empty row carries the time of writing. Only its format is checked, since the
        // value differs from run to run.
        QVERIFY(QDateTime::fromString(QString::fromLatin1(fields.at(11)), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .isValid());
        for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14})
            QVERIFY(fields.at(k).isEmpty());
    }
    // A successful save has two effects besides the file: the changed flag is cleared and the path
    // given becomes the current project.
    QVERIFY(!w->isProjectChanged());
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("empty.VKT")));
}

void TstManagerProject::roundTripKeepsColumns() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->scaleModel()->item(2, 0)->setCheckState(Qt::Checked);
    setCell(w, 2, 1, QStringLiteral("Caf\u00e9 d\u00e9li"));
    setCell(w, 2, 5, QStringLiteral("127.0.0.1"));
    setCell(w, 2, 6, QStringLiteral("shop.txp"));
    setCell(w, 2, 7, QStringLiteral("update.csv"));
    setCell(w, 2, 8, QStringLiteral("front.scr"));
    setCell(w, 2, 9, QStringLiteral("back.rml"));
    setCell(w, 2, 10, QStringLiteral("keys.key"));
    setCell(w, 2, 14, QStringLiteral("SN0007"));
    const QString path = f.file(QStringLiteral("shop.VKT"));
    QVERIFY(w->saveProjectFile(path));

    // The file's field order: labels in fields 6 and 7, PLU files in 8 and 9.
    const QList<QByteArray> fields = fileLines(f.readFile(QStringLiteral("shop.VKT"))).at(2).split('\t');
    QCOMPARE(fields.at(0), QByteArray("Y"));
    QCOMPARE(fields.at(1), QByteArray("Caf\xe9 d\xe9li")); // the local code page
    // Columns and fields are numbered differently: column 8 of the table goes to field 6, and
    // column 6 goes to field 8. A round trip alone would still pass if save and load both used
    // another order, so the bytes are checked too; other project files depend on this layout.
    QCOMPARE(fields.at(6), QByteArray("front.scr"));
    QCOMPARE(fields.at(8), QByteArray("shop.txp"));
    QCOMPARE(fields.at(9), QByteArray("update.csv"));

    // The table is emptied first, so that the values found after the load can only have come from
    // the file.
    w->on_actionNew_triggered();
    QCOMPARE(cell(w, 2, 1), QString());
    QCOMPARE(w->loadProjectFile(path), 0);
    QCOMPARE(w->scaleModel()->item(2, 0)->checkState(), Qt::Checked);
    QCOMPARE(cell(w, 2, 1), QStringLiteral("Caf\u00e9 d\u00e9li"));
    QCOMPARE(cell(w, 2, 6), QStringLiteral("shop.txp"));
    QCOMPARE(cell(w, 2, 7), QStringLiteral("update.csv"));
    QCOMPARE(cell(w, 2, 8), QStringLiteral("front.scr"));
    QCOMPARE(cell(w, 2, 9), QStringLiteral("back.rml"));
    QCOMPARE(cell(w, 2, 10), QStringLiteral("keys.key"));
    QCOMPARE(cell(w, 2, 14), QStringLiteral("SN0007"));
    // A load also puts the path in the title, after the configured caption and one blank.
    QCOMPARE(w->windowTitle(), g_Config->caption() + QLatin1Char(' ') + path);
}

// TAB, CR and LF are the separators of the project file itself, so a cell that holds them must not
// be written raw. The 4-byte characters exist in neither code page and take two QChars each. Seven
// texts under two code pages make 14 rows, named like "GBK TAB".
void TstManagerProject::everyCellReopensTheSame_data() {
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, QString>> texts{
        {"TAB", QStringLiteral("a\tb")},
        {"CR", QStringLiteral("x\ry")},
        {"LF", QStringLiteral("x\ny")},
        {"CR LF", QStringLiteral("x\r\ny\r\n")},
        {"NUL", QStringLiteral("nu") + QChar(0) + QStringLiteral("l")},
        {"4-byte characters", QStringLiteral("\U0001F600 \U00020000")},
    };
    for (const QByteArray &codePage : {QByteArray("windows-1252"), QByteArray("GBK")}) {
        // The code page's own high bytes: GBK's lead bytes with a backslash
        // as second byte (淺), windows-1252's letters and signs.
        QList<QPair<const char *, QString>> all = texts;
        // A real backslash stands next to the high bytes, so a reader that looked for backslashes
        // byte by byte would confuse it with the second half of a character.
        all << QPair<const char *, QString>("high bytes", codePage == "GBK" ? QStringLiteral("\u6DFA\\\u8DEF\u7D05")
                                                         : QStringLiteral("\u00E9\u20AC\u00FF\\"));
        for (const auto &t : all)
            QTest::newRow(qPrintable(QString::fromLatin1(codePage) + QLatin1Char(' ') + QLatin1String(t.first)))
                << codePage << t.second;
    }
}

// Whatever a cell is given (typed, pasted), the project the program writes
// reopens with every cell as the table showed it before the save.
void TstManagerProject::everyCellReopensTheSame() {
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    // Set before the window is built, so that the window, the save and the load all work under the
    // same code page.
    QVERIFY(setLocalCodecName(codePage));
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *model = w->scaleModel();
    // Every stored text column; the time of writing (11) is made by the save.
    QList<int> columns;
    // Column 0 is left out because it holds the tick rather than text, and the loop stops before
    // ColIsTran.
    for (int c = 1; c < ColIsTran; ++c) {
        if (c != 11)
            columns << c;
    }
    // Row 0 gets the column number in front, such as "5:a\tb", so that two exchanged columns
    // cannot pass as equal. Row 1 gets the bare text. Row 2 is left alone: a line break or tab
    // that escaped from the rows above would shift the lines and show up there.
    for (const int c : columns) {
        // As the cell's editor hands over what was typed or pasted.
        QVERIFY(model->setData(model->index(0, c), QStringLiteral("%1:").arg(c) + text, Qt::EditRole));
        QVERIFY(model->setData(model->index(1, c), text, Qt::EditRole));
    }
    // The expectation is read back from the table, not taken from the input, because the promise
    // is about what the table showed before the save, whatever the model made of the text.
    QStringList shown;
    for (const int row : {0, 1, 2}) {
        for (const int c : columns)
            shown << cell(w, row, c);
    }
    const QString path = f.file(QStringLiteral("hostile.VKT"));
    QVERIFY(w->saveProjectFile(path));
    w->on_actionNew_triggered();
    QCOMPARE(w->loadProjectFile(path), 0);
    QStringList reopened;
    for (const int row : {0, 1, 2}) {
        for (const int c : columns)
            reopened << cell(w, row, c);
    }
    QCOMPARE(reopened, shown);
    // Puts back the code page that the other tests count on.
    QVERIFY(setLocalCodecName("windows-1252"));
}

// A project of plain ASCII names no code page: under the scales' code page
// a name typed into it later is saved in that code page, as in every other
// file of the shop.
void TstManagerProject::asciiProjectKeepsTheShopsCodePage() {
    // GBK stands for the scales' code page here. The first save holds only ASCII, so its bytes
    // give the load no hint of a code page; the second save then has to fall back on this setting.
    QVERIFY(setLocalCodecName("GBK"));
    MainWindowFixture f;
    MainWindow *w = f.build();
    setCell(w, 0, 1, QStringLiteral("Front"));
    const QString path = f.file(QStringLiteral("ascii.VKT"));
    QVERIFY(w->saveProjectFile(path));
    w->on_actionNew_triggered();
    QCOMPARE(w->loadProjectFile(path), 0);
    const QString name = QStringLiteral("\u7D05\u5BCC\u58EB");
    setCell(w, 0, 1, name);
    QVERIFY(w->saveProjectFile(path));
    // value(1) yields an empty array if the field is missing, so a malformed line fails the
    // comparison below instead of stopping the program.
    const QByteArray field = fileLines(f.readFile(QStringLiteral("ascii.VKT"))).at(0).split('\t').value(1);
    // The code page is restored before the comparison because a failing QCOMPARE returns from the
    // test at once, which would leave GBK set for the tests after it.
    QVERIFY(setLocalCodecName("windows-1252"));
    QCOMPARE(field, QTextCodec::codecForName("GBK")->fromUnicode(name));
}

void TstManagerProject::longAndShortFiles_data() {
    QTest::addColumn<int>("lineCount");
    QTest::newRow("600 lines") << 600;
    QTest::newRow("3 lines") << 3;
}

void TstManagerProject::longAndShortFiles() {
    QFETCH(int, lineCount);
    MainWindowFixture f;
    QByteArray bytes;
    for (int i = 0; i < lineCount; ++i)
        bytes += "Y\tr" + QByteArray::number(i) + "\t\t\t\t10.0.0." + QByteArray::number(i % 250) + "\r\n";
    QVERIFY(f.writeFile(QStringLiteral("many.VKT"), bytes));
    MainWindow *w = f.build();
    QCOMPARE(w->loadProjectFile(f.file(QStringLiteral("many.VKT"))), 0);
    // The table has 500 rows. With 600 lines all 500 are filled and the rest have no row; with 3
    // lines, rows 3 to 499 must be empty and unticked.
    const int filled = qMin(lineCount, 500);
    for (int r = 0; r < 500; ++r) {
        QCOMPARE(cell(w, r, 1), r < filled ? QStringLiteral("r%1").arg(r) : QString());
        QCOMPARE(w->scaleModel()->item(r, 0)->checkState() == Qt::Checked, r < filled);
    }
    // A shorter project opened next leaves nothing of the longer one.
    QVERIFY(f.writeFile(QStringLiteral("one.VKT"), "N\tonly\r\n"));
    QCOMPARE(w->loadProjectFile(f.file(QStringLiteral("one.VKT"))), 0);
    QCOMPARE(cell(w, 0, 1), QStringLiteral("only"));
    QCOMPARE(w->scaleModel()->item(0, 0)->checkState(), Qt::Unchecked);
    // Only rows the first project had filled are of interest: name, address and tick must all be
    // reset, although the second file has one line and no address field at all.
    for (int r = 1; r < filled; ++r) {
        QCOMPARE(cell(w, r, 1), QString());
        QCOMPARE(cell(w, r, 5), QString());
        QCOMPARE(w->scaleModel()->item(r, 0)->checkState(), Qt::Unchecked);
    }
}

// loadProjectFile tells its outcomes apart by number: 0 for loaded, -1 for a file that exists but
// cannot be read, which warns, and -2 for a missing file, which stays silent.
void TstManagerProject::unreadableFileWarns() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QDir(f.dir()).mkdir(QStringLiteral("folder.VKT")); // exists, cannot be read as a file
    setCell(w, 0, 1, QStringLiteral("kept?"));
    QCOMPARE(w->loadProjectFile(f.file(QStringLiteral("folder.VKT"))), -1);
    // The prompt of the fixture records each message as its kind, a bar and the text. The path is
    // shown with the platform's own separators, so the expected text has to be converted as well.
    QCOMPARE(f.prompt.messages.last(), QStringLiteral("Warning|Open File Error\n%1 cannot be read.")
                                           .arg(QDir::toNativeSeparators(f.file(QStringLiteral("folder.VKT")))));
    QCOMPARE(cell(w, 0, 1), QStringLiteral("kept?")); // a file that cannot be read changes nothing
    QVERIFY(w->currentProjectFile().isEmpty());
    // A missing file says nothing.
    const int before = f.prompt.messages.size();
    QCOMPARE(w->loadProjectFile(f.file(QStringLiteral("none.VKT"))), -2);
    QCOMPARE(f.prompt.messages.size(), before);
}

void TstManagerProject::maybeSave_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("projectFile"); // "" none, "ok", "bad" (cannot be written)
    QTest::addColumn<QString>("dialogName");  // for the save dialog when there is no path
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("asked");
    // Cancel is queued although no question is expected: if maybeSave() asked anyway, the result
    // would turn false and the row would fail.
    QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << "ok" << "" << true << false;
    QTest::newRow("No") << true << int(QMessageBox::No) << "ok" << "" << true << true;
    QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << "ok" << "" << false << true;
    QTest::newRow("Yes, saved") << true << int(QMessageBox::Yes) << "ok" << "" << true << true;
    QTest::newRow("Yes, save failed") << true << int(QMessageBox::Yes) << "bad" << "" << false << true;
    // With no project path and no name queued, the save dialog counts as cancelled. Nothing was
    // saved, so the result must be false, just as after a failed write.
    QTest::newRow("Yes, dialog cancelled") << true << int(QMessageBox::Yes) << "" << "" << false << true;
    QTest::newRow("Yes, name chosen") << true << int(QMessageBox::Yes) << "" << "new.VKT" << true << true;
}

// A true result means the caller may go on and discard the table; false means it must stop.
// Answers and file names are queued beforehand, since the prompts take them from the fixture
// instead of waiting for a user.
void TstManagerProject::maybeSave() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, projectFile);
    QFETCH(QString, dialogName);
    QFETCH(bool, result);
    QFETCH(bool, asked);
    MainWindowFixture f;
    MainWindow *w = f.build();
    if (projectFile == QLatin1String("ok"))
        w->setCurrentProjectFile(f.file(QStringLiteral("p.VKT")));
    else if (projectFile == QLatin1String("bad"))
        w->setCurrentProjectFile(f.file(QStringLiteral("missing-folder/p.VKT")));
    if (!dialogName.isEmpty())
        f.prompt.fileNames << f.file(dialogName);
    w->setProjectChanged(changed);
    f.prompt.answers << QMessageBox::StandardButton(answer);
    // Building the window may already have recorded messages; only those from maybeSave() count
    // here.
    f.prompt.messages.clear();
    QCOMPARE(w->maybeSave(), result);
    QCOMPARE(f.prompt.messages.contains(QStringLiteral("Info|Do you want to save your changes?")), asked);
    if (projectFile == QLatin1String("bad"))
        QVERIFY(f.prompt.messages.contains(QStringLiteral("Warning|Save File Error")));
    if (!dialogName.isEmpty()) {
        QVERIFY(QFile::exists(f.file(dialogName)));
        QCOMPARE(w->currentProjectFile(), f.file(dialogName));
    }
}

// Open, Save and Save As start where the shop's files are: the work folder,
// not the folder the program runs in.
void TstManagerProject::fileDialogsStartInTheWorkFolder() {
    MainWindowFixture f;
    QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("work")));
    const QString work = f.file(QStringLiteral("work"));
    f.setValue(QStringLiteral("localdata.dat"), QStringLiteral("VKT500/WorkDir"), work);
    MainWindow *w = f.build();
    for (const char *name : {"actionOpen", "actionSave", "actionSave_As"}) {
        // Without unsaved changes, Open goes straight to its dialog and asks nothing first.
        w->setProjectChanged(false);
        const int before = f.prompt.fileDialogDirs.size();
        action(w, name)->trigger(); // each dialog cancelled
        // Save shows a dialog only because the project has no path yet, and a cancelled dialog
        // leaves it that way. Each action must therefore add exactly one dialog.
        QCOMPARE(f.prompt.fileDialogDirs.size(), before + 1);
        QVERIFY2(f.prompt.fileDialogDirs.last() == work, name);
    }
}

void TstManagerProject::saveWithoutPathTakesNameOnlyOnSuccess() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QVERIFY(w->currentProjectFile().isEmpty());
    w->setProjectChanged(true);
    f.prompt.fileNames << f.file(QStringLiteral("no-such-folder/x.VKT"));
    action(w, "actionSave")->trigger();
    // Were the failed name kept, the next Save would write to the same bad path without asking.
    // The path stays empty and the changes stay marked, so the second Save below brings up the
    // dialog again.
    QVERIFY(w->currentProjectFile().isEmpty());
    QVERIFY(w->isProjectChanged());
    QVERIFY(f.prompt.messages.contains(QStringLiteral("Warning|Save File Error")));
    QCOMPARE(f.prompt.fileDialogs.last(), QStringLiteral("save|VKT500 File|VKT500 Files (*.VKT)"));

    f.prompt.fileNames << f.file(QStringLiteral("x.VKT"));
    action(w, "actionSave")->trigger();
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("x.VKT")));
    QVERIFY(!w->isProjectChanged());
}

void TstManagerProject::saveAsFailureKeepsOldPath() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    // Gives the project a working path first, so that there is something to lose when Save As
    // fails.
    QVERIFY(w->saveProjectFile(f.file(QStringLiteral("old.VKT"))));
    f.prompt.fileNames << f.file(QStringLiteral("no-such-folder/new.VKT"));
    action(w, "actionSave_As")->trigger();
    QCOMPARE(w->windowTitle(), QStringLiteral("VKT500 ") + f.file(QStringLiteral("old.VKT")));
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("old.VKT")));
}

void TstManagerProject::openWithChangesAndCancelChangesNothing() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    setCell(w, 0, 1, QStringLiteral("unsaved"));
    w->setProjectChanged(true);
    f.prompt.answers << QMessageBox::Cancel;
    action(w, "actionOpen")->trigger();
    // Cancel at the save question must end the command before any file dialog appears.
    QVERIFY(f.prompt.fileDialogs.isEmpty());
    QVERIFY(w->isProjectChanged());
    QCOMPARE(cell(w, 0, 1), QStringLiteral("unsaved"));

    // New with Yes and a cancelled save dialog keeps the table: the changes
    // were not saved.
    f.prompt.answers << QMessageBox::Yes;
    action(w, "actionNew")->trigger();
    QCOMPARE(cell(w, 0, 1), QStringLiteral("unsaved"));
    QVERIFY(w->isProjectChanged());
}

void TstManagerProject::closeAnsweredCancelKeepsWindowAndPath() {
    MainWindowFixture f;
    // Stored before the window is built, so that the window starts with this path. The test never
    // creates keep.VKT, so the stored name must also survive a start at which the file is missing.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("keep.VKT")));
    MainWindow *w = f.build();
    w->show();
    w->setProjectChanged(true);
    f.prompt.answers << QMessageBox::Cancel;
    // QWidget::close() returns false when the close event is ignored, which is how the Cancel
    // answer shows here.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    // The setting is read only after the window is gone, so anything stored while it is torn down
    // is covered too. The pointer w must not be used from here on.
    f.destroy();
    QCOMPARE(f.value(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKTFile/fileName")).toString(),
             f.file(QStringLiteral("keep.VKT")));
}

void TstManagerProject::startOpensStoredProject() {
    MainWindowFixture f;
    // The file has to exist before build(), because the window opens it while starting.
    QVERIFY(f.writeFile(QStringLiteral("testYX.VKT"), "Y\tfirst scale\t\t\t\t10.1.1.1\r\n"));
    MainWindow *w = f.build(); // the default name in the work directory
    QCOMPARE(cell(w, 0, 1), QStringLiteral("first scale"));
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("testYX.VKT")));
    // Filling the table from a file must not count as an edit, or the user would be asked to save
    // right after the start.
    QVERIFY(!w->isProjectChanged());
}

// The bytes do not reach the disk (the device is full): the save failed.
void TstManagerProject::failedWriteIsAFailure() {
    // On Linux, /dev/full can be opened for writing, but every write to it fails for lack of
    // space. A result based on the opening alone would therefore be wrong. Systems without the
    // device skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const QStringList lines{QStringLiteral("N\tshop\r\n"), QStringLiteral("N\tback\r\n")};
    QVERIFY(!ProjectFile::writeLines(QStringLiteral("/dev/full"), lines));
    QTemporaryDir dir;
    // The same lines written to an ordinary file succeed, so the failure above is due to the
    // device and not to the lines.
    QVERIFY(ProjectFile::writeLines(dir.filePath(QStringLiteral("ok.VKT")), lines));
}

void TstManagerProject::failedSaveWritesNoPackages_data() {
    QTest::addColumn<QString>("target"); // project file under the program directory
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << "shop.VKT" << true;
    QTest::newRow("folder missing") << "no-such-folder/shop.VKT" << false;
    QTest::newRow("a folder in the way") << "taken" << false;
}

// FTP-server edition: the scales get their update packages only from a save
// that wrote the project.
void TstManagerProject::failedSaveWritesNoPackages() {
    QFETCH(QString, target);
    QFETCH(bool, saved);
    MainWindowFixture f;
    QVERIFY(QDir(f.dir()).mkpath(QStringLiteral("export")));
    // Made for every row, but it matters only to the one whose target is "taken": a folder of that
    // name stops the project file from being written there.
    QVERIFY(QDir(f.dir()).mkpath(QStringLiteral("taken")));
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsFtpServer"), 1);
    f.setValue(QStringLiteral("ftpParamCfg.CFG"), QStringLiteral("FtpSet/ExportToFtpDir"),
               f.file(QStringLiteral("export")));
    QVERIFY(f.writeFile(QStringLiteral("items.PLU"), "1\tApple\r\n"));
    MainWindow *w = f.build();
    // The row is ticked and has a name, an address and a PLU file that exists, so after a failed
    // save the missing package cannot be put down to an incomplete row.
    w->scaleModel()->item(0, 0)->setCheckState(Qt::Checked);
    setCell(w, 0, 1, QStringLiteral("Deli"));
    setCell(w, 0, 5, QStringLiteral("10.0.0.5"));
    setCell(w, 0, 6, QStringLiteral("items.PLU"));
    QCOMPARE(w->saveProjectFile(f.file(target)), saved);
    // The package folder takes its name from column 1, hence "Deli". After a failed save the
    // export folder must hold no folder at all.
    QCOMPARE(QDir(f.file(QStringLiteral("export"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             saved ? QStringList{"Deli"} : QStringList{});
}

void TstManagerProject::projectLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isProject");
    // "Y" and 15 tabs make 16 fields, the most that is accepted; one more tab makes 17 and the
    // line is refused. A save writes 15, so the limit leaves room for one more.
    const QString sixteen = QStringLiteral("Y") + QString(QLatin1Char('\t')).repeated(15);
    QTest::newRow("blank") << "  \t " << true;
    QTest::newRow("tick alone") << "Y" << true;
    QTest::newRow("tick in lower case with blanks") << " n \tScale" << true;
    QTest::newRow("no tick") << "\tScale\t\t\t\t10.0.0.1" << true;
    QTest::newRow("sixteen fields") << sixteen << true;
    QTest::newRow("seventeen fields") << sixteen + QLatin1Char('\t') << false;
    QTest::newRow("another first field") << "Name\tScale" << false;
    // The first field must be the tick as a whole, not merely begin with it: "Y" passes and "YES"
    // does not.
    QTest::newRow("another first field, no tab") << "YES" << false;
}

// Which lines make a project file: read by the first field and the count of
// fields, as every project this program writes has them.
void TstManagerProject::projectLines() {
    QFETCH(QString, line);
    QFETCH(bool, isProject);
    QCOMPARE(ProjectFile::isProjectLine(line), isProject);
}

// Supplies main(), which runs the private slots in the order of their declaration. The class is
// declared in a source file, so the moc output has to be included below for its Q_OBJECT code to
// be built.
QTEST_MAIN(TstManagerProject)
#include "tst_manager_project.moc"
