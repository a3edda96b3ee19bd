// PLU download throughput: job 5 (clear, then PLUs in batches of four) of N
// PLUs (default 10000) to the emulated scale.
//
//   bench_plu_download [plus]
#include "bench_comm.h"

#include "commcodes.h"
#include "jobdata.h"
#include "tplu.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    CommFixture fx;
    int count = 0;
    if (!setUpCommBench(app, argc, argv, 10000, fx, &count))
        return 1;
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

    const double ms = timeCommBenchJob(fx, CommDownloadPlu, "download");
    if (ms < 0)
        return 1;
    const int onScale = fx.state().value("plus").toObject().size();
    std::printf("PLU download (job 5, batches of 4): %d of %d PLUs on the scale in %.0f ms = %.0f PLUs/s\n",
                onScale, count, ms, onScale / (ms / 1000.0));
    return 0;
}
