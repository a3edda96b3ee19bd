/*
 * Checks the file helpers on a real folder: keeping a name inside a folder, probing for a locked
 * file, copying, removing a folder tree and writing the daily log. Each test builds its own small
 * tree under a ProgramDirFixture, calls one helper and then looks at both the return value and
 * what is left on disk. The daily log also depends on the local code page, which is program-wide
 * state and is put back after each test.
 */
#include "fixture_app.h"
#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/safepath.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, also when one failed or was
    // skipped, so a code page set by a log test does not reach the next one.
    void cleanup() { resetLocalCodec(); }

    void confinedPath_data();
    void confinedPath();
    void confinedPathRelativeDir();

    void isFileLocked();
    void copyFileToDir();
    void copyFileToDirMakesFolders();

    void removeDirRecursiveKeepSelf();
    void removeDirRecursiveSelf();
    void removeDirRecursiveEdgeCases();
    void removeDirRecursiveSymlinkOut();
    void removeDirRecursiveOnSymlinkPath();

    void dailyLogName();
    void dailyLogCrLfAndCodePage();
    void dailyLogCreatesFolder();
};

// The names are relative to the folder and may use either slash; the result has forward slashes
// and no "." or empty parts. Anything that could lead elsewhere is refused: absolute paths,
// network shares, drive letters and parent parts. An empty name and "." are refused too, since
// they name the folder itself and not a file in it.
void TestFiles::confinedPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result"); // relative to the folder; "-" = refused
    QTest::newRow("plain") << "a.PLU"
                           << "a.PLU";
    QTest::newRow("sub") << "sub/a.txt"
                         << "sub/a.txt";
    QTest::newRow("backslash sub") << "sub\\a.txt"
                                   << "sub/a.txt";
    QTest::newRow("dot part") << "./a.txt"
                              << "a.txt";
    QTest::newRow("double slash") << "sub//a.txt"
                                  << "sub/a.txt";
    // Only a whole part made of two dots counts as a parent step; two dots inside a name are
    // ordinary characters.
    QTest::newRow("name with dots") << "a..b.txt"
                                    << "a..b.txt";
    QTest::newRow("blank name") << "my file.key"
                                << "my file.key";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("dotdot") << ".."
                            << "-";
    QTest::newRow("parent") << "../x"
                            << "-";
    QTest::newRow("inner parent") << "a/../../x"
                                  << "-";
    // Resolved, this would still lie inside the folder, but a parent part is refused wherever it
    // stands.
    QTest::newRow("inner parent staying") << "a/../x"
                                          << "-";
    QTest::newRow("backslash parent") << "..\\x"
                                      << "-";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "-";
    QTest::newRow("unc") << "\\\\host\\share\\x"
                         << "-";
    QTest::newRow("drive") << "C:\\x.txt"
                           << "-";
    // On Windows a drive letter without a slash means the current folder of that drive, so it is
    // no name below the given folder either.
    QTest::newRow("drive relative") << "c:x.txt"
                                    << "-";
    QTest::newRow("dot only") << "."
                              << "-";
    // Put together from pieces because a plain literal would end at the zero character and test
    // just "a".
    QTest::newRow("nul") << QString("a") + QChar(0) + "b"
                         << "-";
}

void TestFiles::confinedPath() {
    QFETCH(QString, name);
    QFETCH(QString, result);
    ProgramDirFixture dir;
    // The leading :: is needed because this test slot has the same name as the function it tests
    // and would hide it.
    const QString got = ::confinedPath(dir.path(), name);
    if (result == "-")
        QCOMPARE(got, QString());
    else
        QCOMPARE(got, QDir::cleanPath(dir.path() + "/" + result));
}

// A relative folder is resolved against the current one, and a slash at its end makes no
// difference. The current folder belongs to the whole process, so the old one is put back at the
// end.
void TestFiles::confinedPathRelativeDir() {
    ProgramDirFixture dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkdir("work");
    QCOMPARE(::confinedPath("work", "x.txt"), QDir::cleanPath(dir.path() + "/work/x.txt"));
    QCOMPARE(::confinedPath("work/", "x.txt"), QDir::cleanPath(dir.path() + "/work/x.txt"));
    // The root already ends in a slash, so simply adding another one would give "//x.txt".
    QCOMPARE(::confinedPath("/", "x.txt"), QString("/x.txt"));
    QDir::setCurrent(old);
}

