// An update archive made at the head office is fetched from the loopback FTP
// server before "Download plu", unpacked into the work directory and taken
// over: the function settings, the ticked rows' file cells, and the PLUs the
// scale then receives. A later archive without its own ftpupdate.cfg does
// not bring the old one back into force. A package that would replace the
// program's own files (the scale library, SYSTEM.CFG) is not unpacked at
// all, and the log says so; one that fails part way changes no file. Any
// file name a cell of the table of scales holds travels through the package
// writer and the FTP step and is applied. The unpacking runs off the GUI
// thread.
#include "fixture_transfer.h"
#include "ftpserver.h"
#include "manager/ui/mainwindow.h"
#include "manager/scaletable.h"
#include "transfer/updatepackage.h"
#include "app/yxconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"
#include "transfer/ziparchive.h"

#include <QAction>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include "fixture_zip.h"

namespace {

QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

using zipfixture::ZipEntry;

class E2eTransferFtp : public QObject {
    Q_OBJECT
private slots:
    void updateArchiveAppliedBeforeBatch();
    void packageThatReplacesTheProgramIsRefused();
    void packageFailingPartWayChangesNoFile_data();
    void packageFailingPartWayChangesNoFile();
    void unpackingRunsOffTheGuiThread();
    void everyCellNameTravels_data();
    void everyCellNameTravels();
};

void E2eTransferFtp::updateArchiveAppliedBeforeBatch() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));

    // Head office: a package for the scales named "upd", written straight
    // into the FTP server's folder.
    const QString office = fx.filePath("office");
    const QString serverRoot = fx.filePath("server");
    QVERIFY(fx.writePluFile("office/new.PLU", 6));
    QVERIFY(fx.writeFile("office/keys.key", "1\n2\n"));
    QVERIFY(fx.writeFile("office/SYSTEM.CFG", "[Default]\nCopies=7\nIsPrintDate=TRUE\n"));
    {
        YxConfig officeCfg(office + "/SYSTEM.CFG", nullptr, YxConfig::Detached);
        QStringList fields;
        for (int i = 0; i < 16; ++i)
            fields << QString();
        fields[10] = "keys.key";
        QCOMPARE(writeUpdatePackage(fields, "new.PLU", "upd", office, serverRoot, officeCfg), 0);
    }
    QVERIFY(QFile::exists(serverRoot + "/upd/upd.zip"));
    LoopbackFtpServer server(serverRoot, "shop", "s3cr%t");
    QVERIFY(server.start());

    // The shop.
    fx.comm().setSystemValue("Default", "Copies", "1");
    fx.comm().setSystemValue("Default", "IsPrintDate", "false");
    QVERIFY(fx.writePluFile("old.PLU", 2));
    fx.setFtp(true, "127.0.0.1", server.port(), "shop", "s3cr%t", "upd");

    MainWindow window;
    window.setCurrentProjectFile(fx.filePath("shop.VKT"));
    QStandardItemModel *model = window.scaleModel();
    TransferFixture::setModelRow(model, 0, RowSpec{"Deli", "127.0.0.1", "old.PLU"});
    RowSpec other{"Cheese", "127.0.0.2", "old.PLU"};
    other.ticked = false;
    TransferFixture::setModelRow(model, 1, other);
    YxtestconnectionDialog *dialog = window.transferDialog();

    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(dialog->isBusy());
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));

    const QString log = dialog->logText();
    QVERIFY2(log.contains("Download file from server...\n"), qPrintable(log));
    QVERIFY2(log.contains("Download file from server ok!"), qPrintable(log));
    QVERIFY(!log.contains("s3cr%t"));
    QVERIFY(QFile::exists(fx.filePath("ftpDownload/upd.zip")));
    QVERIFY(QFile::exists(fx.filePath("new.PLU")));
    QVERIFY(QFile::exists(fx.filePath("ftpupdate.cfg")));
    // The ticked row points at the received files; the other row is left alone.
    QCOMPARE(model->item(0, 6)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(model->item(0, 7)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(model->item(0, 10)->text(), QStringLiteral("keys.key"));
    QCOMPARE(model->item(1, 6)->text(), QStringLiteral("old.PLU"));
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("7"));
    QCOMPARE(check.getString("Default", "IsPrintDate"), QStringLiteral("true"));
    // The scale received the new PLU file's six records.
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 6);
    QVERIFY(log.contains("OK!\nDisconnect..."));

    // The next archive carries no ftpupdate.cfg: the one from before is not applied again.
    model->item(0, 6)->setText("old.PLU");
    QVERIFY(fx.writeFile("server/upd/extra.txt", "extra"));
    QFileInfoList only{QFileInfo(serverRoot + "/upd/extra.txt")};
    QVERIFY(zipFiles(serverRoot + "/upd/upd.zip", only));
    dialog->close();
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));
    QVERIFY(QFile::exists(fx.filePath("extra.txt")));
    QCOMPARE(model->item(0, 6)->text(), QStringLiteral("old.PLU"));
    QVERIFY(dialog->logText().contains("The update package is incomplete and was not applied"));
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 2);
    dialog->close();
}

