// The main window's menu commands open the dialogs: preferences saved from
// the menu, and cashier passwords sent from the menu's dialog to an emulated
// scale through the window's communication settings dialog.

#include "globalapptestmain.h"
#include "fixture_mainwindow.h"

#include "app/ui/globalapplication.h"
#include "manager/ui/mainwindow.h"
#include "scaleemulator.h"
#include "comm/serialportlist.h"
#include "app/yxconfig.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTableView>
#include <QtTest>

// One slot walks the whole path from menu action to dialog, and for cashier passwords on to the
// emulated scale. The three parts share one window, so an earlier dialog has to be closed before
// the next action is triggered.
class E2eDialogsMenu : public QObject {
    Q_OBJECT
private slots:
    void menuCommandsOpenTheDialogs();
};

void E2eDialogsMenu::menuCommandsOpenTheDialogs() {
    ScaleEmulator scale;
    // Port 0 lets the system pick a free port, so the number is known only after the start; it is
    // read back with scale.port() for SYSTEM.CFG below.
    QVERIFY2(scale.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scale.lastError()));
    setSerialPortProvider([] { return QStringList{"ttyS0"}; });
    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scale.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    MainWindow *w = f.build(true);
    QVERIFY(w);

    // Preferences: the decimal digits changed and saved.
    bool preferencesShown = false;
    // The handler has to be registered before trigger(): the dialog is modal, so trigger() comes
    // back only once the handler has closed it. The flag proves that the handler ran at all.
    whenModalShown("preferencesDialog", [&](QWidget *d) {
        preferencesShown = true;
        d->findChild<QSpinBox *>(QStringLiteral("edtDecimalPosition"))->setValue(3);
        d->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    w->findChild<QAction *>(QStringLiteral("actionPreferences"))->trigger();
    QVERIFY(preferencesShown);
    // The value is checked twice: in the program-wide settings object and as the key stored in
    // SYSTEM.CFG.
    QCOMPARE(g_Config->position(), 3);
    QCOMPARE(f.value(sys, QStringLiteral("VKT500/Position")).toInt(), 3);

    // Cashier passwords: edited, then sent with "DownLoad".
    bool cashierShown = false;
    whenModalShown("YxCashier_passwordDialog", [&](QWidget *d) {
        cashierShown = true;
        QAbstractItemModel *m = d->findChild<QTableView *>(QStringLiteral("tableView"))->model();
        m->setData(m->index(0, 1), QStringLiteral("Eve"));
        m->setData(m->index(0, 2), QStringLiteral("112233"));
        // This handler is nested because the click on btnDownload opens the communication dialog
        // while the cashier dialog is still modal. It must be waiting before that click.
        whenModalShown("YxCommunicationConfig", [](QWidget *c) {
            c->findChild<QRadioButton *>(QStringLiteral("radioButtonIP"))->click();
            c->findChild<QLineEdit *>(QStringLiteral("lineEditIPAddress"))
                ->setText(QStringLiteral("127.0.0.1"));
            c->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        d->findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
        // Closes the cashier dialog after the transfer; left open, it would keep trigger() from
        // returning.
        d->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    });
    w->findChild<QAction *>(QStringLiteral("actionCashier_password_setting"))->trigger();
    QVERIFY(cashierShown);
    QVERIFY2(f.prompt.messages.contains(QStringLiteral("Info|Communication End")),
             qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
    // Table row 0 arrives as element 0 of the scale's state, column 1 as Vender and column 2 as
    // Password.
    const QJsonArray venders = scale.state().value(QStringLiteral("venders")).toArray();
    QVERIFY(!venders.isEmpty());
    QCOMPARE(venders.at(0).toObject().value(QStringLiteral("Vender")).toString(), QStringLiteral("Eve"));
    QCOMPARE(venders.at(0).toObject().value(QStringLiteral("Password")).toString(), QStringLiteral("112233"));
    // The password itself must not appear in any message shown to the user.
    for (const QString &m : f.prompt.messages)
        QVERIFY(!m.contains(QStringLiteral("112233")));

    // Rare words: the dialog opens from the menu and closes.
    bool rareShown = false;
    whenModalShown("CreateRareWordsDialog", [&](QWidget *d) {
        rareShown = true;
        d->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
    w->findChild<QAction *>(QStringLiteral("actionDownload_Rare_words"))->trigger();
    QVERIFY(rareShown);

    // The window goes first, while the port provider and the emulator it was set up with are still
    // in place.
    f.destroy();
    setSerialPortProvider(nullptr);
    scale.stop();
}

GLOBALAPP_TEST_MAIN(E2eDialogsMenu)

#include "e2e_dialogs_menu.moc"
