// Update PLU when the merged PLU file cannot be written back (a full disk):
// the row is not sent, its log says "Save File Error" with the file, and the
// PLU file stays as it was.
#include "filesizelimit.h"
#include "fixture_transfer.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QtTest>

namespace {
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class E2eTransferUnwritten : public QObject {
    Q_OBJECT
private slots:
    void pluFileThatCannotBeWrittenStopsItsRow();
};

void E2eTransferUnwritten::pluFileThatCannotBeWrittenStopsItsRow() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", "4\tPLU four\t4\n"));
    const QByteArray old = fileBytes(fx.filePath("a.PLU"));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU", "upd.TXP"});
    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    d.setCommContent(3);
    d.setAutoUpdate(false);
    d.setClearLogOnClose(true);
    {
        // The disk fills up: the merged file has no room. The row stops
        // before it connects, so the emulated scale writes nothing meanwhile.
        FileSizeLimit full(rlim_t(old.size()));
        QVERIFY(full.isActive());
        d.startTransfer();
        QVERIFY(waitUntil([&] { return !d.isBusy(); }, 30000));
    }
    QCOMPARE(d.rowIconPath(0), QStringLiteral("cancel.bmp"));
    const QString log = d.logText();
    QVERIFY2(log.contains(QStringLiteral("Error:  Save File Error\nFile: %1\n")
                              .arg(QDir::toNativeSeparators(fx.filePath("a.PLU")))),
             qPrintable(log));
    QCOMPARE(fileBytes(fx.filePath("a.PLU")), old);
    QCOMPARE(fx.comm().state().value("connects").toInt(), 0);
    d.close();
}

QTEST_MAIN(E2eTransferUnwritten)
#include "e2e_transfer_unwritten.moc"
