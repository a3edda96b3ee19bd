// The single-scale road against the emulated scale: the communication
// settings dialog stores the address and runs the progress dialog, which
// closes itself when the job ends well; from the main window the road ends
// with "Communication End" and the scale holds the data. Errors keep the
// progress dialog open in red until the user closes it; a job that failed
// never ends with "Communication End".
#include "fixture_comm.h"

#include "jobs/jobdata.h"

#include "comm/commcodes.h"
#include "comm/commsettings.h"
#include "manager/ui/mainwindow.h"
#include "modalwait.h"
#include "screenshot.h"
#include "comm/serialportlist.h"
#include "comm/ui/uploaddowndlg.h"
#include "dialogs/ui/yxcashier_passworddialog.h"
#include "comm/thread/yxcommucationprocess.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

template <typename T> T *child(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

// Runs action on every widget of the class when it is shown (synchronously,
// so a job that ends at once cannot slip by).
class ShowWatcher : public QObject {
public:
    ShowWatcher(const char *className, std::function<void(QWidget *)> action)
        : m_class(className), m_action(std::move(action)) {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() == QEvent::Show && obj->isWidgetType() && obj->inherits(m_class.constData()))
            m_action(static_cast<QWidget *>(obj));
        return false;
    }

private:
    QByteArray m_class;
    std::function<void(QWidget *)> m_action;
};

// Calls done(-1) on a dialog still open when a job should long be over, so
// that a fault fails the test instead of hanging it.
void watchdog(QDialog *dialog, int ms = 60000) {
    QTimer::singleShot(ms, dialog, [dialog] {
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

void typeIpAndOk(QWidget *config, const QString &ip) {
    auto *radio = child<QRadioButton>(config, "radioButtonIP");
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    child<QLineEdit>(config, "lineEditIPAddress")->setText(ip);
    QTest::mouseClick(child<QPushButton>(config, "OKBtn"), Qt::LeftButton);
}

} // namespace

class E2eCommDialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        qDeleteAll(pendingWaits()->children());
        g_TransferCancel = false;
    }
    void titles_data();
    void titles();
    void jobClosesTheDialog();
    void rareCharactersProgress();
    void failureStaysOpen();
    void cancelStopsTheTransfer_data();
    void cancelStopsTheTransfer();
    void settingsDialogRunsTheJob();
    void mainWindowReportsCommunicationEnd();
    void failedStepIsNeverCommunicationEnd();
};

void E2eCommDialogs::titles_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("title");
    QTest::newRow("19") << 19 << "Upload Scale Config Infomation";
    QTest::newRow("20") << 20 << "Download Scale Config Infomation";
    QTest::newRow("40") << 40 << "Download  Vender Password";
    QTest::newRow("31") << 31 << "Download Data";
    QTest::newRow("44") << 44 << "Download Data";
}

void E2eCommDialogs::titles() {
    QFETCH(int, job);
    QFETCH(QString, title);
    CommFixture fx;
    CommFixture::Options options;
    options.startEmulator = false;
    QVERIFY2(fx.setUp(options), qPrintable(fx.lastError()));
    UploadDownDlg dialog(fx.deadAddress(), QString(), 1, job);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.task(), job);
    // The destructor waits for the thread, which fails to connect.
}

void E2eCommDialogs::jobClosesTheDialog() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.setSystemValue("Default", "Package torlance", 7);

    UploadDownDlg dialog(fx.scaleAddress(), QString(), 1, CommDownloadParam);
    QCOMPARE(child<QLabel>(&dialog, "statusInfo")->text(), QStringLiteral("Connect"));
    QCOMPARE(child<QLabel>(&dialog, "curPackInfo")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(&dialog, "totalPackInfo")->text(), QStringLiteral("0"));
    watchdog(&dialog);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(!dialog.errorShown());

    const QByteArray sent = QByteArray::fromHex(fx.state().value("paramBlock").toString().toLatin1());
    QCOMPARE(sent.size(), 256);
    QCOMPARE(int(quint8(sent[5])), 7);
}

