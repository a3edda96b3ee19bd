/*
 * Builds the frames exchanged with a scale, in a short and a long form, with numbers stored low
 * byte first. Both make() functions fill the fields and then compute the checksum. The factory
 * codes are shared state behind one mutex and are handed out as copies. The file tables supply the
 * command and first packet number from which fileShortFrame builds a frame.
 */
#include "comm/scaleframes.h"

#include "app/helpers.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace frameio {

quint16 readU16(const quint8 *p)
{
    // The bytes 0x34, 0x12 read as 0x1234, whatever the byte order of the machine.
    return quint16(p[0] | (p[1] << 8));
}

void writeU16(quint8 *p, quint16 v)
{
    p[0] = quint8(lowByte(v));
    p[1] = quint8(secondByte(v));
}

void copyData(quint8 *dest, int capacity, const void *source, int length)
{
    // Clearing the full capacity first leaves zeros behind a short payload, and a null source
    // gives an all-zero area. Longer data is cut without notice: 300 bytes into a capacity of 256
    // copies 256.
    std::memset(dest, 0, size_t(capacity));
    if (source && length > 0)
        std::memcpy(dest, source, size_t(std::min(length, capacity)));
}

quint16 checksum16(const quint8 *bytes, int length)
{
    // Only the low 16 bits are kept, so a sum of 0x12345 gives 0x2345.
    return quint16(byteSum(bytes, length) & 0xFFFF);
}

} // namespace frameio

namespace {

quint32 readU32(const quint8 *p)
{
    // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

void writeU32(quint8 *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = quint8((v >> (8 * i)) & 0xFF);
}

} // namespace

using frameio::readU16;
using frameio::writeU16;

// ---- ShortFrame ----

quint16 ShortFrame::packetNumber() const
{
    return readU16(bytes.data() + PacketOffset);
}

void ShortFrame::setPacketNumber(quint16 packet)
{
    writeU16(bytes.data() + PacketOffset, packet);
}

ShortFrame ShortFrame::make(quint8 command, quint16 packet, const void *data, int length)
{
    ShortFrame f;
    f.setCommand(command);
    f.setPacketNumber(packet);
    f.setData(data, length);
    // Comes last, when command, packet number and data are in place.
    f.updateChecksum();
    return f;
}

// ---- LongFrame ----

quint16 LongFrame::type() const
{
    return readU16(bytes.data() + TypeOffset);
}

void LongFrame::setType(quint16 type)
{
    writeU16(bytes.data() + TypeOffset, type);
}

quint32 LongFrame::packetNumber() const
{
    return readU32(bytes.data() + PacketOffset);
}

void LongFrame::setPacketNumber(quint32 packet)
{
    writeU32(bytes.data() + PacketOffset, packet);
}

LongFrame LongFrame::make(quint16 type, quint32 packet, const void *data, int length)
{
    LongFrame f;
    f.bytes[MarkerOffset] = Marker;
    f.setType(type);
    f.setPacketNumber(packet);
    f.setData(data, length);
    f.updateChecksum();
    return f;
}

LongFrame LongFrame::fromShort(const ShortFrame &frame, quint16 type)
{
    // The short frame's command is not carried over; the caller's type takes its place. The full
    // data area is passed on, and make() computes a new checksum.
    return make(type, frame.packetNumber(), frame.data(), ShortFrame::DataSize);
}

// ---- factory codes and file table ----

namespace {

QMutex &factoryCodesMutex()
{
    // Created on first use, so it is ready even for a caller running during static initialization.
    static QMutex mutex;
    return mutex;
}

FactoryCodes &factoryCodesStore()
{
    static FactoryCodes codes;
    return codes;
}

} // namespace

FactoryCodes factoryCodes()
{
    QMutexLocker lock(&factoryCodesMutex());
    // The copy is made before the lock is released, so a caller never sees half-replaced codes.
    return factoryCodesStore();
}

void setFactoryCodes(const FactoryCodes &codes)
{
    QMutexLocker lock(&factoryCodesMutex());
    factoryCodesStore() = codes;
}

ShortFrame firmwareLoadRequestFrame()
{
    // The local copy keeps the data pointer valid while the frame is built, without holding the
    // lock.
    const FactoryCodes codes = factoryCodes();
    return ShortFrame::make(FrameCode::FirmwareLoad, FrameCode::FirmwareLoadPacket, codes.firmwareLoad.data(),
                            int(codes.firmwareLoad.size()));
}

const std::array<ScaleFileEntry, 5> &fontFileEntries()
{
    static const std::array<ScaleFileEntry, 5> entries{{
        {0, 0x03, 256, 25, 13},
        {1, 0x04, 272, 26, 14},
        {2, 0x05, 960, 27, 15},
        {3, 0x06, 0, 28, 16},
        {4, 0x95, 0, 29, 21},
    }};
    return entries;
}

const std::array<ScaleFileEntry, 4> &dataFileEntries()
{
    // The first column skips from 6 to 9 and 12, so it cannot serve as an array position.
    static const std::array<ScaleFileEntry, 4> entries{{
        {5, 0x94, 0, 30, 20},
        {6, 0x93, 0, 31, 19},
        {9, 0x07, 2048, 34, 17},
        {12, 0x42, 2048, 47, 66},
    }};
    return entries;
}

ShortFrame fileShortFrame(const ScaleFileEntry &entry, int packet, const void *data, int length)
{
    // Packet counts from 0 within the file: with firstPacket 256, packet 2 is numbered 258. A sum
    // above 65535 wraps to 16 bits.
    return ShortFrame::make(entry.command, quint16(entry.firstPacket + packet), data, length);
}