void E2eTransferFtp::packageThatReplacesTheProgramIsRefused() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QString serverRoot = fx.filePath("server");
    QVERIFY(fx.writePluFile("server/upd/new.PLU", 6));
    QVERIFY(fx.writeFile("server/upd/ftpupdate.cfg", "[UpdateSet]\nPluFile=new.PLU\n[Default]\nCopies=7\n"));
    QVERIFY(fx.writeFile("server/upd/libyxslabelscale.so", "not a library"));
    QVERIFY(fx.writeFile("server/upd/SYSTEM.CFG", "[Default]\nCopies=99\n"));
    QVERIFY(zipFiles(serverRoot + "/upd/upd.zip",
                     QFileInfoList{QFileInfo(serverRoot + "/upd/ftpupdate.cfg"), QFileInfo(serverRoot + "/upd/new.PLU"),
                                   QFileInfo(serverRoot + "/upd/libyxslabelscale.so"),
                                   QFileInfo(serverRoot + "/upd/SYSTEM.CFG")}));
    LoopbackFtpServer server(serverRoot, "shop", "pw");
    QVERIFY(server.start());

    fx.comm().setSystemValue("Default", "Copies", "1");
    QVERIFY(fx.writePluFile("old.PLU", 2));
    fx.setFtp(true, "127.0.0.1", server.port(), "shop", "pw", "upd");
    const QString library = fx.filePath("libyxslabelscale.so");
    QVERIFY(QFileInfo(library).isSymLink());

    MainWindow window;
    window.setCurrentProjectFile(fx.filePath("shop.VKT"));
    QStandardItemModel *model = window.scaleModel();
    TransferFixture::setModelRow(model, 0, RowSpec{"Deli", "127.0.0.1", "old.PLU"});
    YxtestconnectionDialog *dialog = window.transferDialog();
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));

    const QString log = dialog->logText();
    QVERIFY2(log.contains("The update package holds a file it may not carry and was not unpacked: "
                          "libyxslabelscale.so"),
             qPrintable(log));
    QVERIFY2(log.contains("The update package is incomplete and was not applied"), qPrintable(log));
    // Nothing of it was unpacked: the library is the one the test linked,
    // the settings and the row are as they were.
    QVERIFY(QFileInfo(library).isSymLink());
    QVERIFY(!QFile::exists(fx.filePath("new.PLU")));
    QVERIFY(!QFile::exists(fx.filePath("ftpupdate.cfg")));
    QCOMPARE(model->item(0, 6)->text(), QStringLiteral("old.PLU"));
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("1"));
    // The batch ran with the files the shop had, through the library it had.
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 2);
    dialog->close();
}

// The archive fails at its third entry (damaged data; a name or a path
// longer than the file system takes, which is found only when the staged
// files are moved into place): the entries before it (the package's
// settings and the row's PLU file) must not be in place either, the old
// files stay byte for byte, nothing of the archive is left in the work
// folder, and the log says the package was not applied.
void E2eTransferFtp::packageFailingPartWayChangesNoFile_data() {
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("damaged entry") << QByteArray("late.PLU") << true;
    QTest::newRow("name longer than a folder takes") << QByteArray(300, 'b') + ".PLU" << false;
    QByteArray deep;
    while (deep.size() <= 4200)
        deep += "d/";
    QTest::newRow("path longer than the file system takes") << deep + "late.PLU" << false;
}

