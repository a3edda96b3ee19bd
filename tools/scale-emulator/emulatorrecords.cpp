// The records and the state: texts in the scale's code page, the PLUs and
// sales it holds, the state it keeps and its file.
#include "emulatorprivate.h"

#include "jsonscan.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

using namespace scaleemu;

namespace scaleemu {

// A scale keeps its texts in one 8-bit code page; without one set, UTF-8 is
// tried first and Latin-1 taken for anything else.
QJsonDocument parseText(const QByteArray &text, QTextCodec *codec)
{
    QJsonParseError err{};
    if (codec) {
        const QJsonDocument doc = QJsonDocument::fromJson(codec->toUnicode(text).toUtf8(), &err);
        // With a code page set there is no second attempt: a text that is not JSON after
        // conversion gives a null document, the failure sign that needDoc in applyText() tests
        // for.
        return err.error == QJsonParseError::NoError ? doc : QJsonDocument();
    }
    QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    // The second attempt overwrites err, so the return below judges whichever parse ran last.
    if (err.error != QJsonParseError::NoError)
        doc = QJsonDocument::fromJson(QString::fromLatin1(text).toUtf8(), &err); // an 8-bit code page text
    return err.error == QJsonParseError::NoError ? doc : QJsonDocument();
}

// Decodes text that is kept as plain text and not parsed. Without a code page, a byte that is not
// valid UTF-8 shows up as the replacement character and the whole text is then read as Latin-1: a
// lone 0xE9 becomes é.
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

// v in decimal, as QString::number writes it, without its locale machinery
// (one per stored PLU).
QString decimalText(qint64 v)
{
    // The longest value, -9223372036854775808, takes 20 characters. Digits are written from the
    // back of the buffer, so p ends up on the first character and no terminator is needed, as the
    // length is passed below.
    char buf[24];
    char *p = buf + sizeof buf;
    // The magnitude is taken in unsigned arithmetic because the smallest qint64 has no positive
    // counterpart. For -42, quint64(v) is 2^64 - 42, and 0 minus that wraps to 42.
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    // The body runs at least once, so 0 gives "0". For 305 it writes 5, then 0, then 3, each in
    // front of the last.
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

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
            // memcpy because the text need not start on an 8-byte boundary.
            std::memcpy(&w, p + 8 * i, 8);
            any |= w;
        }
        // The mask holds the top bit of each of the eight bytes, so the machine's byte order does
        // not matter.
        if (any & 0x8080808080808080ull)
            return false;
        p += 64;
    }
    // The tail of fewer than 64 bytes goes one by one: 130 bytes are two rounds above and two
    // bytes here.
    for (; p < end; ++p)
        if (uchar(*p) >= 0x80)
            return false;
    return true;
}

