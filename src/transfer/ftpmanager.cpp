#include "transfer/ftpmanager.h"
#include "app/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

FtpManager::FtpManager(QObject *parent) : QObject(parent) {
    m_url.setScheme(QStringLiteral("ftp"));
    m_connectTimer.setSingleShot(true);
    m_downloadTimer.setSingleShot(true);
    m_connectTimer.setInterval(m_connectTimeout);
    m_downloadTimer.setInterval(m_downloadTimeout);
    connect(&m_connectTimer, &QTimer::timeout, this, &FtpManager::OntimerConnectOut);
    connect(&m_downloadTimer, &QTimer::timeout, this, &FtpManager::OntimerDownloadOut);
}

FtpManager::~FtpManager() {
    m_connectTimer.disconnect(this);
    m_downloadTimer.disconnect(this);
    // Owners cancel first; a reply still alive must not report into a dead object.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_manager) {
        m_manager->disconnect(this);
        m_manager->deleteLater();
    }
}

void FtpManager::setHostPort(const QString &host, int port) {
    m_url.setHost(host, QUrl::DecodedMode);
    m_url.setPort(port);
}

void FtpManager::setUserInfo(const QString &user, const QString &password) {
    m_url.setUserName(user, QUrl::DecodedMode);
    m_url.setPassword(password, QUrl::DecodedMode);
}

void FtpManager::setConnectTimeout(int ms) {
    m_connectTimeout = ms;
    m_connectTimer.setInterval(ms);
}

void FtpManager::setDownloadTimeout(int ms) {
    m_downloadTimeout = ms;
    m_downloadTimer.setInterval(ms);
}

void FtpManager::download(const QString &remotePath, const QString &localPath) {
    if (m_busy)
        return;
    m_busy = true;
    m_progressSeen = false;
    m_cancelRequested = false;
    m_received = 0;
    m_buffered = 0;
    m_localWriteFailed = false;
    // With a host set, a URL path must be absolute.
    QString path = remotePath;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    m_url.setPath(path, QUrl::DecodedMode);
    m_localPath = localPath;

    m_manager = new QNetworkAccessManager();
    connect(m_manager, &QNetworkAccessManager::finished, this, &FtpManager::replyFinished);
    m_reply = m_manager->get(QNetworkRequest(m_url));
    m_connectTimer.start(m_connectTimeout);
    m_downloadTimer.start(m_downloadTimeout);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FtpManager::slot_downloadProgress);
    // The server's first answer about the file (its size, once logged in)
    // and every piece of data are signs of life: the progress signal comes
    // only now and then, so waiting for it would cut a slow line that is
    // delivering.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FtpManager::serverAnswered);
    connect(m_reply, &QNetworkReply::readyRead, this, &FtpManager::serverAnswered);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &FtpManager::error);
}

void FtpManager::upload(const QString &localPath, const QString &remotePath) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    QUrl url = m_url;
    QString path = remotePath;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    url.setPath(path, QUrl::DecodedMode);
    auto *manager = new QNetworkAccessManager(this);
    QNetworkReply *reply = manager->put(QNetworkRequest(url), data);
    connect(reply, &QNetworkReply::finished, manager, [reply, manager] {
        reply->deleteLater();
        manager->deleteLater();
    });
}

void FtpManager::cancel() {
    if (!m_busy)
        return;
    m_cancelRequested = true;
    if (m_connectTimer.isActive())
        m_connectTimer.start(1);
    if (m_downloadTimer.isActive())
        m_downloadTimer.start(1);
}

void FtpManager::serverAnswered() {
    if (!m_reply || m_cancelRequested)
        return;
    // Connected: from now on only silence ends the transfer.
    m_progressSeen = true;
    m_connectTimer.stop();
    const qint64 arrived = m_reply->bytesAvailable();
    if (arrived > m_buffered) {
        m_buffered = arrived;
        restartSilence();
    }
}

void FtpManager::restartSilence() {
    // The transfer time-out counts silence: every byte that arrives starts
    // it again (a cancel's 1 ms stays).
    if (m_busy && !m_cancelRequested && m_downloadTimer.isActive())
        m_downloadTimer.start(m_downloadTimeout);
}

void FtpManager::slot_downloadProgress(qint64 received, qint64 total) {
    if (received > 0 && !m_progressSeen) {
        m_progressSeen = true;
        m_connectTimer.stop();
    }
    if (received > m_received) {
        m_received = received;
        restartSilence();
    }
    emit downloadProgress(received, total);
}

void FtpManager::OntimerConnectOut() {
    if (!m_progressSeen && m_busy && m_reply)
        m_reply->abort();
}

void FtpManager::OntimerDownloadOut() {
    if (m_busy && m_reply)
        m_reply->abort();
}

bool FtpManager::storeReply(QNetworkReply *reply) {
    const QFileInfo info(m_localPath);
    if (m_localPath.isEmpty() || !QDir().mkpath(info.absolutePath()))
        return false;
    // Written aside and renamed at the end: a failed write (a full disk
    // included) leaves the file that was there before.
    return replaceFileContents(m_localPath, reply->readAll());
}

void FtpManager::replyFinished(QNetworkReply *reply) {
    QNetworkReply::NetworkError code = reply->error();
    if (code == QNetworkReply::NoError && !storeReply(reply)) {
        m_localWriteFailed = true;
        code = LocalWriteError;
    }

    m_connectTimer.stop();
    m_downloadTimer.stop();
    reply->disconnect(this);
    if (m_manager)
        m_manager->disconnect(this);
    reply->deleteLater();
    if (m_manager)
        m_manager->deleteLater();
    m_reply = nullptr;
    m_manager = nullptr;
    m_busy = false;
    m_connectTimer.setInterval(m_connectTimeout);
    m_downloadTimer.setInterval(m_downloadTimeout);

    emit downloadFinished(code, m_localPath);
}
