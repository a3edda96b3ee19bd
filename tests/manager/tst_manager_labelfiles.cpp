/*
 * Loads label files, written in the binary and XML formats, into the two label slots of a JobData
 * and checks what arrives there. Helpers build a file's bytes in memory, a test writes them to the
 * program directory of the running test, calls a reader, and compares the slot's record, QR block
 * and bitmap and the messages the prompt recorded. init() makes a new JobData and prompt for each
 * test row, so rows share no label. Tests of refused files first fill the slots with preload() and
 * take a snapshot, because an empty slot could not show whether a failed load had altered it.
 */
#include "fixture_app.h"
#include "fixture_messageprompt.h"
#include "jobs/jobdata.h"
#include "manager/labelfiles.h"
#include "labeldoc/labelformat.h"
#include "app/programdir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Stores v low byte first, so 400 (0x0190) becomes 90 01. Nothing checks the range: b must already
// hold off + 2 bytes.
void putWord(QByteArray &b, int off, qint16 v) {
    qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(b.data()) + off);
}

// Byte i is i * 31 + seed cut to 8 bits: 1, 32, 63 and so on for seed 1. As 31 is odd, the pattern
// repeats only after 256 bytes, so a bitmap read from a slightly wrong offset does not compare
// equal.
QByteArray bitmapOf(int bytes, int seed = 1) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char(i * 31 + seed);
    return b;
}

// The two magic bytes overwrite the start of the fill, so the fill value identifies the block from
// the third byte on.
QByteArray qrOf(char fill) {
    QByteArray q(QrBlockSize, fill);
    q[0] = char(QrBlockMagic0);
    q[1] = char(QrBlockMagic1);
    return q;
}

// Left, Black_Print and PrintDirect get nonzero values so that a comparison notices when a reader
// drops them. Width and height are not checked here, which lets the refusal tests pass zero or
// negative sizes.
TLabel labelOf(int kind, int width, int height) {
    TLabel l;
    l.Kind = quint8(kind);
    l.Width = qint16(width);
    l.Height = qint16(height);
    l.Parts[PartName].OnLabel = 1;
    l.Parts[PartName].Left = 40;
    l.Parts[PartName].Black_Print = 1;
    l.PrintDirect = 16;
    return l;
}

// An older layout: magic [+ header word], record of recordSize bytes with
// kind, width and height, 8 bytes, bitmap.
QByteArray oldScr(quint16 magic, int recordSize, int kind, int width, int height, const QByteArray &bitmap) {
    QByteArray rec(recordSize, '\0');
    rec[0] = char(kind);
    // The 967-byte record has no spare byte after the kind, so its width and height sit at offsets
    // 1 and 3 instead of 2 and 4.
    const bool packed = recordSize == LabelRecord967Size;
    if (recordSize == LabelRecord696Size)
        rec[1] = 0x44; // the spare byte after the kind: never taken
    putWord(rec, packed ? 1 : 2, qint16(width));
    putWord(rec, packed ? 3 : 4, qint16(height));
    QByteArray f(2, '\0');
    putWord(f, 0, qint16(magic));
    // With ScrVerTypeA the record follows the magic directly, so the word after the magic is made
    // of the record's own first two bytes.
    if (magic != ScrVerTypeA) {
        QByteArray h(2, '\0');
        // The word counts 2 bytes, the record and the 8 bytes behind it: 514 for a 504-byte
        // record.
        putWord(h, 0, qint16(2 + recordSize + 8));
        f += h;
    }
    return f + rec + QByteArray(8, '\0') + bitmap;
}

QString b64(const QByteArray &b) {
    return QString::fromLatin1(b.toBase64());
}

// Sizes are in millimetres while the records count dots. The tests use 8 dots per millimetre, so a
// 50 x 30 label goes with a 400 x 240 record. The root name is a parameter so that a test can
// supply a root other than Labels.
QByteArray rml(int widthMm, int heightMm, const QString &componentsXml, const QString &root = "Labels") {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<%1>\n <Label LabelWidth=\"%2\" LabelHeight=\"%3\">\n"
                          "  <Components>%4</Components>\n </Label>\n</%1>\n")
        .arg(root)
        .arg(widthMm)
        .arg(heightMm)
        .arg(componentsXml)
        .toUtf8();
}

