// Zip archives of update packages and the packages themselves: what goes
// into an archive, a hostile archive that tries to leave its folder, writing
// a scale's package and taking a received one over.
#include "fixture_transfer.h"
#include "filesizelimit.h"
#include "fixture_folder.h"
#include "fixture_zip.h"
#include "app/safepath.h"
#include "transfer/updatepackage.h"
#include "app/yxconfig.h"
#include "app/yxupdatefilecfg.h"
#include "transfer/ziparchive.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using folderfixture::treeEntries;

// Makes the parent folders first, so a test can name a file in a folder that is not there yet. The
// result of mkpath is not looked at because open() fails without the folder. True means the file
// was opened and write() took the whole of data.
bool writeTextFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists, while comparing with an empty array would not.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists an archive through Qt's own reader instead of the functions under test. Sorting frees the
// callers from the order in which the entries were added.
QStringList entryNames(const QString &zipPath) {
    QZipReader reader(zipPath);
    QStringList names;
    for (const auto &e : reader.fileInfoList())
        names << e.filePath;
    names.sort();
    return names;
}

// Every file below dir, relative names, sorted.
QStringList treeFiles(const QString &dir) {
    QStringList out;
    // Hidden brings in dot files and System brings in links whose target is missing, so a stray
    // file of either kind shows up. Links to folders are not followed. Folders themselves are not
    // listed; tests that must notice an empty folder use treeEntries instead.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A second name for binary content such as archives. It can share writeTextFile because that one
// does not open with QIODevice::Text, so NUL bytes and line ends reach the disk unchanged.
bool writeBytes(const QString &path, const QByteArray &data) {
    return writeTextFile(path, data);
}

// A folder the file system lets nothing into (not even the super-user):
// its immutable flag is set while the object lives.
class ImmutableFolder {
public:
    // Setting the flag takes a file system that has it and a process privileged to change it. The
    // constructor does not report failure, so a test has to ask isSet() and skip itself when the
    // answer is false.
    explicit ImmutableFolder(const QString &path) : m_path(path) { m_set = setFlag(true); }
    // While the flag is set the folder cannot be removed either, so this has to run before the
    // QTemporaryDir around it is destroyed. Declare the object after that directory.
    ~ImmutableFolder() {
        if (m_set)
            setFlag(false);
    }
    bool isSet() const { return m_set; }

private:
    // Reads the folder's present flags, changes the one bit and writes them back, so other
    // attributes of the folder survive. Returns false if the open or either ioctl fails; the
    // descriptor is closed on both outcomes of the ioctls.
    bool setFlag(bool on) {
        // Opening read-only is enough for both ioctls, and O_DIRECTORY makes the open fail if the
        // path is not a folder.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString m_path;
    // True only after setFlag(true) worked; the destructor relies on it to leave a folder alone
    // whose flag could not be set.
    bool m_set = false;
};

} // namespace

using zipfixture::ZipEntry;

// Qt Test runs the private slots in the order declared here. A slot named like another plus
// "_data" is not a test: it fills the table of rows, and the test of that name then runs once for
// each row, reading the columns with QFETCH. Column names and types have to agree between the two.
// Each test builds its own temporary folder or fixture, so no state passes from one to the next.
class TstTransferZip : public QObject {
    Q_OBJECT
private slots:
    void zipDirectoryEntries();
    void hostileArchive_data();
    void hostileArchive();
    void linkInsideTargetDoesNotLeadOut();
    void unreadableArchive();
    void entryPastItsCapIsNotWritten();
    void fullDiskKeepsTheOldFile();
    void lyingArchiveIsRefusedWhole_data();
    void lyingArchiveIsRefusedWhole();
    void noFolderThroughALink_data();
    void noFolderThroughALink();
    void unpackingStopsAtTheFirstRefusal();
    void entryCountIsCapped_data();
    void entryCountIsCapped();
    void totalCapCountsEveryEntry_data();
    void totalCapCountsEveryEntry();
    void failedArchiveChangesNoFile_data();
    void failedArchiveChangesNoFile();
    void folderEntriesMakeNoFolder();
    void renameRefusalChangesNoFile_data();
    void renameRefusalChangesNoFile();
    void packageRefusesFoldersInPlaceOfProgramFiles_data();
    void packageRefusesFoldersInPlaceOfProgramFiles();
    void packagePathDepthIsBounded_data();
    void packagePathDepthIsBounded();
    void packageCarries_data();
    void packageCarries();
    void packageWriting();
    void packageRefusesEscapingScaleName();
    void packageSameNameReplaced();
    void valueTypeRule_data();
    void valueTypeRule();
    void applyPackage();
    void applyRefusesHostileNames();
    void applyWithoutCfgChangesNothing();
    void applyBoundsTheFile_data();
    void applyBoundsTheFile();
};

// Packs a folder holding one file of each kind that matters, compares the entry list, then unpacks
// the result elsewhere. Left out are names ending in lower-case ".zip", hidden files and symbolic
// links; "keep.ZIP" shows that the suffix is compared with regard to case.
void TstTransferZip::zipDirectoryEntries() {
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("pkg"));
    QVERIFY(writeTextFile(src + "/a.PLU", "plu"));
    QVERIFY(writeTextFile(src + "/sub/label.scr", "label"));
    QVERIFY(writeTextFile(src + "/old.zip", "skip me"));
    QVERIFY(writeTextFile(src + "/keep.ZIP", "upper case suffix is kept"));
    QVERIFY(writeTextFile(src + "/.hidden", "hidden"));
    // The link is made before its target, which the next line writes. By the time the folder is
    // packed the link leads to a readable file, so its absence from the archive comes from being a
    // link and not from being broken.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.txt")), src + "/link.txt"));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("outside.txt")), "outside"));
    // The archive is written into the very folder being packed, as a package is, so the expected
    // list also proves that it does not contain itself.
    const QString zip = src + "/pkg.zip";
    QVERIFY(zipDirectory(src, zip));
    // The parentheses around the braced list are needed: without them the preprocessor would take
    // its commas as separators between macro arguments.
    QCOMPARE(entryNames(zip), (QStringList{"a.PLU", "keep.ZIP", "sub/label.scr"}));

    QTemporaryDir out;
    QStringList written;
    QVERIFY(unzipTo(zip, out.path(), &written));
    QCOMPARE(readAll(out.filePath("sub/label.scr")), QByteArray("label"));
    // Only files are counted: a.PLU, keep.ZIP and sub/label.scr make 3, and the folder "sub" made
    // on the way adds nothing.
    QCOMPARE(written.size(), 3);
}

void TstTransferZip::hostileArchive_data() {
    QTest::addColumn<QString>("name");
    // One folder down and two up ends one level above the target. The next row goes two down and
    // three up, to the same place, so looking at the first part of the name alone finds neither.
    QTest::newRow("climbs through a folder") << "a/../../x.txt";
    QTest::newRow("climbs deeper") << "a/b/../../../x.txt";
    // On Linux a backslash is an ordinary character of a file name, so the system itself would see
    // a single odd name here. The archive has to be refused all the same.
    QTest::newRow("backslash climb") << "a\\..\\..\\x.txt";
    QTest::newRow("parent at start") << "../x.txt";
    QTest::newRow("absolute") << "/tmp/x.txt";
}

