#include "app/plainini.h"

#include "app/localcodepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextCodec>

#include <cstring>

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// UTF-8 bytes as text. A U+FEFF at the start is a character of the value,
// not a byte order mark (QString::fromUtf8 drops it); the file's own mark is
// skipped before any line is read.
QString utf8Text(const char *bytes, int size) {
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->toUnicode(bytes, size, &state);
}

// One line's bytes as text: UTF-8, or the code page the file is kept in.
// A whole line is decoded before a backslash or quote is looked at: in GBK
// a backslash byte can be the second half of a character.
QString lineText(const QByteArray &data, int from, int to, QTextCodec *codec) {
    if (to <= from)
        return QString();
    return codec ? codec->toUnicode(data.constData() + from, to - from) : utf8Text(data.constData() + from, to - from);
}

int hexValue(ushort c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// ---- lines ----

// One line of a settings file, found in one pass: nothing is searched past
// its end.
struct IniLine {
    enum Kind { Blank, Comment, Section, Key, Stray };
    Kind kind = Blank;
    int begin = 0;   // first byte of the line
    int start = 0;   // first byte after leading blanks
    int end = 0;     // end of the line's text (before CR / LF)
    int next = 0;    // first byte of the next line
    int close = -1;  // Section: the "]"
    int eq = -1;     // Key: the first "="
    bool text = true; // no control byte but TAB
};

int bomSize(const QByteArray &data) { return data.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

// Calls fn(line) for every line; a line ends at LF, CR LF or a lone CR.
template <typename Fn> void forEachLine(const QByteArray &data, Fn fn) {
    const int n = data.size();
    const char *d = data.constData();
    int pos = bomSize(data);
    while (pos < n) {
        IniLine line;
        line.begin = pos;
        int end = pos;
        while (end < n && d[end] != '\n' && d[end] != '\r') {
            const uchar c = uchar(d[end]);
            if (c < 0x20 && c != '\t')
                line.text = false;
            ++end;
        }
        line.end = end;
        line.next = end < n && d[end] == '\r' && end + 1 < n && d[end + 1] == '\n' ? end + 2 : end + 1;
        int start = pos;
        while (start < end && isBlank(d[start]))
            ++start;
        line.start = start;
        if (start >= end) {
            line.kind = IniLine::Blank;
        } else if (d[start] == ';') {
            line.kind = IniLine::Comment;
        } else if (d[start] == '[') {
            const void *close = memchr(d + start, ']', size_t(end - start));
            line.close = close ? int(static_cast<const char *>(close) - d) : -1;
            line.kind = close ? IniLine::Section : IniLine::Stray;
        } else {
            const void *eq = memchr(d + start, '=', size_t(end - start));
            line.eq = eq ? int(static_cast<const char *>(eq) - d) : -1;
            // A markup line ("<item a=\"1\">") or a row of a table
            // ("Deli\tApple=1") holds "=" too, but no key.
            int keyEnd = line.eq;
            while (eq && keyEnd > start && isBlank(d[keyEnd - 1]))
                --keyEnd;
            if (eq && d[start] != '<' && !memchr(d + start, '\t', size_t(keyEnd - start)))
                line.kind = IniLine::Key;
            else
                line.kind = d[start] == '#' ? IniLine::Comment : IniLine::Stray;
        }
        fn(line);
        pos = line.next;
    }
}

// ---- keys: %XX, %UXXXX, "\" for "/" (as Qt writes them) ----

QString unescapeKey(const QString &raw) {
    QString result;
    result.reserve(raw.size());
    const int to = raw.size();
    int i = 0;
    while (i < to) {
        const ushort ch = raw.at(i).unicode();
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < to) {
            int first = i + 1;
            int digits = 2;
            if (raw.at(first) == QLatin1Char('U')) {
                ++first;
                digits = 4;
            }
            if (first + digits <= to) {
                int value = 0;
                bool ok = true;
                for (int k = 0; k < digits && ok; ++k) {
                    const int d = hexValue(raw.at(first + k).unicode());
                    ok = d >= 0;
                    value = value * 16 + d;
                }
                if (ok) {
                    result += QChar(ushort(value));
                    i = first + digits;
                    continue;
                }
            }
        }
        result += raw.at(i);
        ++i;
    }
    return result;
}

void escapeKey(const QString &key, QByteArray &out) {
    for (const QChar qc : key) {
        const ushort ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                   ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            out += "%U";
            out += hexDigits[(ch >> 12) & 0xF];
            out += hexDigits[(ch >> 8) & 0xF];
            out += hexDigits[(ch >> 4) & 0xF];
            out += hexDigits[ch & 0xF];
        }
    }
}

