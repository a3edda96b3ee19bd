// The main window's start-up (settings it copies and moves, what the edition
// shows), the table of scales through its filter proxy, and its end.
#include "fixture_mainwindow.h"

#include "delegates.h"
#include "jobdata.h"
#include "mainwindow.h"
#include "scaletable.h"
#include "startupsettings.h"
#include "tables.h"

#include "dataimportcfg.h"
#include "ftpparamcfg.h"
#include "localconfig.h"
#include "vercontrlconfig.h"
#include "yxconfig.h"

#include <QAction>
#include <QListView>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

namespace {
const QString Sys = QStringLiteral("SYSTEM.CFG");
const QString Ver = QStringLiteral("vctdata.dat");
const QString Local = QStringLiteral("localdata.dat");

QAction *action(MainWindow *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
QTableView *table(MainWindow *w) { return w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW")); }
QString cell(MainWindow *w, int row, int column) { return w->scaleModel()->item(row, column)->text(); }
} // namespace

class TstManagerMainWindow : public QObject {
    Q_OBJECT
private slots:
    void constructorCopiesEditionSwitches();
    void constructorMovesWorkDir();
    void constructorKeepsCommsProto();
    void editionDecidesVisibleActions_data();
    void editionDecidesVisibleActions();
    void emptyTableAfterStart();
    void fillRowFromFields_data();
    void fillRowFromFields();
    void rowFieldsReadBack();
    void clickOnTickFollowsRules_data();
    void clickOnTickFollowsRules();
    void findBarFiltersThroughProxy();
    void deleteKeyEmptiesCurrentCell();
    void serialNumberOnProxyCurrentRow();
    void scaleNameMapTrimsAndKeepsLast();
    void closeStoresProjectPathAndDestructorClearsGlobals();
};

void TstManagerMainWindow::constructorCopiesEditionSwitches() {
    {
        MainWindowFixture f;
        f.setValue(Ver, QStringLiteral("Function/IsExtendNewCusBar"), 1);
        f.setValue(Ver, QStringLiteral("Function/IsNewCardMsg"), 1);
        f.setValue(Ver, QStringLiteral("Function/IsUseAI"), 1);
        f.setValue(Ver, QStringLiteral("Version/CompanyID"), QStringLiteral("acme"));
        f.setValue(Sys, QStringLiteral("Function/IsFtpServer"), 1);
        f.setValue(Sys, QStringLiteral("Function/IsDebug"), 1);
        f.build();
        f.destroy();
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsExtendNewCusBar")).toInt(), 1);
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsUseAI")).toInt(), 1);
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsShowMertalDailyReport")).toInt(), 0);
        QCOMPARE(f.value(Sys, QStringLiteral("Version/CompanyID")).toString().toUpper(), QStringLiteral("ACME"));
        QVERIFY(!f.hasKey(Sys, QStringLiteral("Function/IsFtpServer")));
        QCOMPARE(g_MessageLineCount, 18);
        QVERIFY(g_IsDebug);

        // The switch turned off later: the value already copied stays; the
        // ones written always follow.
        f.setValue(Ver, QStringLiteral("Function/IsExtendNewCusBar"), 0);
        f.setValue(Ver, QStringLiteral("Function/IsNewCardMsg"), 0);
        f.setValue(Ver, QStringLiteral("Function/IsUseAI"), 0);
        f.build();
        f.destroy();
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsExtendNewCusBar")).toInt(), 1);
        QCOMPARE(f.value(Sys, QStringLiteral("Function/IsUseAI")).toInt(), 0);
        QCOMPARE(g_MessageLineCount, 16);
    }
}

void TstManagerMainWindow::constructorMovesWorkDir() {
    MainWindowFixture f;
    QDir(f.dir()).mkdir(QStringLiteral("work"));
    const QString work = f.file(QStringLiteral("work"));
    f.setValue(Sys, QStringLiteral("VKT500/WorkDir"), work);
    f.build();
    QCOMPARE(g_WorkDir, work);
    f.destroy();
    QCOMPARE(f.value(Local, QStringLiteral("VKT500/WorkDir")).toString(), work);
    QVERIFY(!f.hasKey(Sys, QStringLiteral("VKT500/WorkDir")));

    // A work directory that is gone becomes the program directory.
    QDir(work).removeRecursively();
    f.build();
    QCOMPARE(g_WorkDir, f.dir());
    f.destroy();
    QCOMPARE(f.value(Local, QStringLiteral("VKT500/WorkDir")).toString(), f.dir());
}

void TstManagerMainWindow::constructorKeepsCommsProto() {
    struct Case {
        QVariant stored; // invalid: key absent
        int expected;
    };
    for (const Case &c : {Case{QVariant(), 3}, Case{QVariant(0), 0}, Case{QVariant(1), 1}}) {
        MainWindowFixture f;
        f.setValue(Ver, QStringLiteral("Function/DefaultCommsProto"), 3);
        if (c.stored.isValid())
            f.setValue(Local, QStringLiteral("VKT500/CommsProto"), c.stored);
        f.build();
        f.destroy();
        QCOMPARE(f.value(Local, QStringLiteral("VKT500/CommsProto")).toInt(), c.expected);
    }
}

void TstManagerMainWindow::editionDecidesVisibleActions_data() {
    QTest::addColumn<QString>("companyId");
    QTest::addColumn<bool>("mertalReport");
    QTest::addColumn<bool>("useAI");
    QTest::addColumn<bool>("gst");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("labelEditor");
    QTest::newRow("plain") << QString() << false << false << false << true << true;
    QTest::newRow("nuvrel lower case") << QStringLiteral("nuvrel") << false << false << true << true << true;
    QTest::newRow("daily report") << QStringLiteral("OTHER") << true << false << false << false << true;
    QTest::newRow("AI labels") << QString() << false << true << false << true << false;
}

void TstManagerMainWindow::editionDecidesVisibleActions() {
    QFETCH(QString, companyId);
    QFETCH(bool, mertalReport);
    QFETCH(bool, useAI);
    QFETCH(bool, gst);
    QFETCH(bool, detail);
    QFETCH(bool, labelEditor);
    MainWindowFixture f;
    if (!companyId.isEmpty())
        f.setValue(Sys, QStringLiteral("Version/CompanyID"), companyId);
    f.setValue(Ver, QStringLiteral("Function/IsShowMertalDailyReport"), mertalReport ? 1 : 0);
    f.setValue(Ver, QStringLiteral("Function/IsUseAI"), useAI ? 1 : 0);
    MainWindow *w = f.build();
    QCOMPARE(action(w, "actionGST_summary_query")->isVisible(), gst);
    QCOMPARE(action(w, "actionSale_detail_query")->isVisible(), detail);
    QCOMPARE(action(w, "actionSales_Day_Report")->isVisible(), !detail);
    QCOMPARE(action(w, "actionLabel_editor")->isVisible(), labelEditor);
    QVERIFY(!action(w, "actionincserialnumber")->isVisible());
    QVERIFY(!action(w, "actionDownload_Rare_words")->isVisible());
    // Login off: no password commands in "System"; no vendor menu.
    QMenu *system = w->findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(!system->actions().contains(action(w, "actionChange_system_password")));
    QVERIFY(!system->actions().contains(action(w, "actionExitLogin")));
    QVERIFY(!w->findChild<QMenu *>(QStringLiteral("menuOther"))->menuAction()->isVisible());
}

void TstManagerMainWindow::emptyTableAfterStart() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    QCOMPARE(m->rowCount(), 500);
    QCOMPARE(m->columnCount(), 16);
    QCOMPARE(table(w)->model(), static_cast<QAbstractItemModel *>(w->scaleProxy()));
    for (int r = 0; r < 500; ++r) {
        QCOMPARE(m->item(r, 0)->checkState(), Qt::Unchecked);
        QVERIFY(m->item(r, 0)->isCheckable());
        QCOMPARE(m->item(r, 15)->text(), QStringLiteral("0"));
        QVERIFY(!m->item(r, 5)->isEditable());
    }
    for (int c : {2, 3, 11, 12, 13, 14, 15})
        QVERIFY2(table(w)->isColumnHidden(c), qPrintable(QString::number(c)));
    QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Scale No./Scale IP"));
    QVERIFY(qobject_cast<ReadOnlyDelegate *>(table(w)->itemDelegateForColumn(8)));
    // The caption alone: no project file was opened.
    QCOMPARE(w->windowTitle(), g_Config->caption());
    QVERIFY(w->currentProjectFile().isEmpty());
}

void TstManagerMainWindow::fillRowFromFields_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("columns"); // expected texts of columns 1..10
    QTest::addColumn<bool>("ticked");
    const QStringList full{"Y", "Scale A", "k2", "k3", "rem", "10.0.0.5", "d0.scr", "d1.scr", "p.txp", "u.csv",
                           "h.key", "2024-01-01 00:00:00", "store", "contact", "SN01"};
    QTest::newRow("15 fields") << full
                               << QStringList{"Scale A", "k2", "k3", "rem", "10.0.0.5", "p.txp", "u.csv", "d0.scr",
                                              "d1.scr", "h.key"}
                               << true;
    QTest::newRow("lower-case y") << QStringList{"y", "B"}
                                  << QStringList{"B", "", "", "", "", "", "", "", "", ""} << true;
    QTest::newRow("yes is not Y") << QStringList{"yes", "B"}
                                  << QStringList{"B", "", "", "", "", "", "", "", "", ""} << false;
    // 8 fields: columns 6 and 7 would take fields 8 and 9, which are missing.
    QTest::newRow("8 fields") << QStringList{"Y", "n", "a", "b", "r", "addr", "L0", "L1"}
                              << QStringList{"n", "a", "b", "r", "addr", "", "", "", "", ""} << true;
    QTest::newRow("no fields") << QStringList{} << QStringList{"", "", "", "", "", "", "", "", "", ""} << false;
}