void TstTransferZip::hostileArchive() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("evil.zip"));
    {
        QZipWriter w(zip);
        // The harmless entry comes first on purpose: an unpacker that wrote entries as it met them
        // would leave good.txt behind before it reached the bad name.
        w.addFile(QStringLiteral("good.txt"), "good");
        w.addFile(name, "evil");
        w.close();
    }
    // The target lies two levels below the temporary folder. Each climbing row ends at work/x.txt,
    // which is still inside that folder, so the tree listing below would show a file that got out.
    const QString dest = dir.filePath(QStringLiteral("work/inner"));
    QVERIFY(QDir().mkpath(dest));
    QStringList written;
    QString refused;
    QVERIFY(!unzipTo(zip, dest, &written, MaxZipEntryBytes, ZipEntryFilter(), &refused));
    // The names are looked at before anything is written: nothing of it lands.
    QCOMPARE(written, QStringList());
    // The name is reported exactly as the archive spells it, backslashes included, not in a
    // cleaned-up form.
    QCOMPARE(refused, name);
    QCOMPARE(treeFiles(dir.path()), (QStringList{"evil.zip"}));
    // The row with the absolute name aims outside the temporary folder. Some other program may own
    // a file of that name, so only the content "evil" counts as a failure.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/x.txt")) || readAll(QStringLiteral("/tmp/x.txt")) != "evil");
}

void TstTransferZip::linkInsideTargetDoesNotLeadOut() {
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("work"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(dest));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, dest + "/link"));
    const QString zip = dir.filePath(QStringLiteral("a.zip"));
    {
        QZipWriter w(zip);
        // As text this name is harmless: it has no ".." and is not absolute. Only a look at what
        // "link" is on disk shows that the file would land in the outside folder.
        w.addFile(QStringLiteral("link/x.txt"), "evil");
        w.close();
    }
    QVERIFY(!unzipTo(zip, dest));
    QVERIFY(!QFile::exists(outside + "/x.txt"));
}

// Covers a file that is no archive and one that does not exist, the latter through both entry
// points. Each must count as a failure and not as an archive that happens to have no entries.
void TstTransferZip::unreadableArchive() {
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath("bad.zip"), "this is no zip file"));
    QVERIFY(!unzipTo(dir.filePath("bad.zip"), dir.filePath("out")));
    QVERIFY(!unzipTo(dir.filePath("missing.zip"), dir.filePath("out")));
    QVERIFY(!extractZip(dir.filePath("missing.zip"), dir.filePath("out2")));
}

// With a cap of 1,000 bytes an entry, small.txt (900) fits and big.txt (50,000) does not. The
// fitting entry stands first, so the test also proves that it is not left in the target folder
// once the second one fails.
void TstTransferZip::entryPastItsCapIsNotWritten() {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("bomb.zip"));
    {
        QZipWriter w(zip);
        // Compressing makes the packed size of big.txt tiny, far below the cap, so a check of
        // packed sizes alone would let it through.
        w.setCompressionPolicy(QZipWriter::AlwaysCompress);
        w.addFile(QStringLiteral("small.txt"), QByteArray(900, 'a'));
        w.addFile(QStringLiteral("big.txt"), QByteArray(50000, '\0')); // a few dozen bytes deflated
        w.close();
    }
    QStringList written;
    QVERIFY(!unzipTo(zip, dir.filePath("out"), &written, 1000));
    // The entry before it was written into the staging folder only.
    QCOMPARE(written, QStringList());
    QCOMPARE(treeEntries(dir.filePath("out")), QStringList());
    // The cap is inclusive: an entry of exactly 50,000 bytes passes a cap of 50,000.
    QVERIFY(unzipTo(zip, dir.filePath("out2"), &written, 50000));
    QCOMPARE(QFileInfo(dir.filePath("out2/big.txt")).size(), 50000);
}

// The disk fills up while an entry replaces a file of the work folder: the
// unpacking fails and the old file stays whole, with no half file beside it.
void TstTransferZip::fullDiskKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(dest));
    const QByteArray old(100, 'o');
    QVERIFY(writeBytes(dest + "/shop.PLU", old));
    const QString zip = dir.filePath(QStringLiteral("update.zip"));
    {
        QZipWriter w(zip);
        w.setCompressionPolicy(QZipWriter::AlwaysCompress);
        // The new content is twenty times the size of the old file, so it cannot fit under the
        // limit set below, however the file is replaced.
        w.addFile(QStringLiteral("shop.PLU"), QByteArray(2000, 'n'));
        w.close();
    }
    {
        // 100 + 100 gives a limit of 200 bytes: the old file fits and the new one of 2,000 breaks
        // off part-way. Writing over shop.PLU in place would therefore destroy the old content,
        // which the comparison below would show. The archive is written before this block, since
        // it must not fall under the limit itself.
        FileSizeLimit full(rlim_t(old.size() + 100));
        QVERIFY(full.isActive());
        QVERIFY(!unzipTo(zip, dest));
    }
    QCOMPARE(readAll(dest + "/shop.PLU"), old);
    QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{QStringLiteral("shop.PLU")});
}

// Names and kinds an unpacker must not take at their word: a link under any
// spelling and a name cut at a NUL refuse the whole archive.
void TstTransferZip::lyingArchiveIsRefusedWhole_data() {
    QTest::addColumn<ZipEntry>("entry");
    QTest::newRow("link named ./x") << ZipEntry::link("./x.PLU", "/etc/passwd");
    QTest::newRow("link named .x") << ZipEntry::link(".x", "/etc");
    // The byte E9 is a letter in Latin-1 but no valid UTF-8 on its own, so the entry has to be
    // recognised as a link even if its name does not survive decoding. A hex escape swallows every
    // hex digit after it; here "t" and "." end it.
    QTest::newRow("link with a Latin-1 name") << ZipEntry::link("\xE9t\xE9.PLU", "/etc/passwd");
    ZipEntry utf8 = ZipEntry::link("caf\xC3\xA9.PLU", "/etc/passwd");
    // Bit 11 of a zip entry's flags says that its name is UTF-8. Together with the Latin-1 row
    // this covers both ways of decoding a name.
    utf8.flags = 0x800;
    QTest::newRow("link with a UTF-8 name") << utf8;
    ZipEntry dos = ZipEntry::link("plain.PLU", "/etc/passwd");
    // Host system 0 stands for MS-DOS in the zip format, where Unix mode bits have no meaning by
    // the book. An entry whose mode says "link" is refused even so.
    dos.hostSystem = 0;
    QTest::newRow("link mode from another system") << dos;
    // The trailing slash says folder while the mode says link, so whoever looks at the name alone
    // would miss the link.
    QTest::newRow("link as a folder") << ZipEntry::link("dir/", "/etc");
    // The explicit length keeps the NUL inside the array: 10 bytes of SYSTEM.CFG, the NUL and 4
    // bytes of ".txt" make 15. A check of the suffix sees ".txt", while a system call that stops
    // at the NUL would open SYSTEM.CFG.
    QTest::newRow("NUL before a harmless suffix")
        << ZipEntry::stored(QByteArray("SYSTEM.CFG\0.txt", 15), "[Default]\nCopies=99\n");
    // Two bytes of "DB", the NUL, the slash and the five of "x.PLU" make 9. Change a name and its
    // length together, or the array is cut short or reads past the literal.
    QTest::newRow("NUL in a folder name") << ZipEntry::stored(QByteArray("DB\0/x.PLU", 9), "evil");
}

