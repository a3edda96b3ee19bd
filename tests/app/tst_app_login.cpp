// Application object, idle lock, login dialog, password change and quit
// prompt: the idle arithmetic, the events that count as input, the password
// table and the order of its checks, the lock and the hide-to-tray road.
#include "globalapptestmain.h"
#include "fixture_app.h"
#include "fixture_prompt.h"
#include "screenshot.h"

#include "app/baseconfig.h"
#include "app/cipher.h"
#include "app/ui/globalapplication.h"
#include "app/idlelock.h"
#include "app/localcodepage.h"
#include "app/ui/logindialog.h"
#include "app/ui/quitpromptwindow.h"
#include "app/ui/setpwddialog.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The whole text is readable (fonts here are substitutes of the shop's).
bool textFits(const QLabel *label) {
    // The width is measured in the label's own font against the space inside its frame. Ask only
    // after the window has been shown, when the layout has given the label its size.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
}

// Looks through all levels of children by object name and gives null if there is none. The callers
// use the pointer at once, so the names must match those the dialogs give their widgets.
QLineEdit *edit(QWidget *w, const char *name) {
    return w->findChild<QLineEdit *>(QLatin1String(name));
}

QPushButton *button(QWidget *w, const char *name) {
    return w->findChild<QPushButton *>(QLatin1String(name));
}

// Puts a password in place without going through SetpwdDialog, so a login can be tested against a
// stored password on its own.
void storePlainPassword(const QString &plain) {
    storeLoginPasswordCipher(encryptText(plain));
}

// Runs action once the modal loop of a dialog has started, and closes any
// dialog that is still open after a while so that a fault cannot hang.
void whenModal(std::function<void()> action) {
    // A zero timer fires on the first turn of the next event loop. So call this before the exec()
    // or lockScreen() that blocks; called after it, the action would come too late to end the
    // dialog. Actions may capture locals by reference, as that loop runs while the slot's
    // variables still exist.
    QTimer::singleShot(0, qApp, std::move(action));
}

// The main window stand-in with the login dialog as its child.
struct LoginScene {
    // Parent of the dialog and therefore its owner. It is destroyed after the destructor body has
    // run, so the globals are already reset when the dialog goes.
    QMainWindow main;
    LoginDialog *dialog;
    LoginScene() {
        main.resize(400, 300);
        main.show();
        dialog = new LoginDialog(&main);
        // lockScreen() works on this global dialog. While it is null a lock does nothing, as
        // lockWithoutDialogDoesNothing shows.
        g_LoginDialog = dialog;
    }
    // Takes back what a slot may have set for the whole process: the dialog pointer, the prompt
    // answer, which points at a variable of the slot, the tray override and the login state. State
    // 0 also stops the idle timer, which the next slots expect.
    ~LoginScene() {
        g_LoginDialog = nullptr;
        setQuitPromptAnswer(nullptr);
        setSystemTrayOverride(-1);
        g_GlobalApplication->setLoginState(0);
    }
};

} // namespace

// The slots share one g_GlobalApplication and run in the order declared. Those that change the
// login state bring it back to 0, either themselves or through the destructor of LoginScene. The
// states used here are 0 for not logged in, 1 while the login shows and 2 for logged in.
class TstAppLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void idleArithmetic_data();
    void idleArithmetic();
    void inputEvents_data();
    void inputEvents();
    void loginStateDrivesTimer();
    void lockWithoutDialogDoesNothing();
    void passwordCheck_data();
    void passwordCheck();
    void lockAcceptsRightPassword();
    void lockWhileShowingDoesNothing();
    void hideToTray();
    void minimisingHidesToTray_data();
    void minimisingHidesToTray();
    void cancelAndClose_data();
    void cancelAndClose();
    void loginCoversWhatItGuards();
    void passwordChange_data();
    void passwordChange();
    void nonAsciiPasswords_data();
    void nonAsciiPasswords();
    void earlierLatin1PasswordStillAccepted();
    void passwordChangeUnwritable();
    void quitPrompt_data();
    void quitPrompt();
    void screenshots();
    // Last: the refused lock quits the application, after which no event
    // loop of this process would run again.
    void lockRefusedQuits();

private:
    // Replaced for each row, so that a password or setting stored in one row is not there in the
    // next.
    std::unique_ptr<ProgramDirFixture> m_dir;
};

// Runs before each row. Rows with an empty "stored" column count on finding no password file and
// so on the default password.
void TstAppLogin::init() {
    QVERIFY(freshProgramDir(m_dir));
}

void TstAppLogin::cleanup() {
    m_dir.reset();
}

