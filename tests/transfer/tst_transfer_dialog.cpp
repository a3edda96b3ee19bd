// The "Transfer Status" window without scales: its table, the log that the
// step reports and progress counts write, the daily log and the cut of a
// long log, the version column, an empty batch, and the outcomes of the FTP
// pre-step against a loopback FTP server, and what the FTP settings file
// (or its absence) makes of the pre-step; every code a download can end
// with leaves its line.
#include "fixture_transfer.h"
#include "app/ftpparamcfg.h"
#include "ftpserver.h"
#include "app/helpers.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QHeaderView>
#include <QMetaEnum>
#include <QTableWidget>
#include <QTcpServer>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Looks the table up by its object name, because the tests have no other access to it. The result
// is null if the dialog has no table of that name. construction() checks this before it uses the
// pointer, and versionColumn() relies on it.
QTableWidget *table(YxtestconnectionDialog &d) {
    return d.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

} // namespace

// Each test builds its own TransferFixture first and the dialog after it, so the dialog is
// destroyed before the fixture whose model and job data it was given. Most tests call the dialog's
// slots directly with made-up reports; the FTP tests start a transfer and let the event loop run.
// A slot whose name ends in _data fills the rows for the test of the same name without that
// ending.
class TstTransferDialog : public QObject {
    Q_OBJECT
private slots:
    // QSignalSpy stores the arguments of downloadFinished as QVariants, and for that the error
    // enum must be known to the meta-type system. It runs once, before the first test.
    void initTestCase() { qRegisterMetaType<QNetworkReply::NetworkError>(); }
    void construction();
    void progressLineAndStepTexts();
    void connectionTestTexts();
    void fontResults();
    void dailyLogAndCut();
    void noDailyLogWhenSwitchedOff();
    void versionColumn();
    void emptyBatchEnds();
    void ftpOutcomes_data();
    void ftpOutcomes();
    void ftpNotForOtherJobs();
    void ftpFromSettingsFile_data();
    void ftpFromSettingsFile();
    void ftpDownloadStillRunning();
    void everyFtpFailureIsLogged_data();
    void everyFtpFailureIsLogged();
};

// Checks the fixed look of the window and the moment at which its cells come into being.
void TstTransferDialog::construction() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(CommFixture::Options{true, false}), qPrintable(fx.lastError()));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QCOMPARE(d.objectName(), QStringLiteral("YxtestconnectionDialog"));
    QCOMPARE(d.size(), QSize(1068, 700));
    QCOMPARE(d.windowTitle(), QStringLiteral("Transfer Status"));
    QTableWidget *t = table(d);
    QVERIFY(t);
    // The table has its 500 rows from the start, but its cells are null until the window is shown.
    // Reading a cell's text before show() would dereference a null pointer.
    QCOMPARE(t->rowCount(), 500);
    QCOMPARE(t->columnCount(), 6);
    QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Scale NO./Scale IP"));
    QVERIFY(t->isColumnHidden(5));
    // The rows are listed when the window is first shown (or a transfer
    // starts), not while the main window starts.
    QVERIFY(!t->item(0, 0));
    d.show();
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("Deli"));
    QCOMPARE(t->item(0, 4)->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!(t->item(0, 2)->flags() & Qt::ItemIsEditable));
    QCOMPARE(d.rowIconPath(0), QStringLiteral("wait.png"));
    QCOMPARE(d.findChild<QToolButton *>("toolButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.findChild<QTextBrowser *>("textBrowser")->maximumWidth(), 300);
    QVERIFY(!d.isBusy());
}

// Reports arrive as a result and a step number: 1 starts a step, 0 ends it, and a negative result
// is a failure. Step 3 is logged as "update plu" and step 9 as "download hotkey".
void TstTransferDialog::progressLineAndStepTexts() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.onupdateStatusResult(1, 3);
    d.onUpdateTotalPackage(3);
    d.onUpdateCurPackage(1);
    // Each count replaces the one before it on the same line: (1/3), (2/3) and (3/3) leave just
    // "(3/3)" in the log.
    d.onUpdateCurPackage(2);
    d.onUpdateCurPackage(3);
    QCOMPARE(d.logText(), QStringLiteral("update plu\n(3/3)\n"));
    d.onupdateStatusResult(0, 3);
    QCOMPARE(d.logText(), QStringLiteral("update plu\n(3/3)\nupdate plu end\n"));
    QCOMPARE(d.logText().count("(3/3)"), 1);
    // A start report drops a progress line shown at that moment.
    d.onUpdateTotalPackage(9); // snapshot already taken: only the line changes
    // "(3/9)" would be the count 3 left over from the step before, set against the new total 9. It
    // must be gone once step 9 reports its start.
    d.onupdateStatusResult(1, 9);
    QVERIFY(!d.logText().contains("(3/9)"));
    QVERIFY(d.logText().endsWith("download hotkey\n"));
}

