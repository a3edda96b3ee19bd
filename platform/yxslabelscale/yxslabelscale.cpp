// The scale library: connections, the wire protocol and the work done on the
// computer (font files, custom barcode records). See PROTOCOL.md.
#include "yxslabelscale.h"

#include "fontfile.h"
#include "yxwire.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int PollSliceMs = 50; // cancel is polled at least this often
// How long the goodbye still waits for its answer once a cancel is seen.
constexpr int GoodbyeGraceMs = 250;

// ---------------------------------------------------------------- settings

struct LibSettings {
    QString programDir = QDir::currentPath();
    QString iniPath;
    int tcpPort = 5002;
    int connectTimeoutMs = 3000;
    int replyTimeoutMs = 5000;
    QString serialDir = QStringLiteral("/dev");
    QString workDir; // empty: localdata.dat, else the program directory
};

std::mutex g_settingsMutex;
LibSettings g_settings;

// The code page of the texts the programs hand over and get back (paths,
// font names, JSON): the scales' code page, "CharEncoding" of the
// "Function" group of the SYSTEM.CFG loaded, as the programs themselves use
// it. None set, or a name no codec knows: UTF-8.
std::atomic<QTextCodec *> g_textCodec{nullptr};

QTextCodec *textCodec()
{
    QTextCodec *c = g_textCodec.load();
    return c ? c : QTextCodec::codecForMib(106);
}

QString fromCallerText(const char *text)
{
    return text ? textCodec()->toUnicode(text) : QString();
}

QByteArray toCallerText(const QString &text)
{
    return textCodec()->fromUnicode(text);
}
std::atomic<int> g_hzCodeTable{1};

LibSettings settings()
{
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_settings;
}

using IniData = QHash<QString, QHash<QString, QString>>;

// Group and key names compare without case, as the programs' settings do.
IniData readIni(const QString &path, bool *ok)
{
    IniData data;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return data;
    }
    if (ok)
        *ok = true;
    QString group = QStringLiteral("general");
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray raw : lines) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        data[group][key] = value;
    }
    return data;
}

QString iniValue(const IniData &d, const char *group, const char *key)
{
    return d.value(QString::fromLatin1(group).toLower()).value(QString::fromLatin1(key).toLower());
}

int iniInt(const IniData &d, const char *group, const char *key, int def, int lo, int hi)
{
    bool ok = false;
    const int v = iniValue(d, group, key).toInt(&ok);
    return ok && v >= lo && v <= hi ? v : def;
}

