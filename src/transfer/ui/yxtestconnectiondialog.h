#pragma once

#include "transfer/runner/batchrunner.h"
#include "transfer/ftpmanager.h"
#include "comm/thread/yxcommucationprocess.h"
#include "transfer/jobstarter.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QNetworkReply>
#include <QString>

class JobData;
struct UnpackedUpdate;
template <typename T> class QFutureWatcher;
class QCloseEvent;
class QShowEvent;
class QStandardItemModel;
class QTimer;
class Ui_YxtestconnectionDialog;
enum class SheetRefusal;

// The "Transfer Status" window: shows a batch that runs one job code over
// every ticked scale of the table of scales, one scale after the other, with
// a log and a status icon per scale. Built once by the main window and kept.
// The batch itself is run by its BatchRunner (batchrunner.h), the per-row
// decisions live in batchrows.h, the log texts in transferlog.h.
class YxtestconnectionDialog : public QDialog, public QueuedJobRunner {
    Q_OBJECT
public:
    // model: the table of scales (default: the main window's); data: the job
    // data the rows start from (default: g_JobData), which the batch reads
    // and never writes.
    explicit YxtestconnectionDialog(QWidget *parent = nullptr, QStandardItemModel *model = nullptr,
                                    JobData *data = nullptr);
    ~YxtestconnectionDialog() override;

    void setCommContent(int code) { m_CommContent = code; }
    int commContent() const { return m_CommContent; }
    void setNetworkMode(int mode) { m_networkMode = mode; }
    int networkMode() const { return m_networkMode; }
    void setFirmwareFile(const QString &path) { m_firmwareFile = path; }
    QString firmwareFile() const { return m_firmwareFile; }
    void setClearLogOnClose(bool on) { m_clearLogOnClose = on; }
    void setAutoUpdate(bool on);
    bool isAutoUpdate() const { return m_isAutoUpdate; }
    bool isBusy() const override;
    void startTransfer();
    void appendLog(const QString &line) override;
    // A batch of the job starter: the log stays when the window closes.
    void startScheduledBatch(int code) override;

    // The table of scales the dialog mirrors (rows refilled at every start).
    void setScaleModel(QStandardItemModel *model);
    QStandardItemModel *scaleModel() const { return m_model; }
    // For tests and the main window.
    QString logText() const;
    int logLineCount() const;
    YxCommucationProcess &process() { return m_process; }
    BatchRunner &runner() { return m_runner; }
    FtpManager &ftp() { return m_ftp; }
    // The icon file shown in a row's status cell (empty when none).
    QString rowIconPath(int row) const;
    // Where the next batch tick looks; the row served is one less.
    int nextRow() const { return m_nextRow; }
    // The file of a status icon ("wait.png", ...): the program directory's Images.
    static QString imagePath(const QString &name);

signals:
    void showMainWindow();
    void hideMainWindow();

public slots:
    // Esc (and any other rejection) closes the window as its close button
    // does: the job stops and the main window comes back.
    void reject() override;
    void on_toolButton_clicked();
    // One tick of the batch (every 50 ms of m_jobTimer while it runs): the
    // runner starts the next ticked row when the served one has ended.
    void slotCountMessageTimer();
    void onupdateStatusResult(int result, int step);
    void onUpdateFontResult(int index, int last, QString name);
    void onUpdateStatus(bool flag, QString text);
    void onUpdateTotalPackage(qlonglong total);
    void onUpdateCurPackage(qlonglong current);
    void onChangeStatusPictureTimer();
    void downloadFinished(QNetworkReply::NetworkError error, QString localFile);
    void OndownloadProgress(qlonglong received, qlonglong total);
    void OnlineStatus(int row, int state, QString json);
    // The sales upload's own word on its outcome: a log line, and the row's
    // status tells it too (its tool tip).
    void onSalesUploadNote(QString text);
    // A line of the thread that says what happened to the served row.
    void onUpdateReason(QString reason);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupTable();
    void fillTable();
    void fillTableRow(int row);
    void createTimers();
    void connectRunner();
    void onRowStarting(int row, const ScaleRow &scale);
    void onRowRefused(int row, PrepareResult result, const PrepareReport &report);
    void onRowStarted(int row, const PrepareReport &report);
    void onRowStopped(int row);
    void onRunFinished();
    void setRowIcon(int row, const QString &name);
    void setRowStatus(int result, int row);
    void reportFileMissing(const QString &file);
    void reportOpenFileError(const QString &file);
    void reportSaveFileError(const QString &file);
    void reportSheetRefused(const QString &file, SheetRefusal why);
    void appendLogSnapshot(const QString &text);
    void flushLogToFile();
    void trimLog(int keep);
    void setLogText(const QString &text);
    void showProgressLine();
    bool startFtpDownload();
    // Unpacks the fetched archive on a worker thread; onPackageUnpacked
    // takes it over and starts the batch.
    void onFtpDownloaded(const QString &localFile);
    void onPackageUnpacked();
    bool isUnpacking() const;
    bool debugOn() const;
    void debugLog(const QString &line);

    Ui_YxtestconnectionDialog *form = nullptr;
    BatchRunner m_runner;
    // The batch's thread, timer and place under the window's own names: the
    // runner holds them and does the work, the window reads them.
    YxCommucationProcess &m_process = m_runner.process();
    QTimer *const m_jobTimer = m_runner.jobTimer();
    const int &m_nextRow = m_runner.nextRow();
    const bool &m_readyForNext = m_runner.readyForNext();
    const bool &m_isCancelled = m_runner.isCancelled();
    QTimer *m_pictureTimer = nullptr;
    int m_networkMode = 0;
    int m_CommContent = 0;
    QStandardItemModel *m_model = nullptr;
    JobData *m_jobData = nullptr;
    QString m_firmwareFile;
    QString m_servedAddress; // of the row being started
    int m_totalPackage = 0;
    int m_curPackage = 0;
    QString m_logSnapshot;
    int m_snapshotTaken = 0;
    // The progress line shown last: the snapshot it follows (sharing its
    // text), its length and the log's revision after it. While they hold,
    // the next report replaces only that line.
    QString m_progressBase;
    int m_progressLength = -1;
    int m_progressRevision = -1;
    FtpManager m_ftp;
    QFutureWatcher<UnpackedUpdate> *m_unpack = nullptr; // the fetched archive being unpacked
    bool m_clearLogOnClose = true;
    bool m_rowsListed = false; // the status table shows the table of scales
    bool m_isAutoUpdate = false;
    bool m_isBusy = false;
    int m_loggedLines = 0;
    // The window was closed while the archive was being fetched: its end
    // starts no batch.
    bool m_fetchAbandoned = false;
    int m_pictureFrame = 0;
    QHash<QString, QIcon> m_statusIcons; // status pictures by file name
};
