/*
 * Turns PLU records into trace JSON and fills the hotkey and department lists of a JobData from
 * files. The readers by position check the position, then hand a copied record to the JSON
 * builders. A hotkey file must exist, and its lines are read under a size bound and judged as key
 * text before they are stored. Both loaders empty their list in JobData before they read, so a
 * failed load leaves it empty.
 */
#include "jobs/tracefiles.h"

#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/textfile.h"
#include "app/programdir.h"
#include "app/notice.h"
#include "app/safepath.h"
#include "jobs/tplu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// The trace information text is at most 100 bytes of its 101-byte field.
constexpr int kTraceInfoTextBytes = 100;

// One text field of the PLU record: its JSON name, and the byte offset and width that textAt
// reads.
struct TraceField {
    const char *key;
    int offset;
    int width;
};

// In the order the scale expects them after "LFCode".
const TraceField kTraceFields[] = {
    {"Specs", TPLU::OffSpecs, TPLU::WSpecs},
    {"Processingplace", TPLU::OffProcessingplace, TPLU::WProcessingplace},
    {"Storageconditions", TPLU::OffStorageconditions, TPLU::WStorageconditions},
    {"Processors", TPLU::OffProcessors, TPLU::WProcessors},
    {"ProcessingID", TPLU::OffProcessingID, TPLU::WProcessingID},
    {"BatchNo", TPLU::OffBatchNo, TPLU::WBatchNo},
    {"Origin", TPLU::OffOrigin, TPLU::WOrigin},
    {"Reserve1", TPLU::OffReserve1, TPLU::WReserve1},
    {"Reserve2", TPLU::OffReserve2, TPLU::WReserve2},
};

// The messages are the main window's texts (and lupdate files them so).
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

} // namespace

QString deptSetFilePath() {
    return programFilePath(QStringLiteral("DeptSet.dat"));
}

QJsonObject traceInfoJson(const TPLU &plu) {
    QJsonObject obj;
    obj.insert(QStringLiteral("ProductID"), plu.LFCode());
    obj.insert(QStringLiteral("TraceInfo"), fromLocal8(plu.textAt(TPLU::OffTraceInfo, kTraceInfoTextBytes)));
    return obj;
}

QString traceRecordsJson(const TPLU &plu) {
    QJsonObject obj;
    obj.insert(QStringLiteral("LFCode"), plu.LFCode());
    for (const TraceField &f : kTraceFields)
        obj.insert(QLatin1String(f.key), fromLocal8(plu.textAt(f.offset, f.width)).trimmed());
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Indented));
}

QJsonObject readTraceInfo(const JobData &data, int position) {
    // pluAt would give the default record for a bad position, and that would become a JSON object
    // with ProductID 0 instead of an empty one.
    if (!data.hasPluAt(position))
        return QJsonObject();
    return traceInfoJson(data.pluAt(position));
}

QString readTraceRecords(const JobData &data, int position) {
    if (!data.hasPluAt(position))
        return QString();
    return traceRecordsJson(data.pluAt(position));
}

bool isKeyFileText(const QStringList &lines) {
    int filled = 0, numbers = 0;
    for (const QString &line : lines) {
        for (const QChar c : line) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\r'))
                return false; // a TAB (a PLU file, a project), a NUL, noise
        }
        const QString key = line.trimmed();
        if (key.isEmpty())
            continue;
        ++filled;
        bool ok = false;
        key.toInt(&ok, 10);
        if (ok)
            ++numbers;
    }
    // Doubling avoids a fraction: with 5 filled lines, 3 numbers pass (6 >= 5) and 2 do not (4 <
    // 5). A file of blank lines passes as 0 >= 0.
    return numbers * 2 >= filled;
}

bool readKeyFileLines(const QString &path, QStringList *lines, QString *error) {
    QStringList read;
    if (!readTextFileLines(path, &read, MaxKeyFileBytes, error))
        return false;
    const bool keyText = isKeyFileText(read);
    // Lines that are no PLU number are keys without a PLU; a file with no
    // PLU number at all is no key file and is said so.
    bool anyPlu = false;
    // Counted from 1 for the message; 0 means no such line.
    int firstOther = 0;
    for (int i = 0; i < read.size(); ++i) {
        bool ok = false;
        const int value = read.at(i).trimmed().toInt(&ok, 10);
        if (ok && value > 0) {
            anyPlu = true;
            continue;
        }
        // A free key is neither a PLU nor a stray line. A 0 or another negative number falls
        // through and is treated like text.
        if (ok && value == -1)
            continue;
        if (!read.at(i).trimmed().isEmpty() && firstOther == 0)
            firstOther = i + 1;
    }
    if (!keyText || (!anyPlu && firstOther > 0)) {
        if (error)
            *error = firstOther > 0
                         ? Texts::tr("%1 is no key file: line %2 is no PLU number, and no line names a PLU.")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(firstOther)
                         : Texts::tr("%1 is no key file: one PLU number a line was expected.")
                               .arg(QDir::toNativeSeparators(path));
        return false;
    }
    *lines = read;
    return true;
}

bool readHotkeyFile(JobData &data, const QString &path, QWidget *parent) {
    data.setHotkeyList(QStringList());
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        notifyUser(parent, NoticeKind::Warning, Texts::tr("Warning"), Texts::tr("Hotkey file is not exists"),
                   NoticeButton::Yes);
        return false;
    }
    // Written in the local 8-bit code page; a file saved as UTF-8 reads too.
    QStringList lines;
    QString refusal;
    if (!readKeyFileLines(path, &lines, &refusal)) {
        // Shown only when the reader left a reason; otherwise the load fails without a dialog.
        if (!refusal.isEmpty())
            notifyUser(parent, NoticeKind::Warning, Texts::tr("Warning"), refusal, NoticeButton::Yes);
        return false;
    }
    data.setHotkeyList(lines);
    return true;
}

bool readHotkeyFileInDir(JobData &data, const QString &workDir, const QString &fileName, QWidget *parent) {
    const QString path = confinedPath(workDir, fileName);
    if (path.isEmpty()) {
        // readHotkeyFile is not reached on this path, so the list has to be emptied here as well.
        data.setHotkeyList(QStringList());
        return false;
    }
    return readHotkeyFile(data, path, parent);
}

TDeptList parseDeptRecords(const QByteArray &bytes) {
    TDeptList list;
    // Whole records only: 80 bytes give 2 records and the last 8 bytes are dropped.
    const int count = bytes.size() / TDeptRecord::Size;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(TDeptRecord::fromBytes(bytes.constData() + i * TDeptRecord::Size, TDeptRecord::Size));
    return list;
}

void readDeptSet(JobData &data) {
    data.setDeptList(TDeptList());
    QFile file(deptSetFilePath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    TDeptList list;
    char block[TDeptRecord::Size];
    // A short read or an error (-1) ends the loop, and the records read before it are kept.
    while (file.read(block, TDeptRecord::Size) == TDeptRecord::Size)
        list.append(TDeptRecord::fromBytes(block, TDeptRecord::Size));
    file.close();
    data.setDeptList(list);
}
