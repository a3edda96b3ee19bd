/*
 * Sets up and tears down what a communication test runs in, and drives one transfer thread through
 * it. CommFixture::setUp starts the emulated scale, writes three settings files into a temporary
 * directory, and only then creates the objects that read them and publishes them through the
 * program-wide g_ pointers. runJob hands the job to the thread and blocks until it ends, while
 * CommSignalRecorder collects the thread's signals under a mutex. The g_ pointers do not own their
 * objects, so the destructor clears them before the fixture's members go.
 */
#include "fixture_comm.h"

#include "comm/commcodes.h"
#include "comm/downloadchoice.h"
#include "jobs/jobdata.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>

namespace {

QString libraryName()
{
    return QStringLiteral("libyxslabelscale.so");
}

QString builtLibraryPath()
{
    // Read from the environment on each call; with the variable unset, the name resolves against
    // the current directory.
    return QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(libraryName());
}

// Keeps the module loaded for the whole test run: every temporary program
// directory links to the same file, so its state is shared, and it must not
// be unloaded between test functions.
void pinLibrary()
{
    static QLibrary *keeper = nullptr;
    // The pointer is set on the first call whatever load() returns, so later calls never try
    // again.
    if (keeper)
        return;
    keeper = new QLibrary(builtLibraryPath());
    keeper->setLoadHints(QLibrary::PreventUnloadHint);
    keeper->load();
}

} // namespace

// ---- RecordingPrompt ----

QMessageBox::StandardButton RecordingPrompt::message(QWidget *, Kind kind, const QString &title,
                                                     const QString &text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    // Indexed by the numeric value of kind, so the order has to follow the Kind enum and a new
    // kind needs its name here.
    static const char *const names[] = {"information", "warning", "critical", "question"};
    messages << QStringLiteral("%1|%2|%3").arg(QLatin1String(names[int(kind)]), title, text);
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // Without a default, Ok wins if it is offered; otherwise the answer is Yes, so a Yes/No
    // question counts as accepted.
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
}

// ---- CommSignalRecorder ----

CommSignalRecorder::CommSignalRecorder(YxCommucationProcess *process, bool recordPackages)
{
    // The lambdas run in the emitting thread, which is why add() locks. Queued delivery would hold
    // the events back while the test thread blocks in startAndWait.
    const auto direct = Qt::DirectConnection;
    connect(process, &YxCommucationProcess::updateStatus, this,
            [this](bool flag, const QString &text) { add(QStringLiteral("status:%1:%2").arg(int(flag)).arg(text)); },
            direct);
    connect(process, &YxCommucationProcess::updateStatusResult, this,
            [this](int result, int step) { add(QStringLiteral("result:%1:%2").arg(result).arg(step)); }, direct);
    connect(process, &YxCommucationProcess::updateOnlineStatus, this,
            [this](int index, int flag, const QString &text) {
                add(QStringLiteral("online:%1:%2:%3").arg(index).arg(flag).arg(text));
            },
            direct);
    connect(process, &YxCommucationProcess::updateFinish, this, [this] { add(QStringLiteral("finish")); },
            direct);
    if (recordPackages) {
        connect(process, &YxCommucationProcess::updateTotalPackage, this,
                [this](qlonglong n) { add(QStringLiteral("total:%1").arg(n)); }, direct);
        connect(process, &YxCommucationProcess::updateCurPackage, this,
                [this](qlonglong n) { add(QStringLiteral("cur:%1").arg(n)); }, direct);
    }
}

void CommSignalRecorder::add(const QString &event)
{
    QMutexLocker lock(&m_mutex);
    m_events << event;
}

QStringList CommSignalRecorder::events() const
{
    QMutexLocker lock(&m_mutex);
    // The copy is made under the lock, so the caller can walk it while the thread goes on adding
    // events.
    return m_events;
}

QList<QPair<int, int>> CommSignalRecorder::results() const
{
    QList<QPair<int, int>> out;
    for (const QString &e : eventsOf(QStringLiteral("result"))) {
        // "result:2:5" splits into "result", "2", "5" and gives the pair (2, 5).
        const QStringList parts = e.split(QLatin1Char(':'));
        out << qMakePair(parts.value(1).toInt(), parts.value(2).toInt());
    }
    return out;
}

QStringList CommSignalRecorder::eventsOf(const QString &kind) const
{
    QStringList out;
    const QString prefix = kind + QLatin1Char(':');
    // events() takes the lock itself and returns a snapshot. Holding m_mutex around this loop
    // would deadlock, since a QMutex is not recursive by default.
    for (const QString &e : events()) {
        // "finish" carries no colon and matches only by equality; the other kinds match by prefix.
        if (e == kind || e.startsWith(prefix))
            out << e;
    }
    return out;
}

void CommSignalRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}

// ---- CommFixture ----

CommFixture::CommFixture() = default;

