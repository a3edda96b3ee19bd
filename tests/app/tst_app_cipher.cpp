/*
 * Checks DES enciphering at two levels. DesCipher works on raw bytes with a key set by hand, while
 * encryptText and decryptText work on QString, take their key from SYSTEM.CFG or a default, and
 * convert through the local code page. Many tests compute the same value at both levels and
 * compare them. The last tests follow the key and the login password through the configuration
 * files. Tests that depend on those files create a ProgramDirFixture first, and the code page is
 * reset after each test.
 */
#include "app/baseconfig.h"
#include "app/cipher.h"
#include "fixture_app.h"
#include "app/localcodepage.h"

#include <QRegularExpression>
#include <QtTest>

class TestCipher : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when one fails, so a
    // code page set by one row cannot leak into the next.
    void cleanup() { resetLocalCodec(); }

    void knownAnswers_data();
    void knownAnswers();
    void keyAsBitString();
    void hexDigits();
    void lengthAndPadding_data();
    void lengthAndPadding();
    void roundTripPrintable();
    void upperCaseHexDeciphers();
    void oneCodePageBothWays_data();
    void oneCodePageBothWays();
    void storedLatin1PasswordsReadAsBefore();
    void deterministic();
    void shortKeyKeepsPreviousKey();
    void emptyTexts();
    void oddHexNeverReadsBeyondEnd();
    void defaultKeyIsKavolmiq();
    void configuredKey();
    void storedLoginPassword();
};

static QByteArray hexBytes(const char *hex) {
    return QByteArray::fromHex(hex);
}

void TestCipher::knownAnswers_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // FIPS 46 worked example.
    QTest::newRow("fips") << hexBytes("133457799BBCDFF1") << hexBytes("0123456789ABCDEF")
                          << QByteArray("85e813540f0ab405");
    // Classic vectors.
    QTest::newRow("8787") << hexBytes("0E329232EA6D0D73") << hexBytes("8787878787878787")
                          << QByteArray("0000000000000000");
    // The text is exactly 8 bytes, one block, so no padding takes part in the result.
    QTest::newRow("now is t") << hexBytes("0123456789ABCDEF") << QByteArray("Now is t")
                              << QByteArray("3fa40e8a984d4815");
}

void TestCipher::knownAnswers() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    DesCipher c;
    c.setKey(key);
    if (plain.contains('\0')) {
        // A zero byte ends the text: decipher only.
        c.decryptHex(cipher);
        QCOMPARE(c.plainText(), plain);
        return;
    }
    c.encryptText(plain);
    QCOMPARE(c.cipherText(), cipher);
    // A second object deciphers, so the plain text cannot be something left over from enciphering.
    DesCipher d;
    d.setKey(key);
    d.decryptHex(cipher);
    QCOMPARE(d.plainText(), plain);
}

// A key may also be given as 64 characters of '0' and '1', highest bit of each byte first: 0x13
// becomes "00010011". The result must equal that of the same key given as 8 bytes.
void TestCipher::keyAsBitString() {
    QByteArray bits;
    for (unsigned char b : hexBytes("133457799BBCDFF1"))
        for (int i = 7; i >= 0; --i)
            bits.append(((b >> i) & 1) ? '1' : '0');
    QCOMPARE(bits.size(), 64);
    DesCipher c;
    c.setKey(bits);
    c.encryptText(hexBytes("0123456789ABCDEF"));
    QCOMPARE(c.cipherText(), QByteArray("85e813540f0ab405"));
}

void TestCipher::hexDigits() {
    const char expected[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
        QCOMPARE(formatHexDigit(i), expected[i]);
}

// Each started block of 8 bytes gives 16 hex digits, so 8 characters need 16 digits and 9 already
// need 32.
void TestCipher::lengthAndPadding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::newRow("1") << "a" << 16;
    QTest::newRow("7") << "abcdefg" << 16;
    QTest::newRow("8") << "abcdefgh" << 16;
    QTest::newRow("9") << "abcdefghi" << 32;
    QTest::newRow("16") << "abcdefghijklmnop" << 32;
    QTest::newRow("17") << "abcdefghijklmnopq" << 48;
}

void TestCipher::lengthAndPadding() {
    QFETCH(QString, text);
    QFETCH(int, digits);
    // No SYSTEM.CFG is written here, so encryptText uses the default key, the same one that is set
    // by hand further down.
    ProgramDirFixture dir;
    const QString hex = encryptText(text);
    QCOMPARE(hex.size(), digits);
    QVERIFY(QRegularExpression("^[0-9a-f]+$").match(hex).hasMatch());
    QCOMPARE(decryptText(hex), text);
    // DesCipher hands back whole blocks with their padding, which decryptText removes; the padding
    // can only be seen at this level.
    DesCipher c;
    c.setKey(QByteArray("Kavolmiq"));
    c.decryptHex(hex.toLatin1());
    QCOMPARE(c.plainText().size(), digits / 2);
    // Zero padding up to the block, none for a multiple of 8.
    const int pad = (8 - text.size() % 8) % 8;
    QCOMPARE(c.plainText(), text.toLatin1() + QByteArray(pad, '\0'));
}

