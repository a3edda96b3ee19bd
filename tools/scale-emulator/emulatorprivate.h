// The emulator's inside, shared by the files of its concerns: the wire and
// the sessions (emulatorwire.cpp), the records and the state
// (emulatorrecords.cpp), label and parameter frames (emulatorframes.cpp),
// fonts (emulatorfonts.cpp), faults (emulatorfaults.cpp) and serving the
// lines (emulatorserving.cpp). Not for use outside the emulator.
#pragma once

#include "scaleemulator.h"

#include "yxwire.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QTextCodec;

namespace scaleemu {

// ---- the wire (emulatorwire.cpp)

// The library entry a request stands for; null for none.
const char *entryName(quint16 op);
// Appends one streamed record message, written directly (no document).
void appendRecord(QByteArray &out, quint16 op, quint32 seq, int index, int total, const QByteArray &text);
qint64 steadyMs();

// ---- texts and records (emulatorrecords.cpp)

// A scale keeps its texts in one 8-bit code page; without one set, UTF-8 is
// tried first and Latin-1 taken for anything else.
QJsonDocument parseText(const QByteArray &text, QTextCodec *codec);
QString textOf(const QByteArray &bytes, QTextCodec *codec);
QString hex(const QByteArray &b);
// v in decimal, as QString::number writes it, without its locale machinery
// (one per stored PLU).
QString decimalText(qint64 v);
// The text of a request as UTF-8: in the scale's code page when one is set;
// without one, UTF-8 when it is, else an 8-bit text taken as Latin-1.
QByteArray utf8Text(const QByteArray &text, QTextCodec *codec);
// The text of each record as the scale sends it, UTF-8. A string entry
// stands for a record the scale garbled: it goes out as that raw text, not
// as JSON.
QVector<QByteArray> recordTexts(const QJsonArray &records);

// A PLU as the scale keeps it: the object's JSON text as it arrived, parsed
// only when someone looks at it (state, price updates, uploads), so a
// download of thousands costs a scan per batch, not a document per batch.
struct StoredPlu {
    QByteArray raw; // UTF-8 JSON object
    mutable QJsonObject obj;
    mutable bool parsed = false;
    const QJsonObject &object() const
    {
        if (!parsed) {
            obj = QJsonDocument::fromJson(raw).object();
            parsed = true;
        }
        return obj;
    }
    QJsonObject &object()
    {
        static_cast<const StoredPlu *>(this)->object();
        raw.clear();
        return obj;
    }
};

// ---- label and parameter frames (emulatorframes.cpp)

// Whether a frame has a frame's size and its byte sum.
bool frameValid(const QByteArray &f);
// A label is complete when its blocks 0..N-1 are all there and N is the
// bitmap block count for its height plus the four QR blocks. The bitmap rows
// are 56 bytes on the scale, or 80 for labels wider than 455 dots as the
// label editor sends them; whichever count matches tells the split.
QJsonObject labelsWithParts(QJsonObject labels);

// ---- fonts (emulatorfonts.cpp)

// The font file a frame of that command (short) or type (long) carries; null for none.
const char *fontFileOf(bool isLong, quint16 code);
// The font files received, for the state: packets, first packet, size and MD5 of each.
QJsonObject fontFilesState(const QHash<QString, QMap<quint32, QByteArray>> &packets);

// ---- faults (emulatorfaults.cpp)

struct FaultRule {
    QString call;
    int nth = 0;
    ScaleEmulator::FaultKind kind = ScaleEmulator::FaultKind::Fail;
};
struct DelayRule {
    QString call;
    int nth = 0;
    int ms = 0;
};

// ---- sessions

struct FileInProgress {
    bool active = false;
    QString call, kind, name;
    int size = 0, blocks = 0;
    QByteArray data;
};

struct Session {
    int fd = -1;
    bool serial = false;
    std::atomic<bool> done{false};
    std::thread thread;
    QByteArray inbuf;
    FileInProgress file;
    // The sales records the last request of this line streamed: [begin,
    // end) of the scale's records. Only "upload complete" as the very next
    // request marks them delivered; anything else forgets them.
    int pendingSalesBegin = -1;
    int pendingSalesEnd = -1;
    int pendingSalesUpload = 0; // which sales upload those records were (see salesUploadSerial)
    bool silent = false; // the scale hangs: it reads on and answers nothing more
    // Steady-clock milliseconds of the line's last sign of life: a request or
    // bytes read, or bytes taken off the line by the peer.
    std::atomic<qint64> lastSign{0};
};

} // namespace scaleemu

