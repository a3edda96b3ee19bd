/*
 * Runs label and font transfers in a worker thread and compares three views of each: the events
 * the thread reports, the state the emulated scale ends up with, and the program-wide label. A
 * test first sets up the fixture, then creates the transfer object, attaches a recorder, sets the
 * parameters and payload, and runs the thread to its end. A good transfer ends with the event
 * "finish"; a failed one ends with a status starting "status:1:" and no finish. A label read back
 * stays inside the transfer object until installReadBack() is called. The cancel request is one
 * program-wide flag, g_TransferCancel, which a new transfer object clears.
 */
#include "labeleditor/editorcommprocess.h"
#include "fixture_transfer.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"

#include <QJsonObject>
#include <QtTest>

using labeleditor::TransferLabel;
using labeleditor::YxCommucationProcess;

// The editor's transfer thread against the emulated scale through the real
// scale library: what reaches the scale, what comes back, and how failures
// and cancels end a transfer.
class E2eLabeleditorThread : public QObject {
    Q_OBJECT
private:
    // Shared by the tests: each one calls setUp() with its own options, and cleanup() takes it
    // down again.
    TransferFixture f;

    // Blocks the calling thread, which handles no events meanwhile, for at most 60 seconds. False
    // means the thread was still running then; a transfer that failed but ended returns true, so
    // callers must look at the events too.
    static bool run(YxCommucationProcess &p) {
        p.start();
        return p.wait(60000);
    }
    // A label the scale doesn't have gives an empty object, so later comparisons fail instead of
    // crashing.
    QJsonObject storedLabel(int kind) {
        return f.emulator().state().value("labels").toObject().value(QString::number(kind)).toObject();
    }
    // Sends a label and checks it ended well.
    bool send(const TransferLabel &t, QString *why = nullptr) {
        // Uses an object of its own, so the caller's recorder and object see nothing of this
        // transfer.
        YxCommucationProcess p;
        TransferRecorder r(&p);
        // The third argument selects TCP/IP (1) or a serial line (0). The fourth is the operation:
        // 1 sends a label, 0 reads one back, 2 sends the font, and another number just connects.
        p.setParams("127.0.0.1", QString(), 1, 1);
        p.setSendLabel(t);
        // Both conditions are needed, since a thread that ends in time may still have failed. On
        // failure the caller gets the event list as the reason.
        if (!run(p) || !r.events().contains("finish")) {
            if (why)
                *why = r.events().join(" ");
            return false;
        }
        return true;
    }

private slots:
    // QtTest calls this after each data row, also when a check has left the test early.
    void cleanup() { f.tearDown(); }

    // The scale stores every block the encoder makes, in the frame form and
    // with the format blocks its protocol asks for; progress runs 1..b+5.
    void sendStoresTheLabelFrameForFrame_data() {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<bool>("format2");
        // Protocol 0 is the one case here with a single format block, which shifts the later
        // blocks by one in the encoder's list.
        QTest::newRow("protocol 0: short, no format 2") << 0 << 7 << 448 << "short" << false;
        QTest::newRow("protocol 2: short, format 2") << 2 << 6 << 320 << "short" << true;
        QTest::newRow("protocol 1: long, format 2, wide E0") << 1 << 14 << 560 << "long" << true;
    }
    void sendStoresTheLabelFrameForFrame() {
        QFETCH(int, protocol);
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(QString, frames);
        QFETCH(bool, format2);
        TransferFixture::Options o;
        o.protocol = protocol;
        QVERIFY2(f.setUp(o), qPrintable(f.error));
        const TransferLabel t = sampleTransferLabel(kind, width, 320);

        // Must come after setUp(): the object looks for the scale library when it is constructed,
        // as withoutTheLibrary() shows.
        YxCommucationProcess p;
        QVERIFY(p.isLibraryLoaded());
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 1);
        p.setSendLabel(t);
        QVERIFY(run(p));
        QCOMPARE(r.lastStatus(), QStringLiteral("status:0:Finish"));
        QVERIFY(r.events().endsWith("finish"));
        // The protocol is read from the connected scale during the run, not set by the caller.
        QCOMPARE(p.protocol(), protocol);

        LabelEncodeOptions opt;
        opt.includeFormat2 = format2;
        QList<LabelBlock> blocks;
        // The expected blocks come from the same encoder, so this test proves that they arrive
        // unchanged, not that their content is right.
        QCOMPARE(encodeLabelBlocks(t.label, imageToMonoBitmap(t.image), t.qrBlock, opt, blocks), 0);
        const int formats = format2 ? 2 : 1;
        // Takes off the format blocks and the four QR blocks, leaving the bitmap blocks. A list of
        // 59 with two formats gives b = 59 - 2 - 4 = 53.
        const int b = blocks.size() - formats - 4;

