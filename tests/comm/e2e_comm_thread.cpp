// The communication thread's body against the emulated scale: connection,
// the steps it reports around each job, failed connects and disconnects, the
// online check, the product key, the firmware upgrade and a missing library.
#include "fixture_comm.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Recorded events read as "signal:arguments". For result events the first number is 1 at a start,
// 0 at a good end and -1 at a failure; the second is a job code. The 16 stays in these constants
// whichever job runs: sales job 15 reports its own result:1:15 and result:0:15 between result:1:16
// and result:0:16.
const QString kConnect = QStringLiteral("status:0:Connect...");
const QString kStarted = QStringLiteral("result:1:16");
const QString kFinish = QStringLiteral("status:0:Finish");
const QString kEnded = QStringLiteral("result:0:16");
const QString kFailed = QStringLiteral("result:-1:16");

// Cuts at a ';' only when no blank follows, so "result:1:15;status:1:Upload Scale Data fail:
// nothing was stored; the records stay..." gives two events, not three. Expected lists must
// therefore join events with a bare ';', and no event may hold a ';' that is directly followed by
// another character.
QStringList split(const QString &events)
{
    // A "; " inside a message is no separator.
    return events.split(QRegularExpression(QStringLiteral(";(?! )")), Qt::SkipEmptyParts);
}

} // namespace

// Every test sets up its own CommFixture, so emulator counts such as "connects" start afresh in
// each test and each data row. What outlives a test is program-wide: g_TransferCancel and the
// default data base connection. Tests that touch either one put it back before they end.
class E2eCommThread : public QObject {
    Q_OBJECT
private slots:
    void jobSignals_data();
    void jobSignals();
    void secondStartWithoutResetOnlyFinishes();
    void missingLibrary();
    void resolvesEveryEntry();
    void onlineCheck_data();
    void onlineCheck();
    void firmwareUpgrade_data();
    void firmwareUpgrade();
    void constructorKeepsPendingCancel();
    void eachRunHasItsOwnAbortFlag();
    void scaleAddressAndNameBelongToTheirObject();
    void salesRecordsCarryTheServedScale();
    void connectModes_data();
    void connectModes();
    void codeWithoutWorkFails_data();
    void codeWithoutWorkFails();
};

