// Frames and files against the emulated scale: the parameter block down and
// back up, its file, the download-data job with its choices, the font files,
// a failed packet and a cancel in the middle of a file.
#include "fixture_comm.h"

#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "jobs/jobdata.h"
#include "funcset/scaleparams.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <functional>

namespace {

// Joins the recorded results in order of arrival as "value:code", separated by blanks, so a whole
// job compares against one string. In the expected strings 1 stands where a job or step begins, 0
// where it ends well and a negative value where it fails; "1:16 1:19 0:19 0:16" is one step 19
// nested in 16. No results give an empty string.
QString resultsText(const CommSignalRecorder &rec)
{
    QStringList out;
    for (const auto &r : rec.results())
        out << QStringLiteral("%1:%2").arg(r.first).arg(r.second);
    return out.join(QLatin1Char(' '));
}

// Makes file content that can be computed again for a check: byte i is (i * 31 + seed) modulo 256.
// With seed 5 it starts 5, 36, 67, and byte 9 is 284 & 0xFF = 28. Because 31 is odd, all 256 byte
// values occur before the sequence repeats. Size 0 gives an empty file.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// Bytes of the parameter block that the settings decide (0..4 are the clock).
QByteArray settingsPart(const QByteArray &block)
{
    // A 256-byte block leaves 251 bytes here. Two blocks encoded at different moments differ in
    // the clock bytes, so comparing them whole would fail although the settings agree.
    return block.mid(5);
}

} // namespace

// Each test sets up its own fixture, gives the emulator a protocol, a delay or a fault, runs a job
// on a YxCommucationProcess and then compares two views of it: the recorder's exact sequence of
// results and the JSON state the emulator kept. The sequences are matched as whole strings, so a
// result added, dropped or moved in the job code changes the expected rows here. Tests that cancel
// start the thread themselves, because they must act while it runs; parameterFile calls the step
// directly.
class E2eCommFiles : public QObject {
    Q_OBJECT
private slots:
    void parameterBlockRoundTrip_data();
    void parameterBlockRoundTrip();
    void parameterFile();
    void downloadData_data();
    void downloadData();
    void factoryBlockAndReconnect();
    void factoryFirmwareRoad_data();
    void factoryFirmwareRoad();
    void reconnectFailure();
    void cancelDuringReconnectWait_data();
    void cancelDuringReconnectWait();
    void failedPacketEndsThatFile();
    void cancelDuringFileTransfer();
    void rareCharacters_data();
    void rareCharacters();
};

// Both rows expect the same 256-byte block and the same results; only the framing the emulator
// reports in paramFrames differs with the protocol.
void E2eCommFiles::parameterBlockRoundTrip_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("frames");
    QTest::newRow("short frames") << 0 << "short";
    QTest::newRow("long frames") << 1 << "long";
}

// Sends the settings down, changes one locally, reads the block back and expects the sent value
// again. Byte 5 of the block carries "Package torlance", which makes the 7 visible on the scale's
// side too.
void E2eCommFiles::parameterBlockRoundTrip()
{
    QFETCH(int, protocol);
    QFETCH(QString, frames);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setProtocol(protocol);
    fx.setSystemValue("Default", "Package torlance", 7);
    fx.setSystemValue("Default", "Label type", 3);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadParam, fx.scaleAddress()));
    // Code 20 is reported twice, one pair inside the other, when the parameter job runs by itself.
    // Inside the download-data job, whose outer code is 23, the same step shows a single pair.
    QCOMPARE(resultsText(rec), QStringLiteral("1:16 1:20 1:20 0:20 0:20 0:16"));
    QVERIFY(rec.eventsOf("status").contains("status:0:Download Scale Config Finsh"));

    const QJsonObject st = fx.state();
    QCOMPARE(st.value("paramFrames").toString(), frames);
    QCOMPARE(st.value("paramMode").toInt(), 0);
    const QByteArray sent = QByteArray::fromHex(st.value("paramBlock").toString().toLatin1());
    QCOMPARE(sent.size(), 256);
    QCOMPARE(int(quint8(sent[5])), 7);

    // Change the settings, then read them back from the scale.
    fx.setSystemValue("Default", "Package torlance", 9);
    // Drops the download's signals, so the next comparison sees the upload's four results alone.
    // The local value is 9 by now, so the 7 expected after the upload can only have come from the
    // scale.
    rec.clear();
    QVERIFY(CommFixture::runJob(process, CommUploadParam, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), QStringLiteral("1:16 1:19 0:19 0:16"));
    QCOMPARE(fx.config()->getInt("Default", "Package torlance", -1), 7);

    // Encoding the decoded settings gives the block the scale holds.
    quint8 frame[261] = {};
    encodeScaleParams(*fx.config(), 0, frame);
    // The block starts at offset 3 of the 261-byte frame, which leaves two bytes behind it (3 +
    // 256 + 2).
    QCOMPARE(settingsPart(QByteArray(reinterpret_cast<const char *>(frame) + 3, 256)), settingsPart(sent));
}

