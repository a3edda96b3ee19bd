// Error paths of the jobs, end to end: for each library call a job makes, the
// emulated scale fails (or drops) that call, or the owner asks the thread to
// quit while the call is on the line; the job's steps, its error texts and
// its end are checked, with what reached the scale.
#include "fixture_comm.h"

#include "app/cipher.h"
#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "app/ftpparamcfg.h"
#include "jobs/jobdata.h"
#include "labeldoc/labelrecord.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "app/tables.h"
#include "jobs/tplu.h"
#include "app/vercontrlconfig.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QJsonArray>
#include <QSettings>
#include <QSqlDatabase>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Steps = QList<QPair<int, int>>;
using Fault = ScaleEmulator::FaultKind;

// Each row of the job table is one of these: the data function fills it, and jobErrorPaths()
// prepares the fixture, runs setUp, arms the fault or the quit, runs the job and compares what was
// recorded with steps, errors, finished and check. The method table further down covers what such
// a run cannot show, since some jobs end with result 0 although one of their calls failed. Both
// tables share the fixture data and the settings objects owned by the test class, which have to be
// released before the fixture's folder goes.
struct ErrorCase {
    int job = CommTestConnect;
    // Extra data, switches and choices of the case (the common data is set
    // for every case).
    std::function<void(CommFixture &, YxCommucationProcess &)> setUp;
    // Must match the name the emulator reports, because the fault, the call hook and the final
    // callCount() check all look it up by this string.
    QString call; // the library call that goes wrong
    // Counted per call name, not over the whole run: 2 with yxscaleDownLoadPLU means the second
    // PLU batch, however many other calls came before it.
    int nth = 1;  // its use, counted from 1
    // Fail, Refuse and Drop are faults injected into the emulator. Quit injects none: the call is
    // answered as usual and only the job's thread is told to stop, so the data of that call still
    // counts as received.
    enum What { Fail, Refuse, Drop, Quit } what = Fail;
    // Pairs of result and step code, compared exactly and in order. In these tables 1 opens a
    // step, 0 closes it well and a negative value reports a failure; code 16 opens and closes the
    // whole run.
    Steps steps;          // every updateStatusResult of the run
    QStringList errors;   // every updateStatus with the error flag, in order
    bool finished = true; // updateFinish at the end
    // Optional. Left empty where the steps and the error texts already tell the whole outcome.
    std::function<void(const QJsonObject &)> check; // what the scale holds
};

// Nine is chosen for the batch size of 4 that the expected counts show: the batches are 4, 4 and
// 1, which gives the cases a first, a middle and a short last batch to break.
TPluList nineTestPlus()
{
    TPluList list;
    for (int i = 1; i <= 9; ++i) {
        TPLU p;
        p.setLFCode(i);
        p.setPluName(QByteArray("Item ") + QByteArray::number(i));
        p.setUnitPrice(100 * i);
        list.append(p);
    }
    return list;
}

// A missing key and an empty object both give an empty list, so cases that must tell "never sent"
// from "sent but empty" use contains() instead. The keys come sorted as text, not as numbers.
QStringList keysOf(const QJsonObject &st, const char *key)
{
    return st.value(QLatin1String(key)).toObject().keys();
}

// Gives 0 for a call the scale never saw, since a missing JSON value converts to 0; that is what
// the "was not sent" checks rely on.
int calls(const QJsonObject &st, const char *call)
{
    return st.value("calls").toObject().value(QLatin1String(call)).toInt();
}

// Keeps the order of arrival, so {4, 4} means two full batches arrived and the last one, of a
// single PLU, did not.
QList<int> batchCounts(const QJsonObject &st)
{
    QList<int> out;
    for (const QJsonValue &v : st.value("pluBatches").toArray())
        out << v.toObject().value("count").toInt();
    return out;
}

// Switches of vctdata.dat for one case.
void setSwitches(CommFixture &fx, const QVariantMap &values, std::unique_ptr<VerContrlConfig> *holder)
{
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // and VerContrlConfig below is built from that same file. Without the block the switches
        // might not be on disk yet.
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue("Function/" + it.key(), it.value());
    }
    // The holder owns the object while the global is only a plain pointer to it, so the global is
    // set again right after each reset and has to be cleared before the holder lets go.
    holder->reset(new VerContrlConfig(fx.filePath("vctdata.dat")));
    g_VerContrlConfig = holder->get();
}

// A small label: 80 x 16 dots, so 4 bitmap packets and 4 QR packets.
void setSmallLabel(CommFixture &fx)
{
    // Kind 6 is the key under which the scale's state lists this label, and the number the method
    // table passes to sendLabel(). The last argument is 80 / 8 = 10 bytes for each of 16 rows, 160
    // bytes, so it has to change together with Width and Height.
    TLabel l;
    l.Kind = 6;
    l.Width = 80;
    l.Height = 16;
    fx.jobData()->setLabel(LabelD0, l, QByteArray(1024, '\x5a'), QByteArray(10 * 16, '\x0f'));
}

