#include "manager/updatereaders.h"

#include "app/dataimportcfg.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "app/safepath.h"
#include "app/tables.h"
#include "app/textfile.h"
#include "sales/xlsxreader.h"

#include <QCoreApplication>
#include <QDir>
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
bool readRefusableLines(const QString &path, QStringList *lines, qint64 maxBytes, QString *error,
                        TextFileRead *numbers = nullptr, TextLines kept = TextLines::AsWritten) {
    TextFileRead read = readTextFile(path, maxBytes, kept);
    if (!read.ok()) {
        if (error && read.status != TextFileRead::Status::Missing)
            *error = read.message;
        return false;
    }
    *lines = splitTextLines(read.text);
    if (numbers) {
        read.text.clear();
        *numbers = std::move(read);
    }
    return true;
}

struct UpdateTexts {
    Q_DECLARE_TR_FUNCTIONS(UpdateFile)
};

// An .xlsx workbook is a zip archive.
bool isZipFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

// The lines of an update file that are no record: named in the list, and a
// file with lines but none a record refused as a whole.
class NotRecords {
public:
    NotRecords(const QString &path, QList<PluLineRefusal> *list) : m_path(path), m_list(list) {}
    void note(int line, const QString &why) {
        if (why.isEmpty()) {
            ++m_taken;
            return;
        }
        PluLineRefusal r = pluLineRefusal(line, PluLineNotRecord, QString());
        r.file = m_path;
        r.reason = why;
        if (m_first.reason.isEmpty())
            m_first = r;
        if (m_list)
            m_list->append(r);
    }
    // The sentence when no line was taken: an update file without a record
    // would otherwise merge nothing and pass for done.
    QString refusal() const {
        if (m_taken > 0)
            return QString();
        if (m_first.reason.isEmpty())
            return UpdateTexts::tr("%1 holds no PLU record.").arg(QDir::toNativeSeparators(m_path));
        return UpdateTexts::tr("%1 holds no PLU record that the PLU import settings can read. %2")
            .arg(QDir::toNativeSeparators(m_path), pluLineRefusalText(m_first, m_path));
    }

private:
    QString m_path;
    QList<PluLineRefusal> *m_list;
    PluLineRefusal m_first;
    int m_taken = 0;
};

// PLUs of an update file left as they were are named with that file.
void addFromFile(QList<PluLineRefusal> *list, QList<PluLineRefusal> refusals, const QString &path) {
    if (!list)
        return;
    for (PluLineRefusal &r : refusals) {
        if (r.file.isEmpty())
            r.file = path;
    }
    *list += refusals;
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
        addFromFile(notInCodePage, importer.notInCodePage() + importer.notRecords(), path);
        // An empty sheet has nothing to merge; it is no failure. A text file
        // under the spreadsheet layout is refused with the layout to pick,
        // so that its prices do not silently stay old.
        if (why == SheetRefusal::Empty)
            return SheetRefusal::None;
        if (why == SheetRefusal::NotWorkbook && !isExcel97Workbook(path)) {
            const QString suffix = QFileInfo(path).suffix();
            if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0 &&
                suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
                if (error)
                    *error = UpdateTexts::tr("%1 is a text file, but the PLU import settings read the update file "
                                             "as a spreadsheet: pick its separator in the PLU import settings.")
                                 .arg(QDir::toNativeSeparators(path));
                return SheetRefusal::None;
            }
        }
        if (why == SheetRefusal::None && error && importer.unitsTaken() == 0 && !importer.notRecords().isEmpty()) {
            NotRecords rows(path, nullptr);
            rows.note(importer.notRecords().first().line, importer.notRecords().first().reason);
            *error = rows.refusal();
        }
        return why;
    }
    // An Excel 97 workbook read as text would merge its bytes as PLUs.
    if (isExcel97Workbook(path))
        return SheetRefusal::NotWorkbook;
    if (isZipFile(path)) {
        if (error)
            *error = UpdateTexts::tr("%1 is a workbook, but the PLU import settings read the update file as text: "
                                     "pick the spreadsheet layout in the PLU import settings.")
                         .arg(QDir::toNativeSeparators(path));
        return SheetRefusal::None;
    }
    QStringList lines;
    TextFileRead numbers;
    // Without a title line, blank lines are dropped as the bytes are read.
    const TextLines kept = layout.firstLineIsTitle ? TextLines::AsWritten : TextLines::NoBlankLines;
    if (!readRefusableLines(path, &lines, MaxPluFileBytes, error, &numbers, kept))
        return SheetRefusal::None;
    const int choice = layout.separatorChoice;
    const bool fixedWidth = choice == 4;
    if (!fixedWidth && (choice < 0 || choice > 5 || choice == 4))
        return SheetRefusal::None;
    const QString separator = fixedWidth ? QString() : fieldSeparators[choice];
    PluImporter importer(list, layout);
    NotRecords notRecords(path, notInCodePage);
    const TPluList before = list;
    for (int i = layout.firstLineIsTitle ? 1 : 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A blank line carries no PLU; merging it would make a record with
        // the LFCode 0.
        if (line.trimmed().isEmpty())
            continue;
        QString why;
        if (fixedWidth)
            why = importer.importFixedWidthLine(line);
        else if (separator.isEmpty())
            why = importer.importDelimitedLine(QStringList{line});
        else
            why = importer.importDelimitedLine(line.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive));
        notRecords.note(numbers.fileLine(i), why);
    }
    addFromFile(notInCodePage, importer.notInCodePage(), path);
    const QString refusal = notRecords.refusal();
    if (!refusal.isEmpty()) {
        list = before;
        if (error)
            *error = refusal;
    }
    return SheetRefusal::None;
}

bool readTxpFile(const QString &path, TPluList &list, QString *error, QList<PluLineRefusal> *notInCodePage) {
    QStringList lines;
    TextFileRead numbers;
    if (!readRefusableLines(path, &lines, MaxPluFileBytes, error, &numbers, TextLines::NoBlankLines))
        return false;
    const TPluList before = list;
    PluImporter importer(list, PluImportLayout::none());
    NotRecords notRecords(path, notInCodePage);
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).trimmed().isEmpty())
            notRecords.note(numbers.fileLine(i), importer.applyTxpLine(lines.at(i).split(QLatin1Char('\t'))));
    }
    addFromFile(notInCodePage, importer.notInCodePage(), path);
    const QString refusal = notRecords.refusal();
    if (!refusal.isEmpty()) {
        list = before;
        if (error)
            *error = refusal;
        return false;
    }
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
