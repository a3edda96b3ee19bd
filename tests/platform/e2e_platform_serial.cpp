// The serial transport of the scale library over a pseudo-terminal.
#include "fixture_platform.h"

#include <QFileInfo>
#include <QtTest>

// Connects by port name instead of address, with the emulator at the other end of a
// pseudo-terminal. One test runs two sessions over the same line and sends data both ways; the
// other checks which names and speeds yxscaleConnect turns down. In both, the configuration names
// the folder that holds the ports, and the connect call gets only a name within it.
class PlatformSerialTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
    }

    void roundTripOverPty()
    {
        ScaleEmulator emu;
        // A system without pseudo-terminals skips the test instead of failing it.
        if (!emu.startSerial())
            QSKIP("no pseudo-terminals here");
        const QFileInfo pty(emu.serialPath());
        QTemporaryDir dir;
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), unusedPort(), 1000, 2000, pty.absolutePath())
                                   .toLocal8Bit()
                                   .constData());
        const QByteArray name = pty.fileName().toLocal8Bit();
        for (int round = 0; round < 2; ++round) { // the line carries several sessions
            int h = 0;
            QCOMPARE(lib.yxscaleConnect(name.constData(), 9600, &h), 0);
            QCOMPARE(emu.state().value("transport").toString(), QStringLiteral("serial"));
            QCOMPARE(emu.state().value("serialBaud").toInt(), 9600);
            // The fill byte is 0x30 in the first round and 0x31 in the second, so data left from
            // the first session can't pass for the second's.
            const QByteArray f = shortFrame(0x0E, 20, QByteArray(256, char(0x30 + round)));
            QCOMPARE(lib.yxscaleDownLoadData(h, bytes(f), 261), 0);
            unsigned char reply[512];
            QCOMPARE(lib.yxscaleUploadData(h, bytes(shortFrame(0x6C, 0, {})), 261, reply), 0);
            QCOMPARE(int(reply[3]), 0x30 + round);
            QCOMPARE(lib.yxscaleDisConnect(h), 0);
        }
        QCOMPARE(emu.state().value("disconnects").toInt(), 2);
    }

    // The first four rows must fail on the arguments alone. The last is well formed and fails only
    // because no such port exists, hence the different code.
    void portNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("expected");
        QTest::newRow("parent folder") << QByteArray("../etc/passwd") << 9600 << YXSCALE_ERR_BADARG;
        QTest::newRow("sub folder") << QByteArray("pts/0") << 9600 << YXSCALE_ERR_BADARG;
        QTest::newRow("dot name") << QByteArray(".hidden") << 9600 << YXSCALE_ERR_BADARG;
        // This port is absent from the temporary folder too, so BADARG rather than REFUSED shows
        // that the speed is judged first.
        QTest::newRow("odd baud") << QByteArray("ttyUSB0") << 12345 << YXSCALE_ERR_BADARG;
        QTest::newRow("absent port") << QByteArray("ttyNOPE7") << 9600 << YXSCALE_ERR_REFUSED;
    }
    void portNamesStayInTheirFolder()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, baud);
        QFETCH(int, expected);
        QTemporaryDir dir;
        lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), unusedPort(), 500, 500, dir.path()).toLocal8Bit().constData());
        int h = 0;
        QCOMPARE(lib.yxscaleConnect(name.constData(), baud, &h), expected);
        // A failed connect must leave no handle behind.
        QCOMPARE(h, 0);
    }
};

QTEST_GUILESS_MAIN(PlatformSerialTest)
#include "e2e_platform_serial.moc"