// Base64 has no characters that need escaping in an XML attribute, so the data goes in as it is.
QString component(int verType, const QByteArray &data) {
    return QStringLiteral("<Component VerType=\"%1\" data=\"%2\"/>").arg(verType).arg(b64(data));
}

// What a slot held at one moment. The bitmap is compared by address and size, not by its bytes, so
// equality means the slot still points at the same buffer. The pointer belongs to the JobData, so
// a snapshot must not outlive it.
struct SlotSnapshot {
    QByteArray record;
    QByteArray qr;
    const uchar *bitmap;
    int bitmapSize;
    bool operator==(const SlotSnapshot &o) const {
        return record == o.record && qr == o.qr && bitmap == o.bitmap && bitmapSize == o.bitmapSize;
    }
};

SlotSnapshot snapshot(const JobData &d, LabelSlot slot) {
    return {d.labelHeader(slot).toByteArray(), d.labelBlock(slot), d.labelBitmap(slot),
            d.labelBitmapSize(slot)};
}

} // namespace

class TstManagerLabelFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void binaryLayouts_data();
    void binaryLayouts();
    void binaryQrBlockPresence();
    void binaryEmptyFile();
    void suffixChoosesReader_data();
    void suffixChoosesReader();
    void hostileBinary_data();
    void hostileBinary();
    void openFailure();

    void xmlCurrentRecord();
    void xmlOlderRecordAndOtherVerType();
    void xmlNotLabelsRoot();
    void xmlShortAndLongPayloads();
    void hostileXml_data();
    void hostileXml();
    void xmlStrayBase64Skipped_data();
    void xmlStrayBase64Skipped();

    void convertersIgnoreNull();
    void namesConfinedToWorkDir();

private:
    // Puts a recognisable label into both slots.
    void preload();

    // Passed by reference to freshProgramDir() before each test; cleanup() leaves it in place.
    std::unique_ptr<ProgramDirFixture> m_tmp;
    // The readers are not given this object, yet the tests find their messages in it, so it has to
    // exist before a reader is called.
    std::unique_ptr<MessageRecordingPrompt> m_prompt;
    std::unique_ptr<JobData> m_data;
};

// Qt Test calls this before each test function and each data row. If the directory cannot be made,
// QVERIFY returns early and Qt Test skips the test, so no test runs with null members.
void TstManagerLabelFiles::init() {
    QVERIFY(freshProgramDir(m_tmp));
    m_prompt.reset(new MessageRecordingPrompt);
    m_data.reset(new JobData);
}

// Also runs after a failed init(), where resetting an empty pointer does nothing. The data goes
// first, while the prompt still exists.
void TstManagerLabelFiles::cleanup() {
    m_data.reset();
    m_prompt.reset();
}

// The bitmap has 129 bytes: 64 * 16 / 8 = 128 and one more, the same extra byte that the readers'
// slots report.
void TstManagerLabelFiles::preload() {
    for (LabelSlot slot : {LabelD0, LabelD1})
        m_data->setLabel(slot, labelOf(7, 64, 16), qrOf('\x5A'), bitmapOf(129, 9));
}

// One row for each magic and record size. Kind 3 is expected back as 6, while 6, 8, 9, 30 and 31
// stay as they are where they occur. blackPrintKept is false for the older layouts, since oldScr()
// leaves their parts zero.
void TstManagerLabelFiles::binaryLayouts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("blackPrintKept");
    const QByteArray bm = bitmapOf(400 * 240 / 8);
    QTest::newRow("4C45") << encodeScrLabel(labelOf(3, 400, 240), bm, QByteArray()) << 6 << 400 << 240
                          << true;
    QTest::newRow("4C44") << oldScr(ScrVerTypeD, 696, 9, 400, 240, bm) << 9 << 400 << 240 << false;
    QTest::newRow("4C42 504") << oldScr(ScrVerTypeB, 504, 3, 400, 240, bm) << 6 << 400 << 240 << false;
    QTest::newRow("4C42 967") << oldScr(ScrVerTypeB, 967, 8, 400, 240, bm) << 8 << 400 << 240 << false;
    QTest::newRow("4C41 word 30") << oldScr(ScrVerTypeA, 504, 30, 400, 240, bm) << 30 << 400 << 240 << false;
    // In the packed record the low byte of the width falls into the high byte of the word after
    // the magic. Width 512 (0x0200) has a zero there, so the word reads 31; width 400 would turn
    // it into 0x901F. The bitmap is 512 * 16 / 8 = 1024 bytes.
    QTest::newRow("4C41 word 31") << oldScr(ScrVerTypeA, 967, 31, 512, 16, bitmapOf(1024)) << 31 << 512 << 16
                                  << false;
}

