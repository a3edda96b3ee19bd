// Sales upload (job 15) from the emulated scale into the sales data base, in
// the ordinary and the NUVREL edition; a dead address; the bookkeeping of
// records that cannot be stored (an upload is kept whole or not at all).
#include "fixture_comm.h"

#include "comm/thread/commcallbacks.h"
#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "sales/salesdatabase.h"
#include "comm/thread/scalelibrary.h"
#include "jobs/tplu.h"
#include "jobs/tracefiles.h"
#include "comm/thread/uploadcallbacks.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

QJsonArray seededSales() {
    // 42 UTF-8 bytes, the 40-byte cut falling inside the second "é": the
    // scale sends it in its code page (windows-1252, as the program's), the
    // record keeps it as UTF-8 cut on a character boundary.
    const QString eAcute = QString::fromUtf8("\xC3\xA9");
    const QString longName = QString(37, 'x') + eAcute + eAcute + "y";
    return QJsonArray{
        QJsonObject{{"LFCode", 101},
                    {"PluName", "Plum"},
                    {"SaleTime", "20240131235959"},
                    {"ShelfDays", 1},
                    {"TotalPrice", 123.45},
                    {"Weight", 1.25},
                    {"SerialNum", 37},
                    {"DeptId", 5},
                    {"OnlineTime", "20240201080000"},
                    {"UserID", 2}},
        QJsonObject{{"LFCode", 102},
                    {"PluName", "Date only"},
                    {"SaleTime", "20240131"},
                    {"ShelfDays", 1},
                    {"SerialNum", 38}},
        QJsonObject{{"LFCode", 103},
                    {"UserID", 3.5},
                    {"UnitPrice", 3.5},
                    {"SaleTime", "20240305140709"},
                    {"SerialNum", 39}},
        QJsonObject{
            {"LFCode", 104}, {"PluName", longName}, {"SaleTime", "20240305140709"}, {"SerialNum", 40}},
        QJsonObject{{"LFCode", 990000},
                    {"SaleTime", "20240131235959"},
                    {"SerialNum", 37},
                    {"TotalPrice", 123.45},
                    {"CGSTMoney", 3.09},
                    {"SGSTMoney", 7.41},
                    {"GstRounding", 0.05},
                    {"Weight", 1.25}},
    };
}

QList<QVariantMap> rows(const QString &sql) {
    QList<QVariantMap> out;
    QSqlQuery q(QSqlDatabase::database());
    if (!q.exec(sql))
        return out;
    while (q.next()) {
        QVariantMap m;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), q.value(i));
        out << m;
    }
    return out;
}

void dropDefaultConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace

class E2eCommJobsSales : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanup() {
        resetLocalCodec();
        closeThreadSalesDatabase();
        dropDefaultConnection();
    }

    void uploadStoresRows_data();
    void uploadStoresRows();
    void deadAddressStoresNothing();
    void recordsThatCannotBeStoredAreCounted();
    void longTextsAreCutOnCharacters();
    void uploadThatCannotStoreFails();
    void pluUploadTakesEveryRecord();
};

void E2eCommJobsSales::uploadStoresRows_data() {
    // companyId: the program's settings; jobCompanyId, when given, that of
    // settings of the job's own, handed over with it (the batch's way): the
    // job's edition is what it was handed, whatever the program holds.
    QTest::addColumn<QString>("companyId");
    QTest::addColumn<QString>("jobCompanyId");
    QTest::newRow("ordinary edition") << "KORVA" << QString();
    QTest::newRow("NUVREL edition") << "nuvrel" << QString();
    QTest::newRow("NUVREL handed, program ordinary") << "KORVA" << "NUVREL";
    QTest::newRow("ordinary handed, program NUVREL") << "NUVREL" << "KORVA";
}

