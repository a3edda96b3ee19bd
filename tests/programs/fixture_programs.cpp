/*
 * Runs the manager or the label editor inside the test process and acts on its windows as a user
 * would. A ProgramFolder comes first and points the process at a temporary folder; a ProgramRun
 * then builds the chosen main window on it and puts the shared globals back when it ends. Dialogs
 * that block in their own event loop are answered by timers set up beforehand with
 * whenWindowShown. These timers share one list, so that the end of a run can cancel those still
 * waiting.
 */
#include "fixture_programs.h"

#include "labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "manager/ui/mainwindow.h"     // the manager's MainWindow
#include "labeleditor/editorconfig.h"
#include "labeleditor/editorstartup.h"
#include "app/ui/globalapplication.h"
#include "labeldoc/labelrecord.h"
#include "app/plainini.h"
#include "app/programdir.h"
#include "labeldoc/qrsettings.h"
#include "app/ui/startup.h"
#include "app/dataimportcfg.h"
#include "app/ftpparamcfg.h"
#include "app/localconfig.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QSettings>
#include <QTcpServer>
#include <QTimer>
#include <QWindow>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <cstring>

namespace {

QString builtProgramDir() {
    return qEnvironmentVariable("VKT_PROGRAM_DIR");
}

// The scale library stays loaded for the whole run, so that every folder's
// link to it finds the same copy.
void pinLibrary() {
    static QLibrary *keeper = nullptr;
    if (keeper)
        return;
    keeper = new QLibrary(builtProgramDir() + QStringLiteral("/libyxslabelscale.so"));
    // Set before load(), as the hint has no effect on a library that is already loaded.
    keeper->setLoadHints(QLibrary::PreventUnloadHint);
    keeper->load();
}

// A QPointer turns null when its timer is deleted, so entries of waits that have finished can stay
// in the list until it is cleared.
QList<QPointer<QTimer>> &pendingWaits() {
    static QList<QPointer<QTimer>> list;
    return list;
}

} // namespace

// ---- program folder --------------------------------------------------------

ProgramFolder::ProgramFolder() {
    // Both old paths are read before either is changed, for the destructor to put back.
    m_oldProgramDir = programDir();
    m_oldCurrentDir = QDir::currentPath();
    setProgramDir(m_dir.path());
    QDir::setCurrent(m_dir.path());
    pinLibrary();
    for (const char *name : {"Images", "images", "Lang", "libyxslabelscale.so"}) {
        const QString target = builtProgramDir() + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target))
            QFile::link(target, file(QLatin1String(name)));
    }
    // A job that reaches the scale library fails at once on loopback.
    setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/TcpPort"), deadPort());
    setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 500);
    setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 500);
}

ProgramFolder::~ProgramFolder() {
    setProgramDir(m_oldProgramDir);
    QDir::setCurrent(m_oldCurrentDir);
}

void ProgramFolder::setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value) const {
    QSettings s(file(settingsFile), plainIniFormat());
    s.setIniCodec("UTF-8");
    s.setValue(groupKey, value);
    // Written out at once, so that a program opening the file next finds the value.
    s.sync();
}

