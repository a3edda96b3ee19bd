#include "sales/tsalerecord.h"

#include "app/helpers.h"
#include "app/localcodepage.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextCodec>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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

// ---- the common case without a JSON document
//
// An upload brings many thousands of records of one plain shape: a flat
// object of numbers and ASCII texts without escapes. Such a text is read
// straight from its bytes, with the results the document path gives; any
// other text (nested values, escapes, bytes outside ASCII, a code page that
// does not keep ASCII, anything malformed) takes the document path.

// The keys the record takes, in one table so that each is found once.
enum SaleKey : int {
    KUserID, KLFCode, KPluName, KUnitPrice, KWeightUnit, KWeight, KTotalPrice, KShelfDays, KSaleTime,
    KOnlineTime, KRebate, KQuantity, KClerk, KPackWeight, KErrorWeight, KSerialNum, KGstRounding, KDeptId,
    KSGSTMoney, KCGSTMoney, KOriTotalPrice, KGrossWeight, KBatchNo, KeyCount
};
const char *const kSaleKeys[KeyCount] = {
    "UserID", "LFCode", "PluName", "UnitPrice", "WeightUnit", "Weight", "TotalPrice", "ShelfDays", "SaleTime",
    "OnlineTime", "Rebate", "Quantity", "Clerk", "PackWeight", "ErrorWeight", "SerialNum", "GstRounding",
    "DeptId", "SGSTMoney", "CGSTMoney", "OriTotalPrice", "GrossWeight", "BatchNo",
};

struct PlainValue {
    enum Kind : char { Absent, Number, Text, Other } kind = Absent;
    double number = 0;
    const char *text = nullptr;
    int length = 0;
};

int saleKeyOf(const char *p, int n) {
    for (int k = 0; k < KeyCount; ++k)
        if (int(std::strlen(kSaleKeys[k])) == n && std::memcmp(kSaleKeys[k], p, size_t(n)) == 0)
            return k;
    return -1;
}

// Whether the local code page reads ASCII (printable, tab, line ends) as
// ASCII; asked once per code page.
bool localKeepsAscii() {
    thread_local QTextCodec *asked = nullptr;
    thread_local bool keeps = false;
    QTextCodec *codec = localCodec();
    if (codec != asked) {
        QByteArray ascii("\t\n\r");
        for (char c = 0x20; c < 0x7F; ++c)
            ascii += c;
        keeps = fromLocal8(ascii) == QLatin1String(ascii) && toLocal8(QLatin1String(ascii)) == ascii;
        asked = codec;
    }
    return keeps;
}

