#pragma once

#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "comm/scaleframes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

struct ScaleLibrary; // resolved entry points of the scale library (scalelibrary.h)
class JobData;
class VerContrlConfig;
class YxConfig;

// What one job is given: the scale, the job and the data it sends (PLU
// records, messages, advertisements, hotkeys, labels, departments, serial
// number, product key). The thread copies the data when it is handed over,
// so that its job works from its own copy whatever its owner, or another
// owner, changes meanwhile.
struct CommJobInput {
    QString address;  // IPv4 address, or serial port name
    QString portText; // "0" for TCP/IP, the baud rate for RS232
    int commType = CommTcpIp;
    int jobCode = CommTestConnect;
    int scaleIndex = 0;   // the row of the table of scales
    QString scaleName;    // stored with uploaded records
    QString firmwareFile; // the firmware upgrade's image
    const JobData *data = nullptr; // null: the job has no data to send
    // What job 23 sends and which fonts job 35 makes: the owner's choice as
    // it stood when the job was handed over.
    DownloadChoice downloadChoice;
    // The settings the job works by: SYSTEM.CFG's object (null: a handle of
    // the job's own on the program directory's file, or the program's
    // defaults) and vctdata.dat's switches (null: none is on).
    YxConfig *config = nullptr;
    const VerContrlConfig *switches = nullptr;
    // Where the scale fetches its AI label archive (ftpParamsJson) as it
    // stood when the job was handed over; empty: no server configured.
    QString aiLabelServer;
};

// The abort flag of the batch runs (the transfer status dialog's thread uses
// it as its own, see setAbortFlag). Every other owner's thread has a flag of
// its own, so cancelling one window's job never stops another's.
extern std::atomic<bool> g_TransferCancel;

// The manager's worker for all traffic with one scale: one job per start.
// Owner's order: construct; setParam; resetFlags; setScaleIndex /
// setFirmwareFile when needed; connect the signals (queued); start; to stop
// early cancelTransfer; before deleting stop, quit, wait, terminate.
//
// Where the members are written (src/comm/thread/):
//   yxcommucationprocess.cpp  the owner's operations, run() with the job
//                             table's work (jobWork, work*), connecting and
//                             the failure reports
//   jobs_frames.cpp           jobs sent as frames and file entries: data and
//                             font files, settings, factory block, sales
//                             upload, firmware
//   jobs_plu.cpp              PLU records, prices and hotkeys
//   jobs_masterdata.cpp       messages, ads, trace info, weight units,
//                             barcodes, vendor passwords, AI label file
//   jobs_labels.cpp           labels and their bitmaps
//   jobs_fontlib.cpp          the font library (no scale)
//   commcallbacks.cpp, uploadcallbacks.cpp  the library's callbacks into
//                             the running thread
class YxCommucationProcess : public QThread {
    Q_OBJECT
public:
    explicit YxCommucationProcess(QObject *parent = nullptr);
    ~YxCommucationProcess() override;

    // ---- owner's operations (GUI thread, thread not running) ----
    // Hands the next start its input: everything the job needs, its data
    // copied now.
    void setInput(const CommJobInput &input);
    // The scale and job of the next start, with the main window's job data
    // (g_JobData) as its data, the main window's current scale name as the
    // scale's name, and the program's download choice, settings objects and
    // AI label server: the input of an owner that serves one scale with
    // what the main window holds. The data is copied now; the job data is
    // not written.
    void setParam(const QString &address, const QString &portText, int commType, int jobCode);
    void resetFlags();
    void setScaleIndex(int index);
    void setFirmwareFile(const QString &path);
    // The scale name stored with uploaded records; resetFlags and setParam
    // take it from the job data, an owner may set it after them.
    void setScaleName(const QString &name);
    int loadScaleIni();
    // Asks this object's running job to stop: sets its abort flag and breaks
    // off the library call in progress on its connection.
    void cancelTransfer();
    // The flag this object's runs poll (resetFlags clears it, cancelTransfer
    // sets it); null: the object's own.
    void setAbortFlag(std::atomic<bool> *flag);
    bool abortRequested() const { return m_abort->load(); }
    void stop();
    int getFontCharset(const char *fontName, int *charset);
    // A line for the log that says what happened to the job (why it failed,
    // what the scale holds now); emitted as updateReason, nothing when empty.
    void reportReason(const QString &reason);
    // Wait of job 23 between the factory block and the new connection.
    void setReconnectDelay(int ms);

