/*
 * Gives a main-window test a temporary program directory, reads and writes settings and files in
 * it, and builds the window over it. The constructor points the program at that directory, so
 * settings have to be written before build() constructs the window. whenModalShown() returns at
 * once and leaves a timer polling for a dialog that later code opens. Those timers sit in one list
 * for the whole process until a fixture is destroyed, which stops the ones left.
 */
#include "fixture_mainwindow.h"

#include "manager/ui/mainwindow.h"
#include "app/programdir.h"
#include "app/tables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QPointer>

MainWindowFixture::MainWindowFixture() {
    setProgramDir(m_dir.path());
    // The scale library is missing unless a test links it; keep the window's
    // start quiet about it only through the recording prompt.
}

namespace {
// Pollers still waiting; a test's leftovers must not answer the next test's
// dialogs.
QList<QPointer<QTimer>> &pendingPollers() {
    static QList<QPointer<QTimer>> list;
    return list;
}
} // namespace

MainWindowFixture::~MainWindowFixture() {
    // A timer that has already fired and deleted itself reads as null through its QPointer, so
    // only those still waiting are stopped.
    for (const QPointer<QTimer> &t : pendingPollers()) {
        if (t) {
            t->stop();
            t->deleteLater();
        }
    }
    pendingPollers().clear();
    // The window goes while the program directory is still set and its files exist; m_dir deletes
    // them only after this body.
    destroy();
    g_WorkDir.clear();
    setProgramDir(QString());
}

void MainWindowFixture::destroy() { m_window.reset(); }

void MainWindowFixture::setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value) {
    QSettings ini(file(settingsFile), QSettings::IniFormat);
    ini.setValue(groupKey, value);
    ini.sync();
}

QVariant MainWindowFixture::value(const QString &settingsFile, const QString &groupKey) const {
    QSettings ini(file(settingsFile), QSettings::IniFormat);
    return ini.value(groupKey);
}

bool MainWindowFixture::hasKey(const QString &settingsFile, const QString &groupKey) const {
    QSettings ini(file(settingsFile), QSettings::IniFormat);
    return ini.contains(groupKey);
}

bool MainWindowFixture::writeFile(const QString &name, const QByteArray &bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure too, as does the -1 that write() returns on an error.
    return f.write(bytes) == bytes.size();
}

QByteArray MainWindowFixture::readFile(const QString &name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

MainWindow *MainWindowFixture::build(bool withLibrary) {
    if (withLibrary) {
        const QString built = QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(QStringLiteral("libyxslabelscale.so"));
        // Loaded once for the whole run, so that later directories share it.
        static QLibrary *keeper = nullptr;
        if (!keeper) {
            keeper = new QLibrary(built);
            keeper->setLoadHints(QLibrary::PreventUnloadHint);
            keeper->load();
        }
        QFile::link(built, file(QStringLiteral("libyxslabelscale.so")));
    }
    m_window.reset(new MainWindow);
    return m_window.get();
}

void whenModalShown(const char *className, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
    pendingPollers().append(timer);
    auto *clock = new QElapsedTimer;
    clock->start();
    const QByteArray wanted(className ? className : "");
    QObject::connect(timer, &QTimer::timeout, [timer, clock, wanted, action] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool match = modal && modal->isVisible() && (wanted.isEmpty() || modal->inherits(wanted.constData()));
        if (match || clock->elapsed() > 10000) {
            // Ended before the action runs, because a loop started inside the action would let the
            // next tick act a second time. After 10 s without a match the poller ends and the
            // action never runs.
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (match)
                action(modal);
        }
    });
    timer->start(20);
}
