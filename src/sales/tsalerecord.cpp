#include "sales/tsalerecord.h"

#include "app/helpers.h"
#include "jsonscan.h"
#include "app/localcodepage.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextCodec>
#include <QTime>

#include <algorithm>
#include <array>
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
    // The keys' lengths, measured once: bytes are compared only where the
    // length matches.
    static const auto lengths = [] {
        std::array<int, KeyCount> out{};
        for (int k = 0; k < KeyCount; ++k)
            out[size_t(k)] = int(std::strlen(kSaleKeys[k]));
        return out;
    }();
    for (int k = 0; k < KeyCount; ++k)
        if (lengths[size_t(k)] == n && std::memcmp(kSaleKeys[k], p, size_t(n)) == 0)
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
    const char *const end = json.constData() + json.size();
    for (const char *q = json.constData(); q < end; ++q)
        if (uchar(*q) >= 0x80)
            return false;
    using Member = jsonscan::Scanner::Member;
    return jsonscan::Scanner(json).flatObject([values](const Member &m) {
        if (m.kind == Member::Text && m.escaped)
            return false; // escapes: the document path reads them
        double number = 0;
        if (m.kind == Member::Number && !jsonscan::numberValue(m.text, m.text + m.length, &number))
            return false; // beyond a double: as the document path refuses it
        const int k = saleKeyOf(m.key, m.keyLength);
        if (k < 0)
            return true;
        PlainValue &v = values[k];
        if (v.kind != PlainValue::Absent)
            return false; // a key twice
        switch (m.kind) {
        case Member::Number:
            v.kind = PlainValue::Number;
            v.number = number;
            return true;
        case Member::Text:
            v.kind = PlainValue::Text;
            v.text = m.text;
            v.length = m.length;
            return true;
        case Member::Literal:
            v.kind = PlainValue::Other;
            return true;
        }
        return false;
    });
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

// The Gregorian calendar of the years 1 to 9999, where QDate counts the
// same way.
bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}
// Days since 1970-01-01, and back: the proleptic Gregorian calendar counted
// in eras of 400 years (Howard Hinnant's civil calendar algorithms).
qint64 daysFromCivil(qint64 y, int m, int d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
void civilFromDays(qint64 z, qint64 *y, int *m, int *d) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}
char *putDigits(char *out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + width;
}

// saleTimeText on ASCII bytes, giving the local 8-bit (ASCII) text in out
// (read where it lies: the record copies it). Digits in, digits out: no
// calendar object or formatting call per record. A date that leaves the
// years 1 to 9999 goes through saleTimeText itself.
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
    if (f[0] < 1 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > daysInMonth(f[0], f[1]) || f[3] > 23
        || f[4] > 59 || f[5] > 59)
        return QByteArray();
    qint64 year = f[0];
    int month = f[1], day = f[2];
    if (addDays != 0)
        civilFromDays(daysFromCivil(year, month, day) + addDays, &year, &month, &day);
    if (year < 1 || year > 9999) {
        const QByteArray far = toLocal8(saleTimeText(QString::fromLatin1(v.text, v.length), addDays));
        const int n = qMin(far.size(), int(sizeof text->bytes));
        std::memcpy(text->bytes, far.constData(), size_t(n));
        return QByteArray::fromRawData(text->bytes, n);
    }
    char *out = text->bytes;
    out = putDigits(out, int(year), 4);
    *out++ = '-';
    out = putDigits(out, month, 2);
    *out++ = '-';
    out = putDigits(out, day, 2);
    *out++ = ' ';
    out = putDigits(out, f[3], 2);
    *out++ = ':';
    out = putDigits(out, f[4], 2);
    *out++ = ':';
    out = putDigits(out, f[5], 2);
    return QByteArray::fromRawData(text->bytes, int(out - text->bytes));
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

TSaleRecord saleRecordFromJson(const QByteArray &local8Json, const SaleRecordContext &context, bool *isObject) {
    PlainValue v[KeyCount];
    if (!localKeepsAscii() || !scanPlainObject(local8Json, v))
        return saleRecordFromJson(local8Json, context.scaleIdText, context.merchantNameText, isObject);
    if (isObject)
        *isObject = true;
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
                               const QString &merchantName, bool *isObject) {
    const QByteArray utf8 = fromLocal8(local8Json).toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    if (isObject)
        *isObject = doc.isObject();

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
