/*
 * Checks that a ZIP reader refuses an entry larger than the caller's cap, and tests the raw
 * inflate function on its own. Archives are built in memory from ZipEntry values, some with a
 * field spoiled after construction, and handed to BoundedZipReader as bytes or, in one test, as a
 * path. A refusal shows as a null QByteArray, which the tests keep apart from the empty result of
 * an empty entry.
 */
#include "app/boundedzip.h"
#include "fixture_app.h"
#include "fixture_zip.h"

#include <QtTest>

using namespace zipfixture;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot named without that ending. Renaming only one of a pair detaches the rows.
class TestBoundedZip : public QObject {
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void bombStopsAtTheCap();
    void namesAndKindsFromTheHeader();
    void readsFromFile();
    void notAnArchive_data();
    void notAnArchive();
    void inflateAlone();
};

void TestBoundedZip::entries_data() {
    QTest::addColumn<QList<ZipEntry>>("archive");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QByteArray>("expected"); // null: refused

    // The text is 10 + 5000 + 11 = 5021 bytes, and its long run deflates to far fewer, so the cap
    // rows below measure the output and not the packed size.
    const QByteArray text("<workbook>" + QByteArray(5000, 'x') + "</workbook>");
    QTest::newRow("stored") << QList<ZipEntry>{ZipEntry::stored("a.xml", text)} << qint64(1 << 20) << text;
    QTest::newRow("deflated") << QList<ZipEntry>{ZipEntry::deflated("a.xml", text)} << qint64(1 << 20) << text;
    QTest::newRow("deflated exactly at the cap")
        << QList<ZipEntry>{ZipEntry::deflated("a.xml", text)} << qint64(text.size()) << text;
    // Together with the row above this makes the cap inclusive: 5021 bytes pass under a cap of
    // 5021 and are refused under 5020.
    QTest::newRow("deflated one past the cap")
        << QList<ZipEntry>{ZipEntry::deflated("a.xml", text)} << qint64(text.size() - 1) << QByteArray();
    QTest::newRow("stored past the cap")
        << QList<ZipEntry>{ZipEntry::stored("a.xml", text)} << qint64(100) << QByteArray();
    // Reading an entry of no bytes is a success, so the expected value is empty but not null.
    QTest::newRow("empty entry") << QList<ZipEntry>{ZipEntry::stored("a.xml", QByteArray())} << qint64(10)
                                 << QByteArray("");
    {
        ZipEntry e = ZipEntry::deflated("a.xml", text);
        e.claimedSize = 1; // the claim is not what decides
        QTest::newRow("claims one byte, within the cap") << QList<ZipEntry>{e} << qint64(1 << 20) << text;
        // The payload stays intact, so only a checksum comparison can refuse this row. The row
        // above holds its own copy of the entry and is not affected.
        e.crc ^= 1;
        QTest::newRow("wrong checksum") << QList<ZipEntry>{e} << qint64(1 << 20) << QByteArray();
    }
    {
        ZipEntry e = ZipEntry::deflated("a.xml", text);
        e.payload.chop(e.payload.size() / 2);
        QTest::newRow("deflate cut short") << QList<ZipEntry>{e} << qint64(1 << 20) << QByteArray();
        // With all bits set, the first three bits announce a block of type 3, which deflate
        // reserves, so decoding fails at the start.
        ZipEntry garbage = ZipEntry::stored("a.xml", QByteArray(64, '\xff'));
        garbage.method = 8;
        QTest::newRow("not deflate") << QList<ZipEntry>{garbage} << qint64(1 << 20) << QByteArray();
    }
    {
        ZipEntry e = ZipEntry::stored("a.xml", text);
        e.flags = 1;
        QTest::newRow("encrypted") << QList<ZipEntry>{e} << qint64(1 << 20) << QByteArray();
        // The flag is cleared again so that the next refusal rests on the method alone.
        e.flags = 0;
        e.method = 12;
        QTest::newRow("other method") << QList<ZipEntry>{e} << qint64(1 << 20) << QByteArray();
    }
    QTest::newRow("missing entry") << QList<ZipEntry>{ZipEntry::stored("b.xml", text)} << qint64(1 << 20)
                                   << QByteArray();
}

void TestBoundedZip::entries() {
    QFETCH(QList<ZipEntry>, archive);
    QFETCH(qint64, cap);
    QFETCH(QByteArray, expected);
    const BoundedZipReader zip(zipArchive(archive));
    QVERIFY(zip.isValid());
    const QByteArray got = zip.fileData(QStringLiteral("a.xml"), cap);
    // QCOMPARE takes a null and an empty QByteArray as equal, so nullness is compared by itself;
    // otherwise a refusal would pass for an empty entry.
    QCOMPARE(got.isNull(), expected.isNull());
    QCOMPARE(got, expected);
}

