#include "funcset/scaleparams.h"

#include "funcset/barcodeformat.h"
#include "app/baseconfig.h"
#include "funcset/funcsetkeys.h"
#include "app/helpers.h"
#include "app/yxconfig.h"

#include <cstring>

namespace {

// Block bytes that no key of the table names.
constexpr int kDayByte = 0; // then month, year, hour, minute
constexpr int kFullCodeByte = 58;
constexpr int kConstant56Byte = 65;
constexpr uint8_t kConstant56 = 0x56;
constexpr int kConstantOneByte = 96;
constexpr int kFrameSumOffset = kScaleParamBlockOffset + kScaleParamBlockSize; // 259

struct LabelTypeCode {
    const char *text;
    int code;
};
const LabelTypeCode kLabelTypeCodes[] = {
    {"A0", 1},  {"A1", 2},  {"B0", 4},   {"B1", 8}, {"C0", 16},
    {"C1", 32}, {"D0", 64}, {"D1", 128}, {"E0", 3}, {"E1", 12},
};

uint8_t bcdByte(int value) {
    return uint8_t(((value / 10) % 10) << 4 | (value % 10));
}

int lowestMaskBit(uint8_t mask) {
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1 << bit))
            return bit;
    }
    return 0;
}

// The cached switches belong to the main settings object; an object over any
// other file holds them as plain keys of its own.
bool lockTareFlag(BaseConfig &config) {
    if (auto *yx = qobject_cast<YxConfig *>(&config))
        return yx->lockTareFlag();
    return systemSetting(SysKey::LockTareFlag)->readFrom(config).toBool();
}

bool isFullCode(BaseConfig &config) {
    if (auto *yx = qobject_cast<YxConfig *>(&config))
        return yx->isFullCode();
    return systemSetting(SysKey::isFullCode)->readFrom(config).toBool();
}

void setIsFullCode(BaseConfig &config, bool value) {
    if (auto *yx = qobject_cast<YxConfig *>(&config)) {
        yx->setIsFullCode(value);
        return;
    }
    const SystemSetting &row = *systemSetting(SysKey::isFullCode);
    if (row.readFrom(config).toBool() != value)
        config.setValue(row.group, row.key, value);
}

// A password is up to four decimal digits; anything else is sent as 0000, and
// a longer number keeps its last four digits.
int passwordValue(const QString &text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return 0;
    return int(value % 10000);
}

uint8_t barcodeElementByte(const BarcodeFieldKind &element) {
    if (!element.enabled)
        return 0;
    if (element.id >= BarcodeRow::FirstFixedText && element.id <= BarcodeRow::LastSymbol)
        return element.code;
    if (element.hasDecimals)
        return uint8_t(element.decimals * 16 + element.length);
    switch (element.id) {
    case BarcodeRow::PT:
        return uint8_t(element.code + element.length);
    case BarcodeRow::SecondCheckDigit:
        return 0x4E;
    case BarcodeRow::ConstantDigit:
        return uint8_t(0xC0 + element.length);
    case BarcodeRow::PricingMethod:
        // Never reached: the pricing-method row is not enabled (returned 0
        // above) and has no key letter, so no parsed format holds it; a
        // decoded 0xE0 therefore renders to nothing and is not sent back.
        return 0xE0;
    default:
        return uint8_t(element.code * 16 + element.length);
    }
}

void decodeBarcodeElement(BarcodeFieldKind &element, uint8_t b) {
    if (b >= 0x08 && b <= 0x0A) {
        barcodeExtendedElementByCode(element, b);
    } else if ((b >= 0x18 && b <= 0x1F) || (b >= 0x28 && b <= 0x2F) || (b >= 0x38 && b <= 0x3E) ||
               b == 0x4E) {
        barcodeElementByCode(element, b);
        element.length = 1;
    } else if (b == 0) {
        barcodeElementByIndex(element, BarcodeRow::Null);
    } else if (b == 0xE0) {
        barcodeElementByIndex(element, BarcodeRow::PricingMethod);
    } else if (b >= 0x48 && b <= 0x4D) {
        barcodeElementByIndex(element, BarcodeRow::PT);
        element.length = uint8_t(b - 0x48);
    } else if (b / 16 == 0) {
        barcodeElementByIndex(element, BarcodeRow::Weight);
        element.length = b & 0x0F;
        element.hasDecimals = 1;
        element.decimals = 0;
        element.enabled = 1;
    } else if (b / 16 == 12) {
        barcodeElementByIndex(element, BarcodeRow::ConstantDigit);
        element.length = uint8_t(b - 0xC0);
    } else {
        barcodeElementByCode(element, b / 16);
        element.length = b & 0x0F;
        element.enabled = 1;
        element.hasDecimals = 0;
    }
}

QString barcodeTextOfBytes(const uint8_t *bytes) {
    BarcodeFieldKind elements[kBarcodeElementCount];
    clearBarcodeElements(elements, kBarcodeElementCount);
    for (int i = 0; i < kBarcodeElementCount; ++i)
        decodeBarcodeElement(elements[i], bytes[i]);
    return barcodeFormatText(elements);
}

