// The scale library against a hostile scale: a raw TCP peer on loopback that
// answers each request as a row of the table says (silence, keep-alive
// records, broken frames, answers to another operation, refusals, huge
// argument blocks). Every call must end with its documented result within
// its own deadline, whatever the peer does.
#include "fixture_platform.h"
#include "yxwire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <thread>

namespace {

constexpr int ConnectMs = 600;
constexpr int ReplyMs = 600;
// A keep-alive lasts this long at most, so that a library that follows it
// shows up as a call far past its deadline, not as a hung test.
constexpr int KeepAliveForMs = 5000;
// Every bounded call must end within this (deadline plus slack for a loaded
// machine), far below the keep-alive above.
constexpr int BoundMs = 3000;

QByteArray answer(const yxwire::Message &req, qint32 status = yxwire::Ok, const QList<QByteArray> &blobs = {},
                  quint16 op = 0)
{
    yxwire::Message r;
    r.kind = yxwire::Reply;
    r.op = op ? op : req.op;
    r.seq = req.seq;
    r.status = status;
    r.blobs = blobs;
    return yxwire::encode(r);
}

// A streamed record of the request's operation and sequence number, with
// no arguments: 24 bytes, as "14 00 00 00 59 03 <op> <seq> ..." on the line.
QByteArray bareRecord(const yxwire::Message &req)
{
    yxwire::Message r;
    r.kind = yxwire::Record;
    r.op = req.op;
    r.seq = req.seq;
    return yxwire::encode(r);
}

// A reply whose JSON arguments fill the largest body the protocol allows.
// Built once per kind, before any call is timed.
QByteArray hugeArgsReply(const yxwire::Message &req, bool validJson)
{
    static const auto build = [](bool valid) {
        const int jsonLen = int(yxwire::MaxBody) - yxwire::HeaderSize - 4 - yxwire::CrcSize;
        QByteArray out(4 + yxwire::HeaderSize + jsonLen + 4 + yxwire::CrcSize, valid ? 'x' : '{');
        yxwire::putU32(out, 0, yxwire::MaxBody);
        out[4] = char(yxwire::Magic);
        out[5] = char(yxwire::Reply);
        for (int i = 6; i < 4 + yxwire::HeaderSize; ++i)
            out[i] = '\0';
        yxwire::putU32(out, 16, quint32(jsonLen));
        if (valid) {
            std::memcpy(out.data() + 20, "{\"a\":\"", 6);
            std::memcpy(out.data() + 20 + jsonLen - 2, "\"}", 2);
        }
        yxwire::putU32(out, out.size() - 4 - yxwire::CrcSize, 0); // no blobs
        return out;
    };
    static const QByteArray valid = build(true);
    static const QByteArray broken = build(false);
    QByteArray out = validJson ? valid : broken;
    yxwire::putU16(out, 6, req.op);
    yxwire::putU32(out, 8, req.seq);
    yxwire::sealMessage(out.data(), out.size());
    return out;
}

// Writes a large answer at once, past Qt's write buffer, so that the time
// the call takes is the library's, not the peer's event loop.
void writeNow(QTcpSocket *s, const QByteArray &bytes)
{
    s->flush();
    const int fd = int(s->socketDescriptor());
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (n > 0)
            done += n;
        else {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
        }
    }
}

QByteArray frameBytes(int length, bool longForm, bool goodSum)
{
    QByteArray f = longForm ? longFrame(42, 0, QByteArray(256, '\x11')) : shortFrame(0x6C, 0, QByteArray(256, '\x11'));
    f.resize(length);
    if (!goodSum)
        f[length - 1] = char(f.at(length - 1) ^ 0x5A);
    return f;
}

// What the row's peer does with one request; false leaves it to the default
// (a plain "ok" answer).
using PeerScript = std::function<bool(QTcpSocket *, const yxwire::Message &)>;
// The call under test; gets the handle of a connection made before it (0
// when the row connects by itself).
using HostileCall = std::function<int(ScaleLib &, int handle)>;

// Writes bytes every intervalMs for at most KeepAliveForMs.
void keepAlive(QTcpSocket *s, const QByteArray &bytes, int intervalMs = 150)
{
    auto *timer = new QTimer(s);
    QElapsedTimer *age = new QElapsedTimer;
    age->start();
    QObject::connect(timer, &QTimer::timeout, s, [s, timer, bytes, age] {
        if (age->elapsed() > KeepAliveForMs) {
            timer->stop();
            delete age;
            return;
        }
        s->write(bytes);
    });
    s->write(bytes);
    timer->start(intervalMs);
}

