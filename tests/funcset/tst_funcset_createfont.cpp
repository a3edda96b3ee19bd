// The font creation dialog without a scale: its form before the first run,
// how a progress report shows, and how the end of the job closes it.
#include "fixture_comm.h"
#include "screenshot.h"
#include "ui_YxCreateFontDialog.h"
#include "funcset/ui/yxcreatefontdialog.h"

#include <QtTest>

#include <memory>

// Drives the font creation dialog through its own calls and checks what the form shows and when
// the window goes away. Qt Test runs init and cleanup around each test, and around each data row,
// so each gets a new fixture with no emulator started. Progress is fed straight into the dialog's
// slot, while the closing tests either call the finish tick by hand or let exec run the dialog to
// its end.
class TstFuncsetCreateFont : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formBeforeFirstRun();
    void progressReports_data();
    void progressReports();
    void closesOnTheFirstTickAfterTheEnd();
    void runWithNothingToMakeEndsByItself();

private:
    std::unique_ptr<CommFixture> m_fx;
};

void TstFuncsetCreateFont::init() {
    m_fx = std::make_unique<CommFixture>();
    CommFixture::Options options;
    options.startEmulator = false;
    // A failed setup returns from here with the fixture's error, and Qt Test then leaves out the
    // body of that test.
    QVERIFY2(m_fx->setUp(options), qPrintable(m_fx->lastError()));
}

void TstFuncsetCreateFont::cleanup() {
    m_fx.reset();
}

void TstFuncsetCreateFont::formBeforeFirstRun() {
    YxCreateFontDialog dlg;
    Ui_YxCreateFontDialog *ui = dlg.form();
    QCOMPARE(dlg.objectName(), QStringLiteral("YxCreateFontDialog"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Create Font"));
    QCOMPARE(dlg.size(), QSize(424, 215));
    QCOMPARE(dlg.font().pointSize(), 12);
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));

    QCOMPARE(ui->statusLabel->text(), QStringLiteral("Status:"));
    QCOMPARE(ui->curPackLabel->text(), QStringLiteral("Current package:"));
    QCOMPARE(ui->totalPackLabel->text(), QStringLiteral("Total package:"));
    QVERIFY(ui->statusLabel->font().bold());
    // The captions are read whole in the fonts of this system.
    for (QLabel *caption : {ui->statusLabel, ui->curPackLabel, ui->totalPackLabel})
        QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(),
                 qPrintable(caption->objectName()));
    // This is the text Qt Designer gives a new label. It stands until the first progress report,
    // and the last test relies on that.
    QCOMPARE(ui->statusInfo->text(), QStringLiteral("TextLabel"));
    QCOMPARE(ui->curPackInfo->text(), QStringLiteral("0"));
    QCOMPARE(ui->totalPackInfo->text(), QStringLiteral("0"));
    QCOMPARE(ui->comProgressBar->minimum(), 0);
    // The bar does not start at its minimum, so its position means nothing until a report has set
    // both range and value.
    QCOMPARE(ui->comProgressBar->value(), 24);
    QVERIFY(!ui->comProgressBar->isTextVisible());
    QCOMPARE(ui->comProgressBar->geometry(), QRect(10, 130, 381, 31));
    QVERIFY(!dlg.isFinishTimerActive());
}

void TstFuncsetCreateFont::progressReports_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");

    QTest::newRow("first packet") << "8x16.fnt" << 0 << 95;
    QTest::newRow("half way") << "16x32.fnt" << 47 << 95;
    // Current equals total here, so the bar must end up full. QProgressBar ignores a value outside
    // its range, so 6768 only shows once the maximum has been raised to 6768.
    QTest::newRow("double-byte font") << "HZWORD.FNT" << 6768 << 6768;
}

void TstFuncsetCreateFont::progressReports() {
    QFETCH(QString, file);
    QFETCH(int, current);
    QFETCH(int, total);
    YxCreateFontDialog dlg;
    dlg.onCreateFontProcess(file, current, total);
    QCOMPARE(dlg.form()->statusInfo->text(), QStringLiteral("Make ") + file);
    QCOMPARE(dlg.form()->curPackInfo->text(), QString::number(current));
    QCOMPARE(dlg.form()->totalPackInfo->text(), QString::number(total));
    QCOMPARE(dlg.form()->comProgressBar->maximum(), total);
    QCOMPARE(dlg.form()->comProgressBar->value(), current);

    // One row is enough for the picture, and the tag must match the row name exactly or no
    // screenshot is taken.
    if (QByteArray(QTest::currentDataTag()) == "half way") {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("YxCreateFontDialog")).isEmpty());
    }
}

void TstFuncsetCreateFont::closesOnTheFirstTickAfterTheEnd() {
    YxCreateFontDialog dlg;
    dlg.show();
    // A tick before the job's end leaves the dialog up.
    dlg.CreateFinishTimer();
    QVERIFY(dlg.isVisible());
    // Reporting the end sets the finished state; the next tick, called by hand here instead of
    // waiting for a timer, must hide the dialog and stop the timer.
    dlg.onUpdateFinish();
    QVERIFY(dlg.isFinished());
    dlg.CreateFinishTimer();
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.isFinishTimerActive());
}

void TstFuncsetCreateFont::runWithNothingToMakeEndsByItself() {
    // No font kind chosen: the job ends at once and the dialog closes itself.
    YxCreateFontDialog dlg;
    // exec blocks in its own event loop until the dialog closes, so a dialog that failed to close
    // itself would hang the test at this line.
    dlg.exec();
    QVERIFY(dlg.isFinished());
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.isFinishTimerActive());
    // The job gets up to 10000 ms to end while the dialog on the stack still exists.
    QVERIFY(dlg.process().wait(10000));
    // The label still has its form text, which shows that no progress report arrived.
    QCOMPARE(dlg.form()->statusInfo->text(), QStringLiteral("TextLabel"));
}

QTEST_MAIN(TstFuncsetCreateFont)
#include "tst_funcset_createfont.moc"
