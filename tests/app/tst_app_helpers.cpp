/*
 * Checks free helper functions for padding, code page conversion, line counting, number parsing,
 * rounding, byte arithmetic and UTF-8 detection against tables of inputs and expected results.
 * Mostly a slot ending in _data fills a table, and Qt Test then runs the slot of the same name
 * once per row, where QFETCH reads the columns by name. Many slots bear the name of the function
 * they check, so those calls need the leading :: to reach the global function instead of the
 * member. The local codec, g_Config and the weight unit texts are shared by the whole process, and
 * cleanup puts them back.
 */
#include "fixture_app.h"
#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void padString_data();
    void padString();
    void copyToLocal8Bit_data();
    void copyToLocal8Bit();
    void copyToCharBuffer_data();
    void copyToCharBuffer();
    void toConfiguredEncoding();
    void countLines_data();
    void countLines();
    void toDecimal_data();
    void toDecimal();
    void roundTo_data();
    void roundTo();
    void weightUnitIndex_data();
    void weightUnitIndex();
    void frameBytes();
    void ceilDiv_data();
    void ceilDiv();
    void byteSum_data();
    void byteSum();
    void toBcd_data();
    void toBcd();
    void isUtf8Device_data();
    void isUtf8Device();
    void isUtf8DeviceStopsAfter30Lines();
};

// Runs after each row, also after a failed check, which leaves its slot early. Without it g_Config
// could go on pointing at a YxConfig that lived on the stack of toConfiguredEncoding.
void TestHelpers::cleanup() {
    resetLocalCodec();
    g_Config = nullptr;
    for (auto &v : userWeightUnitValues)
        v.clear();
}

void TestHelpers::padString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("fill");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("12 to 5") << "12" << '0' << 5 << "00012";
    // The width is a minimum: a longer text comes back whole and is not cut.
    QTest::newRow("123456 to 5 unchanged") << "123456" << '0' << 5 << "123456";
    QTest::newRow("exact") << "12345" << '0' << 5 << "12345";
    QTest::newRow("empty") << "" << ' ' << 3 << "   ";
    QTest::newRow("width 0") << "ab" << '0' << 0 << "ab";
    QTest::newRow("negative width") << "ab" << '0' << -2 << "ab";
}

void TestHelpers::padString() {
    QFETCH(QString, text);
    QFETCH(char, fill);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(::padString(text, fill, width), result);
}

void TestHelpers::copyToLocal8Bit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("field"); // 6 bytes after the copy, starting from "######"
    // Null and empty differ: a null text leaves the buffer alone, an empty one is a copy of no
    // bytes and zeroes all six.
    QTest::newRow("null leaves field") << QString() << QByteArray("UTF-8") << QByteArray("######");
    QTest::newRow("empty zeroes field") << QString("") << QByteArray("UTF-8") << QByteArray(6, '\0');
    // The length 6 is given because the constructor would otherwise stop at the first zero byte.
    QTest::newRow("short zero filled") << "ab" << QByteArray("UTF-8") << QByteArray("ab\0\0\0\0", 6);
    // A text that fills the field gets no closing zero, so a reader has to go by the field length.
    QTest::newRow("exact no zero") << "abcdef" << QByteArray("UTF-8") << QByteArray("abcdef");
    QTest::newRow("long cut") << "abcdefgh" << QByteArray("UTF-8") << QByteArray("abcdef");
    // The field counts encoded bytes, not characters: one character takes two bytes in GBK and
    // four zeros follow.
    QTest::newRow("GBK two bytes") << QStringLiteral("\u4e2d") << QByteArray("GBK")
                                   << QByteArray("\xd6\xd0\0\0\0\0", 6);
    QTest::newRow("latin1") << QStringLiteral("\u00e9t\u00e9") << QByteArray("windows-1252")
                            << QByteArray("\xe9t\xe9\0\0\0", 6);
}

void TestHelpers::copyToLocal8Bit() {
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, field);
    QVERIFY(setLocalCodecName(codec));
    // Two bytes more than the length passed below, so that a write past the field would show in
    // them.
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    ::copyToLocal8Bit(text, buf, 6);
    QCOMPARE(QByteArray(buf, 6), field);
    QCOMPARE(QByteArray(buf + 6, 2), QByteArray("##")); // nothing beyond n
}

