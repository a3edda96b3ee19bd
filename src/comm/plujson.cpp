#include "plujson.h"

#include "localcodepage.h"
#include "tplu.h"

#include <QJsonValue>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One value of the object: what the key holds and how it is written.
struct PluValue {
    enum Kind { Int, Real, Bool, Text } kind = Int;
    qint64 i = 0;
    double d = 0;
    QString s;
};

using Getter = PluValue (*)(const TPLU &);

struct PluKey {
    const char *name;
    Getter get;
};

PluValue integer(qint64 v)
{
    PluValue x;
    x.i = v;
    return x;
}
PluValue real(double v)
{
    PluValue x;
    x.kind = PluValue::Real;
    x.d = v;
    return x;
}
PluValue flag(bool v)
{
    PluValue x;
    x.kind = PluValue::Bool;
    x.i = v;
    return x;
}
// A text field of the record: its bytes up to the first zero, decoded from
// the local 8-bit code page; names get single quotes for double quotes.
PluValue text(const QByteArray &bytes, bool name = false)
{
    PluValue x;
    x.kind = PluValue::Text;
    x.s = fromLocal8(bytes);
    if (name)
        x.s.replace(QLatin1Char('"'), QLatin1Char('\''));
    return x;
}

// The 40 keys, sorted once as a JSON object orders them.
const std::vector<PluKey> &pluKeys()
{
    static const std::vector<PluKey> keys = [] {
        std::vector<PluKey> k{
            {"PluName", [](const TPLU &p) { return text(p.PluName(), true); }},
            {"LFCode", [](const TPLU &p) { return integer(p.LFCode()); }},
            {"Code", [](const TPLU &p) { return text(p.Code()); }},
            {"BarCode", [](const TPLU &p) { return integer(p.BarCode()); }},
            {"UnitPrice", [](const TPLU &p) { return integer(p.UnitPrice()); }},
            {"WeightUnit", [](const TPLU &p) { return integer(p.WeightUnit()); }},
            {"Deptment", [](const TPLU &p) { return integer(p.Deptment()); }},
            {"Tare", [](const TPLU &p) { return real(p.Tare()); }},
            {"ShelfDays", [](const TPLU &p) { return integer(p.ShelfDays()); }},
            {"PackageType", [](const TPLU &p) { return integer(p.PackageType()); }},
            {"PackageWeight", [](const TPLU &p) { return real(p.PackageWeight()); }},
            {"Tolerance", [](const TPLU &p) { return integer(p.Tolerance()); }},
            {"Message1", [](const TPLU &p) { return integer(p.Message1()); }},
            {"Message2", [](const TPLU &p) { return integer(p.Message2()); }},
            {"QtyUnit", [](const TPLU &p) { return integer(p.QtyUnit()); }},
            {"LabelId", [](const TPLU &p) { return integer(p.LabelId()); }},
            {"Rebate", [](const TPLU &p) { return integer(p.Rebate()); }},
            {"DisCountPrice", [](const TPLU &p) { return integer(p.DisCountPrice()); }},
            {"Manufacturedate", [](const TPLU &p) { return text(p.Manufacturedate()); }},
            {"NgTolerance", [](const TPLU &p) { return integer(p.NgTolerance()); }},
            {"PluName2", [](const TPLU &p) { return text(p.PluName2(), true); }},
            {"VAT", [](const TPLU &p) { return real(p.VAT()); }},
            {"isChgPrice", [](const TPLU &p) { return flag(p.isChgPrice() != 0); }},
            {"Pricemode", [](const TPLU &p) { return integer(p.Pricemode()); }},
            {"Salemode", [](const TPLU &p) { return integer(p.Salemode()); }},
            {"isPrnPackDate", [](const TPLU &p) { return integer(p.isPrnPackDate()); }},
            {"isPrnExpiry", [](const TPLU &p) { return integer(p.isPrnExpiry()); }},
            {"isPrnTime", [](const TPLU &p) { return integer(p.isPrnTime()); }},
            {"isPrnExpiryTime", [](const TPLU &p) { return integer(p.isPrnExpiryTime()); }},
            {"isTraceable", [](const TPLU &p) { return integer(p.isTraceable()); }},
            {"AftertaxUP", [](const TPLU &p) { return real(p.AftertaxUP()); }},
            {"BestBeforeDate", [](const TPLU &p) { return integer(p.BestBeforeDate()); }},
            {"minWeight", [](const TPLU &p) { return real(p.minWeight()); }},
            {"maxWeight", [](const TPLU &p) { return real(p.maxWeight()); }},
            // The scale's ceiling for a changed price, in the unit price's
            // scaling: the record's own unit price, as the scales have always
            // been sent.
            {"maxUnitPrice", [](const TPLU &p) { return integer(p.UnitPrice()); }},
            {"supplierId", [](const TPLU &p) { return text(p.supplierId()); }},
            {"PCSAmount", [](const TPLU &p) { return integer(p.PCSAmount()); }},
            {"PCSTotalPrice", [](const TPLU &p) { return real(p.PCSTotalPrice()); }},
            {"MRPUnitPrice", [](const TPLU &p) { return integer(p.MRPUnitPrice()); }},
            {"Taxtype", [](const TPLU &p) { return integer(p.Taxtype()); }},
        };
        std::sort(k.begin(), k.end(), [](const PluKey &a, const PluKey &b) {
            return QString::fromLatin1(a.name) < QString::fromLatin1(b.name);
        });
        return k;
    }();
    return keys;
}

QJsonValue jsonValue(const PluValue &v)
{
    switch (v.kind) {
    case PluValue::Int:
        return QJsonValue(v.i);
    case PluValue::Real:
        return QJsonValue(v.d);
    case PluValue::Bool:
        return QJsonValue(v.i != 0);
    case PluValue::Text:
        break;
    }
    return QJsonValue(v.s);
}

// A number as the JSON writer gives it: whole values within the exact range
// of a double as integers, others in their shortest form, no infinities.
void appendReal(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        out += QByteArray::number(qint64(d));
    else
        out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

void appendString(QByteArray &out, const QString &s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void appendValue(QByteArray &out, const PluValue &v)
{
    switch (v.kind) {
    case PluValue::Int:
        out += QByteArray::number(v.i);
        break;
    case PluValue::Real:
        appendReal(out, v.d);
        break;
    case PluValue::Bool:
        out += v.i ? "true" : "false";
        break;
    case PluValue::Text:
        appendString(out, v.s);
        break;
    }
}

} // namespace

QJsonObject pluJsonObject(const TPLU &plu)
{
    QJsonObject o;
    for (const PluKey &k : pluKeys())
        o.insert(QLatin1String(k.name), jsonValue(k.get(plu)));
    return o;
}

QByteArray pluBatchJson(const TPLU *first, int count)
{
    QByteArray out;
    out.reserve(count * 1100);
    out += "[\n";
    for (int r = 0; r < count; ++r) {
        out += "    {\n";
        const std::vector<PluKey> &keys = pluKeys();
        for (size_t i = 0; i < keys.size(); ++i) {
            out += "        \"";
            out += keys[i].name;
            out += "\": ";
            appendValue(out, keys[i].get(first[r]));
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += r + 1 < count ? "    },\n" : "    }\n";
    }
    out += "]\n";
    return out;
}
