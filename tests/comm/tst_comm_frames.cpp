// The two frame forms and the table of font files sent in them.
#include "comm/scaleframes.h"
#include "app/tables.h"

#include <QtTest>

// Checks the byte layout, checksums and packet numbers of ShortFrame and LongFrame, and the table
// that says how each font file is sent. A frame is built with make(), fromShort() or a helper such
// as fileShortFrame(), then compared byte by byte through raw() or through its accessors. The file
// tests look an entry up by name in both entry lists and build frames from it, so the table and
// the frame code are tested together. The last test replaces the process-wide factory codes and
// has to put them back for whatever runs after it.
class TstCommFrames : public QObject {
    Q_OBJECT
private slots:
    void sizesAndOffsets();
    void shortChecksum_data();
    void shortChecksum();
    void longChecksum_data();
    void longChecksum();
    void longFromShort();
    void shortDataIsZeroPadded();
    void fileTable_data();
    void fileTable();
    void filePacketNumbers_data();
    void filePacketNumbers();
    void factoryCodesAreSettable();
};

void TstCommFrames::sizesAndOffsets()
{
    // Short: 1 command + 2 packet + 256 data + 2 checksum = 261. Long: 1 lead byte + 2 type + 4
    // packet + 256 data + 2 checksum = 265. The data block has the same size in both.
    QCOMPARE(int(sizeof(ShortFrame)), 261);
    QCOMPARE(int(sizeof(LongFrame)), 265);

    const quint8 data[2] = {0xAB, 0xCD};
    const ShortFrame s = ShortFrame::make(0x6C, 0x1234, data, 2);
    QCOMPARE(int(s.raw()[0]), 0x6C);
    QCOMPARE(int(s.raw()[1]), 0x34); // packet number, low byte first
    QCOMPARE(int(s.raw()[2]), 0x12);
    QCOMPARE(int(s.raw()[3]), 0xAB); // data from byte 3
    QCOMPARE(int(s.raw()[4]), 0xCD);

    const LongFrame l = LongFrame::make(42, 0x01020304, data, 2);
    QCOMPARE(int(l.raw()[0]), 0xD2);
    QCOMPARE(int(l.raw()[1]), 42);
    QCOMPARE(int(l.raw()[2]), 0);
    QCOMPARE(int(l.raw()[3]), 0x04); // 32-bit packet number, low byte first
    QCOMPARE(int(l.raw()[4]), 0x03);
    QCOMPARE(int(l.raw()[5]), 0x02);
    QCOMPARE(int(l.raw()[6]), 0x01);
    QCOMPARE(int(l.raw()[7]), 0xAB); // data from byte 7
    QCOMPARE(int(l.raw()[8]), 0xCD);
}

void TstCommFrames::shortChecksum_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("packet");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    // 0x50 + 0x02 + 0x01 + 256 * 0xFF = 65363 = 0xFF53
    QTest::newRow("factory block of 0xFF") << 0x50 << 0x0102 << 0xFF << 0x53 << 0xFF;
    // 0xFF * 3 + 256 * 0xFF = 66045; only the low 16 bits are kept: 0x01FD
    QTest::newRow("sum wraps at 16 bits") << 0xFF << 0xFFFF << 0xFF << 0xFD << 0x01;
    // 0x6C alone
    QTest::newRow("request without data") << 0x6C << 0 << 0 << 0x6C << 0x00;
}

void TstCommFrames::shortChecksum()
{
    QFETCH(int, command);
    QFETCH(int, packet);
    QFETCH(int, fill);
    QFETCH(int, low);
    QFETCH(int, high);
    QByteArray data(256, char(fill));
    const ShortFrame f = ShortFrame::make(quint8(command), quint16(packet), data.constData(), data.size());
    // The checksum is the 16-bit sum of bytes 0 to 258, stored low byte first right behind the
    // data. In the wrapping row 66045 - 65536 = 509 = 0x01FD, so byte 259 is 0xFD and byte 260 is
    // 0x01.
    QCOMPARE(int(f.raw()[259]), low);
    QCOMPARE(int(f.raw()[260]), high);
    QVERIFY(f.checksumValid());

    ShortFrame broken = f;
    // Flipping the lowest bit of one data byte moves the sum by exactly 1, the smallest change a
    // sum can show, while the stored checksum stays as it was.
    broken.raw()[100] ^= 0x01;
    QVERIFY(!broken.checksumValid());
}