void TstManagerMainWindow::fillRowFromFields() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, columns);
    QFETCH(bool, ticked);
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->fillScaleRowFromFields(7, fields);
    QCOMPARE(w->scaleModel()->item(7, 0)->checkState() == Qt::Checked, ticked);
    for (int c = 1; c <= 10; ++c)
        QCOMPARE(cell(w, 7, c), columns.at(c - 1));
    QCOMPARE(cell(w, 7, 15), QStringLiteral("0"));
    if (fields.size() > 9)
        QCOMPARE(w->pluUpdateFileInfo(7).filePath(), g_WorkDir + QStringLiteral("/u.csv"));
}

void TstManagerMainWindow::rowFieldsReadBack() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->fillScaleRowFromFields(0, {"Y", "n", "", "", "", "1.2.3.4", "d0", "d1", "p", "u", "h", "old", "s", "c", "SN"});
    const QStringList read = w->scaleRowFields(0);
    QCOMPARE(read.size(), 15);
    QCOMPARE(read.at(0), QStringLiteral("Y"));
    QCOMPARE(read.at(6), QStringLiteral("p")); // model-column order
    QCOMPARE(read.at(8), QStringLiteral("d0"));
    QVERIFY(read.at(11) != QStringLiteral("old"));
    QVERIFY(QDateTime::fromString(read.at(11), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
}

void TstManagerMainWindow::clickOnTickFollowsRules_data() {
    QTest::addColumn<bool>("ftpServer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("staysTicked");
    QTest::newRow("nothing set") << false << QString() << QString() << false;
    QTest::newRow("address") << false << QString() << QStringLiteral("10.0.0.1") << true;
    QTest::newRow("name only") << false << QStringLiteral("A") << QString() << false;
    QTest::newRow("ftp server, name") << true << QStringLiteral("A") << QString() << true;
    QTest::newRow("ftp server, no name") << true << QString() << QStringLiteral("10.0.0.1") << false;
}

void TstManagerMainWindow::clickOnTickFollowsRules() {
    QFETCH(bool, ftpServer);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, staysTicked);
    MainWindowFixture f;
    f.setValue(Ver, QStringLiteral("Function/IsFtpServer"), ftpServer ? 1 : 0);
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    m->item(3, 1)->setText(name);
    m->item(3, 5)->setText(address);
    m->item(3, 0)->setCheckState(Qt::Checked); // the view's own toggle
    QVERIFY(!w->isProjectChanged());
    w->on_TABLEVW_SHOW_clicked(w->scaleProxy()->index(3, 0));
    QCOMPARE(m->item(3, 0)->checkState() == Qt::Checked, staysTicked);
    QVERIFY(w->isProjectChanged());
}

void TstManagerMainWindow::findBarFiltersThroughProxy() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    m->item(10, 5)->setText(QStringLiteral("192.168.1.20"));
    m->item(40, 5)->setText(QStringLiteral("192.168.1.21"));
    m->item(41, 5)->setText(QStringLiteral("10.0.0.1"));
    m->item(42, 5)->setText(QStringLiteral("192.168.1.20")); // same text once in the list
    auto *field = w->findChild<QComboBox *>(QStringLiteral("findFieldCombo"));
    auto *text = w->findChild<QComboBox *>(QStringLiteral("findTextCombo"));
    QVERIFY(field && text);
    field->setCurrentIndex(1); // "Scale No./Scale IP"
    QCOMPARE(text->count(), 4); // empty entry + three distinct addresses
    text->setEditText(QStringLiteral("192.168.1"));
    QCOMPARE(w->scaleProxy()->rowCount(), 3);
    QCOMPARE(w->scaleProxy()->headerData(0, Qt::Vertical).toInt(), 1);
    // A click on the first shown row acts on the model row behind it.
    w->on_TABLEVW_SHOW_clicked(w->scaleProxy()->index(0, 4));
    QCOMPARE(w->scaleProxy()->mapToSource(w->scaleProxy()->index(0, 4)).row(), 10);
    // Another find field empties the search text: every row shows again.
    field->setCurrentIndex(0);
    QCOMPARE(w->scaleProxy()->rowCount(), 500);
}

