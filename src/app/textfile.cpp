#include "app/textfile.h"

#include "app/largepages.h"
#include "app/localcodepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const char Bom[] = "\xEF\xBB\xBF";

QString shown(const QString &name) {
    return QDir::toNativeSeparators(name);
}

QTextCodec *utf8Codec() {
    return QTextCodec::codecForMib(106);
}

// Whether the bytes are well-formed UTF-8, checked without decoding them:
// plain ASCII (the bulk of every file) goes eight bytes at a time.
bool isUtf8(const char *data, int size) {
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const size_t n = size_t(size);
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if ((word & Q_UINT64_C(0x8080808080808080)) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned min;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + size_t(more) >= n)
            return false; // cut inside a character
        unsigned v = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const unsigned char t = p[i + size_t(k)];
            if ((t & 0xC0) != 0x80)
                return false;
            v = (v << 6) | (t & 0x3F);
        }
        if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        i += size_t(more) + 1;
    }
    return true;
}

// Whether the code page reads these bytes: a byte sequence it does not know
// comes back as a replacement character, or (a lead byte at the end) is
// dropped; either way encoding the text again does not give the bytes.
bool readsBack(QTextCodec *codec, const char *data, int size, QString *text) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *text = codec->toUnicode(data, size, &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    // The bytes a single-byte page leaves undefined (0x81, 0x8D.. in
    // windows-1252) come back as C1 control characters, which no text holds.
    if (codec->mibEnum() != 106) {
        for (const QChar c : *text)
            if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
                return false;
    }
    return codec->fromUnicode(*text) == QByteArray::fromRawData(data, size);
}

// The first line (from 1) whose bytes the codec does not read; lines end at
// LF, which no code page offered uses inside a character.
int firstBadLine(QTextCodec *codec, const QByteArray &bytes, int offset) {
    int line = 1;
    int start = offset;
    QString scratch;
    while (start <= bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!readsBack(codec, bytes.constData() + start, end - start, &scratch))
            return line;
        ++line;
        start = end + 1;
    }
    return line - 1;
}

// readsBack over the whole text, a part of some lines at a time: no text of
// the whole file is made. Only for a code page splitBytesKeepText allows.
bool readsBackInParts(QTextCodec *codec, const char *data, int size) {
    constexpr int Part = 1 << 20;
    QString scratch;
    int start = 0;
    while (start < size) {
        int end = size;
        if (size - start > Part) {
            const void *nl = std::memchr(data + start + Part, '\n', size_t(size - start - Part));
            if (nl)
                end = int(static_cast<const char *>(nl) - data) + 1;
        }
        if (!readsBack(codec, data + start, end - start, &scratch))
            return false;
        start = end;
    }
    return true;
}

// Whether the bytes of a text in this code page can be split as bytes: every
// byte below 0x80 is that ASCII character, never part of another character
// and never a shift into another state. True of UTF-8 and of the single-byte
// and double-byte pages a shop uses (in GBK, Big5 or Shift-JIS the second
// byte of a character is 0x40 or above, never TAB, LF, CR or a blank);
// stateful or wider encodings (UTF-16, HZ, ISO-2022) are not among them.
bool splitBytesKeepText(QTextCodec *codec) {
    static const char *const pages[] = {
        "UTF-8",        "GBK",          "GB18030",      "GB2312",       "Big5",         "Big5-HKSCS",
        "Shift_JIS",    "EUC-JP",       "EUC-KR",       "windows-874",  "windows-1250", "windows-1251",
        "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257",
        "windows-1258", "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",
        "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",   "ISO-8859-10",  "ISO-8859-13",
        "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",  "KOI8-R",       "KOI8-U",       "IBM866",
        "TIS-620"};
    bool known = false;
    for (const char *page : pages) {
        if (QTextCodec::codecForName(page) == codec) {
            known = true;
            break;
        }
    }
    if (!known)
        return false;
    // And checked rather than assumed: the ASCII bytes read as themselves.
    char ascii[0x7F];
    for (int i = 0; i < 0x7F; ++i)
        ascii[i] = char(i + 1);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = codec->toUnicode(ascii, int(sizeof ascii), &state);
    return state.invalidChars == 0 && text == QLatin1String(ascii, int(sizeof ascii));
}

// A read as bytes: the bytes after the byte-order mark, in the code page.
void keepBytes(TextFileRead &r, QByteArray &bytes, int offset, QTextCodec *codec) {
    if (offset > 0)
        bytes.remove(0, offset);
    r.bytes = std::move(bytes);
    r.bytesCodec = codec;
}

TextFileRead refused(TextFileRead::Status status, const QString &message) {
    TextFileRead r;
    r.status = status;
    r.message = message;
    return r;
}

} // namespace

