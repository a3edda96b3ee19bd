#include "transfer/ui/yxtestconnectiondialog.h"

#include "app/localcodepage.h"

#include <QTextCodec>

#include "ui_YxtestconnectionDialog.h"

#include "transfer/batchrows.h"
#include "app/cipher.h"
#include "comm/commcodes.h"
#include "app/ftpparamcfg.h"
#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/tables.h"
#include "transfer/transferlog.h"
#include "transfer/updatepackage.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "app/yxstandarditemmodel.h"
#include "sales/xlsxreader.h"
#include "transfer/ziparchive.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableWidgetItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int StatusRows = 500;
constexpr int StatusColumns = 6;
constexpr int IconPathRole = Qt::UserRole + 1;

const char *const WaitIcon = "wait.png";
const char *const EndIcon = "connet.bmp";
const char *const FailIcon = "cancel.bmp";

// An archive entry's name as the log may show it: control characters as
// "?", at most 80 characters.
QString printableName(const QString &name) {
    QString out = name.left(80);
    for (QChar &c : out) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return out;
}

} // namespace

QString YxtestconnectionDialog::imagePath(const QString &name) {
    return programFilePath(QStringLiteral("Images/") + name);
}

YxtestconnectionDialog::YxtestconnectionDialog(QWidget *parent, QStandardItemModel *model, JobData *data)
    : QDialog(parent), form(new Ui_YxtestconnectionDialog), m_runner(nullptr, nullptr) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("YxtestconnectionDialog"));
    form->setupUi(this);
    resize(1068, 700);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("Transfer Status"));

    m_model = model;
    if (!m_model && g_JobData)
        m_model = g_JobData->scaleModel();
    m_jobData = data ? data : g_JobData;
    m_runner.setScaleModel(m_model);
    m_runner.setBaseData(m_jobData);
    form->textBrowser->clear();
    form->textBrowser->document()->setMaximumBlockCount(LogMaxBlocks);

    setupTable();
    connectRunner();
    // The window's tick hands each 50 ms on to the runner.
    disconnect(m_jobTimer, &QTimer::timeout, &m_runner, &BatchRunner::tick);
    connect(m_jobTimer, &QTimer::timeout, this, &YxtestconnectionDialog::slotCountMessageTimer);
    connect(&m_ftp, &FtpManager::downloadFinished, this, &YxtestconnectionDialog::downloadFinished);
    connect(&m_ftp, &FtpManager::downloadProgress, this, &YxtestconnectionDialog::OndownloadProgress);
}

YxtestconnectionDialog::~YxtestconnectionDialog() {
    m_pictureTimer->stop();
    delete m_pictureTimer;
    // The runner stops its thread as it goes; its reports no longer reach
    // the form.
    disconnect(&m_runner, nullptr, this, nullptr);
    m_runner.pauseTicks();
    if (m_process.isRunning()) {
        m_process.cancelTransfer();
        m_process.stop();
        m_process.wait();
    }
    disconnect(&m_ftp, &FtpManager::downloadFinished, this, &YxtestconnectionDialog::downloadFinished);
    m_ftp.cancel();
    // An archive being unpacked is finished (all of it or nothing) before
    // the folders it writes to may go away.
    if (m_unpack) {
        disconnect(m_unpack, nullptr, this, nullptr);
        m_unpack->waitForFinished();
    }
    delete form;
}

// ---- construction ----

void YxtestconnectionDialog::setupTable() {
    QTableWidget *table = form->tableWidget;
    // Hidden before the rows come: a shown row header measures 200 of its
    // 500 labels each time the table's geometry changes.
    table->verticalHeader()->setVisible(false);
    table->setRowCount(StatusRows);
    table->setColumnCount(StatusColumns);
    const QStringList headers = {
        tr("S/N"),    tr("Status"), tr("Name of department"), tr("Remark"), tr("Scale NO./Scale IP"),
        tr("Version")};
    table->setHorizontalHeaderLabels(headers);
    form->toolButton->setText(tr("Cancel"));
    form->toolButton->setIcon(QIcon(imagePath(QStringLiteral("cancel.png"))));
    form->toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_curPackage = m_totalPackage = 0;
    // Rows sized to their contents before they are filled: 500 empty rows
    // measure alike, so the first is measured and the rest take its height.
    table->resizeRowToContents(0);
    table->verticalHeader()->setDefaultSectionSize(table->rowHeight(0));
    // The rows are listed when a transfer starts (or the table of scales is
    // handed over), not at start-up: the window is built with the main
    // window but shown only by a transfer.
    const bool showVersion = g_VerContrlConfig && g_VerContrlConfig->isShowFirmwareVerOnTest();
    table->setColumnHidden(5, !showVersion);
    const QFontMetrics fm(table->font());
    for (int c = 0; c < StatusColumns; ++c)
        table->setColumnWidth(c, c < 2 ? qMax(50, table->horizontalHeader()->sectionSizeHint(c))
                                       : fm.horizontalAdvance(headers.at(c)) + 70);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    createTimers();
}

