#include "app/plainini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QStringList>
#include <QTextCodec>

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// UTF-8 bytes of a key or value as text. A U+FEFF at the start of a piece
// is a character of the value, not a byte order mark (QString::fromUtf8
// drops it); the file's own mark is skipped before any line is read.
QString utf8Text(const QByteArray &raw) {
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->toUnicode(raw.constData(), raw.size(), &state);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ---- keys: %XX, %UXXXX, "\" for "/" (as Qt writes them) ----

QString unescapeKey(const QByteArray &data, int from, int to) {
    QString result;
    QByteArray raw; // UTF-8 bytes not yet decoded
    auto flush = [&] {
        if (!raw.isEmpty()) {
            result += utf8Text(raw);
            raw.clear();
        }
    };
    int i = from;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            flush();
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < to) {
            int first = i + 1;
            int digits = 2;
            if (data.at(first) == 'U') {
                ++first;
                digits = 4;
            }
            if (first + digits <= to) {
                int value = 0;
                bool ok = true;
                for (int k = 0; k < digits && ok; ++k) {
                    const int d = hexValue(data.at(first + k));
                    ok = d >= 0;
                    value = value * 16 + d;
                }
                if (ok) {
                    flush();
                    result += QChar(ushort(value));
                    i = first + digits;
                    continue;
                }
            }
        }
        raw += ch;
        ++i;
    }
    flush();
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
QString unescapeValue(const QByteArray &data, int from, int to) {
    QString result;
    QByteArray raw;
    auto flush = [&] {
        if (!raw.isEmpty()) {
            result += utf8Text(raw);
            raw.clear();
        }
    };
    int i = from;
    while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
        ++i;
    bool inQuotes = false;
    int keep = 0; // characters of result that trailing blanks may not eat
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '"') {
            flush();
            inQuotes = !inQuotes;
            keep = result.size();
            ++i;
            continue;
        }
        if (ch == ';' && !inQuotes)
            break;
        if (ch != '\\') {
            raw += ch;
            ++i;
            continue;
        }
        // Escape sequence.
        flush();
        ++i;
        if (i >= to)
            break;
        const char e = data.at(i++);
        switch (e) {
        case 'a': result += QLatin1Char('\a'); break;
        case 'b': result += QLatin1Char('\b'); break;
        case 'f': result += QLatin1Char('\f'); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'v': result += QLatin1Char('\v'); break;
        case '"': case '?': case '\'': case '\\': result += QLatin1Char(e); break;
        case 'x': {
            uint value = 0;
            while (i < to && hexValue(data.at(i)) >= 0) {
                value = qMin<uint>(value * 16 + uint(hexValue(data.at(i))), 0xFFFF);
                ++i;
            }
            result += QChar(ushort(value));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint value = uint(e - '0');
                while (i < to && data.at(i) >= '0' && data.at(i) <= '7') {
                    value = qMin<uint>(value * 8 + uint(data.at(i) - '0'), 0xFFFF);
                    ++i;
                }
                result += QChar(ushort(value));
            }
            // Any other escaped character is dropped, as Qt does.
            break;
        }
        keep = result.size();
    }
    flush();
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

