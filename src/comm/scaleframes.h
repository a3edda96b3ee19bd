#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstring>

// The two binary frame forms that the scale library carries. Both are plain
// byte arrays written field by field at fixed little-endian offsets, so they
// can be handed to the library as they are.

namespace frameio {
quint16 readU16(const quint8 *p);
void writeU16(quint8 *p, quint16 v);
// Zeroes the capacity bytes at dest, then copies up to capacity bytes of source.
void copyData(quint8 *dest, int capacity, const void *source, int length);
// Byte sum of the first length bytes, as a 16-bit checksum stores it.
quint16 checksum16(const quint8 *bytes, int length);
} // namespace frameio

// What both frame forms share: N bytes whose 256 data bytes start at
// DataOff and are followed by the 16-bit byte sum of everything before it.
template <typename Frame, int N, int DataOff> struct ChecksummedFrame {
    static constexpr int Size = N;
    static constexpr int DataOffset = DataOff;
    static constexpr int DataSize = 256;
    static constexpr int ChecksumOffset = DataOff + DataSize;

    std::array<quint8, Size> bytes{};

    quint8 *data() { return bytes.data() + DataOffset; }
    const quint8 *data() const { return bytes.data() + DataOffset; }
    // Copies up to 256 bytes; the rest of the data area becomes zero.
    void setData(const void *source, int length) { frameio::copyData(data(), DataSize, source, length); }
    quint16 checksum() const { return frameio::readU16(bytes.data() + ChecksumOffset); }
    // Byte sum of the bytes before the checksum as it should be stored.
    quint16 computeChecksum() const { return frameio::checksum16(bytes.data(), ChecksumOffset); }
    void updateChecksum() { frameio::writeU16(bytes.data() + ChecksumOffset, computeChecksum()); }
    bool checksumValid() const { return checksum() == computeChecksum(); }

    quint8 *raw() { return bytes.data(); }
    const quint8 *raw() const { return bytes.data(); }

    // Reads a frame from Size raw bytes (a null pointer gives a zero frame).
    static Frame fromRaw(const quint8 *raw) {
        Frame f;
        if (raw)
            std::memcpy(f.bytes.data(), raw, Size);
        return f;
    }
};

// 261 bytes: command, 16-bit packet number, 256 data bytes, 16-bit byte sum.
struct ShortFrame : ChecksummedFrame<ShortFrame, 261, 3> {
    static constexpr int CommandOffset = 0;
    static constexpr int PacketOffset = 1;

    quint8 command() const { return bytes[CommandOffset]; }
    void setCommand(quint8 command) { bytes[CommandOffset] = command; }
    quint16 packetNumber() const;
    void setPacketNumber(quint16 packet);

    // A complete frame (checksum stored); data may be null.
    static ShortFrame make(quint8 command, quint16 packet, const void *data = nullptr, int length = 0);
};

// 265 bytes: 0xD2, 16-bit type, 32-bit packet number, 256 data bytes, 16-bit byte sum.
struct LongFrame : ChecksummedFrame<LongFrame, 265, 7> {
    static constexpr quint8 Marker = 0xD2;
    static constexpr int MarkerOffset = 0;
    static constexpr int TypeOffset = 1;
    static constexpr int PacketOffset = 3;

    quint16 type() const;
    void setType(quint16 type);
    quint32 packetNumber() const;
    void setPacketNumber(quint32 packet);

    static LongFrame make(quint16 type, quint32 packet, const void *data = nullptr, int length = 0);
    // The long form of a short frame: same data, the packet number widened,
    // the type in place of the command.
    static LongFrame fromShort(const ShortFrame &frame, quint16 type);
};

static_assert(sizeof(ShortFrame) == ShortFrame::Size, "ShortFrame must be 261 bytes");
static_assert(sizeof(LongFrame) == LongFrame::Size, "LongFrame must be 265 bytes");
static_assert(ShortFrame::DataOffset + ShortFrame::DataSize == ShortFrame::ChecksumOffset, "short layout");
static_assert(ShortFrame::ChecksumOffset + 2 == ShortFrame::Size, "short layout");
static_assert(ShortFrame::PacketOffset + 2 == ShortFrame::DataOffset, "short layout");
static_assert(LongFrame::DataOffset + LongFrame::DataSize == LongFrame::ChecksumOffset, "long layout");
static_assert(LongFrame::ChecksumOffset + 2 == LongFrame::Size, "long layout");
static_assert(LongFrame::PacketOffset + 4 == LongFrame::DataOffset, "long layout");

// Commands and long types of the frames built by the thread.
namespace FrameCode {
constexpr quint8 ParamRequest = 0x6C;      // 'l'
constexpr quint16 ParamRequestType = 42;
constexpr quint8 ParamMode0 = 0x0E;
constexpr quint16 ParamMode0Type = 9;
constexpr quint8 ParamModeOther = 0x54;    // 'T'
constexpr quint16 ParamModeOtherType = 10;
constexpr quint8 FactoryBlock = 0x50;      // 'P', short form only
constexpr quint8 FirmwareLoad = 0x0E;      // short form only
constexpr quint16 FirmwareLoadPacket = 16;
constexpr quint16 ParamPacket = 20;
} // namespace FrameCode

// Values of the factory road that the scale itself fixes: the marker byte
// that opens the factory block (byte 0, command 0x50) and the three bytes
// that open the firmware-loading request (command 0x0E, packet 16). The
// scale's maker has not published them; the defaults below are placeholders
// for the scales and the emulator we test against. This is the one place
// they live: change the defaults here, or call setFactoryCodes before any
// transfer starts (e.g. at program start) for a scale generation that
// expects others.
struct FactoryCodes {
    quint8 blockMarker = 0xA5;
    std::array<quint8, 3> firmwareLoad{{0x55, 0xAA, 0x5A}};
};
// The codes in force (a copy; safe on any thread).
FactoryCodes factoryCodes();
void setFactoryCodes(const FactoryCodes &codes);
// The firmware-loading request: command 0x0E, packet 16, the three codes,
// the rest zero.
ShortFrame firmwareLoadRequestFrame();

// One font or data file of the work directory and how it is sent.
struct ScaleFileEntry {
    int index;            // index in scaleFontFileNames (the file's name)
    quint8 command;       // short form
    quint16 firstPacket;  // packet number of packet 0
    int step;             // CommStep reported
    quint16 longType;     // long form
};

// Entries sent by downloadFontFiles (single-byte fonts) and downloadDataFiles
// (double-byte and other files), in the order they are sent.
const std::array<ScaleFileEntry, 5> &fontFileEntries();
const std::array<ScaleFileEntry, 4> &dataFileEntries();

// Short frame of packet k of a file entry (command, first packet + k, data);
// its long form is LongFrame::fromShort with the entry's longType.
ShortFrame fileShortFrame(const ScaleFileEntry &entry, int packet, const void *data, int length);
