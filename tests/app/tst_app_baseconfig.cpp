/*
 * Checks through files on disk how BaseConfig reads, holds and writes INI settings, along with
 * settingsFileRefusal, which tells a settings file from other files. Each test makes its own
 * temporary program directory, puts a file there or lets BaseConfig make one, and compares what
 * the getters return with what the file holds. Many tests end a first BaseConfig in an inner
 * block, because its destructor writes the file, and then look through a second object or at the
 * raw bytes. The default passed to a getter is mostly a value the file cannot give, so that
 * falling back to it shows as a failure.
 */
#include "app/baseconfig.h"
#include "app/localcodepage.h"
#include "fixture_app.h"
#include "app/plainini.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Qt Test calls the private slots one by one; a slot whose name ends in _data fills the rows for
// the slot named before that suffix, which then runs once per row. A new test therefore has to be
// declared here as well as defined, and its data slot has to keep the matching name.
class TestBaseConfig : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaultsAndCreatesNothing();
    void setThenValueBeforeSync();
    void groupWithBlanksRoundTrips();
    void keyIsBoundToItsGroup();
    void keysMatchWithoutCase();
    void writeUnderOtherSpellingReplaces();
    void newKeyTakesGroupSpellingOfFile();
    void windowsFileWithCrLfAndOtherCase();
    void keyWithBlanksKeepsThem();
    void conversions_data();
    void conversions();
    void destructorFlushes();
    void eventLoopFlushes();
    void removeKeyAnyCase();
    void childKeysAnyCase();
    void concurrentReadsWhileWriting();
    void serialisedFormsReadAsText_data();
    void serialisedFormsReadAsText();
    void writtenValuesReadBackSame_data();
    void writtenValuesReadBackSame();
    void settingsCheckOnFilesWithSomeKeys_data();
    void settingsCheckOnFilesWithSomeKeys();
    void valueHeldAlreadyIsNotWrittenAgain_data();
    void valueHeldAlreadyIsNotWrittenAgain();
};

void TestBaseConfig::missingFileGivesDefaultsAndCreatesNothing() {
    ProgramDirFixture dir;
    const QString path = dir.file("none.cfg");
    {
        // The inner block ends the object before the file is looked for, so a write made by its
        // destructor would be noticed too.
        BaseConfig c(path);
        QCOMPARE(c.getString("G", "K", "dflt"), QString("dflt"));
        QCOMPARE(c.getInt("G", "K", 42), 42);
        QCOMPARE(c.getBool("G", "K", true), true);
        QCOMPARE(c.value("G", "K", QVariant(7)).toInt(), 7);
        QVERIFY(!c.contains("G", "K"));
        // A sync with nothing set must not leave an empty file behind.
        c.sync();
    }
    // Gives a write put off to the event loop its chance to run before the check that no file
    // appeared.
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestBaseConfig::setThenValueBeforeSync() {
    ProgramDirFixture dir;
    // Declared after dir, so it is destroyed first: the flush in its destructor still finds the
    // directory there.
    BaseConfig c(dir.file("a.cfg"));
    c.setValue("G", "K", 5);
    QCOMPARE(c.getInt("G", "K", 0), 5);
    // Letters beyond ASCII must come back unchanged from memory as well, before any encoding to
    // the file has taken place.
    c.setValue("G", "S", QStringLiteral("Grüße"));
    QCOMPARE(c.getString("G", "S"), QStringLiteral("Grüße"));
}

void TestBaseConfig::groupWithBlanksRoundTrips() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        // The group name holds blanks, which an INI file may carry escaped. The value is read once
        // from the object that set it and again from a new object after this block has closed.
        BaseConfig c(path);
        c.setValue("User Weight Unit", "0", "kilo");
        QCOMPARE(c.getString("User Weight Unit", "0"), QString("kilo"));
    }
    BaseConfig again(path);
    QCOMPARE(again.getString("User Weight Unit", "0"), QString("kilo"));
    QCOMPARE(again.getString("user weight unit", "0"), QString("kilo"));
}

void TestBaseConfig::keyIsBoundToItsGroup() {
    ProgramDirFixture dir;
    BaseConfig c(dir.file("a.cfg"));
    c.setValue("One", "K", "x");
    // The same key name in another group must give the default: a lookup that ignored the group
    // would return "x".
    QCOMPARE(c.getString("Two", "K", "none"), QString("none"));
    QVERIFY(!c.contains("Two", "K"));
}

