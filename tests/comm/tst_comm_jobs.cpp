// The job descriptors: every code of CommContent has exactly one, so that a
// new job cannot be added to the vocabulary and forgotten by the thread, the
// settings dialog, the batch or the log.
#include "comm/commjobs.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

class TstCommJobs : public QObject {
    Q_OBJECT
private slots:
    void everyJobCodeHasOneDescriptor();
    void unknownCodeConnectsAndDoesNothing();
    void everyJobHasWork();
};

namespace {

// The codes of enum CommContent as commcodes.h spells them.
QMap<QString, int> declaredJobCodes() {
    QFile header(qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src/comm/commcodes.h"));
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(header.readAll());
    const int begin = text.indexOf(QLatin1String("enum CommContent {"));
    const int end = text.indexOf(QLatin1String("};"), begin);
    QMap<QString, int> codes;
    if (begin < 0 || end < 0)
        return codes;
    static const QRegularExpression entry(QStringLiteral("\\b(Comm\\w+)\\s*=\\s*(\\d+)"));
    auto it = entry.globalMatch(text.mid(begin, end - begin));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        codes.insert(m.captured(1), m.captured(2).toInt());
    }
    return codes;
}

} // namespace

void TstCommJobs::everyJobCodeHasOneDescriptor() {
    const QMap<QString, int> declared = declaredJobCodes();
    QVERIFY2(declared.size() >= 18, "the job codes of commcodes.h were not found");
    QMap<int, int> described;
    for (const CommJob &job : commJobs())
        ++described[int(job.code)];
    for (auto it = declared.cbegin(); it != declared.cend(); ++it)
        QVERIFY2(described.value(it.value()) == 1,
                 qPrintable(QStringLiteral("%1 (%2) has %3 descriptors")
                                .arg(it.key())
                                .arg(it.value())
                                .arg(described.value(it.value()))));
    QCOMPARE(described.size(), declared.size());
    for (const CommJob &job : commJobs())
        QCOMPARE(int(commJob(job.code).code), int(job.code));
}

void TstCommJobs::unknownCodeConnectsAndDoesNothing() {
    for (int code : {0, 1, 99}) {
        const CommJob job = commJob(code);
        QCOMPARE(int(job.code), code);
        QCOMPARE(int(job.connection), int(JobConnection::Thread));
        QCOMPARE(int(job.prepares), int(JobPreparation::Nothing));
        QCOMPARE(int(job.okAction), int(CommOkAction::StoreOnly));
        QVERIFY(!job.ftpPreStep);
        QVERIFY(!job.title);
    }
}

// The thread runs what the job's code names; a row the thread has no work
// for would be refused at its first start.
void TstCommJobs::everyJobHasWork() {
    for (const CommJob &job : commJobs())
        QVERIFY2(YxCommucationProcess::jobWork(job.code),
                 qPrintable(QStringLiteral("job %1 has no work").arg(int(job.code))));
    for (int code : {CommSettingsOnly, 1, 99})
        QVERIFY(!YxCommucationProcess::jobWork(code));
}

QTEST_GUILESS_MAIN(TstCommJobs)
#include "tst_comm_jobs.moc"