// An entry that claims 1 byte and inflates to 64 MiB: the reader stops at
// the cap instead of following the data.
void TestBoundedZip::bombStopsAtTheCap() {
    ZipEntry bomb{"xl/workbook.xml", deflateRepeated(QByteArray(1 << 20, '\0'), 64), 8, 0, 1, 0};
    const BoundedZipReader zip(zipArchive({bomb}));
    QCOMPARE(zip.entries().size(), 1);
    QCOMPARE(zip.entries().at(0).size, qint64(1));
    QVERIFY(zip.fileData(QStringLiteral("xl/workbook.xml"), 1 << 20).isNull());
    // What was inflated before the refusal is told, so that a caller can
    // count it against its total.
    qint64 inflated = 0;
    QVERIFY(zip.entryData(0, 1 << 20, &inflated).isNull());
    QVERIFY(inflated > (1 << 20));
    // The overshoot is limited to 64 KiB: with a cap of 1048576 the count must lie between 1048577
    // and 1114112.
    QVERIFY(inflated <= (1 << 20) + (64 << 10));
    // Starts filled, so that the check for emptiness proves that a failed inflate clears its
    // output.
    QByteArray out("kept");
    QVERIFY(!boundedInflate(bomb.payload, 1 << 20, &out));
    QVERIFY(out.isEmpty());
}

// Names are kept whole (a NUL inside too) and an entry's kind is read from
// its own header: a link is a link whatever system made the archive.
void TestBoundedZip::namesAndKindsFromTheHeader() {
    // The length is given as 10 + 1 + 4 = 15, because a QByteArray made from the bare literal
    // would end at the NUL.
    ZipEntry nul = ZipEntry::stored(QByteArray("SYSTEM.CFG\0.txt", 15), "x");
    ZipEntry dosLink = ZipEntry::link("./l", "/etc");
    dosLink.hostSystem = 0;
    const BoundedZipReader zip(zipArchive({nul, ZipEntry::link(".x", "/etc"), dosLink, ZipEntry::stored("a", "a")}));
    QCOMPARE(zip.entries().size(), 4);
    QCOMPARE(zip.entries().at(0).name, QString::fromLatin1("SYSTEM.CFG\0.txt", 15));
    QVERIFY(zip.entries().at(0).nameHasNul());
    QVERIFY(!zip.entries().at(0).isSymLink());
    QVERIFY(zip.entries().at(1).isSymLink());
    QVERIFY(zip.entries().at(2).isSymLink());
    QVERIFY(!zip.entries().at(3).isSymLink());
    QVERIFY(!zip.entries().at(3).nameHasNul());
    QCOMPARE(zip.entryData(3, 10), QByteArray("a"));
    // Index 4 is one past the last of four entries and must give null.
    QVERIFY(zip.entryData(4, 10).isNull());
}

void TestBoundedZip::readsFromFile() {
    ProgramDirFixture dir;
    const QByteArray a("first"), b(3000, 'b');
    const QString path =
        dir.write("u.zip", zipArchive({ZipEntry::stored("dir/", QByteArray()), ZipEntry::stored("a", a),
                                       ZipEntry::deflated("sub/b", b)}));
    // A QString is taken as a path, while the other tests pass the archive's bytes in a
    // QByteArray.
    const BoundedZipReader zip(path);
    QVERIFY(zip.isValid());
    QCOMPARE(zip.entries().size(), 3);
    QVERIFY(zip.entries().at(0).isDir());
    // The directory entry is listed, yet reading it gives null and not empty data.
    QVERIFY(zip.fileData(QStringLiteral("dir/"), 100).isNull());
    QCOMPARE(zip.fileData(QStringLiteral("sub/b"), 1 << 20), b);
    QCOMPARE(zip.fileData(QStringLiteral("a"), 1 << 20), a);
    QVERIFY(zip.contains(QStringLiteral("a")));
    QVERIFY(!zip.contains(QStringLiteral("A")));
    QVERIFY(!BoundedZipReader(dir.file("none.zip")).isValid());
}

void TestBoundedZip::notAnArchive_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = zipArchive({ZipEntry::stored("a", "abc")});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("LFCode,Name\r\n1,Apple\r\n");
    QTest::newRow("end record only") << good.right(22);
    QByteArray farDirectory = good;
    // Six bytes from the end is byte 16 of the 22-byte end record, the low byte of the directory
    // offset.
    farDirectory[farDirectory.size() - 6] = '\x7f'; // directory offset past the end
    QTest::newRow("directory offset past the end") << farDirectory;
    QByteArray manyEntries = good;
    // Twelve bytes from the end is byte 10 of the end record, the low byte of the total entry
    // count.
    manyEntries[manyEntries.size() - 12] = '\xff'; // 255 entries in a directory of one
    QTest::newRow("more entries than the directory holds") << manyEntries;
}

void TestBoundedZip::notAnArchive() {
    QFETCH(QByteArray, bytes);
    const BoundedZipReader zip(bytes);
    QVERIFY(!zip.isValid());
    QVERIFY(zip.fileData(QStringLiteral("a"), 100).isNull());
}

void TestBoundedZip::inflateAlone() {
    const QByteArray data(100000, 'q');
    QByteArray out;
    QVERIFY(boundedInflate(deflateRaw(data), data.size(), &out));
    QCOMPARE(out, data);
    QVERIFY(!boundedInflate(deflateRaw(data), data.size() - 1, &out));
    // Byte 03 opens a final block with fixed codes. Its header takes 3 bits, which leaves 5 of the
    // 7 bits that the end-of-block code needs.
    QVERIFY(!boundedInflate(QByteArray("\x03"), 100, &out)); // cut short
    QVERIFY(!boundedInflate(deflateRaw(data), 100, nullptr));
}

// The class is declared in a .cpp file, so the moc output has to be included here; without it the
// meta-object is undefined at link time.
QTEST_GUILESS_MAIN(TestBoundedZip)
#include "tst_app_boundedzip.moc"