QString workDir()
{
    const LibSettings s = settings();
    if (!s.workDir.isEmpty() && QFileInfo(s.workDir).isDir())
        return s.workDir;
    bool ok = false;
    const IniData local = readIni(s.programDir + QStringLiteral("/localdata.dat"), &ok);
    const QString dir = iniValue(local, "VKT500", "WorkDir");
    if (ok && !dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return s.programDir;
}

// ---------------------------------------------------------------- cancel

std::atomic<YxScaleCancelCallback> g_cancelCallback{nullptr};
std::atomic<quint64> g_breakEpoch{0};

struct Conn {
    int fd = -1;
    bool serial = false;
    int handle = 0;
    std::timed_mutex mutex; // one call at a time per connection
    quint32 seq = 0;
    bool dead = false;
    // Requests that went out and were given up (time-out, cancel) before
    // their answer came: the scale is slow or gone. Their late answers are
    // skipped as they come; while one is owed, no goodbye is said.
    int owed = 0;
    QByteArray inbuf; // what was read from the line; taken from inpos on
    int inpos = 0;
    QByteArray outbuf; // the request being written, kept so that a call costs no allocation
    std::atomic<quint64> breakEpoch{0};
    ~Conn()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// What a call in progress compares against to learn that it was broken off.
struct CallCtx {
    quint64 epoch = 0;
    Conn *conn = nullptr;
    quint64 connEpoch = 0;
    bool ignoreCancel = false;
    // The request goes out whatever a cancel says (the word that ends a
    // sales upload); only the wait for its answer hears the cancel.
    bool sendDespiteCancel = false;
    // >= 0: a cancel does not end the wait for the answer at once, it cuts
    // what is left of it to this many milliseconds.
    int cancelGraceMs = -1;
};

CallCtx makeCtx(Conn *c, bool ignoreCancel = false)
{
    CallCtx ctx;
    ctx.epoch = g_breakEpoch.load();
    ctx.conn = c;
    ctx.connEpoch = c ? c->breakEpoch.load() : 0;
    ctx.ignoreCancel = ignoreCancel;
    return ctx;
}

// A cancel or break asked for since the call began, whatever the call makes of it.
bool cancelSeen(const CallCtx &ctx)
{
    if (g_breakEpoch.load() != ctx.epoch)
        return true;
    if (ctx.conn && ctx.conn->breakEpoch.load() != ctx.connEpoch)
        return true;
    const YxScaleCancelCallback cb = g_cancelCallback.load();
    return cb && cb();
}

bool aborted(const CallCtx &ctx)
{
    return !ctx.ignoreCancel && cancelSeen(ctx);
}

// ---------------------------------------------------------------- connections

std::mutex g_connMutex;
std::map<int, std::shared_ptr<Conn>> g_conns;
int g_nextHandle = 1; // under g_connMutex; handles are never reused
thread_local int t_lastHandle = 0;

std::shared_ptr<Conn> findConn(int handle)
{
    std::lock_guard<std::mutex> lock(g_connMutex);
    auto it = g_conns.find(handle);
    return it == g_conns.end() ? nullptr : it->second;
}

int registerConn(const std::shared_ptr<Conn> &c)
{
    std::lock_guard<std::mutex> lock(g_connMutex);
    if (g_nextHandle == INT_MAX)
        return 0;
    c->handle = g_nextHandle++;
    g_conns[c->handle] = c;
    return c->handle;
}

std::shared_ptr<Conn> takeConn(int handle)
{
    std::lock_guard<std::mutex> lock(g_connMutex);
    auto it = g_conns.find(handle);
    if (it == g_conns.end())
        return nullptr;
    std::shared_ptr<Conn> c = it->second;
    g_conns.erase(it);
    return c;
}

int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

int writeAll(Conn &c, const QByteArray &bytes, const CallCtx &ctx, Clock::time_point deadline)
{
    int done = 0;
    bool full = false; // the line took nothing last time: wait until it takes more
    while (done < bytes.size()) {
        if (aborted(ctx)) {
            if (done > 0)
                c.dead = true; // half a message is on the line
            return YXSCALE_ERR_ABORTED;
        }
        if (Clock::now() >= deadline) {
            if (done > 0)
                c.dead = true;
            return YXSCALE_ERR_TIMEOUT;
        }
        if (full) {
            pollfd p{c.fd, POLLOUT, 0};
            const int r = ::poll(&p, 1, qMin(PollSliceMs, qMax(1, msLeft(deadline))));
            if (r < 0 && errno != EINTR) {
                c.dead = true;
                return YXSCALE_ERR_CLOSED;
            }
            if (r <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
                c.dead = true;
                return YXSCALE_ERR_CLOSED;
            }
        }
        // Straight onto the line; a wait only when it is full.
        const ssize_t n = c.serial ? ::write(c.fd, bytes.constData() + done, size_t(bytes.size() - done))
                                   : ::send(c.fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                full = true;
                continue;
            }
            if (errno == EINTR)
                continue;
            c.dead = true;
            return YXSCALE_ERR_CLOSED;
        }
        full = false;
        done += int(n);
    }
    return YXSCALE_OK;
}

// Arguments of a streamed record are two small numbers; more is garbage.
constexpr quint32 MaxRecordArgs = 64 * 1024;
constexpr int ReadChunk = 64 * 1024;

// The next whole message of the receive buffer, seen in place (valid until
// the next read into the buffer). -1: garbage on the line; -2: a message
// whose check does not match (damaged on the way); 0: not complete yet; 1: a
// message. Nothing is copied and no JSON is parsed here.
int nextMessage(Conn &c, yxwire::BodyView *v)
{
    const int avail = c.inbuf.size() - c.inpos;
    if (avail < 4)
        return 0;
    const char *p = c.inbuf.constData() + c.inpos;
    const quint32 len = yxwire::getU32(p);
    if (len < quint32(yxwire::MinBody) || len > yxwire::MaxBody)
        return -1;
    if (quint32(avail) < 4 + len)
        return 0;
    if (!yxwire::bodyIntact(p + 4, len))
        return -2;
    if (quint8(p[5]) == yxwire::Record && yxwire::getU32(p + 16) > MaxRecordArgs)
        return -1;
    if (!yxwire::viewBody(p + 4, len, v))
        return -1;
    c.inpos += int(4 + len);
    return 1;
}

// Waits for more of the line and appends it to the receive buffer.
int readMore(Conn &c, const CallCtx &ctx, Clock::time_point deadline)
{
    bool graceStarted = false;
    for (;;) {
        if (ctx.cancelGraceMs >= 0) {
            if (!graceStarted && !ctx.ignoreCancel && cancelSeen(ctx)) {
                graceStarted = true;
                deadline = qMin(deadline, Clock::now() + std::chrono::milliseconds(ctx.cancelGraceMs));
            }
        } else if (aborted(ctx)) {
            return YXSCALE_ERR_ABORTED;
        }
        if (Clock::now() >= deadline)
            return YXSCALE_ERR_TIMEOUT;
        pollfd p{c.fd, POLLIN, 0};
        const int r = ::poll(&p, 1, qMin(PollSliceMs, qMax(1, msLeft(deadline))));
        if (r < 0 && errno != EINTR) {
            c.dead = true;
            return YXSCALE_ERR_CLOSED;
        }
        if (r <= 0)
            continue;
        // Drop what was taken already, moving no more than is dropped; the
        // reserved buffer is kept, so a stream of records costs no allocation.
        if (c.inbuf.capacity() < 2 * ReadChunk)
            c.inbuf.reserve(2 * ReadChunk);
        if (c.inpos > 0 && c.inpos >= c.inbuf.size() - c.inpos) {
            c.inbuf.remove(0, c.inpos);
            c.inpos = 0;
        }
        const int old = c.inbuf.size();
        c.inbuf.resize(old + ReadChunk);
        const ssize_t n = ::read(c.fd, c.inbuf.data() + old, size_t(c.inbuf.size() - old));
        c.inbuf.resize(old + int(n > 0 ? n : 0));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            c.dead = true;
            return YXSCALE_ERR_CLOSED;
        }
        if (n > 0)
            return YXSCALE_OK;
    }
}

// The index and total of a streamed record; false when its arguments are
// not a JSON object.
bool recordArgs(const yxwire::BodyView &v, int *index, int *total)
{
    if (yxwire::plainRecordArgs(v.args, v.argsLength, index, total))
        return true;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(v.args, int(v.argsLength)), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    *index = o.value(QStringLiteral("index")).toInt();
    *total = o.value(QStringLiteral("total")).toInt();
    return true;
}

int statusToResult(qint32 status, quint16 op)
{
    switch (status) {
    case yxwire::Ok:
        return YXSCALE_OK;
    case yxwire::Refused:
        return YXSCALE_ERR_PEER;
    case yxwire::BadRequest:
        return YXSCALE_ERR_BADARG;
    case yxwire::Busy:
        // "Busy" is an answer of the sales upload alone; anywhere else it is
        // just a failure.
        return op == yxwire::OpUploadSaleData ? YXSCALE_ERR_BUSY : YXSCALE_ERR_FAILED;
    case yxwire::Taken:
        return op == yxwire::OpUploadDone ? YXSCALE_ERR_TAKEN : YXSCALE_ERR_FAILED;
    default:
        return YXSCALE_ERR_FAILED;
    }
}

// One streamed record: its index and total and its JSON text, which ends
// with a zero byte while the function runs. False: stop (aborted).
using RecordFn = std::function<bool(int index, int total, const char *json)>;

