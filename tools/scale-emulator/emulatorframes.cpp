// Label and parameter frames: what the scale keeps of the frames sent down,
// and the frames it answers with when they are read back.
#include "emulatorprivate.h"

#include <QJsonArray>

#include <cstring>

using namespace scaleemu;

namespace {

// One shape for both frame forms, so that the code below needs no byte offsets. A short frame
// fills only the low 16 bits of packet.
struct FrameView {
    bool isLong = false;
    quint16 code = 0; // short command or long type
    quint32 packet = 0;
    QByteArray data;
};

// Size alone picks the form, and anything other than 265 bytes is read as short. The frame should
// have passed frameValid first, which also ensures that data is a full 256 bytes.
FrameView viewOf(const QByteArray &f)
{
    FrameView v;
    v.isLong = f.size() == 265;
    if (v.isLong) {
        v.code = yxwire::getU16(f.constData() + 1);
        v.packet = yxwire::getU32(f.constData() + 3);
        v.data = f.mid(7, 256);
    } else {
        v.code = quint8(f[0]);
        v.packet = yxwire::getU16(f.constData() + 1);
        v.data = f.mid(3, 256);
    }
    return v;
}

// Answers in the form of the request, with its code and packet number repeated. Data shorter than
// 256 bytes is padded with zeros, longer data is cut.
QByteArray frameLike(const FrameView &v, const QByteArray &data)
{
    QByteArray f(v.isLong ? 265 : 261, '\0');
    if (v.isLong) {
        f[0] = char(0xD2);
        yxwire::putU16(f, 1, v.code);
        yxwire::putU32(f, 3, v.packet);
        std::memcpy(f.data() + 7, data.constData(), size_t(qMin(256, data.size())));
        // The checksum comes last because it covers all bytes before it, head included.
        yxwire::putU16(f, 263, yxwire::byteSum(f.constData(), 263));
    } else {
        f[0] = char(v.code);
        yxwire::putU16(f, 1, quint16(v.packet));
        std::memcpy(f.data() + 3, data.constData(), size_t(qMin(256, data.size())));
        yxwire::putU16(f, 259, yxwire::byteSum(f.constData(), 259));
    }
    return f;
}

} // namespace