// The check renames the file to the same name with "bak" added and back again, so a free file must
// end up under its old name with nothing left behind. A missing file counts as not locked.
void TestFiles::isFileLocked() {
    ProgramDirFixture dir;
    const QString f = dir.file("a.PLU");
    QVERIFY(!::isFileLocked(f)); // missing
    QVERIFY(writeFile(f, "x"));
    QVERIFY(!::isFileLocked(f));
    QVERIFY(QFile::exists(f)); // renamed back
    QVERIFY(!QFile::exists(f + "bak"));
    // A non-empty folder in the way of the rename makes it fail.
    QVERIFY(QDir().mkpath(f + "bak/inner"));
    // The failed rename is what reports the file as locked, although no other program holds it
    // here. The file must keep its name and content.
    QVERIFY(::isFileLocked(f));
    QCOMPARE(readAll(f), QByteArray("x"));
}

// The destination is a variable because the function rewrites its backslashes in place, and the
// caller goes on with the changed text. The return value tells whether the destination can be
// used: an existing file gives false with replace off, while copying a file onto itself gives
// true.
void TestFiles::copyFileToDir() {
    ProgramDirFixture dir;
    const QString src = dir.file("src.txt");
    QVERIFY(writeFile(src, "new"));
    QString dest = dir.path() + "\\out\\dst.txt";
    QVERIFY(::copyFileToDir(src, dest, false));
    QCOMPARE(dest, dir.path() + "/out/dst.txt"); // caller's text changed
    QCOMPARE(readAll(dest), QByteArray("new"));
    QVERIFY(writeFile(dest, "old"));
    QVERIFY(!::copyFileToDir(src, dest, false)); // replace off: left alone
    QCOMPARE(readAll(dest), QByteArray("old"));
    QVERIFY(::copyFileToDir(src, dest, true));
    QCOMPARE(readAll(dest), QByteArray("new"));
    QString same = src;
    QVERIFY(::copyFileToDir(src, same, true)); // equal paths
    QString missing = dir.file("x/y.txt");
    QVERIFY(!::copyFileToDir(dir.file("none.txt"), missing, true));
    // The missing source must be noticed before the destination folder is made, or an empty "x"
    // would stay behind.
    QVERIFY(!QFileInfo::exists(dir.file("x")));
}

void TestFiles::copyFileToDirMakesFolders() {
    ProgramDirFixture dir;
    const QString src = dir.file("src.txt");
    QVERIFY(writeFile(src, "v"));
    QVERIFY(::copyFileToDir(src, dir.file("a/b/c/d.txt"), false));
    QCOMPARE(readAll(dir.file("a/b/c/d.txt")), QByteArray("v"));
}

