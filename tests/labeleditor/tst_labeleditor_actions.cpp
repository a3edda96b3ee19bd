// The window's file commands and actions: the question to save (a save that
// did not happen never lets the caller drop the label), New, Open, Save and
// Save as in both formats, the label kind and print direction, pictures by
// menu and by drop, the .bin export, the rebuild after a read-back, exit.

#include "labeleditor/editorcommconfig.h"
#include "fixture_editor.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/labelrecord.h"
#include "labeleditor/mainwindow.h"
#include "labeldoc/qrsettings.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/yxnewdialog.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QDir>
#include <QtTest>

using namespace labeleditor;

namespace {

// Compared whole with entries of f.prompt.messages, so the part before the bar has to match as
// well as the question itself.
const QString AskText = QStringLiteral("Info|Do you want to save the current file?");

// The cast-free way from a window to the scene it draws: the view hands out its own scene, so the
// pointer must not be kept past the window.
YxGraphicsScene *sceneOf(MainWindow *w) {
    return w->form()->graphicsView->labelScene();
}

// What the last size dialog showed before it was answered.
struct SizeDialogSeen {
    QString title;
    // Stays -1 when no size dialog was shown, so a test that expects a width limit fails instead
    // of reading an old one.
    int maxWidth = -1;
};
// Kept at file level because the dialog is answered from a callback, after answerSizeDialog has
// returned; the test reads it once the New action is done.
SizeDialogSeen lastSizeDialog;

// Answers the next size dialog with a width and height (OK), or cancels it.
void answerSizeDialog(const QString &width, const QString &height, bool ok = true) {
    // Cleared first, so that what an earlier dialog showed cannot pass for the next one.
    lastSizeDialog = SizeDialogSeen();
    // Must be called before the action is triggered, since the trigger does not return until the
    // modal dialog is closed. The captures are copies because the callback runs after this
    // function's arguments are gone.
    whenModalShown("labeleditor::YxNewDialog", [=](QWidget *d) {
        lastSizeDialog.title = d->windowTitle();
        lastSizeDialog.maxWidth = static_cast<labeleditor::YxNewDialog *>(d)->maxWidth();
        // The fields are filled in for Cancel too, so that a cancelled dialog has new values it
        // could wrongly apply.
        d->findChild<QLineEdit *>("WidthEdit")->setText(width);
        d->findChild<QLineEdit *>("HightEdit")->setText(height);
        QTest::mouseClick(d->findChild<QPushButton *>(ok ? "NewFinishBtn" : "NewCancelBtn"), Qt::LeftButton);
    });
}

// Counts by item type over everything in the scene, children of other items included; each
// comparison adds 0 or 1.
int picturesIn(QGraphicsScene *scene) {
    int n = 0;
    for (QGraphicsItem *item : scene->items())
        n += item->type() == PixmapItemType;
    return n;
}

// Writes a black picture of 24 x 16 pixels. The format is named, so the path's suffix does not
// decide it; false means that the file could not be written.
bool writePicture(const QString &path) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image.save(path, "PNG");
}

// A drag entering the canvas and dropping files there; true when the
// window took the drag.
bool dropFiles(QWidget *canvas, const QList<QUrl> &urls) {
    // Both events point to this object without owning it. It may live on the stack because
    // sendEvent returns only after the event was handled.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(30, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    // The drop is sent even when the drag was refused, which a real drag would not do; the result
    // below speaks of the entering drag alone, so callers check the scene for the drop's effect.
    QDropEvent drop(QPointF(30, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    return enter.isAccepted();
}

} // namespace

// Each test builds its own EditorFixture, queues the answers in f.prompt, triggers an action and
// then reads the window, the files and the recorded messages. The label itself sits in the globals
// g_CurLabel, g_QRData and g_LabelImage, which the tests also write directly. A slot ending in
// _data fills the rows for the slot of the same name, which QtTest runs once per row.
class TestActions : public QObject {
    Q_OBJECT
private slots:
    void askSave_data();
    void askSave();
    void qrChangeAloneAsks();
    void saveAsksNameOnceSaveAsAlways();
    void fileDialogsStartInTheWorkFolder();
    void saveFormats_data();
    void saveFormats();
    void savedLabelOpensAgain();
    void labelTooCostlyToDrawIsNotOpened();
    void failedWriteKeepsUnsaved();
    void newLabel();
    void newLabelOfWideKind();
    void newLabelCancelled();
    void openCancelledKeepsLabel();
    void labelKind_data();
    void labelKind();
    void printDirection_data();
    void printDirection();
    void pictureByMenuAndDrop();
    void exportBin();
    void labelTooLargeForScale_data();
    void labelTooLargeForScale();
    void refreshAfterUpload_data();
    void refreshAfterUpload();
    void exitAndClose_data();
    void exitAndClose();
    void communicationEntries();
    void aboutAndQrDialogs();
    void taxNames();
    void panelsAndDrawingSettings();
};

// goOn is what askSaveCurrentFile returns: whether the caller may drop the label. It is separate
// from stillModified, since answering No lets the caller go on while the label still counts as
// unsaved.
void TestActions::askSave_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");       // the question's answer
    QTest::addColumn<QString>("saveName"); // the save dialog's answer ("" cancels)
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("stillModified");
    QTest::addColumn<bool>("written");
    // The OK is queued although no question may come; the test then sees an empty message list and
    // no file.
    QTest::newRow("nothing to save") << false << int(QMessageBox::Ok) << "" << true << false << false;
    QTest::newRow("No drops the changes") << true << int(QMessageBox::No) << "" << true << true << false;
    QTest::newRow("Cancel stops") << true << int(QMessageBox::Cancel) << "" << false << true << false;
    QTest::newRow("OK and saved") << true << int(QMessageBox::Ok) << "a.scr" << true << false << true;
    // The user wanted the label kept: a save dialog cancelled after OK must
    // not let the caller throw the label away.
    QTest::newRow("OK, save dialog cancelled")
        << true << int(QMessageBox::Ok) << "" << false << true << false;
    QTest::newRow("OK, write failed")
        << true << int(QMessageBox::Ok) << "no/such/dir/a.scr" << false << true << false;
}