// ---- values ----

// One value as text: leading blanks skipped, unquoted trailing blanks
// dropped, quoted parts taken as they are, backslash escapes resolved, and a
// ";" outside quotes starts a comment.
QString unescapeValue(const QString &raw) {
    QString result;
    result.reserve(raw.size());
    const int to = raw.size();
    int i = 0;
    while (i < to && (raw.at(i) == QLatin1Char(' ') || raw.at(i) == QLatin1Char('\t')))
        ++i;
    bool inQuotes = false;
    int keep = 0; // characters of result that trailing blanks may not eat
    while (i < to) {
        const ushort ch = raw.at(i).unicode();
        if (ch == '"') {
            inQuotes = !inQuotes;
            keep = result.size();
            ++i;
            continue;
        }
        if (ch == ';' && !inQuotes)
            break;
        if (ch != '\\') {
            result += raw.at(i);
            ++i;
            continue;
        }
        // Escape sequence.
        ++i;
        if (i >= to)
            break;
        const ushort e = raw.at(i++).unicode();
        switch (e) {
        case 'a': result += QLatin1Char('\a'); break;
        case 'b': result += QLatin1Char('\b'); break;
        case 'f': result += QLatin1Char('\f'); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'v': result += QLatin1Char('\v'); break;
        case '"': case '?': case '\'': case '\\': result += QChar(e); break;
        case 'x': {
            uint value = 0;
            while (i < to && hexValue(raw.at(i).unicode()) >= 0) {
                value = qMin<uint>(value * 16 + uint(hexValue(raw.at(i).unicode())), 0xFFFF);
                ++i;
            }
            result += QChar(ushort(value));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint value = uint(e - '0');
                while (i < to && raw.at(i) >= QLatin1Char('0') && raw.at(i) <= QLatin1Char('7')) {
                    value = qMin<uint>(value * 8 + uint(raw.at(i).unicode() - '0'), 0xFFFF);
                    ++i;
                }
                result += QChar(ushort(value));
            }
            // Any other escaped character is dropped, as Qt does.
            break;
        }
        keep = result.size();
    }
    int end = result.size();
    while (end > keep && (result.at(end - 1) == QLatin1Char(' ') || result.at(end - 1) == QLatin1Char('\t')))
        --end;
    result.truncate(end);
    return result;
}

QVariant valueFromText(const QString &text) {
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text == QLatin1String("@Invalid()"))
        return QVariant();
    if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(QLatin1Char(')')))
        return text.mid(11, text.size() - 12).toLatin1();
    // Every other "@" form stays the text it is: nothing is deserialised.
    return text;
}

