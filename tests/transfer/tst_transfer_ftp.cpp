// The FTP client against a real loopback FTP server and a silent listener:
// downloads into new folders, the server's refusals, the connect time-out,
// cancel, a busy client, a password with a percent sign, a local file
// that cannot be written, and a line that is slow or cut part way through
// the file.
#include "fixture_transfer.h"
#include "transfer/ftpmanager.h"
#include "ftpserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray archiveBytes() {
    QByteArray data;
    for (int i = 0; i < 20000; ++i)
        data += char('A' + i % 26);
    return data;
}

bool writeServerFile(const QString &root, const QString &name, const QByteArray &data) {
    const QString path = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Finished {
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    QString path;
};

Finished waitFinished(QSignalSpy &spy, int timeoutMs = 30000) {
    Finished f;
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return {QNetworkReply::UnknownServerError, QStringLiteral("<no signal>")};
    const QList<QVariant> args = spy.takeFirst();
    f.code = args.at(0).value<QNetworkReply::NetworkError>();
    f.path = args.at(1).toString();
    return f;
}

} // namespace

class TstTransferFtp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void serverAnswers_data();
    void serverAnswers();
    void connectTimeoutAgainstSilentServer();
    void cancelWhileBusyAndIdle();
    void secondDownloadWhileBusyIsDropped();
    void localFileThatCannotBeWrittenIsAFailure();
    void slowOrCutLine_data();
    void slowOrCutLine();
    void slowLineDeliversAPackage();
};

void TstTransferFtp::initTestCase() {
    qRegisterMetaType<QNetworkReply::NetworkError>();
}

void TstTransferFtp::serverAnswers_data() {
    QTest::addColumn<QString>("password"); // the server's
    QTest::addColumn<QString>("given");    // the client's
    QTest::addColumn<QString>("remote");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("written");

    QTest::newRow("ok, relative remote path") << "secret"
                                              << "secret"
                                              << "update/update.zip" << 0 << true;
    QTest::newRow("ok, absolute remote path") << "secret"
                                              << "secret"
                                              << "/update/update.zip" << 0 << true;
    QTest::newRow("percent sign taken literally") << "pa%41ss"
                                                  << "pa%41ss"
                                                  << "update/update.zip" << 0 << true;
    QTest::newRow("missing file 203") << "secret"
                                      << "secret"
                                      << "update/none.zip" << 203 << false;
    QTest::newRow("wrong password 204") << "secret"
                                        << "wrong"
                                        << "update/update.zip" << 204 << false;
}

void TstTransferFtp::serverAnswers() {
    QFETCH(QString, password);
    QFETCH(QString, given);
    QFETCH(QString, remote);
    QFETCH(int, expected);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("server"));
    QVERIFY(writeServerFile(root, QStringLiteral("update/update.zip"), archiveBytes()));
    LoopbackFtpServer server(root, QStringLiteral("shop"), password);
    QVERIFY2(server.start(), "python3-pyftpdlib is needed for the FTP tests");

    FtpManager ftp;
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    QSignalSpy progress(&ftp, &FtpManager::downloadProgress);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), server.port());
    ftp.setUserInfo(QStringLiteral("shop"), given);
    // A folder tree that does not exist yet.
    const QString local = dir.filePath(QStringLiteral("work/ftpDownload/deep/update.zip"));
    ftp.download(remote, local);
    QVERIFY(ftp.isBusy());
    const Finished f = waitFinished(finished);
    QCOMPARE(int(f.code), expected);
    QCOMPARE(f.path, local);
    QVERIFY(!ftp.isBusy());
    QCOMPARE(QFile::exists(local), written);
    if (written) {
        QFile file(local);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), archiveBytes());
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(archiveBytes().size()));
    }
}

