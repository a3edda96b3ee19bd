#pragma once

#include "transfer/batchrows.h"
#include "jobs/jobdata.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QStandardItemModel;

// Runs one job code over the ticked rows of a table of scales, one row after
// the other on one communication thread, without a widget: the transfer
// status window shows what it reports, a test drives it alone.
//
// Each row's files are loaded into the runner's own job data, which every
// row starts afresh from the main window's (taken at every start) without
// anything a row's files give, and the row's thread is
// handed that data with the row's address and name as its own input: the
// main window's job data is read, never written.
class BatchRunner : public QObject {
    Q_OBJECT
public:
    // model: the table of scales; base: the job data the rows start from
    // (the main window's); either may be null.
    explicit BatchRunner(QStandardItemModel *model = nullptr, JobData *base = nullptr,
                         QObject *parent = nullptr);
    ~BatchRunner() override;

    void setScaleModel(QStandardItemModel *model) { m_model = model; }
    void setBaseData(JobData *data) { m_base = data; }
    QStandardItemModel *scaleModel() const { return m_model; }
    JobData *baseData() const { return m_base; }
    void setJobCode(int code) { m_jobCode = code; }
    int jobCode() const { return m_jobCode; }
    // Started by the job starter: a row without a hotkey file is no error.
    void setAutoRun(bool on) { m_autoRun = on; }
    void setFirmwareFile(const QString &path) { m_firmwareFile = path; }

    // Resets the run (first row, nothing cancelled) and takes the program's
    // download choice for its rows; the base data is taken afresh before the
    // first row. The rows are served once resume() is
    // called.
    void prepare();
    // Serves the rows from where the run stands (a tick every 50 ms).
    void resume();
    // Stops the ticks; a row being served goes on until stopServedRow.
    void pauseTicks() { m_timer.stop(); }
    // Asks for no further row to be started.
    void cancel() { m_cancelled = true; }
    // Back to the first row, ready for the next start; the run is over.
    void rewind();
    // Ends the served row's job early: asks the thread to stop, waits for it
    // without blocking the event loop, takes in its last reports and then
    // tells (rowStopped) when the job had not ended. Nothing when no row is
    // being served.
    void stopServedRow();

    bool isTicking() const { return m_timer.isActive(); }
    // A run is under way: ticking, or a row's tick in progress.
    bool isBusy() const { return m_timer.isActive() || m_busy; }
    bool isStopping() const { return m_stopping; }
    // Where the next tick looks; the row served is one less.
    const int &nextRow() const { return m_nextRow; }
    int servedRow() const { return m_nextRow - 1; }
    // The served row's job ended (its last step reported its end).
    bool rowEndedOk() const { return m_rowEndedOk; }
    // PLU lines of the served row's file that were left out.
    int rowPlusNotSent() const { return m_rowPlusNotSent; }
    // The next row may start (the served row's job has ended).
    const bool &readyForNext() const { return m_readyForNext; }
    // No further row is to be started (cancel()).
    const bool &isCancelled() const { return m_cancelled; }
    // The 50 ms timer whose ticks serve the rows (tick()).
    QTimer *jobTimer() { return &m_timer; }
    YxCommucationProcess &process() { return m_process; }
    // The data the served row's files were loaded into (the runner's own).
    const JobData &rowData() const { return m_rowData; }

    // One tick: when no row is being served, prepares and starts the next
    // ticked row; at the end of the rows the run ends (finished).
    void tick();

signals:
    // A row is about to be prepared.
    void rowStarting(int row, const ScaleRow &scale);
    // The row's files could not be opened: said at once (a message box of
    // the window; further ticks wait for it).
    void openFileError();
    // The row was not started (result says why).
    void rowRefused(int row, PrepareResult result, const PrepareReport &report);
    // The row's thread is being started; report lists lines left out.
    void rowStarted(int row, const PrepareReport &report);
    // The served row is being stopped, and it was stopped before its job ended.
    void rowStopping(int row);
    void rowStopped(int row);
    // Every row has been looked at.
    void finished();
    void debugLine(const QString &line);

    // The served row's thread's reports, in their order.
    void updateTotalPackage(qlonglong total);
    void updateCurPackage(qlonglong current);
    void updateStatusResult(int result, int step);
    void updateOnlineStatus(int row, int state, QString json);
    void salesUploadNote(QString text);
    void updateReason(QString reason);

private:
    void onStatusResult(int result, int step);

    YxCommucationProcess m_process;
    QTimer m_timer;
    QStandardItemModel *m_model = nullptr;
    JobData *m_base = nullptr;
    JobData m_baseData; // the main window's, as the run's first row found it
    JobData m_rowData;
    int m_jobCode = 0;
    DownloadChoice m_downloadChoice; // the run's, taken by prepare
    bool m_autoRun = false;
    QString m_firmwareFile;
    int m_nextRow = 0;
    bool m_readyForNext = true;
    bool m_cancelled = false;
    bool m_busy = false;
    bool m_inTick = false;
    bool m_baseTaken = false; // the run's rows have their copy of the base data
    bool m_stopping = false;
    bool m_rowEndedOk = false;
    int m_rowPlusNotSent = 0;
};