void TstManagerLabelFiles::binaryLayouts() {
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, blackPrintKept);
    const QString path = m_tmp->write("label.scr", file);
    QVERIFY(readLabelBinary(*m_data, path, LabelD1));
    QVERIFY(m_prompt->messages.isEmpty());
    const TLabel l = m_data->labelHeaderD1();
    QCOMPARE(int(l.Kind), kind);
    QCOMPARE(int(l.Width), width);
    QCOMPARE(int(l.Height), height);
    // The 4C44 row carries 0x44 in the spare byte, which must not end up in this field.
    QCOMPARE(int(l.Reserved1), 0);
    if (blackPrintKept) {
        QCOMPARE(int(l.Parts[PartName].Left), 40);
        QCOMPARE(int(l.Parts[PartName].Black_Print), 1);
    }
    const int bytes = width * height / 8;
    QVERIFY(m_data->labelBitmapD1());
    // The slot holds one byte more than the dots need, 12001 for 400 x 240.
    QCOMPARE(m_data->labelBitmapSize(LabelD1), bytes + 1);
    // These files end with the bitmap, so their last bytes are what the slot must hold, whatever
    // the length of the header before them.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_data->labelBitmapD1()), bytes), file.right(bytes));
    QVERIFY(!m_data->labelBitmapD0()); // the other slot is untouched
}

void TstManagerLabelFiles::binaryQrBlockPresence() {
    // 480 x 320 dots: 19200 bytes of bitmap, then optionally the QR block.
    const QByteArray bm = bitmapOf(19200);
    const QString with = m_tmp->write("with.scr", encodeScrLabel(labelOf(6, 480, 320), bm, qrOf('\x11')));
    QVERIFY(readLabelBinary(*m_data, with, LabelD0));
    QCOMPARE(m_data->labelBitmapSize(LabelD0), 19201);
    QCOMPARE(m_data->labelBlockD0(), qrOf('\x11'));

    // Loaded into the same slot on purpose: the block of the previous file must give way to zeros
    // and not linger.
    const QString without =
        m_tmp->write("without.scr", encodeScrLabel(labelOf(6, 480, 320), bm, QByteArray()));
    QVERIFY(readLabelBinary(*m_data, without, LabelD0));
    QCOMPARE(m_data->labelBlockD0(), QByteArray(QrBlockSize, '\0'));
}

// A file of 705 bytes without any magic counts as an empty label. The load succeeds, clears what
// preload() put in the slot and shows no message, so its length and not its content gets it
// accepted.
void TstManagerLabelFiles::binaryEmptyFile() {
    preload();
    const QString path = m_tmp->write("empty.scr", QByteArray(705, '\x01'));
    QVERIFY(loadLabelD0(*m_data, path));
    QVERIFY(m_data->labelHeaderD0().isEmpty());
    QCOMPARE(m_data->labelBlockD0(), QByteArray(QrBlockSize, '\0'));
    QVERIFY(!m_data->labelBitmapD0());
    QVERIFY(m_prompt->messages.isEmpty());
}

// The rows mix upper and lower case in the suffix, so the choice of reader must ignore case.
void TstManagerLabelFiles::suffixChoosesReader_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("xmlContent");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("messages");
    QTest::newRow("SCR binary") << "a.SCR" << false << true << 0;
    QTest::newRow("Rml xml") << "a.Rml" << true << true << 0;
    QTest::newRow("other suffix, binary content") << "a.lbl" << false << true << 0;
    // The binary reader takes any other suffix and rejects what has no magic.
    QTest::newRow("other suffix, xml content") << "a.xml" << true << false << 1;
    QTest::newRow("scr with xml content") << "a.scr" << true << false << 1;
}