// Calls the step directly on the test's thread, without starting the process or giving it an
// address. The last argument true sends the frame to the file named by setFunBinFile, and the
// return value is the only report: 0 when written, -1 when not.
void E2eCommFiles::parameterFile()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setProtocol(0); // the file holds the long form whatever the scale speaks

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    const QString path = fx.filePath("fun.bin");
    fx.config()->setFunBinFile(path);
    QCOMPARE(process.downloadScaleConfig(0, 0, true), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // This check must come first: the lines below index into the bytes, and fromRaw gets a bare
    // pointer without a length. QVERIFY leaves the test on failure, so a short file never reaches
    // them.
    QVERIFY(bytes.size() >= 265);
    QCOMPARE(int(quint8(bytes[0])), 0xD2);
    // The two bytes are put together low byte first: 0x09 followed by 0x00 gives 9.
    QCOMPARE(int(quint8(bytes[1])) | (int(quint8(bytes[2])) << 8), 9);
    QCOMPARE(int(quint8(bytes[3])), 20);
    const LongFrame lf = LongFrame::fromRaw(reinterpret_cast<const quint8 *>(bytes.constData()));
    QVERIFY(lf.checksumValid());
    QVERIFY(rec.events().isEmpty()); // the file mode reports nothing by signal

    // A file that cannot be created is a failure, and nothing is left behind.
    const QString bad = fx.filePath("no-such-folder/fun.bin");
    // Opening a file for writing does not create missing parent folders, so this path cannot be
    // opened.
    fx.config()->setFunBinFile(bad);
    QCOMPARE(process.downloadScaleConfig(0, 0, true), -1);
    QVERIFY(!QFile::exists(bad));
}

