/*
 * Checks the path of a sale from JSON text through a 308-byte record to the rows of the sales
 * database. saleRecordFromJson builds the record and storeUploadedSales writes it; the company ID
 * passed along decides which columns are filled, how the ticket number is formed and whether a
 * ticket total goes to SalesMaster. init opens the database in a fresh program directory, and m_db
 * then serves the tests as the reading side, so they compare stored columns and not just return
 * values. Rows stored between beginUploadedSales and commitUploadedSales are read after the
 * commit.
 */
#include "fixture_app.h"
#include "app/localcodepage.h"
#include "sales/merchantnames.h"
#include "app/programdir.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "sales/tsalerecord.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>
#include <QtTest>

#include <memory>

using DeptList = QVector<SalesDepartment>;
// QtTest carries table columns in QVariant, so the list type has to be registered before
// addColumn<DeptList> and QFETCH can use it.
Q_DECLARE_METATYPE(DeptList)

namespace {

// Returns the first result row keyed by column name. A failed query and an empty result both give
// an empty map, so tests that depend on the number of rows check count() as well.
QVariantMap row(QSqlDatabase db, const QString &sql) {
    QVariantMap out;
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i), q.value(i));
    return out;
}

// The table name is joined into the SQL because a placeholder can stand for a value but not for an
// identifier; the callers pass fixed names.
int count(QSqlDatabase db, const QString &table) {
    QSqlQuery q(db);
    q.exec("select count(*) from " + table);
    q.next();
    return q.value(0).toInt();
}

SalesDepartment dept(qint32 number, double cgst, double sgst) {
    SalesDepartment d;
    d.number = number;
    d.cgst = cgst;
    d.sgst = sgst;
    return d;
}

// Encodes the JSON as UTF-8 although init selects windows-1252. Both encodings agree on ASCII, so
// texts given to this helper must write other characters as JSON escapes; jsonConversion goes
// through toLocal8 instead. The scale name is passed separately and may hold non-ASCII characters.
TSaleRecord fromJson(const QString &json, const QString &scale = QStringLiteral("192.168.1.20"),
                     const QString &name = QStringLiteral("Deli")) {
    return saleRecordFromJson(json.toUtf8(), scale, name);
}

const QString kItem = QStringLiteral(
    R"({"UserID": 2, "LFCode": 1001, "PluName": "Beef", "UnitPrice": 12.5, "WeightUnit": 4, "Weight": 0.75,
        "TotalPrice": 123.45, "ShelfDays": 3, "SaleTime": "20240305140709", "OnlineTime": "20240306080000",
        "Rebate": 10, "Quantity": 1, "Clerk": 7, "PackWeight": 0.1, "ErrorWeight": 0.01, "SerialNum": 37,
        "GstRounding": 0.02, "DeptId": 5, "SGSTMoney": 1.11, "CGSTMoney": 2.22, "OriTotalPrice": 130.0,
        "GrossWeight": 0.8, "BatchNo": "B-77"})");

} // namespace

