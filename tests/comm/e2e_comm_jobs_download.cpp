// The download jobs against the emulated scale: PLUs (jobs 3 and 5), prices
// (job 17), hotkeys (job 9), messages, advertisements and the store name
// (job 45), weight units (job 23), vendor passwords (job 40).
#include "fixture_comm.h"
#include "fixture_plus.h"
#include "manager/plufile.h"

#include "app/cipher.h"
#include "app/ftpparamcfg.h"
#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "app/tables.h"
#include "jobs/tplu.h"
#include "app/vercontrlconfig.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QSettings>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {


// Gives the sizes of the PLU batches in the order the emulator's state lists them. A missing
// "pluBatches" key reads as an empty array, so a job that sent no batch gives an empty list and
// not an error.
QList<int> batchCounts(const QJsonObject &state) {
    QList<int> out;
    for (const QJsonValue &v : state.value("pluBatches").toArray())
        out << v.toObject().value("count").toInt();
    return out;
}

// Companion of batchCounts(): the batch numbers instead of the sizes. Nine PLUs give 0, 1, 2 here
// beside 4, 4, 1 there, so numbering starts at zero.
QList<int> batchIndexes(const QJsonObject &state) {
    QList<int> out;
    for (const QJsonValue &v : state.value("pluBatches").toArray())
        out << v.toObject().value("batch").toInt();
    return out;
}

// The PLU object that makePlu(lfcode) must give, built from the same inputs.
QJsonObject expectedPluObject(int lf) {
    // The values are formulas on the LF code: code 3 gives Code "C3", BarCode 2003 and UnitPrice
    // 305, with maxUnitPrice equal to UnitPrice. Pricemode, isPrnTime and isPrnExpiryTime are
    // taken from a default TPLU, so they follow its defaults. A change to makePlu() must be
    // repeated here, and the apostrophes in both names must arrive unchanged.
    return QJsonObject{{"PluName", QString("Item '%1' it's").arg(lf)},
                       {"LFCode", lf},
                       {"Code", QString("C%1").arg(lf)},
                       {"BarCode", 2000 + lf},
                       {"UnitPrice", 100 * lf + 5},
                       {"WeightUnit", 4},
                       {"Deptment", 3},
                       {"Tare", 0.25},
                       {"ShelfDays", 7},
                       {"PackageType", 1},
                       {"PackageWeight", 1.5},
                       {"Tolerance", 2},
                       {"Message1", 11},
                       {"Message2", 12},
                       {"QtyUnit", 1},
                       {"LabelId", 2},
                       {"Rebate", 5},
                       {"DisCountPrice", 90},
                       {"Manufacturedate", "2024-01-02"},
                       {"NgTolerance", 4},
                       {"PluName2", "Second 'name'"},
                       {"VAT", 0.19},
                       {"isChgPrice", true},
                       {"Pricemode", TPLU().Pricemode()},
                       {"Salemode", 1},
                       {"isPrnPackDate", 1},
                       {"isPrnExpiry", 1},
                       {"isPrnTime", TPLU().isPrnTime()},
                       {"isPrnExpiryTime", TPLU().isPrnExpiryTime()},
                       {"isTraceable", 1},
                       {"AftertaxUP", 119.5},
                       {"BestBeforeDate", 3},
                       {"minWeight", 0.01},
                       {"maxWeight", 15.0},
                       {"maxUnitPrice", 100 * lf + 5},
                       {"supplierId", "S01"},
                       {"PCSAmount", 6},
                       {"PCSTotalPrice", 9.99},
                       {"MRPUnitPrice", 120},
                       {"Taxtype", 2}};
}

// A name that was not counted gives 0, the same as a call that never happened. A check for 0
// therefore also passes on a misspelt name, so copy the name exactly.
int calls(const QJsonObject &state, const char *call) {
    return state.value("calls").toObject().value(QLatin1String(call)).toInt();
}

} // namespace