void TestBaseConfig::keysMatchWithoutCase() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        BaseConfig c(path);
        c.setValue("Function", "IsUsePluName2", true);
        QCOMPARE(c.getBool("Function", "isUsePluName2", false), true);
        // Neither the group nor the key is spelled as it was written. The false default makes a
        // failed match visible, since the stored value is true.
        QCOMPARE(c.getBool("FUNCTION", "ISUSEPLUNAME2", false), true);
    }
    BaseConfig again(path);
    QCOMPARE(again.getBool("function", "isuseplUNAME2", false), true);

    // A key asked for before another object on the same file wrote it is
    // found afterwards, under any spelling; so is one that comes in from
    // the file on a sync.
    BaseConfig other(path);
    // Asks for the key while it is still missing, so that an answer of "not there" remembered from
    // this call would make the next read fail.
    QCOMPARE(again.getInt("Function", "LateKey", 7), 7);
    other.setValue("FUNCTION", "LATEKEY", 3);
    // No sync comes between the write through the other object and this read: objects on one path
    // have to see each other's values at once.
    QCOMPARE(again.getInt("function", "latekey", 7), 3);
    QCOMPARE(again.getInt("Function", "FromDisk", 7), 7);
    {
        // Writes with plain QSettings, past BaseConfig. The end of the block destroys it and so
        // puts the key into the file before the sync below takes it in.
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Function/FROMDISK", 4);
    }
    again.sync();
    QCOMPARE(again.getInt("Function", "FromDisk", 7), 4);
}

void TestBaseConfig::writeUnderOtherSpellingReplaces() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        BaseConfig c(path);
        c.setValue("Function", "IsUsePluName2", 1);
        // The second write differs from the first only in case. It has to change the value from 1
        // to 0 and keep the first spelling, not add a second key beside it.
        c.setValue("function", "isUsePluName2", 0);
        QCOMPARE(c.childKeys("Function"), QStringList{"IsUsePluName2"});
        QCOMPARE(c.getInt("Function", "IsUsePluName2", 9), 0);
    }
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("IsUsePluName2=0"));
    // The byte search minds case, so the kept "IsUsePluName2" does not match here; only a second
    // key under the later spelling would.
    QVERIFY(!text.contains("isUsePluName2"));
    QCOMPARE(text.count("[Function]"), 1);
    QVERIFY(!text.contains("[function]"));
}

void TestBaseConfig::newKeyTakesGroupSpellingOfFile() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    QVERIFY(writeFile(path, "[FUNCTION]\r\nOld=1\r\n"));
    {
        BaseConfig c(path);
        // The file already has the group as "[FUNCTION]". The new key must go under that heading,
        // since a second "[Function]" section would split one group in two.
        c.setValue("Function", "New", 2);
    }
    const QByteArray text = readAll(path);
    QCOMPARE(text.count("[FUNCTION]"), 1);
    QVERIFY(!text.contains("[Function]"));
    QVERIFY(text.contains("New=2"));
}

void TestBaseConfig::windowsFileWithCrLfAndOtherCase() {
    ProgramDirFixture dir;
    const QString path = dir.file("SYSTEM.CFG");
    // Puts together what a file from Windows may hold: CR LF line ends, names in another case, and
    // a group name whose blanks are written as %20.
    QVERIFY(writeFile(path, "[version]\r\ncompanyid=mertal\r\n\r\n[FUNCTION]\r\nISLOGINPWD=true\r\n"
                            "isdebug=1\r\n[User%20Weight%20Unit]\r\n0=kilo\r\n"));
    BaseConfig c(path);
    QCOMPARE(c.getString("Version", "CompanyID"), QString("mertal"));
    QCOMPARE(c.getBool("Function", "IsLoginPwd", false), true);
    QCOMPARE(c.getBool("Function", "IsDebug", false), true);
    QCOMPARE(c.getString("User Weight Unit", "0"), QString("kilo"));
    // No CR is left on a value.
    QVERIFY(!c.getString("Version", "CompanyID").contains(QLatin1Char('\r')));
}