// A row's results show which steps ran and how each one reports, and this is not uniform: the
// exchange rate gives no result at all, the serial number only its opening 1:48. A step that fails
// or has nothing to send does not fail the job, which still ends with 0:23 0:16.
void E2eCommFiles::downloadData_data()
{
    QTest::addColumn<QStringList>("choices");  // member names of DownloadChoice
    QTest::addColumn<QStringList>("files");    // "name=size" in the work/program folder
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("check");        // what to look at in the emulator
    QTest::addColumn<QStringList>("adLines");  // the job data's advertisement lines

    QTest::newRow("nothing chosen") << QStringList() << QStringList() << 0
                                    << "1:16 1:23 0:23 0:16" << QString() << QStringList();
    QTest::newRow("function set") << QStringList{"funSet"} << QStringList() << 0
                                  << "1:16 1:23 1:20 0:20 0:23 0:16" << "param" << QStringList();
    // Code 25 belongs to 8x16.fnt and 26 to 8x24.fnt. The empty third file yields no pair, and
    // neither does an absent font file: the row with several choices has no 8x24.fnt and expects
    // no 26.
    QTest::newRow("single fonts") << QStringList{"singleFont"}
                                  << QStringList{"8x16.fnt=257", "8x24.fnt=256", "16x32.fnt=0"} << 0
                                  << "1:16 1:23 1:25 0:25 1:26 0:26 0:23 0:16" << "singleFont" << QStringList();
    QTest::newRow("single fonts, long frames") << QStringList{"singleFont"}
                                               << QStringList{"8x16.fnt=257", "8x24.fnt=256"} << 1
                                               << "1:16 1:23 1:25 0:25 1:26 0:26 0:23 0:16" << "singleFont" << QStringList();
    // 34 goes with HZWORD.FNT and 47 with 13x24.FNT. The third file has content, unlike the empty
    // one among the single fonts, and still no pair is expected for it.
    QTest::newRow("double fonts") << QStringList{"doubleFont"}
                                  << QStringList{"HZWORD.FNT=300", "13x24.FNT=10", "24x32.FNT=512"} << 0
                                  << "1:16 1:23 1:34 0:34 1:47 0:47 0:23 0:16" << "doubleFont" << QStringList();
    QTest::newRow("exchange rate") << QStringList{"changeRate"} << QStringList() << 0
                                   << "1:16 1:23 0:23 0:16" << "rate" << QStringList();
    QTest::newRow("input method") << QStringList{"inputMethod"} << QStringList{"IMPY.bin=700"} << 0
                                  << "1:16 1:23 1:41 0:41 0:23 0:16" << "im" << QStringList();
    // Unlike a missing font, which is passed over in silence, a missing input method file opens
    // its step and ends it with -2.
    QTest::newRow("input method file missing") << QStringList{"inputMethod"} << QStringList() << 0
                                               << "1:16 1:23 1:41 -2:41 0:23 0:16" << QString() << QStringList();
    QTest::newRow("serial number") << QStringList{"serialNumber"} << QStringList() << 0
                                   << "1:16 1:23 1:48 0:23 0:16" << "device" << QStringList();
    // With no advertisement lines the step is left out without a result, so the sequence equals
    // the one for no choice.
    QTest::newRow("store name without lines") << QStringList{"storeName"} << QStringList() << 0
                                              << "1:16 1:23 0:23 0:16" << QString() << QStringList();
    QTest::newRow("store name with lines") << QStringList{"storeName"} << QStringList() << 0
                                           << "1:16 1:23 1:12 0:12 0:23 0:16" << "store"
                                           << QStringList{"Fresh Market", "Open daily"};
    // Several choices at once: the steps run in their fixed order, not in the
    // order the choices were made.
    QTest::newRow("several choices in step order")
        << QStringList{"serialNumber", "storeName", "inputMethod", "changeRate", "doubleFont", "singleFont",
                       "funSet"}
        << QStringList{"8x16.fnt=10", "HZWORD.FNT=10", "IMPY.bin=5"} << 1
        << "1:16 1:23 1:20 0:20 1:25 0:25 1:34 0:34 1:41 0:41 1:12 0:12 1:48 0:23 0:16" << "several"
        << QStringList{"Fresh Market"};
}