// A tick stands for 2 seconds and the lock falls due at 300 seconds, hence at tick 150. The count
// then starts again, which gives the second lock at tick 300. Input after tick 149 moves the lock
// to 149 + 150 = 299, input after tick 1 to 151. In states 0 and 1 no lock comes, however many
// ticks pass.
void TstAppLogin::idleArithmetic_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("resetAfterTick"); // input after this tick, -1 none
    QTest::addColumn<QList<int>>("lockTicks");

    QTest::newRow("logged in, no input") << 2 << 300 << -1 << QList<int>{150, 300};
    QTest::newRow("key press at 298 s") << 2 << 300 << 149 << QList<int>{299};
    QTest::newRow("key press at 2 s") << 2 << 200 << 1 << QList<int>{151};
    QTest::newRow("not logged in") << 0 << 400 << -1 << QList<int>{};
    QTest::newRow("login showing") << 1 << 400 << -1 << QList<int>{};
}

void TstAppLogin::idleArithmetic() {
    QFETCH(int, state);
    QFETCH(int, ticks);
    QFETCH(int, resetAfterTick);
    QFETCH(QList<int>, lockTicks);

    IdleLockCounter counter;
    QList<int> locks;
    for (int t = 1; t <= ticks; ++t) {
        if (counter.tick(state))
            locks << t;
        // The reset follows the tick, so the input falls between this tick and the next and the
        // next tick is the first to count again.
        if (t == resetAfterTick)
            counter.reset();
    }
    QCOMPARE(locks, lockTicks);
    QCOMPARE(IdleLockCounter::TickMs, 2000);

    // The seconds just before the first lock of a quiet run.
    IdleLockCounter quiet;
    // 149 ticks are 298 seconds and must not lock. The tick after them reaches 300, reports the
    // lock and sets the count to 0.
    for (int t = 1; t < 150; ++t)
        QVERIFY(!quiet.tick(2));
    QCOMPARE(quiet.seconds(), 298);
    QVERIFY(quiet.tick(2));
    QCOMPARE(quiet.seconds(), 0);
}

// Only pressing counts as input. Releases, moves and the wheel leave the idle time running, so
// moving the mouse alone does not hold off the lock.
void TstAppLogin::inputEvents_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("resets");
    QTest::newRow("mouse press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
    QTest::newRow("key press") << int(QEvent::KeyPress) << true;
    QTest::newRow("mouse release") << int(QEvent::MouseButtonRelease) << false;
    QTest::newRow("mouse move") << int(QEvent::MouseMove) << false;
    QTest::newRow("key release") << int(QEvent::KeyRelease) << false;
    QTest::newRow("wheel") << int(QEvent::Wheel) << false;
}