// One request and its reply. Only the uploads take streamed records (they
// pass onRecord), and only there does a record restart the reply deadline;
// anywhere else a record, like an answer to another operation, is a
// protocol error. So no peer can hold a call past its deadline.
int transact(Conn &c, const CallCtx &ctx, yxwire::Message req, yxwire::Message *reply, int timeoutMs,
             const RecordFn &onRecord = RecordFn())
{
    if (c.dead)
        return YXSCALE_ERR_CLOSED;
    req.kind = yxwire::Request;
    req.seq = ++c.seq;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    yxwire::encodeInto(c.outbuf, req);
    CallCtx writeCtx = ctx;
    writeCtx.ignoreCancel = ctx.ignoreCancel || ctx.sendDespiteCancel;
    int rc = writeAll(c, c.outbuf, writeCtx, deadline);
    if (rc != YXSCALE_OK)
        return rc;
    // From here the request is on the line: given up, its answer is owed.
    struct Owed {
        Conn &c;
        bool answered = false;
        ~Owed()
        {
            if (!answered && !c.dead)
                ++c.owed;
        }
    } owed{c};
    for (;;) {
        yxwire::BodyView m;
        const int got = nextMessage(c, &m);
        if (got < 0) {
            c.dead = true;
            return got == -2 ? YXSCALE_ERR_DAMAGED : YXSCALE_ERR_PEER;
        }
        if (got == 0) {
            rc = readMore(c, ctx, deadline);
            if (rc != YXSCALE_OK)
                return rc;
            continue;
        }
        // Only a record's arguments are read (its index and total); those of
        // a reply are left unparsed, so a huge argument block costs no time.
        int index = 0, total = 0;
        if (m.kind == yxwire::Record && !recordArgs(m, &index, &total)) {
            c.dead = true;
            return YXSCALE_ERR_PEER;
        }
        if (m.seq != req.seq) {
            // The late answer of a call that was broken off.
            if (m.kind == yxwire::Reply && c.owed > 0)
                --c.owed;
            continue;
        }
        const bool wantedRecord = m.kind == yxwire::Record && onRecord;
        if (m.op != req.op || (m.kind != yxwire::Reply && !wantedRecord)) {
            c.dead = true;
            return YXSCALE_ERR_PEER;
        }
        if (wantedRecord) {
            // The text is handed over where it lies, ended by a zero byte
            // put after it for the call (and the byte there put back).
            static const char empty[] = "";
            const char *json = empty;
            char *after = nullptr;
            char kept = 0;
            if (m.blob0) {
                const qptrdiff at = m.blob0 - c.inbuf.constData();
                char *const base = c.inbuf.data(); // the buffer is never shared: no copy
                after = base + at + m.blob0Length;
                kept = *after;
                *after = '\0';
                json = base + at;
            }
            struct PutBack {
                char *at;
                char byte;
                ~PutBack()
                {
                    if (at)
                        *at = byte;
                }
            } putBack{after, kept};
            if (!onRecord(index, total, json)) {
                c.dead = true; // the rest of the stream is still coming: the line is given up
                return YXSCALE_ERR_ABORTED;
            }
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            continue;
        }
        // The reply's blobs are copied out (checked above already).
        owed.answered = true;
        if (reply)
            yxwire::decodeBody(QByteArray::fromRawData(m.body, int(m.size)), reply, false);
        return statusToResult(m.status, req.op);
    }
}

// Runs body with the connection of handle locked.
template <class F> int withConn(int handle, F body, bool ignoreCancel = false)
{
    try {
        std::shared_ptr<Conn> c = findConn(handle);
        if (!c)
            return YXSCALE_ERR_HANDLE;
        const CallCtx ctx = makeCtx(c.get(), ignoreCancel);
        // A call waiting for another thread's call on the same connection
        // still hears a cancel.
        std::unique_lock<std::timed_mutex> lock(c->mutex, std::defer_lock);
        while (!lock.try_lock_for(std::chrono::milliseconds(PollSliceMs)))
            if (aborted(ctx))
                return YXSCALE_ERR_ABORTED;
        return body(*c, ctx);
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

// A call's arguments: a JSON object, or, for the one-number arguments of the
// calls made thousands of times in a row, the same compact text written
// directly (no object to build and write per call).
struct CallArgs {
    QJsonObject object;
    QByteArray text;
    CallArgs() = default;
    CallArgs(const QJsonObject &o) : object(o) {}
    // {"key":value}, as argsJson writes an object of one whole number.
    static CallArgs number(const char *key, qint64 value)
    {
        char buf[96];
        const int n = std::snprintf(buf, sizeof buf, "{\"%s\":%lld}", key, static_cast<long long>(value));
        CallArgs a;
        a.text = QByteArray(buf, n);
        return a;
    }
};

int simpleCall(int handle, quint16 op, const CallArgs &args, const QList<QByteArray> &blobs,
               yxwire::Message *reply = nullptr)
{
    const int timeout = settings().replyTimeoutMs;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        yxwire::Message req;
        req.op = op;
        req.args = args.object;
        req.argsText = args.text;
        req.blobs = blobs;
        return transact(c, ctx, req, reply, timeout);
    });
}

// A NUL-terminated text; with a length, at most that many bytes and never
// past the NUL. The bytes stay the caller's (read in place for the call).
bool textArg(const char *text, int length, QByteArray *out)
{
    if (!text)
        return false;
    const size_t n = length < 0 ? std::strlen(text) : strnlen(text, size_t(length));
    if (n > size_t(INT_MAX))
        return false;
    *out = QByteArray::fromRawData(text, int(n));
    return true;
}

int textCall(int handle, quint16 op, const char *text, const CallArgs &args = CallArgs(), int length = -1)
{
    QByteArray t;
    if (!textArg(text, length, &t))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, op, args, {t});
}

// A text call whose caller gives the text's length; a negative length is refused.
int sizedTextCall(int handle, quint16 op, const char *text, int length, const CallArgs &args = CallArgs())
{
    if (length < 0)
        return YXSCALE_ERR_BADARG;
    return textCall(handle, op, text, args, length);
}

QJsonObject numberArg(int number)
{
    return QJsonObject{{QStringLiteral("number"), number}};
}

// A frame of the given length (261 or 265) with its marker and sum right.
bool isWholeFrame(const QByteArray &f, int length)
{
    if (f.size() != length)
        return false;
    if (length == YXSCALE_LONG_FRAME_SIZE && quint8(f.at(0)) != 0xD2)
        return false;
    return yxwire::byteSum(f.constData(), length - 2) == yxwire::getU16(f.constData() + length - 2);
}

// An answer is handed over whole or not at all: a cut JSON text no longer
// parses, and the caller would take defaults for what the scale said.
int copyText(const QByteArray &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return YXSCALE_ERR_BADARG;
    if (text.size() > size - 1) {
        buffer[0] = '\0';
        return YXSCALE_ERR_TOOLONG;
    }
    std::memcpy(buffer, text.constData(), size_t(text.size()));
    buffer[text.size()] = '\0';
    return YXSCALE_OK;
}

// ---------------------------------------------------------------- transports

bool parseTcpAddress(const QByteArray &address, sockaddr_in *sa, int defaultPort)
{
    QByteArray host = address.trimmed();
    int port = defaultPort;
    const int colon = host.indexOf(':');
    if (colon >= 0) {
        bool ok = false;
        port = host.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            return false;
        host = host.left(colon);
    }
    std::memset(sa, 0, sizeof *sa);
    sa->sin_family = AF_INET;
    sa->sin_port = htons(quint16(port));
    return ::inet_pton(AF_INET, host.constData(), &sa->sin_addr) == 1;
}