void TstCommFrames::longChecksum_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("packet");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    // 0xD2 + 9 + 20 = 239
    QTest::newRow("parameter block of zeros") << 9 << 20u << 0 << 239 << 0;
    // 0xD2 + 66 + 0x09 (packet 0x0900 = 2048 + 256) + 256 * 1 = 541 = 0x021D
    QTest::newRow("13x24 packet 256") << 66 << 0x0900u << 1 << 0x1D << 0x02;
}

void TstCommFrames::longChecksum()
{
    QFETCH(int, type);
    QFETCH(uint, packet);
    QFETCH(int, fill);
    QFETCH(int, low);
    QFETCH(int, high);
    QByteArray data(256, char(fill));
    // The sum runs over the single bytes of the packet number, not its value: 0x0900 adds 9, not
    // 2304.
    const LongFrame f = LongFrame::make(quint16(type), packet, data.constData(), data.size());
    QCOMPARE(int(f.raw()[263]), low);
    QCOMPARE(int(f.raw()[264]), high);
    QVERIFY(f.checksumValid());
}

void TstCommFrames::longFromShort()
{
    // A ramp from 0 to 255 gives each position its own value, so a block copied with an offset
    // would not compare equal. Its sum is 32640; with 0xD2 + 10 + 20 = 240 the long checksum
    // becomes 32880 = 0x8070.
    QByteArray data(256, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    const ShortFrame s = ShortFrame::make(0x54, 20, data.constData(), data.size());
    // Packet number and data come from the short frame, the type from the caller. The short
    // command 0x54 is not carried over: byte 0 becomes 0xD2.
    const LongFrame l = LongFrame::fromShort(s, 10);
    QCOMPARE(int(l.raw()[0]), 0xD2);
    QCOMPARE(int(l.type()), 10);
    QCOMPARE(l.packetNumber(), quint32(20));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(l.data()), 256), data);
    QVERIFY(l.checksumValid());
    // The short frame's checksum does not leak into the long one.
    QCOMPARE(int(l.raw()[263]) | (int(l.raw()[264]) << 8),
             (0xD2 + 10 + 20 + 255 * 256 / 2) & 0xFFFF);
}

void TstCommFrames::shortDataIsZeroPadded()
{
    ShortFrame f;
    // Byte 10 of the frame is data byte 7, inside the part that the one-byte setData() below has
    // to clear.
    f.raw()[10] = 0x77; // stale byte of an earlier packet
    const char one = 0x5A;
    f.setData(&one, 1);
    QCOMPARE(int(f.data()[0]), 0x5A);
    for (int i = 1; i < 256; ++i)
        QCOMPARE(int(f.data()[i]), 0);

    // More than 256 bytes: only the first 256 are taken, the checksum stays put.
    QByteArray big(300, char(0x11));
    // Data byte 256 would land on frame byte 259, the low checksum byte. That byte still being 0
    // shows that setData() stops at the block's end and does not compute the checksum itself.
    f.setData(big.constData(), big.size());
    QCOMPARE(int(f.data()[255]), 0x11);
    QCOMPARE(int(f.raw()[259]), 0);
}

void TstCommFrames::fileTable_data()
{
    // otherFiles tells which list has to hold the entry: false for fontFileEntries(), true for
    // dataFileEntries(). The names are compared with their case, so .fnt and .FNT differ.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("otherFiles");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("firstPacket");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("longType");

    QTest::newRow("8x16") << "8x16.fnt" << false << 0x03 << 256 << 25 << 13;
    QTest::newRow("8x24") << "8x24.fnt" << false << 0x04 << 272 << 26 << 14;
    QTest::newRow("16x32") << "16x32.fnt" << false << 0x05 << 960 << 27 << 15;
    QTest::newRow("12x24") << "12x24.fnt" << false << 0x06 << 0 << 28 << 16;
    QTest::newRow("8H16") << "8H16.fnt" << false << 0x95 << 0 << 29 << 21;
    QTest::newRow("16H16") << "16H16.fnt" << true << 0x94 << 0 << 30 << 20;
    QTest::newRow("OTHERHZ") << "OTHERHZ.FNT" << true << 0x93 << 0 << 31 << 19;
    QTest::newRow("HZWORD") << "HZWORD.FNT" << true << 0x07 << 2048 << 34 << 17;
    QTest::newRow("13x24") << "13x24.FNT" << true << 0x42 << 2048 << 47 << 66;
}