// Runs one question from start to end: the answer and the file name are queued first because
// askSaveCurrentFile asks for both while it runs.
void TestActions::askSave() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, goOn);
    QFETCH(bool, stillModified);
    QFETCH(bool, written);
    EditorFixture f;
    MainWindow *w = f.build();
    if (modified)
        makeUnsavedChange(w);
    QCOMPARE(w->isModified(), modified);
    f.prompt.answers << QMessageBox::StandardButton(answer);
    // Without a queued name the save dialog counts as cancelled, which is how the rows with an
    // empty saveName work.
    if (!saveName.isEmpty())
        f.prompt.fileNames << f.file(saveName);
    QCOMPARE(w->askSaveCurrentFile(), goOn);
    // value(0) gives an empty string for an empty list, so this one line also checks that an
    // unchanged label raises no question. Later messages are left open, since a failed write may
    // add its own.
    QCOMPARE(f.prompt.messages.value(0), modified ? AskText : QString());
    QCOMPARE(w->isModified(), stillModified);
    // The check for an empty name keeps those rows from being judged by whatever path f.file makes
    // of an empty string.
    QCOMPARE(QFileInfo::exists(f.file(saveName)) && !saveName.isEmpty(), written);
}

// The QR settings live outside the label record, so a change there has to raise the question by
// itself. The first call shows that the same window asks nothing before the change.
void TestActions::qrChangeAloneAsks() {
    EditorFixture f;
    MainWindow *w = f.build();
    QVERIFY(!w->isModified());
    QVERIFY(w->askSaveCurrentFile());
    QVERIFY(f.prompt.messages.isEmpty());
    // XOR with a value other than zero changes the byte whatever it held; a plain assignment could
    // happen to write the same value.
    g_QRData[300] ^= 0x5A;
    f.prompt.answers << QMessageBox::No;
    QVERIFY(w->askSaveCurrentFile());
    QCOMPARE(f.prompt.messages, QStringList{AskText});
}

// Open and Save start where the manager keeps the shop's files: its work
// folder, not the folder the program runs in.
void TestActions::fileDialogsStartInTheWorkFolder() {
    EditorFixture f;
    QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("work")));
    const QString work = f.file(QStringLiteral("work"));
    // Set before the window is built, so that the window finds it however early it reads the
    // setting.
    f.setValue(QStringLiteral("localdata.dat"), QStringLiteral("VKT500/WorkDir"), work);
    MainWindow *w = f.build();
    for (const char *name : {"actionOpen", "actionSave", "actionSave_as"}) {
        // Counted per action, so a command that opens no dialog fails here and is not covered by
        // the folder of the one before. As all three are cancelled, the window gets no file name
        // and actionSave still has to ask.
        const int before = f.prompt.fileDialogDirs.size();
        editorAction(w, name)->trigger(); // each dialog cancelled
        QCOMPARE(f.prompt.fileDialogDirs.size(), before + 1);
        QVERIFY2(f.prompt.fileDialogDirs.last() == work, name);
    }
}

// Save asks for a name while the label has none and then reuses it; Save as asks again even though
// a name is known.
void TestActions::saveAsksNameOnceSaveAsAlways() {
    EditorFixture f;
    MainWindow *w = f.build();
    QAction *save = editorAction(w, "actionSave");
    QAction *saveAs = editorAction(w, "actionSave_as");
    f.prompt.fileNames << f.file("first.scr");
    save->trigger();
    // The whole list is compared, which pins the number of dialogs as well as the kind, title and
    // file types of this one.
    QCOMPARE(f.prompt.fileDialogs, QStringList{"save|Save File|Scr Files (*.scr);;Rxm Files(*.rml)"});
    QCOMPARE(w->fileName(), f.file("first.scr"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor ") + f.file("first.scr"));
    // With the first file gone, finding it again below proves that the second Save wrote it.
    QVERIFY(QFile::remove(f.file("first.scr")));
    save->trigger(); // the same file, without asking
    QCOMPARE(f.prompt.fileDialogs.size(), 1);
    QVERIFY(QFileInfo::exists(f.file("first.scr")));
    f.prompt.fileNames << f.file("second.scr");
    saveAs->trigger();
    QCOMPARE(f.prompt.fileDialogs.size(), 2);
    QCOMPARE(w->fileName(), f.file("second.scr"));
    QVERIFY(QFileInfo::exists(f.file("second.scr")));
    // No name is queued any more, so this dialog counts as cancelled and the name of the second
    // file has to stay.
    saveAs->trigger(); // cancelled: nothing changes
    QCOMPARE(w->fileName(), f.file("second.scr"));
}

// Each row gives the typed name and file type, and what must come of them: the name on disk, the
// first bytes and, for .scr, the exact size. "EL" and "<?xml" tell the two formats apart whatever
// the suffix says.
void TestActions::saveFormats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter"); // the file type chosen in the dialog ("": as it starts)
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("head");
    // The .rml rows use -1, since the length of the XML text is not fixed by the label's size in
    // dots.
    QTest::addColumn<int>("size"); // -1: not checked
    const QString scr = QStringLiteral("Scr Files (*.scr)");
    const QString rml = QStringLiteral("Rxm Files(*.rml)");
    // 30 x 15 mm: 240 x 120 dots, 2004 + 3600 bytes.
    QTest::newRow("scr") << "l.scr" << "" << "l.scr" << QByteArray("EL") << 5604;
    // The suffix is recognised in capitals too, and the name is kept as typed instead of getting a
    // second suffix.
    QTest::newRow("upper-case SCR") << "L.SCR" << "" << "L.SCR" << QByteArray("EL") << 5604;
    QTest::newRow("rml") << "l.rml" << "" << "l.rml" << QByteArray("<?xml") << -1;
    QTest::newRow("no suffix gets .scr") << "plain" << "" << "plain.scr" << QByteArray("EL") << 5604;
    // The chosen file type decides a bare name's format; a typed suffix wins.
    QTest::newRow("bare name, scr chosen") << "plain" << scr << "plain.scr" << QByteArray("EL") << 5604;
    QTest::newRow("bare name, rml chosen") << "plain" << rml << "plain.rml" << QByteArray("<?xml") << -1;
    // The two rows that contradict the chosen file type show that it must not override a typed
    // suffix, in either direction.
    QTest::newRow("scr typed, rml chosen") << "l.scr" << rml << "l.scr" << QByteArray("EL") << 5604;
    QTest::newRow("rml typed, scr chosen") << "l.rml" << scr << "l.rml" << QByteArray("<?xml") << -1;
}

// Saves one label under the row's name and checks both the file and the state left in the window,
// because a save that writes well but leaves the label marked as changed would ask again.
void TestActions::saveFormats() {
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, head);
    QFETCH(int, size);
    EditorFixture f;
    MainWindow *w = f.build();
    // At 8 dots per millimetre this is 240 x 120 dots; one bit per dot makes 30 bytes a row, and
    // 120 rows make the 3600 bytes counted in the .scr size.
    w->setLabelSize(30, 15);
    makeUnsavedChange(w);
    QVERIFY(w->isModified());
    g_QRData[200] = 7; // a QR change counts as saved afterwards
    f.prompt.fileNames << f.file(name);
    // With no file type queued the dialog keeps the one it starts with.
    if (!filter.isEmpty())
        f.prompt.selectedFilters << filter;
    editorAction(w, "actionSave")->trigger();
    // Read under the expected name, so a file written with a wrong or missing suffix fails here.
    const QByteArray bytes = f.readFile(written);
    QVERIFY(bytes.startsWith(head));
    if (size >= 0)
        QCOMPARE(bytes.size(), size);
    QCOMPARE(w->fileName(), f.file(written));
    QVERIFY(!w->isModified());
    // The label and the QR settings are tracked apart, so one save has to settle both.
    QVERIFY(!qrSettingsChanged());
    QVERIFY(f.prompt.messages.isEmpty());
}

