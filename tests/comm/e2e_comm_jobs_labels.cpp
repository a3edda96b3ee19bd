// Labels D0 and D1 sent to the emulated scale (job 23), decoded back from the
// frames the scale stored; and the font library job (35).
#include "fixture_comm.h"
#include "fixture_labelcase.h"

#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "jobs/jobdata.h"
#include "comm/thread/jobs_labels.h"
#include "labeldoc/labelrecord.h"
#include "app/tables.h"
#include "comm/thread/scalelibrary.h"
#include "app/vercontrlconfig.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QtEndian>
#include <QtTest>

namespace {


// Joins the stored blocks from "from" up to but not including "to", decoding each from hex. A
// missing block adds nothing, so the result comes out short; callers must check its size or
// compare all of it.
QByteArray blocksOf(const QJsonObject &label, int from, int to) {
    QByteArray out;
    const QJsonObject blocks = label.value("blocks").toObject();
    for (int k = from; k < to; ++k)
        out += QByteArray::fromHex(blocks.value(QString::number(k)).toString().toLatin1());
    return out;
}

} // namespace

class E2eCommJobsLabels : public QObject {
    Q_OBJECT
private slots:
    void labelsD0AndD1_data();
    void labelsD0AndD1();
    void missingBitmapSkipsTheLabel();
    void fontLibrary_data();
    void fontLibrary();
};

void E2eCommJobsLabels::labelsD0AndD1_data() {
    QTest::addColumn<int>("protocol");
    QTest::newRow("short frames") << 0;
    QTest::newRow("long frames") << 1;
}