bool ProgramFolder::writeFile(const QString &name, const QByteArray &bytes) const {
    QFile f(file(name));
    // A short write counts as a failure too. Opening does not create folders, so one named in the
    // path must already exist.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int ProgramFolder::deadPort() {
    QTcpServer s;
    // Port 0 lets the system pick a free one. After close() nothing listens there, and a
    // connection to it is refused instead of running into a timeout.
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

// ---- program run -----------------------------------------------------------

ProgramRun::ProgramRun(Program program, ProgramFolder &) : m_program(program) {
    // No tray on the test's screen: nothing hides a window to it.
    setSystemTrayOverride(0);
    if (program == Program::Manager) {
        {
            // As the manager's start-up: the interface language first.
            YxConfig config(programFilePath(QStringLiteral("SYSTEM.CFG")));
            // config lives only within these braces and is gone before the main window is built.
            g_IsChineseUi = isChineseLanguage(languageCode(config));
        }
        m_manager.reset(new MainWindow);
        m_manager->show();
    } else {
        // As the editor's start-up does: its label state, then its settings.
        g_CurLabel = TLabel();
        // These globals outlive a run. Without the reset, a second editor in the same process
        // would start with the label, QR data, image and layer of the first.
        std::memset(g_QRData, 0, sizeof g_QRData);
        std::memset(g_SavedQRData, 0, sizeof g_SavedQRData);
        g_LabelImage = QImage();
        g_CurLayer = 0;
        g_SelectMode = true;
        g_SceneSettingsSource = readSceneSettings;
        labeleditor::createEditorSettings();
        m_editor.reset(new labeleditor::MainWindow);
        m_editor->show();
    }
    settle();
}

ProgramRun::~ProgramRun() {
    // Has to come first: the events handled further down could otherwise fire a wait and run its
    // action on a window that is being taken down.
    cancelWindowWaits();
    // Windows the test left open go before the main window.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Hidden and not closed, because a close event can be refused or answered with a question
        // that nobody is there to take.
        if (w != mainWindow() && w->isVisible())
            w->hide();
    }
    if (m_manager) {
        m_manager->hide();
        m_manager.reset();
        g_WorkDir.clear();
    }
    if (m_editor) {
        m_editor->hide();
        m_editor.reset();
        labeleditor::releaseEditorSettings();
        // Deleted only after the window, which may use its settings up to its end. The null keeps
        // syncSettings() and a later run from touching a freed object.
        delete labeleditor::g_YxConfig;
        labeleditor::g_YxConfig = nullptr;
        delete labeleditor::g_VerContrlConfig;
        labeleditor::g_VerContrlConfig = nullptr;
    }
    setSystemTrayOverride(-1);
    g_IsChineseUi = false;
    // The next run starts as a fresh process does: logged out, the idle
    // lock not counting, no login asked again on showing the window.
    if (g_GlobalApplication) {
        g_GlobalApplication->setLoginState(GlobalApplication::NotLoggedIn);
        g_GlobalApplication->setReloginFlag(false);
    }
    settle();
}

QWidget *ProgramRun::mainWindow() const {
    // The constructor fills just one of the two pointers, so without a manager the answer is the
    // editor's.
    if (m_manager)
        return m_manager.get();
    return m_editor.get();
}

bool ProgramRun::trigger(const char *actionName) const {
    QWidget *w = mainWindow();
    QAction *action = w ? w->findChild<QAction *>(QLatin1String(actionName)) : nullptr;
    if (!action)
        return false;
    // If the action opens a dialog with exec(), this returns only after that dialog has closed. A
    // wait meant to answer it must therefore be set up before the call.
    action->trigger();
    return true;
}

void ProgramRun::syncSettings() const {
    if (m_manager) {
        // The two programs keep their settings in different globals, so each branch names its own
        // and passes over those that are null. g_LocalConfig is the one that both branches sync.
        for (BaseConfig *c : std::initializer_list<BaseConfig *>{g_Config, g_LocalConfig, g_FtpParamCfg,
                                                                 g_DataImportCfg, g_VerContrlConfig}) {
            if (c)
                c->sync();
        }
    } else {
        if (labeleditor::g_YxConfig)
            labeleditor::g_YxConfig->sync();
        if (labeleditor::g_SystemSettings)
            labeleditor::g_SystemSettings->sync();
        if (g_LocalConfig)
            g_LocalConfig->sync();
    }
}

// ---- acting on windows -----------------------------------------------------

void settle() {
    // Handling one event often posts another, as showing a window leads to layout and paint
    // requests, so a single round could stop halfway. Nothing here waits for a timer that is not
    // yet due.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QWidget *visibleWindow(const char *className, const QWidget *except) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // inherits() also matches subclasses, and it compares the full name: a class in a
        // namespace must be given with it, as in labeleditor::MainWindow.
        if (w != except && w->isVisible() && w->inherits(className))
            return w;
    }
    return nullptr;
}