int openTcp(const sockaddr_in &sa, int timeoutMs, const CallCtx &ctx, int *fdOut)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return YXSCALE_ERR_FAILED;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return YXSCALE_ERR_REFUSED;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (aborted(ctx)) {
            ::close(fd);
            return YXSCALE_ERR_ABORTED;
        }
        if (Clock::now() >= deadline) {
            ::close(fd);
            return YXSCALE_ERR_TIMEOUT;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, qMin(PollSliceMs, qMax(1, msLeft(deadline))));
        if (r <= 0)
            continue;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            ::close(fd);
            return err == ETIMEDOUT ? YXSCALE_ERR_TIMEOUT : YXSCALE_ERR_REFUSED;
        }
        *fdOut = fd;
        return YXSCALE_OK;
    }
}

speed_t baudConstant(int baud, bool *ok)
{
    *ok = true;
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default:
        *ok = false;
        return B0;
    }
}

// The port name is looked up in the serial directory and must stay there.
int openSerial(const QByteArray &name, int baud, int *fdOut)
{
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$"));
    const QString portName = fromCallerText(name).trimmed();
    if (!safeName.match(portName).hasMatch())
        return YXSCALE_ERR_BADARG;
    bool knownRate = true;
    const speed_t speed = baudConstant(baud, &knownRate);
    if (baud != 0 && !knownRate)
        return YXSCALE_ERR_BADARG;
    const QString path = settings().serialDir + QLatin1Char('/') + portName;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EINVAL ? YXSCALE_ERR_BADARG : YXSCALE_ERR_REFUSED;
    if (::isatty(fd)) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            t.c_cflag |= CLOCAL | CREAD;
            if (baud != 0) {
                ::cfsetispeed(&t, speed);
                ::cfsetospeed(&t, speed);
            }
            ::tcsetattr(fd, TCSANOW, &t);
        }
        ::tcflush(fd, TCIOFLUSH); // nothing of an earlier session may be read as an answer
    }
    *fdOut = fd;
    return YXSCALE_OK;
}

// Opens the transport and greets the scale; the connection is not registered yet.
int openConnection(const char *address, int mode, std::shared_ptr<Conn> *out)
{
    if (!address || !*address)
        return YXSCALE_ERR_BADARG;
    const LibSettings s = settings();
    const QByteArray addr(address);
    auto c = std::make_shared<Conn>();
    const CallCtx ctx = makeCtx(c.get());
    sockaddr_in sa{};
    int rc;
    QJsonObject hello;
    if (parseTcpAddress(addr, &sa, s.tcpPort)) {
        if (mode != 0 && mode != 1)
            return YXSCALE_ERR_BADARG;
        rc = openTcp(sa, s.connectTimeoutMs, ctx, &c->fd);
        hello.insert(QStringLiteral("transport"), QStringLiteral("tcp"));
        hello.insert(QStringLiteral("mode"), mode);
    } else {
        rc = openSerial(addr, mode, &c->fd);
        c->serial = true;
        hello.insert(QStringLiteral("transport"), QStringLiteral("serial"));
        hello.insert(QStringLiteral("baud"), mode);
    }
    if (rc != YXSCALE_OK)
        return rc;
    yxwire::Message req;
    req.op = yxwire::OpHello;
    req.args = hello;
    rc = transact(*c, ctx, req, nullptr, s.connectTimeoutMs);
    // Whatever the scale answers in place of a welcome (refused, failed, bad
    // request, garbage, a closed line) is a refusal.
    if (rc == YXSCALE_ERR_FAILED || rc == YXSCALE_ERR_PEER || rc == YXSCALE_ERR_CLOSED || rc == YXSCALE_ERR_BADARG)
        return YXSCALE_ERR_REFUSED;
    if (rc != YXSCALE_OK)
        return rc;
    *out = c;
    return YXSCALE_OK;
}

// The goodbye ends the job cleanly, so a cancel does not stop it going out;
// but once a cancel is seen its answer is waited for only GoodbyeGraceMs
// more. A line that still owes the answer to a request given up (the scale
// timed out or the call was cancelled) is closed without one: the scale is
// slow or gone, and the goodbye would only wait for it again.
int closeConnection(Conn &c)
{
    // Closed without a goodbye while an answer is owed: the line is closed
    // all the same (0); only a line that broke answers -8.
    int rc = c.dead ? YXSCALE_ERR_CLOSED : YXSCALE_OK;
    if (!c.dead && c.owed == 0) {
        yxwire::Message req;
        req.op = yxwire::OpBye;
        CallCtx ctx = makeCtx(&c);
        ctx.sendDespiteCancel = true;
        ctx.cancelGraceMs = GoodbyeGraceMs;
        rc = transact(c, ctx, req, nullptr, settings().replyTimeoutMs);
    }
    ::close(c.fd);
    c.fd = -1;
    c.dead = true;
    return rc;
}

// ---------------------------------------------------------------- files

QString md5Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Sends a whole file in blocks; progress(current, total) after each block.
int sendFile(Conn &c, const CallCtx &ctx, const char *call, const QString &kind, const QString &name,
             const QByteArray &data, const std::function<void(int, int)> &progress)
{
    const int timeout = settings().replyTimeoutMs;
    const int blocks = (data.size() + yxwire::FileBlockSize - 1) / yxwire::FileBlockSize;
    yxwire::Message req;
    req.op = yxwire::OpFileBegin;
    req.args = QJsonObject{{QStringLiteral("call"), QString::fromLatin1(call)},
                           {QStringLiteral("kind"), kind},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("size"), data.size()},
                           {QStringLiteral("blocks"), blocks}};
    int rc = transact(c, ctx, req, nullptr, timeout);
    if (rc != YXSCALE_OK)
        return rc;
    if (progress)
        progress(0, blocks);
    for (int i = 0; i < blocks; ++i) {
        if (aborted(ctx))
            return YXSCALE_ERR_ABORTED;
        yxwire::Message blk;
        blk.op = yxwire::OpFileBlock;
        blk.args = QJsonObject{{QStringLiteral("index"), i}};
        blk.blobs = {data.mid(i * yxwire::FileBlockSize, yxwire::FileBlockSize)};
        rc = transact(c, ctx, blk, nullptr, timeout);
        if (rc != YXSCALE_OK)
            return rc;
        if (progress)
            progress(i + 1, blocks);
    }
    yxwire::Message end;
    end.op = yxwire::OpFileEnd;
    end.args = QJsonObject{{QStringLiteral("md5"), md5Hex(data)}};
    return transact(c, ctx, end, nullptr, timeout);
}

