#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

class BaseConfig;

// The scale keeps its function settings in one 256-byte block; on the PC they
// are the keys of group "Default" of SYSTEM.CFG. The encoder reads the keys
// and builds the short frame that carries the block, the decoder writes the
// keys back from an uploaded block. The two are not exact mirror images: the
// clock, two constants and the server address are one-way, and a barcode
// format loses what the block cannot hold.

constexpr int kScaleParamBlockSize = 256;
constexpr int kScaleParamFrameSize = 261; // command, packet number, block, byte sum
constexpr int kScaleParamBlockOffset = 3; // frame byte of block byte 0
constexpr int kScaleParamPacketNumber = 20;
constexpr uint8_t kScaleParamCommand = 0x0E;
constexpr uint8_t kScaleParamFactoryCommand = 0x54;

// Fills the whole short frame (kScaleParamFrameSize bytes): command byte
// (0x0E when `factory` is 0, else 0x54), packet number 20, the block built
// from group "Default" of `config` and the clock `now`, and the 16-bit byte
// sum of frame bytes 0 to 258 in bytes 259 and 260, low byte first. Bytes the
// block does not name are zeroed.
//
// `config` is normally the program-wide YxConfig (its cached tare-lock and
// full-code switches are used); any other settings object over a function
// settings file works too. Safe to call on a communication thread while the
// GUI thread writes the same object.
void encodeScaleParams(BaseConfig &config, uint8_t factory, uint8_t *frame,
                       const QDateTime &now = QDateTime::currentDateTime());

// Writes the keys of group "Default" of `config` from the 256 bytes of an
// uploaded block. Reports nothing.
void decodeScaleParams(BaseConfig &config, const uint8_t *block);

// The format text of the six barcode element bytes of a block, taken to
// the form whose encoding decodes to the same text again (the text cannot
// hold every byte pattern: empty places, disabled symbols).
QString decodeBarcodeFormatBytes(const uint8_t *bytes);

// Label-type codes of block bytes 107, 108 and 115: "A0" 1, "A1" 2, "B0" 4,
// "B1" 8, "C0" 16, "C1" 32, "D0" 64, "D1" 128, "E0" 3, "E1" 12. Texts are
// compared with case; anything else gives 0 / the empty text.
QString paramCodeText(int code);
int paramCodeValue(const QString &text);
