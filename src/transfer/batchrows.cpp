#include "transfer/batchrows.h"

#include "comm/commjobs.h"
#include "comm/downloadchoice.h"
#include "app/helpers.h"
#include "app/tables.h"
#include "jobs/jobdata.h"
#include "manager/labelfiles.h"
#include "manager/plufile.h"
#include "app/safepath.h"
#include "manager/scaletable.h"
#include "jobs/tracefiles.h"
#include "manager/updatereaders.h"
#include "sales/xlsxreader.h"
#include "app/vercontrlconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonObject>

#include <algorithm>
#include <QStandardItemModel>

namespace {

QString cellText(const QStandardItemModel *model, int row, int column) {
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

// A cell's file inside a folder; empty when the name is empty or would leave it.
QString inDir(const QString &dir, const QString &name) {
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    return confinedPath(dir, name);
}

bool fileExists(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int messageLinesPerMessage() {
    return g_VerContrlConfig && g_VerContrlConfig->isNewCardMsg() ? 18 : 16;
}

QString shownPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// A reader that refuses a file without a sentence of its own still fails
// the row with one that names the file.
void refusedAs(PrepareReport &report, const QString &sentence) {
    if (report.refusal.isEmpty())
        report.refusal = sentence;
}

// A missing file is no message; one that is there but refused as text
// stops the row (false) with its sentence in the report.
bool loadMessages(JobData &data, const QString &path, PrepareReport &report) {
    QStringList lines;
    readMessageFile(path, messageLinesPerMessage(), &lines, &report.refusal);
    data.setMessageLines(lines);
    return report.refusal.isEmpty() || !QFileInfo::exists(path);
}

bool loadAdInfo(JobData &data, const QString &path, PrepareReport &report) {
    QStringList lines;
    readAdInfoFile(path, &lines, &report.refusal);
    data.setAdInfoLines(lines);
    return report.refusal.isEmpty() || !QFileInfo::exists(path);
}

// The row's PLU file into the row's data; a file that is refused, or that
// holds no record (a job would clear the scale and send nothing), stops the
// row with a sentence that names it.
bool loadPlu(JobData &data, const QString &path, PrepareReport &report) {
    TPluList list;
    if (!readPluFile(path, list, &report.plusNotSent, &report.refusal)) {
        refusedAs(report, QCoreApplication::translate("BatchRows", "%1 is not a PLU file, or it cannot be read.")
                              .arg(shownPath(path)));
        return false;
    }
    if (list.isEmpty()) {
        refusedAs(report,
                  report.plusNotSent.isEmpty()
                      ? QCoreApplication::translate("BatchRows", "%1 holds no PLU record.").arg(shownPath(path))
                      : QCoreApplication::translate("BatchRows", "%1 holds no PLU line that can be sent.")
                            .arg(shownPath(path)));
        return false;
    }
    if (!report.plusNotSent.isEmpty())
        report.pluFile = path;
    data.setPluRecords(list);
    return true;
}

// The row's hotkey file into the row's data, without a message box of the
// reader's own (an unattended run would wait on it); refused, or holding no
// key, it stops the row with its sentence.
bool loadHotkeys(JobData &data, const QString &path, PrepareReport &report) {
    QStringList lines;
    if (!readKeyFileLines(path, &lines, &report.refusal)) {
        refusedAs(report, QCoreApplication::translate("BatchRows", "%1 is not a key file, or it cannot be read.")
                              .arg(shownPath(path)));
        return false;
    }
    const bool anyKey = std::any_of(lines.cbegin(), lines.cend(),
                                    [](const QString &line) { return !line.trimmed().isEmpty(); });
    if (!anyKey) {
        refusedAs(report, QCoreApplication::translate("BatchRows", "%1 holds no key.").arg(shownPath(path)));
        return false;
    }
    data.setHotkeyList(lines);
    return true;
}

// The row's long messages (".NMSG") into the row's data: read by the
// program's loader into the program-wide object, emptied first so that a
// file that cannot be opened gives this row none rather than an earlier
// row's; the job sends the row's copy.
bool loadLongMessages(JobData &data, const QString &path, PrepareReport &report) {
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isReadable())) {
        refusedAs(report, QCoreApplication::translate("BatchRows", "%1 cannot be read.").arg(shownPath(path)));
        return false;
    }
    g_LongMessages = QJsonObject();
    loadLongMessageFile(path);
    data.setLongMessages(g_LongMessages);
    return true;
}

// What a failure names: the path, or the row's text when it gives none.
PrepareResult failedOn(PrepareResult result, const QString &path, const QString &cellText,
                       PrepareReport &report) {
    report.file = path.isEmpty() ? cellText : path;
    return result;
}

// (A) JobPreparation::UpdateFile*: the update file brought over from the update folder,
// then merged into the PLU file. A file that could not be written (a full
// disk) stops the row: the scale never gets what the work folder does not hold.
PrepareResult prepareUpdate(const ScaleRow &row, const PrepareContext &ctx, PrepareReport &report) {
    const QString update = inDir(ctx.workDir, row.pluUpdateFile);
    if (!ctx.updateFileDir.isEmpty()) {
        const QString source = inDir(ctx.updateFileDir, row.pluUpdateFile);
        if (!source.isEmpty() && !update.isEmpty() && !isFileLocked(source) &&
            source.compare(update, Qt::CaseInsensitive) != 0 && QFileInfo::exists(source) &&
            !copyFileToDir(source, update, true)) {
            report.file = update;
            return PrepareResult::SaveFileError;
        }
    }
    const QString plu = inDir(ctx.workDir, row.pluFile);
    if (update.isEmpty() || plu.isEmpty()) {
        report.file = update.isEmpty() ? row.pluUpdateFile : row.pluFile;
        return PrepareResult::FileMissing;
    }
    TPluList list;
    bool notWritten = false;
    if (!preparePluFile(plu, update, list, nullptr, &report.plusNotSent, &notWritten, &report.refusal,
                        &report.sheetRefusal)) {
        if (report.sheetRefusal != SheetRefusal::None) {
            report.file = update;
            return PrepareResult::SheetRefused;
        }
        for (const QString &path : {update, plu}) {
            if (!fileExists(path)) {
                report.refusal.clear();
                report.file = path;
                return PrepareResult::FileMissing;
            }
        }
        // Both are there: the one its reader refuses is named.
        TPluList own;
        const bool pluRead = readPluFile(plu, own);
        report.file = pluRead ? update : plu;
        refusedAs(report, pluRead ? QCoreApplication::translate("BatchRows", "%1 cannot be read as a PLU update file.")
                                        .arg(shownPath(update))
                                  : QCoreApplication::translate("BatchRows", "%1 is not a PLU file, or it cannot be read.")
                                        .arg(shownPath(plu)));
        return PrepareResult::FileRefused;
    }
    if (notWritten) {
        report.file = plu;
        return PrepareResult::SaveFileError;
    }
    if (list.isEmpty()) {
        report.file = plu;
        refusedAs(report, QCoreApplication::translate("BatchRows", "%1 and %2 hold no PLU record.")
                              .arg(shownPath(plu), shownPath(update)));
        return PrepareResult::FileRefused;
    }
    if (!report.plusNotSent.isEmpty())
        report.pluFile = plu;
    ctx.data->setPluRecords(list);
    return PrepareResult::Ready;
}

// (B) the row's hotkey file, or hotkeys from the PLU records. A hotkey file
// that is there but refused stops the row: its scale would get no keys.
PrepareResult prepareHotkeys(const ScaleRow &row, const PrepareContext &ctx, PrepareReport &report) {
    const QString hotkey = inDir(ctx.workDir, row.hotkeyFile);
    if (!fileExists(hotkey)) {
        ctx.data->pluKeyNumberList();
        return PrepareResult::Ready;
    }
    if (!loadHotkeys(*ctx.data, hotkey, report)) {
        report.file = hotkey;
        return PrepareResult::FileRefused;
    }
    return PrepareResult::Ready;
}

} // namespace

