// A refused open changes nothing. Every reader that opens a user's file
// (the manager's project, a row's PLU file and key file from its hotkey
// cell, a key's picture in the hotkey editor, the label editor's label) is
// handed a file it refuses: damaged, too large, of another kind, or one
// that cannot be read. Afterwards the document on show, its file name, the
// window title and the modified flag are as they were, the user was told,
// and the next Save writes the document's own file, never the refused one.

#include "fixture_programs.h"

#include "../../src/labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "../../src/manager/mainwindow.h"     // the manager's MainWindow
#include "itemdata.h"
#include "labelrecord.h"
#include "localcodepage.h"
#include "yxgraphicsscene.h"
#include "yxsethotkey.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QGraphicsItem>
#include <QListView>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

const QString OpenFileError = QStringLiteral("Warning|Open File Error");
const QString Unresolved = QStringLiteral("Warning|The file could not be resolved");
const QString LoadFailed = QStringLiteral("Warning|Load file failed");

QByteArray fileOrNothing(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QString digest(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// A binary label of the current layout with the record's size given in
// dots and a bitmap after it.
QByteArray scrWithSize(qint16 width, qint16 height) {
    TLabel label;
    label.Kind = 6;
    label.Width = width;
    label.Height = height;
    QByteArray bytes("EL");
    bytes += char(978 & 0xFF);
    bytes += char(978 >> 8);
    bytes += label.toByteArray();
    bytes += QByteArray(8 + 4000, '\0');
    return bytes;
}

// A PNG whose data stops after its header: no picture reader takes it.
QByteArray cutPng() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.left(40);
}

// The manager's document: every cell of the table of scales, and the PLU
// list its jobs take.
QStringList managerDocument(MainWindow *w) {
    QStringList out;
    const QStandardItemModel *model = w->scaleModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QStandardItem *item = model->item(r, c);
            cells << (item ? item->text() + QLatin1Char('|') + QString::number(item->checkState()) : QString());
        }
        out << cells.join(QLatin1Char('\t'));
    }
    out << QStringLiteral("plus %1").arg(w->pluRecords().size());
    out << QStringLiteral("file ") + w->currentProjectFile();
    out << QStringLiteral("title ") + w->windowTitle();
    out << QStringLiteral("modified %1").arg(w->isProjectChanged());
    return out;
}

// The label editor's document: the record, the items on the canvas, the
// size, its file, title and modified flag.
QStringList editorDocument(labeleditor::MainWindow *w) {
    QStringList out;
    out << QStringLiteral("record ") + digest(g_CurLabel.toByteArray());
    out << QStringLiteral("size %1x%2").arg(w->labelWidthMm()).arg(w->labelHeightMm());
    for (QGraphicsItem *item : w->labelScene()->items(Qt::AscendingOrder)) {
        const QRectF r = item->sceneBoundingRect();
        out << QStringLiteral("item %1 at %2,%3 %4x%5").arg(item->type()).arg(r.x()).arg(r.y()).arg(r.width()).arg(
                   r.height());
    }
    out << QStringLiteral("file ") + w->fileName();
    out << QStringLiteral("title ") + w->windowTitle();
    out << QStringLiteral("modified %1").arg(w->isModified());
    return out;
}

// The hotkey sheet: every key's two pages and picture.
QStringList hotkeySheet(YxSetHotKey *editor) {
    QStringList out;
    QStandardItemModel *model = editor->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const ItemData d = cellData(model->item(r));
        out << QStringList{QString::number(r), QString::number(d.keyNo1), QString::number(d.lfCode1), d.name1,
                           d.price1, QString::number(d.keyNo2), QString::number(d.lfCode2), d.name2,
                           QString::number(cellMode(model->item(r))),
                           d.picture.isNull() ? QStringLiteral("no picture") : QString::number(d.picture.cacheKey())}
                   .join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TstRefusedOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanupTestCase() { resetLocalCodec(); }
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
};