void E2eTransferFtp::packageFailingPartWayChangesNoFile() {
    QFETCH(QByteArray, third);
    QFETCH(bool, damaged);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QString serverRoot = fx.filePath("server");
    QVERIFY(fx.writePluFile("server-plu/old.PLU", 6));
    ZipEntry late = ZipEntry::deflated(third, QByteArray(1000, 'x'));
    if (damaged)
        late.crc ^= 1;
    QVERIFY(fx.writeFile(
        "server/upd/upd.zip",
        zipfixture::zipArchive(
            {ZipEntry::deflated("ftpupdate.cfg", "[UpdateSet]\nPluFile=old.PLU\n[Default]\nCopies=7\n"),
             ZipEntry::deflated("old.PLU", readBytes(fx.filePath("server-plu/old.PLU"))), late})));
    LoopbackFtpServer server(serverRoot, "shop", "pw");
    QVERIFY(server.start());

    fx.comm().setSystemValue("Default", "Copies", "1");
    QVERIFY(fx.writePluFile("old.PLU", 2));
    const QByteArray oldPlu = readBytes(fx.filePath("old.PLU"));
    const QByteArray oldCfg("[UpdateSet]\nPluFile=old.PLU\n");
    QVERIFY(fx.writeFile("ftpupdate.cfg", oldCfg));
    fx.setFtp(true, "127.0.0.1", server.port(), "shop", "pw", "upd");
    MainWindow window;
    window.setCurrentProjectFile(fx.filePath("shop.VKT"));
    TransferFixture::setModelRow(window.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1", "old.PLU"});
    YxtestconnectionDialog *dialog = window.transferDialog();
    const QStringList before = QDir(fx.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));

    QVERIFY2(dialog->logText().contains("The update package is incomplete and was not applied"),
             qPrintable(dialog->logText()));
    QCOMPARE(readBytes(fx.filePath("old.PLU")), oldPlu);
    QCOMPARE(readBytes(fx.filePath("ftpupdate.cfg")), oldCfg);
    QVERIFY(!QFile::exists(fx.filePath("late.PLU")));
    // Nothing new in the work folder but the fetched archive's folder.
    QStringList after = QDir(fx.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    after.removeAll(QStringLiteral("ftpDownload"));
    QCOMPARE(after, before);
    YxConfig check(fx.filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    QCOMPARE(check.getString("Default", "Copies"), QStringLiteral("1"));
    // The batch ran with the files the shop had.
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 2);
    dialog->close();
}

// The package is unpacked by a worker of the global thread pool: with the
// pool's one thread held, the download ends, the window stays busy and
// answers, and nothing of the package is in place until the thread is free.
void E2eTransferFtp::unpackingRunsOffTheGuiThread() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QString serverRoot = fx.filePath("server");
    QVERIFY(fx.writePluFile("server/upd/new.PLU", 6));
    QVERIFY(fx.writeFile("server/upd/ftpupdate.cfg", "[UpdateSet]\nPluFile=new.PLU\n"));
    QVERIFY(zipFiles(serverRoot + "/upd/upd.zip", QFileInfoList{QFileInfo(serverRoot + "/upd/ftpupdate.cfg"),
                                                                QFileInfo(serverRoot + "/upd/new.PLU")}));
    LoopbackFtpServer server(serverRoot, "shop", "pw");
    QVERIFY(server.start());
    QVERIFY(fx.writePluFile("old.PLU", 2));
    fx.setFtp(true, "127.0.0.1", server.port(), "shop", "pw", "upd");
    MainWindow window;
    window.setCurrentProjectFile(fx.filePath("shop.VKT"));
    TransferFixture::setModelRow(window.scaleModel(), 0, RowSpec{"Deli", "127.0.0.1", "old.PLU"});
    YxtestconnectionDialog *dialog = window.transferDialog();

    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore release;
    QFuture<void> holder = QtConcurrent::run([&release] { release.acquire(); });
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    const bool downloaded = waitUntil([&] { return !dialog->ftp().isBusy(); }, 60000);
    QCoreApplication::processEvents();
    const bool unpackedMeanwhile = QFile::exists(fx.filePath("new.PLU"));
    const bool busyMeanwhile = dialog->isBusy();
    release.release();
    holder.waitForFinished();
    const bool finished = waitUntil([&] { return !dialog->isBusy(); }, 60000);
    pool->setMaxThreadCount(threads);

    QVERIFY(downloaded);
    QVERIFY(!unpackedMeanwhile);
    QVERIFY(busyMeanwhile);
    QVERIFY(finished);
    QVERIFY(QFile::exists(fx.filePath("new.PLU")));
    QCOMPARE(window.scaleModel()->item(0, 6)->text(), QStringLiteral("new.PLU"));
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 6);
    dialog->close();
}

