/*
 * Pins the byte layout of label records and the conversions between the 968-byte form and the
 * shorter 504- and 696-byte ones. The tests build a buffer or a TLabel, pass it through the record
 * functions, and compare the result with offsets written out by hand, so a moved field fails here.
 * The data-driven tests take their rows from the matching _data slot, and init() gives the program
 * directory a fresh temporary path before they run.
 */
#include "labeldoc/labelrecord.h"
#include "app/programdir.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Reads unsigned, so signed fields are cast to quint16 before comparing: a Height of -2 reads as
// 0xFFFE. Nothing checks the range; off + 1 must lie inside the buffer.
quint16 u16At(const QByteArray &b, int off) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + off);
}

// Every byte of the buffer gets a distinct, recognisable value.
QByteArray patterned(int size, int seed) {
    // The factor 7 is odd, so the sequence passes through all 256 byte values before it repeats,
    // and neighbouring bytes differ. With seed 3 it starts 3, 10, 17, which makes a copy shifted
    // by one byte show up.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

const uchar *u(const QByteArray &b) {
    return reinterpret_cast<const uchar *>(b.constData());
}

} // namespace

class TstLabeldocRecord : public QObject {
    Q_OBJECT
private slots:
    void init();
    void labelFieldOffsets();
    void partFieldOffsets_data();
    void partFieldOffsets();
    void byteRoundTripAndShortInput();
    void defaultPartSize_data();
    void defaultPartSize();
    void kindNormalisation_data();
    void kindNormalisation();
    void from504();
    void from696();
    void to504ThenFrom504();
    void conversionsIgnoreNull();

private:
    // Deleting a QTemporaryDir removes its directory, so the object has to outlive init() for the
    // program directory to exist while a test runs.
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TstLabeldocRecord::init() {
    // The new directory is created before reset() deletes the previous one, so two tests in a row
    // don't share a path.
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(m_tmp->isValid());
    setProgramDir(m_tmp->path());
}

void TstLabeldocRecord::labelFieldOffsets() {
    TLabel l;
    l.Kind = 9;
    l.Reserved1 = 0x11;
    l.Width = 448;
    l.Height = -2;
    l.Parts[0].OnLabel = 1;
    l.Parts[59].Black_Print = 0x1234;
    l.PrintDirect = 17;
    l.Reserved2 = 0x22;
    const QByteArray b = l.toByteArray();
    // 6 header bytes, 60 parts of 16 bytes and 2 trailing bytes make 968.
    QCOMPARE(b.size(), 968);
    QCOMPARE(quint8(b[0]), quint8(9));
    QCOMPARE(quint8(b[1]), quint8(0x11));
    QCOMPARE(u16At(b, 2), quint16(448));
    QCOMPARE(u16At(b, 4), quint16(0xFFFE));
    QCOMPARE(quint8(b[6]), quint8(1));                     // part 0 OnLabel
    // 6 + 59 * 16 + 14 = 964, the last word before PrintDirect at 966.
    QCOMPARE(u16At(b, 6 + 59 * 16 + 14), quint16(0x1234)); // part 59 Black_Print
    QCOMPARE(quint8(b[966]), quint8(17));
    QCOMPARE(quint8(b[967]), quint8(0x22));
}

void TstLabeldocRecord::partFieldOffsets_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    // The seven words fill bytes 2 to 15 of a part; word 0 is at offset 2 and word 6 at 14.
    for (int f = 0; f < 7; ++f)
        QTest::newRow(qPrintable(QString("word%1").arg(f))) << f << 2 + 2 * f;
}

void TstLabeldocRecord::partFieldOffsets() {
    QFETCH(int, field);
    QFETCH(int, offset);
    TPart p;
    // The top bit makes the value negative and the two bytes differ, so lost signs and swapped
    // bytes are both caught. Field 0 gives 0x8101, field 6 gives 0x8707.
    const qint16 v = qint16(0x8000 | (0x0101 * (field + 1)));
    // Style is quint16 and can't be held in an array of qint16 pointers; the null at index 5 sends
    // it to the else branch.
    qint16 *fields[] = {&p.Left, &p.Top, &p.Width, &p.Rows, &p.Font, nullptr, &p.Black_Print};
    if (fields[field])
        *fields[field] = v;
    else
        p.Style = quint16(v);
    uchar bytes[16] = {};
    p.toBytes(bytes);
    QCOMPARE(qFromLittleEndian<quint16>(bytes + offset), quint16(v));
    // A write that spills into a neighbouring field would leave a non-zero byte here.
    for (int i = 0; i < 16; ++i)
        if (i != offset && i != offset + 1)
            QCOMPARE(int(bytes[i]), 0);
    QCOMPARE(TPart::fromBytes(bytes), p);
}