void TestHelpers::copyToCharBuffer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("null") << QString() << QByteArray("######");
    // Unlike copyToLocal8Bit, this copy leaves the rest of the field as it was: "ab" changes two
    // bytes and four '#' stay.
    QTest::newRow("short no fill") << "ab" << QByteArray("ab####");
    QTest::newRow("long cut") << "abcdefgh" << QByteArray("abcdef");
    QTest::newRow("empty") << "" << QByteArray("######");
}

void TestHelpers::copyToCharBuffer() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QVERIFY(setLocalCodecName("UTF-8"));
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    ::copyToCharBuffer(text, buf, 6);
    QCOMPARE(QByteArray(buf, 6), field);
}

// The character encodes to e4 b8 ad in UTF-8, d6 d0 in GBK and a4 a4 in BIG5, so the bytes tell
// which codec was chosen at each step.
void TestHelpers::toConfiguredEncoding() {
    // Declared before the settings object, so it is destroyed after it.
    ProgramDirFixture dir;
    QVERIFY(setLocalCodecName("UTF-8"));
    const QString zhong = QStringLiteral("\u4e2d");
    // No settings object: the local code page.
    QCOMPARE(::toConfiguredEncoding(zhong), QByteArray("\xe4\xb8\xad"));
    YxConfig c(programFilePath("SYSTEM.CFG"));
    g_Config = &c;
    QCOMPARE(::toConfiguredEncoding(zhong), QByteArray("\xe4\xb8\xad")); // empty setting
    c.setCharEncoding("GBK");
    QCOMPARE(::toConfiguredEncoding(zhong), QByteArray("\xd6\xd0"));
    c.setCharEncoding("BIG5");
    QCOMPARE(::toConfiguredEncoding(zhong), QByteArray("\xa4\xa4"));
    // The setting before this one was BIG5. The UTF-8 bytes below show that an unknown name leads
    // to the local code page and not to the last codec that worked.
    c.setCharEncoding("no-such-codec");
    QCOMPARE(::toConfiguredEncoding(zhong), QByteArray("\xe4\xb8\xad")); // falls back
    c.setCharEncoding("GBK");
    char buf[4] = {'#', '#', '#', '#'};
    ::copyToCharBuffer(zhong, buf, 4);
    QCOMPARE(QByteArray(buf, 4), QByteArray("\xd6\xd0##"));
    // c ends with this slot, so the global pointer must let go of it first.
    g_Config = nullptr;
}

// A line counts when it ends in a line feed or when text follows the last one: "a\nb" and "a\nb\n"
// both give 2, and the empty text gives 0.
void TestHelpers::countLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one no lf") << "a" << 1;
    QTest::newRow("one with lf") << "a\n" << 1;
    QTest::newRow("two") << "a\nb" << 2;
    QTest::newRow("two with lf") << "a\nb\n" << 2;
    QTest::newRow("only lf") << "\n" << 1;
    QTest::newRow("blank lines") << "\n\n\n" << 3;
    QTest::newRow("crlf") << "a\r\nb\r\n" << 2;
}

void TestHelpers::countLines() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    QCOMPARE(::countLines(text), lines);
}

void TestHelpers::toDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("after");
    QTest::newRow("comma") << "3,75" << 3.75 << "3.75";
    QTest::newRow("arabic separator") << QStringLiteral("1\u066b5") << 1.5 << "1.5";
    QTest::newRow("abc") << "abc" << 0.0 << "abc";
    // Both separators end up as points, and "1.000.5" is no number. The value is 0, yet the text
    // stays rewritten.
    QTest::newRow("two points") << "1,000.5" << 0.0 << "1.000.5";
    QTest::newRow("plain") << "12.5" << 12.5 << "12.5";
    QTest::newRow("negative") << "-0,25" << -0.25 << "-0.25";
    QTest::newRow("integer") << "42" << 42.0 << "42";
    QTest::newRow("empty") << "" << 0.0 << "";
}

void TestHelpers::toDecimal() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, after);
    // A modifiable copy, because this call rewrites the separators in its argument. The const
    // string further down gives the same value and keeps its text.
    QString t = text;
    QCOMPARE(::toDecimal(t), value);
    QCOMPARE(t, after);
    const QString constant = text;
    QCOMPARE(::toDecimal(constant), value);
    QCOMPARE(constant, text);
}