void TestCipher::roundTripPrintable() {
    ProgramDirFixture dir;
    QString all;
    for (int ch = 0x20; ch < 0x7f; ++ch)
        all.append(QChar(ch));
    // The lengths run 1, 8, 15 up to 92. A step of 7 shifts the remainder modulo 8 by one each
    // time, so every fill of the last block occurs. The varying start offset changes which
    // characters are used.
    for (int len = 1; len <= all.size(); len += 7) {
        const QString s = all.mid(len % 13, len);
        QCOMPARE(decryptText(encryptText(s)), s);
    }
}

void TestCipher::upperCaseHexDeciphers() {
    ProgramDirFixture dir;
    const QString hex = encryptText("secret1");
    QCOMPARE(decryptText(hex.toUpper()), QString("secret1"));
}

// readBack is kept apart from plain because a code page can lack a letter, which then comes back
// as a question mark. The same word also differs in length by code page: "pässwort" is 9 bytes in
// UTF-8, two blocks, but 8 bytes in Latin-1, one block.
void TestCipher::oneCodePageBothWays_data() {
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("a-umlaut, UTF-8") << QByteArray("UTF-8") << QString::fromUtf8("pässwort")
                                     << QString::fromUtf8("pässwort");
    QTest::newRow("a-umlaut, Latin-1") << QByteArray("ISO-8859-1") << QString::fromUtf8("pässwort")
                                       << QString::fromUtf8("pässwort");
    QTest::newRow("a-umlaut, windows-1252") << QByteArray("windows-1252") << QString::fromUtf8("ä€")
                                            << QString::fromUtf8("ä€");
    QTest::newRow("chinese, UTF-8") << QByteArray("UTF-8") << QString::fromUtf8("a中") << QString::fromUtf8("a中");
    QTest::newRow("chinese, GBK") << QByteArray("GBK") << QString::fromUtf8("a中") << QString::fromUtf8("a中");
    QTest::newRow("chinese, Latin-1 has no such letter") << QByteArray("ISO-8859-1") << QString::fromUtf8("a中")
                                                         << QStringLiteral("a?");
    QTest::newRow("ascii") << QByteArray("UTF-8") << QStringLiteral("418257") << QStringLiteral("418257");
}

void TestCipher::oneCodePageBothWays() {
    QFETCH(QByteArray, codePage);
    QFETCH(QString, plain);
    QFETCH(QString, readBack);
    ProgramDirFixture dir;
    QVERIFY(setLocalCodecName(codePage));
    QCOMPARE(decryptText(encryptText(plain)), readBack);
}

// A password stored as Latin-1 bytes by an earlier version still reads
// back under a UTF-8 code page; ASCII passwords encipher as they always did.
void TestCipher::storedLatin1PasswordsReadAsBefore() {
    ProgramDirFixture dir;
    QVERIFY(setLocalCodecName("UTF-8"));
    DesCipher old;
    old.setKey(QByteArray(DefaultCipherKey));
    // In Latin-1 the umlaut is the single byte E4, and E4 followed by 's' is not valid UTF-8, so
    // decoding as UTF-8 alone could not bring the letter back.
    old.encryptText(QString::fromUtf8("pässwort").toLatin1());
    QCOMPARE(decryptText(QString::fromLatin1(old.cipherText())), QString::fromUtf8("pässwort"));
    DesCipher ascii;
    ascii.setKey(QByteArray(DefaultCipherKey));
    ascii.encryptText(QByteArray("418257"));
    // ASCII has the same bytes in UTF-8 and Latin-1, so the digits must match those made from the
    // raw bytes.
    QCOMPARE(encryptText("418257"), QString::fromLatin1(ascii.cipherText()));
}

// The result depends only on text, key and code page, with nothing random mixed in. Other tests
// rely on this when they compare hex strings directly.
void TestCipher::deterministic() {
    ProgramDirFixture dir;
    QCOMPARE(encryptText("418257"), encryptText("418257"));
}

