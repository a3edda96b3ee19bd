// The PLU record made from a text that the PLU upload hands over: fields,
// fractions, texts cut on a character of the local code page, non-JSON.
#include "app/localcodepage.h"
#include "jobs/tplu.h"
#include "comm/thread/uploadcallbacks.h"

#include <QtTest>

class TstCommUploadRecords : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { resetLocalCodec(); }
    void pluRecordOfUploadedText_data();
    void pluRecordOfUploadedText();
};

void TstCommUploadRecords::pluRecordOfUploadedText_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("json"); // as the library hands it over
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("lfcode");
    QTest::addColumn<double>("tare");
    QTest::addColumn<int>("isLock");
    QTest::addColumn<int>("hotKey");

    QTest::newRow("fields") << QByteArray("windows-1252")
                            << QByteArray(R"({"PluName": "Caf)" "\xe9" R"(", "LFCode": 12, "Tare": 2,
                                  "IsLock": 5, "HotKey": 3, "Code": "C12", "Recomdays": 4})")
                            << QByteArray("Caf\xe9") << 12 << 2.0 << 1 << 3;
    QTest::newRow("fractions give 0") << QByteArray("windows-1252")
                                      << QByteArray(R"({"LFCode": 1.5, "Tare": 0.5, "IsLock": 0})")
                                      << QByteArray() << 0 << 0.0 << 0 << 0;
    // 36 double-byte characters and one more: 72 bytes fit the 73 of the
    // field, the 37th character would be cut in half and is dropped.
    QByteArray gbkName;
    for (int i = 0; i < 37; ++i)
        gbkName += "\xc0\xe6";
    QTest::newRow("GBK name cut on a character") << QByteArray("GBK")
                                                 << QByteArray("{\"PluName\": \"" + gbkName + "\"}")
                                                 << gbkName.left(72) << 0 << 0.0 << 0 << 0;
    QTest::newRow("not json") << QByteArray("GBK") << QByteArray("PLU 12") << QByteArray() << 0 << 0.0 << 0 << 0;
}

void TstCommUploadRecords::pluRecordOfUploadedText() {
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, name);
    QFETCH(int, lfcode);
    QFETCH(double, tare);
    QFETCH(int, isLock);
    QFETCH(int, hotKey);

    QVERIFY(setLocalCodecName(codec));
    const TPLU plu = pluRecordFromJson(json);
    QCOMPARE(plu.PluName(), name);
    QCOMPARE(plu.LFCode(), lfcode);
    QCOMPARE(plu.Tare(), tare);
    QCOMPARE(int(plu.IsLock()), isLock);
    QCOMPARE(plu.HotKey(), hotKey);
}

QTEST_GUILESS_MAIN(TstCommUploadRecords)
#include "tst_comm_uploadrecords.moc"
