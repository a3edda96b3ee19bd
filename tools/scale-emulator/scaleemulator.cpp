#include "scaleemulator.h"

#include "yxwire.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QTextCodec>
#include <QMap>
#include <QSaveFile>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using yxwire::Message;

// Font file packets as the communication thread sends them: short command,
// long type, file name.
struct FontCommand {
    quint8 command;
    quint16 longType;
    const char *name;
};
const FontCommand kFontCommands[] = {
    {0x03, 13, "8x16.fnt"},  {0x04, 14, "8x24.fnt"},    {0x05, 15, "16x32.fnt"},
    {0x06, 16, "12x24.fnt"}, {0x95, 21, "8H16.fnt"},    {0x94, 20, "16H16.fnt"},
    {0x93, 19, "OTHERHZ.FNT"}, {0x07, 17, "HZWORD.FNT"}, {0x42, 66, "13x24.FNT"},
};

const char *entryName(quint16 op)
{
    switch (op) {
    case yxwire::OpHello: return "yxscaleConnect";
    case yxwire::OpBye: return "yxscaleDisConnect";
    case yxwire::OpGetScaleType: return "yxscaleGetScaleType";
    case yxwire::OpDownLoadData: return "yxscaleDownLoadData";
    case yxwire::OpUploadData: return "yxscaleUploadData";
    case yxwire::OpDownLoadPLU: return "yxscaleDownLoadPLU";
    case yxwire::OpPluAddInfo: return "yxscaleDownLoad_PUPUPLUaddInfo";
    case yxwire::OpHotkey: return "yxscaleDownLoadHotkey";
    case yxwire::OpUpDatePrice: return "yxscaleUpDatePrice";
    case yxwire::OpClearPLUData: return "yxscaleClearPLUData";
    case yxwire::OpTraceInfo: return "yxscaleDownloadPluTraceInfo";
    case yxwire::OpClearMessage: return "yxscaleClearMessage";
    case yxwire::OpMessage: return "yxscaleDownLoadMessage";
    case yxwire::OpMessageNewSDCard: return "yxscaleDownLoadMessage_NewSDCard";
    case yxwire::OpAILongMsg: return "yxscaleDownLoadAILongMsg";
    case yxwire::OpAdHead: return "yxscaleDownLoadAdHead";
    case yxwire::OpAdTail: return "yxscaleDownLoadAdTail";
    case yxwire::OpAILabelFile: return "yxscaleDownloadAILabelFile";
    case yxwire::OpWeightUnit: return "yxscaleDownLoadWeightUnit";
    case yxwire::OpCustomBar: return "yxscaleDownLoadCustomBar";
    case yxwire::OpVenderPassWord: return "yxscaleDownLoadVenderPassWord";
    case yxwire::OpProductKeySN: return "yxscaleDownLoadProductKeySN";
    case yxwire::OpDevice: return "yxscaleDownLoadDevice";
    case yxwire::OpExchangeRate: return "yxscaleDownloadExchangeRate";
    case yxwire::OpUploadSaleData: return "yxscaleUploadSaleData";
    case yxwire::OpUploadPluData: return "yxscaleUploadPluData";
    // Not an entry of its own: the word the sales upload sends at its end,
    // named so that faults and delays can reach it.
    case yxwire::OpUploadDone: return "uploadComplete";
    case yxwire::OpFirmwareVersion: return "yxscaleUploadFirmwareVersion";
    case yxwire::OpPrnInfo: return "yxscaleUpload_PrnInfo";
    default: return nullptr;
    }
}

// A scale keeps its texts in one 8-bit code page; without one set, UTF-8 is
// tried first and Latin-1 taken for anything else.
QJsonDocument parseText(const QByteArray &text, QTextCodec *codec)
{
    QJsonParseError err{};
    if (codec) {
        const QJsonDocument doc = QJsonDocument::fromJson(codec->toUnicode(text).toUtf8(), &err);
        return err.error == QJsonParseError::NoError ? doc : QJsonDocument();
    }
    QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError)
        doc = QJsonDocument::fromJson(QString::fromLatin1(text).toUtf8(), &err); // an 8-bit code page text
    return err.error == QJsonParseError::NoError ? doc : QJsonDocument();
}