void TestCipher::shortKeyKeepsPreviousKey() {
    DesCipher a;
    a.setKey(QByteArray("Kavolmiq"));
    a.encryptText(QByteArray("pw"));
    const QByteArray expected = a.cipherText();
    // Fills the plain text as well, so that the later check for emptiness shows that setKey
    // cleared it.
    a.decryptHex(expected);
    QVERIFY(!a.plainText().isEmpty());
    a.setKey(QByteArray("Kavolmi")); // 7 characters: key kept, results emptied
    QVERIFY(a.cipherText().isEmpty());
    QVERIFY(a.plainText().isEmpty());
    // Enciphering the same text again to the same digits proves that the 8-character key is still
    // in force.
    a.encryptText(QByteArray("pw"));
    QCOMPARE(a.cipherText(), expected);
}

// An empty text gives no block at all, not a block of padding.
void TestCipher::emptyTexts() {
    ProgramDirFixture dir;
    QCOMPARE(encryptText(QString()), QString());
    QCOMPARE(encryptText(QString("")), QString());
    QCOMPARE(decryptText(QString()), QString());
    DesCipher c;
    c.setKey(QByteArray("Kavolmiq"));
    c.encryptText(QByteArray(""));
    QVERIFY(c.cipherText().isEmpty());
}

void TestCipher::oddHexNeverReadsBeyondEnd() {
    DesCipher c;
    c.setKey(QByteArray("Kavolmiq"));
    // Of the 19 digits 16 form a block of 8 bytes, and the other 3 are dropped.
    c.decryptHex(QByteArray("0123456789abcdef012")); // one block and 3 stray digits
    QCOMPARE(c.plainText().size(), 8);
    // The 8 bytes are still those of the call before, so a filled plainText does not prove that
    // the latest call deciphered anything.
    c.decryptHex(QByteArray("zz")); // too short: nothing
    QCOMPARE(c.plainText().size(), 8);
    c.decryptHex(static_cast<const char *>(nullptr));
    QCOMPARE(c.plainText().size(), 8);
}

void TestCipher::defaultKeyIsKavolmiq() {
    ProgramDirFixture dir;
    QCOMPARE(cipherKey(), QString("Kavolmiq"));
    DesCipher c;
    c.setKey(QByteArray("Kavolmiq"));
    c.encryptText(QByteArray("418257"));
    QCOMPARE(encryptText("418257"), QString::fromLatin1(c.cipherText()));
    QCOMPARE(defaultLoginPassword(), QString("418257"));
}

void TestCipher::configuredKey() {
    ProgramDirFixture dir;
    const QString before = encryptText("pw");
    {
        BaseConfig sys(programFilePath("SYSTEM.CFG"));
        sys.setValue("Security", "CipherKey", "Other123");
    }
    // The new key applies within the same process, although encryptText has already run with the
    // default one.
    QCOMPARE(cipherKey(), QString("Other123"));
    const QString after = encryptText("pw");
    QVERIFY(after != before);
    QCOMPARE(decryptText(after), QString("pw"));
    QVERIFY(decryptText(before) != QString("pw"));
    {
        BaseConfig sys(programFilePath("SYSTEM.CFG"));
        // Section and key are written in lower case but replace the value stored above, so names
        // match without regard to case. A key of the wrong length leads back to the default,
        // unlike DesCipher::setKey, which keeps the key it had.
        sys.setValue("security", "cipherkey", "short"); // not 8 characters: default used
    }
    QCOMPARE(cipherKey(), QString("Kavolmiq"));
    QCOMPARE(encryptText("pw"), before);
}

void TestCipher::storedLoginPassword() {
    ProgramDirFixture dir;
    // With nothing stored the cipher is empty and the built-in password is expected; asking for
    // them must not create the parameter file.
    QCOMPARE(storedLoginPasswordCipher(), QString());
    QCOMPARE(expectedLoginPassword(), QString("418257"));
    QVERIFY(!QFile::exists(paramCfgFilePath()));
    // The outer spaces are part of the password and must survive storing. The text has 8
    // characters, so it fills one block and is stored as 16 digits.
    storeLoginPasswordCipher(encryptText(" new pw "));
    const QByteArray text = readAll(paramCfgFilePath());
    QVERIFY(text.contains("[set]"));
    const QRegularExpressionMatch m =
        QRegularExpression("vktmi=([0-9a-f]+)").match(QString::fromLatin1(text));
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).size() % 16, 0);
    QCOMPARE(expectedLoginPassword(), QString(" new pw "));
    {
        BaseConfig sys(programFilePath("SYSTEM.CFG"));
        sys.setValue("Security", "DefaultLoginPassword", "777");
    }
    // Once the stored cipher is gone, the default from SYSTEM.CFG is expected, ahead of the
    // built-in one.
    BaseConfig(paramCfgFilePath()).removeKey("set", "vktmi");
    QCOMPARE(expectedLoginPassword(), QString("777"));
}

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_app_cipher.moc"
