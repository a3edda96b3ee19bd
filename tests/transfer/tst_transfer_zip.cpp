// Zip archives of update packages and the packages themselves: what goes
// into an archive, a hostile archive that tries to leave its folder, writing
// a scale's package and taking a received one over.
#include "fixture_transfer.h"
#include "safepath.h"
#include "updatepackage.h"
#include "yxconfig.h"
#include "yxupdatefilecfg.h"
#include "ziparchive.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeTextFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TstTransferZip : public QObject {
    Q_OBJECT
private slots:
    void zipDirectoryEntries();
    void hostileArchive_data();
    void hostileArchive();
    void linkInsideTargetDoesNotLeadOut();
    void unreadableArchive();
    void entryPastItsCapIsNotWritten();
    void packageWriting();
    void packageRefusesEscapingScaleName();
    void packageSameNameReplaced();
    void valueTypeRule_data();
    void valueTypeRule();
    void applyPackage();
    void applyRefusesHostileNames();
    void applyWithoutCfgChangesNothing();
};

void TstTransferZip::zipDirectoryEntries() {
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("pkg"));
    QVERIFY(writeTextFile(src + "/a.PLU", "plu"));
    QVERIFY(writeTextFile(src + "/sub/label.scr", "label"));
    QVERIFY(writeTextFile(src + "/old.zip", "skip me"));
    QVERIFY(writeTextFile(src + "/keep.ZIP", "upper case suffix is kept"));
    QVERIFY(writeTextFile(src + "/.hidden", "hidden"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.txt")), src + "/link.txt"));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("outside.txt")), "outside"));
    const QString zip = src + "/pkg.zip";
    QVERIFY(zipDirectory(src, zip));
    QCOMPARE(entryNames(zip), (QStringList{"a.PLU", "keep.ZIP", "sub/label.scr"}));

    QTemporaryDir out;
    QStringList written;
    QVERIFY(unzipTo(zip, out.path(), &written));
    QCOMPARE(readAll(out.filePath("sub/label.scr")), QByteArray("label"));
    QCOMPARE(written.size(), 3);
}

void TstTransferZip::hostileArchive_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("climbs through a folder") << "a/../../x.txt";
    QTest::newRow("climbs deeper") << "a/b/../../../x.txt";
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
        w.addFile(QStringLiteral("good.txt"), "good");
        w.addFile(name, "evil");
        w.close();
    }
    const QString dest = dir.filePath(QStringLiteral("work/inner"));
    QVERIFY(QDir().mkpath(dest));
    QStringList written;
    QVERIFY(!unzipTo(zip, dest, &written)); // not unpacked completely
    QCOMPARE(written, QStringList{"good.txt"});
    QCOMPARE(treeFiles(dir.path()), (QStringList{"evil.zip", "work/inner/good.txt"}));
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
        w.addFile(QStringLiteral("link/x.txt"), "evil");
        w.close();
    }
    QVERIFY(!unzipTo(zip, dest));
    QVERIFY(!QFile::exists(outside + "/x.txt"));
}

void TstTransferZip::unreadableArchive() {
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath("bad.zip"), "this is no zip file"));
    QVERIFY(!unzipTo(dir.filePath("bad.zip"), dir.filePath("out")));
    QVERIFY(!unzipTo(dir.filePath("missing.zip"), dir.filePath("out")));
    QVERIFY(!extractZip(dir.filePath("missing.zip"), dir.filePath("out2")));
}

void TstTransferZip::entryPastItsCapIsNotWritten() {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("bomb.zip"));
    {
        QZipWriter w(zip);
        w.setCompressionPolicy(QZipWriter::AlwaysCompress);
        w.addFile(QStringLiteral("small.txt"), QByteArray(900, 'a'));
        w.addFile(QStringLiteral("big.txt"), QByteArray(50000, '\0')); // a few dozen bytes deflated
        w.close();
    }
    QStringList written;
    QVERIFY(!unzipTo(zip, dir.filePath("out"), &written, 1000));
    QCOMPARE(written, QStringList{"small.txt"});
    QVERIFY(!QFile::exists(dir.filePath("out/big.txt")));
    QVERIFY(unzipTo(zip, dir.filePath("out2"), &written, 50000));
    QCOMPARE(QFileInfo(dir.filePath("out2/big.txt")).size(), 50000);
}

void TstTransferZip::packageWriting() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(CommFixture::Options{false, false}), qPrintable(fx.lastError()));
    const QString work = fx.dir();
    const QString exportDir = fx.filePath(QStringLiteral("export"));
    QVERIFY(fx.writeFile("plu/shop.PLU", "plu data"));
    QVERIFY(fx.writeFile("d0.scr", "label d0"));
    QVERIFY(fx.writeFile("keys.key", "1\n2\n"));
    fx.comm().setSystemValue(SysKey::GroupDefault, "IsPrintDate", "TRUE");
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "3");
    fx.comm().setSystemValue(SysKey::GroupUserWeightUnit, "2", "Pfund");
    // A stale file of an earlier save goes.
    QVERIFY(fx.writeFile("export/Scale A/stale.txt", "old"));

    QStringList fields;
    for (int i = 0; i < 16; ++i)
        fields << QString();
    fields[0] = "Y";
    fields[1] = "Scale A";
    fields[6] = "plu/shop.PLU";
    fields[8] = "d0.scr";
    fields[9] = "";
    fields[10] = "keys.key";
    QCOMPARE(writeUpdatePackage(fields, fields[6], "Scale A", work, exportDir, *fx.comm().config()), 0);

    const QString pkg = exportDir + "/Scale A";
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
    QCOMPARE(cfg.getString("UserWeightUnit", "24", "absent"), QString()); // every key written
    QCOMPARE(cfg.getString("Default", "IsPrintDate"), QStringLiteral("true"));
    QCOMPARE(cfg.getString("Default", "Copies"), QStringLiteral("3"));
}

