// ScaleEmulator: plays one label scale for the scale library (platform/yxslabelscale).
//
// It listens on a loopback address (TCP) and optionally on a pseudo-terminal
// (serial line), speaks the wire protocol of platform/yxslabelscale/PROTOCOL.md,
// stores what the jobs send down as a scale would and answers what they read up.
// All work runs on the emulator's own threads, so a test may make blocking
// library calls on its main thread. Every public member is thread-safe.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class ScaleEmulatorPrivate;

class ScaleEmulator
{
public:
    // How an injected fault answers a call.
    enum class FaultKind {
        Refuse, // the scale answers "refused" (the library reports a peer failure)
        Fail,   // the scale answers "failed" (the library reports a failure)
        Drop,   // the scale closes the connection instead of answering
        Hold,   // the scale takes the request and answers nothing more on that line (left open)
        // The scale does what was asked (an upload: streams its records; "upload
        // complete": marks them), then loses the answer:
        DropAnswer, // closes the line instead of the answer
        HoldAnswer, // answers nothing more on that line (left open)
        PowerOff,   // answers, then switches off: every line closes, nothing listens until start()
        Busy,       // the scale answers "busy" (status 4), whatever the call
    };
    // How the sales upload streams its records (a hostile or broken scale).
    enum class SalesStream {
        Whole,       // 1..n, total n, then "ok"
        RepeatLast,  // 1..n, then record n once more (total n)
        PastTotal,   // 1..n, then two more records numbered n+1, n+2 (total n)
        OutOfOrder,  // records 2 and 3 swapped: 1,3,2,4..n
        FailedReply, // 1..n, then the reply "failed"
        Short,       // 1..n-1 (total n), then "ok": the stream ends before its total
    };

    ScaleEmulator();
    ~ScaleEmulator(); // stops

    // Listens on address:port (port 0 picks a free port). False when the
    // address cannot be bound. Only loopback addresses (127.x.x.x) are accepted.
    bool start(const QString &address = QStringLiteral("127.0.0.1"), quint16 port = 0);
    // Opens a pseudo-terminal and serves it as the scale's serial line. The
    // slave's path is serialPath(); point the library's serial directory at its
    // folder and connect with its file name.
    bool startSerial();
    void stop();
    bool isRunning() const;
    QString address() const;
    quint16 port() const;
    QString serialPath() const;
    QString lastError() const;

    // What the scale reports about itself.
    void setProtocol(int protocol);                 // "Protocol" of the scale type: 0, 1 or 2
    void setFirmwareVersion(const QString &text);
    // The code page of the scale's texts (e.g. "windows-1252", "GBK"): texts
    // sent down are read in it and uploaded records are sent in it. Empty:
    // UTF-8. False for a code page the platform does not know.
    bool setCodePage(const QByteArray &name);
    void setPrinterInfo(const QJsonObject &info);   // answer of the printer state query
    void setPrinterInfoResult(int result);          // result code of that query (0 ok, -1 failed)
    // The scale's own serial number, sent with its scale type ("SerialNo"):
    // what tells one scale from another whatever address it has. Each
    // emulator makes up its own (kept in the state file); empty: none sent.
    void setSerialNumber(const QString &serial);
    QString serialNumber() const;

    // Sales records the scale holds, none of them delivered yet; streamed one
    // by one on upload (mode 1: those not yet delivered, mode 0: all). The
    // records of an upload are marked delivered only when the library says
    // "upload complete" right after it.
    void setSales(const QJsonArray &records);
    // Records sold since: appended, not yet delivered.
    void addSales(const QJsonArray &records);
    bool loadSalesFile(const QString &path);        // a JSON array of record objects (a string: a raw, non-JSON record)
    // PLU records answered by the PLU upload (when empty: the stored PLUs).
    void setUploadPlus(const QJsonArray &records);

    // Fault injection. `call` is the library entry name (e.g. "yxscaleDownLoadPLU",
    // "yxscaleConnect", "yxscaleDownLoadData"; "uploadComplete" for the word
    // "upload complete" that the sales upload sends). nth counts uses of that call from 1
    // since the last clearFaults(); nth 0 means every use.
    void injectFault(const QString &call, int nth, FaultKind kind);
    // Delays the answer to a call by ms (nth as above).
    void delayCall(const QString &call, int ms, int nth = 0);
    // Called on the emulator's thread with each use of a library call (its
    // entry name and its count since clearFaults) before the scale answers it,
    // so a test can act while the caller waits for that answer (e.g. ask the
    // communication thread to quit). Empty: none.
    void setCallHook(std::function<void(const QString &call, int nth)> hook);
    // Closes the connection when the k-th frame arrives or is due to go out:
    // frames counted from 1 since clearFaults over the frames of
    // yxscaleDownLoadData/yxscaleUploadData, the records that uploads
    // stream (the records before it go out, the k-th does not) and the
    // word "upload complete" (not taken when it is the k-th).
    void dropAtFrame(int k);
    // The same count; at the k-th frame the scale hangs: it keeps the line
    // open and answers nothing more on it.
    void holdAtFrame(int k);
    // Every sales upload sends its index-th record (from 1) with one byte
    // flipped on the line, after its check was put on: offset counts from
    // the first byte of the record's JSON text, a negative offset reaches
    // back into the message's header (until clearFaults).
    void damageSalesRecord(int index, int offset);
    // Answers every disconnect with a failure.
    void setFailDisconnect(bool fail);
    // Every sales upload streams its records so (until clearFaults).
    void setSalesStream(SalesStream stream);
    // A sales upload whose line has shown no sign of life for this long (no
    // request read, nothing taken off the line) is given up, so another line
    // is served; its "upload complete" is refused once another upload began.
    // Default SalesUploadIdleMs: longer than any live PC stays silent in an
    // upload (its commit of a large batch on a slow disk included), so only
    // a PC that is gone (powered off, unplugged, suspended) loses its upload.
    static constexpr int SalesUploadIdleMs = 600000;
    void setSalesUploadIdleMs(int ms);
    // True once a PowerOff fault switched the scale off (start() switches it on).
    bool isPoweredOff() const;
    void clearFaults();

    // The whole stored state as JSON (PROTOCOL.md, "Emulator state", lists its keys).
    QJsonObject state() const;
    // Forgets everything the jobs sent down (keeps identity, sales and faults).
    void resetState();
    bool dumpState(const QString &path) const;
    // Keeps the state in dir/state-<address>-<port>.json: loaded by start(),
    // written after every change.
    void setStateDir(const QString &dir);
    // That file's path once started with a state folder; empty otherwise.
    QString stateFilePath() const;

    // Sizes on the line of every request and of everything sent back for it
    // (reply and streamed records), in arrival order, while logging is on
    // (benchmarks replay them over a bare socket pair). Turning it on clears it.
    void setTrafficLog(bool on);
    QVector<QPair<int, int>> traffic() const;
    // The requests themselves, as they came on the line (length word
    // included), kept while the traffic log is on: a benchmark sends the
    // same messages again from a client of its own.
    QVector<QByteArray> trafficRequests() const;

    // Counters for tests.
    int callCount(const QString &call) const;
    int refusedFrames() const;     // frames refused for a wrong length or sum
    int openConnections() const;
    // A line's sales upload holds the scale (its records sent, not yet
    // marked, the line not yet seen gone): another line is answered "busy".
    bool salesUploadHeld() const;

    ScaleEmulator(const ScaleEmulator &) = delete;
    ScaleEmulator &operator=(const ScaleEmulator &) = delete;

private:
    std::unique_ptr<ScaleEmulatorPrivate> d;
};
