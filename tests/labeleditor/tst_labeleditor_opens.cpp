// What opening a file does to the label on show, through the window's own
// commands: a file the editor refuses changes nothing (the label, its file
// name, the title and the modified flag stay, and the next Save writes the
// label's own file, never the refused one); a label that opens counts as
// unchanged until the user changes something.

#include "labeleditor/editorstartup.h"
#include "fixture_editor.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/ui/labelitems.h"
#include "labeleditor/mainwindow.h"
#include "labeldoc/qrsettings.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QLineEdit>
#include <QtTest>

using namespace labeleditor;

namespace {

const QString AskText = QStringLiteral("Info|Do you want to save the current file?");

// Everything of the label a user could see or save, one line per part.
QStringList labelOnShow(MainWindow *w) {
    QStringList out;
    out << QStringLiteral("record %1").arg(QString::fromLatin1(
               QCryptographicHash::hash(labelBytes(g_CurLabel), QCryptographicHash::Md5).toHex()));
    out << QStringLiteral("qr %1").arg(QString::fromLatin1(
               QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize),
                                        QCryptographicHash::Md5)
                   .toHex()));
    out << QStringLiteral("size %1x%2").arg(w->labelWidthMm()).arg(w->labelHeightMm());
    for (QGraphicsItem *item : w->labelScene()->items(Qt::AscendingOrder)) {
        const QRectF r = item->sceneBoundingRect();
        QString line = QStringLiteral("item %1 at %2,%3 %4x%5")
                           .arg(item->type())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
        if (item == w->canvasItem())
            line += QStringLiteral(" picture ") + QString::number(w->canvasItem()->boundingRect().width());
        out << line;
    }
    QStringList components;
    for (int i = 0; i < w->form()->PropertyNameList->count(); ++i)
        components << w->form()->PropertyNameList->itemText(i);
    out << QStringLiteral("components ") + components.join(QLatin1Char(','));
    out << QStringLiteral("file ") + w->fileName();
    out << QStringLiteral("title ") + w->windowTitle();
    out << QStringLiteral("modified %1").arg(w->isModified());
    return out;
}

QByteArray fileOrNothing(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A binary label of the current layout with the record's width and height
// given (dots) and nothing after the record but its bitmap.
QByteArray scrWithSize(qint16 width, qint16 height) {
    TLabel label;
    label.Kind = 6;
    label.Width = width;
    label.Height = height;
    QByteArray bytes("EL");
    bytes += char(978 & 0xFF);
    bytes += char(978 >> 8);
    bytes += labelBytes(label);
    bytes += QByteArray(8 + 4000, '\0');
    return bytes;
}

} // namespace

class TstLabelEditorOpens : public QObject {
    Q_OBJECT
private slots:
    void refusedOpenChangesNothing_data();
    void refusedOpenChangesNothing();
    void openedLabelCountsAsUnchanged_data();
    void openedLabelCountsAsUnchanged();
};

void TstLabelEditorOpens::refusedOpenChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // "<dir>": a folder of that name; "<none>": no file
    QTest::addColumn<QString>("message");  // what the user is told ("" nothing)
    const QString unresolved = QStringLiteral("Warning|The file could not be resolved");
    const QString loadFailed = QStringLiteral("Warning|Load file failed");
    QTest::newRow("scr of another kind") << "b.scr" << QByteArray("FL") + QByteArray(2000, '\0') << unresolved;
    QTest::newRow("scr cut after its header") << "b.scr" << scrWithSize(320, 240).left(300) << unresolved;
    QTest::newRow("scr of a negative width") << "b.scr" << scrWithSize(-320, 240) << unresolved;
    // The largest label is 80 x 140 mm, as in the size dialogs; the
    // message names the size the file claims (%1: the file).
    const QString tooLarge =
        QStringLiteral("Warning|%1 holds a label of %2 x %3 mm, larger than the largest label of 80 x 140 mm: "
                       "it was not opened.");
    QTest::newRow("scr larger than any label") << "b.scr" << scrWithSize(32000, 32000)
                                               << tooLarge.arg("%1", "4000", "4000");
    QTest::newRow("scr at the file cap") << "b.scr" << scrWithSize(8000, 8000) << tooLarge.arg("%1", "1000", "1000");
    QTest::newRow("scr a dot wider than the largest label") << "b.scr" << scrWithSize(641, 240)
                                                            << tooLarge.arg("%1", "80.125", "30");
    QTest::newRow("scr a dot taller than the largest label") << "b.scr" << scrWithSize(320, 1121)
                                                             << tooLarge.arg("%1", "40", "140.125");
    QTest::newRow("rml that does not parse") << "b.rml" << QByteArray("<Labels><Label LabelWidth=") << unresolved;
    QTest::newRow("scr missing") << "b.scr" << QByteArray("<none>") << "";
    QTest::newRow("rml missing") << "b.rml" << QByteArray("<none>") << "";
    QTest::newRow("scr unreadable") << "b.scr" << QByteArray("<dir>") << loadFailed;
    QTest::newRow("rml unreadable") << "b.rml" << QByteArray("<dir>") << loadFailed;
    // The open dialog offers only labels, but a name can be typed.
    QByteArray label;
    {
        QTemporaryDir tmp;
        writeSampleScr(tmp.filePath("s.scr"), 40, 30, 7);
        label = fileOrNothing(tmp.filePath("s.scr"));
    }
    QTest::newRow("label under another suffix") << "b.txt" << label << unresolved;
}