// The AI-label FTP record the scale is sent: a complete set of settings.
std::unique_ptr<FtpParamCfg> configureAiLabelFtp(CommFixture &fx)
{
    // The caller owns the record and has to keep it for as long as the job may read the settings;
    // the test stores it in m_ftp for that reason.
    std::unique_ptr<FtpParamCfg> ftp(new FtpParamCfg(fx.filePath("ftpParamCfg.CFG")));
    ftp->setLabelFtpServer("127.0.0.1");
    ftp->setLabelFtpUser("scale");
    // Stored in encrypted form, as the setter is given the output of encryptText() and not the
    // plain text.
    ftp->setLabelFtpPassword(encryptText("pw"));
    ftp->setLabelFtpPort(2121);
    ftp->setLabelFtpFilePath("/ai");
    return ftp;
}

// Works through the setters of a live object, so it has to run before that object is deleted. Null
// is accepted, because most cases never configure the record.
void clearAiLabelFtp(FtpParamCfg *ftp)
{
    if (!ftp)
        return;
    ftp->setLabelFtpServer(QString());
    ftp->setLabelFtpUser(QString());
    ftp->setLabelFtpPassword(QString());
    ftp->setLabelFtpPort(0);
    ftp->setLabelFtpFilePath(QString());
}

// Expected at the start of every job run here, even when the connection is refused: the entry
// marks the attempt to connect, not its success.
const Steps kConnected{{1, 16}};
// Job 3 and job 5 up to the end of the PLU batches and the hotkeys.
const Steps kPluAndHotkeys{{1, 3}, {0, 3}, {1, 9}, {0, 9}};

} // namespace

// QTest carries the columns of a data table as QVariant, which needs the type to be registered;
// this also requires ErrorCase to stay copyable and default constructible.
Q_DECLARE_METATYPE(ErrorCase)

class E2eCommJobErrors : public QObject {
    Q_OBJECT
    std::unique_ptr<VerContrlConfig> m_switches;
    // Lives in the test object, which all rows share, so it would leak from one row into the next
    // if it were not released after each case.
    std::unique_ptr<FtpParamCfg> m_ftp;

    // A case's settings objects write their files when they go: they must go
    // while the case's folder is still there, or the write makes the folder
    // anew and leaves it behind. Declared right after the fixture, so that
    // it runs first also when a check ends the case early.
    class CaseSettings {
    public:
        explicit CaseSettings(E2eCommJobErrors *test) : m_test(test) {}
        // Local objects are destroyed in reverse order: the process, declared later, goes first,
        // then this guard, then the fixture with its folder. Moving the guard above the fixture or
        // below the process would break that order.
        ~CaseSettings() { m_test->releaseCaseSettings(); }
        // A copy would release the settings a second time, and earlier than intended.
        CaseSettings(const CaseSettings &) = delete;
        CaseSettings &operator=(const CaseSettings &) = delete;

    private:
        E2eCommJobErrors *m_test;
    };
    // Runs twice for a normal case, from the guard and again from cleanup(), and so must do no
    // harm when everything is already released: both pointers are then null. A global that points
    // to some other object is left alone.
    void releaseCaseSettings()
    {
        clearAiLabelFtp(m_ftp.get()); // the program-wide values stay empty for the next case
        m_ftp.reset();
        if (g_VerContrlConfig == m_switches.get())
            g_VerContrlConfig = nullptr;
        m_switches.reset();
    }

private slots:
    // QTest calls this after every row, also when a check ended the row early. The sales database
    // is closed here because only some cases open it, and a connection left over would still point
    // to the folder of the finished case.
    void cleanup()
    {
        releaseCaseSettings();
        closeThreadSalesDatabase();
        if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))) {
            // The handle is a temporary that is gone at the end of this statement; Qt warns that a
            // connection is still in use if a handle to it exists when removeDatabase() is called.
            QSqlDatabase::database().close();
            QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        }
    }

    void jobErrorPaths_data();
    void jobErrorPaths();
    void methodResults_data();
    void methodResults();
};

