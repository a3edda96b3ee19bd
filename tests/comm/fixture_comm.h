#pragma once

// Shared fixture of the communication tests: a temporary program directory
// with the scale library, a SYSTEM.CFG pointing the library at an emulated
// scale on 127.0.0.1, the program-wide settings and job data, a recording
// prompt and a recorder of the thread's signals.

#include "app/ui/prompt.h"
#include "scaleemulator.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class JobData;
class LocalConfig;
class VerContrlConfig;
class YxCommucationProcess;
class YxConfig;

// Answers every message box with its default and records it as
// "<kind>|<title>|<text>".
class RecordingPrompt : public Prompt {
public:
    QStringList messages;

    QMessageBox::StandardButton message(QWidget *parent, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// Records the thread's signals in the order they are emitted (direct
// connections, so no event loop is needed). Each event is one text:
//   "status:<0|1>:<text>"          updateStatus(flag, text)
//   "result:<result>:<step>"       updateStatusResult(result, step)
//   "online:<index>:<flag>:<text>" updateOnlineStatus
//   "finish"                       updateFinish
//   "total:<n>" / "cur:<n>"        updateTotalPackage / updateCurPackage (only when recordPackages)
class CommSignalRecorder : public QObject {
    Q_OBJECT
public:
    explicit CommSignalRecorder(YxCommucationProcess *process, bool recordPackages = false);

    QStringList events() const;
    // Only the "result:" events, as (result, step) pairs.
    QList<QPair<int, int>> results() const;
    // Events of one kind ("status", "result", "online", "finish", "total", "cur").
    QStringList eventsOf(const QString &kind) const;
    void clear();

private:
    void add(const QString &event);

    mutable QMutex m_mutex;
    QStringList m_events;
};

class CommFixture {
public:
    struct Options {
        bool withLibrary = true;   // link the scale library into the program directory
        bool startEmulator = true;
        int commsProto = 0;        // localdata.dat
        bool showFirmwareVersion = false; // vctdata.dat IsShowFirmwareVerOnTest
        int replyTimeoutMs = 5000;
        bool serial = false;       // the emulator also serves a pseudo-terminal
    };

    CommFixture();
    ~CommFixture();

    // Builds everything; false (with lastError) when something cannot be set up.
    bool setUp(const Options &options);
    bool setUp() { return setUp(Options()); }
    QString lastError() const { return m_error; }

    QString dir() const { return m_dir.path(); }
    QString filePath(const QString &name) const;
    ScaleEmulator &emulator() { return m_emulator; }
    RecordingPrompt &recordingPrompt() { return m_prompt; }
    JobData *jobData() const { return m_jobData.get(); }
    YxConfig *config() const { return m_config.get(); }
    QString scaleAddress() const { return QStringLiteral("127.0.0.1"); }
    // A loopback address where nothing listens on the library's port.
    QString deadAddress() const { return QStringLiteral("127.0.0.2"); }
    // File name of the emulator's serial line (Options::serial), the RS232 address.
    QString serialPortName() const;

    // Writes a key of SYSTEM.CFG through the program-wide settings object.
    void setSystemValue(const QString &group, const QString &key, const QVariant &value);
    // Writes a file of the program directory.
    bool writeFile(const QString &name, const QByteArray &content);

    // setParam, resetFlags, start, and waits for the thread's end.
    // False when the thread did not end within timeoutMs.
    static bool runJob(YxCommucationProcess &process, int job, const QString &address,
                       const QString &port = QStringLiteral("0"), int commType = 1, int timeoutMs = 60000);
    // Starts without setParam/resetFlags and waits.
    static bool startAndWait(YxCommucationProcess &process, int timeoutMs = 60000);

    // Waits until the scale has seen the earlier lines go: until then a sales
    // upload a broken, cancelled or killed line left open holds the scale,
    // which answers the next upload "busy". False if it is still held.
    bool waitSalesUploadFree(int timeoutMs = 10000);

    // The emulator's stored state.
    QJsonObject state() const { return m_emulator.state(); }

private:
    QTemporaryDir m_dir;
    ScaleEmulator m_emulator;
    RecordingPrompt m_prompt;
    std::unique_ptr<JobData> m_jobData;
    std::unique_ptr<YxConfig> m_config;
    std::unique_ptr<LocalConfig> m_localConfig;
    std::unique_ptr<VerContrlConfig> m_verConfig;
    QString m_error;
};
