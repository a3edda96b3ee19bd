/*
 * Drives the real main window and its dialogs through Qt Test and checks label resizing, width
 * entry, the communication settings and the transfer progress display. A fresh fixture and window
 * are built before a test or data row runs and are dropped afterwards, while label state is read
 * and written directly through the global g_CurLabel. Modal dialogs are handled by registering a
 * callback before the call that opens them, because that call does not return until the dialog
 * closes. Prompts go to the fixture, which records their text and supplies queued answers.
 * Transfer dialogs are first run to a failed connection, so that no worker activity disturbs the
 * later checks.
 */
#include "labeleditor/editorcommconfig.h"
#include "labeleditor/editorcommprocess.h"
#include "labeleditor/editorconfig.h"
#include "labeleditor/editoruploaddlg.h"
#include "fixture_editor.h"
#include "labeldoc/ui/labelitems.h"
#include "labeleditor/mainwindow.h"
#include "screenshot.h"
#include "ui_labelmainwindow.h"
#include "ui_uploaddowndlg.h"
#include "ui_yxcommunicationconfig.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/yxnewdialog.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using labeleditor::MainWindow;
using labeleditor::UploadDownDlg;

// Label size, the width entry and the entry to the transfers, on the real
// window; the transfer dialog's own behaviour.
class TstLabeleditorComm : public QObject {
    Q_OBJECT
private:
    // Declared per test object but replaced in init(), so settings written by one data row do not
    // carry over through the fixture to the next.
    std::unique_ptr<EditorFixture> f;
    // Borrowed pointer to the window from the latest f->build(); nothing here deletes it. Tests
    // that change settings first call build() again and must reassign it.
    MainWindow *w = nullptr;

    // A transfer dialog whose thread has already ended (nothing listens at
    // 127.0.0.2), so a test owns everything it shows afterwards.
    std::unique_ptr<UploadDownDlg> idleDialog(int operation) {
        // The worker is expected to fail by itself, as no peer answers. A timeout yields nullptr
        // instead of a failed check, because QVERIFY cannot be used in a function that returns a
        // value; callers therefore verify the pointer.
        std::unique_ptr<UploadDownDlg> d(new UploadDownDlg("127.0.0.2", QString(), 1, operation, "DejaVu Sans", false));
        if (!d->process()->wait(30000))
            return nullptr;
        // Signals queued by the finished thread are still waiting in this thread's event loop.
        // Delivering them now keeps a late "Connect Fail" from overwriting a status the test sets
        // later.
        QCoreApplication::processEvents();
        return d;
    }

private slots:
    // Qt Test calls this before every test function and again before every data row.
    void init() {
        f.reset(new EditorFixture);
        w = f->build();
        QVERIFY(w);
    }
    // The borrowed pointer is cleared before the fixture goes, so it never dangles between tests.
    void cleanup() {
        w = nullptr;
        f.reset();
    }

    // The zero rows show that a size with one side missing is still stored and shown on the
    // button, while the drawing area is hidden.
    void setLabelSizeResizesEverything_data() {
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("viewShown");
        QTest::newRow("60 x 30") << 60 << 30 << "60X30mm" << true;
        QTest::newRow("56 x 40") << 56 << 40 << "56X40mm" << true;
        QTest::newRow("width 0 hides the canvas") << 0 << 40 << "0X40mm" << false;
        QTest::newRow("height 0 hides the canvas") << 40 << 0 << "40X0mm" << false;
    }
    // Sizes are in millimetres and the canvas in dots, at 8 dots per mm: 60 x 30 becomes 480 x
    // 240, and the scroll contents get a minimum height of 240 + 8 = 248.
    void setLabelSizeResizesEverything() {
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        QFETCH(QString, button);
        QFETCH(bool, viewShown);
        // The window must be shown, since isVisible() is false for a child of a hidden window and
        // the viewShown check would then fail for the normal sizes.
        w->show();
        // A label with a picture: the window's background item.
        QVERIFY(writeSampleScr(f->file("pictured.scr"), 40, 30, 7));
        QVERIFY(w->loadLabelFile(f->file("pictured.scr")));
        YxCanvasGraphicsItem *canvas = w->canvasItem();
        QVERIFY(canvas);
        // A marker size that matches none of the expected ones, so the checks can tell a resized
        // canvas from one that was left alone.
        canvas->setBoxSize(11, 12);
        w->setLabelSize(widthMm, heightMm);
        QCOMPARE(w->labelWidthMm(), widthMm);
        QCOMPARE(w->labelHeightMm(), heightMm);
        QCOMPARE(int(g_CurLabel.Width), widthMm * 8);
        QCOMPARE(int(g_CurLabel.Height), heightMm * 8);
        QCOMPARE(editorWidget<QPushButton>(w, "m_labelSizeButton")->text(), button);
        // This holds for the hidden cases too: 0 x 40 gives 328 and 40 x 0 gives 8.
        QCOMPARE(w->form()->scrollAreaWidgetContents->minimumHeight(), heightMm * 8 + 8);
        QCOMPARE(w->form()->graphicsView->isVisible(), viewShown);
        if (viewShown) {
            QCOMPARE(w->form()->graphicsView->size(), QSize(widthMm * 8, heightMm * 8));
            QCOMPARE(canvas->boundingRect().size(), QSizeF(widthMm * 8, heightMm * 8));
        } else {
            QCOMPARE(canvas->boundingRect().size(), QSizeF(11, 12)); // left as it was
        }
    }

