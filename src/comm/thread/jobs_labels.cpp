// Label transfer: a label record, its bitmap and its QR block sent to a scale
// as label D0 (number 6) or D1 (number 7).
#include "comm/thread/yxcommucationprocess.h"

#include "app/helpers.h"
#include "comm/thread/jobs_labels.h"
#include "jobs/jobdata.h"
#include "labeldoc/labelrecord.h"
#include "comm/thread/scalelibrary.h"
#include "app/yxconfig.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int FontIndexCount = 18;
// Font cell size, horizontal factor and character width by font index.
constexpr int FontCell[FontIndexCount] = {8,  8,  16, 24, 16, 16, 32, 32, 16,
                                          16, 32, 16, 16, 32, 24, 48, 24, 48};
constexpr int FontFactor[FontIndexCount] = {1, 1, 1, 1, 2, 2, 2, 4, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1};
constexpr int FontCharWidth[FontIndexCount] = {16, 24, 32, 72, 16, 24, 32, 24, 64,
                                               48, 64, 96, 72, 96, 24, 48, 12, 128};
// Extent of component 0 (the PLU name box) in its two wide styles, by font index 0..6.
constexpr int NameBoxExtent[7] = {71, 53, 35, 88, 106, 124, 142};

constexpr int ElementSize = 8;
constexpr int FormatHeaderSize = 8;
// Eight header bytes and 31 elements of 8 bytes take 8 + 31 * 8 = 256 bytes, so a frame's data
// area must hold at least that many.
constexpr int FirstFrameParts = 31; // components 0..30; the second frame carries 31..59
// The division drops a remainder, so the QR block must be a multiple of the frame's data size for
// all of it to be sent.
constexpr int QrPackets = QrBlockSize / ShortFrame::DataSize;

bool inFontTable(int f) {
    return f >= 0 && f < FontIndexCount;
}

// Commands, long types and the number base of a label number.
struct LabelCodes {
    quint8 formatCommand;
    quint8 secondFormatCommand;
    quint8 packetCommand;
    quint16 formatType;
    quint16 packetType;
    int base;
};

// Numbers from 14 up use the second code set. Subtracting the base gives a zero-based index: 6 and
// 14 become 0, 7 and 15 become 1.
LabelCodes labelCodes(int labelNumber) {
    if (labelNumber >= 14)
        return {0x55, 0xB2, 0x56, 31, 33, 14};
    return {0x90, 0xB0, 0x91, 30, 32, 6};
}

int labelStep(int labelNumber) {
    return labelNumber == 7 ? StepLabelD1 : StepLabelD0;
}

} // namespace

// The result is at least 8 for every index, so labelItemMetric can divide by it even when the font
// is out of range.
int fontHeight(int fontIndex) {
    return fontIndex >= 2 && fontIndex < FontIndexCount ? FontCell[fontIndex] : 8;
}

// The low four bits of Style choose the measure: for components other than 0, styles 2 and 3 count
// rows times character width, the others count characters times cell size. An index outside the
// parts gives 0.
int labelItemMetric(int c, TLabel &label) {
    if (c < 0 || c >= PartCount)
        return 0;
    TPart &p = label.Parts[c];
    const int m = p.Style & 0x0F;
    const int f = p.Font;
    int w = p.Width;

    if (c == 0) {
        if (m != 1 && m != 2)
            return w;
        if (f >= 0 && f <= 6)
            return NameBoxExtent[f];
        p.Font = 0;
        return NameBoxExtent[0];
    }
    if (c == 1 && (m == 0 || m == 1))
        return label.Width / 3;

    // A width of -1 is replaced by the number of font cells that fit across the label. With a
    // label width of 400 and font 3, that is 400 / 24 = 16, which is also stored in the record.
    if (w == -1) {
        w = label.Width / fontHeight(f);
        p.Width = qint16(w);
    }
    // Component 2 counts three more characters than its width. The lower bound of 1 keeps a zero
    // or negative width from giving an empty or negative extent.
    int d = c == 2 ? w + 3 : w;
    if (d <= 0)
        d = 1;
    const int cw = inFontTable(f) ? FontCell[f] : 1;
    if (m != 2 && m != 3)
        return d * cw;

    int h;
    if (c == 1 || c == 41) {
        // Estimates the rows from the label height. For height 240, font 3 and width 16, r is 240
        // / 24 + 1 = 11 and h is 16 / 11 + 1 = 2, so the result is 2 * 72 = 144.
        int r = label.Height / fontHeight(f) + 1;
        if (r == 0) // a label height of minus one font row: avoid a division by zero
            r = 1;
        h = w / r + 1;
        p.Rows = qint16(h);
    } else if (c == 7 || c == 8 || c == 10 || c == 11) {
        h = p.Rows;
    } else {
        // Outside the table the factor is taken as 1.
        h = inFontTable(f) ? FontFactor[f] : 1;
    }
    return inFontTable(f) ? h * FontCharWidth[f] : h;
}