// Reads the flat object; false when the text needs the document path.
bool scanPlainObject(const QByteArray &json, PlainValue *values) {
    const char *p = json.constData();
    const char *const end = p + json.size();
    for (const char *q = p; q < end; ++q)
        if (uchar(*q) >= 0x80)
            return false;
    auto ws = [&] {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    };
    // A string without escapes or control characters: its span.
    auto string = [&](const char **start, int *length) {
        if (p >= end || *p != '"')
            return false;
        const char *s = ++p;
        while (p < end && *p != '"') {
            if (*p == '\\' || uchar(*p) < 0x20)
                return false;
            ++p;
        }
        if (p >= end)
            return false;
        *start = s;
        *length = int(p - s);
        ++p;
        return true;
    };
    // A number of strict JSON form.
    auto number = [&](double *out) {
        const char *s = p;
        if (p < end && *p == '-')
            ++p;
        if (p < end && *p == '0') {
            ++p;
        } else {
            const char *d = p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            if (p == d)
                return false;
        }
        if (p < end && *p == '.') {
            const char *d = ++p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            if (p == d)
                return false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-'))
                ++p;
            const char *d = p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            if (p == d)
                return false;
        }
        bool ok = false;
        *out = QByteArray::fromRawData(s, int(p - s)).toDouble(&ok);
        // A whole number is kept as an integer by the document path: minus
        // zero ("-0", "-0.0") reads as 0.
        if (*out == 0)
            *out = 0.0;
        return ok && std::isfinite(*out);
    };
    auto literal = [&](const char *word) {
        const size_t n = std::strlen(word);
        if (size_t(end - p) < n || std::memcmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    };

    ws();
    if (p >= end || *p++ != '{')
        return false;
    ws();
    bool first = true;
    for (;;) {
        if (p < end && *p == '}' && first) {
            ++p;
            break;
        }
        const char *key = nullptr;
        int keyLength = 0;
        if (!string(&key, &keyLength))
            return false;
        ws();
        if (p >= end || *p++ != ':')
            return false;
        ws();
        PlainValue v;
        if (p < end && *p == '"') {
            v.kind = PlainValue::Text;
            if (!string(&v.text, &v.length))
                return false;
        } else if (p < end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
            v.kind = PlainValue::Number;
            if (!number(&v.number))
                return false;
        } else if (literal("true") || literal("false") || literal("null")) {
            v.kind = PlainValue::Other;
        } else {
            return false; // nested or malformed
        }
        const int k = saleKeyOf(key, keyLength);
        if (k >= 0) {
            if (values[k].kind != PlainValue::Absent)
                return false; // a key twice
            values[k] = v;
        }
        ws();
        first = false;
        if (p < end && *p == ',') {
            ++p;
            ws();
            continue;
        }
        if (p < end && *p == '}') {
            ++p;
            break;
        }
        return false;
    }
    ws();
    return p == end;
}

// As QJsonValue::toInt(0): a whole number within 32 bits, else 0.
qint32 plainInt(const PlainValue &v) {
    if (v.kind != PlainValue::Number)
        return 0;
    const double d = v.number;
    return d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0 ? qint32(d) : 0;
}

double plainReal(const PlainValue &v) {
    return v.kind == PlainValue::Number ? v.number : 0.0;
}

// The ASCII text cut to maxBytes (whole characters, as every byte is one),
// read where it lies (the record copies it).
QByteArray plainText(const PlainValue &v, int maxBytes) {
    if (v.kind != PlainValue::Text)
        return QByteArray();
    return QByteArray::fromRawData(v.text, qMin(v.length, maxBytes));
}

// saleTimeText on ASCII bytes, giving the local 8-bit (ASCII) text in out
// (read where it lies: the record copies it).
struct PlainTime {
    char bytes[32];
};
QByteArray plainSaleTime(const PlainValue &v, int addDays, PlainTime *text) {
    if (v.kind != PlainValue::Text || v.length != 14)
        return QByteArray();
    int f[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    const char *p = v.text;
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < widths[i]; ++k, ++p) {
            if (*p < '0' || *p > '9')
                return QByteArray();
            f[i] = f[i] * 10 + (*p - '0');
        }
    QDate date(f[0], f[1], f[2]);
    if (!date.isValid() || !QTime::isValid(f[3], f[4], f[5]))
        return QByteArray();
    if (addDays != 0) {
        date = date.addDays(addDays);
        if (!date.isValid())
            return QByteArray();
    }
    char *out = text->bytes;
    const int n = std::snprintf(out, sizeof text->bytes, "%04d-%02d-%02d %02d:%02d:%02d", date.year(),
                                date.month(), date.day(), f[3], f[4], f[5]);
    return n > 0 && n < int(sizeof text->bytes) ? QByteArray::fromRawData(out, n) : QByteArray();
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

SaleRecordContext::SaleRecordContext(const QString &scaleIdText, const QString &merchantNameText)
    : scaleId(local8Prefix(scaleIdText, TSaleRecord::MaxScaleId)),
      merchantName(utf8Prefix(merchantNameText, TSaleRecord::MaxMerchantName)), scaleIdText(scaleIdText),
      merchantNameText(merchantNameText) {}

TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const SaleRecordContext &context) {
    PlainValue v[KeyCount];
    if (!localKeepsAscii() || !scanPlainObject(local8Json, v))
        return saleRecordFromJson(local8Json, context.scaleIdText, context.merchantNameText);
    TSaleRecord r;
    r.setScaleId(context.scaleId);
    r.setMerchantName(context.merchantName);
    r.setUserID(plainInt(v[KUserID]));
    r.setLFCode(plainInt(v[KLFCode]));
    r.setPluName(plainText(v[KPluName], TSaleRecord::MaxPluName));
    r.setUnitPrice(plainReal(v[KUnitPrice]));
    r.setWeightUnit(plainInt(v[KWeightUnit]));
    r.setWeight(plainReal(v[KWeight]));
    r.setTotalPrice(plainReal(v[KTotalPrice]));
    r.setShelfDays(plainInt(v[KShelfDays]));
    PlainTime time;
    r.setSaleTime(plainSaleTime(v[KSaleTime], 0, &time));
    r.setExpiration(plainSaleTime(v[KSaleTime], r.ShelfDays(), &time));
    r.setOnlineTime(plainSaleTime(v[KOnlineTime], 0, &time));
    r.setRebate(plainInt(v[KRebate]));
    r.setQuantity(plainInt(v[KQuantity]));
    r.setClerk(plainInt(v[KClerk]));
    r.setPackWeight(plainReal(v[KPackWeight]));
    r.setErrorWeight(plainReal(v[KErrorWeight]));
    r.setSerialNum(plainInt(v[KSerialNum]));
    r.setGstRounding(plainReal(v[KGstRounding]));
    r.setDeptId(plainInt(v[KDeptId]));
    r.setSGSTMoney(plainReal(v[KSGSTMoney]));
    r.setCGSTMoney(plainReal(v[KCGSTMoney]));
    r.setOriTotalPrice(plainReal(v[KOriTotalPrice]));
    r.setGrossWeight(plainReal(v[KGrossWeight]));
    r.setBatchNo(plainText(v[KBatchNo], TSaleRecord::MaxBatchNo));
    return r;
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
