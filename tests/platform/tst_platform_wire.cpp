// The wire messages shared by the scale library and the emulator.
#include "yxwire.h"

#include <QtTest>

class PlatformWireTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        yxwire::Message m;
        m.kind = yxwire::Record;
        m.op = yxwire::OpUploadSaleData;
        m.seq = 0x01020304;
        m.status = -7;
        m.args = QJsonObject{{"index", 3}, {"total", 9}};
        m.blobs = {QByteArray("abc"), QByteArray(), QByteArray(5000, '\0')};
        const QByteArray wire = yxwire::encode(m);
        QCOMPARE(int(yxwire::getU32(wire.constData())), wire.size() - 4);
        yxwire::Message back;
        QVERIFY(yxwire::decodeBody(wire.mid(4), &back));
        QCOMPARE(back.kind, m.kind);
        QCOMPARE(back.op, m.op);
        QCOMPARE(back.seq, m.seq);
        QCOMPARE(back.status, m.status);
        QCOMPARE(back.args, m.args);
        QCOMPARE(back.blobs, m.blobs);
    }

    void malformedBodiesRejected_data()
    {
        QTest::addColumn<QByteArray>("body");
        yxwire::Message m;
        m.op = yxwire::OpDevice;
        m.blobs = {QByteArray("SN")};
        const QByteArray good = yxwire::encode(m).mid(4);
        QByteArray badMagic = good;
        badMagic[0] = 'X';
        QTest::newRow("magic") << badMagic;
        QTest::newRow("truncated") << good.left(good.size() - 1);
        QTest::newRow("trailing byte") << good + 'x';
        QByteArray hugeBlob = good;
        yxwire::putU32(hugeBlob, good.size() - 6, 0x7FFFFFFF); // blob length beyond the body
        QTest::newRow("blob past end") << hugeBlob;
        QByteArray hugeJson = good;
        yxwire::putU32(hugeJson, 12, 0xFFFFFFF0);
        QTest::newRow("json past end") << hugeJson;
        QTest::newRow("too short") << QByteArray(5, '\0');
    }
    void malformedBodiesRejected()
    {
        QFETCH(QByteArray, body);
        yxwire::Message m;
        QVERIFY(!yxwire::decodeBody(body, &m));
    }

    void byteSum()
    {
        const QByteArray b(300, char(0xFF));
        QCOMPARE(yxwire::byteSum(b.constData(), 259), quint16((259 * 255) & 0xFFFF));
    }
};

QTEST_GUILESS_MAIN(PlatformWireTest)
#include "tst_platform_wire.moc"