// A label of 20,000 texts of 4096 px would hold the window for seconds while
// it is drawn: Open leaves the items that were there.
void TestActions::labelTooCostlyToDrawIsNotOpened() {
    EditorFixture f;
    MainWindow *w = f.build();
    QByteArray xml = "<Labels><Label LabelWidth=\"60\" LabelHeight=\"40\"><Background>";
    // The left edge runs through 0 to 399 and starts again, so the texts overlap heavily but all
    // lie near the label's left side.
    for (int k = 0; k < 20000; ++k)
        xml += "<Text left=\"" + QByteArray::number(k % 400) + "\" top=\"10\" width=\"100\" height=\"40\" "
               "fontSize=\"4096\" text=\"WWWWWWWW\"/>";
    xml += "</Background></Label></Labels>";
    QVERIFY(f.writeFile("heavy.rml", xml));
    // Taken after the build, because the scene may hold items of its own before any label is
    // opened.
    const int itemsBefore = sceneOf(w)->items().size();
    f.prompt.fileNames << f.file("heavy.rml");
    editorAction(w, "actionOpen")->trigger();
    QCOMPARE(sceneOf(w)->items().size(), itemsBefore);
    // Refused like any label that cannot be read, and the user is told so.
    QCOMPARE(f.prompt.messages.size(), 1);
    // Only the end is compared, so the test does not depend on what the message puts before this
    // sentence.
    QVERIFY2(f.prompt.messages.first().endsWith(QStringLiteral("The file could not be resolved")),
             qPrintable(f.prompt.messages.first()));
}

// A round trip for both formats: one window writes the label, a second one reads it, and the
// result is compared with a copy taken before the save.
void TestActions::savedLabelOpensAgain() {
    for (const char *name : {"again.scr", "again.rml"}) {
        EditorFixture f;
        MainWindow *w = f.build();
        w->setLabelSize(40, 30);
        g_CurLabel.Parts[PartName].OnLabel = 1;
        g_CurLabel.Parts[PartName].Left = 16;
        g_CurLabel.Parts[PartName].Top = 24;
        g_CurLabel.Parts[PartName].Style = 1;
        g_CurLabel.Parts[PartPrice].OnLabel = 1;
        g_CurLabel.Parts[PartPrice].Style = 1;
        // The call takes no argument, so the parts must already be marked in g_CurLabel when it
        // builds the items.
        sceneOf(w)->addComponentItem();
        g_CurLabel.PrintDirect = 18;
        // A copy is needed because Open writes into the same global that the label was saved from.
        const TLabel saved = g_CurLabel;
        f.prompt.fileNames << f.file(name);
        editorAction(w, "actionSave")->trigger();
        QVERIFY(QFileInfo::exists(f.file(name)));

        // Built from the same fixture, so the saved file is still in its directory.
        MainWindow *fresh = f.build();
        f.prompt.fileNames << f.file(name);
        editorAction(fresh, "actionOpen")->trigger();
        QCOMPARE(f.prompt.fileDialogs.last(), QStringLiteral("open|Select File|SCR Files (*.scr *.rml)"));
        QCOMPARE(fresh->fileName(), f.file(name));
        QCOMPARE(g_CurLabel.Parts[PartName], saved.Parts[PartName]);
        // 40 mm at 8 dots per millimetre.
        QCOMPARE(int(g_CurLabel.Width), 320);
        QCOMPARE(int(g_CurLabel.PrintDirect), 18);
        // The two parts marked before the save are the two entries; this shows that Open refills
        // the panel and not just the record.
        QCOMPARE(fresh->form()->PropertyNameList->count(), 2);
        QCOMPARE(fresh->form()->PropertyNameList->currentText(), QStringLiteral("Name"));
    }
}