QString textOf(const QByteArray &bytes, QTextCodec *codec)
{
    if (codec)
        return codec->toUnicode(bytes);
    const QString s = QString::fromUtf8(bytes);
    return s.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : s;
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

// A PLU as the scale keeps it: the object's JSON text as it arrived, parsed
// only when someone looks at it (state, price updates, uploads), so a
// download of thousands costs a scan per batch, not a document per batch.
struct StoredPlu {
    QByteArray raw; // UTF-8 JSON object
    mutable QJsonObject obj;
    mutable bool parsed = false;
    const QJsonObject &object() const
    {
        if (!parsed) {
            obj = QJsonDocument::fromJson(raw).object();
            parsed = true;
        }
        return obj;
    }
    QJsonObject &object()
    {
        static_cast<const StoredPlu *>(this)->object();
        raw.clear();
        return obj;
    }
};

// Byte classes of the scanner: white space, and the bytes that end a plain
// run inside a string (quote, backslash, control characters).
enum : unsigned char { ByteSpace = 1, ByteStringStop = 2 };
const unsigned char *byteClasses()
{
    static const struct Table {
        unsigned char c[256] = {};
        Table()
        {
            for (const char w : {' ', '\t', '\n', '\r'})
                c[uchar(w)] |= ByteSpace;
            for (int i = 0; i < 0x20; ++i)
                c[i] |= ByteStringStop;
            c[uchar('"')] |= ByteStringStop;
            c[uchar('\\')] |= ByteStringStop;
        }
    } table;
    return table.c;
}

// A strict JSON scanner over UTF-8 text: checks the grammar and, for an
// array of objects, gives each object's bytes and the number under one key.
class JsonScanner {
public:
    explicit JsonScanner(const QByteArray &text)
        : p(text.constData()), end(text.constData() + text.size()), classes(byteClasses())
    {
    }

    // One object of an array: where its text lies and the number under the key.
    struct ObjectSpan {
        double number;
        const char *start;
        int length;
    };

    // The whole text is an array of objects, each with a number under key.
    bool objectArray(const char *key, std::vector<ObjectSpan> *out)
    {
        keyLength = std::strlen(key);
        ws();
        if (!take('['))
            return false;
        ws();
        if (!take(']')) {
            for (;;) {
                ws();
                const char *start = p;
                double number = 0;
                bool found = false;
                if (!object(1, key, &number, &found) || !found)
                    return false;
                out->push_back({number, start, int(p - start)});
                ws();
                if (take(']'))
                    break;
                if (!take(','))
                    return false;
            }
        }
        ws();
        return p == end;
    }

private:
    const char *p;
    const char *end;
    const unsigned char *classes;
    size_t keyLength = 0; // of the key objectArray looks for

    [[gnu::always_inline]] void ws()
    {
        // Compact text has none: one look. Indented text: a line feed and
        // its indent, the blanks eight at a time.
        if (p >= end || !(classes[uchar(*p)] & ByteSpace))
            return;
        ++p;
        if (p < end && !(classes[uchar(*p)] & ByteSpace)) // a single blank, as after a colon
            return;
        for (;;) {
            skipBlanks();
            if (p >= end || !(classes[uchar(*p)] & ByteSpace))
                break;
            ++p;
        }
    }
    // Blanks (spaces only), eight at a time.
    [[gnu::always_inline]] void skipBlanks()
    {
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if (w != 0x2020202020202020ull)
                break;
            p += 8;
        }
        while (p < end && *p == ' ')
            ++p;
    }
    [[gnu::always_inline]] bool take(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    [[gnu::always_inline]] bool literal(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(end - p) < n || std::memcmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    }
    // Skips the plain bytes of a string (no quote, backslash or control
    // character) eight at a time; stops at the first word that holds one.
    [[gnu::always_inline]] void skipPlainRun()
    {
#ifdef __SSE2__
        // Sixteen bytes at a look: a key or a short value is one look.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                              _mm_cmpeq_epi8(_mm_min_epu8(v, control), v)); // below 0x20
            const int mask = _mm_movemask_epi8(stop);
            if (mask) {
                p += __builtin_ctz(unsigned(mask));
                return;
            }
            p += 16;
        }
#endif
        constexpr quint64 ones = 0x0101010101010101ull;
        constexpr quint64 highs = 0x8080808080808080ull;
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 q = w ^ (ones * '"');
            const quint64 b = w ^ (ones * '\\');
            // A byte's high bit set in stop: a quote, a backslash or a byte
            // below 0x20 may be in the word (exact for the first such byte).
            const quint64 stop = (((q - ones) & ~q) | ((b - ones) & ~b) | ((w - ones * 0x20) & ~w)) & highs;
            if (stop) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // The lowest flagged byte is the first stop byte itself.
                p += __builtin_ctzll(stop) / 8;
#endif
                return;
            }
            p += 8;
        }
    }
    [[gnu::always_inline]] bool string(const char **start = nullptr, const char **stop = nullptr)
    {
        if (!take('"'))
            return false;
        if (start)
            *start = p;
        while (p < end) {
            skipPlainRun();
            while (p < end && !(classes[uchar(*p)] & ByteStringStop))
                ++p;
            if (p >= end)
                break;
            const uchar c = uchar(*p);
            if (c == '"') {
                if (stop)
                    *stop = p;
                ++p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                ++p;
                if (p >= end)
                    return false;
                const char e = *p++;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++p)
                        if (p >= end || !std::isxdigit(uchar(*p)))
                            return false;
                } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                    return false;
                }
                continue;
            }
            ++p;
        }
        return false;
    }
    [[gnu::always_inline]] bool digits()
    {
        const char *s = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        return p > s;
    }
    [[gnu::always_inline]] bool number(double *value)
    {
        const char *s = p;
        take('-');
        if (take('0')) {
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        if (value) {
            // A whole number of up to 15 digits is exact as a double: no
            // conversion routine needed for it (nearly every LFCode).
            const bool negative = *s == '-';
            const char *d = s + (negative ? 1 : 0);
            if (p - d <= 15 && std::all_of(d, p, [](char c) { return c >= '0' && c <= '9'; })) {
                qint64 v = 0;
                for (; d < p; ++d)
                    v = v * 10 + (*d - '0');
                *value = negative ? -double(v) : double(v);
            } else {
                *value = QByteArray::fromRawData(s, int(p - s)).toDouble();
            }
        }
        return true;
    }
    bool value(int depth)
    {
        if (depth > 256 || p >= end)
            return false;
        switch (*p) {
        case '{': return object(depth + 1, nullptr, nullptr, nullptr);
        case '[': return array(depth + 1);
        case '"': return string();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return number(nullptr);
        }
    }
    bool array(int depth)
    {
        if (!take('['))
            return false;
        ws();
        if (take(']'))
            return true;
        for (;;) {
            ws();
            if (!value(depth))
                return false;
            ws();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }
    // An object; with a key, the number under that key (found set).
    bool object(int depth, const char *key, double *numberOut, bool *found)
    {
        if (!take('{'))
            return false;
        ws();
        if (take('}'))
            return true;
        // The usual layouts (compact, or a line feed and an indent before
        // each key, ": " after it) take the short ways below; anything else
        // goes through ws() and take() as the grammar allows.
        for (;;) {
            if (p < end && *p == '\n') {
                ++p;
                skipBlanks();
            }
            ws();
            const char *ks = nullptr, *ke = nullptr;
            if (!string(&ks, &ke))
                return false;
            if (p < end && *p == ':') {
                ++p;
            } else {
                ws();
                if (!take(':'))
                    return false;
            }
            if (p + 1 < end && *p == ' ' && !(classes[uchar(p[1])] & ByteSpace))
                ++p;
            else
                ws();
            const bool wanted = key && size_t(ke - ks) == keyLength && std::memcmp(ks, key, keyLength) == 0;
            const char c = p < end ? *p : '\0';
            const bool isNumber = c == '-' || (c >= '0' && c <= '9');
            if (wanted && isNumber) {
                if (!number(numberOut))
                    return false;
                *found = true;
            } else {
                if (wanted)
                    *found = false; // the key holds no number
                // Strings and numbers, nearly every member, read here; the
                // rest (and any value too deep) through value().
                if (depth <= 256 && c == '"') {
                    if (!string())
                        return false;
                } else if (depth <= 256 && isNumber) {
                    if (!number(nullptr))
                        return false;
                } else if (!value(depth)) {
                    return false;
                }
            }
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            ws();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }
};

// v in decimal, as QString::number writes it, without its locale machinery
// (one per stored PLU).
QString decimalText(qint64 v)
{
    char buf[24];
    char *p = buf + sizeof buf;
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

// The text of a request as UTF-8: in the scale's code page when one is set;
// without one, UTF-8 when it is, else an 8-bit text taken as Latin-1.
// Whether every byte is below 0x80 (eight at a time).
bool isAscii(const QByteArray &text)
{
    // The words are or-ed together and looked at once per 64 bytes: ASCII
    // text, by far the most usual, goes through at a few instructions per
    // word.
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (end - p >= 64) {
        quint64 any = 0;
        for (int i = 0; i < 8; ++i) {
            quint64 w;
            std::memcpy(&w, p + 8 * i, 8);
            any |= w;
        }
        if (any & 0x8080808080808080ull)
            return false;
        p += 64;
    }
    for (; p < end; ++p)
        if (uchar(*p) >= 0x80)
            return false;
    return true;
}

// Whether the code page reads ASCII as ASCII (asked once per code page).
bool keepsAscii(QTextCodec *codec)
{
    thread_local QTextCodec *asked = nullptr;
    thread_local bool keeps = false;
    if (codec != asked) {
        QByteArray ascii;
        for (int c = 0; c < 0x80; ++c)
            ascii += char(c);
        keeps = codec->toUnicode(ascii) == QLatin1String(ascii);
        asked = codec;
    }
    return keeps;
}

QByteArray utf8Text(const QByteArray &text, QTextCodec *codec)
{
    // ASCII is UTF-8 already, and reads the same in the scales' code pages:
    // nothing to convert or check.
    if (isAscii(text) && (!codec || keepsAscii(codec)))
        return text;
    if (codec)
        return codec->toUnicode(text).toUtf8();
    QTextCodec::ConverterState state;
    const QString s = QTextCodec::codecForMib(106)->toUnicode(text.constData(), text.size(), &state);
    return state.invalidChars == 0 ? text : QString::fromLatin1(text).toUtf8();
}

// The text of each record as the scale sends it, UTF-8. A string entry
// stands for a record the scale garbled: it goes out as that raw text, not
// as JSON.
QVector<QByteArray> recordTexts(const QJsonArray &records)
{
    QVector<QByteArray> out;
    out.reserve(records.size());
    for (const QJsonValue &v : records)
        out.append(v.isString() ? v.toString().toUtf8() : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return out;
}

// Appends one streamed record message, written directly (no document).
void appendRecord(QByteArray &out, quint16 op, quint32 seq, int index, int total, const QByteArray &text)
{
    char args[48];
    const int argsLen = std::snprintf(args, sizeof args, "{\"index\":%d,\"total\":%d}", index, total);
    const int body = yxwire::HeaderSize + argsLen + 4 + 4 + text.size();
    const int at = out.size();
    out.resize(at + 4 + body);
    char *p = out.data() + at;
    auto put32 = [](char *q, quint32 v) {
        for (int i = 0; i < 4; ++i)
            q[i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(p, quint32(body));
    p[4] = char(yxwire::Magic);
    p[5] = char(yxwire::Record);
    p[6] = char(op & 0xFF);
    p[7] = char(op >> 8);
    put32(p + 8, seq);
    put32(p + 12, 0);
    put32(p + 16, quint32(argsLen));
    std::memcpy(p + 20, args, size_t(argsLen));
    put32(p + 20 + argsLen, 1);
    put32(p + 24 + argsLen, quint32(text.size()));
    std::memcpy(p + 28 + argsLen, text.constData(), size_t(text.size()));
}

struct FaultRule {
    QString call;
    int nth = 0;
    ScaleEmulator::FaultKind kind = ScaleEmulator::FaultKind::Fail;
};
struct DelayRule {
    QString call;
    int nth = 0;
    int ms = 0;
};

struct FileInProgress {
    bool active = false;
    QString call, kind, name;
    int size = 0, blocks = 0;
    QByteArray data;
};

struct Session {
    int fd = -1;
    bool serial = false;
    std::atomic<bool> done{false};
    std::thread thread;
    QByteArray inbuf;
    FileInProgress file;
    // The sales records the last request of this line streamed: [begin,
    // end) of the scale's records. Only "upload complete" as the very next
    // request marks them delivered; anything else forgets them.
    int pendingSalesBegin = -1;
    int pendingSalesEnd = -1;
    bool silent = false; // the scale hangs: it reads on and answers nothing more
};

// A label is complete when its blocks 0..N-1 are all there and N is the
// bitmap block count for its height plus the four QR blocks. The bitmap rows
// are 56 bytes on the scale, or 80 for labels wider than 455 dots as the
// label editor sends them; whichever count matches tells the split.
QJsonObject labelsWithParts(QJsonObject labels)
{
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        QJsonObject l = it.value().toObject();
        l.remove(QStringLiteral("bitmapBlocks"));
        l.remove(QStringLiteral("qr"));
        const QJsonObject blocks = l.value(QStringLiteral("blocks")).toObject();
        const int n = blocks.size();
        bool contiguous = n >= 4;
        for (int k = 0; contiguous && k < n; ++k)
            contiguous = blocks.contains(QString::number(k));
        const int height = l.value(QStringLiteral("height")).toInt(-1);
        if (contiguous && height >= 0) {
            for (const int rowBytes : {56, 80}) {
                const int b = (height * rowBytes + 255) / 256;
                if (b + 4 != n)
                    continue;
                QString qr;
                for (int k = b; k < n; ++k)
                    qr += blocks.value(QString::number(k)).toString();
                l[QStringLiteral("bitmapBlocks")] = b;
                l[QStringLiteral("qr")] = qr;
                break;
            }
        }
        it.value() = l;
    }
    return labels;
}

} // namespace

class ScaleEmulatorPrivate
{
public:
    mutable std::mutex m;
    QJsonObject st;
    // The PLUs and their batches change with every batch of a download of
    // thousands; kept out of st so that a batch costs its own records, not a
    // copy of everything stored before it. fullState() puts them back.
    // By LFCode as text. Hashed, as a download stores thousands one by one;
    // sortedPluKeys() gives them in a JSON object's order when that counts.
    QHash<QString, StoredPlu> plus;
    QStringList sortedPluKeys() const
    {
        QStringList keys = plus.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    QVector<QPair<int, int>> pluBatches; // batch index and size; JSON only when the state is read
    int protocol = 0;
    QTextCodec *codec = nullptr; // the scale's code page; null: UTF-8 out, guessed in
    QString firmwareVersion = QStringLiteral("YXS-EMU V1.00");
    QJsonObject printerInfo{{QStringLiteral("DeviceNo"), QStringLiteral("EMU-0001")},
                            {QStringLiteral("Version"), QStringLiteral("YXS-EMU V1.00")},
                            {QStringLiteral("Mileage"), 1234},
                            {QStringLiteral("PaperCnt"), 56}};
    int printerResult = 0;
    // The sales records as the scale sends them (compact JSON, UTF-8; a
    // string entry as its raw text), made once by setSales so that an upload
    // of many thousands costs copies, not documents.
    QVector<QByteArray> salesText;
    int salesDelivered = 0; // the first salesDelivered records have been delivered (marked on "upload complete")
    QJsonArray uploadPlus;
    QList<FaultRule> faults;
    QList<DelayRule> delays;
    QHash<QString, int> counts;
    int frames = 0;
    int dropFrame = 0;
    int holdFrame = 0;
    std::function<void(const QString &, int)> callHook;
    bool logTraffic = false;
    QVector<QPair<int, int>> trafficLog;
    QVector<QByteArray> trafficRequests;
    bool failDisconnect = false;
    int refused = 0;
    ScaleEmulator::SalesStream salesStream = ScaleEmulator::SalesStream::Whole;
    // The line whose sales upload is open (from the request to the next
    // request on that line or its end): a scale serves one at a time.
    const Session *salesOwner = nullptr;
    std::atomic<bool> poweredOff{false};
    QHash<QString, QMap<quint32, QByteArray>> fontPackets;
    QString stateDir;
    QString lastError;

    QString address;
    quint16 port = 0;
    int listenFd = -1;
    int ptyMaster = -1, ptySlave = -1;
    QString ptyPath;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;
    std::mutex sessionsMutex;
    std::list<std::unique_ptr<Session>> sessions;

    ~ScaleEmulatorPrivate() { stopAll(); }

    void stopAll();
    void acceptLoop();
    void serve(Session *s);
    // What happens in place of the answer, after the work is done.
    enum class Answer { Send, Drop, Hold, PowerOff };
    // Streamed records of an upload: sent before the reply, in chunks.
    struct Upload {
        quint16 op = 0;
        quint32 seq = 0;
        QVector<QByteArray> texts; // UTF-8
        QVector<int> indexes;      // the index each text is sent with (1.. in turn unless the stream is malformed)
        int total = 0;             // the total every record claims
        QTextCodec *codec = nullptr;
        int dropAt = -1; // the line closes before this record (of texts)
        int holdAt = -1; // the scale goes silent before this record
        Answer answer = Answer::Send;
    };
    // Switches the scale off: nothing listens, every line closes.
    void powerOff();
    bool handle(Session *s, const Message &req, QList<Message> *out, Upload *upload); // false: drop the line
    // Counts the call, then applies its faults and delays: go on with the
    // entry, close the line, or end here (the reply, if any, in out).
    enum class Before { Go, DropLine, Done };
    Before beforeEntry(Session *s, const Message &req, const QString &call, QList<Message> *out, Upload *upload);
    // One handler per entry, under m: fills the reply r (Ok when called) and
    // returns whether the scale's state changed (and is to be written).
    struct Call {
        Session *s;
        const Message &req;
        const QString &call; // the entry's name
        Upload *upload;
        int pendingBegin; // the records of the upload just streamed, or -1
        int pendingEnd;
    };
    bool onHello(const Call &c, Message &r);
    bool onBye(const Call &c, Message &r);
    bool onGetScaleType(const Call &c, Message &r);
    bool onDownLoadData(const Call &c, Message &r);
    bool onUploadData(const Call &c, Message &r);
    bool onUploadRecords(const Call &c, Message &r);
    bool onUploadDone(const Call &c, Message &r);
    bool onFileBegin(const Call &c, Message &r);
    bool onFileBlock(const Call &c, Message &r);
    bool onFileEnd(const Call &c, Message &r);
    bool onFirmwareVersion(const Call &c, Message &r);
    bool onPrnInfo(const Call &c, Message &r);
    bool onTextEntry(const Call &c, Message &r);
    bool sendAll(Session *s, const QByteArray &bytes);
    void sleepMs(int ms);

    // Under m.
    QString stateFile() const
    {
        return stateDir + QStringLiteral("/state-%1-%2.json").arg(address).arg(port);
    }
    // The state file is rewritten at most every PersistIntervalMs: a PLU file
    // of thousands of records arrives in batches of four, and writing the
    // whole state after each would cost more than the transfer itself.
    // flushState() writes what is still pending (idle loops, stop).
    static constexpr int PersistIntervalMs = 500;
    bool dirty = false;
    std::chrono::steady_clock::time_point lastWrite{};
    void writeState()
    {
        dirty = false;
        lastWrite = std::chrono::steady_clock::now();
        QDir().mkpath(stateDir);
        QSaveFile f(stateFile());
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QJsonDocument(fullState()).toJson());
            f.commit();
        }
    }
    void persist()
    {
        if (stateDir.isEmpty())
            return;
        dirty = true;
        if (std::chrono::steady_clock::now() - lastWrite >= std::chrono::milliseconds(PersistIntervalMs))
            writeState();
    }
    void flushState() // takes m
    {
        std::lock_guard<std::mutex> lock(m);
        if (dirty && !stateDir.isEmpty())
            writeState();
    }
    QJsonObject fullState() const
    {
        QJsonObject s = st;
        if (!plus.isEmpty()) {
            QJsonObject all;
            // In key order: each member then goes in at the object's end.
            for (const QString &key : sortedPluKeys())
                all.insert(key, plus.constFind(key)->object());
            s[QStringLiteral("plus")] = all;
        }
        if (!pluBatches.isEmpty()) {
            QJsonArray batches;
            for (const auto &b : pluBatches)
                batches.append(QJsonObject{{QStringLiteral("batch"), b.first}, {QStringLiteral("count"), b.second}});
            s[QStringLiteral("pluBatches")] = batches;
        }
        s[QStringLiteral("address")] = address;
        s[QStringLiteral("port")] = int(port);
        s[QStringLiteral("serialPath")] = ptyPath;
        s[QStringLiteral("protocol")] = protocol;
        s[QStringLiteral("refusedFrames")] = refused;
        s[QStringLiteral("salesHeld")] = salesText.size();
        s[QStringLiteral("salesDelivered")] = deliveredSales();
        QJsonObject fonts;
        for (auto it = fontPackets.constBegin(); it != fontPackets.constEnd(); ++it) {
            QByteArray all;
            for (const QByteArray &p : it.value())
                all += p;
            fonts[it.key()] = QJsonObject{
                {QStringLiteral("packets"), it.value().size()},
                {QStringLiteral("firstPacket"), double(it.value().isEmpty() ? 0 : it.value().firstKey())},
                {QStringLiteral("bytes"), all.size()},
                {QStringLiteral("md5"), hex(QCryptographicHash::hash(all, QCryptographicHash::Md5))}};
        }
        s[QStringLiteral("fontFiles")] = fonts;
        s[QStringLiteral("labels")] = labelsWithParts(st.value(QStringLiteral("labels")).toObject());
        QJsonObject calls;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            calls[it.key()] = it.value();
        s[QStringLiteral("calls")] = calls;
        return s;
    }
    void setIn(const QString &group, const QString &key, const QJsonValue &v)
    {
        QJsonObject o = st.value(group).toObject();
        o[key] = v;
        st[group] = o;
    }
    void bump(const QString &key, int by = 1) { st[key] = st.value(key).toInt() + by; }
    int deliveredSales() const { return qBound(0, salesDelivered, salesText.size()); }

    Message reply(const Message &req, qint32 status) const
    {
        Message r;
        r.kind = yxwire::Reply;
        r.op = req.op;
        r.seq = req.seq;
        r.status = status;
        return r;
    }
    qint32 downFrame(const QByteArray &f);
    qint32 upFrame(const QByteArray &f, QByteArray *replyFrame);
    qint32 applyText(quint16 op, const Message &req);

    // Under m. Makes the sales upload's stream as salesStream says; true when
    // it is not a whole upload (malformed, or answered "failed").
    bool malformSales(Upload *u, Message *r) const
    {
        const int n = u->texts.size();
        for (int i = 1; i <= n; ++i)
            u->indexes.append(i);
        switch (salesStream) {
        case ScaleEmulator::SalesStream::Whole:
            return false;
        case ScaleEmulator::SalesStream::RepeatLast:
            if (n > 0) {
                u->texts.append(u->texts.last());
                u->indexes.append(n);
            }
            return true;
        case ScaleEmulator::SalesStream::PastTotal:
            for (int k = 0; n > 0 && k < 2; ++k) {
                u->texts.append(u->texts.at(k % n));
                u->indexes.append(n + 1 + k);
            }
            return true;
        case ScaleEmulator::SalesStream::OutOfOrder:
            if (n >= 3) {
                std::swap(u->texts[1], u->texts[2]);
                std::swap(u->indexes[1], u->indexes[2]);
            }
            return true;
        case ScaleEmulator::SalesStream::FailedReply:
            r->status = yxwire::Failed;
            return true;
        }
        return false;
    }
};

// ------------------------------------------------------------------ frames

static bool frameValid(const QByteArray &f)
{
    if (f.size() == 261)
        return yxwire::byteSum(f.constData(), 259) == yxwire::getU16(f.constData() + 259);
    if (f.size() == 265)
        return quint8(f[0]) == 0xD2 && yxwire::byteSum(f.constData(), 263) == yxwire::getU16(f.constData() + 263);
    return false;
}

struct FrameView {
    bool isLong = false;
    quint16 code = 0; // short command or long type
    quint32 packet = 0;
    QByteArray data;
};

static FrameView viewOf(const QByteArray &f)
{
    FrameView v;
    v.isLong = f.size() == 265;
    if (v.isLong) {
        v.code = yxwire::getU16(f.constData() + 1);
        v.packet = yxwire::getU32(f.constData() + 3);
        v.data = f.mid(7, 256);
    } else {
        v.code = quint8(f[0]);
        v.packet = yxwire::getU16(f.constData() + 1);
        v.data = f.mid(3, 256);
    }
    return v;
}

static QByteArray frameLike(const FrameView &v, const QByteArray &data)
{
    QByteArray f(v.isLong ? 265 : 261, '\0');
    if (v.isLong) {
        f[0] = char(0xD2);
        yxwire::putU16(f, 1, v.code);
        yxwire::putU32(f, 3, v.packet);
        std::memcpy(f.data() + 7, data.constData(), size_t(qMin(256, data.size())));
        yxwire::putU16(f, 263, yxwire::byteSum(f.constData(), 263));
    } else {
        f[0] = char(v.code);
        yxwire::putU16(f, 1, quint16(v.packet));
        std::memcpy(f.data() + 3, data.constData(), size_t(qMin(256, data.size())));
        yxwire::putU16(f, 259, yxwire::byteSum(f.constData(), 259));
    }
    return f;
}

qint32 ScaleEmulatorPrivate::downFrame(const QByteArray &f)
{
    const FrameView v = viewOf(f);
    const QString labelsKey = QStringLiteral("labels");
    auto storeLabel = [&](int kind, const QString &part, int block) {
        QJsonObject labels = st.value(labelsKey).toObject();
        QJsonObject l = labels.value(QString::number(kind)).toObject();
        if (part == QLatin1String("format1")) {
            l[QStringLiteral("width")] = int(yxwire::getU16(v.data.constData() + 1));
            l[QStringLiteral("height")] = int(yxwire::getU16(v.data.constData() + 3));
            l[QStringLiteral("direction")] = int(quint8(v.data[5]));
            l[QStringLiteral("format1")] = hex(v.data);
        } else if (part == QLatin1String("format2")) {
            l[QStringLiteral("format2")] = hex(v.data);
        } else {
            QJsonObject blocks = l.value(QStringLiteral("blocks")).toObject();
            blocks[QString::number(block)] = hex(v.data);
            l[QStringLiteral("blocks")] = blocks;
            l[QStringLiteral("blockCount")] = blocks.size();
        }
        l[QStringLiteral("frames")] = v.isLong ? QStringLiteral("long") : QStringLiteral("short");
        labels[QString::number(kind)] = l;
        st[labelsKey] = labels;
    };
    auto storeParams = [&](int mode) {
        st[QStringLiteral("paramBlock")] = hex(v.data);
        st[QStringLiteral("paramMode")] = mode;
        st[QStringLiteral("paramFrames")] = v.isLong ? QStringLiteral("long") : QStringLiteral("short");
    };

    if (!v.isLong) {
        switch (v.code) {
        case 0x0E:
            if (v.packet == 16) {
                st[QStringLiteral("firmwareLoadRequest")] = hex(v.data.left(3));
                return yxwire::Ok;
            }
            storeParams(0);
            return yxwire::Ok;
        case 0x54: storeParams(1); return yxwire::Ok;
        case 0x50: st[QStringLiteral("factoryBlock")] = hex(v.data); return yxwire::Ok;
        case 0x90: storeLabel(int(v.packet & 0xFF) + 6, QStringLiteral("format1"), 0); return yxwire::Ok;
        case 0xB0: storeLabel(int(v.packet & 0xFF) + 6, QStringLiteral("format2"), 0); return yxwire::Ok;
        case 0x91: storeLabel(int(v.packet & 0xFF) + 6, QString(), int(v.packet >> 8)); return yxwire::Ok;
        case 0x55: storeLabel(int(v.packet & 0xFF) + 14, QStringLiteral("format1"), 0); return yxwire::Ok;
        case 0xB2: storeLabel(int(v.packet & 0xFF) + 14, QStringLiteral("format2"), 0); return yxwire::Ok;
        case 0x56: storeLabel(int(v.packet & 0xFF) + 14, QString(), int(v.packet >> 8)); return yxwire::Ok;
        default: break;
        }
        for (const FontCommand &fc : kFontCommands)
            if (fc.command == v.code) {
                fontPackets[QString::fromLatin1(fc.name)][v.packet] = v.data;
                return yxwire::Ok;
            }
    } else {
        switch (v.code) {
        case 9: storeParams(0); return yxwire::Ok;
        case 10: storeParams(1); return yxwire::Ok;
        case 30:
        case 31: {
            const int base = v.code == 30 ? 6 : 14;
            const bool second = v.packet >= 0x10000;
            storeLabel(int(v.packet & 0xFF) + base, second ? QStringLiteral("format2") : QStringLiteral("format1"), 0);
            return yxwire::Ok;
        }
        case 32:
        case 33:
            storeLabel(int(v.packet & 0xFF) + (v.code == 32 ? 6 : 14), QString(), int((v.packet >> 8) & 0xFF));
            return yxwire::Ok;
        default: break;
        }
        for (const FontCommand &fc : kFontCommands)
            if (fc.longType == v.code) {
                fontPackets[QString::fromLatin1(fc.name)][v.packet] = v.data;
                return yxwire::Ok;
            }
    }
    // A frame this scale model does not know: accepted, noted.
    QJsonArray other = st.value(QStringLiteral("otherFrames")).toArray();
    if (other.size() < 100)
        other.append(QJsonObject{{QStringLiteral("code"), int(v.code)},
                                 {QStringLiteral("packet"), double(v.packet)},
                                 {QStringLiteral("long"), v.isLong}});
    st[QStringLiteral("otherFrames")] = other;
    return yxwire::Ok;
}

qint32 ScaleEmulatorPrivate::upFrame(const QByteArray &f, QByteArray *replyFrame)
{
    const FrameView v = viewOf(f);
    enum Part { None, Params, Format1, Format2, Block } part = None;
    int kind = 0;
    int block = 0;
    if (!v.isLong) {
        switch (v.code) {
        case 0x6C: part = Params; break;
        case 0xA0: part = Format1; kind = int(v.packet & 0xFF) + 6; break;
        case 0xB1: part = Format2; kind = int(v.packet & 0xFF) + 6; break;
        case 0xA1: part = Block; kind = int(v.packet & 0xFF) + 6; block = int(v.packet >> 8); break;
        case 0x57: part = Format1; kind = int(v.packet & 0xFF) + 14; break;
        case 0xB3: part = Format2; kind = int(v.packet & 0xFF) + 14; break;
        case 0x58: part = Block; kind = int(v.packet & 0xFF) + 14; block = int(v.packet >> 8); break;
        default: break;
        }
    } else {
        switch (v.code) {
        case 42: part = Params; break;
        case 0x22:
        case 0x23:
            part = v.packet >= 0x10000 ? Format2 : Format1;
            kind = int(v.packet & 0xFF) + (v.code == 0x22 ? 6 : 14);
            break;
        case 0x24:
        case 0x25:
            part = Block;
            kind = int(v.packet & 0xFF) + (v.code == 0x24 ? 6 : 14);
            block = int((v.packet >> 8) & 0xFF);
            break;
        default: break;
        }
    }
    QByteArray data(256, '\0');
    const QJsonObject label = st.value(QStringLiteral("labels")).toObject().value(QString::number(kind)).toObject();
    switch (part) {
    case None:
        return yxwire::Failed;
    case Params:
        if (st.contains(QStringLiteral("paramBlock")))
            data = QByteArray::fromHex(st.value(QStringLiteral("paramBlock")).toString().toLatin1());
        break;
    case Format1:
    case Format2: {
        const QString key = part == Format1 ? QStringLiteral("format1") : QStringLiteral("format2");
        if (label.contains(key)) {
            data = QByteArray::fromHex(label.value(key).toString().toLatin1());
        } else if (!label.contains(QStringLiteral("format1"))) {
            // No such label: width and height 0xFFFF tell the reader so.
            for (int i = 1; i <= 4; ++i)
                data[i] = char(0xFF);
        }
        break;
    }
    case Block: {
        const QString b = label.value(QStringLiteral("blocks")).toObject().value(QString::number(block)).toString();
        if (!b.isEmpty())
            data = QByteArray::fromHex(b.toLatin1());
        break;
    }
    }
    *replyFrame = frameLike(v, data);
    return yxwire::Ok;
}

// ------------------------------------------------------------------ texts

qint32 ScaleEmulatorPrivate::applyText(quint16 op, const Message &req)
{
    const QByteArray text = req.blobs.value(0);
    const QJsonObject &a = req.args;
    auto needDoc = [&](QJsonDocument *doc) {
        *doc = parseText(text, codec);
        return !doc->isNull();
    };
    QJsonDocument doc;
    switch (op) {
    case yxwire::OpDownLoadPLU: {
        // Every object must carry a numeric LFCode; nothing of a bad batch is stored.
        const QByteArray utf8 = utf8Text(text, codec);
        std::vector<JsonScanner::ObjectSpan> objects;
        objects.reserve(8);
        if (!JsonScanner(utf8).objectArray("LFCode", &objects))
            return yxwire::BadRequest;
        for (const auto &o : objects) {
            StoredPlu stored;
            stored.raw = QByteArray(o.start, o.length);
            plus.insert(decimalText(qint64(o.number)), stored);
        }
        pluBatches.append(qMakePair(a.value(QStringLiteral("batch")).toInt(), objects.size()));
        return yxwire::Ok;
    }
    case yxwire::OpPluAddInfo:
        setIn(QStringLiteral("pluAddInfo"), QString::number(a.value(QStringLiteral("index")).toInt()), textOf(text, codec));
        return yxwire::Ok;
    case yxwire::OpHotkey: {
        if (text.size() != 84 * 4)
            return yxwire::BadRequest;
        QJsonArray keys;
        for (int i = 0; i < 84; ++i)
            keys.append(qint32(yxwire::getU32(text.constData() + 4 * i)));
        setIn(QStringLiteral("hotkeys"), QString::number(a.value(QStringLiteral("page")).toInt()), keys);
        return yxwire::Ok;
    }
    case yxwire::OpUpDatePrice: {
        if (!needDoc(&doc) || !doc.isArray())
            return yxwire::BadRequest;
        QJsonObject unknown = st.value(QStringLiteral("unknownPrices")).toObject();
        for (const QJsonValue &v : doc.array()) {
            const QJsonObject o = v.toObject();
            const QString key = QString::number(qint64(o.value(QStringLiteral("LFCode")).toDouble()));
            const auto it = plus.find(key);
            if (it != plus.end())
                it.value().object()[QStringLiteral("UnitPrice")] = o.value(QStringLiteral("UnitPrice"));
            else
                unknown[key] = o.value(QStringLiteral("UnitPrice"));
        }
        st[QStringLiteral("unknownPrices")] = unknown;
        bump(QStringLiteral("priceBatches"));
        return yxwire::Ok;
    }
    case yxwire::OpClearPLUData:
        plus.clear();
        pluBatches.clear();
        st.remove(QStringLiteral("pluAddInfo"));
        bump(QStringLiteral("pluClears"));
        return yxwire::Ok;
    case yxwire::OpTraceInfo: {
        if (!needDoc(&doc) || !doc.isArray())
            return yxwire::BadRequest;
        QJsonArray all = st.value(QStringLiteral("traceInfo")).toArray();
        for (const QJsonValue &v : doc.array())
            all.append(v);
        st[QStringLiteral("traceInfo")] = all;
        return yxwire::Ok;
    }
    case yxwire::OpClearMessage:
        st.remove(QStringLiteral("messages"));
        st.remove(QStringLiteral("newCardMessages"));
        bump(QStringLiteral("messageClears"));
        return yxwire::Ok;
    case yxwire::OpMessage:
        setIn(QStringLiteral("messages"), QString::number(a.value(QStringLiteral("number")).toInt()), textOf(text, codec));
        return yxwire::Ok;
    case yxwire::OpMessageNewSDCard:
        setIn(QStringLiteral("newCardMessages"), QString::number(a.value(QStringLiteral("number")).toInt()),
              textOf(text, codec));
        return yxwire::Ok;
    case yxwire::OpAILongMsg:
        setIn(QStringLiteral("longMessages"), QString::number(a.value(QStringLiteral("number")).toInt()),
              textOf(text, codec));
        return yxwire::Ok;
    case yxwire::OpAdHead: st[QStringLiteral("adHead")] = textOf(text, codec); return yxwire::Ok;
    case yxwire::OpAdTail: st[QStringLiteral("adTail")] = textOf(text, codec); return yxwire::Ok;
    case yxwire::OpDevice: st[QStringLiteral("device")] = textOf(text, codec); return yxwire::Ok;
    case yxwire::OpExchangeRate:
        st[QStringLiteral("exchangeRate")] = a.value(QStringLiteral("rate")).toDouble();
        return yxwire::Ok;
    case yxwire::OpAILabelFile:
    case yxwire::OpWeightUnit:
    case yxwire::OpProductKeySN: {
        if (!needDoc(&doc) || !doc.isObject())
            return yxwire::BadRequest;
        const char *key = op == yxwire::OpAILabelFile ? "aiLabelFile"
                          : op == yxwire::OpWeightUnit ? "weightUnits"
                                                       : "productKey";
        st[QLatin1String(key)] = doc.object();
        return yxwire::Ok;
    }
    case yxwire::OpCustomBar:
    case yxwire::OpVenderPassWord: {
        if (!needDoc(&doc) || !doc.isArray())
            return yxwire::BadRequest;
        st[QLatin1String(op == yxwire::OpCustomBar ? "customBarcodes" : "venders")] = doc.array();
        return yxwire::Ok;
    }
    default:
        return yxwire::BadRequest;
    }
}

// ------------------------------------------------------------------ sessions

void ScaleEmulatorPrivate::sleepMs(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

ScaleEmulatorPrivate::Before ScaleEmulatorPrivate::beforeEntry(Session *s, const Message &req, const QString &call,
                                                               QList<Message> *out, Upload *upload)
{
    int delay = 0;
    bool haveFault = false;
    ScaleEmulator::FaultKind fault = ScaleEmulator::FaultKind::Fail;
    bool dropNow = false;
    bool holdNow = false;
    std::function<void(const QString &, int)> hook;
    int nth = 0;
    {
        std::lock_guard<std::mutex> lock(m);
        // Any request on the line ends its open sales upload.
        if (salesOwner == s)
            salesOwner = nullptr;
        if (!call.isEmpty()) {
            const int n = ++counts[call];
            hook = callHook;
            nth = n;
            for (const FaultRule &f : faults)
                if (f.call == call && (f.nth == 0 || f.nth == n)) {
                    haveFault = true;
                    fault = f.kind;
                }
            for (const DelayRule &d : delays)
                if (d.call == call && (d.nth == 0 || d.nth == n))
                    delay += d.ms;
        }
        if (req.op == yxwire::OpDownLoadData || req.op == yxwire::OpUploadData || req.op == yxwire::OpUploadDone) {
            ++frames;
            dropNow = dropFrame > 0 && frames == dropFrame;
            holdNow = holdFrame > 0 && frames == holdFrame;
        }
    }
    if (hook)
        hook(call, nth);
    if (dropNow)
        return Before::DropLine;
    if (holdNow) {
        s->silent = true;
        return Before::Done;
    }
    if (delay > 0)
        sleepMs(delay);
    if (stopping)
        return Before::DropLine;
    if (haveFault) {
        switch (fault) {
        case ScaleEmulator::FaultKind::Drop:
            return Before::DropLine;
        case ScaleEmulator::FaultKind::Hold:
            s->silent = true;
            return Before::Done;
        case ScaleEmulator::FaultKind::Refuse:
        case ScaleEmulator::FaultKind::Fail:
            out->append(reply(req, fault == ScaleEmulator::FaultKind::Refuse ? yxwire::Refused : yxwire::Failed));
            return Before::Done;
        case ScaleEmulator::FaultKind::DropAnswer:
            upload->answer = Answer::Drop;
            break;
        case ScaleEmulator::FaultKind::HoldAnswer:
            upload->answer = Answer::Hold;
            break;
        case ScaleEmulator::FaultKind::PowerOff:
            upload->answer = Answer::PowerOff;
            break;
        }
    }
    return Before::Go;
}

bool ScaleEmulatorPrivate::handle(Session *s, const Message &req, QList<Message> *out, Upload *upload)
{
    // Which entry this is, for counting, faults and delays.
    QString call;
    if (req.op == yxwire::OpFileBegin)
        call = req.args.value(QStringLiteral("call")).toString();
    else if (const char *n = entryName(req.op))
        call = QString::fromLatin1(n);

    // Only "upload complete" right after an upload takes that upload's records.
    const int pendingBegin = s->pendingSalesBegin;
    const int pendingEnd = s->pendingSalesEnd;
    s->pendingSalesBegin = s->pendingSalesEnd = -1;
    switch (beforeEntry(s, req, call, out, upload)) {
    case Before::DropLine:
        return false;
    case Before::Done:
        return true;
    case Before::Go:
        break;
    }

    std::lock_guard<std::mutex> lock(m);
    Message r = reply(req, yxwire::Ok);
    const Call c{s, req, call, upload, pendingBegin, pendingEnd};
    bool changed = false;
    switch (req.op) {
    case yxwire::OpHello:
        changed = onHello(c, r);
        break;
    case yxwire::OpBye:
        changed = onBye(c, r);
        break;
    case yxwire::OpGetScaleType:
        changed = onGetScaleType(c, r);
        break;
    case yxwire::OpDownLoadData:
        changed = onDownLoadData(c, r);
        break;
    case yxwire::OpUploadData:
        changed = onUploadData(c, r);
        break;
    case yxwire::OpUploadSaleData:
    case yxwire::OpUploadPluData:
        changed = onUploadRecords(c, r);
        break;
    case yxwire::OpUploadDone:
        changed = onUploadDone(c, r);
        break;
    case yxwire::OpFileBegin:
        changed = onFileBegin(c, r);
        break;
    case yxwire::OpFileBlock:
        changed = onFileBlock(c, r);
        break;
    case yxwire::OpFileEnd:
        changed = onFileEnd(c, r);
        break;
    case yxwire::OpFirmwareVersion:
        changed = onFirmwareVersion(c, r);
        break;
    case yxwire::OpPrnInfo:
        changed = onPrnInfo(c, r);
        break;
    default:
        changed = onTextEntry(c, r);
        break;
    }
    out->append(r);
    if (changed)
        persist();
    return true;
}

bool ScaleEmulatorPrivate::onHello(const Call &c, Message &)
{
    const Message &req = c.req;
    const QString transport = req.args.value(QStringLiteral("transport")).toString();
    st[QStringLiteral("transport")] = transport;
    if (transport == QLatin1String("tcp"))
        st[QStringLiteral("connectMode")] = req.args.value(QStringLiteral("mode")).toInt();
    else
        st[QStringLiteral("serialBaud")] = req.args.value(QStringLiteral("baud")).toInt();
    bump(QStringLiteral("connects"));
    return true;
}

bool ScaleEmulatorPrivate::onBye(const Call &, Message &r)
{
    if (failDisconnect)
        r.status = yxwire::Failed;
    else
        bump(QStringLiteral("disconnects"));
    return true;
}

bool ScaleEmulatorPrivate::onGetScaleType(const Call &, Message &r)
{
    r.blobs = {QJsonDocument(QJsonObject{{QStringLiteral("Protocol"), protocol},
                                         {QStringLiteral("Model"), QStringLiteral("YXS-EMU")}})
                   .toJson(QJsonDocument::Compact)};
    return false;
}

bool ScaleEmulatorPrivate::onDownLoadData(const Call &c, Message &r)
{
    const Message &req = c.req;
    const QByteArray f = req.blobs.value(0);
    if (!frameValid(f)) {
        ++refused;
        r.status = yxwire::Refused;
        return true;
    }
    r.status = downFrame(f);
    return true;
}

bool ScaleEmulatorPrivate::onUploadData(const Call &c, Message &r)
{
    const Message &req = c.req;
    const QByteArray f = req.blobs.value(0);
    if (!frameValid(f)) {
        ++refused;
        r.status = yxwire::Refused;
        return true;
    }
    QByteArray rf;
    r.status = upFrame(f, &rf);
    if (r.status == yxwire::Ok)
        r.blobs = {rf};
    return false;
}

bool ScaleEmulatorPrivate::onUploadRecords(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    Upload *upload = c.upload;
    // The records go out (streamed by serve) before this reply.
    upload->op = req.op;
    upload->seq = req.seq;
    upload->codec = codec;
    if (req.op == yxwire::OpUploadSaleData) {
        if (salesOwner) {
            // Another line's upload is open: its records are not yet
            // marked, and sending them twice would store them twice.
            r.status = yxwire::Busy;
            upload->op = 0;
            return false;
        }
        salesOwner = s;
        // Mode 0: every record the scale holds; otherwise those not yet delivered.
        const int begin = req.args.value(QStringLiteral("mode")).toInt(1) == 0 ? 0 : deliveredSales();
        upload->texts = salesText.mid(begin);
        upload->total = upload->texts.size();
        s->pendingSalesBegin = begin;
        s->pendingSalesEnd = salesText.size();
        if (malformSales(upload, &r))
            s->pendingSalesBegin = s->pendingSalesEnd = -1; // nothing a word may mark
    } else {
        QJsonArray records = uploadPlus;
        if (records.isEmpty())
            for (const QString &key : sortedPluKeys())
                records.append(plus.constFind(key)->object());
        upload->texts = recordTexts(records);
        upload->total = upload->texts.size();
    }
    bump(req.op == yxwire::OpUploadSaleData ? QStringLiteral("salesUploads") : QStringLiteral("pluUploads"));
    // Each streamed record is a frame of the line: a drop or hang may
    // fall in the middle of an upload, which then marks nothing.
    const int n = upload->texts.size();
    if (dropFrame > frames && dropFrame <= frames + n)
        upload->dropAt = dropFrame - frames - 1;
    if (holdFrame > frames && holdFrame <= frames + n)
        upload->holdAt = holdFrame - frames - 1;
    frames += n;
    if (upload->dropAt >= 0 || upload->holdAt >= 0)
        s->pendingSalesBegin = s->pendingSalesEnd = -1;
    return true;
}

bool ScaleEmulatorPrivate::onUploadDone(const Call &c, Message &r)
{
    const Message &req = c.req;
    const int pendingBegin = c.pendingBegin;
    const int pendingEnd = c.pendingEnd;
    // The word that marks the records of the upload just streamed as
    // delivered; it must name as many records as went out.
    if (pendingEnd < 0 || req.args.value(QStringLiteral("count")).toInt(-1) != pendingEnd - pendingBegin) {
        r.status = yxwire::Refused;
        return false;
    }
    salesDelivered = qMax(deliveredSales(), pendingEnd);
    bump(QStringLiteral("salesCompletes"));
    return true;
}

bool ScaleEmulatorPrivate::onFileBegin(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    const QString &call = c.call;
    FileInProgress f;
    f.active = true;
    f.call = call;
    f.kind = req.args.value(QStringLiteral("kind")).toString();
    f.name = req.args.value(QStringLiteral("name")).toString();
    f.size = req.args.value(QStringLiteral("size")).toInt(-1);
    f.blocks = req.args.value(QStringLiteral("blocks")).toInt(-1);
    if (f.kind.isEmpty() || f.size < 0 || f.size > 64 * 1024 * 1024 || f.blocks < 0)
        r.status = yxwire::BadRequest;
    else
        s->file = f;
    return false;
}

bool ScaleEmulatorPrivate::onFileBlock(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    FileInProgress &f = s->file;
    const QByteArray b = req.blobs.value(0);
    const int expected = f.data.size() / yxwire::FileBlockSize;
    if (!f.active || req.args.value(QStringLiteral("index")).toInt(-1) != expected
        || f.data.size() + b.size() > f.size) {
        f.active = false;
        r.status = yxwire::BadRequest;
    } else {
        f.data += b;
    }
    return false;
}

bool ScaleEmulatorPrivate::onFileEnd(const Call &c, Message &r)
{
    Session *s = c.s;
    const Message &req = c.req;
    FileInProgress &f = s->file;
    const QString md5 = hex(QCryptographicHash::hash(f.data, QCryptographicHash::Md5));
    if (!f.active || f.data.size() != f.size || md5 != req.args.value(QStringLiteral("md5")).toString()) {
        r.status = yxwire::Failed;
    } else {
        QJsonObject files = st.value(QStringLiteral("files")).toObject();
        QJsonObject ofKind = files.value(f.kind).toObject();
        ofKind[f.name] = QJsonObject{{QStringLiteral("size"), f.size},
                                     {QStringLiteral("blocks"), f.blocks},
                                     {QStringLiteral("md5"), md5},
                                     {QStringLiteral("head"), hex(f.data.left(16))}};
        files[f.kind] = ofKind;
        st[QStringLiteral("files")] = files;
    }
    f = FileInProgress();
    return true;
}

bool ScaleEmulatorPrivate::onFirmwareVersion(const Call &, Message &r)
{
    r.blobs = {firmwareVersion.toUtf8()};
    return false;
}

bool ScaleEmulatorPrivate::onPrnInfo(const Call &, Message &r)
{
    if (printerResult != 0)
        r.status = yxwire::Failed;
    else
        r.blobs = {QJsonDocument(printerInfo).toJson(QJsonDocument::Compact)};
    return false;
}

bool ScaleEmulatorPrivate::onTextEntry(const Call &c, Message &r)
{
    const Message &req = c.req;
    if (entryName(req.op))
        r.status = applyText(req.op, req);
    else
        r.status = yxwire::BadRequest;
    return true;
}

void ScaleEmulatorPrivate::serve(Session *s)
{
    while (!stopping) {
        // Whole messages first.
        for (;;) {
            if (s->silent) {
                s->inbuf.clear(); // a hung scale reads and forgets
                break;
            }
            if (s->inbuf.size() < 4)
                break;
            const quint32 len = yxwire::getU32(s->inbuf.constData());
            const bool sane = len >= quint32(yxwire::HeaderSize + 4) && len <= yxwire::MaxBody;
            if (sane && quint32(s->inbuf.size()) < 4 + len)
                break;
            Message req;
            // Read where it lies: the message keeps copies of its parts.
            const bool ok = sane
                            && yxwire::decodeBody(QByteArray::fromRawData(s->inbuf.constData() + 4, int(len)), &req)
                            && req.kind == yxwire::Request;
            if (!ok) {
                if (!s->serial)
                    goto closed; // a TCP peer that speaks garbage is dropped
                s->inbuf.remove(0, 1); // a serial line resynchronises
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(m);
                if (logTraffic)
                    trafficRequests.append(s->inbuf.left(int(4 + len)));
            }
            s->inbuf.remove(0, int(4 + len));
            QList<Message> out;
            Upload upload;
            if (!handle(s, req, &out, &upload)) {
                if (!s->serial)
                    goto closed;
                continue; // a serial "drop" is simply no answer
            }
            // Streamed records go out in chunks while the rest is written,
            // so the reader starts at once; then the reply.
            constexpr int StreamChunk = 256 * 1024;
            QByteArray bytes;
            qint64 sent = 0;
            for (int i = 0; i < upload.texts.size(); ++i) {
                if (i == upload.dropAt || i == upload.holdAt) {
                    // The records before it go out; then the line closes or the scale hangs.
                    if (!sendAll(s, bytes) || i == upload.dropAt)
                        goto closed;
                    s->silent = true;
                    break;
                }
                const QByteArray &t = upload.texts.at(i);
                appendRecord(bytes, upload.op, upload.seq, upload.indexes.value(i, i + 1), upload.total,
                             upload.codec ? upload.codec->fromUnicode(QString::fromUtf8(t)) : t);
                if (bytes.size() >= StreamChunk) {
                    if (!sendAll(s, bytes))
                        goto closed;
                    sent += bytes.size();
                    bytes.resize(0);
                    if (stopping)
                        break;
                }
            }
            if (s->silent)
                continue;
            if (upload.answer == Answer::Drop || upload.answer == Answer::Hold) {
                // The work is done (the records went out); the answer is lost.
                if (!sendAll(s, bytes) || upload.answer == Answer::Drop)
                    goto closed;
                s->silent = true;
                continue;
            }
            for (const Message &msg : out)
                bytes += yxwire::encode(msg);
            {
                std::lock_guard<std::mutex> lock(m);
                if (logTraffic)
                    trafficLog.append(qMakePair(int(4 + len), int(sent + bytes.size())));
            }
            if (!sendAll(s, bytes))
                goto closed;
            if (upload.answer == Answer::PowerOff) {
                powerOff();
                goto closed;
            }
        }
        {
            pollfd p{s->fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 100);
            if (r <= 0) {
                flushState();
                continue;
            }
            if (p.revents & POLLNVAL)
                goto closed;
            char buf[16384];
            const ssize_t n = ::read(s->fd, buf, sizeof buf);
            if (n > 0) {
                s->inbuf.append(buf, int(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (!s->serial)
                    goto closed;
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // pty without a reader
            }
        }
    }
closed:
    {
        std::lock_guard<std::mutex> lock(m);
        if (salesOwner == s)
            salesOwner = nullptr;
    }
    if (!s->serial)
        ::shutdown(s->fd, SHUT_RDWR);
    s->done = true;
}

void ScaleEmulatorPrivate::powerOff()
{
    // As a scale switched off: what it wrote is on the line (the peer reads
    // it to the end), its state stays as last kept, nothing answers any more.
    poweredOff = true;
    flushState();
    if (listenFd >= 0)
        ::shutdown(listenFd, SHUT_RDWR);
    // stop() holds the list while it waits for this thread: it closes the
    // lines itself then.
    std::unique_lock<std::mutex> lock(sessionsMutex, std::defer_lock);
    while (!lock.try_lock()) {
        if (stopping)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto &other : sessions)
        if (!other->serial)
            ::shutdown(other->fd, SHUT_RDWR);
}

// False when the line broke (the session ends).
bool ScaleEmulatorPrivate::sendAll(Session *s, const QByteArray &bytes)
{
    int done = 0;
    while (done < bytes.size() && !stopping) {
        const ssize_t n = s->serial ? ::write(s->fd, bytes.constData() + done, size_t(bytes.size() - done))
                                    : ::send(s->fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                pollfd p{s->fd, POLLOUT, 0};
                ::poll(&p, 1, 50);
                continue;
            }
            return false;
        }
        done += int(n);
    }
    return true;
}

void ScaleEmulatorPrivate::acceptLoop()
{
    while (!stopping && !poweredOff) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            flushState();
            continue;
        }
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (auto it = sessions.begin(); it != sessions.end();) {
            if ((*it)->done && !(*it)->serial) {
                (*it)->thread.join();
                ::close((*it)->fd);
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
        auto s = std::make_unique<Session>();
        s->fd = fd;
        Session *raw = s.get();
        s->thread = std::thread([this, raw] { serve(raw); });
        sessions.push_back(std::move(s));
    }
}

void ScaleEmulatorPrivate::stopAll()
{
    stopping = true;
    if (acceptThread.joinable())
        acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (auto &s : sessions) {
            if (!s->serial)
                ::shutdown(s->fd, SHUT_RDWR);
        }
        for (auto &s : sessions) {
            if (s->thread.joinable())
                s->thread.join();
            ::close(s->fd);
        }
        sessions.clear();
    }
    flushState();
    if (listenFd >= 0)
        ::close(listenFd);
    listenFd = -1;
    poweredOff = false;
    {
        std::lock_guard<std::mutex> lock(m);
        salesOwner = nullptr;
    }
    if (ptySlave >= 0)
        ::close(ptySlave);
    ptySlave = -1;
    ptyMaster = -1; // closed with its session
    stopping = false;
}

// ------------------------------------------------------------------ public

ScaleEmulator::ScaleEmulator() : d(new ScaleEmulatorPrivate) {}

ScaleEmulator::~ScaleEmulator()
{
    stop();
}

bool ScaleEmulator::start(const QString &address, quint16 port)
{
    stop();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (!address.startsWith(QLatin1String("127.")) || ::inet_pton(AF_INET, address.toLatin1().constData(), &sa.sin_addr) != 1) {
        d->lastError = QStringLiteral("not a loopback IPv4 address: %1").arg(address);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || ::listen(fd, 16) != 0) {
        d->lastError = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->address = address;
        d->port = ntohs(sa.sin_port);
        if (!d->stateDir.isEmpty()) {
            QFile f(d->stateFile());
            if (f.open(QIODevice::ReadOnly)) {
                const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
                d->st = saved;
                for (const char *k : {"address", "port", "serialPath", "protocol", "refusedFrames", "fontFiles", "calls",
                                      "salesHeld"})
                    d->st.remove(QLatin1String(k));
                // A scale remembers which of its records it has delivered.
                d->salesDelivered = d->st.take(QStringLiteral("salesDelivered")).toInt();
                const QJsonObject savedPlus = d->st.take(QStringLiteral("plus")).toObject();
                d->plus.clear();
                for (auto it = savedPlus.constBegin(); it != savedPlus.constEnd(); ++it) {
                    StoredPlu stored;
                    stored.obj = it.value().toObject();
                    stored.parsed = true;
                    d->plus.insert(it.key(), stored);
                }
                d->pluBatches.clear();
                for (const QJsonValue &b : d->st.take(QStringLiteral("pluBatches")).toArray())
                    d->pluBatches.append(qMakePair(b.toObject().value(QStringLiteral("batch")).toInt(),
                                                   b.toObject().value(QStringLiteral("count")).toInt()));
            }
        }
    }
    d->listenFd = fd;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
    return true;
}

bool ScaleEmulator::startSerial()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        d->lastError = QString::fromLocal8Bit(std::strerror(errno));
        if (master >= 0)
            ::close(master);
        return false;
    }
    const char *name = ::ptsname(master);
    const QString path = QString::fromLocal8Bit(name ? name : "");
    // Keep a slave descriptor open so the line never hangs up between sessions,
    // and make it raw so nothing is echoed back to the library.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave, TCSANOW, &t);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    d->ptyMaster = master;
    d->ptySlave = slave;
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->ptyPath = path;
    }
    std::lock_guard<std::mutex> lock(d->sessionsMutex);
    auto s = std::make_unique<Session>();
    s->fd = master;
    s->serial = true;
    Session *raw = s.get();
    s->thread = std::thread([this, raw] { d->serve(raw); });
    d->sessions.push_back(std::move(s));
    return true;
}

void ScaleEmulator::stop()
{
    d->stopAll();
}

bool ScaleEmulator::isRunning() const
{
    return d->listenFd >= 0 || d->ptyMaster >= 0;
}

QString ScaleEmulator::address() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->address;
}

