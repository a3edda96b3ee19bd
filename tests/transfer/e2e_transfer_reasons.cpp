// A row that fails says why: against an emulated scale that does not
// listen, holds its answer past the time-out, refuses or fails a call, drops
// the line, or while the user presses Cancel, the transfer log keeps its
// usual lines and adds one that says what happened, before the row's
// verdict; a PLU download that cleared the scale before it failed says what
// the scale holds now. The same lines reach the daily log.
#include "fixture_transfer.h"
#include "app/helpers.h"
#include "comm/commcodes.h"
#include "sales/salesdatabase.h"
#include "app/vercontrlconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// Runs the real transfer dialog against an emulated scale and reads the outcome from the dialog's
// log, the row's icon and, in the table-driven test, the daily log file. Each data row names a
// fault, a job and the texts expected; the test arms the fault before the transfer starts, then
// checks both the wording and the order of the lines. The second test makes the data base the
// obstacle instead, by holding its write lock from a second connection. The version settings
// pointer and the default data base connection are process-wide, so each run sets up what it needs
// of them and closes the connection at its end.
class E2eTransferReasons : public QObject {
    Q_OBJECT
private slots:
    void failedRowSaysWhy_data();
    void failedRowSaysWhy();
    void heldDatabaseSaysOnlyThat();
};

void E2eTransferReasons::failedRowSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("reason"); // %1: the emulator's port
    QTest::addColumn<QString>("plus");   // the line on the PLUs the scale holds ("" none)
    QTest::addColumn<QStringList>("steps"); // the usual lines that stay
    // Expected where the very first PLU batch fails: the clearing has already happened and no
    // record has arrived since.
    const QString none = QStringLiteral("the scale's PLUs were cleared before the download failed: the scale now "
                                        "holds no PLUs");
    const QStringList download{"connect...", "update plu", "connect Fail...", "Disconnect...", "Last Connect:"};
    QTest::newRow("nothing listens") << "dead" << 16 << "no answer from 127.0.0.63 port %1 within 2 s" << ""
                                     << QStringList{"connect...", "Disconnect...", "Last Connect:"};
    // The answer is held for 2500 ms against the 1000 ms reply time-out set in the test, hence
    // "within 1 s".
    QTest::newRow("no answer in time") << "delay" << 5 << "the scale did not answer within 1 s" << none << download;
    QTest::newRow("scale refuses") << "refuse" << 5 << "the scale refused: -6" << none << download;
    // The fault hits the second call. The file has 6 records and the first batch carries 4, so
    // those 4 are on the scale when the remaining 2 fail.
    QTest::newRow("scale fails the second batch")
        << "fail" << 5 << "the scale refused: -1"
        << "the scale's PLUs were cleared before the download failed: the scale now holds only the first 4 PLU(s) "
           "of the file"
        << download;
    // The sales upload clears no PLUs, so the empty text makes the test insist that no line about
    // cleared PLUs appears.
    QTest::newRow("line drops") << "drop" << 15 << "the connection to the scale broke off" << ""
                                << QStringList{"connect...", "upload Transaction information", "Disconnect..."};
    QTest::newRow("Cancel") << "cancel" << 5 << "cancelled by the user" << none
                            << QStringList{"connect...", "update plu", "Stopped: the job did not finish"};
}

