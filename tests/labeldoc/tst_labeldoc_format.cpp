/*
 * Builds label files byte by byte in memory and checks what the reader, the writer and the base64
 * decoder make of them. A record from makeRecord goes into makeScr, which puts the version word in
 * front and the bitmap and QR block behind; readFrom then passes the bytes to readScrLabel through
 * a QBuffer. Because the test files are put together by hand and not by encodeScrLabel, a mistake
 * shared by reader and writer still shows up. Data functions supply the rows for layouts, refused
 * and base64. The program directory is pointed at a fresh temporary one before any row runs.
 */
#include "labeldoc/labelformat.h"
#include "app/programdir.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Writes two bytes at a raw offset with no bounds check, so the array must already hold at least
// off + 2 bytes.
void putWord(QByteArray &b, int off, quint16 v) {
    qToLittleEndian<quint16>(v, reinterpret_cast<uchar *>(b.data()) + off);
}

QByteArray word(quint16 v) {
    QByteArray b(2, '\0');
    putWord(b, 0, v);
    return b;
}

// A record of the given layout with kind, size, part 1 on the label at
// (11, 22) with Black_Print 5, and print direction 16.
QByteArray makeRecord(int size, int kind, int width, int height) {
    QByteArray r(size, '\0');
    r[0] = char(kind);
    // The 967-byte record has a one-byte kind, which moves width, height and the parts one byte
    // forward compared with the other layouts. In those the kind takes a word, and its high byte
    // stays zero from the fill.
    const bool packed = size == 967;
    // The cast keeps the two's complement bits: -400 is stored as 65136, which is how the negative
    // rows in refused_data get their sign into the file.
    putWord(r, packed ? 1 : 2, quint16(width));
    putWord(r, packed ? 3 : 4, quint16(height));
    const int partsAt = packed ? 5 : 6;
    TPart p;
    p.OnLabel = 1;
    p.Left = 11;
    p.Top = 22;
    p.Black_Print = 5;
    // Parts are 16 bytes apart, so adding 16 skips part 0 and lands on part 1.
    p.toBytes(reinterpret_cast<uchar *>(r.data()) + partsAt + 16);
    // In each of the four layouts this is the record size minus 2. A new layout needs its own
    // case, since any unknown size falls through to 965.
    const int dirAt = size == 968 ? 966 : size == 696 ? 694 : size == 504 ? 502 : 965;
    r[dirAt] = 16;
    return r;
}

// Neighbouring bytes differ (1, 14, 27, ...) and the pattern repeats only after 256 bytes, so a
// bitmap read from a slightly wrong offset does not compare equal.
QByteArray bitmapOf(qint64 bytes) {
    QByteArray b(int(bytes), '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(i * 13 + 1);
    return b;
}

// The two magic bytes mark the start and 0x7E sits at offset 1023, so a block that is cut short or
// shifted fails the comparison.
QByteArray qrOf() {
    QByteArray q(QrBlockSize, '\0');
    q[0] = char(QrBlockMagic0);
    q[1] = char(QrBlockMagic1);
    q[1023] = 0x7E;
    return q;
}

// VerType [+ header word] + record + 8 bytes + bitmap [+ QR block].
QByteArray makeScr(quint16 ver, const QByteArray &record, const QByteArray &bitmap, const QByteArray &qr) {
    QByteArray f = word(ver);
    // Type A files have no header word; their record follows the version directly. For the others
    // the word counts itself, the record and the 8 bytes after it: 2 + 968 + 8 = 978 for the
    // current layout.
    if (ver != ScrVerTypeA)
        f += word(quint16(2 + record.size() + 8));
    f += record;
    f += QByteArray(8, '\0');
    f += bitmap;
    f += qr;
    return f;
}

ScrStatus readFrom(const QByteArray &bytes, ScrLabelData &out, const ScrReadOptions &opt = ScrReadOptions()) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return readScrLabel(buf, opt, out);
}

} // namespace

// Qt Test finds the tests through the private slots and pairs a test with its rows by name, so
// layouts and layouts_data have to be renamed together.
class TstLabeldocFormat : public QObject {
    Q_OBJECT
private slots:
    void init();
    void layouts_data();
    void layouts();
    void writerRoundTrip();
    void emptyFile();
    void refused_data();
    void refused();
    void shortBitmapWhenAllowed();
    void base64_data();
    void base64();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
};