ScaleRow scaleRowAt(const QStandardItemModel *model, int row) {
    ScaleRow r;
    if (!model || row < 0 || row >= model->rowCount())
        return r;
    if (const QStandardItem *check = model->item(row, ColSelected)) {
        r.hasCheckItem = true;
        bool ok = false;
        r.ticked = check->data(Qt::CheckStateRole).toInt(&ok) == Qt::Checked && ok;
    }
    r.name = cellText(model, row, ColScaleName);
    r.remarks = cellText(model, row, ColRemarks);
    r.address = cellText(model, row, ColAddress);
    r.pluFile = cellText(model, row, ColPluFile);
    r.pluUpdateFile = cellText(model, row, ColPluUpdateFile);
    r.labelD0 = cellText(model, row, ColLabelD0);
    r.labelD1 = cellText(model, row, ColLabelD1);
    r.hotkeyFile = cellText(model, row, ColHotkeyFile);
    r.storeName = cellText(model, row, ColStoreName);
    r.contact = cellText(model, row, ColContact);
    r.serialNumber = cellText(model, row, ColSerialNumber);
    r.isTran = cellText(model, row, ColIsTran);
    return r;
}

bool isRowTaken(const ScaleRow &row, int jobCode) {
    if (!row.hasCheckItem || !row.ticked)
        return false;
    if (commJob(jobCode).markedRowsOnly && row.isTran != QLatin1String("1"))
        return false;
    return !row.address.isEmpty();
}

ScaleAddress splitScaleAddress(const QString &address) {
    ScaleAddress a;
    QHostAddress host;
    if (host.setAddress(address.trimmed()) && host.protocol() == QAbstractSocket::IPv4Protocol) {
        a.portName = address;
        a.baudText = QStringLiteral("0");
        a.networkMode = 1;
        return a;
    }
    const QStringList parts = address.split(QLatin1Char('/'));
    if (parts.size() >= 2) {
        a.portName = parts.at(0);
        a.baudText = parts.at(1);
    } else {
        a.baudText = QStringLiteral("0");
    }
    a.networkMode = 0;
    return a;
}

bool jobUsesFtpPreStep(int jobCode) {
    return commJob(jobCode).ftpPreStep;
}