namespace {

// The code byte (element byte 7) of component c.
quint8 codeByte(int c, const TPart &p, bool ombrek) {
    switch (c) {
    case 1:
    case 41:
        return quint8(lowByte(p.Black_Print));
    case 2:
    case 4:
        // The cast to eight bits leaves the width's low four bits in the upper half. Black_Print 2
        // with width 3 gives 50, while width 16 gives 258, which is cut to 2.
        return quint8(lowByte(p.Black_Print) + 16 * lowByte(p.Width));
    case 7:
    case 8:
        // Here the low two bits of Black_Print land above the row count: 3 rows with Black_Print 1
        // give 67.
        if (ombrek)
            return quint8(lowByte(p.Rows) + 64 * lowByte(p.Black_Print));
        return quint8(lowByte(p.Rows));
    default:
        return quint8(lowByte(p.Rows));
    }
}

// Fills one format frame's data: header, then the elements of parts first..last.
void buildFormatData(quint8 *data, int labelNumber, TLabel &label, int first, int last, bool ombrek) {
    std::memset(data, 0, ShortFrame::DataSize);
    data[0] = quint8(labelNumber);
    qToLittleEndian<qint16>(label.Width, data + 1);
    qToLittleEndian<qint16>(label.Height, data + 3);
    data[5] = label.PrintDirect;
    quint8 *e = data + FormatHeaderSize;
    for (int c = first; c <= last; ++c, e += ElementSize) {
        TPart &p = label.Parts[c];
        const quint8 code = codeByte(c, p, ombrek);
        quint16 left = quint16(p.Left);
        // Code 2 moves the left edge by the item's extent. Component 2 with font 3, style 0,
        // Black_Print 2, width 16 and Left 20 has code 2 and extent (16 + 3) * 24 = 456, so 476 is
        // sent.
        if ((c == 1 || c == 2 || c == 4 || c == 41) && code == 2)
            left = quint16(p.Left + labelItemMetric(c, label));
        e[0] = p.OnLabel != 0 ? 1 : 0;
        qToLittleEndian<quint16>(left, e + 1);
        qToLittleEndian<qint16>(p.Top, e + 3);
        e[5] = quint8(lowByte(p.Font));
        e[6] = quint8(lowByte(p.Style));
        e[7] = code;
    }
}

} // namespace

// Converts rows of a bytes into rows of b bytes: longer rows are cut on the right, shorter ones
// are filled with zeros. Going from 50 to 48 bytes, row 2 is read at offset 100 and written at 96.
QByteArray YxCommucationProcess::cropLabelBitmap(const uchar *source, int sourceBytes, int a, int rows,
                                                 int b) {
    if (!source || rows <= 0 || b <= 0)
        return QByteArray();
    QByteArray out(rows * b, '\0');
    const int n = std::min(std::max(a, 0), b);
    for (int r = 0; r < rows; ++r) {
        // The offset is computed in 64 bits so that a large row number times the row length can't
        // overflow. Rows beyond the source's end stay zero.
        const qint64 from = qint64(r) * std::max(a, 0);
        // Never read past the bitmap that the job data holds.
        const int avail = int(std::max<qint64>(0, std::min<qint64>(n, sourceBytes - from)));
        if (avail > 0)
            std::memcpy(out.data() + r * b, source + from, avail);
    }
    return out;
}

// Checks for a bitmap before any status is emitted, so an empty slot leaves no trace in the
// progress display and counts as success.
int YxCommucationProcess::downloadLabel(int handle, int slot) {
    if (!jobData() || !jobData()->labelBitmap(LabelSlot(slot)))
        return 0; // no label in this slot: nothing to send, nothing to report
    const bool d1 = slot == LabelD1;
    emit updateStatus(false, d1 ? tr("Download Label-D1") : tr("Download Label-D0"));
    const int step = d1 ? StepLabelD1 : StepLabelD0;
    emit updateStatusResult(ResultStarted, step);
    const int r = sendLabel(handle, d1 ? 7 : 6);
    emit updateStatusResult(ResultEnded, step);
    return r;
}

int YxCommucationProcess::downloadLabelD0(int handle) {
    return downloadLabel(handle, LabelD0);
}

int YxCommucationProcess::downloadLabelD1(int handle) {
    return downloadLabel(handle, LabelD1);
}