void E2eCommJobErrors::jobErrorPaths_data()
{
    QTest::addColumn<ErrorCase>("c");
    auto row = [](const char *name, ErrorCase c) { QTest::newRow(name) << c; };
    // Returns a set-up function instead of writing the switches now: the data function runs before
    // any fixture exists, so there is no folder for the file yet. The values are captured by copy
    // for the same reason.
    auto sw = [this](const QVariantMap &values) {
        return [this, values](CommFixture &fx, YxCommucationProcess &) { setSwitches(fx, values, &m_switches); };
    };
    // Takes a pointer to the flag's member, so that one helper can serve every kind of data of job
    // 23. The optional second argument adds the files or records which that kind of data needs.
    auto choose = [](std::atomic<bool> DownloadChoice::*choice,
                     std::function<void(CommFixture &)> more = {}) {
        return [choice, more](CommFixture &fx, YxCommucationProcess &) {
            (g_DownloadChoice.*choice) = true;
            if (more)
                more(fx);
        };
    };

    // ---- PLUs: job 3 ----
    row("job 3: a PLU batch fails",
        {CommUpdatePlu, {}, "yxscaleDownLoadPLU", 2, ErrorCase::Fail, kConnected + Steps{{1, 3}, {-1, 3}, {-1, 16}},
         {"Download Plu Error"}, true, [](const QJsonObject &st) {
             // Only the first batch is held, as a failed call leaves nothing on the scale; the
             // hotkeys are not tried after it.
             QCOMPARE(batchCounts(st), QList<int>({4}));
             QCOMPARE(calls(st, "yxscaleDownLoadHotkey"), 0);
         }});
    // Same steps as a plain failure, but the broken line adds a second error text from the end of
    // the run and updateFinish never comes.
    row("job 3: the line drops at a PLU batch",
        {CommUpdatePlu, {}, "yxscaleDownLoadPLU", 2, ErrorCase::Drop, kConnected + Steps{{1, 3}, {-1, 3}, {-1, 16}},
         {"Download Plu Error", "Data Send Fail"}, false, {}});
    // The second batch was already on the line when the quit came, so the scale holds 4 and 4; the
    // job stops before the third. It ends with -1 but without an error text.
    row("job 3: quit during a middle PLU batch",
        {CommUpdatePlu, {}, "yxscaleDownLoadPLU", 2, ErrorCase::Quit, kConnected + Steps{{1, 3}, {-1, 3}, {-1, 16}}, {},
         true, [](const QJsonObject &st) {
             QCOMPARE(batchCounts(st), QList<int>({4, 4}));
             QCOMPARE(calls(st, "yxscaleDownLoadHotkey"), 0);
         }});
    // With no batch left to skip, the quit does not count as an interruption: the hotkey steps
    // still appear and the run ends with 0.
    row("job 3: quit during the last PLU batch",
        {CommUpdatePlu, {}, "yxscaleDownLoadPLU", 3, ErrorCase::Quit, kConnected + kPluAndHotkeys + Steps{{0, 16}},
         {}, true, [](const QJsonObject &st) { QCOMPARE(batchCounts(st), QList<int>({4, 4, 1})); }});
    // Job 3 does not pass a hotkey failure on to its end: step 9 is never closed and the run still
    // ends with 0, so the error text is the only sign. Job 9 below ends with -1 for the same
    // fault.
    row("job 3: a hotkey page fails",
        {CommUpdatePlu, {}, "yxscaleDownLoadHotkey", 2, ErrorCase::Fail,
         kConnected + Steps{{1, 3}, {0, 3}, {1, 9}, {0, 16}}, {"Download Hotkey fail"}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "hotkeys"), QStringList({"0"})); }});
    // Unlike the hotkeys, this failure goes all the way up, through steps 42 and 3 to the end of
    // the run, yet without any error text. The third call fails, so entries 0 and 1 are held.
    row("job 3: additional information fails",
        {CommUpdatePlu, sw({{"IsShowPluAddinfo", 1}}), "yxscaleDownLoad_PUPUPLUaddInfo", 3, ErrorCase::Fail,
         kConnected + kPluAndHotkeys + Steps{{1, 42}, {-1, 42}, {-1, 3}, {-1, 16}}, {}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "pluAddInfo"), QStringList({"0", "1"})); }});
    row("job 3: trace information fails",
        {CommUpdatePlu,
         [](CommFixture &fx, YxCommucationProcess &) {
             // Step 46 appears only in this row, which is also the only one to set the company ID;
             // without it the named call would not be reached.
             fx.config()->setCompanyID("MERTAL_7");
             fx.config()->load();
         },
         "yxscaleDownloadPluTraceInfo", 1, ErrorCase::Fail,
         kConnected + kPluAndHotkeys + Steps{{1, 46}, {0, 16}}, {"Download Traceability Information Error"}, true,
         {}});

    // ---- hotkeys: job 9 ----
    row("job 9: a hotkey page fails",
        {CommDownloadHotkey, {}, "yxscaleDownLoadHotkey", 1, ErrorCase::Fail, kConnected + Steps{{1, 9}, {-1, 16}},
         {"Download Hotkey fail"}, true, [](const QJsonObject &st) { QVERIFY(keysOf(st, "hotkeys").isEmpty()); }});

    // ---- PLUs with messages and advertisements: job 5 ----
    const Steps job5Head = kConnected + Steps{{0, 5}} + kPluAndHotkeys;
    // The steps of an advertisement transfer that goes well. Most job 5 cases append them, because
    // a fault in the messages does not keep the advertisements from being sent.
    const Steps adsOk{{1, 12}, {0, 12}};
    // A failed clearing stops job 5 at once. The check uses contains() because messages and
    // advertisement head must be absent from the state, not just empty.
    row("job 5: clearing fails",
        {CommDownloadPlu, {}, "yxscaleClearPLUData", 1, ErrorCase::Fail,
         kConnected + Steps{{0, 5}, {1, 3}, {-1, 5}, {-1, 16}}, {"Clear PLU data Error"}, true,
         [](const QJsonObject &st) {
             QCOMPARE(calls(st, "yxscaleDownLoadPLU"), 0);
             QVERIFY(!st.contains("messages"));
             QVERIFY(!st.contains("adHead"));
         }});
    // Contrast with the clearing above: once the old data is cleared, a failed batch skips the
    // hotkeys but not the messages and advertisements. The failure is kept and reported as -1 for
    // step 5 after them.
    row("job 5: a PLU batch fails, messages and advertisements still go",
        {CommDownloadPlu, {}, "yxscaleDownLoadPLU", 1, ErrorCase::Fail,
         kConnected + Steps{{0, 5}, {1, 3}, {1, 13}, {0, 13}} + adsOk + Steps{{-1, 5}, {-1, 16}},
         {"Download Plu Error"}, true, [](const QJsonObject &st) {
             QCOMPARE(keysOf(st, "messages"), QStringList({"0", "1"}));
             QCOMPARE(st.value("adHead").toString(), QStringLiteral("Corner Shop"));
         }});
    row("job 5: a message fails",
        {CommDownloadPlu, {}, "yxscaleDownLoadMessage", 2, ErrorCase::Fail,
         job5Head + Steps{{1, 13}, {-1, 13}} + adsOk + Steps{{0, 16}}, {"Download Message fail"}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "messages"), QStringList({"0"})); }});
    // The quit ends only the message loop: message 0 arrived, step 13 is never closed, and the
    // advertisements still go out in full before the run ends with 0.
    row("job 5: quit during a message",
        {CommDownloadPlu, {}, "yxscaleDownLoadMessage", 1, ErrorCase::Quit,
         job5Head + Steps{{1, 13}} + adsOk + Steps{{0, 16}}, {}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "messages"), QStringList({"0"})); }});
    // The switch leads the job to the new-card call. The failure here gives a text but no closing
    // result for step 13, unlike the -1 of the ordinary message call.
    row("job 5: a new-card message fails",
        {CommDownloadPlu, sw({{"IsNewCardMsg", 1}}), "yxscaleDownLoadMessage_NewSDCard", 1, ErrorCase::Fail,
         job5Head + Steps{{1, 13}} + adsOk + Steps{{0, 16}}, {"Download Message fail"}, true,
         [](const QJsonObject &st) { QVERIFY(keysOf(st, "newCardMessages").isEmpty()); }});
    row("job 5: a long message fails",
        {CommDownloadPlu,
         [this](CommFixture &fx, YxCommucationProcess &) {
             setSwitches(fx, {{"IsUseAI", 1}}, &m_switches);
             fx.jobData()->setLongMessages(QJsonObject{{"Msg_00000001", "one"}, {"Msg_00000002", "two"}});
         },
         "yxscaleDownLoadAILongMsg", 2, ErrorCase::Fail, job5Head + Steps{{1, 13}} + adsOk + Steps{{0, 16}},
         {"Download Message fail"}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "longMessages"), QStringList({"1"})); }});
    // Neither the steps nor the error texts differ from a good run and both messages arrive, so
    // the callCount() check in jobErrorPaths() is what shows that the fault was met at all.
    row("job 5: clearing the messages fails",
        {CommDownloadPlu, {}, "yxscaleClearMessage", 1, ErrorCase::Fail,
         job5Head + Steps{{1, 13}, {0, 13}} + adsOk + Steps{{0, 16}}, {}, true,
         [](const QJsonObject &st) { QCOMPARE(keysOf(st, "messages"), QStringList({"0", "1"})); }});
    // Head and tail failures give identical steps. They are told apart by the error text and by
    // the state: after a failed head the tail is not tried.
    row("job 5: the advertisement head fails",
        {CommDownloadPlu, {}, "yxscaleDownLoadAdHead", 1, ErrorCase::Fail,
         job5Head + Steps{{1, 13}, {0, 13}, {1, 12}, {-1, 12}, {0, 16}}, {"Download Ad Header fail"}, true,
         [](const QJsonObject &st) { QCOMPARE(calls(st, "yxscaleDownLoadAdTail"), 0); }});
    row("job 5: the advertisement tail fails",
        {CommDownloadPlu, {}, "yxscaleDownLoadAdTail", 1, ErrorCase::Fail,
         job5Head + Steps{{1, 13}, {0, 13}, {1, 12}, {-1, 12}, {0, 16}}, {"Download Ad Tail fail"}, true,
         [](const QJsonObject &st) { QVERIFY(!st.contains("adTail")); }});

    // ---- jobs of one method ----
    row("job 17: a price batch fails",
        {CommDownloadPrice, {}, "yxscaleUpDatePrice", 1, ErrorCase::Fail,
         kConnected + Steps{{1, 17}, {0, 17}, {-1, 16}}, {"Update Price fail"}, true, {}});
    // The step itself closes with 0 although the read failed; the failure shows in the text and in
    // the -1 that ends the run.
    row("job 19: reading the function settings fails",
        {CommUploadParam, {}, "yxscaleUploadData", 1, ErrorCase::Fail, kConnected + Steps{{1, 19}, {0, 19}, {-1, 16}},
         {"Upload Scale Config fail"}, true, {}});
    // Step 20 opens twice and closes twice here, first with -1 and then with 0. A refused block
    // keeps the custom barcodes from being sent.
    row("job 20: the parameter block is refused",
        {CommDownloadParam, {}, "yxscaleDownLoadData", 1, ErrorCase::Refuse,
         kConnected + Steps{{1, 20}, {1, 20}, {-1, 20}, {0, 20}, {-1, 16}}, {"Download Scale Config fail"}, true,
         [](const QJsonObject &st) { QCOMPARE(calls(st, "yxscaleDownLoadCustomBar"), 0); }});
    // The block is already on the scale when the barcodes fail, and the run ends with 0, so the
    // error text alone reports the failure.
    row("job 20: the custom barcodes fail",
        {CommDownloadParam, {}, "yxscaleDownLoadCustomBar", 1, ErrorCase::Fail,
         kConnected + Steps{{1, 20}, {1, 20}, {0, 20}, {0, 20}, {0, 16}}, {"DownLoad CustomBar Fail"}, true,
         [](const QJsonObject &st) { QVERIFY(st.contains("paramBlock")); }});
    // The sales database has to be opened for each case, since cleanup() removes the connection
    // after every row.
    row("job 40: the vendor passwords fail",
        {CommVendorPassword, [](CommFixture &, YxCommucationProcess &) { initSalesDatabase(); },
         "yxscaleDownLoadVenderPassWord", 1, ErrorCase::Fail, kConnected + Steps{{1, 40}, {0, 40}, {-1, 16}}, {},
         true, {}});
    // No step of its own is reported for this job: the closing -1 follows the opening entry
    // directly, and the text names the subject without saying that it failed.
    row("job 44: the product key fails",
        {CommProductKey,
         [](CommFixture &fx, YxCommucationProcess &) { fx.jobData()->setProductKeyJson("{\"Key\": \"K-1\"}"); },
         "yxscaleDownLoadProductKeySN", 1, ErrorCase::Fail, kConnected + Steps{{-1, 16}},
         {"Product key information"}, true, {}});
    row("job 45: the store name's head fails",
        {CommStoreName, {}, "yxscaleDownLoadAdHead", 1, ErrorCase::Fail,
         kConnected + Steps{{1, 12}, {-1, 12}, {0, 16}}, {"Download Ad Header fail"}, true, {}});
    row("job 45: the store name's tail fails",
        {CommStoreName, {}, "yxscaleDownLoadAdTail", 1, ErrorCase::Fail,
         kConnected + Steps{{1, 12}, {-1, 12}, {0, 16}}, {"Download Ad Tail fail"}, true, {}});
    row("job 15: the sales upload fails",
        {CommUploadSales, {}, "yxscaleUploadSaleData", 1, ErrorCase::Fail,
         kConnected + Steps{{1, 15}, {-1, 15}, {-1, 16}},
         {"Upload Scale Data fail: nothing was stored; the records stay on the scale for the next upload"}, true, {}});
    // The file has to exist in the case's folder before the job starts. Step 14 reports 0 and then
    // -1, so a reader of the steps must not take the first 0 as the final result.
    row("job 14: the firmware transfer fails",
        {CommUpgradeFirmware,
         [](CommFixture &fx, YxCommucationProcess &p) {
             fx.writeFile("scale.Hex", QByteArray(3000, 'F'));
             p.setFirmwareFile(fx.filePath("scale.Hex"));
         },
         "yxscaleUpgradeFirmware", 1, ErrorCase::Fail, kConnected + Steps{{1, 14}, {0, 14}, {-1, 14}, {-1, 16}},
         {"Update Firmware fail"}, true, {}});
    // Ends with 0 and without a text, just like a good run; that the call was reached is proved by
    // the call count alone.
    row("job 31: sending the rare characters fails",
        {CommRarewords,
         [](CommFixture &fx, YxCommucationProcess &) { fx.writeFile("OTHERHZ.dat", "\xB0\xA1\r\n"); },
         "yxscaleDownLoadRarewords", 1, ErrorCase::Fail, kConnected + Steps{{1, 31}, {0, 31}, {0, 16}}, {}, true,
         {}});

    // ---- the selected data: job 23 (step results are not examined) ----
    const Steps in23 = kConnected + Steps{{1, 23}};
    // Job 23 closes with 0 whatever its parts returned. A failed part therefore shows only in the
    // steps between in23 and end23, in an error text, or not at all.
    const Steps end23{{0, 23}, {0, 16}};
    row("job 23: weight units fail",
        {CommDownloadData, choose(&DownloadChoice::userWeightUnit), "yxscaleDownLoadWeightUnit", 1,
         ErrorCase::Fail, in23 + Steps{{1, 24}, {-1, 24}} + end23, {}, true, {}});
    // Nothing in the steps or the texts betrays this failure, so the row proves that the call was
    // reached and that the job carries on to its normal end.
    row("job 23: the exchange rate fails",
        {CommDownloadData, choose(&DownloadChoice::changeRate), "yxscaleDownloadExchangeRate", 1, ErrorCase::Fail,
         in23 + end23, {}, true, {}});
    // The one place in these tables where a step reports -2 instead of -1.
    row("job 23: the input method file fails",
        {CommDownloadData,
         choose(&DownloadChoice::inputMethod, [](CommFixture &fx) { fx.writeFile("IMPY.bin", QByteArray(700, 'i')); }),
         "yxscaleDownLoadIM", 1, ErrorCase::Fail, in23 + Steps{{1, 41}, {-2, 41}} + end23, {}, true, {}});
    // Step 48 reports 0 even though the call failed; the method table checks that downloadDevice()
    // itself returns -1.
    row("job 23: the serial number fails",
        {CommDownloadData,
         choose(&DownloadChoice::serialNumber, [](CommFixture &fx) { fx.jobData()->setSerialNumberText("SN-7"); }),
         "yxscaleDownLoadDevice", 1, ErrorCase::Fail, in23 + Steps{{0, 48}} + end23, {}, true, {}});
    row("job 23: the AI-label record fails",
        {CommDownloadData,
         [this](CommFixture &fx, YxCommucationProcess &) {
             g_DownloadChoice.aiLabelFiles = true;
             m_ftp = configureAiLabelFtp(fx);
         },
         "yxscaleDownloadAILabelFile", 1, ErrorCase::Fail, in23 + Steps{{1, 49}, {-1, 49}} + end23, {}, true, {}});
    // The -1 of the failed packet is followed by a 0 for the same step, so the last result of step
    // 21 does not tell whether the label arrived.
    row("job 23: a label packet fails",
        {CommDownloadData, choose(&DownloadChoice::labelD0, setSmallLabel), "yxscaleDownLoadData", 2, ErrorCase::Fail,
         in23 + Steps{{1, 21}, {-1, 21}, {0, 21}} + end23, {"Data Send Fail"}, true, {}});
    // The quit comes during the second call, and the scale counts one block for the label:
    // blockCount is not the number of yxscaleDownLoadData calls.
    row("job 23: quit during a label packet",
        {CommDownloadData, choose(&DownloadChoice::labelD0, setSmallLabel), "yxscaleDownLoadData", 2, ErrorCase::Quit,
         in23 + Steps{{1, 21}, {0, 21}} + end23, {}, true, [](const QJsonObject &st) {
             QCOMPARE(st.value("labels").toObject().value("6").toObject().value("blockCount").toInt(), 1);
         }});
    // The 600 bytes must be more than one packet holds, otherwise the second call that is to fail
    // would never be made.
    row("job 23: a font packet fails",
        {CommDownloadData,
         choose(&DownloadChoice::singleFont, [](CommFixture &fx) { fx.writeFile("8x16.fnt", QByteArray(600, 'f')); }),
         "yxscaleDownLoadData", 2, ErrorCase::Fail, in23 + Steps{{1, 25}, {-1, 25}} + end23, {"Data Send Fail"}, true,
         {}});
    row("job 23: an other-font packet fails",
        {CommDownloadData,
         choose(&DownloadChoice::doubleFont, [](CommFixture &fx) { fx.writeFile("16H16.fnt", QByteArray(600, 'h')); }),
         "yxscaleDownLoadData", 2, ErrorCase::Fail, in23 + Steps{{1, 30}, {-1, 30}} + end23, {"Data Send Fail"},
         true, {}});
    // The packet on the line is still stored, so one is counted. The step stays open without a
    // result, where the failing packet above closes it with -1.
    row("job 23: quit during an other-font packet",
        {CommDownloadData,
         choose(&DownloadChoice::doubleFont, [](CommFixture &fx) { fx.writeFile("16H16.fnt", QByteArray(600, 'h')); }),
         "yxscaleDownLoadData", 1, ErrorCase::Quit, in23 + Steps{{1, 30}} + end23, {}, true,
         [](const QJsonObject &st) {
             QCOMPARE(st.value("fontFiles").toObject().value("16H16.fnt").toObject().value("packets").toInt(), 1);
         }});

    // ---- the connection itself ----
    row("job 16: the connection is refused",
        {CommTestConnect, {}, "yxscaleConnect", 1, ErrorCase::Refuse, kConnected + Steps{{-1, 16}}, {"Connect Fail"},
         false, {}});
    // A failed disconnect is treated like a lost connection: the run ends with -1 and updateFinish
    // does not come, although the connecting itself went well.
    row("job 16: the goodbye fails",
        {CommTestConnect, {}, "yxscaleDisConnect", 1, ErrorCase::Fail, kConnected + Steps{{-1, 16}},
         {"Data Send Fail"}, false, {}});
    // Reading the scale type is not needed for success: the run ends with 0, without an error
    // text, and finishes.
    row("job 16: the scale type fails",
        {CommTestConnect, {}, "yxscaleGetScaleType", 1, ErrorCase::Fail, kConnected + Steps{{0, 16}}, {}, true, {}});
}