// Qt Test calls this before each test function and again for each data row. The reset deletes the
// previous directory, so setProgramDir must follow it or the program directory would name a
// removed path.
void TstLabeldocFormat::init() {
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(m_tmp->isValid());
    setProgramDir(m_tmp->path());
}

void TstLabeldocFormat::layouts_data() {
    QTest::addColumn<int>("ver");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("withQr");
    QTest::addColumn<int>("expectedKind");
    // 480 x 320 dots: 19200 bytes of bitmap.
    QTest::newRow("E with QR") << int(ScrVerTypeE) << 968 << 3 << 480 << 320 << true << 6;
    QTest::newRow("E without QR") << int(ScrVerTypeE) << 968 << 9 << 480 << 320 << false << 9;
    QTest::newRow("D 696") << int(ScrVerTypeD) << 696 << 3 << 400 << 240 << true << 6;
    QTest::newRow("B 504") << int(ScrVerTypeB) << 504 << 7 << 400 << 240 << true << 7;
    // Same version as the row above but another layout: makeScr writes header word 977 here and
    // 514 there.
    QTest::newRow("B 967") << int(ScrVerTypeB) << 967 << 3 << 480 << 240 << true << 6;
    // The record's first word chooses: 30 -> 504 bytes, 31 -> 967 bytes.
    QTest::newRow("A word 30") << int(ScrVerTypeA) << 504 << 30 << 400 << 240 << false << 30;
    // The kind is one byte here, so the first word also takes in the low byte of the width. 512 is
    // 0x0200 with low byte 0, which leaves the word at exactly 31.
    QTest::newRow("A word 31") << int(ScrVerTypeA) << 967 << 31 << 512 << 16 << false << 31;
    // Here the first word is neither 30 nor 31: kind 2 and the low byte of 480 (0xE0) give 0xE002,
    // and the packed layout is still expected.
    QTest::newRow("A 967 with QR") << int(ScrVerTypeA) << 967 << 2 << 480 << 240 << true << 6;
    // The largest label, 80 x 140 mm.
    QTest::newRow("E at the largest label") << int(ScrVerTypeE) << 968 << 7 << 640 << 1120 << true << 7;
}

void TstLabeldocFormat::layouts() {
    QFETCH(int, ver);
    QFETCH(int, recordSize);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, withQr);
    QFETCH(int, expectedKind);

    const qint64 bytes = qint64(width) * height / 8;
    const QByteArray bitmap = bitmapOf(bytes);
    const QByteArray file = makeScr(quint16(ver), makeRecord(recordSize, kind, width, height), bitmap,
                                    withQr ? qrOf() : QByteArray());

    ScrLabelData out;
    QCOMPARE(readFrom(file, out), ScrStatus::Ok);
    QVERIFY(!out.emptyLabel);
    // In the rows, kinds 2 and 3 come back as 6 when a QR block is present, while 7 stays 7; the
    // rows without a QR block keep their kind.
    QCOMPARE(int(out.label.Kind), expectedKind);
    QCOMPARE(int(out.label.Width), width);
    QCOMPARE(int(out.label.Height), height);
    QCOMPARE(int(out.label.Parts[1].OnLabel), 1);
    QCOMPARE(int(out.label.Parts[1].Left), 11);
    QCOMPARE(int(out.label.Parts[1].Top), 22);
    // Only the current layout keeps Black_Print.
    QCOMPARE(int(out.label.Parts[1].Black_Print), recordSize == 968 ? 5 : 0);
    QCOMPARE(int(out.label.PrintDirect), 16);
    QCOMPARE(out.bitmapBytes, bytes);
    QVERIFY(out.bitmapComplete);
    // The buffer is one byte longer than the bitmap, hence the left() in the next check.
    QCOMPARE(out.bitmap.size(), int(bytes) + 1);
    QCOMPARE(out.bitmap.left(int(bytes)), bitmap);
    // Without a QR block in the file the field still has its full size, filled with zeros.
    QCOMPARE(out.qrBlock, withQr ? qrOf() : QByteArray(QrBlockSize, '\0'));
}

