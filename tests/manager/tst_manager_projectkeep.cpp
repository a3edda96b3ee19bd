// The project keeps what the user has: a Save on a full disk leaves the old
// file whole, lines the table cannot hold are named when the project opens
// and are still in the file after a Save.
#include "fixture_mainwindow.h"

#include "filesizelimit.h"
#include "app/localcodepage.h"
#include "manager/ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QStandardItem>
#include <QtTest>

namespace {
QAction *action(MainWindow *w, const char *name) {
    return w->findChild<QAction *>(QLatin1String(name));
}
void setCell(MainWindow *w, int row, int column, const QString &text) {
    w->scaleModel()->item(row, column)->setText(text);
}
QString cell(MainWindow *w, int row, int column) {
    return w->scaleModel()->item(row, column)->text();
}

// A project line as another program may have written it: ticked, a name, no address.
QByteArray projectLine(int i) {
    return "Y\tscale " + QByteArray::number(i) + "\t\t\t\t\tD0.scr\r\n";
}
} // namespace

class TstManagerProjectKeep : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanupTestCase() { resetLocalCodec(); }
    void saveOnFullDiskKeepsOldProject();
    void linesPastTheTableAreNamedAndKept_data();
    void linesPastTheTableAreNamedAndKept();
    void packageNotWrittenIsTold();
    void packageNameShopsRefuseIsTold_data();
    void packageNameShopsRefuseIsTold();
};

// System > Save with the disk filling up: "Save File Error", the project on
// disk byte for byte as before, nothing half-written beside it, and the
// changes still marked unsaved.
void TstManagerProjectKeep::saveOnFullDiskKeepsOldProject() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    for (int r = 0; r < 40; ++r)
        setCell(w, r, 1, QStringLiteral("scale %1").arg(r));
    QVERIFY(w->saveProjectFile(f.file(QStringLiteral("shop.VKT"))));
    const QByteArray old = f.readFile(QStringLiteral("shop.VKT"));
    QVERIFY(old.size() > 10000);

    for (int r = 40; r < 500; ++r)
        setCell(w, r, 4, QStringLiteral("remarks that make the project longer than before"));
    w->setProjectChanged(true);
    f.prompt.messages.clear();
    {
        FileSizeLimit full(rlim_t(old.size() + 100));
        QVERIFY(full.isActive());
        action(w, "actionSave")->trigger();
    }
    QCOMPARE(f.prompt.messages, QStringList{QStringLiteral("Warning|Save File Error")});
    QCOMPARE(f.readFile(QStringLiteral("shop.VKT")), old);
    QCOMPARE(QDir(f.dir()).entryList({QStringLiteral("shop*")}, QDir::Files), QStringList{"shop.VKT"});
    QVERIFY(w->isProjectChanged());
    QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("shop.VKT")));

    // With room again the same Save goes through.
    action(w, "actionSave")->trigger();
    QVERIFY(!w->isProjectChanged());
    QVERIFY(f.readFile(QStringLiteral("shop.VKT")).size() > old.size());
}

void TstManagerProjectKeep::linesPastTheTableAreNamedAndKept_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("saveAs"); // "" Save to the same file
    QTest::newRow("600 lines, Save") << 600 << "";
    QTest::newRow("501 lines, Save") << 501 << "";
    QTest::newRow("650 lines, Save As") << 650 << "copy.VKT";
}

// System > Open of a project with more lines than the table's 500 rows: the
// user is told how many lines were left out, and a Save keeps them.
void TstManagerProjectKeep::linesPastTheTableAreNamedAndKept() {
    QFETCH(int, lineCount);
    QFETCH(QString, saveAs);
    MainWindowFixture f;
    QByteArray bytes;
    for (int i = 0; i < lineCount; ++i)
        bytes += projectLine(i);
    QVERIFY(f.writeFile(QStringLiteral("big.VKT"), bytes));
    MainWindow *w = f.build();
    f.prompt.messages.clear();
    f.prompt.fileNames << f.file(QStringLiteral("big.VKT"));
    action(w, "actionOpen")->trigger();
    QCOMPARE(cell(w, 499, 1), QStringLiteral("scale 499"));
    QCOMPARE(f.prompt.messages.size(), 1);
    const QString shown = f.prompt.messages.first();
    QVERIFY2(shown.startsWith(QStringLiteral("Warning|")) &&
                 shown.contains(f.file(QStringLiteral("big.VKT"))) &&
                 shown.contains(QStringLiteral(" %1 more lines after line 500").arg(lineCount - 500)),
             qPrintable(shown));

    setCell(w, 3, 1, QStringLiteral("renamed"));
    w->setProjectChanged(true);
    f.prompt.messages.clear();
    if (saveAs.isEmpty()) {
        action(w, "actionSave")->trigger();
    } else {
        f.prompt.fileNames << f.file(saveAs);
        action(w, "actionSave_As")->trigger();
    }
    QCOMPARE(f.prompt.messages, QStringList{});
    const QByteArray saved = f.readFile(saveAs.isEmpty() ? QStringLiteral("big.VKT") : saveAs);
    QList<QByteArray> lines = saved.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), lineCount);
    QVERIFY(lines.at(3).startsWith("Y\trenamed\t"));
    for (int i = 500; i < lineCount; ++i)
        QCOMPARE(lines.at(i) + '\n', projectLine(i));
}