// Each row gives the exact events in order, so an added, lost or moved signal fails it. The
// columns also separate two ideas of an end: the "finish" event and the flag behind jobFinished(),
// which do not go together in every row.
void E2eCommThread::jobSignals_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("fault");       // library call to refuse
    QTest::addColumn<bool>("failDisconnect");
    QTest::addColumn<QString>("expected");    // events joined with ';'
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("database");       // sales data base set up

    // The tail of a run that went well: the Finish status, the closing result for 16, then the
    // bare "finish" event. Rows put the connect and start events, and those of the job itself, in
    // front of it.
    const QString ok = kFinish + ';' + kEnded + ";finish";
    QTest::newRow("16 live") << 16 << true << QString() << false
                             << kConnect + ';' + kStarted + ';' + ok << true << true;
    QTest::newRow("36 runs as 16") << 36 << true << QString() << false
                                   << kConnect + ';' + kStarted + ';' + ok << true << true;
    // After a failed connect, job 16 sends no "finish" event, yet jobFinished() is true.
    // secondStartWithoutResetOnlyFinishes builds on exactly this state.
    QTest::newRow("16 dead address") << 16 << false << QString() << false
                                     << kConnect + ';' + kStarted + ';' + kFailed + ";status:1:Connect Fail" << true << true;
    // The online check also answers for a scale it could not reach: state -1 with the error text,
    // then "finish". The 0 before the state is the scale index, which this test leaves unset;
    // onlineCheck sets it to 5 and gets "online:5:...".
    QTest::newRow("43 dead address") << 43 << false << QString() << false
                                     << kConnect + ';' + kStarted + ';' + kFailed
                                            + ";status:1:Connect Fail;online:0:-1:Connect Fail;finish"
                                     << true << true;
    QTest::newRow("16 refused connect") << 16 << true << QStringLiteral("yxscaleConnect") << false
                                        << kConnect + ';' + kStarted + ';' + kFailed + ";status:1:Connect Fail"
                                        << true << true;
    // A failed disconnect turns the whole run into a failure: "Data Send Fail" takes the place of
    // Finish, result:-1:16 comes last, there is no "finish" event, and jobFinished() stays false.
    QTest::newRow("16 disconnect fails") << 16 << true << QString() << true
                                         << kConnect + ';' + kStarted + ";status:1:Data Send Fail;" + kFailed
                                         << false << true;
    QTest::newRow("44 product key") << 44 << true << QString() << false
                                    << kConnect + ';' + kStarted + ";status:0:Product key information;" + ok
                                    << true << true;
    // The same text comes twice: with status 0 when the step is announced and with status 1 when
    // it is refused. As the connection itself worked, this failure does end with "finish", unlike
    // the rows with Connect Fail.
    QTest::newRow("44 refused") << 44 << true << QStringLiteral("yxscaleDownLoadProductKeySN") << false
                                << kConnect + ';' + kStarted
                                       + ";status:0:Product key information;status:1:Product key information;"
                                       + kFailed + ";finish"
                                << true << true;
    QTest::newRow("15 sales") << 15 << true << QString() << false
                              << kConnect + ';' + kStarted + ";result:1:15;result:0:15;" + ok << true << true;
    QTest::newRow("15 refused") << 15 << true << QStringLiteral("yxscaleUploadSaleData") << false
                                << kConnect + ';' + kStarted
                                       + ";result:1:15;status:1:Upload Scale Data fail: nothing was stored; the records stay on the "
                                         "scale for the next upload;result:-1:15;"
                                       + kFailed
                                       + ";finish"
                                << true << true;
    // The last column is false, so initSalesDatabase() is not called and the upload has nowhere to
    // store its data. The "1 records" in the message counts the single record the test gives the
    // emulator.
    QTest::newRow("15 records not stored") << 15 << true << QString() << false
                                           << kConnect + ';' + kStarted
                                                  + ";result:1:15;status:1:Upload Scale Data fail: the sales data base did not "
                                                    "take the 1 records; nothing was stored, they stay on the scale "
                                                    "for the next upload;result:-1:15;"
                                                  + kFailed + ";finish"
                                           << true << false;
    // The dead address is deliberate: were job 35 to try a connection, the Connect Fail events
    // would show up beside the lone "finish".
    QTest::newRow("35 needs no scale") << 35 << false << QString() << false << QStringLiteral("finish") << true << true;
}

void E2eCommThread::jobSignals()
{
    QFETCH(int, job);
    QFETCH(bool, live);
    QFETCH(QString, fault);
    QFETCH(bool, failDisconnect);
    QFETCH(QString, expected);
    QFETCH(bool, finished);
    QFETCH(bool, database);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    if (database)
        QVERIFY(initSalesDatabase().isOpen());
    fx.jobData()->setProductKeyJson(QStringLiteral("{\"DeviceName\":\"dev-1\",\"DeviceSecret\":\"s3\","
                                                   "\"ProductKey\":\"pk-9\"}"));
    fx.emulator().setSales(QJsonArray{QJsonObject{{"LFCode", 7}, {"SaleTime", "20240131235959"}}});
    // An empty fault name means that the row wants every library call answered as usual, so no
    // fault is injected.
    if (!fault.isEmpty())
        fx.emulator().injectFault(fault, 0, ScaleEmulator::FaultKind::Refuse);
    fx.emulator().setFailDisconnect(failDisconnect);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, job, live ? fx.scaleAddress() : fx.deadAddress()));

    QCOMPARE(rec.events(), split(expected));
    QCOMPARE(process.jobFinished(), finished);

    const QJsonObject st = fx.state();
    // The emulator's own counts back up the signals. Job 35 and dead addresses must leave it
    // without a connection. A refused yxscaleConnect is left out of the count checks, and a
    // disconnect made to fail is left out of the disconnect count; the other live rows need
    // exactly one of each.
    if (job == 35 || !live) {
        QCOMPARE(st.value("connects").toInt(), 0);
    } else if (fault != QLatin1String("yxscaleConnect")) {
        QCOMPARE(st.value("connects").toInt(), 1);
        if (!failDisconnect)
            QCOMPARE(st.value("disconnects").toInt(), 1);
    }
    // The connection belongs to the whole program, so it is closed here to keep it from staying
    // open into the next row. The argument false keeps Qt from opening it just for this call. The
    // product key checks below are not affected, as they read the state copied into st earlier.
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
    if (job == 44 && fault.isEmpty()) {
        QCOMPARE(st.value("productKey").toObject().value("ProductKey").toString(), QStringLiteral("pk-9"));
        QCOMPARE(st.value("productKey").toObject().value("DeviceSecret").toString(), QStringLiteral("s3"));
    }
}