void TstAppLogin::inputEvents() {
    QFETCH(int, type);
    QFETCH(bool, resets);

    GlobalApplication *app = g_GlobalApplication;
    QWidget target;
    // Ticks are counted only in state 2. The time-out slot is then called by hand, 10 times 2
    // seconds, so the row need not wait for the real timer.
    app->setLoginState(2);
    for (int i = 0; i < 10; ++i)
        app->on_LockScreenTimeOut();
    QCOMPARE(app->idleSeconds(), 20);

    std::unique_ptr<QEvent> event;
    const auto t = QEvent::Type(type);
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease)
        event.reset(new QKeyEvent(t, Qt::Key_A, Qt::NoModifier, "a"));
    else if (t == QEvent::Wheel)
        event.reset(new QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                                    Qt::NoModifier, Qt::NoScrollPhase, false));
    else
        event.reset(new QMouseEvent(t, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // sendEvent delivers before it returns, so the idle time can be read on the next line without
    // an event loop.
    QCoreApplication::sendEvent(&target, event.get());
    QCOMPARE(app->idleSeconds(), resets ? 0 : 20);

    // Input counts whatever the state.
    app->setLoginState(0);
    // Entering state 2 sets the count to 0 and the one tick after it makes 2. Changing to state 1
    // keeps that 2, so the 0 checked at the end can only come from the key press.
    app->setLoginState(2);
    app->on_LockScreenTimeOut();
    app->setLoginState(1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(&target, &key);
    QCOMPARE(app->idleSeconds(), 0);
    app->setLoginState(0);
}

// The timer runs in state 2 and stands still in states 0 and 1. Going to state 1 keeps the seconds
// counted so far; it is the next entry into state 2 that clears them.
void TstAppLogin::loginStateDrivesTimer() {
    GlobalApplication *app = g_GlobalApplication;
    // Holds only if the slots before this one have brought the state back to 0.
    QVERIFY(!app->idleTimerActive());
    app->setLoginState(2);
    QVERIFY(app->idleTimerActive());
    QCOMPARE(app->idleSeconds(), 0);
    app->on_LockScreenTimeOut();
    QCOMPARE(app->idleSeconds(), 2);
    app->setLoginState(1);
    QVERIFY(!app->idleTimerActive());
    app->on_LockScreenTimeOut(); // no counting while the login shows
    QCOMPARE(app->idleSeconds(), 2);
    app->setLoginState(2); // a new login counts from 0
    QCOMPARE(app->idleSeconds(), 0);
    app->setLoginState(0);
    QVERIFY(!app->idleTimerActive());
    // The flag belongs to the shared application, so it is cleared again for the slots that
    // follow.
    app->setReloginFlag(true);
    QVERIFY(app->reloginFlag());
    app->setReloginFlag(false);
}

// 160 ticks are 320 seconds, so the idle lock falls due once on the way, at 300. Neither that nor
// the direct call may change the state or emit lockEnded, because there is no dialog that could
// ask for the password.
void TstAppLogin::lockWithoutDialogDoesNothing() {
    GlobalApplication *app = g_GlobalApplication;
    QVERIFY(!g_LoginDialog);
    QSignalSpy ended(app, &GlobalApplication::lockEnded);
    app->setLoginState(2);
    for (int i = 0; i < 160; ++i)
        app->on_LockScreenTimeOut();
    app->lockScreen();
    QCOMPARE(ended.count(), 0);
    QCOMPARE(app->loginState(), 2);
    app->setLoginState(0);
}

// The message column holds kind, title and text as the recording prompt joins them with bars. A
// field of blanks is refused with its own message and keeps its text, while a wrong password
// empties the field.
void TstAppLogin::passwordCheck_data() {
    QTest::addColumn<QString>("stored");         // plain text to store; empty: no file
    QTest::addColumn<QString>("defaultSetting"); // [Security] DefaultLoginPassword; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("default password") << ""
                                      << ""
                                      << "418257"
                                      << "" << true << "418257";
    QTest::newRow("blanks only") << ""
                                 << ""
                                 << "   "
                                 << "info|Tips|cannot be empty password!" << false << "   ";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "info|Tips|cannot be empty password!" << false << "";
    // The typed text is not trimmed before it is compared, so one blank too many makes the
    // password wrong.
    QTest::newRow("trailing blank") << ""
                                    << ""
                                    << "418257 "
                                    << "info|Tips|Wrong password" << false << "";
    // Once a password is stored the default no longer opens the login. Without a stored one, the
    // setting in SYSTEM.CFG takes the place of the built-in default, as the last two rows show.
    QTest::newRow("stored refuses default") << "s3cret"
                                            << ""
                                            << "418257"
                                            << "info|Tips|Wrong password" << false << "";
    QTest::newRow("stored accepted") << "s3cret"
                                     << ""
                                     << "s3cret"
                                     << "" << true << "s3cret";
    QTest::newRow("stored, case differs") << "s3cret"
                                          << ""
                                          << "S3cret"
                                          << "info|Tips|Wrong password" << false << "";
    QTest::newRow("configured default") << ""
                                        << "777777"
                                        << "777777"
                                        << "" << true << "777777";
    QTest::newRow("configured default replaces built-in") << ""
                                                          << "777777"
                                                          << "418257"
                                                          << "info|Tips|Wrong password" << false << "";
}

void TstAppLogin::passwordCheck() {
    QFETCH(QString, stored);
    QFETCH(QString, defaultSetting);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    QFETCH(QString, fieldAfter);

    if (!stored.isEmpty())
        storePlainPassword(stored);
    // The setting is written before the dialog is made, and the block ends the BaseConfig object
    // before the password is checked.
    if (!defaultSetting.isEmpty()) {
        BaseConfig cfg(m_dir->file("SYSTEM.CFG"));
        cfg.setValue("Security", "DefaultLoginPassword", defaultSetting);
    }

    // Set up before the click, so that the messages the click raises are recorded.
    AppRecordingPrompt prompt;
    LoginScene scene;
    // show() instead of exec() returns at once, so the slot can fill the field, click and look at
    // the result in plain order. Showing the dialog alone already moves the state to 1.
    scene.dialog->show();
    QCOMPARE(g_GlobalApplication->loginState(), 1);
    edit(scene.dialog, "lineEdit")->setText(typed);
    QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);

    QCOMPARE(prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The login's messages offer one button, Yes.
    QCOMPARE(prompt.choices, message.isEmpty() ? QStringList() : QStringList{"Yes/-"});
    QCOMPARE(scene.dialog->result() == QDialog::Accepted, accepted);
    QCOMPARE(scene.dialog->isVisible(), !accepted);
    QCOMPARE(edit(scene.dialog, "lineEdit")->text(), fieldAfter);
    // Only an accepted password leads to state 2 and so starts the idle timer. After a refusal the
    // login is still showing and the state stays at 1.
    QCOMPARE(g_GlobalApplication->loginState(), accepted ? 2 : 1);
    QCOMPARE(g_GlobalApplication->idleTimerActive(), accepted);
}

// lockScreen() blocks in the dialog's own loop, so the typing is queued beforehand and runs inside
// it.
void TstAppLogin::lockAcceptsRightPassword() {
    AppRecordingPrompt prompt;
    LoginScene scene;
    QSignalSpy ended(g_GlobalApplication, &GlobalApplication::lockEnded);
    whenModal([&] {
        // A failed check in here leaves only the lambda, not the slot. The failure is still
        // recorded.
        QVERIFY(scene.dialog->isVisible());
        // The field is emptied when the lock shows.
        QCOMPARE(edit(scene.dialog, "lineEdit")->text(), QString());
        // The wrong password comes first to show that it does not end the lock: the same dialog
        // then takes the right one, and just one lockEnded is counted.
        edit(scene.dialog, "lineEdit")->setText("wrong");
        QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
        edit(scene.dialog, "lineEdit")->setText("418257");
        QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
    });
    g_GlobalApplication->lockScreen();
    QCOMPARE(ended.count(), 1);
    // The argument tells how the lock ended: true after the right password, false when the login
    // was given up, as in lockRefusedQuits.
    QCOMPARE(ended.at(0).at(0).toBool(), true);
    QCOMPARE(prompt.messages, QStringList{"info|Tips|Wrong password"});
    QCOMPARE(g_GlobalApplication->loginState(), 2);
    QVERIFY(scene.main.isVisible());
}

void TstAppLogin::lockWhileShowingDoesNothing() {
    LoginScene scene;
    // The dialog already asks for the password here, so lockScreen() has to return without a
    // second loop and without a signal.
    scene.dialog->show();
    QSignalSpy ended(g_GlobalApplication, &GlobalApplication::lockEnded);
    g_GlobalApplication->lockScreen(); // would block in exec() if it ran
    QCOMPARE(ended.count(), 0);
    QVERIFY(scene.dialog->isVisible());
}

// Hiding ends the dialog with Accepted although no password was typed. What tells it from a login
// is the state, which goes to 0 and not to 2, so nobody may take Accepted alone as proof of the
// password.
void TstAppLogin::hideToTray() {
    LoginScene scene;
    // 1 pretends that there is a system tray and 0 that there is none, so the rows do not depend
    // on the desktop they run on. LoginScene sets it to -1 again.
    setSystemTrayOverride(1);
    scene.dialog->show();
    QCOMPARE(g_GlobalApplication->loginState(), 1);
    scene.dialog->on_ShowTimerOut();
    QVERIFY(!scene.dialog->isVisible());
    QCOMPARE(scene.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!scene.main.isVisible());
    QCOMPARE(g_GlobalApplication->loginState(), 0);
}

void TstAppLogin::minimisingHidesToTray_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
}

void TstAppLogin::minimisingHidesToTray() {
    QFETCH(bool, tray);
    LoginScene scene;
    setSystemTrayOverride(tray ? 1 : 0);
    scene.dialog->show();
    scene.dialog->setWindowState(Qt::WindowMinimized);
    if (tray) {
        // Hiding follows the change of window state through the event loop, so the check is
        // repeated until it holds or time runs out.
        QTRY_VERIFY(!scene.main.isVisible());
        QVERIFY(!scene.dialog->isVisible());
        QCOMPARE(g_GlobalApplication->loginState(), 0);
    } else {
        // Nothing could show a hidden program again: it goes to the task
        // bar, and the login is still asked when it comes back.
        QTRY_VERIFY(scene.main.isMinimized());
        QVERIFY(scene.main.isVisible());
        QVERIFY(scene.dialog->isVisible());
        QCOMPARE(g_GlobalApplication->loginState(), 1);
    }
}

// The answers are 0 for Minimize, 1 for Exit and -1 for a cancelled prompt. With a tray, Minimize
// hides both windows and ends the dialog with Accepted. Exit ends it with Rejected and leaves the
// main window alone, and a cancelled prompt changes nothing. A minimised window still counts as
// visible to Qt, which is why the rows without a tray expect both flags true.
void TstAppLogin::cancelAndClose_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("viaClose"); // window close instead of Cancel
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result"); // dialog result, -1 still open
    QTest::addColumn<bool>("mainVisible");
    QTest::addColumn<bool>("mainMinimized");

    QTest::newRow("Cancel, Minimize") << true << false << 0 << int(QDialog::Accepted) << false << false;
    QTest::newRow("Cancel, Exit") << true << false << 1 << int(QDialog::Rejected) << true << false;
    QTest::newRow("Cancel, prompt cancelled") << true << false << -1 << -1 << true << false;
    QTest::newRow("close, Minimize") << true << true << 0 << int(QDialog::Accepted) << false << false;
    QTest::newRow("close, Exit") << true << true << 1 << int(QDialog::Rejected) << true << false;
    QTest::newRow("close, prompt cancelled") << true << true << -1 << -1 << true << false;
    // Without a tray the program is never hidden: it goes to the task bar
    // with the login still open (the lock is not given up).
    QTest::newRow("no tray, Cancel, Minimize") << false << false << 0 << -1 << true << true;
    QTest::newRow("no tray, close, Minimize") << false << true << 0 << -1 << true << true;
    QTest::newRow("no tray, Cancel, Exit") << false << false << 1 << int(QDialog::Rejected) << true << false;
}