void TestBaseConfig::keyWithBlanksKeepsThem() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        BaseConfig c(path);
        c.setValue("Default", "byte[1  ]", 17);
        c.setValue("Default", "byte[1 ]", 18);
    }
    {
        BaseConfig c(path);
        // The three names differ only in the blanks before the bracket: two blanks give 17, one
        // gives 18, and none is a missing key that gives the default -1. Trimming or joining
        // blanks would mix them up.
        QCOMPARE(c.getInt("Default", "byte[1  ]", -1), 17);
        QCOMPARE(c.getInt("Default", "byte[1 ]", -1), 18);
        QCOMPARE(c.getInt("Default", "byte[1]", -1), -1);
        QStringList keys = c.childKeys("Default");
        // Sorted so that the check does not depend on the order of the keys. The name with two
        // blanks comes first, as a blank sorts before "]".
        keys.sort();
        QCOMPARE(keys, (QStringList{"byte[1  ]", "byte[1 ]"}));
    }
    // As a Windows program writes it: blanks and brackets escaped.
    const QString win = dir.file("w.cfg");
    // In the first key %5B, %20 and %5D stand for "[", a blank and "]", so it reads as "byte[1  ]"
    // with two blanks. The second key holds the same kind of name unescaped.
    QVERIFY(writeFile(win, "[Default]\r\nbyte%5B1%20%20%5D=5\r\nbyte[2  ]=6\r\n"));
    BaseConfig w(win);
    QCOMPARE(w.getInt("Default", "BYTE[1  ]", -1), 5);
    // As a hand-edited file holds it: not escaped.
    QCOMPARE(w.getInt("Default", "byte[2  ]", -1), 6);
    QCOMPARE(w.getInt("Default", "byte[2]", -1), -1);
}

void TestBaseConfig::conversions_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("number") << QByteArray("12") << 12 << true;
    // Text that is no number counts as 0, not as the caller's default, and as true, since only
    // empty text, "0" and "false" in either case are false in these rows.
    QTest::newRow("text") << QByteArray("abc") << 0 << true;
    QTest::newRow("empty") << QByteArray("") << 0 << false;
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("false") << QByteArray("false") << 0 << false;
    QTest::newRow("FALSE") << QByteArray("FALSE") << 0 << false;
    QTest::newRow("true") << QByteArray("true") << 0 << true;
    QTest::newRow("negative") << QByteArray("-3") << -3 << true;
}

void TestBaseConfig::conversions() {
    QFETCH(QByteArray, stored);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    QVERIFY(writeFile(path, "[G]\nK=" + stored + "\n"));
    BaseConfig c(path);
    // The value 99 is in no row, and the bool default below is the opposite of the expected
    // result, so neither check can pass by way of the default.
    QCOMPARE(c.getInt("G", "K", 99), asInt);
    QCOMPARE(c.getBool("G", "K", !asBool), asBool);
    // Values from the file stay text until a getter converts them, even "12" or "true".
    QCOMPARE(c.value("G", "K").type(), QVariant::String);
}

void TestBaseConfig::destructorFlushes() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    // Held by pointer so that the test decides when the destructor runs: reset() ends the object
    // before the file is read.
    auto c = std::make_unique<BaseConfig>(path);
    c->setValue("VKTFile", "fileName", "/x/y.VKT");
    c.reset(); // no event loop runs in between
    QVERIFY(readAll(path).contains("fileName=/x/y.VKT"));
}

void TestBaseConfig::eventLoopFlushes() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    BaseConfig c(path);
    c.setValue("G", "K", "v");
    // Runs the event loop while it waits. The object is still alive, so the destructor cannot be
    // what wrote the file.
    QTRY_VERIFY(readAll(path).contains("K=v"));
}

void TestBaseConfig::removeKeyAnyCase() {
    ProgramDirFixture dir;
    BaseConfig c(dir.file("a.cfg"));
    c.setValue("Function", "IsFtpServer", 1);
    // The result tells whether there was a key to remove: true here under another spelling, false
    // for the second call, when the key has gone.
    QVERIFY(c.removeKey("function", "isftpserver"));
    QVERIFY(!c.contains("Function", "IsFtpServer"));
    QVERIFY(!c.removeKey("Function", "IsFtpServer"));
}