// Qt Test runs init() and cleanup() around each test, and once per row where a test has a _data
// function. The tests build their own CommFixture, but g_DownloadChoice, g_VerContrlConfig and the
// local codec are process-wide and carry over unless something sets them back.
class E2eCommJobsDownload : public QObject {
    Q_OBJECT
private slots:
    // The code page is fixed so that texts with characters beyond ASCII do not depend on the
    // machine's locale.
    void init() { QVERIFY(setLocalCodecName("windows-1252")); }
    // Qt Test calls this after a failed test too, so the codec does not leak into the next one.
    void cleanup() {
        resetLocalCodec();
        closeThreadSalesDatabase();
    }

    void downloadPluJob5();
    void downloadPluJob5Batches_data();
    void downloadPluJob5Batches();
    void updatePluJob3KeepsScalePlus();
    void prices_data();
    void prices();
    void hotkeys_data();
    void hotkeys();
    void storeNameJob45();
    void weightUnitsAndVendors();
    void aiLabelServerAsHanded();
    void switchedSteps_data();
    void switchedSteps();
    void customBarcodesFollowTheFunctionSettings();
};

// The full path of job 5: the old PLUs are cleared, the new ones go in batches of four, then
// messages, then advertisements. It checks what the scale stored as well as the order of the
// signals.
void E2eCommJobsDownload::downloadPluJob5() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // The nine PLUs come from a PLU file, as a transfer loads a row's file.
    const QString pluPath = fx.filePath("nine.PLU");
    // Writing the file and reading it back puts the file format into the tested path. A field lost
    // there shows up later as a difference from expectedPluObject().
    QVERIFY(writePluFile(pluPath, makePlus(9)));
    TPluList fromFile;
    QVERIFY(readPluFile(pluPath, fromFile));
    QCOMPARE(fromFile.size(), 9);
    fx.jobData()->setPluRecords(fromFile);
    // The accented letter exists in windows-1252, the code page set by init(), so it can survive
    // the trip to the scale and is expected back unchanged.
    fx.jobData()->setMessageLines({"Fresh today", "Caf\u00e9 special"});
    // The first line becomes the advertisement head. The remaining lines are joined with CR LF
    // into the tail.
    fx.jobData()->setAdInfoLines({"Corner Shop", "Tel 123", "Open 8-20"});

    YxCommucationProcess process;
    // The second argument is set in the tests that look at "total:" and "cur:" progress events;
    // the other tests leave it out.
    CommSignalRecorder rec(&process, true);
    QVERIFY(CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress()));

    const QJsonObject st = fx.state();
    QCOMPARE(batchCounts(st), QList<int>({4, 4, 1}));
    QCOMPARE(batchIndexes(st), QList<int>({0, 1, 2}));
    const QJsonObject plus = st.value("plus").toObject();
    QCOMPARE(plus.keys(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    // Every key with the value of its record field.
    for (int lf = 1; lf <= 9; ++lf) {
        const QJsonObject p = plus.value(QString::number(lf)).toObject();
        // The keys are compared before the whole object, so a missing or extra key is reported by
        // name and not just as two unequal objects.
        QCOMPARE(p.keys(), pluKeys());
        QCOMPARE(p, expectedPluObject(lf));
    }

    // Messages and advertisements follow the PLUs.
    const QJsonObject messages = st.value("messages").toObject();
    QCOMPARE(messages.value("0").toString(), QStringLiteral("Fresh today"));
    QCOMPARE(messages.value("1").toString(), QString::fromUtf8("Caf\xc3\xa9 special"));
    QCOMPARE(st.value("adHead").toString(), QStringLiteral("Corner Shop"));
    QCOMPARE(st.value("adTail").toString(), QStringLiteral("Tel 123\r\nOpen 8-20"));
    QCOMPARE(st.value("pluClears").toInt(), 1);

    // Each pair is a state and a step: 1 when a step begins, 0 when it ends well. Step 16 encloses
    // the whole job, and 3, 13 and 12 are PLUs, messages and advertisements. The clear, step 5,
    // reports its end only.
    QCOMPARE(rec.results(),
             (QList<QPair<int, int>>{
                 {1, 16}, {0, 5}, {1, 3}, {0, 3}, {1, 13}, {0, 13}, {1, 12}, {0, 12}, {0, 16}}));
    const QStringList events = rec.events();
    const int plu = events.indexOf("status:0:Update PLU Data");
    // indexOf() gives -1 when the text is absent, and the slice below would then start at the
    // wrong event.
    QVERIFY(plu >= 0);
    // The slice begins two places after the status text, so the event directly after it is not
    // compared here. The total counts batches, not PLUs: nine PLUs in fours make 3.
    QCOMPARE(events.mid(plu + 2, 7), QStringList({"total:3", "cur:1", "cur:2", "cur:3", "result:0:3"}) +
                                         QStringList({"status:0:Update MSG Data", "result:1:13"}));
}

// The fault column names the emulator call that must fail and nth says which call of it; an empty
// name injects nothing. The batches column lists only what the scale accepted.
void E2eCommJobsDownload::downloadPluJob5Batches_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QList<int>>("batches");
    QTest::addColumn<bool>("jobOk");
    QTest::addColumn<bool>("messagesSent");

    QTest::newRow("8 PLUs") << 8 << QString() << 0 << QList<int>({4, 4}) << true << true;
    // An empty PLU list is not an error: no batch goes out, but the messages and advertisements
    // still follow and the job ends well.
    QTest::newRow("empty list") << 0 << QString() << 0 << QList<int>() << true << true;
    // A failed batch fails the job, yet messages and advertisements still go.
    QTest::newRow("second batch fails") << 9 << "yxscaleDownLoadPLU" << 2 << QList<int>({4}) << false << true;
    // A failed clear sends nothing at all.
    QTest::newRow("clear fails") << 9 << "yxscaleClearPLUData" << 1 << QList<int>() << false << false;
}