void TstAppLogin::cancelAndClose() {
    QFETCH(bool, tray);
    QFETCH(bool, viaClose);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(bool, mainVisible);
    QFETCH(bool, mainMinimized);

    LoginScene scene;
    setSystemTrayOverride(tray ? 1 : 0);
    // The prompt takes its answer from here. Only the address is passed, so the variable has to
    // live until LoginScene clears the pointer.
    setQuitPromptAnswer(&answer);
    int ended = -1;
    whenModal([&] {
        if (viaClose)
            scene.dialog->close();
        else
            QTest::mouseClick(button(scene.dialog, "pushButton_2"), Qt::LeftButton);
        // Give the minimise road its 10 ms, then end a dialog left open.
        QTimer::singleShot(200, scene.dialog, [&] {
            // -1 is neither Accepted nor Rejected, so it marks a dialog that the click or close
            // did not end. Without this exec() would never return in those rows. The timer is tied
            // to the dialog and goes with it if the loop ends sooner.
            if (scene.dialog->isVisible())
                scene.dialog->done(-1);
        });
    });
    // Returns as soon as the dialog is accepted or rejected, or with -1 after the 200 ms above.
    ended = scene.dialog->exec();
    QCOMPARE(ended, result);
    QCOMPARE(scene.main.isVisible(), mainVisible);
    QCOMPARE(scene.main.isMinimized(), mainMinimized);
}

