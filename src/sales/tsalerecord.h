#pragma once

#include "app/fixedrecord.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

// One uploaded sales record: a packed 308-byte record (see FixedRecord for
// the byte order and the text fields).
//
// Encodings of the texts: PluName, MerchantName and BatchNo hold UTF-8; the
// scale address and the three time texts are plain ASCII in practice and are
// held in the local 8-bit code page. The writers read every text as UTF-8,
// which is the same for ASCII.
class TSaleRecord : public FixedRecord<TSaleRecord, 308> {
public:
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

    void clear() { std::memset(m_bytes, 0, Size); }

    // Copies at most maxLen bytes (maxLen <= width) and zero-fills the rest of
    // the array. The caller cuts on a character boundary when that matters.
    using FixedRecord::setText;
    void setText(int off, int width, int maxLen, const QByteArray &text) {
        setText(off, width, text.left(maxLen));
    }

#define TSALE_TEXT(name, maxLen)                                                                             \
    QByteArray name() const {                                                                                \
        return textAt(Off##name, W##name);                                                                   \
    }                                                                                                        \
    void set##name(const QByteArray &v) {                                                                    \
        setText(Off##name, W##name, maxLen, v);                                                              \
    }

    FIXED_RECORD_INT(Leading)
    TSALE_TEXT(ScaleId, MaxScaleId)
    FIXED_RECORD_INT(UserID)
    FIXED_RECORD_INT(LFCode)
    TSALE_TEXT(PluName, MaxPluName)
    FIXED_RECORD_REAL(UnitPrice)
    FIXED_RECORD_INT(WeightUnit)
    FIXED_RECORD_REAL(Weight)
    FIXED_RECORD_REAL(TotalPrice)
    TSALE_TEXT(SaleTime, MaxTime)
    TSALE_TEXT(OnlineTime, MaxTime)
    FIXED_RECORD_INT(Rebate)
    FIXED_RECORD_INT(Quantity)
    FIXED_RECORD_INT(Clerk)
    TSALE_TEXT(MerchantName, MaxMerchantName)
    FIXED_RECORD_INT(ShelfDays)
    FIXED_RECORD_REAL(OriTotalPrice)
    FIXED_RECORD_REAL(GrossWeight)
    TSALE_TEXT(BatchNo, MaxBatchNo)
    TSALE_TEXT(Expiration, MaxTime)
    FIXED_RECORD_REAL(PackWeight)
    FIXED_RECORD_REAL(ErrorWeight)
    FIXED_RECORD_INT(SerialNum)
    FIXED_RECORD_REAL(GstRounding)
    FIXED_RECORD_INT(DeptId)
    FIXED_RECORD_REAL(SGSTMoney)
    FIXED_RECORD_REAL(CGSTMoney)

#undef TSALE_TEXT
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
// as a JSON object gives a record with only the address and name filled;
// isObject, when given, says whether the text was a JSON object (an upload
// takes no other: such a record is not what the scale sent).
TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const QString &scaleId,
                               const QString &merchantName, bool *isObject = nullptr);

// The served scale's address and name as every record of one upload takes
// them, encoded once.
struct SaleRecordContext {
    SaleRecordContext() = default;
    SaleRecordContext(const QString &scaleIdText, const QString &merchantNameText);
    QByteArray scaleId;      // local 8-bit, cut to its field
    QByteArray merchantName; // UTF-8, cut to its field
    QString scaleIdText;
    QString merchantNameText;
};
// The same record as above; the plain records of an upload (a flat object
// of numbers and ASCII texts) are read without a JSON document.
TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const SaleRecordContext &context,
                               bool *isObject = nullptr);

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
