// Connections of the scale library against the emulator: connect, disconnect,
// refusal, time-outs, several scales and threads, dropped lines.
#include "fixture_platform.h"

#include <QElapsedTimer>
#include <QtTest>

#include <set>
#include <thread>
#include <vector>

// One library object is loaded once and serves all tests, while the emulators and directories
// belong to single tests. The library keeps the port from the configuration loaded last, so a test
// that connects starts its emulator, writes a configuration with that port, loads it and then
// connects.
class PlatformConnectTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;

private slots:
    void initTestCase()
    {
        // Filled by load() and printed as the reason when the test fails.
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
        QCOMPARE(lib.resolvedCount, YXSCALE_ALL_ENTRY_COUNT);
    }

    void connectRecordsModeAndDisconnects_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 0") << 0;
        QTest::newRow("mode 1") << 1;
    }
    void connectRecordsModeAndDisconnects()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        ScaleEmulator emu;
        // Port 0 lets the system pick a free port. It is known once start() has returned, which is
        // why the configuration is written afterwards.
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        QCOMPARE(lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), emu.port()).toLocal8Bit().constData()), 0);

        int handle = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", mode, &handle), YXSCALE_OK);
        // 0 can stand for "no handle", because a successful connect never gives it here and
        // disconnecting 0 is an error.
        QVERIFY(handle != 0);
        QCOMPARE(emu.state().value("connectMode").toInt(), mode);
        QCOMPARE(emu.state().value("transport").toString(), QStringLiteral("tcp"));
        QCOMPARE(lib.yxscaleDisConnect(handle), YXSCALE_OK);
        QCOMPARE(emu.state().value("disconnects").toInt(), 1);
        // The handle is gone: a second disconnect does nothing and says so.
        QVERIFY(lib.yxscaleDisConnect(handle) != 0);
        QVERIFY(lib.yxscaleClearPLUData(handle) < 0);
    }

    void badArguments()
    {
        // A value no call below should write, so that a change shows.
        int handle = 77;
        QCOMPARE(lib.yxscaleConnect(nullptr, 0, &handle), YXSCALE_ERR_BADARG);
        QCOMPARE(lib.yxscaleConnect("", 0, &handle), YXSCALE_ERR_BADARG);
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, nullptr), YXSCALE_ERR_BADARG);
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 7, &handle), YXSCALE_ERR_BADARG); // TCP mode is 0 or 1
        QCOMPARE(handle, 77); // untouched on failure
        QCOMPARE(lib.yxscaleDisConnect(0), YXSCALE_ERR_HANDLE);
        QCOMPARE(lib.yxscaleDisConnect(-5), YXSCALE_ERR_HANDLE);
    }

    void handlesAreNeverReused()
    {
        QTemporaryDir dir;
        ScaleEmulator emu;
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), emu.port()).toLocal8Bit().constData());
        // Remembers all handles given out so far. Each is released before the next connect, which
        // gives the library the chance to hand it out again, and insert() reports a repeat by
        // false.
        std::set<int> seen;
        for (int i = 0; i < 5; ++i) {
            int h = 0;
            QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
            QVERIFY(h != 0);
            QVERIFY(seen.insert(h).second);
            QCOMPARE(lib.yxscaleDisConnect(h), 0);
        }
    }

    void refusedWhereNothingListens()
    {
        QTemporaryDir dir;
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), unusedPort(), 1000).toLocal8Bit().constData());
        QElapsedTimer t;
        t.start();
        int h = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), YXSCALE_ERR_REFUSED);
        // The refusal must come back promptly, in under five seconds, and must leave the handle at
        // 0.
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(h, 0);
    }

    void explicitPortInAddress()
    {
        QTemporaryDir dir;
        ScaleEmulator emu;
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        // The configuration names a port where nothing listens, so the connect below can succeed
        // only through the port in the address.
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), unusedPort()).toLocal8Bit().constData());
        const QByteArray addr = QStringLiteral("127.0.0.1:%1").arg(emu.port()).toLatin1();
        int h = 0;
        QCOMPARE(lib.yxscaleConnect(addr.constData(), 0, &h), 0);
        QCOMPARE(lib.yxscaleDisConnect(h), 0);
        // Neither an address with a valid port nor a safe serial port name.
        QCOMPARE(lib.yxscaleConnect("127.0.0.1:70000", 0, &h), YXSCALE_ERR_BADARG);
    }

    void disconnectAnsweredWithFailure()
    {
        QTemporaryDir dir;
        ScaleEmulator emu;
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), emu.port()).toLocal8Bit().constData());
        emu.setFailDisconnect(true);
        int h = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
        // The failure the scale reports reaches the caller.
        QCOMPARE(lib.yxscaleDisConnect(h), YXSCALE_ERR_FAILED);
        QVERIFY(lib.yxscaleDisConnect(h) != 0); // released anyway
    }

    void connectRefusedByScale()
    {
        QTemporaryDir dir;
        ScaleEmulator emu;
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), emu.port()).toLocal8Bit().constData());
        // The count starts at 1, so the first connect meets the fault and the second goes through.
        emu.injectFault(QStringLiteral("yxscaleConnect"), 1, ScaleEmulator::FaultKind::Refuse);
        int h = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), YXSCALE_ERR_REFUSED);
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0); // only the first use
        QCOMPARE(lib.yxscaleDisConnect(h), 0);
    }

    void lineDroppedAtFrame()
    {
        QTemporaryDir dir;
        ScaleEmulator emu;
        QVERIFY(emu.start(QStringLiteral("127.0.0.1"), 0));
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), emu.port()).toLocal8Bit().constData());
        // Two frames are answered and the line closes at the third.
        emu.dropAtFrame(3);
        int h = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
        const QByteArray f = shortFrame(0x03, 256, QByteArray(256, 'a'));
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(f), 261), 0);
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(f), 261), 0);
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(f), 261), YXSCALE_ERR_CLOSED);
        // The loss is lasting: the handle does not connect again by itself, and a further call
        // gives the same error.
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(f), 261), YXSCALE_ERR_CLOSED);
        QVERIFY(lib.yxscaleDisConnect(h) != 0);
    }

    void severalScalesFromSeveralThreads()
    {
        QTemporaryDir dir;
        // The configuration carries one port for all scales, so both emulators listen on the same
        // number and differ by address.
        const quint16 port = unusedPort();
        ScaleEmulator a, b;
        QVERIFY(a.start(QStringLiteral("127.0.0.1"), port));
        if (!b.start(QStringLiteral("127.0.0.2"), port))
            QSKIP("127.0.0.2 cannot be bound here");
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), port).toLocal8Bit().constData());
        // Workers count their failures here and the main thread checks after the join. A QCOMPARE
        // inside the lambda would return from the lambda and not from the test.
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is copied because the loop goes on changing it. The rest is taken
            // by reference and outlives the threads, which are joined below.
            threads.emplace_back([&, t] {
                // Threads 0 and 2 talk to the first scale, threads 1 and 3 to the second, so each
                // scale meets two connections at a time.
                const char *addr = t % 2 ? "127.0.0.2" : "127.0.0.1";
                for (int i = 0; i < 10; ++i) {
                    int h = 0;
                    if (lib.yxscaleConnect(addr, 0, &h) != 0) {
                        ++failures;
                        continue;
                    }
                    // The number is unique over all threads: thread 3 sends 300 to 309. Two
                    // threads with ten messages each leave 20 entries on a scale, and a lost or
                    // misdirected one changes that count.
                    const QByteArray text = QByteArray::number(t * 100 + i);
                    if (lib.yxscaleDownLoadMessage_NewSDCard(h, t * 100 + i, text.constData(), text.size()) != 0)
                        ++failures;
                    if (lib.yxscaleDisConnect(h) != 0)
                        ++failures;
                }
            });
        }
        // Joining comes before the checks and before any return, since the destructor of a thread
        // that was not joined ends the program.
        for (auto &th : threads)
            th.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(a.state().value("newCardMessages").toObject().size(), 20);
        QCOMPARE(b.state().value("newCardMessages").toObject().size(), 20);
        // 309 is the last message of thread 3, an odd thread, so it belongs on the second scale
        // with its own text.
        QCOMPARE(b.state().value("newCardMessages").toObject().value("309").toString(), QStringLiteral("309"));
    }
};

QTEST_GUILESS_MAIN(PlatformConnectTest)
#include "e2e_platform_connect.moc"
