// The batch loop's decisions for one row, without the window: which rows
// are served, how an address becomes a transport, and what each job loads
// before the row's thread starts.
#include "transfer/batchrows.h"
#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "fixture_transfer.h"
#include "jobs/jobdata.h"
#include "labeldoc/labelformat.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row it added. The global downloadChoice outlives a single test: labelsFreedBeforeEveryRow leaves
// serialNumber set in it, so a test that depends on the choices has to clear them first, as
// preparedData does.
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
    void preparedData_data();
    void preparedData();
};

// An IPv4 address gives network mode 1, with the whole text as port name and baud "0". A text with
// a slash is cut there into port and baud, with mode 0. A text of neither kind gives an empty port
// name, baud "0" and mode 0.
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
    // The port name keeps its case: com3 is not turned into COM3.
    QTest::newRow("lower-case com") << "com3/9600"
                                    << "com3"
                                    << "9600" << 0;
    // Without the slash and baud even a known port name is dropped, so the result cannot be taken
    // for a usable serial port.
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

// The first row meets every condition, and the next three each take one away: the tick, the check
// cell, the address. The last three add job 4, which also asks for the row's isTran mark.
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
    // The mark is compared as it stands, without trimming: " 1" with its leading space does not
    // count as "1".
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

// Both directions are checked, so a job moved into or out of the FTP pre-step by mistake fails
// here. Numbers in neither list are not covered.
void TstTransferBatch::ftpPreStepJobs() {
    for (int job : {3, 5, 17, 23})
        QVERIFY(jobUsesFtpPreStep(job));
    for (int job : {4, 9, 14, 15, 16, 45})
        QVERIFY(!jobUsesFtpPreStep(job));
}

// Each row gives a job, the three file cells and whether the run is scheduled, with the result
// expected. The file names refer to what prepare() writes: a.PLU, upd.TXP and keys.key exist, the
// names starting with "none" do not.
void TstTransferBatch::prepare_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("pluFile");
    QTest::addColumn<QString>("updateFile");
    QTest::addColumn<QString>("hotkeyFile");
    QTest::addColumn<bool>("autoRun");
    QTest::addColumn<int>("expected");
    // The results are kept as int because a test column needs a type known to Qt's meta-type
    // system, which spares registering the enum.
    const int Ready = int(PrepareResult::Ready), Missing = int(PrepareResult::FileMissing),
              OpenError = int(PrepareResult::OpenFileError);
    // For job 5 an empty cell, a missing file and a name that climbs out of the folder all end in
    // the same result, OpenFileError.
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
    // A missing update file has its own result, FileMissing, for jobs 3, 4 and 17. The PLU file
    // a.PLU is present in these rows, so the update file alone decides.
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
    // An empty hotkey cell is an error when job 9 is started from the menu, but a scheduled run
    // accepts it, as the next row shows.
    QTest::newRow("9 menu, empty hotkey cell") << 9 << ""
                                               << ""
                                               << "" << false << OpenError;
    QTest::newRow("9 scheduled, empty hotkey cell") << 9 << ""
                                                    << ""
                                                    << "" << true << Ready;
    // A scheduled run forgives only the empty cell: a hotkey file that is named must still be
    // there.
    QTest::newRow("9 scheduled, missing hotkey file") << 9 << ""
                                                      << ""
                                                      << "none.key" << true << OpenError;
    QTest::newRow("9 ok") << 9 << ""
                          << ""
                          << "keys.key" << false << Ready;
    // Jobs 15 and 16 are ready with all three file cells empty.
    QTest::newRow("15 needs nothing") << 15 << ""
                                      << ""
                                      << "" << false << Ready;
    QTest::newRow("16 needs nothing") << 16 << ""
                                      << ""
                                      << "" << false << Ready;
}

// Writes the same three files for every data row, so the result depends on the cells, the job and
// autoRun alone.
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
    // The row's bare file names are looked up under workDir, so it has to be the directory the
    // fixture wrote the files to.
    ctx.workDir = g_WorkDir;
    ctx.autoRun = autoRun;
    QCOMPARE(int(prepareRowData(row, job, ctx)), expected);
}