// Sends both labels in one job and rebuilds bitmap, QR data and format elements from the stored
// blocks. One label is wider than the 56-byte row of the scale and one is narrower, so cutting and
// padding are both covered.
void E2eCommJobsLabels::labelsD0AndD1() {
    QFETCH(int, protocol);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setProtocol(protocol);

    // D0: 60 x 40 mm, rows of 60 bytes cut to 56; D1: 40 x 30 mm, rows of 40 padded to 56.
    const LabelCase d0 = makeLabel(480, 320, 0);
    // At 8 dots per byte, 320 dots make rows of 40 bytes, so each row needs 16 zero bytes to reach
    // 56.
    const LabelCase d1 = makeLabel(320, 240, 1);
    fx.jobData()->setLabel(LabelD0, d0.label, d0.qr, d0.bitmap);
    fx.jobData()->setLabel(LabelD1, d1.label, d1.qr, d1.bitmap);
    g_DownloadChoice.plu = false;
    g_DownloadChoice.labelD0 = true;
    g_DownloadChoice.labelD1 = true;

    YxCommucationProcess process;
    CommSignalRecorder rec(&process, true);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    // Steps 21 and 22 are labels D0 and D1, both inside the download step 23.
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{
                                {1, 16}, {1, 23}, {1, 21}, {0, 21}, {1, 22}, {0, 22}, {0, 23}, {0, 16}}));
    QCOMPARE(fx.emulator().refusedFrames(), 0);

    const QJsonObject labels = fx.state().value("labels").toObject();
    struct Expect {
        const LabelCase *lc;
        int number;
        int g;
        int rowBytes;
    };
    // The scale knows D0 as label 6 and D1 as label 7. The number of 256-byte bitmap blocks, g, is
    // height x 56 / 256 rounded up: 320 x 56 = 17920 gives exactly 70, and 240 x 56 = 13440 gives
    // 52.5, so 53.
    for (const Expect &e : {Expect{&d0, 6, 70, 60}, Expect{&d1, 7, 53, 40}}) {
        const QJsonObject l = labels.value(QString::number(e.number)).toObject();
        QCOMPARE(l.value("frames").toString(),
                 protocol == 1 ? QStringLiteral("long") : QStringLiteral("short"));
        QCOMPARE(l.value("width").toInt(), int(e.lc->label.Width));
        QCOMPARE(l.value("height").toInt(), int(e.lc->label.Height));
        QCOMPARE(l.value("direction").toInt(), 15);
        // Four blocks of QR data follow the bitmap, so D0 has 74 blocks and D1 has 57.
        QCOMPARE(l.value("blockCount").toInt(), e.g + 4);

        // Bitmap: each row's first min(rowBytes, 56) bytes, zero-padded to 56.
        const QByteArray bitmap = blocksOf(l, 0, e.g);
        QCOMPARE(bitmap.size(), e.g * 256);
        const int height = e.lc->label.Height;
        for (int r = 0; r < height; ++r) {
            // The source offset uses the label's own row length and the copy stops at 56 bytes.
            // For D0 the last 4 bytes of each row are dropped; using 56 as the source step would
            // shift every later row.
            QByteArray expected = e.lc->bitmap.mid(r * e.rowBytes, qMin(e.rowBytes, 56));
            expected.append(QByteArray(56 - expected.size(), '\0'));
            QCOMPARE(bitmap.mid(r * 56, 56), expected);
        }
        // What remains of the last bitmap block must be zero: 128 bytes for D1, none for D0.
        QVERIFY(bitmap.mid(height * 56).count('\0') == bitmap.size() - height * 56);
        QCOMPARE(blocksOf(l, e.g, e.g + 4), e.lc->qr);

        // Format frame: header and the elements of components 0..30.
        const QByteArray f1 = QByteArray::fromHex(l.value("format1").toString().toLatin1());
        // The frame starts with an 8-byte header whose first byte is the label number. Elements of
        // 8 bytes follow, so component 30 ends at 8 + 31 x 8 = 256.
        QCOMPARE(int(quint8(f1[0])), e.number);
        for (int c = 0; c <= 30; ++c) {
            const TPart &p = e.lc->label.Parts[c];
            const char *el = f1.constData() + 8 + 8 * c;
            // Layout of an element: byte 0 is the on-label flag, bytes 1 and 2 the left edge, 3
            // and 4 the top edge, 5 the font, 6 the style, and 7 a value that depends on the
            // component. Positions are little-endian.
            QCOMPARE(int(quint8(el[0])), p.OnLabel ? 1 : 0);
            QCOMPARE(int(qFromLittleEndian<qint16>(el + 3)), int(p.Top));
            QCOMPARE(int(quint8(el[5])), p.Font & 0xFF);
            QCOMPARE(int(quint8(el[6])), p.Style & 0xFF);
            // Component 2 derives its left edge and byte 7 from its width, so the general rules
            // below do not apply; it is checked after the loop.
            if (c == 2)
                continue;
            QCOMPARE(int(qFromLittleEndian<qint16>(el + 1)), int(p.Left));
            // Byte 7 usually holds the row count. Component 1 puts Black_Print there, and
            // component 4 adds 16 times its width, so Black_Print 1 with width 2 would give 33.
            QCOMPARE(int(quint8(el[7])), c == 1 || c == 41 ? (p.Black_Print & 0xFF)
                                         : c == 4          ? ((p.Black_Print + 16 * p.Width) & 0xFF)
                                                           : (p.Rows & 0xFF));
        }
        // Component 2: width 0 gives code 2 and a left edge moved by (0 + 3) x 16
        // dots; width 1 gives code 18 and the left edge stays.
        const char *bar = f1.constData() + 8 + 16;
        const bool moved = e.lc->label.Parts[2].Width == 0;
        QCOMPARE(int(quint8(bar[7])), moved ? 2 : 18);
        // The label places the part at 12, so the moved edge is 12 + 48 = 60.
        QCOMPARE(int(qFromLittleEndian<qint16>(bar + 1)), 12 + (moved ? 48 : 0));

        if (protocol == 1) {
            const QByteArray f2 = QByteArray::fromHex(l.value("format2").toString().toLatin1());
            // The second format frame continues with component 31, which makes component 45 its
            // element 14, at byte 8 + 14 x 8 = 120.
            const char *el = f2.constData() + 8 + 8 * (45 - 31);
            QCOMPARE(int(quint8(el[0])), 1);
            QCOMPARE(int(qFromLittleEndian<qint16>(el + 1)), 444);
            // Elements for 29 components, 31 to 59, end at byte 240. The last 16 bytes of the
            // frame must be zero.
            QCOMPARE(f2.mid(8 + 29 * 8), QByteArray(256 - 8 - 29 * 8, '\0'));
        } else {
            QVERIFY(!l.contains("format2"));
        }
    }

    // Progress of label D0: total g + 5, then 1 .. g + 5.
    const QStringList ev = rec.events();
    // For D0 the total is 70 + 5 = 75. D1 would announce 53 + 5 = 58, so this event can only
    // belong to D0.
    const int start = ev.indexOf("total:75");
    QVERIFY(start >= 0);
    QCOMPARE(ev.at(start + 2), QStringLiteral("cur:1"));
    QVERIFY(ev.contains("cur:75"));
    QVERIFY(!ev.contains("cur:76"));
}

