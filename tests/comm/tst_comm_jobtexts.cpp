// Texts the PLU and master-data jobs hand to the scale library, checked on
// stand-ins of its entries (no scale, no library): the PLU batch layout and
// code page, additional information of an empty list, trace batches, and
// message failures.
#include "fixture_comm.h"
#include "fixture_plus.h"
#include "manager/plufile.h"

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


// Stand-in for the PLU batch entry: records the texts as the library gets them.
QList<QByteArray> g_pluTexts;
// Copies the text into a QByteArray of its own, so it can be examined after the job has returned.
// The bytes are kept undecoded, which the code page checks depend on. Returning 0 lets the job go
// on as after a successful call.
int YXSCALE_CALL recordPluBatch(int, const char *json, int) {
    g_pluTexts << QByteArray(json);
    return 0;
}

QList<QByteArray> g_traceTexts;
int YXSCALE_CALL recordTraceBatch(int, const char *json) {
    g_traceTexts << QByteArray(json);
    return 0;
}
int YXSCALE_CALL failAddInfo(int, int, const char *) {
    return -1;
}
// This and failNewCardMessage cover the two message entries, which differ in their parameters. The
// test installs both, so whichever one the job picks will fail.
int YXSCALE_CALL failMessage(int, int, const char *, int, int *) {
    return -1;
}
int YXSCALE_CALL failNewCardMessage(int, int, const char *, int) {
    return -1;
}

// Starts neither the emulator nor the real library; each test then fills the entries it needs in
// process.lib().
CommFixture::Options withStubbedLibrary() {
    CommFixture::Options options;
    options.startEmulator = false;
    options.withLibrary = false;
    return options;
}

// vctdata.dat switches for one test; the fixture's object comes back after.
class Switches {
public:
    // The values go under the Function group, and sync() writes them to disk before
    // VerContrlConfig opens the same path. The old global pointer is kept before the new one
    // replaces it.
    Switches(const CommFixture &fx, const QVariantMap &values) {
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue("Function/" + it.key(), it.value());
        ini.sync();
        m_switches.reset(new VerContrlConfig(fx.filePath("vctdata.dat")));
        m_previous = g_VerContrlConfig;
        g_VerContrlConfig = m_switches.get();
    }
    // The global is put back here, before m_switches is destroyed, so it does not point to a
    // deleted object. Declare a Switches after its CommFixture: it is then destroyed first, while
    // the fixture's own object still exists.
    ~Switches() { g_VerContrlConfig = m_previous; }

private:
    std::unique_ptr<VerContrlConfig> m_switches;
    VerContrlConfig *m_previous = nullptr;
};

} // namespace

// Every test builds its own CommFixture and YxCommucationProcess, replaces single library entries
// in process.lib() and calls the job method directly. The result is checked on the return value,
// on the recorded texts and on the order of signals that CommSignalRecorder has noted. The
// recording lists are globals, so a test that reads one clears it before the call.
class TstCommJobTexts : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(setLocalCodecName("windows-1252")); }
    // The GBK row switches the process-wide codec, so it is reset after each row and not only at
    // the end.
    void cleanup() {
        resetLocalCodec();
        closeThreadSalesDatabase();
    }
    void pluTextLayoutAndCodePage_data();
    void pluTextLayoutAndCodePage();
    void addInfoOfAnEmptyList();
    void traceInfoSkipsEmptyTexts();
    void messageFailure_data();
    void messageFailure();
};

void TstCommJobTexts::pluTextLayoutAndCodePage_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("name"); // the record's bytes, in that code page
    // The byte 0xe9 followed by a space is not valid UTF-8, so a detour through UTF-8 would damage
    // the name. The GBK row does the same with a two-byte character, and both names hold quotes
    // that would end a JSON string early.
    QTest::newRow("windows-1252") << QByteArray("windows-1252") << QByteArray("Caf\xe9 \"au lait\"");
    QTest::newRow("GBK") << QByteArray("GBK") << QByteArray("\xc0\xe6 \"pear\"");
}

