#include "projectfile.h"

#include "localcodepage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

int readLines(const QString &path, QStringList *lines) {
    lines->clear();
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
    return 0;
}

bool writeLines(const QString &path, const QStringList &lines) {
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    for (const QString &line : lines) {
        const QByteArray bytes = toLocal8(line);
        if (file.write(bytes) != bytes.size()) {
            ok = false;
            break;
        }
    }
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace ProjectFile
