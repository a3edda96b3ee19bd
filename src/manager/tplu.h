#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <type_traits>

// One PLU as the scale and the PLU file know it: a packed 678-byte record,
// integers little-endian, doubles IEEE 754 binary64. The bytes are the record;
// every field is read and written at its explicit offset, so the layout does
// not depend on the compiler's packing or the host's byte order.
//
// Text fields are byte strings padded with zero bytes: the value is the bytes
// before the first zero byte, or the whole field when it holds none.
class TPLU {
public:
    static constexpr int Size = 678;

    // Field offsets (bytes from the start of the record) and widths.
    enum Offset : int {
        OffPluName = 0,             // text 73
        OffLFCode = 73,             // int32
        OffCode = 77,               // text 14
        OffBarCode = 91,            // int32
        OffUnitPrice = 95,          // int32
        OffWeightUnit = 99,         // int32
        OffDeptment = 103,          // int32
        OffTare = 107,              // double
        OffShelfDays = 115,         // int32
        OffPackageType = 119,       // int32
        OffPackageWeight = 123,     // double
        OffTolerance = 131,         // int32
        OffMessage1 = 135,          // int32
        OffMessage2 = 139,          // int32
        OffQtyUnit = 143,           // uint8
        OffLabelId = 144,           // uint8
        OffRebate = 145,            // uint8
        OffDisCountPrice = 146,     // int32
        OffHotKey = 150,            // int32
        OffManufacturedate = 154,   // text 11
        OffIsLock = 165,            // uint8
        OffTraceInfo = 166,         // text 101
        OffColumn21 = 267,          // int32
        OffColumn22 = 271,          // int32
        OffIce = 275,               // double
        OffColumn24 = 283,          // double
        OffNgTolerance = 291,       // int32
        OffReserved = 295,          // 4 bytes, untouched
        OffPluName2 = 299,          // text 37
        OffVAT = 336,               // double
        OffIsChgPrice = 344,        // uint8
        OffSpecs = 345,             // text 20
        OffProcessingplace = 365,   // text 20
        OffStorageconditions = 385, // text 20
        OffProcessors = 405,        // text 64
        OffProcessingID = 469,      // text 32
        OffBatchNo = 501,           // text 2
        OffOrigin = 503,            // text 30
        OffReserve1 = 533,          // text 30
        OffReserve2 = 563,          // text 30
        OffPricemode = 593,         // int32
        OffSalemode = 597,          // int32
        OffIsPrnPackDate = 601,     // int32
        OffIsPrnExpiry = 605,       // int32
        OffIsPrnTime = 609,         // int32
        OffIsPrnExpiryTime = 613,   // int32
        OffIsTraceable = 617,       // int32
        OffAftertaxUP = 621,        // double
        OffBestBeforeDate = 629,    // int32
        OffMinWeight = 633,         // double
        OffMaxWeight = 641,         // double
        OffColumn49 = 649,          // int32
        OffSupplierId = 653,        // text 5
        OffPCSAmount = 658,         // int32
        OffPCSTotalPrice = 662,     // double
        OffMRPUnitPrice = 670,      // int32
        OffTaxtype = 674,           // int32
    };

    enum Width : int {
        WPluName = 73,
        WCode = 14,
        WManufacturedate = 11,
        WTraceInfo = 101,
        WPluName2 = 37,
        WSpecs = 20,
        WProcessingplace = 20,
        WStorageconditions = 20,
        WProcessors = 64,
        WProcessingID = 32,
        WBatchNo = 2,
        WOrigin = 30,
        WReserve1 = 30,
        WReserve2 = 30,
        WSupplierId = 5,
        WReserved = 4,
    };

    // A new record is the default record (see clear()).
    TPLU() { clear(); }

    // The default record: every byte 0, Pricemode 3.
    void clear() {
        std::memset(m_bytes, 0, Size);
        setInt32(OffPricemode, 3);
    }

    // Raw access: the record is copied to and from the scale and between
    // threads as this byte block.
    const char *data() const { return reinterpret_cast<const char *>(m_bytes); }
    char *data() { return reinterpret_cast<char *>(m_bytes); }
    QByteArray toBytes() const { return QByteArray(data(), Size); }
    // Takes the first Size bytes; a shorter block leaves the rest default.
    static TPLU fromBytes(const QByteArray &bytes);