PrepareResult prepareRowData(const ScaleRow &row, int jobCode, const PrepareContext &ctx,
                             PrepareReport *reportOut) {
    PrepareReport own;
    PrepareReport &report = reportOut ? *reportOut : own;
    report = PrepareReport();
    if (!ctx.data)
        return PrepareResult::FileMissing;
    JobData &data = *ctx.data;
    data.freeLabelBitmapD0();
    data.freeLabelBitmapD1();

    const JobPreparation prepares = commJob(jobCode).prepares;
    switch (prepares) {
    case JobPreparation::UpdateFileAndHotkeys:
    case JobPreparation::UpdateFile:
        if (const PrepareResult prepared = prepareUpdate(row, ctx, report); prepared != PrepareResult::Ready)
            return prepared;
        if (prepares == JobPreparation::UpdateFileAndHotkeys)
            return prepareHotkeys(row, ctx, report);
        return PrepareResult::Ready;

    case JobPreparation::PluFile: {
        const QString plu = inDir(ctx.workDir, row.pluFile);
        if (!fileExists(plu))
            return failedOn(PrepareResult::OpenFileError, plu, row.pluFile, report);
        if (!loadPlu(data, plu, report))
            return failedOn(PrepareResult::FileRefused, plu, row.pluFile, report);
        const QString messages = pluCompanionPath(plu, QStringLiteral(".MSG"));
        if (!loadMessages(data, messages, report))
            return failedOn(PrepareResult::FileRefused, messages, row.pluFile, report);
        const QString adInfo = pluCompanionPath(plu, QStringLiteral(".Info"));
        if (!loadAdInfo(data, adInfo, report))
            return failedOn(PrepareResult::FileRefused, adInfo, row.pluFile, report);
        data.pluKeyNumberList();
        return PrepareResult::Ready;
    }

    case JobPreparation::Hotkeys: {
        if (row.hotkeyFile.isEmpty() && ctx.autoRun)
            return PrepareResult::Ready;
        const QString hotkey = inDir(ctx.workDir, row.hotkeyFile);
        if (!fileExists(hotkey))
            return failedOn(PrepareResult::OpenFileError, hotkey, row.hotkeyFile, report);
        if (!loadHotkeys(data, hotkey, report))
            return failedOn(PrepareResult::FileRefused, hotkey, row.hotkeyFile, report);
        return PrepareResult::Ready;
    }

    case JobPreparation::SelectedData: {
        const DownloadChoice &choice = ctx.downloadChoice ? *ctx.downloadChoice : downloadChoice;
        if (choice.plu) {
            const QString plu = inDir(ctx.workDir, row.pluFile);
            if (!fileExists(plu))
                return failedOn(PrepareResult::OpenFileError, plu, row.pluFile, report);
            if (!loadPlu(data, plu, report))
                return failedOn(PrepareResult::FileRefused, plu, row.pluFile, report);
            const bool useAi = g_VerContrlConfig && g_VerContrlConfig->isUseAI();
            if (useAi) {
                if (const QString longMessages = pluCompanionPath(plu, QStringLiteral(".NMSG"));
                    !loadLongMessages(data, longMessages, report))
                    return failedOn(PrepareResult::FileRefused, longMessages, row.pluFile, report);
            } else if (const QString messages = pluCompanionPath(plu, QStringLiteral(".MSG"));
                       !loadMessages(data, messages, report)) {
                return failedOn(PrepareResult::FileRefused, messages, row.pluFile, report);
            }
            if (g_VerContrlConfig && g_VerContrlConfig->isShowBathHeadInfo())
                data.clearAdInfoLines();
            else if (const QString adInfo = pluCompanionPath(plu, QStringLiteral(".Info"));
                     !loadAdInfo(data, adInfo, report))
                return failedOn(PrepareResult::FileRefused, adInfo, row.pluFile, report);
            if (const PrepareResult hotkeys = prepareHotkeys(row, ctx, report); hotkeys != PrepareResult::Ready)
                return hotkeys;
        }
        // A label file that is there but cannot be read fails the row: the
        // scale would otherwise be told it got its label and print with none.
        if (choice.labelD0) {
            const QString label = inDir(ctx.workDir, row.labelD0);
            if (fileExists(label) && !loadLabelD0(data, label, ctx.parent))
                return failedOn(PrepareResult::FileRefused, label, row.labelD0, report);
        }
        if (choice.labelD1) {
            const QString label = inDir(ctx.workDir, row.labelD1);
            if (fileExists(label) && !loadLabelD1(data, label, ctx.parent))
                return failedOn(PrepareResult::FileRefused, label, row.labelD1, report);
        }
        if (choice.storeName)
            data.setStoreNameAdLines(row.storeName, row.contact);
        if (choice.serialNumber)
            data.setSerialNumberText(row.serialNumber);
        return PrepareResult::Ready;
    }

    case JobPreparation::StoreName:
        data.setStoreNameAdLines(row.storeName, row.contact);
        return PrepareResult::Ready;

    case JobPreparation::Nothing:
        return PrepareResult::Ready;
    }
    return PrepareResult::Ready;
}
