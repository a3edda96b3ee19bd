#pragma once

#include "sales/tsalerecord.h"

#include <QByteArray>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

// The GST rates of one department (from the department list of the job
// data). Rates are fractions of the price (0.025 for 2.5 %).
struct SalesDepartment {
    qint32 number = 0;
    double cgst = 0.0;
    double sgst = 0.0;
};

// The department of that number; zero rates when the list has none.
SalesDepartment findDepartment(const QVector<SalesDepartment> &departments, qint32 number);

// CompanyID names the NUVREL edition (any letter case).
bool isNuvrelCompany(const QString &companyId);

// The record's LFCode that marks the total of a GST ticket.
constexpr qint32 GstTicketTotalLfcode = 990000;

// The GST ticket number: the sale time as "yyyyMMddhhmmss" (empty when the
// sale time is empty or unreadable) followed by SerialNum padded to at least
// five digits with leading zeros.
QString gstTicketNumber(const TSaleRecord &record);

// A GST amount: rate x total price, rounded to the cent (halves away from
// zero), as a real number.
double gstAmount(double rate, double totalPrice);

// One Sales row of the ordinary editions. True when the row was stored.
bool insertSalesRecords(QSqlDatabase db, const TSaleRecord &record);
// One NUVREL row: a SalesMaster row for a ticket total, else a Sales item row
// with the department's rates and the computed amounts.
bool insertGstSalesRecords(QSqlDatabase db, const TSaleRecord &record, const SalesDepartment &department);

// Stores one uploaded record through the calling thread's connection
// (threadSalesDatabase), by edition: inside the upload's transaction when one
// was begun, else committed by itself. True when it was stored; the caller
// counts failures so that no record is lost silently.
bool storeUploadedSales(const TSaleRecord &record, const QString &companyId,
                        const QVector<SalesDepartment> &departments);

// The records of one upload go into the data base as one transaction on the
// calling thread's connection: begun before the first record (taking the
// write lock, waited for once), committed after the last and synced to disk
// before the commit returns, rolled back when the upload breaks off, so an
// upload is stored whole or not at all. False when the data base refused
// (heldByAnother, when given, says whether another connection held the
// lock throughout the wait). With a sink set (below) there is nothing to
// begin or commit and both succeed.
bool beginUploadedSales(bool *heldByAnother = nullptr);
bool commitUploadedSales(); // a failed commit has been rolled back
void rollbackUploadedSales();

// Called with the upload's connection just before its commit, so a test can
// see what the commit will do (that it is synced); empty: none. Set while no
// upload runs.
using UploadCommitProbe = std::function<void(QSqlDatabase)>;
void setUploadCommitProbe(UploadCommitProbe probe);

// Where storeUploadedSales hands records instead of the data base (a
// benchmark counts and drops them to see the writer's own share); an empty
// sink restores the data base. Set while no upload runs.
using SalesRecordSink = std::function<bool(const TSaleRecord &)>;
void setSalesRecordSink(SalesRecordSink sink);
bool salesRecordSinkActive();