void TstTransferZip::lyingArchiveIsRefusedWhole() {
    QFETCH(ZipEntry, entry);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("lying.zip"));
    // The archive is built byte by byte by the fixture so that flags, host system and names can
    // contradict each other. The sound entry in front must not land either.
    QVERIFY(writeBytes(zip, zipfixture::zipArchive({ZipEntry::stored("good.PLU", "good"), entry})));
    const QString dest = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(dest));
    QStringList written;
    QString refused;
    QVERIFY(!unzipTo(zip, dest, &written, MaxZipEntryBytes, ZipEntryFilter(), &refused));
    QCOMPARE(written, QStringList());
    // Only the presence of a name is checked, not its spelling, so the test does not fix how a NUL
    // or a byte beyond ASCII is turned into a QString.
    QVERIFY(!refused.isEmpty());
    QCOMPARE(treeEntries(dest), QStringList());
}

// Folders are made one level at a time, and a level that is a symbolic link
// stops it, wherever the link leads.
void TstTransferZip::noFolderThroughALink_data() {
    // The rows depend on two links that the test makes in the work folder: "out" leads to a folder
    // beside it and "back" leads to its own subfolder "inner". A link back in is refused too,
    // although the file would end up inside the work folder.
    QTest::addColumn<QString>("name");
    QTest::newRow("file below a new folder, through a link out") << "out/sub/x.PLU";
    QTest::newRow("folder entry through a link out") << "out/newdir/";
    QTest::newRow("deeper folder entry through a link out") << "out/a/b/";
    QTest::newRow("file below a new folder, through a link back in") << "back/sub/x.PLU";
    QTest::newRow("file through a link back in") << "back/x.PLU";
}

void TstTransferZip::noFolderThroughALink() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("work"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(dest + "/inner"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, dest + "/out"));
    QVERIFY(QFile::link(dest + "/inner", dest + "/back"));
    const QString zip = dir.filePath(QStringLiteral("a.zip"));
    // A name ending in a slash is a folder entry and carries no data; other names get four bytes,
    // so a file that did get through would be visible.
    QVERIFY(writeBytes(zip, zipfixture::zipArchive({ZipEntry::stored(name.toUtf8(), name.endsWith('/') ? "" : "data")})));
    QVERIFY(!unzipTo(zip, dest));
    QCOMPARE(treeEntries(outside), QStringList());
    // The "back" rows would write into "inner", the "out" rows into "outside"; both are checked
    // for every row, so neither target can be missed.
    QCOMPARE(treeEntries(dest + "/inner"), QStringList());
}

// The first entry that cannot be written ends the unpacking; entries that
// share one local header (the same data inflated over and over) refuse it.
void TstTransferZip::unpackingStopsAtTheFirstRefusal() {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("bomb.zip"));
    {
        QZipWriter w(zip);
        w.setCompressionPolicy(QZipWriter::AlwaysCompress);
        // The order is the reverse of entryPastItsCapIsNotWritten: the entry over the cap comes
        // first and one that would fit follows. Skipping the bad entry and carrying on would leave
        // small.txt behind.
        w.addFile(QStringLiteral("big.txt"), QByteArray(50000, '\0'));
        w.addFile(QStringLiteral("small.txt"), QByteArray(900, 'a'));
        w.close();
    }
    QStringList written;
    QVERIFY(!unzipTo(zip, dir.filePath("out"), &written, 1000));
    QCOMPARE(written, QStringList());
    QVERIFY(!QFile::exists(dir.filePath("out/small.txt")));

    const QByteArray data(4000, 'p');
    ZipEntry first = ZipEntry::deflated("a.PLU", data);
    // Four entries, a.PLU and copy0 to copy2, all point at the same packed data, so 4,000 bytes
    // stored once would inflate to 16,000.
    QList<ZipEntry> shared{first};
    for (int k = 0; k < 3; ++k) {
        ZipEntry again = first;
        // Each copy gets a name of its own; otherwise the archive could be refused for a repeated
        // name instead of for the shared data.
        again.name = "copy" + QByteArray::number(k) + ".PLU";
        // The number is the index in the list of the entry whose data is used again, here a.PLU at
        // the front.
        again.sharesDataOf = 0;
        shared << again;
    }
    const QString sharing = dir.filePath(QStringLiteral("shared.zip"));
    QVERIFY(writeBytes(sharing, zipfixture::zipArchive(shared)));
    QString refused;
    QVERIFY(!unzipTo(sharing, dir.filePath("out2"), &written, MaxZipEntryBytes, ZipEntryFilter(), &refused));
    // The first user of the data is not at fault; the refusal names the first entry that uses it
    // again.
    QCOMPARE(refused, QStringLiteral("copy0.PLU"));
    QCOMPARE(written, QStringList());
    QCOMPARE(treeEntries(dir.filePath("out2")), QStringList());
}

// The two rows sit on either side of the limit: exactly MaxZipEntries entries still unpack, one
// more refuses the archive as a whole.
void TstTransferZip::entryCountIsCapped_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("unpacked");
    QTest::newRow("at the cap") << int(MaxZipEntries) << true;
    QTest::newRow("one past the cap") << int(MaxZipEntries) + 1 << false;
}

void TstTransferZip::entryCountIsCapped() {
    QFETCH(int, count);
    QFETCH(bool, unpacked);
    QList<ZipEntry> entries;
    for (int k = 0; k < count; ++k)
        entries << ZipEntry::stored("f" + QByteArray::number(k) + ".PLU", "x");
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("many.zip"));
    QVERIFY(writeBytes(zip, zipfixture::zipArchive(entries)));
    QStringList written;
    QCOMPARE(unzipTo(zip, dir.filePath("out"), &written), unpacked);
    // No middle way is accepted: the list holds either every entry or none, not the ones up to the
    // cap.
    QCOMPARE(written.size(), unpacked ? count : 0);
}

void TstTransferZip::totalCapCountsEveryEntry_data() {
    QTest::addColumn<qint64>("totalCap");
    QTest::addColumn<quint32>("claimedSize"); // what each entry says of itself
    QTest::addColumn<bool>("unpacked");
    // Three entries of 400 bytes make 1,200. Here the stated sizes already show that this is over
    // 1,000. In the next two rows they add up to 3, so only counting the bytes while inflating
    // finds it. The pair 1,199 and 1,200 proves that the total may be reached but not passed by a
    // single byte.
    QTest::newRow("three entries of 400 bytes against 1,000") << qint64(1000) << quint32(400) << false;
    QTest::newRow("the same, each claiming 1 byte") << qint64(1000) << quint32(1) << false;
    QTest::newRow("claiming 1 byte, against 1,199") << qint64(1199) << quint32(1) << false;
    QTest::newRow("against 1,200") << qint64(1200) << quint32(400) << true;
}

// The total cap counts the bytes of every entry, each below its own cap,
// as stated and as inflated.
void TstTransferZip::totalCapCountsEveryEntry() {
    QFETCH(qint64, totalCap);
    QFETCH(quint32, claimedSize);
    QFETCH(bool, unpacked);
    QTemporaryDir dir;
    QList<ZipEntry> entries;
    for (const char *name : {"a.PLU", "b.PLU", "c.PLU"}) {
        ZipEntry e = ZipEntry::deflated(name, QByteArray(400, name[0]));
        // Changes only the size the entry states about itself; the packed data still inflates to
        // 400 bytes.
        e.claimedSize = claimedSize;
        entries << e;
    }
    const QString zip = dir.filePath(QStringLiteral("three.zip"));
    QVERIFY(writeBytes(zip, zipfixture::zipArchive(entries)));
    QStringList written;
    // The cap for one entry is 1,000 here, well above the 400 each of them holds, so a refusal can
    // only come from the total.
    QCOMPARE(unzipTo(zip, dir.filePath("out"), &written, 1000, ZipEntryFilter(), nullptr, totalCap),
             unpacked);
    QCOMPARE(written.size(), unpacked ? 3 : 0);
    QCOMPARE(treeEntries(dir.filePath("out")),
             unpacked ? (QStringList{"a.PLU", "b.PLU", "c.PLU"}) : QStringList());
}