    // ---- state ----
    bool isLibraryLoaded() const;
    int protocol() const { return m_protocol; }
    int handle() const { return m_handle; }
    int jobCode() const { return m_jobCode; }
    int commType() const { return m_commType; }
    QString address() const { return m_address; }
    QString portText() const { return m_portText; }
    QString firmwareFile() const { return m_firmwareFile; }
    int scaleIndex() const { return m_scaleIndex; }
    bool jobFinished() const { return m_finished.load(); }
    bool quitRequested() const { return m_quitRequested.load(); }
    // Address text of the served scale as stored with uploaded records:
    // the address for TCP/IP, "port/baud" for RS232.
    QString scaleAddressText() const { return m_scaleAddressText; }
    QString scaleName() const { return m_scaleName; }
    // The serial number the connected scale gave with its scale type
    // ("SerialNo"); empty when it gave none.
    QString scaleSerial() const { return m_scaleSerial; }
    // The library's result of the last scale-type call (0: the scale told
    // its type, and its serial number when it has one).
    int scaleTypeResult() const { return m_scaleTypeResult; }
    static constexpr int ScaleTypeBufferSize = 64 * 1024;
    // Records of the last sales upload that the data base did not take (it
    // was held by another program or refused them); read once the upload's
    // step has reported its end.
    int salesLost() const { return m_salesLost; }
    // The data the job works from (its own copy once handed); null: none.
    const JobData *handedData() const { return jobData(); }
    // The settings the job works by (CommJobInput::config); null: the
    // program's defaults.
    const YxConfig *handedConfig() const { return jobConfig(); }
    // The object whose job runs on the calling thread (the library's record
    // callbacks run there), or null outside a job.
    static YxCommucationProcess *running();
    // Makes an object the running one of the calling thread while it lives.
    class RunningScope {
    public:
        explicit RunningScope(YxCommucationProcess *process);
        ~RunningScope();
        RunningScope(const RunningScope &) = delete;
        RunningScope &operator=(const RunningScope &) = delete;

    private:
        YxCommucationProcess *m_previous;
    };
    // The resolved entry points (all null when the library is missing).
    ScaleLibrary &lib() { return *m_lib; }
    const ScaleLibrary &lib() const { return *m_lib; }

    // The work of a job: what the thread runs for its code once the scale is
    // reached (or without it, as the job's connection says); true when it
    // failed. Every code of commJobs() has one; a code without work is
    // refused before the scale is reached.
    using JobWork = bool (YxCommucationProcess::*)();
    static JobWork jobWork(int code);

    // ---- job methods: connection handle in, 0 / negative out ----
    int getScaleType(int handle);

    // PLU, prices, hotkeys
    int downloadPlu(int handle, bool withHotkeys);
    int updatePluData(int handle);
    int updatePrices(int handle);
    int downloadHotkeys(int handle);

    // labels D0 (label 6, step 21) and D1 (label 7, step 22)
    int downloadLabelD0(int handle);
    int downloadLabelD1(int handle);
    int sendLabel(int handle, int labelNumber);

    // master data
    int downloadWeightUnits(int handle);
    int downloadCustomBarcodes(int handle, const QString &filePath);
    int downloadVendorPasswords(int handle);
    int downloadTraceInfo(int handle, int count, bool includeAll);
    int downloadMessages(int handle, const QStringList &lines);
    int downloadLongMessages(int handle);
    int downloadAds(int handle, const QStringList &lines);
    int downloadAiLabelFile(int handle);

    // font library (job 35, no connection)
    int createFontLibrary();

    // frames and files
    int downloadFactorySettings(int handle);
    QString readFactoryBlock(quint8 *block256);
    int sendFactoryBlock(int handle, const quint8 *block256, const QString &firmwarePath);
    int downloadScaleConfig(int handle, quint8 mode, bool toFile);
    int uploadScaleConfig(int handle);
    int downloadFontFiles(int handle);
    int downloadDataFiles(int handle);
    int upgradeFirmware();
    int downloadImFile(int handle);
    int downloadExchangeRate(int handle);
    int downloadProductKey(int handle);
    int downloadDevice(int handle, const QString &text);
    int downloadRarewords(int handle);
    int uploadSales(int handle);
    int uploadPluData(int handle);

    // job 23
    int downloadSelectedData(int *handle);

