#include "plujson.h"

#include "localcodepage.h"
#include "tplu.h"

#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One value of the object: what the key holds and how it is written.
struct PluValue {
    enum Kind { Int, Real, Bool, Text } kind = Int;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes; // a text in the local 8-bit code page, up to its first zero
    bool name = false; // a name: double quotes become single quotes
    QString text() const
    {
        QString s = fromLocal8(bytes);
        if (name)
            s.replace(QLatin1Char('"'), QLatin1Char('\''));
        return s;
    }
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
// The text field at off of width bytes, read in place (the record outlives
// the value).
#define PLU_TEXT(field) fieldText(p, TPLU::Off##field, TPLU::W##field)
QByteArray fieldText(const TPLU &p, int off, int width)
{
    const char *f = p.data() + off;
    return QByteArray::fromRawData(f, int(strnlen(f, size_t(width))));
}

PluValue text(const QByteArray &bytes, bool name = false)
{
    PluValue x;
    x.kind = PluValue::Text;
    x.bytes = bytes;
    x.name = name;
    return x;
}

// The 40 keys, sorted once as a JSON object orders them.
const std::vector<PluKey> &pluKeys()
{
    static const std::vector<PluKey> keys = [] {
        std::vector<PluKey> k{
            {"PluName", [](const TPLU &p) { return text(PLU_TEXT(PluName), true); }},
            {"LFCode", [](const TPLU &p) { return integer(p.LFCode()); }},
            {"Code", [](const TPLU &p) { return text(PLU_TEXT(Code)); }},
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
            {"Manufacturedate", [](const TPLU &p) { return text(PLU_TEXT(Manufacturedate)); }},
            {"NgTolerance", [](const TPLU &p) { return integer(p.NgTolerance()); }},
            {"PluName2", [](const TPLU &p) { return text(PLU_TEXT(PluName2), true); }},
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
            {"supplierId", [](const TPLU &p) { return text(fieldText(p, TPLU::OffSupplierId, TPLU::WSupplierId)); }},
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
    return QJsonValue(v.text());
}

// A number as the JSON writer gives it: whole values within the exact range
// of a double as integers, others in their shortest form, no infinities.
// The batch text under construction: written in place, grown when needed.
class JsonOut {
public:
    explicit JsonOut(int reserve) { m_buf.resize(reserve); }
    char *room(int n)
    {
        if (m_pos + n > m_buf.size())
            m_buf.resize(std::max(2 * m_buf.size(), m_pos + n));
        return m_buf.data() + m_pos;
    }
    void advance(int n) { m_pos += n; }
    void put(const char *s, int n)
    {
        std::memcpy(room(n), s, size_t(n));
        m_pos += n;
    }
    void put(const QByteArray &b) { put(b.constData(), b.size()); }
    QByteArray take()
    {
        m_buf.resize(m_pos);
        return m_buf;
    }

private:
    QByteArray m_buf;
    int m_pos = 0;
};

void appendInt(JsonOut &out, qint64 v)
{
    if (v >= 0 && v < 10) { // most fields of most PLUs
        *out.room(1) = char('0' + v);
        out.advance(1);
        return;
    }
    char buf[24];
    char *p = buf + sizeof buf;
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        *--p = '-';
    out.put(p, int(buf + sizeof buf - p));
}

void appendReal(JsonOut &out, double d)
{
    if (!std::isfinite(d)) {
        out.put("null", 4);
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        appendInt(out, qint64(d));
    else
        out.put(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
}

// Whether the local code page reads the printable ASCII bytes as ASCII (as
// every 8-bit code page the programs use does); then a text of such bytes
// only is its own UTF-8 and needs no decoding. Asked once per code page.
bool localKeepsAscii()
{
    thread_local QTextCodec *asked = nullptr;
    thread_local bool keeps = false;
    QTextCodec *codec = localCodec();
    if (codec != asked) {
        QByteArray ascii;
        for (char c = 0x20; c < 0x7F; ++c)
            ascii += c;
        keeps = fromLocal8(ascii) == QLatin1String(ascii);
        asked = codec;
    }
    return keeps;
}

bool printableAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return false;
    return true;
}

// A JSON string of UTF-8 bytes, escaped as the JSON writer escapes; a name
// gets single quotes for its double quotes.
void appendUtf8String(JsonOut &out, const QByteArray &utf8, bool name)
{
    static const char hex[] = "0123456789abcdef";
    // At most six bytes per byte, and the quotes.
    char *const start = out.room(6 * utf8.size() + 2);
    char *w = start;
    *w++ = '"';
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        if (c >= 0x20 && c != '"' && c != '\\') {
            *w++ = char(c);
            continue;
        }
        if (c == '"' && name) {
            *w++ = '\'';
            continue;
        }
        *w++ = '\\';
        switch (c) {
        case '"': *w++ = '"'; break;
        case '\\': *w++ = '\\'; break;
        case '\b': *w++ = 'b'; break;
        case '\f': *w++ = 'f'; break;
        case '\n': *w++ = 'n'; break;
        case '\r': *w++ = 'r'; break;
        case '\t': *w++ = 't'; break;
        default:
            *w++ = 'u';
            *w++ = '0';
            *w++ = '0';
            *w++ = hex[c >> 4];
            *w++ = hex[c & 0xF];
        }
    }
    *w++ = '"';
    out.advance(int(w - start));
}

void appendValue(JsonOut &out, const PluValue &v)
{
    switch (v.kind) {
    case PluValue::Int:
        appendInt(out, v.i);
        break;
    case PluValue::Real:
        appendReal(out, v.d);
        break;
    case PluValue::Bool:
        if (v.i)
            out.put("true", 4);
        else
            out.put("false", 5);
        break;
    case PluValue::Text:
        // Printable ASCII is its own UTF-8 in the local code page.
        if (localKeepsAscii() && printableAscii(v.bytes))
            appendUtf8String(out, v.bytes, v.name);
        else
            appendUtf8String(out, v.text().toUtf8(), false);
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
    // What goes before each value: the end of the member before (or the
    // object's opening) and the member's key, made once.
    static const std::vector<QByteArray> heads = [] {
        std::vector<QByteArray> h;
        for (const PluKey &k : pluKeys())
            h.push_back(QByteArray(h.empty() ? "    {\n" : ",\n") + "        \"" + k.name + "\": ");
        return h;
    }();
    const std::vector<PluKey> &keys = pluKeys();
    JsonOut out(count * 1100 + 16);
    out.put("[\n", 2);
    for (int r = 0; r < count; ++r) {
        for (size_t i = 0; i < keys.size(); ++i) {
            out.put(heads[i]);
            appendValue(out, keys[i].get(first[r]));
        }
        if (r + 1 < count)
            out.put("\n    },\n", 8);
        else
            out.put("\n    }\n", 7);
    }
    out.put("]\n", 2);
    return out.take();
}