void TstTransferZip::packageRefusesEscapingScaleName() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    QVERIFY(fx.writeFile("a.PLU", "plu"));
    QVERIFY(fx.writeFile("keep/precious.txt", "keep"));
    const QString exportDir = fx.filePath("export/ftp");
    QVERIFY(QDir().mkpath(exportDir));
    QStringList fields;
    for (int i = 0; i < 16; ++i)
        fields << QString();
    fields[6] = "a.PLU";
    for (const QString &name : {QStringLiteral("../../keep"), QStringLiteral("/tmp"), QStringLiteral("..")}) {
        QCOMPARE(writeUpdatePackage(fields, "a.PLU", name, fx.dir(), exportDir, *fx.comm().config()), -1);
    }
    QCOMPARE(readAll(fx.filePath("keep/precious.txt")), QByteArray("keep"));
    // A PLU name that leaves the work directory is not copied.
    QCOMPARE(writeUpdatePackage(fields, "../../etc/passwd", "S", fx.dir(), exportDir, *fx.comm().config()),
             0);
    QCOMPARE(treeFiles(exportDir + "/S"), (QStringList{"S.zip", "ftpupdate.cfg"}));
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
    QCOMPARE(writeUpdatePackage(fields, "one.PLU", "Same", fx.dir(), exportDir, *fx.comm().config()), 0);
    QCOMPARE(writeUpdatePackage(fields, "two.PLU", "Same", fx.dir(), exportDir, *fx.comm().config()), 0);
    QCOMPARE(treeFiles(exportDir + "/Same"), (QStringList{"Same.zip", "ftpupdate.cfg", "two.PLU"}));
}

void TstTransferZip::valueTypeRule_data() {
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    QTest::newRow("TRUE text") << QVariant("TRUE") << QVariant(true);
    QTest::newRow("False text") << QVariant("False") << QVariant(false);
    QTest::newRow("number text stays text") << QVariant("12") << QVariant("12");
    QTest::newRow("int") << QVariant(7) << QVariant(7);
    QTest::newRow("double") << QVariant(2.5) << QVariant(2.5);
    QTest::newRow("bool") << QVariant(true) << QVariant(true);
}

void TstTransferZip::valueTypeRule() {
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    const QVariant v = updatePackageValue(in);
    QCOMPARE(v.userType(), out.userType());
    QCOMPARE(v, out);
}

void TstTransferZip::applyPackage() {
    TransferFixture fx;
    QVERIFY(fx.setUp(CommFixture::Options{false, false}));
    fx.comm().setSystemValue(SysKey::GroupDefault, "IsPrintDate", "false");
    fx.comm().setSystemValue(SysKey::GroupDefault, "Copies", "1");
    {
        YxUpdatefileCfg cfg(fx.filePath("ftpupdate.cfg"));
        cfg.setPluFile("new.PLU");
        cfg.setLabelD0("");
        cfg.setLabelD1("d1.scr");
        cfg.setHotKeyFile("keys.key");
        cfg.setValue("UserWeightUnit", "3", "Unze");
        cfg.setValue("Default", "IsPrintDate", "TRUE");
        cfg.setValue("Default", "Copies", "4");
        cfg.setValue("Default", "OnlyInFile", "x");
        cfg.sync();
    }
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "old.PLU", "old.txt", "d0.scr", "", "", "", "", "", "0"});
    fx.setRow(1, RowSpec{"B", "127.0.0.1", "NEW.plu", "new.plu", "", "D1.SCR", "KEYS.KEY", "", "", "", "0"});
    RowSpec unticked{"C", "127.0.0.1", "old.PLU"};
    unticked.ticked = false;
    fx.setRow(2, unticked);

    const AppliedUpdate a = applyUpdateConfig(fx.dir(), *fx.comm().config(), fx.model());
    QCOMPARE(a.result, 0);
    QVERIFY(a.cellsChanged);
    QStandardItemModel *m = fx.model();
    QCOMPARE(m->item(0, 6)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(m->item(0, 7)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(m->item(0, 8)->text(), QString()); // an empty name clears the cell
    QCOMPARE(m->item(0, 9)->text(), QStringLiteral("d1.scr"));
    QCOMPARE(m->item(0, 10)->text(), QStringLiteral("keys.key"));
    // Equal without regard to case: left as they were.
    QCOMPARE(m->item(1, 6)->text(), QStringLiteral("NEW.plu"));
    QCOMPARE(m->item(1, 9)->text(), QStringLiteral("D1.SCR"));
    QCOMPARE(m->item(2, 6)->text(), QStringLiteral("old.PLU"));
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "IsPrintDate"), QStringLiteral("true"));
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("4"));
    QVERIFY(!check.contains("Default", "OnlyInFile"));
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
    QCOMPARE(a.result, -2);
    QCOMPARE(fx.model()->item(0, 6)->text(), QStringLiteral("old.PLU"));
}

QTEST_MAIN(TstTransferZip)
#include "tst_transfer_zip.moc"