void TstCommFrames::fileTable()
{
    QFETCH(QString, name);
    QFETCH(bool, otherFiles);
    QFETCH(int, command);
    QFETCH(int, firstPacket);
    QFETCH(int, step);
    QFETCH(int, longType);

    const ScaleFileEntry *found = nullptr;
    int matches = 0;
    auto look = [&](const ScaleFileEntry &e, bool inOther) {
        // An entry holds no name of its own, only an index into scaleFontFileNames, so both tables
        // have to keep the same order.
        if (scaleFontFileNames[e.index] == name) {
            ++matches;
            QCOMPARE(inOther, otherFiles);
            found = &e;
        }
    };
    for (const ScaleFileEntry &e : fontFileEntries())
        look(e, false);
    for (const ScaleFileEntry &e : dataFileEntries())
        look(e, true);
    // Exactly one match over both lists rules out a duplicate entry. It also has to come before
    // the lines below, since found is still null when nothing matched.
    QCOMPARE(matches, 1);
    QCOMPARE(int(found->command), command);
    QCOMPARE(int(found->firstPacket), firstPacket);
    QCOMPARE(found->step, step);
    QCOMPARE(int(found->longType), longType);
}

void TstCommFrames::filePacketNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("packet");
    QTest::addColumn<int>("expected");

    // The expected number is the entry's firstPacket plus the packet's index within the file: 256
    // + 0 here, 256 + 2 = 258 for the third packet, 2048 + 1 = 2049 for the second one of 13x24.
    QTest::newRow("8x16 first") << "8x16.fnt" << 0 << 256;
    QTest::newRow("8x16 third") << "8x16.fnt" << 2 << 258;
    QTest::newRow("8x24 first") << "8x24.fnt" << 0 << 272;
    QTest::newRow("16x32 first") << "16x32.fnt" << 0 << 960;
    QTest::newRow("12x24 first") << "12x24.fnt" << 0 << 0;
    QTest::newRow("HZWORD first") << "HZWORD.FNT" << 0 << 2048;
    QTest::newRow("13x24 second") << "13x24.FNT" << 1 << 2049;
}

void TstCommFrames::filePacketNumbers()
{
    QFETCH(QString, name);
    QFETCH(int, packet);
    QFETCH(int, expected);
    const ScaleFileEntry *found = nullptr;
    // Keeps the earlier hit when the name differs, so the search can run on through the second
    // list without losing it.
    for (const ScaleFileEntry &e : fontFileEntries())
        found = scaleFontFileNames[e.index] == name ? &e : found;
    for (const ScaleFileEntry &e : dataFileEntries())
        found = scaleFontFileNames[e.index] == name ? &e : found;
    QVERIFY(found);
    const char byte = 1;
    const ShortFrame s = fileShortFrame(*found, packet, &byte, 1);
    QCOMPARE(int(s.command()), int(found->command));
    QCOMPARE(int(s.packetNumber()), expected);
    // The long form keeps the number and carries the entry's type.
    const LongFrame l = LongFrame::fromShort(s, found->longType);
    QCOMPARE(int(l.packetNumber()), expected);
    QCOMPARE(int(l.type()), int(found->longType));
}

void TstCommFrames::factoryCodesAreSettable()
{
    // The codes are shared by the whole process. They are saved here and put back before the first
    // QCOMPARE, because a failing QCOMPARE returns at once and would leave the test values in
    // force.
    const FactoryCodes saved = factoryCodes();
    FactoryCodes codes;
    codes.blockMarker = 0x11;
    codes.firmwareLoad = {{0xC1, 0xC2, 0xC3}};
    setFactoryCodes(codes);
    // The frame takes its bytes from the codes in force at this moment, so it has to be built
    // between the two setFactoryCodes() calls; inForce is read in the same window.
    const ShortFrame f = firmwareLoadRequestFrame();
    const FactoryCodes inForce = factoryCodes();
    setFactoryCodes(saved);

    QCOMPARE(int(inForce.blockMarker), 0x11);
    QCOMPARE(int(f.command()), 0x0E);
    QCOMPARE(int(f.packetNumber()), 16);
    QCOMPARE(int(f.data()[0]), 0xC1);
    QCOMPARE(int(f.data()[1]), 0xC2);
    QCOMPARE(int(f.data()[2]), 0xC3);
    // The three load bytes fill the start of the block and the rest is zero, so nothing else
    // travels with the request.
    for (int i = 3; i < 256; ++i)
        QCOMPARE(int(f.data()[i]), 0);
    QVERIFY(f.checksumValid());
}

QTEST_GUILESS_MAIN(TstCommFrames)
#include "tst_comm_frames.moc"
