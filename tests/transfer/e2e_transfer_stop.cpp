// Rows of a batch that do not end well, against emulated scales: a job
// stopped by Cancel or by closing the window, rows whose file is missing,
// PLU lines that are not numbers, and another window's cancel while the
// batch runs. Each row must end with the icon of what really happened and a
// log that says why.
#include "funcset/ui/checkscalestatusdialog.h"
#include "fixture_transfer.h"
#include "sales/salesdatabase.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAbstractEventDispatcher>
#include <QJsonArray>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

namespace {

QToolButton *cancelButton(YxtestconnectionDialog &d) {
    return d.findChild<QToolButton *>(QStringLiteral("toolButton"));
}

int storedSales() {
    QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Sales"));
    return q.next() ? q.value(0).toInt() : -1;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class E2eTransferStop : public QObject {
    Q_OBJECT
private slots:
    void cancelWhileAStalledJobRuns();
    void closingDuringSalesUpload_data();
    void closingDuringSalesUpload();
    void closingDuringFtpFetch();
    void rowsWithoutTheirFile_data();
    void rowsWithoutTheirFile();
    void pluLinesThatAreNotNumbers_data();
    void pluLinesThatAreNotNumbers();
    void statusCheckCancelLeavesTheBatchRunning();
};

void E2eTransferStop::cancelWhileAStalledJobRuns() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", "1\tPLU one\t1\n"));
    // The scale holds its answer to the goodbye: Cancel ends the wait for it
    // after a short grace, and the window waits for the thread meanwhile.
    fx.comm().emulator().injectFault(QStringLiteral("yxscaleDisConnect"), 1, ScaleEmulator::FaultKind::Hold);
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU", "upd.TXP"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(17);
    d.setAutoUpdate(true);
    d.setClearLogOnClose(false);
    d.startTransfer();
    QVERIFY(waitUntil([&] { return d.logText().contains("update price\n"); }, 20000));
    QVERIFY(waitUntil([&] { return fx.comm().emulator().callCount(QStringLiteral("yxscaleDisConnect")) > 0; }, 20000));

    // What the row shows while Cancel waits for the thread, and whether the
    // GUI thread sleeps in between instead of spinning.
    QStringList iconsWhileWaiting;
    int sleeps = 0;
    const auto blockConnection = connect(QAbstractEventDispatcher::instance(),
                                         &QAbstractEventDispatcher::aboutToBlock, [&] { ++sleeps; });
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, [&] { iconsWhileWaiting << d.rowIconPath(0); });
    sampler.start(100);
    QTest::mouseClick(cancelButton(d), Qt::LeftButton);
    sampler.stop();
    disconnect(blockConnection);

    QVERIFY(!d.process().isRunning());
    QVERIFY(!d.isVisible());
    QVERIFY2(!iconsWhileWaiting.isEmpty(), "Cancel returned before the job had ended");
    QVERIFY2(!iconsWhileWaiting.contains("connet.bmp"), qPrintable(iconsWhileWaiting.join(',')));
    QVERIFY2(sleeps > 0, "the GUI thread never slept while waiting");
    QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    QVERIFY2(d.logText().contains("Stopped: the job did not finish\n"), qPrintable(d.logText()));
    QVERIFY(!d.logText().contains("OK!"));
    QVERIFY(!d.isBusy());
}

void E2eTransferStop::closingDuringSalesUpload_data() {
    QTest::addColumn<bool>("menuRun"); // a menu run's log is emptied on close
    QTest::newRow("menu run") << true;
    QTest::newRow("scheduled run") << false;
}