    bool operator==(const TPLU &o) const { return std::memcmp(m_bytes, o.m_bytes, Size) == 0; }
    bool operator!=(const TPLU &o) const { return !(*this == o); }

    // Typed access at an offset (little-endian).
    qint32 int32At(int off) const;
    void setInt32(int off, qint32 v);
    quint8 byteAt(int off) const { return m_bytes[off]; }
    void setByte(int off, quint8 v) { m_bytes[off] = v; }
    double doubleAt(int off) const;
    void setDouble(int off, double v);
    // Bytes before the first zero byte, at most width bytes.
    QByteArray textAt(int off, int width) const;
    // Copies at most width bytes of text and zero-fills the rest of the field.
    // The caller cuts on a character boundary when that matters.
    void setText(int off, int width, const QByteArray &text);

#define TPLU_INT(name)                                                                                       \
    qint32 name() const {                                                                                    \
        return int32At(Off##name);                                                                           \
    }                                                                                                        \
    void set##name(qint32 v) {                                                                               \
        setInt32(Off##name, v);                                                                              \
    }
#define TPLU_TEXT(name)                                                                                      \
    QByteArray name() const {                                                                                \
        return textAt(Off##name, W##name);                                                                   \
    }                                                                                                        \
    void set##name(const QByteArray &v) {                                                                    \
        setText(Off##name, W##name, v);                                                                      \
    }

    TPLU_TEXT(PluName)
    TPLU_INT(LFCode)
    TPLU_TEXT(Code)
    TPLU_INT(BarCode)
    TPLU_INT(UnitPrice)
    TPLU_INT(WeightUnit)
    TPLU_INT(Deptment)
    double Tare() const {
        return doubleAt(OffTare);
    }
    void setTare(double v) {
        setDouble(OffTare, v);
    }
    TPLU_INT(ShelfDays)
    TPLU_INT(PackageType)
    double PackageWeight() const {
        return doubleAt(OffPackageWeight);
    }
    void setPackageWeight(double v) {
        setDouble(OffPackageWeight, v);
    }
    TPLU_INT(Tolerance)
    TPLU_INT(Message1)
    TPLU_INT(Message2)
    quint8 QtyUnit() const {
        return byteAt(OffQtyUnit);
    }
    void setQtyUnit(quint8 v) {
        setByte(OffQtyUnit, v);
    }
    quint8 LabelId() const {
        return byteAt(OffLabelId);
    }
    void setLabelId(quint8 v) {
        setByte(OffLabelId, v);
    }
    quint8 Rebate() const {
        return byteAt(OffRebate);
    }
    void setRebate(quint8 v) {
        setByte(OffRebate, v);
    }
    TPLU_INT(DisCountPrice)
    TPLU_INT(HotKey)
    TPLU_TEXT(Manufacturedate)
    quint8 IsLock() const {
        return byteAt(OffIsLock);
    }
    void setIsLock(quint8 v) {
        setByte(OffIsLock, v);
    }
    TPLU_TEXT(TraceInfo)
    TPLU_INT(Column21)
    TPLU_INT(Column22)
    double Ice() const {
        return doubleAt(OffIce);
    }
    void setIce(double v) {
        setDouble(OffIce, v);
    }
    double Column24() const {
        return doubleAt(OffColumn24);
    }
    void setColumn24(double v) {
        setDouble(OffColumn24, v);
    }
    TPLU_INT(NgTolerance)
    TPLU_TEXT(PluName2)
    double VAT() const {
        return doubleAt(OffVAT);
    }
    void setVAT(double v) {
        setDouble(OffVAT, v);
    }
    quint8 isChgPrice() const {
        return byteAt(OffIsChgPrice);
    }
    void setIsChgPrice(quint8 v) {
        setByte(OffIsChgPrice, v);
    }
    TPLU_TEXT(Specs)
    TPLU_TEXT(Processingplace)
    TPLU_TEXT(Storageconditions)
    TPLU_TEXT(Processors)
    TPLU_TEXT(ProcessingID)
    TPLU_TEXT(BatchNo)
    TPLU_TEXT(Origin)
    TPLU_TEXT(Reserve1)
    TPLU_TEXT(Reserve2)
    TPLU_INT(Pricemode)
    TPLU_INT(Salemode)
    qint32 isPrnPackDate() const {
        return int32At(OffIsPrnPackDate);
    }
    void setIsPrnPackDate(qint32 v) {
        setInt32(OffIsPrnPackDate, v);
    }
    qint32 isPrnExpiry() const {
        return int32At(OffIsPrnExpiry);
    }
    void setIsPrnExpiry(qint32 v) {
        setInt32(OffIsPrnExpiry, v);
    }
    qint32 isPrnTime() const {
        return int32At(OffIsPrnTime);
    }
    void setIsPrnTime(qint32 v) {
        setInt32(OffIsPrnTime, v);
    }
    qint32 isPrnExpiryTime() const {
        return int32At(OffIsPrnExpiryTime);
    }
    void setIsPrnExpiryTime(qint32 v) {
        setInt32(OffIsPrnExpiryTime, v);
    }
    qint32 isTraceable() const {
        return int32At(OffIsTraceable);
    }
    void setIsTraceable(qint32 v) {
        setInt32(OffIsTraceable, v);
    }
    double AftertaxUP() const {
        return doubleAt(OffAftertaxUP);
    }
    void setAftertaxUP(double v) {
        setDouble(OffAftertaxUP, v);
    }
    TPLU_INT(BestBeforeDate)
    double minWeight() const {
        return doubleAt(OffMinWeight);
    }
    void setMinWeight(double v) {
        setDouble(OffMinWeight, v);
    }
    double maxWeight() const {
        return doubleAt(OffMaxWeight);
    }
    void setMaxWeight(double v) {
        setDouble(OffMaxWeight, v);
    }
    TPLU_INT(Column49)
    QByteArray supplierId() const {
        return textAt(OffSupplierId, WSupplierId);
    }
    void setSupplierId(const QByteArray &v) {
        setText(OffSupplierId, WSupplierId, v);
    }
    TPLU_INT(PCSAmount)
    double PCSTotalPrice() const {
        return doubleAt(OffPCSTotalPrice);
    }
    void setPCSTotalPrice(double v) {
        setDouble(OffPCSTotalPrice, v);
    }
    TPLU_INT(MRPUnitPrice)
    TPLU_INT(Taxtype)

#undef TPLU_INT
#undef TPLU_TEXT

private:
    unsigned char m_bytes[Size];
};

static_assert(sizeof(TPLU) == TPLU::Size, "TPLU must be exactly 678 bytes");
static_assert(std::is_trivially_copyable<TPLU>::value, "TPLU is copied as a byte block");
static_assert(TPLU::OffTaxtype + 4 == TPLU::Size, "TPLU fields must end at 678");
static_assert(TPLU::OffLFCode == TPLU::OffPluName + TPLU::WPluName, "TPLU layout");
static_assert(TPLU::OffBarCode == TPLU::OffCode + TPLU::WCode, "TPLU layout");
static_assert(TPLU::OffIsLock == TPLU::OffManufacturedate + TPLU::WManufacturedate, "TPLU layout");
static_assert(TPLU::OffColumn21 == TPLU::OffTraceInfo + TPLU::WTraceInfo, "TPLU layout");
static_assert(TPLU::OffPluName2 == TPLU::OffReserved + TPLU::WReserved, "TPLU layout");
static_assert(TPLU::OffVAT == TPLU::OffPluName2 + TPLU::WPluName2, "TPLU layout");
static_assert(TPLU::OffPricemode == TPLU::OffReserve2 + TPLU::WReserve2, "TPLU layout");
static_assert(TPLU::OffPCSAmount == TPLU::OffSupplierId + TPLU::WSupplierId, "TPLU layout");
static_assert(TPLU::OffProcessingID + TPLU::WProcessingID == TPLU::OffBatchNo, "TPLU layout");
static_assert(TPLU::OffBatchNo + TPLU::WBatchNo == TPLU::OffOrigin, "TPLU layout");

// Moved in memory as bytes (it holds no pointers).
Q_DECLARE_TYPEINFO(TPLU, Q_MOVABLE_TYPE);

// The default record: every byte 0, except Pricemode = 3.
void clearPluRecord(TPLU &plu);
void clearPluRecord(TPLU *plu);

// A shop's PLU table. Records are values (678-byte blocks); copying the list
// copies every record, so a job's copy shares nothing it could see change
// (the copy is made lazily by QVector when either side writes).
using TPluList = QVector<TPLU>;