// A write that fails has to leave everything as it was, so that the user can save again: the
// unsaved mark and the title here, and the remembered .bin file below.
void TestActions::failedWriteKeepsUnsaved() {
    EditorFixture f;
    MainWindow *w = f.build();
    makeUnsavedChange(w);
    QVERIFY(w->isModified());
    const QString title = w->windowTitle();
    // The folders in this path do not exist, so the file cannot be created.
    f.prompt.fileNames << f.file("missing/dir/x.scr");
    editorAction(w, "actionSave")->trigger();
    QCOMPARE(f.prompt.messages, QStringList{"Warning|Write file failed"});
    QVERIFY(w->isModified());
    QCOMPARE(w->windowTitle(), title);

    f.prompt.fileNames << f.file("missing/dir/x.bin");
    editorAction(w, "actionSaveToBin")->trigger();
    QCOMPARE(f.prompt.messages.last(), QStringLiteral("Warning|Write file failed"));
    // The path is stored for a later run only after a successful export; storing it here would
    // point to a file that was not written.
    QVERIFY(f.value("SYSTEM.CFG", "LabelFile/LabelBinFile").toString().isEmpty());
}

// New has to reset several separate things: the label's size and parts, the items in the scene,
// the property list, the QR settings, the file name, the title and the unsaved mark. Each is first
// moved away from its empty state, so that a missed reset shows.
void TestActions::newLabel() {
    EditorFixture f;
    MainWindow *w = f.build();
    // An edited label of its own file.
    f.prompt.fileNames << f.file("old.scr");
    editorAction(w, "actionSave_as")->trigger();
    QCOMPARE(w->fileName(), f.file("old.scr"));
    g_CurLabel.Parts[PartName].OnLabel = 1;
    g_CurLabel.Parts[PartName].Style = 1;
    sceneOf(w)->addComponentItem();
    g_QRData[300] = 9;
    QVERIFY(w->isModified());
    // Chosen before New, because the new label takes over the kind selected in the box: entry 2 is
    // kind 8, the entry number plus 6 as in the rows of labelKind_data.
    editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(2); // "A0"
    f.prompt.answers << QMessageBox::No;
    // Set up ahead of the trigger, which blocks while the size dialog is open.
    answerSizeDialog("50", "30");
    editorAction(w, "actionNew")->trigger();
    QCOMPARE(f.prompt.messages, QStringList{AskText});
    QCOMPARE(lastSizeDialog.title, QStringLiteral("Custom label size"));
    QCOMPARE(lastSizeDialog.maxWidth, 56);
    // 50 mm wide and 30 mm high at 8 dots per millimetre give 400 x 240.
    QCOMPARE(int(g_CurLabel.Width), 400);
    QCOMPARE(int(g_CurLabel.Height), 240);
    QCOMPARE(int(g_CurLabel.Kind), 8);
    QCOMPARE(int(g_CurLabel.Parts[PartName].OnLabel), 0);
    QCOMPARE(w->form()->PropertyNameList->count(), 0);
    QVERIFY(!sceneOf(w)->componentItem(PartName));
    // Byte 300 was changed above, so this holds only if New also settles the QR settings.
    QVERIFY(!qrSettingsChanged());
    QVERIFY(w->fileName().isEmpty());
    // The title keeps its trailing space, since the file name that would follow is empty.
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor "));
    QVERIFY(!w->isModified());
}

void TestActions::newLabelOfWideKind() {
    EditorFixture f;
    // Adds the last two entries to the kind box, which makes the 12 counted below; without them
    // entry 10 could not be chosen.
    f.setValue("vctdata.dat", "Function/IsShowLabelF0F1", true);
    f.setValue("vctdata.dat", "Function/MaxLabelF0F1Width", 47);
    MainWindow *w = f.build();
    QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->count(), 12);
    editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(10); // crops 56 to 47 (its warning is tested below)
    QCOMPARE(w->labelWidthMm(), 47);
    // Saved after the crop: New asks nothing.
    f.prompt.fileNames << f.file("wide.scr");
    editorAction(w, "actionSave_as")->trigger();
    QVERIFY(!w->isModified());
    // The proposal is lowered to the largest width of the kind.
    whenModalShown("labeleditor::YxNewDialog", [](QWidget *d) {
        QCOMPARE(d->findChild<QLineEdit *>("WidthEdit")->text(), QStringLiteral("47"));
        // One millimetre over the limit: the dialog has to report the range and stay open, or the
        // second try with 40 would have nothing to click.
        d->findChild<QLineEdit *>("WidthEdit")->setText("48");
        QTest::mouseClick(d->findChild<QPushButton *>("NewFinishBtn"), Qt::LeftButton);
        d->findChild<QLineEdit *>("WidthEdit")->setText("40");
        QTest::mouseClick(d->findChild<QPushButton *>("NewFinishBtn"), Qt::LeftButton);
    });
    // Drops the warning that the crop raised, so that the list below holds just the dialog's
    // error.
    f.prompt.messages.clear();
    editorAction(w, "actionNew")->trigger();
    QCOMPARE(f.prompt.messages, QStringList{"Error|Width must be between 30mm and 47mm!"});
    // 40 mm, the accepted second try, at 8 dots per millimetre.
    QCOMPARE(int(g_CurLabel.Width), 320);
    QCOMPARE(int(g_CurLabel.Kind), 16);
}

// New can be stopped at two places, in the size dialog and at the question before it; both must
// leave the whole label record as it was.
void TestActions::newLabelCancelled() {
    EditorFixture f;
    MainWindow *w = f.build();
    // Written straight into the record, this does not count as an unsaved change, so the first New
    // goes to the size dialog without asking. It gives the label something that a wrong reset
    // would lose.
    g_CurLabel.Parts[PartWeight].OnLabel = 1;
    const TLabel before = g_CurLabel;
    // Counts over both attempts: 1 after the first, and still 1 after the second shows that the
    // dialog was not reached.
    ShownCounter sizeDialogs("labeleditor::YxNewDialog");
    answerSizeDialog("50", "30", false);
    editorAction(w, "actionNew")->trigger();
    QCOMPARE(sizeDialogs.count(), 1);
    QCOMPARE(g_CurLabel, before);

    // Cancel at the question: not even the dialog shows.
    makeUnsavedChange(w);
    f.prompt.answers << QMessageBox::Cancel;
    editorAction(w, "actionNew")->trigger();
    QCOMPARE(f.prompt.messages, QStringList{AskText});
    QCOMPARE(sizeDialogs.count(), 1);
    QCOMPARE(g_CurLabel, before);
}