// An archive that fails after some of its entries were written changes no
// file: the work folder's files stay byte for byte, nothing new appears, no
// staging folder is left behind.
void TstTransferZip::failedArchiveChangesNoFile_data() {
    QTest::addColumn<QList<ZipEntry>>("entries");
    QTest::addColumn<qint64>("totalCap");
    QTest::addColumn<qint64>("fileSizeLimit"); // 0: none
    // These three entries stand in front in every row and are sound by themselves: 29, 400 and 300
    // bytes, 729 together. The trouble comes after at least two of them, when there is already
    // something to undo. "sub/keys.key" also needs a folder that the work folder does not have
    // yet.
    const ZipEntry cfg = ZipEntry::deflated("ftpupdate.cfg", "[UpdateSet]\nPluFile=shop.PLU\n");
    const ZipEntry plu = ZipEntry::deflated("shop.PLU", QByteArray(400, 'n'));
    const ZipEntry keys = ZipEntry::deflated("sub/keys.key", QByteArray(300, 'k'));
    ZipEntry damaged = ZipEntry::deflated("last.PLU", QByteArray(400, 'd'));
    // Flipping one bit of the checksum leaves the data as it is: it inflates to the right length
    // and fails only the comparison at its end.
    damaged.crc ^= 1;
    QTest::newRow("damaged last entry")
        << QList<ZipEntry>{cfg, plu, keys, damaged} << qint64(MaxZipTotalBytes) << qint64(0);
    // Entries that claim less than they hold get past the look at the
    // stated sizes and are stopped while inflating.
    ZipEntry pastTotal = ZipEntry::deflated("last.PLU", QByteArray(400, 'l'));
    // By the stated sizes the total is 729 + 1 = 730, below the cap of 1,000 in this row. The real
    // total is 729 + 400 = 1,129.
    pastTotal.claimedSize = 1;
    QTest::newRow("past the total cap at the last entry")
        << QList<ZipEntry>{cfg, plu, keys, pastTotal} << qint64(1000) << qint64(0);
    // 60,000 bytes are more than the 50,000 that the test allows one entry. This row claims a
    // single byte; the row after it states the true size, so both the early look and the count
    // while inflating are covered.
    ZipEntry pastEntry = ZipEntry::deflated("last.PLU", QByteArray(60000, 'l'));
    pastEntry.claimedSize = 1;
    QTest::newRow("past the entry cap at the last entry")
        << QList<ZipEntry>{cfg, plu, keys, pastEntry} << qint64(MaxZipTotalBytes) << qint64(0);
    QTest::newRow("stated past the entry cap")
        << QList<ZipEntry>{cfg, plu, keys, ZipEntry::deflated("last.PLU", QByteArray(60000, 'l'))}
        << qint64(MaxZipTotalBytes) << qint64(0);
    // The first three entries each stay below the limit of 2,000 bytes a file and can be written;
    // the last one, with 5,000, cannot.
    QTest::newRow("disk full at the last entry")
        << QList<ZipEntry>{cfg, plu, keys, ZipEntry::deflated("last.PLU", QByteArray(5000, 'l'))}
        << qint64(MaxZipTotalBytes) << qint64(2000);
    // A file where another entry needs a folder: found before any move.
    QTest::newRow("a file in the way of a folder")
        << QList<ZipEntry>{cfg, plu, ZipEntry::deflated("sub", "x"), keys} << qint64(MaxZipTotalBytes)
        << qint64(0);
}

void TstTransferZip::failedArchiveChangesNoFile() {
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(qint64, totalCap);
    QFETCH(qint64, fileSizeLimit);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    // Two of the old files have namesakes in the archive and would be replaced by it, the third
    // has none. Both kinds have to come through untouched.
    QVERIFY(writeBytes(work + "/shop.PLU", "old plu"));
    QVERIFY(writeBytes(work + "/ftpupdate.cfg", "[UpdateSet]\nPluFile=old.PLU\n"));
    QVERIFY(writeBytes(work + "/other.txt", "untouched"));
    const QStringList before = treeEntries(work);
    const QString zip = dir.filePath(QStringLiteral("update.zip"));
    QVERIFY(writeBytes(zip, zipfixture::zipArchive(entries)));
    QStringList written;
    // Starts as true so that the check below can only pass if unzipTo itself reported a failure.
    bool complete = true;
    if (fileSizeLimit > 0) {
        // The braces matter: with parentheses the line would declare a function named full instead
        // of an object, and no limit would be set. The object lives only around this one call,
        // which is why the call is written out in both branches.
        FileSizeLimit full{rlim_t(fileSizeLimit)};
        QVERIFY(full.isActive());
        complete = unzipTo(zip, work, &written, 50000, ZipEntryFilter(), nullptr, totalCap);
    } else {
        complete = unzipTo(zip, work, &written, 50000, ZipEntryFilter(), nullptr, totalCap);
    }
    QVERIFY(!complete);
    QCOMPARE(written, QStringList());
    // The listing compares names, so it would not notice a file whose content was exchanged; the
    // two reads that follow cover that.
    QCOMPARE(treeEntries(work), before);
    QCOMPARE(readAll(work + "/shop.PLU"), QByteArray("old plu"));
    QCOMPARE(readAll(work + "/ftpupdate.cfg"), QByteArray("[UpdateSet]\nPluFile=old.PLU\n"));
}

// The file system refuses the third entry's move into place (a name or a
// path longer than it takes, a folder that takes no new file): the first
// two, already staged, are not in place either, the old files are byte for
// byte as they were, and nothing of the archive is left in the folder (no
// staging folder, no folders made for it).
void TstTransferZip::renameRefusalChangesNoFile_data() {
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<QString>("lockedFolder"); // made and locked first ("" none)
    // 300 letters and the four of ".PLU" make 304 bytes, past the 255 that Linux file systems
    // commonly take for one name.
    QTest::newRow("name longer than a folder takes") << QByteArray(300, 'b') + ".PLU" << QString();
    QByteArray deep;
    // Adds two bytes at a time and stops at 4,202, past the 4,096 bytes Linux takes for a path,
    // though each folder name is a single letter.
    while (deep.size() <= 4200)
        deep += "d/";
    QTest::newRow("path longer than the file system takes") << deep + "x.PLU" << QString();
    // 251 + 4 = 255 bytes, just what one name may have, so only the length of the whole path can
    // be the reason for the refusal.
    QTest::newRow("255 bytes in a path longer than it takes") << deep + QByteArray(251, 'b') + ".PLU" << QString();
    QTest::newRow("folder that takes no new file") << QByteArray("locked/b.PLU") << "locked";
    // Differs from the row before in what fails: here the folder "sub" cannot be made, there the
    // file cannot be moved in.
    QTest::newRow("a new folder in a folder that takes none") << QByteArray("locked/sub/b.PLU") << "locked";
}