    // The resize dialog: its answer applies the size and marks the label
    // changed; a cancel changes nothing. F0/F1 take their largest width from
    // vctdata.dat.
    void resize_data() {
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("expectedMaxWidth");
        QTest::newRow("accepted, D1") << 1 << true << 56;
        QTest::newRow("cancelled") << 1 << false << 56;
        QTest::newRow("accepted, F0 from vctdata.dat") << 10 << true << 72;
    }
    void resize() {
        QFETCH(int, kindIndex);
        QFETCH(bool, accept);
        QFETCH(int, expectedMaxWidth);
        // Both settings are written before the window is rebuilt, so that the new window starts
        // with F0/F1 enabled and their width limit in place.
        f->setValue("vctdata.dat", "Function/IsShowLabelF0F1", 1);
        f->setValue("vctdata.dat", "Function/MaxLabelF0F1Width", 72);
        w = f->build();
        // Index 10 exists only when the box holds at least 11 entries; a shorter list skips the
        // row rather than failing it.
        if (editorWidget<QComboBox>(w, "m_labelKindBox")->count() <= kindIndex)
            QSKIP("this edition lists no F0/F1 kinds");
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(kindIndex);
        w->setLabelSize(56, 40);
        // Choosing a kind and calling setLabelSize() directly do not mark the label as changed, so
        // a later change mark can come only from the dialog.
        QVERIFY(!w->isModified());
        // Starts at an impossible width, so the comparison below fails if the dialog never
        // appeared.
        int seenMax = -1;
        QString title;
        // The callback types 50 x 30 in both cases; with Cancel, the typed values must therefore
        // be discarded. It has to be registered before the action is triggered.
        whenModalShown("labeleditor::YxNewDialog", [&](QWidget *d) {
            auto *dialog = static_cast<labeleditor::YxNewDialog *>(d);
            seenMax = dialog->maxWidth();
            title = dialog->windowTitle();
            dialog->findChild<QLineEdit *>("WidthEdit")->setText("50");
            dialog->findChild<QLineEdit *>("HightEdit")->setText("30");
            dialog->findChild<QPushButton *>(accept ? "NewFinishBtn" : "NewCancelBtn")->click();
        });
        w->onActionResizeTriggered();
        QCOMPARE(seenMax, expectedMaxWidth);
        QCOMPARE(title, QStringLiteral("Modify label size"));
        QCOMPARE(w->isModified(), accept);
        QCOMPARE(editorWidget<QPushButton>(w, "m_labelSizeButton")->text(), accept ? QStringLiteral("50X30mm") : QStringLiteral("56X40mm"));
        // 50 mm * 8 = 400 dots after acceptance, 56 mm * 8 = 448 after a cancel.
        QCOMPARE(int(g_CurLabel.Width), accept ? 400 : 448);
    }

