/*
 * Checks how a label record becomes the 256-byte blocks sent to a scale, how those blocks are
 * framed, and how replies turn back into a record. Encoding gives two format blocks, then the
 * bitmap blocks, then four QR blocks; each is wrapped in a 261-byte short frame or a 265-byte long
 * one. Read-back runs in the same order, because the first format block fixes how many blocks may
 * follow. Much of the checking is about byte 7 of a part's element, whose meaning changes with the
 * part and with the edition chosen by the company ID. Bad sizes, indexes and paths must be
 * refused.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelparts.h"
#include "labeldoc/labelreadback.h"
#include "comm/scaleframes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// Every field follows from the part index, so neighbouring parts differ and a part written to the
// wrong place shows up. Part 7, for example, is off the label (7 % 3 is 1), at 21, 35, with font
// 7, style 2 and 4 rows.
TLabel sampleLabel(int kind, int w, int h) {
    TLabel l;
    l.Kind = quint8(kind);
    l.Width = qint16(w);
    l.Height = qint16(h);
    l.PrintDirect = 16;
    for (int p = 0; p < PartCount; ++p) {
        TPart &t = l.Parts[p];
        t.OnLabel = p % 3 == 0;
        t.Left = qint16(p * 3);
        t.Top = qint16(p * 5);
        t.Font = qint16(p % 22);
        t.Style = quint16(1 + p % 3);
        t.Rows = qint16(1 + p % 4);
        t.Width = 12;
    }
    return l;
}

// The frame's length alone selects the data offset: a frame of LongFrame::Size is read as long,
// and one of any other size as short.
QByteArray dataOf(const QByteArray &frame) {
    return frame.mid(frame.size() == LongFrame::Size ? LongFrame::DataOffset : ShortFrame::DataOffset, 256);
}

} // namespace

// Qt Test calls the private slots by name, and a slot ending in _data supplies the rows for the
// test of the same name. A new test therefore has to be a private slot, and its QFETCH names must
// match the columns.
class TstLabeldocFrames : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row. It matters because
    // byte7AndRightEdge assigns g_CurLabel, which would otherwise carry over into the next row.
    void init() { resetLabelState(); }

    // The kind picks both the command and the packet number. Kinds 6 and 13 use 0x90 with packets
    // 0 and 7, the kind less 6; kinds 14 and 17 use 0x55 with packets 0 and 3, the kind less 14.
    // Data byte 0 repeats the kind itself in the first pair but the packet number in the second.
    void families_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("packet");
        QTest::addColumn<int>("byte0");
        QTest::newRow("D0") << 6 << 0x90 << 0 << 6;
        QTest::newRow("C1") << 13 << 0x90 << 7 << 13;
        QTest::newRow("E0") << 14 << 0x55 << 0 << 0;
        QTest::newRow("F1") << 17 << 0x55 << 3 << 3;
    }
    void families() {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, packet);
        QFETCH(int, byte0);
        QList<LabelBlock> blocks;
        // An empty bitmap and an empty QR array are accepted, so a label without pictures still
        // encodes and returns 0.
        QCOMPARE(encodeLabelBlocks(sampleLabel(kind, 320, 240), QByteArray(), QByteArray(), {}, blocks), 0);
        QCOMPARE(int(blocks[0].command), command);
        QCOMPARE(int(blocks[0].shortPacket), packet);
        QCOMPARE(int(quint8(blocks[0].data[0])), byte0);
        // The second argument is the frame form: 0 gives the short frame, 1 the long one.
        const QByteArray frame = wrapLabelBlock(blocks[0], 0);
        QCOMPARE(frame.size(), 261);
        QCOMPARE(int(quint8(frame[0])), command);
        // The checksum is the 16-bit sum of the 259 bytes before it, stored low byte first in the
        // last two bytes of the short frame.
        const int sum = byteSum(reinterpret_cast<const uint8_t *>(frame.constData()), 259) & 0xFFFF;
        QCOMPARE(int(quint8(frame[259])), sum & 0xFF);
        QCOMPARE(int(quint8(frame[260])), sum >> 8);
        const QByteArray longFrame = wrapLabelBlock(blocks[1], 1);
        QCOMPARE(longFrame.size(), 265);
        QCOMPARE(int(quint8(longFrame[0])), 0xD2);
        // A long frame holds its packet number in bytes 3 to 5, low byte first, and the second
        // format block adds 65536 to the label's number. For kind 17 that is 3 + 65536 = 65539,
        // sent as 3, 0, 1.
        QCOMPARE(quint32(quint8(longFrame[3]) | quint8(longFrame[4]) << 8 | quint8(longFrame[5]) << 16), quint32(packet + 65536));
        QCOMPARE(dataOf(longFrame), blocks[1].data);
    }

    void bitmapBlocks() {
        TLabel l = sampleLabel(6, 320, 240);
        // 320 dots take 40 bytes a row. The fill below runs from 1 to 40 in each row and is never
        // zero, so padding can be told from picture data.
        QByteArray bits(40 * 240, '\0');
        for (int i = 0; i < bits.size(); ++i)
            bits[i] = char(i % 40 + 1);
        QByteArray qr(QrBlockSize, '\0');
        // Byte 256 is the first byte of the second QR block, which lets the later check tell
        // whether the QR data was cut at the right place.
        qr[256] = 0x44;
        QList<LabelBlock> blocks;
        QCOMPARE(encodeLabelBlocks(l, bits, qr, {}, blocks), 0);
        // 240 rows of 56 bytes are 13,440 bytes, or 52.5 blocks, which rounds up to 53. The two
        // format blocks come before them and the four QR blocks after.
        QCOMPARE(blocks.size(), 2 + 53 + 4);
        // 40-byte rows padded to 56.
        QCOMPARE(blocks[2].data.left(40), bits.left(40));
        QCOMPARE(blocks[2].data.mid(40, 16), QByteArray(16, '\0'));
        // The 53rd bitmap block holds only the remaining 13,440 - 52 * 256 = 128 bytes; the rest
        // of it must be zero.
        QCOMPARE(blocks[2 + 52].data.mid(128), QByteArray(128, '\0'));
        // The high byte of the short packet number counts blocks, and the count runs on from the
        // bitmap into the QR data: bitmap blocks are 0 to 52, QR blocks 53 (0x35) to 56 (0x38).
        QCOMPARE(int(blocks[2 + 53].shortPacket >> 8), 0x35);
        QCOMPARE(int(blocks.last().shortPacket >> 8), 0x38);
        QCOMPARE(blocks[2 + 54].data[0], char(0x44));
        QCOMPARE(labelRowBytes(448), 56);
        // 456 dots need 57 bytes, one more than the narrow row holds, and the row length then goes
        // straight to 80.
        QCOMPARE(labelRowBytes(456), 80);
        // More than 252 blocks is refused, not wrapped.
        TLabel tall = sampleLabel(6, 448, 1153);
        QList<LabelBlock> none;
        // 1,153 rows of 56 bytes are 64,568 bytes and need 253 blocks. Together with the four QR
        // blocks that makes 257 numbers, one more than the high byte of the packet number can
        // count.
        QCOMPARE(encodeLabelBlocks(tall, QByteArray(), QByteArray(), {}, none), -1);
        // A refused label must leave the output list empty, so a caller cannot send part of it.
        QVERIFY(none.isEmpty());
        // 1,152 rows make 64,512 bytes, exactly 252 blocks, the largest count that is accepted.
        tall.Height = 1152;
        QCOMPARE(encodeLabelBlocks(tall, QByteArray(), QByteArray(), {}, none), 0);
        QCOMPARE(none.size(), 2 + 252 + 4);
    }

    // Each row gives one part's settings with the expected byte 7 and x. Depending on the part,
    // right alignment is done by moving x, by a code in byte 7, or by both, so the two are checked
    // together.
    void byte7AndRightEdge_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("style"); // direction in bits 0-3
        QTest::addColumn<int>("blackPrint");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("bin");
        QTest::addColumn<int>("byte7");
        QTest::addColumn<int>("x");
        // Font 2 throughout: cell 16, turned cell 32, across factor 1; label 448 x 320.
        QTest::newRow("name right") << "" << 1 << 1 << 2 << 8 << 1 << false << 2 << 300 + 448 / 3;
        QTest::newRow("name left") << "" << 1 << 1 << 1 << 8 << 1 << false << 1 << 300;
        // With no count, right alignment moves x by three cells of 16, to 348. The next row has a
        // count of 6: it goes into the high four bits, giving 0x62, and x stays at 300.
        QTest::newRow("unit price right, count 0") << "" << 2 << 1 << 2 << 0 << 1 << false << 2 << 300 + 3 * 16;
        QTest::newRow("unit price right, count 6") << "" << 2 << 1 << 2 << 6 << 1 << false << 0x62 << 300;
        // In this edition the message carries its alignment above its rows: alignment 1 adds 0x40
        // to 3 rows, giving 0x43. For a .bin file only the rows are written, as the next row
        // expects.
        QTest::newRow("message OMBREK sent") << "OMBREK" << 7 << 1 << 1 << 8 << 3 << false << 0x43 << 300;
        QTest::newRow("message OMBREK bin") << "OMBREK" << 7 << 1 << 1 << 8 << 3 << true << 0x03 << 300;
        // The company ID is compared with regard to case, so this spelling gets the coding of the
        // other editions: the rows alone.
        QTest::newRow("message ombrek") << "ombrek" << 7 << 1 << 1 << 8 << 3 << false << 0x03 << 300;
        QTest::newRow("rebate ombrek") << "Ombrek" << 12 << 1 << 2 << 0 << 5 << false << 5 << 300;
        // Turned text: the extent is counted in turned cells. Name: rows =
        // 50 / (320 / 16 + 1) + 1 = 3, so 3 x 32; other components: the
        // across factor (1) x 32.
        QTest::newRow("name right, direction 2") << "" << 1 << 2 << 2 << 50 << 1 << false << 2 << 300 + 3 * 32;
        // The rule above gives 8 / 21 + 1 = 1 turned row here, so x moves by one turned cell of
        // 32, to 332.
        QTest::newRow("name right, direction 3") << "" << 1 << 3 << 2 << 8 << 1 << false << 2 << 300 + 1 * 32;
        QTest::newRow("unit price right, direction 3") << "" << 2 << 3 << 2 << 0 << 1 << false << 2 << 300 + 32;
        QTest::newRow("price right, direction 2") << "" << 4 << 2 << 2 << 0 << 1 << false << 2 << 300 + 32;
        // Components 43 and 44 (format block 2) in the OMBREK edition.
        QTest::newRow("reserve2 OMBREK, left, count 4") << "OMBREK" << 43 << 1 << 1 << 4 << 5 << false << 0x41 << 300;
        QTest::newRow("reserve2 OMBREK, right, count 0")
            << "OMBREK" << 43 << 1 << 2 << 0 << 5 << false << 0x02 << 300 + 1 * 16;
        // As with the unit price, a count above 0 takes the place of the shift: 3 in the high bits
        // and alignment 2 in the low bits make 0x32, and x is not moved.
        QTest::newRow("reserve2 OMBREK, right, count 3")
            << "OMBREK" << 43 << 1 << 2 << 3 << 5 << false << 0x32 << 300;
        QTest::newRow("reserve2 elsewhere") << "" << 43 << 1 << 2 << 0 << 5 << false << 0x05 << 300;
        // The width of 8 moves x by 8 cells of 16, to 428, but is not written to byte 7, which
        // holds the alignment alone. The .bin row below expects the same, unlike the message.
        QTest::newRow("piece count OMBREK, right") << "OMBREK" << 44 << 1 << 2 << 8 << 5 << false << 0x02 << 300 + 8 * 16;
        QTest::newRow("piece count OMBREK, left") << "OMBREK" << 44 << 1 << 1 << 8 << 5 << false << 0x01 << 300;
        QTest::newRow("piece count OMBREK, .bin") << "OMBREK" << 44 << 1 << 2 << 8 << 5 << true << 0x02 << 300 + 8 * 16;
        QTest::newRow("piece count elsewhere") << "OMBREk" << 44 << 1 << 2 << 8 << 5 << false << 0x05 << 300;
    }
    // Encodes a single part on an otherwise default label and reads its element straight from the
    // block. No decoder takes part, so an error made alike in encoder and decoder cannot hide
    // here.
    void byte7AndRightEdge() {
        QFETCH(QString, company);
        QFETCH(int, part);
        QFETCH(int, style);
        QFETCH(int, blackPrint);
        QFETCH(int, width);
        QFETCH(int, rows);
        QFETCH(bool, bin);
        QFETCH(int, byte7);
        QFETCH(int, x);
        TLabel l;
        l.Kind = 6;
        l.Width = 448;
        l.Height = 320;
        TPart &p = l.Parts[part];
        p.OnLabel = 1;
        p.Left = 300;
        p.Black_Print = qint16(blackPrint);
        p.Width = qint16(width);
        p.Rows = qint16(rows);
        p.Font = 2;
        p.Style = quint16(style);
        const TLabel before = l;
        LabelEncodeOptions o;
        o.companyID = company;
        o.forBinFile = bin;
        // The first format block has room for 31 elements: an 8-byte head and 31 * 8 bytes make
        // 256. Parts 0 to 30 go there and the later ones start again at element 0 of the second
        // block.
        const int block = part <= 30 ? 1 : 2;
        const QByteArray data = encodeFormatBlock(block, l, o);
        // Part 43 is element 12 of block 2, so its bytes start at 8 + 8 * 12 = 104. Within an
        // element, byte 0 is the on-label flag, bytes 1 and 2 are x with the low byte first, and
        // byte 6 is the style.
        const uchar *e = reinterpret_cast<const uchar *>(data.constData()) + 8 + 8 * (part - (block == 1 ? 0 : 31));
        QCOMPARE(int(e[0]), 1);
        QCOMPARE(int(e[6]), style);
        QCOMPARE(int(e[7]), byte7);
        QCOMPARE(int(e[1] | e[2] << 8), x);
        // Encoding the program-wide record never writes into it.
        g_CurLabel = before;
        QList<LabelBlock> blocks;
        // The shift of x has to be worked out on a copy. If it were stored in the record, each
        // further encoding would move a right-aligned part again.
        encodeLabelBlocks(g_CurLabel, QByteArray(), QByteArray(), o, blocks);
        QVERIFY(g_CurLabel == before);
    }

    // Frames decoded back give the label that was encoded.
    void roundTrip_data() {
        // The widths cover both row lengths: 320 and 448 dots use 56-byte rows, 640 dots use
        // 80-byte rows. Frame form 0 is short and 1 is long.
        QTest::addColumn<int>("frameForm");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("company");
        QTest::newRow("short D0 narrow") << 0 << 6 << 320 << "";
        QTest::newRow("long F1 wide") << 1 << 17 << 640 << "";
        QTest::newRow("long OMBREK") << 1 << 9 << 448 << "OMBREK";
    }
    // Encodes a label, frames every block, feeds the frames to LabelReadBack in order and compares
    // record, QR data and picture. Alignment, width and rows are compared only for parts whose
    // byte 7 carries them in the edition under test.
    void roundTrip() {
        QFETCH(int, frameForm);
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(QString, company);
        TLabel l;
        l.Kind = quint8(kind);
        l.Width = qint16(width);
        l.Height = 96;
        l.PrintDirect = 17;
        for (int p = 0; p < PartCount; ++p) {
            TPart &t = l.Parts[p];
            t.OnLabel = p % 2;
            t.Left = qint16(p);
            t.Top = qint16(2 * p);
            t.Font = qint16(p % 22);
            t.Style = quint16(1 + (p % 2));
            t.Rows = qint16(1 + p % 5);
        }
        l.Parts[PartName].Black_Print = 1;
        l.Parts[PartPluName2].Black_Print = 1;
        l.Parts[PartPrice].Black_Print = 1;
        l.Parts[PartPrice].Width = 7;
        // Alignment 0 with a count of 9 checks that the count is sent even when no alignment is
        // set.
        l.Parts[PartUnitPrice].Black_Print = 0;
        l.Parts[PartUnitPrice].Width = 9;
        const bool ombrek = company == "OMBREK";
        // These parts carry an alignment in byte 7 only in this edition; elsewhere the byte holds
        // their rows and the alignment would not come back.
        if (ombrek) {
            l.Parts[PartMessage2].Black_Print = 1;
            l.Parts[PartReserve2].Black_Print = 1;
            l.Parts[PartReserve2].Width = 4;
            l.Parts[PartPieceCount].Black_Print = 1;
        }
        QImage image(width, 96, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // One black dot is set per row, at i * width / 96. At 320 dots row 1 has its dot at x 3
        // and row 95 at x 316, so a shifted row or a reversed bit order is noticed.
        for (int i = 0; i < 96; ++i)
            image.setPixel(i * width / 96, i, qRgb(0, 0, 0));
        QByteArray qr(QrBlockSize, '\0');
        // The values wrap within a byte, so byte 37 (259) becomes 3, and each 256-byte block
        // contains every byte value once.
        for (int i = 0; i < QrBlockSize; ++i)
            qr[i] = char(i * 7);
        LabelEncodeOptions o;
        o.companyID = company;
        QList<LabelBlock> blocks;
        QCOMPARE(encodeLabelBlocks(l, imageToMonoBitmap(image), qr, o, blocks), 0);

        // Decoded as the read-back would, starting from another open label.
        TLabel open;
        // The kind is the one field taken over from the encoded label. The size, parts and
        // pictures have to come from the frames.
        open.Kind = quint8(kind);
        LabelReadBack rb(open, frameForm, ombrek);
        QCOMPARE(rb.takeFormat1(wrapLabelBlock(blocks[0], frameForm)), 0);
        QCOMPARE(rb.takeFormat2(wrapLabelBlock(blocks[1], frameForm)), 0);
        // The count covers the bitmap blocks alone, so the two format blocks and four QR blocks
        // are taken off.
        QCOMPARE(rb.blockCount(), blocks.size() - 6);
        // QR blocks go through the same call as bitmap blocks, with indexes that continue after
        // the last one. Block k lies at 2 + k in the list because the format blocks come first.
        for (int k = 0; k < rb.blockCount() + 4; ++k)
            QCOMPARE(rb.takeBlock(k, wrapLabelBlock(blocks[2 + k], frameForm)), 0);
        const TLabel back = rb.record();
        QCOMPARE(back.Width, l.Width);
        QCOMPARE(back.Height, l.Height);
        QCOMPARE(back.PrintDirect, l.PrintDirect);
        for (int p = 0; p < PartCount; ++p) {
            QCOMPARE(back.Parts[p].OnLabel, l.Parts[p].OnLabel);
            QCOMPARE(back.Parts[p].Left, l.Parts[p].Left);
            QCOMPARE(back.Parts[p].Top, l.Parts[p].Top);
            QCOMPARE(back.Parts[p].Font, l.Parts[p].Font);
            QCOMPARE(back.Parts[p].Style, l.Parts[p].Style);
        }
        QCOMPARE(back.Parts[PartName].Black_Print, qint16(1));
        QCOMPARE(back.Parts[PartPluName2].Black_Print, qint16(1));
        QCOMPARE(back.Parts[PartPrice].Black_Print, qint16(1));
        QCOMPARE(back.Parts[PartPrice].Width, qint16(7));
        QCOMPARE(back.Parts[PartUnitPrice].Width, qint16(9));
        QCOMPARE(back.Parts[20].Rows, l.Parts[20].Rows);
        if (ombrek) {
            QCOMPARE(back.Parts[PartMessage2].Black_Print, qint16(1));
            QCOMPARE(back.Parts[PartMessage2].Rows, l.Parts[PartMessage2].Rows);
            QCOMPARE(back.Parts[PartReserve2].Black_Print, qint16(1));
            QCOMPARE(back.Parts[PartReserve2].Width, qint16(4));
            QCOMPARE(back.Parts[PartPieceCount].Black_Print, qint16(1));
        }
        QCOMPARE(rb.qrBlock(), qr);
        // The picture: every dot of the diagonal is back, nothing else.
        const QImage back8 = rb.image();
        // The row padding must be cut off again: a 320-dot label travels in rows of 448 dots but
        // has to come back 320 wide.
        QCOMPARE(back8.size(), image.size());
        // In the read-back image a printed dot is an opaque pixel, so alpha is compared with the
        // source's darkness. A grey value below 160 counts as black.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < width; ++x)
                QCOMPARE(qAlpha(back8.pixel(x, y)) == 255, qGray(image.pixel(x, y)) < 160);
    }

    // Every row of the part table, in both editions: what a user may set of
    // a component (its alignment entries, its width where it is a count, its
    // rows where they are chosen) reaches the scale in the format blocks and
    // comes back through the read-back, and byte 7 carries nothing else.
    void everyPartComesBackAsItsRowSays_data() {
        QTest::addColumn<QString>("company");
        QTest::newRow("other editions") << "";
        QTest::newRow("OMBREK") << "OMBREK";
    }
    // Tries each part with every alignment its table row offers and with low and high counts and
    // rows. Failures are gathered in a list, so a single run names all the combinations that do
    // not come back.
    void everyPartComesBackAsItsRowSays() {
        QFETCH(QString, company);
        const bool ombrek = company == QLatin1String("OMBREK");
        // The fields each code carries in byte 7.
        enum Field { Rows = 1, Alignment = 2, Count = 4 };
        // Returns a set of Field bits. AlignmentOrCount is the one code that depends on the value:
        // with a count of 0 the byte holds the alignment alone, and the width already in the
        // record must survive.
        const auto carried = [](PartCode code, int count) {
            switch (code) {
            case PartCode::Rows:
                return int(Rows);
            case PartCode::Alignment:
                return int(Alignment);
            case PartCode::AlignmentAndCount:
                return Alignment | Count;
            case PartCode::AlignmentOrCount:
                return count > 0 ? Alignment | Count : int(Alignment);
            case PartCode::AlignmentAndRows:
                return Alignment | Rows;
            }
            return 0;
        };
        QStringList wrong;
        for (int part = 0; part < PartCount; ++part) {
            const LabelPartInfo &row = labelPart(part);
            const PartEdition &edition = row.edition(ombrek);
            // The number of Black_Print values to try, counted from 0: only 0 where the part has
            // no alignment, 0 and 1 for MiddleLeft, and 0 to 2 otherwise.
            const int alignments = edition.alignment == PartAlignment::None          ? 1
                                   : edition.alignment == PartAlignment::MiddleLeft ? 2
                                                                                    : 3;
            // A count is the user's to set only if the edition does not fix the part's size and
            // the table gives it a maximum. That maximum is then one of the counts tried; other
            // parts get 5 instead.
            const bool countSettable = edition.sizing != PartSizing::Fixed && row.maxCount > 0;
            const bool rowsSettable = edition.sizing == PartSizing::WidthAndRows;
            for (int alignment = 0; alignment < alignments; ++alignment) {
                for (int count : {0, 1, countSettable ? int(row.maxCount) : 5}) {
                    for (int rows : {1, rowsSettable ? 18 : 3}) {
                        TLabel l;
                        l.Kind = 6;
                        l.Width = 448;
                        l.Height = 320;
                        TPart &t = l.Parts[part];
                        t.OnLabel = 1;
                        t.Left = 40;
                        t.Top = 24;
                        t.Font = 2;
                        t.Style = 1;
                        t.Black_Print = qint16(alignment);
                        t.Width = qint16(count);
                        t.Rows = qint16(rows);
                        LabelEncodeOptions o;
                        o.companyID = company;
                        // Read back into a record whose fields all differ.
                        TLabel back;
                        TPart &open = back.Parts[part];
                        // Alignment 7 and 11 rows are never among the values tried, so finding
                        // them afterwards shows that the decoder left the field alone.
                        open.Black_Print = 7;
                        open.Width = 9;
                        open.Rows = 11;
                        const QByteArray data = encodeFormatBlock(part <= 30 ? 1 : 2, l, o);
                        const auto *d = reinterpret_cast<const uint8_t *>(data.constData());
                        if (part <= 30)
                            extractLabelFormat(d, &back, ombrek);
                        else
                            extractLabelFormat2(d, &back, ombrek);
                        const int fields = carried(edition.code, count);
                        const TPart &b = back.Parts[part];
                        // A carried field must equal what was encoded, and any other must still
                        // hold its starting value. With AlignmentAndRows, alignment 1 and 3 rows
                        // have to give 1, 9, 3. Left is not compared, because the encoder may have
                        // moved it for right alignment.
                        const bool ok = b.OnLabel == 1 && b.Top == 24 && b.Font == 2 && b.Style == 1 &&
                                        b.Black_Print == ((fields & Alignment) ? alignment : 7) &&
                                        b.Width == ((fields & Count) ? count : 9) &&
                                        b.Rows == ((fields & Rows) ? rows : 11);
                        // What the user sets must be among what comes back.
                        const bool settableKept = (!countSettable || count == 0 || (fields & Count)) &&
                                                  (!rowsSettable || (fields & Rows)) &&
                                                  (!row.nameLayout || (fields & Alignment));
                        // The first flag trusts the table's own code, so it would pass a row whose
                        // code omits a field the user can set. The second catches that. It exempts
                        // a count of 0, which AlignmentOrCount does not send.
                        if (!ok || !settableKept)
                            wrong << QStringLiteral("%1 alignment %2 count %3 rows %4: back %5 %6 %7")
                                         .arg(part).arg(alignment).arg(count).arg(rows)
                                         .arg(b.Black_Print).arg(b.Width).arg(b.Rows);
                    }
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }

    // Sizes a scale might report, with the result takeFormat1 must give. 0xFFFF in both fields
    // means that no label is stored, which is kept apart from a size that is refused.
    void hostileReplies_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("replyBytes");
        QTest::addColumn<int>("result");
        QTest::newRow("no label") << 0xFFFF << 0xFFFF << 261 << int(LabelReadBack::NoLabel);
        QTest::newRow("huge height") << 448 << 30000 << 261 << int(LabelReadBack::Refused);
        QTest::newRow("253 blocks") << 448 << 1157 << 261 << int(LabelReadBack::Refused);
        QTest::newRow("too wide") << 5000 << 100 << 261 << int(LabelReadBack::Refused);
        // A narrow label fits the receive area up to 2,150 rows, but no label
        // is taller than the largest label (140 mm): one the editor could
        // not save and open again is not taken.
        QTest::newRow("the tallest label") << 240 << 1120 << 261 << int(LabelReadBack::Ok);
        QTest::newRow("a dot taller than the largest label") << 240 << 1121 << 261 << int(LabelReadBack::Refused);
        // The size in this reply is acceptable, but 200 bytes are less than a whole frame, so the
        // result is Failed and not Refused.
        QTest::newRow("short reply") << 448 << 100 << 200 << int(LabelReadBack::Failed);
        QTest::newRow("sane") << 448 << 100 << 261 << int(LabelReadBack::Ok);
    }
    void hostileReplies() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, replyBytes);
        QFETCH(int, result);
        QByteArray reply(replyBytes, '\0');
        if (replyBytes > 10) {
            // The width is in bytes 4 and 5 of the short reply and the height in bytes 6 and 7,
            // low byte first; 448 is sent as 0xC0, 0x01.
            reply[4] = char(width & 0xFF);
            reply[5] = char(width >> 8);
            reply[6] = char(height & 0xFF);
            reply[7] = char(height >> 8);
        }
        TLabel open;
        open.Kind = 6;
        open.Width = 320;
        open.Height = 240;
        LabelReadBack rb(open, 0, false);
        QCOMPARE(rb.takeFormat1(reply), result);
        // Whatever the reason, a reply that is not taken leaves the open record at 320 dots and
        // the block count at 0. Until a first format block has been taken, even block 0 in a
        // full-length reply is refused.
        if (result != LabelReadBack::Ok) {
            QCOMPARE(rb.record().Width, qint16(320));
            QCOMPARE(rb.blockCount(), 0);
            QCOMPARE(rb.takeBlock(0, QByteArray(261, 'x')), int(LabelReadBack::Refused));
        }
        // Indexes outside the range are refused in every row, also after a good format block.
        QCOMPARE(rb.takeBlock(-1, QByteArray(261, 'x')), int(LabelReadBack::Refused));
        QCOMPARE(rb.takeBlock(9999, QByteArray(261, 'x')), int(LabelReadBack::Refused));
    }

    // A reply is taken for blocks 0 to b + 3 (b bitmap blocks, four QR
    // blocks); an index at the bound or past it would write beyond the QR
    // block and is refused without touching what was taken.
    void blockIndexBound_data() {
        QTest::addColumn<int>("offset"); // from b + 4
        QTest::addColumn<bool>("taken");
        QTest::newRow("last QR block (b + 3)") << -1 << true;
        QTest::newRow("at the bound (b + 4)") << 0 << false;
        QTest::newRow("one past the bound (b + 5)") << 1 << false;
    }
    // Fills the last QR block with 0x5A, then offers a block of 0x77 at the index under test. The
    // end of the QR data shows which of the two was kept.
    void blockIndexBound() {
        QFETCH(int, offset);
        QFETCH(bool, taken);
        QByteArray format(261, '\0');
        format[4] = char(448 & 0xFF);
        format[5] = char(448 >> 8);
        format[6] = char(100);
        TLabel open;
        open.Kind = 6;
        LabelReadBack rb(open, 0, false);
        QCOMPARE(rb.takeFormat1(format), int(LabelReadBack::Ok));
        const int b = rb.blockCount();
        // 5,600 bytes fill 21 blocks and part of another, so the valid indexes are 0 to 25.
        QCOMPARE(b, 22); // 100 rows of 56 bytes
        const LabelBlock last = [] {
            LabelBlock l;
            l.command = 0x91;
            l.data = QByteArray(LabelBlockBytes, '\x5A');
            return l;
        }();
        QCOMPARE(rb.takeBlock(b + 3, wrapLabelBlock(last, 0)), int(LabelReadBack::Ok));
        LabelBlock hostile = last;
        hostile.data = QByteArray(LabelBlockBytes, '\x77');
        // An offset of -1 gives index 25 and replaces the block just taken; 0 and 1 give 26 and
        // 27, which must be refused.
        const int result = rb.takeBlock(b + 4 + offset, wrapLabelBlock(hostile, 0));
        QCOMPARE(result, int(taken ? LabelReadBack::Ok : LabelReadBack::Refused));
        // The QR data must keep its size, so a refused index may not make it grow.
        QCOMPARE(rb.qrBlock().size(), QrBlockSize);
        QCOMPARE(rb.qrBlock().right(LabelBlockBytes), taken ? hostile.data : last.data);
    }

    // The arguments are the kind, what is asked for, the block index and the frame form. Kind 15
    // has packet number 1, and for a block request the index goes into the high byte, so block 3
    // is asked for as 0x0301.
    void requests() {
        const QByteArray f1 = labelRequestFrame(15, LabelRequestKind::Format1, 0, 0);
        QCOMPARE(int(quint8(f1[0])), 0x57);
        QCOMPARE(int(quint8(f1[1])), 1);
        const QByteArray b3 = labelRequestFrame(15, LabelRequestKind::Block, 3, 0);
        QCOMPARE(int(quint8(b3[0])), 0x58);
        QCOMPARE(int(quint8(b3[1]) | quint8(b3[2]) << 8), 0x0301);
        const QByteArray l2 = labelRequestFrame(6, LabelRequestKind::Format2, 0, 1);
        QCOMPARE(l2.size(), 265);
        QCOMPARE(int(quint8(l2[1])), 0x22);
        QCOMPARE(int(quint8(l2[5])), 1); // packet n + 65536
    }

    // Decodes elements written by hand, independent of the encoder. The same record is filled
    // twice to show what a later reply replaces and what it keeps.
    void byte7Decoding() {
        std::vector<uint8_t> data(256, 0);
        uint8_t *d = data.data();
        // Element 2 starts at 8 + 16 = 24, so its byte 7 is at 31. It holds an alignment without a
        // count, and the width of 9 set below must survive.
        d[8 + 8 * 2 + 7] = 2;
        d[8 + 8 * 4 + 7] = 1;
        // With the edition flag set, 0x45 splits into alignment 1 and 5 rows; without it the whole
        // byte is the row count, 69.
        d[8 + 8 * 8 + 7] = 0x45;
        TLabel r;
        r.Parts[2].Width = 9;
        extractLabelFormat(d, &r, true);
        QCOMPARE(r.Parts[2].Black_Print, qint16(2));
        QCOMPARE(r.Parts[2].Width, qint16(9));
        QCOMPARE(r.Parts[4].Black_Print, qint16(1));
        QCOMPARE(r.Parts[4].Width, qint16(0));
        QCOMPARE(r.Parts[8].Black_Print, qint16(1));
        QCOMPARE(r.Parts[8].Rows, qint16(5));
        TLabel plain;
        extractLabelFormat(d, &plain, false);
        QCOMPARE(plain.Parts[8].Rows, qint16(69));
        // The high four bits now hold a count, so this time the 9 is replaced by 6.
        d[8 + 8 * 2 + 7] = 0x62;
        extractLabelFormat(d, &r, false);
        QCOMPARE(r.Parts[2].Width, qint16(6));
    }

    // Byte 7 of one element as a scale returns it, taken into a record whose
    // alignment, width and rows were 7, 9 and 11: what each kind takes from
    // it, written out kind by kind. The price takes its count from the high
    // four bits whatever the byte, so a byte of 3 or less clears its width,
    // where the unit price keeps the width it had.
    void byte7ReadBack_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("byte7");
        QTest::addColumn<int>("blackPrint");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("price, alignment alone clears the count") << "" << 4 << 0x01 << 1 << 0 << 11;
        QTest::newRow("price, count 7 right") << "" << 4 << 0x72 << 2 << 7 << 11;
        QTest::newRow("price OMBREK, alignment alone clears the count") << "OMBREK" << 4 << 0x02 << 2 << 0 << 11;
        QTest::newRow("unit price, alignment alone keeps the count") << "" << 2 << 0x01 << 1 << 9 << 11;
        QTest::newRow("unit price, count 6 right") << "" << 2 << 0x62 << 2 << 6 << 11;
        QTest::newRow("name, alignment") << "" << 1 << 0x02 << 2 << 9 << 11;
        QTest::newRow("weight, rows") << "" << 3 << 0x02 << 7 << 9 << 2;
        // Outside the OMBREK edition all of 0x43 is the row count, 67. The next row reads the same
        // byte as alignment 1 and 3 rows.
        QTest::newRow("message, rows") << "" << 7 << 0x43 << 7 << 9 << 0x43;
        QTest::newRow("message OMBREK, alignment and rows") << "OMBREK" << 7 << 0x43 << 1 << 9 << 3;
        QTest::newRow("rebate, rows") << "" << 12 << 0x05 << 7 << 9 << 5;
        QTest::newRow("rebate OMBREK, alignment alone clears the count") << "OMBREK" << 12 << 0x02 << 2 << 0 << 11;
        QTest::newRow("reserve2 OMBREK, count 3 right") << "OMBREK" << 43 << 0x32 << 2 << 3 << 11;
        QTest::newRow("piece count OMBREK, alignment") << "OMBREK" << 44 << 0x02 << 2 << 9 << 11;
    }
    void byte7ReadBack() {
        QFETCH(QString, company);
        QFETCH(int, part);
        QFETCH(int, byte7);
        QFETCH(int, blackPrint);
        QFETCH(int, width);
        QFETCH(int, rows);
        std::vector<uint8_t> data(LabelBlockBytes, 0);
        // Parts from 31 on are counted from the start of the second format block, so part 43 has
        // its byte 7 at 8 + 8 * 12 + 7 = 111.
        data[8 + 8 * (part <= 30 ? part : part - 31) + 7] = uint8_t(byte7);
        TLabel r;
        TPart &open = r.Parts[part];
        open.Black_Print = 7;
        open.Width = 9;
        open.Rows = 11;
        const bool ombrek = company == QLatin1String("OMBREK");
        if (part <= 30)
            extractLabelFormat(data.data(), &r, ombrek);
        else
            extractLabelFormat2(data.data(), &r, ombrek);
        QCOMPARE(int(r.Parts[part].Black_Print), blackPrint);
        QCOMPARE(int(r.Parts[part].Width), width);
        QCOMPARE(int(r.Parts[part].Rows), rows);
    }

    // The first argument of exportLabelBin picks the frame form, and the file is simply the frames
    // one after another, so its size shows both form and block count.
    void binExport() {
        TLabel l = sampleLabel(6, 320, 240);
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QTemporaryDir dir;
        const QString path = dir.filePath("label.bin");
        QCOMPARE(exportLabelBin(1, path, l, image, QByteArray(QrBlockSize, '\x01')), 0);
        // The label gives 2 + 53 + 4 = 59 blocks, and 59 long frames of 265 bytes are 15,635
        // bytes.
        QCOMPARE(QFileInfo(path).size(), qint64(15635));
        // The short form writes less to the same path, so the size also shows that nothing of the
        // longer file remains. An empty QR array still yields its four blocks.
        QCOMPARE(exportLabelBin(0, path, l, image, QByteArray()), 0);
        QCOMPARE(QFileInfo(path).size(), qint64(59 * 261));
        // A directory cannot be opened for writing, and the export has to report that with -1.
        QCOMPARE(exportLabelBin(1, dir.path(), l, image, QByteArray()), -1);
        // 2,000 rows of 56 bytes need 438 bitmap blocks, above the limit of 252, so the encoder's
        // refusal must reach the caller.
        l.Height = 2000;
        QCOMPARE(exportLabelBin(1, path, l, image, QByteArray()), -1);
    }
};

QTEST_MAIN(TstLabeldocFrames)
#include "tst_labeldoc_frames.moc"
