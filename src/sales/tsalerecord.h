#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

// One uploaded sales record: a packed 308-byte record, integers 32-bit
// little-endian, doubles IEEE 754 binary64 little-endian, texts zero-padded
// byte arrays. The bytes are the record; every field is read and written at
// its explicit offset, so the layout depends neither on the compiler's packing
// nor on the host's byte order.
//
// A text may fill its whole array (no terminating zero), so every reader takes
// at most the array's width.
//
// Encodings of the texts: PluName, MerchantName and BatchNo hold UTF-8; the
// scale address and the three time texts are plain ASCII in practice and are
// held in the local 8-bit code page. The writers read every text as UTF-8,
// which is the same for ASCII.
class TSaleRecord {
public:
    static constexpr int Size = 308;

    enum Offset : int {
        OffLeading = 0,         // int32, always 0 from the upload callback
        OffScaleId = 4,         // text 30
        OffUserID = 34,         // int32
        OffLFCode = 38,         // int32
        OffPluName = 42,        // text 40
        OffUnitPrice = 82,      // double
        OffWeightUnit = 90,     // int32
        OffWeight = 94,         // double
        OffTotalPrice = 102,    // double
        OffSaleTime = 110,      // text 20
        OffOnlineTime = 130,    // text 20
        OffRebate = 150,        // int32
        OffQuantity = 154,      // int32
        OffClerk = 158,         // int32
        OffMerchantName = 162,  // text 41
        OffShelfDays = 203,     // int32
        OffOriTotalPrice = 207, // double
        OffGrossWeight = 215,   // double
        OffBatchNo = 223,       // text 17
        OffExpiration = 240,    // text 20
        OffPackWeight = 260,    // double
        OffErrorWeight = 268,   // double
        OffSerialNum = 276,     // int32
        OffGstRounding = 280,   // double
        OffDeptId = 288,        // int32
        OffSGSTMoney = 292,     // double
        OffCGSTMoney = 300,     // double
        OffEnd = 308,
    };

    // Array widths, and the longest text each array is filled with (the
    // remaining byte keeps a terminating zero where the record has one).
    enum Width : int {
        WScaleId = 30,
        WPluName = 40,
        WSaleTime = 20,
        WOnlineTime = 20,
        WMerchantName = 41,
        WBatchNo = 17,
        WExpiration = 20,

        MaxScaleId = 30,
        MaxPluName = 40,
        MaxTime = 19,
        MaxMerchantName = 40,
        MaxBatchNo = 16,
    };

    TSaleRecord() { clear(); }
    void clear() { std::memset(m_bytes, 0, Size); }

    const char *data() const { return reinterpret_cast<const char *>(m_bytes); }
    char *data() { return reinterpret_cast<char *>(m_bytes); }
    QByteArray toBytes() const { return QByteArray(data(), Size); }
    // Takes the first Size bytes; a shorter block leaves the rest zero.
    static TSaleRecord fromBytes(const QByteArray &bytes);

    bool operator==(const TSaleRecord &o) const { return std::memcmp(m_bytes, o.m_bytes, Size) == 0; }
    bool operator!=(const TSaleRecord &o) const { return !(*this == o); }

