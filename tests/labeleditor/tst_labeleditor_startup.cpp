// Start-up of the editor: settings and language, the translation, the label
// reopened by the window and the label named on the command line.
#include "fixture_editor.h"

#include "labeleditor/editorconfig.h"
#include "labeleditor/editorstartup.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QtTest>

using namespace labeleditor;

// Each test builds its own EditorFixture, puts settings and label files in place, and only then
// builds the window, because the window reopens the last label while it is being built. The
// command line is applied afterwards through openCommandLineLabel().
class TstLabelEditorStartup : public QObject {
    Q_OBJECT
private slots:
    void languageDefaultWrittenOnce();
    void languageKeptAsStored();
    void translationFromWorkingDirectory_data();
    void translationFromWorkingDirectory();
    void settingsFromProgramDirectory();
    void noArgumentsNoLastFile();
    void commandLine_data();
    void commandLine();
    void commandLineReplacesReopenedLabel();
    void reopensLastLabel_data();
    void reopensLastLabel();
    void unreadableScrFiles_data();
    void unreadableScrFiles();
};

void TstLabelEditorStartup::languageDefaultWrittenOnce() {
    EditorFixture f;
    // Two effects are expected of one call: the language is returned, and it is also stored under
    // Language/Language.
    QCOMPARE(createEditorSettings(), QStringLiteral("en_US"));
    QCOMPARE(f.value(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language")).toString(),
             QStringLiteral("en_US"));
    const QByteArray first = f.readFile(QStringLiteral("SYSTEM.CFG"));
    const QDateTime written = QFileInfo(f.file(QStringLiteral("SYSTEM.CFG"))).lastModified();
    // Torn down before the next createEditorSettings(), so the second start goes by the file that
    // the first one left.
    f.destroy();
    QCOMPARE(createEditorSettings(), QStringLiteral("en_US"));
    QCOMPARE(f.readFile(QStringLiteral("SYSTEM.CFG")), first);
    // An unchanged time catches a rewrite with the very same bytes, which the comparison of
    // contents cannot see.
    QCOMPARE(QFileInfo(f.file(QStringLiteral("SYSTEM.CFG"))).lastModified(), written);
    // An empty value counts as missing.
    f.destroy();
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language"), QString());
    QCOMPARE(createEditorSettings(), QStringLiteral("en_US"));
    // The three global settings objects must be set once createEditorSettings() has returned.
    QVERIFY(g_YxConfig && g_SystemSettings && g_VerContrlConfig);
}

void TstLabelEditorStartup::languageKeptAsStored() {
    EditorFixture f;
    // No such locale exists. The stored text is returned as it stands, neither checked against a
    // list nor replaced by en_US.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Language/Language"), QStringLiteral("xx_YY"));
    QCOMPARE(createEditorSettings(), QStringLiteral("xx_YY"));
}

// The fileInLang column is the name under which the one built translation is copied into Lang, so
// the rows vary the file name and not its content.
void TstLabelEditorStartup::translationFromWorkingDirectory_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fileInLang"); // "" none
    QTest::addColumn<bool>("loaded");
    QTest::newRow("zh_TW present") << "zh_TW" << "LABEL_zh_TW.qm" << true;
    QTest::newRow("zh_TW absent") << "zh_TW" << "" << false;
    QTest::newRow("manager's file is not the editor's") << "zh_TW" << "VKT_zh_TW.qm" << false;
}

void TstLabelEditorStartup::translationFromWorkingDirectory() {
    QFETCH(QString, language);
    QFETCH(QString, fileInLang);
    QFETCH(bool, loaded);
    // The Simplified Chinese file serves every row. That is why the zh_TW row expects Simplified
    // Chinese sentences below: the test is about which file is picked.
    const QString built = builtProgramDir() + QStringLiteral("/Lang/LABEL_zh_CN.qm");
    QVERIFY2(QFile::exists(built), qPrintable(built));
    QTemporaryDir work;
    QDir(work.path()).mkdir(QStringLiteral("Lang"));
    if (!fileInLang.isEmpty())
        QVERIFY(QFile::copy(built, work.filePath(QStringLiteral("Lang/") + fileInLang)));
    // The working directory belongs to the whole process. It is noted here and put back at the
    // end, before the temporary folder is deleted.
    const QString old = QDir::currentPath();
    QDir::setCurrent(work.path());
    QTranslator translator;
    // The return value tells whether a file was loaded. With no matching file the call gives false
    // and the texts stay in English.
    QCOMPARE(installEditorTranslator(translator, language, QCoreApplication::instance()), loaded);
    if (loaded) {
        QCOMPARE(QCoreApplication::translate("MainWindow", "Open"), QString::fromUtf8("打开"));
        // The shared readers' and settings' sentences the editor shows.
        QCOMPARE(QCoreApplication::translate("TextFile", "%1 cannot be read."), QString::fromUtf8("%1 无法读取。"));
        QCOMPARE(QCoreApplication::translate("Settings", "larger than %1 bytes"), QString::fromUtf8("大于 %1 字节"));
    }
    // Other tests compare English titles and messages, so the translator must not stay installed.
    // For a translator that was not installed, Qt simply returns false.
    QCoreApplication::removeTranslator(&translator);
    QDir::setCurrent(old);
}

