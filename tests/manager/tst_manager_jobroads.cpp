// Every road a user takes to the rare-characters and cashier-password
// dialogs runs their job in the main window's communication dialog; without
// a main window the dialogs say that the job cannot run.
#include "fixture_mainwindow.h"

#include "createrarewordsdialog.h"
#include "mainwindow.h"
#include "masterdatarules.h"
#include "yxcommunicationconfig.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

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

void TstManagerJobRoads::withoutMainWindowTheDialogSaysSo() {
    MainWindowFixture f;
    setSingleScaleJobRunner(nullptr);
    CreateRareWordsDialog dialog(nullptr);
    dialog.findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
    QCOMPARE(f.prompt.messages, QStringList{QStringLiteral(
                                    "Warning|No scale connection is available here: the job was not run")});
}

QTEST_MAIN(TstManagerJobRoads)
#include "tst_manager_jobroads.moc"