void E2eCommDialogs::rareCharactersProgress() {
    // The rare-character job reports its packets through the job data.
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writeFile("OTHERHZ.dat", QByteArray("\xB0\xA1\r\n\xB0\xA2\r\n\xB0\xA3\r\n")));

    UploadDownDlg dialog(fx.scaleAddress(), QString(), 1, CommRarewords);
    QList<int> totals;
    QList<int> currents;
    connect(
        g_JobData, &JobData::updateTotalPackage, &dialog, [&](qlonglong v) { totals << int(v); },
        Qt::QueuedConnection);
    connect(
        g_JobData, &JobData::updateCurPackage, &dialog, [&](qlonglong v) { currents << int(v); },
        Qt::QueuedConnection);
    watchdog(&dialog);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCoreApplication::processEvents();
    QVERIFY(!totals.isEmpty());
    QVERIFY(currents.size() >= 2);
    auto *bar = child<QProgressBar>(&dialog, "comProgressBar");
    QCOMPARE(bar->maximum(), totals.last());
    QCOMPARE(bar->value(), currents.last());
    QCOMPARE(child<QLabel>(&dialog, "totalPackInfo")->text(), QString::number(totals.last()));
    QCOMPARE(child<QLabel>(&dialog, "curPackInfo")->text(), QString::number(currents.last()));
    QVERIFY(bar->maximum() > 0);
    QVERIFY(fx.state().value("files").toObject().value("rarewords").toObject().contains("OTHERHZ.FNT"));
}

void E2eCommDialogs::failureStaysOpen() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));

    UploadDownDlg dialog(fx.deadAddress(), QString(), 1, CommDownloadParam);
    QString status, style;
    bool okEnabled = false, cancelEnabled = true;
    whenModal("UploadDownDlg", [&](QWidget *w) {
        auto *info = child<QLabel>(w, "statusInfo");
        // Wait for the thread's verdict, then close as the user would.
        auto *poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, w, [&, w, info, poll] {
            if (!static_cast<UploadDownDlg *>(w)->errorShown())
                return;
            poll->stop();
            status = info->text();
            style = info->styleSheet();
            okEnabled = child<QPushButton>(w, "okBtn")->isEnabled();
            cancelEnabled = child<QPushButton>(w, "cancelBtn")->isEnabled();
            QTest::mouseClick(child<QPushButton>(w, "okBtn"), Qt::LeftButton);
        });
        poll->start(20);
    });
    watchdog(&dialog);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(status, QStringLiteral("Connect Fail"));
    QCOMPARE(style, QStringLiteral("color:red"));
    QVERIFY(okEnabled);
    QVERIFY(!cancelEnabled);

    // A later plain status keeps the dialog from closing by itself.
    UploadDownDlg again(fx.deadAddress(), QString(), 1, CommDownloadParam);
    again.SetStatus(true, "Data Send Fail");
    again.SetStatus(false, "Finish");
    QCOMPARE(child<QLabel>(&again, "statusInfo")->styleSheet(), QString());
    again.updateFinish();
    QCOMPARE(again.result(), 0);
    QVERIFY(again.errorShown());
    again.ProcessMaxValue(40);
    again.ProcessSetCurStep(12);
    QCOMPARE(child<QProgressBar>(&again, "comProgressBar")->maximum(), 40);
    QCOMPARE(child<QProgressBar>(&again, "comProgressBar")->value(), 12);
    QCOMPARE(child<QLabel>(&again, "totalPackInfo")->text(), QStringLiteral("40"));
    QCOMPARE(child<QLabel>(&again, "curPackInfo")->text(), QStringLiteral("12"));

    // What a user sees in the middle of a transfer.
    again.SetStatus(false, "Download Scale Config");
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), QSize(419, 272));
    for (const QLabel *label : again.findChildren<QLabel *>())
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    QVERIFY(!saveScreenshot(&again, "UploadDownDlg").isEmpty());
    again.reject();
}

