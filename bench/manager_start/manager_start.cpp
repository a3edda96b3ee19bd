// Time from process start to the main window shown: VKT500 in a temporary
// program directory with a 500-row project, beside a bare QMainWindow
// program started the same way. Both end as soon as their window is shown
// (VKT_QUIT_WHEN_SHOWN). Prints the medians and the ratios of the runs,
// which alternate (target < 1.5).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {
double runMs(const QString &program, const QString &dir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VKT_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    QElapsedTimer t;
    t.start();
    p.start(program, QStringList());
    p.waitForFinished(60000);
    return t.nsecsElapsed() / 1e6;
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
    QFile::link(built + QStringLiteral("/libyxslabelscale.so"), dir.filePath(QStringLiteral("libyxslabelscale.so")));
    QFile::link(built + QStringLiteral("/Images"), dir.filePath(QStringLiteral("Images")));
    QFile project(dir.filePath(QStringLiteral("shop.VKT")));
    project.open(QIODevice::WriteOnly);
    for (int i = 0; i < 500; ++i)
        project.write(QStringLiteral("Y\tScale %1\t\t\tremark\t10.0.%2.%3\tl%1.scr\t\tp%1.txp\t\tk%1.key\t2026-12-16 08:00:00\t\t\t\r\n")
                          .arg(i).arg(i / 250).arg(i % 250 + 1).toLatin1());
    project.close();
    {
        QSettings ini(dir.filePath(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("VKTFile/fileName"), project.fileName());
    }
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_mainwindow_bench");
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;
    QVector<double> manager, anchor;
    runMs(dir.filePath(QStringLiteral("VKT500")), dir.path()); // warm the caches
    runMs(bare, dir.path());
    for (int i = 0; i < runs; ++i) {
        manager << runMs(dir.filePath(QStringLiteral("VKT500")), dir.path());
        anchor << runMs(bare, dir.path());
    }
    const double m = median(manager), a = median(anchor);
    QVector<double> ratios;
    for (int i = 0; i < runs; ++i)
        ratios << manager.at(i) / anchor.at(i);
    std::sort(ratios.begin(), ratios.end());
    std::printf("manager start (500-row project): %.1f ms\nbare QMainWindow start: %.1f ms\nratio of the medians: %.2f "
                "(target < 1.5); of each pair: min %.2f median %.2f max %.2f\n",
                m, a, m / a, ratios.first(), median(ratios), ratios.last());
    return 0;
}
