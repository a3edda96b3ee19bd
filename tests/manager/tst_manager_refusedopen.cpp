// A file that a reader of the manager refuses changes nothing: the table of
// scales, the project's file name, the window title and the changed flag
// stay as they were, the user is told, and no editor opens over the file.
#include "fixture_mainwindow.h"

#include "app/localcodepage.h"
#include "manager/projectfile.h"
#include "manager/ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

namespace {
QAction *action(MainWindow *w, const char *name) {
    return w->findChild<QAction *>(QLatin1String(name));
}

// Every cell's text and tick, row by row.
QStringList tableText(MainWindow *w) {
    QStringList rows;
    const QStandardItemModel *model = w->scaleModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QStandardItem *item = model->item(r, c);
            cells << (item ? item->text() + QLatin1Char('|') + QString::number(item->checkState())
                           : QString());
        }
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// Double-clicks a model cell as the view reports it.
void doubleClickCell(MainWindow *w, int row, int column) {
    auto *view = w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    emit view->doubleClicked(index);
}
} // namespace

class TstManagerRefusedOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanupTestCase() { resetLocalCodec(); }
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void oldMacProjectOpens();
};

void TstManagerRefusedOpen::refusedFileChangesNothing_data() {
    QTest::addColumn<QString>("road");     // how the file is opened
    QTest::addColumn<QString>("refused");  // which file cannot be read ("" none)
    QTest::addColumn<QByteArray>("bytes"); // what it holds; "<dir>": a folder in its place
    QTest::addColumn<QString>("shown");    // what the user is told, before the file's name and the reason
    QTest::addColumn<QString>("saying");   // the reason

    QByteArray utf16("\xFF\xFE");
    for (const char c : QByteArray("Y\tDeli\r\n"))
        utf16 += QByteArray{c, '\0'};
    const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);
    const QString open = QStringLiteral("Warning|Open File Error");
    QTest::newRow("project, System > Open") << "open" << "other.VKT" << QByteArray("<dir>") << open
                                            << "cannot be read";
    QTest::newRow("project saved as UTF-16") << "open" << "other.VKT" << utf16 << open << "UTF-16";
    QTest::newRow("project that is a PNG") << "open" << "other.VKT" << png << open << "cannot be read";
    QTest::newRow("project past its size bound")
        << "open" << "other.VKT" << QByteArray(int(ProjectFile::MaxFileBytes) + 1, '\n') << open << "larger than";
    QTest::newRow("key file opened as a project")
        << "open" << "keys.key" << QByteArray("1001\r\n-1\r\n") << open << "no project file";
    QTest::newRow("project that is not there, System > Open") << "open-missing"
                                                              << ""
                                                              << QByteArray() << ""
                                                              << "";
    QTest::newRow("PLU file of a hotkey cell") << "hotkey" << "items.PLU" << QByteArray("<dir>") << open
                                               << "cannot be read";
    QTest::newRow("PLU file of a hotkey cell, UTF-16") << "hotkey" << "items.PLU" << utf16 << open << "UTF-16";
    QTest::newRow("PLU file of a hotkey cell, a text") << "hotkey" << "items.PLU" << QByteArray("Fresh bread\r\n")
                                                       << open << "no PLU file";
    QTest::newRow("key file of a hotkey cell") << "hotkey" << "keys.key" << QByteArray("<dir>") << open
                                               << "cannot be read";
    QTest::newRow("key file of a hotkey cell, UTF-16") << "hotkey" << "keys.key" << utf16 << open << "UTF-16";
}

void TstManagerRefusedOpen::refusedFileChangesNothing() {
    QFETCH(QString, road);
    QFETCH(QString, refused);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, saying);
    MainWindowFixture f;
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"), "Y\tDeli\t\t\t\t\t\t\titems.PLU\t\tkeys.key\r\n"));
    QVERIFY(f.writeFile(QStringLiteral("items.PLU"), "0\tApple\t1001\t\t\t100\r\n"));
    QVERIFY(f.writeFile(QStringLiteral("keys.key"), "1001\r\n"));
    QVERIFY(f.writeFile(QStringLiteral("other.VKT"), "N\tOther\r\n"));
    if (!refused.isEmpty()) {
        // There, but no file a reader can take.
        QVERIFY(QFile::remove(f.file(refused)));
        if (bytes == "<dir>")
            QVERIFY(QDir(f.dir()).mkdir(refused));
        else
            QVERIFY(f.writeFile(refused, bytes));
    }
    MainWindow *w = f.build();
    QVERIFY(w->loadProjectFile(f.file(QStringLiteral("shop.VKT"))) == 0);
    // Unsaved work in the table.
    w->scaleModel()->item(1, 1)->setText(QStringLiteral("unsaved scale"));
    w->setProjectChanged(true);
    const QStringList table = tableText(w);
    const QString file = w->currentProjectFile();
    const QString title = w->windowTitle();
    const int plus = w->pluRecords().size();
    QStringList editors;
    whenModalShown(nullptr, [&editors](QWidget *modal) {
        editors << QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    f.prompt.messages.clear();

    if (road.startsWith(QLatin1String("open"))) {
        f.prompt.answers << QMessageBox::No; // do not save the changes
        f.prompt.fileNames << f.file(road == QLatin1String("open") ? refused : QStringLiteral("gone.VKT"));
        action(w, "actionOpen")->trigger();
        QCOMPARE(f.prompt.messages.takeFirst(), QStringLiteral("Info|Do you want to save your changes?"));
    } else {
        doubleClickCell(w, 0, 10); // the hotkey cell of the first row
    }
    // The warning names the file and why it was refused.
    QCOMPARE(f.prompt.messages.size(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty())
        QVERIFY2(f.prompt.messages.first().startsWith(shown + QLatin1Char('\n')) &&
                     f.prompt.messages.first().contains(QDir::toNativeSeparators(f.file(refused))) &&
                     f.prompt.messages.first().contains(saying),
                 qPrintable(f.prompt.messages.first()));
    QCOMPARE(tableText(w), table);
    QCOMPARE(w->currentProjectFile(), file);
    QCOMPARE(w->windowTitle(), title);
    QVERIFY(w->isProjectChanged());
    QCOMPARE(w->pluRecords().size(), plus);
    QCOMPARE(editors, QStringList());
}

// A project saved with a CR alone at each line's end (an old Mac) opens as
// its rows, not as one row holding the others.
void TstManagerRefusedOpen::oldMacProjectOpens() {
    MainWindowFixture f;
    QVERIFY(f.writeFile(QStringLiteral("mac.VKT"), "Y\tDeli\t\t\t\t\t\t\titems.PLU\rN\tBakery\r"));
    MainWindow *w = f.build();
    f.prompt.messages.clear();
    QCOMPARE(w->loadProjectFile(f.file(QStringLiteral("mac.VKT"))), 0);
    QCOMPARE(f.prompt.messages, QStringList());
    QCOMPARE(w->scaleModel()->item(0, 1)->text(), QStringLiteral("Deli"));
    QCOMPARE(w->scaleModel()->item(1, 1)->text(), QStringLiteral("Bakery"));
}

QTEST_MAIN(TstManagerRefusedOpen)
#include "tst_manager_refusedopen.moc"