void E2eCommDialogs::cancelStopsTheTransfer_data() {
    QTest::addColumn<bool>("viaClose"); // the window's close button instead of Cancel
    QTest::newRow("Cancel") << false;
    QTest::newRow("window closed") << true;
}

// Cancel (or closing the window) mid-job: the transfer is told to stop (its
// own abort flag, which the library polls, is set), the dialog is rejected at once, the
// job never reaches the scale, and the dialog goes only after its thread.
void E2eCommDialogs::cancelStopsTheTransfer() {
    QFETCH(bool, viaClose);
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // The scale is slow to answer, so the user's Cancel comes first.
    fx.emulator().delayCall("yxscaleConnect", 1500);
    g_TransferCancel = false;
    int threadEnded = 0;
    bool abortSet = false;
    bool runningAtCancel = false;
    {
        UploadDownDlg dialog(fx.scaleAddress(), QString(), 1, CommDownloadParam);
        // Before the job's first word OK is off: it would close the window
        // and cancel a job that is still connecting.
        QVERIFY(!child<QPushButton>(&dialog, "okBtn")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "cancelBtn")->isEnabled());
        connect(dialog.process(), &QThread::finished, [&threadEnded] { ++threadEnded; });
        whenModal("UploadDownDlg", [&](QWidget *w) {
            runningAtCancel = static_cast<UploadDownDlg *>(w)->process()->isRunning();
            if (viaClose)
                w->close();
            else
                QTest::mouseClick(child<QPushButton>(w, "cancelBtn"), Qt::LeftButton);
            abortSet = static_cast<UploadDownDlg *>(w)->process()->abortRequested();
        });
        watchdog(&dialog);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(runningAtCancel);
        QVERIFY(abortSet);
    } // the destructor waits for the thread
    QCOMPARE(threadEnded, 1);
    QVERIFY(!fx.state().contains(QStringLiteral("paramBlock")));
    g_TransferCancel = false;
}

void E2eCommDialogs::settingsDialogRunsTheJob() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.setSystemValue("Default", "Package torlance", 5);
    setSerialPortProvider([] { return QStringList{"ttyS0"}; });

    YxCommunicationConfig dialog;
    dialog.setJobCode(CommDownloadParam);
    bool progressSeen = false;
    QString progressTitle;
    QStringList hidden;
    int pointSize = 0;
    QSize size;
    {
        ShowWatcher watcher("UploadDownDlg", [&](QWidget *p) {
            progressSeen = true;
            progressTitle = p->windowTitle();
            size = p->size();
            pointSize = p->font().pointSize();
            for (const char *name :
                 {"statusLabel", "statusInfo", "curPackLabel", "curPackInfo", "totalPackLabel",
                  "totalPackInfo", "comProgressBar", "okBtn", "cancelBtn"})
                if (!child<QWidget>(p, name)->isVisibleTo(p))
                    hidden << name;
        });
        whenModal("YxCommunicationConfig", [&](QWidget *w) { typeIpAndOk(w, fx.scaleAddress()); });
        watchdog(&dialog);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
    setSerialPortProvider(nullptr);

    QVERIFY(progressSeen);
    QCOMPARE(size, QSize(419, 272));
    QCOMPARE(pointSize, 13);
    QCOMPARE(hidden, QStringList());
    QCOMPARE(progressTitle, QStringLiteral("Download Scale Config Infomation"));
    QCOMPARE(fx.config()->getString("Comm", "IP"), fx.scaleAddress());
    // The type and the port stay as shown and, never stored, unstored.
    QCOMPARE(fx.config()->getInt("Comm", "CommType", -1), -1);
    QCOMPARE(fx.config()->getString("Comm", "Port", "<none>"), QStringLiteral("<none>"));
    const QByteArray sent = QByteArray::fromHex(fx.state().value("paramBlock").toString().toLatin1());
    QCOMPARE(sent.size(), 256);
    QCOMPARE(int(quint8(sent[5])), 5);
    QVERIFY(fx.recordingPrompt().messages.isEmpty());

    // A scale that cannot be reached rejects the settings dialog; the
    // address stays stored.
    YxCommunicationConfig failing;
    failing.setJobCode(CommDownloadParam);
    whenModal("YxCommunicationConfig", [&](QWidget *w) {
        whenModal("UploadDownDlg", [](QWidget *p) {
            auto *poll = new QTimer(p);
            QObject::connect(poll, &QTimer::timeout, p, [p, poll] {
                if (static_cast<UploadDownDlg *>(p)->errorShown()) {
                    poll->stop();
                    p->close();
                }
            });
            poll->start(20);
        });
        typeIpAndOk(w, fx.deadAddress());
    });
    watchdog(&failing);
    QCOMPARE(failing.exec(), int(QDialog::Rejected));
    QCOMPARE(fx.config()->getString("Comm", "IP"), fx.deadAddress());
}

