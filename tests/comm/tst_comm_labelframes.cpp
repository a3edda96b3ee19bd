// Label frames and the font library requests as the jobs hand them to the
// scale library, checked on stand-ins of its entries (no scale, no library);
// and the font heights and item metrics the label frames use.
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


// Stand-ins for library entries, for the cases that the emulated scale does
// not cover: they record what the job hands to the library.
QList<QByteArray> g_frames;
QList<QByteArray> g_fontRequests;
QList<int> g_hzCodes;

// A frame is binary and may hold zero bytes, so the copy goes by length and not up to the first
// zero.
int YXSCALE_CALL recordFrame(int, const unsigned char *bytes, int length) {
    g_frames << QByteArray(reinterpret_cast<const char *>(bytes), length);
    return 0;
}

// Answers the scale type query with Protocol 1, which makes getScaleType() return 1 and
// sendLabel() use long frames. qstrncpy ends the text with a zero even when the buffer is too
// short for it.
int YXSCALE_CALL longScaleType(int, char *buffer, int size) {
    qstrncpy(buffer, "{\"Protocol\": 1}", uint(size));
    return 0;
}

int YXSCALE_CALL recordFontRequest(const char *json, YxScaleTextCallback) {
    g_fontRequests << QByteArray(json);
    return 0;
}

int YXSCALE_CALL recordHzCode(int code) {
    g_hzCodes << code;
    return 0;
}

// No emulator and no library: the test puts its stand-ins into the entries.
CommFixture::Options withStubbedLibrary() {
    CommFixture::Options options;
    options.startEmulator = false;
    options.withLibrary = false;
    return options;
}

// Frame fields: short frames carry command, 16-bit packet and data from
// byte 3; long frames 0xD2, 16-bit type, 32-bit packet and data from byte 7.
struct FrameFields {
    // Byte 0 of either form: the command in a short frame, 0xD2 in a long one.
    int command;
    // -1 for a short frame, which has no type field.
    int type;
    quint32 packet;
    QByteArray data;
};

// Tells the two forms apart by length alone: ShortFrame::Size means short, anything else is read
// as long. The data part is cut to 256 bytes, so the two checksum bytes behind it are left out.
// The numbers are read low byte first, whatever the host's byte order.
FrameFields fields(const QByteArray &f) {
    if (f.size() == ShortFrame::Size)
        return {quint8(f[0]), -1, qFromLittleEndian<quint16>(f.constData() + 1), f.mid(3, 256)};
    return {quint8(f[0]), qFromLittleEndian<quint16>(f.constData() + 1),
            qFromLittleEndian<quint32>(f.constData() + 3), f.mid(7, 256)};
}

} // namespace

class TstCommLabelFrames : public QObject {
    Q_OBJECT
private slots:
    void fontHeights();
    void itemMetric_data();
    void itemMetric();
    void labelNumbersFrom14_data();
    void labelNumbersFrom14();
    void ombrekChangesOnlyComponents7And8();
    void fontLibraryRequests_data();
    void fontLibraryRequests();
};

void TstCommLabelFrames::fontHeights() {
    // 17 is the last font number with a height of its own; -1 and 18 lie just outside and give 8,
    // the same as fonts 0 and 1.
    const QList<QPair<int, int>> cases{{-1, 8}, {0, 8}, {1, 8}, {2, 16}, {3, 24},
                                       {7, 32}, {15, 48}, {17, 48}, {18, 8}};
    for (const auto &c : cases)
        QCOMPARE(fontHeight(c.first), c.second);
}