QWidget *windowButton(QWidget *window, const QString &name) {
    if (!window)
        return nullptr;
    // These two names stand for the standard buttons of the window's first button box, which are
    // found by role and so in whatever language the interface is. Other names are object names.
    if (name == QLatin1String("#ok") || name == QLatin1String("#cancel")) {
        const auto *box = window->findChild<QDialogButtonBox *>();
        if (!box)
            return nullptr;
        return box->button(name == QLatin1String("#ok") ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    }
    return window->findChild<QAbstractButton *>(name);
}

// A button on another page of a tab widget: the user turns to that page
// first, by its tab.
static void turnToPageOf(QWidget *w) {
    // Climbs from the widget towards its window. A QTabWidget keeps its pages in an inner
    // QStackedWidget, so a hidden page shows up as a child that is not its stack's current widget.
    // With nested tabs, the inner page is turned before the outer one.
    for (QWidget *child = w; child && child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget());
        if (!stack || stack->currentWidget() == child)
            continue;
        // A stack outside a tab widget has no tab to click and is passed over. In a tab widget,
        // the page's index in the stack is also the index of its tab.
        auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
        const int index = stack->indexOf(child);
        if (!tabs || index < 0)
            continue;
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
}

bool clickButton(QWidget *window, const QString &name) {
    QWidget *button = windowButton(window, name);
    if (button && !button->isVisible())
        turnToPageOf(button);
    // Visibility is asked again after the page turn: a synthetic click needs no visible target, so
    // without this check a test could press what no user can reach.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
}

void pressEscape(QWidget *window) {
    QWidget *focus = QApplication::focusWidget();
    // The focus may be in another window or nowhere. The fallback is the widget that this window
    // would give the focus to, then the window itself, so the key does not land in a different
    // window.
    if (!focus || focus->window() != window)
        focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
}

// Takes the path of a real close request and not that of QWidget::close(). Delivery is
// synchronous, so the request has been handled on return. A window that has no native handle yet
// is left alone.
void pressCloseButton(QWidget *window) {
    // The window system's close request, as the title bar's button sends it.
    if (QWindow *handle = window->windowHandle())
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(handle);
}

WindowSteps::WindowSteps(const QList<WindowStep> &steps, QStringList *problems)
    : m_windows(std::make_shared<QList<QPointer<QWidget>>>()) {
    for (const WindowStep &step : steps) {
        // All waits start together. When a click opens the next dialog with exec(), that dialog's
        // event loop runs the next step's timer; only after it closes does the click return and
        // the outer window get closed. The window list is shared and may outlive this object, but
        // problems is a plain pointer and must stay valid while a wait is pending.
        whenWindowShown(step.windowClass, [problems, windows = m_windows, step](QWidget *w) {
            windows->append(w);
            const QString button = QLatin1String(step.button);
            // A leading @ picks an action by its text in place of a button by its name. The
            // comparison is exact, so an & that marks a shortcut letter belongs in the step's
            // text.
            if (button.startsWith(QLatin1Char('@'))) {
                QAction *found = nullptr;
                for (QAction *a : w->findChildren<QAction *>()) {
                    if (a->text() == button.mid(1)) {
                        found = a;
                        break;
                    }
                }
                if (found)
                    found->trigger();
                else
                    *problems << QStringLiteral("%1 has no entry %2").arg(QLatin1String(step.windowClass), button);
            } else if (!clickButton(w, button)) {
                *problems << QStringLiteral("%1: no button %2 to click").arg(QLatin1String(step.windowClass), button);
            }
            // Back to where the user came from.
            if (w->isVisible())
                w->close();
        });
    }
}

bool WindowSteps::contains(QWidget *w) const {
    // A window destroyed since then has left a null entry, so a new window at the same address is
    // not mistaken for it.
    return m_windows->contains(w);
}

WindowSweeper::WindowSweeper(std::function<bool(QWidget *)> keep) : m_keep(std::move(keep)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { sweep(); });
}