// Runs one row: writes the files, fills the job data, sets the choices, runs the job, then looks
// at the part of the emulator's state that the check column names. An empty check matches no
// branch, which leaves the results and the two absence checks at the end.
void E2eCommFiles::downloadData()
{
    QFETCH(QStringList, choices);
    QFETCH(QStringList, files);
    QFETCH(int, protocol);
    QFETCH(QString, results);
    QFETCH(QString, check);
    QFETCH(QStringList, adLines);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setProtocol(protocol);
    QHash<QString, QByteArray> written;
    for (const QString &entry : files) {
        const QString name = entry.section('=', 0, 0);
        // The entry "8x16.fnt=257" splits into the name and the size 257. The number of files
        // written so far is the seed, so the files of one row start with different bytes (0, then
        // 1, then 2) and a mix-up would show in the digest.
        const QByteArray content = pattern(entry.section('=', 1).toInt(), written.size());
        QVERIFY(fx.writeFile(name, content));
        written.insert(name, content);
    }
    // The rate is typed with a decimal comma and must reach the scale as 1.25.
    fx.config()->setExchangeRate(QStringLiteral("1,25"));
    fx.jobData()->setSerialNumberText(QStringLiteral("SN-000123"));
    fx.jobData()->setAdInfoLines(adLines);

    // Every flag is assigned, true or false, so nothing chosen by an earlier row stays on. The
    // names must stand in the index order of DownloadChoice::at() and number exactly Count; a
    // member added there needs its name at the same place here. A row's choice takes effect only
    // if it is spelled as in this list.
    for (int i = 0; i < DownloadChoice::Count; ++i) {
        static const char *const names[] = {"factory", "plu", "labelD0", "labelD1", "funSet",
                                            "singleFont", "doubleFont", "userWeightUnit", "changeRate",
                                            "inputMethod", "storeName", "serialNumber", "aiLabelFiles"};
        downloadChoice.at(i) = choices.contains(QLatin1String(names[i]));
    }

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), results);
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));

    const QJsonObject st = fx.state();
    const QJsonObject fonts = st.value("fontFiles").toObject();
    if (check == QLatin1String("param")) {
        QCOMPARE(st.value("paramMode").toInt(), 0);
    } else if (check == QLatin1String("singleFont")) {
        const QJsonObject f16 = fonts.value("8x16.fnt").toObject();
        QCOMPARE(f16.value("packets").toInt(), 2); // 257 bytes: the second packet has 1 byte and 255 zeros
        QCOMPARE(f16.value("firstPacket").toInt(), 256);
        QCOMPARE(f16.value("bytes").toInt(), 512);
        // The digest covers what the scale received, 257 + 255 = 512 bytes, not the file's own
        // 257, so it also proves that the filling is zeros.
        const QByteArray padded = written.value("8x16.fnt") + QByteArray(255, '\0');
        QCOMPARE(f16.value("md5").toString(),
                 QString::fromLatin1(QCryptographicHash::hash(padded, QCryptographicHash::Md5).toHex()));
        QCOMPARE(fonts.value("8x24.fnt").toObject().value("packets").toInt(), 1);
        // Each font file has its own first packet number. 8x16.fnt used packets 256 and 257 in
        // this row, yet 8x24.fnt starts at 272 and not at 258, so a longer or missing file does
        // not shift the others.
        QCOMPARE(fonts.value("8x24.fnt").toObject().value("firstPacket").toInt(), 272);
        QVERIFY(!fonts.contains("16x32.fnt")); // an empty file is skipped
    } else if (check == QLatin1String("doubleFont")) {
        QCOMPARE(fonts.value("HZWORD.FNT").toObject().value("firstPacket").toInt(), 2048);
        QCOMPARE(fonts.value("HZWORD.FNT").toObject().value("packets").toInt(), 2);
        QCOMPARE(fonts.value("13x24.FNT").toObject().value("packets").toInt(), 1);
        QCOMPARE(fonts.size(), 2); // "24x32.FNT" is never sent
    } else if (check == QLatin1String("rate")) {
        QCOMPARE(st.value("exchangeRate").toDouble(), 1.25);
    } else if (check == QLatin1String("im")) {
        // This file arrives with its exact size of 700; it is not filled up to whole packets as
        // the fonts are.
        QCOMPARE(st.value("files").toObject().value("im").toObject().value("IMPY.bin").toObject()
                     .value("size").toInt(), 700);
    } else if (check == QLatin1String("device")) {
        QCOMPARE(st.value("device").toString(), QStringLiteral("SN-000123"));
    } else if (check == QLatin1String("store")) {
        QVERIFY(rec.events().contains("status:0:Update Ad Info Data"));
        // The first line becomes the head and the second the tail. The row with several choices
        // has one line and therefore checks the head alone.
        QCOMPARE(st.value("adHead").toString(), QStringLiteral("Fresh Market"));
        QCOMPARE(st.value("adTail").toString(), QStringLiteral("Open daily"));
    } else if (check == QLatin1String("several")) {
        QCOMPARE(st.value("paramFrames").toString(), QStringLiteral("long"));
        QCOMPARE(fonts.value("8x16.fnt").toObject().value("packets").toInt(), 1);
        QCOMPARE(fonts.value("HZWORD.FNT").toObject().value("packets").toInt(), 1);
        QCOMPARE(st.value("exchangeRate").toDouble(), 1.25);
        QCOMPARE(st.value("adHead").toString(), QStringLiteral("Fresh Market"));
        QCOMPARE(st.value("device").toString(), QStringLiteral("SN-000123"));
    }
    // A step that was not chosen must leave no trace on the scale, whatever the row checks above.
    if (!choices.contains("funSet"))
        QVERIFY(!st.contains("paramBlock"));
    if (!choices.contains("storeName") || adLines.isEmpty())
        QVERIFY(!st.contains("adHead"));
}