void TstTransferDialog::connectionTestTexts() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.onupdateStatusResult(1, 16);
    // This report leaves no line. The success of step 16 that follows writes "OK!",
    // "Disconnect..." and "Last Connect:" by itself, as dailyLogAndCut() also shows, so a text for
    // step 5 would shift the lines compared below.
    d.onupdateStatusResult(0, 5);
    d.onupdateStatusResult(0, 16);
    const QStringList lines = d.logText().split('\n');
    QCOMPARE(lines.mid(0, 3), (QStringList{"connect...", "OK!", "Disconnect..."}));
    QVERIFY(lines.at(3).startsWith("Last Connect:" + QDate::currentDate().toString("yyyy-MM-dd")));
    // A failure other than the lost connection names its step and appends the result, here
    // "fail:-2" for step 41.
    d.onupdateStatusResult(-2, 41);
    QVERIFY(d.logText().endsWith("Download Pinyin input method fail:-2\n"));
}

// The first two arguments are the index of the font and the last index, both counted from zero, so
// 0 and 2 show as (1/3). The title line is written once, the count is replaced in place, and the
// "end" line comes when the index reaches the last one, 2 of 2.
void TstTransferDialog::fontResults() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.onUpdateFontResult(0, 2, "8x16.fnt");
    QCOMPARE(d.logText(), QStringLiteral("download 8x16.fnt\n(1/3)\n"));
    d.onUpdateFontResult(1, 2, "8x16.fnt");
    QCOMPARE(d.logText(), QStringLiteral("download 8x16.fnt\n(2/3)\n"));
    d.onUpdateFontResult(2, 2, "8x16.fnt");
    QCOMPARE(d.logText(), QStringLiteral("download 8x16.fnt\n(3/3)\ndownload 8x16.fnt end\n"));
}

void TstTransferDialog::dailyLogAndCut() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    // The switch has to be on disk before the second VerContrlConfig is built from vctdata.dat and
    // takes the place of the global one. The dialog is created after that, so it works with the
    // new object.
    g_VerContrlConfig->setValue("Function", "IsGenUpdatelog", true);
    g_VerContrlConfig->sync();
    VerContrlConfig ver(fx.filePath("vctdata.dat"));
    g_VerContrlConfig = &ver;
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setAutoUpdate(true);
    for (int i = 0; i < 468; ++i)
        d.appendLog(QStringLiteral("line %1").arg(i));
    // This text brings its own line end, while the numbered lines before it do not. Both kinds
    // must give exactly one line in the log, with no blank line between them.
    d.appendLog(QStringLiteral("Start At:now \n")); // a header's last line
    // Result -1 is logged as "connect Fail..." even though step 3 has a text of its own.
    d.onupdateStatusResult(-1, 3);                  // a failure ends the scale: flush
    // 468 numbered lines, the header line and the failure line make 470. The window is cut to 30
    // of them, while the file must hold all 470, so lines have to reach the file even if the
    // window has dropped them.
    QCOMPARE(d.logLineCount(), 30);
    QVERIFY(d.logText().endsWith("connect Fail...\n"));
    QFile log(dailyLogFilePath());
    // Opened without QIODevice::Text, so that the "\r\n" line ends stay visible to the checks
    // below on every platform.
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    QVERIFY2(text.startsWith("line 0\r\n"), qPrintable(text.left(40)));
    QVERIFY2(text.count("\r\n") == 470, qPrintable(text.right(60)));
    QVERIFY(text.startsWith("line 0\r\n"));
    QVERIFY(text.contains("line 467\r\nStart At:now \r\nconnect Fail...\r\n"));

    // The next scale's lines follow once, and only them.
    d.appendLog("next scale");
    // A successful end of step 16 flushes the log just as a failure does.
    d.onupdateStatusResult(0, 16);
    log.seek(0);
    const QString after = QString::fromLocal8Bit(log.readAll());
    QCOMPARE(after.count("line 467"), 1);
    QCOMPARE(after.count("next scale"), 1);
    QVERIFY(after.contains("OK!\r\nDisconnect...\r\nLast Connect:"));
}

