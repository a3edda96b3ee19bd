// The scale-emulator program as a user starts it, driven through the scale
// library: options, a session, the kept state file, a clean stop.
#include "fixture_platform.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Starts the emulator program as a child process and talks to it through the library loaded in the
// test. The session test waits for the program's ready line, takes the port from it, writes the
// configuration with that port and only then connects. After the session it stops the program and
// reads the state file it left behind. The other test starts the program with one bad option per
// row and expects an exit code and no ready line. The globals here carry what the sales callback
// receives back to the test.
QList<QPair<int, int>> g_positions;
QList<int> g_codes;
// The callback has no parameter for caller data, so it can only report through the globals; the
// test clears them before the upload.
void YXSCALE_CALL onSale(const char *json, int index, int total)
{
    g_positions.append({index, total});
    g_codes.append(QJsonDocument::fromJson(json).object().value("LFCode").toInt());
}

// With the variable unset this gives "/scale-emulator"; initTestCase() checks that the file exists
// and prints the path if not.
QString emulatorPath()
{
    return qEnvironmentVariable("VKT_PROGRAM_DIR") + QStringLiteral("/scale-emulator");
}

// Reads the program's output until a line matches; the match, or none when the
// program ended or stayed silent.
QRegularExpressionMatch waitForLine(QProcess &p, const QRegularExpression &re, QString *seen)
{
    // Uses up all complete lines before waiting for more. The 10 seconds apply to each wait, so a
    // program that keeps printing other lines can hold the loop longer. What was read is kept in
    // seen for the failure message.
    for (;;) {
        while (p.canReadLine()) {
            const QString line = QString::fromLocal8Bit(p.readLine()).trimmed();
            *seen += line + QLatin1Char('\n');
            const QRegularExpressionMatch m = re.match(line);
            if (m.hasMatch())
                return m;
        }
        if (p.state() != QProcess::Running || !p.waitForReadyRead(10000))
            return QRegularExpressionMatch();
    }
}
} // namespace

class PlatformProgramTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
        QVERIFY2(QFile::exists(emulatorPath()), qPrintable(emulatorPath()));
    }

    void servesASessionAndKeepsItsState()
    {
        QTemporaryDir dir;
        QJsonArray sales;
        for (int i = 0; i < 3; ++i)
            sales.append(QJsonObject{{"LFCode", 500 + i}, {"Weight", 0.25 * (i + 1)}});
        QFile salesFile(dir.filePath("sales.json"));
        QVERIFY(salesFile.open(QIODevice::WriteOnly));
        salesFile.write(QJsonDocument(sales).toJson());
        // Closing writes out the buffered text before the program opens the file.
        salesFile.close();
        // Only a path so far: the folder isn't created here, so the state file can be opened later
        // only if the program made it.
        const QString stateDir = dir.filePath("state");

        QProcess emu;
        // Keeps error output out of the lines searched for the ready message; it is read
        // separately when that message fails to come.
        emu.setProcessChannelMode(QProcess::SeparateChannels);
        emu.start(emulatorPath(), {"--scale", "127.0.0.1", "--port", "0", "--protocol", "2", "--sales",
                                   salesFile.fileName(), "--state-dir", stateDir, "--fault",
                                   "yxscaleDownLoadDevice:1:fail", "--firmware", "V9.87"});
        QVERIFY2(emu.waitForStarted(10000), qPrintable(emu.errorString()));
        QString output;
        // With --port 0 the real port is known only from this line, hence the capture.
        const QRegularExpressionMatch ready =
            waitForLine(emu, QRegularExpression(QStringLiteral("^scale 127\\.0\\.0\\.1:(\\d+) ready$")), &output);
        QVERIFY2(ready.hasMatch(), qPrintable(output + emu.readAllStandardError()));
        const int port = ready.captured(1).toInt();
        QVERIFY(port > 0);

        QCOMPARE(lib.yxscaleLoadIniFile(writeSystemCfg(dir.path(), port).toLocal8Bit().constData()), 0);
        int h = 0;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 1, &h), 0);
        // The type call is told the buffer's size, but the version call below is not, so that
        // buffer must be large enough beforehand.
        char type[256] = {};
        QCOMPARE(lib.yxscaleGetScaleType(h, type, sizeof type), 0);
        // The default -1 keeps a missing Protocol from passing as a number the scale sent.
        QCOMPARE(QJsonDocument::fromJson(type).object().value("Protocol").toInt(-1), 2);
        char version[256] = {};
        QCOMPARE(lib.yxscaleUploadFirmwareVersion(h, version), 0);
        QCOMPARE(QByteArray(version), QByteArray("V9.87"));

        g_positions.clear();
        g_codes.clear();
        QCOMPARE(lib.yxscaleUploadSaleData(h, 1, onSale), 0);
        QCOMPARE(g_codes, (QList<int>{500, 501, 502}));
        // Positions count from 1, and the total is the same in every call.
        QCOMPARE(g_positions, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

        QCOMPARE(lib.yxscaleDownLoadPLU(h, R"([{"LFCode": 7, "PluName": "Pear"}])", 0), 0);
        QCOMPARE(lib.yxscaleDownLoadDevice(h, "SN-1"), YXSCALE_ERR_FAILED); // the injected fault
        // The fault was set for one call, so this one succeeds, and SN-2 is the value the state
        // file must hold.
        QCOMPARE(lib.yxscaleDownLoadDevice(h, "SN-2"), 0);
        QCOMPARE(lib.yxscaleDisConnect(h), 0);

        emu.terminate();
        QVERIFY(emu.waitForFinished(10000));
        // A process killed outright by the terminate signal would count as crashed, so this asks
        // the program to catch it and end by itself.
        QCOMPARE(emu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(emu.exitCode(), 0);

        // The file name carries the port really used, not the 0 from the command line.
        QFile state(QDir(stateDir).filePath(QStringLiteral("state-127.0.0.1-%1.json").arg(port)));
        QVERIFY2(state.open(QIODevice::ReadOnly), qPrintable(state.fileName()));
        const QJsonObject st = QJsonDocument::fromJson(state.readAll()).object();
        QCOMPARE(st.value("plus").toObject().value("7").toObject().value("PluName").toString(), QStringLiteral("Pear"));
        QCOMPARE(st.value("device").toString(), QStringLiteral("SN-2"));
        // The 1 given as second argument to yxscaleConnect.
        QCOMPARE(st.value("connectMode").toInt(), 1);
        QCOMPARE(st.value("disconnects").toInt(), 1);
    }

    // Unusable option values end with exit code 2; a well-formed address that may not be served
    // ends with 1.
    void badOptionsServeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("fault kind") << QStringList{"--fault", "yxscaleDownLoadPLU:1:explode"} << 2;
        QTest::newRow("fault count") << QStringList{"--fault", "yxscaleDownLoadPLU:x:fail"} << 2;
        QTest::newRow("delay") << QStringList{"--delay", "yxscaleClearPLUData"} << 2;
        QTest::newRow("drop frame") << QStringList{"--drop-frame", "0"} << 2;
        QTest::newRow("protocol") << QStringList{"--protocol", "one"} << 2;
        QTest::newRow("port") << QStringList{"--port", "70000"} << 2;
        QTest::newRow("sales file") << QStringList{"--sales", "/nonexistent/sales.json"} << 2;
        // Only loopback addresses are ever served.
        QTest::newRow("not loopback") << QStringList{"--scale", "10.1.2.3"} << 1;
    }
    void badOptionsServeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QProcess emu;
        // The row's options come last, so the port row gives --port twice, and 70000, beyond the
        // highest port 65535, must still be refused.
        emu.start(emulatorPath(), QStringList{"--port", "0"} + args);
        // A program that started serving despite the bad option would not end, and this wait would
        // fail after 10 seconds.
        QVERIFY(emu.waitForFinished(10000));
        QCOMPARE(emu.exitCode(), exitCode);
        QVERIFY(!emu.readAllStandardOutput().contains("ready"));
    }
};

QTEST_GUILESS_MAIN(PlatformProgramTest)
#include "e2e_platform_program.moc"