void E2eCommJobErrors::jobErrorPaths()
{
    QFETCH(ErrorCase, c);

    CommFixture fx;
    const CaseSettings caseSettings(this);
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.jobData()->setPluRecords(nineTestPlus());
    fx.jobData()->setHotkeyList({"1", "2", "3"});
    fx.jobData()->setMessageLines({"Fresh today", "Sale"});
    fx.jobData()->setAdInfoLines({"Corner Shop", "Tel 123", "Open 8-20"});
    // Cleared before the case's own set-up, so that a job 23 row sends just the data it picks and
    // its steps hold no PLU transfer.
    g_DownloadChoice.plu = false;

    YxCommucationProcess process;
    if (c.setUp)
        c.setUp(fx, process);
    switch (c.what) {
    case ErrorCase::Quit:
        // The hook refers to the process by reference, so it is taken out again after the run,
        // while the process still exists; the fixture with its emulator outlives the process.
        fx.emulator().setCallHook([&process, c](const QString &call, int nth) {
            if (call == c.call && nth == c.nth)
                process.quit(); // while the job waits for this answer
        });
        break;
    case ErrorCase::Fail:
        fx.emulator().injectFault(c.call, c.nth, Fault::Fail);
        break;
    case ErrorCase::Refuse:
        fx.emulator().injectFault(c.call, c.nth, Fault::Refuse);
        break;
    case ErrorCase::Drop:
        fx.emulator().injectFault(c.call, c.nth, Fault::Drop);
        break;
    }

    // Connected before the job starts, as the first entry, {1, 16}, would otherwise be missed.
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, c.job, fx.scaleAddress()));
    fx.emulator().setCallHook({});

    // The recorder writes a status as text with the error flag in the middle. The prefix
    // "status:1:" is 9 characters long, so mid(9) of "status:1:Connect Fail" leaves "Connect
    // Fail"; statuses without the flag are passed over.
    QStringList errors;
    for (const QString &e : rec.eventsOf("status"))
        if (e.startsWith("status:1:"))
            errors << e.mid(9);
    QCOMPARE(rec.results(), c.steps);
    QCOMPARE(errors, c.errors);
    QCOMPARE(rec.events().contains("finish"), c.finished);
    // Guards the rows whose expected outcome equals that of a good run: if the job stopped making
    // the call, they would otherwise still pass.
    QVERIFY2(fx.emulator().callCount(c.call) >= c.nth, "the case never reached its call");
    // A failing QCOMPARE inside the check returns only from that function, but QTest still marks
    // the row as failed.
    if (c.check)
        c.check(fx.state());
}