// The same kind of failure that makes dailyLogAndCut() flush must leave nothing on disk here, not
// even the Log folder.
void TstTransferDialog::noDailyLogWhenSwitchedOff() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.appendLog("x");
    d.onupdateStatusResult(-1, 16);
    QVERIFY(!QFile::exists(dailyLogFilePath()));
    QVERIFY(!QDir(fx.filePath("Log")).exists());
}

// The fourth fixture option makes column 5 visible; construction() shows it hidden without that
// option.
void TstTransferDialog::versionColumn() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false, 0, true}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QTableWidget *t = table(d);
    QVERIFY(!t->isColumnHidden(5));
    // The cells are created by show(), and the version can be read back only from a cell that
    // exists.
    d.show();
    // The second argument is a result code. With 1 the version in the text is ignored, and with 0
    // it is taken from the "Version" key.
    d.OnlineStatus(2, 1, R"({"Version":"V9"})");
    QCOMPARE(t->item(2, 5)->text(), QString());
    d.OnlineStatus(2, 0, R"({"Version":"V1.2"})");
    QCOMPARE(t->item(2, 5)->text(), QStringLiteral("V1.2"));
    // An answer that cannot be parsed empties the cell, so the "V1.2" set just before does not
    // stay as if it were current.
    d.OnlineStatus(2, 0, "not json");
    QCOMPARE(t->item(2, 5)->text(), QString());
}

// Neither row qualifies, one being unticked and the other having no address. The run must still
// start and end in the normal way, without a log line and without touching the row's icon.
void TstTransferDialog::emptyBatchEnds() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    RowSpec unticked{"A", "127.0.0.1"};
    unticked.ticked = false;
    fx.setRow(0, unticked);
    fx.setRow(1, RowSpec{"B", ""}); // ticked without address
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(16);
    d.setAutoUpdate(false);
    d.startTransfer();
    QVERIFY(d.isVisible());
    QVERIFY(d.isBusy());
    // Even a batch with nothing to do is busy when startTransfer() returns and ends only once the
    // event loop runs, hence the wait.
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 10000));
    QCOMPARE(d.logText(), QString());
    QCOMPARE(d.rowIconPath(1), QStringLiteral("wait.png"));
    d.close();
}

void TstTransferDialog::ftpOutcomes_data() {
    QTest::addColumn<QString>("serverFile"); // archive on the server ("" none)
    QTest::addColumn<QString>("password");   // the client's
    QTest::addColumn<int>("portKind");       // 0 server, 1 closed port, 2 server that drops mid-file
    QTest::addColumn<QString>("line");
    // Whether the dialog is still busy after the pre-step. It is false in all four rows, because
    // each of these errors ends the run before the batch.
    QTest::addColumn<bool>("batch");
    QTest::newRow("203 file not found") << ""
                                        << "secret" << 0 << "File not found!" << false;
    QTest::newRow("204 authentication") << "upd/upd.zip"
                                        << "Wr0ng-Pass" << 0 << "Authentication error!" << false;
    QTest::newRow("1 refused") << ""
                               << "secret" << 1
                               << QString::fromUtf8(
                                      "Unable to connect because the target computer actively refused！")
                               << false;
    // The server drops the connection part way through the archive.
    QTest::newRow("connection dropped mid-file") << "upd/upd.zip"
                                                 << "secret" << 2 << "Download file from server failed (error 201)!"
                                                 << false;
}