// Sorts a frame by form and code and keeps its data as hex in st, where upFrame finds it again.
// Fonts go to fontPackets instead. Every path answers Ok, even for an unknown code.
qint32 ScaleEmulatorPrivate::downFrame(const QByteArray &f)
{
    const FrameView v = viewOf(f);
    const QString labelsKey = QStringLiteral("labels");
    // JSON objects are read out as copies, so each level has to be changed and written back up to
    // st, or the change is lost. An empty part means a numbered block.
    auto storeLabel = [&](int kind, const QString &part, int block) {
        QJsonObject labels = st.value(labelsKey).toObject();
        QJsonObject l = labels.value(QString::number(kind)).toObject();
        if (part == QLatin1String("format1")) {
            // Width is taken from bytes 1 and 2, height from 3 and 4, direction from 5. The whole
            // block is kept as well, because upFrame sends it back unchanged.
            l[QStringLiteral("width")] = int(yxwire::getU16(v.data.constData() + 1));
            l[QStringLiteral("height")] = int(yxwire::getU16(v.data.constData() + 3));
            l[QStringLiteral("direction")] = int(quint8(v.data[5]));
            l[QStringLiteral("format1")] = hex(v.data);
        } else if (part == QLatin1String("format2")) {
            l[QStringLiteral("format2")] = hex(v.data);
        } else {
            QJsonObject blocks = l.value(QStringLiteral("blocks")).toObject();
            // A block sent again replaces the earlier one, so blockCount counts distinct blocks,
            // not frames received.
            blocks[QString::number(block)] = hex(v.data);
            l[QStringLiteral("blocks")] = blocks;
            l[QStringLiteral("blockCount")] = blocks.size();
        }
        l[QStringLiteral("frames")] = v.isLong ? QStringLiteral("long") : QStringLiteral("short");
        labels[QString::number(kind)] = l;
        st[labelsKey] = labels;
    };
    // Both modes share one block: the latest parameters replace the earlier ones whichever mode
    // they came with.
    auto storeParams = [&](int mode) {
        st[QStringLiteral("paramBlock")] = hex(v.data);
        st[QStringLiteral("paramMode")] = mode;
        st[QStringLiteral("paramFrames")] = v.isLong ? QStringLiteral("long") : QStringLiteral("short");
    };

    if (!v.isLong) {
        switch (v.code) {
        case 0x0E:
            // Packet 16 of this command is not a parameter block; it must return before
            // storeParams, or it would overwrite the stored parameters.
            if (v.packet == 16) {
                st[QStringLiteral("firmwareLoadRequest")] = hex(v.data.left(3));
                return yxwire::Ok;
            }
            storeParams(0);
            return yxwire::Ok;
        case 0x54: storeParams(1); return yxwire::Ok;
        case 0x50: st[QStringLiteral("factoryBlock")] = hex(v.data); return yxwire::Ok;
        // The low byte of the packet number plus a base gives the label kind: base 6 for this
        // group, 14 for the codes from 0x55 on. Packet 2 here is kind 8.
        case 0x90: storeLabel(int(v.packet & 0xFF) + 6, QStringLiteral("format1"), 0); return yxwire::Ok;
        case 0xB0: storeLabel(int(v.packet & 0xFF) + 6, QStringLiteral("format2"), 0); return yxwire::Ok;
        // The high byte carries the block number: packet 0x0302 is block 3 of kind 8.
        case 0x91: storeLabel(int(v.packet & 0xFF) + 6, QString(), int(v.packet >> 8)); return yxwire::Ok;
        case 0x55: storeLabel(int(v.packet & 0xFF) + 14, QStringLiteral("format1"), 0); return yxwire::Ok;
        case 0xB2: storeLabel(int(v.packet & 0xFF) + 14, QStringLiteral("format2"), 0); return yxwire::Ok;
        case 0x56: storeLabel(int(v.packet & 0xFF) + 14, QString(), int(v.packet >> 8)); return yxwire::Ok;
        default: break;
        }
        if (const char *font = fontFileOf(v.isLong, v.code)) {
            // Packets are kept by number, so one sent again replaces its earlier copy.
            fontPackets[QString::fromLatin1(font)][v.packet] = v.data;
            return yxwire::Ok;
        }
    } else {
        switch (v.code) {
        case 9: storeParams(0); return yxwire::Ok;
        case 10: storeParams(1); return yxwire::Ok;
        case 30:
        case 31: {
            const int base = v.code == 30 ? 6 : 14;
            // Long frames use one code for both formats and tell them apart above the low 16 bits:
            // packet 2 is format1 of kind 8, packet 0x10002 is format2 of the same label.
            const bool second = v.packet >= 0x10000;
            storeLabel(int(v.packet & 0xFF) + base, second ? QStringLiteral("format2") : QStringLiteral("format1"), 0);
            return yxwire::Ok;
        }
        case 32:
        case 33:
            // The mask is needed here because a long packet number has 32 bits; the shifted short
            // one already fits in a byte.
            storeLabel(int(v.packet & 0xFF) + (v.code == 32 ? 6 : 14), QString(), int((v.packet >> 8) & 0xFF));
            return yxwire::Ok;
        default: break;
        }
        if (const char *font = fontFileOf(v.isLong, v.code)) {
            fontPackets[QString::fromLatin1(font)][v.packet] = v.data;
            return yxwire::Ok;
        }
    }
    // A frame this scale model does not know: accepted, noted.
    QJsonArray other = st.value(QStringLiteral("otherFrames")).toArray();
    // Caps the list at 100 entries so that a long run of unknown frames cannot swell the state.
    // Later ones are still accepted, just not listed.
    if (other.size() < 100)
        other.append(QJsonObject{{QStringLiteral("code"), int(v.code)},
                                 {QStringLiteral("packet"), double(v.packet)},
                                 {QStringLiteral("long"), v.isLong}});
    st[QStringLiteral("otherFrames")] = other;
    return yxwire::Ok;
}

