#pragma once

// Shared fixture of the transfer tests: the comm tests' program directory
// (scale library, SYSTEM.CFG pointed at an emulated scale, settings objects,
// job data, recording prompt) plus the FTP settings, the pictures of the
// status column and a table of scales.

#include "fixture_comm.h"

#include <QStandardItemModel>
#include <QTcpServer>

#include <memory>

class FtpParamCfg;

// Column texts of one row of the table of scales.
struct RowSpec {
    QString name{};
    QString address{};
    QString pluFile{};
    QString updateFile{};
    QString labelD0{};
    QString labelD1{};
    QString hotkeyFile{};
    QString storeName{};
    QString contact{};
    QString serialNumber{};
    QString isTran = QStringLiteral("0");
    QString remarks{};
    bool ticked = true;
};

class TransferFixture {
public:
    TransferFixture();
    ~TransferFixture();

    bool setUp(const CommFixture::Options &options = CommFixture::Options());
    QString lastError() const { return m_comm.lastError(); }
    CommFixture &comm() { return m_comm; }
    QString dir() const { return m_comm.dir(); }
    QString filePath(const QString &name) const { return m_comm.filePath(name); }
    bool writeFile(const QString &name, const QByteArray &content);
    RecordingPrompt &prompt() { return m_comm.recordingPrompt(); }

    // A 500 x 16 table like the main window's (every cell present).
    QStandardItemModel *model() { return &m_model; }
    void setRow(int row, const RowSpec &spec) { setModelRow(&m_model, row, spec); }
    // The same for any table of scales (the main window's); missing cells are made.
    static void setModelRow(QStandardItemModel *model, int row, const RowSpec &spec);

    // FTP settings of ftpParamCfg.CFG (the password stored enciphered).
    void setFtp(bool enabled, const QString &server, int port, const QString &user, const QString &password,
                const QString &filePath);
    // A PLU file of n records ("PLU <k>", LF code k, hotkey k).
    bool writePluFile(const QString &name, int count);

private:
    CommFixture m_comm;
    std::unique_ptr<FtpParamCfg> m_ftp;
    QStandardItemModel m_model;
};

// A loopback listener that accepts connections and never says a word: the
// other end waits for a greeting until its time-out.
class SilentListener {
public:
    bool start() { return m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    int port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// Runs the event loop until pred() holds or timeoutMs pass; the result of pred().
template <typename Pred> bool waitUntil(Pred pred, int timeoutMs = 60000);
#include "fixture_transfer_wait.h"
