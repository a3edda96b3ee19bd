// Every road a user takes to the dialogs that run a single-scale job (rare
// characters, cashier passwords, function settings) runs it in the
// communication dialog the main window installs; without a main window the
// dialogs say that the job cannot run.
#include "fixture_mainwindow.h"

#include "dialogs/ui/createrarewordsdialog.h"
#include "manager/ui/mainwindow.h"
#include "funcset/ui/scalefunsetting.h"
#include "comm/ui/yxcommunicationconfig.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// One dialog on the road and the button the user presses in it.
struct Step {
    QString dialogClass;
    QString button;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TstManagerJobRoads : public QObject {
    Q_OBJECT
private slots:
    void everyRoadRunsTheJob_data();
    void everyRoadRunsTheJob();
    void withoutMainWindowTheDialogSaysSo_data();
    void withoutMainWindowTheDialogSaysSo();
};

void TstManagerJobRoads::everyRoadRunsTheJob_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<Step>>("road");
    QTest::addColumn<int>("job");
    const Step rareDownload{"CreateRareWordsDialog", "btnDownload"};
    const Step preferencesRare{"preferencesDialog", "btnCreateOtherHZ"};
    QTest::newRow("rare characters menu") << "actionDownload_Rare_words" << QList<Step>{rareDownload} << 31;
    QTest::newRow("preferences") << "actionPreferences" << QList<Step>{preferencesRare, rareDownload} << 31;
    // The download-data selection opens the preferences' font page.
    QTest::newRow("download data selection")
        << "actionDownload_data"
        << QList<Step>{{"YxDownloadDataSelectDlg", "signleFontBtn"}, preferencesRare, rareDownload} << 31;
    QTest::newRow("cashier passwords menu")
        << "actionCashier_password_setting" << QList<Step>{{"YxCashier_passwordDialog", "btnDownload"}} << 40;
    const Step functionUpload{"Scalefunsetting", "btnUpload"};
    QTest::newRow("function settings upload") << "actionScale_set_function" << QList<Step>{functionUpload} << 19;
    QTest::newRow("function settings download")
        << "actionScale_set_function" << QList<Step>{{"Scalefunsetting", "btnDownload"}} << 20;
    QTest::newRow("function settings from download data selection")
        << "actionDownload_data" << QList<Step>{{"YxDownloadDataSelectDlg", "FunSetBtn"}, functionUpload} << 19;
}

void TstManagerJobRoads::everyRoadRunsTheJob() {
    QFETCH(QString, action);
    QFETCH(QList<Step>, road);
    QFETCH(int, job);
    MainWindowFixture f;
    MainWindow *w = f.build();
    QVERIFY(w);

    // Each dialog of the road: press its button (a dialog it opens runs
    // inside the press), then leave it as a user would.
    for (const Step &step : road) {
        const QString button = step.button;
        whenModalShown(step.dialogClass.toLatin1().constData(), [button](QWidget *d) {
            d->findChild<QPushButton *>(button)->click();
            static_cast<QDialog *>(d)->reject();
        });
    }
    QList<int> jobsRun;
    whenModalShown("YxCommunicationConfig", [&jobsRun](QWidget *d) {
        jobsRun << static_cast<YxCommunicationConfig *>(d)->jobCode();
        d->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    });
    w->findChild<QAction *>(action)->trigger();

    QCOMPARE(jobsRun, QList<int>{job});
    QVERIFY(!f.prompt.messages.join('\n').contains("No scale connection"));
}

void TstManagerJobRoads::withoutMainWindowTheDialogSaysSo_data() {
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("button");
    QTest::newRow("rare characters") << "CreateRareWordsDialog"
                                     << "btnDownload";
    QTest::newRow("function settings upload") << "Scalefunsetting"
                                              << "btnUpload";
    QTest::newRow("function settings download") << "Scalefunsetting"
                                                << "btnDownload";
}

// The window's runner goes with the window.
void TstManagerJobRoads::withoutMainWindowTheDialogSaysSo() {
    QFETCH(QString, dialogClass);
    QFETCH(QString, button);
    MainWindowFixture f;
    QVERIFY(f.build());
    f.destroy();
    f.prompt.messages.clear();
    std::unique_ptr<QDialog> dialog;
    if (dialogClass == QLatin1String("Scalefunsetting"))
        dialog.reset(new Scalefunsetting(nullptr));
    else
        dialog.reset(new CreateRareWordsDialog(nullptr));
    bool communicationDialogShown = false;
    whenModalShown("YxCommunicationConfig", [&communicationDialogShown](QWidget *d) {
        communicationDialogShown = true;
        static_cast<QDialog *>(d)->reject();
    });
    dialog->findChild<QPushButton *>(button)->click();
    QVERIFY(!communicationDialogShown);
    QCOMPARE(f.prompt.messages, QStringList{QStringLiteral(
                                    "Warning|No scale connection is available here: the job was not run")});
}

QTEST_MAIN(TstManagerJobRoads)
#include "tst_manager_jobroads.moc"