void WindowSweeper::sweep() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow() || m_keep(w))
            continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        // Counted per window: the first 20 sweeps ask it to close, and the 21st notes the refusal
        // and hides it. Without this limit, a modal window that ignores close requests would hold
        // up the test for good.
        if (++m_closeRequests[w] > 20) {
            m_refusals << QStringLiteral("%1 refuses to close").arg(QLatin1String(w->metaObject()->className()));
            w->hide();
            continue;
        }
        w->close();
    }
}

std::function<void(ProgramRun &)> menuCommand(const char *action) {
    // QVERIFY2 returns from the lambda only: the failure is recorded, but the caller carries on.
    // The name is captured as a pointer, so it should be a string literal.
    return [action](ProgramRun &run) { QVERIFY2(run.trigger(action), action); };
}

void doubleClickScaleCell(ProgramRun &run, int column) {
    MainWindow *w = run.manager();
    auto *view = w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    // Row 0 is meant in the source model; sorting or filtering can put it on another row of the
    // proxy, hence the mapping.
    const QModelIndex index = w->scaleProxy()->mapFromSource(w->scaleModel()->index(0, column));
    view->setCurrentIndex(index);
    // Emitting the signal directly spares scrolling the cell into view, and directly connected
    // slots have run by the time it returns.
    emit view->doubleClicked(index);
}

void doubleClickScaleCell(ProgramRun &run, int column, const QString &text) {
    // The cell must already hold an item, as item() gives null for one that was never set.
    run.manager()->scaleModel()->item(0, column)->setText(text);
    doubleClickScaleCell(run, column);
}

void whenWindowShown(const char *className, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
    pendingWaits().append(timer);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray wanted(className);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, wanted, action] {
        QWidget *w = visibleWindow(wanted.constData());
        // After 20 seconds the wait ends silently and the action never runs, so a test has to
        // notice by its own checks that the window did not come.
        if (w || clock->elapsed() > 20000) {
            // Stopped before the action runs: the action may enter an event loop of its own, where
            // a live timer would fire again for the same window.
            timer->stop();
            timer->deleteLater();
            if (w)
                action(w);
        }
    });
    // Polls every 20 ms and returns at once, leaving the caller free to open the window it waits
    // for.
    timer->start(20);
}

void cancelWindowWaits() {
    for (const QPointer<QTimer> &t : pendingWaits()) {
        if (t) {
            t->stop();
            t->deleteLater();
        }
    }
    pendingWaits().clear();
}

QStringList designerForms() {
    const QDir forms(qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src/forms"));
    return forms.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
}

QString formCoverageProblem(const QStringList &rowForms, const QList<LeftOut> &leftOut) {
    const QStringList files = designerForms();
    // Checked first, because with an empty list nothing could be missing and a wrong folder would
    // pass for full coverage.
    if (files.isEmpty())
        return QStringLiteral("no forms found under VKT_SOURCE_DIR/src/forms");
    QSet<QString> covered(rowForms.begin(), rowForms.end());
    for (const LeftOut &l : leftOut) {
        if (l.reason.isEmpty())
            return l.form + QStringLiteral(" is left out without a reason");
        if (covered.contains(l.form))
            return l.form + QStringLiteral(" has a row and is left out");
        // Joining the set here also catches a form that is left out twice: the second time, the
        // check above finds it covered.
        covered.insert(l.form);
    }
    QStringList missing;
    for (const QString &f : files) {
        if (!covered.contains(f))
            missing << f;
    }
    if (!missing.isEmpty())
        return QStringLiteral("forms with no row and no reason: ") + missing.join(QStringLiteral(", "));
    // An empty text tells the caller that every form has a row or a reason.
    return QString();
}