void TestBaseConfig::childKeysAnyCase() {
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    QVERIFY(writeFile(path, "[Default]\nA=1\nb=2\n[Other]\nC=3\n"));
    BaseConfig c(path);
    QStringList keys = c.childKeys("default");
    keys.sort();
    // The group is found in any case, but the keys come back as the file spells them: "A" and "b".
    QCOMPARE(keys, (QStringList{"A", "b"}));
    QStringList groups = c.childGroups();
    groups.sort();
    QCOMPARE(groups, (QStringList{"Default", "Other"}));
}

namespace {
// Reads the shared BaseConfig in a loop on its own thread until told to stop. It owns neither
// pointer, so the config and the stop flag must outlive the thread.
class Reader : public QThread {
public:
    Reader(BaseConfig *c, QAtomicInt *stop) : m_c(c), m_stop(stop) {}
    // A plain int is enough: only run() changes it, and the test reads it after wait() has
    // returned. The count of reads is atomic because the main thread looks at it while this one
    // runs.
    int bad = 0;
    QAtomicInt reads{0};

protected:
    void run() override {
        while (!m_stop->loadAcquire()) {
            // Each value is written as a text of its own key's number.
            for (int k = 0; k < 20; ++k) {
                // The default is the key's own number, so a read before the first write counts as
                // good. For key 3 both "3" and "3-x" are good, while "4" would mean a value taken
                // from another key.
                const QString v = m_c->getString("Comm", QStringLiteral("Key%1").arg(k), QString::number(k));
                if (v != QString::number(k) && v != QStringLiteral("%1-x").arg(k))
                    ++bad;
                reads.ref();
            }
            // Nothing in this test writes this key, so lookups that find nothing run among the
            // ones that do.
            m_c->getBool("Function", "IsDebug", false);
        }
    }

private:
    BaseConfig *m_c;
    QAtomicInt *m_stop;
};
} // namespace

void TestBaseConfig::concurrentReadsWhileWriting() {
    ProgramDirFixture dir;
    const QString path = dir.file("SYSTEM.CFG");
    BaseConfig c(path);
    QAtomicInt stop(0);
    Reader r1(&c, &stop), r2(&c, &stop);
    r1.start();
    r2.start();
    // Enough rounds that both readers overlap many writes and flushes.
    int round = 0;
    // Goes on until 200 rounds are done and each reader has made 2000 reads, which is 100 passes
    // over the 20 keys. Counting rounds alone could end the loop before a slow thread had started.
    while (round < 200 || r1.reads.loadAcquire() < 2000 || r2.reads.loadAcquire() < 2000) {
        // Writes "KEY3" where the readers ask for "Key3", so matching without case is tried under
        // load too. Even rounds write "3", odd ones "3-x".
        for (int k = 0; k < 20; ++k)
            c.setValue("Comm", QStringLiteral("KEY%1").arg(k),
                       (round % 2) ? QStringLiteral("%1-x").arg(k) : QString::number(k));
        if (round % 5 == 0)
            c.sync();
        QCoreApplication::processEvents(); // lets the handle's own deferred flush run
        ++round;
    }
    // The release pairs with the acquire in the readers' loop. Both threads are waited for before
    // their counters are read and before the config goes out of scope.
    stop.storeRelease(1);
    QVERIFY(r1.wait(10000));
    QVERIFY(r2.wait(10000));
    QCOMPARE(r1.bad, 0);
    QCOMPARE(r2.bad, 0);
    // The writes under another spelling replaced the keys: one spelling per key.
    QCOMPARE(c.childKeys("Comm").size(), 20);
}