void TstCommJobTexts::pluTextLayoutAndCodePage() {
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, name);

    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    QVERIFY(setLocalCodecName(codec));
    TPLU plu;
    plu.setLFCode(42);
    plu.setPluName(name);
    TPluList plus;
    plus << plu << makePlu(2);
    fx.jobData()->setPluRecords(plus);

    YxCommucationProcess process;
    process.lib().yxscaleDownLoadPLU = recordPluBatch;
    g_pluTexts.clear();
    QCOMPARE(process.downloadPlu(0, false), 0);
    // Two records, one text: the library gets the list as a single batch.
    QCOMPARE(g_pluTexts.size(), 1);
    const QByteArray text = g_pluTexts.first();

    // The name reaches the library as the record holds it, quotes replaced.
    QByteArray sentName = name;
    // Only the double quotes change: Caf\xe9 "au lait" is sent as Caf\xe9 'au lait', with the 0xe9
    // byte as it was.
    sentName.replace('"', '\'');
    QVERIFY(text.contains("        \"PluName\": \"" + sentName + "\",\n"));
    // Indented layout: an array of objects, four spaces per level, one
    // member per line, keys ascending, a line feed at the end.
    QVERIFY(text.startsWith("[\n    {\n        \"AftertaxUP\": "));
    QVERIFY(text.endsWith("    }\n]\n"));
    QStringList keys;
    for (const QByteArray &line : text.split('\n')) {
        // Member lines begin with eight spaces and a quote, so the key starts at column 9 and runs
        // to the next quote. For "LFCode" that quote is at column 15, and mid(9, 6) gives the
        // name.
        if (line.startsWith("        \"")) {
            keys << QString::fromLatin1(line.mid(9, line.indexOf('"', 9) - 9));
            QCOMPARE(line.count('\n'), 0);
        }
    }
    // Two records of 40 members each. Both halves are compared with pluKeys(), so a member left
    // out of just one record would show.
    QCOMPARE(keys.size(), 80);
    QCOMPARE(keys.mid(0, 40), pluKeys());
    QCOMPARE(keys.mid(40), pluKeys());
    QVERIFY(text.contains("\"isChgPrice\": false"));
    QVERIFY(text.contains("\"LFCode\": 42,"));
}

void TstCommJobTexts::addInfoOfAnEmptyList() {
    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    Switches on(fx, {{"IsShowPluAddinfo", 1}});
    YxCommucationProcess process;
    process.lib().yxscaleDownLoad_PUPUPLUaddInfo = failAddInfo; // never called
    CommSignalRecorder rec(&process, true);
    QCOMPARE(process.downloadPlu(0, true), 0);
    // Even with no records, the additional information reports its start (result:1:42) and its end
    // (result:0:42), after the PLU part has finished with result:0:3.
    QCOMPARE(rec.events(),
             QStringList({"total:0", "result:0:3", "result:1:42", "total:0", "cur:0", "result:0:42"}));
}

void TstCommJobTexts::traceInfoSkipsEmptyTexts() {
    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    TPluList plus = makePlus(5);
    plus[0].setTraceInfo("Farm A");
    plus[2].setTraceInfo("Farm C");
    plus[4].setTraceInfo("Farm E");
    fx.jobData()->setPluRecords(plus);
    YxCommucationProcess process;
    process.lib().yxscaleDownloadPluTraceInfo = recordTraceBatch;
    CommSignalRecorder rec(&process, true);
    g_traceTexts.clear();
    QCOMPARE(process.downloadTraceInfo(0, 5, false), 0);

    QStringList sent;
    for (const QByteArray &text : g_traceTexts) {
        QStringList batch;
        // Texts of one batch are joined with a plus sign and each batch is one list entry, so a
        // single comparison covers both content and grouping.
        for (const QJsonValue &v : QJsonDocument::fromJson(text).array())
            batch << v.toObject().value("TraceInfo").toString();
        sent << batch.join('+');
    }
    // Of the five records only the three with a text are sent, two in the first batch and one in
    // the second, in list order.
    QCOMPARE(sent, QStringList({"Farm A+Farm C", "Farm E"}));
    QCOMPARE(rec.events(), QStringList({"result:1:46", "total:5", "cur:1", "total:2", "cur:2", "result:0:46"}));
}

void TstCommJobTexts::messageFailure_data() {
    QTest::addColumn<bool>("newCard");
    QTest::newRow("plain messages") << false;
    QTest::newRow("new-card messages") << true;
}

void TstCommJobTexts::messageFailure() {
    QFETCH(bool, newCard);
    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    // The switch decides which of the two message entries the job calls.
    Switches on(fx, {{"IsNewCardMsg", newCard ? 1 : 0}});
    YxCommucationProcess process;
    process.lib().yxscaleDownLoadMessage = failMessage;
    process.lib().yxscaleDownLoadMessage_NewSDCard = failNewCardMessage;
    CommSignalRecorder rec(&process);
    QCOMPARE(process.downloadMessages(0, {"one", "two"}), -1);
    QStringList expected{"status:1:Download Message fail"};
    // Only the plain entry's failure is followed by a result signal; with new-card messages the
    // status line is the last event.
    if (!newCard)
        expected << "result:-1:13";
    QCOMPARE(rec.events(), expected);
}

QTEST_GUILESS_MAIN(TstCommJobTexts)
#include "tst_comm_jobtexts.moc"