bool readWholeFile(const QString &path, QByteArray *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QJsonObject parseLocalJsonObject(const char *json, bool *ok)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(fromCallerText(json).toUtf8(), &err);
    *ok = err.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

int buildRarewords(const std::function<void(int, int)> &progress)
{
    const QString dat = settings().programDir + QStringLiteral("/OTHERHZ.dat");
    QByteArray raw;
    if (!readWholeFile(dat, &raw))
        return YXSCALE_ERR_FILE;
    const QList<quint16> codes = yxfont::rareWordCodes(raw);
    if (progress)
        progress(0, codes.size());
    yxfont::Params p;
    p.codeTable = g_hzCodeTable.load();
    const QByteArray font = yxfont::build(24, 24, true, p, codes);
    if (font.isNull())
        return YXSCALE_ERR_BADARG; // more entries than a font file may hold
    if (!writeWholeFile(workDir() + QStringLiteral("/OTHERHZ.FNT"), font))
        return YXSCALE_ERR_FILE;
    if (progress)
        progress(codes.size(), codes.size());
    return YXSCALE_OK;
}

constexpr int CustomBarRecord = 64;
constexpr int CustomBarFormatMax = CustomBarRecord - 4;
constexpr int CustomBarPerFrame = 256 / CustomBarRecord;
constexpr quint16 CustomBarFrameType = 11;
static_assert(CustomBarPerFrame * CustomBarRecord == 256, "custom barcode records fill a frame's data");

// Long frames (type 11) with 4 records of 64 bytes: BarID u16, BarKind u8,
// OffsetLen u8, format text NUL-padded to 60 bytes.
int customBarFrames(const char *json, QByteArray *out)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(fromCallerText(json).toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return YXSCALE_ERR_BADARG;
    const QJsonArray arr = doc.array();
    QByteArray records;
    for (const QJsonValue &v : arr) {
        const QJsonObject o = v.toObject();
        const int id = o.value(QStringLiteral("BarID")).toInt(-1);
        const QByteArray format = toCallerText(o.value(QStringLiteral("BarFormat")).toString());
        if (id < 0 || id > 0xFFFF || format.size() > CustomBarFormatMax)
            return YXSCALE_ERR_BADARG; // better nothing than a cut format on the scale
        QByteArray rec(CustomBarRecord, '\0');
        yxwire::putU16(rec, 0, quint16(id));
        rec[2] = char(o.value(QStringLiteral("BarKind")).toInt() & 0xFF);
        rec[3] = char(o.value(QStringLiteral("OffsetLen")).toInt() & 0xFF);
        std::memcpy(rec.data() + 4, format.constData(), size_t(format.size()));
        records += rec;
    }
    const int frames = (records.size() + 255) / 256;
    for (int i = 0; i < frames; ++i) {
        QByteArray f(YXSCALE_LONG_FRAME_SIZE, '\0');
        f[0] = char(0xD2);
        yxwire::putU16(f, 1, CustomBarFrameType);
        yxwire::putU32(f, 3, quint32(i));
        const QByteArray data = records.mid(i * 256, 256);
        std::memcpy(f.data() + 7, data.constData(), size_t(data.size()));
        yxwire::putU16(f, 263, yxwire::byteSum(f.constData(), 263));
        *out += f;
    }
    return YXSCALE_OK;
}

int charsetOfFont(const QString &name)
{
    const QString n = name.toLower();
    static const char *const gb[] = {"simsun", "simhei", "nsimsun", "yahei", "kaiti", "fangsong", "wenquanyi",
                                     "wqy", "cjk sc", "song", "hei"};
    static const char *const big5[] = {"mingliu", "jhenghei", "cjk tc", "big5"};
    static const char *const sjis[] = {"gothic", "mincho", "meiryo", "cjk jp"};
    static const char *const hangul[] = {"gulim", "batang", "dotum", "malgun", "cjk kr"};
    for (const char *k : big5)
        if (n.contains(QLatin1String(k)))
            return 136;
    for (const char *k : sjis)
        if (n.contains(QLatin1String(k)))
            return 128;
    for (const char *k : hangul)
        if (n.contains(QLatin1String(k)))
            return 129;
    for (const char *k : gb)
        if (n.contains(QLatin1String(k)))
            return 134;
    return 0;
}

} // namespace

// ==================================================================== entries

