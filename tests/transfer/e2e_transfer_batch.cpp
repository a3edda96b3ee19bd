// "Download plu" from the main window's menu over three scales, one of which
// does not answer: the log holds every row's header and steps, the status
// icons show each outcome, the live scales hold the PLUs, a second menu
// batch does not cut the running one off, and the window is grabbed while
// the third scale is served. "Upload sales records" whose records are stored
// but whose "upload complete" was lost shows that in the row and the log,
// never as a failure.
#include "comm/commcodes.h"
#include "fixture_transfer.h"
#include "jobs/jobdata.h"
#include "manager/ui/mainwindow.h"
#include "screenshot.h"
#include "app/yxstandarditemmodel.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QJsonArray>
#include <QTableWidget>
#include <QtTest>

class E2eTransferBatch : public QObject {
    Q_OBJECT
private slots:
    void downloadPluOverThreeScales();
    void salesUploadOutcomeInRowAndLog_data();
    void salesUploadOutcomeInRowAndLog();
    void rowsLeaveTheMainJobDataAlone();
};

Q_DECLARE_METATYPE(ScaleEmulator::FaultKind)

void E2eTransferBatch::salesUploadOutcomeInRowAndLog_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<ScaleEmulator::FaultKind>("fault");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("line"); // in the log and the row's tool tip
    const QString stored = QStringLiteral(
        "6 records stored; the scale's answer to \"upload complete\" did not come, so whether it marked them "
        "delivered is not known: records it sends again will not be stored twice");
    QTest::newRow("upload complete lost") << "uploadComplete" << ScaleEmulator::FaultKind::Drop << "connet.bmp"
                                          << stored;
    QTest::newRow("scale switched off after its records")
        << "yxscaleUploadSaleData" << ScaleEmulator::FaultKind::PowerOff << "connet.bmp" << stored;
    // Nothing stored: a failure, and said so.
    QTest::newRow("reply to the upload lost")
        << "yxscaleUploadSaleData" << ScaleEmulator::FaultKind::DropAnswer << "cancel.bmp"
        << QStringLiteral("nothing was stored; the records stay on the scale for the next upload");
}

void E2eTransferBatch::salesUploadOutcomeInRowAndLog() {
    QFETCH(QString, call);
    QFETCH(ScaleEmulator::FaultKind, fault);
    QFETCH(QString, icon);
    QFETCH(QString, line);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QJsonArray sales;
    for (int i = 1; i <= 6; ++i)
        sales.append(QJsonObject{{"LFCode", 100 + i}, {"SaleTime", "20260310081500"}, {"SerialNum", i}});
    fx.comm().emulator().setSales(sales);
    fx.comm().emulator().injectFault(call, 1, fault);
    {
        MainWindow window;
        TransferFixture::setModelRow(window.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
        YxtestconnectionDialog *dialog = window.transferDialog();
        window.findChild<QAction *>(QStringLiteral("actionUpload_sales_records"))->trigger();
        QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));
        QCOMPARE(dialog->rowIconPath(0), icon);
        const QString log = dialog->logText();
        const QTableWidgetItem *status = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->item(0, 1);
        if (icon == QLatin1String("cancel.bmp")) {
            QVERIFY2(log.contains("connect Fail..."), qPrintable(log));
            QVERIFY(!log.contains("records stored"));
            QVERIFY2(log.contains(line + "\n"), qPrintable(log));
            QCOMPARE(status->toolTip(), line);
        } else {
            QVERIFY2(log.contains(line + "\n"), qPrintable(log));
            QVERIFY2(!log.contains("Fail"), qPrintable(log));
            QCOMPARE(status->toolTip(), line);
        }
        dialog->close();
    }
}