    // The accepted range depends on the part: 1 to 10 for price and unit price, 1 to 12 for the
    // two rebates, while weight takes 0. An empty message means the entry is accepted, and
    // entering the width already stored must not mark the label as changed.
    void widthEntry_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("modified");
        const QString ten = "Error|The total number of rows can only be between 1~10";
        const QString twelve = "Error|The total number of rows can only be between 1~12";
        QTest::newRow("price 11 refused") << int(PartPrice) << "11" << 2 << 2 << ten << false;
        QTest::newRow("price 10 stored") << int(PartPrice) << "10" << 2 << 10 << "" << true;
        QTest::newRow("unit price 0 refused") << int(PartUnitPrice) << "0" << 3 << 3 << ten << false;
        QTest::newRow("unit price text refused") << int(PartUnitPrice) << "x" << 3 << 3 << ten << false;
        QTest::newRow("rebate 13 refused") << int(PartRebate) << "13" << 1 << 1 << twelve << false;
        QTest::newRow("unit price rebate 12 stored") << int(PartUnitPriceRebate) << "12" << 1 << 12 << "" << true;
        QTest::newRow("weight takes 0") << int(PartWeight) << "0" << 5 << 0 << "" << true;
        QTest::newRow("same width again") << int(PartWeight) << "5" << 5 << 5 << "" << false;
    }
    // A refused entry must leave the stored width as it was: with 2 stored for the price, entering
    // 11 gives one message and still 2.
    void widthEntry() {
        QFETCH(int, part);
        QFETCH(QString, entry);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, message);
        QFETCH(bool, modified);
        g_CurLabel.Parts[part].OnLabel = 1;
        g_CurLabel.Parts[part].Width = qint16(before);
        g_CurLabel.Parts[part].Rows = 1;
        showPlacedComponent(w, part);
        QCOMPARE(w->currentPart(), TPartName(part));
        // Clears whatever placing and selecting the component may have marked, so isModified()
        // below reflects checkRowCount() alone.
        w->markUnchanged();
        w->form()->frame->setEnabled(true); // the component page with a component chosen
        w->form()->WidthEdit->setEnabled(true);
        w->form()->WidthEdit->setText(entry);
        f->prompt.messages.clear();
        w->checkRowCount();
        QCOMPARE(int(g_CurLabel.Parts[part].Width), after);
        QCOMPARE(f->prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(w->isModified(), modified);
    }

    // Name and PluName2 turn their width into rows: 448 dots of a 16-dot
    // font row hold 28 characters a row, so 60 need 60 / 29 + 1 = 3 rows.
    void nameWidthSetsRows() {
        // Searches for the first font index with a 16-dot width instead of fixing one; the font <
        // 0 condition ends the loop at the first match.
        int font = -1;
        for (int i = 0; i <= 21 && font < 0; ++i)
            if (fontDotWidth(i) == 16)
                font = i;
        QVERIFY(font >= 0);
        for (int part : {int(PartName), int(PartPluName2)}) {
            w->setLabelSize(56, 40);
            g_CurLabel.Parts[part].OnLabel = 1;
            g_CurLabel.Parts[part].Font = qint16(font);
            // A starting width other than 60 makes the entry a real change; the same width again
            // would be no change.
            g_CurLabel.Parts[part].Width = 1;
            showPlacedComponent(w, part);
            QCOMPARE(w->currentPart(), TPartName(part));
            w->form()->frame->setEnabled(true);
            w->form()->WidthEdit->setEnabled(true);
            w->form()->WidthEdit->setText("60");
            w->checkRowCount();
            QCOMPARE(int(g_CurLabel.Parts[part].Width), 60);
            QCOMPARE(int(g_CurLabel.Parts[part].Rows), 3);
            // The row list is zero-based, so three rows select index 2.
            QCOMPARE(w->form()->RowPropList->currentIndex(), 2);
        }
    }

    void disabledWidthEntryDoesNothing() {
        g_CurLabel.Parts[PartPrice].OnLabel = 1;
        g_CurLabel.Parts[PartPrice].Width = 2;
        showPlacedComponent(w, PartPrice);
        QCOMPARE(w->currentPart(), PartPrice);
        // 99 is outside the price range and would be refused with a message if it were checked. No
        // message and an unchanged width of 2 show that a disabled entry is skipped before any
        // range check.
        w->form()->WidthEdit->setText("99");
        // The parent frame is enabled so that the entry's own disabled state is what stops the
        // check, not one inherited from the frame.
        w->form()->frame->setEnabled(true);
        w->form()->WidthEdit->setEnabled(false); // a component without a width
        w->markUnchanged();
        w->checkRowCount();
        QCOMPARE(int(g_CurLabel.Parts[PartPrice].Width), 2);
        QVERIFY(f->prompt.messages.isEmpty());
        QVERIFY(!w->isModified());
    }

    // The communication entry hands the operation, the scale font and the
    // make-font answer to the settings dialog; a cancelled dialog ends quietly.
    void communicationEntry_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("answer"); // to "regenerate the font?"
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("makeFont");
        QTest::newRow("read back") << 0 << int(QMessageBox::Yes) << false << false;
        QTest::newRow("send") << 1 << int(QMessageBox::Yes) << false << false;
        QTest::newRow("font, Yes") << 2 << int(QMessageBox::Yes) << true << true;
        QTest::newRow("font, No") << 2 << int(QMessageBox::No) << true << false;
    }
    void communicationEntry() {
        QFETCH(int, operation);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, makeFont);
        f->prompt.answers << QMessageBox::StandardButton(answer);
        editorWidget<QFontComboBox>(w, "m_scaleFontBox")->setCurrentFont(QFont("DejaVu Sans"));
        // The family is read back from the box, so the comparison uses what the box really holds,
        // even where the requested font is not installed.
        const QString family = editorWidget<QFontComboBox>(w, "m_scaleFontBox")->currentFont().family();
        int seenJob = -1;
        // Starts as the opposite of the expected value, so the test fails if the callback never
        // sets it.
        bool seenMake = !makeFont;
        QString seenFont;
        QWidget *first = nullptr;
        whenModalShown("labeleditor::YxCommunicationConfig", [&](QWidget *d) {
            first = d;
            auto *dialog = static_cast<labeleditor::YxCommunicationConfig *>(d);
            seenJob = dialog->jobCode();
            seenMake = dialog->makeFont();
            seenFont = dialog->fontName();
            dialog->form()->CancelBtn->click();
        });
        w->communicate(operation);
        QCOMPARE(seenJob, operation);
        QCOMPARE(seenMake, makeFont);
        QCOMPARE(seenFont, family);
        const QStringList question{"Info|Do you want to regenerate the font"};
        QCOMPARE(f->prompt.messages, asked ? question : QStringList());
        QVERIFY(first);
        // The dialog is kept for the next use.
        QWidget *second = nullptr;
        // The second call must present the same object, which the pointer comparison proves; it
        // also has to work after the first one was cancelled.
        whenModalShown("labeleditor::YxCommunicationConfig", [&](QWidget *d) {
            second = d;
            static_cast<labeleditor::YxCommunicationConfig *>(d)->reject();
        });
        w->communicate(0);
        QCOMPARE(second, first);
    }

    // The settings dialog checks what OK would use and reads/writes "Comm".
    void commDialogChecksAndStores() {
        f->setValue("SYSTEM.CFG", "Comm/CommType", 1);
        f->setValue("SYSTEM.CFG", "Comm/IP", "10.0.0.7");
        w = f->build();
        labeleditor::YxCommunicationConfig d;
        QVERIFY(d.form()->radioButtonIP->isChecked());
        QVERIFY(!d.form()->groupBoxPort->isEnabled());
        QCOMPARE(d.form()->lineEditIPAddress->text(), QStringLiteral("10.0.0.7"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Communication Config"));
        // One case for each way to be wrong: a number above 255, too few parts, letters, and
        // nothing at all.
        const QStringList bad{"256.1.1.1", "1.2.3", "a.b.c.d", ""};
        for (const QString &ip : bad) {
            f->prompt.messages.clear();
            d.form()->lineEditIPAddress->setText(ip);
            d.form()->OKBtn->click();
            QCOMPARE(f->prompt.messages, QStringList{"Warning|Please input the correct IP adress"});
        }
        // Emptying the port list makes the outcome independent of the serial ports present on the
        // machine running the test.
        d.form()->comboBoxPort->clear();
        d.form()->radioButtonRS232->click();
        QCOMPARE(d.commType(), 0);
        f->prompt.messages.clear();
        d.form()->OKBtn->click();
        QCOMPARE(f->prompt.messages, QStringList{"Warning|Serial port not recognized"});
        // All the refused OK clicks must have left the stored address untouched, including the
        // last wrong text typed into the field.
        QCOMPARE(f->value("SYSTEM.CFG", "Comm/IP").toString(), QStringLiteral("10.0.0.7"));
    }

    // Reading back is titled as an upload; sending labels and sending fonts share the download
    // title.
    void transferDialogTitles_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("title");
        QTest::newRow("read back") << 0 << "Upload Label";
        QTest::newRow("send") << 1 << "Download Label";
        QTest::newRow("font") << 2 << "Download Label";
    }
    void transferDialogTitles() {
        QFETCH(int, operation);
        QFETCH(QString, title);
        auto d = idleDialog(operation);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), title);
        // Nothing answered at 127.0.0.2: the dialog waits for the user.
        QCOMPARE(d->form()->statusInfo->text(), QStringLiteral("Connect Fail"));
        QCOMPARE(d->form()->statusInfo->styleSheet(), QStringLiteral("color:red"));
        QVERIFY(d->form()->okBtn->isEnabled());
        // With the transfer over there is nothing left to cancel, so just the OK button can be
        // used to dismiss the dialog.
        QVERIFY(!d->form()->cancelBtn->isEnabled());
    }

    // Font progress: the text once at 0 with the total, then the bar fills;
    // a step above the total leaves the bar and the count alone.
    void fontProgress() {
        // The dialog starts out with the red "Connect Fail" text, so the empty style sheet checked
        // below shows that font progress also resets the colour.
        auto d = idleDialog(2);
        QVERIFY(d);
        for (int i = 0; i <= 120; ++i)
            emit w->CreateFontProcess("create font[DejaVu Sans]", i, 120);
        QCoreApplication::processEvents();
        QCOMPARE(d->form()->statusInfo->text(), QStringLiteral("create font[DejaVu Sans]"));
        QCOMPARE(d->form()->statusInfo->styleSheet(), QString());
        QCOMPARE(d->form()->comProgressBar->maximum(), 120);
        QCOMPARE(d->form()->comProgressBar->value(), 120);
        QCOMPARE(d->form()->totalPackInfo->text(), QStringLiteral("120"));
        // A second phase begins with step 0 and a new total of 40, replacing the text and the
        // range of the first. Step 30 is then shown, while 41 exceeds 40 and is ignored, so bar
        // and count stay at 30.
        d->onCreateFontProcess("download font[CUSTOM.FNT]", 0, 40);
        d->ProcessSetCurStep(30);
        d->ProcessSetCurStep(41);
        QCOMPARE(d->form()->comProgressBar->value(), 30);
        QCOMPARE(d->form()->curPackInfo->text(), QStringLiteral("30"));
        QCOMPARE(d->form()->statusInfo->text(), QStringLiteral("download font[CUSTOM.FNT]"));
    }

    void transferDialogScreenshot() {
        auto d = idleDialog(1);
        QVERIFY(d);
        d->setObjectName("UploadDownDlg");
        // Puts the dialog from its failed state back into a running one: OK becomes disabled and
        // Cancel enabled, as checked below.
        d->SetStatus(false, "Send Data...");
        // The total is set before the step, because a step above the current total is ignored.
        d->ProcessMaxValue(58);
        d->ProcessSetCurStep(23);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->size(), QSize(419, 272));
        QCOMPARE(d->font().pointSize(), 13);
        QVERIFY(d->form()->comProgressBar->isVisible());
        QVERIFY(!d->form()->comProgressBar->isTextVisible());
        QCOMPARE(d->form()->curPackInfo->text(), QStringLiteral("23"));
        QCOMPARE(d->form()->totalPackInfo->text(), QStringLiteral("58"));
        QVERIFY(!d->form()->okBtn->isEnabled());
        QVERIFY(d->form()->cancelBtn->isEnabled());
        QVERIFY(!saveScreenshot(d.get(), "UploadDownDlg").isEmpty());
        d->hide();
    }
};

// Supplies main() with an application object and runs the test slots. The .moc file is included
// below it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TstLabeleditorComm)
#include "tst_labeleditor_comm.moc"
