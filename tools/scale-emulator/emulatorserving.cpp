// Serving the lines: the listening socket and the serial line, one thread
// per line reading requests and writing answers.
#include "emulatorprivate.h"

#include <QFile>
#include <QTextCodec>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace scaleemu;

void ScaleEmulatorPrivate::serve(Session *s)
{
    while (!stopping) {
        // Whole messages first.
        for (;;) {
            if (s->silent) {
                s->inbuf.clear(); // a hung scale reads and forgets
                break;
            }
            if (s->inbuf.size() < 4)
                break;
            const quint32 len = yxwire::getU32(s->inbuf.constData());
            const bool sane = len >= quint32(yxwire::MinBody) && len <= yxwire::MaxBody;
            if (sane && quint32(s->inbuf.size()) < 4 + len)
                break;
            Message req;
            // Read where it lies: the message keeps copies of its parts.
            const bool ok = sane
                            && yxwire::decodeBody(QByteArray::fromRawData(s->inbuf.constData() + 4, int(len)), &req)
                            && req.kind == yxwire::Request;
            if (!ok) {
                if (!s->serial)
                    goto closed; // a TCP peer that speaks garbage is dropped
                s->inbuf.remove(0, 1); // a serial line resynchronises
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(m);
                if (logTraffic)
                    trafficRequests.append(s->inbuf.left(int(4 + len)));
            }
            s->inbuf.remove(0, int(4 + len));
            s->lastSign = steadyMs();
            QList<Message> out;
            Upload upload;
            if (!handle(s, req, &out, &upload)) {
                if (!s->serial)
                    goto closed;
                continue; // a serial "drop" is simply no answer
            }
            // Streamed records go out in chunks while the rest is written,
            // so the reader starts at once; then the reply.
            constexpr int StreamChunk = 256 * 1024;
            QByteArray bytes;
            qint64 sent = 0;
            for (int i = 0; i < upload.texts.size(); ++i) {
                if (i == upload.dropAt || i == upload.holdAt) {
                    // The records before it go out; then the line closes or the scale hangs.
                    if (!sendAll(s, bytes) || i == upload.dropAt)
                        goto closed;
                    s->silent = true;
                    break;
                }
                const QByteArray &t = upload.texts.at(i);
                const QByteArray text = upload.codec ? upload.codec->fromUnicode(QString::fromUtf8(t)) : t;
                appendRecord(bytes, upload.op, upload.seq, upload.indexes.value(i, i + 1), upload.total, text);
                if (i == upload.damageAt) {
                    // Flipped after the check was put on: what a noisy line does.
                    const int at = bytes.size() - yxwire::CrcSize - text.size() + upload.damageOffset;
                    if (at >= 0 && at < bytes.size())
                        bytes[at] = char(bytes.at(at) ^ 0x01);
                }
                if (bytes.size() >= StreamChunk) {
                    if (!sendAll(s, bytes))
                        goto closed;
                    sent += bytes.size();
                    bytes.resize(0);
                    if (stopping)
                        break;
                }
            }
            if (s->silent)
                continue;
            if (upload.answer == Answer::Drop || upload.answer == Answer::Hold) {
                // The work is done (the records went out); the answer is lost.
                if (!sendAll(s, bytes) || upload.answer == Answer::Drop)
                    goto closed;
                s->silent = true;
                continue;
            }
            for (const Message &msg : out)
                bytes += yxwire::encode(msg);
            {
                std::lock_guard<std::mutex> lock(m);
                if (logTraffic)
                    trafficLog.append(qMakePair(int(4 + len), int(sent + bytes.size())));
            }
            if (!sendAll(s, bytes))
                goto closed;
            if (upload.answer == Answer::PowerOff) {
                powerOff();
                goto closed;
            }
        }
        {
            pollfd p{s->fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 100);
            if (r <= 0) {
                flushState();
                continue;
            }
            if (p.revents & POLLNVAL)
                goto closed;
            char buf[16384];
            const ssize_t n = ::read(s->fd, buf, sizeof buf);
            if (n > 0) {
                s->inbuf.append(buf, int(n));
                s->lastSign = steadyMs();
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (!s->serial)
                    goto closed;
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // pty without a reader
            }
        }
    }
closed:
    {
        std::lock_guard<std::mutex> lock(m);
        if (salesOwner == s)
            salesOwner = nullptr;
    }
    if (!s->serial)
        ::shutdown(s->fd, SHUT_RDWR);
    s->done = true;
}

void ScaleEmulatorPrivate::powerOff()
{
    // As a scale switched off: what it wrote is on the line (the peer reads
    // it to the end), its state stays as last kept, nothing answers any more.
    poweredOff = true;
    flushState();
    if (listenFd >= 0)
        ::shutdown(listenFd, SHUT_RDWR);
    // stop() holds the list while it waits for this thread: it closes the
    // lines itself then.
    std::unique_lock<std::mutex> lock(sessionsMutex, std::defer_lock);
    while (!lock.try_lock()) {
        if (stopping)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto &other : sessions)
        if (!other->serial)
            ::shutdown(other->fd, SHUT_RDWR);
}

