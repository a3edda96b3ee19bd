// The batch runner without any window: one job over the ticked rows of a
// table of scales against the emulated scale. Each row's thread is handed
// that row's scale, name and files as its own input; a row whose file is
// missing is refused and the run goes on; the main window's job data is
// only read.
#include "transfer/runner/batchrunner.h"
#include "comm/commcodes.h"
#include "fixture_transfer.h"
#include "fixture_transfer_wait.h"
#include "jobs/jobdata.h"

#include <QJsonObject>
#include <QtTest>

class E2eTransferRunner : public QObject {
    Q_OBJECT
private slots:
    void servesEachRowWithItsOwnInput();
};

void E2eTransferRunner::servesEachRowWithItsOwnInput() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writePluFile("b.PLU", 2));
    JobData *main = fx.comm().jobData();
    main->setCurrentScaleName(QStringLiteral("Front"));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU"});
    fx.setRow(1, RowSpec{"Gone", "127.0.0.1", "missing.PLU"});
    RowSpec off{"Off", "127.0.0.1", "a.PLU"};
    off.ticked = false;
    fx.setRow(2, off);
    fx.setRow(3, RowSpec{"Bakery", "127.0.0.1", "b.PLU"});

    BatchRunner runner(fx.model(), main);
    runner.setJobCode(CommDownloadPlu);
    QStringList seen; // per row: its name, the thread's scale and PLU count when it started
    connect(&runner, &BatchRunner::updateStatusResult, this, [&](int result, int step) {
        if (result == ResultStarted && step == StepConnect) {
            YxCommucationProcess &p = runner.process();
            seen << QStringLiteral("%1:%2|%3|%4")
                        .arg(runner.servedRow())
                        .arg(p.scaleName(), p.scaleAddressText())
                        .arg(p.handedData() ? p.handedData()->pluCount() : -1);
        }
    });
    QList<int> refused;
    connect(&runner, &BatchRunner::rowRefused, this,
            [&](int row, PrepareResult result, const PrepareReport &) {
                QCOMPARE(result, PrepareResult::OpenFileError);
                refused << row;
            });
    int ends = 0;
    connect(&runner, &BatchRunner::finished, this, [&] { ++ends; });

    runner.prepare();
    runner.resume();
    QVERIFY(runner.isBusy());
    QVERIFY(waitUntil([&] { return !runner.isBusy(); }, 60000));

    QCOMPARE(seen, (QStringList{"0:Deli|127.0.0.1|3", "3:Bakery|127.0.0.1|2"}));
    QCOMPARE(refused, QList<int>{1});
    QCOMPARE(ends, 1);
    QVERIFY(runner.rowEndedOk());
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 2);
    // The rows' files went into the runner's data, not the main window's.
    QCOMPARE(runner.rowData().pluCount(), 2);
    QCOMPARE(main->pluCount(), 0);
    QCOMPARE(main->currentScaleName(), QStringLiteral("Front"));
    QVERIFY(main->currentScaleAddress().isEmpty());
}

QTEST_GUILESS_MAIN(E2eTransferRunner)
#include "e2e_transfer_runner.moc"
