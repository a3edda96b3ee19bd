#include "salesrecordwriter.h"

#include "salesdatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The record's texts are read as UTF-8; an empty text is stored as an empty
// text, not as NULL.
QString text(const QByteArray &bytes) {
    QString s = QString::fromUtf8(bytes);
    return s.isNull() ? QString::fromLatin1("") : s;
}

const char *const kInsertSales =
    "insert into "
    "Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,OnlineTime,"
    "rebate,quantity,Clerk,TickNo,MerchantName,Grossweight,OriTotalPrice,expirationdate,ShelfDays,BatchNo,"
    "DeptId) "
    "values(:ScaleId,:User,:Lfcode,:PluName,:UnitPrice,:WeightUnit,:Weight,:TotalPrice,:Saletime,:OnlineTime,"
    ":rebate,:quantity,:Clerk,:TickNo,:MerchantName,:Grossweight,:OriTotalPrice,:expirationdate,:ShelfDays,"
    ":BatchNo,:DeptId);";
const char *const kInsertSalesMaster =
    "insert into SalesMaster(ScaleIp,TickNo,Saletime,TotalMoney,CGSTMoney,SGSTMoney,RoundingMoney,Weight) "
    "values(:ScaleIp,:TickNo,:Saletime,:TotalMoney,:CGSTMoney,:SGSTMoney,:RoundingMoney,:Weight)";
const char *const kInsertGstSales =
    "insert into "
    "Sales(ScaleId,User,Lfcode,PluName,UnitPrice,WeightUnit,Weight,TotalPrice,Saletime,OnlineTime,"
    "rebate,quantity,Clerk,SerialNum,GstRounding,DeptId,CGST,CGSTMoney,SGST,SGSTMoney,TickNo) "
    "values(:ScaleId,:User,:Lfcode,:PluName,:UnitPrice,:WeightUnit,:Weight,:TotalPrice,:Saletime,null,"
    ":rebate,:quantity,:Clerk,:SerialNum,:GstRounding,:DeptId,:CGST,:CGSTMoney,:SGST,:SGSTMoney,:TickNo)";

// The fields of one sold line that the sales table and the GST sales table
// both keep, under the same parameter names.
void bindSaleLine(QSqlQuery &q, const TSaleRecord &r) {
    q.bindValue(QStringLiteral(":ScaleId"), text(r.ScaleId()));
    q.bindValue(QStringLiteral(":User"), r.UserID());
    q.bindValue(QStringLiteral(":Lfcode"), r.LFCode());
    q.bindValue(QStringLiteral(":PluName"), text(r.PluName()));
    q.bindValue(QStringLiteral(":UnitPrice"), r.UnitPrice());
    q.bindValue(QStringLiteral(":WeightUnit"), r.WeightUnit());
    q.bindValue(QStringLiteral(":Weight"), r.Weight());
    q.bindValue(QStringLiteral(":TotalPrice"), r.TotalPrice());
    q.bindValue(QStringLiteral(":Saletime"), text(r.SaleTime()));
    q.bindValue(QStringLiteral(":rebate"), r.Rebate());
    q.bindValue(QStringLiteral(":quantity"), r.Quantity());
    q.bindValue(QStringLiteral(":Clerk"), r.Clerk());
    q.bindValue(QStringLiteral(":DeptId"), r.DeptId());
}

} // namespace

SalesDepartment findDepartment(const QVector<SalesDepartment> &departments, qint32 number) {
    for (const SalesDepartment &d : departments)
        if (d.number == number)
            return d;
    // A department that is not in the list has no rates (not the last one's).
    SalesDepartment none;
    none.number = number;
    return none;
}

bool isNuvrelCompany(const QString &companyId) {
    return companyId.compare(QLatin1String("NUVREL"), Qt::CaseInsensitive) == 0;
}