// Sends the factory block, closes the connection, waits, connects again and only then sends the
// parameter block. The ini file switches the firmware off, so no 14 appears between 0:37 and 1:20.
void E2eCommFiles::factoryBlockAndReconnect()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // The index in a key is padded with blanks to three characters, and the reader must accept
    // that. The value 300 does not fit a byte and is expected as 300 & 0xFF = 44.
    QVERIFY(fx.writeFile("facconfig.ini", "[factory]\nIsDownkDownProg=false\nbyte[1  ]=17\nbyte[42 ]=300\n"
                                          "byte[255]=9\n"));
    downloadChoice.factory = true;
    downloadChoice.funSet = true;

    YxCommucationProcess process;
    process.setReconnectDelay(100);
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), QStringLiteral("1:16 1:23 0:37 1:20 0:20 0:23 0:16"));

    const QJsonObject st = fx.state();
    const QByteArray block = QByteArray::fromHex(st.value("factoryBlock").toString().toLatin1());
    QCOMPARE(block.size(), 256);
    // Compared with the codes in force instead of a literal, because setFactoryCodes can replace
    // them.
    QCOMPARE(int(quint8(block[0])), int(factoryCodes().blockMarker));
    QCOMPARE(int(quint8(block[1])), 17);
    QCOMPARE(int(quint8(block[42])), 300 & 0xFF);
    QCOMPARE(int(quint8(block[255])), 9);
    // A byte the ini file does not name stays 0.
    QCOMPARE(int(quint8(block[2])), 0);
    // With the factory choice the parameter block goes with the other command.
    QCOMPARE(st.value("paramMode").toInt(), 1);
    // The first connection is closed before the second one opens.
    QCOMPARE(st.value("connects").toInt(), 2);
    QCOMPARE(st.value("disconnects").toInt(), 2);
    // The emulator notices a closed socket on its own thread.
    QTRY_COMPARE(fx.emulator().openConnections(), 0);
}

// A loaded firmware costs three connections. When the load request is refused, the upgrade's own
// connection is never opened, which leaves two; the step reports -1:14 without an opening 1:14,
// and the job still reconnects and ends with 0.
void E2eCommFiles::factoryFirmwareRoad_data()
{
    QTest::addColumn<bool>("refuseLoadRequest");
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("connects"); // first, the upgrade's own, the new one

    QTest::newRow("firmware loaded") << false << "1:16 1:23 0:37 1:14 0:14 0:23 0:16" << 3;
    QTest::newRow("load request refused") << true << "1:16 1:23 0:37 -1:14 0:23 0:16" << 2;
}

void E2eCommFiles::factoryFirmwareRoad()
{
    QFETCH(bool, refuseLoadRequest);
    QFETCH(QString, results);
    QFETCH(int, connects);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QByteArray image = pattern(1500, 5);
    QVERIFY(fx.writeFile("factory.Hex", image));
    // Written by the factory tool on Windows: names in any case.
    QVERIFY(fx.writeFile("facconfig.ini", "[Factory]\r\nisdownkdownprog=true\r\nBINFILEPATH="
                                              + fx.filePath("factory.Hex").toLocal8Bit()
                                              + "\r\nBYTE[7  ]=3\r\n"));
    // The scale generation decides the codes; the frame builder takes others.
    struct Restore {
        // The codes are shared by the whole program, and a failing QVERIFY or QCOMPARE returns
        // from the middle of the test, so a destructor puts them back. The object must exist
        // before setFactoryCodes is called, since it saves the old codes when it is built.
        FactoryCodes saved = factoryCodes();
        ~Restore() { setFactoryCodes(saved); }
    } restore;
    FactoryCodes codes;
    codes.blockMarker = 0x3C;
    codes.firmwareLoad = {{0x01, 0x02, 0x03}};
    setFactoryCodes(codes);
    // The first call of this function carries the factory block, the second the load request.
    // Refusing the second therefore still lets the block arrive, which is checked for both rows.
    if (refuseLoadRequest)
        fx.emulator().injectFault("yxscaleDownLoadData", 2, ScaleEmulator::FaultKind::Refuse);
    downloadChoice.factory = true;

    YxCommucationProcess process;
    process.setReconnectDelay(0);
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), results);
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));

    const QJsonObject st = fx.state();
    const QByteArray block = QByteArray::fromHex(st.value("factoryBlock").toString().toLatin1());
    QCOMPARE(block.size(), 256);
    QCOMPARE(int(quint8(block[0])), 0x3C);
    QCOMPARE(int(quint8(block[7])), 3);
    const QJsonObject firmware = st.value("files").toObject().value("firmware").toObject();
    if (refuseLoadRequest) {
        QVERIFY(!st.contains("firmwareLoadRequest"));
        QVERIFY(firmware.isEmpty());
    } else {
        QCOMPARE(st.value("firmwareLoadRequest").toString(), QStringLiteral("010203"));
        QCOMPARE(firmware.value("factory.Hex").toObject().value("size").toInt(), image.size());
    }
    // Every connection is closed exactly once.
    QCOMPARE(st.value("connects").toInt(), connects);
    QCOMPARE(st.value("disconnects").toInt(), connects);
    QTRY_COMPARE(fx.emulator().openConnections(), 0);
}