// A cancelled Open must not touch the label, the file name or the title.
void TestActions::openCancelledKeepsLabel() {
    EditorFixture f;
    MainWindow *w = f.build();
    f.prompt.fileNames << f.file("kept.scr");
    editorAction(w, "actionSave_as")->trigger();
    QCOMPARE(w->fileName(), f.file("kept.scr"));
    // A title the window would not set itself, so that even rewriting the usual one would be
    // noticed.
    w->setWindowTitle("kept");
    g_CurLabel.Parts[PartTare].OnLabel = 1;
    const TLabel before = g_CurLabel;
    editorAction(w, "actionOpen")->trigger(); // the dialog answers nothing
    QCOMPARE(w->fileName(), f.file("kept.scr"));
    QCOMPARE(w->windowTitle(), QStringLiteral("kept"));
    QCOMPARE(g_CurLabel, before);
}

// The stored kind is the entry number plus 6: entry 9 gives 15, entry 10 gives 16, entry 0 gives
// 6. Only entries 10 and 11 bring the narrower limit, and the row of exactly 47 mm shows that the
// limit itself is still allowed.
void TestActions::labelKind_data() {
    QTest::addColumn<int>("widthMm");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind"); // -1: unchanged
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<QString>("message");
    const QString crop47 =
        QStringLiteral("Warning|The width cannot be greater than 47, it will be cropped automatically!");
    QTest::newRow("E1 keeps 56") << 56 << 9 << 15 << 56 << QString();
    QTest::newRow("F0 crops 56 to 47") << 56 << 10 << 16 << 47 << crop47;
    QTest::newRow("F1 crops 50 to 47") << 50 << 11 << 17 << 47 << crop47;
    QTest::newRow("F0 keeps 47") << 47 << 10 << 16 << 47 << QString();
    QTest::newRow("D0") << 40 << 0 << 6 << 40 << QString();
    // A list being cleared reports -1: no kind, nothing changes.
    QTest::newRow("no entry") << 56 << -1 << -1 << 56 << QString();
}

// Applies one kind to a label of the row's width and checks the record, the window's width in
// millimetres and the warning together.
void TestActions::labelKind() {
    QFETCH(int, widthMm);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(int, newWidth);
    QFETCH(QString, message);
    EditorFixture f;
    f.setValue("vctdata.dat", "Function/MaxLabelF0F1Width", 47);
    MainWindow *w = f.build();
    w->setLabelSize(widthMm, 40);
    // A kind that no row expects from a real choice, so a skipped change cannot pass; it is also
    // what the row without an entry must keep. Writing it directly leaves the label unmodified, as
    // the next line checks.
    g_CurLabel.Kind = 9;
    QVERIFY(!w->isModified());
    f.prompt.messages.clear();
    // The slot is called directly because the setting that lists F0 and F1 is not made here, and
    // because a user's choice would not report -1.
    w->onLabelKindIndexChanged(index);
    QCOMPARE(int(g_CurLabel.Kind), kind < 0 ? 9 : kind);
    QCOMPARE(w->labelWidthMm(), newWidth);
    // The record holds dots and the window reports millimetres; after a crop to 47 both must
    // agree, at 376 dots.
    QCOMPARE(int(g_CurLabel.Width), newWidth * 8);
    QCOMPARE(f.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Choosing a kind does not mark the label as changed; cropping its width does, and in these
    // rows a message comes exactly with a crop.
    QCOMPARE(w->isModified(), !message.isEmpty());
}

// From entry 1 on the stored value is the entry number plus 15, so entry 1 gives 16 and entry 5
// gives 20; entry 0 stores 0 instead of 15.
void TestActions::printDirection_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::newRow("Not Set") << 0 << 0;
    QTest::newRow("Auto") << 1 << 16;
    QTest::newRow("0") << 2 << 17;
    QTest::newRow("180") << 4 << 19;
    QTest::newRow("270") << 5 << 20;
}

void TestActions::printDirection() {
    QFETCH(int, index);
    QFETCH(int, stored);
    EditorFixture f;
    MainWindow *w = f.build();
    // A value no row expects, so the check below shows that the slot really wrote.
    g_CurLabel.PrintDirect = 99;
    // A combo box signals only a change of entry, which is why entry 0 needs the direct call that
    // follows.
    w->form()->PrintDirectList->setCurrentIndex(index);
    if (index == 0) // already the current entry: run the slot as a choice would
        w->onLabelPrintDirectIndexChanged(0);
    QCOMPARE(int(g_CurLabel.PrintDirect), stored);
    // No entry stores the same 0 as "Not Set".
    w->onLabelPrintDirectIndexChanged(-1);
    QCOMPARE(int(g_CurLabel.PrintDirect), 0);
    QVERIFY(!w->isModified());
}