class HostilePeer : public QObject
{
public:
    explicit HostilePeer(PeerScript script) : m_script(std::move(script))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_sockets << s;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    quint16 port() const { return m_server.serverPort(); }
    void closeAll()
    {
        m_server.close();
        for (const QPointer<QTcpSocket> &s : m_sockets)
            if (s)
                s->abort();
    }

private:
    void onData(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        while (buf.size() >= 4) {
            const quint32 len = yxwire::getU32(buf.constData());
            if (quint32(buf.size()) < 4 + len)
                return;
            yxwire::Message req;
            const bool ok = yxwire::decodeBody(buf.mid(4, int(len)), &req);
            buf.remove(0, int(4 + len));
            if (!ok)
                continue;
            if (!m_script || !m_script(s, req))
                s->write(answer(req));
        }
    }

    QTcpServer m_server;
    PeerScript m_script;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Answers the operation op with the bytes of reply(req); other requests get
// the default answer.
PeerScript on(quint16 op, std::function<void(QTcpSocket *, const yxwire::Message &)> act)
{
    return [op, act](QTcpSocket *s, const yxwire::Message &req) {
        if (req.op != op)
            return false;
        act(s, req);
        return true;
    };
}

PeerScript silentOn(quint16 op)
{
    return on(op, [](QTcpSocket *, const yxwire::Message &) {});
}

PeerScript recordsOn(quint16 op)
{
    return on(op, [](QTcpSocket *s, const yxwire::Message &req) { keepAlive(s, bareRecord(req)); });
}

PeerScript uploadAnswer(const QList<QByteArray> &blobs)
{
    return on(yxwire::OpUploadData, [blobs](QTcpSocket *s, const yxwire::Message &req) { s->write(answer(req, 0, blobs)); });
}

std::atomic<int> g_records{0};
void YXSCALE_CALL countRecord(const char *, int, int)
{
    ++g_records;
}

// yxscaleUploadData with the caller's buffer checked: a failed call must
// leave it untouched, a good one must hold the reply frame.
int uploadFrame(ScaleLib &lib, int h, const QByteArray &request, const QByteArray &expectedReply)
{
    unsigned char reply[YXSCALE_REPLY_BUFFER_SIZE];
    std::memset(reply, 0xA5, sizeof reply);
    const int rc = lib.yxscaleUploadData(h, bytes(request), request.size(), reply);
    const QByteArray got(reinterpret_cast<const char *>(reply), sizeof reply);
    if (rc != 0 && got != QByteArray(sizeof reply, char(0xA5)))
        return 1000; // a failed call wrote into the caller's buffer
    if (rc == 0 && got.left(expectedReply.size()) != expectedReply)
        return 1001; // success without the scale's frame
    return rc;
}

} // namespace

Q_DECLARE_METATYPE(PeerScript)
Q_DECLARE_METATYPE(HostileCall)

class PlatformHostileTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
        lib.yxscaleSetIsCancelCallback(testCancelCallback);
    }

    void hostilePeer_data()
    {
        hugeArgsReply(yxwire::Message(), true); // built before the clock runs
        hugeArgsReply(yxwire::Message(), false);
        QTest::addColumn<PeerScript>("script");
        QTest::addColumn<bool>("connectFirst");
        QTest::addColumn<HostileCall>("call");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("minMs"); // the call must wait at least this (a time-out)

        const HostileCall connectCall = [](ScaleLib &l, int) {
            int h = 0;
            const int rc = l.yxscaleConnect("127.0.0.1", 0, &h);
            if (rc == 0)
                l.yxscaleDisConnect(h);
            return rc;
        };
        const HostileCall scaleType = [](ScaleLib &l, int h) {
            char buf[256];
            return l.yxscaleGetScaleType(h, buf, int(sizeof buf));
        };
        const HostileCall clearPlu = [](ScaleLib &l, int h) { return l.yxscaleClearPLUData(h); };
        const HostileCall bye = [](ScaleLib &l, int h) { return l.yxscaleDisConnect(h); };
        const HostileCall upgrade = [this](ScaleLib &l, int) {
            const QString path = dir.filePath(QStringLiteral("fw.bin"));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(3000, 'F'));
            f.close();
            int state = 0;
            return l.yxscaleUpgradeFirmware(path.toLocal8Bit().constData(), "127.0.0.1", 0, &state, nullptr);
        };
        const HostileCall sales = [](ScaleLib &l, int h) {
            g_records = 0;
            const int rc = l.yxscaleUploadSaleData(h, 1, countRecord);
            return rc == 0 ? g_records.load() * 100 : rc; // 300: all three records taken
        };
        const QByteArray shortReq = frameBytes(261, false, true);
        const QByteArray longReq = frameBytes(265, true, true);
        auto upload = [](const QByteArray &request, const QByteArray &expected) -> HostileCall {
            return [request, expected](ScaleLib &l, int h) { return uploadFrame(l, h, request, expected); };
        };

        // Silence and keep-alive records: every call ends at its own deadline.
        QTest::newRow("greeting unanswered") << silentOn(yxwire::OpHello) << false << connectCall
                                             << YXSCALE_ERR_TIMEOUT << ConnectMs / 2;
        QTest::newRow("records hold the greeting")
            << recordsOn(yxwire::OpHello) << false << connectCall << YXSCALE_ERR_REFUSED << 0;
        QTest::newRow("records hold the scale type")
            << recordsOn(yxwire::OpGetScaleType) << true << scaleType << YXSCALE_ERR_PEER << 0;
        QTest::newRow("records hold a plain call")
            << recordsOn(yxwire::OpClearPLUData) << true << clearPlu << YXSCALE_ERR_PEER << 0;
        QTest::newRow("goodbye unanswered") << silentOn(yxwire::OpBye) << true << bye << YXSCALE_ERR_TIMEOUT
                                            << ReplyMs / 2;
        QTest::newRow("records hold the goodbye") << recordsOn(yxwire::OpBye) << true << bye << YXSCALE_ERR_PEER << 0;
        QTest::newRow("records hold the upgrade's goodbye")
            << recordsOn(yxwire::OpBye) << false << upgrade << YXSCALE_ERR_PEER << 0;
        // Only the uploads take records, each restarting the deadline: three
        // records 400 ms apart outlast one reply time-out.
        QTest::newRow("records keep an upload going")
            << on(yxwire::OpUploadSaleData,
                  [](QTcpSocket *s, const yxwire::Message &req) {
                      auto *n = new int(0);
                      auto *timer = new QTimer(s);
                      QObject::connect(timer, &QTimer::timeout, s, [s, req, n, timer] {
                          if (++*n <= 3) {
                              yxwire::Message r;
                              r.kind = yxwire::Record;
                              r.op = req.op;
                              r.seq = req.seq;
                              r.args = QJsonObject{{QStringLiteral("index"), *n}, {QStringLiteral("total"), 3}};
                              r.blobs = {QByteArray("{}")};
                              s->write(yxwire::encode(r));
                          } else {
                              s->write(answer(req));
                              timer->stop();
                              delete n;
                          }
                      });
                      timer->start(ReplyMs * 2 / 3);
                  })
            << true << sales << 300 << ReplyMs;
        QTest::newRow("upload record with huge arguments")
            << on(yxwire::OpUploadSaleData,
                  [](QTcpSocket *s, const yxwire::Message &req) {
                      yxwire::Message r;
                      r.kind = yxwire::Record;
                      r.op = req.op;
                      r.seq = req.seq;
                      r.args = QJsonObject{{QStringLiteral("pad"), QString(100000, QLatin1Char('p'))}};
                      s->write(yxwire::encode(r));
                  })
            << true << sales << YXSCALE_ERR_PEER << 0;

        // yxscaleUploadData takes only a whole frame of its request's form.
        QTest::newRow("frame reply: no blob") << uploadAnswer({}) << true << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: empty") << uploadAnswer({QByteArray()}) << true << upload(shortReq, {})
                                            << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: 255 bytes") << uploadAnswer({frameBytes(255, false, true)}) << true
                                                << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: 513 bytes") << uploadAnswer({QByteArray(513, '\x01')}) << true
                                                << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: 100 KB") << uploadAnswer({QByteArray(100 * 1024, '\x01')}) << true
                                             << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: wrong sum") << uploadAnswer({frameBytes(261, false, false)}) << true
                                                << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: short for a long request") << uploadAnswer({shortReq}) << true
                                                               << upload(longReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: two frames") << uploadAnswer({shortReq, shortReq}) << true
                                                 << upload(shortReq, {}) << YXSCALE_ERR_PEER << 0;
        QTest::newRow("frame reply: whole short frame") << uploadAnswer({shortReq}) << true
                                                        << upload(shortReq, shortReq) << 0 << 0;
        QTest::newRow("frame reply: whole long frame") << uploadAnswer({longReq}) << true << upload(longReq, longReq)
                                                       << 0 << 0;

        // The answer must be to the operation asked.
        QTest::newRow("answer of another operation")
            << on(yxwire::OpClearPLUData,
                  [](QTcpSocket *s, const yxwire::Message &req) { s->write(answer(req, 0, {}, yxwire::OpClearMessage)); })
            << true << clearPlu << YXSCALE_ERR_PEER << 0;
        QTest::newRow("scale type answered as a goodbye")
            << on(yxwire::OpGetScaleType,
                  [](QTcpSocket *s, const yxwire::Message &req) { s->write(answer(req, 0, {}, yxwire::OpBye)); })
            << true << scaleType << YXSCALE_ERR_PEER << 0;

        // Any failure status on the greeting is a refusal.
        for (const int status : {int(yxwire::Refused), int(yxwire::Failed), int(yxwire::BadRequest)})
            QTest::addRow("greeting answered with status %d", status)
                << on(yxwire::OpHello, [status](QTcpSocket *s, const yxwire::Message &req) { s->write(answer(req, status)); })
                << false << connectCall << YXSCALE_ERR_REFUSED << 0;

        // Arguments nobody reads are not parsed: a 16 MiB block, valid or not,
        // neither delays nor fails the call.
        QTest::newRow("16 MiB of JSON arguments")
            << on(yxwire::OpClearPLUData, [](QTcpSocket *s, const yxwire::Message &req) { writeNow(s, hugeArgsReply(req, true)); })
            << true << clearPlu << 0 << 0;
        QTest::newRow("16 MiB of broken JSON arguments")
            << on(yxwire::OpClearPLUData,
                  [](QTcpSocket *s, const yxwire::Message &req) { writeNow(s, hugeArgsReply(req, false)); })
            << true << clearPlu << 0 << 0;
    }

    void hostilePeer()
    {
        QFETCH(PeerScript, script);
        QFETCH(bool, connectFirst);
        QFETCH(HostileCall, call);
        QFETCH(int, expected);
        QFETCH(int, minMs);

        // The 16 MiB replies are about ignoring what nobody reads, not about
        // speed: on a loaded machine moving them can take longer than the
        // short reply time the other rows need.
        const bool hugeReply = QByteArray(QTest::currentDataTag()).startsWith("16 MiB");
        const int replyMs = hugeReply ? 10000 : ReplyMs;
        const int boundMs = hugeReply ? replyMs + BoundMs : BoundMs;
        HostilePeer peer(script);
        QVERIFY(peer.listen());
        QCOMPARE(lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), peer.port(), ConnectMs, replyMs)
                                            .toLocal8Bit()
                                            .constData()),
                 0);
        g_testCancel = false;

        // The library blocks; the peer answers on this thread's event loop.
        std::atomic<bool> done{false};
        int connectRc = 0, rc = 0;
        qint64 elapsed = 0;
        std::thread worker([&] {
            int h = 0;
            if (connectFirst)
                connectRc = lib.yxscaleConnect("127.0.0.1", 0, &h);
            if (connectRc == 0) {
                QElapsedTimer t;
                t.start();
                rc = call(lib, h);
                elapsed = t.elapsed();
                if (h)
                    lib.yxscaleDisConnect(h); // gone already after a goodbye or a broken line
            }
            done = true;
        });
        QElapsedTimer wall;
        wall.start();
        while (!done && wall.elapsed() < KeepAliveForMs + replyMs + 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!done) { // a hung call: break everything so the worker can end
            g_testCancel = true;
            peer.closeAll();
        }
        worker.join();
        g_testCancel = false;

        QCOMPARE(connectRc, 0);
        QCOMPARE(rc, expected);
        QVERIFY2(elapsed >= minMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QVERIFY2(elapsed < boundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        peer.closeAll();
    }

    void neverCalledEntriesAnswerNotSupported()
    {
        // Exported for callers that resolve the whole set; nothing is sent and
        // no pointer is written.
        char buf[16] = "untouched";
        int weight = 77;
        QCOMPARE(lib.yxscaleClearPluNutritionData(1), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleDownLoadNutritionTable(1, "[]"), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleDownLoadPluNutrition(1, "[]"), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleUploadMessage(1, 0, buf, int(sizeof buf)), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleUploadMessage_NewSDCard(1, 0, buf, int(sizeof buf)), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleUploadDataAdHead(1, buf, int(sizeof buf)), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleUploadDataAdTail(1, buf, int(sizeof buf)), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleDownLoadDisCountSchedule(1, "[]"), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleUpLoadDisCountSchedule(1, countRecord), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleGetPluWeight(1, &weight), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(lib.yxscaleDownLoadDeletePlu(1, "[]"), YXSCALE_ERR_UNSUPPORTED);
        QCOMPARE(QByteArray(buf), QByteArray("untouched"));
        QCOMPARE(weight, 77);
        QCOMPARE(lib.resolvedCount, YXSCALE_ALL_ENTRY_COUNT);
    }
};

QTEST_GUILESS_MAIN(PlatformHostileTest)
#include "e2e_platform_hostile.moc"