// One row per file column of the table of scales and names its cells may
// hold (no suffix, other suffixes, blanks, letters beyond ASCII, dots
// anywhere, the longest a file name can be): the head office's project save
// packs the row as it stands, the shop fetches the package over FTP, and the
// file arrives and the cell names it. The PLU update file (column 7) is not
// packed: it becomes the PLU file. The names the cell refuses (one that
// would leave the work folder, one of the program folder's own that every
// shop refuses to unpack, one longer than a file system takes) are the ones
// the package writer refuses, naming the file: no package is written, which
// the save reports.
void E2eTransferFtp::everyCellNameTravels_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("PLU file without a suffix") << int(ColPluFile) << "shop" << false;
    QTest::newRow("PLU file named .csv") << int(ColPluFile) << "shop.csv" << false;
    QTest::newRow("PLU file in a folder, with a blank") << int(ColPluFile) << "plu/Shop Prices.PLU" << false;
    QTest::newRow("PLU file, letters beyond ASCII")
        << int(ColPluFile) << QString::fromUtf8("K\xc3\xa4se.txp") << false;
    QTest::newRow("PLU update file") << int(ColPluUpdateFile) << "prices.xlsx" << false;
    QTest::newRow("label D0 .rml") << int(ColLabelD0) << "d0.rml" << false;
    QTest::newRow("label D0 without a suffix") << int(ColLabelD0) << "label" << false;
    QTest::newRow("label D1 .scr in a folder") << int(ColLabelD1) << "labels/d1.scr" << false;
    QTest::newRow("label D1 of another kind") << int(ColLabelD1) << "d1.bin" << false;
    QTest::newRow("hotkey file .HotKey") << int(ColHotkeyFile) << "keys.HotKey" << false;
    QTest::newRow("hotkey file without a suffix") << int(ColHotkeyFile) << "keys" << false;
    // Dots anywhere: several, doubled, at the end, at the start (a hidden
    // file on Linux, as the name dialog makes of a typed ".x").
    QTest::newRow("PLU file of several dots") << int(ColPluFile) << "shop.2026.12.PLU" << false;
    QTest::newRow("PLU file of a doubled dot") << int(ColPluFile) << "shop..txp" << false;
    QTest::newRow("PLU file ending in a dot") << int(ColPluFile) << "shop." << false;
    QTest::newRow("PLU file that is only a suffix") << int(ColPluFile) << ".txp" << false;
    QTest::newRow("label D0 that is only a suffix") << int(ColLabelD0) << ".scr" << false;
    QTest::newRow("hotkey file that is only a suffix") << int(ColHotkeyFile) << ".key" << false;
    QTest::newRow("PLU file, a blank first") << int(ColPluFile) << " shop.PLU" << false;
    QTest::newRow("PLU file, Chinese") << int(ColPluFile) << QString::fromUtf8("\xe4\xbb\xb7\xe6\xa0\xbc.PLU")
                                       << false;
    QTest::newRow("PLU file named .zip") << int(ColPluFile) << "prices.zip" << false;
    QTest::newRow("label D1 named .zip") << int(ColLabelD1) << "d1.zip" << false;
    // Names that merely resemble the program folder's own.
    QTest::newRow("PLU file named like a data file") << int(ColPluFile) << "DeptSet.txp" << false;
    QTest::newRow("PLU file in a folder named like the log folder") << int(ColPluFile) << "Logs/plu.txp" << false;
    QTest::newRow("label in a folder of a log folder") << int(ColLabelD0) << "labels/Log/front.scr" << false;
    // The longest names a folder of the file system takes (255 bytes).
    QTest::newRow("PLU file of 255 bytes") << int(ColPluFile) << QString(251, QLatin1Char('p')) + ".PLU" << false;
    QTest::newRow("label D0 of 255 bytes") << int(ColLabelD0) << QString(251, QLatin1Char('l')) + ".scr" << false;
    QTest::newRow("hotkey file of 255 bytes") << int(ColHotkeyFile) << QString(251, QLatin1Char('k')) + ".key"
                                              << false;
    QString chinese;
    for (int i = 0; i < 83; ++i)
        chinese += QChar(0x4EF7 + i % 7);
    QTest::newRow("PLU file of 253 bytes, Chinese") << int(ColPluFile) << chinese + ".PLU" << false;
    // A name that would leave the work folder cannot travel.
    QTest::newRow("label D0 above the work folder") << int(ColLabelD0) << "../d0.scr" << true;
    QTest::newRow("hotkey file by its full path") << int(ColHotkeyFile) << "/tmp/keys.key" << true;
    // Nor a name of the program folder's own (the work folder is often the
    // program folder), in any letter case.
    QTest::newRow("PLU file in the log folder") << int(ColPluFile) << "Log/plu.txp" << true;
    QTest::newRow("label in the pictures folder") << int(ColLabelD0) << "Images/front.scr" << true;
    QTest::newRow("PLU file in the translations folder") << int(ColPluFile) << "Lang/plu.txp" << true;
    QTest::newRow("PLU file in the data base folder, other case") << int(ColPluFile) << "db/plu.txp" << true;
    QTest::newRow("label in the download folder") << int(ColLabelD1) << "ftpDownload/d1.scr" << true;
    QTest::newRow("PLU file named as the department file") << int(ColPluFile) << "DeptSet.dat" << true;
    QTest::newRow("label named as the input method's file") << int(ColLabelD0) << "IMPY.bin" << true;
    QTest::newRow("hotkey file named as the factory settings") << int(ColHotkeyFile) << "facconfig.ini" << true;
    QTest::newRow("hotkey file named as the package's settings") << int(ColHotkeyFile) << "ftpupdate.cfg"
                                                                 << true;
    QTest::newRow("PLU file named as the function settings") << int(ColPluFile) << "system.cfg" << true;
    QTest::newRow("label named as the manager") << int(ColLabelD1) << "VKT500" << true;
    // Nor one longer than a folder takes.
    QTest::newRow("PLU file of 256 bytes") << int(ColPluFile) << QString(252, QLatin1Char('p')) + ".PLU" << true;
    QTest::newRow("label D0 of 300 bytes") << int(ColLabelD0) << QString(300, QLatin1Char('b')) + ".scr" << true;
}

