// Saving a label over an old one on a disk that fills up: the user is told
// "Write file failed" and the old file is still there, byte for byte, for
// every file the editor writes (.scr, .rml, the scale's .bin).

#include "filesizelimit.h"
#include "fixture_editor.h"
#include "labeldoc/labelrecord.h"
#include "labeleditor/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QtTest>

using namespace labeleditor;

class TestSaveFull : public QObject {
    Q_OBJECT
private slots:
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
};

void TestSaveFull::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("actionName");
    QTest::newRow(".scr, Save as") << "shop.scr"
                                   << "actionSave_as";
    QTest::newRow(".rml, Save as") << "shop.rml"
                                   << "actionSave_as";
    QTest::newRow(".bin, SaveToBin") << "shop.bin"
                                     << "actionSaveToBin";
}

void TestSaveFull::failedSaveKeepsOldFile() {
    QFETCH(QString, name);
    QFETCH(QString, actionName);
    EditorFixture f;
    MainWindow *w = f.build();
    // The old file: a label the editor saved before.
    const QString path = f.file(name);
    if (name.endsWith(QLatin1String(".rml")))
        QVERIFY(writeSampleRml(path, 40, 30, 0));
    else
        QVERIFY(writeSampleScr(path, 40, 30, 0)); // any earlier bytes do for .bin
    const QByteArray old = f.readFile(name);
    QVERIFY(!old.isEmpty());

    makeUnsavedChange(w);
    QVERIFY(w->isModified());
    const QString title = w->windowTitle();
    f.prompt.messages.clear();
    f.prompt.fileNames << path;
    {
        // Room for a few hundred bytes: every label file is longer.
        FileSizeLimit full(256);
        QVERIFY(full.isActive());
        editorAction(w, actionName.toLatin1().constData())->trigger();
    }
    QCOMPARE(f.prompt.messages, QStringList{QStringLiteral("Warning|Write file failed")});
    QCOMPARE(f.readFile(name), old);
    QCOMPARE(QDir(f.dir()).entryList({QStringLiteral("shop*")}, QDir::Files), QStringList{name});
    QVERIFY(w->isModified());
    QCOMPARE(w->windowTitle(), title);

    // With room the same command writes the file.
    f.prompt.fileNames << path;
    editorAction(w, actionName.toLatin1().constData())->trigger();
    QVERIFY(f.readFile(name) != old);
}

QTEST_MAIN(TestSaveFull)
#include "tst_labeleditor_savefull.moc"