// The same drop is tried before and after the picture tool is selected, and then with two files,
// so the picture count separates taking the drag from adding a picture.
void TestActions::pictureByMenuAndDrop() {
    EditorFixture f;
    MainWindow *w = f.build();
    QVERIFY(writePicture(f.file("logo.png")));
    QVERIFY(writePicture(f.file("logo2.png")));
    // Drags over a scrolled view arrive at its viewport and not at the view, so the events are
    // sent there.
    QWidget *canvas = w->form()->graphicsView->viewport();

    // Not the picture tool: a drop adds nothing and says nothing.
    QVERIFY(dropFiles(canvas, {QUrl::fromLocalFile(f.file("logo.png"))}));
    QCOMPARE(picturesIn(sceneOf(w)), 0);
    QVERIFY(f.prompt.messages.isEmpty());

    // "Paste form" asks for a picture and selects the picture tool.
    editorAction(w, "actionPaste_form")->trigger(); // cancelled
    QCOMPARE(picturesIn(sceneOf(w)), 0);
    QCOMPARE(
        f.prompt.fileDialogs.last(),
        QStringLiteral(
            "open|Select Img|Images (*.bmp *.png *.jpg);;BMP (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);"));
    // With a name queued the same action now adds the picture; the cancelled call before it did
    // not.
    f.prompt.fileNames << f.file("logo.png");
    editorAction(w, "actionPaste_form")->trigger();
    QCOMPARE(picturesIn(sceneOf(w)), 1);
    QCOMPARE(sceneOf(w)->currentShape(), Pixmap);

    // The picture tool is now the current one, so the kind of drop that was ignored above adds a
    // picture.
    QVERIFY(dropFiles(canvas, {QUrl::fromLocalFile(f.file("logo2.png"))}));
    QCOMPARE(picturesIn(sceneOf(w)), 2);

    // The drag is still taken, but the drop is refused as a whole: neither of the two pictures is
    // added, and the count stays at 2.
    QVERIFY(dropFiles(canvas,
                      {QUrl::fromLocalFile(f.file("logo.png")), QUrl::fromLocalFile(f.file("logo2.png"))}));
    QCOMPARE(picturesIn(sceneOf(w)), 2);
    QCOMPARE(f.prompt.messages, QStringList{QStringLiteral("警告|只能处理一个文件！")});
}

void TestActions::exportBin() {
    EditorFixture f;
    // Makes the export action visible, which is checked before it is used.
    f.setValue("vctdata.dat", "Function/IsShowLablebin", true);
    MainWindow *w = f.build();
    w->setLabelSize(40, 30); // 320 x 240 dots: 53 bitmap frames
    QAction *toBin = editorAction(w, "actionSaveToBin");
    QVERIFY(toBin->isVisible());
    toBin->trigger(); // cancelled: nothing
    QCOMPARE(f.prompt.fileDialogs.last(), QStringLiteral("save|Save File|bin Files (*.bin)"));
    QVERIFY(f.value("SYSTEM.CFG", "LabelFile/LabelBinFile").toString().isEmpty());

    f.prompt.fileNames << f.file("label.bin");
    toBin->trigger();
    const QByteArray bin = f.readFile("label.bin");
    // The length tells the number of frames, as all have the same size: 53 carry the bitmap and
    // the other 6 the rest of the label.
    QCOMPARE(bin.size(), 59 * 265); // 15,635 bytes of long frames
    QCOMPARE(quint8(bin.at(0)), quint8(0xD2));
    // The remembered path is written once the export has succeeded; the cancelled try above left
    // it empty.
    QCOMPARE(f.value("SYSTEM.CFG", "LabelFile/LabelBinFile").toString(), f.file("label.bin"));
    // The same frames as the encoder makes of the label as shown.
    QVERIFY(exportLabelBin(1, f.file("direct.bin"), g_CurLabel, w->labelImage(),
                           QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize), [] {
                               // A lambda called on the spot, so that one option is set and the
                               // others keep their defaults within the argument list.
                               LabelEncodeOptions o;
                               o.forBinFile = true;
                               return o;
                           }()) == 0);
    // Comparing all bytes ties the menu command to the encoder: a different label, picture, QR
    // block or option on the way would show here.
    QCOMPARE(bin, f.readFile("direct.bin"));
}

// Each size is tried at or near the last height that fits and beyond it. The message gives the
// excess, the width, the greatest height and the blocks needed, in that order.
void TestActions::labelTooLargeForScale_data() {
    QTest::addColumn<int>("widthMm");
    QTest::addColumn<int>("heightMm");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message"); // "": the label fits
    const QString tooLarge = QStringLiteral(
        "Warning|The label is too large for the scale by %1 mm: at %2 mm wide it may be at most %3 mm high "
        "(it needs %4 blocks, the scale takes 252).");
    // 56-byte rows: 1,152 rows (144 mm) fill the 252 blocks.
    QTest::newRow("56 x 144 mm to a .bin") << 56 << 144 << "actionSaveToBin" << "";
    // 145 mm are 1,160 rows of 56 bytes, or 64,960 bytes. A block holds 256 bytes, since 1,152
    // such rows fill 252 blocks, so this needs 253.75 blocks, rounded up to 254.
    QTest::newRow("56 x 145 mm to a .bin") << 56 << 145 << "actionSaveToBin" << tooLarge.arg(1).arg(56).arg(144).arg(254);
    QTest::newRow("56 x 145 mm sent") << 56 << 145 << "actionDownload_label" << tooLarge.arg(1).arg(56).arg(144).arg(254);
    // 80-byte rows: 806 rows, 100 whole millimetres.
    QTest::newRow("80 x 100 mm to a .bin") << 80 << 100 << "actionSaveToBin" << "";
    // 120 mm are 960 rows of 80 bytes, or 76,800 bytes: 300 blocks of 256. The 806 rows that fit
    // are 100.75 mm, given as 100, so the label is 20 mm too high.
    QTest::newRow("80 x 120 mm to a .bin") << 80 << 120 << "actionSaveToBin" << tooLarge.arg(20).arg(80).arg(100).arg(300);
    QTest::newRow("80 x 120 mm sent") << 80 << 120 << "actionDownload_label" << tooLarge.arg(20).arg(80).arg(100).arg(300);
}