void TstLabelEditorStartup::settingsFromProgramDirectory() {
    // The working directory is elsewhere: the settings are still those of
    // the program directory.
    EditorFixture f;
    // The caption marks the file: it can reach the window's title only if this SYSTEM.CFG was the
    // one read.
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Label/LabelCaption"), QStringLiteral("Here"));
    QTemporaryDir elsewhere;
    // Changed before build(), so a settings path resolved against the working directory would
    // already go wrong while the window is made.
    QDir::setCurrent(elsewhere.path());
    MainWindow *w = f.build();
    QCOMPARE(w->windowTitle(), QStringLiteral("Here"));
    QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("SYSTEM.CFG"))));
}

void TstLabelEditorStartup::noArgumentsNoLastFile() {
    EditorFixture f;
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("LabelFile/fileName"), QString());
    MainWindow *w = f.build();
    // An empty argument list gives an empty string back and leaves the window as it was.
    QCOMPARE(openCommandLineLabel(*w, {}), QString());
    QVERIFY(w->fileName().isEmpty());
    // The default label of 56 x 40 mm at eight units to the millimetre: 56 * 8 = 448 and 40 * 8 =
    // 320.
    QCOMPARE(int(g_CurLabel.Width), 448);
    QCOMPARE(int(g_CurLabel.Height), 320);
    QVERIFY(!w->isModified());
    QVERIFY(f.prompt.messages.isEmpty());
}

// The width tells which kind of file was opened: 50 for the scr samples, 48 for the rml samples,
// and 56 for the default label when nothing was opened.
void TstLabelEditorStartup::commandLine_data() {
    QTest::addColumn<QStringList>("args"); // "%1" is the program directory
    QTest::addColumn<QString>("opened");   // the window's file afterwards ("" none)
    QTest::addColumn<int>("widthMm");
    QTest::newRow("scr") << QStringList{"%1/a.scr"} << "%1/a.scr" << 50;
    QTest::newRow("SCR in capitals") << QStringList{"%1/B.SCR"} << "%1/B.SCR" << 50;
    QTest::newRow("rml") << QStringList{"%1/c.rml"} << "%1/c.rml" << 48;
    QTest::newRow("Rml mixed case") << QStringList{"%1/d.Rml"} << "%1/d.Rml" << 48;
    QTest::newRow("xml is not a label") << QStringList{"%1/e.xml"} << "" << 56;
    QTest::newRow("no suffix") << QStringList{"%1/label"} << "" << 56;
    // The suffix is that of the file's own name. The last dot in this path is in the folder part
    // and must not count.
    QTest::newRow("dot in the folder only") << QStringList{"%1/dir.scr/label"} << "" << 56;
    // Only the first argument is looked at. Its refusal does not make the editor try the second,
    // although a.scr would open.
    QTest::newRow("second argument ignored") << QStringList{"%1/e.xml", "%1/a.scr"} << "" << 56;
    QTest::newRow("first of two") << QStringList{"%1/c.rml", "%1/a.scr"} << "%1/c.rml" << 48;
    QTest::newRow("missing scr: nothing, no message") << QStringList{"%1/gone.scr"} << "" << 56;
    QTest::newRow("missing rml: nothing, no message") << QStringList{"%1/gone.rml"} << "" << 56;
}

void TstLabelEditorStartup::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, opened);
    QFETCH(int, widthMm);
    EditorFixture f;
    QVERIFY(writeSampleScr(f.file("a.scr"), 50, 30, 7));
    QVERIFY(writeSampleScr(f.file("B.SCR"), 50, 30, 7));
    QVERIFY(writeSampleRml(f.file("c.rml"), 48, 35, 8));
    QVERIFY(writeSampleRml(f.file("d.Rml"), 48, 35, 8));
    // A well-formed scr label under a wrong name, as are "label" and "dir.scr/label" below. If
    // they are refused, it is for the name and not for the content.
    QVERIFY(writeSampleScr(f.file("e.xml"), 50, 30, 7));
    QVERIFY(writeSampleScr(f.file("label"), 50, 30, 7));
    QDir(f.dir()).mkdir(QStringLiteral("dir.scr"));
    QVERIFY(writeSampleScr(f.file("dir.scr/label"), 50, 30, 7));
    MainWindow *w = f.build();
    for (QString &a : args)
        a = a.arg(f.dir());
    openCommandLineLabel(*w, args);
    QCOMPARE(w->fileName(), opened.isEmpty() ? QString() : opened.arg(f.dir()));
    QCOMPARE(w->labelWidthMm(), widthMm);
    QCOMPARE(int(g_CurLabel.Width), widthMm * 8);
    // Holds for the refused and the missing files too: they are passed over in silence.
    QVERIFY(f.prompt.messages.isEmpty());
    if (!opened.isEmpty()) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Label editor ") + opened.arg(f.dir()));
        QVERIFY(!w->isModified());
        QCOMPARE(int(g_CurLabel.Parts[PartName].OnLabel), 1);
        QCOMPARE(int(g_CurLabel.Parts[PartPrice].Left), 160);
        // The box lists the kinds from 6 upward, so the index is the kind less 6: kind 7 of the
        // scr samples is entry 1, kind 8 of the rml samples is entry 2.
        QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->currentIndex(), int(g_CurLabel.Kind) - 6);
        QVERIFY(!w->labelImage().isNull());
    }
}