// Runs job 5 with one message and one advertisement line, so that their presence on the scale
// shows how far the job went after a fault. With nine PLUs and a failing second batch the scale
// holds {4}: the last single PLU is not sent either.
void E2eCommJobsDownload::downloadPluJob5Batches() {
    QFETCH(int, count);
    QFETCH(QString, fault);
    QFETCH(int, nth);
    QFETCH(QList<int>, batches);
    QFETCH(bool, jobOk);
    QFETCH(bool, messagesSent);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.jobData()->setPluRecords(makePlus(count));
    fx.jobData()->setMessageLines({"m0"});
    fx.jobData()->setAdInfoLines({"Shop"});
    if (!fault.isEmpty())
        fx.emulator().injectFault(fault, nth, ScaleEmulator::FaultKind::Fail);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    // runJob() is expected to return true in the failing rows as well. It tells that the job ran
    // to its end, not that it succeeded; success is read from the last result.
    QVERIFY(CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress()));

    const QJsonObject st = fx.state();
    QCOMPARE(batchCounts(st), batches);
    QCOMPARE(st.value("messages").toObject().contains("0"), messagesSent);
    // A head that was never sent is missing from the state and reads as an empty string, so one
    // comparison covers both outcomes.
    QCOMPARE(st.value("adHead").toString(), messagesSent ? QStringLiteral("Shop") : QString());
    // The closing pair of step 16 carries the outcome of the whole job, 0 for success and -1 for
    // failure, even when later steps went well after a failed batch.
    QCOMPARE(rec.results().last(), qMakePair(jobOk ? 0 : -1, int(StepConnect)));
    // Each error text must appear in the row that injects its fault and be absent from the others,
    // so both directions are checked.
    QCOMPARE(rec.events().contains("status:1:Download Plu Error"), fault == "yxscaleDownLoadPLU");
    QCOMPARE(rec.events().contains("status:1:Clear PLU data Error"), fault == "yxscaleClearPLUData");
}