// utf8: text in UTF-8, or, with a codec, in that code page (a character it
// has no bytes for is escaped); otherwise Latin-1, the rest escaped.
void escapeText(const QString &text, bool utf8, QByteArray &out, QTextCodec *codec = nullptr) {
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    QString plain; // characters copied as they are, encoded in one go
    auto flush = [&] {
        if (!plain.isEmpty()) {
            out += !utf8 ? plain.toLatin1() : codec ? codec->fromUnicode(plain) : plain.toUtf8();
            plain.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar qc = text.at(i);
        const ushort ch = qc.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHex && ch < 0x80 && hexValue(ch) >= 0) {
            flush();
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case 0: flush(); out += "\\0"; escapeNextIfHex = true; break;
        case '\a': flush(); out += "\\a"; break;
        case '\b': flush(); out += "\\b"; break;
        case '\f': flush(); out += "\\f"; break;
        case '\n': flush(); out += "\\n"; break;
        case '\r': flush(); out += "\\r"; break;
        case '\t': flush(); out += "\\t"; break;
        case '\v': flush(); out += "\\v"; break;
        case '"': case '\\': flush(); out += '\\'; out += char(ch); break;
        default:
            if (utf8 && qc.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() &&
                (!codec || codec->canEncode(text.mid(i, 2)))) {
                plain += qc;
                plain += text.at(++i);
            } else if (ch <= 0x1F || (ch >= 0x7F && !utf8) || qc.isSurrogate() ||
                       (codec && ch >= 0x7F && !codec->canEncode(qc))) {
                // A surrogate without its pair has no UTF-8 form: escaped, it
                // reads back as itself instead of a replacement character.
                flush();
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfHex = true;
            } else {
                plain += qc;
            }
        }
    }
    flush();
    if (needsQuotes ||
        (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void escapeValue(const QVariant &value, QByteArray &out, QTextCodec *codec = nullptr) {
    if (!value.isValid()) {
        out += "@Invalid()";
        return;
    }
    switch (value.userType()) {
    case QMetaType::QByteArray: {
        // Whole, with its length: the QByteArray overload stops at a NUL.
        const QByteArray bytes = value.toByteArray();
        escapeText(QLatin1String("@ByteArray(") + QString::fromLatin1(bytes.constData(), bytes.size()) +
                       QLatin1Char(')'),
                   false, out);
        return;
    }
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    default:
        break;
    }
    QString text = value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1String(", "))
                                                              : value.toString();
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    escapeText(text, true, out, codec);
}

// ---- code page ----

bool isUtf8Bytes(const QByteArray &data) {
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    codec->toUnicode(data.constData(), data.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// The value of Function/CharEncoding as the file spells it (plain ASCII).
QByteArray ownCodePageName(const QByteArray &data) {
    QByteArray section;
    QByteArray found;
    forEachLine(data, [&](const IniLine &l) {
        if (l.kind == IniLine::Section) {
            const int close = l.close < 0 ? l.end : l.close;
            section = data.mid(l.start + 1, close - l.start - 1).trimmed().toLower();
        } else if (l.kind == IniLine::Key && section == "function" &&
                   data.mid(l.start, l.eq - l.start).trimmed().toLower() == "charencoding") {
            QByteArray value = data.mid(l.eq + 1, l.end - l.eq - 1);
            const int comment = value.indexOf(';');
            if (comment >= 0)
                value.truncate(comment);
            found = value.replace('"', QByteArray()).trimmed();
        }
    });
    return found;
}

bool decodesExactly(QTextCodec *codec, const QByteArray &data) {
    return codec && codec->fromUnicode(codec->toUnicode(data)) == data;
}

// What a settings file's bytes are read in: UTF-8 (nullptr) when they are
// UTF-8; else the code page the file itself names (CharEncoding, which the
// settings of a Windows shop are written in), else the scales' code page of
// this run. False in *readable when none of them reads every byte back.
QTextCodec *settingsCodec(const QByteArray &data, bool *readable) {
    *readable = true;
    if (isUtf8Bytes(data))
        return nullptr;
    const QByteArray own = ownCodePageName(data);
    QTextCodec *codec = own.isEmpty() ? nullptr : QTextCodec::codecForName(own);
    if (decodesExactly(codec, data))
        return codec;
    codec = localCodec();
    if (codec && codec->mibEnum() != 106 && decodesExactly(codec, data))
        return codec;
    *readable = false;
    return nullptr;
}

QString sectionOf(const QByteArray &data, const IniLine &l, QTextCodec *codec) {
    // Blanks around the name are dropped before unescaping, so that an
    // escaped one (%20, %0B) stays part of the name it was written in.
    int from = l.start + 1, to = l.close < 0 ? l.end : l.close;
    while (from < to && isBlank(data.at(from)))
        ++from;
    while (to > from && isBlank(data.at(to - 1)))
        --to;
    QString name = unescapeKey(lineText(data, from, to, codec));
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        name.clear();
    else if (name.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
        name = name.mid(1);
    return name;
}

// "section/key" of a key line, as QSettings spells keys: no empty segments.
QString keyOf(const QByteArray &data, const IniLine &l, const QString &section, QTextCodec *codec) {
    int keyEnd = l.eq;
    while (keyEnd > l.start && isBlank(data.at(keyEnd - 1)))
        --keyEnd;
    const QString prefix = section.isEmpty() ? QString() : section + QLatin1Char('/');
    return (prefix + unescapeKey(lineText(data, l.start, keyEnd, codec)))
        .split(QLatin1Char('/'), Qt::SkipEmptyParts)
        .join(QLatin1Char('/'));
}

QVariant valueOf(const QByteArray &data, const IniLine &l, QTextCodec *codec) {
    return valueFromText(unescapeValue(lineText(data, l.eq + 1, l.end, codec)));
}

// A section header as the writer spells it.
void writeSectionHeader(const QString &section, QByteArray &out) {
    out += '[';
    if (section.isEmpty())
        out += "General";
    else if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        out += '%' + section.toUtf8();
    else
        escapeKey(section, out);
    out += ']';
}

bool readPlainIni(QIODevice &device, QSettings::SettingsMap &map) {
    return parsePlainIni(device.readAll(), map);
}

bool writePlainIni(QIODevice &device, const QSettings::SettingsMap &map) {
    // The file as it is now: its lines are kept, only changed keys written
    // (the settings handle writes through a temporary file; its name is the
    // file's own).
    QByteArray old;
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (file) {
        QFile current(file->fileName());
        if (current.open(QIODevice::ReadOnly))
            old = current.read(MaxSettingsFileBytes + 1);
        if (old.size() > MaxSettingsFileBytes)
            old.clear();
    }
    const QByteArray bytes = serializePlainIni(map, old);
    if (device.write(bytes) != bytes.size())
        return false;
    // A short write (a full disk) shows only when the buffer goes out; the
    // settings class would commit the short file over the old one.
    return !file || (file->flush() && file->error() == QFileDevice::NoError);
}

} // namespace

bool parsePlainIni(const QByteArray &data, QSettings::SettingsMap &map) {
    // Bytes no code page reads are read as UTF-8 here; the settings check
    // refuses such a file before a settings handle opens it.
    bool readable = true;
    QTextCodec *const codec = settingsCodec(data, &readable);
    QString section;
    forEachLine(data, [&](const IniLine &l) {
        if (l.kind == IniLine::Section || (l.kind == IniLine::Stray && data.at(l.start) == '[')) {
            section = sectionOf(data, l, codec);
            return;
        }
        if (l.kind != IniLine::Key)
            return;
        const QString key = keyOf(data, l, section, codec);
        if (!key.isEmpty())
            map.insert(key, valueOf(data, l, codec));
    });
    return true;
}

QByteArray serializePlainIni(const QSettings::SettingsMap &map, const QByteArray &over) {
    bool any = false;
    forEachLine(over, [&](const IniLine &l) { any = any || l.kind == IniLine::Section || l.kind == IniLine::Key; });
    if (!any && over.trimmed().isEmpty())
        return serializePlainIni(map);
    bool readable = true;
    QTextCodec *codec = settingsCodec(over, &readable);
    // Lines end as the file's first line does.
    QByteArray eol("\n");
    const int lf = over.indexOf('\n');
    const int cr = over.indexOf('\r');
    if (cr >= 0 && (lf < 0 || cr < lf))
        eol = lf == cr + 1 ? QByteArray("\r\n") : QByteArray("\r");

    QList<QByteArray> lines;            // the file's lines, each with its own end
    QHash<QString, int> sectionEnd;     // section -> index of the line after its last key (or header)
    QSet<QString> seen;
    QString section;
    sectionEnd.insert(QString(), 0);    // keys before any header are in [General]
    bool generalHeld = false;
    forEachLine(over, [&](const IniLine &l) {
        QByteArray raw = over.mid(l.begin, l.next - l.begin);
        if (l.kind == IniLine::Section || (l.kind == IniLine::Stray && over.at(l.start) == '[')) {
            section = sectionOf(over, l, codec);
            lines << raw;
            sectionEnd.insert(section, lines.size());
            generalHeld = generalHeld || section.isEmpty();
            return;
        }
        if (l.kind == IniLine::Key) {
            const QString key = keyOf(over, l, section, codec);
            if (!key.isEmpty()) {
                if (!map.contains(key))
                    return; // removed
                seen.insert(key);
                QByteArray was, now;
                escapeValue(valueOf(over, l, codec), was);
                escapeValue(map.value(key), now);
                if (was != now) {
                    int valueStart = l.eq + 1;
                    while (valueStart < l.end && isBlank(over.at(valueStart)))
                        ++valueStart;
                    QByteArray line = over.mid(l.begin, valueStart - l.begin);
                    escapeValue(map.value(key), line, codec);
                    raw = line + over.mid(l.end, l.next - l.end);
                }
                lines << raw;
                sectionEnd.insert(section, lines.size());
                generalHeld = generalHeld || section.isEmpty();
                return;
            }
        }
        lines << raw;
    });

    // Keys the file does not hold yet: at the end of their section, or in a
    // section of their own at the end of the file.
    QMap<int, QByteArray> inserts; // line index -> lines to put before it
    QStringList newSections;
    QHash<QString, QByteArray> newSectionKeys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (seen.contains(it.key()))
            continue;
        const int slash = it.key().indexOf(QLatin1Char('/'));
        const QString keySection = slash < 0 ? QString() : it.key().left(slash);
        QByteArray line;
        escapeKey(slash < 0 ? it.key() : it.key().mid(slash + 1), line);
        line += '=';
        escapeValue(it.value(), line, codec);
        line += eol;
        const bool held = keySection.isEmpty() ? generalHeld : sectionEnd.contains(keySection);
        if (held) {
            inserts[sectionEnd.value(keySection)] += line;
        } else {
            if (!newSectionKeys.contains(keySection))
                newSections << keySection;
            newSectionKeys[keySection] += line;
        }
    }
    auto endsLine = [](const QByteArray &b) { return b.endsWith('\n') || b.endsWith('\r'); };
    QByteArray out;
    // [General] goes first, as the writer puts it.
    if (newSections.removeOne(QString())) {
        writeSectionHeader(QString(), out);
        out += eol + newSectionKeys.value(QString()) + eol;
    }
    for (int i = 0; i <= lines.size(); ++i) {
        const auto ins = inserts.constFind(i);
        if (ins != inserts.constEnd()) {
            if (!out.isEmpty() && !endsLine(out))
                out += eol;
            out += ins.value();
        }
        if (i < lines.size())
            out += lines.at(i);
    }
    for (const QString &name : qAsConst(newSections)) {
        if (!out.isEmpty()) {
            if (!endsLine(out))
                out += eol;
            // One blank line between sections, not a second after a blank.
            if (!out.endsWith(eol + eol) && !out.endsWith("\n\n"))
                out += eol;
        }
        writeSectionHeader(name, out);
        out += eol + newSectionKeys.value(name);
    }
    return out;
}

QByteArray serializePlainIni(const QSettings::SettingsMap &map) {
    // Sections in key order, [General] (keys without a section) first.
    QStringList sections;
    QMap<QString, QList<QPair<QString, QVariant>>> bySection;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
        if (!bySection.contains(section))
            sections.append(section);
        bySection[section].append(qMakePair(key, it.value()));
    }
    if (sections.removeOne(QString()))
        sections.prepend(QString());

    QByteArray out;
    bool first = true;
    for (const QString &section : qAsConst(sections)) {
        if (!first)
            out += '\n';
        first = false;
        writeSectionHeader(section, out);
        out += '\n';
        for (const auto &entry : bySection.value(section)) {
            escapeKey(entry.first, out);
            out += '=';
            escapeValue(entry.second, out);
            out += '\n';
        }
    }
    return out;
}

QSettings::Format plainIniFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readPlainIni, writePlainIni);
    return format;
}