// What the main window shows must not be readable while the password is asked. The label stands
// for that content.
void TstAppLogin::loginCoversWhatItGuards() {
    LoginScene scene;
    auto *table = new QLabel(QStringLiteral("Scale A  10.0.0.5  items.txp"));
    scene.main.setCentralWidget(table);
    // The label joins a window that is already on screen, so it may become visible only after a
    // turn of the event loop.
    QTRY_VERIFY(table->isVisible());
    QSignalSpy ended(g_GlobalApplication, &GlobalApplication::lockEnded);
    bool coveredWhileAsked = false;
    whenModal([&] {
        // Taken inside the modal loop, the only time when the lock is up, and checked after
        // lockScreen() has returned, where a failure ends the slot itself.
        coveredWhileAsked = !table->isVisible();
        edit(scene.dialog, "lineEdit")->setText("418257");
        QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
    });
    g_GlobalApplication->lockScreen();
    QCOMPARE(ended.count(), 1);
    QVERIFY(coveredWhileAsked);
    QVERIFY(table->isVisible()); // shown again once the password was right
}

// The last column is the password a login needs afterwards: the new one after success, and the
// former one after each refusal. Only two differing new passwords empty the three fields; the
// other refusals leave them as typed.
void TstAppLogin::passwordChange_data() {
    QTest::addColumn<QString>("stored"); // empty: no file
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("confirmText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("expectedAfter"); // the password a login expects afterwards

    QTest::newRow("default as old") << ""
                                    << "418257"
                                    << "abc"
                                    << "abc"
                                    << "info|Title|Set successfully" << true << false << "abc";
    QTest::newRow("stored as old") << "xyz"
                                   << "xyz"
                                   << "new1"
                                   << "new1"
                                   << "info|Title|Set successfully" << true << false << "new1";
    QTest::newRow("default refused when stored")
        << "xyz"
        << "418257"
        << "a"
        << "a"
        << "warning|warning|wrong old password" << false << false << "xyz";
    // Old and new are both blank here and the confirmation differs. The one message about the old
    // password shows that it is looked at first.
    QTest::newRow("old empty first") << ""
                                     << "  "
                                     << ""
                                     << "x"
                                     << "info|warning|Old password cannot be empty" << false << false
                                     << "418257";
    QTest::newRow("old trailing blank") << ""
                                        << "418257 "
                                        << "a"
                                        << "a"
                                        << "warning|warning|wrong old password" << false << false << "418257";
    // The two entries agree, so it is the blank text itself that is refused.
    QTest::newRow("new blanks") << ""
                                << "418257"
                                << "   "
                                << "   "
                                << "info|warning|New password cannot be empty" << false << false << "418257";
    QTest::newRow("confirm case differs")
        << ""
        << "418257"
        << "abc"
        << "abC"
        << "warning|warning| Two inputs are inconsistent" << false << true << "418257";
    // Blanks around and inside a password belong to it. Only a text of nothing but blanks is
    // refused, and nothing is trimmed on the way to the store.
    QTest::newRow("blanks kept") << ""
                                 << "418257"
                                 << " p w "
                                 << " p w "
                                 << "info|Title|Set successfully" << true << false << " p w ";
    // Sixteen characters fill two blocks of 8 bytes exactly, the case where no part block is left
    // at the end.
    QTest::newRow("sixteen characters")
        << ""
        << "418257"
        << "0123456789abcdef"
        << "0123456789abcdef"
        << "info|Title|Set successfully" << true << false << "0123456789abcdef";
}

void TstAppLogin::passwordChange() {
    QFETCH(QString, stored);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, confirmText);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    QFETCH(bool, cleared);
    QFETCH(QString, expectedAfter);

    if (!stored.isEmpty())
        storePlainPassword(stored);
    AppRecordingPrompt prompt;
    SetpwdDialog dialog;
    dialog.show();
    edit(&dialog, "oldlineEdit")->setText(oldText);
    edit(&dialog, "newlineEdit")->setText(newText);
    edit(&dialog, "confirmlineEdit")->setText(confirmText);
    QTest::mouseClick(button(&dialog, "pushButton"), Qt::LeftButton);

    QCOMPARE(prompt.messages, QStringList{message});
    // "Set successfully" offers Yes and No with Yes as default; the warnings
    // one Ok.
    QCOMPARE(prompt.choices,
             QStringList{message.endsWith(QLatin1String("Set successfully")) ? "Yes+No/Yes" : "Ok/-"});
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    // Only a refused change leaves the dialog open, so only then do the field texts matter to the
    // user.
    if (!accepted) {
        const QStringList texts{edit(&dialog, "oldlineEdit")->text(), edit(&dialog, "newlineEdit")->text(),
                                edit(&dialog, "confirmlineEdit")->text()};
        const QStringList expectedTexts =
            cleared ? QStringList{"", "", ""} : QStringList{oldText, newText, confirmText};
        QCOMPARE(texts, expectedTexts);
    }
    // Asked after refusals too, to show that a refused change has not touched the stored password.
    QCOMPARE(expectedLoginPassword(), expectedAfter);
    if (accepted) {
        const QString hex = storedLoginPasswordCipher();
        QVERIFY(!hex.isEmpty());
        // Each cipher block of 8 bytes is 16 hex digits, so the stored text has to be a multiple
        // of 16 long. It is written in lower case.
        QCOMPARE(hex.size() % 16, 0);
        QCOMPARE(hex, hex.toLower());
        // The login now takes only the new password.
        LoginScene scene;
        scene.dialog->show();
        edit(scene.dialog, "lineEdit")->setText(newText);
        QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
        QCOMPARE(scene.dialog->result(), int(QDialog::Accepted));
    }
}

