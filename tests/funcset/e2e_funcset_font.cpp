// Scale fonts built on this computer from the main window's font creation
// dialog, then sent to an emulated scale as "Download data" sends them: the
// scale holds each file the dialog made, packet for packet.
#include "globalapptestmain.h"
#include "comm/downloadchoice.h"
#include "fixture_mainwindow.h"
#include "app/ui/globalapplication.h"
#include "manager/ui/mainwindow.h"
#include "scaleemulator.h"
#include "ui_YxCreateFontDialog.h"
#include "comm/thread/yxcommucationprocess.h"
#include "funcset/ui/yxcreatefontdialog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QtTest>

// Runs the font dialog twice, closed early and then left to finish, and sends the resulting files
// to a ScaleEmulator through a YxCommucationProcess. SYSTEM.CFG joins the parts: it names the
// emulator's port and the work folder from which the test reads the fonts back. The settings are
// written before the main window is built, and the first build must have ended before the second
// starts.
class E2eFuncsetFont : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void fontsBuiltInTheDialogReachTheScale();
};

void E2eFuncsetFont::cleanup() {
    downloadChoice.clear();
}

void E2eFuncsetFont::fontsBuiltInTheDialogReachTheScale() {
    ScaleEmulator scale;
    // Port 0 leaves the choice of a free port to the system; the real number is read back with
    // port() for the configuration.
    QVERIFY2(scale.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scale.lastError()));
    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scale.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    f.setValue(sys, QStringLiteral("Scale Font/SBCS Name"), QStringLiteral("DejaVu Sans"));
    MainWindow *w = f.build(true);
    YxCreateFontDialog *dlg = w->fontDialog();
    QVERIFY(dlg);
    QCOMPARE(dlg->form()->statusInfo->text(), QStringLiteral("TextLabel"));

    downloadChoice.clear();
    downloadChoice.singleFont = true;

    struct Report {
        QString file;
        int current;
        int total;
    };
    QList<Report> reports;
    // With this as context object, the lambda runs in the test's thread even if the signal comes
    // from another one, so reports needs no lock.
    connect(w, &MainWindow::CreateFontProcess, this, [&reports](const QString &file, int current, int total) {
        reports.append({file, current, total});
    });

    // Closed by the user at once: exec ends, the build runs on and its end
    // still reaches the dialog.
    whenModalShown("YxCreateFontDialog", [](QWidget *d) { d->close(); });
    dlg->exec();
    QVERIFY(!dlg->isVisible());
    // The dialog is already hidden, so the waits follow the build itself: first the finished flag,
    // then the finish timer, then the thread. Only after that can exec() be called again without
    // overlapping the first build.
    QTRY_VERIFY_WITH_TIMEOUT(dlg->isFinished(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->isFinishTimerActive(), 5000);
    QVERIFY(dlg->process().wait(10000));

    // Run to its end: the dialog shows the progress and closes itself.
    reports.clear();
    bool shown = false;
    whenModalShown("YxCreateFontDialog", [&shown](QWidget *) { shown = true; });
    dlg->exec();
    QVERIFY(shown);
    QVERIFY(dlg->isFinished());
    QVERIFY(!dlg->isVisible());
    QVERIFY(!reports.isEmpty());
    const Report last = reports.last();
    // The labels must show the last progress report, which also proves that the signal and the
    // dialog agree.
    QCOMPARE(dlg->form()->statusInfo->text(), QStringLiteral("Make ") + last.file);
    QCOMPARE(dlg->form()->curPackInfo->text(), QString::number(last.current));
    QCOMPARE(dlg->form()->totalPackInfo->text(), QString::number(last.total));

    const QStringList fonts{"8x16.fnt", "8x24.fnt", "16x32.fnt", "12x24.fnt", "8H16.fnt"};
    QHash<QString, QByteArray> made;
    for (const QString &name : fonts) {
        QFile file(f.file(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        made.insert(name, file.readAll());
        QVERIFY(made.value(name).startsWith("YXFN"));
    }

    // Sent as the font step of "Download data".
    YxCommucationProcess process;
    process.setParam(QStringLiteral("127.0.0.1"), QStringLiteral("0"), 1, 23);
    process.resetFlags();
    process.start();
    QVERIFY(process.wait(60000));

    const QJsonObject sent = scale.state().value(QStringLiteral("fontFiles")).toObject();
    for (const QString &name : fonts) {
        const QByteArray bytes = made.value(name);
        // Rounds up to whole packets of 256 bytes. A file of 1000 bytes gives 1255 / 256 = 4
        // packets and 24 zero bytes of padding; one of 512 bytes gives 2 and none.
        const int packets = (bytes.size() + 255) / 256;
        const QByteArray padded = bytes + QByteArray(packets * 256 - bytes.size(), '\0');
        const QJsonObject held = sent.value(name).toObject();
        QCOMPARE(held.value(QStringLiteral("packets")).toInt(), packets);
        // The hash covers the padded bytes, because the scale holds whole packets and not the
        // file's exact length.
        QCOMPARE(held.value(QStringLiteral("md5")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(padded, QCryptographicHash::Md5).toHex()));
    }

    f.destroy();
    scale.stop();
}

GLOBALAPP_TEST_MAIN(E2eFuncsetFont)

#include "e2e_funcset_font.moc"