void TstLabeldocFormat::writerRoundTrip() {
    TLabel l;
    l.Kind = 8;
    l.Width = 448;
    l.Height = 320;
    l.Parts[PartBarCode].OnLabel = 1;
    l.Parts[PartBarCode].Black_Print = 1;
    const QByteArray bitmap = bitmapOf(448 * 320 / 8);
    const QByteArray file = encodeScrLabel(l, bitmap, qrOf());
    // 980 is version word 2 + header word 2 + record 968 + 8 bytes; with the 17920 bitmap bytes
    // and the QR block the file has 19924 bytes.
    QCOMPARE(file.size(), 980 + bitmap.size() + 1024);
    QCOMPARE(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(file.constData()) + 2),
             quint16(ScrHeaderWord));
    ScrLabelData out;
    QCOMPARE(readFrom(file, out), ScrStatus::Ok);
    QCOMPARE(out.label, l);
    QCOMPARE(out.bitmap.left(bitmap.size()), bitmap);
    QCOMPARE(out.qrBlock, qrOf());
}

void TstLabeldocFormat::emptyFile() {
    ScrReadOptions opt;
    opt.emptyFileLimit = 705;
    ScrLabelData out;
    // Anything at all, as long as it is not longer than the limit.
    QCOMPARE(readFrom(QByteArray(705, 'x'), out, opt), ScrStatus::Ok);
    QVERIFY(out.emptyLabel);
    QVERIFY(out.label.isEmpty());
    QCOMPARE(out.qrBlock, QByteArray(QrBlockSize, '\0'));
    QVERIFY(out.bitmap.isEmpty());

    // One byte more and the file is read (and here refused: no magic).
    QCOMPARE(readFrom(QByteArray(706, 'x'), out, opt), ScrStatus::Unresolved);
}

void TstLabeldocFormat::refused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    const QByteArray goodBitmap = bitmapOf(400 * 240 / 8);
    QByteArray wrongMagic = makeScr(ScrVerTypeE, makeRecord(968, 6, 400, 240), goodBitmap, QByteArray());
    // Words are little-endian, so this replaces the low byte of the version word and leaves the
    // rest of the file valid.
    wrongMagic[0] = 'F';
    QTest::newRow("wrong magic FL") << wrongMagic << int(ScrStatus::Unresolved);
    QTest::newRow("zero width") << makeScr(ScrVerTypeE, makeRecord(968, 6, 0, 240), goodBitmap, QByteArray())
                                << int(ScrStatus::BadSize);
    QTest::newRow("zero height") << makeScr(ScrVerTypeD, makeRecord(696, 6, 400, 0), goodBitmap, QByteArray())
                                 << int(ScrStatus::BadSize);
    QTest::newRow("negative width") << makeScr(ScrVerTypeE, makeRecord(968, 6, -400, 240), goodBitmap,
                                               QByteArray())
                                    << int(ScrStatus::BadSize);
    // The product of two negative sides is positive and even matches the 12000 bitmap bytes, so a
    // check on the area alone would let this through.
    QTest::newRow("negative both") << makeScr(ScrVerTypeE, makeRecord(968, 6, -400, -240), goodBitmap,
                                              QByteArray())
                                   << int(ScrStatus::BadSize);
    // Past the largest label (80 x 140 mm): refused at the record.
    QTest::newRow("huge") << makeScr(ScrVerTypeB, makeRecord(504, 6, 32000, 32000), goodBitmap, QByteArray())
                          << int(ScrStatus::TooLarge);
    // 641 * 240 / 8 = 19230 bytes are all present, so only the size limit can refuse the file. The
    // limit is 640 x 1120 dots, 8 dots per mm.
    QTest::newRow("a dot wider than the largest label")
        << makeScr(ScrVerTypeE, makeRecord(968, 6, 641, 240), bitmapOf(641 * 240 / 8), QByteArray())
        << int(ScrStatus::TooLarge);
    QTest::newRow("a dot taller than the largest label")
        << makeScr(ScrVerTypeE, makeRecord(968, 6, 400, 1121), bitmapOf(400 * 1121 / 8), QByteArray())
        << int(ScrStatus::TooLarge);
    QTest::newRow("bitmap beyond the file")
        << makeScr(ScrVerTypeE, makeRecord(968, 6, 400, 240), goodBitmap.left(100), QByteArray())
        << int(ScrStatus::BadSize);
    // 800 bytes leave 796 of the record's 968 after the two leading words, so width and height are
    // there but the record's end is not.
    QTest::newRow("record cut short")
        << makeScr(ScrVerTypeE, makeRecord(968, 6, 400, 240), QByteArray(), QByteArray()).left(800)
        << int(ScrStatus::BadSize);
}