void E2eCommThread::secondStartWithoutResetOnlyFinishes()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);

    // The dead address is there to leave the object marked as finished without a "finish" event,
    // so the one expected after the second start can only come from that start.
    QVERIFY(CommFixture::runJob(process, 16, fx.deadAddress()));
    QVERIFY(process.jobFinished());
    QVERIFY(!rec.events().contains("finish"));

    // The owner forgot resetFlags: the thread only reports the end, it does
    // not try the scale again, not even a good one.
    rec.clear();
    // setParam changes the address and the job but leaves the finished mark alone; only resetFlags
    // lifts it. An owner that reuses an object needs both calls before it starts the thread again.
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, 16);
    QVERIFY(CommFixture::startAndWait(process));
    QCOMPARE(rec.events(), QStringList{"finish"});
    QCOMPARE(fx.state().value("connects").toInt(), 0);

    // With resetFlags the same object serves the good scale.
    rec.clear();
    // No new setParam is needed: resetFlags keeps the address and job given before the refused
    // start, and the full list of events below shows that they are used.
    process.resetFlags();
    QVERIFY(CommFixture::startAndWait(process));
    QCOMPARE(rec.events(), split(kConnect + ';' + kStarted + ';' + kFinish + ';' + kEnded + ";finish"));
}

void E2eCommThread::missingLibrary()
{
    CommFixture fx;
    CommFixture::Options options;
    options.withLibrary = false;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));

    // The prompt comes from the constructor, before any job is started. The second object is built
    // only to show that the recorded list does not grow.
    YxCommucationProcess first;
    QCOMPARE(fx.recordingPrompt().messages, QStringList{"critical|Error|Missing DLL file"});
    YxCommucationProcess second;
    // Once per program run, however many communication objects find it so.
    QCOMPARE(fx.recordingPrompt().messages, QStringList{"critical|Error|Missing DLL file"});
    QVERIFY(!first.isLibraryLoaded());
    QCOMPARE(first.loadScaleIni(), -1);

    CommSignalRecorder rec(&first);
    QVERIFY(CommFixture::runJob(first, 16, fx.scaleAddress()));
    // To a listener a missing library looks just like a dead address: the same events in the same
    // order. Only isLibraryLoaded() and the prompt tell the two apart.
    QCOMPARE(rec.events(), split(kConnect + ';' + kStarted + ';' + kFailed + ";status:1:Connect Fail"));
    QCOMPARE(fx.state().value("connects").toInt(), 0);

    // Job methods called without a connection fail instead of crashing.
    QCOMPARE(first.uploadScaleConfig(1), -1);
    QCOMPARE(first.upgradeFirmware(), -1);
    QCOMPARE(first.downloadImFile(1), -1);
    QCOMPARE(first.downloadExchangeRate(1), 0);

    // The function settings file needs no library.
    fx.config()->setFunBinFile(fx.filePath("fun.bin"));
    // With true as the last argument the settings go to the file set by setFunBinFile instead of
    // to a scale, which is why the call can return 0 here. The file must be exactly one long frame
    // in size.
    QCOMPARE(first.downloadScaleConfig(0, 0, true), 0);
    QCOMPARE(QFileInfo(fx.filePath("fun.bin")).size(), qint64(LongFrame::Size));
}

