#include "manager/plufile.h"
#include "manager/plufilelines.h"

#include "app/helpers.h"
#include "app/largepages.h"
#include "app/localcodepage.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include "app/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace plulines;

namespace {

enum class Kind {
    Int,          // decimal integer
    Byte,         // decimal integer, low byte
    Label,        // label type name or code, low byte
    Name,         // PluName: configured encoding
    Text,         // local 8-bit text
    Decimal,      // toDecimal; written with fixed decimals
    PointDecimal, // "." only; written with fixed decimals
    ChgPrice,     // "1" -> 1
};

// Decimals of the written form: fixed count, or the price decimals.
constexpr int PriceDecimals = -1;

struct Column {
    Kind kind;
    int offset;
    int width;    // field width in the record (texts)
    int maxBytes; // bytes the PLU file reader stores (texts)
    int decimals; // written decimals (decimal kinds)
};

// Column c of the PLU file is entry c.
const Column columns[PluColumnCount] = {
    {Kind::Int, TPLU::OffHotKey, 4, 0, 0},                                     // 0
    {Kind::Name, TPLU::OffPluName, TPLU::WPluName, 72, 0},                     // 1
    {Kind::Int, TPLU::OffLFCode, 4, 0, 0},                                     // 2
    {Kind::Text, TPLU::OffCode, TPLU::WCode, 14, 0},                           // 3
    {Kind::Int, TPLU::OffBarCode, 4, 0, 0},                                    // 4
    {Kind::Int, TPLU::OffUnitPrice, 4, 0, 0},                                  // 5
    {Kind::Int, TPLU::OffWeightUnit, 4, 0, 0},                                 // 6
    {Kind::Int, TPLU::OffDeptment, 4, 0, 0},                                   // 7
    {Kind::Decimal, TPLU::OffTare, 8, 0, 3},                                   // 8
    {Kind::Int, TPLU::OffShelfDays, 4, 0, 0},                                  // 9
    {Kind::Int, TPLU::OffPackageType, 4, 0, 0},                                // 10
    {Kind::Decimal, TPLU::OffPackageWeight, 8, 0, 3},                          // 11
    {Kind::Int, TPLU::OffTolerance, 4, 0, 0},                                  // 12
    {Kind::Int, TPLU::OffMessage1, 4, 0, 0},                                   // 13
    {Kind::Int, TPLU::OffMessage2, 4, 0, 0},                                   // 14
    {Kind::Int, TPLU::OffDisCountPrice, 4, 0, 0},                              // 15
    {Kind::Label, TPLU::OffLabelId, 1, 0, 0},                                  // 16
    {Kind::Byte, TPLU::OffRebate, 1, 0, 0},                                    // 17
    {Kind::Byte, TPLU::OffQtyUnit, 1, 0, 0},                                   // 18
    {Kind::Text, TPLU::OffManufacturedate, TPLU::WManufacturedate, 10, 0},     // 19
    {Kind::Text, TPLU::OffTraceInfo, TPLU::WTraceInfo, 100, 0},                // 20
    {Kind::Int, TPLU::OffColumn21, 4, 0, 0},                                   // 21
    {Kind::Int, TPLU::OffColumn22, 4, 0, 0},                                   // 22
    {Kind::Decimal, TPLU::OffIce, 8, 0, 3},                                    // 23
    {Kind::Decimal, TPLU::OffColumn24, 8, 0, 3},                               // 24
    {Kind::Int, TPLU::OffNgTolerance, 4, 0, 0},                                // 25
    {Kind::Text, TPLU::OffPluName2, TPLU::WPluName2, 37, 0},                   // 26
    {Kind::Decimal, TPLU::OffVAT, 8, 0, 4},                                    // 27
    {Kind::ChgPrice, TPLU::OffIsChgPrice, 1, 0, 0},                            // 28
    {Kind::Text, TPLU::OffSpecs, TPLU::WSpecs, 20, 0},                         // 29
    {Kind::Text, TPLU::OffProcessingplace, TPLU::WProcessingplace, 20, 0},     // 30
    {Kind::Text, TPLU::OffStorageconditions, TPLU::WStorageconditions, 20, 0}, // 31
    {Kind::Text, TPLU::OffProcessors, TPLU::WProcessors, 64, 0},               // 32
    {Kind::Text, TPLU::OffProcessingID, TPLU::WProcessingID, 32, 0},           // 33
    {Kind::Text, TPLU::OffBatchNo, TPLU::WBatchNo, 2, 0},                      // 34
    {Kind::Text, TPLU::OffOrigin, TPLU::WOrigin, 30, 0},                       // 35
    {Kind::Text, TPLU::OffReserve1, TPLU::WReserve1, 30, 0},                   // 36
    {Kind::Text, TPLU::OffReserve2, TPLU::WReserve2, 30, 0},                   // 37
    {Kind::Int, TPLU::OffPricemode, 4, 0, 0},                                  // 38
    {Kind::Int, TPLU::OffSalemode, 4, 0, 0},                                   // 39
    {Kind::Int, TPLU::OffIsPrnPackDate, 4, 0, 0},                              // 40
    {Kind::Int, TPLU::OffIsPrnExpiry, 4, 0, 0},                                // 41
    {Kind::Int, TPLU::OffIsPrnTime, 4, 0, 0},                                  // 42
    {Kind::Int, TPLU::OffIsPrnExpiryTime, 4, 0, 0},                            // 43
    {Kind::Int, TPLU::OffIsTraceable, 4, 0, 0},                                // 44
    {Kind::Decimal, TPLU::OffAftertaxUP, 8, 0, PriceDecimals},                 // 45
    {Kind::Int, TPLU::OffBestBeforeDate, 4, 0, 0},                             // 46
    {Kind::PointDecimal, TPLU::OffMinWeight, 8, 0, 3},                         // 47
    {Kind::PointDecimal, TPLU::OffMaxWeight, 8, 0, 3},                         // 48
    {Kind::Int, TPLU::OffColumn49, 4, 0, 0},                                   // 49
    {Kind::Text, TPLU::OffSupplierId, TPLU::WSupplierId, 5, 0},                // 50
    {Kind::Int, TPLU::OffPCSAmount, 4, 0, 0},                                  // 51
    {Kind::PointDecimal, TPLU::OffPCSTotalPrice, 8, 0, PriceDecimals},         // 52
    {Kind::Int, TPLU::OffMRPUnitPrice, 4, 0, 0},                               // 53
    {Kind::Int, TPLU::OffTaxtype, 4, 0, 0},                                    // 54
};

constexpr int AftertaxUPColumn = 45;

double computedAftertaxUP(const TPLU &plu, int decimals) {
    decimals = boundedPriceDecimals(decimals);
    const double price = plu.UnitPrice() / std::pow(10.0, decimals);
    return roundTo(price * (plu.VAT() / 100.0 + 1.0), decimals);
}

// A text field must not carry what separates fields or records in the file.
QString lineSafe(QString text) {
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

PluTextOptions PluTextOptions::current() {
    PluTextOptions o;
    o.showVat = YxConfig::programValues().isShowVAT;
    o.priceDecimals = boundedPriceDecimals(::priceDecimals);
    return o;
}

// The codecs are looked up once for a whole file.
PluTextCodecs::PluTextCodecs() : m_local(localCodec()), m_configured(configuredCodec()) {
    // Every 8-bit code page in use keeps ASCII as it is; checked once rather
    // than assumed, so that a text of the file is never stored wrongly.
    const QString probe = QStringLiteral(" !09AZaz~");
    m_localKeepsAscii = m_local->fromUnicode(probe) == probe.toLatin1();
    m_configuredKeepsAscii = m_configured->fromUnicode(probe) == probe.toLatin1();
}

PluTextCodecs::~PluTextCodecs() = default;

QByteArray PluTextCodecs::toLocal(const QString &text) {
    if (text.isEmpty())
        return QByteArray();
    if (!m_localEncoder)
        m_localEncoder.reset(m_local->makeEncoder(QTextCodec::IgnoreHeader));
    const QByteArray bytes = m_localEncoder->fromUnicode(text);
    noteFailure(m_localEncoder, text);
    // Nothing may carry over into the next text (a lone high surrogate).
    if (m_localEncoder && text.at(text.size() - 1).isHighSurrogate())
        m_localEncoder.reset();
    return bytes;
}

void PluTextCodecs::noteFailure(std::unique_ptr<QTextEncoder> &encoder, const QString &text) {
    if (!encoder->hasFailure())
        return;
    if (!m_failed)
        m_failedText = text;
    m_failed = true;
    encoder.reset(); // its failure count would stay
}

bool PluTextCodecs::takeFailure(QString *text) {
    if (!m_failed)
        return false;
    if (text)
        *text = m_failedText;
    m_failed = false;
    m_failedText.clear();
    return true;
}

QByteArray PluTextCodecs::toConfigured(const QString &text) {
    if (m_configured == m_local)
        return toLocal(text);
    if (text.isEmpty())
        return QByteArray();
    if (!m_configuredEncoder)
        m_configuredEncoder.reset(m_configured->makeEncoder(QTextCodec::IgnoreHeader));
    const QByteArray bytes = m_configuredEncoder->fromUnicode(text);
    noteFailure(m_configuredEncoder, text);
    if (m_configuredEncoder && text.at(text.size() - 1).isHighSurrogate())
        m_configuredEncoder.reset();
    return bytes;
}

QString PluTextCodecs::fromLocal(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return QString();
    // Most fields are plain ASCII, which every local code page keeps as is.
    bool ascii = true;
    for (const char ch : bytes) {
        if (uchar(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    // Decoded on its own: a field that ends inside a multi-byte character (cut
    // by an older writer) must not swallow the start of the next field.
    return m_local->toUnicode(bytes);
}

QByteArray encodeWithin(const QString &text, int maxBytes, bool configuredEncoding) {
    PluTextCodecs codecs;
    return encodeWithin(text, maxBytes, configuredEncoding, codecs);
}

QByteArray encodeWithin(const QString &text, int maxBytes, bool configuredEncoding, PluTextCodecs &codecs) {
    return encodedPrefix(text, maxBytes, [&](const QString &s) { return codecs.encode(s, configuredEncoding); });
}

qint32 pluInt(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

double pluPointDecimal(const QString &text) {
    return pluPointDecimal(QStringRef(&text));
}

double pluPointDecimal(const QStringRef &text) {
    // "." is the only separator: "1,000" is no number (0), not a thousand;
    // the C locale would otherwise take "," as a group separator.
    static const QLocale pointOnly = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double v = pointOnly.toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

void setPluColumn(TPLU &plu, int column, const QString &text, PluColumnSource source) {
    PluTextCodecs codecs;
    setPluColumn(plu, column, text, source, codecs);
}

void setPluColumn(TPLU &plu, int column, const QString &text, PluColumnSource source, PluTextCodecs &codecs) {
    if (column < 0 || column >= PluColumnCount)
        return;
    const Column &c = columns[column];
    const bool txp = source == PluColumnSource::Txp;
    switch (c.kind) {
    case Kind::Int:
        plu.setInt32(c.offset, pluInt(text));
        break;
    case Kind::Byte:
        plu.setByte(c.offset, quint8(pluInt(text) & 0xFF));
        break;
    case Kind::Label:
        plu.setByte(c.offset, quint8(pluInt(labelTypeNameToCode(text)) & 0xFF));
        break;
    case Kind::Name:
        // A TXP line carries the name in the local code page and may fill the
        // whole field.
        plu.setText(c.offset, c.width,
                    txp ? encodeWithin(text, c.width, false, codecs)
                        : encodeWithin(text, c.maxBytes, true, codecs));
        break;
    case Kind::Text: {
        const int max = (txp && column == 20) ? c.width : c.maxBytes;
        plu.setText(c.offset, c.width, encodeWithin(text, max, false, codecs));
        break;
    }
    case Kind::Decimal: {
        QString t = text;
        plu.setDouble(c.offset, toDecimal(t));
        break;
    }
    case Kind::PointDecimal:
        plu.setDouble(c.offset, pluPointDecimal(text));
        break;
    case Kind::ChgPrice:
        if (txp)
            plu.setByte(c.offset, pluInt(text) == 1 ? 1 : 0);
        else
            plu.setByte(c.offset, text == QLatin1String("1") ? 1 : 0);
        break;
    }
}

namespace {

// setPluColumn for one trimmed field of a PLU file line, without copying the
// field where it can: numbers and plain ASCII texts (the bulk of every file)
// are taken from the line itself; everything else goes the general way.
template <typename Char>
void setPluFileColumn(TPLU &plu, int column, const Char *p, int n, PluTextCodecs &codecs) {
    const Column &c = columns[column];
    switch (c.kind) {
    case Kind::Int:
        // Most number fields of a PLU file are one digit.
        if (n == 1 && unsigned(unit(*p)) - '0' <= 9) {
            plu.setInt32(c.offset, qint32(unit(*p) - '0'));
            return;
        }
        plu.setInt32(c.offset, fieldInt(p, n));
        return;
    case Kind::Byte:
        plu.setByte(c.offset, quint8(fieldInt(p, n) & 0xFF));
        return;
    case Kind::Label: {
        for (int i = 0; i < PluLabelTypeCount; ++i) {
            if (sameText(pluLabelTypeNames[i], p, n)) {
                plu.setByte(c.offset, quint8(pluInt(pluLabelTypeCodes[i]) & 0xFF));
                return;
            }
        }
        plu.setByte(c.offset, quint8(fieldInt(p, n) & 0xFF));
        return;
    }
    case Kind::Decimal: {
        double v;
        if (plainDecimal(p, n, &v)) {
            plu.setDouble(c.offset, v);
            return;
        }
        bool comma = false;
        for (int i = 0; i < n && !comma; ++i)
            comma = unit(p[i]) == ',' || unit(p[i]) == 0x066B;
        if (!comma) {
            bool ok = false;
            v = QLocale::c().toDouble(fieldString(p, n), &ok);
            plu.setDouble(c.offset, ok ? v : 0.0);
            return;
        }
        break;
    }
    case Kind::PointDecimal: {
        double v;
        plu.setDouble(c.offset, plainDecimal(p, n, &v) ? v : pluPointDecimal(fieldString(p, n)));
        return;
    }
    case Kind::ChgPrice:
        plu.setByte(c.offset, n == 1 && unit(p[0]) == '1' ? 1 : 0);
        return;
    case Kind::Name:
    case Kind::Text: {
        const bool configured = c.kind == Kind::Name;
        if (codecs.keepsAscii(configured)) {
            // (A line of bytes holds ASCII only.)
            bool ascii = true;
            if constexpr (!std::is_same<Char, char>::value) {
                for (int i = 0; i < n; ++i) {
                    if (unit(p[i]) >= 0x80) {
                        ascii = false;
                        break;
                    }
                }
            }
            if (ascii) {
                // Written in place: the bytes of a plain ASCII text are its
                // characters, cut at the stored length, the rest zero.
                const int kept = qMin(n, c.maxBytes);
                char *dst = plu.data() + c.offset;
                if constexpr (std::is_same<Char, char>::value) {
                    std::memcpy(dst, p, size_t(kept));
                } else {
                    for (int i = 0; i < kept; ++i)
                        dst[i] = char(unit(p[i]));
                }
                std::memset(dst + kept, 0, size_t(c.width - kept));
                return;
            }
        }
        break;
    }
    }
    setPluColumn(plu, column, fieldString(p, n), PluColumnSource::PluFile, codecs);
}

// Fills a default record in place from one line: records are made where
// the list keeps them, not copied there.
template <typename Char>
void fillPluFromLine(TPLU &plu, const LineSplit<Char> &line, const PluTextOptions &options,
                     PluTextCodecs &codecs) {
    for (int column = 0; column < line.count; ++column) {
        const FieldSpan<Char> f = line.field(column);
        setPluFileColumn(plu, column, f.p, f.n, codecs);
    }
    if (options.showVat && plu.AftertaxUP() == 0.0)
        plu.setAftertaxUP(computedAftertaxUP(plu, options.priceDecimals));
}

TPLU pluFromFieldsWith(const QStringList &fields, const PluTextOptions &options, PluTextCodecs &codecs) {
    TPLU plu;
    const int n = qMin(fields.size(), PluColumnCount);
    for (int i = 0; i < n; ++i)
        setPluColumn(plu, i, fields.at(i).trimmed(), PluColumnSource::PluFile, codecs);
    if (options.showVat && plu.AftertaxUP() == 0.0)
        plu.setAftertaxUP(computedAftertaxUP(plu, options.priceDecimals));
    return plu;
}

QStringList recordTextsWith(const TPLU &plu, const PluTextOptions &options, PluTextCodecs &codecs) {
    QStringList texts;
    texts.reserve(PluColumnCount);
    for (int i = 0; i < PluColumnCount; ++i) {
        const Column &c = columns[i];
        switch (c.kind) {
        case Kind::Int:
            texts.append(QString::number(plu.int32At(c.offset)));
            break;
        case Kind::Byte:
            texts.append(QString::number(plu.byteAt(c.offset)));
            break;
        case Kind::ChgPrice:
            texts.append(plu.byteAt(c.offset) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Kind::Label: {
            // Code 64 has the name "D0", which reads back as 0 ("D0" stands
            // first for code 0); the number keeps it.
            const int code = plu.byteAt(c.offset);
            texts.append(code == 64 ? QStringLiteral("64") : labelTypeCodeToName(QString::number(code)));
            break;
        }
        case Kind::Name:
        case Kind::Text:
            texts.append(lineSafe(codecs.fromLocal(plu.textAt(c.offset, c.width))));
            break;
        case Kind::Decimal:
        case Kind::PointDecimal: {
            const int decimals =
                c.decimals == PriceDecimals ? boundedPriceDecimals(options.priceDecimals) : c.decimals;
            double v = plu.doubleAt(c.offset);
            if (i == AftertaxUPColumn && options.showVat && v == 0.0)
                v = computedAftertaxUP(plu, options.priceDecimals);
            texts.append(QString::number(v, 'f', qMax(0, decimals)));
            break;
        }
        }
    }
    return texts;
}

} // namespace

TPLU pluFromFields(const QStringList &fields, const PluTextOptions &options) {
    PluTextCodecs codecs;
    return pluFromFieldsWith(fields, options, codecs);
}

void parsePluLine(const QStringList &fields, TPluList &list, const PluTextOptions &options) {
    if (fields.isEmpty())
        return;
    list.append(pluFromFields(fields, options));
}

QStringList pluRecordTexts(const TPLU &plu, const PluTextOptions &options) {
    PluTextCodecs codecs;
    return recordTextsWith(plu, options, codecs);
}

namespace {

template <typename Char> bool isBlankLine(const Char *p, int n) {
    for (int i = 0; i < n; ++i) {
        if (!isSpaceAt(p[i]))
            return false;
    }
    return true;
}
bool isBlankLine(const QStringRef &line) {
    return isBlankLine(line.unicode(), line.size());
}

template <typename Char> bool isPluNumberText(const FieldSpan<Char> &text) {
    qint32 v;
    if (plainInt(text.p, text.n, &v))
        return true;
    bool ok = false;
    fieldString(text.p, text.n).toInt(&ok);
    return ok;
}

struct PluTexts {
    Q_DECLARE_TR_FUNCTIONS(PluFile)
};

// What a non-blank line of a PLU file is: a record, a line left out for its
// PLU number (column PluNumberColumn or PluLineNotRecord in *refusal), or no
// line of a PLU file at all.
template <typename Char> bool isPluRecordLine(const LineSplit<Char> &line, PluLineRefusal *refusal) {
    if (line.control) {
        refusal->column = PluLineNotRecord;
        refusal->reason = PluTexts::tr("it holds control characters no PLU line has");
        return false;
    }
    if (!line.hasTab) {
        refusal->column = PluLineNotRecord;
        refusal->text = line.field(0).toString();
        refusal->reason = PluTexts::tr("it has no TAB-separated fields");
        return false;
    }
    const FieldSpan<Char> key = line.field(0);
    if (!key.isEmpty() && !isPluNumberText(key)) {
        refusal->column = PluLineNotRecord;
        refusal->text = key.toString();
        refusal->reason = PluTexts::tr("its first field \"%1\" is no key number").arg(refusal->text);
        return false;
    }
    const FieldSpan<Char> number = line.field(PluNumberColumn);
    refusal->text = number.toString();
    if (number.isEmpty()) {
        refusal->column = PluLineNotRecord;
        refusal->reason = PluTexts::tr("it has no PLU number");
        return false;
    }
    if (!isPluNumberText(number)) {
        refusal->column = PluNumberColumn;
        return false;
    }
    if (fieldInt(number.p, number.n) <= 0) {
        refusal->column = PluLineNotRecord;
        refusal->reason = PluTexts::tr("its PLU number %1 is not a number above 0").arg(refusal->text);
        return false;
    }
    return true;
}
bool isPluRecordLine(const QStringRef &line, PluLineRefusal *refusal) {
    return isPluRecordLine(LineSplit<QChar>(line.unicode(), line.size()), refusal);
}

} // namespace

QString pluLineRefusalText(const PluLineRefusal &r, const QString &pluFile) {
    const QString file = QDir::toNativeSeparators(r.file.isEmpty() ? pluFile : r.file);
    if (r.notInCodePage) {
        const QString page = QString::fromLatin1(localCodec()->name());
        return r.line > 0 ? PluTexts::tr("%1, line %2: PLU %3 \"%4\" has characters the scales' code page %5 "
                                         "cannot hold; that PLU is not sent")
                                .arg(file)
                                .arg(r.line)
                                .arg(r.pluNumber)
                                .arg(r.text, page)
                          : PluTexts::tr("%1: PLU %2 \"%3\" has characters the scales' code page %4 cannot hold; "
                                         "that PLU is left as it was")
                                .arg(file)
                                .arg(r.pluNumber)
                                .arg(r.text, page);
    }
    if (r.column == PluLineNotRecord)
        return PluTexts::tr("%1, line %2 is no PLU record and was left out: %3").arg(file).arg(r.line).arg(r.reason);
    const QString field = r.column == PluNumberColumn ? PluTexts::tr("PLU number") : PluTexts::tr("unit price");
    return PluTexts::tr("%1, line %2: the %3 \"%4\" is not a number; that PLU is not sent")
        .arg(file)
        .arg(r.line)
        .arg(field, r.text);
}

int pluFileRecordCount(const QString &text) {
    int records = 0;
    bool lines = false;
    forEachTextLine(text, [&](const QStringRef &line) {
        if (records < 0 || isBlankLine(line))
            return;
        lines = true;
        PluLineRefusal scratch;
        if (isPluRecordLine(line, &scratch) && ++records > MaxPluRecords)
            records = -1;
    });
    return lines && records == 0 ? -1 : records;
}

namespace {

// The sentence for a file none of whose lines is a record, or that holds
// more records than any scale: the first line that is none says why.
QString notPluFileText(const QString &path, const QString &text, const TextFileRead &read) {
    QString sentence = PluTexts::tr("%1 is no PLU file: no line of it is a PLU record, or it holds more than %2.")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(MaxPluRecords);
    int index = 0;
    bool said = false;
    forEachTextLine(text, [&](const QStringRef &line) {
        PluLineRefusal first;
        if (!said && !isBlankLine(line) && !isPluRecordLine(line, &first)) {
            first.line = read.fileLine(index);
            sentence += QLatin1Char(' ') + pluLineRefusalText(first, path);
            said = true;
        }
        ++index;
    });
    return sentence;
}

} // namespace

namespace {

// Whether the bytes are all below 0x80, eight at a time.
bool isAsciiBytes(const char *p, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & Q_UINT64_C(0x8080808080808080))
            return false;
    }
    for (; i < n; ++i) {
        if (uchar(p[i]) >= 0x80)
            return false;
    }
    return true;
}

// Decodes lines of a read made as bytes, one at a time (a line never ends
// inside a character of the code pages such a read keeps its bytes in).
class LineDecoder {
public:
    explicit LineDecoder(QTextCodec *codec)
        : m_codec(codec), m_utf8(codec->mibEnum() == 106), m_state(QTextCodec::IgnoreHeader) {}
    QString operator()(const char *p, int n) {
        return m_utf8 ? QString::fromUtf8(p, n) : m_codec->toUnicode(p, n, &m_state);
    }

private:
    QTextCodec *m_codec;
    bool m_utf8;
    QTextCodec::ConverterState m_state;
};

} // namespace

bool readPluFile(const QString &path, TPluList &list, QList<PluLineRefusal> *refused, QString *error) {
    // Blank lines are dropped as the bytes are read: a file of line feeds
    // costs its bytes, not a text and a pass per line. The lines are split
    // as bytes; a line of ASCII bytes is read as it stands, only a line with
    // other bytes is decoded.
    TextFileRead read = readTextFile(path, MaxPluFileBytes, TextLines::NoBlankLines, TextForm::Bytes);
    if (!read.ok()) {
        if (error && read.status != TextFileRead::Status::Missing)
            *error = read.message;
        return false;
    }
    // Every line left holds something: their count bounds the records, and
    // past MaxPluRecords they are counted as records first.
    if (read.lineNumbers.size() > MaxPluRecords) {
        const QString text = textOfRead(read);
        if (pluFileRecordCount(text) < 0) {
            if (error)
                *error = notPluFileText(path, text, read);
            return false;
        }
    }
    const PluTextOptions options = PluTextOptions::current();
    PluTextCodecs codecs;
    LineDecoder decode(read.bytesCodec);
    // Filled apart and swapped in: a file with no record leaves the list as
    // it was.
    TPluList records;
    records.reserve(read.lineNumbers.size());
    adviseLargePages(records.data(), qint64(records.capacity()) * qint64(sizeof(TPLU)));
    int made = 0;
    bool anyRecord = false;
    QList<PluLineRefusal> lines;
    int index = 0;
    auto take = [&](const auto *p, int n) {
        const int lineNumber = read.fileLine(index++);
        if (isBlankLine(p, n))
            return;
        const LineSplit<std::remove_cv_t<std::remove_pointer_t<decltype(p)>>> split(p, n);
        PluLineRefusal why;
        if (!isPluRecordLine(split, &why)) {
            // Never a record: sent as PLU 0 it would overwrite another.
            why.line = lineNumber;
            lines.append(why);
            return;
        }
        anyRecord = true;
        if (refused) {
            const auto field = split.field(PluUnitPriceColumn);
            if (!field.isEmpty() && !isPluNumberText(field)) {
                lines.append(pluLineRefusal(lineNumber, PluUnitPriceColumn, field.toString()));
                return;
            }
        }
        // Made where it stays, as its line is read: one pass over its bytes
        // while they are in the cache.
        records.resize(made + 1);
        TPLU &plu = records.data()[made];
        fillPluFromLine(plu, split, options, codecs);
        QString lost;
        if (codecs.takeFailure(&lost) && refused) {
            PluLineRefusal r = pluLineRefusal(lineNumber, -1, lost);
            r.notInCodePage = true;
            r.pluNumber = plu.LFCode();
            lines.append(r);
            records.resize(made); // the slot goes to the next record
            return;
        }
        ++made;
    };
    // Every line the read kept ends with LF.
    const char *p = read.bytes.constData();
    const char *const end = p + read.bytes.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!nl)
            nl = end;
        const int n = int(nl - p);
        if (isAsciiBytes(p, n)) {
            take(p, n);
        } else {
            const QString line = decode(p, n);
            take(line.unicode(), line.size());
        }
        p = nl + 1;
    }
    if (!anyRecord && !lines.isEmpty()) {
        if (error)
            *error = notPluFileText(path, textOfRead(read), read);
        return false;
    }
    // Lines left out leave their records unused.
    records.resize(made);
    list.swap(records);
    if (refused)
        *refused = lines;
    return true;
}

bool writePluFile(const QString &path, const TPluList &list) {
    if (path.isEmpty())
        return false;
    const PluTextOptions options = PluTextOptions::current();
    PluTextCodecs codecs;
    const QString tab(QLatin1Char('\t'));
    // Whole or not at all: a merge that cannot be written leaves the old file.
    return replaceFileWith(path, [&](QIODevice &file) {
        QByteArray chunk;
        for (const TPLU &plu : list) {
            QString line = recordTextsWith(plu, options, codecs).join(tab);
            line += QLatin1String("\r\n");
            chunk += codecs.toLocal(line);
            if (chunk.size() >= 1 << 20) {
                if (file.write(chunk) != chunk.size())
                    return false;
                chunk.clear();
            }
        }
        return chunk.isEmpty() || file.write(chunk) == chunk.size();
    });
}