quint16 ScaleEmulator::port() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->port;
}

QString ScaleEmulator::serialPath() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->ptyPath;
}

QString ScaleEmulator::lastError() const
{
    return d->lastError;
}

void ScaleEmulator::setProtocol(int protocol)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->protocol = protocol;
}

bool ScaleEmulator::setCodePage(const QByteArray &name)
{
    QTextCodec *codec = nullptr;
    if (!name.isEmpty()) {
        codec = QTextCodec::codecForName(name);
        if (!codec)
            return false;
    }
    std::lock_guard<std::mutex> lock(d->m);
    d->codec = codec;
    return true;
}

void ScaleEmulator::setFirmwareVersion(const QString &text)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->firmwareVersion = text;
}

void ScaleEmulator::setPrinterInfo(const QJsonObject &info)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->printerInfo = info;
}

void ScaleEmulator::setPrinterInfoResult(int result)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->printerResult = result;
}

void ScaleEmulator::setSales(const QJsonArray &records)
{
    const QVector<QByteArray> texts = recordTexts(records);
    std::lock_guard<std::mutex> lock(d->m);
    d->salesText = texts;
    d->salesDelivered = 0;
}

void ScaleEmulator::addSales(const QJsonArray &records)
{
    const QVector<QByteArray> texts = recordTexts(records);
    std::lock_guard<std::mutex> lock(d->m);
    d->salesText += texts;
}