void E2eCommThread::resolvesEveryEntry()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    YxCommucationProcess process;
    QStringList missing;
// YXSCALE_MANAGER_ENTRIES applies this macro to each entry in its list, and #name turns the entry
// into text. Unresolved names are collected rather than failing at the first one, so a single run
// lists them all.
#define CHECK_ENTRY(name)                                                                                    \
    if (!process.lib().name)                                                                                 \
        missing << QStringLiteral(#name);
    YXSCALE_MANAGER_ENTRIES(CHECK_ENTRY)
#undef CHECK_ENTRY
    QCOMPARE(missing, QStringList());
    // The total is checked against its own constant as well, so a new library entry has to be
    // counted there and not just added to the list above.
    QCOMPARE(process.lib().resolvedCount(), YXSCALE_ALL_ENTRY_COUNT);
    // The entries no job calls answer that the stand-in does not carry them out.
    QCOMPARE(process.lib().yxscaleGetPluWeight(process.handle(), nullptr), YXSCALE_ERR_UNSUPPORTED);
    QCOMPARE(process.lib().yxscaleDownLoadDeletePlu(process.handle(), "[]"), YXSCALE_ERR_UNSUPPORTED);
}

void E2eCommThread::onlineCheck_data()
{
    QTest::addColumn<int>("libraryResult");
    QTest::addColumn<bool>("showVersion");
    QTest::addColumn<int>("reported");

    QTest::newRow("printer ready") << 0 << false << 0;
    // The library's -1 must not reach the listener as it is: -1 is the state reported when the
    // connect fails, so a scale that answers but whose printer query fails is reported as 2.
    QTest::newRow("printer query failed is reported as 2") << -1 << false << 2;
    QTest::newRow("with firmware version") << 0 << true << 0;
}

void E2eCommThread::onlineCheck()
{
    QFETCH(int, libraryResult);
    QFETCH(bool, showVersion);
    QFETCH(int, reported);

    CommFixture fx;
    CommFixture::Options options;
    options.showFirmwareVersion = showVersion;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    const QJsonObject info{{"DeviceNo", "D-17"}, {"Version", "V9.1"}, {"Mileage", 4321}, {"PaperCnt", 12}};
    fx.emulator().setPrinterInfo(info);
    fx.emulator().setPrinterInfoResult(libraryResult);
    fx.emulator().setFirmwareVersion(QStringLiteral("{\"Version\":\"FW-3.2\"}"));

    YxCommucationProcess process;
    process.setScaleIndex(5);
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, 43, fx.scaleAddress()));

    const QStringList online = rec.eventsOf("online");
    // With the firmware version switched on, the check sends two online events for one scale:
    // first the version, then the printer's answer. The printer state is therefore read from the
    // last event, not the first.
    QCOMPARE(online.size(), showVersion ? 2 : 1);
    if (showVersion)
        QCOMPARE(online.first(), QStringLiteral("online:5:0:{\"Version\":\"FW-3.2\"}"));
    const QString last = online.last();
    QVERIFY2(last.startsWith(QStringLiteral("online:5:%1:").arg(reported)), qPrintable(last));
    if (libraryResult == 0) {
        // The JSON holds colons of its own, so section(':', 3) takes everything from the fourth
        // field to the end. From online:5:0:{"DeviceNo":"D-17",...} it skips "online", "5" and "0"
        // and returns the object whole.
        const QJsonObject answer =
            QJsonDocument::fromJson(last.section(':', 3).toUtf8()).object();
        QCOMPARE(answer.value("DeviceNo").toString(), QStringLiteral("D-17"));
        QCOMPARE(answer.value("Mileage").toInt(), 4321);
    }
    // The online check ends without the job's end steps and may run again.
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));
    QVERIFY(!rec.events().contains(kEnded));
    QVERIFY(!process.jobFinished());
    QCOMPARE(fx.state().value("disconnects").toInt(), 1);
}