void TstCommLabelFrames::itemMetric_data() {
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("labelHeight");
    QTest::addColumn<int>("metric");
    // The record's fields after the call.
    QTest::addColumn<int>("widthAfter");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("fontAfter");

    // Label width 480 in every row.
    QTest::newRow("name box, style 1, font 3") << 0 << 1 << 3 << 9 << 1 << 320 << 88 << 9 << 1 << 3;
    // Style 0x22 is handled as style 2, and 0x31 further down as style 1: the high digit has no
    // say in the choice.
    QTest::newRow("name box, style 2, font 6") << 0 << 0x22 << 6 << 9 << 1 << 320 << 142 << 9 << 1 << 6;
    // The fallback is written back to the record: the font is 0 after the call, not 9.
    QTest::newRow("name box, font 9 falls back to 0") << 0 << 1 << 9 << 9 << 1 << 320 << 71 << 9 << 1 << 0;
    // For this style the metric is the stored width, 77, whatever the font.
    QTest::newRow("name box, other style: its width") << 0 << 3 << 3 << 77 << 1 << 320 << 77 << 77 << 1 << 3;
    // 480 / 3 = 160. The component's own width of 5 does not enter, here or in the next row.
    QTest::newRow("barcode 1, style 0: a third of the width") << 1 << 0 << 2 << 5 << 1 << 320 << 160 << 5 << 1
                                                              << 2;
    QTest::newRow("barcode 1, style 1") << 1 << 0x31 << 2 << 5 << 1 << 320 << 160 << 5 << 1 << 2;
    // (0 + 3) * 16 = 48, where 16 is the cell size of font 2.
    QTest::newRow("component 2 adds 3 to its width") << 2 << 0 << 2 << 0 << 1 << 320 << 48 << 0 << 1 << 2;
    // A width of -1 means open: 480 / 24 = 20 columns are stored in the record, then component 2
    // adds its 3, giving 23 * 24 = 552. The stored width stays 20, without the 3.
    QTest::newRow("open width taken from the label") << 2 << 0 << 3 << -1 << 1 << 320 << 23 * 24 << 20 << 1
                                                     << 3;
    // The extent is raised to 1 for the calculation only, 1 * 16 = 16; the record keeps its -5.
    QTest::newRow("negative extent counts as 1") << 4 << 4 << 2 << -5 << 1 << 320 << 16 << -5 << 1 << 2;
    QTest::newRow("font outside the table, cell 1") << 4 << 0 << 20 << 10 << 1 << 320 << 10 << 10 << 1 << 20;
    // Two different fallbacks meet here. The label is divided by 8, giving 480 / 8 = 60 columns,
    // while the metric multiplies by a cell of 1 and stays at 60.
    QTest::newRow("open width, font outside the table") << 4 << 0 << 20 << -1 << 1 << 320 << 60 << 60 << 1
                                                        << 20;
    // Rows from the label height: r = 320 / 16 + 1 = 21, h = 100 / 21 + 1 = 5.
    QTest::newRow("barcode 1, style 2: rows from the height") << 1 << 2 << 2 << 100 << 1 << 320 << 5 * 32
                                                              << 100 << 5 << 2;
    // The same steps with a font height of 8: r = 240 / 8 + 1 = 31 and h = 50 / 31 + 1 = 2. The 2
    // is stored as the rows, and the factor of 1 leaves the metric at 2.
    QTest::newRow("component 41, style 3, font outside") << 41 << 3 << 20 << 50 << 1 << 240 << 2 << 50 << 2
                                                         << 20;
    // A height of minus one font row: one row, no division by zero.
    QTest::newRow("negative label height") << 1 << 2 << 2 << 10 << 1 << -16 << 11 * 32 << 10 << 11 << 2;
    // Rows times the row size of the font, 3 * 72 = 216; the width of 5 is not used.
    QTest::newRow("component 7 uses its rows") << 7 << 2 << 3 << 5 << 3 << 320 << 3 * 72 << 5 << 3 << 3;
    QTest::newRow("component 10 uses its rows") << 10 << 3 << 0 << 5 << 2 << 320 << 2 * 16 << 5 << 2 << 0;
    QTest::newRow("component 11 uses its rows") << 11 << 2 << 17 << 5 << 2 << 320 << 2 * 128 << 5 << 2 << 17;
    // 4 * 24 = 96 depends on the font alone; neither the width of 5 nor the 9 rows enter. The next
    // row shows the factor falling back to 1 for a font outside the table.
    QTest::newRow("others use the horizontal factor") << 5 << 2 << 7 << 5 << 9 << 320 << 4 * 24 << 5 << 9 << 7;
    QTest::newRow("factor outside the table") << 5 << 2 << 25 << 5 << 9 << 320 << 1 << 5 << 9 << 25;
}