// Whether the code page reads ASCII as ASCII (asked once per code page).
bool keepsAscii(QTextCodec *codec)
{
    // The last code page asked about and its answer are kept per thread, so the threads serving
    // the lines need no lock here. A different codec replaces the pair.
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

// The text of a request as UTF-8: in the scale's code page when one is set;
// without one, UTF-8 when it is, else an 8-bit text taken as Latin-1.
QByteArray utf8Text(const QByteArray &text, QTextCodec *codec)
{
    // ASCII is UTF-8 already, and reads the same in the scales' code pages:
    // nothing to convert or check.
    if (isAscii(text) && (!codec || keepsAscii(codec)))
        return text;
    if (codec)
        return codec->toUnicode(text).toUtf8();
    QTextCodec::ConverterState state;
    // The decoding is done for the count of invalid characters it leaves in state; the string
    // itself is not used. With none counted, the request's own bytes are returned unconverted.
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
    // Each entry gives exactly one text, so positions in the result match those in the array. An
    // entry that is neither a string nor an object goes out as {}.
    for (const QJsonValue &v : records)
        out.append(v.isString() ? v.toString().toUtf8() : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return out;
}

} // namespace scaleemu

// Stores what a text request carries and returns the status for its reply. The text is the first
// blob, while numbers such as batch, page or index come from the arguments. It runs with m held.
// Each case checks its input before it touches the state, so a BadRequest leaves everything as it
// was.
qint32 ScaleEmulatorPrivate::applyText(quint16 op, const Message &req)
{
    // A request without a blob reads as an empty text: the hot key size check refuses it, while
    // the message entries store it as it is.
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
        // The spans point into utf8, which therefore has to outlive the loop below; each stored
        // record copies its bytes out.
        std::vector<jsonscan::Scanner::ObjectSpan> objects;
        objects.reserve(8);
        if (!jsonscan::Scanner(utf8).objectArray("LFCode", &objects))
            return yxwire::BadRequest;
        for (const auto &o : objects) {
            StoredPlu stored;
            stored.raw = QByteArray(o.start, o.length);
            // The key is the LFCode as a whole number, in the same decimal form that OpUpDatePrice
            // builds, or price updates would not find the PLU. A code already stored is replaced,
            // so the later of two equal codes in a batch wins.
            plus.insert(decimalText(qint64(o.number)), stored);
        }
        pluBatches.append(qMakePair(a.value(QStringLiteral("batch")).toInt(), objects.size()));
        return yxwire::Ok;
    }
    case yxwire::OpPluAddInfo:
        setIn(QStringLiteral("pluAddInfo"), QString::number(a.value(QStringLiteral("index")).toInt()), textOf(text, codec));
        return yxwire::Ok;
    case yxwire::OpHotkey: {
        // One page is 84 keys of 4 bytes, 336 in all; key 83 lies at bytes 332 to 335. The values
        // are kept signed, so 0xFFFFFFFF is stored as -1.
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
        // Prices for codes not stored are collected in a copy of the group, which goes back into
        // st once after the loop.
        QJsonObject unknown = st.value(QStringLiteral("unknownPrices")).toObject();
        for (const QJsonValue &v : doc.array()) {
            const QJsonObject o = v.toObject();
            const QString key = QString::number(qint64(o.value(QStringLiteral("LFCode")).toDouble()));
            const auto it = plus.find(key);
            // The non-const object() drops the raw text, so the changed object becomes the only
            // form of this PLU and the old price cannot come back from raw.
            if (it != plus.end())
                it.value().object()[QStringLiteral("UnitPrice")] = o.value(QStringLiteral("UnitPrice"));
            else
                unknown[key] = o.value(QStringLiteral("UnitPrice"));
        }
        st[QStringLiteral("unknownPrices")] = unknown;
        bump(QStringLiteral("priceBatches"));
        return yxwire::Ok;
    }
    // The additional texts go with the PLUs, but hot keys and unknownPrices stay.
    case yxwire::OpClearPLUData:
        plus.clear();
        pluBatches.clear();
        st.remove(QStringLiteral("pluAddInfo"));
        bump(QStringLiteral("pluClears"));
        return yxwire::Ok;
    case yxwire::OpTraceInfo: {
        if (!needDoc(&doc) || !doc.isArray())
            return yxwire::BadRequest;
        // Trace records pile up over requests, unlike most entries here, which replace what was
        // stored under their key.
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
    // The rate comes from the arguments, not from the text; a missing one is stored as 0.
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
        // The object replaces the earlier one whole; members are not merged.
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

// Writes the whole state; the caller holds m, as fullState() reads what it guards. QSaveFile puts
// the new file in place only on commit, so a write cut short leaves the previous file intact.
void ScaleEmulatorPrivate::writeState()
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

// Called by start() with m held, after address and port are set, since the file's name is made
// from them. Without a directory or a readable file, the state in memory stays as it is.
void ScaleEmulatorPrivate::restoreState()
{
    if (stateDir.isEmpty())
        return;
    QFile f(stateFile());
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
    st = saved;
    // fullState() makes these anew from live members, so they are not kept in st. The call counts
    // therefore do not carry over from the file.
    for (const char *k : {"address", "port", "serialPath", "protocol", "refusedFrames", "fontFiles", "calls",
                          "salesHeld"})
        st.remove(QLatin1String(k));
    // A scale remembers which of its records it has delivered.
    salesDelivered = st.take(QStringLiteral("salesDelivered")).toInt();
    // A scale keeps its serial number.
    const QString savedSerial = st.take(QStringLiteral("serialNo")).toString();
    // A file without a serial number leaves the one made up with the emulator.
    if (!savedSerial.isEmpty())
        serialNo = savedSerial;
    // Taken out of st, not just read: the PLUs live in plus alone, and st stays cheap to copy and
    // change.
    const QJsonObject savedPlus = st.take(QStringLiteral("plus")).toObject();
    plus.clear();
    for (auto it = savedPlus.constBegin(); it != savedPlus.constEnd(); ++it) {
        StoredPlu stored;
        stored.obj = it.value().toObject();
        // There is no raw text here, so the record must count as parsed; otherwise object() would
        // parse the empty raw and overwrite obj with an empty object.
        stored.parsed = true;
        plus.insert(it.key(), stored);
    }
    pluBatches.clear();
    for (const QJsonValue &b : st.take(QStringLiteral("pluBatches")).toArray())
        pluBatches.append(qMakePair(b.toObject().value(QStringLiteral("batch")).toInt(),
                                   b.toObject().value(QStringLiteral("count")).toInt()));
}

// Called with m held after a change. With the last write at 0 ms, changes at 200 and 400 ms only
// set dirty, and one at 500 ms writes them all; if none follows, flushState() writes them from an
// idle loop or on stop.
void ScaleEmulatorPrivate::persist()
{
    if (stateDir.isEmpty())
        return;
    dirty = true;
    if (std::chrono::steady_clock::now() - lastWrite >= std::chrono::milliseconds(PersistIntervalMs))
        writeState();
}

// Takes m itself, so it must not be called with m held: the mutex is not recursive.
void ScaleEmulatorPrivate::flushState()
{
    std::lock_guard<std::mutex> lock(m);
    if (dirty && !stateDir.isEmpty())
        writeState();
}

QJsonObject ScaleEmulatorPrivate::fullState() const
{
    // A copy: the members added below go into s and leave st untouched.
    QJsonObject s = st;
    if (!plus.isEmpty()) {
        // The const object() is used here, which keeps raw but parses it on first look and caches
        // the result in the record. So even this const method writes to shared data and needs m.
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
    // Only the number of sales records is written, not their texts, so they do not come back with
    // the state file.
    s[QStringLiteral("salesHeld")] = salesText.size();
    // Bounded by the records held: a count of 120 with 50 records held is given as 50.
    s[QStringLiteral("salesDelivered")] = deliveredSales();
    s[QStringLiteral("serialNo")] = serialNo;
    s[QStringLiteral("fontFiles")] = fontFilesState(fontPackets);
    s[QStringLiteral("labels")] = labelsWithParts(st.value(QStringLiteral("labels")).toObject());
    QJsonObject calls;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        calls[it.key()] = it.value();
    s[QStringLiteral("calls")] = calls;
    return s;
}

void ScaleEmulator::setSales(const QJsonArray &records)
{
    // The texts are made before m is taken, so that a large set does not hold up the threads
    // serving the lines.
    const QVector<QByteArray> texts = recordTexts(records);
    std::lock_guard<std::mutex> lock(d->m);
    d->salesText = texts;
    d->salesDelivered = 0;
}

void ScaleEmulator::addSales(const QJsonArray &records)
{
    const QVector<QByteArray> texts = recordTexts(records);
    std::lock_guard<std::mutex> lock(d->m);
    // New records go at the end and salesDelivered stays, so the delivered ones remain the first
    // in the list.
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
    // setSales() takes m, so it is not held here. An empty array is accepted and clears the sales;
    // a file that fails above leaves them alone.
    setSales(doc.array());
    return true;
}

void ScaleEmulator::setUploadPlus(const QJsonArray &records)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->uploadPlus = records;
}

QJsonObject ScaleEmulator::state() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->fullState();
}

// Forgets what was downloaded, but keeps the sales records, their delivered count, the call counts
// and the serial number. The file follows through persist(), at once or with a later flush.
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
    // state() takes and releases m by itself, so the file is written without holding up the lines.
    f.write(QJsonDocument(state()).toJson());
    return f.commit();
}

// Only sets the place and reads nothing: the file is taken up in start(), so the directory has to
// be set before it. An empty one turns the keeping of state off.
void ScaleEmulator::setStateDir(const QString &dir)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->stateDir = dir;
}

QString ScaleEmulator::stateFilePath() const
{
    std::lock_guard<std::mutex> lock(d->m);
    // Empty until start() has set an address, as the name needs it. The port in the name is the
    // one actually bound, also when start() was given 0.
    return d->stateDir.isEmpty() || d->address.isEmpty() ? QString() : d->stateFile();
}

int ScaleEmulator::refusedFrames() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->refused;
}