QString plainIniScalarText(const QVariant &value) {
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const QString text = value.toString();
        return text.startsWith(QLatin1Char('@')) ? QString() : text;
    }
    default:
        return QString();
    }
}

bool syncPlainIni(QSettings &settings) {
    settings.sync();
    // Every key of the file, seen from the top level.
    const QString group = settings.group();
    while (!settings.group().isEmpty())
        settings.endGroup();
    QSettings::SettingsMap held;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        held.insert(key, settings.value(key));
    if (!group.isEmpty())
        settings.beginGroup(group);
    QFile file(settings.fileName());
    if (!file.exists())
        return held.isEmpty();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSettings::SettingsMap stored;
    parsePlainIni(file.readAll(), stored);
    return serializePlainIni(stored) == serializePlainIni(held);
}

namespace {

QString refusalFor(const QString &shown, const QString &why) {
    return QCoreApplication::translate("Settings", "%1 is no settings file (%2). The program runs on its default "
                                                   "settings and leaves the file as it is; settings changed now are "
                                                   "not kept.")
        .arg(shown, why);
}

QString tooLargeFor(const QString &shown) {
    return refusalFor(shown, QCoreApplication::translate("Settings", "larger than %1 bytes").arg(MaxSettingsFileBytes));
}

} // namespace

