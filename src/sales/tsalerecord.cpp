#include "tsalerecord.h"

#include "helpers.h"
#include "localcodepage.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTime>

#include <algorithm>

namespace {

// A JSON number holding a whole value that fits 32 bits; anything else 0.
qint32 readInt(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toInt(0);
}

double readReal(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toDouble(0.0);
}

QString readText(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

} // namespace

QByteArray utf8Prefix(const QString &text, int maxBytes) {
    return encodedPrefix(text, maxBytes, [](const QString &s) { return s.toUtf8(); });
}

QByteArray local8Prefix(const QString &text, int maxBytes) {
    return encodedPrefix(text, maxBytes, [](const QString &s) { return toLocal8(s); });
}

QString saleTimeText(const QString &scaleTime, int addDays) {
    // Wall-clock time as the scale stamps it, read digit by digit: no time
    // zone can void or shift a stamp (and no zone lookup per record), and
    // adding calendar days crosses month and year ends correctly.
    if (scaleTime.size() != 14)
        return QString();
    int v[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    int pos = 0;
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < widths[f]; ++i, ++pos) {
            const QChar c = scaleTime.at(pos);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QString();
            v[f] = v[f] * 10 + (c.unicode() - '0');
        }
    }
    QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return QString();
    if (addDays != 0)
        date = date.addDays(addDays);
    if (!date.isValid())
        return QString();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), v[3],
                             v[4], v[5]);
}

TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const QString &scaleId,
                               const QString &merchantName) {
    const QByteArray utf8 = fromLocal8(local8Json).toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();

    TSaleRecord r;
    r.setScaleId(local8Prefix(scaleId, TSaleRecord::MaxScaleId));
    // The writers read the name as UTF-8; keeping it UTF-8 here lets a name
    // outside ASCII reach the data base unchanged.
    r.setMerchantName(utf8Prefix(merchantName, TSaleRecord::MaxMerchantName));

    r.setUserID(readInt(o, "UserID"));
    r.setLFCode(readInt(o, "LFCode"));
    r.setPluName(utf8Prefix(readText(o, "PluName"), TSaleRecord::MaxPluName));
    r.setUnitPrice(readReal(o, "UnitPrice"));
    r.setWeightUnit(readInt(o, "WeightUnit"));
    r.setWeight(readReal(o, "Weight"));
    r.setTotalPrice(readReal(o, "TotalPrice"));
    r.setShelfDays(readInt(o, "ShelfDays"));

    const QString saleTime = readText(o, "SaleTime");
    r.setSaleTime(toLocal8(saleTimeText(saleTime)));
    r.setExpiration(toLocal8(saleTimeText(saleTime, r.ShelfDays())));
    r.setOnlineTime(toLocal8(saleTimeText(readText(o, "OnlineTime"))));

    r.setRebate(readInt(o, "Rebate"));
    r.setQuantity(readInt(o, "Quantity"));
    r.setClerk(readInt(o, "Clerk"));
    r.setPackWeight(readReal(o, "PackWeight"));
    r.setErrorWeight(readReal(o, "ErrorWeight"));
    r.setSerialNum(readInt(o, "SerialNum"));
    r.setGstRounding(readReal(o, "GstRounding"));
    r.setDeptId(readInt(o, "DeptId"));
    r.setSGSTMoney(readReal(o, "SGSTMoney"));
    r.setCGSTMoney(readReal(o, "CGSTMoney"));
    r.setOriTotalPrice(readReal(o, "OriTotalPrice"));
    r.setGrossWeight(readReal(o, "GrossWeight"));
    // UTF-8 for the same reason as the name.
    r.setBatchNo(utf8Prefix(readText(o, "BatchNo"), TSaleRecord::MaxBatchNo));
    return r;
}
