// Transfer log and scheduler costs, each beside its anchor measured in the
// same run: QPlainTextEdit::appendPlainText of one line.
//
//   one progress report (the progress line replaced) with a 469-line log;
//     target at most 3x the anchor
//   one scheduler tick with 500 ticked rows whose update files are watched;
//     target at most 20x the anchor
//
//   bench_transfer_log [repetitions]
#include "transfer/jobscheduler.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/yxconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Answers every box silently (the bench has no scale library).
class QuietPrompt : public Prompt {
public:
    QMessageBox::StandardButton message(QWidget *, Kind, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// Microseconds per call, best of three rounds of n calls.
double perCall(int n, const std::function<void(int)> &call) {
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i)
            call(i);
        const double us = double(t.nsecsElapsed()) / 1000.0 / n;
        if (best < 0 || us < best)
            best = us;
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int n = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    QTemporaryDir dir;
    setProgramDir(dir.path());
    QuietPrompt quiet;
    setPrompt(&quiet);

    // Anchor: one line appended to a plain text edit that already holds 469 lines.
    QPlainTextEdit plain;
    plain.setMaximumBlockCount(500);
    for (int i = 0; i < 469; ++i)
        plain.appendPlainText(QStringLiteral("line %1 of an earlier scale's log").arg(i));
    const double anchor = perCall(n, [&](int i) {
        plain.appendPlainText(QStringLiteral("one more line %1").arg(i));
        if (plain.document()->blockCount() >= 500)
            plain.clear();
    });

    // One progress report with a 469-line log.
    QStandardItemModel model(500, 16);
    YxtestconnectionDialog dialog(nullptr, &model, nullptr);
    for (int i = 0; i < 469; ++i)
        dialog.appendLog(QStringLiteral("line %1 of an earlier scale's log").arg(i));
    dialog.onUpdateTotalPackage(n * 3);
    const double report = perCall(n, [&](int i) { dialog.onUpdateCurPackage(i + 1); });

    // One scheduler tick with 500 ticked rows, every update file watched.
    for (int r = 0; r < 500; ++r) {
        auto *check = new QStandardItem;
        check->setCheckable(true);
        check->setCheckState(Qt::Checked);
        model.setItem(r, 0, check);
        const QString name = QStringLiteral("update%1.txt").arg(r);
        model.setItem(r, 7, new QStandardItem(name));
        model.setItem(r, 15, new QStandardItem(QStringLiteral("0")));
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("1\tx\t1\n");
    }
    JobQueue queue;
    JobScheduler scheduler(queue);
    YxConfigValues settings;
    settings.isAutoUpdatePLU = true;
    settings.isUploadSales = true;
    settings.uploadSalesTime = QStringLiteral("03:00");
    JobScheduler::Inputs in;
    in.model = &model;
    in.workDir = dir.path();
    in.now = QDateTime::currentDateTime();
    const int ticks = qMax(1, n / 10);
    const double tick = perCall(ticks, [&](int) {
        scheduler.tick(in, settings);
        queue.clear();
    });

    std::printf("anchor  appendPlainText, one line:            %10.2f us\n", anchor);
    std::printf("report  progress line, 469-line log:          %10.2f us  (%.1f x anchor, target <= 3)\n", report,
                report / anchor);
    std::printf("tick    scheduler, 500 ticked rows watched:   %10.2f us  (%.1f x anchor, target <= 20)\n", tick,
                tick / anchor);
    setPrompt(nullptr);
    return 0;
}