// The last result is -1:16 in both rows, since the cancel prevents the new connection, while the
// data step itself still closes with 0:23.
void E2eCommFiles::cancelDuringReconnectWait_data()
{
    QTest::addColumn<bool>("withFirmware");
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("connects");

    QTest::newRow("factory block only") << false << "1:16 1:23 0:37 0:23 -1:16" << 1;
    // The firmware road has closed the first connection already.
    QTest::newRow("after a firmware upgrade") << true << "1:16 1:23 0:37 1:14 0:14 0:23 -1:16" << 2;
}

void E2eCommFiles::cancelDuringReconnectWait()
{
    QFETCH(bool, withFirmware);
    QFETCH(QString, results);
    QFETCH(int, connects);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    if (withFirmware) {
        QVERIFY(fx.writeFile("factory.Hex", pattern(600, 6)));
        // The file names the image but leaves out IsDownkDownProg, and the row still expects the
        // upgrade, so a missing switch does not turn it off.
        QVERIFY(fx.writeFile("facconfig.ini",
                             "[factory]\r\nbinFilePath=" + fx.filePath("factory.Hex").toLocal8Bit() + "\r\n"));
    }
    downloadChoice.factory = true;
    downloadChoice.funSet = true;

    YxCommucationProcess process;
    // Far longer than the 20000 ms allowed for the thread to end below, so the test passes only if
    // the cancel breaks into the wait.
    process.setReconnectDelay(120000);
    CommSignalRecorder rec(&process);
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, CommDownloadData);
    process.resetFlags();
    process.start();
    // This is the last result before the wait for the scale, 0:14 with firmware and 0:37 without.
    // Cancelling earlier would stop a different step and change the sequence.
    QTRY_VERIFY_WITH_TIMEOUT(rec.events().contains(withFirmware ? "result:0:14" : "result:0:37"), 20000);
    process.cancelTransfer();
    QVERIFY(process.wait(20000)); // far less than the wait for the scale

    QCOMPARE(resultsText(rec), results);
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));
    const QJsonObject st = fx.state();
    // The function set was chosen, so a missing block shows that the job did not go on after the
    // cancel.
    QVERIFY(!st.contains("paramBlock"));
    // Every connection was closed once; no new one was opened after the cancel.
    QCOMPARE(st.value("connects").toInt(), connects);
    QCOMPARE(st.value("disconnects").toInt(), connects);
    // A cancel is not reported to the user as a failed transfer.
    QVERIFY(!rec.events().contains("status:1:Data Send Fail"));
}

void E2eCommFiles::reconnectFailure()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    downloadChoice.factory = true;
    downloadChoice.funSet = true;
    // Counts the connects: the first one succeeds and the factory block goes out, the second,
    // after the wait, is refused. The sequence then holds -1:16 twice, once for the failed
    // reconnect and once for the end of the job.
    fx.emulator().injectFault("yxscaleConnect", 2, ScaleEmulator::FaultKind::Refuse);

    YxCommucationProcess process;
    process.setReconnectDelay(0);
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), QStringLiteral("1:16 1:23 0:37 -1:16 0:23 -1:16"));
    QVERIFY(rec.events().contains("status:1:Connect Fail"));
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));
    QVERIFY(!fx.state().contains("paramBlock"));
    // The emulator notices a closed socket on its own thread.
    QTRY_COMPARE(fx.emulator().openConnections(), 0);
}

void E2eCommFiles::failedPacketEndsThatFile()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writeFile("8x16.fnt", pattern(600, 1)));  // 3 packets
    QVERIFY(fx.writeFile("8x24.fnt", pattern(100, 2)));  // 1 packet
    // Hits the second packet of 8x16.fnt. Its 600 bytes make packets of 256, 256 and 88, so one
    // has arrived and the third is never tried. The next call already belongs to 8x24.fnt, which
    // goes through, and the job ends with 0:16 despite the -1:25.
    fx.emulator().injectFault("yxscaleDownLoadData", 2, ScaleEmulator::FaultKind::Fail);
    downloadChoice.singleFont = true;

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), QStringLiteral("1:16 1:23 1:25 -1:25 1:26 0:26 0:23 0:16"));
    QVERIFY(rec.events().contains("status:1:Data Send Fail"));
    const QJsonObject fonts = fx.state().value("fontFiles").toObject();
    QCOMPARE(fonts.value("8x16.fnt").toObject().value("packets").toInt(), 1); // stopped after the failure
    QCOMPARE(fonts.value("8x24.fnt").toObject().value("packets").toInt(), 1);
}

