#pragma once

// Set-up shared by the benchmarks that run one job against the emulated
// scale: the program directory, the record count from the command line, the
// fixture with a long reply timeout, and the timed job run.
#include "fixture_comm.h"

#include "comm/thread/yxcommucationprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPair>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

// Prepares the fixture; count is argv[1] or defaultCount. False (after
// printing why) when the set-up failed.
inline bool setUpCommBench(QCoreApplication &app, int argc, char **argv, int defaultCount, CommFixture &fx,
                           int *count) {
    if (qEnvironmentVariableIsEmpty("VKT_PROGRAM_DIR"))
        qputenv("VKT_PROGRAM_DIR", QDir(app.applicationDirPath() + "/../bin").absolutePath().toLocal8Bit());
    *count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : defaultCount;
    CommFixture::Options options;
    options.replyTimeoutMs = 60000;
    if (!fx.setUp(options)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(fx.lastError()));
        return false;
    }
    return true;
}

// The number of runs: argv[2] (at least 1) or defaultRuns.
inline int benchRuns(int argc, char **argv, int defaultRuns) {
    return argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : defaultRuns;
}

// Runs job against the fixture's scale (allowing an hour) and gives its time
// in ms, or a negative value (after printing what) when it did not end.
inline double timeCommBenchJob(CommFixture &fx, int job, const char *what) {
    YxCommucationProcess process;
    QElapsedTimer t;
    t.start();
    if (!CommFixture::runJob(process, job, fx.scaleAddress(), QStringLiteral("0"), 1, 3600 * 1000)) {
        std::fprintf(stderr, "the %s did not end\n", what);
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

namespace benchdetail {
inline bool sendAll(int fd, const char *p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}
inline bool recvAll(int fd, char *p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::recv(fd, p, n, 0);
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}
// One message of size bytes: a 4-byte length, then filler.
inline bool sendMessage(int fd, QByteArray &buf, int size) {
    buf.resize(size);
    const quint32 rest = quint32(size - 4);
    std::memcpy(buf.data(), &rest, 4);
    return sendAll(fd, buf.constData(), size_t(size));
}
inline bool recvMessage(int fd, QByteArray &buf) {
    quint32 rest = 0;
    if (!recvAll(fd, reinterpret_cast<char *>(&rest), 4))
        return false;
    buf.resize(int(rest));
    return recvAll(fd, buf.data(), rest);
}
} // namespace benchdetail

// The floor under a job: the same messages (count and sizes, as the
// emulator logged them) exchanged over a bare loopback TCP connection, a
// blocking client and a server that answers each message with as many bytes
// as the scale did. Gives ms, or a negative value when the sockets fail.
inline double bareLoopbackMs(const QVector<QPair<int, int>> &traffic) {
    using namespace benchdetail;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0
        || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&sa), &len) != 0)
        return -1;
    std::thread server([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        QByteArray in, out;
        for (const auto &t : traffic) {
            if (!recvMessage(fd, in) || !sendMessage(fd, out, t.second))
                break;
        }
        ::close(fd);
    });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    double ms = -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0) {
        QByteArray in, out;
        QElapsedTimer t;
        t.start();
        bool ok = true;
        for (const auto &x : traffic) {
            ok = sendMessage(fd, out, x.first) && recvMessage(fd, in);
            if (!ok)
                break;
        }
        if (ok)
            ms = double(t.nsecsElapsed()) / 1e6;
    }
    ::close(fd);
    server.join();
    ::close(listener);
    return ms;
}

// The anchor of a job that talks to the emulated scale: the requests the job
// sent (as the emulator logged them) sent again, byte for byte, to the same
// emulator at port on 127.0.0.1 by a minimal blocking client that reads each
// answer (streamed records, then the reply) and nothing more. The scale does
// the same work as for the job; the client only what any client must.
// Gives ms, or a negative value when the line fails; *clientCpuMs gets the
// client's own CPU time.
inline double replayRequestsMs(quint16 port, const QVector<QByteArray> &requests, double *clientCpuMs = nullptr) {
    using namespace benchdetail;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    double ms = -1;
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    QElapsedTimer t;
    t.start();
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0) {
        QByteArray in;
        bool ok = true;
        for (const QByteArray &request : requests) {
            ok = sendAll(fd, request.constData(), size_t(request.size()));
            // Streamed records (kind 3) until the reply (kind 2).
            while (ok) {
                ok = recvMessage(fd, in) && in.size() >= 2;
                if (ok && in.at(1) != 3)
                    break;
            }
            if (!ok)
                break;
        }
        if (ok)
            ms = double(t.nsecsElapsed()) / 1e6;
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    if (clientCpuMs)
        *clientCpuMs = (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6;
    ::close(fd);
    return ms;
}
