#pragma once

// Set-up shared by the benchmarks that run one job against the emulated
// scale: the program directory, the record count from the command line, the
// fixture with a long reply timeout, and the timed job run.
#include "fixture_comm.h"

#include "yxcommucationprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

// Prepares the fixture; count is argv[1] or defaultCount. False (after
// printing why) when the set-up failed.
inline bool setUpCommBench(QCoreApplication &app, int argc, char **argv, int defaultCount, CommFixture &fx,
                           int *count) {
    if (qEnvironmentVariableIsEmpty("VKT_PROGRAM_DIR"))
        qputenv("VKT_PROGRAM_DIR", QDir(app.applicationDirPath() + "/../bin").absolutePath().toLocal8Bit());
    *count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : defaultCount;
    CommFixture::Options options;
    options.replyTimeoutMs = 60000;
    if (!fx.setUp(options)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(fx.lastError()));
        return false;
    }
    return true;
}

// Runs job against the fixture's scale (allowing an hour) and gives its time
// in ms, or a negative value (after printing what) when it did not end.
inline double timeCommBenchJob(CommFixture &fx, int job, const char *what) {
    YxCommucationProcess process;
    QElapsedTimer t;
    t.start();
    if (!CommFixture::runJob(process, job, fx.scaleAddress(), QStringLiteral("0"), 1, 3600 * 1000)) {
        std::fprintf(stderr, "the %s did not end\n", what);
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}