// FTP-server edition: a Save that wrote the project but not a scale's update
// package says so, and does not claim "successfully saved".
void TstManagerProjectKeep::packageNotWrittenIsTold() {
    MainWindowFixture f;
    QVERIFY(QDir(f.dir()).mkpath(QStringLiteral("export")));
    QVERIFY(f.writeFile(QStringLiteral("export/Deli"), "a file where the package folder goes"));
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsFtpServer"), 1);
    f.setValue(QStringLiteral("ftpParamCfg.CFG"), QStringLiteral("FtpSet/ExportToFtpDir"),
               f.file(QStringLiteral("export")));
    QVERIFY(f.writeFile(QStringLiteral("items.PLU"), "1\tApple\r\n"));
    MainWindow *w = f.build();
    w->scaleModel()->item(0, 0)->setCheckState(Qt::Checked);
    setCell(w, 0, 1, QStringLiteral("Deli"));
    setCell(w, 0, 6, QStringLiteral("items.PLU"));
    w->setCurrentProjectFile(f.file(QStringLiteral("shop.VKT")));
    f.prompt.messages.clear();
    action(w, "actionSave")->trigger();
    QCOMPARE(f.prompt.messages,
             QStringList{QStringLiteral("Warning|Save File Error\n%1: Deli")
                             .arg(QDir::toNativeSeparators(f.file(QStringLiteral("export"))))});
    QVERIFY(QFileInfo::exists(f.file(QStringLiteral("shop.VKT"))));
}

// FTP-server edition: a row that names a file every shop would refuse to
// unpack (a name of the program folder's own, as a project file may bring
// it) gets no package, and the Save names the file.
void TstManagerProjectKeep::packageNameShopsRefuseIsTold_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("PLU file in the log folder") << 6 << "Log/plu.txp";
    QTest::newRow("PLU file named as the department file") << 6 << "DeptSet.dat";
    QTest::newRow("label named as the input method's file") << 8 << "IMPY.bin";
    QTest::newRow("label in the pictures folder") << 9 << "Images/front.txp";
    QTest::newRow("hotkey file named as the factory settings") << 10 << "facconfig.ini";
}

void TstManagerProjectKeep::packageNameShopsRefuseIsTold() {
    QFETCH(int, column);
    QFETCH(QString, name);
    MainWindowFixture f;
    QVERIFY(QDir(f.dir()).mkpath(QStringLiteral("export")));
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsFtpServer"), 1);
    f.setValue(QStringLiteral("ftpParamCfg.CFG"), QStringLiteral("FtpSet/ExportToFtpDir"),
               f.file(QStringLiteral("export")));
    QVERIFY(f.writeFile(QStringLiteral("items.PLU"), "1\tApple\r\n"));
    MainWindow *w = f.build();
    w->scaleModel()->item(0, 0)->setCheckState(Qt::Checked);
    setCell(w, 0, 1, QStringLiteral("Deli"));
    setCell(w, 0, 6, QStringLiteral("items.PLU"));
    setCell(w, 0, column, name);
    w->setCurrentProjectFile(f.file(QStringLiteral("shop.VKT")));
    f.prompt.messages.clear();
    action(w, "actionSave")->trigger();
    QCOMPARE(f.prompt.messages,
             QStringList{QStringLiteral("Warning|Save File Error\n%1: Deli\nNo update package can carry the file "
                                        "%2: every shop would refuse the package.")
                             .arg(QDir::toNativeSeparators(f.file(QStringLiteral("export"))), name)});
    QVERIFY(QFileInfo::exists(f.file(QStringLiteral("shop.VKT"))));
    QVERIFY(!QFileInfo::exists(f.file(QStringLiteral("export/Deli/Deli.zip"))));
}

QTEST_MAIN(TstManagerProjectKeep)
#include "tst_manager_projectkeep.moc"