bool ScaleEmulator::loadSalesFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isArray())
        return false;
    setSales(doc.array());
    return true;
}

void ScaleEmulator::setUploadPlus(const QJsonArray &records)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->uploadPlus = records;
}

void ScaleEmulator::injectFault(const QString &call, int nth, FaultKind kind)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->faults.append(FaultRule{call, nth, kind});
}

void ScaleEmulator::delayCall(const QString &call, int ms, int nth)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->delays.append(DelayRule{call, nth, ms});
}

void ScaleEmulator::dropAtFrame(int k)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->dropFrame = k;
}

void ScaleEmulator::holdAtFrame(int k)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->holdFrame = k;
}

void ScaleEmulator::setFailDisconnect(bool fail)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->failDisconnect = fail;
}

void ScaleEmulator::setCallHook(std::function<void(const QString &, int)> hook)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->callHook = std::move(hook);
}

void ScaleEmulator::setTrafficLog(bool on)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->logTraffic = on;
    d->trafficLog.clear();
    d->trafficRequests.clear();
}

QVector<QPair<int, int>> ScaleEmulator::traffic() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->trafficLog;
}

QVector<QByteArray> ScaleEmulator::trafficRequests() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->trafficRequests;
}

void ScaleEmulator::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->faults.clear();
    d->delays.clear();
    d->counts.clear();
    d->frames = 0;
    d->dropFrame = 0;
    d->holdFrame = 0;
    d->failDisconnect = false;
    d->salesStream = SalesStream::Whole;
}

void ScaleEmulator::setSalesStream(SalesStream stream)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->salesStream = stream;
}

bool ScaleEmulator::isPoweredOff() const
{
    return d->poweredOff;
}

QJsonObject ScaleEmulator::state() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->fullState();
}

void ScaleEmulator::resetState()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->st = QJsonObject();
    d->plus.clear();
    d->pluBatches.clear();
    d->fontPackets.clear();
    d->refused = 0;
    d->persist();
}

bool ScaleEmulator::dumpState(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(state()).toJson());
    return f.commit();
}

void ScaleEmulator::setStateDir(const QString &dir)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->stateDir = dir;
}

QString ScaleEmulator::stateFilePath() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->stateDir.isEmpty() || d->address.isEmpty() ? QString() : d->stateFile();
}

int ScaleEmulator::callCount(const QString &call) const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->counts.value(call);
}

int ScaleEmulator::refusedFrames() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->refused;
}

int ScaleEmulator::openConnections() const
{
    std::lock_guard<std::mutex> lock(d->sessionsMutex);
    int n = 0;
    for (const auto &s : d->sessions)
        if (!s->serial && !s->done)
            ++n;
    return n;
}