// The same letter has a different length in the two codecs: the umlaut is one byte in windows-1252
// and two in UTF-8, so the seven-letter password is 7 or 8 bytes long.
void TstAppLogin::nonAsciiPasswords_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("password");
    QTest::newRow("UTF-8, umlaut") << QByteArray("UTF-8") << QStringLiteral("M\u00fcller1");
    QTest::newRow("UTF-8, sharp s") << QByteArray("UTF-8") << QStringLiteral("Pa\u00df9");
    QTest::newRow("windows-1252, umlaut") << QByteArray("windows-1252") << QStringLiteral("M\u00fcller1");
}

// Set, log in, change back: the user of a UTF-8 desktop is not locked out.
void TstAppLogin::nonAsciiPasswords() {
    QFETCH(QByteArray, codec);
    QFETCH(QString, password);
    QVERIFY(setLocalCodecName(codec));
    // Puts the local codec back when the slot ends, also when a failed check ends it early. The
    // cleanup of this class does not do it.
    struct CodecReset {
        ~CodecReset() { resetLocalCodec(); }
    } codecReset;

    AppRecordingPrompt prompt;
    // Goes through the real dialog and reports whether it accepted. The new text is typed twice,
    // so a refusal cannot come from the confirmation.
    auto change = [&](const QString &oldText, const QString &newText) {
        SetpwdDialog dialog;
        dialog.show();
        edit(&dialog, "oldlineEdit")->setText(oldText);
        edit(&dialog, "newlineEdit")->setText(newText);
        edit(&dialog, "confirmlineEdit")->setText(newText);
        QTest::mouseClick(button(&dialog, "pushButton"), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    };
    // Makes a scene of its own for each attempt, so the login state is back at 0 before the next
    // one.
    auto login = [&](const QString &typed) {
        LoginScene scene;
        scene.dialog->show();
        edit(scene.dialog, "lineEdit")->setText(typed);
        QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
        return scene.dialog->result() == QDialog::Accepted;
    };

    // init() left no stored password, so the default serves as the old one. The steps build on
    // each other: the password stored here is the old password of the change back.
    QVERIFY(change("418257", password));
    QVERIFY(login(password));
    QVERIFY(!login("418257"));
    QVERIFY(change(password, "418257"));
    QVERIFY(login("418257"));
    // Five steps leave three messages, since a login that succeeds says nothing. The one in the
    // middle comes from the default being refused while the other password is stored.
    QCOMPARE(prompt.messages, (QStringList{"info|Title|Set successfully", "info|Tips|Wrong password",
                                           "info|Title|Set successfully"}));
}

// A password stored as Latin-1 bytes by an earlier version still opens.
void TstAppLogin::earlierLatin1PasswordStillAccepted() {
    // With this codec the typed umlaut becomes c3 bc, while the cipher below is made from the
    // Latin-1 byte fc. The login can succeed only if it accepts the Latin-1 form as well.
    QVERIFY(setLocalCodecName("UTF-8"));
    struct CodecReset {
        ~CodecReset() { resetLocalCodec(); }
    } codecReset;
    // Used directly because it takes bytes, which lets the test choose the encoding that went into
    // the stored cipher.
    DesCipher cipher;
    cipher.setKey(cipherKey().toLatin1());
    cipher.encryptText(QStringLiteral("M\u00fcller1").toLatin1());
    storeLoginPasswordCipher(QString::fromLatin1(cipher.cipherText()));

    AppRecordingPrompt prompt;
    LoginScene scene;
    scene.dialog->show();
    edit(scene.dialog, "lineEdit")->setText(QStringLiteral("M\u00fcller1"));
    QTest::mouseClick(button(scene.dialog, "pushButton"), Qt::LeftButton);
    QCOMPARE(scene.dialog->result(), int(QDialog::Accepted));
    QVERIFY(prompt.messages.isEmpty());
}

void TstAppLogin::passwordChangeUnwritable() {
    // ParamCfg.dat cannot be a file: the new password cannot be kept.
    QVERIFY(QDir(m_dir->path()).mkdir("ParamCfg.dat"));
    AppRecordingPrompt prompt;
    SetpwdDialog dialog;
    dialog.show();
    // Old, new and confirmation are all in order, so saving is the only step left that can fail.
    edit(&dialog, "oldlineEdit")->setText("418257");
    edit(&dialog, "newlineEdit")->setText("abc");
    edit(&dialog, "confirmlineEdit")->setText("abc");
    QTest::mouseClick(button(&dialog, "pushButton"), Qt::LeftButton);
    QCOMPARE(prompt.messages, QStringList{"warning|warning|Failed to save the password"});
    QVERIFY(dialog.isVisible());
    // After the failed save the former password still counts, and the dialog stays open for
    // another try.
    QCOMPARE(expectedLoginPassword(), QStringLiteral("418257"));
}

// Closing the window or pressing Escape gives 0, the same as Ok with Minimize. Only the Cancel
// button gives -1, so a caller must not read 0 as a button that was pressed.
void TstAppLogin::quitPrompt_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok with Minimize") << "ok" << 0;
    QTest::newRow("Exit, Ok") << "exit-ok" << 1;
    QTest::newRow("Cancel") << "cancel" << -1;
    QTest::newRow("window closed") << "close" << 0;
    QTest::newRow("Escape") << "escape" << 0;
}