void E2eCommThread::firmwareUpgrade_data()
{
    QTest::addColumn<int>("size"); // 0: no file
    QTest::newRow("3000-byte image") << 3000;
    QTest::newRow("missing image") << 0;
}

void E2eCommThread::firmwareUpgrade()
{
    QFETCH(int, size);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // Size 0 makes an empty array, and the file is then not written at all: that row tests a
    // missing file, not an empty one. Otherwise the bytes follow a pattern that wraps at 256; byte
    // 37 is 259, stored as 3.
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char(i * 7);
    if (size > 0)
        QVERIFY(fx.writeFile("scale.Hex", image));

    QList<qlonglong> current;
    QList<qlonglong> total;
    // The direct connection runs the lambda at once in the thread that emits. A queued one would
    // wait for the receiver's event loop and could leave the lists short when they are read. They
    // are read only after runJob has returned.
    QObject::connect(fx.jobData(), &JobData::updateCurPackage, fx.jobData(),
                     [&](qlonglong v) { current << v; }, Qt::DirectConnection);
    QObject::connect(fx.jobData(), &JobData::updateTotalPackage, fx.jobData(),
                     [&](qlonglong v) { total << v; }, Qt::DirectConnection);

    YxCommucationProcess process;
    process.setFirmwareFile(fx.filePath("scale.Hex"));
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, 14, fx.scaleAddress()));

    if (size > 0) {
        QCOMPARE(rec.events(), split(kConnect + ';' + kStarted + ";result:1:14;result:0:14;" + kFinish + ';'
                                     + kEnded + ";finish"));
        const QJsonObject file = fx.state().value("files").toObject().value("firmware").toObject()
                                     .value("scale.Hex").toObject();
        QCOMPARE(file.value("size").toInt(), size);
        QVERIFY(!current.isEmpty());
        QVERIFY(total.last() > 0);
        // Progress must end at its total, or a progress bar fed by these two signals would stop
        // short of full.
        QCOMPARE(current.last(), total.last());
    } else {
        // The missing image shows only once the scale is connected and job 14 has started, so both
        // start events come before the error. The failure of 14 then makes the surrounding 16 fail
        // too.
        QCOMPARE(rec.events(), split(kConnect + ';' + kStarted
                                     + ";result:1:14;status:1:Update Firmware fail;result:0:14;result:-1:14;"
                                     + kFailed + ";finish"));
    }
}

void E2eCommThread::constructorKeepsPendingCancel()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    YxCommucationProcess batch;
    // Points the batch at the program-wide flag, so cancelTransfer and resetFlags on this object
    // set and clear g_TransferCancel itself. An object without this call has a flag of its own,
    // which is why other.resetFlags() below changes nothing here.
    batch.setAbortFlag(&g_TransferCancel);
    batch.cancelTransfer();
    QVERIFY(g_TransferCancel.load());

    // A dialog building its own object meanwhile, and starting it, must not
    // undo the batch's cancel.
    YxCommucationProcess other;
    QVERIFY(g_TransferCancel.load());
    other.resetFlags();
    QVERIFY(g_TransferCancel.load());

    // Only the owner of the shared flag clears it. This also leaves it clear for
    // eachRunHasItsOwnAbortFlag, which expects it to be false.
    batch.resetFlags();
    QVERIFY(!g_TransferCancel.load());
}