CommFixture::~CommFixture()
{
    // Members are destroyed after this body, so the pointers to them, the prompt included, are
    // withdrawn first. Anything still using them, such as a running thread, must have ended
    // before.
    g_JobData = nullptr;
    g_Config = nullptr;
    g_LocalConfig = nullptr;
    g_VerContrlConfig = nullptr;
    g_WorkDir.clear();
    downloadChoice.clear();
    g_TransferCancel = false;
    setPrompt(nullptr);
    m_emulator.stop();
    setProgramDir(QString());
}

QString CommFixture::serialPortName() const
{
    // Only the last path component: for /dev/pts/3 this is "3", while setUp writes "/dev/pts" as
    // SerialDir.
    return QFileInfo(m_emulator.serialPath()).fileName();
}

QString CommFixture::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

bool CommFixture::writeFile(const QString &name, const QByteArray &content)
{
    QFile f(filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A partial write counts as failure, as does the -1 of an error.
    return f.write(content) == content.size();
}

void CommFixture::setSystemValue(const QString &group, const QString &key, const QVariant &value)
{
    // Needs a successful setUp, because m_config is null until then.
    m_config->setValue(group, key, value);
    m_config->sync();
}

bool CommFixture::setUp(const Options &options)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    setProgramDir(m_dir.path());
    setPrompt(&m_prompt);

    // The emulator starts before the settings are written because its port, passed here as 0, is
    // read back for TcpPort below.
    if (options.startEmulator && !m_emulator.start(scaleAddress(), 0)) {
        m_error = QStringLiteral("emulator: ") + m_emulator.lastError();
        return false;
    }

    if (options.serial && !m_emulator.startSerial()) {
        m_error = QStringLiteral("emulator serial line: ") + m_emulator.lastError();
        return false;
    }

    // The library's own settings group, then the program's settings files.
    {
        // The scope closes this QSettings before YxConfig is created on the same file.
        QSettings ini(filePath(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ScaleLibrary"));
        ini.setValue(QStringLiteral("TcpPort"), options.startEmulator ? int(m_emulator.port()) : 1);
        ini.setValue(QStringLiteral("ConnectTimeoutMs"), 2000);
        ini.setValue(QStringLiteral("ReplyTimeoutMs"), options.replyTimeoutMs);
        ini.setValue(QStringLiteral("WorkDir"), m_dir.path());
        if (options.serial)
            ini.setValue(QStringLiteral("SerialDir"), QFileInfo(m_emulator.serialPath()).absolutePath());
        ini.endGroup();
        ini.sync();
    }
    {
        QSettings ini(filePath(QStringLiteral("localdata.dat")), QSettings::IniFormat);
        // The slash makes this key CommsProto in the section VKT500.
        ini.setValue(QStringLiteral("VKT500/CommsProto"), options.commsProto);
        ini.sync();
    }
    {
        QSettings ini(filePath(QStringLiteral("vctdata.dat")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Function/IsShowFirmwareVerOnTest"), options.showFirmwareVersion ? 1 : 0);
        ini.sync();
    }

    if (options.withLibrary) {
        pinLibrary();
        // The existence check is needed because a symbolic link to a missing file can be created
        // without an error. An existing link is not replaced, so a second setUp with the library
        // on the same fixture fails here.
        if (!QFile::exists(builtLibraryPath())
            || !QFile::link(builtLibraryPath(), filePath(libraryName()))) {
            m_error = QStringLiteral("cannot link ") + builtLibraryPath();
            return false;
        }
    }

    // Created after the files are complete, so that they find the values written above. An earlier
    // failure return leaves the g_ pointers untouched.
    m_config = std::make_unique<YxConfig>(filePath(QStringLiteral("SYSTEM.CFG")));
    m_localConfig = std::make_unique<LocalConfig>(filePath(QStringLiteral("localdata.dat")));
    m_verConfig = std::make_unique<VerContrlConfig>(filePath(QStringLiteral("vctdata.dat")));
    g_Config = m_config.get();
    g_LocalConfig = m_localConfig.get();
    g_VerContrlConfig = m_verConfig.get();
    g_WorkDir = m_dir.path();

    m_jobData = std::make_unique<JobData>();
    g_JobData = m_jobData.get();

    // These are program-wide and outlive a fixture, so a choice or cancel left by earlier code
    // must not reach this test.
    downloadChoice.clear();
    g_TransferCancel = false;
    return true;
}

bool CommFixture::waitSalesUploadFree(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (m_emulator.salesUploadHeld()) {
        // Checked only while the upload is held, so a free scale gives true even with a timeout of
        // 0.
        if (waited.elapsed() > timeoutMs)
            return false;
        // Keeps this thread's events moving while it polls; the short sleep prevents a busy loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

bool CommFixture::runJob(YxCommucationProcess &process, int job, const QString &address, const QString &port,
                         int commType, int timeoutMs)
{
    // setParam takes commType before job, unlike runJob; both are plain ints, so a swap would
    // compile.
    process.setParam(address, port, commType, job);
    process.resetFlags();
    return startAndWait(process, timeoutMs);
}

bool CommFixture::startAndWait(YxCommucationProcess &process, int timeoutMs)
{
    process.start();
    // Blocks without running an event loop. After false the thread is still running and must be
    // ended before process is destroyed.
    return process.wait(unsigned(timeoutMs));
}
