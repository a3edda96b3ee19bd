// The line to a scale: its connections (TCP or serial) by handle, the
// cancel and break that end a call, one request and its reply as the wire
// carries them (PROTOCOL.md), and the small calls built on that.
#pragma once

#include "yxslabelscale.h"
#include "yxwire.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace yxlib {

using Clock = std::chrono::steady_clock;
constexpr int PollSliceMs = 50; // cancel is polled at least this often

extern std::atomic<YxScaleCancelCallback> g_cancelCallback;
extern std::atomic<quint64> g_breakEpoch;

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

CallCtx makeCtx(Conn *c, bool ignoreCancel = false);
// A cancel or break asked for since the call began, whatever the call makes of it.
bool cancelSeen(const CallCtx &ctx);
bool aborted(const CallCtx &ctx);

std::shared_ptr<Conn> findConn(int handle);
// The connection's new handle, or 0 when none is left.
int registerConn(const std::shared_ptr<Conn> &c);
std::shared_ptr<Conn> takeConn(int handle);
// The handle this thread connected last.
extern thread_local int t_lastHandle;

int msLeft(Clock::time_point deadline);

// One streamed record: its index and total and its JSON text, which ends
// with a zero byte while the function runs. False: stop (aborted).
using RecordFn = std::function<bool(int index, int total, const char *json)>;

// One request and its reply. Only the uploads take streamed records (they
// pass onRecord), and only there does a record restart the reply deadline;
// anywhere else a record, like an answer to another operation, is a
// protocol error. So no peer can hold a call past its deadline.
int transact(Conn &c, const CallCtx &ctx, yxwire::Message req, yxwire::Message *reply, int timeoutMs,
             const RecordFn &onRecord = RecordFn());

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
               yxwire::Message *reply = nullptr);
// A NUL-terminated text; with a length, at most that many bytes and never
// past the NUL. The bytes stay the caller's (read in place for the call).
bool textArg(const char *text, int length, QByteArray *out);
int textCall(int handle, quint16 op, const char *text, const CallArgs &args = CallArgs(), int length = -1);
// A text call whose caller gives the text's length; a negative length is refused.
int sizedTextCall(int handle, quint16 op, const char *text, int length, const CallArgs &args = CallArgs());
QJsonObject numberArg(int number);
// A frame of the given length (261 or 265) with its marker and sum right.
bool isWholeFrame(const QByteArray &f, int length);
// An answer is handed over whole or not at all: a cut JSON text no longer
// parses, and the caller would take defaults for what the scale said.
int copyText(const QByteArray &text, char *buffer, int size);

// Opens the transport and greets the scale; the connection is not registered yet.
int openConnection(const char *address, int mode, std::shared_ptr<Conn> *out);

// The goodbye ends the job cleanly, so a cancel does not stop it going out;
// but once a cancel is seen its answer is waited for only GoodbyeGraceMs
// more. A line that still owes the answer to a request given up (the scale
// timed out or the call was cancelled) is closed without one: the scale is
// slow or gone, and the goodbye would only wait for it again.
int closeConnection(Conn &c);

} // namespace yxlib