// A label the scale cannot take (its bitmap needs more than 252 blocks) is
// neither written to a .bin file nor sent: the user is told by how much it
// is too large, before a file is chosen or a scale is asked.
void TestActions::labelTooLargeForScale() {
    QFETCH(int, widthMm);
    QFETCH(int, heightMm);
    QFETCH(QString, action);
    QFETCH(QString, message);
    EditorFixture f;
    f.setValue("vctdata.dat", "Function/IsShowLablebin", "1");
    MainWindow *w = f.build();
    w->setLabelSize(widthMm, heightMm);
    // Queued for the refused rows too: if a save dialog did open, it would get a name and the file
    // would give it away.
    f.prompt.fileNames << f.file("l.bin");
    // Were the transfer dialog shown, it is closed unanswered.
    QTimer closer;
    // Timers keep running inside a modal dialog's own event loop, so this can close a dialog that
    // blocks the trigger below.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    ShownCounter commDialogs("labeleditor::YxCommunicationConfig");
    editorAction(w, qPrintable(action))->trigger();
    closer.stop();
    // Both rows that fit are exports to a .bin file, so the file is what proves them; the sending
    // rows are all refused.
    if (message.isEmpty()) {
        QCOMPARE(f.prompt.fileDialogs.size(), 1);
        QVERIFY(QFileInfo::exists(f.file("l.bin")));
        return;
    }
    QCOMPARE(f.prompt.messages, QStringList{message});
    QCOMPARE(f.prompt.fileDialogs, QStringList());
    QVERIFY(!QFileInfo::exists(f.file("l.bin")));
    QCOMPARE(commDialogs.count(), 0);
}

void TestActions::refreshAfterUpload_data() {
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("label with a picture") << true;
    QTest::newRow("no picture read back") << false;
}

// Puts a label into the globals as a transfer would and checks that the window rebuilds itself
// from them: size, kind, parts, title and canvas picture.
void TestActions::refreshAfterUpload() {
    QFETCH(bool, withPicture);
    EditorFixture f;
    MainWindow *w = f.build();
    // The label gets a file name first, so that dropping it can be seen: saving the label read
    // back must not silently overwrite that file.
    f.prompt.fileNames << f.file("was.scr");
    editorAction(w, "actionSave_as")->trigger();
    QCOMPARE(w->fileName(), f.file("was.scr"));
    // What the transfer leaves behind.
    TLabel read;
    read.Kind = 9;
    read.Width = 384;
    read.Height = 240;
    read.Parts[PartWeight].OnLabel = 1;
    read.Parts[PartWeight].Style = 1;
    read.Parts[PartPrice].OnLabel = 1;
    read.Parts[PartPrice].Style = 1;
    g_CurLabel = read;
    g_QRData[0] = QrBlockMagic0;
    g_QRData[1] = QrBlockMagic1;
    g_QRData[5] = 3;
    // Cleared in both rows, so that a picture left from before cannot stand in for one that was
    // read.
    g_LabelImage = QImage();
    if (withPicture) {
        // The same size in dots as the label's Width and Height set above.
        g_LabelImage = QImage(384, 240, QImage::Format_Alpha8);
        g_LabelImage.fill(0);
    }
    w->refreshAfterUpload();
    // 384 dots at 8 per millimetre; the 240 dots of height give 30 in the same way.
    QCOMPARE(w->labelWidthMm(), 48);
    QCOMPARE(w->labelHeightMm(), 30);
    // Kind 9 less 6 is entry 3, the reverse of the step from entry to kind.
    QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->currentIndex(), 3);
    QCOMPARE(w->form()->PropertyNameList->count(), 2);
    QVERIFY(sceneOf(w)->componentItem(PartWeight));
    // The QR bytes read back become the saved state, while the label itself counts as modified
    // below, because no file holds it yet.
    QVERIFY(!qrSettingsChanged());
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor "));
    QVERIFY(w->fileName().isEmpty());
    QVERIFY(w->isModified());
    QCOMPARE(w->labelImage().size(), g_LabelImage.size());
    // Without a picture the scene must have no canvas item at all, not an empty one.
    QCOMPARE(bool(sceneOf(w)->canvasItem()), withPicture);
    if (withPicture)
        QCOMPARE(w->canvasItem(), sceneOf(w)->canvasItem());
}

// "saved" means that the exit itself wrote the open file, and "questions" how often the user was
// asked. The last row has no file name, so OK leads to a save dialog, and its cancelling must keep
// the window open.
void TestActions::exitAndClose_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("fileName"); // of the open label
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged closes") << false << "last.rml" << int(QMessageBox::Ok) << true << 0 << false;
    QTest::newRow("No closes without saving")
        << true << "last.rml" << int(QMessageBox::No) << true << 1 << false;
    QTest::newRow("Cancel keeps the window")
        << true << "last.rml" << int(QMessageBox::Cancel) << false << 1 << false;
    QTest::newRow("OK saves the open file")
        << true << "last.rml" << int(QMessageBox::Ok) << true << 1 << true;
    QTest::newRow("OK, save dialog cancelled, keeps the window")
        << true << "" << int(QMessageBox::Ok) << false << 1 << false;
}

void TestActions::exitAndClose() {
    QFETCH(bool, modified);
    QFETCH(QString, fileName);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, questions);
    QFETCH(bool, saved);
    EditorFixture f;
    MainWindow *w = f.build();
    // The window has to be on screen, or the later check that it closed would hold from the start.
    w->show();
    const QString path = fileName.isEmpty() ? QString() : f.file(fileName);
    if (!path.isEmpty()) {
        // The label of that file, which the test then takes away again to
        // see whether the exit writes it.
        f.prompt.fileNames << path;
        editorAction(w, "actionSave_as")->trigger();
        QCOMPARE(w->fileName(), path);
        QVERIFY(QFile::remove(path));
    }
    if (modified)
        makeUnsavedChange(w);
    QCOMPARE(w->isModified(), modified);
    f.prompt.answers << QMessageBox::StandardButton(answer);
    editorAction(w, "actionExit")->trigger();
    // Only this question is counted, so other messages do not disturb the number.
    QCOMPARE(f.prompt.messages.count(AskText), questions);
    QCOMPARE(w->isVisible(), !closes);
    // Closing after No leaves the unsaved mark set; only a real save clears it.
    QCOMPARE(w->isModified(), modified && !saved);
    QCOMPARE(!path.isEmpty() && QFileInfo::exists(path), saved);
    // The last file is on disk at once, whatever happens to the process next.
    QCOMPARE(f.value("SYSTEM.CFG", "LabelFile/fileName").toString(), closes ? path : QString());
}