void escapeText(const QString &text, bool utf8, QByteArray &out) {
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    QString plain; // characters copied as they are, encoded in one go
    auto flush = [&] {
        if (!plain.isEmpty()) {
            out += utf8 ? plain.toUtf8() : plain.toLatin1();
            plain.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar qc = text.at(i);
        const ushort ch = qc.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHex && ch < 0x80 && hexValue(char(ch)) >= 0) {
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
            if (utf8 && qc.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                plain += qc;
                plain += text.at(++i);
            } else if (ch <= 0x1F || (ch >= 0x7F && !utf8) || qc.isSurrogate()) {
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

void escapeValue(const QVariant &value, QByteArray &out) {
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
    escapeText(text, true, out);
}

bool readPlainIni(QIODevice &device, QSettings::SettingsMap &map) {
    return parsePlainIni(device.readAll(), map);
}

bool writePlainIni(QIODevice &device, const QSettings::SettingsMap &map) {
    const QByteArray bytes = serializePlainIni(map);
    if (device.write(bytes) != bytes.size())
        return false;
    // A short write (a full disk) shows only when the buffer goes out; the
    // settings class would commit the short file over the old one.
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || (file->flush() && file->error() == QFileDevice::NoError);
}

} // namespace

bool parsePlainIni(const QByteArray &data, QSettings::SettingsMap &map) {
    const int n = data.size();
    int pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString section; // "" or "name/"
    while (pos < n) {
        int end = pos;
        while (end < n && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        int start = pos;
        pos = end + 1;
        while (start < end && (data.at(start) == ' ' || data.at(start) == '\t'))
            ++start;
        if (start >= end || data.at(start) == ';')
            continue;
        if (data.at(start) == '[') {
            int close = data.indexOf(']', start);
            if (close < 0 || close > end)
                close = end;
            // Blanks around the name are dropped before unescaping, so that an
            // escaped one (%20, %0B) stays part of the name it was written in.
            int from = start + 1, to = close;
            while (from < to && (data.at(from) == ' ' || data.at(from) == '\t'))
                ++from;
            while (to > from && (data.at(to - 1) == ' ' || data.at(to - 1) == '\t'))
                --to;
            QString name = unescapeKey(data, from, to);
            if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                name.clear();
            else if (name.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
                name = name.mid(1);
            section = name.isEmpty() ? QString() : name + QLatin1Char('/');
            continue;
        }
        const int eq = data.indexOf('=', start);
        if (eq < 0 || eq > end)
            continue;
        int keyEnd = eq;
        while (keyEnd > start && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t'))
            --keyEnd;
        // As QSettings spells keys: no empty segments ("a//b", "/a", "a/").
        const QString key =
            (section + unescapeKey(data, start, keyEnd)).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        if (key.isEmpty())
            continue;
        map.insert(key, valueFromText(unescapeValue(data, eq + 1, end)));
    }
    return true;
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
        out += '[';
        if (section.isEmpty())
            out += "General";
        else if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            out += '%' + section.toUtf8();
        else
            escapeKey(section, out);
        out += "]\n";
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

QString settingsFileRefusal(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [&](const QString &why) {
        return QCoreApplication::translate("Settings", "%1 is no settings file (%2). The program runs on its default "
                                                       "settings and leaves the file as it is; settings changed now are "
                                                       "not kept.")
            .arg(shown, why);
    };
    const auto tooLarge = [&] {
        return refuse(QCoreApplication::translate("Settings", "larger than %1 bytes").arg(MaxSettingsFileBytes));
    };
    if (file.size() > MaxSettingsFileBytes)
        return tooLarge();
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = file.read(MaxSettingsFileBytes + 1);
    if (data.size() > MaxSettingsFileBytes)
        return tooLarge();
    const int n = data.size();
    int pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int line = 0;
    while (pos < n) {
        int end = data.indexOf('\n', pos);
        if (end < 0)
            end = n;
        ++line;
        int start = pos;
        pos = end + 1;
        bool text = true;
        for (int i = start; i < end && text; ++i) {
            const uchar c = uchar(data.at(i));
            text = c >= 0x20 || c == '\t' || c == '\r';
        }
        while (start < end && (data.at(start) == ' ' || data.at(start) == '\t' || data.at(start) == '\r'))
            ++start;
        const int eq = data.indexOf('=', start);
        const bool setting = start >= end || data.at(start) == '[' || data.at(start) == ';' ||
                             data.at(start) == '#' || (eq >= 0 && eq < end);
        if (!text || !setting)
            return refuse(QCoreApplication::translate("Settings", "line %1 is no section, comment or setting").arg(line));
    }
    return QString();
}