// Runs the whole pre-step through startTransfer() and compares the first and the last log line.
// The spy has to exist before the start, or an early signal would be missed.
void TstTransferDialog::ftpOutcomes() {
    QFETCH(QString, serverFile);
    QFETCH(QString, password);
    QFETCH(int, portKind);
    QFETCH(QString, line);
    QFETCH(bool, batch);
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    const QString root = fx.filePath("server");
    if (!serverFile.isEmpty())
        QVERIFY(fx.writeFile("server/" + serverFile, portKind == 2 ? QByteArray(40000, 'P') : QByteArray("PK")));
    LoopbackFtpServer server(root, "shop", "secret");
    // Speed 0 means no throttling. The cut after 20000 bytes falls in the middle of the 40000 byte
    // file written above, so the download has begun but cannot complete.
    if (portKind == 2)
        server.setLine(0, LoopbackFtpServer::Cut::Drop, 20000);
    QVERIFY(server.start());
    int port = server.port();
    // Listening on port 0 lets the system choose a free port. Once the listener is closed nobody
    // answers there, so the connection is refused. The FTP server keeps running on its own port,
    // unused in this case.
    if (portKind == 1) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress("127.0.0.1"), 0));
        port = closed.serverPort();
        closed.close();
    }
    // The folder "upd" leads to the archive upd/upd.zip, which is why the rows place their file at
    // that path.
    fx.setFtp(true, "127.0.0.1", port, "shop", password, "upd");
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "a.PLU"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QSignalSpy finished(&d.ftp(), &FtpManager::downloadFinished);
    // Job 5 takes the FTP pre-step, unlike the jobs listed in ftpNotForOtherJobs().
    d.setCommContent(5);
    d.setAutoUpdate(false);
    d.startTransfer();
    QVERIFY(d.isBusy());
    QVERIFY(d.isVisible()); // a menu run shows the window while it fetches
    QVERIFY(finished.wait(20000));
    // The dialog has handled the signal by the time wait() returns, so the busy state and the log
    // can be checked without a further wait.
    QCOMPARE(d.isBusy(), batch);
    const QStringList paragraphs = d.logText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(paragraphs.first(), QStringLiteral("Download file from server..."));
    QCOMPARE(paragraphs.last(), line);
    // Neither the password nor the URL's user info reaches the log.
    QVERIFY(!d.logText().contains(password));
    QVERIFY(!d.logText().contains("shop"));
    d.close();
}

void TstTransferDialog::ftpNotForOtherJobs() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    // FTP is switched on here, so it is the job number alone that keeps the fetch from starting.
    // No server needs to listen on the port.
    fx.setFtp(true, "127.0.0.1", 1, "shop", "secret", "upd");
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    for (int job : {9, 14, 15, 16, 45, 4}) {
        d.setCommContent(job);
        d.startTransfer();
        QVERIFY(!d.ftp().isBusy());
        // Each run must have ended before the next job is set and started on the same dialog.
        QVERIFY(waitUntil([&] { return !d.isBusy(); }, 5000));
    }
    QVERIFY(!d.logText().contains("Download file from server"));

    // Errors 3 and 5 as the client reports them: 3 ends, 5 runs the batch.
    d.downloadFinished(QNetworkReply::HostNotFoundError, fx.filePath("ftpDownload/upd.zip"));
    QVERIFY(d.logText().endsWith("host not found!"));
    QVERIFY(!d.isBusy());
    // The loop has left job 4 set. The batch that error 5 starts below runs with the job chosen
    // here.
    d.setCommContent(16);
    d.downloadFinished(QNetworkReply::OperationCanceledError, fx.filePath("ftpDownload/upd.zip"));
    QVERIFY(d.logText().endsWith("Connection Ftp Server failed"));
    QVERIFY(d.isBusy()); // the batch runs with the files as they are
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 5000));
}

void TstTransferDialog::ftpFromSettingsFile_data() {
    QTest::addColumn<QByteArray>("ftpParamCfg"); // empty: no ftpParamCfg.CFG
    QTest::addColumn<bool>("fetched");           // the archive is fetched from port 2810
    QTest::newRow("no ftpParamCfg.CFG: no fetch") << QByteArray() << false;
    // The settings name neither a port nor a password. The port has to come from the default, and
    // the password does not matter because the listener never speaks FTP.
    QTest::newRow("switched on without a port: port 2810")
        << QByteArray("[FtpSet]\nChkEnableFtp=1\nFtpServer=127.0.0.1\nFtpUserName=shop\nFtpFilePath=upd\n")
        << true;
}