// The jobs that run several steps do not examine each step's result, so a
// step that reports its failure but returns success would go unseen there:
// each method is called here on a live connection with its call failing.
using MethodCall = std::function<int(YxCommucationProcess &, int handle)>;
Q_DECLARE_METATYPE(MethodCall)

void E2eCommJobErrors::methodResults_data()
{
    QTest::addColumn<MethodCall>("method");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("expected");
    // Takes the call as a plain string and converts it here, because the column is a QString and
    // QFETCH must ask for exactly that type.
    auto row = [](const char *name, MethodCall m, const char *call, int expected) {
        QTest::newRow(name) << m << QString::fromLatin1(call) << expected;
    };
    // The first line travels as the head and the rest as the tail, so both are needed for the tail
    // row below to reach its call.
    const QStringList lines{"Corner Shop", "Tel 123"};
    row("PLU batches", [](YxCommucationProcess &p, int h) { return p.downloadPlu(h, false); }, "yxscaleDownLoadPLU",
        -1);
    // The clearing comes before the batches, so this row checks that its failure is returned as
    // the result of the whole method.
    row("PLU data: clearing", [](YxCommucationProcess &p, int h) { return p.updatePluData(h); },
        "yxscaleClearPLUData", -1);
    row("prices", [](YxCommucationProcess &p, int h) { return p.updatePrices(h); }, "yxscaleUpDatePrice", -1);
    row("hotkeys", [](YxCommucationProcess &p, int h) { return p.downloadHotkeys(h); }, "yxscaleDownLoadHotkey", -1);
    row("weight units", [](YxCommucationProcess &p, int h) { return p.downloadWeightUnits(h); },
        "yxscaleDownLoadWeightUnit", -1);
    row("custom barcodes", [](YxCommucationProcess &p, int h) { return p.downloadCustomBarcodes(h, QString()); },
        "yxscaleDownLoadCustomBar", -1);
    row("trace information", [](YxCommucationProcess &p, int h) { return p.downloadTraceInfo(h, 3, true); },
        "yxscaleDownloadPluTraceInfo", -1);
    row("messages", [lines](YxCommucationProcess &p, int h) { return p.downloadMessages(h, lines); },
        "yxscaleDownLoadMessage", -1);
    row("long messages",
        [](YxCommucationProcess &p, int h) { return p.downloadLongMessages(h); },
        "yxscaleDownLoadAILongMsg", -1);
    row("advertisement head", [lines](YxCommucationProcess &p, int h) { return p.downloadAds(h, lines); },
        "yxscaleDownLoadAdHead", -1);
    // Same method and lines as the row above; only the failing call differs, so the head goes
    // through first.
    row("advertisement tail", [lines](YxCommucationProcess &p, int h) { return p.downloadAds(h, lines); },
        "yxscaleDownLoadAdTail", -1);
    row("AI-label record", [](YxCommucationProcess &p, int h) { return p.downloadAiLabelFile(h); },
        "yxscaleDownloadAILabelFile", -1);
    row("parameter block", [](YxCommucationProcess &p, int h) { return p.downloadScaleConfig(h, 0, false); },
        "yxscaleDownLoadData", -1);
    row("parameter block read back", [](YxCommucationProcess &p, int h) { return p.uploadScaleConfig(h); },
        "yxscaleUploadData", -1);
    row("serial number", [](YxCommucationProcess &p, int h) { return p.downloadDevice(h, "SN-7"); },
        "yxscaleDownLoadDevice", -1);
    // This method and the product key below hand back the library's own code, where the others
    // turn a failure into -1. A caller must therefore test for non-zero and not for -1.
    row("vendor passwords (the library's result)",
        [](YxCommucationProcess &p, int h) {
            initSalesDatabase();
            return p.downloadVendorPasswords(h);
        },
        "yxscaleDownLoadVenderPassWord", YXSCALE_ERR_FAILED);
    row("product key (the library's result)", [](YxCommucationProcess &p, int h) { return p.downloadProductKey(h); },
        "yxscaleDownLoadProductKeySN", YXSCALE_ERR_FAILED);
    // The 6 has to be the Kind that setSmallLabel() stores, or there is no such label to send.
    row("label", [](YxCommucationProcess &p, int h) { return p.sendLabel(h, 6); }, "yxscaleDownLoadData", -1);
}