// Follows one JobData through several rows, as a batch does. The message and ad files are found by
// the PLU file's folder and base name: shop/a.PLU brings shop/a.MSG and shop/a.Info with it.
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
    // The 16 lines of a.MSG make one message, not 16; the ad file, in contrast, gives one entry
    // per line.
    QCOMPARE(data.messageLines().size(), 1);
    QCOMPARE(data.adInfoLines(), (QStringList{"ad one", "ad two"}));
    // The row names no hotkey file, so the list is built from the PLUs. It has 224 entries
    // although only three PLUs exist, and entry 1 is "2" because the fixture gives PLU k the
    // hotkey k.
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
    // The store name comes first, then the parts of the contact: "a/b/c/d" gives a, b and c, and d
    // is dropped.
    QCOMPARE(data.adInfoLines(), (QStringList{"Shop", "a", "b", "c"}));
    // An empty part keeps its place: "a//b" gives a, an empty entry and b, so the later parts do
    // not move up a line.
    row.contact = "a//b";
    prepareRowData(row, CommStoreName, ctx);
    QCOMPARE(data.adInfoLines(), (QStringList{"Shop", "a", "", "b"}));
}

// The update file lies only in the updates folder at first. Preparing the row must bring it into
// the program directory, where the row's bare name u.TXP refers to it.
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
    // The update holds LF code 1, which a.PLU has too, so the count is 2 whether or not the update
    // has been merged by now.
    QCOMPARE(ctx.data->pluCount(), 2);
}

// Labels stay in the shared JobData from one scale to the next. Unless they are freed before each
// row, a scale without label files would be sent the labels of the scale before it.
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
    // Both labels are chosen but the row's label cells are empty. That is no error: the row is
    // ready and simply carries no label.
    QCOMPARE(prepareRowData(row, CommDownloadData, ctx), PrepareResult::Ready);
    QVERIFY(!data.labelBitmapD0());
    QVERIFY(!data.labelBitmapD1());

    data.setLabel(LabelD1, TLabel(), QByteArray(), QByteArray(64, '\x55'));
    // The row has no PLU file, so this job fails. The label must be gone all the same, which means
    // the freeing comes before the checks that can end the preparation early.
    QCOMPARE(prepareRowData(row, CommDownloadPlu, ctx), PrepareResult::OpenFileError);
    QVERIFY(!data.labelBitmapD1());

    // The serial-number choice hands the row's number over.
    downloadChoice.clear();
    downloadChoice.serialNumber = true;
    row.serialNumber = "SN-0042";
    QCOMPARE(prepareRowData(row, CommDownloadData, ctx), PrepareResult::Ready);
    QCOMPARE(data.serialNumberText(), QStringLiteral("SN-0042"));
}