    // ---- frame sending (used by the file and label jobs) ----
    // Sends the short frame, or its long form with longType when protocol is 1.
    int sendFrame(int handle, const ShortFrame &frame, quint16 longType);
    int sendShortFrame(int handle, const ShortFrame &frame);
    int sendLongFrame(int handle, const LongFrame &frame);

public slots:
    void quit();
    void terminate();

signals:
    void updatePluRequest();
    void updateTotalPackage(qlonglong total);
    void updateCurPackage(qlonglong val);
    void updateStatus(bool flag, QString msgStr);
    void updateStatusResult(int result, int stepType);
    void updateFinish();
    void GetFromErpSvr(int style);
    void updateOnlineStatus(int curScaleNo, int flag, QString retStr);
    // A line for the transfer log about the sales upload's outcome, where
    // "fail" would not tell it (the records are stored, or the scale is busy).
    void salesUploadNote(QString text);
    // What happened, beside the step reports: emitted before the job's last
    // step report, so that the log has it before the row's verdict.
    void updateReason(QString reason);

protected:
    void run() override;

private:
    // Connects as the thread body does (mode by transport); 0 on success.
    int connectScale(int *handle);
    // The reason of a connect that returned result, and of a job that failed
    // (the first failed library call, or the user's cancel); each run tells
    // one reason at most.
    void reportConnectFailure(int result);
    void reportJobFailure();
    int connectMode() const;
    // The work of each job (see jobWork): the job's method with the step
    // reports around it that the job gives.
    bool workPlu();
    bool workDownloadPlu();
    bool workHotkeys();
    bool workFirmware();
    bool workSales();
    bool workPrices();
    bool workUploadParam();
    bool workDownloadParam();
    bool workSelectedData();
    bool workRarewords();
    bool workFontLibrary();
    bool workConnectOnly();
    bool workVendorPasswords();
    bool workOnlineCheck();
    bool workProductKey();
    bool workStoreName();
    // The job's own step reported as started before and ended after method,
    // whatever it returned; failed by any negative result, or by -1 alone
    // where minusOneOnly is set.
    template <typename Method>
    bool runReported(bool minusOneOnly, Method &&method);
    // Sends one file of the font table; 0 sent, 1 skipped, -1 failed,
    // -2 cancelled, -3 quit requested.
    int sendFileEntry(int handle, const ScaleFileEntry &entry, bool otherFiles);
    // The advertisement lines as head and tail (job 45 and job 23).
    void sendAdInfo(int handle);

    // The data the job was handed (see CommJobInput). A job method called
    // without a hand-over (no setInput or setParam) reads the main window's.
    JobData *jobData() const;
    // The settings of the job's input; without a hand-over, the program's.
    YxConfig *jobConfig() const;
    const VerContrlConfig *jobSwitches() const;
    // One switch of jobSwitches(); false without switches.
    template <typename Switch> bool switchOn(Switch isOn) const
    {
        const VerContrlConfig *s = jobSwitches();
        return s && (s->*isOn)();
    }

    std::unique_ptr<ScaleLibrary> m_lib;
    std::unique_ptr<JobData> m_data; // the job's own copy of its data
    bool m_handedOver = false; // setInput or setParam was called
    bool m_hasData = false;    // the hand-over had data
    // The scale's name is the main window's current scale name, read again
    // by resetFlags (setParam's owners set it between the two).
    bool m_nameFromProgram = false;
    QString m_address;
    QString m_portText;
    int m_commType = CommTcpIp;
    int m_jobCode = CommTestConnect;
    QString m_firmwareFile;
    DownloadChoice m_downloadChoice; // the job's own (CommJobInput)
    QString m_aiLabelServer;         // the job's own (CommJobInput)
    YxConfig *m_config = nullptr;                 // CommJobInput::config
    const VerContrlConfig *m_switches = nullptr; // CommJobInput::switches
    int m_scaleIndex = 0;
    int m_handle = 0;
    int m_salesLost = 0; // records of the last sales upload that the data base did not take
    // Records of the last sales upload that are stored but the scale was not
    // told about (it sends them again; they are recognised, not stored twice).
    int m_salesNotTold = 0;
    bool m_salesAcknowledged = false; // the last sales upload was stored and the scale took "upload complete"
    // Of the running job: a reason was told; the records of the PLU download
    // the scale took; after a clear, the PLUs the scale holds now (-1: it was
    // not cleared, or the download after the clear went well).
    bool m_reasonTold = false;
    int m_plusStored = 0;
    int m_plusHeldAfterClear = -1;
    int m_protocol = 0;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_quitRequested{false};
    std::atomic<bool> m_ownAbort{false};
    std::atomic<bool> *m_abort = &m_ownAbort;
    // The connection of the running job (0 when none), for cancelTransfer.
    std::atomic<int> m_liveHandle{0};
    int m_rowWidth = 56;
    int m_reconnectDelayMs = 10000;
    // Set when the factory road closed the connection for the firmware
    // upgrade, so that job 23 does not close it a second time.
    bool m_factoryClosedHandle = false;
    QString m_scaleAddressText;
    QString m_scaleName;
    QString m_scaleSerial;
    int m_scaleTypeResult = -1;

    // ======================================================================
    // Helpers and working state of the label, PLU, master-data and font-
    // library jobs (jobs_*.cpp) go below this line.
    // ======================================================================
    // The library's JSON text: indented layout, keys ascending, LF at the
    // end, local 8-bit code page, zero-terminated.
    static QByteArray libraryJson(const class QJsonDocument &doc);
    // rows x b bytes: the first min(a, b) bytes of each source row of a
    // bytes, the rest zero; never reads past sourceBytes.
    static QByteArray cropLabelBitmap(const uchar *source, int sourceBytes, int a, int rows, int b);
    // Label D0 (slot 0) or D1 (slot 1) with its status and steps.
    int downloadLabel(int handle, int slot);
};
