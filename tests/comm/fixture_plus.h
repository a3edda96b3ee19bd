/*
 * Builds PLU records with predictable contents and supplies the sorted list of their key names.
 * Name, LFCode, Code, BarCode and UnitPrice are derived from the number passed in, which keeps
 * records apart; the other values set are the same in each record. The key list is written by hand
 * and does not follow from makePlu, so a changed field may need an edit in both.
 */
#pragma once

// PLU records and key lists that the job tests send and compare against.

#include "jobs/tplu.h"

#include <QStringList>

// For lfcode 7 the name is Item "7" it's, the code C7, the bar code 2007 and the unit price 705.
inline TPLU makePlu(int lfcode) {
    TPLU p;
    // Holds both double and single quotes, so text that is built from it without escaping shows up
    // as a difference.
    p.setPluName(QByteArray("Item \"") + QByteArray::number(lfcode) + "\" it's");
    p.setLFCode(lfcode);
    p.setCode(QByteArray("C") + QByteArray::number(lfcode));
    p.setBarCode(2000 + lfcode);
    p.setUnitPrice(100 * lfcode + 5);
    p.setWeightUnit(4);
    p.setDeptment(3);
    p.setTare(0.25);
    p.setShelfDays(7);
    p.setPackageType(1);
    p.setPackageWeight(1.5);
    p.setTolerance(2);
    p.setMessage1(11);
    p.setMessage2(12);
    p.setQtyUnit(1);
    p.setLabelId(2);
    p.setRebate(5);
    p.setDisCountPrice(90);
    p.setManufacturedate("2024-01-02");
    p.setNgTolerance(4);
    p.setPluName2("Second \"name\"");
    p.setVAT(0.19);
    p.setIsChgPrice(2);
    p.setSalemode(1);
    p.setIsPrnPackDate(1);
    p.setIsPrnExpiry(1);
    p.setIsTraceable(1);
    p.setAftertaxUP(119.5);
    p.setBestBeforeDate(3);
    p.setMinWeight(0.01);
    p.setMaxWeight(15.0);
    p.setSupplierId("S01");
    p.setPCSAmount(6);
    p.setPCSTotalPrice(9.99);
    p.setMRPUnitPrice(120);
    p.setTaxtype(2);
    return p;
}

// makePlus(3, 10) gives the codes 10, 11 and 12; n of zero or less gives an empty list.
inline TPluList makePlus(int n, int firstLfcode = 1) {
    TPluList list;
    for (int i = 0; i < n; ++i)
        list.append(makePlu(firstLfcode + i));
    return list;
}

// Also lists Pricemode, isPrnTime, isPrnExpiryTime and maxUnitPrice, which makePlu leaves at
// whatever TPLU starts with.
inline QStringList pluKeys() {
    QStringList keys{"PluName",
                     "LFCode",
                     "Code",
                     "BarCode",
                     "UnitPrice",
                     "WeightUnit",
                     "Deptment",
                     "Tare",
                     "ShelfDays",
                     "PackageType",
                     "PackageWeight",
                     "Tolerance",
                     "Message1",
                     "Message2",
                     "QtyUnit",
                     "LabelId",
                     "Rebate",
                     "DisCountPrice",
                     "Manufacturedate",
                     "NgTolerance",
                     "PluName2",
                     "VAT",
                     "isChgPrice",
                     "Pricemode",
                     "Salemode",
                     "isPrnPackDate",
                     "isPrnExpiry",
                     "isPrnTime",
                     "isPrnExpiryTime",
                     "isTraceable",
                     "AftertaxUP",
                     "BestBeforeDate",
                     "minWeight",
                     "maxWeight",
                     "maxUnitPrice",
                     "supplierId",
                     "PCSAmount",
                     "PCSTotalPrice",
                     "MRPUnitPrice",
                     "Taxtype"};
    // The sort is case-sensitive, so "VAT" comes before "isChgPrice"; a list compared with this
    // one needs the same order.
    keys.sort();
    return keys;
}