class ScaleEmulatorPrivate
{
public:
    using Message = yxwire::Message;
    using Session = scaleemu::Session;
    using StoredPlu = scaleemu::StoredPlu;
    mutable std::mutex m;
    QJsonObject st;
    // The PLUs and their batches change with every batch of a download of
    // thousands; kept out of st so that a batch costs its own records, not a
    // copy of everything stored before it. fullState() puts them back.
    // By LFCode as text. Hashed, as a download stores thousands one by one;
    // sortedPluKeys() gives them in a JSON object's order when that counts.
    QHash<QString, StoredPlu> plus;
    QStringList sortedPluKeys() const
    {
        QStringList keys = plus.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    QVector<QPair<int, int>> pluBatches; // batch index and size; JSON only when the state is read
    int protocol = 0;
    QTextCodec *codec = nullptr; // the scale's code page; null: UTF-8 out, guessed in
    QString firmwareVersion = QStringLiteral("YXS-EMU V1.00");
    QJsonObject printerInfo{{QStringLiteral("DeviceNo"), QStringLiteral("EMU-0001")},
                            {QStringLiteral("Version"), QStringLiteral("YXS-EMU V1.00")},
                            {QStringLiteral("Mileage"), 1234},
                            {QStringLiteral("PaperCnt"), 56}};
    int printerResult = 0;
    // The sales records as the scale sends them (compact JSON, UTF-8; a
    // string entry as its raw text), made once by setSales so that an upload
    // of many thousands costs copies, not documents.
    QVector<QByteArray> salesText;
    int salesDelivered = 0; // the first salesDelivered records have been delivered (marked on "upload complete")
    QJsonArray uploadPlus;
    QList<scaleemu::FaultRule> faults;
    QList<scaleemu::DelayRule> delays;
    QHash<QString, int> counts;
    int frames = 0;
    int dropFrame = 0;
    int holdFrame = 0;
    // A sales record sent damaged: its index in the upload (0: none) and the
    // byte flipped, counted from the start of its text (negative: back into
    // its header).
    int damageIndex = 0;
    int damageOffset = 0;
    std::function<void(const QString &, int)> callHook;
    bool logTraffic = false;
    QVector<QPair<int, int>> trafficLog;
    QVector<QByteArray> trafficRequests;
    bool failDisconnect = false;
    int refused = 0;
    ScaleEmulator::SalesStream salesStream = ScaleEmulator::SalesStream::Whole;
    // The line whose sales upload is open (from the request to the next
    // request on that line or its end): a scale serves one at a time.
    const Session *salesOwner = nullptr;
    // Sales uploads begun so far: only the latest may be marked by its word.
    int salesUploadSerial = 0;
    std::atomic<int> salesUploadIdleMs{ScaleEmulator::SalesUploadIdleMs};
    // The scale's serial number (its identity), made up once per emulator.
    QString serialNo = QStringLiteral("EMU-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    std::atomic<bool> poweredOff{false};
    QHash<QString, QMap<quint32, QByteArray>> fontPackets;
    QString stateDir;
    QString lastError;

    QString address;
    quint16 port = 0;
    int listenFd = -1;
    int ptyMaster = -1, ptySlave = -1;
    QString ptyPath;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;
    std::mutex sessionsMutex;
    std::list<std::unique_ptr<Session>> sessions;

    ~ScaleEmulatorPrivate() { stopAll(); }

    void stopAll();
    void acceptLoop();
    void serve(Session *s);
    // What happens in place of the answer, after the work is done.
    enum class Answer { Send, Drop, Hold, PowerOff };
    // Streamed records of an upload: sent before the reply, in chunks.
    struct Upload {
        quint16 op = 0;
        quint32 seq = 0;
        QVector<QByteArray> texts; // UTF-8
        QVector<int> indexes;      // the index each text is sent with (1.. in turn unless the stream is malformed)
        int total = 0;             // the total every record claims
        QTextCodec *codec = nullptr;
        int dropAt = -1; // the line closes before this record (of texts)
        int holdAt = -1; // the scale goes silent before this record
        int damageAt = -1;   // this record (of texts) goes out with one byte flipped
        int damageOffset = 0; // which byte, from the start of its text
        Answer answer = Answer::Send;
    };
    // Switches the scale off: nothing listens, every line closes.
    void powerOff();
    bool handle(Session *s, const Message &req, QList<Message> *out, Upload *upload); // false: drop the line
    // Counts the call, then applies its faults and delays: go on with the
    // entry, close the line, or end here (the reply, if any, in out).
    enum class Before { Go, DropLine, Done };
    Before beforeEntry(Session *s, const Message &req, const QString &call, QList<Message> *out, Upload *upload);
    // One handler per entry, under m: fills the reply r (Ok when called) and
    // returns whether the scale's state changed (and is to be written).
    struct Call {
        Session *s;
        const Message &req;
        const QString &call; // the entry's name
        Upload *upload;
        int pendingBegin; // the records of the upload just streamed, or -1
        int pendingEnd;
        int pendingUpload; // which sales upload streamed them
    };
    bool onHello(const Call &c, Message &r);
    bool onBye(const Call &c, Message &r);
    bool onGetScaleType(const Call &c, Message &r);
    bool onDownLoadData(const Call &c, Message &r);
    bool onUploadData(const Call &c, Message &r);
    bool onUploadRecords(const Call &c, Message &r);
    bool onUploadDone(const Call &c, Message &r);
    bool onFileBegin(const Call &c, Message &r);
    bool onFileBlock(const Call &c, Message &r);
    bool onFileEnd(const Call &c, Message &r);
    bool onFirmwareVersion(const Call &c, Message &r);
    bool onPrnInfo(const Call &c, Message &r);
    bool onTextEntry(const Call &c, Message &r);
    bool sendAll(Session *s, const QByteArray &bytes);
    void sleepMs(int ms);

    // Under m.
    QString stateFile() const
    {
        return stateDir + QStringLiteral("/state-%1-%2.json").arg(address).arg(port);
    }
    // The state file is rewritten at most every PersistIntervalMs: a PLU file
    // of thousands of records arrives in batches of four, and writing the
    // whole state after each would cost more than the transfer itself.
    // flushState() writes what is still pending (idle loops, stop).
    static constexpr int PersistIntervalMs = 500;
    bool dirty = false;
    std::chrono::steady_clock::time_point lastWrite{};
    void writeState();
    // Takes up the state file of address:port, when there is one (start).
    void restoreState();
    void persist();
    void flushState(); // takes m
    QJsonObject fullState() const;
    void setIn(const QString &group, const QString &key, const QJsonValue &v)
    {
        QJsonObject o = st.value(group).toObject();
        o[key] = v;
        st[group] = o;
    }
    void bump(const QString &key, int by = 1) { st[key] = st.value(key).toInt() + by; }
    int deliveredSales() const { return qBound(0, salesDelivered, salesText.size()); }

    Message reply(const Message &req, qint32 status) const
    {
        Message r;
        r.kind = yxwire::Reply;
        r.op = req.op;
        r.seq = req.seq;
        r.status = status;
        return r;
    }
    qint32 downFrame(const QByteArray &f);
    qint32 upFrame(const QByteArray &f, QByteArray *replyFrame);
    qint32 applyText(quint16 op, const Message &req);

    // Under m. Makes the sales upload's stream as salesStream says; true when
    // it is not a whole upload (malformed, or answered "failed").
    bool malformSales(Upload *u, Message *r) const;
};