void TstLabeldocFormat::refused() {
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    ScrLabelData out;
    // A marker value: a refused file must leave the caller's data as it was.
    out.bitmapBytes = 4242;
    QCOMPARE(int(readFrom(file, out)), status);
    QCOMPARE(out.bitmapBytes, qint64(4242)); // untouched
}

void TstLabeldocFormat::shortBitmapWhenAllowed() {
    const QByteArray bitmap = bitmapOf(400 * 240 / 8);
    const QByteArray file =
        makeScr(ScrVerTypeE, makeRecord(968, 6, 400, 240), bitmap.left(5000), QByteArray());
    ScrReadOptions opt;
    // The file has 980 + 5000 bytes, well above this limit, so it is decoded and not taken as an
    // empty label.
    opt.emptyFileLimit = 513;
    opt.allowShortBitmap = true;
    ScrLabelData out;
    QCOMPARE(readFrom(file, out, opt), ScrStatus::Ok);
    QVERIFY(!out.bitmapComplete);
    QCOMPARE(out.bitmap.size(), bitmap.size() + 1);
    QCOMPARE(out.bitmap.left(5000), bitmap.left(5000));
    // The missing part is zero-filled up to the full size: 12001 - 5000 = 7001 bytes.
    QCOMPARE(out.bitmap.mid(5000), QByteArray(bitmap.size() + 1 - 5000, '\0'));
    QCOMPARE(out.qrBlock, QByteArray(QrBlockSize, '\0'));
}

void TstLabeldocFormat::base64_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << "SGVsbG8=" << 100 << true << QByteArray("Hello");
    QTest::newRow("no padding") << "SGVsbG8" << 100 << true << QByteArray("Hello");
    QTest::newRow("blanks and line breaks skipped") << " SGV\nsb G8=\r\n"
                                                    << 100 << true << QByteArray("Hello");
    QTest::newRow("cut to target") << "SGVsbG8gd29ybGQ=" << 4 << true << QByteArray("Hell");
    QTest::newRow("empty") << "" << 10 << true << QByteArray();
    // Every character outside the alphabet is skipped, "=" too: leftover
    // bits of a lone character give no byte, and text after padding goes on
    // from the bits before it.
    QTest::newRow("lone trailing character") << "SGVsb" << 100 << true << QByteArray("Hel");
    QTest::newRow("text after padding") << "SGVsbG8=QUJD" << 100 << true
                                        << QByteArray::fromHex("48656c6c6f105090");
    // QQ gives 0x41 and leaves four zero bits; the 24 bits of QUJD follow them, giving 04 14 24
    // and not 41 42 43.
    QTest::newRow("padding in the middle") << "QQ==QUJD" << 100 << true << QByteArray::fromHex("41041424");
    QTest::newRow("stray character inside") << "SGV!sbG8" << 100 << true << QByteArray("Hello");
    QTest::newRow("non-Latin character skipped") << QString::fromUtf8("SGV\u00e9sbG8") << 100 << true
                                                 << QByteArray("Hello");
    QTest::newRow("only junk") << "!!!***" << 100 << true << QByteArray();
    // Groups of four are read at once: a cap, a stray or a wide character
    // inside a group reads as it does between groups.
    QTest::newRow("cut inside a group") << "SGVsbG8gd29y" << 5 << true << QByteArray("Hello");
    // A cap of 0 is valid and empties the output, whereas the negative cap in the last row fails
    // and leaves it alone.
    QTest::newRow("cut to nothing") << "SGVsbG8=" << 0 << true << QByteArray();
    QTest::newRow("stray character across groups") << "SG!VsbG8gd29ybGQ=" << 100 << true
                                                   << QByteArray("Hello world");
    QTest::newRow("wide character inside a group") << QString::fromUtf8("SGVsbG8g一d29ybGQ=") << 100 << true
                                                   << QByteArray("Hello world");
    QTest::newRow("negative cap") << "SGVsbG8=" << -1 << false << QByteArray();
}

void TstLabeldocFormat::base64() {
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);
    // Preset so that a failed call can be told from one that succeeds with an empty result.
    QByteArray out("untouched");
    QCOMPARE(decodeLabelBase64(text, maxBytes, out), ok);
    QCOMPARE(out, ok ? expected : QByteArray("untouched"));
    // Qt's forgiving decoder reads the same bytes (up to the cap).
    if (ok)
        QCOMPARE(out, QByteArray::fromBase64(text.toLatin1()).left(maxBytes));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below has to
// stay because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstLabeldocFormat)
#include "tst_labeldoc_format.moc"