void TstTransferZip::renameRefusalChangesNoFile() {
    QFETCH(QByteArray, third);
    QFETCH(QString, lockedFolder);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    QVERIFY(writeBytes(work + "/a.PLU", "old plu"));
    QVERIFY(writeBytes(work + "/ftpupdate.cfg", "[UpdateSet]\nPluFile=old.PLU\n"));
    // Declared after the temporary folder and so destroyed before it. That order clears the
    // immutable flag in time for the folder to be removed, also when a check fails and the test
    // returns early.
    std::unique_ptr<ImmutableFolder> locked;
    if (!lockedFolder.isEmpty()) {
        // The folder has to be made before it is locked, and the listing taken further down
        // already includes it.
        QVERIFY(QDir(work).mkdir(lockedFolder));
        locked = std::make_unique<ImmutableFolder>(work + QLatin1Char('/') + lockedFolder);
        if (!locked->isSet())
            QSKIP("this file system has no immutable flag");
    }
    const QStringList before = treeEntries(work);
    const QString zip = dir.filePath(QStringLiteral("update.zip"));
    // The first two entries replace files that are there, the third is the one that cannot be put
    // in place. A loop that moved files one after another would already have exchanged both by
    // then.
    QVERIFY(writeBytes(zip, zipfixture::zipArchive(
                                {ZipEntry::deflated("ftpupdate.cfg", "[UpdateSet]\nPluFile=a.PLU\n"),
                                 ZipEntry::deflated("a.PLU", "new plu"), ZipEntry::deflated(third, "third")})));
    // Starts with a leftover on purpose: a failed call has to empty the caller's list, not merely
    // add nothing to it.
    QStringList written{QStringLiteral("not cleared")};
    QVERIFY(!unzipTo(zip, work, &written));
    QCOMPARE(written, QStringList());
    QCOMPARE(treeEntries(work), before);
    QCOMPARE(readAll(work + "/a.PLU"), QByteArray("old plu"));
    QCOMPARE(readAll(work + "/ftpupdate.cfg"), QByteArray("[UpdateSet]\nPluFile=old.PLU\n"));
}

// A folder entry makes nothing by itself; folders are made only as the
// parents of the files written into them.
void TstTransferZip::folderEntriesMakeNoFolder() {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("folders.zip"));
    QVERIFY(writeBytes(zip, zipfixture::zipArchive(
                                {ZipEntry::stored("empty/", ""), ZipEntry::stored("a/b/c/", ""),
                                 ZipEntry::stored("plu/", ""), ZipEntry::stored("plu/shop.PLU", "plu")})));
    QStringList written;
    QVERIFY(unzipTo(zip, dir.filePath("out"), &written));
    QCOMPARE(written, QStringList{"plu/shop.PLU"});
    // "plu" is there because shop.PLU needed it, not because of its own folder entry; "empty" and
    // "a/b/c", which hold no file, are missing.
    QCOMPARE(treeEntries(dir.filePath("out")), (QStringList{"plu", "plu/shop.PLU"}));
}

// A received package may not make a folder where the program keeps a file
// of its own (the program would then fail to write that file), whether as a
// folder entry or as the folder of a file that is let in.
void TstTransferZip::packageRefusesFoldersInPlaceOfProgramFiles_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("stored passwords as a folder") << QByteArray("ParamCfg.dat/");
    QTest::newRow("edition switches as a folder") << QByteArray("vctdata.dat/");
    QTest::newRow("local settings as a folder") << QByteArray("localdata.dat/");
    // The program's file is spelt SYSTEM.CFG. The name is refused in any case, even though Linux
    // would keep the two spellings apart.
    QTest::newRow("settings as a folder, other case") << QByteArray("system.cfg/");
    // A file called x.PLU is let in elsewhere by its suffix; here it is the folder it asks for
    // that refuses it.
    QTest::newRow("a PLU file below the edition switches") << QByteArray("vctdata.dat/x.PLU");
    QTest::newRow("a PLU file below the stored passwords") << QByteArray("ParamCfg.dat/sub/x.PLU");
    // The archive in the test also holds ftpupdate.cfg as a file, so in this row the same name
    // would have to be a file and a folder at once.
    QTest::newRow("the package's own settings as a folder") << QByteArray("ftpupdate.cfg/x.PLU");
}

void TstTransferZip::packageRefusesFoldersInPlaceOfProgramFiles() {
    QFETCH(QByteArray, entry);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    const QString zip = dir.filePath(QStringLiteral("update.zip"));
    QVERIFY(writeBytes(
        zip, zipfixture::zipArchive({ZipEntry::stored("ftpupdate.cfg", "[UpdateSet]\nPluFile=a.PLU\n"),
                                     ZipEntry::stored("a.PLU", "plu"),
                                     ZipEntry::stored(entry, entry.endsWith('/') ? "" : "x")})));
    const UnpackedUpdate unpacked = unpackUpdatePackage(zip, work);
    QVERIFY(!unpacked.complete);
    // The refusal names the third entry, which shows that the two ordinary ones before it were
    // accepted and yet left nothing in the folder.
    QCOMPARE(unpacked.refused, QString::fromLatin1(entry));
    QCOMPARE(treeEntries(work), QStringList());
}

// A package's folders go at most MaxZipPathDepth levels deep (a package
// carries its files a level or two deep); one entry deeper refuses the
// whole package, naming that entry, before anything is written.
void TstTransferZip::packagePathDepthIsBounded_data() {
    QTest::addColumn<int>("levels"); // folders and file
    QTest::addColumn<bool>("folderEntry");
    QTest::addColumn<bool>("unpacked");
    QTest::newRow("a file at the deepest level") << int(MaxZipPathDepth) << false << true;
    QTest::newRow("a file one level deeper") << int(MaxZipPathDepth) + 1 << false << false;
    QTest::newRow("a folder entry one level deeper") << int(MaxZipPathDepth) + 1 << true << false;
    // 1,899 times "a/" and "deep.PLU" come to 3,806 bytes, less than the 4,096 Linux takes for a
    // path, so this row is about depth and not about length.
    QTest::newRow("a file 1,900 levels deep") << 1900 << false << false;
}

void TstTransferZip::packagePathDepthIsBounded() {
    QFETCH(int, levels);
    QFETCH(bool, folderEntry);
    QFETCH(bool, unpacked);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // The last part of the path is a level of its own, hence one folder fewer than levels. With 3
    // levels the path is "a/a/deep.PLU", or "a/a/b/" for a folder entry.
    const QByteArray folders = QByteArray("a/").repeated(levels - 1);
    const QByteArray deep = folderEntry ? folders + "b/" : folders + "deep.PLU";
    const QString zip = dir.filePath(QStringLiteral("update.zip"));
    QVERIFY(writeBytes(zip, zipfixture::zipArchive({ZipEntry::stored("ftpupdate.cfg", "[UpdateSet]\nPluFile=a.PLU\n"),
                                                     ZipEntry::stored("a.PLU", "plu"),
                                                     ZipEntry::stored(deep, folderEntry ? "" : "x")})));
    const UnpackedUpdate out = unpackUpdatePackage(zip, work);
    QCOMPARE(out.complete, unpacked);
    if (unpacked) {
        // Reading the deepest file back proves that it arrived under its full path; the archive
        // gave it the single byte "x".
        QCOMPARE(readAll(work + QLatin1Char('/') + QString::fromLatin1(deep)), QByteArray("x"));
        return;
    }
    QCOMPARE(out.refused, QString::fromLatin1(deep));
    QCOMPARE(treeEntries(work), QStringList());
}