void TestBaseConfig::serialisedFormsReadAsText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    // A variant, so that a row also fixes the type expected: text in these rows, bytes in the one
    // for @ByteArray.
    QTest::addColumn<QVariant>("expected");
    // A list claiming 2^31 elements: Qt's own INI reader would deserialise
    // it and abort with bad_alloc.
    const QByteArray hostile("[VKT500]\nPosition=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
    // The length is given because the text holds NULs: 9 characters for "@Variant(", 8 for the
    // unescaped bytes and 1 for ")" make 18. The form has to come back as these characters, not as
    // a list.
    QTest::newRow("variant list of 2^31")
        << hostile << "VKT500" << "Position"
        << QVariant(QString::fromLatin1("@Variant(\0\0\0\t\x7f\xff\xff\xff)", 18));
    QTest::newRow("variant point") << QByteArray("[G]\nK=@Point(1 2)\n") << "G" << "K"
                                   << QVariant(QStringLiteral("@Point(1 2)"));
    // A doubled "@" at the start stands for one, which is how text that begins with "@" is told
    // from a serialised form.
    QTest::newRow("doubled at") << QByteArray("[G]\nK=@@Variant(x)\n") << "G" << "K"
                                << QVariant(QStringLiteral("@Variant(x)"));
    QTest::newRow("byte array") << QByteArray("[G]\nK=@ByteArray(ab\\x1)\n") << "G" << "K"
                                << QVariant(QByteArray("ab\x01"));
    // Qt's own INI reader would make a list of two items of this; here the comma and the blank
    // after it belong to the text.
    QTest::newRow("comma is no list") << QByteArray("[G]\nK=a, b\n") << "G" << "K"
                                      << QVariant(QStringLiteral("a, b"));
    // Quotes keep the outer blanks and the ";" inside them; the note after the closing quote is
    // dropped.
    QTest::newRow("quoted, comment after") << QByteArray("[G]\nK=\" x;y \" ; note\n") << "G" << "K"
                                           << QVariant(QStringLiteral(" x;y "));
    // Keys of the [General] section are asked for with an empty group name.
    QTest::newRow("general section") << QByteArray("[General]\nTop=1\n") << "" << "Top"
                                     << QVariant(QStringLiteral("1"));
    // The three bytes of the mark must be skipped, or the first line would not begin with "[" and
    // the section would be lost.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[G]\nK=v\n") << "G" << "K"
                                     << QVariant(QStringLiteral("v"));
}

void TestBaseConfig::serialisedFormsReadAsText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    ProgramDirFixture dir;
    const QString path = dir.file("SYSTEM.CFG");
    QVERIFY(writeFile(path, file));
    BaseConfig c(path);
    const QVariant got = c.value(group, key);
    // The types are compared on their own because Qt 5 may convert when it compares two variants:
    // bytes and text with the same content could pass as equal.
    QCOMPARE(got.userType(), expected.userType());
    QCOMPARE(got, expected);
    QCOMPARE(c.getInt(group, key, 7), expected.toInt());
}

void TestBaseConfig::writtenValuesReadBackSame_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("negative") << QVariant(-3);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("variant text") << QVariant(QStringLiteral("@Variant(\\0\\0)"));
    QTest::newRow("at at") << QVariant(QStringLiteral("@@x"));
    QTest::newRow("separators") << QVariant(QStringLiteral("a;b,c=d"));
    QTest::newRow("blanks around") << QVariant(QStringLiteral("  padded  "));
    QTest::newRow("quotes and backslashes") << QVariant(QStringLiteral("say \"C:\\dir\\\""));
    // Nine characters: a, CR, LF, b, tab, 0x01, f, NUL and 1. The literal is split because "f"
    // would otherwise join the hex escape before it and "1" the octal one.
    QTest::newRow("controls and line ends")
        << QVariant(QString::fromLatin1("a\r\nb\t\x01" "f\0" "1", 9));
    QTest::newRow("letters beyond ASCII") << QVariant(QString::fromUtf8("Grüße 价格 €"));
    QTest::newRow("outside the BMP") << QVariant(QString::fromUtf8("\xF0\x9F\x8D\x8E apple"));
    QTest::newRow("empty") << QVariant(QString());
    // Split before "a" for the same reason: it would be read as another hex digit of \x10. The
    // length 4 keeps the leading NUL from ending the bytes.
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff\x10" "a", 4));
    QTest::newRow("bytes with a NUL inside") << QVariant(QByteArray("ab\0cd\0", 6));
    // U+FEFF is a character of the value wherever it stands, not a byte
    // order mark: first, after an escape, after a quote.
    QTest::newRow("U+FEFF first") << QVariant(QChar(0xFEFF) + QStringLiteral("x"));
    QTest::newRow("U+FEFF after an escape")
        << QVariant(QStringLiteral("a\n") + QChar(0xFEFF) + QStringLiteral("b"));
    QTest::newRow("U+FEFF first, quoted") << QVariant(QChar(0xFEFF) + QStringLiteral("a;b"));
    QTest::newRow("U+FEFF alone") << QVariant(QString(QChar(0xFEFF)));
    // A list is written as its items joined: an "@" first is doubled as
    // in any text.
    QTest::newRow("list of one @@ item") << QVariant(QStringList{QStringLiteral("@@x")});
    QTest::newRow("list starting with an @ form")
        << QVariant(QStringList{QStringLiteral("@Invalid()"), QStringLiteral("b")});
}