// Halves go up, towards positive infinity, as with floor(value * 10^decimals + 0.5): 1.25 scales
// to 12.5 and gives 13, so 1.3, while -1.25 scales to -12.5 and gives -12, so -1.2.
void TestHelpers::roundTo_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("result");
    QTest::newRow("1.25 -> 1.3") << 1.25 << 1 << 1.3;
    QTest::newRow("-1.25 -> -1.2") << -1.25 << 1 << -1.2;
    QTest::newRow("-0.5 -> 0") << -0.5 << 0 << 0.0;
    QTest::newRow("2.5 -> 3") << 2.5 << 0 << 3.0;
    QTest::newRow("-2.5 -> -2") << -2.5 << 0 << -2.0;
    QTest::newRow("-2.6 -> -3") << -2.6 << 0 << -3.0;
    QTest::newRow("1.234 2 places") << 1.234 << 2 << 1.23;
    QTest::newRow("0") << 0.0 << 2 << 0.0;
    // Scaled by 100 this is 5e11, more than a 32-bit integer holds, so the scaled value must not
    // pass through one.
    QTest::newRow("large") << 5e9 << 2 << 5e9;
}

void TestHelpers::roundTo() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, result);
    // QCOMPARE allows doubles a tiny relative difference, but where zero is expected the result
    // has to be exactly zero.
    QCOMPARE(::roundTo(value, decimals), result);
}

// Matching ignores surrounding blanks and letter case and writes the trimmed text back. A text
// that matches no identifier, such as "lb", gives 4.
void TestHelpers::weightUnitIndex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id1"); // identifier of unit 1; empty = default "1"
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("kg with blanks, defaults") << "  kg "
                                              << "" << 4 << "kg";
    QTest::newRow("g with G at 1") << "g"
                                   << "G" << 1 << "g";
    QTest::newRow("index text") << " 7"
                                << "" << 7 << "7";
    QTest::newRow("13") << "13"
                        << "" << 13 << "13";
    QTest::newRow("no match") << "lb"
                              << "G" << 4 << "lb";
    QTest::newRow("empty equals empty entry") << " "
                                              << "@empty" << 1 << "";
}

void TestHelpers::weightUnitIndex() {
    QFETCH(QString, text);
    QFETCH(QString, id1);
    QFETCH(int, index);
    QFETCH(QString, trimmed);
    // Each unit is first named by its own index, which is why " 7" is found at 7 once trimmed.
    for (int k = 0; k < WeightUnitCount; ++k)
        userWeightUnitValues[k] = QString::number(k);
    // A marker of the table, since an empty id1 already means that the default stays.
    if (id1 == "@empty")
        userWeightUnitValues[1] = QString();
    else if (!id1.isEmpty())
        userWeightUnitValues[1] = id1;
    QString t = text;
    QCOMPARE(::weightUnitIndex(t), index);
    QCOMPARE(t, trimmed);
}

// The results are bits 0 to 7 and bits 8 to 15 as values from 0 to 255. For -1 both give 0xFF, so
// no sign is carried into the result.
void TestHelpers::frameBytes() {
    QCOMPARE(lowByte(0x1234), 0x34);
    QCOMPARE(secondByte(0x1234), 0x12);
    QCOMPARE(lowByte(0x12345678), 0x78);
    QCOMPARE(secondByte(0x12345678), 0x56);
    QCOMPARE(lowByte(-1), 0xFF);
    QCOMPARE(secondByte(-1), 0xFF);
    QCOMPARE(secondByte(0xFF), 0);
}

// Rounds up: 513 is two full 256s and one over, so 3. Negative dividends and a zero divisor give
// 0.
void TestHelpers::ceilDiv_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("512/256") << 512 << 256 << 2;
    QTest::newRow("513/256") << 513 << 256 << 3;
    QTest::newRow("0/256") << 0 << 256 << 0;
    QTest::newRow("-5/256") << -5 << 256 << 0;
    QTest::newRow("1/256") << 1 << 256 << 1;
    QTest::newRow("255/256") << 255 << 256 << 1;
    QTest::newRow("b 0") << 5 << 0 << 0;
}

void TestHelpers::ceilDiv() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, result);
    QCOMPARE(::ceilDiv(a, b), result);
}

