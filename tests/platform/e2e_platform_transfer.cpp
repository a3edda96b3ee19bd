// Long calls of the scale library: streamed uploads, cancel and break-off.
#include "fixture_platform.h"
#include "yxwire.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <thread>

namespace {
struct Seen {
    int lfCode;
    int index;
    int total;
};
QList<Seen> g_seen;
void YXSCALE_CALL onRecord(const char *json, int index, int total)
{
    g_seen.append({QJsonDocument::fromJson(json).object().value("LFCode").toInt(), index, total});
}
// Runs call on this thread while another thread cancels 200 ms after the
// start; answers the call's result and how long it went on after the cancel.
int callCancelledAfter(const std::function<void()> &cancel, const std::function<int()> &call, qint64 *lateMs)
{
    QElapsedTimer t;
    t.start();
    std::atomic<qint64> cancelledAt{-1};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancelledAt = t.elapsed();
        cancel();
    });
    const int r = call();
    const qint64 endedAt = t.elapsed();
    canceller.join();
    *lateMs = endedAt - cancelledAt;
    return r;
}
// A line to the scale spoken by hand, for what the library never sends.
class RawLine
{
public:
    bool open(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_socket.waitForConnected(3000);
    }
    // Sends a request; counts the records streamed before the reply and
    // answers the reply's status (-1: no reply).
    int call(quint16 op, const QJsonObject &args, int *records = nullptr)
    {
        yxwire::Message m;
        m.kind = yxwire::Request;
        m.op = op;
        m.seq = ++m_seq;
        m.args = args;
        m_socket.write(yxwire::encode(m));
        m_socket.flush();
        for (;;) {
            while (m_in.size() >= 4 && quint32(m_in.size()) >= 4 + yxwire::getU32(m_in.constData())) {
                const int len = int(yxwire::getU32(m_in.constData()));
                yxwire::Message r;
                const bool ok = yxwire::decodeBody(m_in.mid(4, len), &r);
                m_in.remove(0, 4 + len);
                if (!ok)
                    return -1;
                if (r.kind == yxwire::Record && records)
                    ++*records;
                else if (r.kind == yxwire::Reply)
                    return r.status;
            }
            if (!m_socket.waitForReadyRead(3000))
                return -1;
            m_in += m_socket.readAll();
        }
    }

private:
    QTcpSocket m_socket;
    QByteArray m_in;
    quint32 m_seq = 0;
};

int g_taken = 0;
void YXSCALE_CALL takeRecord(const char *, int, int)
{
    ++g_taken;
}

} // namespace

Q_DECLARE_METATYPE(ScaleEmulator::SalesStream)

class PlatformTransferTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;
    std::unique_ptr<ScaleEmulator> emu;
    std::unique_ptr<QTemporaryDir> dir;
    int h = 0;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
    }
    void init()
    {
        dir.reset(new QTemporaryDir);
        emu.reset(new ScaleEmulator);
        QVERIFY(emu->start(QStringLiteral("127.0.0.1"), 0));
        // A reply time-out far beyond what cancel needs, so only cancel can end a delayed call.
        lib.yxscaleLoadIniFile(writeSystemCfg(dir->path(), emu->port(), 1000, 20000).toLocal8Bit().constData());
        lib.yxscaleSetIsCancelCallback(testCancelCallback);
        g_testCancel = false;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
    }
    void cleanup()
    {
        g_testCancel = false;
        emu.reset(); // a scale still sleeping in a delayed answer must not hold up the goodbye
        lib.yxscaleDisConnect(h);
    }

    void salesStreamedBeforeReturn_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("many") << 40;
    }
    void salesStreamedBeforeReturn()
    {
        QFETCH(int, count);
        QJsonArray sales;
        for (int i = 0; i < count; ++i)
            sales.append(QJsonObject{{"LFCode", 1000 + i}, {"SaleTime", "20240131235959"}, {"ShelfDays", 1}});
        // Seeded the way a user seeds the program: from a JSON file.
        const QString file = dir->filePath("sales.json");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(sales).toJson());
        f.close();
        QVERIFY(emu->loadSalesFile(file));
        g_seen.clear();
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, onRecord), 0);
        QCOMPARE(g_seen.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(g_seen.at(i).lfCode, 1000 + i);
            QCOMPARE(g_seen.at(i).index, i + 1);
            QCOMPARE(g_seen.at(i).total, count);
        }
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, nullptr), YXSCALE_ERR_BADARG);
    }

    // The scale marks an upload's records delivered only on "upload complete"
    // naming as many records as it sent, as the very next request.
    void uploadCompleteMarksOnlyWhatWasSent_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delivered");
        QTest::newRow("the count sent") << QJsonObject{{"count", 5}} << int(yxwire::Ok) << 5;
        QTest::newRow("one less") << QJsonObject{{"count", 4}} << int(yxwire::Refused) << 0;
        QTest::newRow("one more") << QJsonObject{{"count", 6}} << int(yxwire::Refused) << 0;
        QTest::newRow("none") << QJsonObject{{"count", 0}} << int(yxwire::Refused) << 0;
        QTest::newRow("no count") << QJsonObject() << int(yxwire::Refused) << 0;
    }
    void uploadCompleteMarksOnlyWhatWasSent()
    {
        QFETCH(QJsonObject, args);
        QFETCH(int, status);
        QFETCH(int, delivered);
        QJsonArray sales;
        for (int i = 0; i < 5; ++i)
            sales.append(QJsonObject{{"LFCode", 1000 + i}, {"SaleTime", "20240131235959"}});
        emu->setSales(sales);
        RawLine line;
        QVERIFY(line.open(emu->port()));
        QCOMPARE(line.call(yxwire::OpHello, QJsonObject{{"transport", "tcp"}, {"mode", 0}}), int(yxwire::Ok));
        int records = 0;
        QCOMPARE(line.call(yxwire::OpUploadSaleData, QJsonObject{{"mode", 1}}, &records), int(yxwire::Ok));
        QCOMPARE(records, 5);
        QCOMPARE(line.call(yxwire::OpUploadDone, args), status);
        QCOMPARE(emu->state().value("salesDelivered").toInt(), delivered);
        QCOMPARE(emu->state().value("salesCompletes").toInt(), delivered > 0 ? 1 : 0);
    }

    // One upload per scale at a time: while one line's upload is open (its
    // records sent, not yet marked), another line's is refused as busy.
    void secondUploadSessionIsBusy()
    {
        QJsonArray sales;
        for (int i = 0; i < 3; ++i)
            sales.append(QJsonObject{{"LFCode", 1000 + i}, {"SaleTime", "20240131235959"}});
        emu->setSales(sales);
        RawLine open;
        QVERIFY(open.open(emu->port()));
        QCOMPARE(open.call(yxwire::OpHello, QJsonObject{{"transport", "tcp"}, {"mode", 0}}), int(yxwire::Ok));
        int records = 0;
        QCOMPARE(open.call(yxwire::OpUploadSaleData, QJsonObject{{"mode", 1}}, &records), int(yxwire::Ok));
        QCOMPARE(records, 3);
        g_taken = 0;
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, takeRecord), YXSCALE_ERR_BUSY);
        QCOMPARE(g_taken, 0);
        // The open upload ends with its next request: the scale is free again.
        QCOMPARE(open.call(yxwire::OpUploadDone, QJsonObject{{"count", 3}}), int(yxwire::Ok));
        emu->addSales(sales);
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, takeRecord), 0);
        QCOMPARE(g_taken, 3);
        QCOMPARE(emu->state().value("salesDelivered").toInt(), 6);
    }

    // A malformed stream stops at its first record out of turn, and that
    // record is not handed over; the last record is handed over only after
    // a good reply, so the program never sees a whole upload.
    void malformedSalesStreamStopsBeforeTheFault_data()
    {
        QTest::addColumn<ScaleEmulator::SalesStream>("stream");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("handed"); // indexes the callback got
        QTest::newRow("1,2,3,3 total 3") << ScaleEmulator::SalesStream::RepeatLast << YXSCALE_ERR_PEER << QList<int>{1, 2};
        QTest::newRow("1..5 total 3") << ScaleEmulator::SalesStream::PastTotal << YXSCALE_ERR_PEER << QList<int>{1, 2};
        QTest::newRow("1,3,2") << ScaleEmulator::SalesStream::OutOfOrder << YXSCALE_ERR_PEER << QList<int>{1};
        QTest::newRow("1..3, reply failed") << ScaleEmulator::SalesStream::FailedReply << YXSCALE_ERR_FAILED
                                            << QList<int>{1, 2};
        QTest::newRow("whole") << ScaleEmulator::SalesStream::Whole << 0 << QList<int>{1, 2, 3};
    }
    void malformedSalesStreamStopsBeforeTheFault()
    {
        QFETCH(ScaleEmulator::SalesStream, stream);
        QFETCH(int, result);
        QFETCH(QList<int>, handed);
        QJsonArray sales;
        for (int i = 0; i < 3; ++i)
            sales.append(QJsonObject{{"LFCode", 1000 + i}, {"SaleTime", "20240131235959"}});
        emu->setSales(sales);
        emu->setSalesStream(stream);
        g_seen.clear();
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, onRecord), result);
        QList<int> indexes;
        for (const Seen &s : g_seen)
            indexes << s.index;
        QCOMPARE(indexes, handed);
        QCOMPARE(emu->state().value("salesDelivered").toInt(), result == 0 ? 3 : 0);
    }

    void pluUploadAnswersStoredPlus()
    {
        QCOMPARE(lib.yxscaleDownLoadPLU(h, R"([{"LFCode": 5}, {"LFCode": 6}])", 0), 0);
        g_seen.clear();
        QCOMPARE(lib.yxscaleUploadPluData(h, onRecord), 0);
        QCOMPARE(g_seen.size(), 2);
        QCOMPARE(g_seen.at(1).lfCode, 6);
    }

    void cancelEndsDelayedCall_data()
    {
        QTest::addColumn<bool>("byBreak");
        QTest::newRow("cancel callback") << false;
        QTest::newRow("transfer break") << true;
    }
    void cancelEndsDelayedCall()
    {
        QFETCH(bool, byBreak);
        // Without the cancel the call would end only when the answer comes, 3 s on.
        emu->delayCall(QStringLiteral("yxscaleClearPLUData"), 3000, 1);
        qint64 late = -1;
        const int r = callCancelledAfter(
            [&] {
                if (byBreak)
                    lib.yxscaleSetTransBreak(0);
                else
                    g_testCancel = true;
            },
            [&] { return lib.yxscaleClearPLUData(h); }, &late);
        QCOMPARE(r, YXSCALE_ERR_ABORTED);
        QVERIFY2(late < 1000, qPrintable(QString::number(late)));
        g_testCancel = false;
        if (byBreak) {
            // A break affects only the calls in progress: the next call goes through,
            // and the late answer of the broken call is not taken for its answer.
            emu->clearFaults();
            QCOMPARE(lib.yxscaleDownLoadDevice(h, "after"), 0);
            QCOMPARE(emu->state().value("device").toString(), QStringLiteral("after"));
        } else {
            // While the callback answers true every call ends as cancelled, except the
            // goodbye, which closes the connection properly.
            g_testCancel = true;
            QCOMPARE(lib.yxscaleDownLoadDevice(h, "x"), YXSCALE_ERR_ABORTED);
            QCOMPARE(lib.yxscaleDisConnect(h), 0);
        }
    }

    void cancelReachesCallWaitingForItsConnection()
    {
        // One thread holds the connection in a slow call; a second call on the
        // same handle waits for it and must still end soon after a cancel.
        emu->delayCall(QStringLiteral("yxscaleClearMessage"), 3000, 1);
        int first = 1;
        std::thread holder([&] { first = lib.yxscaleClearMessage(h); });
        while (emu->callCount(QStringLiteral("yxscaleClearMessage")) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        qint64 late = -1;
        const int second = callCancelledAfter([] { g_testCancel = true; },
                                              [&] { return lib.yxscaleDownLoadDevice(h, "waiting"); }, &late);
        holder.join();
        QCOMPARE(second, YXSCALE_ERR_ABORTED);
        QCOMPARE(first, YXSCALE_ERR_ABORTED);
        QVERIFY2(late < 1000, qPrintable(QString::number(late)));
        QVERIFY(!emu->state().contains("device"));
    }

    void breakOfOneHandleLeavesOthers()
    {
        int other = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &other), 0);
        emu->delayCall(QStringLiteral("yxscaleClearMessage"), 600, 0);
        int rOther = 1;
        std::thread t([&] { rOther = lib.yxscaleClearMessage(other); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QCOMPARE(lib.yxscaleSetTransBreak(h), 0); // h has no call in progress
        t.join();
        QCOMPARE(rOther, 0);
        QCOMPARE(lib.yxscaleSetTransBreak(987654), YXSCALE_ERR_HANDLE);
        QCOMPARE(lib.yxscaleDisConnect(other), 0);
    }

    void replyTimeOutIsBounded()
    {
        lib.yxscaleLoadIniFile(writeSystemCfg(dir->path(), emu->port(), 1000, 300).toLocal8Bit().constData());
        emu->delayCall(QStringLiteral("yxscaleDownLoadAdHead"), 3000, 1);
        QElapsedTimer t;
        t.start();
        QCOMPARE(lib.yxscaleDownLoadAdHead(h, "x", 1), YXSCALE_ERR_TIMEOUT);
        QVERIFY(t.elapsed() < 2000);
    }

    // The cancel comes while the scale takes the start of the file, so it is
    // heard before any block goes. (A cancel at a random moment could come
    // while the call waits for the answer to the file's end, when the scale
    // already holds the whole file and the call still reports cancelled.)
    void cancelDuringFileTransfer_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled at the start") << true;
        QTest::newRow("not cancelled") << false;
    }
    void cancelDuringFileTransfer()
    {
        QFETCH(bool, cancelled);
        const QString path = dir->filePath("fw.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(50 * 1024, 'F'));
        f.close();
        g_testCancel = false;
        if (cancelled) {
            emu->setCallHook([](const QString &call, int) {
                if (call == QLatin1String("yxscaleUpgradeFirmware"))
                    g_testCancel = true;
            });
        }
        int state = 5;
        const int r = lib.yxscaleUpgradeFirmware(path.toLocal8Bit().constData(), "127.0.0.1", 0, &state, nullptr);
        emu->setCallHook({});
        QCOMPARE(r, cancelled ? YXSCALE_ERR_ABORTED : 0);
        QCOMPARE(state, r);
        QCOMPARE(emu->state().value("files").toObject().contains("firmware"), !cancelled);
    }
};

QTEST_GUILESS_MAIN(PlatformTransferTest)
#include "e2e_platform_transfer.moc"