void E2eTransferBatch::downloadPluOverThreeScales() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // A second live scale on another loopback address, same port; 127.0.0.2
    // has nothing listening.
    ScaleEmulator third;
    QVERIFY(third.start(QStringLiteral("127.0.0.3"), fx.comm().emulator().port()));
    third.delayCall(QStringLiteral("yxscaleClearPLUData"), 1500);

    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writePluFile("b.PLU", 2));
    QVERIFY(fx.writePluFile("shop/c.PLU", 5));

    MainWindow window;
    QStandardItemModel *model = window.scaleModel();
    QVERIFY(model);
    RowSpec deliRow{"Deli", "127.0.0.1", "a.PLU"};
    deliRow.remarks = "Counter 1";
    RowSpec bakeryRow{"Bakery", "127.0.0.2", "b.PLU"};
    bakeryRow.remarks = "Back wall";
    RowSpec fishRow{"Fish", "127.0.0.3", "shop/c.PLU"};
    fishRow.remarks = "Counter 2";
    TransferFixture::setModelRow(model, 0, deliRow);
    TransferFixture::setModelRow(model, 1, bakeryRow);
    TransferFixture::setModelRow(model, 2, fishRow);
    RowSpec skipped{"Cheese", "127.0.0.1", "b.PLU"};
    skipped.ticked = false;
    TransferFixture::setModelRow(model, 3, skipped);
    window.show();

    YxtestconnectionDialog *dialog = window.transferDialog();
    QVERIFY(dialog);
    QAction *download = window.findChild<QAction *>(QStringLiteral("actionDownload_plu"));
    QVERIFY(download);
    download->trigger();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isBusy());
    QVERIFY(window.isHidden()); // the main window steps back while the transfer shows

    // A second batch from the menu while this one runs is refused, not mixed in.
    fx.prompt().messages.clear();
    window.findChild<QAction *>(QStringLiteral("actionUpdate_plu"))->trigger();
    QCOMPARE(fx.prompt().messages.size(), 1);
    QVERIFY(fx.prompt().messages.first().startsWith("warning|Warning|A transfer is running"));
    QCOMPARE(dialog->commContent(), 5);

    // The third scale is being served: its icon turns while the others show their outcome.
    QVERIFY(waitUntil([&] { return dialog->nextRow() == 3 && dialog->rowIconPath(2).startsWith("anit"); },
                      30000));
    QCOMPARE(dialog->rowIconPath(0), QStringLiteral("connet.bmp"));
    QCOMPARE(dialog->rowIconPath(1), QStringLiteral("cancel.bmp"));
    const QString shot = saveScreenshot(dialog, QStringLiteral("YxtestconnectionDialog"));
    QVERIFY(!shot.isEmpty());
    QCOMPARE(dialog->size(), QSize(1068, 700));

    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));
    QCOMPARE(dialog->rowIconPath(2), QStringLiteral("connet.bmp"));
    QCOMPARE(dialog->rowIconPath(3), QStringLiteral("wait.png"));

    const QString log = dialog->logText();
    const int deli = log.indexOf("Department:Deli");
    const int bakery = log.indexOf("Department:Bakery");
    const int fish = log.indexOf("Department:Fish");
    QVERIFY(deli >= 0 && bakery > deli && fish > bakery);
    QVERIFY(!log.contains("Cheese"));
    QVERIFY(log.contains("Serial No:127.0.0.2"));
    QVERIFY(log.contains("Remark:Back wall"));
    const QString deliPart = log.mid(deli, bakery - deli);
    const QString bakeryPart = log.mid(bakery, fish - bakery);
    const QString fishPart = log.mid(fish);
    for (const QString &part : {deliPart, fishPart}) {
        QVERIFY2(part.contains("connect...\n"), qPrintable(part));
        QVERIFY2(part.contains("OK!\nDisconnect...\nLast Connect:"), qPrintable(part));
        QVERIFY(!part.contains("connect Fail"));
    }
    // The dead scale's lines say why it failed.
    const QString why = QStringLiteral("no answer from 127.0.0.2 port %1 within 2 s\n").arg(fx.comm().emulator().port());
    QVERIFY2(bakeryPart.contains("connect...\n" + why + "Disconnect...\nLast Connect:"), qPrintable(bakeryPart));
    QVERIFY(!bakeryPart.contains("OK!"));

    // The live scales hold their rows' PLUs; the dead one got nothing.
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 3);
    QCOMPARE(third.state().value("plus").toObject().size(), 5);
    QCOMPARE(fx.comm().state().value("pluClears").toInt(), 1);

    // Closing a menu run's window brings the main window back and keeps the
    // log for "Communication Log".
    dialog->close();
    QVERIFY(!window.isHidden());
    QVERIFY(dialog->logText().startsWith(log));
}

// Each row's job is handed its own data: the rows' files and scales never
// land in the main window's job data, where another window's job (a single
// scale's, started from the main window) would take them for its own.
void E2eTransferBatch::rowsLeaveTheMainJobDataAlone() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    JobData *main = fx.comm().jobData();
    TPLU own;
    own.setLFCode(77);
    main->setPluRecords(TPluList{own});
    main->setAdInfoLines({QStringLiteral("Main shop")});
    main->setCurrentScaleName(QStringLiteral("Front"));
    main->setCurrentScaleAddress(QStringLiteral("127.0.0.9"));
    RowSpec deli{"Deli", "127.0.0.1", "a.PLU"};
    deli.storeName = "Deli shop";
    fx.setRow(0, deli);
    fx.setRow(1, RowSpec{"Deli names", "127.0.0.1"});

    YxtestconnectionDialog d(nullptr, fx.model(), main);
    for (int job : {int(CommDownloadPlu), int(CommStoreName)}) {
        d.setCommContent(job);
        d.startTransfer();
        QVERIFY(waitUntil([&] { return !d.isBusy(); }, 60000));
        QCOMPARE(d.rowIconPath(0), QStringLiteral("connet.bmp"));
    }
    // The scale got the rows' data ...
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 3);
    // ... and the main window's is as it was.
    QCOMPARE(main->pluCount(), 1);
    QCOMPARE(main->pluAt(0).LFCode(), 77);
    QCOMPARE(main->adInfoLines(), QStringList{QStringLiteral("Main shop")});
    QCOMPARE(main->currentScaleName(), QStringLiteral("Front"));
    QCOMPARE(main->currentScaleAddress(), QStringLiteral("127.0.0.9"));
    d.close();
}

QTEST_MAIN(E2eTransferBatch)
#include "e2e_transfer_batch.moc"