void TestBaseConfig::writtenValuesReadBackSame() {
    QFETCH(QVariant, value);
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        BaseConfig c(path);
        // Both names need care in the file, with blanks and brackets. The write below uses an
        // empty group, so the same value is also tried at the top level.
        c.setValue("Group One", "Key [1]", value);
        c.setValue("", "TopLevel", value);
    }
    BaseConfig again(path);
    // A list is written as the text of its items joined (the settings
    // objects of this process still hold the list itself).
    const bool list = value.userType() == QMetaType::QStringList;
    // Bytes keep their type; the rest comes back as text, so 42 is expected as "42" and true as
    // "true". The list of "@Invalid()" and "b" is expected as the one text "@Invalid(), b".
    const QVariant expected = value.userType() == QMetaType::QByteArray ? value
                              : list ? QVariant(value.toStringList().join(QStringLiteral(", ")))
                                     : QVariant(value.toString());
    if (!list) {
        QCOMPARE(again.value("Group One", "Key [1]"), expected);
        QCOMPARE(again.value("", "TopLevel"), expected);
    }
    // The file itself, not a cache shared by the settings objects of one path.
    QSettings::SettingsMap map;
    QVERIFY(parsePlainIni(readAll(path), map));
    QCOMPARE(map.value("Group One/Key [1]"), expected);
    // A top-level key stands in the map under its bare name, without a group or a slash before it.
    QCOMPARE(map.value("TopLevel"), expected);
    // Qt's own reader still understands the file.
    if (value.userType() == QMetaType::QString) {
        QSettings qt(path, QSettings::IniFormat);
        // Without a codec, Qt 5 would read the bytes of the file as Latin-1 and the rows with
        // letters beyond ASCII would differ.
        qt.setIniCodec("UTF-8");
        QCOMPARE(qt.value("Group One/Key [1]").toString(), value.toString());
    }
}

// Makes a main with a QCoreApplication and no GUI, which is enough for the tests that need an
// event loop. Member functions may still be defined after it; the moc file is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBaseConfig)
#include "tst_app_baseconfig.moc"

void TestBaseConfig::settingsCheckOnFilesWithSomeKeys_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QList<int>>("stray");
    const QByteArray keys("[Comm]\r\nIP=10.0.0.1\r\nPort=ttyS0\r\n");
    QTest::newRow("keys only") << keys << false << QList<int>();
    QTest::newRow("keys and a note") << keys + "call Li before a change\r\n" << false << QList<int>{4};
    // The unclosed heading costs only its own line; the "Name=x" after it is not reported.
    QTest::newRow("keys and an unclosed section") << keys + "[Shop\r\nName=x\r\n" << false << QList<int>{4};
    // Two good lines, the heading and one key, against two notes: a tie is already enough to
    // refuse the file.
    QTest::newRow("as many notes as settings")
        << QByteArray("[Comm]\nIP=1\nnote one\nnote two\n") << true << QList<int>();
    QTest::newRow("a label's markup, = in every line")
        << QByteArray("<?xml version=\"1.0\"?>\n<label width=\"60\">\n<item x=\"1\"/>\n</label>\n") << true << QList<int>();
    QTest::newRow("a table with = in its cells")
        << QByteArray("Deli\t1000\tApple=red\t12.50\nDeli\t1001\tPear=green\t3.20\n") << true << QList<int>();
    // Four rows of another kind outweigh the three good lines before them, although real keys come
    // first.
    QTest::newRow("a project row among keys")
        << keys + QByteArray("Y\tFront\t\t\t\t10.0.0.1\r\n").repeated(4) << true << QList<int>();
    QTest::newRow("only [ lines") << QByteArray("[\n").repeated(100) << true << QList<int>();
    QTest::newRow("[ lines and one key") << QByteArray("[G]\nK=1\n") + QByteArray("[\n").repeated(100) << true
                                          << QList<int>();
    // The same caption bytes are in the next row, where the file is refused. They are not valid
    // UTF-8, so they are accepted only because this file names GBK in CharEncoding.
    QTest::newRow("GBK text, its code page named")
        << QByteArray("[Function]\r\nCharEncoding=GBK\r\n[VKT500]\r\nVKT500Caption=\xBC\xBA\x9C\x5C\r\n") << false
        << QList<int>();
    QTest::newRow("GBK text, no code page") << QByteArray("[VKT500]\r\nVKT500Caption=\xBC\xBA\x9C\x5C\r\n") << true
                                             << QList<int>();
}

