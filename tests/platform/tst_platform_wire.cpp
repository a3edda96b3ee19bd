// The wire messages shared by the scale library and the emulator.
#include "yxwire.h"

#include <QtTest>

namespace {

// A body with a fresh check trailer in place of its last four bytes, so a
// test reaches the checks behind the trailer's.
QByteArray resealed(QByteArray body)
{
    QByteArray whole(4, '\0');
    whole += body;
    yxwire::sealMessage(whole.data(), whole.size());
    return whole.mid(4);
}

// CRC-32 a bit at a time, straight from its definition.
quint32 bitwiseCrc32(const char *p, int n)
{
    quint32 c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        c ^= quint8(p[i]);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

} // namespace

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
        QTest::newRow("magic") << resealed(badMagic);
        QTest::newRow("truncated") << resealed(good.left(good.size() - 1));
        QTest::newRow("trailing byte") << resealed(good + 'x');
        QByteArray hugeBlob = good;
        yxwire::putU32(hugeBlob, good.size() - 4 - 6, 0x7FFFFFFF); // blob length beyond the body
        QTest::newRow("blob past end") << resealed(hugeBlob);
        QByteArray hugeJson = good;
        yxwire::putU32(hugeJson, 12, 0xFFFFFFF0);
        QTest::newRow("json past end") << resealed(hugeJson);
        QTest::newRow("too short") << QByteArray(5, '\0');
        // Sound in form, but not as its sender wrote it.
        for (const int at : {1, 17, good.size() - 5, good.size() - 1}) {
            QByteArray flipped = good;
            flipped[at] = char(flipped.at(at) ^ 0x01);
            QTest::addRow("one bit flipped at byte %d", at) << flipped;
        }
    }
    void malformedBodiesRejected()
    {
        QFETCH(QByteArray, body);
        yxwire::Message m;
        QVERIFY(!yxwire::decodeBody(body, &m));
    }

    // Arguments read straight from their text (the plain ones) or by the
    // JSON parser: the same object either way, and the same refusals.
    void argumentsAsTheJsonParserReadsThem_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::newRow("one number") << QByteArray(R"({"batch":12})");
        QTest::newRow("two numbers") << QByteArray(R"({"index":3,"total":9})");
        QTest::newRow("negative and zero") << QByteArray(R"({"a":-5,"b":0,"c_1":999999999})");
        QTest::newRow("empty") << QByteArray("{}");
        QTest::newRow("ten digits") << QByteArray(R"({"a":1234567890})");
        QTest::newRow("minus zero") << QByteArray(R"({"a":-0})");
        QTest::newRow("fraction") << QByteArray(R"({"rate":1.5})");
        QTest::newRow("text value") << QByteArray(R"({"kind":"font","size":3})");
        QTest::newRow("blank") << QByteArray(R"({"a": 1})");
        QTest::newRow("repeated key") << QByteArray(R"({"a":1,"a":2})");
        QTest::newRow("leading zero") << QByteArray(R"({"a":01})");
        QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
        QTest::newRow("unclosed") << QByteArray(R"({"a":1)");
        QTest::newRow("text after") << QByteArray(R"({"a":1}x)");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void argumentsAsTheJsonParserReadsThem()
    {
        QFETCH(QByteArray, args);
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(args, &err);
        const bool valid = err.error == QJsonParseError::NoError && doc.isObject();
        QByteArray body(yxwire::HeaderSize, '\0');
        body[0] = char(yxwire::Magic);
        body[1] = char(yxwire::Request);
        yxwire::putU32(body, 12, quint32(args.size()));
        body += args;
        body += QByteArray(4, '\0'); // no blobs
        body += QByteArray(yxwire::CrcSize, '\0');
        yxwire::Message m;
        QCOMPARE(yxwire::decodeBody(resealed(body), &m), valid);
        if (valid)
            QCOMPARE(m.args, doc.object());
    }

    // The check every message carries: the standard check value, and every
    // length and start offset around the steps of eight, sixteen and 64
    // bytes, as the definition gives them; the tables alone too (what a
    // processor without carry-less multiplication takes).
    void crc32AsDefined()
    {
        QCOMPARE(yxwire::crc32("123456789", 9), 0xCBF43926u);
        QByteArray b(4200, Qt::Uninitialized);
        for (int i = 0; i < b.size(); ++i)
            b[i] = char((i * 131 + 7) ^ (i >> 5));
        for (int start = 0; start < 16; ++start) {
            for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 23, 24, 25, 47, 48, 63, 64, 65, 79, 80, 81, 127,
                          128, 129, 143, 1000, 4096, 4183}) {
                const char *p = b.constData() + start;
                const quint32 expected = bitwiseCrc32(p, n);
                QCOMPARE(yxwire::crc32(p, quint32(n)), expected);
                QCOMPARE(yxwire::detail::crc32Tables(0xFFFFFFFFu, reinterpret_cast<const quint8 *>(p), quint32(n))
                             ^ 0xFFFFFFFFu,
                         expected);
            }
        }
    }

    void byteSum()
    {
        const QByteArray b(300, char(0xFF));
        QCOMPARE(yxwire::byteSum(b.constData(), 259), quint16((259 * 255) & 0xFFFF));
    }
};

QTEST_GUILESS_MAIN(PlatformWireTest)
#include "tst_platform_wire.moc"