void YxtestconnectionDialog::createTimers() {
    m_pictureTimer = new QTimer();
    connect(m_pictureTimer, &QTimer::timeout, this, &YxtestconnectionDialog::onChangeStatusPictureTimer);
}

void YxtestconnectionDialog::fillTable() {
    // Filled with the table's model quiet and the view told once: 500 rows
    // of 6 cells otherwise send a notice for every cell and every icon.
    QAbstractItemModel *model = form->tableWidget->model();
    m_rowsListed = true;
    {
        const QSignalBlocker quiet(model);
        for (int row = 0; row < StatusRows; ++row)
            fillTableRow(row);
    }
    if (model->rowCount() > 0 && model->columnCount() > 0)
        emit model->dataChanged(model->index(0, 0),
                                model->index(model->rowCount() - 1, model->columnCount() - 1));
}

void YxtestconnectionDialog::fillTableRow(int row) {
    QTableWidget *table = form->tableWidget;
    const ScaleRow r = scaleRowAt(m_model, row);
    const QString texts[StatusColumns] = {
        QString::number(row + 1), QString(), r.name, r.remarks, r.address, QString()};
    for (int c = 0; c < StatusColumns; ++c) {
        QTableWidgetItem *item = table->item(row, c);
        if (!item) {
            item = new QTableWidgetItem();
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    setRowIcon(row, QLatin1String(WaitIcon));
}

void YxtestconnectionDialog::setScaleModel(QStandardItemModel *model) {
    m_model = model;
    m_runner.setScaleModel(model);
    fillTable();
}

// ---- switches ----

void YxtestconnectionDialog::setAutoUpdate(bool on) {
    m_isAutoUpdate = on;
    m_loggedLines = logLineCount();
}

bool YxtestconnectionDialog::isBusy() const {
    return m_runner.isBusy() || m_isBusy || isUnpacking();
}

void YxtestconnectionDialog::startScheduledBatch(int code) {
    setCommContent(code);
    setClearLogOnClose(false);
    setAutoUpdate(true);
    startTransfer();
}

bool YxtestconnectionDialog::debugOn() const {
    return g_Config && g_Config->isDebug();
}

void YxtestconnectionDialog::debugLog(const QString &line) {
    if (debugOn())
        appendLog(line);
}

// ---- log ----

QString YxtestconnectionDialog::logText() const {
    return form->textBrowser->toPlainText();
}

int YxtestconnectionDialog::logLineCount() const {
    return form->textBrowser->document()->blockCount();
}

void YxtestconnectionDialog::appendLog(const QString &line) {
    form->textBrowser->append(line);
}

void YxtestconnectionDialog::setLogText(const QString &text) {
    form->textBrowser->setPlainText(text);
    form->textBrowser->moveCursor(QTextCursor::End);
}

QString YxtestconnectionDialog::rowIconPath(int row) const {
    const QTableWidgetItem *item = form->tableWidget->item(row, 1);
    return item ? item->data(IconPathRole).toString() : QString();
}

void YxtestconnectionDialog::setRowIcon(int row, const QString &name) {
    QTableWidgetItem *item = form->tableWidget->item(row, 1);
    if (!item)
        return;
    // Each picture is read and decoded once; the rows share it (500 rows
    // are filled at start-up, and the animation changes it ten times a second).
    auto icon = m_statusIcons.find(name);
    if (icon == m_statusIcons.end())
        icon = m_statusIcons.insert(name, QIcon(imagePath(name)));
    item->setIcon(icon.value());
    item->setData(IconPathRole, name);
}

void YxtestconnectionDialog::setRowStatus(int result, int row) {
    m_pictureTimer->stop();
    if (!form->tableWidget->item(row, 1))
        return;
    switch (result) {
    case 0:
        setRowIcon(row, QLatin1String(EndIcon));
        break;
    case 1:
        setRowIcon(row, QStringLiteral("anit1.png"));
        m_pictureTimer->start(100);
        break;
    case -1:
    case -2:
        setRowIcon(row, QLatin1String(FailIcon));
        break;
    default:
        break;
    }
}

void YxtestconnectionDialog::onChangeStatusPictureTimer() {
    QString picture;
    if (m_pictureFrame <= 4) {
        picture = QStringLiteral("anit%1.png").arg(m_pictureFrame + 1);
        ++m_pictureFrame;
    } else {
        picture = QStringLiteral("anit1.png");
        m_pictureFrame = 0;
    }
    setRowIcon(m_runner.servedRow(), picture);
}

namespace {
QString fileLine(const QString &file) {
    return file.isEmpty() ? YxtestconnectionDialog::tr("File: none named for this scale\n")
                          : YxtestconnectionDialog::tr("File: %1\n").arg(QDir::toNativeSeparators(file));
}
} // namespace

void YxtestconnectionDialog::appendLogSnapshot(const QString &text) {
    m_logSnapshot = logText() + text;
    setLogText(m_logSnapshot);
}

void YxtestconnectionDialog::reportFileMissing(const QString &file) {
    m_logSnapshot += tr("Error:  file not exist!\n") + fileLine(file);
    setLogText(m_logSnapshot);
    setRowStatus(-1, m_runner.servedRow());
}

void YxtestconnectionDialog::reportOpenFileError(const QString &file) {
    // The row's job never starts: it ends failed, not on the waiting clock.
    appendLogSnapshot(tr("Error:  Open File Error\n") + fileLine(file));
    setRowStatus(-1, m_runner.servedRow());
}

void YxtestconnectionDialog::reportSaveFileError(const QString &file) {
    // A file of the row stayed as it was (a full disk): the row is not sent.
    appendLogSnapshot(tr("Error:  Save File Error\n") + fileLine(file));
    setRowStatus(-1, m_runner.servedRow());
}

void YxtestconnectionDialog::reportSheetRefused(const QString &file, SheetRefusal why) {
    // The update workbook changed nothing: the row is not sent, so that the
    // scale does not go on with old prices unnoticed.
    const QString name = QDir::toNativeSeparators(file);
    QString text;
    switch (why) {
    case SheetRefusal::NotWorkbook:
        text = tr("Error:  %1 is not an .xlsx workbook (an Excel 97 .xls or another format): open it in the "
                  "spreadsheet program and save it as .xlsx. No PLU was changed.\n")
                   .arg(name);
        break;
    case SheetRefusal::TooLarge:
        text = tr("Error:  %1 is too large to import (more than %2 cells, a table of more than %3 cells, or "
                  "a part of more than %4 MiB). No PLU was changed.\n")
                   .arg(name)
                   .arg(SheetCaps::MaxCells)
                   .arg(SheetCaps::MaxGridSlots)
                   .arg(SheetCaps::MaxPartBytes >> 20);
        break;
    default:
        text = tr("Error:  %1 cannot be read as an .xlsx workbook (it is damaged). No PLU was changed.\n").arg(name);
        break;
    }
    appendLogSnapshot(text);
    setRowStatus(-1, m_runner.servedRow());
}

void YxtestconnectionDialog::flushLogToFile() {
    if (g_VerContrlConfig && g_VerContrlConfig->isGenUpdatelog()) {
        const QString text = unloggedLines(logText(), m_loggedLines);
        if (!text.isEmpty())
            writeDailyLog(text);
    }
    m_loggedLines = logLineCount();
    if (m_loggedLines > LogTrimThreshold) {
        trimLog(LogTrimKeep);
        m_loggedLines = logLineCount();
    }
}

void YxtestconnectionDialog::trimLog(int keep) {
    if (logLineCount() < keep)
        return;
    setLogText(lastLines(logText(), keep));
}

void YxtestconnectionDialog::onupdateStatusResult(int result, int step) {
    const bool rowEnded = result == 0 && step == StepConnect;
    // A row whose job is being stopped shows failed until its end is known;
    // one whose PLU lines were left out never shows OK.
    const int plusNotSent = m_runner.rowPlusNotSent();
    if (rowEnded && plusNotSent > 0)
        setRowStatus(-1, m_runner.servedRow());
    else if (!m_runner.isStopping() || result < 0 || rowEnded)
        setRowStatus(result, m_runner.servedRow());
    QString text = stepText(result, step);
    // The data base held the records back, and its note said so:
    // "connect Fail..." would tell of a connection that did not fail.
    if (result < 0 && step == StepSales && m_runner.process().salesLost() > 0)
        text.clear();
    if (result == 1) {
        m_logSnapshot += text;
    } else if (result == 0) {
        m_logSnapshot = logText();
        if (rowEnded && plusNotSent > 0)
            text += tr("Error:  %n PLU line(s) of the file were not sent\n", nullptr, plusNotSent);
        m_logSnapshot += text;
    } else {
        m_logSnapshot = logText();
        m_logSnapshot += text;
    }
    const int n = countLines(m_logSnapshot);
    if (n > LogMaxBlocks - 1)
        m_loggedLines -= n - (LogMaxBlocks - 1);
    setLogText(m_logSnapshot);
    if (m_readyForNext)
        flushLogToFile();
}

void YxtestconnectionDialog::onUpdateTotalPackage(qlonglong total) {
    m_totalPackage = int(total);
    if (m_snapshotTaken == 0) {
        m_logSnapshot = logText();
        ++m_snapshotTaken;
    }
    showProgressLine();
}

void YxtestconnectionDialog::onUpdateCurPackage(qlonglong current) {
    m_curPackage = int(current);
    if (m_snapshotTaken == 0) {
        m_logSnapshot = logText();
        ++m_snapshotTaken;
    }
    showProgressLine();
}

void YxtestconnectionDialog::showProgressLine() {
    // The log becomes the snapshot followed by the progress line. A report
    // comes with every record or package: when the log still shows the same
    // snapshot and the last progress line, only that line is replaced, so a
    // report costs one line whatever the length of the log.
    const QString line = tr("(%1/%2)\n").arg(m_curPackage).arg(m_totalPackage);
    QTextDocument *doc = form->textBrowser->document();
    const bool sameSnapshot =
        m_progressBase.constData() == m_logSnapshot.constData() && m_progressBase.size() == m_logSnapshot.size();
    if (m_progressLength >= 0 && sameSnapshot && doc->revision() == m_progressRevision) {
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.setPosition(doc->characterCount() - 1 - m_progressLength, QTextCursor::KeepAnchor);
        cursor.insertText(line);
        form->textBrowser->moveCursor(QTextCursor::End);
    } else {
        setLogText(m_logSnapshot + line);
        m_progressBase = m_logSnapshot;
    }
    m_progressLength = line.size();
    m_progressRevision = doc->revision();
}

void YxtestconnectionDialog::onUpdateFontResult(int index, int last, QString name) {
    if (index == 0) {
        m_snapshotTaken = 0;
        m_curPackage = 1;
        m_logSnapshot += tr("download %1\n").arg(name);
        setLogText(m_logSnapshot);
        onUpdateTotalPackage(last + 1);
        onUpdateCurPackage(1);
    } else if (index == last) {
        onUpdateCurPackage(index + 1);
        m_logSnapshot = logText();
        m_logSnapshot += tr("download %1 end\n").arg(name);
        setLogText(m_logSnapshot);
    } else {
        onUpdateCurPackage(index + 1);
    }
}

void YxtestconnectionDialog::onUpdateStatus(bool, QString) {}

void YxtestconnectionDialog::onSalesUploadNote(QString text) {
    if (QTableWidgetItem *item = form->tableWidget->item(m_runner.servedRow(), 1))
        item->setToolTip(text);
    m_logSnapshot = logText() + text + QLatin1Char('\n');
    setLogText(m_logSnapshot);
}

void YxtestconnectionDialog::onUpdateReason(QString reason) {
    // Written as an end is: a progress line shown now stays above it.
    m_logSnapshot = logText() + reason + QLatin1Char('\n');
    const int n = countLines(m_logSnapshot);
    if (n > LogMaxBlocks - 1)
        m_loggedLines -= n - (LogMaxBlocks - 1);
    setLogText(m_logSnapshot);
}

void YxtestconnectionDialog::OnlineStatus(int row, int state, QString json) {
    QTableWidgetItem *item = form->tableWidget->item(row, 5);
    if (!item || state != 0)
        return;
    item->setText(versionFromJson(json));
}

// ---- batch ----

void YxtestconnectionDialog::connectRunner() {
    connect(&m_runner, &BatchRunner::updateTotalPackage, this, &YxtestconnectionDialog::onUpdateTotalPackage);
    connect(&m_runner, &BatchRunner::updateCurPackage, this, &YxtestconnectionDialog::onUpdateCurPackage);
    connect(&m_runner, &BatchRunner::updateStatusResult, this, &YxtestconnectionDialog::onupdateStatusResult);
    connect(&m_runner, &BatchRunner::updateOnlineStatus, this, &YxtestconnectionDialog::OnlineStatus);
    connect(&m_runner, &BatchRunner::salesUploadNote, this, &YxtestconnectionDialog::onSalesUploadNote);
    connect(&m_runner, &BatchRunner::updateReason, this, &YxtestconnectionDialog::onUpdateReason);
    connect(&m_runner, &BatchRunner::rowStarting, this, &YxtestconnectionDialog::onRowStarting);
    connect(&m_runner, &BatchRunner::openFileError, this,
            [] { showWarning(nullptr, tr("Warning"), tr("Open File Error")); });
    connect(&m_runner, &BatchRunner::rowRefused, this, &YxtestconnectionDialog::onRowRefused);
    connect(&m_runner, &BatchRunner::rowStarted, this, &YxtestconnectionDialog::onRowStarted);
    connect(&m_runner, &BatchRunner::rowStopping, this, [this](int row) { setRowStatus(-1, row); });
    connect(&m_runner, &BatchRunner::rowStopped, this, &YxtestconnectionDialog::onRowStopped);
    connect(&m_runner, &BatchRunner::finished, this, &YxtestconnectionDialog::onRunFinished);
    connect(&m_runner, &BatchRunner::debugLine, this, &YxtestconnectionDialog::debugLog);
}

void YxtestconnectionDialog::slotCountMessageTimer() {
    m_runner.tick();
}

void YxtestconnectionDialog::startTransfer() {
    m_isBusy = false;
    m_snapshotTaken = 0;
    m_fetchAbandoned = false;
    m_runner.setJobCode(m_CommContent);
    m_runner.setAutoRun(m_isAutoUpdate);
    m_runner.setFirmwareFile(m_firmwareFile);
    m_runner.prepare();
    fillTable();

    bool fetching = false;
    if (jobUsesFtpPreStep(m_CommContent))
        fetching = startFtpDownload();
    if (debugOn()) {
        appendLog(QStringLiteral("m_CommContent=%0,isExeFtp=%1,m_isAutoUpdate=%2\n")
                      .arg(m_CommContent)
                      .arg(fetching ? 1 : 0)
                      .arg(m_isAutoUpdate ? 1 : 0));
        appendLog(fetching ? QStringLiteral("timer->not start\n") : QStringLiteral("timer->start1\n"));
    }
    if (fetching)
        return;
    if (isHidden())
        show();
    m_runner.resume();
}

void YxtestconnectionDialog::onRowStarting(int row, const ScaleRow &scale) {
    // A new run of the row: an earlier upload's word no longer holds.
    if (QTableWidgetItem *status = form->tableWidget->item(row, 1))
        status->setToolTip(QString());
    appendLog(QStringLiteral("--------------------------------"));
    appendLog(tr("Department:%1").arg(scale.name));
    appendLog(tr("Remark:%1").arg(scale.remarks));
    appendLog(tr("Serial No:%1").arg(scale.address));
    appendLog(tr("Start At:%1 \n")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    m_logSnapshot = logText();
    m_curPackage = m_totalPackage = 0;
    m_snapshotTaken = 0;
    m_servedAddress = scale.address;
}

void YxtestconnectionDialog::onRowRefused(int, PrepareResult result, const PrepareReport &report) {
    switch (result) {
    case PrepareResult::FileMissing:
        reportFileMissing(report.file);
        return;
    case PrepareResult::FileRefused:
        // There, but refused by its reader: the reader's sentence says which
        // file and why; "file not exist" would not be true.
        appendLogSnapshot(tr("Error:  %1\n").arg(report.refusal));
        setRowStatus(-1, m_runner.servedRow());
        return;
    case PrepareResult::OpenFileError:
        reportOpenFileError(report.file);
        return;
    case PrepareResult::SaveFileError:
        reportSaveFileError(report.file);
        return;
    case PrepareResult::SheetRefused:
        reportSheetRefused(report.file, report.sheetRefusal);
        return;
    case PrepareResult::Ready:
        return;
    }
}

void YxtestconnectionDialog::onRowStarted(int, const PrepareReport &report) {
    if (!report.plusNotSent.isEmpty()) {
        QString lines;
        // Each line names its own file: a PLU left out of the update file
        // is no line of the PLU file.
        for (const PluLineRefusal &r : report.plusNotSent)
            lines += tr("Error:  %1\n").arg(pluLineRefusalText(r, report.pluFile));
        appendLogSnapshot(lines);
    }
    m_snapshotTaken = 0;
    m_networkMode = splitScaleAddress(m_servedAddress).networkMode;
}

void YxtestconnectionDialog::onRowStopped(int row) {
    setRowStatus(-1, row);
    appendLogSnapshot(tr("Stopped: the job did not finish\n"));
    flushLogToFile();
}

void YxtestconnectionDialog::onRunFinished() {
    m_isBusy = false;
}

void YxtestconnectionDialog::on_toolButton_clicked() {
    if (m_runner.isStopping())
        return;
    if (m_ftp.isBusy()) {
        m_fetchAbandoned = true;
        m_ftp.cancel();
    }
    m_runner.cancel();
    m_runner.stopServedRow();
    close();
}

void YxtestconnectionDialog::reject() {
    // QDialog's own rejection only hides the window: the main window, hidden
    // while this one is shown, would stay hidden and the program would end
    // with its last visible window.
    close();
}

void YxtestconnectionDialog::closeEvent(QCloseEvent *event) {
    // A Cancel in progress closes the window itself once the job has ended.
    if (m_runner.isStopping()) {
        event->ignore();
        return;
    }
    m_runner.pauseTicks();
    m_pictureTimer->stop();
    if (m_ftp.isBusy()) {
        m_fetchAbandoned = true;
        m_ftp.cancel();
    }
    if (isUnpacking())
        m_fetchAbandoned = true;
    // Busy while the job is being stopped, so that no batch starts meanwhile.
    m_isBusy = true;
    m_runner.cancel();
    m_runner.stopServedRow();
    m_isBusy = false;
    emit showMainWindow();
    m_runner.rewind();
    m_snapshotTaken = 0;
    if (m_clearLogOnClose)
        form->textBrowser->clear();
    event->accept();
}

void YxtestconnectionDialog::showEvent(QShowEvent *event) {
    // Shown before any transfer (the communication log), it lists the rows.
    if (!m_rowsListed)
        fillTable();
    QDialog::showEvent(event);
    emit hideMainWindow();
}

// ---- FTP pre-step ----

bool YxtestconnectionDialog::startFtpDownload() {
    m_isBusy = true;
    const FtpParamValues ftp = FtpParamCfg::programValues();
    if (!ftp.isFtpEnabled)
        return false;
    // A download still running, or its archive still being unpacked.
    if (m_ftp.isBusy() || isUnpacking()) {
        appendLog(tr("Downloading file from server\n, please try again later...\n"));
        return true;
    }
    appendLog(tr("Download file from server...\n"));
    if (ftp.ftpServer.isEmpty())
        return false;
    m_ftp.setHostPort(ftp.ftpServer, ftp.ftpPort);
    m_ftp.setUserInfo(ftp.ftpUserName, decryptText(ftp.ftpPassword));
    const QString name = ftp.ftpFilePath;
    const QString remote = name + QLatin1Char('/') + name + QStringLiteral(".zip");
    const QString local = g_WorkDir + QStringLiteral("/ftpDownload/") + name + QStringLiteral(".zip");
    m_fetchAbandoned = false;
    m_ftp.download(remote, local);
    debugLog(QStringLiteral("DownloadFile ftp ok.\n"));
    if (!m_isAutoUpdate && isHidden())
        show();
    return true;
}

void YxtestconnectionDialog::OndownloadProgress(qlonglong received, qlonglong total) {
    if (m_snapshotTaken == 0)
        onUpdateTotalPackage(total);
    onUpdateCurPackage(received);
}

void YxtestconnectionDialog::downloadFinished(QNetworkReply::NetworkError error, QString localFile) {
    const bool abandoned = m_fetchAbandoned;
    m_fetchAbandoned = false;
    switch (error) {
    case QNetworkReply::NoError:
        if (abandoned) {
            m_isBusy = false;
            return;
        }
        onFtpDownloaded(localFile);
        return;
    case QNetworkReply::ConnectionRefusedError:
        appendLog(tr("Unable to connect because the target computer actively refused\uFF01"));
        break;
    case QNetworkReply::HostNotFoundError:
        appendLog(tr("host not found!"));
        break;
    case QNetworkReply::OperationCanceledError:
        appendLog(tr("Connection Ftp Server failed"));
        if (!abandoned) {
            m_snapshotTaken = 0;
            m_runner.resume();
            return;
        }
        break;
    case QNetworkReply::ContentNotFoundError:
        appendLog(tr("File not found!"));
        break;
    case QNetworkReply::AuthenticationRequiredError:
        appendLog(tr("Authentication error!"));
        break;
    default:
        // Whatever else the network layer ends with (a connection dropped
        // mid-file, a time-out of its own, a protocol fault) is a failure
        // the log names.
        if (m_ftp.localWriteFailed())
            appendLog(tr("Unable to save the downloaded file!"));
        else
            appendLog(tr("Download file from server failed (error %1)!").arg(int(error)));
        break;
    }
    m_isBusy = false;
}

void YxtestconnectionDialog::onFtpDownloaded(const QString &localFile) {
    const QString target = QFileInfo(localFile).absolutePath() + QStringLiteral("/../");
    // Up to a GiB is inflated and written: off the GUI thread, which goes on
    // painting meanwhile. The window stays busy until it is done.
    if (!m_unpack) {
        m_unpack = new QFutureWatcher<UnpackedUpdate>(this);
        connect(m_unpack, &QFutureWatcherBase::finished, this, &YxtestconnectionDialog::onPackageUnpacked);
    }
    m_unpack->setFuture(QtConcurrent::run(unpackUpdatePackage, localFile, target, qint64(MaxZipTotalBytes)));
}

bool YxtestconnectionDialog::isUnpacking() const {
    return m_unpack && m_unpack->isRunning();
}

void YxtestconnectionDialog::onPackageUnpacked() {
    const UnpackedUpdate unpacked = m_unpack->result();
    const bool abandoned = m_fetchAbandoned;
    m_fetchAbandoned = false;
    appendLog(tr("Download file from server ok!"));
    if (!unpacked.refused.isEmpty())
        appendLog(tr("The update package holds a file it may not carry and was not unpacked: %1\n")
                      .arg(printableName(unpacked.refused)));
    // Only a package that arrived whole, with its own ftpupdate.cfg, is taken
    // over; a cfg left from an earlier archive is not applied again. The
    // work directory holds either all of the package or none of it.
    if (unpacked.complete && unpacked.written.contains(QStringLiteral("ftpupdate.cfg"))) {
        // The window that owns the table applies it (and saves the project);
        // without one the table is updated here.
        const bool applied = m_jobData && m_jobData->requestApplyUpdateConfig();
        if (!applied && g_Config)
            applyUpdateConfig(g_WorkDir, *g_Config, m_model);
        debugLog(QStringLiteral("updateTABLEVW ok.\n"));
    } else {
        appendLog(tr("The update package is incomplete and was not applied\n"));
    }
    // Closed while it was unpacked: the package is taken over whole, but no
    // batch follows the close.
    if (abandoned) {
        m_isBusy = false;
        return;
    }
    m_snapshotTaken = 0;
    m_runner.resume();
    debugLog(QStringLiteral("timer->start2\n"));
}