void TstManagerLabelFiles::suffixChoosesReader() {
    QFETCH(QString, name);
    QFETCH(bool, xmlContent);
    QFETCH(bool, loads);
    QFETCH(int, messages);
    // Kind 8 comes through both readers unchanged, so the loaded record can be compared with this
    // one directly. A kind of 3 would come back as 6.
    const TLabel l = labelOf(8, 400, 240);
    const QByteArray bm = bitmapOf(12000);
    QByteArray content;
    if (xmlContent) {
        content = rml(50, 30,
                      component(RmlVerTypeCurrent, l.toByteArray()) + "<BaseMap data=\"" + b64(bm) + "\"/>");
        // A short file would be taken as an empty label and load, see binaryEmptyFile(). Blanks
        // after the root element are legal XML, so the XML row still loads.
        content += QByteArray(800, ' '); // longer than an empty binary file
    } else {
        content = encodeScrLabel(l, bm, QByteArray());
    }
    const QString path = m_tmp->write(name, content);
    QCOMPARE(loadLabelD0(*m_data, path), loads);
    QCOMPARE(m_prompt->messages.size(), messages);
    if (loads)
        QCOMPARE(m_data->labelHeaderD0(), l);
    else
        QCOMPARE(m_prompt->messages.value(0),
                 QStringLiteral("Warning|The file could not be resolved|%1").arg(int(QMessageBox::Yes)));
}

// Each row spoils one thing in an otherwise usable file, so a refusal can be traced to it.
void TstManagerLabelFiles::hostileBinary_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray bm = bitmapOf(12000);
    QByteArray wrongMagic = encodeScrLabel(labelOf(6, 400, 240), bm, QByteArray());
    wrongMagic[0] = 'F';
    QTest::newRow("wrong magic") << wrongMagic;
    // The 2000 extra bytes keep the file above the length that counts as an empty label, which
    // would load.
    QTest::newRow("zero width") << encodeScrLabel(labelOf(6, 0, 240), bm, QByteArray()) + QByteArray(2000, 0);
    QTest::newRow("zero height") << oldScr(ScrVerTypeD, 696, 6, 400, 0, bm);
    QTest::newRow("negative width") << oldScr(ScrVerTypeB, 504, 6, -400, 240, bm);
    QTest::newRow("negative height") << encodeScrLabel(labelOf(6, 400, -8), bm, QByteArray()) +
                                            QByteArray(2000, 0);
    // 32767 * 32767 dots would need about 134 million bytes of bitmap, and the file has 12000.
    QTest::newRow("huge") << oldScr(ScrVerTypeA, 504, 6, 32767, 32767, bm);
    // 5000 bytes cannot hold the 12000 bytes of bitmap that 400 x 240 dots need.
    QTest::newRow("bitmap cut short") << encodeScrLabel(labelOf(6, 400, 240), bm, QByteArray()).left(5000);
    // 900 bytes is still more than the 705 that pass as an empty label, so this must be refused
    // and not cleared.
    QTest::newRow("record cut short") << encodeScrLabel(labelOf(6, 400, 240), bm, QByteArray()).left(900);
}

// A refused file gives exactly one warning and leaves the earlier label in the slot, so the reader
// must have checked magic, sizes and length before it stores anything.
void TstManagerLabelFiles::hostileBinary() {
    QFETCH(QByteArray, file);
    preload();
    const SlotSnapshot before = snapshot(*m_data, LabelD0);
    const QString path = m_tmp->write("bad.scr", file);
    QVERIFY(!readLabelBinary(*m_data, path, LabelD0));
    QVERIFY(snapshot(*m_data, LabelD0) == before);
    QCOMPARE(m_prompt->messages, QStringList() << QStringLiteral("Warning|The file could not be resolved|%1")
                                                      .arg(int(QMessageBox::Yes)));
}

