// The progress of a transfer reaches the main window's signals (and so the
// transfer window) at a bounded rate: a burst of per-record reports from a
// communication thread, made while the GUI thread is busy, arrives as one
// update with the latest count, not as one queued event per report.
#include "fixture_mainwindow.h"

#include "jobs/jobdata.h"
#include "manager/ui/mainwindow.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

class TstManagerProgress : public QObject {
    Q_OBJECT
private slots:
    void burstOfReportsArrivesAsOneUpdate();
    void lastReportRightAfterADeliveryArrives();
};

void TstManagerProgress::burstOfReportsArrivesAsOneUpdate() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QVERIFY(w);
    QList<qlonglong> current, total;
    connect(w, &MainWindow::updateCurPackage, w, [&current](qlonglong n) { current << n; });
    connect(w, &MainWindow::updateTotalPackage, w, [&total](qlonglong n) { total << n; });
    JobData *jobs = w->jobData();
    constexpr int Records = 100000;
    // The reports of an upload, as the record callback makes them; the GUI
    // thread runs no event meanwhile.
    std::thread upload([jobs] {
        for (int i = 1; i <= Records; ++i) {
            jobs->emitUpdateCurPackage(i);
            jobs->emitUpdateTotalPackage(Records);
        }
    });
    upload.join();
    QTRY_VERIFY_WITH_TIMEOUT(!current.isEmpty() && current.last() == Records, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(current.size(), 1);
    QCOMPARE(total, QList<qlonglong>{Records});

    // Reports made on the GUI thread itself are shown at once.
    jobs->emitUpdateTotalPackage(7);
    jobs->emitUpdateCurPackage(3);
    QCOMPARE(total.last(), 7);
    QCOMPARE(current.last(), 3);
}

void TstManagerProgress::lastReportRightAfterADeliveryArrives() {
    // While the window runs its events: each burst is shown, and the last
    // report of the upload comes at once after a delivery, well within the
    // relay's interval. It must still reach the window: the count ends at
    // the total.
    MainWindowFixture f;
    MainWindow *w = f.build();
    QVERIFY(w);
    std::atomic<qlonglong> shown{0};
    QList<qlonglong> current;
    connect(w, &MainWindow::updateCurPackage, w, [&](qlonglong n) {
        current << n;
        shown = n;
    });
    JobData *jobs = w->jobData();
    constexpr int Records = 5001;
    std::atomic<bool> done{false};
    std::thread upload([jobs, &shown, &done] {
        for (int burst = 1; burst <= 5; ++burst) {
            for (int i = burst * 1000 - 999; i <= burst * 1000; ++i) {
                jobs->emitUpdateCurPackage(i);
                jobs->emitUpdateTotalPackage(Records);
            }
            for (int waited = 0; shown.load() != burst * 1000 && waited < 5000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        jobs->emitUpdateCurPackage(Records);
        jobs->emitUpdateTotalPackage(Records);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 30000);
    upload.join();
    QTRY_COMPARE_WITH_TIMEOUT(shown.load(), qlonglong(Records), 2000);
    QVERIFY(current.contains(5000)); // each burst was shown before the next began
}

QTEST_MAIN(TstManagerProgress)
#include "tst_manager_progress.moc"
