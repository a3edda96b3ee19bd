// Opening a line to a scale (TCP or a serial port), the greeting that makes
// it a connection, and the goodbye that ends one.
#include "scaleline.h"

#include "libsettings.h"

#include <QFile>
#include <QRegularExpression>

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

namespace yxlib {

namespace {

// How long the goodbye still waits for its answer once a cancel is seen.
constexpr int GoodbyeGraceMs = 250;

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

} // namespace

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

} // namespace yxlib
