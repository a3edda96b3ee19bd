#include "manager/updatereaders.h"

#include "app/dataimportcfg.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "app/safepath.h"
#include "app/tables.h"
#include "app/textfile.h"
#include "sales/xlsxreader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <memory>

namespace {

// Lines of a text file in the local 8-bit code page (or UTF-8). A file that
// is there but refused (too large, no text, bytes no code page reads) gives
// its sentence for the user: a transfer must not take it for a row without
// that file.
bool readRefusableLines(const QString &path, QStringList *lines, qint64 maxBytes, QString *error) {
    const TextFileRead read = readTextFile(path, maxBytes);
    if (!read.ok()) {
        if (error && (read.status == TextFileRead::Status::TooLarge || read.status == TextFileRead::Status::NotText ||
                      read.status == TextFileRead::Status::Undecodable))
            *error = read.message;
        return false;
    }
    *lines = splitTextLines(read.text);
    return true;
}

bool readLocalLines(const QString &path, QStringList *lines, QString *error) {
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    return readRefusableLines(path, lines, MaxMessageFileBytes, error);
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
                    const DataImportCfg *cfg, QList<PluLineRefusal> *refused, bool *notWritten, QString *error,
                    SheetRefusal *sheetRefused) {
    if (notWritten)
        *notWritten = false;
    if (sheetRefused)
        *sheetRefused = SheetRefusal::None;
    if (updatePath.isEmpty() || !QFile::exists(updatePath))
        return false;
    const QString s = QFileInfo(updatePath).suffix().toLower();

    TPluList records;
    if (!readPluFile(pluPath, records, refused, error))
        return false;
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
        const TPluList fromFile = records;
        QString textRefusal;
        const SheetRefusal why =
            importUpdateFile(updatePath, records, PluImportLayout::fromConfig(*cfg), &textRefusal, refused);
        if (why != SheetRefusal::None) {
            // A workbook that cannot be taken changes nothing: the list is
            // as the PLU file holds it and the file is not rewritten.
            list = fromFile;
            if (sheetRefused)
                *sheetRefused = why;
            return false;
        }
        if (!textRefusal.isEmpty()) {
            if (error)
                *error = textRefusal;
            return false;
        }
        if (!keepFile && !writePluFile(pluPath, records) && notWritten)
            *notWritten = true;
    }
    if (s == QLatin1String("txp") && QString::compare(pluPath, updatePath, Qt::CaseInsensitive) != 0) {
        if (!readTxpFile(updatePath, records, error, refused))
            return false;
        if (!keepFile && !writePluFile(pluPath, records) && notWritten)
            *notWritten = true;
    }
    list = records;
    return true;
}

SheetRefusal importUpdateFile(const QString &path, TPluList &list, const PluImportLayout &layout, QString *error,
                              QList<PluLineRefusal> *notInCodePage) {
    fieldSeparators[5] = layout.customSeparator;
    if (layout.separatorChoice == 6) {
        PluImporter importer(list, layout);
        SheetRefusal why = SheetRefusal::None;
        importer.importSheetFile(path, &why);
        if (notInCodePage)
            *notInCodePage += importer.notInCodePage();
        // An empty sheet has nothing to merge; it is no failure. A text file
        // under the spreadsheet layout adds nothing, as before; a file named
        // as a workbook (or one in the Excel 97 format) that is none is
        // refused, so that its prices do not silently stay old.
        if (why == SheetRefusal::Empty)
            return SheetRefusal::None;
        if (why == SheetRefusal::NotWorkbook && !isExcel97Workbook(path)) {
            const QString suffix = QFileInfo(path).suffix();
            if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0 &&
                suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
                return SheetRefusal::None;
        }
        return why;
    }
    // An Excel 97 workbook read as text would merge its bytes as PLUs.
    if (isExcel97Workbook(path))
        return SheetRefusal::NotWorkbook;
    QStringList lines;
    if (!readRefusableLines(path, &lines, MaxPluFileBytes, error))
        return SheetRefusal::None;
    PluImporter importer(list, layout);
    if (layout.firstLineIsTitle && !lines.isEmpty())
        lines.removeFirst();

    const int choice = layout.separatorChoice;
    const bool fixedWidth = choice == 4;
    if (!fixedWidth && (choice < 0 || choice > 5 || choice == 4))
        return SheetRefusal::None;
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
    if (notInCodePage)
        *notInCodePage += importer.notInCodePage();
    return SheetRefusal::None;
}

bool readTxpFile(const QString &path, TPluList &list, QString *error, QList<PluLineRefusal> *notInCodePage) {
    QStringList lines;
    if (!readRefusableLines(path, &lines, MaxPluFileBytes, error))
        return false;
    PluImporter importer(list, PluImportLayout::none());
    for (const QString &line : qAsConst(lines))
        importer.applyTxpLine(line.split(QLatin1Char('\t')));
    if (notInCodePage)
        *notInCodePage += importer.notInCodePage();
    return true;
}

bool readMessageFile(const QString &path, int linesPerMessage, QStringList *messages, QString *error) {
    QStringList lines;
    QString refusal;
    if (!readLocalLines(path, &lines, &refusal) || lines.isEmpty()) {
        // A refused file leaves the messages as they were.
        if (refusal.isEmpty())
            messages->clear();
        else if (error)
            *error = refusal;
        return false;
    }
    messages->clear();
    if (lines.last() == QString(QChar(0x1C)))
        lines.removeLast();
    if (linesPerMessage <= 0)
        return true;
    const int n = lines.size() / linesPerMessage;
    for (int k = 0; k < n; ++k)
        messages->append(lines.mid(k * linesPerMessage, linesPerMessage).join(QLatin1String("\r\n")));
    return true;
}

bool readAdInfoFile(const QString &path, QStringList *lines, QString *error) {
    QStringList read;
    QString refusal;
    if (!readLocalLines(path, &read, &refusal)) {
        // A refused file leaves the lines as they were.
        if (refusal.isEmpty())
            lines->clear();
        else if (error)
            *error = refusal;
        return false;
    }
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
