/*
 * Runs a label transfer against an emulated scale inside the test process and captures what the
 * transfer reports. TransferFixture::setUp starts the emulator, writes its port into the settings
 * of a fresh temporary directory, and points the process-wide program directory, prompt and local
 * configuration at objects it owns. The test then hands sampleTransferLabel() to a transfer thread
 * that has a TransferRecorder attached, and compares the recorded events and prompt messages.
 * Since that state is shared by the whole process, only one fixture can be set up at a time, and
 * the thread must have ended before tearDown.
 */
#pragma once

// Shared by the label transfer tests: a temporary program directory holding
// the scale library and a SYSTEM.CFG that points it at an emulated scale on
// 127.0.0.1, localdata.dat for CommsProto, a prompt that answers and records,
// and a recorder of the transfer thread's signals.

#include "labeleditor/editorcommprocess.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "labeldoc/qrsettings.h"
#include "scaleemulator.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

// Answers every box with its default (or Ok / Yes) unless a test scripts an
// answer, and records "<kind>|<title>|<text>".
class TransferPrompt : public Prompt {
public:
    QStringList messages;
    QList<QMessageBox::StandardButton> answers; // taken one per box, first first

    QMessageBox::StandardButton message(QWidget *, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        // Indexed by the numeric value of kind, so the strings must stand in the order of
        // Prompt::Kind; a value above 3 would read past the array.
        static const char *const names[] = {"information", "warning", "critical", "question"};
        // One arg call fills all three places in a single pass, so a "%2" inside a title or text
        // is recorded as it is.
        messages << QStringLiteral("%1|%2|%3").arg(QLatin1String(names[int(kind)]), title, text);
        // A scripted answer is returned without checking that the box offers that button.
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        // Reached only when the queue is empty and the box names no default: Yes|No gives Yes,
        // Ok|Cancel gives Ok.
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    // The four file dialogs return nothing, which is how Qt's own report a cancelled choice.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// The thread's signals in emission order (direct connections, any thread):
// "status:<0|1>:<text>", "total:<n>", "cur:<n>", "finish".
class TransferRecorder : public QObject {
public:
    // Must be attached before the thread starts, as signals emitted earlier are not recorded.
    explicit TransferRecorder(labeleditor::YxCommucationProcess *p) {
        using P = labeleditor::YxCommucationProcess;
        // A direct connection runs the lambda in the emitting thread at the moment of the signal,
        // so the order is kept and no event loop is needed in the test. It is also why add() has
        // to lock.
        const auto direct = Qt::DirectConnection;
        // The status text is inserted last, so percent signs in it are not taken for placeholders.
        connect(p, &P::updateStatus, this,
                [this](bool e, const QString &t) { add(QStringLiteral("status:%1:%2").arg(int(e)).arg(t)); }, direct);
        connect(p, &P::updateTotalPackage, this, [this](int n) { add(QStringLiteral("total:%1").arg(n)); }, direct);
        connect(p, &P::updateCurPackage, this, [this](int n) { add(QStringLiteral("cur:%1").arg(n)); }, direct);
        connect(p, &P::updateFinish, this, [this] { add(QStringLiteral("finish")); }, direct);
    }
    QStringList events() const {
        QMutexLocker l(&m_mutex);
        return m_events;
    }
    // The colon keeps one kind from matching a longer one that begins alike; the plain comparison
    // is for "finish", which carries no value.
    QStringList of(const QString &kind) const {
        QStringList out;
        for (const QString &e : events())
            if (e == kind || e.startsWith(kind + QLatin1Char(':')))
                out << e;
        return out;
    }
    // Gives the whole entry with its prefix, such as "status:1:text", or a null string when no
    // status has come yet.
    QString lastStatus() const {
        const QStringList s = of(QStringLiteral("status"));
        return s.isEmpty() ? QString() : s.last();
    }
    void add(const QString &e) {
        QMutexLocker l(&m_mutex);
        m_events << e;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

// Declared outside TransferFixture because setUp uses a default-built one as its default argument;
// the member initializers of a nested struct are not usable there until the enclosing class is
// complete.
struct TransferOptions {
    bool withLibrary = true;
    int commsProto = 0;
    int protocol = 0;     // the scale's "Protocol"
    bool serial = false;  // also serve a pseudo-terminal
    QString companyID;
};

class TransferFixture {
public:
    using Options = TransferOptions;

    ~TransferFixture() { tearDown(); }

    // On failure it returns false with the reason in `error` and leaves the parts already started
    // in place; the next setUp or the destructor clears them.
    bool setUp(const Options &o = TransferOptions()) {
        tearDown();
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return fail(QStringLiteral("no temporary directory"));
        setProgramDir(m_dir->path());
        setPrompt(&prompt);
        // Assigned in place: the registered pointer stays valid while messages and answers of an
        // earlier run are dropped.
        prompt = TransferPrompt();
        m_emulator = std::make_unique<ScaleEmulator>();
        // Port 0 lets the system pick a free port, so the emulator must be listening before its
        // port can be written to the settings below.
        if (!m_emulator->start(QStringLiteral("127.0.0.1"), 0))
            return fail(m_emulator->lastError());
        m_emulator->setProtocol(o.protocol);
        if (o.serial && !m_emulator->startSerial())
            return fail(m_emulator->lastError());
        {
            // The braces matter: QSettings writes its changes out at the latest when destroyed, so
            // the file is complete before a transfer reads it.
            QSettings ini(file(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("ScaleLibrary/TcpPort"), int(m_emulator->port()));
            ini.setValue(QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
            ini.setValue(QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
            ini.setValue(QStringLiteral("ScaleLibrary/WorkDir"), m_dir->path());
            if (o.serial)
                ini.setValue(QStringLiteral("ScaleLibrary/SerialDir"),
                             QFileInfo(m_emulator->serialPath()).absolutePath());
            ini.setValue(QStringLiteral("Version/CompanyID"), o.companyID);
        }
        {
            QSettings ini(file(QStringLiteral("localdata.dat")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("VKT500/CommsProto"), o.commsProto);
        }
        if (o.withLibrary) {
            // Kept loaded for the whole run: every temporary directory links
            // the same file, and a transfer object never unloads it.
            static QLibrary *keeper = nullptr;
            if (!keeper) {
                // Load hints have no effect once the library is loaded, so they are set first.
                keeper = new QLibrary(builtLibrary());
                keeper->setLoadHints(QLibrary::PreventUnloadHint);
                keeper->load();
            }
            if (!QFile::link(builtLibrary(), file(QStringLiteral("libyxslabelscale.so"))))
                return fail(QStringLiteral("cannot link ") + builtLibrary());
        }
        m_localConfig = std::make_unique<LocalConfig>(file(QStringLiteral("localdata.dat")));
        g_LocalConfig = m_localConfig.get();
        g_SceneSettingsSource = readSceneSettings;
        return true;
    }

    // May be called repeatedly or without setUp. The global pointer is cleared before its object
    // is freed, and the directory goes last because the other parts use files in it.
    void tearDown() {
        if (g_LocalConfig == m_localConfig.get())
            g_LocalConfig = nullptr;
        m_localConfig.reset();
        if (m_emulator)
            m_emulator->stop();
        m_emulator.reset();
        setPrompt(nullptr);
        setProgramDir(QString());
        m_dir.reset();
    }

    QString error;
    TransferPrompt prompt;
    ScaleEmulator &emulator() { return *m_emulator; }
    QString dir() const { return m_dir->path(); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // Only the last path component; the directory part went into ScaleLibrary/SerialDir. A path
    // /dev/pts/3 would split into "/dev/pts" and "3".
    QString serialPortName() const { return QFileInfo(m_emulator->serialPath()).fileName(); }
    static QString builtLibrary() {
        return QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(QStringLiteral("libyxslabelscale.so"));
    }

private:
    bool fail(const QString &e) {
        error = e;
        return false;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScaleEmulator> m_emulator;
    std::unique_ptr<LocalConfig> m_localConfig;
};

// A label with a few components, a drawn bar and a QR block, as a sender
// hands it to the thread.
inline labeleditor::TransferLabel sampleTransferLabel(int kind = 7, int widthDots = 448, int heightDots = 320) {
    labeleditor::TransferLabel t;
    t.label.Kind = quint8(kind);
    t.label.Width = qint16(widthDots);
    t.label.Height = qint16(heightDots);
    t.label.PrintDirect = 16;
    for (int p : {int(PartBarCode), int(PartName), int(PartPrice), int(PartSaleDate), int(PartPluName2)}) {
        TPart &part = t.label.Parts[p];
        part.OnLabel = 1;
        // Position and font follow from the part number, so mixed-up parts show: number 5 would
        // get Left 23, Top 36 and Font 5.
        part.Left = qint16(8 + p * 3);
        part.Top = qint16(16 + p * 4);
        part.Font = qint16(p % 22);
        part.Rows = 1;
        part.Width = p == PartBarCode ? 2 : 0;
    }
    t.image = QImage(widthDots, heightDots, QImage::Format_ARGB32);
    t.image.fill(Qt::white);
    // At the default width the bar fills rows 10 to 29 and columns 16 to 431.
    for (int y = 10; y < 30; ++y)
        for (int x = 16; x < widthDots - 16; ++x)
            t.image.setPixel(x, y, qRgb(0, 0, 0));
    // The modulo wraps the column on a label taller than wide: at width 100, row 130 gets its
    // pixel in column 30.
    for (int y = 0; y < heightDots; ++y)
        t.image.setPixel(y % widthDots, y, qRgb(0, 0, 0)); // a diagonal: rows are not interchangeable
    t.qrBlock = QByteArray(QrBlockSize, '\0');
    t.qrBlock[0] = char(QrBlockMagic0);
    t.qrBlock[1] = char(QrBlockMagic1);
    // Non-zero marks spread up to index 1023 make a shifted or shortened block differ from the
    // zero fill; QrBlockSize must be at least 1024 to hold them.
    t.qrBlock[5] = 3;
    t.qrBlock[300] = 'Q';
    t.qrBlock[1023] = 0x7F;
    return t;
}
