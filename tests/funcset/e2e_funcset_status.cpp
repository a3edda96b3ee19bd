// The scale status check against emulated scales: opened from the main
// window's menu over three ticked scales (one of them dead), stopped while a
// scale holds its answer, cancelled in the pause before a query, and run
// over a serial line.
#include "globalapptestmain.h"
#include "funcset/ui/checkscalestatusdialog.h"
#include "fixture_comm.h"
#include "fixture_mainwindow.h"
#include "app/ui/globalapplication.h"
#include "manager/ui/mainwindow.h"
#include "scaleemulator.h"
#include "screenshot.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

constexpr int kAnswerWaitMs = 30000;

QString imageAt(const CheckScaleStatusDialog *d, int row) {
    const QTableWidgetItem *item = d->table()->item(row, CheckScaleStatusDialog::ColStatus);
    return item ? item->data(CheckScaleStatusDialog::StatusImageRole).toString() : QString();
}

// Status icon, address, name and the four reported cells of each row.
QStringList rowTexts(const CheckScaleStatusDialog *d, int row) {
    QStringList texts{imageAt(d, row)};
    for (int c = CheckScaleStatusDialog::ColAddress; c <= CheckScaleStatusDialog::ColSheets; ++c)
        texts << d->table()->item(row, c)->text();
    return texts;
}

// A row has its answer, right or wrong: the tests wait for this and then
// compare, so a wrong answer fails at once instead of after the whole wait.
bool isSettled(const QString &image) {
    return image == QLatin1String("connet.bmp") || image == QLatin1String("cancel.bmp");
}

// Two ticked rows over the one emulated scale of the comm fixture.
std::unique_ptr<QStandardItemModel> twoScales(const QString &address) {
    auto model = std::make_unique<QStandardItemModel>(2, 16);
    const char *const names[] = {"Meat", "Fish"};
    for (int r = 0; r < 2; ++r) {
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setCheckState(Qt::Checked);
        model->setItem(r, 0, tick);
        model->setItem(r, 1, new QStandardItem(QLatin1String(names[r])));
        model->setItem(r, 5, new QStandardItem(address));
    }
    return model;
}

const QJsonObject kScaleA{{"DeviceNo", "YX-A01"}, {"Version", "V3.21"}, {"Mileage", 1500}, {"PaperCnt", 42}};
const QJsonObject kScaleB{
    {"DeviceNo", "YX-B07"}, {"Version", "V3.30"}, {"Mileage", 123456}, {"PaperCnt", 9876}};

} // namespace

class E2eFuncsetStatus : public QObject {
    Q_OBJECT
private slots:
    void menuChecksThreeScalesOneDead();
    void stopWhileScaleHoldsItsAnswer_data();
    void stopWhileScaleHoldsItsAnswer();
    void cancelInThePauseLetsThatQueryRun();
    void slowGoodbyeStillAsksTheNextScale();
    void serialLine();
};

