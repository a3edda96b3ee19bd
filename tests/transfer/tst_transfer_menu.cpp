// The main window's batch menu commands and timers as wired to the kept
// transfer status dialog: a cancelled firmware choice, the firmware file
// carried to the dialog, the connection test handing over to the status
// check, the department list read before a sales upload, the log window,
// and the scheduler timers feeding the dialog.
#include "comm/commcodes.h"
#include "fixture_transfer.h"
#include "jobs/jobdata.h"
#include "transfer/jobscheduler.h"
#include "manager/ui/mainwindow.h"
#include "jobs/tracefiles.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QtTest>

namespace {

// Answers boxes with their default and file dialogs with a chosen name.
class FilePrompt : public RecordingPrompt {
public:
    QString fileName;
    QStringList captions;
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override {
        captions << caption + QLatin1Char('|') + filter;
        return fileName;
    }
};

QAction *action(MainWindow &w, const char *name) {
    return w.findChild<QAction *>(QLatin1String(name));
}

// The transfer status window if it has been built (it has no parent).
YxtestconnectionDialog *builtTransferWindow() {
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<YxtestconnectionDialog *>(top))
            return d;
    }
    return nullptr;
}

} // namespace

class TstTransferMenu : public QObject {
    Q_OBJECT
private slots:
    void firmwareUpgrade();
    void connectionTestOpensStatusCheckWhenSwitchedOn();
    void uploadSalesReadsDepartmentsFirst();
    void communicationLogShowsTheWindow();
    void communicationLogKeepsTheLastRun();
    void menuJobCodes_data();
    void menuJobCodes();
    void menuBatchRefusedWhileOneRuns_data();
    void menuBatchRefusedWhileOneRuns();
    void timersFeedTheDialog();
};

void TstTransferMenu::firmwareUpgrade() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    FilePrompt files;
    setPrompt(&files);
    MainWindow w;
    YxtestconnectionDialog *d = w.transferDialog();
    action(w, "actionFirmware_upgrade")->trigger();
    QCOMPARE(files.captions, QStringList{"Select File|Files (*.Hex)"});
    QVERIFY(!d->isBusy());
    QVERIFY(!d->isVisible());

    files.fileName = fx.filePath("scale.Hex");
    action(w, "actionFirmware_upgrade")->trigger();
    QCOMPARE(d->commContent(), int(CommUpgradeFirmware));
    QCOMPARE(d->networkMode(), 1);
    QCOMPARE(d->firmwareFile(), fx.filePath("scale.Hex"));
    QVERIFY(d->isVisible());
    QVERIFY(waitUntil([&] { return !d->isBusy(); }, 20000));
    d->close();
    setPrompt(&fx.prompt());
}

void TstTransferMenu::connectionTestOpensStatusCheckWhenSwitchedOn() {
    TransferFixture fx;
    QVERIFY(fx.setUp());
    {
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        ini.setValue("Function/IsShowScaleStatus", 1);
    }
    MainWindow w;
    QSignalSpy online(action(w, "actionScaleOnlineTest"), &QAction::triggered);
    // The status check runs modally: closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            closer.stop();
            modal->close();
        }
    });
    closer.start(20);
    action(w, "actionScale_connection_test")->trigger();
    QCOMPARE(online.count(), 1);
    QVERIFY(!w.transferDialog()->isBusy());
    QCOMPARE(w.transferDialog()->commContent(), 0);
}

void TstTransferMenu::uploadSalesReadsDepartmentsFirst() {
    TransferFixture fx;
    QVERIFY(fx.setUp());
    TDeptRecord a, b;
    a.setDeptId(3);
    b.setDeptId(9);
    QVERIFY(fx.writeFile("DeptSet.dat", a.toBytes() + b.toBytes()));
    MainWindow w;
    action(w, "actionUpload_sales_records")->trigger();
    QCOMPARE(w.jobData()->deptList().size(), 2);
    QCOMPARE(w.transferDialog()->commContent(), int(CommUploadSales));
    QVERIFY(!w.transferDialog()->isAutoUpdate());
    QVERIFY(waitUntil([&] { return !w.transferDialog()->isBusy(); }, 20000));
    w.transferDialog()->close();
}

void TstTransferMenu::communicationLogShowsTheWindow() {
    TransferFixture fx;
    QVERIFY(fx.setUp());
    MainWindow w;
    // Built when first needed, not with the main window.
    QVERIFY(!builtTransferWindow());
    action(w, "actionCommunicationLog")->trigger();
    QCOMPARE(builtTransferWindow(), w.transferDialog());
    QVERIFY(w.transferDialog()->isVisible());
    QVERIFY(!w.transferDialog()->isBusy());
    w.transferDialog()->close();
}