// The second font and the serial number are there to be left out: with both ready to send, the
// absence of 26 and 48 shows that the cancel ended the whole job and not just the current file.
void E2eCommFiles::cancelDuringFileTransfer()
{
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const int packets = 400;
    QVERIFY(fx.writeFile("8x16.fnt", pattern(packets * 256, 3)));
    QVERIFY(fx.writeFile("8x24.fnt", pattern(256, 4)));
    // 400 packets at 50 ms each take at least 20 s, which leaves ample time to cancel in the
    // middle.
    fx.emulator().delayCall("yxscaleDownLoadData", 50);
    downloadChoice.singleFont = true;
    downloadChoice.serialNumber = true;
    fx.jobData()->setSerialNumberText(QStringLiteral("SN-1"));

    YxCommucationProcess process;
    CommSignalRecorder rec(&process, true);
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), 1, CommDownloadData);
    process.resetFlags();
    process.start();
    QTRY_VERIFY_WITH_TIMEOUT(rec.events().contains("cur:3"), 20000);

    // Another owner builds its object while the transfer runs and cancels
    // its own job: this transfer goes on.
    YxCommucationProcess other;
    other.cancelTransfer();
    // Three more packets after the other object's cancel show that the request belongs to one
    // object and is not shared.
    QTRY_VERIFY_WITH_TIMEOUT(rec.events().contains("cur:6"), 20000);
    QVERIFY(process.isRunning());
    process.cancelTransfer();
    QVERIFY(process.wait(15000)); // the remaining packets alone would take 20 s

    const QString results = resultsText(rec);
    // Only the end is compared, because the moment of the cancel within the file is not fixed.
    QVERIFY2(results.endsWith(QLatin1String("0:23 -1:16")), qPrintable(results));
    QVERIFY(!results.contains(QLatin1String(":26"))); // no further file
    QVERIFY(!results.contains(QLatin1String(":48"))); // no further step
    QCOMPARE(rec.events().last(), QStringLiteral("finish"));
    const int sent = fx.state().value("fontFiles").toObject().value("8x16.fnt").toObject().value("packets").toInt();
    // At least the three packets seen before must have arrived, and fewer than all 400.
    QVERIFY2(sent >= 3 && sent < packets, qPrintable(QString::number(sent)));
    QVERIFY(!fx.state().contains("device"));
}

// Without the list the step still closes with 0:31; the failure shows only in the final -1:16.
void E2eCommFiles::rareCharacters_data()
{
    QTest::addColumn<bool>("withList");
    QTest::addColumn<QString>("results");
    QTest::newRow("list of rare characters") << true << "1:16 1:31 0:31 0:16";
    QTest::newRow("no list: the font cannot be built") << false << "1:16 1:31 0:31 -1:16";
}

void E2eCommFiles::rareCharacters()
{
    QFETCH(bool, withList);
    QFETCH(QString, results);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    if (withList)
        QVERIFY(fx.writeFile("OTHERHZ.dat", QByteArray("\xB0\xA1\r\n\xB0\xA2\r\n")));

    QList<qlonglong> current;
    // The direct connection runs the lambda on the thread that emits, so the values are in the
    // list without an event loop having to deliver them. The list is read only after runJob has
    // returned.
    QObject::connect(fx.jobData(), &JobData::updateCurPackage, fx.jobData(),
                     [&](qlonglong v) { current << v; }, Qt::DirectConnection);
    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommRarewords, fx.scaleAddress()));
    QCOMPARE(resultsText(rec), results);
    const QJsonObject sent = fx.state().value("files").toObject().value("rarewords").toObject();
    // The list OTHERHZ.dat is turned into the font file OTHERHZ.FNT, and it is the font that the
    // scale receives. Without a list neither a file nor any packet progress may appear.
    QCOMPARE(sent.contains("OTHERHZ.FNT"), withList);
    QCOMPARE(!current.isEmpty(), withList);
}

// Runs the tests with a QCoreApplication, so they need no display; a test that creates widgets
// cannot be added here.
QTEST_GUILESS_MAIN(E2eCommFiles)
#include "e2e_comm_files.moc"