void TstAppLogin::quitPrompt() {
    QFETCH(QString, action);
    QFETCH(int, result);

    Quitpromptwindow window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("VKT500"));
    auto *minimize = window.findChild<QRadioButton *>("rdoBtnMinimize");
    auto *exitButton = window.findChild<QRadioButton *>("rdoBtnExit");
    QVERIFY(minimize->isChecked());
    QVERIFY(!exitButton->isChecked());
    // A value that none of the rows expects. Without it a result of 0 could just be one that was
    // there from the start.
    window.setResult(99);
    if (action == "ok") {
        QTest::mouseClick(button(&window, "btnOk"), Qt::LeftButton);
    } else if (action == "exit-ok") {
        // Clicks near the left edge, where the round mark is. The middle of a wide radio button
        // can lie outside the part that takes clicks.
        QTest::mouseClick(exitButton, Qt::LeftButton, {}, QPoint(8, exitButton->height() / 2));
        QVERIFY(!minimize->isChecked());
        QTest::mouseClick(button(&window, "btnOk"), Qt::LeftButton);
    } else if (action == "cancel") {
        QTest::mouseClick(button(&window, "btnCancel"), Qt::LeftButton);
    } else if (action == "close") {
        window.close();
    } else {
        QTest::keyClick(&window, Qt::Key_Escape);
    }
    QCOMPARE(window.result(), result);
    QVERIFY(!window.isVisible());
}