void E2eFuncsetStatus::menuChecksThreeScalesOneDead() {
    // Two live scales on one port at two loopback addresses; nothing listens
    // at the third.
    ScaleEmulator scaleA;
    QVERIFY2(scaleA.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scaleA.lastError()));
    ScaleEmulator scaleB;
    QVERIFY2(scaleB.start(QStringLiteral("127.0.0.3"), scaleA.port()), qPrintable(scaleB.lastError()));
    scaleA.setPrinterInfo(kScaleA);
    scaleB.setPrinterInfo(kScaleB);

    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scaleA.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    f.setValue(sys, QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("shop.VKT")));
    // "Scale connection test" opens the status check on this edition.
    f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowScaleStatus"), 1);
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"),
                        "Y\tMeat counter\t\t\t\t127.0.0.1\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"
                        "Y\tFish counter\t\t\t\t127.0.0.2\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"
                        "N\tSpare\t\t\t\t127.0.0.4\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"
                        "Y\tBakery\t\t\t\t\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"
                        "Y\tDeli\t\t\t\t127.0.0.3\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"));
    QFile::link(QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(QStringLiteral("Images")),
                f.file(QStringLiteral("Images")));
    MainWindow *w = f.build(true);
    w->show();

    QList<QStringList> rows;
    QString screenshot;
    bool settled = false;
    whenModalShown("CheckScaleStatusDialog", [&](QWidget *modal) {
        auto *d = qobject_cast<CheckScaleStatusDialog *>(modal);
        if (!d) {
            modal->close();
            return;
        }
        // Read the rows once the last one has its answer, then close as a
        // user would.
        auto *poll = new QTimer(d);
        auto *clock = new QElapsedTimer;
        clock->start();
        QObject::connect(poll, &QTimer::timeout, d, [&, d, poll, clock] {
            const int last = d->table()->rowCount() - 1;
            settled = last >= 0 && isSettled(imageAt(d, last)) && !d->process()->isRunning();
            if (!settled && clock->elapsed() < 60000)
                return;
            poll->stop();
            delete clock;
            for (int r = 0; r <= last; ++r)
                rows << rowTexts(d, r);
            d->table()->clearSelection();
            screenshot = saveScreenshot(d, QStringLiteral("CheckScaleStatusDialog"));
            d->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        poll->start(50);
    });
    w->findChild<QAction *>(QStringLiteral("actionScale_connection_test"))->trigger();

    QVERIFY(settled);
    QVERIFY(!screenshot.isEmpty());
    const QList<QStringList> expected{
        {"connet.bmp", "127.0.0.1", "Meat counter", "YX-A01", "V3.21", "1.500", "42"},
        {"cancel.bmp", "127.0.0.2", "Fish counter", "", "", "", ""},
        {"connet.bmp", "127.0.0.3", "Deli", "YX-B07", "V3.30", "123.456", "9876"},
    };
    QCOMPARE(rows, expected);
    for (ScaleEmulator *scale : {&scaleA, &scaleB}) {
        QCOMPARE(scale->callCount(QStringLiteral("yxscaleUpload_PrnInfo")), 1);
        QCOMPARE(scale->state().value(QStringLiteral("disconnects")).toInt(), 1);
    }

    f.destroy();
    scaleB.stop();
    scaleA.stop();
}

void E2eFuncsetStatus::stopWhileScaleHoldsItsAnswer_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Close") << "btnClose";
    QTest::newRow("Cancel") << "btnCancel";
}

void E2eFuncsetStatus::stopWhileScaleHoldsItsAnswer() {
    QFETCH(QString, button);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // Neither time-out of the library ends this wait: only the stop can.
    fx.setSystemValue(QStringLiteral("ScaleLibrary"), QStringLiteral("ConnectTimeoutMs"), 120000);
    fx.setSystemValue(QStringLiteral("ScaleLibrary"), QStringLiteral("ReplyTimeoutMs"), 120000);
    fx.emulator().setPrinterInfo(kScaleA);

    // The scale takes the first greeting and holds its answer.
    QSemaphore gate;
    std::atomic<bool> held{false};
    std::atomic<bool> answered{false};
    fx.emulator().setCallHook([&](const QString &call, int nth) {
        if (call != QLatin1String("yxscaleConnect") || nth != 1)
            return;
        held = true;
        gate.tryAcquire(1, 20000);
        answered = true;
    });

    auto model = twoScales(fx.scaleAddress());
    {
        CheckScaleStatusDialog dlg(model.get());
        dlg.show();
        QTRY_VERIFY_WITH_TIMEOUT(held.load(), 10000);
        QVERIFY(dlg.process()->isRunning());

        // A second start while the scale is being asked is refused.
        dlg.findChild<QPushButton *>(QStringLiteral("btnTestConnect"))->click();
        QCOMPARE(fx.recordingPrompt().messages,
                 QStringList{"information|Info|Testing the network, please try again later..."});

        dlg.findChild<QPushButton *>(button)->click();
        // The stop did not wait for the scale's answer.
        QVERIFY(!dlg.process()->isRunning());
        QVERIFY(!answered.load());
        gate.release();

        QTRY_VERIFY_WITH_TIMEOUT(isSettled(imageAt(&dlg, 0)), kAnswerWaitMs);
        QCOMPARE(imageAt(&dlg, 0), QStringLiteral("cancel.bmp"));
        QTest::qWait(1500); // longer than the pause before a query
        QCOMPARE(imageAt(&dlg, 1), QStringLiteral("wait.png"));
        QCOMPARE(fx.emulator().callCount(QStringLiteral("yxscaleUpload_PrnInfo")), 0);

        if (button == QLatin1String("btnCancel")) {
            // Testing again starts from the first row and reaches both.
            dlg.findChild<QPushButton *>(QStringLiteral("btnTestConnect"))->click();
            QCOMPARE(imageAt(&dlg, 0), QStringLiteral("wait.png"));
            QTRY_VERIFY_WITH_TIMEOUT(isSettled(imageAt(&dlg, 1)), kAnswerWaitMs);
            QCOMPARE(imageAt(&dlg, 1), QStringLiteral("connet.bmp"));
            QCOMPARE(rowTexts(&dlg, 0),
                     (QStringList{"connet.bmp", "127.0.0.1", "Meat", "YX-A01", "V3.21", "1.500", "42"}));
            QCOMPARE(fx.emulator().callCount(QStringLiteral("yxscaleUpload_PrnInfo")), 2);
        }
    }
    fx.emulator().setCallHook(nullptr);
}

