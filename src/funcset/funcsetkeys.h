#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class BaseConfig;

// The scale's function settings are the keys of group "Default" of SYSTEM.CFG
// (and of the function settings files exported, imported and shipped as
// "funsetdef.cfg"). One table describes every key: the widget of the function
// settings dialog that edits it, its default there, its range, and where and
// how the parameter block codec stores it. Both the dialog and the codec read
// this table; no key name is written anywhere else.

enum class FunctionKeyKind : uint8_t {
    Combo,    // current item index
    Check,    // boolean
    Spin,     // integer
    Edit,     // text
    Computed, // written by the dialog from widgets that carry no key
    Internal, // kept in the group, edited by no widget
};

// How a key is stored in the 256-byte parameter block.
enum class ParamEncoding : uint8_t {
    None,                  // not in the block
    Byte,                  // low 8 bits; decoded unsigned
    Offset9,               // value + 9; decoded byte - 9
    Flag,                  // true 1, false 0; decoded true only for 1
    InvertedFlag,          // true 0, false 1; decoded true only for 0
    InvertedFlagUnlessOne, // true 0, false 1; decoded true for anything but 1
    TwoValueFlag,          // trueByte / falseByte; decoded true only for trueByte
    FlagNumber,            // true 1, false 0; decoded as the byte's number
    Bit,                   // the mask's bit of a shared byte; decoded as boolean
    BitNumber,             // lowest bit of the mask when true; decoded as the masked bits' number
    Word16,                // 16 bits, low byte first
    WeightUnitMask,        // mask bits 0-6 in the first byte, 7-12 in the second
    Password,              // four BCD digits in two bytes
    LabelTypeCode,         // paramCodeValue / paramCodeText
    ServerIp,              // four bytes, written by the decoder only
    LockTareFunction,      // flag, sent as 0 while the tare lock switch is on
    BarcodeFormat,         // six element bytes from the format and its weight decimals
    BarcodeDecimals,       // weight decimals of the block's barcode format (travels with it)
};

struct FunctionSettingKey {
    const char *key;
    const char *widget; // object name of the dialog's widget; empty when none
    FunctionKeyKind kind;
    int defaultValue; // dialog default: index, 0/1, value (ignored for Edit rows)
    int minimum;      // spin box range, combo index range; edits: 0
    int maximum;      // ... and for edits the longest text
    int blockOffset;  // first block byte, -1 when not in the block
    ParamEncoding encoding;
    int codecDefault;       // the encoder's default when the key is absent
    uint8_t trueByteOrMask; // TwoValueFlag: byte for true; Bit/BitNumber: the mask
    uint8_t falseByte;      // TwoValueFlag: byte for false
};

// All rows, the dialog's widgets page by page first (134 rows), then the
// computed keys and the keys no widget edits. The switches "LockTareFlag" and
// "isFullCode" of the same group belong to YxConfig, which caches them.
const FunctionSettingKey *functionSettingKeys();
int functionSettingKeyCount();
// The row of a key (compared without case, as the settings files are), or
// nullptr.
const FunctionSettingKey *findFunctionSettingKey(const QString &key);
// The first row stored with that encoding (for the single-row encodings).
const FunctionSettingKey *findFunctionSettingKey(ParamEncoding encoding);

// The state of the "Use Message2" box is also written, as 1 or 0, into this
// key of group "Function" for readers outside the program; nothing here reads
// it back.
extern const char *const kUseMessage2FunctionKey;

// The default unlock password stands in for every unlock password key that is
// absent. It is a setting of SYSTEM.CFG: group "Security", key
// "DefaultUnlockPassword", shipped as "6284".
extern const char *const kDefaultUnlockPasswordGroup;
extern const char *const kDefaultUnlockPasswordKey;
extern const char *const kShippedUnlockPassword;
QString defaultUnlockPassword(const BaseConfig &config);

// The value the dialog shows for an absent key, as a number: for a key the
// parameter block carries, the value the block takes while the key is absent
// (codecDefault), so that saving without an edit sends what was sent before;
// for any other key the row's defaultValue.
int functionSettingDefaultValue(const FunctionSettingKey &row);

// The dialog's default of a row, typed for its widget: an int for combo and
// spin boxes and the weight-unit mask, a bool for check boxes, a text for edits
// (the default unlock password for the six unlock password keys).
QVariant functionSettingDefault(const FunctionSettingKey &row, const BaseConfig &config);