    qint32 int32At(int off) const;
    void setInt32(int off, qint32 v);
    double doubleAt(int off) const;
    void setDouble(int off, double v);
    // Bytes before the first zero byte, at most width bytes.
    QByteArray textAt(int off, int width) const;
    // Copies at most maxLen bytes (maxLen <= width) and zero-fills the rest of
    // the array. The caller cuts on a character boundary when that matters.
    void setText(int off, int width, int maxLen, const QByteArray &text);

#define TSALE_INT(name)                                                                                      \
    qint32 name() const {                                                                                    \
        return int32At(Off##name);                                                                           \
    }                                                                                                        \
    void set##name(qint32 v) {                                                                               \
        setInt32(Off##name, v);                                                                              \
    }
#define TSALE_REAL(name)                                                                                     \
    double name() const {                                                                                    \
        return doubleAt(Off##name);                                                                          \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        setDouble(Off##name, v);                                                                             \
    }
#define TSALE_TEXT(name, maxLen)                                                                             \
    QByteArray name() const {                                                                                \
        return textAt(Off##name, W##name);                                                                   \
    }                                                                                                        \
    void set##name(const QByteArray &v) {                                                                    \
        setText(Off##name, W##name, maxLen, v);                                                              \
    }

    TSALE_INT(Leading)
    TSALE_TEXT(ScaleId, MaxScaleId)
    TSALE_INT(UserID)
    TSALE_INT(LFCode)
    TSALE_TEXT(PluName, MaxPluName)
    TSALE_REAL(UnitPrice)
    TSALE_INT(WeightUnit)
    TSALE_REAL(Weight)
    TSALE_REAL(TotalPrice)
    TSALE_TEXT(SaleTime, MaxTime)
    TSALE_TEXT(OnlineTime, MaxTime)
    TSALE_INT(Rebate)
    TSALE_INT(Quantity)
    TSALE_INT(Clerk)
    TSALE_TEXT(MerchantName, MaxMerchantName)
    TSALE_INT(ShelfDays)
    TSALE_REAL(OriTotalPrice)
    TSALE_REAL(GrossWeight)
    TSALE_TEXT(BatchNo, MaxBatchNo)
    TSALE_TEXT(Expiration, MaxTime)
    TSALE_REAL(PackWeight)
    TSALE_REAL(ErrorWeight)
    TSALE_INT(SerialNum)
    TSALE_REAL(GstRounding)
    TSALE_INT(DeptId)
    TSALE_REAL(SGSTMoney)
    TSALE_REAL(CGSTMoney)

#undef TSALE_INT
#undef TSALE_REAL
#undef TSALE_TEXT

private:
    unsigned char m_bytes[Size];
};

// The field table must tile the record exactly.
static_assert(TSaleRecord::OffScaleId == TSaleRecord::OffLeading + 4, "layout");
static_assert(TSaleRecord::OffUserID == TSaleRecord::OffScaleId + TSaleRecord::WScaleId, "layout");
static_assert(TSaleRecord::OffLFCode == TSaleRecord::OffUserID + 4, "layout");
static_assert(TSaleRecord::OffPluName == TSaleRecord::OffLFCode + 4, "layout");
static_assert(TSaleRecord::OffUnitPrice == TSaleRecord::OffPluName + TSaleRecord::WPluName, "layout");
static_assert(TSaleRecord::OffWeightUnit == TSaleRecord::OffUnitPrice + 8, "layout");
static_assert(TSaleRecord::OffWeight == TSaleRecord::OffWeightUnit + 4, "layout");
static_assert(TSaleRecord::OffTotalPrice == TSaleRecord::OffWeight + 8, "layout");
static_assert(TSaleRecord::OffSaleTime == TSaleRecord::OffTotalPrice + 8, "layout");
static_assert(TSaleRecord::OffOnlineTime == TSaleRecord::OffSaleTime + TSaleRecord::WSaleTime, "layout");
static_assert(TSaleRecord::OffRebate == TSaleRecord::OffOnlineTime + TSaleRecord::WOnlineTime, "layout");
static_assert(TSaleRecord::OffQuantity == TSaleRecord::OffRebate + 4, "layout");
static_assert(TSaleRecord::OffClerk == TSaleRecord::OffQuantity + 4, "layout");
static_assert(TSaleRecord::OffMerchantName == TSaleRecord::OffClerk + 4, "layout");
static_assert(TSaleRecord::OffShelfDays == TSaleRecord::OffMerchantName + TSaleRecord::WMerchantName,
              "layout");
static_assert(TSaleRecord::OffOriTotalPrice == TSaleRecord::OffShelfDays + 4, "layout");
static_assert(TSaleRecord::OffGrossWeight == TSaleRecord::OffOriTotalPrice + 8, "layout");
static_assert(TSaleRecord::OffBatchNo == TSaleRecord::OffGrossWeight + 8, "layout");
static_assert(TSaleRecord::OffExpiration == TSaleRecord::OffBatchNo + TSaleRecord::WBatchNo, "layout");
static_assert(TSaleRecord::OffPackWeight == TSaleRecord::OffExpiration + TSaleRecord::WExpiration, "layout");
static_assert(TSaleRecord::OffErrorWeight == TSaleRecord::OffPackWeight + 8, "layout");
static_assert(TSaleRecord::OffSerialNum == TSaleRecord::OffErrorWeight + 8, "layout");
static_assert(TSaleRecord::OffGstRounding == TSaleRecord::OffSerialNum + 4, "layout");
static_assert(TSaleRecord::OffDeptId == TSaleRecord::OffGstRounding + 8, "layout");
static_assert(TSaleRecord::OffSGSTMoney == TSaleRecord::OffDeptId + 4, "layout");
static_assert(TSaleRecord::OffCGSTMoney == TSaleRecord::OffSGSTMoney + 8, "layout");
static_assert(TSaleRecord::OffEnd == TSaleRecord::OffCGSTMoney + 8, "layout");
static_assert(TSaleRecord::OffEnd == TSaleRecord::Size, "a sales record is 308 bytes");
static_assert(sizeof(TSaleRecord) == TSaleRecord::Size, "no padding in the byte block");

// Builds the record of one uploaded sales JSON text (the text as the scale
// library hands it over, in the local 8-bit code page). scaleId is the address
// of the scale being served, merchantName its name. A text that does not parse
// as a JSON object gives a record with only the address and name filled.
TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const QString &scaleId,
                               const QString &merchantName);

// Helpers of the conversion, public for the tests.
// "yyyyMMddhhmmss" -> "yyyy-MM-dd hh:mm:ss" (empty when it does not match);
// with addDays the moment is moved by that many calendar days first.
QString saleTimeText(const QString &scaleTime, int addDays = 0);
// The first maxBytes bytes of the UTF-8 form of text, never ending inside a
// multi-byte character.
QByteArray utf8Prefix(const QString &text, int maxBytes);
// The same in the local 8-bit code page (a double-byte character of GBK is
// kept whole or dropped whole).
QByteArray local8Prefix(const QString &text, int maxBytes);
