// "Download data" from the main window's menu: the selection dialog decides
// what the batch sends to the ticked scale; cancelled, nothing is sent.
#include "fixture_comm.h"
#include "fixture_funcsetwindows.h"

#include "comm/downloadchoice.h"
#include "manager/ui/mainwindow.h"
#include "funcset/ui/yxdownloaddataselectdlg.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <memory>

// Triggers the main window's download action against the CommFixture scale and checks what
// follows. The selection dialog blocks inside trigger(), so both tests first register a handler
// through fswin::whenModal and start a QTimer that watches the transfer dialog from within the
// nested event loops. Results come back through local flags that the lambdas set and the test
// compares once trigger() returns. The global downloadChoice is shared between rows, and cleanup()
// resets it along with leftover timers and waits.
class E2eFuncsetDownloadData : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // The poll timers are children of pendingWaits() and their lambdas refer to locals of the
        // test function. A failed check returns early, so they must be deleted here before the
        // event loop runs again.
        qDeleteAll(fswin::pendingWaits()->children());
        downloadChoice.clear();
    }

    void selectionDecidesTheBatch_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("function settings only, OK") << true;
        QTest::newRow("cancelled") << false;
    }
    void selectionDecidesTheBatch() {
        QFETCH(bool, confirm);
        CommFixture fx;
        QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
        // This value comes back as byte 5 of the block read from the scale, which shows that the
        // block was built from this configuration.
        fx.setSystemValue("Default", "Package torlance", 8);
        MainWindow window;
        QStandardItemModel *model = window.scaleModel();
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setCheckState(Qt::Checked);
        // Row 0 is the ticked scale: the check item in column 0, a name in column 1 and the
        // fixture's address in column 5. The model takes ownership of the items.
        model->setItem(0, 0, tick);
        model->setItem(0, 1, new QStandardItem(QStringLiteral("Deli")));
        model->setItem(0, 5, new QStandardItem(fx.scaleAddress()));

        bool selectionShown = false;
        fswin::whenModal("YxDownloadDataSelectDlg", [&](QWidget *dlg) {
            selectionShown = true;
            // Each box is set, not just the wanted one, so boxes ticked from the stored choice are
            // unticked and function settings alone remain.
            for (QCheckBox *box : dlg->findChildren<QCheckBox *>())
                box->setChecked(box->objectName() == QLatin1String("FunSetChBox"));
            dlg->findChild<QPushButton *>(QLatin1String(confirm ? "OKBtn" : "CancelBtn"))->click();
        });
        bool batchEnded = false;
        bool batchWasModal = false;
        YxtestconnectionDialog *transfer = window.transferDialog();
        QVERIFY(transfer);
        if (confirm) {
            // The batch window runs modal: the main window takes no input
            // while the download goes on.
            auto *poll = new QTimer(fswin::pendingWaits());
            // The lambda copies the shared pointer, so the clock lives as long as the timer's
            // connection does.
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            // Without a receiver object the connection ends with the timer. The flags are captured
            // by reference, while poll and clock are captured by value.
            connect(poll, &QTimer::timeout, [&, poll, clock] {
                if (transfer->isVisible() && !batchEnded)
                    batchWasModal = batchWasModal || QApplication::activeModalWidget() == transfer;
                // Visible but no longer busy means that the job is over and the window is only
                // waiting to be closed. Rejecting it lets trigger() return.
                if (transfer->isVisible() && !transfer->isBusy()) {
                    batchEnded = true;
                    transfer->reject();
                }
                // After 60 seconds the window is rejected even if the job still runs. batchEnded
                // then stays false and the comparison below fails.
                if (batchEnded || clock->elapsed() > 60000) {
                    poll->stop();
                    transfer->reject();
                }
            });
            poll->start(20);
        }
        window.findChild<QAction *>(QStringLiteral("actionDownload_data"))->trigger();
        QVERIFY(selectionShown);
        // The cancelled row starts no timer, so both flags keep their initial false and match
        // confirm.
        QCOMPARE(batchEnded, confirm);
        QCOMPARE(batchWasModal, confirm);
        QCOMPARE(transfer->windowModality(), Qt::NonModal); // the scheduler's runs stay modeless
        QCOMPARE(bool(downloadChoice.funSet), confirm);
        QCOMPARE(bool(downloadChoice.plu), !confirm); // Cancel keeps the stored choice (PLU)
        QCOMPARE(fx.config()->getBool("ChoiceDownLoad", "Download Function Set", false), confirm);

        const QJsonObject st = fx.state();
        if (confirm) {
            const QByteArray block = QByteArray::fromHex(st.value("paramBlock").toString().toLatin1());
            QCOMPARE(block.size(), 256);
            // The first five bytes carry the clock, so byte 5 is the first one after it. The cast
            // to quint8 keeps values above 127 from turning negative.
            QCOMPARE(int(quint8(block[5])), 8);
        } else {
            QVERIFY(!st.contains("paramBlock"));
            QVERIFY(!transfer->isBusy());
        }
    }

    // The question is expected only when the switch is on and a file of the chosen font kind
    // exists. Fonts are made when the switch is on, a font is chosen and the question was either
    // not asked or answered Yes. In rows without a question the answer has no effect.
    void fontStep_data() {
        QTest::addColumn<bool>("confirmSwitch"); // IsConfirmMakeFont
        QTest::addColumn<QString>("fontBox");    // the font choice ticked, empty none
        QTest::addColumn<QString>("present");    // a font file in the work folder, empty none
        QTest::addColumn<int>("answer");         // to the question, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("fontsMade");
        QTest::newRow("switch off") << false << "signleFontChBox" << "" << int(QMessageBox::Yes) << false << false;
        QTest::newRow("no font chosen") << true << "" << "" << int(QMessageBox::Yes) << false << false;
        QTest::newRow("single-byte, none there") << true << "signleFontChBox" << "" << int(QMessageBox::Yes)
                                                 << false << true;
        QTest::newRow("single-byte there, No") << true << "signleFontChBox" << "8x24.fnt" << int(QMessageBox::No)
                                               << true << false;
        QTest::newRow("single-byte there, Yes") << true << "signleFontChBox" << "8x24.fnt"
                                                << int(QMessageBox::Yes) << true << true;
        QTest::newRow("double-byte there, No") << true << "doubleFontChBox" << "HZWORD.FNT"
                                               << int(QMessageBox::No) << true << false;
        // A file of the other kind must not raise the question. The answer is No, so if it were
        // asked, the fonts would not be made and this row would fail on both counts.
        QTest::newRow("single-byte file, double-byte chosen") << true << "doubleFontChBox" << "8x24.fnt"
                                                              << int(QMessageBox::No) << false << true;
    }
    // The font step of "Download data": whether the question comes and
    // whether the font job runs, then the batch (job 23) in every case.
    void fontStep() {
        QFETCH(bool, confirmSwitch);
        QFETCH(QString, fontBox);
        QFETCH(QString, present);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, fontsMade);
        CommFixture fx;
        QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
        fx.setSystemValue("Function", "IsConfirmMakeFont", confirmSwitch ? 1 : 0);
        if (!present.isEmpty()) {
            // Opening for writing creates an empty file, so its presence alone has to bring up the
            // question.
            QFile f(fx.filePath(present));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Records each message through the base class, then returns the row's answer in place of
        // the base class's result.
        struct AnsweringPrompt : RecordingPrompt {
            QMessageBox::StandardButton reply = QMessageBox::NoButton;
            QMessageBox::StandardButton message(QWidget *parent, Kind kind, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override {
                RecordingPrompt::message(parent, kind, title, text, buttons, defaultButton);
                return reply;
            }
        } prompt;
        prompt.reply = QMessageBox::StandardButton(answer);
        setPrompt(&prompt);
        MainWindow window;

        fswin::whenModal("YxDownloadDataSelectDlg", [&](QWidget *dlg) {
            // Function settings are ticked in each row, which gives the batch something to send
            // even when no font job runs.
            for (QCheckBox *box : dlg->findChildren<QCheckBox *>())
                box->setChecked(box->objectName() == fontBox || box->objectName() == QLatin1String("FunSetChBox"));
            dlg->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        bool fontDialogShown = false;
        bool batchSeen = false;
        YxtestconnectionDialog *transfer = window.transferDialog();
        auto *poll = new QTimer(fswin::pendingWaits());
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        connect(poll, &QTimer::timeout, [&, poll, clock] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->inherits("YxCreateFontDialog"))
                fontDialogShown = true; // it closes itself when the fonts are made
            // Only an idle, visible window is sampled, so batchSeen tells whether the last
            // finished job had content 23. The timer keeps running, since a font build may come
            // before the batch.
            if (transfer->isVisible() && !transfer->isBusy()) {
                batchSeen = transfer->commContent() == 23;
                transfer->reject();
            }
            if (clock->elapsed() > 120000) {
                poll->stop();
                transfer->reject();
            }
        });
        poll->start(20);
        window.findChild<QAction *>(QStringLiteral("actionDownload_data"))->trigger();
        // The lambda stops the timer only on timeout, so the normal path has to stop it here.
        poll->stop();
        const QStringList question = prompt.messages.filter(QStringLiteral("regenerate"));
        QCOMPARE(question.size(), asked ? 1 : 0);
        // A recorded message reads kind, title and text, separated by bars. Matching the end
        // leaves the kind open.
        if (asked)
            QVERIFY(question.first().endsWith(QStringLiteral("|Info|Do you want to regenerate the font")));
        QCOMPARE(fontDialogShown, fontsMade);
        QVERIFY(batchSeen);
        // The local prompt ends with this function, so the installed pointer goes back to the
        // fixture's own prompt.
        setPrompt(&fx.recordingPrompt());
    }
};

QTEST_MAIN(E2eFuncsetDownloadData)
#include "e2e_funcset_downloaddata.moc"