// Both transfer commands open the same dialog and differ in the job code they hand it; reading
// back would replace the label, so it is preceded by the question to save.
void TestActions::communicationEntries() {
    EditorFixture f;
    MainWindow *w = f.build();
    // Reading back asks to save first; Cancel opens nothing.
    makeUnsavedChange(w);
    f.prompt.answers << QMessageBox::Cancel;
    ShownCounter commDialogs("labeleditor::YxCommunicationConfig");
    editorAction(w, "actionUpload_label")->trigger();
    QCOMPARE(f.prompt.messages, QStringList{AskText});
    QCOMPARE(commDialogs.count(), 0);

    struct Entry {
        const char *action;
        int operation;
    };
    const Entry entries[] = {{"actionUpload_label", 0}, {"actionDownload_label", 1}};
    for (const Entry &e : entries) {
        f.prompt.answers << QMessageBox::No; // the question before a read-back
        bool shown = false;
        // Neither of the two job codes, so a callback that did not run cannot look like a match.
        int job = -1;
        // Capturing by reference works because the trigger returns only after the dialog was
        // rejected, while both variables still exist.
        whenModalShown("labeleditor::YxCommunicationConfig", [&](QWidget *d) {
            shown = true;
            job = static_cast<labeleditor::YxCommunicationConfig *>(d)->jobCode();
            static_cast<QDialog *>(d)->reject();
        });
        editorAction(w, e.action)->trigger();
        QVERIFY2(shown, e.action);
        QCOMPARE(job, e.operation);
    }
    // A cancelled transfer reports no end.
    QVERIFY(!f.prompt.messages.contains(QStringLiteral("Info|Communication End")));
}

void TestActions::aboutAndQrDialogs() {
    EditorFixture f;
    MainWindow *w = f.build();
    QStringList shown;
    // Serves a single dialog, so it is called again before the second one is opened.
    auto closeNext = [&shown](const char *className) {
        whenModalShown(className, [&shown](QWidget *d) {
            // Records the real class with its namespace; the final comparison therefore checks
            // which dialogs came and in what order.
            shown << QString::fromLatin1(d->metaObject()->className());
            static_cast<QDialog *>(d)->reject();
        });
    };
    closeNext("labeleditor::YxAboutDialog");
    editorAction(w, "actionAbout")->trigger();
    closeNext("QRCodeSetDialog");
    w->onClickQRCodeConfigBtn(); // the button of the property panel
    QCOMPARE(shown, (QStringList{"labeleditor::YxAboutDialog", "QRCodeSetDialog"}));
    // Rejecting the QR dialog must leave the label unchanged, even though that dialog edits
    // settings which are saved with it.
    QVERIFY(!w->isModified());
}

// With the tax setting on, several actions and parts get other texts. The action's text, its tool
// tip and the name of the part must agree, since the user meets the same part in all three places.
void TestActions::taxNames() {
    EditorFixture f;
    f.setValue("SYSTEM.CFG", "Function/IsShowVAT", true);
    MainWindow *w = f.build();
    struct Expect {
        const char *action;
        int part;
        const char *text;
    };
    // The object names of the actions do not tell their text here: actionNetWeight, part 27, reads
    // "Tax rate". Go by the part number.
    const Expect expected[] = {{"actionfacture_Date", 25, "TAX"},
                               {"actionNetWeight", 27, "Tax rate"},
                               {"actionClerk_No", 26, "Unit price before TAX"},
                               {"actionProduction_date", 28, "Total price before TAX"},
                               {"actionUint_Price", 2, "Unit price after TAX"},
                               {"actionPrice", 4, "Total price after TAX"}};
    for (const Expect &e : expected) {
        QCOMPARE(editorAction(w, e.action)->text(), QLatin1String(e.text));
        QCOMPARE(editorAction(w, e.action)->toolTip(), QLatin1String(e.text));
        QCOMPARE(w->partName(e.part), QLatin1String(e.text));
    }

    // A second fixture without the setting shows that the ordinary names come back and that the
    // first window's texts do not carry over.
    EditorFixture plain;
    MainWindow *p = plain.build();
    QCOMPARE(editorAction(p, "actionUint_Price")->text(), QStringLiteral("Unit Price"));
    QCOMPARE(p->partName(25), QStringLiteral("GST"));
}

void TestActions::panelsAndDrawingSettings() {
    EditorFixture f;
    MainWindow *w = f.build();
    // A child of a hidden window is itself not visible, so without this the checks that a panel
    // was hidden would pass for nothing.
    w->show();
    QAction *panel = editorAction(w, "actionComponent_panel");
    QAction *property = editorAction(w, "actionComponent_property");
    QVERIFY(panel->isChecked() && property->isChecked());
    panel->trigger();
    QVERIFY(!w->form()->ComponentToolBar->isVisible());
    property->trigger();
    QVERIFY(!w->form()->frame->isVisible());
    panel->trigger();
    QVERIFY(w->form()->ComponentToolBar->isVisible());

    auto *lineWidth = editorWidget<QComboBox>(w, "m_lineWidthBox");
    for (int i = 0; i < lineWidth->count(); ++i) {
        // For the entry that is already current no signal is sent, so that round checks that the
        // scene started out with the value the box shows.
        lineWidth->setCurrentIndex(i);
        QCOMPARE(sceneOf(w)->penWidth(), lineWidth->itemData(i).toInt());
    }
    auto *brushStyle = editorWidget<QComboBox>(w, "m_brushStyleBox");
    for (int i = 0; i < brushStyle->count(); ++i) {
        brushStyle->setCurrentIndex(i);
        QCOMPARE(sceneOf(w)->brushStyle(), brushStyle->itemData(i).toInt());
    }
    // Neither is a change of the label; the font size is.
    QVERIFY(!w->isModified());
    auto *fontSize = editorWidget<QComboBox>(w, "m_fontSizeBox");
    // Changes the selection to the last size. Unlike the pen and brush, which set up later
    // drawing, this has to mark the label as changed.
    fontSize->setCurrentIndex(fontSize->count() - 1);
    QVERIFY(w->isModified());
}

// Supplies main with the application object that widgets need. The include of the .moc file after
// it is required because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestActions)
#include "tst_labeleditor_actions.moc"