// What a row's preparation leaves in the job data, by job and, for job 23, by
// the download choices and the version switches.
void TstTransferBatch::preparedData_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QStringList>("choices"); // downloadChoice members set (job 23)
    QTest::addColumn<bool>("useAi");          // IsUseAI
    QTest::addColumn<bool>("batchHeadInfo");  // IsShowBathHeadInfo
    QTest::addColumn<QString>("pluFile");
    QTest::addColumn<QString>("hotkeyFile");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("plus");            // PLU records loaded (the data held 1 before)
    QTest::addColumn<QStringList>("hotkeys"); // first entries of the hotkey list
    QTest::addColumn<int>("hotkeyCount");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("ads");
    QTest::addColumn<bool>("longMessages"); // the .NMSG object was loaded
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("labelCells"); // columns 8 and 9
    QTest::addColumn<QString>("labels");         // loaded bitmaps: "", "D0", "D1" or "D0 D1"
    const int Ready = int(PrepareResult::Ready), OpenError = int(PrepareResult::OpenFileError);
    // Only the first entries are listed, and hotkeyCount gives the length: 3 for keys.key (9, 8,
    // 7), 224 for a list built from the PLUs, 1 for the old list left alone.
    const QStringList fromFile{"9", "8"}, fromPlus{"1", "2"}, untouched{"old key"};
    // The "old" values are the ones preparedData() plants beforehand. Expecting them back means
    // that the job must not touch that part of the data.
    const QStringList oldMsg{"old message"}, oldAds{"old ad"}, fileAds{"ad one", "ad two"};
    const QStringList both{"d0.scr", "d1.scr"}; // the row's label files, present
    // The lines of a.MSG as one message: CR LF between them, but none after m15, although the file
    // ends with one.
    const QString msg16 = QStringLiteral("m0\r\nm1\r\nm2\r\nm3\r\nm4\r\nm5\r\nm6\r\nm7\r\nm8\r\nm9\r\nm10\r\n"
                                         "m11\r\nm12\r\nm13\r\nm14\r\nm15");
    // Jobs 3 and 4: the row's hotkey file, or the hotkeys of the PLUs.
    QTest::newRow("3 hotkey file") << 3 << QStringList() << false << false << "a.PLU"
                                   << "keys.key" << Ready << 3 << fromFile << 3 << oldMsg << oldAds << false
                                   << "" << both << "";
    QTest::newRow("3 no hotkey file")
        << 3 << QStringList() << false << false << "a.PLU"
        << "" << Ready << 3 << fromPlus << 224 << oldMsg << oldAds << false << "" << both << "";
    // For job 3 a hotkey file that is named but missing is no error. The hotkeys come from the
    // PLUs as with an empty cell, while job 9 fails in that case.
    QTest::newRow("3 hotkey file missing")
        << 3 << QStringList() << false << false << "a.PLU"
        << "none.key" << Ready << 3 << fromPlus << 224 << oldMsg << oldAds << false << "" << both << "";
    QTest::newRow("4 hotkey file") << 4 << QStringList() << false << false << "a.PLU"
                                   << "keys.key" << Ready << 3 << fromFile << 3 << oldMsg << oldAds << false
                                   << "" << both << "";
    QTest::newRow("4 no hotkey file")
        << 4 << QStringList() << false << false << "a.PLU"
        << "" << Ready << 3 << fromPlus << 224 << oldMsg << oldAds << false << "" << both << "";
    // Job 17 sends prices only: the hotkeys stay as they were.
    QTest::newRow("17 leaves hotkeys")
        << 17 << QStringList() << false << false << "a.PLU"
        << "keys.key" << Ready << 3 << untouched << 1 << oldMsg << oldAds << false << "" << both << "";
    // Job 23 by its choices.
    QTest::newRow("23 PLU file missing")
        << 23 << QStringList{"plu"} << false << false << "none.PLU"
        << "keys.key" << OpenError << 1 << untouched << 1 << oldMsg << oldAds << false << "" << both << "";
    // The PLU choice alone also brings in the hotkeys, the messages and the ads; none of them has
    // a choice of its own here.
    QTest::newRow("23 PLU with messages and ads")
        << 23 << QStringList{"plu"} << false << false << "a.PLU"
        << "keys.key" << Ready << 3 << fromFile << 3 << QStringList{msg16} << fileAds << false << "" << both
        << "";
    // With the AI switch on, a.NMSG is loaded in place of a.MSG: the long messages are filled and
    // the ordinary message list keeps its old entry. The ads are read as usual.
    QTest::newRow("23 PLU with AI messages")
        << 23 << QStringList{"plu"} << true << false << "a.PLU"
        << "" << Ready << 3 << fromPlus << 224 << oldMsg << fileAds << true << "" << both << "";
    // The ads end up empty although a.Info exists, and the old entry goes too. The messages are
    // not affected by this switch.
    QTest::newRow("23 batch head info clears the ads")
        << 23 << QStringList{"plu"} << false << true << "a.PLU"
        << "" << Ready << 3 << fromPlus << 224 << QStringList{msg16} << QStringList() << false << "" << both
        << "";
    // The store name shares the ad list: Shop, a and b replace the old ad. The PLU file is named
    // and present, but its choice is not set, so the count stays at 1.
    QTest::newRow("23 store name only") << 23 << QStringList{"storeName"} << false << false << "a.PLU"
                                        << "keys.key" << Ready << 1 << untouched << 1 << oldMsg
                                        << QStringList{"Shop", "a", "b"} << false << "" << both << "";
    QTest::newRow("23 serial number only")
        << 23 << QStringList{"serialNumber"} << false << false << "a.PLU"
        << "keys.key" << Ready << 1 << untouched << 1 << oldMsg << oldAds << false << "SN-7" << both << "";
    // Both label files are present, so the missing D1 bitmap is due to the choice and not to the
    // file.
    QTest::newRow("23 label D0") << 23 << QStringList{"labelD0"} << false << false << "a.PLU"
                                 << "keys.key" << Ready << 1 << untouched << 1 << oldMsg << oldAds << false
                                 << "" << both << "D0";
    QTest::newRow("23 label D1") << 23 << QStringList{"labelD1"} << false << false << "a.PLU"
                                 << "keys.key" << Ready << 1 << untouched << 1 << oldMsg << oldAds << false
                                 << "" << both << "D1";
    QTest::newRow("23 both labels") << 23 << QStringList{"labelD0", "labelD1"} << false << false << "a.PLU"
                                    << "keys.key" << Ready << 1 << untouched << 1 << oldMsg << oldAds << false
                                    << "" << both << "D0 D1";
    // Missing label files leave the row ready without bitmaps, while a file that exists but holds
    // no label is refused, as in the rows below.
    QTest::newRow("23 label files missing")
        << 23 << QStringList{"labelD0", "labelD1"} << false << false << "a.PLU"
        << "keys.key" << Ready << 1 << untouched << 1 << oldMsg << oldAds << false << ""
        << QStringList{"none.scr", "none.scr"} << "";
    // A label file that is there but no label fails the row.
    QTest::newRow("23 label D0 refused")
        << 23 << QStringList{"labelD0", "labelD1"} << false << false << "a.PLU"
        << "keys.key" << int(PrepareResult::FileRefused) << 1 << untouched << 1 << oldMsg << oldAds << false << ""
        << QStringList{"bad.scr", "d1.scr"} << "";
    // Only D1 is chosen and its file is refused. In the row before this one D0 fails first, and
    // the good d1.scr is then not loaded either, so a refused row carries no label.
    QTest::newRow("23 label D1 refused")
        << 23 << QStringList{"labelD1"} << false << false << "a.PLU"
        << "keys.key" << int(PrepareResult::FileRefused) << 1 << untouched << 1 << oldMsg << oldAds << false << ""
        << QStringList{"d0.scr", "bad.rml"} << "";
}