void TstCommLabelFrames::itemMetric() {
    QFETCH(int, component);
    QFETCH(int, style);
    QFETCH(int, font);
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(int, labelHeight);
    QFETCH(int, metric);
    QFETCH(int, widthAfter);
    QFETCH(int, rowsAfter);
    QFETCH(int, fontAfter);

    TLabel label;
    label.Width = 480;
    label.Height = qint16(labelHeight);
    // A reference into the label, so the values that labelItemMetric() writes back can be read
    // through p afterwards.
    TPart &p = label.Parts[component];
    p.Style = quint16(style);
    p.Font = qint16(font);
    p.Width = qint16(width);
    p.Rows = qint16(rows);
    const TLabel before = label;

    // Despite its return value this call is not a pure query: it may change Width, Rows and Font
    // of the component in the label passed in.
    QCOMPARE(labelItemMetric(component, label), metric);
    QCOMPARE(int(p.Width), widthAfter);
    QCOMPARE(int(p.Rows), rowsAfter);
    QCOMPARE(int(p.Font), fontAfter);
    // Nothing else of the record changes.
    for (int c = 0; c < PartCount; ++c)
        if (c != component)
            QCOMPARE(label.Parts[c].Left, before.Parts[c].Left);
    // One below the first and one past the last component: both give 0 instead of reaching outside
    // Parts.
    QCOMPARE(labelItemMetric(-1, label), 0);
    QCOMPARE(labelItemMetric(PartCount, label), 0);
}

void TstCommLabelFrames::labelNumbersFrom14_data() {
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("number");
    QTest::newRow("14, short frames") << 0 << 14;
    QTest::newRow("15, short frames") << 0 << 15;
    QTest::newRow("14, long frames") << 1 << 14;
    QTest::newRow("6, long frames") << 1 << 6;
}

void TstCommLabelFrames::labelNumbersFrom14() {
    QFETCH(int, protocol);
    QFETCH(int, number);

    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    const LabelCase lc = makeLabel(320, 24, 1); // 24 rows of 56 bytes: g = 6
    // Number 15 is read from the LabelD1 slot, 14 and 6 from LabelD0.
    fx.jobData()->setLabel(number == 15 ? LabelD1 : LabelD0, lc.label, lc.qr, lc.bitmap);

    YxCommucationProcess process;
    process.lib().yxscaleDownLoadData = recordFrame;
    process.lib().yxscaleGetScaleType = longScaleType;
    // Has to come before sendLabel(), which uses the protocol found here. The short-frame rows
    // leave the query out.
    if (protocol == 1)
        QCOMPARE(process.getScaleType(0), 1);
    g_frames.clear();
    QCOMPARE(process.sendLabel(0, number), 0);

    const bool high = number >= 14;
    // Position within its group: 14 and 6 give 0, 15 gives 1. The group itself shows in the
    // command or type, not in the packet number.
    const int rel = number - (high ? 14 : 6);
    // 24 rows of 56 bytes are 1344 bytes; at 256 bytes a frame that is 5.25, rounded up to 6.
    const int g = 6;
    // One header frame for short and two for long, then 6 bitmap and 4 QR frames: 11 or 12 in all.
    QCOMPARE(g_frames.size(), (protocol == 1 ? 2 : 1) + g + 4);
    int at = 0;
    FrameFields f = fields(g_frames.at(at++));
    QCOMPARE(f.data.at(0), char(number));
    if (protocol == 1) {
        QCOMPARE(f.command, 0xD2);
        QCOMPARE(f.type, high ? 31 : 30);
        QCOMPARE(f.packet, quint32(rel));
        f = fields(g_frames.at(at++));
        QCOMPARE(f.command, 0xD2);
        QCOMPARE(f.type, high ? 31 : 30);
        // The second header frame has the same type and sets bit 16 of the packet number, which
        // only the 32-bit field of a long frame can hold.
        QCOMPARE(f.packet, quint32(rel + 65536));
    } else {
        QCOMPARE(f.command, high ? 0x55 : 0x90);
        QCOMPARE(f.packet, quint32(rel));
    }
    QByteArray bitmap;
    for (int k = 0; k < g + 4; ++k) {
        f = fields(g_frames.at(at++));
        if (protocol == 1) {
            QCOMPARE(f.command, 0xD2);
            QCOMPARE(f.type, high ? 33 : 32);
        } else {
            QCOMPARE(f.command, high ? 0x56 : 0x91);
        }
        // The low byte is the label's position and the next byte the running block number: for
        // label 15, block 3 is 0x0301 = 769. The QR blocks carry on the count of the bitmap
        // blocks, from 6 to 9.
        QCOMPARE(f.packet, quint32(rel | (k << 8)));
        if (k < g)
            bitmap += f.data;
        else
            QCOMPARE(f.data, lc.qr.mid((k - g) * 256, 256));
    }
    // A row of the 320-dot label has 40 bytes; on the wire it is filled up with 16 zero bytes to
    // 56. Comparing row by row shows a wrong stride at once, which a sum or a length would not.
    for (int r = 0; r < 24; ++r)
        QCOMPARE(bitmap.mid(r * 56, 56), lc.bitmap.mid(r * 40, 40) + QByteArray(16, '\0'));
}

