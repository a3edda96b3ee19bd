#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// Fetches one file at a time from an FTP server into a local file, with a
// connect time-out (no answer from the server within 5000 ms; it ends once
// the server has answered) and a transfer time-out (60000 ms without a byte
// on the line: a slow line that keeps sending is not cut), both ending the
// transfer as a cancel would. GUI thread only.
//
// The password travels in the URL's user info; nothing this class hands out
// (its signals) carries it.
class FtpManager : public QObject {
    Q_OBJECT
public:
    explicit FtpManager(QObject *parent = nullptr);
    ~FtpManager() override;

    void setHostPort(const QString &host, int port);
    void setUserInfo(const QString &user, const QString &password);
    // Starts fetching remotePath (a missing leading "/" is added) into
    // localPath. Ignored while a transfer runs.
    void download(const QString &remotePath, const QString &localPath);
    // Sends the local file to remotePath; fire and forget.
    void upload(const QString &localPath, const QString &remotePath);
    bool isBusy() const { return m_busy; }
    // Ends a running transfer at once (reported as OperationCanceledError).
    void cancel();
    void setConnectTimeout(int ms);
    void setDownloadTimeout(int ms);
    int connectTimeout() const { return m_connectTimeout; }
    int downloadTimeout() const { return m_downloadTimeout; }

    // The last download arrived but could not be stored in the local file;
    // it was then reported with LocalWriteError.
    bool localWriteFailed() const { return m_localWriteFailed; }
    // The code reported when the data arrived but the local file could not
    // be written (the existing file, if any, is left as it was).
    static constexpr QNetworkReply::NetworkError LocalWriteError = QNetworkReply::UnknownContentError;

signals:
    void downloadProgress(qint64 received, qint64 total);
    void error(QNetworkReply::NetworkError code);
    void downloadFinished(QNetworkReply::NetworkError code, QString localPath);

private slots:
    void replyFinished(QNetworkReply *reply);
    void slot_downloadProgress(qint64 received, qint64 total);
    void serverAnswered();
    void OntimerConnectOut();
    void OntimerDownloadOut();

private:
    bool storeReply(QNetworkReply *reply);
    void restartSilence();

    QNetworkReply *m_reply = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    QUrl m_url;
    bool m_busy = false;
    bool m_progressSeen = false;
    bool m_cancelRequested = false;
    qint64 m_received = 0;
    qint64 m_buffered = 0; // bytes of the reply not yet read, as last seen
    bool m_localWriteFailed = false;
    QString m_localPath;
    int m_connectTimeout = 5000;
    int m_downloadTimeout = 60000;
    QTimer m_connectTimer;
    QTimer m_downloadTimer;
};