void E2eTransferFtp::everyCellNameTravels() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    const QString office = fx.filePath("office");
    const QString serverRoot = fx.filePath("server");

    // The cell takes what the writer takes.
    QCOMPARE(packageFileNameFault(office, name) != PackageNameFault::None, refused);

    // Head office: the row as its table holds it (from a project file, say),
    // the files in its work folder (where the file system takes them).
    const QString pluName = column == ColPluFile ? name : QStringLiteral("shop.PLU");
    QVERIFY(fx.writePluFile("office/" + pluName, 6) || refused);
    if (column != ColPluFile)
        QVERIFY(fx.writeFile("office/" + name, "file of column " + QByteArray::number(column)) || refused);
    QStandardItemModel officeTable;
    TransferFixture::setModelRow(&officeTable, 0, RowSpec{"upd", "127.0.0.1", pluName});
    officeTable.item(0, column)->setText(name);
    {
        YxConfig officeCfg(office + "/SYSTEM.CFG", nullptr, YxConfig::Detached);
        const QStringList fields = ScaleTable::rowFields(officeTable, 0);
        QString refusedName;
        QCOMPARE(writeUpdatePackage(fields, fields.at(ColPluFile), fields.at(ColScaleName).trimmed(), office,
                                    serverRoot, officeCfg, &refusedName),
                 refused ? -1 : 0);
        QCOMPARE(refusedName, refused ? name : QString());
    }
    if (refused) {
        QVERIFY(!QFileInfo::exists(serverRoot + "/upd"));
        return;
    }
    LoopbackFtpServer server(serverRoot, "shop", "pw");
    QVERIFY(server.start());

    // The shop fetches it before "Download plu".
    QVERIFY(fx.writePluFile("old.PLU", 2));
    fx.setFtp(true, "127.0.0.1", server.port(), "shop", "pw", "upd");
    MainWindow window;
    window.setCurrentProjectFile(fx.filePath("shop.VKT"));
    QStandardItemModel *model = window.scaleModel();
    TransferFixture::setModelRow(model, 0, RowSpec{"Deli", "127.0.0.1", "old.PLU"});
    YxtestconnectionDialog *dialog = window.transferDialog();
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));

    const QString log = dialog->logText();
    QVERIFY2(!log.contains("may not carry") && !log.contains("was not applied"), qPrintable(log));
    QCOMPARE(readBytes(fx.filePath(pluName)), readBytes(office + "/" + pluName));
    QCOMPARE(model->item(0, ColPluFile)->text(), pluName);
    QCOMPARE(model->item(0, ColPluUpdateFile)->text(), pluName);
    if (column != ColPluFile && column != ColPluUpdateFile) {
        QCOMPARE(readBytes(fx.filePath(name)), readBytes(office + "/" + name));
        QCOMPARE(model->item(0, column)->text(), name);
    }
    if (column == ColPluUpdateFile)
        QVERIFY(!QFile::exists(fx.filePath(name)));
    // The scale received the package's PLU file.
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 6);
    dialog->close();
}

QTEST_MAIN(E2eTransferFtp)
#include "e2e_transfer_ftp.moc"
