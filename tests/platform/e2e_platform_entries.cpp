// Every entry of the scale library, one round trip each, checked against what
// the emulated scale stored or answered.
#include "fixture_platform.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

namespace {
// Follows a path such as "venders/0/Password" through the emulator's state, taking a part as an
// index in an array and as a key otherwise. A missing key or index gives an undefined value, and
// the walk stays undefined from there on, so absence can be tested like any other value.
QJsonValue at(const QJsonObject &state, const QString &path)
{
    QJsonValue v = state;
    for (const QString &part : path.split(QLatin1Char('/')))
        v = v.isArray() ? v.toArray().at(part.toInt()) : v.toObject().value(part);
    return v;
}

// The callbacks carry no user pointer, so what they see has to go into globals. Atomic counters
// stay valid whichever thread the library calls from.
std::atomic<int> g_progressCalls{0};
// Hold the values of the latest call and are not reset between tests, so they mean something only
// right after a call that reported progress.
std::atomic<int> g_lastCurrent{-1}, g_lastTotal{-1};
void YXSCALE_CALL progress3(int, int cur, int total)
{
    ++g_progressCalls;
    g_lastCurrent = cur;
    g_lastTotal = total;
}
// Drops the first two arguments and records the rest as progress3 does, so both callback forms are
// checked through the same globals.
void YXSCALE_CALL progress4(int, int, int cur, int total)
{
    progress3(0, cur, total);
}
// Grows from call to call, so a test that compares the whole list clears it first.
QStringList g_texts;
void YXSCALE_CALL textProgress(const char *text, int a, int b)
{
    // A null text is recorded as an empty string, so the call still leaves an entry.
    g_texts << QString::fromLocal8Bit(text ? text : "");
    g_lastCurrent = a;
    g_lastTotal = b;
}
} // namespace

using EntryCall = std::function<int(ScaleLib &, int)>;
// Lets a callable be stored in a data column and fetched again by QFETCH.
Q_DECLARE_METATYPE(EntryCall)

class PlatformEntriesTest : public QObject
{
    Q_OBJECT
    ScaleLib lib;
    // Rebuilt by init() for each test, so emu() may be used only between init() and cleanup().
    std::unique_ptr<ScaleEmulator> emuPtr;
    ScaleEmulator &emu() { return *emuPtr; }
    // Owned by hand: made in init(), deleted in cleanup(). It holds the configuration as well as
    // the font files that the tests place or look for.
    QTemporaryDir *dir = nullptr;
    // The connection opened by init() and closed by cleanup().
    int h = 0;

    using Call = EntryCall;

private slots:
    void initTestCase()
    {
        QString missing;
        QVERIFY2(lib.load(&missing), qPrintable(missing));
    }
    // The order matters: the directory must exist for the configuration, the emulator must listen
    // before its port can be written there, and the configuration must be loaded before
    // connecting.
    void init()
    {
        dir = new QTemporaryDir;
        emuPtr.reset(new ScaleEmulator); // every case meets a fresh scale
        QVERIFY(emu().start(QStringLiteral("127.0.0.1"), 0));
        QCOMPARE(lib.yxscaleLoadIniFile(writeSystemCfg(dir->path(), emu().port(), 1000, 2000, QString(), dir->path())
                                            .toLocal8Bit()
                                            .constData()),
                 0);
        lib.yxscaleSetIsCancelCallback(testCancelCallback);
        // A global that outlives a test, so each one starts with it cleared.
        g_testCancel = false;
        QCOMPARE(lib.yxscaleConnect("127.0.0.1", 0, &h), 0);
    }
    // Disconnects while the emulator still runs and then removes it and the directory. The result
    // is ignored because a test may have had its line dropped, and then disconnecting fails.
    void cleanup()
    {
        lib.yxscaleDisConnect(h);
        emuPtr.reset();
        delete dir;
        dir = nullptr;
    }