void E2eTransferStop::closingDuringSalesUpload() {
    QFETCH(bool, menuRun);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    QJsonArray sales;
    for (int i = 0; i < 3; ++i)
        sales.append(QJsonObject{{"LFCode", 7 + i}, {"SaleTime", "20240131235959"}});
    fx.comm().emulator().setSales(sales);
    fx.comm().emulator().delayCall(QStringLiteral("yxscaleUploadSaleData"), 3000);
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1"});
    {
        YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
        d.setCommContent(15);
        d.setAutoUpdate(!menuRun);
        d.setClearLogOnClose(menuRun);
        d.startTransfer();
        QVERIFY(waitUntil([&] { return d.logText().contains("upload Transaction information\n"); }, 20000));
        d.close();

        QVERIFY(!d.process().isRunning());
        QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
        QCOMPARE(storedSales(), 0);
        if (!menuRun) {
            QVERIFY2(d.logText().contains("Stopped: the job did not finish\n"), qPrintable(d.logText()));
            QVERIFY(!d.logText().contains("upload Transaction information end"));
        } else {
            QCOMPARE(d.logText(), QString());
        }
        // Nothing of the stopped job arrives afterwards.
        QTest::qWait(200);
        QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    }
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

void E2eTransferStop::closingDuringFtpFetch() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    SilentListener silent;
    QVERIFY(silent.start());
    fx.setFtp(true, "127.0.0.1", silent.port(), "shop", "secret", "upd");
    QVERIFY(fx.writePluFile("a.PLU", 2));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QSignalSpy finished(&d.ftp(), &FtpManager::downloadFinished);
    d.setCommContent(5);
    d.setAutoUpdate(false);
    d.setClearLogOnClose(false);
    d.startTransfer();
    QVERIFY(d.isVisible());
    QVERIFY(d.ftp().isBusy());
    d.close();
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    // The cancelled fetch starts no batch.
    QTest::qWait(200);
    QVERIFY(!d.isBusy());
    QVERIFY(!d.logText().contains("Department:Deli"));
    QCOMPARE(d.rowIconPath(0), QStringLiteral("wait.png"));
    QCOMPARE(fx.comm().state().value("connects").toInt(), 0);
}

void E2eTransferStop::rowsWithoutTheirFile_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("cellOfMissing"); // the file named by the first row
    QTest::addColumn<QString>("boxText");       // "" no box
    QTest::addColumn<QString>("logText");
    // Download PLU: a missing PLU file is an open-file failure, shown once per row.
    QTest::newRow("5 missing PLU file") << 5 << "gone.PLU"
                                        << "warning|Warning|Open File Error"
                                        << "Error:  Open File Error\n";
    QTest::newRow("9 missing hotkey file") << 9 << "gone.key"
                                           << "warning|Warning|Open File Error"
                                           << "Error:  Open File Error\n";
    // Update PLU: a missing update file is a file-missing failure, no box.
    QTest::newRow("3 missing update file") << 3 << "gone.TXP"
                                           << ""
                                           << "Error:  file not exist!\n";
}

void E2eTransferStop::rowsWithoutTheirFile() {
    QFETCH(int, job);
    QFETCH(QString, cellOfMissing);
    QFETCH(QString, boxText);
    QFETCH(QString, logText);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", "1\tPLU one\t1\n"));
    QVERIFY(fx.writeFile("keys.key", "1\n2\n3\n"));
    // Rows 0 and 2 lack their file, row 1 has it.
    for (int r = 0; r < 3; ++r) {
        RowSpec row{QStringLiteral("Scale %1").arg(r), "127.0.0.1", "a.PLU", "upd.TXP"};
        row.hotkeyFile = "keys.key";
        QString &cell = job == 5 ? row.pluFile : job == 9 ? row.hotkeyFile : row.updateFile;
        if (r != 1)
            cell = cellOfMissing;
        fx.setRow(r, row);
    }
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(job);
    d.setAutoUpdate(false);
    d.setClearLogOnClose(true);
    fx.prompt().messages.clear();
    d.startTransfer();
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 30000));

    // One box per failing row, and the batch went on between them.
    QStringList expectedBoxes;
    if (!boxText.isEmpty())
        expectedBoxes << boxText << boxText;
    QCOMPARE(fx.prompt().messages, expectedBoxes);
    QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    QCOMPARE(d.rowIconPath(1), QStringLiteral("connet.bmp"));
    QCOMPARE(d.rowIconPath(2), QStringLiteral("cancel.bmp"));
    const QString log = d.logText();
    const QString fileLine =
        QStringLiteral("File: %1\n").arg(QDir::toNativeSeparators(fx.filePath(cellOfMissing)));
    QCOMPARE(log.count(logText + fileLine), 2);
    QVERIFY(log.contains("Department:Scale 1"));
    QCOMPARE(log.count("OK!"), 1);
    d.close();
}

void E2eTransferStop::pluLinesThatAreNotNumbers_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QStringList>("sent"); // LF codes the scale holds afterwards
    QTest::newRow("5 download PLU") << 5 << QStringList{"101", "104"};
    // The update file adds PLU 105; the PLU file itself is not rewritten.
    QTest::newRow("3 update PLU") << 3 << QStringList{"101", "104", "105"};
}