// The false applies to the top folder only: subfolders are removed whole, at every depth, while
// the folder itself stays.
void TestFiles::removeDirRecursiveKeepSelf() {
    ProgramDirFixture dir;
    const QString d = dir.file("update");
    QVERIFY(QDir().mkpath(d + "/sub/deeper"));
    QVERIFY(writeFile(d + "/a.txt", "a"));
    QVERIFY(writeFile(d + "/sub/b.txt", "b"));
    QVERIFY(writeFile(d + "/sub/deeper/c.txt", "c"));
    QVERIFY(::removeDirRecursive(d, false));
    QVERIFY(QFileInfo(d).isDir());
    QVERIFY(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Last entry a subdirectory.
    QVERIFY(QDir().mkpath(d + "/only"));
    // This time the folder holds nothing but a subfolder, so the run ends on a folder and not on a
    // file, and the top folder must still be there afterwards.
    QVERIFY(::removeDirRecursive(d, false));
    QVERIFY(QFileInfo(d).isDir());
    QVERIFY(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void TestFiles::removeDirRecursiveSelf() {
    ProgramDirFixture dir;
    const QString d = dir.file("parent/update");
    QVERIFY(QDir().mkpath(d + "/sub"));
    QVERIFY(writeFile(d + "/sub/b.txt", "b"));
    QVERIFY(::removeDirRecursive(d, true));
    QVERIFY(!QFileInfo::exists(d));
    QVERIFY(QFileInfo(dir.file("parent")).isDir()); // no parent touched
}

// An empty path is an error, while a folder that is already gone counts as removed.
void TestFiles::removeDirRecursiveEdgeCases() {
    ProgramDirFixture dir;
    QVERIFY(!::removeDirRecursive(QString(), true));
    QVERIFY(::removeDirRecursive(dir.file("missing"), true));
    // Hidden entries are not listed: they stay, and the folder cannot go.
    const QString d = dir.file("h");
    QVERIFY(QDir().mkpath(d));
    QVERIFY(writeFile(d + "/.hidden", "x"));
    QVERIFY(writeFile(d + "/shown", "x"));
    QVERIFY(!::removeDirRecursive(d, true));
    QVERIFY(QFileInfo::exists(d + "/.hidden"));
    // A failure does not undo the work done so far: the visible file is gone even though the call
    // returned false.
    QVERIFY(!QFileInfo::exists(d + "/shown"));
}

// Links inside the tree are removed as links and not followed, whether they point to a folder, to
// a file or to nothing. Following the first one would empty a folder outside the tree.
void TestFiles::removeDirRecursiveSymlinkOut() {
    ProgramDirFixture dir;
    // Outside the folder: a directory with a file, and a single file.
    const QString outside = dir.file("outside");
    QVERIFY(QDir().mkpath(outside + "/keep"));
    QVERIFY(writeFile(outside + "/keep/precious.txt", "p"));
    QVERIFY(writeFile(outside + "/single.txt", "s"));
    const QString d = dir.file("update");
    QVERIFY(QDir().mkpath(d + "/sub"));
    QVERIFY(QFile::link(outside, d + "/linkToDir"));
    QVERIFY(QFile::link(outside + "/single.txt", d + "/sub/linkToFile"));
    // For a link without a target exists() says false, so a removal that relied on it would skip
    // the link and then fail on a folder that is not empty.
    QVERIFY(QFile::link(dir.file("nowhere"), d + "/dangling"));
    QVERIFY(::removeDirRecursive(d, true));
    QVERIFY(!QFileInfo::exists(d));
    // exists() follows links, so the link itself is asked about separately.
    QVERIFY(!QFileInfo(d + "/linkToDir").isSymLink());
    // The targets are untouched.
    QCOMPARE(readAll(outside + "/keep/precious.txt"), QByteArray("p"));
    QCOMPARE(readAll(outside + "/single.txt"), QByteArray("s"));
    QVERIFY(QFileInfo(outside + "/keep").isDir());
}

// The path given is itself a link. With false there is nothing to do, because emptying it would
// mean deleting inside the target; with true only the link goes.
void TestFiles::removeDirRecursiveOnSymlinkPath() {
    ProgramDirFixture dir;
    const QString outside = dir.file("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + "/f.txt", "f"));
    const QString link = dir.file("link");
    QVERIFY(QFile::link(outside, link));
    QVERIFY(::removeDirRecursive(link, false)); // nothing happens
    QCOMPARE(readAll(outside + "/f.txt"), QByteArray("f"));
    QVERIFY(::removeDirRecursive(link, true)); // the link goes, its target stays
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(readAll(outside + "/f.txt"), QByteArray("f"));
}

// Month and day always have two digits, so the names sort by date: 1 February 2024 gives
// Log20240201.txt. Without an argument the name is that of today.
void TestFiles::dailyLogName() {
    ProgramDirFixture dir;
    QCOMPARE(dailyLogFilePath(QDate(2024, 1, 31)), dir.path() + "/Log/Log20240131.txt");
    QCOMPARE(dailyLogFilePath(QDate(2024, 2, 1)), dir.path() + "/Log/Log20240201.txt");
    QCOMPARE(dailyLogFilePath(),
             dir.path() + "/Log/Log" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
}

// Each entry ends in exactly one CRLF: a bare line feed is widened, a missing end is added and an
// existing CRLF is not doubled. Text is written in the local code page, so the accented letter
// takes one byte in windows-1252.
void TestFiles::dailyLogCrLfAndCodePage() {
    ProgramDirFixture dir;
    QVERIFY(setLocalCodecName("windows-1252"));
    // Taken before the first write, because the log picks its file by the current date. If the day
    // changes in between, the lines are spread over two files and the comparison makes no sense.
    const QDate day = QDate::currentDate();
    writeDailyLog(QStringLiteral("Caf\u00e9 line 1\nline 2"));
    writeDailyLog("line 3\n");
    writeDailyLog("line 4\r\n");
    if (QDate::currentDate() != day)
        QSKIP("midnight passed during the test");
    QCOMPARE(readAll(dailyLogFilePath(day)), QByteArray("Caf\xe9 line 1\r\nline 2\r\nline 3\r\nline 4\r\n"));
    QVERIFY(setLocalCodecName("GBK"));
    writeDailyLog(QStringLiteral("\u4e2d"));
    // A new code page applies from the next entry on, here with two bytes for one character.
    // Earlier lines keep their bytes, as the file is only added to.
    QVERIFY(readAll(dailyLogFilePath(day)).endsWith("line 4\r\n\xd6\xd0\r\n"));
}

// The first entry creates the folder by itself. A log that cannot be written must not disturb the
// caller, so the second part expects the call to return normally and to leave the file in the way
// unchanged.
void TestFiles::dailyLogCreatesFolder() {
    ProgramDirFixture dir;
    QVERIFY(!QFileInfo::exists(dir.file("Log")));
    writeDailyLog("x");
    QVERIFY(QFileInfo(dir.file("Log")).isDir());
    // A file where the folder should be: nothing is written, nothing thrown.
    ProgramDirFixture other;
    QVERIFY(writeFile(other.file("Log"), "not a folder"));
    writeDailyLog("y");
    QCOMPARE(readAll(other.file("Log")), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_app_files.moc"