// Job 3 adds PLUs to those already on the scale. Job 5 first stores LF codes 1 and 2, then job 3
// brings 10, 11 and 12, and all five must be there afterwards. Hotkeys go along with job 3,
// messages do not.
void E2eCommJobsDownload::updatePluJob3KeepsScalePlus() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.jobData()->setPluRecords(makePlus(2, 1));
    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress()));

    fx.jobData()->setPluRecords(makePlus(3, 10));
    fx.jobData()->setHotkeyList({"10", "11"});
    fx.jobData()->setMessageLines({"not sent by job 3"});
    // The recorder is created after the first job, so the results below belong to job 3 alone.
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommUpdatePlu, fx.scaleAddress()));

    const QJsonObject st = fx.state();
    QCOMPARE(st.value("pluClears").toInt(), 1); // only job 5's
    // QJsonObject returns its keys in string order, which is why "10" to "12" stand before "2".
    QCOMPARE(st.value("plus").toObject().keys(), QStringList({"1", "10", "11", "12", "2"}));
    QVERIFY(!st.value("messages").toObject().contains("0"));
    QCOMPARE(st.value("hotkeys").toObject().value("0").toArray().at(1).toInt(), 11);
    // Compared with job 5 there is no (0, 5), since nothing is cleared, and the hotkey step 9
    // follows the PLUs.
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 3}, {0, 3}, {1, 9}, {0, 9}, {0, 16}}));
}

// A longer LF code leaves room for fewer prices in a batch. The 57 PLUs split into 28 + 28 + 1 at
// length 10 and into 36 + 21 at length 6.
void E2eCommJobsDownload::prices_data() {
    QTest::addColumn<int>("lfcodeLen");
    QTest::addColumn<int>("batches");
    QTest::newRow("LfcodeLen 10: 28, 28, 1") << 10 << 3;
    QTest::newRow("LfcodeLen 6: 36, 21") << 6 << 2;
}

void E2eCommJobsDownload::prices() {
    QFETCH(int, lfcodeLen);
    QFETCH(int, batches);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.config()->setLfcodeLen(lfcodeLen);
    TPluList plus = makePlus(57);
    fx.jobData()->setPluRecords(plus);
    YxCommucationProcess process;
    // The PLUs must be on the scale before the price job runs, because that job only changes
    // prices. A code the scale does not hold would be listed under "unknownPrices", which has to
    // stay empty.
    QVERIFY(CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress()));

    // The shift makes old and new prices differ for every PLU. Code 28 goes from 2805 to 3805, so
    // a price that was not sent cannot pass as updated.
    for (TPLU &p : plus)
        p.setUnitPrice(p.UnitPrice() + 1000);
    fx.jobData()->setPluRecords(plus);
    CommSignalRecorder rec(&process, true);
    QVERIFY(CommFixture::runJob(process, CommDownloadPrice, fx.scaleAddress()));

    const QJsonObject st = fx.state();
    QCOMPARE(st.value("priceBatches").toInt(), batches);
    QCOMPARE(calls(st, "yxscaleUpDatePrice"), batches);
    const QJsonObject stored = st.value("plus").toObject();
    QCOMPARE(stored.size(), 57);
    // These codes sit at the batch edges: 28 and 29 on either side of the first cut at length 10,
    // 36 and 37 at length 6, and 1 and 57 at the ends. An entry lost or doubled at a cut would
    // show here.
    for (int lf : {1, 28, 29, 36, 37, 57})
        QCOMPARE(stored.value(QString::number(lf)).toObject().value("UnitPrice").toInt(),
                 100 * lf + 5 + 1000);
    QVERIFY(st.value("unknownPrices").toObject().isEmpty());
    QStringList expected{"total:" + QString::number(batches)};
    for (int b = 1; b <= batches; ++b)
        expected << "cur:" + QString::number(b);
    // The totals are listed first and the steps after them, so this checks the number and order
    // within each kind but not how the two kinds interleave.
    QCOMPARE(rec.eventsOf("total") + rec.eventsOf("cur"), expected);
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 17}, {0, 17}, {0, 16}}));
}

