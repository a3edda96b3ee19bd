// Time from process start to the main window shown: VKT500 in a temporary
// program directory with a 500-row project, beside a bare QMainWindow
// program started the same way. Both say "shown" on their output once the
// window is up and then quit (VKT_QUIT_WHEN_SHOWN); the time stops at that
// line, so what the program does on its way out is not counted as start.
// Prints the medians and the ratios of the runs, which alternate (target
// < 1.5), and the whole process's times beside them. Two more anchors tell
// the manager's own start apart: the bare window linked with the manager's
// libraries, and the bare window showing a plain 500-row table. The third is
// the floor of the manager's start (manager_form.cpp): its form, pictures
// and file list, the settings and the 500-row project read, Qt Widgets
// alone. The guard: the manager's start at most 1.25x the floor (the median
// of the pairs' ratios; every run alternates all five programs).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench_spread.h"

#include <algorithm>
#include <cstdio>

namespace {
struct StartTimes {
    double shown = -1; // process start to the window up (its "shown" line)
    double ended = -1; // process start to the process ended
    QByteArray said;   // its output
};

StartTimes runMs(const QString &program, const QString &dir, bool withTable = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (withTable)
        env.insert(QStringLiteral("VKT_BARE_TABLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VKT_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    StartTimes out;
    QElapsedTimer t;
    t.start();
    p.start(program, QStringList());
    QByteArray said;
    while (out.shown < 0 && p.waitForReadyRead(60000)) {
        said += p.readAllStandardOutput();
        if (said.contains("shown\n"))
            out.shown = t.nsecsElapsed() / 1e6;
    }
    p.waitForFinished(60000);
    out.ended = t.nsecsElapsed() / 1e6;
    out.said = said + p.readAllStandardOutput();
    return out;
}
double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString built = QStringLiteral(VKT_PROGRAM_DIR);
    QTemporaryDir dir;
    QFile::copy(built + QStringLiteral("/VKT500"), dir.filePath(QStringLiteral("VKT500")));
    QFile::setPermissions(dir.filePath(QStringLiteral("VKT500")), QFile::ReadOwner | QFile::ExeOwner);
    QFile::link(built + QStringLiteral("/libyxslabelscale.so"),
                dir.filePath(QStringLiteral("libyxslabelscale.so")));
    QFile::link(built + QStringLiteral("/Images"), dir.filePath(QStringLiteral("Images")));
    QFile project(dir.filePath(QStringLiteral("shop.VKT")));
    project.open(QIODevice::WriteOnly);
    for (int i = 0; i < 500; ++i)
        project.write(
            QStringLiteral("Y\tScale %1\t\t\tremark\t10.0.%2.%3\tl%1.scr\t\tp%1.txp\t\tk%1.key\t2026-12-16 "
                           "08:00:00\t\t\t\r\n")
                .arg(i)
                .arg(i / 250)
                .arg(i % 250 + 1)
                .toLatin1());
    project.close();
    {
        QSettings ini(dir.filePath(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("VKTFile/fileName"), project.fileName());
    }
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_mainwindow_bench");
    const QString linked =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bare_mainwindow_linked_bench");
    const QString form = QCoreApplication::applicationDirPath() + QStringLiteral("/manager_form_bench");
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;
    QVector<double> manager, anchor, managerEnded, anchorEnded, withLibraries, withTable, withForm;
    Spread toFloor;
    std::printf("load before: %s", loadAverage().constData());
    runMs(dir.filePath(QStringLiteral("VKT500")), dir.path()); // warm the caches
    runMs(bare, dir.path());
    runMs(linked, dir.path());
    runMs(bare, dir.path(), true);
    runMs(form, dir.path());
    for (int i = 0; i < runs; ++i) {
        const StartTimes m = runMs(dir.filePath(QStringLiteral("VKT500")), dir.path());
        const StartTimes a = runMs(bare, dir.path());
        const StartTimes l = runMs(linked, dir.path());
        const StartTimes t = runMs(bare, dir.path(), true);
        const StartTimes f = runMs(form, dir.path());
        if (m.shown < 0 || a.shown < 0 || l.shown < 0 || t.shown < 0 || f.shown < 0) {
            std::fprintf(stderr, "a program did not say its window was shown\n");
            return 1;
        }
        if (!f.said.contains("rows 500\n")) {
            std::fprintf(stderr, "the floor did not read the 500-row project: %s\n", f.said.constData());
            return 1;
        }
        toFloor.add(m.shown / f.shown);
        // Each pair as it came, with the load then: on a shared machine a
        // pair that met a burst of other work shows as such.
        std::printf("pair %2d: manager %6.1f ms, floor %6.1f ms, ratio %.2f; load %s", i + 1, m.shown, f.shown,
                    m.shown / f.shown, loadAverage().constData());
        std::fflush(stdout);
        manager << m.shown;
        anchor << a.shown;
        managerEnded << m.ended;
        anchorEnded << a.ended;
        withLibraries << l.shown;
        withTable << t.shown;
        withForm << f.shown;
    }
    const double m = median(manager), a = median(anchor);
    QVector<double> ratios;
    for (int i = 0; i < runs; ++i)
        ratios << manager.at(i) / anchor.at(i);
    std::sort(ratios.begin(), ratios.end());
    const auto [managerMin, managerMax] = std::minmax_element(manager.begin(), manager.end());
    std::printf(
        "manager start (500-row project), to the window shown: %.1f ms (min %.1f, max %.1f)\nbare "
        "QMainWindow start, to the window "
        "shown: %.1f ms\nratio of the medians: %.2f (target < 1.5); of each pair: min %.2f median %.2f max "
        "%.2f\n",
        m, *managerMin, *managerMax, a, m / a, ratios.first(), median(ratios), ratios.last());
    std::printf(
        "bare QMainWindow linked with the manager's libraries, to the window shown: %.1f ms; the manager is "
        "%.2f of it, the libraries' loading %.1f ms of the manager's %.1f\n",
        median(withLibraries), m / median(withLibraries), median(withLibraries) - a, m);
    std::printf("bare QMainWindow showing a table of 500 rows of 16 texts, to the window shown: %.1f ms; the "
                "manager is %.2f of it\n",
                median(withTable), m / median(withTable));
    const auto [floorMin, floorMax] = std::minmax_element(withForm.begin(), withForm.end());
    std::printf(
        "the floor (the manager's form, pictures and file list, SYSTEM.CFG and the 500-row project read; Qt "
        "Widgets alone), to the window shown: min %.1f median %.1f max %.1f ms, %.2f of the bare "
        "QMainWindow\n",
        *floorMin, median(withForm), *floorMax, median(withForm) / a);
    std::printf(
        "the manager / the floor, each pair: min %.2f median %.2f max %.2f (guard: median <= 1.25) %s\n",
        toFloor.min(), toFloor.median(), toFloor.max(), toFloor.median() <= 1.25 ? "met" : "NOT met");
    std::printf("whole process (start, window, quit, exit): manager %.1f ms, bare %.1f ms, ratio %.2f\n",
                median(managerEnded), median(anchorEnded), median(managerEnded) / median(anchorEnded));
    std::printf("load after: %s", loadAverage().constData());
    return toFloor.median() <= 1.25 ? 0 : 1;
}