// Each row asks about one entry name. By itself a name is judged by its suffix, without regard to
// case, and by the folder it lies in. The third column lists what the package's own settings name:
// this lets in files of any kind, but does not open the program's own files and folders. A new
// rule needs a row with and a row without the name in that list.
void TstTransferZip::packageCarries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("carried");
    QTest::addColumn<QStringList>("named"); // by the package's ftpupdate.cfg
    QTest::newRow("its settings") << "ftpupdate.cfg" << true << QStringList();
    QTest::newRow("its settings, other case") << "FTPUPDATE.CFG" << true << QStringList();
    // The settings are taken only from the top of the package; the suffix .cfg does not let them
    // in anywhere else.
    QTest::newRow("settings in a folder") << "sub/ftpupdate.cfg" << false << QStringList();
    QTest::newRow("PLU file") << "new.PLU" << true << QStringList();
    QTest::newRow("PLU file in a folder") << "plu/shop.txp" << true << QStringList();
    QTest::newRow("PLU text file") << "prices.TXT" << true << QStringList();
    QTest::newRow("label") << "d0.scr" << true << QStringList();
    QTest::newRow("XML label, other case") << "D1.RML" << true << QStringList();
    QTest::newRow("hotkey file") << "keys.key" << true << QStringList();
    QTest::newRow("hotkey file, long suffix") << "keys.HotKey" << true << QStringList();
    QTest::newRow("messages") << "new.MSG" << true << QStringList();
    QTest::newRow("long messages") << "new.NMSG" << true << QStringList();
    QTest::newRow("advertisement") << "new.Info" << true << QStringList();
    QTest::newRow("a folder for them") << "plu/" << true << QStringList();
    QTest::newRow("manager") << "VKT500" << false << QStringList();
    QTest::newRow("label editor") << "YXVKTLabel" << false << QStringList();
    QTest::newRow("scale library") << "libyxslabelscale.so" << false << QStringList();
    QTest::newRow("function settings") << "SYSTEM.CFG" << false << QStringList();
    QTest::newRow("stored passwords") << "ParamCfg.dat" << false << QStringList();
    QTest::newRow("local settings") << "localdata.dat" << false << QStringList();
    QTest::newRow("project") << "shop.VKT" << false << QStringList();
    QTest::newRow("script") << "run.sh" << false << QStringList();
    // Only the last suffix counts, and a suffix with no name in front of it, as in the next row,
    // is not enough.
    QTest::newRow("PLU suffix, then another") << "a.PLU.so" << false << QStringList();
    QTest::newRow("suffix alone") << ".PLU" << false << QStringList();
    QTest::newRow("data base folder") << "DB/x.PLU" << false << QStringList();
    QTest::newRow("data base folder, other case") << "db/x.PLU" << false << QStringList();
    // A leading "./" must not hide the folder, and neither must a backslash, as the next row
    // shows. The name has to be brought into one form before its first folder is compared.
    QTest::newRow("data base folder behind a dot") << "./DB/x.PLU" << false << QStringList();
    QTest::newRow("data base folder, backslash") << "DB\\x.PLU" << false << QStringList();
    QTest::newRow("data base folder entry") << "DB/" << false << QStringList();
    QTest::newRow("translations") << "Lang/x.TXT" << false << QStringList();
    QTest::newRow("log folder") << "Log/x.TXT" << false << QStringList();
    QTest::newRow("pictures") << "Images/x.scr" << false << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
    // What a file system takes: 255 bytes a name.
    QTest::newRow("PLU file of 255 bytes") << QString(251, QLatin1Char('p')) + ".PLU" << true << QStringList();
    // 252 letters and the four of ".PLU" make 256 bytes, one more than a name may have; the row
    // above it stops at exactly 255.
    QTest::newRow("PLU file of 256 bytes") << QString(252, QLatin1Char('p')) + ".PLU" << false << QStringList();
    QTest::newRow("folder of 256 bytes") << QString(256, QLatin1Char('f')) + "/x.PLU" << false << QStringList();
    QTest::newRow("named, longer than a name may be")
        << QString(300, QLatin1Char('b')) + ".PLU" << false << QStringList{QString(300, QLatin1Char('b')) + ".PLU"};
    // The limit counts bytes and not characters. This letter takes three bytes in UTF-8, so 86 of
    // them and ".PLU" make 262 bytes in only 90 characters.
    QTest::newRow("named, letters beyond ASCII past 255 bytes")
        << QString(86, QChar(0x4EF7)) + ".PLU" << false << QStringList{QString(86, QChar(0x4EF7)) + ".PLU"};
    // What the package's own ftpupdate.cfg names travels whatever its kind:
    // any name a cell of the table of scales may hold.
    QTest::newRow("named PLU file without a suffix") << "shop" << true << QStringList{"shop"};
    QTest::newRow("named PLU file of another kind") << "shop.csv" << true << QStringList{"shop.csv"};
    QTest::newRow("named file in a folder") << "plu/shop" << true << QStringList{"plu/shop"};
    // The entry and the name in the settings are compared after dot parts are taken out, so
    // "./plu/shop" matches "plu/shop".
    QTest::newRow("named file, spelt with a dot part") << "./plu/shop" << true << QStringList{"plu/shop"};
    // The match stands last in the list, behind two empty names: every place counts, and empty
    // ones do not end the search.
    QTest::newRow("named hotkey file") << "keys.dat" << true << QStringList{"shop.PLU", "", "", "keys.dat"};
    QTest::newRow("not named") << "shop" << false << QStringList{"shop.csv"};
    // The program folder's own files stay its own, named or not.
    QTest::newRow("named data file") << "DeptSet.dat" << false << QStringList{"DeptSet.dat"};
    QTest::newRow("named file in the log folder") << "Log/plu.txp" << false << QStringList{"Log/plu.txp"};
    QTest::newRow("named settings of its own") << "ftpupdate.cfg" << true << QStringList{"ftpupdate.cfg"};
    // Unlike suffixes and the program's own names, a named file is matched with regard to case,
    // since on Linux "SHOP" and "shop" are two files.
    QTest::newRow("named in another case") << "SHOP" << false << QStringList{"shop"};
    // Never the program's own files, named or not.
    QTest::newRow("named settings") << "SYSTEM.CFG" << false << QStringList{"SYSTEM.CFG"};
    QTest::newRow("named stored passwords") << "ParamCfg.dat" << false << QStringList{"ParamCfg.dat"};
    QTest::newRow("named manager") << "VKT500" << false << QStringList{"VKT500"};
    QTest::newRow("named scale library")
        << "libyxslabelscale.so" << false << QStringList{"libyxslabelscale.so"};
    QTest::newRow("named file in the data base folder")
        << "DB/VKT500.db" << false << QStringList{"DB/VKT500.db"};
    // The file itself is no file of the program, but unpacking it would put a folder where
    // vctdata.dat belongs.
    QTest::newRow("named file below a settings file")
        << "vctdata.dat/x" << false << QStringList{"vctdata.dat/x"};
    QTest::newRow("folder in place of the passwords") << "ParamCfg.dat/" << false << QStringList();
    QTest::newRow("folder in place of the edition switches") << "vctdata.dat/" << false << QStringList();
    QTest::newRow("folder in place of the local settings") << "localdata.dat/" << false << QStringList();
    QTest::newRow("PLU file below the settings") << "SYSTEM.CFG/x.PLU" << false << QStringList();
    QTest::newRow("folder of the fetched archive") << "ftpDownload/upd.PLU" << false << QStringList();
}