void E2eCommThread::eachRunHasItsOwnAbortFlag()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // The scale holds its answers for a while. The two runs do different jobs:
    // a scale answers a second sales upload while one is open with "busy".
    fx.emulator().setSales(QJsonArray{QJsonObject{{"LFCode", 7}, {"SaleTime", "20240131235959"}}});
    // The delays hold both jobs open long enough for the cancel to arrive while each is waiting
    // for its answer. Without them a job could be over before it is cancelled.
    fx.emulator().delayCall(QStringLiteral("yxscaleUploadSaleData"), 1500);
    fx.emulator().delayCall(QStringLiteral("yxscaleUploadData"), 1500);
    QVERIFY(initSalesDatabase().isOpen());

    YxCommucationProcess first;
    YxCommucationProcess second;
    CommSignalRecorder firstRec(&first);
    CommSignalRecorder secondRec(&second);
    first.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, CommUploadSales);
    second.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, CommUploadParam);
    for (YxCommucationProcess *p : {&first, &second}) {
        p->resetFlags();
        p->start();
    }
    // Waits until both jobs, 15 and 19, have reported their start. A cancel sent earlier would not
    // show that it leaves a job already under way alone.
    QTRY_VERIFY_WITH_TIMEOUT(firstRec.events().contains("result:1:15")
                                 && secondRec.events().contains("result:1:19"),
                             10000);
    // Cancelling one object's job leaves the other's alone.
    second.cancelTransfer();
    QVERIFY(!first.abortRequested());
    QVERIFY(second.wait(20000));
    QVERIFY(first.wait(20000));
    QVERIFY(!g_TransferCancel.load());
    QVERIFY2(firstRec.events().contains("result:0:16"), qPrintable(firstRec.events().join(';')));
    QVERIFY2(secondRec.events().contains("result:-1:16"), qPrintable(secondRec.events().join(';')));
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

void E2eCommThread::scaleAddressAndNameBelongToTheirObject()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));

    YxCommucationProcess batch;
    batch.setParam(QStringLiteral("127.0.0.1"), QStringLiteral("0"), 1, 15);
    fx.jobData()->setCurrentScaleName(QStringLiteral("Deli"));
    // resetFlags is the call that copies the scale's name out of the shared job data: setParam ran
    // before "Deli" was set, and "Bakery" replaces it right after. The name must therefore be set
    // before resetFlags, and later changes do not reach this object.
    batch.resetFlags();

    // A second owner prepares another scale before the first one's upload runs.
    YxCommucationProcess single;
    single.setParam(QStringLiteral("ttyUSB0"), QStringLiteral("9600"), 0, 15);
    fx.jobData()->setCurrentScaleName(QStringLiteral("Bakery"));
    single.resetFlags();

    QCOMPARE(batch.scaleAddressText(), QStringLiteral("127.0.0.1"));
    QCOMPARE(batch.scaleName(), QStringLiteral("Deli"));
    // Mode 0 is the serial line, where the address text is port and baud rate joined by a slash.
    // In mode 1, TCP, the baud argument "0" is left out of the text.
    QCOMPARE(single.scaleAddressText(), QStringLiteral("ttyUSB0/9600"));
    QCOMPARE(single.scaleName(), QStringLiteral("Bakery"));
    // Neither owner wrote its scale into the shared job data: no owner's
    // address can reach another's job through it.
    QVERIFY2(fx.jobData()->currentScaleAddress().isEmpty(), qPrintable(fx.jobData()->currentScaleAddress()));
    QCOMPARE(YxCommucationProcess::running(), nullptr);
}