// D0 is chosen but never given a bitmap, so it is passed over without any result for step 21. D1
// has its data but meets a send fault, which shows that neither case fails the job.
void E2eCommJobsLabels::missingBitmapSkipsTheLabel() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const LabelCase d1 = makeLabel(320, 240, 1);
    fx.jobData()->setLabel(LabelD1, d1.label, d1.qr, d1.bitmap);
    g_DownloadChoice.plu = false;
    g_DownloadChoice.labelD0 = true;
    g_DownloadChoice.labelD1 = true;
    // A bitmap packet of D1 fails in short frames: (-1, 22) and then (0, 22).
    fx.emulator().injectFault("yxscaleDownLoadData", 3, ScaleEmulator::FaultKind::Fail);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommDownloadData, fx.scaleAddress()));
    // The failed label reports -1 and then 0 for the same step, and the job closes with 0. The
    // last result alone does not reveal a lost label.
    QCOMPARE(rec.results(),
             (QList<QPair<int, int>>{{1, 16}, {1, 23}, {1, 22}, {-1, 22}, {0, 22}, {0, 23}, {0, 16}}));
    QVERIFY(rec.events().contains("status:1:Data Send Fail"));
    QVERIFY(!fx.state().value("labels").toObject().contains("6"));
}

// The files column lists indexes into scaleFontFileNames. Single fonts bring 0 to 4 and 11, double
// fonts 5 to 9. File 12 needs the 13x24 switch together with double fonts, so "single only" lacks
// it although the switch is on.
void E2eCommJobsLabels::fontLibrary_data() {
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("dbl");
    QTest::addColumn<bool>("cn13x24");
    QTest::addColumn<QList<int>>("files");

    QTest::newRow("nothing chosen") << false << false << true << QList<int>();
    QTest::newRow("single only") << true << false << true << QList<int>({0, 1, 2, 3, 4, 11});
    QTest::newRow("double only") << false << true << false << QList<int>({5, 6, 7, 8, 9});
    QTest::newRow("double with 13x24") << false << true << true << QList<int>({5, 6, 7, 8, 9, 12});
    QTest::newRow("both with 13x24") << true << true << true
                                     << QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

void E2eCommJobsLabels::fontLibrary() {
    QFETCH(bool, single);
    QFETCH(bool, dbl);
    QFETCH(bool, cn13x24);
    QFETCH(QList<int>, files);

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    {
        // The block destroys the QSettings object, which writes the switch to disk before
        // VerContrlConfig reads the file.
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        ini.setValue("Function/IsCreateCN13x24Fnt", cn13x24 ? 1 : 0);
    }
    VerContrlConfig switches(fx.filePath("vctdata.dat"));
    VerContrlConfig *previous = g_VerContrlConfig;
    g_VerContrlConfig = &switches;
    fx.setSystemValue("Scale Font", "SBCS Name", "DejaVu Sans");
    g_DownloadChoice.singleFont = single;
    g_DownloadChoice.doubleFont = dbl;

    QStringList progress;
    // The direct connection runs the lambda in the thread that emits the signal. A queued one
    // would wait for the event loop of the receiver's thread, and names could still be missing
    // when the list is checked.
    QObject::connect(
        fx.jobData(), &JobData::CreateFontProcess, fx.jobData(),
        [&progress](const QString &name, int, int) { progress << name; }, Qt::DirectConnection);

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    // The address has no scale behind it: the font files are only created locally. The job must
    // therefore finish without any connection result or error.
    QVERIFY(CommFixture::runJob(process, CommCreateFontLib, fx.deadAddress()));
    g_VerContrlConfig = previous;

    QCOMPARE(rec.events(), QStringList({"finish"}));
    // Indexes are collected in ascending order, so the expected lists in the data rows have to be
    // sorted as well. The check finds unexpected files as well as missing ones.
    QList<int> present;
    for (int i = 0; i < ScaleFontFileCount; ++i)
        if (QFile::exists(fx.filePath(scaleFontFileNames[i])))
            present << i;
    QCOMPARE(present, files);
    // One progress signal is expected for each file created, and none when no font is chosen.
    QCOMPARE(progress.size(), files.size());
}

QTEST_GUILESS_MAIN(E2eCommJobsLabels)
#include "e2e_comm_jobs_labels.moc"