void E2eTransferReasons::failedRowSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(int, job);
    QFETCH(QString, reason);
    QFETCH(QString, plus);
    QFETCH(QStringList, steps);
    TransferFixture fx;
    CommFixture::Options options;
    options.replyTimeoutMs = 1000;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    // The daily log is written.
    g_VerContrlConfig->setValue("Function", "IsGenUpdatelog", true);
    g_VerContrlConfig->sync();
    VerContrlConfig ver(fx.filePath("vctdata.dat"));
    g_VerContrlConfig = &ver;
    ScaleEmulator &scale = fx.comm().emulator();
    // The port is known only once the emulator runs. Only the "dead" row has a %1; arg() leaves
    // the other texts unchanged.
    reason = reason.arg(scale.port());
    QVERIFY(fx.writePluFile("a.PLU", 6));
    const bool sales = job == 15;
    if (sales) {
        // The sales job stores its records through the default connection, so that one is opened
        // before the transfer starts.
        QVERIFY(initSalesDatabase().isOpen());
        QJsonArray records;
        for (int i = 0; i < 3; ++i)
            records.append(QJsonObject{{"LFCode", 7 + i}, {"SaleTime", "20240131235959"}});
        scale.setSales(records);
    }
    if (kind == QLatin1String("delay"))
        scale.delayCall(QStringLiteral("yxscaleDownLoadPLU"), 2500, 1);
    else if (kind == QLatin1String("refuse"))
        scale.injectFault(QStringLiteral("yxscaleDownLoadPLU"), 1, ScaleEmulator::FaultKind::Refuse);
    else if (kind == QLatin1String("fail"))
        scale.injectFault(QStringLiteral("yxscaleDownLoadPLU"), 2, ScaleEmulator::FaultKind::Fail);
    else if (kind == QLatin1String("drop"))
        scale.dropAtFrame(2);
    else if (kind == QLatin1String("cancel"))
        scale.delayCall(QStringLiteral("yxscaleDownLoadPLU"), 4000, 1);
    fx.setRow(0, RowSpec{"Deli", kind == QLatin1String("dead") ? "127.0.0.63" : "127.0.0.1", "a.PLU"});

    {
        YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
        d.setCommContent(job);
        d.setAutoUpdate(true);
        d.setClearLogOnClose(false);
        d.startTransfer();
        // The click has to land while the first answer is held: 300 ms after the "update plu" line
        // is well inside the 1000 ms time-out, and the 4000 ms delay outlasts both. A wait beyond
        // the time-out would give the time-out's reason instead. This branch does not wait for the
        // dialog to go idle, so the icon and the log lines must be in place when the click
        // returns.
        if (kind == QLatin1String("cancel")) {
            QVERIFY(waitUntil([&] { return d.logText().contains("update plu\n"); }, 20000));
            QTest::qWait(300); // the first batch is on its way
            QTest::mouseClick(d.findChild<QToolButton *>(QStringLiteral("toolButton")), Qt::LeftButton);
        } else {
            QVERIFY(waitUntil([&] { return !d.isBusy(); }, 60000));
        }
        const QString log = d.logText();
        QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
        QVERIFY2(log.contains(reason + QLatin1Char('\n')), qPrintable(log));
        // A reason reported both by the failing call and by the code that ends the row would count
        // 2 and fail here.
        QCOMPARE(log.count(reason), 1);
        for (const QString &step : steps)
            QVERIFY2(log.contains(step), qPrintable(step + QStringLiteral(" missing from:\n") + log));
        // Told before the row's verdict.
        const QString verdict = kind == QLatin1String("cancel") ? QStringLiteral("Stopped: the job did not finish")
                                                                : QStringLiteral("Disconnect...");
        // The last occurrence counts, as an earlier one need not be the verdict. A verdict missing
        // altogether gives -1 and fails too, since the reason was found above.
        QVERIFY2(log.indexOf(reason) < log.lastIndexOf(verdict), qPrintable(log));
        if (plus.isEmpty()) {
            QVERIFY2(!log.contains(QStringLiteral("PLUs were cleared")), qPrintable(log));
        } else {
            QVERIFY2(log.contains(plus + QLatin1Char('\n')), qPrintable(log));
            // The cause comes first, then what it left on the scale.
            QVERIFY2(log.indexOf(reason) < log.indexOf(plus), qPrintable(log));
        }
        QFile daily(dailyLogFilePath());
        QVERIFY(daily.open(QIODevice::ReadOnly));
        QVERIFY2(daily.readAll().contains(reason.toUtf8()), qPrintable(daily.fileName()));
    }
    // Closed after the dialog is gone; the false argument fetches the connection without reopening
    // it.
    if (sales)
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

// A sales data base that another program holds: the row fails and its log
// says so, and nothing after it claims a connection that failed or a cancel
// nobody made.
void E2eTransferReasons::heldDatabaseSaysOnlyThat() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    QJsonArray records;
    for (int i = 0; i < 3; ++i)
        records.append(QJsonObject{{"LFCode", 7 + i}, {"SaleTime", "20240131235959"}});
    fx.comm().emulator().setSales(records);
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1"});
    {
        // Needs a name of its own: adding it under the default name would replace the connection
        // the upload uses.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(salesDatabasePath());
        QVERIFY(holder.open());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for
        // the first write and block nobody. The temporary query is gone after this line, so it
        // keeps no statement open on the connection.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
        YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
        d.setCommContent(CommUploadSales);
        d.setAutoUpdate(true);
        d.setClearLogOnClose(false);
        d.startTransfer();
        QVERIFY(waitUntil([&] { return !d.isBusy(); }, 60000));
        // The lock is let go only once the transfer has ended, so the upload meets it for its
        // whole run.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        holder.close();
        const QString log = d.logText();
        QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
        // The 3 is the number of records given to the emulator; a partly stored upload would not
        // match this text.
        QVERIFY2(log.contains(QStringLiteral("the sales data base is held by another program; none of the 3 records "
                                             "was stored, they stay on the scale for the next upload")),
                 qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("cancelled by the user")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("connect Fail")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Disconnect...")), qPrintable(log));
    }
    // Outside the block on purpose: Qt wants no QSqlDatabase object left on a connection when it
    // is removed, and holder has just gone out of scope.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

QTEST_MAIN(E2eTransferReasons)
#include "e2e_transfer_reasons.moc"