// Control bytes other than TAB, LF, CR, the message file's end mark (0x1C)
// and a DOS end of file (0x1A): the file is no text at all, whatever its
// code page, and is left to the reader's own check of its kind.
bool hasBinaryBytes(const QByteArray &bytes) {
    // A byte's verdict from a table: a TAB every few bytes (every PLU file)
    // would stop any test of whole words for bytes below 0x20.
    static const auto binary = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 0x20; ++c)
            t[size_t(c)] = c != '\t' && c != '\n' && c != '\r' && c != 0x1C && c != 0x1A;
        return t;
    }();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t n = size_t(bytes.size());
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: those up to 0x1F, less the ones a text holds.
    const __m128i limit = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const __m128i mark = _mm_set1_epi8(0x1C), dosEnd = _mm_set1_epi8(0x1A);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);
        const __m128i text = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_or_si128(_mm_cmpeq_epi8(v, mark),
                                                                                          _mm_cmpeq_epi8(v, dosEnd))));
        if (_mm_movemask_epi8(_mm_andnot_si128(text, control)))
            return true;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        if (binary[p[i]] | binary[p[i + 1]] | binary[p[i + 2]] | binary[p[i + 3]] | binary[p[i + 4]] |
            binary[p[i + 5]] | binary[p[i + 6]] | binary[p[i + 7]])
            return true;
    }
    for (; i < n; ++i) {
        if (binary[p[i]])
            return true;
    }
    return false;
}