// A page always holds 84 keys, and stride is the distance between the first positions of two
// pages. With stride 84 the third page covers 169 to 252. With stride 50 page 0 covers 1 to 84 and
// page 1 covers 51 to 134, so 34 keys are sent twice.
void E2eCommJobsDownload::hotkeys_data() {
    QTest::addColumn<int>("lfcodeLen");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("stride");
    QTest::newRow("three pages") << 6 << 3 << 84;
    QTest::newRow("five overlapping pages") << 10 << 5 << 50;
}

void E2eCommJobsDownload::hotkeys() {
    QFETCH(int, lfcodeLen);
    QFETCH(int, pages);
    QFETCH(int, stride);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.config()->setLfcodeLen(lfcodeLen);
    // 300 entries: only 224 count; 0, negative and non-numbers leave 0.
    QStringList list;
    for (int k = 1; k <= 300; ++k)
        list << QString::number(1000 + k);
    // Index 1 is position 2, as positions count from one. The three unusable entries take
    // positions 2 to 4, and those after them must not move up.
    list[1] = "0";
    list[2] = "-5";
    list[3] = "abc";
    fx.jobData()->setHotkeyList(list);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process, true);
    QVERIFY(CommFixture::runJob(process, CommDownloadHotkey, fx.scaleAddress()));

    const QJsonObject hk = fx.state().value("hotkeys").toObject();
    QCOMPARE(hk.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const QJsonArray keys = hk.value(QString::number(page)).toArray();
        QCOMPARE(keys.size(), 84);
        for (int i = 0; i < 84; ++i) {
            // Position is the one-based place in the list, and the entry there was 1000 plus that
            // place. With stride 50, page 1 and key 0 give position 51 and code 1051; on page 4,
            // key 24 is position 225, past the limit, and must be 0.
            const int position = page * stride + i + 1;
            int expected = position <= 224 ? 1000 + position : 0;
            if (position >= 2 && position <= 4)
                expected = 0;
            QCOMPARE(keys.at(i).toInt(), expected);
        }
    }
    QCOMPARE(rec.eventsOf("total"), QStringList({"total:" + QString::number(pages)}));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 9}, {0, 9}, {0, 16}}));
}

// Job 45 sends the advertisement lines without PLUs or messages. The second half runs it again
// with a failing head.
void E2eCommJobsDownload::storeNameJob45() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.jobData()->setAdInfoLines({"Store One"});
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommStoreName, fx.scaleAddress()));
    QCOMPARE(fx.state().value("adHead").toString(), QStringLiteral("Store One"));
    QCOMPARE(fx.state().value("adTail").toString(), QString()); // one line: an empty tail, still sent
    QCOMPARE(calls(fx.state(), "yxscaleDownLoadAdTail"), 1);
    QVERIFY(rec.events().contains("status:0:Update Ad Info Data"));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 12}, {0, 12}, {0, 16}}));

    // A failed head send does not send the tail.
    fx.emulator().resetState();
    // The new lines do include a tail, so its absence can only come from the failed head.
    fx.emulator().injectFault("yxscaleDownLoadAdHead", 0, ScaleEmulator::FaultKind::Fail);
    fx.jobData()->setAdInfoLines({"Store Two", "Contact"});
    rec.clear();
    QVERIFY(CommFixture::runJob(process, CommStoreName, fx.scaleAddress()));
    QVERIFY(rec.events().contains("status:1:Download Ad Header fail"));
    QVERIFY(rec.results().contains(qMakePair(-1, 12)));
    // The call counter outlives resetState(): the 1 is from the first run, and a tail sent in the
    // second would make it 2.
    QCOMPARE(calls(fx.state(), "yxscaleDownLoadAdTail"), 1); // unchanged
}