void TstCommLabelFrames::ombrekChangesOnlyComponents7And8() {
    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    LabelCase lc = makeLabel(320, 24, 1);
    // Rows and Black_Print differ between the two components, so the expected bytes below cannot
    // match by a mix-up of 7 and 8.
    lc.label.Parts[7].Rows = 3;
    lc.label.Parts[7].Black_Print = 1;
    lc.label.Parts[8].Rows = 2;
    lc.label.Parts[8].Black_Print = 2;
    fx.jobData()->setLabel(LabelD0, lc.label, lc.qr, lc.bitmap);

    QList<QByteArray> sent;
    for (const char *edition : {"KORVA", "OMBREK"}) {
        // The edition is set and loaded before the process is created, so each pass sends the same
        // label under its own edition.
        fx.config()->setCompanyID(QString::fromLatin1(edition));
        fx.config()->load();
        YxCommucationProcess process;
        process.lib().yxscaleDownLoadData = recordFrame;
        g_frames.clear();
        QCOMPARE(process.sendLabel(0, 6), 0);
        // Only the header frame is kept, since that is where the component fields are.
        sent << g_frames.first();
    }
    const QByteArray plain = fields(sent.at(0)).data;
    const QByteArray ombrek = fields(sent.at(1)).data;
    QList<int> differing;
    for (int i = 0; i < plain.size(); ++i)
        if (plain.at(i) != ombrek.at(i))
            differing << i;
    // The component records start at byte 8 and take 8 bytes each, and the byte looked at is the
    // last one of its record: 8 + 56 + 7 = 71 for component 7, 8 + 64 + 7 = 79 for component 8.
    const int code7 = 8 + 7 * 8 + 7;
    const int code8 = 8 + 8 * 8 + 7;
    QCOMPARE(differing, QList<int>({code7, code8}));
    QCOMPARE(int(quint8(plain.at(code7))), 3);
    // The second edition adds Black_Print times 64 to the row count in the same byte: 3 + 1 * 64 =
    // 67 here, 2 + 2 * 64 = 130 for component 8.
    QCOMPARE(int(quint8(ombrek.at(code7))), 3 + 64);
    QCOMPARE(int(quint8(ombrek.at(code8))), (2 + 128) & 0xFF);
}