// A settings file is told from other files by most of its lines: a note
// typed among the settings costs that line, not the file; "=" inside a
// file of another kind does not make it one.
void TestBaseConfig::settingsCheckOnFilesWithSomeKeys() {
    QFETCH(QByteArray, file);
    QFETCH(bool, refused);
    QFETCH(QList<int>, stray);
    ProgramDirFixture dir;
    const QString path = dir.file("SYSTEM.CFG");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    // The machine's own code page is UTF-8, as a Linux machine's is.
    QVERIFY(setLocalCodecName("UTF-8"));
    // Starts with a value no row expects, so the call has to clear or fill the list itself; one
    // left untouched fails the last check.
    QList<int> found{-1};
    const QString why = settingsFileRefusal(path, &found);
    // Put back before the checks: a failing one returns from the function at once, and the code
    // page set here would stay for the tests after it.
    resetLocalCodec();
    // An empty reason means the file is accepted. When the check fails, the reason is printed.
    QVERIFY2(why.isEmpty() != refused, qPrintable(why));
    QCOMPARE(found, stray);
}

void TestBaseConfig::valueHeldAlreadyIsNotWrittenAgain_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("number held as its text") << QByteArray("[G]\nK=1\n") << "K" << QVariant(1) << false;
    QTest::newRow("key spelled otherwise") << QByteArray("[g]\nk=1\n") << "K" << QVariant(1) << false;
    QTest::newRow("boolean") << QByteArray("[G]\nK=true\n") << "K" << QVariant(true) << false;
    QTest::newRow("text") << QByteArray("[G]\nK=/x/y.VKT\n") << "K" << QVariant("/x/y.VKT") << false;
    QTest::newRow("another number") << QByteArray("[G]\nK=1\n") << "K" << QVariant(2) << true;
    // getBool would give true for either text, but "1" and "true" differ as stored, so the file is
    // written.
    QTest::newRow("boolean over a number") << QByteArray("[G]\nK=1\n") << "K" << QVariant(true) << true;
    // The file already stands for the same value, yet a write is expected, as it is for the
    // fraction and for empty text over empty. Leaving the file alone is thus expected for fewer
    // cases than equal values.
    QTest::newRow("escaped text") << QByteArray("[G]\nK=@@x\n") << "K" << QVariant("@x") << true;
    QTest::newRow("fraction") << QByteArray("[G]\nK=1.5\n") << "K" << QVariant(1.5) << true;
    // A missing key is not the same as an empty one: setting empty text has to add the key.
    QTest::newRow("empty text over none") << QByteArray("[G]\nJ=1\n") << "K" << QVariant(QString()) << true;
    QTest::newRow("empty text over empty") << QByteArray("[G]\nK=\n") << "K" << QVariant(QString()) << true;
}

// A value the file holds already leaves the file as it is (a rewrite is a
// new file: another inode while the old one is held open); any other value
// is written.
void TestBaseConfig::valueHeldAlreadyIsNotWrittenAgain() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, written);
    ProgramDirFixture dir;
    const QString path = dir.file("a.cfg");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const auto inode = [&] {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    };
    // Keeps the old file's inode in use after its name is replaced. Otherwise the new file could
    // be given the same number, and a rewrite would look like no change.
    QFile held(path);
    QVERIFY(held.open(QIODevice::ReadOnly));
    const quint64 before = inode();
    BaseConfig c(path);
    c.setValue("G", key, value);
    // The sync must also report success when there was nothing to write.
    QVERIFY(c.sync());
    // The inode must change exactly in the rows that expect a write, so a needless rewrite fails
    // as surely as a missing one.
    QCOMPARE(inode() != before, written);
    BaseConfig again(path);
    QCOMPARE(again.value("G", key).toString(), value.userType() == QMetaType::Bool ? QString("true") : value.toString());
}