void TstManagerLabelFiles::openFailure() {
    preload();
    const SlotSnapshot before = snapshot(*m_data, LabelD0);
    // A directory exists but cannot be read as a file.
    const QString dir = m_tmp->file("folder.scr");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(!readLabelBinary(*m_data, dir, LabelD0));
    QVERIFY(snapshot(*m_data, LabelD0) == before);
    QCOMPARE(m_prompt->messages.size(), 1);
    // Only the start is compared; the text after the path is left open.
    QVERIFY(m_prompt->messages.at(0).startsWith("Warning|Load file failed:" + dir));

    // A missing file: nothing changes, nothing is shown.
    QVERIFY(!readLabelBinary(*m_data, m_tmp->file("none.scr"), LabelD0));
    QVERIFY(!readLabelXml(*m_data, m_tmp->file("none.rml"), LabelD0));
    QVERIFY(!readLabelBinary(*m_data, QString(), LabelD0));
    // Still the one message from the directory: the three calls above added none.
    QCOMPARE(m_prompt->messages.size(), 1);
    QVERIFY(snapshot(*m_data, LabelD0) == before);
}

void TstManagerLabelFiles::xmlCurrentRecord() {
    const TLabel l = labelOf(3, 400, 240); // 50 x 30 mm
    // 50 * 30 mm at 8 dots per millimetre each way and 8 dots per byte gives 50 * 30 * 8 = 12000
    // bytes, the same as 400 * 240 / 8.
    const QByteArray bm = bitmapOf(50 * 30 * 8);
    const QByteArray qr = qrOf('\x21');
    const QString path =
        m_tmp->write("a.rml", rml(50, 30,
                                  component(RmlVerTypeCurrent, l.toByteArray()) + "<QRData data=\"" +
                                      b64(qr) + "\"/>" + "<BaseMap data=\"" + b64(bm) + "\"/>"));
    QVERIFY(readLabelXml(*m_data, path, LabelD0));
    TLabel expected = l;
    // The XML reader turns kind 3 into 6 as the binary one does; the rest of the record must
    // arrive unchanged.
    expected.Kind = 6;
    QCOMPARE(m_data->labelHeaderD0(), expected);
    QCOMPARE(m_data->labelBlockD0(), qr);
    QCOMPARE(m_data->labelBitmapSize(LabelD0), bm.size() + 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_data->labelBitmapD0()), bm.size()), bm);
}

void TstManagerLabelFiles::xmlOlderRecordAndOtherVerType() {
    QByteArray rec696(696, '\0');
    rec696[0] = 2;
    rec696[1] = 0x44; // spare byte: not taken
    putWord(rec696, 2, 400);
    putWord(rec696, 4, 240);
    // Parts start at offset 6 and take 16 bytes each, so part 42 starts at 6 + 672 = 678.
    rec696[6 + 42 * 16] = 1;              // part 42 on the label
    // Offset 692, the last word of the part. The value 9 is there to show that the reader leaves
    // Black_Print at 0.
    putWord(rec696, 6 + 42 * 16 + 14, 9); // its Black_Print: not taken
    // The byte right behind part 42, which ends at 693; it must come back as PrintDirect.
    rec696[694] = 17;
    const QString older = m_tmp->write("old.rml", rml(50, 30, component(RmlVerType696, rec696)));
    QVERIFY(readLabelXml(*m_data, older, LabelD1));
    const TLabel l = m_data->labelHeaderD1();
    QCOMPARE(int(l.Kind), 6);
    QCOMPARE(int(l.Reserved1), 0);
    QCOMPARE(int(l.Width), 400);
    QCOMPARE(int(l.Parts[42].OnLabel), 1);
    QCOMPARE(int(l.Parts[42].Black_Print), 0);
    QCOMPARE(int(l.PrintDirect), 17);

    // A record with an unknown VerType is passed over without failing the load. The slot still
    // held the label read above, so the empty header also shows that the old record was cleared.
    const QString other =
        m_tmp->write("other.rml", rml(50, 30, component(12345, labelOf(9, 400, 240).toByteArray())));
    QVERIFY(readLabelXml(*m_data, other, LabelD1));
    QVERIFY(m_data->labelHeaderD1().isEmpty());
    QVERIFY(m_data->labelBitmapD1()); // the label element still gives a (blank) bitmap
}