QString gstTicketNumber(const TSaleRecord &record) {
    // The stored form "yyyy-MM-dd hh:mm:ss" read digit by digit (no time
    // zone involved); anything else gives no stamp.
    const QString t = text(record.SaleTime());
    QString stamp;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd";
    bool ok = t.size() == 19;
    for (int i = 0; ok && i < 19; ++i)
        ok = pattern[i] == 'd' ? (t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'))
                               : t.at(i) == QLatin1Char(pattern[i]);
    if (ok) {
        const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
        const QTime tm(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
        if (d.isValid() && tm.isValid())
            stamp = t.mid(0, 4) + t.mid(5, 2) + t.mid(8, 2) + t.mid(11, 2) + t.mid(14, 2) + t.mid(17, 2);
    }
    return stamp + QStringLiteral("%1").arg(record.SerialNum(), 5, 10, QLatin1Char('0'));
}

double gstAmount(double rate, double totalPrice) {
    // std::round rounds halves away from zero; the cents are kept.
    return std::round(rate * totalPrice * 100.0) / 100.0;
}

bool insertSalesRecord(QSqlDatabase db, const TSaleRecord &r) {
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(kInsertSales)))
        return false;
    bindSaleLine(q, r);
    q.bindValue(QStringLiteral(":OnlineTime"), text(r.OnlineTime()));
    q.bindValue(QStringLiteral(":TickNo"), QString::number(r.SerialNum()));
    q.bindValue(QStringLiteral(":MerchantName"), text(r.MerchantName()));
    q.bindValue(QStringLiteral(":Grossweight"), r.GrossWeight());
    q.bindValue(QStringLiteral(":OriTotalPrice"), r.OriTotalPrice());
    q.bindValue(QStringLiteral(":expirationdate"), text(r.Expiration()));
    q.bindValue(QStringLiteral(":ShelfDays"), r.ShelfDays());
    q.bindValue(QStringLiteral(":BatchNo"), text(r.BatchNo()));
    return q.exec();
}

bool insertGstSalesRecord(QSqlDatabase db, const TSaleRecord &r, const SalesDepartment &department) {
    const QString ticket = gstTicketNumber(r);
    QSqlQuery q(db);
    if (r.LFCode() == GstTicketTotalLfcode) {
        if (!q.prepare(QString::fromLatin1(kInsertSalesMaster)))
            return false;
        q.bindValue(QStringLiteral(":ScaleIp"), text(r.ScaleId()));
        q.bindValue(QStringLiteral(":TickNo"), ticket);
        q.bindValue(QStringLiteral(":Saletime"), text(r.SaleTime()));
        q.bindValue(QStringLiteral(":TotalMoney"), r.TotalPrice());
        q.bindValue(QStringLiteral(":CGSTMoney"), r.CGSTMoney());
        q.bindValue(QStringLiteral(":SGSTMoney"), r.SGSTMoney());
        q.bindValue(QStringLiteral(":RoundingMoney"), r.GstRounding());
        q.bindValue(QStringLiteral(":Weight"), r.Weight());
        return q.exec();
    }
    if (!q.prepare(QString::fromLatin1(kInsertGstSales)))
        return false;
    bindSaleLine(q, r);
    q.bindValue(QStringLiteral(":SerialNum"), r.SerialNum());
    q.bindValue(QStringLiteral(":GstRounding"), r.GstRounding());
    q.bindValue(QStringLiteral(":CGST"), department.cgst);
    q.bindValue(QStringLiteral(":CGSTMoney"), gstAmount(department.cgst, r.TotalPrice()));
    q.bindValue(QStringLiteral(":SGST"), department.sgst);
    q.bindValue(QStringLiteral(":SGSTMoney"), gstAmount(department.sgst, r.TotalPrice()));
    q.bindValue(QStringLiteral(":TickNo"), ticket);
    return q.exec();
}

bool storeUploadedSales(const TSaleRecord &record, const QString &companyId,
                        const QVector<SalesDepartment> &departments) {
    QSqlDatabase db = threadSalesDatabase();
    if (!db.isOpen())
        return false;
    if (isNuvrelCompany(companyId))
        return insertGstSalesRecord(db, record, findDepartment(departments, record.DeptId()));
    return insertSalesRecord(db, record);
}

void updateMerchantNames(QSqlDatabase db, const QVector<QPair<QString, QString>> &addressAndName) {
    for (const auto &row : addressAndName) {
        const QString address = row.first.trimmed();
        const QString name = row.second.trimmed();
        if (address.isEmpty() || name.isEmpty())
            continue;
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("update Sales set MerchantName=:MerchantName where ScaleId=:ScaleId")))
            return;
        q.bindValue(QStringLiteral(":MerchantName"), name);
        q.bindValue(QStringLiteral(":ScaleId"), address);
        q.exec();
    }
}