// After a run the window is closed; "Communication Log" shows what it did.
void TstTransferMenu::communicationLogKeepsTheLastRun() {
    TransferFixture fx;
    QVERIFY(fx.setUp());
    MainWindow w;
    TransferFixture::setModelRow(w.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1"});
    action(w, "actionScale_connection_test")->trigger();
    QVERIFY(waitUntil([&] { return !w.transferDialog()->isBusy(); }, 20000));
    const QString log = w.transferDialog()->logText();
    QVERIFY2(log.contains(QStringLiteral("Department:Deli")), qPrintable(log));
    w.transferDialog()->close();
    action(w, "actionCommunicationLog")->trigger();
    QVERIFY(w.transferDialog()->isVisible());
    QCOMPARE(w.transferDialog()->logText(), log);
    w.transferDialog()->close();
}

void TstTransferMenu::menuJobCodes_data() {
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<int>("code");
    QTest::newRow("Scale connection test") << "actionScale_connection_test" << 16;
    QTest::newRow("Firmware upgrade") << "actionFirmware_upgrade" << 14;
    QTest::newRow("Download data") << "actionDownload_data" << 23;
    QTest::newRow("Download plu") << "actionDownload_plu" << 5;
    QTest::newRow("Download hotkey") << "actionDownload_hotkey" << 9;
    QTest::newRow("Update plu") << "actionUpdate_plu" << 3;
    QTest::newRow("Update Price") << "actionUpdate_Price" << 17;
    QTest::newRow("download Store Name") << "actionStore_name" << 45;
    QTest::newRow("Upload sales records") << "actionUpload_sales_records" << 15;
}

// Every menu command that starts a batch, and the job its batch runs (no
// row ticked: the batch ends at once).
void TstTransferMenu::menuJobCodes() {
    QFETCH(QString, actionName);
    QFETCH(int, code);
    TransferFixture fx;
    QVERIFY(fx.setUp());
    FilePrompt files; // the firmware file
    files.fileName = fx.filePath("fw.Hex");
    setPrompt(&files);
    MainWindow w;
    QTimer answer; // the selection window of "Download data" is taken as it opens
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->inherits("YxDownloadDataSelectDlg"))
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        else if (auto *d = qobject_cast<YxtestconnectionDialog *>(modal); d && !d->isBusy())
            QMetaObject::invokeMethod(d, "close", Qt::QueuedConnection);
    });
    answer.start(20);
    w.transferDialog()->setCommContent(0);
    action(w, actionName.toLatin1().constData())->trigger();
    QCOMPARE(w.transferDialog()->commContent(), code);
    QVERIFY(!w.transferDialog()->isAutoUpdate());
    QVERIFY(waitUntil([&] { return !w.transferDialog()->isBusy(); }, 20000));
    answer.stop();
    w.transferDialog()->close();
    setPrompt(&fx.prompt());
}

void TstTransferMenu::menuBatchRefusedWhileOneRuns_data() {
    QTest::addColumn<QString>("second");
    QTest::newRow("Download plu") << "actionDownload_plu";
    QTest::newRow("Download data") << "actionDownload_data";
    QTest::newRow("Scale connection test") << "actionScale_connection_test";
}

// A batch started from the menu runs; another menu batch meanwhile is
// refused with a word, and the running one goes on to its end.
void TstTransferMenu::menuBatchRefusedWhileOneRuns() {
    QFETCH(QString, second);
    TransferFixture fx;
    QVERIFY(fx.setUp());
    fx.comm().emulator().delayCall(QStringLiteral("yxscaleConnect"), 1500);
    MainWindow w;
    TransferFixture::setModelRow(w.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
    action(w, "actionUpload_sales_records")->trigger();
    QVERIFY(waitUntil([&] { return w.transferDialog()->isBusy(); }, 10000));
    fx.prompt().messages.clear();
    bool selectionOpened = false;
    QTimer::singleShot(0, [&] {
        // Nothing modal may open for the refused command; close it if it does.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            selectionOpened = modal->inherits("YxDownloadDataSelectDlg");
            if (selectionOpened)
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        }
    });
    action(w, second.toLatin1().constData())->trigger();
    QCOMPARE(fx.prompt().messages,
             QStringList{"warning|Warning|A transfer is running. Please start this one when it has ended."});
    QVERIFY(!selectionOpened);
    QCOMPARE(w.transferDialog()->commContent(), int(CommUploadSales));
    QVERIFY(w.transferDialog()->isBusy());
    QVERIFY(waitUntil([&] { return !w.transferDialog()->isBusy(); }, 20000));
    w.transferDialog()->close();
}

void TstTransferMenu::timersFeedTheDialog() {
    TransferFixture fx;
    QVERIFY(fx.setUp());
    {
        QSettings ini(fx.filePath("SYSTEM.CFG"), QSettings::IniFormat);
        ini.setValue("Schedule/IsCycUploadSales", "true");
        ini.setValue("Schedule/CycUploadInterval", 0);
    }
    fx.comm().emulator().delayCall(QStringLiteral("yxscaleConnect"), 1500);
    MainWindow w;
    TransferFixture::setModelRow(w.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
    QVERIFY(w.transferScheduler());
    QVERIFY(w.autoUpdateTimer().isActive());
    QVERIFY(w.startUpdateTimer().isActive());
    QVERIFY(!builtTransferWindow());
    // The 1000 ms scheduler queues 15; the 500 ms starter builds the window
    // and runs the job in it as a scheduled batch.
    QVERIFY(waitUntil([&] { return builtTransferWindow() && builtTransferWindow()->commContent() == CommUploadSales; },
                      10000));
    QCOMPARE(builtTransferWindow(), w.transferDialog());
    QVERIFY(w.transferDialog()->isAutoUpdate());
    w.autoUpdateTimer().stop();
    // A menu batch meanwhile is refused; the scheduled one goes on.
    QVERIFY(w.transferDialog()->isBusy());
    fx.prompt().messages.clear();
    action(w, "actionDownload_plu")->trigger();
    QCOMPARE(fx.prompt().messages.size(), 1);
    QVERIFY(fx.prompt().messages.first().startsWith("warning|Warning|"));
    QCOMPARE(w.transferDialog()->commContent(), int(CommUploadSales));
    QVERIFY(w.transferDialog()->isAutoUpdate());
    QVERIFY(waitUntil([&] { return !w.transferDialog()->isBusy(); }, 20000));
    w.transferDialog()->close();
}

QTEST_MAIN(TstTransferMenu)
#include "tst_transfer_menu.moc"
