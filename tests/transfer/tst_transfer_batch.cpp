// The batch loop's decisions for one row, without the window: which rows
// are served, how an address becomes a transport, and what each job loads
// before the row's thread starts.
#include "batchrows.h"
#include "commcodes.h"
#include "downloadchoice.h"
#include "fixture_transfer.h"
#include "jobdata.h"
#include "tables.h"

#include <QtTest>

class TstTransferBatch : public QObject {
    Q_OBJECT
private slots:
    void addressSplit_data();
    void addressSplit();
    void rowTaken_data();
    void rowTaken();
    void ftpPreStepJobs();
    void prepare_data();
    void prepare();
    void downloadPluLoadsCompanions();
    void updateFileBroughtFromUpdateFolder();
    void labelsFreedBeforeEveryRow();
};

void TstTransferBatch::addressSplit_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("mode");
    QTest::newRow("IPv4") << "192.168.1.87"
                          << "192.168.1.87"
                          << "0" << 1;
    QTest::newRow("loopback") << "127.0.0.1"
                              << "127.0.0.1"
                              << "0" << 1;
    QTest::newRow("serial port") << "ttyUSB0/9600"
                                 << "ttyUSB0"
                                 << "9600" << 0;
    QTest::newRow("COM form") << "COM3/9600"
                              << "COM3"
                              << "9600" << 0;
    QTest::newRow("lower-case com") << "com3/9600"
                                    << "com3"
                                    << "9600" << 0;
    QTest::newRow("port without baud") << "COM3"
                                       << ""
                                       << "0" << 0;
    QTest::newRow("host name is no IPv4") << "scale.local"
                                          << ""
                                          << "0" << 0;
    QTest::newRow("IPv6 is no IPv4") << "::1"
                                     << ""
                                     << "0" << 0;
}

void TstTransferBatch::addressSplit() {
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, baud);
    QFETCH(int, mode);
    const ScaleAddress a = splitScaleAddress(address);
    QCOMPARE(a.portName, port);
    QCOMPARE(a.baudText, baud);
    QCOMPARE(a.networkMode, mode);
}

void TstTransferBatch::rowTaken_data() {
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("isTran");
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("taken");
    QTest::newRow("ticked with address") << true << true << "127.0.0.1"
                                         << "0" << 5 << true;
    QTest::newRow("not ticked") << true << false << "127.0.0.1"
                                << "0" << 5 << false;
    QTest::newRow("no check cell") << false << false << "127.0.0.1"
                                   << "0" << 5 << false;
    QTest::newRow("empty address") << true << true << ""
                                   << "0" << 5 << false;
    QTest::newRow("job 4 unmarked") << true << true << "127.0.0.1"
                                    << "0" << 4 << false;
    QTest::newRow("job 4 marked") << true << true << "127.0.0.1"
                                  << "1" << 4 << true;
    QTest::newRow("job 4 mark must be exact") << true << true << "127.0.0.1"
                                              << " 1" << 4 << false;
}

void TstTransferBatch::rowTaken() {
    QFETCH(bool, check);
    QFETCH(bool, ticked);
    QFETCH(QString, address);
    QFETCH(QString, isTran);
    QFETCH(int, job);
    QFETCH(bool, taken);
    ScaleRow r;
    r.hasCheckItem = check;
    r.ticked = ticked;
    r.address = address;
    r.isTran = isTran;
    QCOMPARE(isRowTaken(r, job), taken);
}

void TstTransferBatch::ftpPreStepJobs() {
    for (int job : {3, 5, 17, 23})
        QVERIFY(jobUsesFtpPreStep(job));
    for (int job : {4, 9, 14, 15, 16, 45})
        QVERIFY(!jobUsesFtpPreStep(job));
}

void TstTransferBatch::prepare_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("pluFile");
    QTest::addColumn<QString>("updateFile");
    QTest::addColumn<QString>("hotkeyFile");
    QTest::addColumn<bool>("autoRun");
    QTest::addColumn<int>("expected");
    const int Ready = int(PrepareResult::Ready), Missing = int(PrepareResult::FileMissing),
              OpenError = int(PrepareResult::OpenFileError);
    QTest::newRow("5 empty PLU cell") << 5 << ""
                                      << ""
                                      << "" << false << OpenError;
    QTest::newRow("5 missing PLU file") << 5 << "none.PLU"
                                        << ""
                                        << "" << false << OpenError;
    QTest::newRow("5 PLU name leaving the folder") << 5 << "../a.PLU"
                                                   << ""
                                                   << "" << false << OpenError;
    QTest::newRow("5 ok") << 5 << "a.PLU"
                          << ""
                          << "" << false << Ready;
    QTest::newRow("3 missing update file") << 3 << "a.PLU"
                                           << "none.txt"
                                           << "" << false << Missing;
    QTest::newRow("4 missing update file") << 4 << "a.PLU"
                                           << "none.txt"
                                           << "" << false << Missing;
    QTest::newRow("17 missing update file") << 17 << "a.PLU"
                                            << "none.txt"
                                            << "" << false << Missing;
    QTest::newRow("17 ok") << 17 << "a.PLU"
                           << "upd.TXP"
                           << "" << false << Ready;
    QTest::newRow("9 menu, empty hotkey cell") << 9 << ""
                                               << ""
                                               << "" << false << OpenError;
    QTest::newRow("9 scheduled, empty hotkey cell") << 9 << ""
                                                    << ""
                                                    << "" << true << Ready;
    QTest::newRow("9 scheduled, missing hotkey file") << 9 << ""
                                                      << ""
                                                      << "none.key" << true << OpenError;
    QTest::newRow("9 ok") << 9 << ""
                          << ""
                          << "keys.key" << false << Ready;
    QTest::newRow("15 needs nothing") << 15 << ""
                                      << ""
                                      << "" << false << Ready;
    QTest::newRow("16 needs nothing") << 16 << ""
                                      << ""
                                      << "" << false << Ready;
}