void E2eFuncsetStatus::slowGoodbyeStillAsksTheNextScale() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setPrinterInfo(kScaleA);
    // The first scale answers at once but lets go of the line only later.
    fx.emulator().delayCall(QStringLiteral("yxscaleDisConnect"), 1500, 1);
    auto model = twoScales(fx.scaleAddress());

    CheckScaleStatusDialog dlg(model.get());
    dlg.show();
    QTRY_COMPARE_WITH_TIMEOUT(imageAt(&dlg, 0), QStringLiteral("connet.bmp"), kAnswerWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(imageAt(&dlg, 1), QStringLiteral("connet.bmp"), 15000);
    QCOMPARE(rowTexts(&dlg, 1), (QStringList{"connet.bmp", "127.0.0.1", "Fish", "YX-A01", "V3.21", "1.500", "42"}));
    QCOMPARE(fx.emulator().callCount(QStringLiteral("yxscaleUpload_PrnInfo")), 2);
    QTRY_VERIFY(!dlg.process()->isRunning());
}

void E2eFuncsetStatus::cancelInThePauseLetsThatQueryRun() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setPrinterInfo(kScaleA);
    auto model = twoScales(fx.scaleAddress());

    CheckScaleStatusDialog dlg(model.get());
    dlg.show();
    // Still in the pause before the first query.
    QVERIFY(!dlg.process()->isRunning());
    dlg.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();

    QTRY_VERIFY_WITH_TIMEOUT(isSettled(imageAt(&dlg, 0)), kAnswerWaitMs);
    QCOMPARE(rowTexts(&dlg, 0),
             (QStringList{"connet.bmp", "127.0.0.1", "Meat", "YX-A01", "V3.21", "1.500", "42"}));
    QTest::qWait(1500); // longer than the pause before a query
    QCOMPARE(imageAt(&dlg, 1), QStringLiteral("wait.png"));
    QCOMPARE(fx.emulator().callCount(QStringLiteral("yxscaleUpload_PrnInfo")), 1);
}

void E2eFuncsetStatus::serialLine() {
    CommFixture fx;
    CommFixture::Options options;
    options.serial = true;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    fx.emulator().setPrinterInfo(kScaleB);
    auto model = twoScales(fx.serialPortName() + QStringLiteral("/9600"));
    model->item(1, 0)->setCheckState(Qt::Unchecked);

    CheckScaleStatusDialog dlg(model.get());
    QCOMPARE(dlg.table()->rowCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(isSettled(imageAt(&dlg, 0)), kAnswerWaitMs);
    QCOMPARE(imageAt(&dlg, 0), QStringLiteral("connet.bmp"));
    QCOMPARE(rowTexts(&dlg, 0).mid(3), (QStringList{"YX-B07", "V3.30", "123.456", "9876"}));
    const QJsonObject st = fx.state();
    QCOMPARE(st.value(QStringLiteral("transport")).toString(), QStringLiteral("serial"));
    QCOMPARE(st.value(QStringLiteral("serialBaud")).toInt(), 9600);
}

GLOBALAPP_TEST_MAIN(E2eFuncsetStatus)

#include "e2e_funcset_status.moc"