    // A row is a call, a path into the emulator's state and the value expected there. Qt runs this
    // function before init(), so no connection is open yet. The lambdas therefore take the library
    // and the handle as arguments, and they copy the batch because this function has returned when
    // they run.
    void storedByScale_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("expected");
        const QByteArray plu = R"([{"LFCode": 7, "PluName": "Apple", "UnitPrice": 120}, {"LFCode": 9, "UnitPrice": 5}])";
        QTest::newRow("plu batch") << Call([plu](ScaleLib &l, int h) { return l.yxscaleDownLoadPLU(h, plu.constData(), 0); })
                                   << "plus/7/PluName" << QJsonValue("Apple");
        // The batch stores a price of 120 first, so finding 333 proves that the update replaced
        // it.
        QTest::newRow("price applied") << Call([plu](ScaleLib &l, int h) {
            l.yxscaleDownLoadPLU(h, plu.constData(), 0);
            return l.yxscaleUpDatePrice(h, R"([{"LFCode": 7, "UnitPrice": 333}])");
        }) << "plus/7/UnitPrice" << QJsonValue(333);
        // A batch is stored first so that there is something to clear. Afterwards the whole member
        // is gone from the state, which reads as undefined.
        QTest::newRow("clear plu") << Call([plu](ScaleLib &l, int h) {
            l.yxscaleDownLoadPLU(h, plu.constData(), 0);
            return l.yxscaleClearPLUData(h);
        }) << "plus" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("plu add info") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoad_PUPUPLUaddInfo(h, 3, "extra"); })
                                      << "pluAddInfo/3" << QJsonValue("extra");
        QTest::newRow("hotkey page") << Call([](ScaleLib &l, int h) {
            // A page has 84 keys. Setting the first and the last and then looking at index 83
            // shows that the page arrives to its end.
            int page[84] = {};
            page[0] = 11;
            page[83] = 284;
            return l.yxscaleDownLoadHotkey(h, page, 2);
        }) << "hotkeys/2/83" << QJsonValue(284);
        QTest::newRow("trace info") << Call([](ScaleLib &l, int h) {
            return l.yxscaleDownloadPluTraceInfo(h, R"([{"TraceInfo": "farm 1"}, {"TraceInfo": "farm 2"}])");
        }) << "traceInfo/1/TraceInfo" << QJsonValue("farm 2");
        QTest::newRow("message (length cuts)") << Call([](ScaleLib &l, int h) {
            // The library must write 0 here. If the start value stays, the lambda returns -100 and
            // the row fails although the message itself was stored.
            int reserved = -9;
            // Length 5 cuts "Hello world" to "Hello".
            const int r = l.yxscaleDownLoadMessage(h, 4, "Hello world", 5, &reserved);
            return reserved == 0 ? r : -100;
        }) << "messages/4" << QJsonValue("Hello");
        QTest::newRow("message length past NUL") << Call([](ScaleLib &l, int h) {
            // The text ends after two characters, so a length of 500 must stop at the terminating
            // zero and not read beyond the literal. The last pointer may be null.
            return l.yxscaleDownLoadMessage(h, 1, "ab", 500, nullptr);
        }) << "messages/1" << QJsonValue("ab");
        QTest::newRow("clear message") << Call([](ScaleLib &l, int h) {
            l.yxscaleDownLoadMessage(h, 1, "x", 1, nullptr);
            return l.yxscaleClearMessage(h);
        }) << "messages" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("new card message") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadMessage_NewSDCard(h, 0, "m0", 2); })
                                          << "newCardMessages/0" << QJsonValue("m0");
        QTest::newRow("long message") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadAILongMsg(h, 12, "long text", 9); })
                                      << "longMessages/12" << QJsonValue("long text");
        QTest::newRow("ad head") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadAdHead(h, "Shop", 4); })
                                 << "adHead" << QJsonValue("Shop");
        // The length 4 counts the carriage return and the line feed, and both must arrive
        // unchanged.
        QTest::newRow("ad tail") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadAdTail(h, "a\r\nb", 4); })
                                 << "adTail" << QJsonValue("a\r\nb");
        QTest::newRow("ai label file") << Call([](ScaleLib &l, int h) { return l.yxscaleDownloadAILabelFile(h, R"({"Host": "127.0.0.1"})"); })
                                       << "aiLabelFile/Host" << QJsonValue("127.0.0.1");
        QTest::newRow("weight units") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadWeightUnit(h, R"({"WeightUnit0": "kg"})"); })
                                      << "weightUnits/WeightUnit0" << QJsonValue("kg");
        QTest::newRow("custom barcodes") << Call([](ScaleLib &l, int h) {
            return l.yxscaleDownLoadCustomBar(h, R"([{"BarID": 101, "BarFormat": "FFCCCCCWWWWWC", "BarKind": 13, "OffsetLen": 0}])");
        }) << "customBarcodes/0/BarKind" << QJsonValue(13);
        QTest::newRow("vendor passwords") << Call([](ScaleLib &l, int h) {
            return l.yxscaleDownLoadVenderPassWord(h, R"([{"Vender": "ann", "Password": "1234"}])");
        }) << "venders/0/Password" << QJsonValue("1234");
        QTest::newRow("product key") << Call([](ScaleLib &l, int h) {
            return l.yxscaleDownLoadProductKeySN(h, R"({"DeviceName": "d1", "DeviceSecret": "s", "ProductKey": "k"})");
        }) << "productKey/DeviceName" << QJsonValue("d1");
        QTest::newRow("device text") << Call([](ScaleLib &l, int h) { return l.yxscaleDownLoadDevice(h, "SN-0042"); })
                                     << "device" << QJsonValue("SN-0042");
        // 7.125 is exact in binary, so it can be compared without a tolerance.
        QTest::newRow("exchange rate") << Call([](ScaleLib &l, int h) { return l.yxscaleDownloadExchangeRate(h, 7.125); })
                                       << "exchangeRate" << QJsonValue(7.125);
        QTest::newRow("param block short") << Call([](ScaleLib &l, int h) {
            // A short frame has 261 bytes: 3 in front, 256 of data and 2 for the sum. The state
            // shows the data as hexadecimal text.
            const QByteArray f = shortFrame(0x0E, 20, QByteArray(256, '\x5A'));
            return l.yxscaleDownLoadData(h, bytes(f), 261);
        }) << "paramBlock" << QJsonValue(QString(QByteArray(256, '\x5A').toHex()));
        QTest::newRow("param block long, mode not 0") << Call([](ScaleLib &l, int h) {
            // A long frame has 265 bytes, because 7 bytes stand before the 256 of data instead of
            // 3.
            const QByteArray f = longFrame(10, 20, QByteArray(256, '\x01'));
            return l.yxscaleDownLoadData(h, bytes(f), 265);
        }) << "paramMode" << QJsonValue(1);
        QTest::newRow("factory block") << Call([](ScaleLib &l, int h) {
            // Three bytes are given, and the scale must hold them filled up with 253 zeros to a
            // full block of 256.
            const QByteArray f = shortFrame(0x50, 0, QByteArray("\x7E\x01\x02", 3));
            return l.yxscaleDownLoadData(h, bytes(f), 261);
        }) << "factoryBlock" << QJsonValue(QString((QByteArray("\x7E\x01\x02", 3) + QByteArray(253, '\0')).toHex()));
        QTest::newRow("font packets") << Call([](ScaleLib &l, int h) {
            // Packets 2048 to 2050 must all be counted for the same font file. The first error
            // ends the loop and becomes the row's result.
            for (int k = 0; k < 3; ++k) {
                const QByteArray f = shortFrame(0x07, quint16(2048 + k), QByteArray(256, char('a' + k)));
                if (const int r = l.yxscaleDownLoadData(h, bytes(f), 261))
                    return r;
            }
            return 0;
        }) << "fontFiles/HZWORD.FNT/packets" << QJsonValue(3);
        QTest::newRow("label D1 long format 2") << Call([](ScaleLib &l, int h) {
            QByteArray data(256, '\0');
            data[0] = 7;
            // 1 + 65536 needs more than the 16 bits a short frame has for its number, so this form
            // exists only as a long frame. The first data byte, 7, is the key under which the
            // label is found.
            const QByteArray f = longFrame(30, 1 + 65536, data);
            return l.yxscaleDownLoadData(h, bytes(f), 265);
        }) << "labels/7/format2" << QJsonValue(QString(QByteArray(1, '\x07').toHex() + QByteArray(255, '\0').toHex()));
    }
    void storedByScale()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        // The return value alone would not show what the scale kept, so the state is compared as
        // well.
        QCOMPARE(call(lib, h), 0);
        QCOMPARE(at(emu().state(), path), expected);
    }

    // The three kinds of fault must reach the caller as three different errors: a refusal by the
    // scale, a failure it reports, and a lost line.
    void refusedOrFailedByScale_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("plu refused") << "yxscaleDownLoadPLU" << int(ScaleEmulator::FaultKind::Refuse) << YXSCALE_ERR_PEER;
        QTest::newRow("plu failed") << "yxscaleDownLoadPLU" << int(ScaleEmulator::FaultKind::Fail) << YXSCALE_ERR_FAILED;
        QTest::newRow("plu dropped") << "yxscaleDownLoadPLU" << int(ScaleEmulator::FaultKind::Drop) << YXSCALE_ERR_CLOSED;
    }
    void refusedOrFailedByScale()
    {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(int, expected);
        // The fault waits for the second use, so the first call shows that the connection works
        // without it.
        emu().injectFault(entry, 2, ScaleEmulator::FaultKind(kind));
        const char *batch = R"([{"LFCode": 1}])";
        QCOMPARE(lib.yxscaleDownLoadPLU(h, batch, 0), 0);
        QCOMPARE(lib.yxscaleDownLoadPLU(h, batch, 1), expected);
        // After a drop the connection is closed, so a third call could not reach the scale.
        if (kind != int(ScaleEmulator::FaultKind::Drop))
            QCOMPARE(lib.yxscaleDownLoadPLU(h, batch, 2), 0); // only the second use
        // Counts what arrived at the scale: two calls after a drop, three otherwise. The call that
        // met the fault is included.
        QCOMPARE(emu().callCount(entry), kind == int(ScaleEmulator::FaultKind::Drop) ? 2 : 3);
    }

    void malformedJsonIsABadArgument()
    {
        QCOMPARE(lib.yxscaleDownLoadPLU(h, "not json", 0), YXSCALE_ERR_BADARG);
        QCOMPARE(lib.yxscaleDownLoadPLU(h, nullptr, 0), YXSCALE_ERR_BADARG);
        QCOMPARE(lib.yxscaleDownLoadHotkey(h, nullptr, 0), YXSCALE_ERR_BADARG);
        // A negative length is an error, unlike one that is too large, which is cut at the end of
        // the text.
        QCOMPARE(lib.yxscaleDownLoadMessage(h, 0, "x", -1, nullptr), YXSCALE_ERR_BADARG);
    }

    void badFramesRefused_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("expected");
        QByteArray s = shortFrame(0x03, 256, QByteArray(256, 'x'));
        // Byte 259 is the first of the two sum bytes, after 3 + 256. Flipping one bit leaves the
        // data correct and the sum wrong.
        s[259] = char(s[259] ^ 1);
        QTest::newRow("short, wrong sum") << s << YXSCALE_ERR_PEER;
        QByteArray l = longFrame(13, 256, QByteArray(256, 'x'));
        // Byte 264 is the last of the long frame and belongs to its sum.
        l[264] = char(l[264] ^ 0x10);
        QTest::newRow("long, wrong sum") << l << YXSCALE_ERR_PEER;
        QByteArray m = longFrame(13, 256, QByteArray(256, 'x'));
        m[0] = char(0xD3);
        QTest::newRow("long, no 0xD2") << m << YXSCALE_ERR_PEER;
        // 262 is neither 261 nor 265, so the library refuses the frame itself and the scale never
        // sees it. That is why this row expects another error than the ones above.
        QTest::newRow("wrong length") << QByteArray(262, '\0') << YXSCALE_ERR_BADARG;
    }
    void badFramesRefused()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, expected);
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(frame), frame.size()), expected);
        unsigned char reply[512];
        QCOMPARE(lib.yxscaleUploadData(h, bytes(frame), frame.size(), reply), expected);
        // The frame goes out once as a download and once as an upload, so the scale counts two
        // refusals, or none where the library stopped it.
        QCOMPARE(emu().refusedFrames(), expected == YXSCALE_ERR_PEER ? 2 : 0);
        // A refused frame must leave nothing stored, whether the member is missing or merely
        // empty.
        QVERIFY(!emu().state().contains("fontFiles") || emu().state().value("fontFiles").toObject().isEmpty());
    }

    void paramBlockReadBack_data()
    {
        QTest::addColumn<bool>("longForm");
        QTest::newRow("short") << false;
        QTest::newRow("long") << true;
    }
    void paramBlockReadBack()
    {
        QFETCH(bool, longForm);
        QByteArray block(256, '\0');
        // The bytes run from 0 to 255, so a shifted, lost or swapped byte shows in the comparison.
        for (int i = 0; i < 256; ++i)
            block[i] = char(i);
        const QByteArray down = shortFrame(0x0E, 20, block);
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(down), 261), 0);
        // The block went down in a short frame in both rows, so the long row also shows that the
        // two forms share the same stored block.
        const QByteArray req = longForm ? longFrame(42, 0, {}) : shortFrame(0x6C, 0, {});
        unsigned char reply[512 + 8];
        // The reply may use 512 bytes. The 8 behind them are a guard, and the fill value makes a
        // write beyond the limit visible.
        memset(reply, 0xEE, sizeof reply);
        QCOMPARE(lib.yxscaleUploadData(h, bytes(req), req.size(), reply), 0);
        // The data starts behind the head of the frame, which is 7 bytes in the long form and 3 in
        // the short one.
        const int off = longForm ? 7 : 3;
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply) + off, 256), block);
        QCOMPARE(reply[0], longForm ? 0xD2 : 0x6C);
        QCOMPARE(reply[512], 0xEE); // nothing past the reply buffer
    }

    void labelStoredAndReadBack()
    {
        // Label D0 (kind 6) in short frames: format frame, two bitmap blocks, a QR block.
        QByteArray fmt(256, '\0');
        fmt[0] = 6;
        // Both sizes are stored low byte first: 0xE0 and 0x01 make 0x01E0 = 480, 0x40 and 0x01
        // make 0x0140 = 320.
        fmt[1] = char(0xE0); fmt[2] = 0x01; // 480 dots
        fmt[3] = 0x40; fmt[4] = 0x01;       // 320 dots
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(shortFrame(0x90, 0, fmt)), 261), 0);
        // The block number sits in the high byte, so the frames carry 0x0000, 0x0100 and 0x0200.
        // Each block is filled with its own value, 0x10 to 0x12, so that it can be recognised when
        // read back.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(lib.yxscaleDownLoadData(h, bytes(shortFrame(0x91, quint16(k << 8), QByteArray(256, char(0x10 + k)))), 261), 0);
        QCOMPARE(at(emu().state(), "labels/6/width").toInt(), 480);
        QCOMPARE(at(emu().state(), "labels/6/blockCount").toInt(), 3);
        // A width of 480 dots takes 80 bytes a row, so 320 rows fill 25600 bytes or 100 blocks.
        // Three blocks are far from the end of the bitmap, and no QR part may be reported yet.
        QVERIFY(!emu().state().value("labels").toObject().value("6").toObject().contains("qr")); // not complete

        unsigned char reply[512];
        QCOMPARE(lib.yxscaleUploadData(h, bytes(shortFrame(0xA0, 0, {})), 261, reply), 0);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply) + 3, 256), fmt);
        // Asks for block 2, the one filled with 0x12, which shows that the number selects the
        // block.
        QCOMPARE(lib.yxscaleUploadData(h, bytes(shortFrame(0xA1, 2 << 8, {})), 261, reply), 0);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply) + 3, 256), QByteArray(256, char(0x12)));
        // A label the scale does not hold: width and height 0xFFFF.
        QCOMPARE(lib.yxscaleUploadData(h, bytes(shortFrame(0x57, 1, {})), 261, reply), 0);
        // The label data starts at byte 3 of the reply and its first byte is the kind, so the
        // width is in bytes 4 and 5 and the height in 6 and 7, low byte first.
        QCOMPARE(int(reply[4]) | (int(reply[5]) << 8), 0xFFFF);
        QCOMPARE(int(reply[6]) | (int(reply[7]) << 8), 0xFFFF);
        // The long form asks with type 0x22 and gets its reply from byte 7.
        QCOMPARE(lib.yxscaleUploadData(h, bytes(longFrame(0x22, 0, {})), 265, reply), 0);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply) + 7, 256), fmt);
    }

    void labelBitmapAndQrTold_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bitmapBlocks");
        // 8 rows of 56 bytes need 2 blocks; of 80 bytes (wider than 455 dots) 3.
        QTest::newRow("56-byte rows") << 320 << 2;
        QTest::newRow("80-byte rows") << 480 << 3;
    }
    void labelBitmapAndQrTold()
    {
        QFETCH(int, width);
        QFETCH(int, bitmapBlocks);
        QByteArray fmt(256, '\0');
        fmt[0] = 7;
        // Low byte first: 320 is 0x0140 and gives 0x40 and 0x01.
        fmt[1] = char(width & 0xFF);
        fmt[2] = char(width >> 8);
        fmt[3] = 8; // rows
        QCOMPARE(lib.yxscaleDownLoadData(h, bytes(longFrame(30, 1, fmt)), 265), 0);
        QByteArray qr;
        // Sends the bitmap and then four QR blocks with one running number. No frame says where
        // the QR part starts, so the scale has to work it out from the width and the rows in the
        // format frame.
        for (int k = 0; k < bitmapBlocks + 4; ++k) {
            // Bitmap blocks share the value 0x55, while QR blocks differ: with two bitmap blocks
            // they are filled with 0x32 to 0x35. A split at the wrong place or a wrong order
            // therefore changes the QR text.
            const QByteArray block(256, char(k < bitmapBlocks ? 0x55 : 0x30 + k));
            if (k >= bitmapBlocks)
                qr += block;
            // The low byte repeats the number 1 of the format frame and the block number starts at
            // bit 8, so block 2 is sent as 0x201.
            QCOMPARE(lib.yxscaleDownLoadData(h, bytes(longFrame(32, quint32(1 | (k << 8)), block)), 265), 0);
        }
        const QJsonObject label = emu().state().value("labels").toObject().value("7").toObject();
        QCOMPARE(label.value("bitmapBlocks").toInt(), bitmapBlocks);
        QCOMPARE(label.value("qr").toString(), QString::fromLatin1(qr.toHex()));
        QCOMPARE(label.value("frames").toString(), QStringLiteral("long"));
    }

    void answersAboutTheScale_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }
    void answersAboutTheScale()
    {
        QFETCH(int, protocol);
        emu().setProtocol(protocol);
        char buf[256];
        QCOMPARE(lib.yxscaleGetScaleType(h, buf, sizeof buf), 0);
        // The default of -1 tells a missing member from protocol 0, which would otherwise pass in
        // the first row.
        QCOMPARE(QJsonDocument::fromJson(buf).object().value("Protocol").toInt(-1), protocol);
        // An answer that does not fit is refused, never cut: a cut JSON text
        // would read as protocol 0.
        char tiny[8];
        memset(tiny, 'z', sizeof tiny);
        // The buffer is announced as 4 bytes, too few for the answer. The first byte becomes a
        // terminating zero, so a caller that ignores the error reads an empty text, and the second
        // byte stays as it was.
        QCOMPARE(lib.yxscaleGetScaleType(h, tiny, 4), YXSCALE_ERR_TOOLONG);
        QCOMPARE(tiny[0], '\0');
        QCOMPARE(tiny[1], 'z');
    }

    void fixedBuffersAreNeverOverrun()
    {
        emu().setFirmwareVersion(QString(400, QLatin1Char('V')));
        QJsonObject info{{"DeviceNo", QString(500, QLatin1Char('D'))}};
        emu().setPrinterInfo(info);
        // The 16 bytes behind the 256 are a guard, as are those behind the 300 of the printer
        // answer below.
        char fw[256 + 16];
        memset(fw, 'q', sizeof fw);
        QCOMPARE(lib.yxscaleUploadFirmwareVersion(h, fw), YXSCALE_ERR_TOOLONG);
        QCOMPARE(fw[0], '\0');
        QCOMPARE(fw[1], 'q');
        char prn[300 + 16];
        memset(prn, 'q', sizeof prn);
        QCOMPARE(lib.yxscaleUpload_PrnInfo(h, prn), YXSCALE_ERR_TOOLONG);
        QCOMPARE(prn[0], '\0');
        QCOMPARE(prn[1], 'q');
        // 255 characters and the terminating zero fill the 256 bytes exactly. This is the longest
        // version that fits, and the guard byte behind it must keep its value.
        emu().setFirmwareVersion(QString(255, QLatin1Char('V')));
        QCOMPARE(lib.yxscaleUploadFirmwareVersion(h, fw), 0);
        QCOMPARE(strlen(fw), size_t(255));
        QCOMPARE(fw[256], 'q');
    }

    void printerState()
    {
        char prn[300];
        QCOMPARE(lib.yxscaleUpload_PrnInfo(h, prn), 0);
        const QJsonObject o = QJsonDocument::fromJson(prn).object();
        QCOMPARE(o.value("DeviceNo").toString(), QStringLiteral("EMU-0001"));
        QCOMPARE(o.value("Mileage").toInt(), 1234);
        emu().setPrinterInfoResult(-1);
        QCOMPARE(lib.yxscaleUpload_PrnInfo(h, prn), -1); // the callers turn -1 into state 2
    }

    void fontLibraryBuildsRanges_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("files");
        // Both ends belong to the range, so 0 to 4 makes five files. The names also give the order
        // in which the progress callback must report them.
        QTest::newRow("single 0-4") << 0 << 4 << QStringList{"8x16.fnt", "8x24.fnt", "16x32.fnt", "12x24.fnt", "8H16.fnt"};
        QTest::newRow("11-11") << 11 << 11 << QStringList{"16x48.FNT"};
        QTest::newRow("12-12") << 12 << 12 << QStringList{"13x24.FNT"};
    }
    void fontLibraryBuildsRanges()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, files);
        QCOMPARE(lib.yxscaleLoadHZCode(1), 0);
        const QByteArray req = QJsonDocument(QJsonObject{{"SingleFontName", "Aharoni"}, {"SingleWeight", 0},
                                                         {"SingleFntCharSet", 1}, {"DoubleFontName", "Aharoni"},
                                                         {"DoubleWeight", 0}, {"DoubleFntCharSet", 1},
                                                         {"DoubleFntSize", 12}, {"isDownDoubleFont", false},
                                                         {"FntStart", first}, {"FntEnd", last}})
                                   .toJson();
        g_texts.clear();
        QCOMPARE(lib.yxscaleCreateFontLib(req.constData(), textProgress), 0);
        QCOMPARE(g_texts, files);
        // The last progress call must have counted up to the number of files.
        QCOMPARE(int(g_lastCurrent), files.size());
        for (const QString &f : files) {
            QFile file(dir->filePath(f));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(f));
            const QByteArray head = file.read(64);
            QCOMPARE(head.left(4), QByteArray("YXFN"));
        }
        // The sent font file arrives intact, packet by packet.
        QFile file(dir->filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        // Rounds up to whole packets of 256 bytes, so 257 bytes would need two.
        const int n = (all.size() + 255) / 256;
        // Packet k of this font has the number 256 + k, which is why the first packet recorded
        // below is 256. The last slice may be shorter than 256 bytes.
        for (int k = 0; k < n; ++k)
            QCOMPARE(lib.yxscaleDownLoadData(h, bytes(shortFrame(0x03, quint16(256 + k), all.mid(k * 256, 256))), 261), 0);
        QCOMPARE(at(emu().state(), "fontFiles/8x16.fnt/packets").toInt(), n);
        QCOMPARE(at(emu().state(), "fontFiles/8x16.fnt/firstPacket").toInt(), 256);
        QCOMPARE(lib.yxscaleCreateFontLib(R"({"FntStart": 3, "FntEnd": 13})", nullptr), YXSCALE_ERR_BADARG);
    }

    void rareWordsBuiltAndSent()
    {
        QFile dat(dir->filePath("OTHERHZ.dat"));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        // Three characters of two bytes, each on its own line.
        dat.write("\xB0\xA1\r\n\xB0\xA2\r\n\xB0\xA3\r\n");
        dat.close();
        g_progressCalls = 0;
        QCOMPARE(lib.yxscaleCreateRarewords(progress3), 0);
        QFile fnt(dir->filePath("OTHERHZ.FNT"));
        QVERIFY(fnt.open(QIODevice::ReadOnly));
        const QByteArray font = fnt.readAll();
        QCOMPARE(int(quint8(font[12])), 3); // three glyphs
        // A head of 64 bytes, then 2 + 3 * 24 = 74 bytes for each glyph: 64 + 3 * 74 = 286.
        QCOMPARE(font.size(), 64 + 3 * (2 + 3 * 24));
        // Building has already called the callback, so the count starts again for the transfer.
        g_progressCalls = 0;
        QCOMPARE(lib.yxscaleDownLoadRarewords(h, progress3), 0);
        QVERIFY(g_progressCalls >= 2); // 0 of n first, then each block
        // The last report must be the finished state, with the current value equal to the total.
        QCOMPARE(int(g_lastCurrent), int(g_lastTotal));
        QCOMPARE(at(emu().state(), "files/rarewords/OTHERHZ.FNT/size").toInt(), font.size());
    }

    // The font's size is reckoned in 64 bits and capped at 16 MiB: the
    // largest list that fits is built, one line more is refused and leaves
    // no font file.
    void rareWordsAtTheSizeCap_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("result");
        // 16777216 - 64 leaves room for 226718 glyphs of 74 bytes. They make a file of 16777196
        // bytes, 20 under the cap, so one more glyph goes over it.
        const int fits = int((16 * 1024 * 1024 - 64) / (2 + 3 * 24));
        QTest::newRow("largest that fits") << fits << 0;
        QTest::newRow("one line more") << fits + 1 << int(YXSCALE_ERR_BADARG);
    }
    void rareWordsAtTheSizeCap()
    {
        QFETCH(int, lines);
        QFETCH(int, result);
        QFile dat(dir->filePath("OTHERHZ.dat"));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        QByteArray list;
        list.reserve(lines * 4);
        // The same character is repeated in all lines, so the size depends on the number of lines
        // and not on how many different characters there are.
        for (int k = 0; k < lines; ++k)
            list += "\xB0\xA1\r\n";
        QCOMPARE(dat.write(list), qint64(list.size()));
        dat.close();
        QCOMPARE(lib.yxscaleCreateRarewords(progress3), result);
        // The directory is new for each row, so a font file found here can come only from this
        // call.
        const QFileInfo fnt(dir->filePath("OTHERHZ.FNT"));
        if (result == 0)
            QCOMPARE(fnt.size(), 64 + qint64(lines) * (2 + 3 * 24));
        else
            QVERIFY(!fnt.exists());
    }

    void rareWordsWithoutListFail()
    {
        // The fresh directory has no OTHERHZ.dat, and a missing list is a file error, not an empty
        // font.
        QCOMPARE(lib.yxscaleCreateRarewords(progress3), YXSCALE_ERR_FILE);
    }

    void customFontMadeAndSent()
    {
        // This entry answers the other way round from the rest: 0 means that nothing was sent, and
        // a value other than 0 means success. The checks below follow that.
        QCOMPARE(lib.yxscaleDownloadCustomFontFile(h, textProgress), 0); // nothing made yet: not sent
        g_texts.clear();
        QCOMPARE(lib.yxscaleCreateCustomFont("DejaVu Sans", textProgress), 0);
        QVERIFY(g_texts.contains("DejaVu Sans"));
        QVERIFY(QFile::exists(dir->filePath("CUSTOM.FNT")));
        QVERIFY(lib.yxscaleDownloadCustomFontFile(h, textProgress) != 0);
        QCOMPARE(at(emu().state(), "files/customfont/CUSTOM.FNT/size").toInt(), int(QFileInfo(dir->filePath("CUSTOM.FNT")).size()));
        // The file exists and was sent a moment ago, so the 0 that follows comes from the failing
        // scale and not from a missing font.
        emu().injectFault("yxscaleDownloadCustomFontFile", 0, ScaleEmulator::FaultKind::Fail);
        QCOMPARE(lib.yxscaleDownloadCustomFontFile(h, textProgress), 0);
    }

    void customFontRangeUsesThisThreadsConnection()
    {
        QFile f(dir->filePath("CUSTOM2_16.FNT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'c'));
        f.close();
        g_texts.clear();
        // The call takes no handle, so it has to find the connection that init() opened. Of the
        // files it may look for, only CUSTOM2_16.FNT exists, and the missing ones cause neither an
        // error nor a progress text.
        QCOMPARE(lib.yxscaleDownloadCustomFontRangeFile(1, 3, 16, textProgress), 0);
        QCOMPARE(g_texts, QStringList{"CUSTOM2_16.FNT"});
        QCOMPARE(at(emu().state(), "files/fontrange/CUSTOM2_16.FNT/size").toInt(), 3000);
    }

    void inputMethodFileByUtf16Path()
    {
        // The accented letter shows that the name survives the way as UTF-16 and reaches the scale
        // unchanged.
        const QString path = dir->filePath(QStringLiteral("IMPY-\u00e9.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'i'));
        f.close();
        g_progressCalls = 0;
        // utf16() points into the string itself, so path must stay alive and unchanged during the
        // call.
        QCOMPARE(lib.yxscaleDownLoadIM(h, reinterpret_cast<const char16_t *>(path.utf16()), progress3), 0);
        // Progress counts blocks of 1024 bytes, rounded up: 5000 bytes make 5.
        QCOMPARE(int(g_lastCurrent), 5);
        QCOMPARE(int(g_lastTotal), 5);
        QCOMPARE(at(emu().state(), QStringLiteral("files/im/IMPY-\u00e9.bin/size")).toInt(), 5000);
        const QString missing = dir->filePath("none.bin");
        QCOMPARE(lib.yxscaleDownLoadIM(h, reinterpret_cast<const char16_t *>(missing.utf16()), progress3), YXSCALE_ERR_FILE);
    }

    void firmwareUpgradeConnectsByItself()
    {
        const QString path = dir->filePath("fw.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte more than ten full blocks, so the progress must end at 11 and the last block
        // holds a single byte.
        f.write(QByteArray(10 * 1024 + 1, 'F'));
        f.close();
        // A start value that is neither success nor the file error, so both results below must
        // have been written by the call.
        int state = -99;
        g_progressCalls = 0;
        QCOMPARE(lib.yxscaleUpgradeFirmware(path.toLocal8Bit().constData(), "127.0.0.1", 1, &state, progress4), 0);
        QCOMPARE(state, 0);
        QCOMPARE(int(g_lastTotal), 11);
        QCOMPARE(int(g_lastCurrent), 11);
        QCOMPARE(at(emu().state(), "files/firmware/fw.bin/size").toInt(), 10 * 1024 + 1);
        // init() connected with mode 0, so the 1 recorded here comes from the connection the
        // upgrade opened by itself.
        QCOMPARE(emu().state().value("connectMode").toInt(), 1);
        // The missing file is reported twice, as the return value and in the state. The callback
        // may be null.
        QCOMPARE(lib.yxscaleUpgradeFirmware(dir->filePath("nofile").toLocal8Bit().constData(), "127.0.0.1", 0, &state, nullptr), YXSCALE_ERR_FILE);
        QCOMPARE(state, YXSCALE_ERR_FILE);
    }

    void customBarcodesAppendedToParameterFile()
    {
        const QString path = dir->filePath("FunSet.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A parameter block that is already there. The records must go behind it and leave it in
        // place.
        f.write(longFrame(9, 20, QByteArray(256, '\x11')));
        // Closing writes out buffered bytes, so the library appends to a complete file.
        f.close();
        QJsonArray arr;
        // The records are numbered 101 to 118 and only the first has a format and a kind, which
        // makes it easy to find in the output.
        for (int i = 101; i <= 118; ++i)
            arr.append(QJsonObject{{"BarID", i}, {"BarFormat", i == 101 ? "FFCCCCCWWWWWC" : ""},
                                   {"BarKind", i == 101 ? 13 : 0}, {"OffsetLen", 0}});
        const QByteArray json = QJsonDocument(arr).toJson();
        QCOMPARE(lib.yxscaleGenCustomBarBin(0, json.constData(), path.toLocal8Bit().constData()), 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QCOMPARE(all.size(), 265 * 6); // the block, then 18 records in 5 frames of 4
        const QByteArray second = all.mid(265, 265);
        QCOMPARE(quint8(second[0]), quint8(0xD2));
        // The data of the long frame starts at byte 7. The first record has its number there, low
        // byte first, the kind at byte 9 and the format text from byte 11.
        QCOMPARE(int(quint8(second[7])) | (int(quint8(second[8])) << 8), 101);
        QCOMPARE(int(quint8(second[9])), 13);
        QCOMPARE(second.mid(11, 13), QByteArray("FFCCCCCWWWWWC"));
        // A format longer than a record holds is refused, and nothing is appended.
        const QByteArray tooLong = QJsonDocument(QJsonArray{QJsonObject{{"BarID", 101}, {"BarFormat", QString(61, 'C')}}}).toJson();
        // Four records share 256 bytes, so each has 64. The text starts 4 bytes into the record
        // and leaves room for 60 characters, which makes 61 the shortest that is too long.
        QCOMPARE(lib.yxscaleGenCustomBarBin(0, tooLong.constData(), path.toLocal8Bit().constData()), YXSCALE_ERR_BADARG);
        // The size is still that of the first call, so the refusal came before anything was
        // written.
        QCOMPARE(QFileInfo(path).size(), qint64(265 * 6));
    }

    void fontCharset_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("charset");
        QTest::newRow("latin") << QByteArray("DejaVu Sans") << 0;
        QTest::newRow("gb") << QByteArray("SimSun") << 134;
        QTest::newRow("big5") << QByteArray("PMingLiU") << 136;
    }
    void fontCharset()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, charset);
        // The latin row expects 0, so the start value must differ from it to show that the call
        // wrote its answer.
        int value = -1;
        QCOMPARE(lib.yxscaleGetFontCharset(name.constData(), &value), 0);
        QCOMPARE(value, charset);
        QCOMPARE(lib.yxscaleGetFontCharset(name.constData(), nullptr), YXSCALE_ERR_BADARG);
    }
};

QTEST_GUILESS_MAIN(PlatformEntriesTest)
#include "e2e_platform_entries.moc"