void TstLabeldocRecord::byteRoundTripAndShortInput() {
    const QByteArray src = patterned(968, 3);
    const TLabel l = TLabel::fromBytes(u(src));
    QCOMPARE(l.toByteArray(), src);

    // A short block fills what it covers; the rest stays zero.
    const TLabel shortLabel = TLabel::fromBytes(src.constData(), 10);
    // Ten bytes cover the 6-byte header and the first 4 bytes of part 0, ending with Left; the
    // other 958 must be zero.
    const QByteArray b = shortLabel.toByteArray();
    QCOMPARE(b.left(10), src.left(10));
    QCOMPARE(b.mid(10), QByteArray(958, '\0'));
    QVERIFY(TLabel::fromBytes(nullptr, 5).isEmpty());
}

void TstLabeldocRecord::defaultPartSize_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name");
    // A width of -1 is a marker in the table, not a size; measuring a message in the scene
    // replaces it with a real width.
    QTest::newRow("barcode") << int(PartBarCode) << 233 << 110 << "BarCode";
    QTest::newRow("unit price") << int(PartUnitPrice) << 9 << 1 << "Unit Price";
    QTest::newRow("message1") << int(PartMessage1) << -1 << 1 << "Message1";
    QTest::newRow("bottom") << int(PartBottom) << -1 << 2 << "Bottom";
    QTest::newRow("page number") << int(PartPageNumber) << 3 << 1 << "page Number";
    QTest::newRow("trace image") << int(PartTraceImage) << 12 << 6 << "trace image";
    QTest::newRow("reserve") << int(PartReserve) << 12 << 1 << "";
    QTest::newRow("reserve1") << int(PartReserve1) << 18 << 1 << "Reserve1";
    QTest::newRow("negative tolerance") << int(PartNegativeTolerance) << 12 << 1 << "Negative tolerance";
    QTest::newRow("58") << 58 << 12 << 1 << "";
    QTest::newRow("59") << 59 << 0 << 0 << "";
}

void TstLabeldocRecord::defaultPartSize() {
    QFETCH(int, part);
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(QString, name);
    QCOMPARE(int(DefaultPartSize[part].width), width);
    QCOMPARE(int(DefaultPartSize[part].rows), rows);
    QCOMPARE(QString::fromLatin1(partDisplayName(part)), name);
}

void TstLabeldocRecord::kindNormalisation_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");
    // Kinds below 6 are raised to 6, while 6 and the larger values listed stay as they are, up to
    // 255, the largest a quint8 holds.
    QTest::newRow("0") << 0 << 6;
    QTest::newRow("3") << 3 << 6;
    QTest::newRow("5") << 5 << 6;
    QTest::newRow("6") << 6 << 6;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("255") << 255 << 255;
}

void TstLabeldocRecord::kindNormalisation() {
    QFETCH(int, kind);
    QFETCH(int, expected);
    TLabel l;
    l.Kind = quint8(kind);
    l.normaliseKind();
    QCOMPARE(int(l.Kind), expected);
}

void TstLabeldocRecord::from504() {
    // The 504-byte layout is 6 header bytes, 31 parts of 16 bytes, then PrintDirect at 502 and
    // Reserved2 at 503.
    const QByteArray src = patterned(504, 5);
    TLabel dst;
    dst.Parts[31].OnLabel = 1; // beyond the old layout: kept
    dst.Reserved1 = 0x5A;      // not copied: kept
    labelRecordFrom504(u(src), &dst);
    QCOMPARE(dst.Kind, quint8(src[0]));
    QCOMPARE(dst.Reserved1, quint8(0x5A));
    QCOMPARE(quint16(dst.Width), u16At(src, 2));
    QCOMPARE(quint16(dst.Height), u16At(src, 4));
    for (int i = 0; i < 31; ++i) {
        const TPart expected = TPart::fromBytes(u(src) + 6 + i * 16);
        TPart got = dst.Parts[i];
        QCOMPARE(got.Reserved, quint8(0));
        QCOMPARE(got.Black_Print, qint16(0));
        // Reserved and Black_Print are cleared by the conversion, not copied. Once that is
        // checked, the source values are put in so that one comparison covers the remaining
        // fields.
        got.Reserved = expected.Reserved;
        got.Black_Print = expected.Black_Print;
        QCOMPARE(got, expected);
    }
    QCOMPARE(int(dst.Parts[31].OnLabel), 1);
    QCOMPARE(dst.PrintDirect, quint8(src[502]));
    QCOMPARE(dst.Reserved2, quint8(src[503]));
}