void TstRefusedOpen::refusedFileChangesNothing_data() {
    QTest::addColumn<QString>("reader");  // "project", "plu", "keys", "picture", "label"
    QTest::addColumn<QString>("name");    // the refused file
    QTest::addColumn<QByteArray>("bytes"); // "<dir>": a folder of that name (cannot be read); "<none>": no file
    QTest::addColumn<QString>("shown");   // what the user is told ("" nothing: a file that is not there)

    // The manager: System > Open.
    QTest::newRow("project that cannot be read") << "project" << "other.VKT" << QByteArray("<dir>") << OpenFileError;
    QTest::newRow("project that is not there") << "project" << "gone.VKT" << QByteArray("<none>") << "";
    // The manager: the hotkey cell reads the row's PLU file and key file.
    QTest::newRow("row's PLU file that cannot be read") << "plu" << "items.PLU" << QByteArray("<dir>") << OpenFileError;
    QTest::newRow("key file that cannot be read") << "keys" << "keys.key" << QByteArray("<dir>") << OpenFileError;
    // The hotkey editor: a picture for the selected key.
    QTest::newRow("key picture, damaged") << "picture" << "cut.png" << cutPng() << OpenFileError;
    QTest::newRow("key picture of another kind") << "picture" << "keys.png" << QByteArray("1001\r\n-1\r\n")
                                                 << OpenFileError;
    QTest::newRow("key picture that cannot be read") << "picture" << "dir.png" << QByteArray("<dir>")
                                                     << OpenFileError;
    // The label editor: File > Open.
    QTest::newRow("label, damaged scr") << "label" << "b.scr" << scrWithSize(320, 240).left(300) << Unresolved;
    QTest::newRow("label, damaged rml") << "label" << "b.rml" << QByteArray("<Labels><Label LabelWidth=")
                                        << Unresolved;
    QTest::newRow("label larger than any label") << "label" << "b.scr" << scrWithSize(32000, 32000) << Unresolved;
    QTest::newRow("label of another kind") << "label" << "b.scr" << QByteArray("FL") + QByteArray(2000, '\0')
                                           << Unresolved;
    QTest::newRow("label under another suffix") << "label" << "b.txt" << scrWithSize(320, 240) << Unresolved;
    QTest::newRow("label that cannot be read") << "label" << "b.rml" << QByteArray("<dir>") << LoadFailed;
    QTest::newRow("label that is not there") << "label" << "gone.scr" << QByteArray("<none>") << "";
}