void TstLabelEditorStartup::commandLineReplacesReopenedLabel() {
    EditorFixture f;
    TLabel rml, scr;
    // The sizes differ, 40 x 30 here and 52 x 36 for the second file, so the checks can tell which
    // label is loaded.
    QVERIFY(writeSampleRml(f.file("last.rml"), 40, 30, 6, &rml));
    QVERIFY(writeSampleScr(f.file("given.scr"), 52, 36, 7, &scr));
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("LabelFile/fileName"), f.file("last.rml"));
    MainWindow *w = f.build();
    // The reopened label must be in place first, otherwise the test would only show a file opened
    // into an empty window.
    QCOMPARE(w->fileName(), f.file("last.rml"));
    QCOMPARE(w->labelWidthMm(), 40);
    openCommandLineLabel(*w, {f.file("given.scr")});
    QCOMPARE(w->fileName(), f.file("given.scr"));
    QCOMPARE(w->labelWidthMm(), 52);
    QCOMPARE(w->labelHeightMm(), 36);
    // The barcode always opens at its default size, 233 x 110, whatever the
    // file holds; the rest is the file's.
    QVERIFY(scr.Parts[PartBarCode].Width != 233 && scr.Parts[PartBarCode].Rows != 110);
    scr.Parts[PartBarCode].Width = 233;
    scr.Parts[PartBarCode].Rows = 110;
    // With the barcode adjusted in the expected copy, the whole structure is compared byte by
    // byte, so a field left over from the first label shows up.
    QCOMPARE(labelBytes(g_CurLabel), labelBytes(scr));
    QCOMPARE(int(g_CurLabel.Kind), 7);
    QCOMPARE(int(g_CurLabel.Width), 52 * 8);
    QVERIFY(f.prompt.messages.isEmpty());
}

void TstLabelEditorStartup::reopensLastLabel_data() {
    QTest::addColumn<QString>("stored"); // file name in the program directory
    QTest::addColumn<bool>("reopened");
    QTest::newRow("RML in capitals") << "LAST.RML" << true;
    QTest::newRow("scr") << "last.scr" << true;
    QTest::newRow("missing") << "gone.scr" << false;
    // last.txt exists and holds a valid label, so only its suffix can keep it from being reopened.
    QTest::newRow("other suffix") << "last.txt" << false;
}

void TstLabelEditorStartup::reopensLastLabel() {
    QFETCH(QString, stored);
    QFETCH(bool, reopened);
    EditorFixture f;
    QVERIFY(writeSampleRml(f.file("LAST.RML"), 44, 32, 6));
    QVERIFY(writeSampleScr(f.file("last.scr"), 44, 32, 6));
    QVERIFY(writeSampleScr(f.file("last.txt"), 44, 32, 6));
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("LabelFile/fileName"), f.file(stored));
    MainWindow *w = f.build();
    QCOMPARE(w->fileName(), reopened ? f.file(stored) : QString());
    // 44 is the width of all three samples and 56 that of the default label.
    QCOMPARE(w->labelWidthMm(), reopened ? 44 : 56);
    QVERIFY(!w->isModified());
    QVERIFY(f.prompt.messages.isEmpty());
}

void TstLabelEditorStartup::unreadableScrFiles_data() {
    QTest::addColumn<QByteArray>("content"); // "<dir>" a folder of that name
    QTest::addColumn<QString>("message");
    QTest::newRow("cannot be opened") << QByteArray("<dir>") << "Warning|Load file failed";
    QTest::newRow("not a label") << QByteArray("hello") << "Warning|The file could not be resolved";
}

void TstLabelEditorStartup::unreadableScrFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    EditorFixture f;
    // A folder with the label's name exists but cannot be opened as a file. This differs from a
    // missing file, which commandLine expects to be ignored without a message.
    if (content == "<dir>")
        QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("bad.scr")));
    else
        QVERIFY(f.writeFile(QStringLiteral("bad.scr"), content));
    MainWindow *w = f.build();
    // A copy by value, taken after the window is built, to compare with once loading has failed.
    const TLabel before = g_CurLabel;
    openCommandLineLabel(*w, {f.file("bad.scr")});
    QCOMPARE(f.prompt.messages, QStringList{message});
    QVERIFY(w->fileName().isEmpty());
    // A failed load must leave the current label as it was, with no half-read fields in it.
    QCOMPARE(labelBytes(g_CurLabel), labelBytes(before));
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor"));
}

// The window is made of widgets, so this main creates a full QApplication.
QTEST_MAIN(TstLabelEditorStartup)
#include "tst_labeleditor_startup.moc"