// QtTest calls init and cleanup around each test function and each row of its data table. That is
// why tests can expect exact row counts without deleting anything first.
class TestSalesWriter : public QObject {
    Q_OBJECT
private slots:
    // The program directory comes first because the database is opened after it has been set up.
    // The codec is fixed so that byte expectations do not depend on the machine's own locale.
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        QVERIFY(setLocalCodecName("windows-1252"));
        m_db = initSalesDatabase();
        QVERIFY(m_db.isOpen());
    }
    // Connections are taken down in a set order: first the one closed by closeThreadSalesDatabase,
    // then the handle in m_db, then the default connection. Qt warns that a connection is still in
    // use, and its queries stop working, if removeDatabase runs while a QSqlDatabase copy exists.
    void cleanup() {
        resetLocalCodec();
        closeThreadSalesDatabase();
        m_db = QSqlDatabase();
        {
            // The false argument fetches the handle without opening the connection again. The
            // inner block destroys this copy before removeDatabase is called.
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
            db.close();
        }
        // Removing the name lets the next init register the default connection anew instead of
        // replacing one that still exists.
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    // Pins the binary layout: integers are little-endian and sit at fixed, partly unaligned
    // offsets such as 38. Moving a field breaks whatever exchanges these bytes, even if toBytes
    // and fromBytes still agree with each other.
    void recordBytesAtTheirOffsets() {
        const TSaleRecord r = fromJson(kItem);
        const QByteArray b = r.toBytes();
        QCOMPARE(b.size(), 308);
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 0), 0);
        // QByteArray built from a bare pointer reads up to the first zero byte, so the text
        // comparisons also check that the field is terminated right after its content.
        QCOMPARE(QByteArray(b.constData() + 4), QByteArray("192.168.1.20"));
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 38), 1001);
        QCOMPARE(QByteArray(b.constData() + 42), QByteArray("Beef"));
        QCOMPARE(QByteArray(b.constData() + 110), QByteArray("2024-03-05 14:07:09"));
        QCOMPARE(QByteArray(b.constData() + 162), QByteArray("Deli"));
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 203), 3);
        QCOMPARE(QByteArray(b.constData() + 223), QByteArray("B-77"));
        // The expiry is derived, not sent: sale time 2024-03-05 14:07:09 plus ShelfDays 3 gives
        // 2024-03-08 with the time of day unchanged.
        QCOMPARE(QByteArray(b.constData() + 240), QByteArray("2024-03-08 14:07:09"));
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 276), 37);
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 288), 5);
        double cgst;
        // The eight bytes are first put into host order as an integer and then copied into the
        // double. This avoids reading a double through a pointer that may not be aligned.
        const quint64 bits = qFromLittleEndian<quint64>(b.constData() + 300);
        std::memcpy(&cgst, &bits, 8);
        QCOMPARE(cgst, 2.22);
        // The round trip complements the offset checks by comparing the two records as a whole.
        QCOMPARE(TSaleRecord::fromBytes(b), r);
    }

    // Each row gives a JSON text and the scale's name, then the values expected in the record.
    // Numbers that cannot be taken over are expected as 0 and texts as empty, without the
    // conversion failing as a whole.
    void jsonConversion_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("scaleName");
        QTest::addColumn<QByteArray>("saleTime");
        QTest::addColumn<QByteArray>("expiration");
        QTest::addColumn<QByteArray>("pluName");
        QTest::addColumn<QByteArray>("merchant");
        QTest::addColumn<int>("userId");
        QTest::addColumn<double>("unitPrice");

        const QString name40 = QString(40, 'n');
        QTest::newRow("month end") << R"({"SaleTime": "20240131235959", "ShelfDays": 1, "UserID": 4})"
                                   << "Deli" << QByteArray("2024-01-31 23:59:59")
                                   << QByteArray("2024-02-01 23:59:59") << QByteArray() << QByteArray("Deli")
                                   << 4 << 0.0;
        // Sixty days after 31 December 2024 is 1 March 2025: January takes 31 and February 28,
        // which makes 59, and one more day reaches March.
        QTest::newRow("leap year end")
            << R"({"SaleTime": "20241231120000", "ShelfDays": 60})"
            << "Deli" << QByteArray("2024-12-31 12:00:00") << QByteArray("2025-03-01 12:00:00")
            << QByteArray() << QByteArray("Deli") << 0 << 0.0;
        // A date without a time of day counts as unreadable. The sale time stays empty, and so
        // does the expiry despite ShelfDays 1, since there is no start to add the day to.
        QTest::newRow("eight-digit time")
            << R"({"SaleTime": "20240131", "ShelfDays": 1, "LFCode": 3})"
            << "Deli" << QByteArray() << QByteArray() << QByteArray() << QByteArray("Deli") << 0 << 0.0;
        // Hours run from 00 to 23; 240000 is not taken as midnight of the following day.
        QTest::newRow("hour 24") << R"({"SaleTime": "20240131240000"})"
                                 << "Deli" << QByteArray() << QByteArray() << QByteArray()
                                 << QByteArray("Deli") << 0 << 0.0;
        // The same 3.5 is refused for an integer field, giving 0 rather than 3 or 4, and accepted
        // for a floating-point field.
        QTest::newRow("fractional integer")
            << R"({"UserID": 3.5, "UnitPrice": 3.5})"
            << "Deli" << QByteArray() << QByteArray() << QByteArray() << QByteArray("Deli") << 0 << 3.5;
        // Digits inside quotes are not converted, neither for the integer nor for the
        // floating-point field.
        QTest::newRow("number as text")
            << R"({"UserID": "7", "UnitPrice": "2"})"
            << "Deli" << QByteArray() << QByteArray() << QByteArray() << QByteArray("Deli") << 0 << 0.0;
        // Both names are limited to 40 bytes: the article name loses its 41st byte, the scale's 45
        // bytes lose the last five.
        QTest::newRow("name of 41 bytes")
            << QString(R"({"PluName": "%1x"})").arg(name40) << (name40 + "abcde") << QByteArray()
            << QByteArray() << name40.toLatin1() << name40.toLatin1() << 0 << 0.0;
        // 39 ASCII bytes and a two-byte character: the character is not cut in half.
        QTest::newRow("cut inside a character")
            << QString(R"({"PluName": "%1\u00e9"})").arg(QString(39, 'a')) << "Deli" << QByteArray()
            << QByteArray() << QByteArray(39, 'a') << QByteArray("Deli") << 0 << 0.0;
        QTest::newRow("very long name")
            << QString(R"({"PluName": "%1"})").arg(QString(100000, 'a')) << "Deli" << QByteArray()
            << QByteArray() << QByteArray(40, 'a') << QByteArray("Deli") << 0 << 0.0;
        // The input reaches the converter in windows-1252, where the umlaut is one byte, and the
        // record holds it as two UTF-8 bytes. The expected literal is split after \xa4 because the
        // c of "ckerei" is itself a hex digit and would be read as part of the escape.
        QTest::newRow("utf-8 name kept") << R"({"PluName": "Käse"})" << QString::fromUtf8("Bäckerei")
                                         << QByteArray() << QByteArray() << QByteArray("K\xc3\xa4se")
                                         << QByteArray("B\xc3\xa4"
                                                       "ckerei")
                                         << 0 << 0.0;
        QTest::newRow("not json") << "this is no record"
                                  << "Deli" << QByteArray() << QByteArray() << QByteArray()
                                  << QByteArray("Deli") << 0 << 0.0;
        QTest::newRow("json array") << "[1,2]"
                                    << "Deli" << QByteArray() << QByteArray() << QByteArray()
                                    << QByteArray("Deli") << 0 << 0.0;
    }
    // Passes a serial port instead of a network address, which shows that the scale ID is taken as
    // plain text and not checked for the form of an IP address.
    void jsonConversion() {
        QFETCH(QString, json);
        QFETCH(QString, scaleName);
        QFETCH(QByteArray, saleTime);
        QFETCH(QByteArray, expiration);
        QFETCH(QByteArray, pluName);
        QFETCH(QByteArray, merchant);
        QFETCH(int, userId);
        QFETCH(double, unitPrice);

        // The library hands the text over in the local 8-bit code page.
        const TSaleRecord r = saleRecordFromJson(toLocal8(json), QStringLiteral("ttyUSB0/9600"), scaleName);
        QCOMPARE(r.ScaleId(), QByteArray("ttyUSB0/9600"));
        QCOMPARE(r.SaleTime(), saleTime);
        QCOMPARE(r.Expiration(), expiration);
        QCOMPARE(r.PluName(), pluName);
        QCOMPARE(r.MerchantName(), merchant);
        QCOMPARE(r.UserID(), userId);
        QCOMPARE(r.UnitPrice(), unitPrice);
        QCOMPARE(r.Leading(), 0);
    }

    // Compares against a record built by hand, so a value left behind by a half-parsed text would
    // show up as well, not just the two names.
    void notJsonLeavesOnlyAddressAndName() {
        const TSaleRecord r = saleRecordFromJson("{broken", "10.1.1.1", "Deli");
        TSaleRecord expected;
        expected.setScaleId("10.1.1.1");
        expected.setMerchantName("Deli");
        QCOMPARE(r, expected);
    }

    // A company ID other than NUVREL gives the ordinary row: the ticket number is the bare serial
    // number as text, and the scale's name, gross weight, original price and expiry are stored.
    void ordinaryEditionRow() {
        QVERIFY(storeUploadedSales(fromJson(kItem), QStringLiteral("KORVA"), {}));
        QCOMPARE(count(m_db, "Sales"), 1);
        QCOMPARE(count(m_db, "SalesMaster"), 0);
        const QVariantMap r = row(m_db, "select * from Sales");
        QCOMPARE(r["ScaleId"].toString(), QStringLiteral("192.168.1.20"));
        QCOMPARE(r["User"].toInt(), 2);
        QCOMPARE(r["Lfcode"].toInt(), 1001);
        QCOMPARE(r["PluName"].toString(), QStringLiteral("Beef"));
        QCOMPARE(r["UnitPrice"].toDouble(), 12.5);
        QCOMPARE(r["WeightUnit"].toInt(), 4);
        QCOMPARE(r["Weight"].toDouble(), 0.75);
        QCOMPARE(r["TotalPrice"].toDouble(), 123.45);
        QCOMPARE(r["Saletime"].toString(), QStringLiteral("2024-03-05 14:07:09"));
        QCOMPARE(r["OnlineTime"].toString(), QStringLiteral("2024-03-06 08:00:00"));
        QCOMPARE(r["rebate"].toInt(), 10);
        QCOMPARE(r["quantity"].toInt(), 1);
        QCOMPARE(r["Clerk"].toInt(), 7);
        QCOMPARE(r["TickNo"].toString(), QStringLiteral("37"));
        QCOMPARE(r["MerchantName"].toString(), QStringLiteral("Deli"));
        QCOMPARE(r["Grossweight"].toDouble(), 0.8);
        QCOMPARE(r["oriTotalprice"].toDouble(), 130.0);
        QCOMPARE(r["expirationdate"].toString(), QStringLiteral("2024-03-08 14:07:09"));
        QCOMPARE(r["ShelfDays"].toInt(), 3);
        QCOMPARE(r["BatchNo"].toString(), QStringLiteral("B-77"));
        QCOMPARE(r["DeptId"].toInt(), 5);
        // The record does hold values for these fields, such as SerialNum 37 and CGSTMoney 2.22,
        // but the ordinary row leaves their columns null. Passing c as the message names the
        // column that failed.
        for (const char *c : {"SerialNum", "GstRounding", "CGST", "CGSTMoney", "SGST", "SGSTMoney",
                              "PackWeight", "ErrorWeight"})
            QVERIFY2(r[c].isNull(), c);
    }

    // The rows of an upload (written on the writer's own thread, bound
    // from the record's bytes) are those that a record stored by itself
    // gives, column for column.
    void uploadRowsAsSingleRows_data() {
        // The two serial numbers at the limits of a 32-bit integer, and zero, check that the
        // ticket number is turned into text alike on both routes.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << kItem << QStringLiteral("Deli");
        QTest::newRow("negative serial") << QStringLiteral(R"({"SerialNum": -2147483648, "LFCode": 3})")
                                         << QStringLiteral("Deli");
        QTest::newRow("largest serial") << QStringLiteral(R"({"SerialNum": 2147483647, "PluName": "K\u00e4se"})")
                                        << QStringLiteral("Caf\u00e9 \u4e2d");
        QTest::newRow("zero and empty") << QStringLiteral(R"({"SerialNum": 0, "BatchNo": ""})") << QString();
    }
    // Stores one record twice, first outside an upload and then inside one. The lowest ID is
    // therefore the single row and the highest the upload row; the ID is dropped before comparing
    // because it must differ.
    void uploadRowsAsSingleRows() {
        QFETCH(QString, json);
        QFETCH(QString, name);
        const TSaleRecord record = fromJson(json, QStringLiteral("10.0.0.7"), name);
        QVERIFY(storeUploadedSales(record, QStringLiteral("KORVA"), {}));
        QVERIFY(beginUploadedSales());
        QVERIFY(storeUploadedSales(record, QStringLiteral("KORVA"), {}));
        QVERIFY(commitUploadedSales());
        QCOMPARE(count(m_db, "Sales"), 2);
        QVariantMap single = row(m_db, "select * from Sales order by ID limit 1");
        QVariantMap upload = row(m_db, "select * from Sales order by ID desc limit 1");
        single.remove("ID");
        upload.remove("ID");
        QCOMPARE(upload, single);
        QSqlQuery types(m_db);
        // SQLite keeps a type with each stored value, and a QVariant comparison may convert
        // between types. Asking for distinct typeof results catches a ticket number stored as text
        // on one route and as a number on the other.
        QVERIFY(types.exec("select count(distinct typeof(TickNo)), count(distinct TickNo) from Sales"));
        QVERIFY(types.next());
        QCOMPARE(types.value(0).toInt(), 1);
        QCOMPARE(types.value(1).toInt(), 1);
    }

    // An unreadable sale time is stored as an empty text, not as null. The isNull check is needed
    // because a null value would also read as an empty QString. The rest of the sale is still
    // written.
    void ordinaryEditionUnreadableTime() {
        QVERIFY(storeUploadedSales(fromJson(R"({"SaleTime": "20240131", "LFCode": 9})"), QString(), {}));
        const QVariantMap r = row(m_db, "select * from Sales");
        QVERIFY(!r["Saletime"].isNull());
        QCOMPARE(r["Saletime"].toString(), QString());
        QCOMPARE(r["expirationdate"].toString(), QString());
        QCOMPARE(r["Lfcode"].toInt(), 9);
    }

    void nuvrelItemRow_data() {
        QTest::addColumn<QString>("companyId");
        QTest::addColumn<DeptList>("depts");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tickNo");
        QTest::addColumn<double>("cgst");
        QTest::addColumn<double>("cgstMoney");
        QTest::addColumn<double>("sgst");
        QTest::addColumn<double>("sgstMoney");

        // Department 5 is listed twice with different rates; the expected 0.025 and 0.06 show that
        // the first match counts.
        const DeptList depts = {dept(4, 0.09, 0.09), dept(5, 0.025, 0.06), dept(5, 0.5, 0.5)};
        // The ticket number is the 14 digits of the sale time followed by the serial number padded
        // to five digits: 20240305140709 and 00037. The amounts are rate times total: 0.025 x
        // 123.45 = 3.08625 becomes 3.09, and 0.06 x 123.45 = 7.407 becomes 7.41.
        QTest::newRow("rates of the department")
            << "NUVREL" << depts << kItem << "2024030514070900037" << 0.025 << 3.09 << 0.06 << 7.41;
        QTest::newRow("lower-case edition")
            << "nuvrel" << depts << kItem << "2024030514070900037" << 0.025 << 3.09 << 0.06 << 7.41;
        // Without a matching department both rates and both amounts are 0; the record's own 2.22
        // and 1.11 are not used as a fallback.
        QTest::newRow("department not in list") << "Nuvrel" << DeptList{dept(4, 0.09, 0.09)} << kItem
                                                << "2024030514070900037" << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("empty department list")
            << "NUVREL" << DeptList() << kItem << "2024030514070900037" << 0.0 << 0.0 << 0.0 << 0.0;
        // Five digits are a minimum width: 123456 is appended whole, which makes the ticket number
        // 20 digits long.
        QTest::newRow("long serial") << "NUVREL" << depts
                                     << R"({"SaleTime": "20240305140709", "SerialNum": 123456, "DeptId": 5,
                                           "TotalPrice": 2.0, "LFCode": 7})"
                                     << "20240305140709123456" << 0.025 << 0.05 << 0.06 << 0.12;
        // With no readable time the prefix is missing, and the padded serial number stands alone.
        QTest::newRow("unreadable sale time")
            << "NUVREL" << depts << R"({"SaleTime": "2024", "SerialNum": 12, "LFCode": 7})"
            << "00012" << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void nuvrelItemRow() {
        QFETCH(QString, companyId);
        QFETCH(DeptList, depts);
        QFETCH(QString, json);
        QFETCH(QString, tickNo);
        QFETCH(double, cgst);
        QFETCH(double, cgstMoney);
        QFETCH(double, sgst);
        QFETCH(double, sgstMoney);

        QVERIFY(storeUploadedSales(fromJson(json), companyId, depts));
        QCOMPARE(count(m_db, "Sales"), 1);
        QCOMPARE(count(m_db, "SalesMaster"), 0);
        const QVariantMap r = row(m_db, "select * from Sales");
        QCOMPARE(r["TickNo"].toString(), tickNo);
        QCOMPARE(r["CGST"].toDouble(), cgst);
        QCOMPARE(r["CGSTMoney"].toDouble(), cgstMoney);
        QCOMPARE(r["SGST"].toDouble(), sgst);
        QCOMPARE(r["SGSTMoney"].toDouble(), sgstMoney);
        // These columns are filled in the ordinary row but stay null here, although the JSON of
        // most rows carries values for them.
        QVERIFY(r["OnlineTime"].isNull());
        QVERIFY(r["MerchantName"].isNull());
        for (const char *c : {"Grossweight", "oriTotalprice", "expirationdate", "ShelfDays", "BatchNo"})
            QVERIFY2(r[c].isNull(), c);
        QCOMPARE(r["ScaleId"].toString(), QStringLiteral("192.168.1.20"));
    }

    void nuvrelItemKeepsRecordValues() {
        QVERIFY(storeUploadedSales(fromJson(kItem), "NUVREL", {}));
        const QVariantMap r = row(m_db, "select * from Sales");
        QCOMPARE(r["SerialNum"].toInt(), 37);
        QCOMPARE(r["GstRounding"].toDouble(), 0.02);
        QCOMPARE(r["DeptId"].toInt(), 5);
        QCOMPARE(r["Lfcode"].toInt(), 1001);
        QCOMPARE(r["Saletime"].toString(), QStringLiteral("2024-03-05 14:07:09"));
    }

    // LFCode 990000 marks the total of a ticket. It goes to SalesMaster and leaves the number of
    // Sales rows at 1. Item and total share sale time and serial number, so both get the same
    // ticket number, which links them.
    void nuvrelTicketTotal() {
        QVERIFY(storeUploadedSales(fromJson(kItem), "NUVREL", {}));
        QString total = kItem;
        total.replace("1001", "990000");
        QVERIFY(storeUploadedSales(fromJson(total), "NUVREL", {}));
        QCOMPARE(count(m_db, "Sales"), 1);
        QCOMPARE(count(m_db, "SalesMaster"), 1);
        const QVariantMap m = row(m_db, "select * from SalesMaster");
        QCOMPARE(m["ScaleIp"].toString(), QStringLiteral("192.168.1.20"));
        QCOMPARE(m["TickNo"].toString(), row(m_db, "select TickNo from Sales")["TickNo"].toString());
        QCOMPARE(m["Saletime"].toString(), QStringLiteral("2024-03-05 14:07:09"));
        QCOMPARE(m["TotalMoney"].toDouble(), 123.45);
        // Unlike an item row, the total keeps the tax amounts sent by the scale instead of
        // calculating them from department rates.
        QCOMPARE(m["CGSTMoney"].toDouble(), 2.22);
        QCOMPARE(m["SGSTMoney"].toDouble(), 1.11);
        QCOMPARE(m["RoundingMoney"].toDouble(), 0.02);
        QCOMPARE(m["Weight"].toDouble(), 0.75);
    }

    // Both texts contain a quote that would end an SQL string literal if it were joined into the
    // statement. They must come back unchanged, and the table must still be there to be read.
    void quotesAndSqlInTextsAreData() {
        const QString nasty = QStringLiteral(R"(x'); drop table Sales; --)");
        QVERIFY(storeUploadedSales(fromJson(QString(R"({"PluName": "%1"})").arg(nasty), "1.2.3.4", "O'Brien"),
                                   "KORVA", {}));
        const QVariantMap r = row(m_db, "select PluName, MerchantName from Sales");
        QCOMPARE(r["PluName"].toString(), nasty);
        QCOMPARE(r["MerchantName"].toString(), QStringLiteral("O'Brien"));
    }

    void gstAmountRounding_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("amount");
        QTest::newRow("cents kept") << 0.025 << 123.45 << 3.09;
        // 0.5 x 0.05 = 0.025 lies halfway between two cents and goes to 0.03; the negative row
        // mirrors it to -0.03, away from zero and not upwards.
        QTest::newRow("half away from zero") << 0.5 << 0.05 << 0.03;
        QTest::newRow("negative") << 0.5 << -0.05 << -0.03;
        QTest::newRow("zero rate") << 0.0 << 99.0 << 0.0;
    }
    void gstAmountRounding() {
        QFETCH(double, rate);
        QFETCH(double, total);
        QFETCH(double, amount);
        QCOMPARE(gstAmount(rate, total), amount);
    }

    void merchantNamesFollowTheTable() {
        QVERIFY(storeUploadedSales(fromJson(kItem, "10.0.0.1", "Old"), "KORVA", {}));
        QVERIFY(storeUploadedSales(fromJson(kItem, "10.0.0.1", "Old"), "KORVA", {}));
        QVERIFY(storeUploadedSales(fromJson(kItem, "10.0.0.2", "Keep"), "KORVA", {}));
        QVERIFY(storeUploadedSales(fromJson(kItem, "10.0.0.3", "Gone"), "KORVA", {}));
        updateMerchantNames(
            m_db, {{" 10.0.0.1 ", " New "}, {"10.0.0.2", "  "}, {"", "Nobody"}, {"10.0.0.1", "Later"}});
        QSqlQuery q(m_db);
        QVERIFY(q.exec("select ScaleId, MerchantName from Sales order by ID"));
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + "=" + q.value(1).toString();
        QCOMPARE(got, QStringList({"10.0.0.1=Later", "10.0.0.1=Later", "10.0.0.2=Keep", "10.0.0.3=Gone"}));
    }

private:
    // Owns the program directory of the running test; freshProgramDir fills it at the start of
    // each one.
    std::unique_ptr<ProgramDirFixture> m_tmp;
    QSqlDatabase m_db;
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSalesWriter)
#include "tst_sales_writer.moc"
