#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QThread>

// A real FTP server on 127.0.0.1 (Debian's python3-pyftpdlib) serving root,
// started on a free port for one test and stopped with it.
class LoopbackFtpServer {
public:
    LoopbackFtpServer(const QString &root, const QString &user = "shop", const QString &password = "secret")
        : m_root(root), m_user(user), m_password(password)
    {
    }
    ~LoopbackFtpServer() { stop(); }

    // Starts the server; false when python3 or pyftpdlib is missing.
    bool start()
    {
        QDir().mkpath(m_root);
        static const char script[] = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
root, user, pw = sys.argv[1], sys.argv[2], sys.argv[3]
a = DummyAuthorizer()
a.add_user(user, pw, root, perm="elradfmwMT")
h = FTPHandler
h.authorizer = a
h.passive_ports = None
s = FTPServer(("127.0.0.1", 0), h)
print(s.socket.getsockname()[1], flush=True)
s.serve_forever(timeout=0.2)
)PY";
        m_proc.setProgram("/usr/bin/python3");
        m_proc.setArguments({"-c", QString::fromLatin1(script), m_root, m_user, m_password});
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
};