// Plants known old values in the job data, prepares one row and compares each part with the
// expected one. A value that stayed old shows that the job left it alone, which an empty start
// could not show.
void TstTransferBatch::preparedData() {
    QFETCH(int, job);
    QFETCH(QStringList, choices);
    QFETCH(bool, useAi);
    QFETCH(bool, batchHeadInfo);
    QFETCH(QString, pluFile);
    QFETCH(QString, hotkeyFile);
    QFETCH(int, result);
    QFETCH(int, plus);
    QFETCH(QStringList, hotkeys);
    QFETCH(int, hotkeyCount);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, ads);
    QFETCH(bool, longMessages);
    QFETCH(QString, serial);
    QFETCH(QStringList, labelCells);
    QFETCH(QString, labels);

    TransferFixture fx;
    QVERIFY2(fx.setUp(CommFixture::Options{false, false}), qPrintable(fx.lastError()));
    // The switches go through the settings file: they are set and synced on the fixture's object,
    // then read by a new object made from vctdata.dat. That object must therefore be created after
    // sync().
    g_VerContrlConfig->setValue("Function", "IsUseAI", useAi);
    g_VerContrlConfig->setValue("Function", "IsShowBathHeadInfo", batchHeadInfo);
    g_VerContrlConfig->sync();
    VerContrlConfig switches(fx.filePath("vctdata.dat"));
    VerContrlConfig *before = g_VerContrlConfig;
    g_VerContrlConfig = &switches;

    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", "1\tPLU one\t1\n"));
    QVERIFY(fx.writeFile("keys.key", "9\n8\n7\n"));
    QByteArray msg;
    for (int i = 0; i < 16; ++i)
        msg += "m" + QByteArray::number(i) + "\r\n";
    QVERIFY(fx.writeFile("a.MSG", msg));
    QVERIFY(fx.writeFile("a.Info", "ad one\r\nad two\r\n"));
    TLabel label;
    label.Kind = 6;
    label.Width = 480;
    label.Height = 320;
    label.PrintDirect = 16;
    // The bitmap of 19200 bytes fits the label's size at one bit per dot: 480 dots are 60 bytes a
    // line, times 320 lines.
    for (const char *name : {"d0.scr", "d1.scr"})
        QVERIFY(fx.writeFile(name, encodeScrLabel(label, QByteArray(19200, '\x0f'), QByteArray())));
    // A picture saved under a label's name (past the size of an empty label).
    const QByteArray picture = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489") +
                               QByteArray(4096, '\x5a');
    // The same bytes go under both extensions, so the name alone must not make either of them pass
    // as a label.
    for (const char *name : {"bad.scr", "bad.rml"})
        QVERIFY(fx.writeFile(name, picture));
    // QJsonDocument::toBinaryData() is deprecated, but a.NMSG has to be in Qt's binary JSON form.
    // The warning is turned off for this one statement.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QVERIFY(fx.writeFile("a.NMSG", QJsonDocument(QJsonObject{{"1", "long message"}}).toBinaryData()));
    QT_WARNING_POP

    JobData &data = *fx.comm().jobData();
    // One empty record makes the count 1, which cannot be confused with the three records of
    // a.PLU.
    TPluList one;
    one.append(TPLU());
    data.setPluRecords(one);
    data.setHotkeyList({"old key"});
    data.setMessageLines({"old message"});
    data.setAdInfoLines({"old ad"});
    data.setSerialNumberText(QString());
    // The long messages sit in a global that outlives the fixture. Without this reset those loaded
    // by the AI row would still be there in the rows after it, also when a failed check skipped
    // the reset at the end.
    g_LongMessages = QJsonObject();
    downloadChoice.clear();
    // Turns the names from the data table into the members of downloadChoice. A name not listed
    // here sets nothing, so a new choice needs its own branch.
    for (const QString &c : choices) {
        if (c == "plu")
            downloadChoice.plu = true;
        else if (c == "storeName")
            downloadChoice.storeName = true;
        else if (c == "serialNumber")
            downloadChoice.serialNumber = true;
        else if (c == "labelD0")
            downloadChoice.labelD0 = true;
        else if (c == "labelD1")
            downloadChoice.labelD1 = true;
    }

    // Every kind of cell is filled in whatever the job, so data left untouched is the doing of the
    // job or its choices and not of an empty cell.
    ScaleRow row;
    row.pluFile = pluFile;
    row.pluUpdateFile = "upd.TXP";
    row.hotkeyFile = hotkeyFile;
    row.storeName = "Shop";
    row.contact = "a/b";
    row.serialNumber = "SN-7";
    row.labelD0 = labelCells.value(0);
    row.labelD1 = labelCells.value(1);
    PrepareContext ctx;
    ctx.data = &data;
    ctx.workDir = g_WorkDir;
    // The result is only kept here and compared further down, so that the globals are put back
    // first: a failing QCOMPARE returns from the function at once and would skip the two lines
    // that follow.
    const int got = int(prepareRowData(row, job, ctx));
    g_VerContrlConfig = before;
    downloadChoice.clear();

    QCOMPARE(got, result);
    QCOMPARE(data.pluCount(), plus);
    // Compares only as many entries as the data row lists; the size check after it covers the rest
    // of the 224.
    QCOMPARE(data.hotkeyList().mid(0, hotkeys.size()), hotkeys);
    QCOMPARE(data.hotkeyList().size(), hotkeyCount);
    QCOMPARE(data.messageLines(), messages);
    QCOMPARE(data.adInfoLines(), ads);
    QCOMPARE(!data.longMessages().isEmpty(), longMessages);
    QCOMPARE(data.serialNumberText(), serial);
    // Puts the bitmaps found into one text, D0 before D1, so a single comparison shows both a
    // missing label and an unwanted one.
    QStringList loaded;
    if (data.labelBitmapD0())
        loaded << "D0";
    if (data.labelBitmapD1())
        loaded << "D1";
    QCOMPARE(loaded.join(' '), labels);
    g_LongMessages = QJsonObject();
}

// The include after this line is needed because the Q_OBJECT class is declared in a .cpp, so its
// moc output has to be compiled along with it.
QTEST_MAIN(TstTransferBatch)
#include "tst_transfer_batch.moc"