// The AI label server a job sends is the one configured when the job was
// handed over: settings changed before the thread starts do not reach it.
void E2eCommJobsDownload::aiLabelServerAsHanded() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    FtpParamCfg ftp(fx.filePath(QStringLiteral("ftpParamCfg.CFG")));
    auto configure = [&ftp](const QString &server, const QString &user, const QString &password, int port) {
        ftp.setLabelFtpServer(server);
        ftp.setLabelFtpUser(user);
        ftp.setLabelFtpPassword(password);
        ftp.setLabelFtpPort(port);
    };
    // The password is stored encrypted, yet the scale must receive the plain text, so the job has
    // to decrypt it on the way.
    configure(QStringLiteral("127.0.0.1"), QStringLiteral("scale"), encryptText(QStringLiteral("s3cret")), 2821);
    // g_DownloadChoice selects the steps of a CommDownloadData job. With PLUs off and the AI label
    // on, step 49 is the only one inside step 23.
    g_DownloadChoice.plu = false;
    g_DownloadChoice.aiLabelFiles = true;

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    // Handing over and starting are separate calls here, which leaves room to change the settings
    // in between. setParam() is the moment at which the server must be captured.
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommDownloadData);
    process.resetFlags();
    // If the job read the settings while running, it would now find no server and end step 49 with
    // -2, as weightUnitsAndVendors() shows for that case.
    configure(QString(), QString(), QString(), 0);
    QVERIFY(CommFixture::startAndWait(process));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 23}, {1, 49}, {0, 49}, {0, 23}, {0, 16}}));
    const QJsonObject sent = fx.state().value("aiLabelFile").toObject();
    QCOMPARE(sent.value("Ipaddr").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(sent.value("Password").toString(), QStringLiteral("s3cret"));
    QCOMPARE(sent.value("Port").toInt(), 2821);
    g_DownloadChoice.aiLabelFiles = false;
}