QString settingsBytesRefusal(const QByteArray &data, const QString &name, QList<int> *strayLines) {
    if (strayLines)
        strayLines->clear();
    if (data.size() > MaxSettingsFileBytes)
        return tooLargeFor(name);
    const auto noSetting = [&](int line) {
        return refusalFor(name,
                          QCoreApplication::translate("Settings", "line %1 is no section, comment or setting").arg(line));
    };
    // One pass. A hand-typed note among the settings costs that line only;
    // a file that is mostly no settings (a project, a PLU file, a label) or
    // holds bytes no text holds is no settings file.
    int line = 0;
    int settings = 0;
    int binaryLine = 0;
    QList<int> stray;
    forEachLine(data, [&](const IniLine &l) {
        ++line;
        if (!l.text && !binaryLine)
            binaryLine = line;
        if (l.kind == IniLine::Stray)
            stray << line;
        else if (l.kind != IniLine::Blank)
            ++settings;
    });
    if (binaryLine)
        return noSetting(binaryLine);
    if (!stray.isEmpty() && stray.size() >= settings)
        return noSetting(stray.first());
    bool readable = true;
    settingsCodec(data, &readable);
    if (!readable)
        return refusalFor(name,
                          QCoreApplication::translate("Settings", "its text is neither UTF-8 nor in the scales' code page"));
    if (strayLines)
        *strayLines = stray;
    return QString();
}

QString settingsFileRefusal(const QString &path, QList<int> *strayLines) {
    if (strayLines)
        strayLines->clear();
    QFile file(path);
    if (!file.exists())
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    if (file.size() > MaxSettingsFileBytes)
        return tooLargeFor(shown);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return settingsBytesRefusal(file.read(MaxSettingsFileBytes + 1), shown, strayLines);
}
