#pragma once

#include "app/fixedrecord.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <type_traits>

// One PLU as the scale and the PLU file know it: a packed 678-byte record
// (see FixedRecord for the byte order and the text fields).
class TPLU : public FixedRecord<TPLU, 678> {
public:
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

    // A new record is the default record (see clear()); the base has zeroed it.
    TPLU() { setInt32(OffPricemode, 3); }

    // The default record: every byte 0, Pricemode 3.
    void clear() {
        std::memset(m_bytes, 0, Size);
        setInt32(OffPricemode, 3);
    }

    FIXED_RECORD_TEXT(PluName)
    FIXED_RECORD_INT(LFCode)
    FIXED_RECORD_TEXT(Code)
    FIXED_RECORD_INT(BarCode)
    FIXED_RECORD_INT(UnitPrice)
    FIXED_RECORD_INT(WeightUnit)
    FIXED_RECORD_INT(Deptment)
    FIXED_RECORD_REAL(Tare)
    FIXED_RECORD_INT(ShelfDays)
    FIXED_RECORD_INT(PackageType)
    FIXED_RECORD_REAL(PackageWeight)
    FIXED_RECORD_INT(Tolerance)
    FIXED_RECORD_INT(Message1)
    FIXED_RECORD_INT(Message2)
    FIXED_RECORD_BYTE(QtyUnit)
    FIXED_RECORD_BYTE(LabelId)
    FIXED_RECORD_BYTE(Rebate)
    FIXED_RECORD_INT(DisCountPrice)
    FIXED_RECORD_INT(HotKey)
    FIXED_RECORD_TEXT(Manufacturedate)
    FIXED_RECORD_BYTE(IsLock)
    FIXED_RECORD_TEXT(TraceInfo)
    FIXED_RECORD_INT(Column21)
    FIXED_RECORD_INT(Column22)
    FIXED_RECORD_REAL(Ice)
    FIXED_RECORD_REAL(Column24)
    FIXED_RECORD_INT(NgTolerance)
    FIXED_RECORD_TEXT(PluName2)
    FIXED_RECORD_REAL(VAT)
    FIXED_RECORD_FIELD(quint8, isChgPrice, setIsChgPrice, byteAt, setByte, OffIsChgPrice)
    FIXED_RECORD_TEXT(Specs)
    FIXED_RECORD_TEXT(Processingplace)
    FIXED_RECORD_TEXT(Storageconditions)
    FIXED_RECORD_TEXT(Processors)
    FIXED_RECORD_TEXT(ProcessingID)
    FIXED_RECORD_TEXT(BatchNo)
    FIXED_RECORD_TEXT(Origin)
    FIXED_RECORD_TEXT(Reserve1)
    FIXED_RECORD_TEXT(Reserve2)
    FIXED_RECORD_INT(Pricemode)
    FIXED_RECORD_INT(Salemode)
    FIXED_RECORD_FIELD(qint32, isPrnPackDate, setIsPrnPackDate, int32At, setInt32, OffIsPrnPackDate)
    FIXED_RECORD_FIELD(qint32, isPrnExpiry, setIsPrnExpiry, int32At, setInt32, OffIsPrnExpiry)
    FIXED_RECORD_FIELD(qint32, isPrnTime, setIsPrnTime, int32At, setInt32, OffIsPrnTime)
    FIXED_RECORD_FIELD(qint32, isPrnExpiryTime, setIsPrnExpiryTime, int32At, setInt32, OffIsPrnExpiryTime)
    FIXED_RECORD_FIELD(qint32, isTraceable, setIsTraceable, int32At, setInt32, OffIsTraceable)
    FIXED_RECORD_REAL(AftertaxUP)
    FIXED_RECORD_INT(BestBeforeDate)
    FIXED_RECORD_FIELD(double, minWeight, setMinWeight, doubleAt, setDouble, OffMinWeight)
    FIXED_RECORD_FIELD(double, maxWeight, setMaxWeight, doubleAt, setDouble, OffMaxWeight)
    FIXED_RECORD_INT(Column49)
    FIXED_RECORD_TEXT_FIELD(supplierId, setSupplierId, OffSupplierId, WSupplierId)
    FIXED_RECORD_INT(PCSAmount)
    FIXED_RECORD_REAL(PCSTotalPrice)
    FIXED_RECORD_INT(MRPUnitPrice)
    FIXED_RECORD_INT(Taxtype)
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