// Translates a read code into the part of st that the matching write code filled, then wraps it in
// a frame like the request. An unknown code returns Failed and leaves replyFrame untouched.
qint32 ScaleEmulatorPrivate::upFrame(const QByteArray &f, QByteArray *replyFrame)
{
    const FrameView v = viewOf(f);
    enum Part { None, Params, Format1, Format2, Block } part = None;
    int kind = 0;
    int block = 0;
    if (!v.isLong) {
        switch (v.code) {
        case 0x6C: part = Params; break;
        // The bases 6 and 14 must match those in downFrame, or a label would be read back under
        // another kind: 0xA0 with packet 2 reads what 0x90 with packet 2 stored.
        case 0xA0: part = Format1; kind = int(v.packet & 0xFF) + 6; break;
        case 0xB1: part = Format2; kind = int(v.packet & 0xFF) + 6; break;
        case 0xA1: part = Block; kind = int(v.packet & 0xFF) + 6; block = int(v.packet >> 8); break;
        case 0x57: part = Format1; kind = int(v.packet & 0xFF) + 14; break;
        case 0xB3: part = Format2; kind = int(v.packet & 0xFF) + 14; break;
        case 0x58: part = Block; kind = int(v.packet & 0xFF) + 14; block = int(v.packet >> 8); break;
        default: break;
        }
    } else {
        switch (v.code) {
        case 42: part = Params; break;
        case 0x22:
        case 0x23:
            part = v.packet >= 0x10000 ? Format2 : Format1;
            kind = int(v.packet & 0xFF) + (v.code == 0x22 ? 6 : 14);
            break;
        case 0x24:
        case 0x25:
            part = Block;
            kind = int(v.packet & 0xFF) + (v.code == 0x24 ? 6 : 14);
            block = int((v.packet >> 8) & 0xFF);
            break;
        default: break;
        }
    }
    // Zeros are the answer when nothing is stored for a parameter block, a label block, or a
    // format2 whose label has a format1.
    QByteArray data(256, '\0');
    // For parameters kind stays 0 and the label found here is not used.
    const QJsonObject label = st.value(QStringLiteral("labels")).toObject().value(QString::number(kind)).toObject();
    switch (part) {
    case None:
        return yxwire::Failed;
    case Params:
        if (st.contains(QStringLiteral("paramBlock")))
            data = QByteArray::fromHex(st.value(QStringLiteral("paramBlock")).toString().toLatin1());
        break;
    case Format1:
    case Format2: {
        const QString key = part == Format1 ? QStringLiteral("format1") : QStringLiteral("format2");
        // A stored format is returned even if the other one is absent. The 0xFF marking applies
        // only when format1 is missing too, and it fills bytes 1 to 4, where downFrame reads width
        // and height.
        if (label.contains(key)) {
            data = QByteArray::fromHex(label.value(key).toString().toLatin1());
        } else if (!label.contains(QStringLiteral("format1"))) {
            // No such label: width and height 0xFFFF tell the reader so.
            for (int i = 1; i <= 4; ++i)
                data[i] = char(0xFF);
        }
        break;
    }
    // A missing block still yields Ok with zeros, so the status does not tell the reader that it
    // was never sent.
    case Block: {
        const QString b = label.value(QStringLiteral("blocks")).toObject().value(QString::number(block)).toString();
        if (!b.isEmpty())
            data = QByteArray::fromHex(b.toLatin1());
        break;
    }
    }
    *replyFrame = frameLike(v, data);
    return yxwire::Ok;
}

namespace scaleemu {

// Accepts two sizes: 261 is code 1, packet 2, data 256, checksum 2; 265 is marker 1, type 2,
// packet 4, data 256, checksum 2. Testing the size first keeps the fixed offsets inside the array.
bool frameValid(const QByteArray &f)
{
    if (f.size() == 261)
        return yxwire::byteSum(f.constData(), 259) == yxwire::getU16(f.constData() + 259);
    if (f.size() == 265)
        return quint8(f[0]) == 0xD2 && yxwire::byteSum(f.constData(), 263) == yxwire::getU16(f.constData() + 263);
    return false;
}

// A label is complete when its blocks 0..N-1 are all there and N is the
// bitmap block count for its height plus the four QR blocks. The bitmap rows
// are 56 bytes on the scale, or 80 for labels wider than 455 dots as the
// label editor sends them; whichever count matches tells the split.
QJsonObject labelsWithParts(QJsonObject labels)
{
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        QJsonObject l = it.value().toObject();
        // Earlier results go first, so a label that is no longer complete does not keep an
        // outdated split.
        l.remove(QStringLiteral("bitmapBlocks"));
        l.remove(QStringLiteral("qr"));
        const QJsonObject blocks = l.value(QStringLiteral("blocks")).toObject();
        const int n = blocks.size();
        // Fewer than four blocks cannot hold the QR part. With n keys in total, finding 0 to n-1
        // also proves that there are no others.
        bool contiguous = n >= 4;
        for (int k = 0; contiguous && k < n; ++k)
            contiguous = blocks.contains(QString::number(k));
        // Without a format1 there is no height; -1 then skips the split.
        const int height = l.value(QStringLiteral("height")).toInt(-1);
        if (contiguous && height >= 0) {
            for (const int rowBytes : {56, 80}) {
                // Rounds up to whole 256-byte blocks. Height 400 gives 22400 bytes and 88 blocks
                // at 56 per row, so n must be 92; at 80 per row it is 125 blocks and n must be
                // 129. If both widths match, b is the same, so the order does not matter.
                const int b = (height * rowBytes + 255) / 256;
                if (b + 4 != n)
                    continue;
                QString qr;
                // Counts by number because the object sorts its keys as text, which would put
                // block 10 before block 2.
                for (int k = b; k < n; ++k)
                    qr += blocks.value(QString::number(k)).toString();
                l[QStringLiteral("bitmapBlocks")] = b;
                l[QStringLiteral("qr")] = qr;
                break;
            }
        }
        // Written back for incomplete labels too, since the removals above were made on a copy.
        it.value() = l;
    }
    return labels;
}

} // namespace scaleemu