extern "C" {

int YXSCALE_CALL yxscaleLoadIniFile(const char *path)
{
    try {
        if (!path || !*path)
            return YXSCALE_ERR_BADARG;
        // The path comes in the code page the program uses, which this file
        // is about to name: the one of the last load first, then the others
        // a program may use; the one that names an existing file wins.
        QString file = fromCallerText(path);
        for (const char *name : {"UTF-8", "GBK", "Big5", "windows-1252"}) {
            if (QFileInfo::exists(file))
                break;
            if (QTextCodec *c = QTextCodec::codecForName(name)) {
                const QString other = c->toUnicode(path);
                if (QFileInfo::exists(other))
                    file = other;
            }
        }
        bool ok = false;
        const IniData d = readIni(file, &ok);
        const QByteArray codePage = iniValue(d, "Function", "CharEncoding").toLatin1();
        g_textCodec.store(codePage.isEmpty() ? nullptr : QTextCodec::codecForName(codePage));
        LibSettings s;
        s.iniPath = file;
        s.programDir = QFileInfo(file).absolutePath();
        s.tcpPort = iniInt(d, "ScaleLibrary", "TcpPort", s.tcpPort, 1, 65535);
        s.connectTimeoutMs = iniInt(d, "ScaleLibrary", "ConnectTimeoutMs", s.connectTimeoutMs, 100, 120000);
        s.replyTimeoutMs = iniInt(d, "ScaleLibrary", "ReplyTimeoutMs", s.replyTimeoutMs, 100, 600000);
        const QString serialDir = iniValue(d, "ScaleLibrary", "SerialDir");
        if (!serialDir.isEmpty())
            s.serialDir = serialDir;
        s.workDir = iniValue(d, "ScaleLibrary", "WorkDir");
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        g_settings = s; // a missing file still names the program directory; defaults apply
        return ok ? YXSCALE_OK : YXSCALE_ERR_NOINI;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleSetIsCancelCallback(YxScaleCancelCallback cb)
{
    g_cancelCallback.store(cb);
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleSetTransBreak(int which)
{
    if (which == 0) {
        g_breakEpoch.fetch_add(1);
        return YXSCALE_OK;
    }
    std::shared_ptr<Conn> c = findConn(which);
    if (!c)
        return YXSCALE_ERR_HANDLE;
    c->breakEpoch.fetch_add(1);
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleGetScaleType(int handle, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpGetScaleType, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, size) : rc;
}

int YXSCALE_CALL yxscaleGetFontCharset(const char *fontName, int *charset)
{
    if (!fontName || !*fontName || !charset)
        return YXSCALE_ERR_BADARG;
    *charset = charsetOfFont(fromCallerText(fontName));
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleConnect(const char *address, int mode, int *handle)
{
    try {
        if (!handle)
            return YXSCALE_ERR_BADARG;
        std::shared_ptr<Conn> c;
        const int rc = openConnection(address, mode, &c);
        if (rc != YXSCALE_OK)
            return rc;
        const int h = registerConn(c);
        if (h == 0) {
            closeConnection(*c);
            return YXSCALE_ERR_FAILED;
        }
        *handle = h;
        t_lastHandle = h;
        return YXSCALE_OK;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDisConnect(int handle)
{
    try {
        std::shared_ptr<Conn> c = takeConn(handle);
        if (!c)
            return YXSCALE_ERR_HANDLE;
        std::lock_guard<std::timed_mutex> lock(c->mutex);
        return closeConnection(*c);
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadData(int handle, const unsigned char *frame, int length)
{
    if (!frame || (length != YXSCALE_SHORT_FRAME_SIZE && length != YXSCALE_LONG_FRAME_SIZE))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, yxwire::OpDownLoadData, {},
                      {QByteArray(reinterpret_cast<const char *>(frame), length)});
}

int YXSCALE_CALL yxscaleUploadData(int handle, const unsigned char *frame, int length, unsigned char *reply)
{
    if (!frame || !reply || (length != YXSCALE_SHORT_FRAME_SIZE && length != YXSCALE_LONG_FRAME_SIZE))
        return YXSCALE_ERR_BADARG;
    yxwire::Message m;
    const int rc = simpleCall(handle, yxwire::OpUploadData, {},
                              {QByteArray(reinterpret_cast<const char *>(frame), length)}, &m);
    if (rc != YXSCALE_OK)
        return rc;
    // The caller reads the reply as a frame of its request's form: anything
    // else would be read as the scale's data.
    if (m.blobs.size() != 1 || !isWholeFrame(m.blobs.at(0), length))
        return YXSCALE_ERR_PEER;
    std::memcpy(reply, m.blobs.at(0).constData(), size_t(length));
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleDownLoadPLU(int handle, const char *json, int batchIndex)
{
    return textCall(handle, yxwire::OpDownLoadPLU, json, CallArgs::number("batch", batchIndex));
}

int YXSCALE_CALL yxscaleDownLoad_PUPUPLUaddInfo(int handle, int pluIndex, const char *text)
{
    return textCall(handle, yxwire::OpPluAddInfo, text, QJsonObject{{QStringLiteral("index"), pluIndex}});
}

int YXSCALE_CALL yxscaleDownLoadHotkey(int handle, const int *page, int pageIndex)
{
    if (!page || pageIndex < 0)
        return YXSCALE_ERR_BADARG;
    QByteArray keys(YXSCALE_HOTKEY_PAGE_KEYS * 4, '\0');
    for (int i = 0; i < YXSCALE_HOTKEY_PAGE_KEYS; ++i)
        yxwire::putU32(keys, i * 4, quint32(page[i]));
    return simpleCall(handle, yxwire::OpHotkey, QJsonObject{{QStringLiteral("page"), pageIndex}}, {keys});
}

int YXSCALE_CALL yxscaleUpDatePrice(int handle, const char *json)
{
    return textCall(handle, yxwire::OpUpDatePrice, json);
}

int YXSCALE_CALL yxscaleClearPLUData(int handle)
{
    return simpleCall(handle, yxwire::OpClearPLUData, {}, {});
}

int YXSCALE_CALL yxscaleDownloadPluTraceInfo(int handle, const char *json)
{
    return textCall(handle, yxwire::OpTraceInfo, json);
}

int YXSCALE_CALL yxscaleClearMessage(int handle)
{
    return simpleCall(handle, yxwire::OpClearMessage, {}, {});
}

int YXSCALE_CALL yxscaleDownLoadMessage(int handle, int number, const char *text, int length, int *reserved)
{
    const int rc = sizedTextCall(handle, yxwire::OpMessage, text, length, numberArg(number));
    if (reserved)
        *reserved = rc;
    return rc;
}

int YXSCALE_CALL yxscaleDownLoadMessage_NewSDCard(int handle, int number, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpMessageNewSDCard, text, length, numberArg(number));
}

int YXSCALE_CALL yxscaleDownLoadAILongMsg(int handle, int number, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAILongMsg, text, length, numberArg(number));
}

int YXSCALE_CALL yxscaleDownLoadAdHead(int handle, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAdHead, text, length);
}

int YXSCALE_CALL yxscaleDownLoadAdTail(int handle, const char *text, int length)
{
    return sizedTextCall(handle, yxwire::OpAdTail, text, length);
}

int YXSCALE_CALL yxscaleDownloadAILabelFile(int handle, const char *json)
{
    return textCall(handle, yxwire::OpAILabelFile, json);
}

int YXSCALE_CALL yxscaleDownLoadWeightUnit(int handle, const char *json)
{
    return textCall(handle, yxwire::OpWeightUnit, json);
}

int YXSCALE_CALL yxscaleDownLoadCustomBar(int handle, const char *json)
{
    return textCall(handle, yxwire::OpCustomBar, json);
}

int YXSCALE_CALL yxscaleGenCustomBarBin(int /*handle*/, const char *json, const char *path)
{
    try {
        if (!json || !path || !*path)
            return YXSCALE_ERR_BADARG;
        QByteArray frames;
        const int rc = customBarFrames(json, &frames);
        if (rc != YXSCALE_OK)
            return rc;
        QFile f(fromCallerText(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return YXSCALE_ERR_FILE;
        return f.write(frames) == frames.size() ? YXSCALE_OK : YXSCALE_ERR_FILE;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadVenderPassWord(int handle, const char *json)
{
    return textCall(handle, yxwire::OpVenderPassWord, json);
}

int YXSCALE_CALL yxscaleDownLoadProductKeySN(int handle, const char *json)
{
    return textCall(handle, yxwire::OpProductKeySN, json);
}

int YXSCALE_CALL yxscaleDownLoadDevice(int handle, const char *text)
{
    return textCall(handle, yxwire::OpDevice, text);
}

int YXSCALE_CALL yxscaleDownloadExchangeRate(int handle, double rate)
{
    if (!std::isfinite(rate))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, yxwire::OpExchangeRate, QJsonObject{{QStringLiteral("rate"), rate}}, {});
}

static int uploadRecords(int handle, quint16 op, const QJsonObject &args, YxScaleRecordCallback cb)
{
    if (!cb)
        return YXSCALE_ERR_BADARG;
    const int timeout = settings().replyTimeoutMs;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        yxwire::Message req;
        req.op = op;
        req.args = args;
        int received = 0;    // records taken from the line, in order
        int streamTotal = 0; // the total the first record gave
        bool malformed = false;
        QByteArray last;     // the last record, held until the reply says the upload is good
        int rc = transact(c, ctx, req, nullptr, timeout, [&](int index, int total, const char *json) {
            if (aborted(ctx))
                return false;
            // The stream is 1, 2, ... total, one total throughout; the first
            // record that is not the next one, lies past the total or brings
            // another total stops the upload before it is handed over.
            if (total < 1 || index != received + 1 || index > total || (received > 0 && total != streamTotal)) {
                malformed = true;
                return false;
            }
            ++received;
            streamTotal = total;
            if (index == total) {
                last = QByteArray(json);
                return true;
            }
            cb(json, index, total);
            return true;
        });
        if (malformed) {
            c.dead = true; // what follows on the line cannot be trusted
            return YXSCALE_ERR_PEER;
        }
        // A reply other than "ok" (or none) leaves the last record unhanded:
        // the program, which keeps an upload only with its last record, drops it.
        if (rc != YXSCALE_OK || received == 0)
            return rc;
        if (received != streamTotal)
            return YXSCALE_ERR_PEER; // the scale ended before its total
        if (aborted(ctx))
            return YXSCALE_ERR_ABORTED;
        // The whole upload, answered "ok": the last record goes to the
        // program, which keeps the upload there and then.
        cb(last.constData(), streamTotal, streamTotal);
        if (op != yxwire::OpUploadSaleData)
            return YXSCALE_OK;
        // The scale marks the records delivered on the word "upload complete"
        // alone, so it goes out only when the program has had every record
        // and its callback for the last one has returned; the program can
        // still hold it back by answering the cancel callback with true (it
        // could not keep the records). Anything else marks nothing and the
        // scale sends the same records again next time.
        const YxScaleCancelCallback heldBack = g_cancelCallback.load();
        if (heldBack && heldBack())
            return YXSCALE_ERR_ABORTED;
        // The program has kept the records: a break asked for now would only
        // make the scale send them again, so the word goes out whatever a
        // cancel says. Its answer is waited for until the reply time-out or
        // a cancel (the records are stored either way; only whether the
        // scale marked them is then unknown, and a batch sent again is
        // recognised by the program).
        yxwire::Message done;
        done.op = yxwire::OpUploadDone;
        done.args = QJsonObject{{QStringLiteral("count"), received}};
        CallCtx wordCtx = ctx;
        wordCtx.sendDespiteCancel = true;
        return transact(c, wordCtx, done, nullptr, timeout);
    });
}

int YXSCALE_CALL yxscaleUploadSaleData(int handle, int mode, YxScaleRecordCallback cb)
{
    return uploadRecords(handle, yxwire::OpUploadSaleData, QJsonObject{{QStringLiteral("mode"), mode}}, cb);
}

int YXSCALE_CALL yxscaleUploadPluData(int handle, YxScaleRecordCallback cb)
{
    return uploadRecords(handle, yxwire::OpUploadPluData, {}, cb);
}

int YXSCALE_CALL yxscaleLoadHZCode(int table)
{
    if (table < 1 || table > 3)
        return YXSCALE_ERR_BADARG;
    g_hzCodeTable.store(table);
    return YXSCALE_OK;
}

int YXSCALE_CALL yxscaleCreateFontLib(const char *json, YxScaleTextCallback progress)
{
    try {
        if (!json)
            return YXSCALE_ERR_BADARG;
        bool ok = false;
        const QJsonObject req = parseLocalJsonObject(json, &ok);
        if (!ok)
            return YXSCALE_ERR_BADARG;
        const QList<yxfont::FontKind> &table = yxfont::fontTable();
        const int first = req.value(QStringLiteral("FntStart")).toInt(-1);
        const int last = req.value(QStringLiteral("FntEnd")).toInt(-1);
        if (first < 0 || last < first || last >= table.size())
            return YXSCALE_ERR_BADARG;
        const CallCtx ctx = makeCtx(nullptr);
        const QString dir = workDir();
        const int count = last - first + 1;
        for (int i = first; i <= last; ++i) {
            if (aborted(ctx))
                return YXSCALE_ERR_ABORTED;
            const yxfont::FontKind &font = table.at(i);
            yxfont::Params p;
            const bool dbcs = font.doubleByte;
            p.family = toCallerText(req.value(QLatin1String(dbcs ? "DoubleFontName" : "SingleFontName")).toString());
            p.weight = req.value(QLatin1String(dbcs ? "DoubleWeight" : "SingleWeight")).toInt();
            p.charset = req.value(QLatin1String(dbcs ? "DoubleFntCharSet" : "SingleFntCharSet")).toInt(1);
            p.fontSize = dbcs ? req.value(QStringLiteral("DoubleFntSize")).toInt(12) : font.height;
            p.codeTable = g_hzCodeTable.load();
            QList<quint16> codes = yxfont::defaultCodes(dbcs);
            if (font.fileName == QLatin1String("OTHERHZ.FNT")) {
                QByteArray raw;
                readWholeFile(settings().programDir + QStringLiteral("/OTHERHZ.dat"), &raw);
                codes = yxfont::rareWordCodes(raw);
            }
            const QByteArray built = yxfont::build(font.width, font.height, dbcs, p, codes);
            if (built.isNull())
                return YXSCALE_ERR_BADARG; // more entries than a font file may hold
            if (!writeWholeFile(dir + QLatin1Char('/') + font.fileName, built))
                return YXSCALE_ERR_FILE;
            if (progress)
                progress(toCallerText(font.fileName).constData(), i - first + 1, count);
        }
        return YXSCALE_OK;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleCreateRarewords(YxScaleProgressCallback progress)
{
    try {
        return buildRarewords([&](int cur, int total) {
            if (progress)
                progress(0, cur, total);
        });
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadRarewords(int handle, YxScaleProgressCallback progress)
{
    QByteArray font;
    if (!readWholeFile(workDir() + QStringLiteral("/OTHERHZ.FNT"), &font))
        return findConn(handle) ? YXSCALE_ERR_FILE : YXSCALE_ERR_HANDLE;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownLoadRarewords", QStringLiteral("rarewords"), QStringLiteral("OTHERHZ.FNT"),
                        font, [&](int cur, int total) {
                            if (progress)
                                progress(0, cur, total);
                        });
    });
}

int YXSCALE_CALL yxscaleDownloadCustomFontRangeFile(int first, int last, int cellSize, YxScaleTextCallback result)
{
    if (first < 0 || last < first || last - first > 255 || cellSize <= 0 || cellSize > 255)
        return YXSCALE_ERR_BADARG;
    const QString dir = workDir();
    QList<QString> names;
    for (int n = first; n <= last; ++n) {
        const QString name = QStringLiteral("CUSTOM%1_%2.FNT").arg(n).arg(cellSize);
        if (QFileInfo(dir + QLatin1Char('/') + name).isFile())
            names.append(name);
    }
    return withConn(t_lastHandle, [&](Conn &c, const CallCtx &ctx) {
        for (int i = 0; i < names.size(); ++i) {
            QByteArray data;
            if (!readWholeFile(dir + QLatin1Char('/') + names.at(i), &data))
                return YXSCALE_ERR_FILE;
            const int rc = sendFile(c, ctx, "yxscaleDownloadCustomFontRangeFile", QStringLiteral("fontrange"),
                                    names.at(i), data, {});
            if (rc != YXSCALE_OK)
                return rc;
            if (result)
                result(toCallerText(names.at(i)).constData(), i, names.size() - 1);
        }
        return YXSCALE_OK;
    });
}

int YXSCALE_CALL yxscaleDownLoadIM(int handle, const char16_t *path, YxScaleProgressCallback progress)
{
    if (!path)
        return YXSCALE_ERR_BADARG;
    const QString file = QString::fromUtf16(path);
    QByteArray data;
    if (!readWholeFile(file, &data))
        return findConn(handle) ? YXSCALE_ERR_FILE : YXSCALE_ERR_HANDLE;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownLoadIM", QStringLiteral("im"), QFileInfo(file).fileName(), data,
                        [&](int cur, int total) {
                            if (progress)
                                progress(0, cur, total);
                        });
    });
}

int YXSCALE_CALL yxscaleCreateCustomFont(const char *fontName, YxScaleTextCallback progress)
{
    try {
        if (!fontName || !*fontName)
            return YXSCALE_ERR_BADARG;
        yxfont::Params p;
        p.family = QByteArray(fontName);
        p.charset = charsetOfFont(fromCallerText(fontName));
        p.fontSize = 32;
        const QList<quint16> codes = yxfont::defaultCodes(false);
        if (progress)
            progress(fontName, 0, codes.size());
        if (!writeWholeFile(workDir() + QStringLiteral("/CUSTOM.FNT"), yxfont::build(16, 32, false, p, codes)))
            return YXSCALE_ERR_FILE;
        if (progress)
            progress(fontName, codes.size(), codes.size());
        return YXSCALE_OK;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownloadCustomFontFile(int handle, YxScaleTextCallback progress)
{
    QByteArray data;
    if (!readWholeFile(workDir() + QStringLiteral("/CUSTOM.FNT"), &data))
        return 0;
    const int rc = withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownloadCustomFontFile", QStringLiteral("customfont"),
                        QStringLiteral("CUSTOM.FNT"), data, [&](int cur, int total) {
                            if (progress)
                                progress("CUSTOM.FNT", cur, total);
                        });
    });
    return rc == YXSCALE_OK ? 1 : 0; // its callers count nonzero as sent
}

int YXSCALE_CALL yxscaleUpgradeFirmware(const char *path, const char *address, int mode, int *state,
                                        YxScaleFirmwareProgressCallback progress)
{
    int rc = YXSCALE_OK;
    try {
        QByteArray data;
        if (!path || !address)
            rc = YXSCALE_ERR_BADARG;
        else if (!readWholeFile(fromCallerText(path), &data) || data.isEmpty())
            rc = YXSCALE_ERR_FILE;
        std::shared_ptr<Conn> c;
        if (rc == YXSCALE_OK)
            rc = openConnection(address, mode, &c);
        if (rc == YXSCALE_OK) {
            {
                const CallCtx ctx = makeCtx(c.get());
                std::lock_guard<std::timed_mutex> lock(c->mutex);
                rc = sendFile(*c, ctx, "yxscaleUpgradeFirmware", QStringLiteral("firmware"),
                              QFileInfo(fromCallerText(path)).fileName(), data, [&](int cur, int total) {
                                  if (progress)
                                      progress(0, 0, cur, total);
                              });
            }
            const int closed = closeConnection(*c);
            if (rc == YXSCALE_OK)
                rc = closed;
        }
    } catch (...) {
        rc = YXSCALE_ERR_FAILED;
    }
    if (state)
        *state = rc;
    return rc;
}

int YXSCALE_CALL yxscaleUploadFirmwareVersion(int handle, char *buffer)
{
    if (!buffer)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpFirmwareVersion, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, YXSCALE_FIRMWARE_VERSION_SIZE) : rc;
}

int YXSCALE_CALL yxscaleUpload_PrnInfo(int handle, char *buffer)
{
    if (!buffer)
        return YXSCALE_ERR_BADARG;
    yxwire::Message reply;
    const int rc = simpleCall(handle, yxwire::OpPrnInfo, {}, {}, &reply);
    return rc == YXSCALE_OK ? copyText(reply.blobs.value(0), buffer, YXSCALE_PRINTER_INFO_SIZE) : rc;
}

// Exported so that a caller resolving the maker's full set finds them; this
// library does not carry them out.
int YXSCALE_CALL yxscaleClearPluNutritionData(int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadNutritionTable(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadPluNutrition(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadMessage(int, int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadMessage_NewSDCard(int, int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadDataAdHead(int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUploadDataAdTail(int, char *, int)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadDisCountSchedule(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleUpLoadDisCountSchedule(int, YxScaleRecordCallback)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleGetPluWeight(int, int *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

int YXSCALE_CALL yxscaleDownLoadDeletePlu(int, const char *)
{
    return YXSCALE_ERR_UNSUPPORTED;
}

} // extern "C"