        const QJsonObject s = storedLabel(kind);
        QCOMPARE(s.value("frames").toString(), frames);
        QCOMPARE(s.value("width").toInt(), width);
        QCOMPARE(s.value("format1").toString().toLower(), QString::fromLatin1(blocks.at(0).data.toHex()));
        QCOMPARE(s.contains("format2"), format2);
        if (format2)
            QCOMPARE(s.value("format2").toString().toLower(), QString::fromLatin1(blocks.at(1).data.toHex()));
        const QJsonObject stored = s.value("blocks").toObject();
        QCOMPARE(stored.size(), b + 4);
        // The scale numbers its blocks from 0 without the formats, so block k is entry formats + k
        // of the encoder's list.
        for (int k = 0; k < b + 4; ++k)
            QCOMPARE(stored.value(QString::number(k)).toString().toLower(),
                     QString::fromLatin1(blocks.at(formats + k).data.toHex()));

        // The formats count as one step however many there are: b = 53 gives 53 + 4 + 1 = 58
        // steps, with or without format 2.
        QStringList progress;
        for (int i = 1; i <= b + 5; ++i)
            progress << QStringLiteral("cur:%1").arg(i);
        QCOMPARE(r.of("total"), QStringList{QStringLiteral("total:%1").arg(b + 5)});
        QCOMPARE(r.of("cur"), progress);
        // One connection must be closed exactly once, also after success.
        QCOMPARE(f.emulator().state().value("disconnects").toInt(), 1);
    }

    // A label read back equals the one sent; the program-wide label stays
    // untouched until the GUI thread installs the result.
    void readBackReturnsTheSentLabel_data() {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("total");
        // 240 rows of 56 bytes need 53 blocks: 58 steps with the format and QR blocks.
        QTest::newRow("short frames, 53 blocks") << 2 << 448 << 240 << 58;
        // By the same count, 138 steps are 133 bitmap blocks plus five.
        QTest::newRow("long frames, wide") << 1 << 560 << 424 << 138;
    }
    void readBackReturnsTheSentLabel() {
        QFETCH(int, protocol);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, total);
        TransferFixture::Options o;
        o.protocol = protocol;
        QVERIFY2(f.setUp(o), qPrintable(f.error));
        const TransferLabel t = sampleTransferLabel(15, width, height);
        QString why;
        QVERIFY2(send(t, &why), qPrintable(why));

        TLabel open;
        // The reading object is given no label number by its own calls, so Kind has to match the
        // label just sent. Width 320 differs from both widths sent, which makes an early overwrite
        // visible.
        open.Kind = 15;
        open.Width = 320;
        g_CurLabel = open;
        // The QR data and the image are emptied so that the values checked at the end can only
        // come from the read-back.
        std::memset(g_QRData, 0, QrBlockSize);
        g_LabelImage = QImage();

        YxCommucationProcess p;
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 0);
        // Without a completed read this returns false.
        QVERIFY(!p.installReadBack()); // nothing read yet
        QVERIFY(run(p));
        QVERIFY2(r.events().endsWith("finish"), qPrintable(r.events().join(" ")));
        QStringList steps;
        for (int i = 1; i <= total; ++i)
            steps << QStringLiteral("cur:%1").arg(i);
        QCOMPARE(r.of("total"), QStringList{QStringLiteral("total:%1").arg(total)});
        QCOMPARE(r.of("cur"), steps);
        QVERIFY(r.events().contains("status:0:UploadLabel Data..."));

        // The worker left the program's label alone.
        QCOMPARE(g_CurLabel, open);
        QVERIFY(g_LabelImage.isNull());
        // Copies the result into g_CurLabel, g_QRData and g_LabelImage. It is called here, after
        // the thread has ended, so the worker never writes these while the GUI thread uses them.
        QVERIFY(p.installReadBack());
        QCOMPARE(g_CurLabel.Width, t.label.Width);
        QCOMPARE(g_CurLabel.Height, t.label.Height);
        QCOMPARE(g_CurLabel.PrintDirect, t.label.PrintDirect);
        for (int part = 0; part < PartCount; ++part) {
            QCOMPARE(g_CurLabel.Parts[part].OnLabel, t.label.Parts[part].OnLabel);
            QCOMPARE(g_CurLabel.Parts[part].Left, t.label.Parts[part].Left);
            QCOMPARE(g_CurLabel.Parts[part].Top, t.label.Parts[part].Top);
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize), t.qrBlock);
        QCOMPARE(g_LabelImage.size(), t.image.size());
        QCOMPARE(imageToMonoBitmap(g_LabelImage.convertToFormat(QImage::Format_ARGB32)).size(),
                 imageToMonoBitmap(t.image).size());
        // Sending keeps just one bit per dot, so grays can't be compared. A dot read back is
        // opaque exactly where the sent gray was under 160: 159 must be opaque, 160 must not.
        for (int y = 0; y < t.image.height(); ++y)
            for (int x = 0; x < t.image.width(); ++x)
                if ((qAlpha(g_LabelImage.pixel(x, y)) == 255) != (qGray(t.image.pixel(x, y)) < 160))
                    QFAIL(qPrintable(QStringLiteral("dot %1,%2 differs").arg(x).arg(y)));
    }

    // Every way a transfer can fail ends with a red status, no finish, and
    // (once connected) a disconnect.
    void failuresEndWithAnErrorStatus_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("fault");  // emulator call to fail ("" none)
        QTest::addColumn<int>("nth");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("disconnects");
        // No connection is made to this address, so there is nothing to disconnect.
        QTest::newRow("nothing listens") << 1 << "" << 0 << "127.0.0.2" << "Connect Fail" << 0;
        QTest::newRow("third frame refused") << 1 << "yxscaleDownLoadData" << 3 << "127.0.0.1" << "Data Send Fail" << 1;
        QTest::newRow("format request fails") << 0 << "yxscaleUploadData" << 1 << "127.0.0.1" << "Get Label Data Fail" << 1;
        // Format 1 and format 2 are asked for by separate calls, so the second call still fails
        // with the format's message; the fifth call in the next row is already a bitmap block.
        QTest::newRow("second format request fails") << 0 << "yxscaleUploadData" << 2 << "127.0.0.1" << "Get Label Data Fail" << 1;
        QTest::newRow("a bitmap block fails") << 0 << "yxscaleUploadData" << 5 << "127.0.0.1" << "Get BG Data Fail" << 1;
        // "none" is not a call name: it makes the test skip the preparing send, so the scale has
        // no label 7 to return.
        QTest::newRow("no such label") << 0 << "none" << 0 << "127.0.0.1" << "There is no label" << 1;
        QTest::newRow("font file not sent") << 2 << "" << 0 << "127.0.0.1" << "Data Send Fail" << 1;
    }
    void failuresEndWithAnErrorStatus() {
        QFETCH(int, operation);
        QFETCH(QString, fault);
        QFETCH(int, nth);
        QFETCH(QString, address);
        QFETCH(QString, status);
        QFETCH(int, disconnects);
        QVERIFY2(f.setUp(), qPrintable(f.error));
        g_CurLabel = TLabel();
        g_CurLabel.Kind = 7;
        // A read can fail halfway only if there is a label to read, so one is sent first, before
        // the fault is set.
        if (operation == 0 && fault != QLatin1String("none")) {
            QString why;
            QVERIFY2(send(sampleTransferLabel(7)), qPrintable(why));
            f.emulator().clearFaults();
        }
        // The preparing send has already disconnected once, so the transfer under test is judged
        // by the difference.
        const int before = f.emulator().state().value("disconnects").toInt();
        if (!fault.isEmpty() && fault != QLatin1String("none"))
            f.emulator().injectFault(fault, nth, ScaleEmulator::FaultKind::Fail);

        YxCommucationProcess p;
        TransferRecorder r(&p);
        p.setParams(address, QString(), 1, operation);
        // Label and font are set in each row; the operation decides which of them is used.
        p.setSendLabel(sampleTransferLabel(7));
        p.setFont("DejaVu Sans", false); // no font file was made: nothing to send
        QVERIFY(run(p));
        QCOMPARE(r.lastStatus(), QStringLiteral("status:1:") + status);
        QVERIFY(!r.events().contains("finish"));
        // A read that broke off after some blocks must not be installable, or the open label would
        // be replaced by an incomplete one.
        QVERIFY(!p.installReadBack());
        QCOMPARE(f.emulator().state().value("disconnects").toInt() - before, disconnects);
    }

    void disconnectFailureIsAnError() {
        QVERIFY2(f.setUp(), qPrintable(f.error));
        // The blocks go through and only the goodbye fails. The transfer still counts as failed,
        // so finish may be reported only after the disconnect has succeeded.
        f.emulator().setFailDisconnect(true);
        YxCommucationProcess p;
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 1);
        p.setSendLabel(sampleTransferLabel());
        QVERIFY(run(p));
        QCOMPARE(r.lastStatus(), QStringLiteral("status:1:Data Send Fail"));
        QVERIFY(!r.events().contains("finish"));
    }

    // An unknown operation connects, reads the type and disconnects; a second
    // start of a finished object only repeats the finish.
    void otherOperationOnlyConnects() {
        QVERIFY2(f.setUp(), qPrintable(f.error));
        YxCommucationProcess p;
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 5);
        QVERIFY(run(p));
        QCOMPARE(r.events(), (QStringList{"status:0:Connect...", "status:0:Finish", "finish"}));
        QVERIFY(p.operationFinished());
        // The finished state outlasts the first run: the second adds one "finish", making four
        // events, and the connect count below stays at 1.
        QVERIFY(run(p));
        QCOMPARE(r.events().last(), QStringLiteral("finish"));
        QCOMPARE(r.events().size(), 4);
        const QJsonObject s = f.emulator().state();
        QCOMPARE(s.value("connects").toInt(), 1);
        QCOMPARE(s.value("disconnects").toInt(), 1);
        QVERIFY(s.value("labels").toObject().isEmpty());
    }

    // The second connect argument: CommsProto for TCP/IP, the baud rate for
    // a serial line.
    void connectArguments_data() {
        QTest::addColumn<int>("commsProto");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("tcp, CommsProto 1") << 1 << false << "" << "connectMode" << 1;
        QTest::newRow("tcp, CommsProto 0") << 0 << false << "" << "connectMode" << 0;
        // Only CommsProto 1 gives mode 1; 2 is treated like 0.
        QTest::newRow("tcp, CommsProto 2") << 2 << false << "" << "connectMode" << 0;
        QTest::newRow("serial 9600") << 0 << true << "9600" << "serialBaud" << 9600;
        // CommsProto is 1 here to show that a serial line ignores it and takes the baud rate from
        // the parameter text.
        QTest::newRow("serial 115200") << 1 << true << "115200" << "serialBaud" << 115200;
    }
    void connectArguments() {
        QFETCH(int, commsProto);
        QFETCH(bool, serial);
        QFETCH(QString, param);
        QFETCH(QString, key);
        QFETCH(int, expected);
        TransferFixture::Options o;
        o.commsProto = commsProto;
        o.serial = serial;
        QVERIFY2(f.setUp(o), qPrintable(f.error));
        YxCommucationProcess p;
        TransferRecorder r(&p);
        // Operation 5 ends after connecting, so no label or font has to be prepared to check the
        // arguments.
        p.setParams(serial ? f.serialPortName() : QStringLiteral("127.0.0.1"), param, serial ? 0 : 1, 5);
        QVERIFY(run(p));
        QVERIFY2(r.events().contains("finish"), qPrintable(r.events().join(" ")));
        const QJsonObject s = f.emulator().state();
        QCOMPARE(s.value("transport").toString(), serial ? QStringLiteral("serial") : QStringLiteral("tcp"));
        QCOMPARE(s.value(key).toInt(), expected);
    }

    // Making and sending the custom font: progress reaches the sink with the
    // library's names, and the scale receives the file.
    void fontIsMadeAndSent_data() {
        QTest::addColumn<bool>("makeFont");
        QTest::addColumn<bool>("fileBefore");
        QTest::newRow("made and sent") << true << false;
        QTest::newRow("sent without making") << false << true;
    }
    void fontIsMadeAndSent() {
        QFETCH(bool, makeFont);
        QFETCH(bool, fileBefore);
        QVERIFY2(f.setUp(), qPrintable(f.error));
        // A recognisable content that making a font would replace, which lets the test tell later
        // whether the file was rewritten.
        const QByteArray existing = "YXFN-existing-font-file";
        if (fileBefore) {
            QFile out(f.file("CUSTOM.FNT"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(existing);
        }
        YxCommucationProcess p;
        TransferRecorder r(&p);
        QStringList progress;
        QMutex m;
        p.setFontProgressSink([&](const QString &text, int cur, int total) {
            // The sink is called while the worker runs, so the list is guarded. Once run() has
            // returned true the thread is over and the list can be read without the lock.
            QMutexLocker l(&m);
            progress << QStringLiteral("%1 %2/%3").arg(text).arg(cur).arg(total);
        });
        p.setParams("127.0.0.1", QString(), 1, 2);
        p.setFont("DejaVu Sans", makeFont);
        QVERIFY(run(p));
        QVERIFY2(r.events().endsWith("finish"), qPrintable(r.events().join(" ")));
        QVERIFY(r.of("total").isEmpty()); // a font reports through the sink only
        const QJsonObject sent =
            f.emulator().state().value("files").toObject().value("customfont").toObject().value("CUSTOM.FNT").toObject();
        QVERIFY(!sent.isEmpty());
        QFile made(f.file("CUSTOM.FNT"));
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(sent.value("size").toInt(), int(made.size()));
        // With makeFont the old content must be gone; without it the file must be left byte for
        // byte as it was.
        QCOMPARE(made.readAll() == existing, !makeFont);
        QVERIFY(!progress.isEmpty());
        // The first report names the making of the font only if one is made; otherwise the
        // download comes first. In both cases the last report belongs to the download.
        QCOMPARE(progress.first().startsWith("create font[DejaVu Sans] 0/"), makeFont);
        QVERIFY(progress.last().startsWith("download font[CUSTOM.FNT] "));
    }

    // Cancel while a frame is on its way: the request is seen by the library,
    // the pending send fails and the thread ends the line.
    void cancelDuringASend() {
        QVERIFY2(f.setUp(), qPrintable(f.error));
        YxCommucationProcess p;
        TransferRecorder r(&p);
        // Cancels at the second download call, so one frame has gone through and the request
        // arrives in the middle of the transfer.
        f.emulator().setCallHook([&p](const QString &call, int nth) {
            if (call == QLatin1String("yxscaleDownLoadData") && nth == 2)
                p.cancel();
        });
        p.setParams("127.0.0.1", QString(), 1, 1);
        p.setSendLabel(sampleTransferLabel());
        QVERIFY(run(p));
        // The hook holds a reference to p, so it is removed before p goes out of scope.
        f.emulator().setCallHook({});
        // The flag stays set after the cancelled run; ending the thread doesn't clear it.
        QCOMPARE(int(labeleditor::g_TransferCancel.load()), 1);
        QCOMPARE(r.lastStatus(), QStringLiteral("status:1:Data Send Fail"));
        QVERIFY(!r.events().contains("finish"));
        // The goodbye is said when the send's answer came before the Cancel
        // was seen; a line whose answer is still owed is closed without one.
        const int goodbyes = f.emulator().state().value("disconnects").toInt();
        QVERIFY2(goodbyes == 0 || goodbyes == 1, qPrintable(QString::number(goodbyes)));
        // A new transfer object starts without the request.
        YxCommucationProcess next;
        // Construction alone clears the flag. As it is shared by the whole program, creating a
        // transfer object while another one is being cancelled would drop that request.
        QCOMPARE(int(labeleditor::g_TransferCancel.load()), 0);
    }

    // Without the library the object says so once and its run fails at the
    // connection without calling anything.
    void withoutTheLibrary() {
        TransferFixture::Options o;
        o.withLibrary = false;
        QVERIFY2(f.setUp(o), qPrintable(f.error));
        YxCommucationProcess p;
        QVERIFY(!p.isLibraryLoaded());
        // The message comes from the constructor, before any parameters are set; the later run
        // adds no second one.
        QCOMPARE(f.prompt.messages, QStringList{"critical|Error|DLL File missing"});
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 1);
        QVERIFY(run(p));
        QCOMPARE(r.events(), (QStringList{"status:0:Connect...", "status:1:Connect Fail"}));
        QCOMPARE(f.emulator().state().value("connects").toInt(), 0);
    }

    // A label too tall for any scale is refused before anything is sent.
    void labelTooLargeIsNotSent() {
        QVERIFY2(f.setUp(), qPrintable(f.error));
        YxCommucationProcess p;
        TransferRecorder r(&p);
        p.setParams("127.0.0.1", QString(), 1, 1);
        p.setSendLabel(sampleTransferLabel(7, 640, 1000));
        QVERIFY(run(p));
        // The status is the same as for a refused frame, so the empty label store below is what
        // shows that nothing was kept by the scale.
        QCOMPARE(r.lastStatus(), QStringLiteral("status:1:Data Send Fail"));
        QVERIFY(f.emulator().state().value("labels").toObject().isEmpty());
    }
};

// Supplies the application object and main(); the generated .moc is included here because the test
// class is declared in this .cpp.
QTEST_MAIN(E2eLabeleditorThread)
#include "e2e_labeleditor_thread.moc"
