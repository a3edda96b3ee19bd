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

int readLines(const QString &path, QStringList *lines, QByteArray *rest) {
    lines->clear();
    if (rest)
        rest->clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return -2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    while (!file.atEnd() && lines->size() < RowCount) {
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        lines->append(fromLocal8(bytes));
    }
    if (rest) {
        *rest = file.readAll();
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
