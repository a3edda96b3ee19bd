// PLU download throughput: job 5 (clear, then PLUs in batches of four) of N
// PLUs (default 10000) to the emulated scale.
//
//   bench_plu_download [plus]
#include "fixture_comm.h"

#include "commcodes.h"
#include "jobdata.h"
#include "tplu.h"
#include "yxcommucationprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VKT_PROGRAM_DIR"))
        qputenv("VKT_PROGRAM_DIR", QDir(app.applicationDirPath() + "/../bin").absolutePath().toLocal8Bit());
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    CommFixture fx;
    CommFixture::Options options;
    options.replyTimeoutMs = 60000;
    if (!fx.setUp(options)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(fx.lastError()));
        return 1;
    }
    TPluList plus;
    plus.reserve(count);
    for (int i = 0; i < count; ++i) {
        TPLU p;
        p.setLFCode(i + 1);
        p.setPluName(QByteArray("Bench item ") + QByteArray::number(i + 1));
        p.setCode(QByteArray::number(100000 + i));
        p.setUnitPrice(100 + i % 1000);
        p.setWeightUnit(4);
        p.setShelfDays(5);
        plus.append(p);
    }
    fx.jobData()->setPluRecords(plus);

    YxCommucationProcess process;
    QElapsedTimer t;
    t.start();
    if (!CommFixture::runJob(process, CommDownloadPlu, fx.scaleAddress(), QStringLiteral("0"), 1,
                             3600 * 1000)) {
        std::fprintf(stderr, "the download did not end\n");
        return 1;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int onScale = fx.state().value("plus").toObject().size();
    std::printf("PLU download (job 5, batches of 4): %d of %d PLUs on the scale in %.0f ms = %.0f PLUs/s\n",
                onScale, count, ms, onScale / (ms / 1000.0));
    return 0;
}