void TstTransferBatch::prepare() {
    QFETCH(int, job);
    QFETCH(QString, pluFile);
    QFETCH(QString, updateFile);
    QFETCH(QString, hotkeyFile);
    QFETCH(bool, autoRun);
    QFETCH(int, expected);
    TransferFixture fx;
    QVERIFY2(fx.setUp(CommFixture::Options{false, false}), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", "1\tPLU one\t1\n"));
    QVERIFY(fx.writeFile("keys.key", "1\n2\n3\n"));
    ScaleRow row;
    row.pluFile = pluFile;
    row.pluUpdateFile = updateFile;
    row.hotkeyFile = hotkeyFile;
    PrepareContext ctx;
    ctx.data = fx.comm().jobData();
    ctx.workDir = g_WorkDir;
    ctx.autoRun = autoRun;
    QCOMPARE(int(prepareRowData(row, job, ctx)), expected);
}

void TstTransferBatch::downloadPluLoadsCompanions() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    QVERIFY(fx.writePluFile("shop/a.PLU", 3));
    QByteArray msg;
    for (int i = 0; i < 16; ++i)
        msg += "line " + QByteArray::number(i) + "\r\n";
    QVERIFY(fx.writeFile("shop/a.MSG", msg));
    QVERIFY(fx.writeFile("shop/a.Info", "ad one\r\nad two\r\n"));
    JobData &data = *fx.comm().jobData();
    data.setMessageLines({"stale"});
    ScaleRow row;
    row.pluFile = "shop/a.PLU";
    PrepareContext ctx;
    ctx.data = &data;
    ctx.workDir = g_WorkDir;
    QCOMPARE(prepareRowData(row, CommDownloadPlu, ctx), PrepareResult::Ready);
    QCOMPARE(data.pluCount(), 3);
    QCOMPARE(data.messageLines().size(), 1);
    QCOMPARE(data.adInfoLines(), (QStringList{"ad one", "ad two"}));
    QCOMPARE(data.hotkeyList().size(), 224);
    QCOMPARE(data.hotkeyList().at(1), QStringLiteral("2"));

    // A row without message file gets none of the previous row's.
    QVERIFY(fx.writePluFile("b.PLU", 1));
    row.pluFile = "b.PLU";
    QCOMPARE(prepareRowData(row, CommDownloadPlu, ctx), PrepareResult::Ready);
    QVERIFY(data.messageLines().isEmpty());

    // Store name job: the contact split at "/", at most three parts.
    row.storeName = "Shop";
    row.contact = "a/b/c/d";
    QCOMPARE(prepareRowData(row, CommStoreName, ctx), PrepareResult::Ready);
    QCOMPARE(data.adInfoLines(), (QStringList{"Shop", "a", "b", "c"}));
    row.contact = "a//b";
    prepareRowData(row, CommStoreName, ctx);
    QCOMPARE(data.adInfoLines(), (QStringList{"Shop", "a", "", "b"}));
}

void TstTransferBatch::updateFileBroughtFromUpdateFolder() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    QVERIFY(fx.writePluFile("a.PLU", 2));
    QVERIFY(fx.writeFile("updates/u.TXP", "1\tFresh name\t1\n"));
    ScaleRow row;
    row.pluFile = "a.PLU";
    row.pluUpdateFile = "u.TXP";
    PrepareContext ctx;
    ctx.data = fx.comm().jobData();
    ctx.workDir = g_WorkDir;
    ctx.updateFileDir = fx.filePath("updates");
    QCOMPARE(prepareRowData(row, CommUpdatePlu, ctx), PrepareResult::Ready);
    QVERIFY(QFile::exists(fx.filePath("u.TXP")));
    QCOMPARE(ctx.data->pluCount(), 2);
}

void TstTransferBatch::labelsFreedBeforeEveryRow() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    JobData &data = *fx.comm().jobData();
    // The previous scale's labels D0 and D1.
    data.setLabel(LabelD0, TLabel(), QByteArray(), QByteArray(64, '\x55'));
    data.setLabel(LabelD1, TLabel(), QByteArray(), QByteArray(64, '\x55'));
    downloadChoice.labelD0 = true;
    downloadChoice.labelD1 = true;
    ScaleRow row; // this scale names no label files
    PrepareContext ctx;
    ctx.data = &data;
    ctx.workDir = g_WorkDir;
    QCOMPARE(prepareRowData(row, CommDownloadData, ctx), PrepareResult::Ready);
    QVERIFY(!data.labelBitmapD0());
    QVERIFY(!data.labelBitmapD1());

    data.setLabel(LabelD1, TLabel(), QByteArray(), QByteArray(64, '\x55'));
    QCOMPARE(prepareRowData(row, CommDownloadPlu, ctx), PrepareResult::OpenFileError);
    QVERIFY(!data.labelBitmapD1());

    // The serial-number choice hands the row's number over.
    downloadChoice.clear();
    downloadChoice.serialNumber = true;
    row.serialNumber = "SN-0042";
    QCOMPARE(prepareRowData(row, CommDownloadData, ctx), PrepareResult::Ready);
    QCOMPARE(data.serialNumberText(), QStringLiteral("SN-0042"));
}

QTEST_MAIN(TstTransferBatch)
#include "tst_transfer_batch.moc"