// Three runs share one fixture and process: user weight units, an AI label step without a server,
// and vendor passwords from the database. The recorder is cleared between runs, so each result
// list covers one job.
void E2eCommJobsDownload::weightUnitsAndVendors() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.setSystemValue("User Weight Unit", "3", "Bunch");
    fx.setSystemValue("User Weight Unit", "24", "Tray");
    g_DownloadChoice.userWeightUnit = true;
    g_DownloadChoice.plu = false;

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    const QJsonObject units = fx.state().value("weightUnits").toObject();
    // All 25 units, 0 to 24, are sent even though only two have names; the unnamed ones arrive as
    // empty texts.
    QCOMPARE(units.size(), 25);
    QCOMPARE(units.value("WeightUnit3").toString(), QStringLiteral("Bunch"));
    QCOMPARE(units.value("WeightUnit24").toString(), QStringLiteral("Tray"));
    QCOMPARE(units.value("WeightUnit0").toString(), QString());
    QVERIFY(rec.results().contains(qMakePair(0, 24)));

    // No AI-label FTP server configured: the step is not done and nothing is sent.
    g_DownloadChoice.userWeightUnit = false;
    g_DownloadChoice.aiLabelFiles = true;
    rec.clear();
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    // The state -2 marks a step that was not done. It is not a failure: steps 23 and 16 still end
    // with 0.
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 23}, {1, 49}, {-2, 49}, {0, 23}, {0, 16}}));
    QCOMPARE(calls(fx.state(), "yxscaleDownloadAILabelFile"), 0);
    g_DownloadChoice.aiLabelFiles = false;

    // Vendor passwords come from the data base, read on the job's own connection.
    {
        // The block ends the life of the connection handle and the query before the job runs, and
        // neither may still exist when the connection is removed at the end.
        QSqlDatabase db = initSalesDatabase();
        QSqlQuery q(db);
        // An UPDATE that matches no row also succeeds in SQL, so this only proves that the
        // statement ran. That the row existed is shown by the name read back from the scale.
        QVERIFY(q.exec("update venderInfo set Name='Ann', Password='s3cret' where ID=1"));
    }
    rec.clear();
    QVERIFY(CommFixture::runJob(process, CommVendorPassword, fx.scaleAddress()));
    const QJsonArray venders = fx.state().value("venders").toArray();
    QCOMPARE(venders.size(), 8);
    QCOMPARE(venders.at(0).toObject().value("Vender").toString(), QStringLiteral("Ann"));
    QCOMPARE(venders.at(0).toObject().value("Password").toString(), QStringLiteral("s3cret"));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 40}, {0, 40}, {0, 16}}));
    // The secret goes to the scale only.
    for (const QString &e : rec.events())
        QVERIFY(!e.contains("s3cret"));

    // An empty table sends nothing and the job succeeds.
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("delete from venderInfo"));
    }
    fx.emulator().resetState();
    rec.clear();
    QVERIFY(CommFixture::runJob(process, CommVendorPassword, fx.scaleAddress()));
    // The single call belongs to the earlier vendor job, because resetState() keeps the counters.
    // A send for the empty table would make it 2.
    QCOMPARE(calls(fx.state(), "yxscaleDownLoadVenderPassWord"), 1);
    QCOMPARE(rec.results().last(), qMakePair(0, 16));
    { QSqlDatabase::database().close(); }
    // Qt requires that no query or open handle still uses a connection when it is removed, which
    // is why the code above keeps them in blocks of their own.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void E2eCommJobsDownload::switchedSteps_data() {
    QTest::addColumn<bool>("useAi");
    QTest::addColumn<bool>("newCard");
    QTest::newRow("long messages, add-info, trace") << true << false;
    QTest::newRow("new-card messages, add-info, trace") << false << true;
}