void TstTransferZip::packageCarries() {
    QFETCH(QString, name);
    QFETCH(bool, carried);
    QFETCH(QStringList, named);
    QCOMPARE(updatePackageCarries(name, named), carried);
}

void TstTransferZip::packageWriting() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(CommFixture::Options{false, false}), qPrintable(fx.lastError()));
    const QString work = fx.dir();
    const QString exportDir = fx.filePath(QStringLiteral("export"));
    QVERIFY(fx.writeFile("plu/shop.PLU", "plu data"));
    QVERIFY(fx.writeFile("d0.scr", "label d0"));
    QVERIFY(fx.writeFile("keys.key", "1\n2\n"));
    // Written in capitals here and expected as "true" in the package below, which shows that the
    // values pass through the rule tested in valueTypeRule.
    fx.comm().setSystemValue(SysKey::GroupDefault, "IsPrintDate", "TRUE");
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "3");
    fx.comm().setSystemValue(SysKey::GroupUserWeightUnit, "2", "Pfund");
    // A stale file of an earlier save goes.
    QVERIFY(fx.writeFile("export/Scale A/stale.txt", "old"));

    QStringList fields;
    // A row of the table of scales as plain text. The places used here are 6 for the PLU file, 8
    // and 9 for the two labels and 10 for the hotkey file, the same columns that applyPackage
    // checks in the model.
    for (int i = 0; i < 16; ++i)
        fields << QString();
    fields[0] = "Y";
    fields[1] = "Scale A";
    fields[6] = "plu/shop.PLU";
    fields[8] = "d0.scr";
    fields[9] = "";
    fields[10] = "keys.key";
    // The PLU name is passed on its own besides the fields, and it is the argument that decides:
    // packageSameNameReplaced leaves place 6 empty and still gets its PLU file.
    QCOMPARE(writeUpdatePackage(fields, fields[6], "Scale A", work, exportDir, *fx.comm().config()), 0);

    const QString pkg = exportDir + "/Scale A";
    // The folder holds the loose files and an archive of those same files, and stale.txt from
    // before is gone. Capitals sort before small letters, which puts "Scale A.zip" first.
    QCOMPARE(treeFiles(pkg),
             (QStringList{"Scale A.zip", "d0.scr", "ftpupdate.cfg", "keys.key", "plu/shop.PLU"}));
    QCOMPARE(entryNames(pkg + "/Scale A.zip"),
             (QStringList{"d0.scr", "ftpupdate.cfg", "keys.key", "plu/shop.PLU"}));
    YxUpdatefileCfg cfg(pkg + "/ftpupdate.cfg");
    QCOMPARE(cfg.pluFile(), QStringLiteral("plu/shop.PLU"));
    QCOMPARE(cfg.labelD0(), QStringLiteral("d0.scr"));
    QCOMPARE(cfg.labelD1(), QString());
    QCOMPARE(cfg.hotKeyFile(), QStringLiteral("keys.key"));
    QCOMPARE(cfg.getString("UserWeightUnit", "2"), QStringLiteral("Pfund"));
    // No unit 24 was set above. A missing key would give the fallback "absent", so the empty
    // result proves that the key is in the file with an empty value.
    QCOMPARE(cfg.getString("UserWeightUnit", "24", "absent"), QString()); // every key written
    QCOMPARE(cfg.getString("Default", "IsPrintDate"), QStringLiteral("true"));
    QCOMPARE(cfg.getString("Default", "Copies"), QStringLiteral("3"));
}

void TstTransferZip::packageRefusesEscapingScaleName() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    QVERIFY(fx.writeFile("a.PLU", "plu"));
    QVERIFY(fx.writeFile("keep/precious.txt", "keep"));
    // Two levels deep on purpose: from export/ftp the name "../../keep" leads exactly to the
    // folder with precious.txt. Since writing a package clears what an earlier one left, taking
    // that name would cost the file.
    const QString exportDir = fx.filePath("export/ftp");
    QVERIFY(QDir().mkpath(exportDir));
    QStringList fields;
    for (int i = 0; i < 16; ++i)
        fields << QString();
    fields[6] = "a.PLU";
    // A relative climb, an absolute path and a bare parent folder: three ways for a scale's name
    // to point outside the export folder.
    for (const QString &name : {QStringLiteral("../../keep"), QStringLiteral("/tmp"), QStringLiteral("..")}) {
        QCOMPARE(writeUpdatePackage(fields, "a.PLU", name, fx.dir(), exportDir, *fx.comm().config()), -1);
    }
    QCOMPARE(readAll(fx.filePath("keep/precious.txt")), QByteArray("keep"));
    // A PLU name that leaves the work directory cannot travel: no package
    // (a package without it would be refused by every scale's update).
    QCOMPARE(writeUpdatePackage(fields, "../../etc/passwd", "S", fx.dir(), exportDir, *fx.comm().config()),
             -1);
    // The refusal has to come before the folder for the package is made, so that no half package
    // is left.
    QVERIFY(!QFileInfo::exists(exportDir + "/S"));
}

void TstTransferZip::packageSameNameReplaced() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    QVERIFY(fx.writeFile("one.PLU", "1"));
    QVERIFY(fx.writeFile("two.PLU", "2"));
    const QString exportDir = fx.filePath("export");
    QStringList fields;
    for (int i = 0; i < 16; ++i)
        fields << QString();
    // Both calls use the same scale name but another PLU file. If the second one merely wrote over
    // the first, one.PLU would still lie in the folder and travel along.
    QCOMPARE(writeUpdatePackage(fields, "one.PLU", "Same", fx.dir(), exportDir, *fx.comm().config()), 0);
    QCOMPARE(writeUpdatePackage(fields, "two.PLU", "Same", fx.dir(), exportDir, *fx.comm().config()), 0);
    QCOMPARE(treeFiles(exportDir + "/Same"), (QStringList{"Same.zip", "ftpupdate.cfg", "two.PLU"}));
}

void TstTransferZip::valueTypeRule_data() {
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    QTest::newRow("TRUE text") << QVariant("TRUE") << QVariant(true);
    QTest::newRow("False text") << QVariant("False") << QVariant(false);
    // Only the words true and false are turned into another type; text that looks like a number
    // keeps its type.
    QTest::newRow("number text stays text") << QVariant("12") << QVariant("12");
    QTest::newRow("int") << QVariant(7) << QVariant(7);
    QTest::newRow("double") << QVariant(2.5) << QVariant(2.5);
    QTest::newRow("bool") << QVariant(true) << QVariant(true);
}

void TstTransferZip::valueTypeRule() {
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    const QVariant v = updatePackageValue(in);
    // The types are compared separately because QVariant can call values of different numeric
    // types equal, which would hide an unwanted conversion.
    QCOMPARE(v.userType(), out.userType());
    QCOMPARE(v, out);
}