void TstLabeldocRecord::from696() {
    // Here 43 parts follow the header, so PrintDirect is at 6 + 43 * 16 = 694. Unlike the 504-byte
    // conversion, this one copies Reserved1 and leaves Reserved2 alone.
    const QByteArray src = patterned(696, 9);
    TLabel dst;
    dst.Reserved2 = 0x33;
    labelRecordFrom696(u(src), &dst);
    QCOMPARE(dst.Kind, quint8(src[0]));
    QCOMPARE(dst.Reserved1, quint8(src[1]));
    QCOMPARE(quint16(dst.Width), u16At(src, 2));
    QCOMPARE(quint16(dst.Height), u16At(src, 4));
    QCOMPARE(quint16(dst.Parts[42].Style), u16At(src, 6 + 42 * 16 + 12));
    QCOMPARE(dst.Parts[42].Black_Print, qint16(0));
    QCOMPARE(dst.Parts[43], TPart());
    QCOMPARE(dst.PrintDirect, quint8(src[694]));
    QCOMPARE(dst.Reserved2, quint8(0x33));
}

void TstLabeldocRecord::to504ThenFrom504() {
    // A packed record: no spare byte after the kind.
    QByteArray packed(967, '\0');
    packed[0] = 3;
    // Without the spare byte, fields sit one byte earlier than in the 968-byte form: Width at 1,
    // Height at 3, parts from 5, PrintDirect at 965.
    qToLittleEndian<qint16>(480, reinterpret_cast<uchar *>(packed.data()) + 1);
    qToLittleEndian<qint16>(320, reinterpret_cast<uchar *>(packed.data()) + 3);
    TPart p;
    p.OnLabel = 1;
    p.Left = 12;
    p.Top = 34;
    p.Black_Print = 7;
    // Parts 30 and 31 get the same content because they straddle the limit: 30 is the last one the
    // 504-byte layout can hold.
    p.toBytes(reinterpret_cast<uchar *>(packed.data()) + 5 + 30 * 16);
    p.toBytes(reinterpret_cast<uchar *>(packed.data()) + 5 + 31 * 16);
    packed[965] = 16;
    packed[966] = 1;

    uchar rec504[504] = {};
    labelRecordTo504(u(packed), rec504);
    TLabel l;
    labelRecordFrom504(rec504, &l);
    // Kind stays 3, so neither conversion applies the raise to 6 that normaliseKind() does.
    QCOMPARE(int(l.Kind), 3);
    QCOMPARE(int(l.Width), 480);
    QCOMPARE(int(l.Height), 320);
    QCOMPARE(int(l.Parts[30].OnLabel), 1);
    QCOMPARE(int(l.Parts[30].Left), 12);
    QCOMPARE(int(l.Parts[30].Top), 34);
    QCOMPARE(int(l.Parts[30].Black_Print), 0);
    QCOMPARE(l.Parts[31], TPart()); // dropped by the 31-component layout
    QCOMPARE(int(l.PrintDirect), 16);
    QCOMPARE(int(l.Reserved2), 1);
}

void TstLabeldocRecord::conversionsIgnoreNull() {
    TLabel l;
    // Large enough for either role: a 967-byte packed source or a 504-byte destination.
    uchar buf[967] = {};
    labelRecordFrom504(nullptr, &l);
    labelRecordFrom504(buf, nullptr);
    labelRecordFrom696(nullptr, &l);
    labelRecordTo504(buf, nullptr);
    labelRecordTo504(nullptr, buf);
    QVERIFY(l.isEmpty());
}

// The record code needs no window system, so a QCoreApplication is enough. The moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstLabeldocRecord)
#include "tst_labeldoc_record.moc"