void TstManagerMainWindow::deleteKeyEmptiesCurrentCell() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->scaleModel()->item(5, 4)->setText(QStringLiteral("remark"));
    QTableView *view = table(w);
    view->setFocus();
    view->setCurrentIndex(w->scaleProxy()->index(5, 4));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w, &del);
    QCOMPARE(cell(w, 5, 4), QString());

    // Without the table's focus the key does nothing.
    w->scaleModel()->item(5, 4)->setText(QStringLiteral("remark"));
    QListView *pane = w->findChild<QListView *>(QStringLiteral("listView"));
    pane->setFocus();
    QApplication::sendEvent(w, &del);
    QCOMPARE(cell(w, 5, 4), QStringLiteral("remark"));
}

void TstManagerMainWindow::serialNumberOnProxyCurrentRow() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    m->item(0, 14)->setText(QStringLiteral("SN0001"));
    m->item(20, 1)->setText(QStringLiteral("deli"));
    m->item(20, 14)->setText(QStringLiteral("SN0009"));
    auto *field = w->findChild<QComboBox *>(QStringLiteral("findFieldCombo"));
    auto *text = w->findChild<QComboBox *>(QStringLiteral("findTextCombo"));
    field->setCurrentIndex(0);
    text->setEditText(QStringLiteral("deli"));
    table(w)->setCurrentIndex(w->scaleProxy()->index(0, 1));
    action(w, "actionincserialnumber")->trigger();
    QCOMPARE(cell(w, 20, 14), QStringLiteral("SN0010"));
    QCOMPARE(cell(w, 0, 14), QStringLiteral("SN0001"));
}