namespace {

bool isUtf16(const QByteArray &bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A CR that no LF follows ends a line as LF does: turned into LF in place,
// so that the one way of splitting at LF serves every file.
void loneCrToLf(QByteArray &bytes) {
    const char *begin = bytes.constData();
    const int n = bytes.size();
    const void *hit = std::memchr(begin, '\r', size_t(n));
    if (!hit)
        return;
    char *d = bytes.data();
    for (int i = int(static_cast<const char *>(hit) - begin); i < n; ++i) {
        if (d[i] == '\r' && (i + 1 == n || d[i + 1] != '\n'))
            d[i] = '\n';
    }
}

// The first LF or CR at or after i, n when there is none; eight bytes at a
// time where a word holds neither.
int lineEndAt(const char *d, int i, int n) {
    constexpr quint64 ones = Q_UINT64_C(0x0101010101010101);
    constexpr quint64 highs = Q_UINT64_C(0x8080808080808080);
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, d + i, 8);
        const quint64 lf = w ^ (ones * '\n');
        const quint64 cr = w ^ (ones * '\r');
        if ((((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs)
            break;
    }
    while (i < n && d[i] != '\n' && d[i] != '\r')
        ++i;
    return i;
}

// Drops the blank lines from the bytes after offset, in place, and ends
// every kept line with LF (whatever ended it: LF, CR LF or CR); the file's
// line number of every kept line goes into numbers.
void dropBlankLines(QByteArray &bytes, int offset, QVector<int> *numbers) {
    const int n = bytes.size();
    char *d = bytes.data();
    int r = offset, w = offset, line = 1;
    while (r < n) {
        const int start = r;
        while (r < n && isBlankByte(d[r]))
            ++r;
        const bool blank = r == n || d[r] == '\n' || d[r] == '\r';
        r = lineEndAt(d, r, n);
        const int end = r;
        if (r < n)
            r += d[r] == '\r' && r + 1 < n && d[r + 1] == '\n' ? 2 : 1;
        if (!blank) {
            if (w != start)
                std::memmove(d + w, d + start, size_t(end - start));
            w += end - start;
            d[w++] = '\n';
            numbers->append(line);
        }
        ++line;
    }
    bytes.truncate(w);
}

} // namespace

TextFileRead decodeTextBytes(QByteArray bytes, const QString &name, TextLines lines, TextForm form) {
    // Checked before the control bytes: half of a UTF-16 text is NUL bytes.
    if (isUtf16(bytes))
        return refused(TextFileRead::Status::Utf16,
                       QCoreApplication::translate("TextFile", "%1 is saved as UTF-16, which the scales cannot read. "
                                                               "Save it as UTF-8 or in the scales' code page (%2).")
                           .arg(shown(name), QString::fromLatin1(localCodec()->name())));
    if (hasBinaryBytes(bytes))
        return refused(TextFileRead::Status::NotText,
                       QCoreApplication::translate("TextFile", "%1 cannot be read.").arg(shown(name)));
    TextFileRead r;
    r.status = TextFileRead::Status::Ok;
    r.hasBom = bytes.startsWith(Bom);
    const int offset = r.hasBom ? 3 : 0;
    if (lines == TextLines::NoBlankLines)
        dropBlankLines(bytes, offset, &r.lineNumbers);
    else
        loneCrToLf(bytes);
    const char *data = bytes.constData() + offset;
    const int size = bytes.size() - offset;
    if (r.hasBom || isUtf8(data, size)) {
        r.codec = utf8Codec();
        if (!r.hasBom || isUtf8(data, size)) {
            if (form == TextForm::Bytes)
                keepBytes(r, bytes, offset, r.codec);
            else
                r.text = QString::fromUtf8(data, size);
            return r;
        }
    } else {
        r.codec = localCodec();
        if (form == TextForm::Bytes && splitBytesKeepText(r.codec)) {
            if (readsBackInParts(r.codec, data, size)) {
                keepBytes(r, bytes, offset, r.codec);
                return r;
            }
        } else if (readsBack(r.codec, data, size, &r.text)) {
            if (form == TextForm::Bytes) {
                r.bytes = r.text.toUtf8();
                r.bytesCodec = utf8Codec();
                r.text.clear();
            }
            return r;
        }
    }
    TextFileRead bad = refused(TextFileRead::Status::Undecodable, QString());
    bad.badLine = r.fileLine(firstBadLine(r.codec, bytes, offset) - 1);
    bad.message = QCoreApplication::translate("TextFile", "%1, line %2: this text is neither UTF-8 nor in the scales' code page (%3). "
                     "Nothing was read from the file.")
                      .arg(shown(name))
                      .arg(bad.badLine)
                      .arg(QString::fromLatin1(localCodec()->name()));
    return bad;
}

TextFileRead readTextFile(const QString &path, qint64 maxBytes, TextLines lines, TextForm form) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refused(TextFileRead::Status::Missing, QCoreApplication::translate("TextFile", "%1 does not exist.").arg(shown(path)));
    if (info.size() > maxBytes)
        return refused(TextFileRead::Status::TooLarge,
                       QCoreApplication::translate("TextFile", "%1 is larger than %2 bytes and was not read.").arg(shown(path)).arg(maxBytes));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refused(TextFileRead::Status::Unreadable, QCoreApplication::translate("TextFile", "%1 cannot be read.").arg(shown(path)));
    // Read what the file holds, not the bound: a read of the bound reserves
    // all of it first (128 MiB for a PLU file of a few lines). The size may
    // have grown since it was looked at: never more than the bound.
    const qint64 expected = std::min(maxBytes + 1, info.size() + 1);
    QByteArray bytes(int(expected), Qt::Uninitialized);
    adviseLargePages(bytes.data(), expected);
    const qint64 got = file.read(bytes.data(), expected);
    bytes.resize(int(std::max<qint64>(got, 0)));
    if (bytes.size() == expected && expected <= maxBytes)
        bytes += file.read(maxBytes + 1 - expected);
    if (bytes.size() > maxBytes)
        return refused(TextFileRead::Status::TooLarge,
                       QCoreApplication::translate("TextFile", "%1 is larger than %2 bytes and was not read.").arg(shown(path)).arg(maxBytes));
    if (file.error() != QFileDevice::NoError)
        return refused(TextFileRead::Status::Unreadable, QCoreApplication::translate("TextFile", "%1 cannot be read.").arg(shown(path)));
    return decodeTextBytes(std::move(bytes), path, lines, form);
}

QString textOfRead(const TextFileRead &read) {
    if (!read.bytesCodec)
        return read.text;
    if (read.bytesCodec->mibEnum() == 106)
        return QString::fromUtf8(read.bytes);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return read.bytesCodec->toUnicode(read.bytes.constData(), read.bytes.size(), &state);
}

QByteArray encodeTextLike(const TextFileRead &read, const QString &text) {
    QTextCodec *codec = read.codec ? read.codec : localCodec();
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray out = codec->fromUnicode(text.constData(), text.size(), &state);
    if (read.hasBom && codec->mibEnum() == 106)
        out.prepend(Bom);
    return out;
}

QStringList splitTextLines(const QString &text) {
    QStringList lines;
    forEachTextLine(text, [&lines](const QStringRef &l) { lines.append(l.toString()); });
    return lines;
}

bool readTextFileLines(const QString &path, QStringList *lines, qint64 maxBytes, QString *error) {
    QString text;
    if (!readTextFileText(path, &text, maxBytes, error))
        return false;
    *lines = splitTextLines(text);
    return true;
}

bool readTextFileText(const QString &path, QString *text, qint64 maxBytes, QString *error) {
    // Bounded before anything is read: a huge file is not the text asked for.
    TextFileRead read = readTextFile(path, maxBytes);
    if (!read.ok()) {
        // A file that is not there is the caller's usual failure; one that
        // is there but refused is said so, with the reason.
        if (error && read.status != TextFileRead::Status::Missing)
            *error = read.message;
        return false;
    }
    *text = std::move(read.text);
    return true;
}