// A refused Open leaves the label as it was, edited or not, and the next
// Save writes the label's own file; the refused file is never touched.
void TstLabelEditorOpens::refusedOpenChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    for (const bool edited : {false, true}) {
        EditorFixture f;
        MainWindow *w = f.build();
        QVERIFY(writeSampleScr(f.file("a.scr"), 40, 30, 7));
        f.prompt.fileNames << f.file("a.scr");
        editorAction(w, "actionOpen")->trigger();
        QCOMPARE(w->fileName(), f.file("a.scr"));
        if (edited)
            makeUnsavedChange(w);
        QCOMPARE(w->isModified(), edited);
        if (bytes == "<dir>")
            QVERIFY(QDir(f.dir()).mkdir(name));
        else if (bytes != "<none>")
            QVERIFY(f.writeFile(name, bytes));
        const QByteArray refusedBefore = fileOrNothing(f.file(name));
        const QStringList before = labelOnShow(w);
        f.prompt.messages.clear();

        if (edited)
            f.prompt.answers << QMessageBox::No; // do not save first
        f.prompt.fileNames << f.file(name);
        editorAction(w, "actionOpen")->trigger();
        QStringList told = f.prompt.messages;
        if (edited)
            QCOMPARE(told.takeFirst(), AskText);
        QCOMPARE(told, message.isEmpty() ? QStringList() : QStringList{message.arg(f.file(name))});
        // A refusal is acknowledged: OK, not a question's Yes.
        for (const QString &choice : f.prompt.choices.mid(edited ? 1 : 0))
            QCOMPARE(choice, QStringLiteral("Ok/-"));
        QCOMPARE(labelOnShow(w), before);

        // Save writes the label that is on show into its own file.
        QVERIFY(QFile::remove(f.file("a.scr")));
        editorAction(w, "actionSave")->trigger();
        QVERIFY2(QFileInfo::exists(f.file("a.scr")), qPrintable(w->fileName()));
        QCOMPARE(fileOrNothing(f.file(name)), refusedBefore);
        QVERIFY(!QFileInfo::exists(f.file(name) + QStringLiteral(".scr")));
    }
}

void TstLabelEditorOpens::openedLabelCountsAsUnchanged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how"); // "open", "command line", "last label"
    for (const char *name : {"l.scr", "l.rml"})
        for (const char *how : {"open", "command line", "last label"})
            QTest::newRow(qPrintable(QStringLiteral("%1 by %2").arg(name, how)))
                << QString::fromLatin1(name) << QString::fromLatin1(how);
}

// Opening a label, and looking at its components in the property panel,
// change nothing: no question to save until the user changes the label.
void TstLabelEditorOpens::openedLabelCountsAsUnchanged() {
    QFETCH(QString, name);
    QFETCH(QString, how);
    EditorFixture f;
    const bool rml = name.endsWith(QLatin1String(".rml"));
    QVERIFY(rml ? writeSampleRml(f.file(name), 40, 30, 7) : writeSampleScr(f.file(name), 40, 30, 7));
    if (how == QLatin1String("last label"))
        f.setValue("SYSTEM.CFG", "LabelFile/fileName", f.file(name));
    MainWindow *w = f.build();
    if (how == QLatin1String("open")) {
        f.prompt.fileNames << f.file(name);
        editorAction(w, "actionOpen")->trigger();
    } else if (how == QLatin1String("command line")) {
        openCommandLineLabel(*w, {f.file(name)});
    }
    QCOMPARE(w->fileName(), f.file(name));
    QCOMPARE(w->form()->PropertyNameList->count(), 2);
    QVERIFY(!w->isModified());
    QVERIFY(w->askSaveCurrentFile());
    QCOMPARE(f.prompt.messages, QStringList());

    // Showing each component in the panel is no change either.
    for (int row : {1, 0})
        w->form()->PropertyNameList->setCurrentIndex(row);
    QVERIFY(!w->isModified());
    QVERIFY(w->askSaveCurrentFile());
    QCOMPARE(f.prompt.messages, QStringList());

    // Moving a component is.
    w->form()->LeftPosEdit->setText(QStringLiteral("3.000"));
    emit w->form()->LeftPosEdit->editingFinished();
    QVERIFY(w->isModified());
    f.prompt.answers << QMessageBox::Cancel;
    QVERIFY(!w->askSaveCurrentFile());
    QCOMPARE(f.prompt.messages, QStringList{AskText});
}

QTEST_MAIN(TstLabelEditorOpens)
#include "tst_labeleditor_opens.moc"