void TstTransferFtp::connectTimeoutAgainstSilentServer() {
    SilentListener silent;
    QVERIFY(silent.start());
    QTemporaryDir dir;
    FtpManager ftp;
    QCOMPARE(ftp.connectTimeout(), 5000);
    QCOMPARE(ftp.downloadTimeout(), 60000);
    ftp.setConnectTimeout(300);
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), silent.port());
    ftp.setUserInfo(QStringLiteral("shop"), QStringLiteral("secret"));
    const QString local = dir.filePath(QStringLiteral("x.zip"));
    ftp.download(QStringLiteral("a/a.zip"), local);
    const Finished f = waitFinished(finished, 20000);
    QCOMPARE(f.code, QNetworkReply::OperationCanceledError);
    QCOMPARE(f.path, local);
    QVERIFY(!QFile::exists(local));
}

void TstTransferFtp::cancelWhileBusyAndIdle() {
    SilentListener silent;
    QVERIFY(silent.start());
    QTemporaryDir dir;
    FtpManager ftp;
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.cancel(); // idle: nothing
    QCOMPARE(finished.count(), 0);
    QVERIFY(!ftp.isBusy());

    ftp.setHostPort(QStringLiteral("127.0.0.1"), silent.port());
    ftp.download(QStringLiteral("a/a.zip"), dir.filePath(QStringLiteral("x.zip")));
    ftp.cancel();
    const Finished f = waitFinished(finished, 5000);
    QCOMPARE(f.code, QNetworkReply::OperationCanceledError);
    QVERIFY(!ftp.isBusy());
    // A later download has its time-outs back; cancel it again to end the test.
    ftp.download(QStringLiteral("a/a.zip"), dir.filePath(QStringLiteral("y.zip")));
    QVERIFY(ftp.isBusy());
    QVERIFY(finished.isEmpty());
    QTest::qWait(200); // well under 5000 ms: the 1 ms of the cancel is gone
    QVERIFY(ftp.isBusy());
    ftp.cancel();
    QCOMPARE(waitFinished(finished, 5000).code, QNetworkReply::OperationCanceledError);
}

void TstTransferFtp::secondDownloadWhileBusyIsDropped() {
    SilentListener silent;
    QVERIFY(silent.start());
    QTemporaryDir dir;
    FtpManager ftp;
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), silent.port());
    const QString first = dir.filePath(QStringLiteral("first.zip"));
    ftp.download(QStringLiteral("a/a.zip"), first);
    ftp.download(QStringLiteral("b/b.zip"), dir.filePath(QStringLiteral("second.zip")));
    ftp.cancel();
    const Finished f = waitFinished(finished, 5000);
    QCOMPARE(f.path, first);
    QTest::qWait(100);
    QVERIFY(finished.isEmpty());
}

void TstTransferFtp::localFileThatCannotBeWrittenIsAFailure() {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("server"));
    QVERIFY(writeServerFile(root, QStringLiteral("update/update.zip"), archiveBytes()));
    LoopbackFtpServer server(root);
    QVERIFY(server.start());

    // The target's folder is a file: nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("blocked"));
    QVERIFY(writeServerFile(dir.path(), QStringLiteral("blocked"), "not a folder"));
    FtpManager ftp;
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), server.port());
    ftp.setUserInfo(server.user(), server.password());
    ftp.download(QStringLiteral("update/update.zip"), blocker + QStringLiteral("/update.zip"));
    const Finished f = waitFinished(finished);
    QVERIFY(f.code != QNetworkReply::NoError);
    QCOMPARE(f.code, FtpManager::LocalWriteError);
    QVERIFY(ftp.localWriteFailed());
}

