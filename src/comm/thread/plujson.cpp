#include "comm/thread/plujson.h"

#include "app/localcodepage.h"
#include "jobs/tplu.h"

#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// How a key's value is read from the record and written.
enum class Kind { Int, Real, Bool, Text, Name };

using IntGetter = qint64 (*)(const TPLU &);
using RealGetter = double (*)(const TPLU &);

struct PluKey {
    const char *name;
    Kind kind;
    IntGetter i = nullptr;  // Int, Bool
    RealGetter d = nullptr; // Real
    int off = 0;            // Text, Name: the text field's offset and width
    int width = 0;
};

PluKey integer(const char *name, IntGetter g) { return {name, Kind::Int, g}; }
PluKey real(const char *name, RealGetter g) { return {name, Kind::Real, nullptr, g}; }
PluKey flag(const char *name, IntGetter g) { return {name, Kind::Bool, g}; }
// A text field: its bytes up to the first zero in the local 8-bit code page;
// a name gets single quotes for its double quotes.
PluKey text(const char *name, int off, int width, bool isName = false)
{
    return {name, isName ? Kind::Name : Kind::Text, nullptr, nullptr, off, width};
}
#define PLU_TEXT(key, field, ...) text(key, TPLU::Off##field, TPLU::W##field, ##__VA_ARGS__)

// The 40 keys, sorted once as a JSON object orders them.
const std::vector<PluKey> &pluKeys()
{
    static const std::vector<PluKey> keys = [] {
        std::vector<PluKey> k{
            PLU_TEXT("PluName", PluName, true),
            integer("LFCode", [](const TPLU &p) -> qint64 { return p.LFCode(); }),
            PLU_TEXT("Code", Code),
            integer("BarCode", [](const TPLU &p) -> qint64 { return p.BarCode(); }),
            integer("UnitPrice", [](const TPLU &p) -> qint64 { return p.UnitPrice(); }),
            integer("WeightUnit", [](const TPLU &p) -> qint64 { return p.WeightUnit(); }),
            integer("Deptment", [](const TPLU &p) -> qint64 { return p.Deptment(); }),
            real("Tare", [](const TPLU &p) { return p.Tare(); }),
            integer("ShelfDays", [](const TPLU &p) -> qint64 { return p.ShelfDays(); }),
            integer("PackageType", [](const TPLU &p) -> qint64 { return p.PackageType(); }),
            real("PackageWeight", [](const TPLU &p) { return p.PackageWeight(); }),
            integer("Tolerance", [](const TPLU &p) -> qint64 { return p.Tolerance(); }),
            integer("Message1", [](const TPLU &p) -> qint64 { return p.Message1(); }),
            integer("Message2", [](const TPLU &p) -> qint64 { return p.Message2(); }),
            integer("QtyUnit", [](const TPLU &p) -> qint64 { return p.QtyUnit(); }),
            integer("LabelId", [](const TPLU &p) -> qint64 { return p.LabelId(); }),
            integer("Rebate", [](const TPLU &p) -> qint64 { return p.Rebate(); }),
            integer("DisCountPrice", [](const TPLU &p) -> qint64 { return p.DisCountPrice(); }),
            PLU_TEXT("Manufacturedate", Manufacturedate),
            integer("NgTolerance", [](const TPLU &p) -> qint64 { return p.NgTolerance(); }),
            PLU_TEXT("PluName2", PluName2, true),
            real("VAT", [](const TPLU &p) { return p.VAT(); }),
            flag("isChgPrice", [](const TPLU &p) -> qint64 { return p.isChgPrice() != 0; }),
            integer("Pricemode", [](const TPLU &p) -> qint64 { return p.Pricemode(); }),
            integer("Salemode", [](const TPLU &p) -> qint64 { return p.Salemode(); }),
            integer("isPrnPackDate", [](const TPLU &p) -> qint64 { return p.isPrnPackDate(); }),
            integer("isPrnExpiry", [](const TPLU &p) -> qint64 { return p.isPrnExpiry(); }),
            integer("isPrnTime", [](const TPLU &p) -> qint64 { return p.isPrnTime(); }),
            integer("isPrnExpiryTime", [](const TPLU &p) -> qint64 { return p.isPrnExpiryTime(); }),
            integer("isTraceable", [](const TPLU &p) -> qint64 { return p.isTraceable(); }),
            real("AftertaxUP", [](const TPLU &p) { return p.AftertaxUP(); }),
            integer("BestBeforeDate", [](const TPLU &p) -> qint64 { return p.BestBeforeDate(); }),
            real("minWeight", [](const TPLU &p) { return p.minWeight(); }),
            real("maxWeight", [](const TPLU &p) { return p.maxWeight(); }),
            // The scale's ceiling for a changed price, in the unit price's
            // scaling: the record's own unit price, as the scales have always
            // been sent.
            integer("maxUnitPrice", [](const TPLU &p) -> qint64 { return p.UnitPrice(); }),
            PLU_TEXT("supplierId", SupplierId),
            integer("PCSAmount", [](const TPLU &p) -> qint64 { return p.PCSAmount(); }),
            real("PCSTotalPrice", [](const TPLU &p) { return p.PCSTotalPrice(); }),
            integer("MRPUnitPrice", [](const TPLU &p) -> qint64 { return p.MRPUnitPrice(); }),
            integer("Taxtype", [](const TPLU &p) -> qint64 { return p.Taxtype(); }),
        };
        std::sort(k.begin(), k.end(), [](const PluKey &a, const PluKey &b) {
            return QString::fromLatin1(a.name) < QString::fromLatin1(b.name);
        });
        return k;
    }();
    return keys;
}