void TstRefusedOpen::refusedFileChangesNothing() {
    QFETCH(QString, reader);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    for (const bool edited : {false, true}) {
        const QString round = edited ? QStringLiteral("with unsaved edits") : QStringLiteral("unedited");
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        const QString own = reader == QLatin1String("label") ? QStringLiteral("a.scr") : QStringLiteral("shop.VKT");
        if (reader != QLatin1String("label")) {
            QVERIFY(folder.writeFile(own, "Y\tDeli\t\t\t\t\t\t\titems.PLU\t\tkeys.key\r\n"));
            QVERIFY(folder.writeFile(QStringLiteral("items.PLU"), "0\tApple\t1001\t\t\t100\r\n"));
            QVERIFY(folder.writeFile(QStringLiteral("keys.key"), "1001\r\n"));
        }
        const QString refused = folder.file(name);
        if (bytes == "<dir>") {
            QFile::remove(refused);
            QVERIFY(QDir(folder.path()).mkdir(name));
        } else if (bytes != "<none>" && reader != QLatin1String("plu") && reader != QLatin1String("keys")) {
            QVERIFY(folder.writeFile(name, bytes));
        }
        const QByteArray refusedBefore = fileOrNothing(refused);

        ProgramRun run(reader == QLatin1String("label") ? Program::Editor : Program::Manager, folder);
        QStringList before, after, windows;

        if (reader == QLatin1String("label")) {
            labeleditor::MainWindow *w = run.editor();
            // The label on show has a file of its own.
            run.prompt.fileNames << folder.file(own);
            QVERIFY(run.trigger("actionSave"));
            QCOMPARE(w->fileName(), folder.file(own));
            if (edited) {
                // A change the window counts as an edit: another font size.
                auto *fontSize = w->findChild<QComboBox *>(QStringLiteral("m_fontSizeBox"));
                QVERIFY(fontSize && fontSize->count() > 1);
                fontSize->setCurrentIndex(fontSize->currentIndex() == 0 ? 1 : 0);
            }
            QCOMPARE(w->isModified(), edited);
            before = editorDocument(w);
            run.prompt.messages.clear();
            if (edited)
                run.prompt.answers << QMessageBox::No; // do not save first
            run.prompt.fileNames << refused;
            QVERIFY(run.trigger("actionOpen"));
            settle();
            after = editorDocument(w);
            // Save writes the label on show into its own file.
            QVERIFY(QFile::remove(folder.file(own)));
            QStringList told = run.prompt.messages;
            QVERIFY(run.trigger("actionSave"));
            QVERIFY2(QFileInfo::exists(folder.file(own)), qPrintable(w->fileName()));
            run.prompt.messages = told;
        } else {
            MainWindow *w = run.manager();
            run.prompt.fileNames << folder.file(own);
            QVERIFY(run.trigger("actionOpen"));
            QCOMPARE(w->currentProjectFile(), folder.file(own));
            if (edited) {
                w->scaleModel()->item(1, 1)->setText(QStringLiteral("unsaved scale"));
                w->setProjectChanged(true);
            }
            before = managerDocument(w);
            run.prompt.messages.clear();
            if (reader == QLatin1String("project")) {
                if (edited)
                    run.prompt.answers << QMessageBox::No;
                run.prompt.fileNames << refused;
                QVERIFY(run.trigger("actionOpen"));
            } else {
                whenWindowShown("YxSetHotKey", [&](QWidget *window) {
                    auto *editor = qobject_cast<YxSetHotKey *>(window);
                    windows << QStringLiteral("YxSetHotKey");
                    if (reader == QLatin1String("picture") && editor) {
                        auto *keys = editor->findChild<QListView *>(QStringLiteral("listView"));
                        keys->setCurrentIndex(keys->model()->index(0, 0));
                        const QStringList sheet = hotkeySheet(editor);
                        run.prompt.fileNames << refused;
                        const QRect first = keys->visualRect(keys->model()->index(0, 0));
                        QTest::mouseDClick(keys->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
                        settle();
                        if (hotkeySheet(editor) != sheet)
                            windows << QStringLiteral("sheet changed: ") + hotkeySheet(editor).first();
                    }
                    window->close();
                });
                doubleClickScaleCell(run, ColHotkeyFile);
                cancelWindowWaits();
            }
            settle();
            after = managerDocument(w);
            if (reader == QLatin1String("picture")) {
                // Opening the hotkey editor reads the row's PLU file into the
                // job data: that open was not refused.
                before.removeAt(w->scaleModel()->rowCount());
                after.removeAt(w->scaleModel()->rowCount());
            }
            const QStringList opened =
                reader == QLatin1String("picture") ? QStringList{QStringLiteral("YxSetHotKey")} : QStringList();
            QVERIFY2(windows == opened, qPrintable(round + QStringLiteral(": ") + windows.join(QLatin1String("; "))));
            // Save writes the project on show into its own file.
            run.prompt.answers.clear();
            QStringList told = run.prompt.messages;
            QVERIFY(QFile::remove(folder.file(own)));
            QVERIFY(run.trigger("actionSave"));
            QVERIFY2(QFileInfo::exists(folder.file(own)), qPrintable(w->currentProjectFile()));
            run.prompt.messages = told;
        }
        QStringList told = run.prompt.messages;
        if (edited && (reader == QLatin1String("label") || reader == QLatin1String("project")))
            QVERIFY2(!told.isEmpty() && told.takeFirst().contains(QLatin1String("save")), qPrintable(round));
        QVERIFY2(told == (shown.isEmpty() ? QStringList() : QStringList{shown}), qPrintable(round + QStringLiteral(": ") + told.join(QLatin1String("; "))));
        QVERIFY2(after == before, qPrintable(round));
        QCOMPARE(fileOrNothing(refused), refusedBefore);
    }
}

QTEST_MAIN(TstRefusedOpen)
#include "tst_refused_open.moc"