void barcodeBytesOfText(const QString &format, uint8_t *bytes) {
    BarcodeFieldKind elements[kBarcodeElementCount];
    parseBarcodeFormat(format, 0, elements);
    for (int i = 0; i < kBarcodeElementCount; ++i)
        bytes[i] = barcodeElementByte(elements[i]);
}

void encodeKey(BaseConfig &config, const FunctionSettingKey &row, uint8_t *block,
               const QString &unlockPassword) {
    const QString &group = SysKey::GroupDefault;
    const QString key = QLatin1String(row.key);
    uint8_t *b = block + row.blockOffset;
    switch (row.encoding) {
    case ParamEncoding::None:
    case ParamEncoding::ServerIp:        // the scale keeps its own address
    case ParamEncoding::BarcodeDecimals: // travels with BarcodeFormat
        break;
    case ParamEncoding::Byte:
        *b = uint8_t(lowByte(config.getInt(group, key, row.codecDefault)));
        break;
    case ParamEncoding::Offset9:
        *b = uint8_t(lowByte(config.getInt(group, key, row.codecDefault) + 9));
        break;
    case ParamEncoding::Flag:
    case ParamEncoding::FlagNumber:
        *b = config.getBool(group, key, row.codecDefault != 0) ? 1 : 0;
        break;
    case ParamEncoding::InvertedFlag:
    case ParamEncoding::InvertedFlagUnlessOne:
        *b = config.getBool(group, key, row.codecDefault != 0) ? 0 : 1;
        break;
    case ParamEncoding::TwoValueFlag:
        *b = config.getBool(group, key, row.codecDefault != 0) ? row.trueByteOrMask : row.falseByte;
        break;
    case ParamEncoding::Bit:
        if (config.getBool(group, key, row.codecDefault != 0))
            *b |= row.trueByteOrMask;
        break;
    case ParamEncoding::BitNumber:
        if (config.getBool(group, key, row.codecDefault != 0))
            *b |= uint8_t(1 << lowestMaskBit(row.trueByteOrMask));
        break;
    case ParamEncoding::Word16: {
        const int value = config.getInt(group, key, row.codecDefault);
        b[0] = uint8_t(lowByte(value));
        b[1] = uint8_t(secondByte(value));
        break;
    }
    case ParamEncoding::WeightUnitMask: {
        const int mask = config.getInt(group, key, row.codecDefault);
        b[0] = uint8_t(mask & 0x7F);
        b[1] = uint8_t((mask >> 7) & 0x3F);
        break;
    }
    case ParamEncoding::Password: {
        const int bcd = toBcd(passwordValue(config.getString(group, key, unlockPassword)), 4);
        b[0] = uint8_t(lowByte(bcd));
        b[1] = uint8_t(secondByte(bcd));
        break;
    }
    case ParamEncoding::LabelTypeCode:
        *b = uint8_t(paramCodeValue(config.getString(group, key, QString())));
        break;
    case ParamEncoding::LockTareFunction:
        *b = (!lockTareFlag(config) && config.getBool(group, key, row.codecDefault != 0)) ? 1 : 0;
        break;
    case ParamEncoding::BarcodeFormat: {
        const FunctionSettingKey *decimalsRow = findFunctionSettingKey(ParamEncoding::BarcodeDecimals);
        const QString format = config.getString(group, key, QString());
        if (format.isEmpty())
            break;
        const int decimals =
            decimalsRow ? config.getInt(group, QLatin1String(decimalsRow->key), decimalsRow->codecDefault)
                        : 0;
        BarcodeFieldKind elements[kBarcodeElementCount];
        parseBarcodeFormat(format, decimals, elements);
        for (int i = 0; i < kBarcodeElementCount; ++i)
            b[i] = barcodeElementByte(elements[i]);
        break;
    }
    }
}