// Well-formed XML with another root loads as an empty label: the call returns true and the
// preloaded record, QR block and bitmap are gone. Unlike an unknown VerType, not even a blank
// bitmap is made, as the Label element is not used.
void TstManagerLabelFiles::xmlNotLabelsRoot() {
    preload();
    const QString path = m_tmp->write(
        "root.rml", rml(50, 30, component(RmlVerTypeCurrent, labelOf(9, 400, 240).toByteArray()), "Other"));
    QVERIFY(readLabelXml(*m_data, path, LabelD0));
    QVERIFY(m_data->labelHeaderD0().isEmpty());
    QVERIFY(!m_data->labelBitmapD0());
    QCOMPARE(m_data->labelBlockD0(), QByteArray(QrBlockSize, '\0'));
}

void TstManagerLabelFiles::xmlShortAndLongPayloads() {
    const TLabel l = labelOf(9, 80, 16); // 10 x 2 mm: 160 bytes of bitmap
    const QByteArray shortMap = bitmapOf(100);
    // Longer than a QR block; the reader must keep the first QrBlockSize bytes and drop the rest.
    const QByteArray longQr = QByteArray(1500, '\x42');
    const QString path = m_tmp->write("sizes.rml", rml(10, 2,
                                                       component(RmlVerTypeCurrent, l.toByteArray()) +
                                                           "<QRData data=\"" + b64(longQr) + "\"/>" +
                                                           "<BaseMap data=\"" + b64(shortMap) + "\"/>"));
    QVERIFY(readLabelXml(*m_data, path, LabelD0));
    QCOMPARE(m_data->labelBlockD0(), QByteArray(QrBlockSize, '\x42'));
    const QByteArray got(reinterpret_cast<const char *>(m_data->labelBitmapD0()),
                         m_data->labelBitmapSize(LabelD0));
    QCOMPARE(got.size(), 161);
    QCOMPARE(got.left(100), shortMap);
    // The 60 bitmap bytes missing from the payload and the one extra byte at the end must be zero,
    // not leftover memory.
    QCOMPARE(got.mid(100), QByteArray(61, '\0'));
}

void TstManagerLabelFiles::hostileXml_data() {
    QTest::addColumn<QByteArray>("file");
    const QString rec = component(RmlVerTypeCurrent, labelOf(6, 400, 240).toByteArray());
    // The record in this row and the next two is fine; the size in the Label element is what must
    // be refused.
    QTest::newRow("negative width") << rml(-50, 30, rec);
    QTest::newRow("zero height") << rml(50, 0, rec);
    // 200000 * 200000 * 8 is 320,000,000,000 bytes, far beyond a 32-bit integer, so a size worked
    // out in 32 bits would wrap.
    QTest::newRow("huge size") << rml(200000, 200000, rec);
    QTest::newRow("missing size") << QByteArray("<Labels><Label><Components/></Label></Labels>");
    // The record claims a larger label than the bitmap holds.
    QTest::newRow("record larger than bitmap") << rml(10, 10, rec);
    // Here the Label element is fine and the record is at fault, so both sizes need checking.
    QTest::newRow("record with negative size")
        << rml(50, 30, component(RmlVerTypeCurrent, labelOf(6, -8, 240).toByteArray()));
    QTest::newRow("not well-formed") << QByteArray("<Labels><Label LabelWidth=\"50\"");
}

// A refused XML file leaves the slot as it was, like a refused binary one, but shows no message:
// the caller learns of it from the return value alone.
void TstManagerLabelFiles::hostileXml() {
    QFETCH(QByteArray, file);
    preload();
    const SlotSnapshot before = snapshot(*m_data, LabelD1);
    const QString path = m_tmp->write("bad.rml", file);
    QVERIFY(!readLabelXml(*m_data, path, LabelD1));
    QVERIFY(snapshot(*m_data, LabelD1) == before);
    QVERIFY(m_prompt->messages.isEmpty());
}