void TstTransferZip::applyPackage() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    fx.comm().setSystemValue(SysKey::GroupDefault, "IsPrintDate", "false");
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "1");
    {
        // The block ends the object's life after sync(), so the settings are on disk before
        // applyUpdateConfig reads the folder.
        YxUpdatefileCfg cfg(fx.filePath("ftpupdate.cfg"));
        cfg.setPluFile("new.PLU");
        cfg.setLabelD0("");
        cfg.setLabelD1("d1.scr");
        cfg.setHotKeyFile("keys.key");
        cfg.setValue("UserWeightUnit", "3", "Unze");
        cfg.setValue("Default", "IsPrintDate", "TRUE");
        cfg.setValue("Default", "Copies", "4");
        // SYSTEM.CFG has no such key. A package may change settings that exist but not add new
        // ones, as the contains() check below shows.
        cfg.setValue("Default", "OnlyInFile", "x");
        cfg.sync();
    }
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "old.PLU", "old.txt", "d0.scr", "", "", "", "", "", "0"});
    // The same names as in the package in other letters: this row must keep its own spelling and
    // not be rewritten.
    fx.setRow(1, RowSpec{"B", "127.0.0.1", "NEW.plu", "new.plu", "", "D1.SCR", "KEYS.KEY", "", "", "", "0"});
    RowSpec unticked{"C", "127.0.0.1", "old.PLU"};
    // A row that is not ticked takes no part, so it keeps old.PLU although the name differs from
    // the package's.
    unticked.ticked = false;
    fx.setRow(2, unticked);

    const AppliedUpdate a = applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model());
    QCOMPARE(a.result, 0);
    QVERIFY(a.cellsChanged);
    QStandardItemModel *m = fx.model();
    QCOMPARE(m->item(0, 6)->text(), QStringLiteral("new.PLU"));
    // The package's PLU name goes into two columns, 6 and 7; this one held "old.txt" before.
    QCOMPARE(m->item(0, 7)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(m->item(0, 8)->text(), QString()); // an empty name clears the cell
    QCOMPARE(m->item(0, 9)->text(), QStringLiteral("d1.scr"));
    QCOMPARE(m->item(0, 10)->text(), QStringLiteral("keys.key"));
    // Equal without regard to case: left as they were.
    QCOMPARE(m->item(1, 6)->text(), QStringLiteral("NEW.plu"));
    QCOMPARE(m->item(1, 9)->text(), QStringLiteral("D1.SCR"));
    QCOMPARE(m->item(2, 6)->text(), QStringLiteral("old.PLU"));
    // A second object on the same file, so the checks do not depend on what the object handed to
    // applyUpdateConfig holds in memory.
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "IsPrintDate"), QStringLiteral("true"));
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("4"));
    QVERIFY(!check.contains("Default", "OnlyInFile"));
    // The group is called "UserWeightUnit" in the package and "User Weight Unit" in SYSTEM.CFG;
    // the value has to cross from one name to the other.
    QCOMPARE(check.getString("User Weight Unit", "3"), QStringLiteral("Unze"));

    // A second run finds nothing to change.
    QVERIFY(!applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model()).cellsChanged);
}

void TstTransferZip::applyRefusesHostileNames() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "1");
    {
        YxUpdatefileCfg cfg(fx.filePath("ftpupdate.cfg"));
        // The PLU name and the number of copies are fine by themselves; only the hotkey name
        // climbs out. Neither of the good values may be taken over, so the names have to be
        // checked before anything is changed.
        cfg.setPluFile("ok.PLU");
        cfg.setHotKeyFile("../../../etc/passwd");
        cfg.setValue("Default", "Copies", "9");
        cfg.sync();
    }
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "old.PLU"});
    const AppliedUpdate a = applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model());
    QCOMPARE(a.result, -1);
    QVERIFY(!a.cellsChanged);
    QCOMPARE(fx.model()->item(0, 6)->text(), QStringLiteral("old.PLU"));
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("1"));
}

void TstTransferZip::applyWithoutCfgChangesNothing() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "old.PLU"});
    const AppliedUpdate a = applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model());
    // A missing ftpupdate.cfg gives -2, which lets the caller tell it from a file that was found
    // but refused (-1).
    QCOMPARE(a.result, -2);
    QCOMPARE(fx.model()->item(0, 6)->text(), QStringLiteral("old.PLU"));
}

// A received ftpupdate.cfg is read once and bounded: a file of junk keys is
// refused instead of holding the GUI thread for every key SYSTEM.CFG has.
void TstTransferZip::applyBoundsTheFile_data() {
    QTest::addColumn<int>("junkKeys");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("tail"); // lines after the junk
    // Five names, one weight unit and one function setting besides the junk.
    QTest::newRow("keys at the cap") << int(MaxUpdateConfigKeys) - 7 << 0 << 0 << QByteArray();
    // The seven other keys count as well: cap - 6 junk keys and those 7 make one more than the
    // cap, while the row above lands on it exactly.
    QTest::newRow("one key past the cap") << int(MaxUpdateConfigKeys) - 6 << 0 << -1 << QByteArray();
    QTest::newRow("100,000 junk keys") << 100000 << 0 << -1 << QByteArray();
    // No junk keys here, so only the size can be the reason: the padding alone is as long as the
    // cap, and the ordinary lines come on top.
    QTest::newRow("file past the byte cap") << 0 << int(MaxUpdateConfigBytes) << -1 << QByteArray();
    // The rules of every settings file: a note costs its line; a file of
    // "[" lines is no settings file.
    QTest::newRow("a note among the keys") << 0 << 0 << 0 << QByteArray("sent from the head office\n");
    QTest::newRow("a file of [ lines") << 0 << 0 << -1 << QByteArray("[\n").repeated(2000);
}

void TstTransferZip::applyBoundsTheFile() {
    QFETCH(int, junkKeys);
    QFETCH(int, padding);
    QFETCH(int, result);
    QFETCH(QByteArray, tail);
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "1");
    for (int k = 0; k < 50; ++k) // keys the package lacks: each was a search of the whole file
        fx.comm().setSystemValue(SysKey::GroupDefault, "Setting" + QString::number(k), "s");
    QByteArray file("[UpdateSet]\nUpdateTime=2026.01.01 00:00:00\nPluFile=new.PLU\nLabelD0=\nLabelD1=\n"
                    "HotKeyfile=\n[UserWeightUnit]\n3=Unze\n[Default]\nCopies=4\n");
    // Room for 12 bytes a junk key is enough: the longest line, "J99999=x" with its line end, has
    // 9. It saves growing the array over and over with 100,000 keys.
    file.reserve(file.size() + junkKeys * 12 + padding + 16);
    file += "[Junk]\n";
    for (int k = 0; k < junkKeys; ++k)
        file += "J" + QByteArray::number(k) + "=x\n";
    // A line starting with ";" is a comment, so the padding adds to the size of the file without
    // adding to the number of keys.
    file += "; " + QByteArray(padding, 'p') + "\n";
    file += tail;
    QVERIFY(fx.writeFile("ftpupdate.cfg", file));
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "old.PLU"});

    const AppliedUpdate a = applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model());
    QCOMPARE(a.result, result);
    // The cell in the table and the setting in SYSTEM.CFG go together: either both take the
    // package's value or both keep the old one.
    QCOMPARE(fx.model()->item(0, 6)->text(), result == 0 ? QStringLiteral("new.PLU") : QStringLiteral("old.PLU"));
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "Copies"), result == 0 ? QStringLiteral("4") : QStringLiteral("1"));
    // The package does not mention this key, so its value stays "s" whether the package is taken
    // or refused.
    QCOMPARE(check.getString("Default", "Setting7"), QStringLiteral("s"));
}

// Supplies main(). The .moc file is included after it because the class with Q_OBJECT is defined
// in this source file and not in a header; without it the program would not link.
QTEST_MAIN(TstTransferZip)
#include "tst_transfer_zip.moc"