// Runs job 5 with the optional steps switched on: additional PLU information, trace information
// and one of two message forms. Both rows supply normal and long messages, so the switches alone
// decide which set is sent.
void E2eCommJobsDownload::switchedSteps() {
    QFETCH(bool, useAi);
    QFETCH(bool, newCard);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    {
        // The block matters: QSettings writes its values to disk at the latest when destroyed, and
        // the file must be complete before VerContrlConfig opens it.
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        ini.setValue("Function/IsUseAI", useAi ? 1 : 0);
        ini.setValue("Function/IsNewCardMsg", newCard ? 1 : 0);
        ini.setValue("Function/IsShowPluAddinfo", 1);
    }
    VerContrlConfig switches(fx.filePath("vctdata.dat"));
    VerContrlConfig *previous = g_VerContrlConfig;
    // The job reaches the switches through this global pointer, so the local object must stay
    // alive until the run is over.
    g_VerContrlConfig = &switches;
    fx.config()->setCompanyID("mertal_7");
    fx.config()->load();
    TPluList plus = makePlus(5);
    // Index 1 holds LF code 2, so "Farm A" is expected at trace position 1 with ProductID 2.
    // Positions without a text are sent too, which makes five entries.
    plus[1].setTraceInfo("Farm A");
    plus[3].setTraceInfo("Farm B");
    fx.jobData()->setPluRecords(plus);
    fx.jobData()->setMessageLines({"first", "second", "third"});
    // The digits after "Msg_" give the message number: "Msg_00000002" becomes 2. "Msg_xx" has no
    // number and ends up as message 0.
    fx.jobData()->setLongMessages(
        QJsonObject{{"Msg_00000002", "two"}, {"Msg_00000001", "one"}, {"Msg_xx", "none"}});

    YxCommucationProcess process;
    CommSignalRecorder rec(&process, true);
    QVERIFY(CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress()));
    g_VerContrlConfig = previous;

    const QJsonObject st = fx.state();
    QCOMPARE(st.value("pluAddInfo").toObject().size(), 5);
    QVERIFY(st.value("pluAddInfo").toObject().value("0").toString().contains("\"LFCode\""));
    // MERTAL_7: every position's trace information, in batches of two.
    const QJsonArray trace = st.value("traceInfo").toArray();
    QCOMPARE(trace.size(), 5);
    QCOMPARE(trace.at(1).toObject().value("TraceInfo").toString(), QStringLiteral("Farm A"));
    QCOMPARE(trace.at(1).toObject().value("ProductID").toInt(), 2);
    // Five entries in batches of two need three calls: 2 + 2 + 1.
    QCOMPARE(st.value("calls").toObject().value("yxscaleDownloadPluTraceInfo").toInt(), 3);
    const QStringList ev = rec.events();
    const int traceStart = ev.indexOf("result:1:46");
    QVERIFY(traceStart >= 0);
    // The total is announced twice, 5 at the start and 3 before the last step. The slice pins that
    // order.
    QCOMPARE(ev.mid(traceStart, 7),
             QStringList({"result:1:46", "total:5", "cur:1", "cur:2", "total:3", "cur:3", "result:0:46"}));
    QVERIFY(ev.contains("result:0:42"));
    if (useAi) {
        const QJsonObject lm = st.value("longMessages").toObject();
        QCOMPARE(lm.value("1").toString(), QStringLiteral("one"));
        QCOMPARE(lm.value("2").toString(), QStringLiteral("two"));
        QCOMPARE(lm.value("0").toString(), QStringLiteral("none"));
        // The message forms exclude each other: with long messages on, the normal ones must not
        // reach the scale at all.
        QVERIFY(!st.contains("messages"));
    } else {
        const QJsonObject nm = st.value("newCardMessages").toObject();
        QCOMPARE(nm.keys(), QStringList({"0", "1", "2"}));
        QCOMPARE(nm.value("2").toString(), QStringLiteral("third"));
        QVERIFY(!st.contains("longMessages"));
    }
    // Either message form reports under step 13, the step normal messages use.
    QVERIFY(ev.contains("result:0:13"));
    QCOMPARE(rec.results().last(), qMakePair(0, 16));
}

// The parameter job sends a fixed set of custom barcode formats, whether or not a setting exists
// for each. One is configured and the rest stay empty.
void E2eCommJobsDownload::customBarcodesFollowTheFunctionSettings() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.setSystemValue("Default", "Barcode101", "FFWWWWWCCCCCC");
    fx.setSystemValue("Default", "weightDecimals101", 3);
    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommDownloadParam, fx.scaleAddress()));
    const QJsonArray formats = fx.state().value("customBarcodes").toArray();
    // Eighteen formats carry the IDs 101 to 118, so the last one, at index 17, is 101 + 17.
    QCOMPARE(formats.size(), 18);
    const QJsonObject first = formats.at(0).toObject();
    QCOMPARE(first.value("BarID").toInt(), 101);
    QCOMPARE(first.value("BarFormat").toString(), QStringLiteral("FFWWWWWCCCCCC"));
    // The format has 2 + 5 + 6 = 13 characters and its BarKind is 13; the unset format below gives
    // 0.
    QCOMPARE(first.value("BarKind").toInt(), 13);
    QCOMPARE(first.value("OffsetLen").toInt(), 3);
    const QJsonObject last = formats.at(17).toObject();
    QCOMPARE(last.value("BarID").toInt(), 118);
    QCOMPARE(last.value("BarFormat").toString(), QString());
    QCOMPARE(last.value("BarKind").toInt(), 0);
}

// A main function with a QCoreApplication and no GUI is enough for these tests. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(E2eCommJobsDownload)
#include "e2e_comm_jobs_download.moc"