void E2eCommJobErrors::methodResults()
{
    QFETCH(MethodCall, method);
    QFETCH(QString, call);
    QFETCH(int, expected);

    CommFixture fx;
    const CaseSettings caseSettings(this);
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // One set of data serves all rows: every method must find something to send, or it would never
    // reach the call that is to fail.
    fx.jobData()->setPluRecords(nineTestPlus());
    fx.jobData()->setHotkeyList({"1", "2", "3"});
    fx.jobData()->setProductKeyJson("{\"Key\": \"K-1\"}");
    fx.jobData()->setLongMessages(QJsonObject{{"Msg_00000001", "one"}});
    setSmallLabel(fx);
    m_ftp = configureAiLabelFtp(fx);

    YxCommucationProcess process;
    // No job is run here, so the parameters and flags are set by hand and the method is called
    // directly on the test's own thread.
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommTestConnect);
    process.resetFlags();
    int handle = 0;
    QCOMPARE(process.lib().yxscaleConnect("127.0.0.1", 0, &handle), 0);
    // Armed only after the connection stands, so that the fault meets the method under test and
    // not the preparation.
    fx.emulator().injectFault(call, 1, Fault::Fail);
    const int r = method(process, handle);
    // Done before the comparisons, because a failing QCOMPARE leaves the function at once and the
    // handle would stay open.
    process.lib().yxscaleDisConnect(handle);
    // Exactly one use is expected: the method has to reach the call and must also stop there. With
    // nine PLUs, for example, a method that went on after the failed first batch would give a
    // count of 3.
    QCOMPARE(fx.emulator().callCount(call), 1);
    QCOMPARE(r, expected);
}

QTEST_GUILESS_MAIN(E2eCommJobErrors)
#include "e2e_comm_job_errors.moc"