// "Download plu" with the FTP settings a program reads: none, no fetch
// before the batch; a server switched on without a port, the fetch goes to
// port 2810 of the server.
void TstTransferDialog::ftpFromSettingsFile() {
    QFETCH(QByteArray, ftpParamCfg);
    QFETCH(bool, fetched);
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    QTcpServer server;
    // Declared outside the if so that the settings object lives until the end of the test and is
    // destroyed after the dialog. It stays null in the row without a settings file.
    std::unique_ptr<FtpParamCfg> read;
    if (!ftpParamCfg.isEmpty()) {
        // The port cannot be a free one chosen by the system, because the default 2810 is what is
        // being tested. If another program holds it, the row is skipped instead of failing.
        if (!server.listen(QHostAddress("127.0.0.1"), 2810))
            QSKIP("port 2810 of 127.0.0.1 is in use");
        QVERIFY(fx.writeFile("ftpParamCfg.CFG", ftpParamCfg));
        read = std::make_unique<FtpParamCfg>(fx.filePath("ftpParamCfg.CFG"));
    }
    QSignalSpy connected(&server, &QTcpServer::newConnection);
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(CommDownloadPlu);
    d.setAutoUpdate(true);
    d.startTransfer();
    // The opening line and the busy client are there as soon as startTransfer() returns, before
    // the event loop has run.
    QCOMPARE(d.logText().contains("Download file from server..."), fetched);
    QCOMPARE(d.ftp().isBusy(), fetched);
    if (fetched) {
        // The settings text contains no port, so a connection arriving at this listener proves
        // that 2810 was used.
        QVERIFY(connected.wait(10000));
        d.ftp().cancel(); // the listener is no FTP server
    }
    // Both rows end up in the batch: without a fetch it starts directly, and after cancel() the
    // client reports OperationCanceledError, which runs it too.
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 10000));
}

// The silent listener never answers, so the first download is still pending when the second start
// comes. That start only logs the request to try again later. Cancelling then ends the first
// download with code 5, and the batch follows.
void TstTransferDialog::ftpDownloadStillRunning() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    SilentListener silent;
    QVERIFY(silent.start());
    fx.setFtp(true, "127.0.0.1", silent.port(), "shop", "secret", "upd");
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(5);
    d.setAutoUpdate(true); // scheduled: the window stays hidden
    d.startTransfer();
    QVERIFY(d.ftp().isBusy());
    QVERIFY(!d.isVisible());
    d.startTransfer();
    QVERIFY(d.logText().contains("Downloading file from server\n, please try again later...\n"));
    QSignalSpy finished(&d.ftp(), &FtpManager::downloadFinished);
    d.ftp().cancel();
    QVERIFY(finished.wait(5000));
    QVERIFY(d.logText().endsWith("Connection Ftp Server failed"));
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 5000));
}

// Every code the network layer may end a download with, named or not:
// success unpacks, the time-out (5) runs the batch with the files as they
// are, and each of the others leaves a line and no batch.
void TstTransferDialog::everyFtpFailureIsLogged_data() {
    QTest::addColumn<int>("code");
    const QMetaEnum codes = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    // The codes are read from Qt's own enum, so codes that a newer Qt adds are tested without a
    // change here. NoError is left out because it leads to unpacking, not to a failure line.
    for (int i = 0; i < codes.keyCount(); ++i) {
        if (codes.value(i) != QNetworkReply::NoError)
            QTest::addRow("%d %s", codes.value(i), codes.key(i)) << codes.value(i);
    }
    // A number outside the enum shows that the general text does not depend on a known name.
    QTest::newRow("a code without a name") << 999;
}

void TstTransferDialog::everyFtpFailureIsLogged() {
    QFETCH(int, code);
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{true, false}));
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(16);
    // Stands in for the line that startTransfer() writes before a fetch. The log's length after it
    // marks where the text added by the result begins.
    d.appendLog(QStringLiteral("Download file from server...\n"));
    const QString before = d.logText();
    d.downloadFinished(QNetworkReply::NetworkError(code), fx.filePath("ftpDownload/upd.zip"));
    const QString added = d.logText().mid(before.size()).trimmed();
    QVERIFY2(!added.isEmpty(), qPrintable(d.logText()));
    // The codes without a text of their own are named by their number.
    const QList<int> ownText{QNetworkReply::ConnectionRefusedError, QNetworkReply::HostNotFoundError,
                             QNetworkReply::OperationCanceledError, QNetworkReply::ContentNotFoundError,
                             QNetworkReply::AuthenticationRequiredError};
    if (!ownText.contains(code))
        QCOMPARE(added, QStringLiteral("Download file from server failed (error %1)!").arg(code));
    // Only this code starts a batch, which needs time to end. For the other codes the check below
    // comes without a wait, so a batch started by mistake would be noticed.
    if (code == QNetworkReply::OperationCanceledError)
        QVERIFY(waitUntil([&] { return !d.isBusy(); }, 5000));
    QVERIFY(!d.isBusy());
}

// Creates the application object that the widgets need, then runs the tests. The .moc file has to
// be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TstTransferDialog)
#include "tst_transfer_dialog.moc"