// The bytes of a text field up to its first zero, read in place (the record
// outlives them).
QByteArray fieldBytes(const TPLU &p, const PluKey &k)
{
    const char *f = p.data() + k.off;
    return QByteArray::fromRawData(f, int(strnlen(f, size_t(k.width))));
}

QString fieldText(const TPLU &p, const PluKey &k)
{
    QString s = fromLocal8(fieldBytes(p, k));
    if (k.kind == Kind::Name)
        s.replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

QJsonValue jsonValue(const TPLU &p, const PluKey &k)
{
    switch (k.kind) {
    case Kind::Int:
        return QJsonValue(k.i(p));
    case Kind::Real:
        return QJsonValue(k.d(p));
    case Kind::Bool:
        return QJsonValue(k.i(p) != 0);
    case Kind::Text:
    case Kind::Name:
        break;
    }
    return QJsonValue(fieldText(p, k));
}

// The batch text under construction: written in place, grown when needed.
class JsonOut {
public:
    explicit JsonOut(int reserve) { m_buf.resize(reserve); }
    // Room for n more bytes at the end; valid until the next room().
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
    QByteArray take()
    {
        m_buf.resize(m_pos);
        return m_buf;
    }

private:
    QByteArray m_buf;
    int m_pos = 0;
};

// Writes v at w; gives the end.
char *writeInt(char *w, qint64 v)
{
    if (v >= 0 && v < 10) { // most fields of most PLUs
        *w = char('0' + v);
        return w + 1;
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
    const size_t n = size_t(buf + sizeof buf - p);
    std::memcpy(w, p, n);
    return w + n;
}

// A number as the JSON writer gives it: whole values within the exact range
// of a double as integers, others in their shortest form, no infinities.
constexpr int MaxRealText = 32;
char *writeReal(char *w, double d)
{
    if (!std::isfinite(d)) {
        std::memcpy(w, "null", 4);
        return w + 4;
    }
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        return writeInt(w, qint64(d));
    const QByteArray t = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    const int n = std::min(int(t.size()), MaxRealText);
    std::memcpy(w, t.constData(), size_t(n));
    return w + n;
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

// A JSON string of UTF-8 bytes at w (room for six bytes per byte and the
// quotes), escaped as the JSON writer escapes; a name gets single quotes for
// its double quotes. Gives the end.
char *writeUtf8String(char *w, const char *s, int n, bool name)
{
    static const char hex[] = "0123456789abcdef";
    *w++ = '"';
    for (int i = 0; i < n; ++i) {
        const uchar c = uchar(s[i]);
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
    return w;
}

// A text field written straight from its bytes when they are printable
// ASCII and the code page keeps ASCII (at w, room for 6 * width + 2 bytes);
// null when it needs decoding first.
char *writePlainText(char *w, const TPLU &p, const PluKey &k, bool keepsAscii)
{
    if (!keepsAscii)
        return nullptr;
    const char *f = p.data() + k.off;
    const int n = int(strnlen(f, size_t(k.width)));
    for (int i = 0; i < n; ++i)
        if (uchar(f[i]) < 0x20 || uchar(f[i]) > 0x7E)
            return nullptr;
    return writeUtf8String(w, f, n, k.kind == Kind::Name);
}

// What goes before each value (the end of the member before, or the
// object's opening, and the member's key), kept in a fixed-size slot so that
// it is copied whole in two moves, and the room the head and the value take
// at most when written straight from the record; made once per key.
constexpr int HeadSlot = 32;
struct KeyLayout {
    char head[HeadSlot] = {};
    int headLength = 0;
    int room = 0;
};
const std::vector<KeyLayout> &keyLayouts()
{
    static const std::vector<KeyLayout> layouts = [] {
        std::vector<KeyLayout> l;
        for (const PluKey &k : pluKeys()) {
            KeyLayout x;
            const QByteArray head = QByteArray(l.empty() ? "    {\n" : ",\n") + "        \"" + k.name + "\": ";
            if (head.size() > HeadSlot)
                qFatal("PLU key too long for its head slot: %s", k.name);
            std::memcpy(x.head, head.constData(), size_t(head.size()));
            x.headLength = head.size();
            x.room = HeadSlot;
            switch (k.kind) {
            case Kind::Int: x.room += 24; break;
            case Kind::Real: x.room += MaxRealText; break;
            case Kind::Bool: x.room += 5; break;
            case Kind::Text:
            case Kind::Name: x.room += 6 * k.width + 2; break;
            }
            l.push_back(x);
        }
        return l;
    }();
    return layouts;
}

} // namespace


QJsonObject pluJsonObject(const TPLU &plu)
{
    QJsonObject o;
    for (const PluKey &k : pluKeys())
        o.insert(QLatin1String(k.name), jsonValue(plu, k));
    return o;
}

QByteArray pluBatchJson(const TPLU *first, int count)
{
    const std::vector<PluKey> &keys = pluKeys();
    const std::vector<KeyLayout> &layouts = keyLayouts();
    const bool keepsAscii = localKeepsAscii();
    JsonOut out(count * 1100 + 16);
    out.put("[\n", 2);
    for (int r = 0; r < count; ++r) {
        const TPLU &p = first[r];
        for (size_t i = 0; i < keys.size(); ++i) {
            const PluKey &k = keys[i];
            const KeyLayout &l = layouts[i];
            // Room for the head and the value as written from the record;
            // a text that needs decoding makes its own.
            char *const start = out.room(l.room);
            char *w = start;
            std::memcpy(w, l.head, HeadSlot);
            w += l.headLength;
            switch (k.kind) {
            case Kind::Int:
                w = writeInt(w, k.i(p));
                break;
            case Kind::Real:
                w = writeReal(w, k.d(p));
                break;
            case Kind::Bool:
                if (k.i(p)) {
                    std::memcpy(w, "true", 4);
                    w += 4;
                } else {
                    std::memcpy(w, "false", 5);
                    w += 5;
                }
                break;
            case Kind::Text:
            case Kind::Name:
                if (char *e = writePlainText(w, p, k, keepsAscii)) {
                    w = e;
                } else {
                    const QByteArray utf8 = fieldText(p, k).toUtf8();
                    out.advance(int(w - start));
                    char *const s = out.room(6 * utf8.size() + 2);
                    out.advance(int(writeUtf8String(s, utf8.constData(), utf8.size(), false) - s));
                    continue;
                }
                break;
            }
            out.advance(int(w - start));
        }
        if (r + 1 < count)
            out.put("\n    },\n", 8);
        else
            out.put("\n    }\n", 7);
    }
    out.put("]\n", 2);
    return out.take();
}
