#include "manager/projectfile.h"

#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace ProjectFile {

QString cellText(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return out;
}

QString buildLine(const QStringList &rowFields, const QList<int> &fieldOrder) {
    QStringList out;
    for (int k = 0; k < fieldOrder.size(); ++k) {
        const int column = fieldOrder.at(k);
        if (column >= rowFields.size())
            continue; // column 15 is not stored
        out << cellText(rowFields.at(column));
    }
    return out.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

QString withExtension(const QString &fileName) {
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".VKT");
}

QStringList splitLine(const QString &line) {
    return line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
}

bool isProjectText(const QString &text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F)
            return false;
    }
    return true;
}

bool isProjectLine(const QString &line) {
    if (line.trimmed().isEmpty())
        return true;
    // Counted and cut in place: the caller splits the lines it keeps.
    if (line.count(QLatin1Char('\t')) >= MaxFieldCount)
        return false;
    const QStringRef tick = line.leftRef(line.indexOf(QLatin1Char('\t'))).trimmed();
    return tick.isEmpty() || tick.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
           tick.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

namespace {
// Spaces, TABs and CRs alone: a project line that holds nothing.
bool isBlankProjectLine(const QChar *begin, const QChar *end) {
    for (; begin < end; ++begin) {
        const ushort u = begin->unicode();
        if (u != ' ' && u != '\t' && u != '\r')
            return false;
    }
    return true;
}
} // namespace

int readLines(const QString &path, QStringList *lines, QByteArray *rest, TextFileRead *encoding, QString *error) {
    lines->clear();
    if (rest)
        rest->clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return -2;
    // Bounded before a byte is read: no project comes near it.
    TextFileRead read = readTextFile(path, MaxFileBytes);
    if (read.status == TextFileRead::Status::TooLarge)
        return -3;
    if (!read.ok()) {
        // A file that cannot be opened is the caller's usual failure; one
        // whose bytes no code page in use reads is said so.
        if (error && read.status == TextFileRead::Status::Undecodable)
            *error = read.message;
        return -1;
    }
    // The rest goes back as it was read: the whole text was checked to
    // encode again to the file's bytes.
    const QString &text = read.text;
    QStringList readLines;
    int start = 0;
    while (start < text.size() && readLines.size() < RowCount) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        const int next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        while (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        readLines.append(text.mid(start, end - start));
        start = next;
    }
    for (const QString &line : qAsConst(readLines)) {
        if (!isProjectText(line) || !isProjectLine(line))
            return -3;
    }
    const QString tail = text.mid(start);
    // The lines after the table's rows are saved back as they stand: they
    // must be project lines too. Looked at in place: a blank line (a file may
    // hold millions) costs no string of its own.
    for (int lineStart = 0;;) {
        const int lineEnd = tail.indexOf(QLatin1Char('\n'), lineStart);
        const int stop = lineEnd < 0 ? tail.size() : lineEnd;
        if (!isBlankProjectLine(tail.constData() + lineStart, tail.constData() + stop)) {
            const QString line = tail.mid(lineStart, stop - lineStart);
            if (!isProjectText(line) || !isProjectLine(line))
                return -3;
        }
        if (lineEnd < 0)
            break;
        lineStart = lineEnd + 1;
    }
    *lines = readLines;
    if (rest) {
        TextFileRead plain = read;
        plain.hasBom = false;
        *rest = encodeTextLike(plain, tail);
        if (countRestLines(*rest) == 0)
            rest->clear();
        else if (!rest->endsWith('\n'))
            *rest += "\r\n";
    }
    if (encoding) {
        // Plain ASCII says nothing of a code page: the project is the shop's
        // and is saved in the scales' code page, so that names typed later
        // are written as the shop's other files are.
        bool ascii = !read.hasBom;
        for (int i = 0; ascii && i < text.size(); ++i)
            ascii = text.at(i).unicode() < 0x80;
        if (ascii)
            read.codec = nullptr;
        read.text.clear();
        *encoding = read;
    }
    return 0;
}

int countRestLines(const QByteArray &rest) {
    // Counted in place, as QByteArray::trimmed() tells a blank line.
    int count = 0;
    bool blank = true;
    for (const char c : rest) {
        if (c == '\n') {
            count += blank ? 0 : 1;
            blank = true;
        } else if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r') {
            blank = false;
        }
    }
    return count + (blank ? 0 : 1);
}

bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest) {
    return writeLines(path, lines, rest, TextFileRead());
}

bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest, const TextFileRead &encoding) {
    const QString text = lines.join(QString());
    QTextCodec *codec = encoding.codec ? encoding.codec : localCodec();
    QByteArray bytes;
    if (codec->mibEnum() != 106 && !codec->canEncode(text)) {
        // A name the code page has no bytes for (a character past GBK) would
        // be saved as "?": the file is saved in UTF-8 instead, which the
        // reader takes back as it was.
        TextFileRead utf8;
        utf8.codec = QTextCodec::codecForName("UTF-8");
        bytes = encodeTextLike(utf8, text) + utf8.codec->fromUnicode(codec->toUnicode(rest));
    } else {
        bytes = encodeTextLike(encoding, text) + rest;
    }
    return replaceFileContents(path, bytes);
}

} // namespace ProjectFile