void TstCommLabelFrames::fontLibraryRequests_data() {
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("dbl");
    QTest::addColumn<bool>("cn13x24");
    // One "start-end/double" text per library request.
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("nothing chosen") << false << false << true << QStringList();
    // The 13x24 switch is on in this row, yet no 12-12 request appears: that range goes with the
    // double font only.
    QTest::newRow("single only") << true << false << true << QStringList({"0-4/false", "11-11/false"});
    QTest::newRow("double only") << false << true << false << QStringList({"5-9/true"});
    QTest::newRow("double with 13x24") << false << true << true << QStringList({"5-9/true", "12-12/true"});
    // With both chosen, the ranges 0-4, 5-9 and 11-11 give way to one request from 0 to 11, which
    // also takes in 10. The 13x24 range stays a request of its own in the next row.
    QTest::newRow("both") << true << true << false << QStringList({"0-11/true"});
    QTest::newRow("both with 13x24") << true << true << true << QStringList({"0-11/true", "12-12/true"});
}

void TstCommLabelFrames::fontLibraryRequests() {
    QFETCH(bool, single);
    QFETCH(bool, dbl);
    QFETCH(bool, cn13x24);
    QFETCH(QStringList, requests);

    CommFixture fx;
    QVERIFY2(fx.setUp(withStubbedLibrary()), qPrintable(fx.lastError()));
    {
        // The inner block destroys the QSettings object, which writes the file, before
        // VerContrlConfig reads it.
        QSettings ini(fx.filePath("vctdata.dat"), QSettings::IniFormat);
        ini.setValue("Function/IsCreateCN13x24Fnt", cn13x24 ? 1 : 0);
    }
    VerContrlConfig switches(fx.filePath("vctdata.dat"));
    VerContrlConfig *previous = g_VerContrlConfig;
    g_VerContrlConfig = &switches;
    g_DownloadChoice.singleFont = single;
    g_DownloadChoice.doubleFont = dbl;

    YxCommucationProcess process;
    process.lib().yxscaleCreateFontLib = recordFontRequest;
    process.lib().yxscaleLoadHZCode = recordHzCode;
    g_fontRequests.clear();
    g_hzCodes.clear();
    // The job takes the choice as it stands when it is handed over.
    process.setParam(QString(), QStringLiteral("0"), CommTcpIp, CommCreateFontLib);
    QCOMPARE(process.createFontLibrary(), 0);
    g_VerContrlConfig = previous;

    // Nothing chosen: not even the code table is loaded.
    QCOMPARE(g_hzCodes, requests.isEmpty() ? QList<int>() : QList<int>({1}));
    QStringList got;
    for (const QByteArray &text : g_fontRequests) {
        QVERIFY(text.endsWith("}\n"));
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        // Builds the same "start-end/double" text as the data rows, so number, order and content
        // of the requests are compared in one go at the end.
        got << QStringLiteral("%1-%2/%3")
                   .arg(o.value("FntStart").toInt())
                   .arg(o.value("FntEnd").toInt())
                   .arg(o.value("isDownDoubleFont").toBool() ? "true" : "false");
        // Empty Scale Font settings: the defaults.
        QCOMPARE(o.value("SingleFontName").toString(), QStringLiteral("Aharoni"));
        QCOMPARE(o.value("DoubleFontName").toString(), QStringLiteral("Aharoni"));
        // toInt(-1) tells a missing key from a stored 0; a plain toInt() would give 0 for both.
        QCOMPARE(o.value("SingleWeight").toInt(-1), 0);
        QCOMPARE(o.value("DoubleWeight").toInt(-1), 0);
        QCOMPARE(o.value("SingleFntCharSet").toInt(), 1);
        QCOMPARE(o.value("DoubleFntCharSet").toInt(), 1);
        QCOMPARE(o.value("DoubleFntSize").toInt(), 12);
        // The ten members read above are the whole request, so a member added to it has to be
        // added to this test as well.
        QCOMPARE(o.size(), 10);
    }
    QCOMPARE(got, requests);
}

QTEST_GUILESS_MAIN(TstCommLabelFrames)
#include "tst_comm_labelframes.moc"