void TstManagerMainWindow::scaleNameMapTrimsAndKeepsLast() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    m->item(1, 5)->setText(QStringLiteral(" 10.0.0.1 "));
    m->item(1, 1)->setText(QStringLiteral("first"));
    m->item(2, 5)->setText(QStringLiteral("10.0.0.1"));
    m->item(2, 1)->setText(QStringLiteral(" second "));
    m->item(3, 5)->setText(QStringLiteral("10.0.0.3")); // no name
    const QHash<QString, QString> map = w->scaleNameMap();
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.value(QStringLiteral("10.0.0.1")), QStringLiteral("second"));
}

void TstManagerMainWindow::closeStoresProjectPathAndDestructorClearsGlobals() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QCOMPARE(g_MainWindow, w);
    QCOMPARE(g_JobData, w->jobData());
    QVERIFY(g_Config && g_LocalConfig && g_VerContrlConfig && g_FtpParamCfg && g_DataImportCfg);
    w->show();
    QVERIFY(w->close()); // nothing changed: no prompt
    QVERIFY(f.prompt.messages.filter(QStringLiteral("save your changes")).isEmpty());

    // The destructor writes the settings at once: no event loop runs after it.
    bool seenCleared = false;
    QObject::connect(w->jobData(), &QObject::destroyed, [&] { seenCleared = !g_MainWindow && !g_JobData; });
    f.destroy();
    QVERIFY(seenCleared);
    QVERIFY(!g_Config && !g_LocalConfig && !g_VerContrlConfig && !g_FtpParamCfg && !g_DataImportCfg);
    // No project file at start: an empty path is kept, so the next start
    // opens none.
    QVERIFY(f.hasKey(Sys, QStringLiteral("VKTFile/fileName")));
    QCOMPARE(f.value(Sys, QStringLiteral("VKTFile/fileName")).toString(), QString());
}

QTEST_MAIN(TstManagerMainWindow)
#include "tst_manager_mainwindow.moc"