void E2eCommThread::salesRecordsCarryTheServedScale()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    {
        // The block drops this copy of the connection at once. The connection itself stays
        // registered under the default name, where the query below finds it again.
        QSqlDatabase db = initSalesDatabase();
        QVERIFY(db.isOpen());
    }
    fx.emulator().setSales(QJsonArray{QJsonObject{{"LFCode", 11}, {"SaleTime", "20240131235959"}},
                                      QJsonObject{{"LFCode", 12}, {"SaleTime", "20240201080000"}}});

    YxCommucationProcess batch;
    batch.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, CommUploadSales);
    fx.jobData()->setCurrentScaleName(QStringLiteral("Deli"));
    batch.resetFlags();
    // Another owner sets up its scale before the batch upload starts.
    YxCommucationProcess single;
    single.setParam(QStringLiteral("ttyUSB3"), QStringLiteral("9600"), 0, CommUploadSales);
    fx.jobData()->setCurrentScaleName(QStringLiteral("Bakery"));
    single.resetFlags();

    CommSignalRecorder rec(&batch);
    // The object is already prepared, so it is only started. Another resetFlags at this point
    // would pick up "Bakery", the name now in the shared job data.
    QVERIFY(CommFixture::startAndWait(batch));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 15}, {0, 15}, {0, 16}}));

    QSqlQuery q(QSqlDatabase::database());
    QVERIFY(q.exec(QStringLiteral("SELECT ScaleId, MerchantName FROM Sales ORDER BY LFCode")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    QCOMPARE(rows, (QStringList{"127.0.0.1|Deli", "127.0.0.1|Deli"}));
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

void E2eCommThread::connectModes_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("commsProto");
    QTest::addColumn<QString>("expectedKey");
    QTest::addColumn<int>("expectedValue");

    QTest::newRow("TCP/IP, protocol 0") << false << 0 << "connectMode" << 0;
    QTest::newRow("TCP/IP, protocol 1") << false << 1 << "connectMode" << 1;
    // Only the value 1 selects mode 1; a setting of 2 falls back to 0 and is not passed on to the
    // library.
    QTest::newRow("TCP/IP, protocol 2 is not 1") << false << 2 << "connectMode" << 0;
    QTest::newRow("RS232 at 9600 baud") << true << 1 << "serialBaud" << 9600;
}

void E2eCommThread::connectModes()
{
    QFETCH(bool, serial);
    QFETCH(int, commsProto);
    QFETCH(QString, expectedKey);
    QFETCH(int, expectedValue);

    CommFixture fx;
    CommFixture::Options options;
    options.serial = serial;
    options.commsProto = commsProto;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    if (serial)
        QVERIFY(CommFixture::runJob(process, 16, fx.serialPortName(), QStringLiteral("9600"), 0));
    else
        QVERIFY(CommFixture::runJob(process, 16, fx.scaleAddress()));
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));
    // The data row names the field of the emulator's state to look at, so one check serves both
    // kinds of line: connectMode for TCP, serialBaud for RS232.
    QCOMPARE(fx.state().value(expectedKey).toInt(), expectedValue);
    QCOMPARE(process.scaleAddressText(),
             serial ? fx.serialPortName() + QStringLiteral("/9600") : fx.scaleAddress());
    QVERIFY(fx.jobData()->currentScaleAddress().isEmpty());
}


void E2eCommThread::codeWithoutWorkFails_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("no job") << CommSettingsOnly;
    QTest::newRow("below the codes") << 1;
    QTest::newRow("past the codes") << 99;
}

// A code the thread has no work for is refused before the scale is
// reached: it never shows "Finish" for what it did not do.
void E2eCommThread::codeWithoutWorkFails()
{
    QFETCH(int, job);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    // The address is a live one on purpose: zero connects then proves that the code was refused,
    // not that the scale was out of reach.
    QVERIFY(CommFixture::runJob(process, job, fx.scaleAddress()));

    QVERIFY2(!rec.events().contains(kFinish), qPrintable(rec.events().join(';')));
    QVERIFY(!rec.events().contains(kEnded));
    QVERIFY(rec.events().contains(kFailed));
    // Unlike after a failed connect, the object is not marked as finished here.
    QVERIFY(!process.jobFinished());
    QCOMPARE(fx.state().value("connects").toInt(), 0);
}
// Runs the tests under a QCoreApplication, so they need no display; code that creates widgets
// cannot be tested in this program. The .moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(E2eCommThread)
#include "e2e_comm_thread.moc"
