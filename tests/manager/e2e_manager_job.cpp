// The manager in the test process as a user meets it: the application object
// and the main window ask for the password, the project of the last run fills
// the table, and a single-scale job started from the communication settings
// dialog reaches an emulated scale.
#include "globalapptestmain.h"
#include "fixture_mainwindow.h"

#include "comm/commcodes.h"
#include "app/ui/globalapplication.h"
#include "app/ui/logindialog.h"
#include "manager/ui/mainwindow.h"
#include "scaleemulator.h"
#include "comm/ui/yxcommunicationconfig.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

class E2eManagerJob : public QObject {
    Q_OBJECT
private slots:
    void loginProjectAndSingleScaleJob();
};

void E2eManagerJob::loginProjectAndSingleScaleJob() {
    QVERIFY(g_GlobalApplication);
    ScaleEmulator scale;
    QVERIFY2(scale.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scale.lastError()));

    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scale.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    f.setValue(sys, QStringLiteral("Function/IsLoginPwd"), 1);
    f.setValue(sys, QStringLiteral("VKTFile/fileName"), f.file(QStringLiteral("shop.VKT")));
    QVERIFY(f.writeFile(QStringLiteral("shop.VKT"),
                        "Y\tFront scale\t\t\tby the door\t127.0.0.1\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"
                        "N\tSpare\t\t\t\t127.0.0.2\t\t\t\t\t\t2026-12-16 08:00:00\t\t\t\r\n"));

    // The password is asked over the window; the default one opens it.
    QString loginTitle;
    bool tableShownWhileAsked = true;
    whenModalShown("LoginDialog", [&](QWidget *login) {
        loginTitle = login->windowTitle();
        // What the login guards is not readable behind it.
        tableShownWhileAsked = f.window()->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"))->isVisible();
        login->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("418257"));
        login->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    MainWindow *w = f.build(true);
    w->show();
    QVERIFY(g_LoginDialog);
    QTRY_COMPARE_WITH_TIMEOUT(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn), 15000);
    QCOMPARE(loginTitle, QStringLiteral("Log in"));
    QVERIFY(!tableShownWhileAsked);
    QVERIFY(w->isVisible());
    QVERIFY(f.prompt.messages.filter(QStringLiteral("Missing DLL")).isEmpty());

    // The table shows the project.
    auto *view = w->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), 500);
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("Front scale"));
    QCOMPARE(w->scaleModel()->item(0, 0)->checkState(), Qt::Checked);

    // A single-scale job: the product key, sent from the communication
    // settings dialog.
    const QString key = QStringLiteral("{\"DeviceName\":\"front\",\"DeviceSecret\":\"s3cr3t\",\"ProductKey\":\"pk-1\"}");
    w->setProductKeyJson(key);
    whenModalShown("YxCommunicationConfig", [](QWidget *d) {
        d->findChild<QRadioButton *>(QStringLiteral("radioButtonIP"))->click();
        d->findChild<QLineEdit *>(QStringLiteral("lineEditIPAddress"))->setText(QStringLiteral("127.0.0.1"));
        d->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    runSingleScaleJob(CommProductKey);
    QVERIFY2(f.prompt.messages.contains(QStringLiteral("Info|Communication End")),
             qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
    QCOMPARE(scale.state().value(QStringLiteral("productKey")).toObject(),
             QJsonDocument::fromJson(key.toUtf8()).object());

    f.destroy();
    scale.stop();
}

GLOBALAPP_TEST_MAIN(E2eManagerJob)

#include "e2e_manager_job.moc"