// Characters outside the Base64 alphabet in any payload are skipped, "="
// included: a stray character costs nothing, and nothing is refused for it.
void TstManagerLabelFiles::xmlStrayBase64Skipped_data() {
    QTest::addColumn<int>("payload"); // 0 record, 1 QR block, 2 bitmap
    QTest::addColumn<QString>("damage");
    for (int payload = 0; payload < 3; ++payload) {
        const char *names[] = {"record", "QR block", "bitmap"};
        QTest::addRow("%s: stray character", names[payload]) << payload << "!";
        // XML turns a line break inside an attribute value into a blank, so a conforming parser
        // hands on three blanks here.
        QTest::addRow("%s: line break and blanks", names[payload]) << payload << "\n  ";
        QTest::addRow("%s: non-Latin character", names[payload]) << payload << QString::fromUtf8("\u00e9");
    }
}

void TstManagerLabelFiles::xmlStrayBase64Skipped() {
    QFETCH(int, payload);
    QFETCH(QString, damage);
    const TLabel l = labelOf(9, 80, 16); // 10 x 2 mm: 160 bytes of bitmap
    const QByteArray map = bitmapOf(160, 3);
    const QByteArray qr = qrOf('\x33');
    // Damages just the payload under test. The insertion comes after 8 characters, two whole
    // Base64 groups or 6 bytes, so a decoder that counted the stray characters would get the
    // following bytes wrong.
    auto text = [&](int which, const QByteArray &bytes) {
        const QString t = b64(bytes);
        return which == payload ? t.left(8) + damage + t.mid(8) : t;
    };
    const QString path = m_tmp->write("stray.rml", rml(10, 2,
                                                       "<Component VerType=\"19525\" data=\"" +
                                                           text(0, l.toByteArray()) + "\"/>" +
                                                           "<QRData data=\"" + text(1, qr) + "\"/>" +
                                                           "<BaseMap data=\"" + text(2, map) + "\"/>"));
    QVERIFY(readLabelXml(*m_data, path, LabelD0));
    QCOMPARE(m_data->labelHeaderD0().toByteArray(), l.toByteArray());
    QCOMPARE(m_data->labelBlockD0(), qr);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_data->labelBitmapD0()), 160), map);
}

// The comparison at the end covers the calls that write to l. The others pass by returning at all,
// with either the source or the target null.
void TstManagerLabelFiles::convertersIgnoreNull() {
    TLabel l = labelOf(7, 8, 8);
    const TLabel before = l;
    // As large as the biggest of the older records, so it is long enough for any of them.
    uchar buf[LabelRecord967Size] = {};
    convertLabelHeader504(nullptr, &l);
    copyLabelFormat(nullptr, &l);
    convertLabelFormat(nullptr, buf);
    convertLabelHeader504(buf, nullptr);
    copyLabelFormat(buf, nullptr);
    convertLabelFormat(buf, nullptr);
    QCOMPARE(l, before);
}

// The file outside is a valid label, and its copy in the work directory loads at the end, so the
// refusals can only come from where the name leads.
void TstManagerLabelFiles::namesConfinedToWorkDir() {
    QTemporaryDir outside;
    QFile f(outside.filePath("x.scr"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(encodeScrLabel(labelOf(9, 400, 240), bitmapOf(12000), QByteArray()));
    f.close();
    const QString work = m_tmp->file("work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QFile::copy(f.fileName(), work + "/inside.scr"));

    preload();
    const QString escape = QDir(work).relativeFilePath(f.fileName());
    // Guards the test itself: without a leading ".." the name would not leave the work directory.
    QVERIFY(escape.startsWith(".."));
    QVERIFY(!loadLabelInDir(*m_data, LabelD0, work, escape));
    QVERIFY(!loadLabelInDir(*m_data, LabelD1, work, f.fileName())); // absolute
    for (LabelSlot slot : {LabelD0, LabelD1}) {
        // A refused name empties the slot, whereas a file with bad content leaves the earlier
        // label in place.
        QVERIFY(m_data->labelHeader(slot).isEmpty());
        QCOMPARE(m_data->labelBlock(slot), QByteArray(QrBlockSize, '\0'));
    }
    QVERIFY(loadLabelInDir(*m_data, LabelD0, work, "inside.scr"));
    QCOMPARE(int(m_data->labelHeaderD0().Kind), 9);
}

// Runs with a QCoreApplication, so no real message box could open; the tests depend on the
// recording prompt for that.
QTEST_GUILESS_MAIN(TstManagerLabelFiles)
#include "tst_manager_labelfiles.moc"