// False when the line broke (the session ends).
bool ScaleEmulatorPrivate::sendAll(Session *s, const QByteArray &bytes)
{
    int done = 0;
    while (done < bytes.size() && !stopping) {
        const ssize_t n = s->serial ? ::write(s->fd, bytes.constData() + done, size_t(bytes.size() - done))
                                    : ::send(s->fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // A peer that takes nothing for the idle time is gone: the
                // scale gives the line up rather than wait for ever.
                if (steadyMs() - s->lastSign.load() > salesUploadIdleMs.load())
                    return false;
                pollfd p{s->fd, POLLOUT, 0};
                ::poll(&p, 1, 50);
                continue;
            }
            return false;
        }
        done += int(n);
        s->lastSign = steadyMs();
    }
    return true;
}

void ScaleEmulatorPrivate::acceptLoop()
{
    while (!stopping && !poweredOff) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            flushState();
            continue;
        }
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Each answer goes out as written, as the library's requests do: a
        // stream's last piece would otherwise wait for the peer's delayed
        // acknowledgement of the piece before it.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (auto it = sessions.begin(); it != sessions.end();) {
            if ((*it)->done && !(*it)->serial) {
                (*it)->thread.join();
                ::close((*it)->fd);
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
        auto s = std::make_unique<Session>();
        s->lastSign = steadyMs();
        s->fd = fd;
        Session *raw = s.get();
        s->thread = std::thread([this, raw] { serve(raw); });
        sessions.push_back(std::move(s));
    }
}

void ScaleEmulatorPrivate::stopAll()
{
    stopping = true;
    if (acceptThread.joinable())
        acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (auto &s : sessions) {
            if (!s->serial)
                ::shutdown(s->fd, SHUT_RDWR);
        }
        for (auto &s : sessions) {
            if (s->thread.joinable())
                s->thread.join();
            ::close(s->fd);
        }
        sessions.clear();
    }
    flushState();
    if (listenFd >= 0)
        ::close(listenFd);
    listenFd = -1;
    poweredOff = false;
    {
        std::lock_guard<std::mutex> lock(m);
        salesOwner = nullptr;
    }
    if (ptySlave >= 0)
        ::close(ptySlave);
    ptySlave = -1;
    ptyMaster = -1; // closed with its session
    stopping = false;
}

bool ScaleEmulator::start(const QString &address, quint16 port)
{
    stop();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (!address.startsWith(QLatin1String("127.")) || ::inet_pton(AF_INET, address.toLatin1().constData(), &sa.sin_addr) != 1) {
        d->lastError = QStringLiteral("not a loopback IPv4 address: %1").arg(address);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || ::listen(fd, 16) != 0) {
        d->lastError = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->address = address;
        d->port = ntohs(sa.sin_port);
        d->restoreState();
    }
    d->listenFd = fd;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
    return true;
}

bool ScaleEmulator::startSerial()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        d->lastError = QString::fromLocal8Bit(std::strerror(errno));
        if (master >= 0)
            ::close(master);
        return false;
    }
    const char *name = ::ptsname(master);
    const QString path = QString::fromLocal8Bit(name ? name : "");
    // Keep a slave descriptor open so the line never hangs up between sessions,
    // and make it raw so nothing is echoed back to the library.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave, TCSANOW, &t);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    d->ptyMaster = master;
    d->ptySlave = slave;
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->ptyPath = path;
    }
    std::lock_guard<std::mutex> lock(d->sessionsMutex);
    auto s = std::make_unique<Session>();
    s->lastSign = steadyMs();
    s->fd = master;
    s->serial = true;
    Session *raw = s.get();
    s->thread = std::thread([this, raw] { d->serve(raw); });
    d->sessions.push_back(std::move(s));
    return true;
}

void ScaleEmulator::stop()
{
    d->stopAll();
}

bool ScaleEmulator::isRunning() const
{
    return d->listenFd >= 0 || d->ptyMaster >= 0;
}

QString ScaleEmulator::address() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->address;
}

quint16 ScaleEmulator::port() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->port;
}

QString ScaleEmulator::serialPath() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->ptyPath;
}

QString ScaleEmulator::lastError() const
{
    return d->lastError;
}

int ScaleEmulator::openConnections() const
{
    std::lock_guard<std::mutex> lock(d->sessionsMutex);
    int n = 0;
    for (const auto &s : d->sessions)
        if (!s->serial && !s->done)
            ++n;
    return n;
}

bool ScaleEmulator::salesUploadHeld() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->salesOwner != nullptr;
}

bool ScaleEmulator::isPoweredOff() const
{
    return d->poweredOff;
}

void ScaleEmulator::setTrafficLog(bool on)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->logTraffic = on;
    d->trafficLog.clear();
    d->trafficRequests.clear();
}

QVector<QPair<int, int>> ScaleEmulator::traffic() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->trafficLog;
}

QVector<QByteArray> ScaleEmulator::trafficRequests() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->trafficRequests;
}
