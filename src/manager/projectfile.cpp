#include "projectfile.h"

#include "helpers.h"
#include "localcodepage.h"

#include <QFile>
#include <QFileInfo>

namespace ProjectFile {

QString cellText(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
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
    const QStringList fields = splitLine(line);
    if (fields.size() > MaxFieldCount)
        return false;
    const QString tick = fields.first().trimmed();
    return tick.isEmpty() || tick.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
           tick.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

int readLines(const QString &path, QStringList *lines, QByteArray *rest) {
    lines->clear();
    if (rest)
        rest->clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return -2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Bounded before a byte is read: no project comes near it.
    if (file.size() > MaxFileBytes)
        return -3;
    const QByteArray bytes = file.readAll();
    QStringList read;
    int pos = 0;
    while (pos < bytes.size() && read.size() < RowCount) {
        int nl = bytes.indexOf('\n', pos);
        const int next = nl < 0 ? bytes.size() : nl + 1;
        int end = nl < 0 ? bytes.size() : nl;
        while (end > pos && (bytes.at(end - 1) == '\r' || bytes.at(end - 1) == '\n'))
            --end;
        read.append(fromLocal8(bytes.mid(pos, end - pos)));
        pos = next;
    }
    QByteArray tail = bytes.mid(pos);
    // The lines after the table's rows are saved back as they stand: they
    // must be project lines too.
    const QStringList tailLines = fromLocal8(tail).split(QLatin1Char('\n'));
    for (const QString &line : read + tailLines) {
        if (!isProjectText(line) || !isProjectLine(line))
            return -3;
    }
    *lines = read;
    if (rest) {
        *rest = tail;
        if (countRestLines(*rest) == 0)
            rest->clear();
        else if (!rest->endsWith('\n'))
            *rest += "\r\n";
    }
    return 0;
}

int countRestLines(const QByteArray &rest) {
    int count = 0;
    for (const QByteArray &line : rest.split('\n')) {
        if (!line.trimmed().isEmpty())
            ++count;
    }
    return count;
}

bool writeLines(const QString &path, const QStringList &lines, const QByteArray &rest) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toLocal8(line);
    bytes += rest;
    return replaceFileContents(path, bytes);
}

} // namespace ProjectFile