void E2eCommJobsSales::uploadStoresRows() {
    QFETCH(QString, companyId);
    QFETCH(QString, jobCompanyId);
    const QString edition = jobCompanyId.isEmpty() ? companyId : jobCompanyId;
    const bool nuvrel = edition.compare("NUVREL", Qt::CaseInsensitive) == 0;

    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.config()->setCompanyID(companyId);
    fx.config()->load();
    YxConfig jobConfig(fx.filePath(QStringLiteral("job.cfg")), nullptr, YxConfig::Detached);
    jobConfig.setCompanyID(jobCompanyId);
    QVERIFY(initSalesDatabase().isOpen());
    TDeptRecord dept;
    dept.setDeptId(5);
    dept.setCgstRate(0.025);
    dept.setSgstRate(0.06);
    fx.jobData()->setDeptList({dept});
    QVERIFY(fx.emulator().setCodePage("windows-1252"));
    fx.emulator().setSales(seededSales());

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    // The record callbacks report progress through the job data.
    QStringList progress;
    QObject::connect(
        fx.jobData(), &JobData::updateCurPackage, fx.jobData(),
        [&progress](qlonglong n) { progress << QStringLiteral("cur:%1").arg(n); }, Qt::DirectConnection);
    QObject::connect(
        fx.jobData(), &JobData::updateTotalPackage, fx.jobData(),
        [&progress](qlonglong n) { progress << QStringLiteral("total:%1").arg(n); }, Qt::DirectConnection);
    fx.jobData()->setCurrentScaleName(QStringLiteral("Deli counter"));
    if (jobCompanyId.isEmpty()) {
        QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    } else {
        CommJobInput input;
        input.address = fx.scaleAddress();
        input.portText = QStringLiteral("0");
        input.jobCode = CommUploadSales;
        input.scaleName = QStringLiteral("Deli counter");
        input.data = fx.jobData();
        input.config = &jobConfig;
        input.switches = g_VerContrlConfig;
        process.setInput(input);
        process.resetFlags();
        QVERIFY(CommFixture::startAndWait(process));
    }
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 15}, {0, 15}, {0, 16}}));

    const QList<QVariantMap> sales = rows("select * from Sales order by ID");
    const QList<QVariantMap> master = rows("select * from SalesMaster order by ID");
    QCOMPARE(sales.size(), nuvrel ? 4 : 5);
    QCOMPARE(master.size(), nuvrel ? 1 : 0);
    for (const QVariantMap &r : sales) {
        QCOMPARE(r["ScaleId"].toString(), QStringLiteral("127.0.0.1"));
        if (nuvrel)
            QVERIFY(r["MerchantName"].isNull());
        else
            QCOMPARE(r["MerchantName"].toString(), QStringLiteral("Deli counter"));
    }

    // Month end: the expiration crosses into February.
    QCOMPARE(sales[0]["Lfcode"].toInt(), 101);
    QCOMPARE(sales[0]["Saletime"].toString(), QStringLiteral("2024-01-31 23:59:59"));
    QCOMPARE(sales[0]["User"].toInt(), 2);
    // Eight-digit sale time: empty times, the record still stored.
    QCOMPARE(sales[1]["Lfcode"].toInt(), 102);
    QCOMPARE(sales[1]["Saletime"].toString(), QString());
    // A fractional integer reads as 0, a fractional real stays.
    QCOMPARE(sales[2]["User"].toInt(), 0);
    QCOMPARE(sales[2]["UnitPrice"].toDouble(), 3.5);
    // An over-long name is cut to 40 bytes without splitting a character.
    QCOMPARE(sales[3]["PluName"].toString(), QString(37, 'x') + QString::fromUtf8("\xC3\xA9"));

    if (nuvrel) {
        QVERIFY(sales[0]["OnlineTime"].isNull());
        QCOMPARE(sales[0]["TickNo"].toString(), QStringLiteral("2024013123595900037"));
        QCOMPARE(sales[0]["CGST"].toDouble(), 0.025);
        QCOMPARE(sales[0]["CGSTMoney"].toDouble(), 3.09);
        QCOMPARE(sales[0]["SGSTMoney"].toDouble(), 7.41);
        QCOMPARE(sales[1]["TickNo"].toString(), QStringLiteral("00038"));
        QCOMPARE(master[0]["TickNo"].toString(), QStringLiteral("2024013123595900037"));
        QCOMPARE(master[0]["ScaleIp"].toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(master[0]["TotalMoney"].toDouble(), 123.45);
        QCOMPARE(master[0]["RoundingMoney"].toDouble(), 0.05);
    } else {
        QCOMPARE(sales[0]["expirationdate"].toString(), QStringLiteral("2024-02-01 23:59:59"));
        QCOMPARE(sales[0]["OnlineTime"].toString(), QStringLiteral("2024-02-01 08:00:00"));
        QCOMPARE(sales[0]["TickNo"].toString(), QStringLiteral("37"));
        QCOMPARE(sales[1]["expirationdate"].toString(), QString());
        QVERIFY(sales[0]["CGST"].isNull());
        QCOMPARE(sales[4]["Lfcode"].toInt(), 990000);
    }

    // Every record's progress, after the record: current, then total.
    QCOMPARE(progress.size(), 10);
    QCOMPARE(progress.mid(8), QStringList({"cur:5", "total:5"}));
}

void E2eCommJobsSales::deadAddressStoresNothing() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    fx.emulator().setSales(seededSales());

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.deadAddress()));
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {-1, 16}}));
    QVERIFY(rec.events().contains("status:1:Connect Fail"));
    QCOMPARE(rows("select * from Sales").size(), 0);
    QCOMPARE(rows("select * from SalesMaster").size(), 0);
    QCOMPARE(fx.emulator().callCount("yxscaleUploadSaleData"), 0);
}