void decodeKey(BaseConfig &config, const FunctionSettingKey &row, const uint8_t *block) {
    const QString &group = SysKey::GroupDefault;
    const QString key = QLatin1String(row.key);
    const uint8_t *b = block + row.blockOffset;
    switch (row.encoding) {
    case ParamEncoding::None:
    case ParamEncoding::BarcodeDecimals: // written with BarcodeFormat
        break;
    case ParamEncoding::Byte:
        config.setValue(group, key, int(*b));
        break;
    case ParamEncoding::Offset9:
        config.setValue(group, key, int(*b) - 9);
        break;
    case ParamEncoding::Flag:
    case ParamEncoding::LockTareFunction:
        config.setValue(group, key, *b == 1);
        break;
    case ParamEncoding::FlagNumber:
        // A number, but only 0 or 1: the encoder sends any other as 1, and a
        // block saved and sent back must decode to the same settings.
        config.setValue(group, key, *b != 0 ? 1 : 0);
        break;
    case ParamEncoding::InvertedFlag:
        config.setValue(group, key, *b == 0);
        break;
    case ParamEncoding::InvertedFlagUnlessOne:
        config.setValue(group, key, *b != 1);
        break;
    case ParamEncoding::TwoValueFlag:
        config.setValue(group, key, *b == row.trueByteOrMask);
        break;
    case ParamEncoding::Bit:
        config.setValue(group, key, (*b & row.trueByteOrMask) != 0);
        break;
    case ParamEncoding::BitNumber:
        // The encoder only ever sets the lowest bit of the mask: any bit of
        // the field reads as 1.
        config.setValue(group, key, (*b & row.trueByteOrMask) != 0 ? 1 : 0);
        break;
    case ParamEncoding::Word16:
        config.setValue(group, key, int(b[0]) + 256 * int(b[1]));
        break;
    case ParamEncoding::WeightUnitMask: {
        int mask = b[0];
        for (int bit = 0; bit < 6; ++bit) {
            if (b[1] & (1 << bit))
                mask |= 1 << (bit + 7);
        }
        config.setValue(group, key, mask);
        break;
    }
    case ParamEncoding::Password: {
        // Four BCD digits; bytes that are no BCD are sent back as 0000.
        const QString digits = QString::asprintf("%02x%02x", b[0], b[1]);
        bool bcd = true;
        for (const QChar c : digits)
            bcd = bcd && c.isDigit();
        config.setValue(group, key, bcd ? digits : QStringLiteral("0000"));
        break;
    }
    case ParamEncoding::LabelTypeCode:
        config.setValue(group, key, paramCodeText(*b));
        break;
    case ParamEncoding::ServerIp:
        config.setValue(group, key, QString::asprintf("%d.%d.%d.%d", b[0], b[1], b[2], b[3]));
        break;
    case ParamEncoding::BarcodeFormat: {
        config.setValue(group, key, decodeBarcodeFormatBytes(b));
        // The block carries no decimals for a weight field it can decode.
        if (const FunctionSettingKey *decimalsRow = findFunctionSettingKey(ParamEncoding::BarcodeDecimals))
            config.setValue(group, QLatin1String(decimalsRow->key), 0);
        break;
    }
    }
}

} // namespace

QString decodeBarcodeFormatBytes(const uint8_t *bytes) {
    // Not every element text parses back to the element it came from: a
    // symbol the block may not carry ("(") is sent as 0, and a 0 decodes to
    // nothing, so the next round trip would move every later element one
    // place left; a constant 15 reads back as the digits 1 and 5; the euro
    // sign is no single byte of the code page. The text is therefore taken
    // to what the encoder makes of it, so that the block the encoder sends
    // decodes to the same text again.
    QString text = barcodeTextOfBytes(bytes);
    for (int round = 0; round < 8; ++round) {
        uint8_t encoded[kBarcodeElementCount];
        barcodeBytesOfText(text, encoded);
        const QString again = barcodeTextOfBytes(encoded);
        if (again == text)
            break;
        text = again;
    }
    return text;
}

void encodeScaleParams(BaseConfig &config, uint8_t factory, uint8_t *frame, const QDateTime &now) {
    if (!frame)
        return;
    std::memset(frame, 0, kScaleParamFrameSize);
    frame[0] = factory == 0 ? kScaleParamCommand : kScaleParamFactoryCommand;
    frame[1] = uint8_t(lowByte(kScaleParamPacketNumber));
    frame[2] = uint8_t(secondByte(kScaleParamPacketNumber));

    uint8_t *block = frame + kScaleParamBlockOffset;
    const QDate date = now.date();
    const QTime time = now.time();
    block[kDayByte] = bcdByte(date.day());
    block[kDayByte + 1] = bcdByte(date.month());
    block[kDayByte + 2] = bcdByte(date.year() % 100);
    block[kDayByte + 3] = bcdByte(time.hour());
    block[kDayByte + 4] = bcdByte(time.minute());

    const QString unlockPassword = defaultUnlockPassword(config);
    const FunctionSettingKey *rows = functionSettingKeys();
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        if (rows[i].blockOffset >= 0)
            encodeKey(config, rows[i], block, unlockPassword);
    }
    block[kFullCodeByte] = isFullCode(config) ? 1 : 0;
    block[kConstant56Byte] = kConstant56;
    block[kConstantOneByte] = 1;

    const int sum = byteSum(frame, kFrameSumOffset);
    frame[kFrameSumOffset] = uint8_t(lowByte(sum));
    frame[kFrameSumOffset + 1] = uint8_t(secondByte(sum));
}

void decodeScaleParams(BaseConfig &config, const uint8_t *block) {
    if (!block)
        return;
    const FunctionSettingKey *rows = functionSettingKeys();
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        if (rows[i].blockOffset >= 0)
            decodeKey(config, rows[i], block);
    }
    setIsFullCode(config, block[kFullCodeByte] == 1);
}

QString paramCodeText(int code) {
    for (const LabelTypeCode &entry : kLabelTypeCodes) {
        if (entry.code == code)
            return QLatin1String(entry.text);
    }
    return QString();
}

int paramCodeValue(const QString &text) {
    for (const LabelTypeCode &entry : kLabelTypeCodes) {
        if (text == QLatin1String(entry.text))
            return entry.code;
    }
    return 0;
}