void TstTransferFtp::slowOrCutLine_data() {
    QTest::addColumn<int>("bytesPerSecond"); // 0: as fast as it goes
    QTest::addColumn<int>("cut");            // LoopbackFtpServer::Cut
    QTest::addColumn<int>("cutAfter");       // bytes
    QTest::addColumn<int>("code");           // how the download ends
    using Cut = LoopbackFtpServer::Cut;
    const int arrived = QNetworkReply::NoError;
    // The server reports the data connection lost ("426"): the network
    // layer's code for a refused transfer.
    const int dropped = QNetworkReply::ContentAccessDenied;
    // Nothing more on the line: the time-out ends it.
    const int silent = QNetworkReply::OperationCanceledError;
    // The file takes three times the time-out to come, in pieces far
    // apart less than it: the time-out counts silence, so it arrives.
    QTest::newRow("slow line, longer than the time-out in all") << 8000 << int(Cut::None) << 0 << arrived;
    QTest::newRow("connection dropped mid-file") << 0 << int(Cut::Drop) << 10000 << dropped;
    QTest::newRow("slow line dropped mid-file, after the time-out") << 8000 << int(Cut::Drop) << 12000 << dropped;
    QTest::newRow("server hangs up mid-file") << 0 << int(Cut::Hangup) << 10000 << silent;
    QTest::newRow("line silent mid-file") << 0 << int(Cut::Silence) << 10000 << silent;
    QTest::newRow("slow line silent mid-file") << 8000 << int(Cut::Silence) << 12000 << silent;
}

// The local file of an earlier download stays byte for byte as it was
// whenever a download fails, and every failure ends with an error code.
void TstTransferFtp::slowOrCutLine() {
    QFETCH(int, bytesPerSecond);
    QFETCH(int, cut);
    QFETCH(int, cutAfter);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("server"));
    QByteArray served;
    for (int i = 0; i < 24000; ++i)
        served += char(i * 7919 % 251);
    QVERIFY(writeServerFile(root, QStringLiteral("update/update.zip"), served));
    LoopbackFtpServer server(root);
    server.setLine(bytesPerSecond, LoopbackFtpServer::Cut(cut), cutAfter);
    QVERIFY(server.start());
    const QByteArray old("the archive of the download before");
    QVERIFY(writeServerFile(dir.path(), QStringLiteral("work/ftpDownload/update.zip"), old));
    const QString local = dir.filePath(QStringLiteral("work/ftpDownload/update.zip"));

    FtpManager ftp;
    ftp.setDownloadTimeout(1000);
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), server.port());
    ftp.setUserInfo(server.user(), server.password());
    ftp.download(QStringLiteral("update/update.zip"), local);
    const Finished f = waitFinished(finished, 60000);
    QVERIFY(f.path != QLatin1String("<no signal>"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(int(f.code), code);
    QCOMPARE(file.readAll(), code == QNetworkReply::NoError ? served : old);
    QVERIFY(!ftp.isBusy());
}

// A 128 KiB package from a slow server: it answers the login at once, takes
// longer than the connect time-out before the first byte, then sends
// steadily slowly. The connect time-out ends once the server has answered,
// and only silence as long as the data time-out ends the transfer, however
// long the package takes in all. (The 5 s and 60 s of the program against a
// shop's server of a few kB/s, scaled down together.)
void TstTransferFtp::slowLineDeliversAPackage() {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("server"));
    QByteArray served;
    for (int i = 0; i < 128 * 1024; ++i)
        served += char(i * 7919 % 251);
    QVERIFY(writeServerFile(root, QStringLiteral("update/update.zip"), served));
    LoopbackFtpServer server(root);
    server.setLine(32 * 1024);
    server.setFirstByteDelay(2500);
    QVERIFY(server.start());
    const QString local = dir.filePath(QStringLiteral("work/ftpDownload/update.zip"));

    FtpManager ftp;
    ftp.setConnectTimeout(1000);
    ftp.setDownloadTimeout(4000);
    QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
    ftp.setHostPort(QStringLiteral("127.0.0.1"), server.port());
    ftp.setUserInfo(server.user(), server.password());
    QElapsedTimer t;
    t.start();
    ftp.download(QStringLiteral("update/update.zip"), local);
    const Finished f = waitFinished(finished, 60000);
    QCOMPARE(int(f.code), int(QNetworkReply::NoError));
    QVERIFY2(t.elapsed() > 4000, "the package came faster than the data time-out: the line is not slow");
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), served);
}

QTEST_MAIN(TstTransferFtp)
#include "tst_transfer_ftp.moc"
