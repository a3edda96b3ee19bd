// An update archive made at the head office is fetched from the loopback FTP
// server before "Download plu", unpacked into the work directory and taken
// over: the function settings, the ticked rows' file cells, and the PLUs the
// scale then receives. A later archive without its own ftpupdate.cfg does
// not bring the old one back into force. A package that would replace the
// program's own files (the scale library, SYSTEM.CFG) is not unpacked at
// all, and the log says so.
#include "fixture_transfer.h"
#include "ftpserver.h"
#include "mainwindow.h"
#include "updatepackage.h"
#include "yxconfig.h"
#include "yxtestconnectiondialog.h"
#include "ziparchive.h"

#include <QAction>
#include <QtTest>

class E2eTransferFtp : public QObject {
    Q_OBJECT
private slots:
    void updateArchiveAppliedBeforeBatch();
    void packageThatReplacesTheProgramIsRefused();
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

QTEST_MAIN(E2eTransferFtp)
#include "e2e_transfer_ftp.moc"
