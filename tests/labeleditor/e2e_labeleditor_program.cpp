// The real YXVKTLabel program on a virtual X display, started the way the
// manager's label cell starts it (the default launcher, the program's path
// and the label file as one argument): it opens the .rml file it is given,
// and its "SaveToBin" command, driven with mouse and keyboard as a user
// would, writes the same .bin as the editor code does in this process.
#include "fixture_editor.h"

#include "labeleditor/editorstartup.h"
#include "app/launcher.h"
#include "ui_labelmainwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <QtTest>

#include "xvfbdisplay.h"

#include <signal.h>

namespace {

class Display : public XvfbDisplay {
public:
    Display() : XvfbDisplay(300) {}
};

// Waits until the file exists with the size wanted (the program writes it).
QByteArray waitForFile(const QString &path, qint64 size, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (QFileInfo(path).size() >= size) {
            QThread::msleep(100);
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                return f.readAll();
        }
        QThread::msleep(100);
    }
    return QByteArray();
}

} // namespace

// This process shows its own window on the same display as the program, so
// that both lay the window out alike (style, fonts and resolution of X).
Display *g_display = nullptr;

class E2eLabelEditorProgram : public QObject {
    Q_OBJECT
private slots:
    void opensLabelAndExportsBin();
};

void E2eLabelEditorProgram::opensLabelAndExportsBin() {
    if (!g_display)
        QSKIP("Xvfb is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    const Display &display = *g_display;
    const QString built = builtProgramDir();

    // The label, in a folder whose name has a blank (one argument, no shell).
    QTemporaryDir labels;
    QDir(labels.path()).mkdir(QStringLiteral("shop labels"));
    const QString rml = labels.filePath(QStringLiteral("shop labels/front.rml"));
    const QString expectedBin = labels.filePath(QStringLiteral("expected.bin"));
    const QString programBin = labels.filePath(QStringLiteral("program.bin"));

    // What the editor code writes in this process, and where a user finds
    // the "SaveToBin" button in the window.
    QByteArray expected;
    QPoint button;
    QPoint fileMenu;
    {
        EditorFixture f;
        QVERIFY(writeSampleRml(rml, 50, 36, 7));
        f.setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowLablebin"), 1);
        labeleditor::MainWindow *w = f.build();
        labeleditor::openCommandLineLabel(*w, {rml});
        QCOMPARE(w->fileName(), rml);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget *b = w->form()->mainToolBar->widgetForAction(w->form()->actionSaveToBin);
        QVERIFY(b && b->isVisible());
        button = b->mapTo(w, b->rect().center());
        fileMenu = w->form()->menuBar->mapTo(w, w->form()->menuBar->actionGeometry(w->form()->menu->menuAction()).center());
        f.prompt.fileNames << expectedBin;
        w->form()->actionSaveToBin->trigger();
        QFile file(expectedBin);
        QVERIFY(file.open(QIODevice::ReadOnly));
        expected = file.readAll();
        QVERIFY(expected.size() > 1000);
    }

    // A program directory of its own.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("YXVKTLabel"));
    QVERIFY(QFile::copy(built + QStringLiteral("/YXVKTLabel"), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *name : {"Images", "images", "Lang", "libyxslabelscale.so"})
        QFile::link(built + QLatin1Char('/') + QLatin1String(name), dir.filePath(QLatin1String(name)));
    {
        QFile v(dir.filePath(QStringLiteral("vctdata.dat")));
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("[Function]\r\nIsShowLablebin=1\r\n");
    }

    // Started as the manager starts it: detached, through the launcher.
    QVERIFY(launcher().startDetached(program, {rml}, dir.path()));

    const QString window = display.waitForWindow(QStringLiteral("^Label editor .*front\\.rml$"));
    QVERIFY2(!window.isEmpty(), "the editor did not come up with the label open");
    const qint64 pid = display.xdotool({QStringLiteral("getwindowpid"), window}).toLongLong();
    auto stop = qScopeGuard([pid] {
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    });
    QTest::qWait(500); // let the window finish its first layout

    display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(button.x()),
                     QString::number(button.y())});
    display.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    const QString dialog = display.waitForWindow(QStringLiteral("^Save File$"));
    QVERIFY2(!dialog.isEmpty(), "no file dialog after a click on SaveToBin");
    display.xdotool({QStringLiteral("windowfocus"), dialog});
    QTest::qWait(300);
    display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), programBin});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    const QByteArray written = waitForFile(programBin, expected.size());
    QVERIFY2(!written.isEmpty(), "the program wrote no .bin");
    // The program says where the file went; the user closes the message.
    const QString saved = display.waitForWindow(QStringLiteral("^Info$"));
    QVERIFY2(!saved.isEmpty(), "no message after the .bin was written");
    display.xdotool({QStringLiteral("windowfocus"), saved});
    QTest::qWait(300);
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(300);
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
    // The program remembers where the .bin went.
    QSettings cfg(dir.filePath(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
    QCOMPARE(cfg.value(QStringLiteral("LabelFile/LabelBinFile")).toString(), programBin);

    // File, Exit (the last entry): the program ends by itself and has
    // stored the open label for the next start.
    display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QString::number(fileMenu.x()), QString::number(fileMenu.y())});
    display.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(500);
    display.xdotool({QStringLiteral("key"), QStringLiteral("Up")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && ::kill(pid_t(pid), 0) == 0)
        QTest::qWait(100);
    QVERIFY2(::kill(pid_t(pid), 0) != 0, "the program did not end on File, Exit");
    cfg.sync();
    QCOMPARE(cfg.value(QStringLiteral("LabelFile/fileName")).toString(), rml);
}

int main(int argc, char *argv[]) {
    Display display;
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() && display.start()) {
        g_display = &display;
        qputenv("DISPLAY", display.name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    E2eLabelEditorProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "e2e_labeleditor_program.moc"
