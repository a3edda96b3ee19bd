// Faults and delays: what a test makes the scale do in place of, or before,
// an answer, and the sales streams of a broken scale.
#include "emulatorprivate.h"

using namespace scaleemu;

// Sleeps in slices of 10 ms so that stopping cuts a long delay short after about one slice. A zero
// or negative ms returns at once. Call it without holding m, or everything else that needs m waits
// out the whole delay.
void ScaleEmulatorPrivate::sleepMs(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Collects every decision under the lock, then acts on it without the lock in a fixed order: hook,
// frame drop, frame hold, delay, stop, call fault. Go lets the request proceed; with Done, out
// holds the reply, or nothing if the session was made silent.
ScaleEmulatorPrivate::Before ScaleEmulatorPrivate::beforeEntry(Session *s, const Message &req, const QString &call,
                                                               QList<Message> *out, Upload *upload)
{
    int delay = 0;
    bool haveFault = false;
    ScaleEmulator::FaultKind fault = ScaleEmulator::FaultKind::Fail;
    bool dropNow = false;
    bool holdNow = false;
    std::function<void(const QString &, int)> hook;
    int nth = 0;
    {
        std::lock_guard<std::mutex> lock(m);
        // Any request on the line ends its open sales upload.
        if (salesOwner == s)
            salesOwner = nullptr;
        if (!call.isEmpty()) {
            // Counting starts at 1 and includes calls that a fault then stops. An nth of 0 in a
            // rule matches every call.
            const int n = ++counts[call];
            hook = callHook;
            nth = n;
            for (const FaultRule &f : faults)
                if (f.call == call && (f.nth == 0 || f.nth == n)) {
                    // The loop runs on after a match, so the rule added last wins: Busy for every
                    // call followed by Drop for call 2 gives Busy, Drop, Busy.
                    haveFault = true;
                    fault = f.kind;
                }
            for (const DelayRule &d : delays)
                if (d.call == call && (d.nth == 0 || d.nth == n))
                    delay += d.ms;
        }
        if (req.op == yxwire::OpDownLoadData || req.op == yxwire::OpUploadData || req.op == yxwire::OpUploadDone) {
            // The counter belongs to the emulator, not to a session, so frames from several
            // sessions share one numbering.
            ++frames;
            dropNow = dropFrame > 0 && frames == dropFrame;
            holdNow = holdFrame > 0 && frames == holdFrame;
        }
    }
    // Runs on a copy and after the lock is released, because a hook that calls a method such as
    // callCount would otherwise lock m twice and deadlock.
    if (hook)
        hook(call, nth);
    if (dropNow)
        return Before::DropLine;
    if (holdNow) {
        s->silent = true;
        return Before::Done;
    }
    if (delay > 0)
        sleepMs(delay);
    // The delay may have ended early because of stopping, so the line is dropped before any fault
    // is tried.
    if (stopping)
        return Before::DropLine;
    if (haveFault) {
        switch (fault) {
        case ScaleEmulator::FaultKind::Drop:
            return Before::DropLine;
        case ScaleEmulator::FaultKind::Hold:
            s->silent = true;
            return Before::Done;
        case ScaleEmulator::FaultKind::Busy:
            out->append(reply(req, yxwire::Busy));
            return Before::Done;
        case ScaleEmulator::FaultKind::Refuse:
        case ScaleEmulator::FaultKind::Fail:
            out->append(reply(req, fault == ScaleEmulator::FaultKind::Refuse ? yxwire::Refused : yxwire::Failed));
            return Before::Done;
        // This kind and the next two still return Go: the request goes ahead and only the fate of
        // its answer is recorded.
        case ScaleEmulator::FaultKind::DropAnswer:
            upload->answer = Answer::Drop;
            break;
        case ScaleEmulator::FaultKind::HoldAnswer:
            upload->answer = Answer::Hold;
            break;
        case ScaleEmulator::FaultKind::PowerOff:
            upload->answer = Answer::PowerOff;
            break;
        }
    }
    return Before::Go;
}

// Fills indexes with 1..n beside texts, then bends both to the chosen stream; the two lists must
// stay equally long. Indexes are appended, so the list has to arrive empty. The result is false
// only for an unaltered stream.
bool ScaleEmulatorPrivate::malformSales(Upload *u, Message *r) const
{
    const int n = u->texts.size();
    for (int i = 1; i <= n; ++i)
        u->indexes.append(i);
    switch (salesStream) {
    case ScaleEmulator::SalesStream::Whole:
        return false;
    case ScaleEmulator::SalesStream::RepeatLast:
        // Three records go out numbered 1, 2, 3, 3.
        if (n > 0) {
            u->texts.append(u->texts.last());
            u->indexes.append(n);
        }
        return true;
    case ScaleEmulator::SalesStream::PastTotal:
        // Three records become five, numbered 1 to 5, with 4 and 5 repeating the texts of 1 and 2.
        // The modulo keeps a single record valid as the source of both extras.
        for (int k = 0; n > 0 && k < 2; ++k) {
            u->texts.append(u->texts.at(k % n));
            u->indexes.append(n + 1 + k);
        }
        return true;
    case ScaleEmulator::SalesStream::OutOfOrder:
        // Text and number move together, so three records go out as 1, 3, 2, each still under its
        // own number. Shorter lists stay as they are.
        if (n >= 3) {
            std::swap(u->texts[1], u->texts[2]);
            std::swap(u->indexes[1], u->indexes[2]);
        }
        return true;
    case ScaleEmulator::SalesStream::FailedReply:
        r->status = yxwire::Failed;
        return true;
    case ScaleEmulator::SalesStream::Short:
        if (n > 0) {
            u->texts.removeLast();
            u->indexes.removeLast();
        }
        return true;
    }
    return false;
}

// The nth counts calls since the last clearFaults, not since this rule was added, so a rule for
// call 1 does not fire once that call has passed.
void ScaleEmulator::injectFault(const QString &call, int nth, FaultKind kind)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->faults.append(FaultRule{call, nth, kind});
}

void ScaleEmulator::delayCall(const QString &call, int ms, int nth)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->delays.append(DelayRule{call, nth, ms});
}

// Frame k counts from the last clearFaults; 0 turns the drop off. A number already passed does not
// match.
void ScaleEmulator::dropAtFrame(int k)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->dropFrame = k;
}

void ScaleEmulator::holdAtFrame(int k)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->holdFrame = k;
}

void ScaleEmulator::damageSalesRecord(int index, int offset)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->damageIndex = index;
    d->damageOffset = offset;
}

void ScaleEmulator::setFailDisconnect(bool fail)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->failDisconnect = fail;
}

// An empty function removes the hook. A request that has already copied the old hook may still run
// it after this returns.
void ScaleEmulator::setCallHook(std::function<void(const QString &, int)> hook)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->callHook = std::move(hook);
}

// Resets the counters along with the rules, so call and frame numbers start at 1 again. The call
// hook stays, and a session already made silent is not woken.
void ScaleEmulator::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->faults.clear();
    d->delays.clear();
    d->counts.clear();
    d->frames = 0;
    d->dropFrame = 0;
    d->holdFrame = 0;
    d->damageIndex = 0;
    d->damageOffset = 0;
    d->failDisconnect = false;
    d->salesStream = SalesStream::Whole;
}

void ScaleEmulator::setSalesStream(SalesStream stream)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->salesStream = stream;
}

int ScaleEmulator::callCount(const QString &call) const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->counts.value(call);
}