void E2eCommDialogs::mainWindowReportsCommunicationEnd() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.setSystemValue("Default", "Package torlance", 3);
    {
        MainWindow window;
        fx.recordingPrompt().messages.clear();
        whenModal("YxCommunicationConfig", [&](QWidget *w) { typeIpAndOk(w, fx.scaleAddress()); });
        runSingleScaleJob(CommDownloadParam);
        QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});
    }
    const QByteArray sent = QByteArray::fromHex(fx.state().value("paramBlock").toString().toLatin1());
    QCOMPARE(sent.size(), 256);
    QCOMPARE(int(quint8(sent[5])), 3);
}

// The scale refuses the cashier passwords: the job fails with no error text
// of its own, only its failed result. From the cashier dialog's Download, as
// the user meets it, the progress dialog shows the failure in red and waits
// for OK; nothing says "Communication End".
void E2eCommDialogs::failedStepIsNeverCommunicationEnd() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().injectFault(QStringLiteral("yxscaleDownLoadVenderPassWord"), 0, ScaleEmulator::FaultKind::Fail);
    QString status, style;
    bool okEnabled = false;
    {
        MainWindow window;
        fx.recordingPrompt().messages.clear();
        YxCashier_passwordDialog dlg;
        whenModal("YxCommunicationConfig", [&](QWidget *w) {
            whenModal("UploadDownDlg", [&](QWidget *p) {
                watchdog(static_cast<QDialog *>(p));
                // Wait for the verdict, then close as the user would.
                auto *poll = new QTimer(p);
                QObject::connect(poll, &QTimer::timeout, p, [&, p, poll] {
                    if (!static_cast<UploadDownDlg *>(p)->errorShown())
                        return;
                    poll->stop();
                    auto *info = child<QLabel>(p, "statusInfo");
                    status = info->text();
                    style = info->styleSheet();
                    okEnabled = child<QPushButton>(p, "okBtn")->isEnabled();
                    QTest::mouseClick(child<QPushButton>(p, "okBtn"), Qt::LeftButton);
                });
                poll->start(20);
            });
            typeIpAndOk(w, fx.scaleAddress());
        });
        QTest::mouseClick(child<QPushButton>(&dlg, "btnDownload"), Qt::LeftButton);
        QCOMPARE(fx.recordingPrompt().messages, QStringList());
    }
    QCOMPARE(status, QStringLiteral("Data Send Fail"));
    QCOMPARE(style, QStringLiteral("color:red"));
    QVERIFY(okEnabled);
    QVERIFY(fx.state().value("venders").toArray().isEmpty());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

QTEST_MAIN(E2eCommDialogs)
#include "e2e_comm_dialogs.moc"