void E2eTransferStop::pluLinesThatAreNotNumbers() {
    QFETCH(int, job);
    QFETCH(QStringList, sent);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QByteArray plu = "1\tApple\t101\t\t\t250\r\n"
                           "2\tPear\t102\t\t\tabc\r\n"
                           "3\tPlum\t99999999999\t\t\t300\r\n"
                           "4\tFig\t104\t\t\t400\t\tx\r\n";
    QVERIFY(fx.writeFile("shop/a.PLU", plu));
    // A line of the update file that is no record is named with its own file.
    QVERIFY(fx.writeFile("upd.TXP", "5\tKiwi\t105\t\t\t500\nJunk\n"));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "shop/a.PLU", "upd.TXP"});
    fx.setRow(1, RowSpec{"Fish", "127.0.0.1", "shop/a.PLU", "upd.TXP"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(job);
    d.setAutoUpdate(true);
    d.setClearLogOnClose(false);
    d.startTransfer();
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 30000));

    const QJsonObject plus = fx.comm().state().value("plus").toObject();
    QCOMPARE(plus.keys(), sent);
    // A field other than the number and the price keeps reading as 0.
    QCOMPARE(plus.value("104").toObject().value("UnitPrice").toInt(), 400);
    const QString log = d.logText();
    const QString file = QDir::toNativeSeparators(fx.filePath("shop/a.PLU"));
    const QString update = QDir::toNativeSeparators(fx.filePath("upd.TXP"));
    QCOMPARE(log.count(QStringLiteral("Error:  %1, line 2 is no PLU record and was left out: it has 1 fields "
                                      "where a TXP line has at least 3\n")
                           .arg(update)),
             job == 3 ? 2 : 0);
    QVERIFY2(!log.contains(QStringLiteral("%1 line 2: the PLU number \"\"").arg(file)), qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Error:  %1, line 2: the unit price \"abc\" is not a number; "
                                      "that PLU is not sent\n")
                           .arg(file)),
             2);
    QCOMPARE(log.count(QStringLiteral("Error:  %1, line 3: the PLU number \"99999999999\" is not a number; "
                                      "that PLU is not sent\n")
                           .arg(file)),
             2);
    // The other PLUs went, and then the rows ended failed.
    QCOMPARE(log.count("OK!"), 2);
    QCOMPARE(log.count("Error:  2 PLU line(s) of the file were not sent\n"), 2);
    QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    QCOMPARE(d.rowIconPath(1), QStringLiteral("cancel.bmp"));
    QCOMPARE(fileBytes(fx.filePath("shop/a.PLU")), plu);
}

void E2eTransferStop::statusCheckCancelLeavesTheBatchRunning() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    ScaleEmulator &scale = fx.comm().emulator();
    // The batch's PLU download and the status check's query both take a while.
    scale.delayCall(QStringLiteral("yxscaleClearPLUData"), 4000);
    scale.delayCall(QStringLiteral("yxscaleUpload_PrnInfo"), 4000);
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
    YxtestconnectionDialog batch(nullptr, fx.model(), fx.comm().jobData());
    batch.setCommContent(5);
    batch.setAutoUpdate(true);
    batch.setClearLogOnClose(false);
    batch.startTransfer();
    QVERIFY(waitUntil([&] { return batch.process().isRunning(); }, 10000));

    QStandardItemModel checked(1, 16);
    auto *tick = new QStandardItem;
    tick->setCheckable(true);
    tick->setCheckState(Qt::Checked);
    checked.setItem(0, 0, tick);
    checked.setItem(0, 5, new QStandardItem(QStringLiteral("127.0.0.1")));
    CheckScaleStatusDialog status(&checked);
    QVERIFY(waitUntil([&] { return status.process()->isRunning(); }, 10000));
    status.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    QVERIFY(!status.process()->isRunning());

    QVERIFY(waitUntil([&] { return !batch.isBusy(); }, 30000));
    QCOMPARE(batch.rowIconPath(0), QStringLiteral("connet.bmp"));
    QVERIFY2(batch.logText().contains("OK!"), qPrintable(batch.logText()));
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 3);
}

QTEST_MAIN(E2eTransferStop)
#include "e2e_transfer_stop.moc"
