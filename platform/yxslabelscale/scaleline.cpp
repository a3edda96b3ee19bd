#include "scaleline.h"

#include "libsettings.h"

#include <QJsonDocument>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace yxlib {

std::atomic<YxScaleCancelCallback> g_cancelCallback{nullptr};
std::atomic<quint64> g_breakEpoch{0};
thread_local int t_lastHandle = 0;

CallCtx makeCtx(Conn *c, bool ignoreCancel)
{
    CallCtx ctx;
    ctx.epoch = g_breakEpoch.load();
    ctx.conn = c;
    ctx.connEpoch = c ? c->breakEpoch.load() : 0;
    ctx.ignoreCancel = ignoreCancel;
    return ctx;
}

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

namespace {

std::mutex g_connMutex;
std::map<int, std::shared_ptr<Conn>> g_conns;
int g_nextHandle = 1; // under g_connMutex; handles are never reused

} // namespace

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

namespace {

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

} // namespace

int transact(Conn &c, const CallCtx &ctx, yxwire::Message req, yxwire::Message *reply, int timeoutMs,
             const RecordFn &onRecord)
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

int simpleCall(int handle, quint16 op, const CallArgs &args, const QList<QByteArray> &blobs,
               yxwire::Message *reply)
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

int textCall(int handle, quint16 op, const char *text, const CallArgs &args, int length)
{
    QByteArray t;
    if (!textArg(text, length, &t))
        return YXSCALE_ERR_BADARG;
    return simpleCall(handle, op, args, {t});
}

int sizedTextCall(int handle, quint16 op, const char *text, int length, const CallArgs &args)
{
    if (length < 0)
        return YXSCALE_ERR_BADARG;
    return textCall(handle, op, text, args, length);
}

QJsonObject numberArg(int number)
{
    return QJsonObject{{QStringLiteral("number"), number}};
}

bool isWholeFrame(const QByteArray &f, int length)
{
    if (f.size() != length)
        return false;
    if (length == YXSCALE_LONG_FRAME_SIZE && quint8(f.at(0)) != 0xD2)
        return false;
    return yxwire::byteSum(f.constData(), length - 2) == yxwire::getU16(f.constData() + length - 2);
}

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
} // namespace yxlib
