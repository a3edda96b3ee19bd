/*
 * Drives a label through the whole path: a record, picture and QR block are encoded into blocks,
 * wrapped as frames, sent through the loaded scale library to an emulator on the local machine,
 * then requested back and decoded. The emulator, library and connection handle are set up once and
 * shared by the tests, so they run against the same stored labels. The formats have to be read
 * back before the blocks, because the number of blocks to ask for comes from the reader
 * afterwards.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelreadback.h"
#include "app/programdir.h"
#include "scaleemulator.h"
#include "comm/thread/scalelibrary.h"

#include <QDir>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// A label encoded into frames, sent through the scale library to the
// emulated scale, requested back block by block and decoded.
class E2eLabeldocReadback : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    ScaleEmulator m_emulator;
    ScaleLibrary m_lib;
    int m_handle = 0;

    // Sends a frame and returns as many reply bytes as the request had, so it suits replies of the
    // request's length, up to the 512 bytes of the buffer. A nonzero return code becomes an empty
    // array, which the caller passes on to the decoder.
    QByteArray request(const QByteArray &frame) {
        QByteArray reply(512, '\0');
        const int rc = m_lib.yxscaleUploadData(m_handle, reinterpret_cast<const unsigned char *>(frame.constData()),
                                               frame.size(), reinterpret_cast<unsigned char *>(reply.data()));
        if (rc != 0)
            return QByteArray();
        return reply.left(frame.size());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        setProgramDir(m_dir.path());
        // Port 0 lets the system pick a free port, so the emulator has to be listening before its
        // real port can go into the settings.
        QVERIFY2(m_emulator.start(QStringLiteral("127.0.0.1"), 0), qPrintable(m_emulator.lastError()));
        {
            // The inner scope destroys the QSettings, which writes the file to disk before the
            // library is told to load it.
            QSettings ini(m_dir.filePath("SYSTEM.CFG"), QSettings::IniFormat);
            ini.beginGroup("ScaleLibrary");
            ini.setValue("TcpPort", int(m_emulator.port()));
            ini.setValue("ConnectTimeoutMs", 2000);
            ini.setValue("ReplyTimeoutMs", 5000);
            ini.setValue("WorkDir", m_dir.path());
            ini.endGroup();
        }
        // The library comes from the directory named in the environment, not from the temporary
        // one set as program directory above.
        const QString lib = QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(scaleLibraryFileName());
        QVERIFY2(m_lib.load(lib), qPrintable(lib));
        const QByteArray ini = QFile::encodeName(m_dir.filePath("SYSTEM.CFG"));
        QCOMPARE(m_lib.yxscaleLoadIniFile(ini.constData()), 0);
        QCOMPARE(m_lib.yxscaleConnect("127.0.0.1", 0, &m_handle), 0);
    }
    void cleanupTestCase() {
        // Qt runs this even after initTestCase has failed, so the library may not be loaded.
        // Disconnecting has to come before unloading, while the library's functions can still be
        // called.
        if (m_lib.isLoaded()) {
            m_lib.yxscaleDisConnect(m_handle);
            m_lib.unload();
        }
        m_emulator.stop();
        setProgramDir(QString());
    }
    void init() { resetLabelState(); }

    void roundTripThroughTheScale_data() {
        QTest::addColumn<int>("frameForm");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("short frames, D1, 40 x 30 mm") << 0 << 7 << 320;
        QTest::newRow("long frames, E0, 70 mm wide") << 1 << 14 << 560;
    }
    void roundTripThroughTheScale() {
        QFETCH(int, frameForm);
        QFETCH(int, kind);
        QFETCH(int, width);
        TLabel label;
        label.Kind = quint8(kind);
        label.Width = qint16(width);
        label.Height = 240;
        label.PrintDirect = 16;
        // Values differ from part to part so that a shifted record shows: part 5 gets Left 20, Top
        // 15, Font 5 and Rows 3. Parts off the label get positions too, and these are compared
        // later.
        for (int p = 0; p < PartCount; ++p) {
            label.Parts[p].OnLabel = (p % 4 == 0);
            label.Parts[p].Left = qint16(p * 4);
            label.Parts[p].Top = qint16(p * 3);
            label.Parts[p].Font = qint16(p % 22);
            label.Parts[p].Style = 1;
            label.Parts[p].Rows = qint16(1 + p % 3);
        }
        label.Parts[PartName].Black_Print = 1;
        QImage image(width, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        for (int y = 20; y < 40; ++y)
            for (int x = 8; x < width - 8; ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
        QByteArray qr(QrBlockSize, '\0');
        qr[0] = char(0xA1);
        qr[1] = char(0xB2);
        qr[700] = 0x33;

        QList<LabelBlock> blocks;
        QCOMPARE(encodeLabelBlocks(label, imageToMonoBitmap(image), qr, LabelEncodeOptions(), blocks), 0);
        for (const LabelBlock &b : blocks) {
            const QByteArray frame = wrapLabelBlock(b, frameForm);
            QCOMPARE(m_lib.yxscaleDownLoadData(m_handle, reinterpret_cast<const unsigned char *>(frame.constData()),
                                               frame.size()),
                     0);
        }
        const QJsonObject stored = m_emulator.state().value("labels").toObject().value(QString::number(kind)).toObject();
        QCOMPARE(stored.value("width").toInt(), width);
        QCOMPARE(stored.value("blockCount").toInt(), blocks.size() - 2);

        TLabel open;
        open.Kind = quint8(kind);
        open.Width = 448; // the open label's width differs: the returned one decides the rows
        LabelReadBack rb(open, frameForm, false);
        QCOMPARE(rb.takeFormat1(request(labelRequestFrame(kind, LabelRequestKind::Format1, 0, frameForm))), 0);
        QCOMPARE(rb.takeFormat2(request(labelRequestFrame(kind, LabelRequestKind::Format2, 0, frameForm))), 0);
        QCOMPARE(rb.rowBytes(), labelRowBytes(width));
        // The block number asked for is also the one handed to the decoder; four blocks follow the
        // blockCount() ones.
        for (int k = 0; k < rb.blockCount() + 4; ++k)
            QCOMPARE(rb.takeBlock(k, request(labelRequestFrame(kind, LabelRequestKind::Block, k, frameForm))), 0);
        const TLabel back = rb.record();
        QCOMPARE(back.Width, label.Width);
        QCOMPARE(back.Height, label.Height);
        for (int p = 0; p < PartCount; ++p) {
            QCOMPARE(back.Parts[p].OnLabel, label.Parts[p].OnLabel);
            QCOMPARE(back.Parts[p].Left, label.Parts[p].Left);
            QCOMPARE(back.Parts[p].Top, label.Parts[p].Top);
        }
        QCOMPARE(back.Parts[PartName].Black_Print, qint16(1));
        QCOMPARE(rb.qrBlock(), qr);
        // The picture comes back dot for dot (alpha: printed dots opaque).
        const QImage picture = rb.image();
        QCOMPARE(picture.size(), image.size());
        // Every third dot is sampled. A grey below 160 counts as printed, so the black band in
        // rows 20 to 39 must come back opaque.
        for (int y = 0; y < 240; y += 3)
            for (int x = 0; x < width; x += 3)
                QCOMPARE(qAlpha(picture.pixel(x, y)) == 255, qGray(image.pixel(x, y)) < 160);
    }

    // Kind 12 is not among the kinds sent above, 7 and 14.
    void noSuchLabel() {
        LabelReadBack rb(TLabel(), 0, false);
        QCOMPARE(rb.takeFormat1(request(labelRequestFrame(12, LabelRequestKind::Format1, 0, 0))),
                 int(LabelReadBack::NoLabel));
    }
};

QTEST_MAIN(E2eLabeldocReadback)
#include "e2e_labeldoc_readback.moc"
