#include "updatereaders.h"

#include "dataimportcfg.h"
#include "localcodepage.h"
#include "plufile.h"
#include "programdir.h"
#include "safepath.h"
#include "tables.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <memory>

namespace {

// Lines of a text file in the local 8-bit code page.
bool readLocalLines(const QString &path, QStringList *lines) {
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMessageFileBytes)
        return false;
    *lines = splitTextLines(fromLocal8(file.readAll()));
    return true;
}

} // namespace

QString workFilePath(const QString &name) {
    if (name.trimmed().isEmpty() || g_WorkDir.isEmpty())
        return QString();
    return confinedPath(g_WorkDir, name);
}

QString pluCompanionPath(const QString &pluPath, const QString &suffix) {
    if (pluPath.isEmpty())
        return QString();
    const QFileInfo info(pluPath);
    return info.absolutePath() + QLatin1Char('/') + info.baseName() + suffix;
}

bool preparePluFile(const QString &pluPath, const QString &updatePath, TPluList &list,
                    const DataImportCfg *cfg, QList<PluLineRefusal> *refused, bool *notWritten) {
    if (notWritten)
        *notWritten = false;
    if (updatePath.isEmpty() || !QFile::exists(updatePath))
        return false;
    const QString s = QFileInfo(updatePath).suffix().toLower();

    TPluList records;
    if (!readPluFile(pluPath, records, refused))
        return false;
    list = records;
    const bool keepFile = refused && !refused->isEmpty();

    if (s == QLatin1String("txt") || s == QLatin1String("csv") || s == QLatin1String("xls") ||
        s == QLatin1String("xlsx")) {
        std::unique_ptr<DataImportCfg> own;
        if (!cfg)
            cfg = g_DataImportCfg;
        if (!cfg) {
            own.reset(new DataImportCfg(programFilePath(QStringLiteral("dataimport.CFG"))));
            cfg = own.get();
        }
        importUpdateFile(updatePath, list, PluImportLayout::fromConfig(*cfg));
        if (!keepFile && !writePluFile(pluPath, list) && notWritten)
            *notWritten = true;
    }
    if (s == QLatin1String("txp") && QString::compare(pluPath, updatePath, Qt::CaseInsensitive) != 0) {
        readTxpFile(updatePath, list);
        if (!keepFile && !writePluFile(pluPath, list) && notWritten)
            *notWritten = true;
    }
    return true;
}

void importUpdateFile(const QString &path, TPluList &list, const PluImportLayout &layout) {
    fieldSeparators[5] = layout.customSeparator;
    PluImporter importer(list, layout);
    if (layout.separatorChoice == 6) {
        importer.importSheetFile(path);
        return;
    }
    QStringList lines;
    if (!readTextFileLines(path, &lines))
        return;
    if (layout.firstLineIsTitle && !lines.isEmpty())
        lines.removeFirst();

    const int choice = layout.separatorChoice;
    const bool fixedWidth = choice == 4;
    if (!fixedWidth && (choice < 0 || choice > 5 || choice == 4))
        return;
    const QString separator = fixedWidth ? QString() : fieldSeparators[choice];
    for (const QString &line : qAsConst(lines)) {
        // A blank line carries no PLU; merging it would make a record with
        // the LFCode 0.
        if (line.isEmpty())
            continue;
        if (fixedWidth)
            importer.importFixedWidthLine(line);
        else if (separator.isEmpty())
            importer.importDelimitedLine(QStringList{line});
        else
            importer.importDelimitedLine(line.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive));
    }
}

void readTxpFile(const QString &path, TPluList &list) {
    QStringList lines;
    if (!readTextFileLines(path, &lines))
        return;
    PluImporter importer(list, PluImportLayout::none());
    for (const QString &line : qAsConst(lines))
        importer.applyTxpLine(line.split(QLatin1Char('\t')));
}

bool readMessageFile(const QString &path, int linesPerMessage, QStringList *messages) {
    messages->clear();
    QStringList lines;
    if (!readLocalLines(path, &lines) || lines.isEmpty())
        return false;
    if (lines.last() == QString(QChar(0x1C)))
        lines.removeLast();
    if (linesPerMessage <= 0)
        return true;
    const int n = lines.size() / linesPerMessage;
    for (int k = 0; k < n; ++k)
        messages->append(lines.mid(k * linesPerMessage, linesPerMessage).join(QLatin1String("\r\n")));
    return true;
}

bool readAdInfoFile(const QString &path, QStringList *lines) {
    lines->clear();
    QStringList read;
    if (!readLocalLines(path, &read))
        return false;
    *lines = read;
    return true;
}

bool isBinaryJsonHeaderSound(const QByteArray &data) {
    // "qbjs", version 1, then the root: size, (is-object bit, length), table offset.
    constexpr qint64 HeaderSize = 8;
    constexpr qint64 RootBaseSize = 12;
    if (data.size() < HeaderSize + RootBaseSize || !data.startsWith("qbjs"))
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(data.constData());
    if (qFromLittleEndian<quint32>(p + 4) != 1u)
        return false;
    const qint64 rootSize = qFromLittleEndian<quint32>(p + HeaderSize);
    const qint64 tableOffset = qFromLittleEndian<quint32>(p + HeaderSize + 8);
    const qint64 length = qFromLittleEndian<quint32>(p + HeaderSize + 4) >> 1;
    return rootSize >= RootBaseSize && HeaderSize + rootSize <= data.size() && tableOffset <= rootSize &&
           tableOffset + 4 * length <= rootSize;
}

void loadLongMessageFile(const QString &path) {
    if (path.isEmpty() || !QFile::exists(path)) {
        g_LongMessages = QJsonObject();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    // The scale software stores this file in Qt's binary JSON form; it is
    // validated before use, so a damaged file gives an empty object. Qt checks
    // the root's size in 32 bits (a size near 2^32 wraps and passes), so the
    // header is checked here first.
    if (!isBinaryJsonHeaderSound(data)) {
        g_LongMessages = QJsonObject();
        return;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonDocument doc = QJsonDocument::fromBinaryData(data, QJsonDocument::Validate);
    QT_WARNING_POP
    g_LongMessages = doc.isObject() ? doc.object() : QJsonObject();
}