void TstAppLogin::screenshots() {
    {
        // Each window has a block of its own, so it is gone before the next one is made.
        LoginScene scene;
        scene.dialog->show();
        edit(scene.dialog, "lineEdit")->setText("418257");
        QCOMPARE(scene.dialog->size(), QSize(421, 279));
        QCOMPARE(scene.dialog->windowTitle(), QStringLiteral("Log in"));
        QCOMPARE(scene.dialog->findChild<QLabel *>("label")->text(), QStringLiteral("Password:"));
        // Measured with the fonts of the test machine, after show() has laid the dialog out.
        QVERIFY(textFits(scene.dialog->findChild<QLabel *>("label")));
        QCOMPARE(edit(scene.dialog, "lineEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(button(scene.dialog, "pushButton")->text(), QStringLiteral("Ok"));
        QCOMPARE(button(scene.dialog, "pushButton_2")->text(), QStringLiteral("Cancel"));
        for (QWidget *w : scene.dialog->findChildren<QWidget *>())
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // An empty return counts as a picture that was not saved and fails the slot.
        QVERIFY(!saveScreenshot(scene.dialog, "LoginDialog").isEmpty());
    }
    {
        SetpwdDialog dialog;
        dialog.show();
        edit(&dialog, "oldlineEdit")->setText("418257");
        edit(&dialog, "newlineEdit")->setText("pass");
        QCOMPARE(dialog.size(), QSize(400, 246));
        const QStringList labels{dialog.findChild<QLabel *>("label")->text(),
                                 dialog.findChild<QLabel *>("label_2")->text(),
                                 dialog.findChild<QLabel *>("label_3")->text()};
        QCOMPARE(labels, (QStringList{"Old Password:", "new Password:", "confirm Password:"}));
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(textFits(label), qPrintable(label->objectName()));
        // All three fields hide what is typed, since each takes a password.
        for (const char *name : {"oldlineEdit", "newlineEdit", "confirmlineEdit"}) {
            QVERIFY(edit(&dialog, name)->isVisible());
            QCOMPARE(edit(&dialog, name)->echoMode(), QLineEdit::Password);
        }
        QVERIFY(button(&dialog, "pushButton")->isVisible());
        QVERIFY(button(&dialog, "pushButton_2")->isVisible());
        QVERIFY(!saveScreenshot(&dialog, "SetpwdDialog").isEmpty());
    }
    {
        Quitpromptwindow window;
        window.show();
        QCOMPARE(window.size(), QSize(382, 242));
        auto *minimize = window.findChild<QRadioButton *>("rdoBtnMinimize");
        auto *exitButton = window.findChild<QRadioButton *>("rdoBtnExit");
        QVERIFY(minimize->isVisible() && exitButton->isVisible());
        QCOMPARE(minimize->text(), QStringLiteral("Minimize"));
        QCOMPARE(exitButton->text(), QStringLiteral("Exit"));
        QCOMPARE(minimize->font().pointSize(), 11);
        QVERIFY(button(&window, "btnOk")->isVisible() && button(&window, "btnCancel")->isVisible());
        QVERIFY(!saveScreenshot(&window, "Quitpromptwindow").isEmpty());
    }
}

void TstAppLogin::lockRefusedQuits() {
    LoginScene scene;
    QSignalSpy ended(g_GlobalApplication, &GlobalApplication::lockEnded);
    const int exitAnswer = 1;
    // Answers the prompt with Exit, so the click on Cancel gives the login up instead of hiding
    // the program.
    setQuitPromptAnswer(&exitAnswer);
    whenModal([&] { QTest::mouseClick(button(scene.dialog, "pushButton_2"), Qt::LeftButton); });
    g_GlobalApplication->lockScreen();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toBool(), false);
    // The state is still that of a showing login. It never reached 2, so a refused lock does not
    // count as a login.
    QCOMPARE(g_GlobalApplication->loginState(), 1);
}

// The slots use g_GlobalApplication without asking whether it is set, so the main has to create
// that application first. The plain QTEST_MAIN would make an ordinary QApplication.
GLOBALAPP_TEST_MAIN(TstAppLogin)

#include "tst_app_login.moc"