void TestHelpers::byteSum_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("sum");
    // Bytes count as 0 to 255: 255 + 1 + 128 = 384 = 0x180. Read as signed they would add up to
    // -128.
    QTest::newRow("unsigned bytes") << QByteArray("\xff\x01\x80", 3) << 3 << 0x180;
    QTest::newRow("length 0") << QByteArray("\x05") << 0 << 0;
    QTest::newRow("negative length") << QByteArray("\x05") << -1 << 0;
    QTest::newRow("part") << QByteArray("\x01\x02\x03") << 2 << 3;
    // The sum is 66045, above 65535, so it must not wrap at 16 bits.
    QTest::newRow("259 bytes of 0xff") << QByteArray(259, '\xff') << 259 << 259 * 255;
}

void TestHelpers::byteSum() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(int, sum);
    QCOMPARE(::byteSum(bytes.constData(), length), sum);
    QCOMPARE(::byteSum(nullptr, 5), 0);
}

// Two digits go into each byte, the leading pair into the lowest byte: 1234 with 4 digits gives
// 0x12 in byte 0 and 0x34 in byte 1. Surplus leading digits drop out, so 12345 keeps 2345.
void TestHelpers::toBcd_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QByteArray>("bytes"); // b[0..3]
    QTest::newRow("59, 2 digits") << 59 << 2 << QByteArray("\x59\0\0\0", 4);
    QTest::newRow("7, 4 digits") << 7 << 4 << QByteArray("\x00\x07\0\0", 4);
    QTest::newRow("1234, 4 digits") << 1234 << 4 << QByteArray("\x12\x34\0\0", 4);
    QTest::newRow("12345, 4 digits drops") << 12345 << 4 << QByteArray("\x23\x45\0\0", 4);
    QTest::newRow("12345678, 8 digits") << 12345678 << 8 << QByteArray("\x12\x34\x56\x78", 4);
    QTest::newRow("5, 1 digit") << 5 << 1 << QByteArray("\x05\0\0\0", 4);
    QTest::newRow("0, 4 digits") << 0 << 4 << QByteArray(4, '\0');
}

void TestHelpers::toBcd() {
    QFETCH(int, value);
    QFETCH(int, digits);
    QFETCH(QByteArray, bytes);
    // Shifting picks byte k by value, whatever the byte order of the machine: 0x3412 gives 0x12
    // for k = 0 and 0x34 for k = 1.
    const unsigned int r = static_cast<unsigned int>(::toBcd(value, digits));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(static_cast<int>((r >> (8 * k)) & 0xFF),
                 static_cast<int>(static_cast<unsigned char>(bytes[k])));
}

void TestHelpers::isUtf8Device_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("abc\r\ndef\r\n") << true;
    QTest::newRow("e acute utf-8") << QByteArray("caf\xc3\xa9\r\n") << true;
    QTest::newRow("e acute latin-1") << QByteArray("\xe9t\xe9\r\n") << false;
    QTest::newRow("bad on line 3") << QByteArray("a\nb\n\xe9z\n") << false;
    QTest::newRow("chinese utf-8") << QByteArray("\xe4\xb8\xad\n") << true;
    QTest::newRow("chinese gbk") << QByteArray("\xd6\xd0\xce\xc4\n") << false;
    // A last line without line feed: a letter cut off there is no UTF-8.
    QTest::newRow("latin-1 at the very end") << QByteArray("ok\r\nabc\xe9") << false;
    QTest::newRow("utf-8 at the very end") << QByteArray("ok\r\ncaf\xc3\xa9") << true;
    // The line feed stands where the third byte of the sequence should be, so the bytes do not
    // join up across lines.
    QTest::newRow("sequence cut by line feed") << QByteArray("\xe4\xb8\n\xad\n") << false;
}

void TestHelpers::isUtf8Device() {
    QFETCH(QByteArray, content);
    QFETCH(bool, utf8);
    QBuffer b(&content);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(::isUtf8Device(&b), utf8);
    QCOMPARE(::isUtf8Device(nullptr), false);
}

void TestHelpers::isUtf8DeviceStopsAfter30Lines() {
    QByteArray content;
    for (int i = 0; i < 30; ++i)
        content += "line\n";
    content += "\xe9\n";
    QBuffer b(&content);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QVERIFY(::isUtf8Device(&b));
    QCOMPARE(b.pos(), qint64(30 * 5)); // left after the last line read
    // The same bad line as the 30th line is seen.
    QByteArray early = content.mid(5);
    QBuffer c(&early);
    QVERIFY(c.open(QIODevice::ReadOnly));
    QVERIFY(!::isUtf8Device(&c));
}

// No slot needs a window, so the main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_app_helpers.moc"
