// Pictures of the main window, the About box and the file-name dialog as a
// shop user sees them, with the sizes and widgets a glance would check.
#include "fixture_mainwindow.h"

#include "manager/ui/inputfilenamedlg.h"
#include "manager/ui/mainwindow.h"
#include "screenshot.h"
#include "manager/ui/yxaboutdialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItem>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

namespace {
// The pictures beside the programs, where the windows look for them.
void linkImages(const MainWindowFixture &f) {
    // The folder comes from the VKT_PROGRAM_DIR environment variable, which has to be set before
    // the tests run. Images is linked as a whole, while the logo is copied under another spelling,
    // YX_LOGO.jpg to images/YX_logo.jpg, because names differing only in case are different files
    // on a case-sensitive file system.
    const QString built = QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(QStringLiteral("Images"));
    QFile::link(built, f.file(QStringLiteral("Images")));
    QDir(f.dir()).mkdir(QStringLiteral("images"));
    QFile::copy(built + QStringLiteral("/YX_LOGO.jpg"), f.file(QStringLiteral("images/YX_logo.jpg")));
}

// One scale per line, fields parted by tabs; an empty field keeps its tab, or every later field
// would shift. Field numbers are not the table's columns: counted from 0, "deli.txp" is field 8
// here but is expected in column 6 of the model.
const char *const projectLines[] = {
    "Y\tFruit & veg\t\t\tentrance\t192.168.1.21\tfruit.scr\t\tfruit.txp\t\tfruit.key\t2026-12-16 08:00:00\t\t\t",
    "Y\tDeli counter\t\t\tback left\t192.168.1.22\tdeli.scr\tdeli2.scr\tdeli.txp\tdeli.csv\tdeli.key\t2026-12-16 08:00:00\t\t\t",
    "N\tBakery\t\t\t\t192.168.1.23\tbread.scr\t\tbread.txp\t\t\t2026-12-16 08:00:00\t\t\t",
    "Y\tButcher\t\t\tcold room\tttyUSB0/9600\tmeat.scr\t\tmeat.txp\t\tmeat.key\t2026-12-16 08:00:00\t\t\t",
    "N\tCheese\t\t\t\t192.168.1.25\tcheese.scr\t\tcheese.txp\t\t\t2026-12-16 08:00:00\t\t\t",
};
} // namespace

// Each slot builds its own windows, so none relies on what another left behind.
class TstManagerScreens : public QObject {
    Q_OBJECT
private slots:
    void mainWindow();
    void aboutDialog();
    void fileNameDialog();
};

// Project, files and settings are all in place before build(), so the window finds them as it
// starts.
void TstManagerScreens::mainWindow() {
    MainWindowFixture f;
    linkImages(f);
    QByteArray project;
    for (const char *line : projectLines)
        project += QByteArray(line) + "\r\n";
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"), project));
    // Fourteen files, the number the file pane is waited for below. deli.csv is named in the
    // project but not created.
    for (const char *name : {"fruit.scr", "deli.scr", "deli2.scr", "bread.scr", "meat.scr", "cheese.scr",
                             "fruit.txp", "deli.txp", "bread.txp", "meat.txp", "cheese.txp", "fruit.key",
                             "deli.key", "meat.key"})
        QVERIFY(f.writeFile(QLatin1String(name), "x"));
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("shop.VKT")));
    f.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKT500/VKT500Caption"), QStringLiteral("VKT500"));
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Resized only once the window is exposed, so the size compared and pictured is this one and
    // not the one it opened with.
    w->resize(1166, 720);
    auto *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    // Polls until the pane lists its entries, since they may arrive after the window shows. The
    // bound is a minimum because the folder also holds more than the fourteen files, shop.VKT for
    // one.
    QTRY_VERIFY(pane->model()->rowCount(pane->rootIndex()) >= 14);
    // Runs the event loop a little longer so that pending layout and painting are done before the
    // picture is taken.
    QTest::qWait(100);

    QCOMPARE(w->size(), QSize(1166, 720));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("VKT500 ")));
    auto *view = w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    QVERIFY(view->isVisible() && pane->isVisible());
    QCOMPARE(w->scaleModel()->item(1, 1)->text(), QStringLiteral("Deli counter"));
    QCOMPARE(w->scaleModel()->item(1, 6)->text(), QStringLiteral("deli.txp"));
    QCOMPARE(w->scaleModel()->item(0, 0)->checkState(), Qt::Checked);
    QStringList menus;
    // Hidden menus are skipped, so the list compared holds just what the user sees, in menu bar
    // order.
    for (QAction *a : w->menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    QCOMPARE(menus, (QStringList{"System", "Connection test", "Download update", "Report", "Editing tools", "Help"}));
    auto *toolBar = w->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar->isVisible());
    QVERIFY(!w->findChild<QAction *>(QStringLiteral("actionNew"))->icon().isNull());
    QVERIFY(!saveScreenshot(w, QStringLiteral("MainWindow")).isEmpty());
}

void TstManagerScreens::aboutDialog() {
    MainWindowFixture f;
    linkImages(f);
    f.build();
    const QString previous = QDir::currentPath();
    // The current directory is switched while the dialog is built and shown, so relative picture
    // paths resolve in the fixture's folder. It belongs to the whole process and is put back
    // before the comparisons, as a failed one returns at once.
    QDir::setCurrent(f.dir());
    YxAboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QDir::setCurrent(previous);
    QCOMPARE(about.objectName(), QStringLiteral("YxAboutDialog"));
    QCOMPARE(about.size(), QSize(464, 436));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    auto *logo = about.findChild<QLabel *>(QStringLiteral("labelLogo"));
    // A label without a loaded picture gives a null pixmap, so this shows that the logo was found.
    QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labelName"))->text(), QStringLiteral("VKT500"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labelVersion"))->text(), QStringLiteral("V2.0.3"));
    QVERIFY(about.findChild<QLabel *>(QStringLiteral("labelWebsite"))->isVisible());
    QVERIFY(about.findChild<QPushButton *>(QStringLiteral("OKBtn"))->isVisible());
    QVERIFY(!saveScreenshot(&about, QStringLiteral("YxAboutDialog")).isEmpty());
}

void TstManagerScreens::fileNameDialog() {
    InputFileNameDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QLineEdit *>(QStringLiteral("LE_FileName"))->setText(QStringLiteral("shop"));
    QCOMPARE(dialog.size(), QSize(254, 130));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input file name"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Move_To_Label"))->text(),
             QStringLiteral("Please input file name\uFF1A"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->isVisible());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->isVisible());
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("InputFileNameDlg")).isEmpty());

    // OK with an empty name keeps the dialog open and hands nothing over;
    // blanks go over unchanged.
    QStringList sent;
    // The slot runs inside click(), so the list is up to date as soon as click() returns.
    connect(&dialog, &InputFileNameDlg::sendData, [&sent](const QString &n) { sent << n; });
    dialog.findChild<QLineEdit *>(QStringLiteral("LE_FileName"))->clear();
    dialog.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
    QVERIFY(dialog.isVisible());
    dialog.findChild<QLineEdit *>(QStringLiteral("LE_FileName"))->setText(QStringLiteral("  "));
    dialog.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
    // Exactly one entry also proves that the earlier click with the empty name sent nothing.
    QCOMPARE(sent, QStringList{QStringLiteral("  ")});
    QVERIFY(!dialog.isVisible());
}

// Widgets need a QApplication, which QTEST_MAIN creates here and the guiless variant does not.
QTEST_MAIN(TstManagerScreens)
#include "tst_manager_screens.moc"
