#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QThread>

// A real FTP server on 127.0.0.1 (Debian's python3-pyftpdlib) serving root,
// started on a free port for one test and stopped with it. Its line can be
// made slow, or cut part way through a file.
class LoopbackFtpServer {
public:
    LoopbackFtpServer(const QString &root, const QString &user = "shop", const QString &password = "secret")
        : m_root(root), m_user(user), m_password(password)
    {
    }
    ~LoopbackFtpServer() { stop(); }

    // How a file's data is cut off after cutAfterBytes bytes.
    enum class Cut {
        None,    // the whole file is sent
        Drop,    // the data connection drops (the server answers "426 ... transfer aborted")
        Hangup,  // the server hangs up: data and command connections close
        Silence, // the server keeps the connections and sends nothing more
    };
    // Before start(): a file's data goes out at about bytesPerSecond bytes a
    // second, in small steady pieces (0: as fast as it goes), and is cut as
    // `cut` says after cutAfterBytes bytes.
    void setLine(int bytesPerSecond, Cut cut = Cut::None, qint64 cutAfterBytes = 0)
    {
        m_bytesPerSecond = bytesPerSecond;
        m_cut = cut;
        m_cutAfter = cut == Cut::None ? 0 : cutAfterBytes;
    }
    // Before start(): the server answers the login and the file's size at
    // once, then waits this long before the file's first byte.
    void setFirstByteDelay(int ms) { m_firstByteDelayMs = ms; }

    // Starts the server; false when python3 or pyftpdlib is missing.
    bool start()
    {
        QDir().mkpath(m_root);
        static const char script[] = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, DTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
root, user, pw = sys.argv[1], sys.argv[2], sys.argv[3]
rate, cut, cut_after = int(sys.argv[4]), sys.argv[5], int(sys.argv[6])
first_delay = int(sys.argv[7]) / 1000.0
class Line(DTPHandler):
    waited = False
    def use_sendfile(self):
        return False
    def send(self, data):
        if first_delay and not self.waited:
            self.waited = True
            self.del_channel()
            def start():
                if not self._closed:
                    self.add_channel(events=self.ioloop.WRITE)
            self.ioloop.call_later(first_delay, start)
            return 0
        if cut_after and self.tot_bytes_sent >= cut_after:
            if cut == "drop":
                self.handle_close()
            elif cut == "hangup":
                self.cmd_channel.close()
                self.close()
            else:
                self.del_channel()
            return 0
        n = len(data)
        if cut_after:
            n = min(n, cut_after - self.tot_bytes_sent)
        if rate:
            n = min(n, 512)
        sent = super().send(data[:n])
        if rate and sent and not self._closed:
            self.del_channel()
            def wake():
                if not self._closed:
                    self.add_channel(events=self.ioloop.WRITE)
            self.ioloop.call_later(sent / rate, wake)
        return sent
a = DummyAuthorizer()
a.add_user(user, pw, root, perm="elradfmwMT")
h = FTPHandler
h.authorizer = a
h.passive_ports = None
if rate or cut_after or first_delay:
    h.dtp_handler = Line
s = FTPServer(("127.0.0.1", 0), h)
print(s.socket.getsockname()[1], flush=True)
s.serve_forever(timeout=0.02 if rate or first_delay else 0.2)
)PY";
        m_proc.setProgram("/usr/bin/python3");
        m_proc.setArguments({"-c", QString::fromLatin1(script), m_root, m_user, m_password,
                              QString::number(m_bytesPerSecond),
                              m_cut == Cut::Drop     ? QStringLiteral("drop")
                              : m_cut == Cut::Hangup ? QStringLiteral("hangup")
                                                     : QStringLiteral("silence"),
                              QString::number(m_cutAfter), QString::number(m_firstByteDelayMs)});
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) { // python starts slowly on a loaded machine
            if (m_proc.canReadLine() || m_proc.waitForReadyRead(200)) {
                bool ok = false;
                m_port = m_proc.readLine().trimmed().toInt(&ok);
                return ok && m_port > 0;
            }
            if (m_proc.state() != QProcess::Running)
                return false;
        }
        return false;
    }
    void stop()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(3000);
        }
    }
    int port() const { return m_port; }
    QString root() const { return m_root; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }

private:
    QString m_root, m_user, m_password;
    QProcess m_proc;
    int m_port = 0;
    int m_bytesPerSecond = 0;
    Cut m_cut = Cut::None;
    qint64 m_cutAfter = 0;
    int m_firstByteDelayMs = 0;
};