// Sends the format frame, then in the long protocol a second one for the remaining parts, then the
// bitmap packets and the QR packets. The first failed send ends the transfer with -1, and frames
// sent before it are not taken back.
int YxCommucationProcess::sendLabel(int handle, int labelNumber) {
    if (!jobData())
        return -1;
    const LabelSlot slot = labelNumber == 7 || labelNumber == 15 ? LabelD1 : LabelD0;
    // Work on copies: the metric rule writes into the record.
    TLabel label = jobData()->labelHeader(slot);
    QByteArray qr = jobData()->labelBlock(slot);
    // The packet loop copies whole frames from this block without checking its length, so the size
    // must be fixed first.
    qr.resize(QrBlockSize);
    const LabelCodes codes = labelCodes(labelNumber);
    const int step = labelStep(labelNumber);
    const bool longForm = m_protocol == 1;
    // The job's own settings take precedence over the program-wide values. The flag changes the
    // code bytes of components 7 and 8.
    const bool ombrek =
        (jobConfig() ? jobConfig()->companyID() : YxConfig::programValues().companyID) == QLatin1String("OMBREK");
    const int rel = labelNumber - codes.base;

    // Rounding up gives a partly filled last packet its own frame. If a frame carries 256 bytes,
    // 240 rows of 48 bytes are 11520 bytes, or 45 packets.
    const int g = ceilDiv(label.Height * m_rowWidth, ShortFrame::DataSize);
    emit updateTotalPackage(g + 5);
    emit updateStatus(false, tr("Send Data..."));

    label.Kind = quint8(labelNumber);
    quint8 data[ShortFrame::DataSize];
    buildFormatData(data, labelNumber, label, 0, FirstFrameParts - 1, ombrek);
    ShortFrame first = ShortFrame::make(codes.formatCommand, quint16(rel), data, ShortFrame::DataSize);
    if (sendFrame(handle, first, codes.formatType) != 0) {
        emit updateStatus(true, tr("Data Send Fail"));
        if (!longForm)
            emit updateStatusResult(ResultFailed, step);
        return -1;
    }
    if (longForm) {
        buildFormatData(data, labelNumber, label, FirstFrameParts, PartCount - 1, ombrek);
        // Only 29 elements fit the parts 31..59: the tail of the data stays zero.
        std::memset(data + FormatHeaderSize + (PartCount - FirstFrameParts) * ElementSize, 0,
                    ShortFrame::DataSize - FormatHeaderSize - (PartCount - FirstFrameParts) * ElementSize);
        // Bit 16 marks the second part of the format, and the low bits keep the label index: D1
        // gives 65537.
        const LongFrame second =
            LongFrame::make(codes.formatType, quint32(rel + 65536), data, ShortFrame::DataSize);
        if (sendLongFrame(handle, second) != 0) {
            emit updateStatus(true, tr("Data Send Fail"));
            return -1;
        }
    }
    emit updateCurPackage(1);

    // Eight dots share a byte and the division rounds down, so a width of 404 gives source rows of
    // 50 bytes.
    const int a = label.Width / 8;
    const QByteArray cropped = cropLabelBitmap(jobData()->labelBitmap(slot), jobData()->labelBitmapSize(slot),
                                               a, label.Height, m_rowWidth);
    for (int k = 0; k < g + QrPackets; ++k) {
        // A quit request is noticed between packets. It returns -1 without reporting a failed
        // send.
        if (m_quitRequested.load())
            return -1;
        std::memset(data, 0, sizeof data);
        if (k < g) {
            const int from = k * ShortFrame::DataSize;
            // The last bitmap packet may have fewer bytes left than a frame holds; the rest keeps
            // the zeros set above.
            const int n = std::max(0, std::min<int>(ShortFrame::DataSize, cropped.size() - from));
            if (n > 0)
                std::memcpy(data, cropped.constData() + from, n);
        } else {
            std::memcpy(data, qr.constData() + (k - g) * ShortFrame::DataSize, ShortFrame::DataSize);
        }
        // The low byte holds the label index and the high byte the packet index, so packet 3 of D1
        // is 1 + 3 * 256 = 769. QR packets continue the bitmap's numbering.
        const quint16 packet = quint16((rel & 0xFF) | ((k & 0xFF) << 8));
        const ShortFrame frame = ShortFrame::make(codes.packetCommand, packet, data, ShortFrame::DataSize);
        if (sendFrame(handle, frame, codes.packetType) != 0) {
            if (!longForm)
                emit updateStatusResult(ResultFailed, step);
            emit updateStatus(true, tr("Data Send Fail"));
            return -1;
        }
        // The format step was counted as 1, so packet 0 reports 2. The last value is g + QrPackets
        // + 1, which equals the announced g + 5 when QrPackets is 4.
        emit updateCurPackage(k + 2);
    }
    return 0;
}