void E2eCommJobsSales::recordsThatCannotBeStoredAreCounted() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    {
        // An upload that never reaches its last record leaves nothing, and a
        // report meanwhile sees nothing of it.
        SalesUploadSession session(QStringLiteral("10.0.0.9"), QStringLiteral("Bakery"),
                                   QStringLiteral("KORVA"), {});
        dllSalesRecordCallback(R"({"LFCode": 9})", 1, 3);
        dllSalesRecordCallback(R"({"LFCode": 9})", 2, 3);
        QVERIFY(session.uncommitted());
        QCOMPARE(rows("select * from Sales").size(), 0);
    }
    QCOMPARE(rows("select * from Sales").size(), 0);
    {
        SalesUploadSession session(QStringLiteral("10.0.0.9"), QStringLiteral("Bakery"),
                                   QStringLiteral("KORVA"), {});
        dllSalesRecordCallback(R"({"LFCode": 1, "SaleTime": "20240305140709"})", 1, 2);
        // A text that is no JSON object is not what the scale sent: nothing
        // of the upload is kept, and the scale is not told it is complete.
        dllSalesRecordCallback("<sale lfcode=2>", 2, 2);
        QCOMPARE(session.stored(), 0);
        QCOMPARE(session.damagedRecord(), 2);
        QVERIFY(!session.uncommitted());
        QCOMPARE(rows("select * from Sales").size(), 0);
        QVERIFY(dllAbortRequested());
    }
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("drop table Sales"));
    }
    {
        SalesUploadSession session(QStringLiteral("10.0.0.9"), QStringLiteral("Bakery"),
                                   QStringLiteral("KORVA"), {});
        dllSalesRecordCallback(R"({"LFCode": 2})", 1, 3);
        // The library asks before every further record and before it tells
        // the scale that the upload is complete: the answer is stop.
        QVERIFY(dllAbortRequested());
        dllSalesRecordCallback(nullptr, 2, 3);
        dllSalesRecordCallback(nullptr, 3, 3);
        QCOMPARE(session.stored(), 0);
        QCOMPARE(session.failed(), 3);
    }
    QCOMPARE(SalesUploadSession::current(), nullptr);
    QVERIFY(!dllAbortRequested());
}

void E2eCommJobsSales::longTextsAreCutOnCharacters() {
    // UTF-8 as the local code page: the scale's texts reach the callback
    // unchanged whichever code page the library speaks.
    QVERIFY(setLocalCodecName("UTF-8"));
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    // 39 + 2 + 1 bytes: the two-byte character would straddle byte 40.
    const QString name = QString(39, 'x') + QChar(0xE9) + "z";
    fx.emulator().setSales(QJsonArray{
        QJsonObject{{"LFCode", 7}, {"PluName", name}, {"BatchNo", "B" + QString(8, QChar(0xE9))}}});
    // 45 bytes of scale name: 40 are kept; the 3-byte character at 39 goes.
    fx.jobData()->setCurrentScaleName(QString(38, 'n') + QChar(0x20AC) + "tail");

    YxCommucationProcess process;
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    const QList<QVariantMap> sales = rows("select PluName, MerchantName, BatchNo from Sales");
    QCOMPARE(sales.size(), 1);
    QCOMPARE(sales[0]["PluName"].toString(), QString(39, 'x'));
    QCOMPARE(sales[0]["MerchantName"].toString(), QString(38, 'n'));
    // 1 + 7 x 2 bytes fit 16; the eighth character does not.
    QCOMPARE(sales[0]["BatchNo"].toString(), "B" + QString(7, QChar(0xE9)));
}

void E2eCommJobsSales::uploadThatCannotStoreFails() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(initSalesDatabase().isOpen());
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("drop table Sales"));
    }
    fx.emulator().setSales(seededSales());

    YxCommucationProcess process;
    CommSignalRecorder rec(&process);
    QVERIFY(CommFixture::runJob(process, CommUploadSales, fx.scaleAddress()));
    // Ordinary edition: each of the five records is a Sales row, and none can be stored.
    const QStringList errors = rec.eventsOf("status").filter("status:1:");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("5"), qPrintable(errors.first()));
    // The sales step itself fails, not only the job.
    QCOMPARE(rec.results(), (QList<QPair<int, int>>{{1, 16}, {1, 15}, {-1, 15}, {-1, 16}}));
    // The scale was not told the upload is complete: it still holds them all.
    QCOMPARE(fx.state().value("salesDelivered").toInt(), 0);
    QCOMPARE(fx.state().value("salesCompletes").toInt(), 0);
}

void E2eCommJobsSales::pluUploadTakesEveryRecord() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    fx.emulator().setUploadPlus(QJsonArray{QJsonObject{{"LFCode", 1}, {"PluName", QString(500, 'p')}},
                                           QJsonObject{{"LFCode", 2}}, QJsonValue(3)});
    YxCommucationProcess process;
    process.setParam(fx.scaleAddress(), QStringLiteral("0"), CommTcpIp, CommTestConnect);
    int handle = 0;
    QVERIFY(process.lib().yxscaleConnect);
    const QByteArray address = fx.scaleAddress().toLatin1();
    QCOMPARE(process.lib().yxscaleConnect(address.constData(), 0, &handle), 0);
    QCOMPARE(process.uploadPluData(handle), 0);
    process.lib().yxscaleDisConnect(handle);
    QCOMPARE(fx.emulator().callCount("yxscaleUploadPluData"), 1);
}

QTEST_GUILESS_MAIN(E2eCommJobsSales)
#include "e2e_comm_jobs_sales.moc"
