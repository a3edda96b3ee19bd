// Each row of a batch sends its own files or nothing: three emulated scales,
// the middle row's file refused in every way a reader refuses one (missing,
// another kind of file, UTF-16, bytes the code page cannot read, past its
// size bound, no record). That row fails with a log line that names the
// file and the reason, its scale is neither cleared nor sent anything, and
// the rows before and after it get their own files. With long messages on,
// each row's scale gets its own row's long messages and a later "Download
// plu" none.
#include "fixture_transfer.h"
#include "app/localcodepage.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "comm/downloadchoice.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCodec>
#include <QtTest>

class E2eTransferRowData : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        resetLocalCodec();
        downloadChoice.clear();
        g_LongMessages = QJsonObject();
    }
    void refusedFileFailsOnlyItsRow_data();
    void refusedFileFailsOnlyItsRow();
    void longMessagesStayWithTheirRow();
    void updateFilePlusAreNoLinesOfTheFileSent();
};

namespace {

// A file of the given kind holding what `good` holds, refused by its reader.
// Empty name: the file is not written (missing).
bool writeRefused(TransferFixture &fx, const QString &name, const QString &kind, const QByteArray &good,
                  qint64 bound) {
    const QString path = fx.filePath(name);
    QFile::remove(path);
    if (kind == QLatin1String("missing"))
        return true;
    QByteArray bytes;
    if (kind == QLatin1String("png")) {
        bytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489");
    } else if (kind == QLatin1String("utf16")) {
        bytes = QByteArray("\xff\xfe");
        const QString text = QString::fromUtf8(good);
        bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else if (kind == QLatin1String("codepage")) {
        // A GBK lead byte without its second byte, and no UTF-8.
        bytes = good;
        bytes.insert(bytes.indexOf('\n'), "\x81 ");
    } else if (kind == QLatin1String("empty")) {
        bytes = "\r\n\r\n";
    }
    if (!fx.writeFile(name, bytes))
        return false;
    if (kind == QLatin1String("large")) {
        // Sparse: the reader refuses it by its size without a byte read.
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.resize(bound + 1);
    }
    return true;
}

// The emulator's state without what any connection changes by itself.
QJsonObject sentState(const ScaleEmulator &scale) {
    QJsonObject s = scale.state();
    for (const char *key : {"calls", "frames", "connectMode", "transport", "protocol"})
        s.remove(QLatin1String(key));
    return s;
}

// Runs a job over the ticked rows as the job starter does, keeping the log;
// true once the window is done with every row.
bool runToTheEnd(YxtestconnectionDialog &d, int job) {
    d.setCommContent(job);
    d.setAutoUpdate(true);
    d.setClearLogOnClose(false);
    d.startTransfer();
    return waitUntil([&] { return !d.isBusy(); }, 60000);
}

} // namespace

void E2eTransferRowData::refusedFileFailsOnlyItsRow_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("cell"); // which file of the middle row is refused
    QTest::addColumn<QString>("kind");
    struct Job {
        int code;
        QStringList cells;
    };
    const QList<Job> jobs{{3, {"update", "plu"}}, {4, {"update"}}, {17, {"update"}}, {5, {"plu", "msg"}},
                          {23, {"plu"}},          {9, {"hotkey"}}};
    for (const Job &job : jobs) {
        for (const QString &cell : job.cells) {
            for (const char *kind : {"missing", "png", "utf16", "codepage", "large", "empty"}) {
                const QString k = QLatin1String(kind);
                // A missing or empty message file is no message, not a fault;
                // an update job builds its PLUs from an empty PLU file and
                // the update file.
                if (cell == QLatin1String("msg") && (k == QLatin1String("missing") || k == QLatin1String("empty")))
                    continue;
                if (job.code != 5 && job.code != 23 && cell == QLatin1String("plu") && k == QLatin1String("empty"))
                    continue;
                QTest::addRow("%d %s %s", job.code, qPrintable(cell), kind) << job.code << cell << k;
            }
        }
    }
}

void E2eTransferRowData::refusedFileFailsOnlyItsRow() {
    QFETCH(int, job);
    QFETCH(QString, cell);
    QFETCH(QString, kind);
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(setLocalCodecName("GBK"));
    ScaleEmulator &first = fx.comm().emulator();
    ScaleEmulator middle;
    ScaleEmulator last;
    QVERIFY(middle.start(QStringLiteral("127.0.0.3"), first.port()));
    QVERIFY(last.start(QStringLiteral("127.0.0.4"), first.port()));
    downloadChoice.clear();
    downloadChoice.plu = true;

    // Each row its own files: a 3, b 4 and c 2 PLUs; the update files rename PLU 1.
    const QStringList names{"a", "b", "c"};
    const int counts[] = {3, 4, 2};
    for (int r = 0; r < 3; ++r) {
        const QString n = names.at(r);
        QVERIFY(fx.writePluFile(n + ".PLU", counts[r]));
        QVERIFY(fx.writeFile(n + ".TXP", "1\t" + n.toUtf8() + " one\t1\n"));
        QVERIFY(fx.writeFile(n + ".MSG", QByteArray("message ") + n.toUtf8() + "\r\n"));
        QVERIFY(fx.writeFile(n + ".key", QByteArray::number(r + 1) + "\r\n7\r\n"));
        RowSpec row{n.toUpper(), QStringLiteral("127.0.0.%1").arg(r == 0 ? 1 : r + 2), n + ".PLU", n + ".TXP"};
        row.hotkeyFile = n + ".key";
        row.isTran = "1";
        fx.setRow(r, row);
    }
    QString refused;
    if (cell == QLatin1String("plu")) {
        QFile plu(fx.filePath("b.PLU"));
        QVERIFY(plu.open(QIODevice::ReadOnly));
        QVERIFY(writeRefused(fx, "b.PLU", kind, plu.readAll(), qint64(128) << 20));
        refused = "b.PLU";
    } else if (cell == QLatin1String("update")) {
        QVERIFY(writeRefused(fx, "b.TXP", kind, "1\tb one\t1\n", qint64(128) << 20));
        refused = "b.TXP";
    } else if (cell == QLatin1String("msg")) {
        QVERIFY(writeRefused(fx, "b.MSG", kind, "message b\r\n", qint64(4) << 20));
        refused = "b.MSG";
    } else {
        QVERIFY(writeRefused(fx, "b.key", kind, "2\r\n7\r\n", qint64(1) << 20));
        refused = "b.key";
    }
    const QJsonObject middleBefore = sentState(middle);
    const QJsonObject lastBefore = sentState(last);
    const QJsonObject firstBefore = sentState(first);

    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QVERIFY(runToTheEnd(d, job));
    const QString log = d.logText();
    const int b = log.indexOf("Department:B\n");
    const int c = log.indexOf("Department:C\n");
    QVERIFY2(b > 0 && c > b, qPrintable(log));
    const QString middlePart = log.mid(b, c - b);

    // The middle row failed, named its file and why, and its scale got nothing.
    QCOMPARE(d.rowIconPath(1), QStringLiteral("cancel.bmp"));
    QVERIFY2(middlePart.contains(QStringLiteral("Error:  ")), qPrintable(middlePart));
    QVERIFY2(middlePart.contains(refused), qPrintable(middlePart));
    QVERIFY2(!middlePart.contains(QStringLiteral("OK!")), qPrintable(middlePart));
    QVERIFY2(!middlePart.contains(QStringLiteral("connect...")), qPrintable(middlePart));
    // "file not exist" only for a file that is not there.
    QCOMPARE(middlePart.contains(QStringLiteral("file not exist")),
             kind == QLatin1String("missing") && job != 5 && job != 23 && job != 9);
    QCOMPARE(sentState(middle), middleBefore);
    QCOMPARE(middle.callCount(QStringLiteral("yxscaleClearPLUData")), 0);

    // The rows around it got their own files.
    QCOMPARE(d.rowIconPath(0), QStringLiteral("connet.bmp"));
    QCOMPARE(d.rowIconPath(2), QStringLiteral("connet.bmp"));
    QVERIFY(sentState(first) != firstBefore);
    QVERIFY(sentState(last) != lastBefore);
    if (job != 9 && job != 17) {
        QCOMPARE(first.state().value("plus").toObject().size(), 3);
        QCOMPARE(last.state().value("plus").toObject().size(), 2);
    }
    d.close();
}

void E2eTransferRowData::longMessagesStayWithTheirRow() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    ScaleEmulator &a = fx.comm().emulator();
    ScaleEmulator b;
    ScaleEmulator c;
    QVERIFY(b.start(QStringLiteral("127.0.0.3"), a.port()));
    QVERIFY(c.start(QStringLiteral("127.0.0.4"), a.port()));
    g_VerContrlConfig->setValue("Function", "IsUseAI", true);
    g_VerContrlConfig->sync();
    VerContrlConfig switches(fx.filePath("vctdata.dat"));
    g_VerContrlConfig = &switches;
    QVERIFY(g_VerContrlConfig->isUseAI());
    downloadChoice.clear();
    downloadChoice.plu = true;
    for (const char *name : {"a.PLU", "b.PLU", "c.PLU"})
        QVERIFY(fx.writePluFile(QLatin1String(name), 2));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QVERIFY(fx.writeFile("a.NMSG", QJsonDocument(QJsonObject{{"Msg_00000001", "row A"}}).toBinaryData()));
    QVERIFY(fx.writeFile("b.NMSG", QJsonDocument(QJsonObject{{"Msg_00000001", "row B"}, {"Msg_00000002", "B2"}})
                                       .toBinaryData()));
    QT_WARNING_POP
    // Row C's long-message file is there but cannot be opened.
    QVERIFY(QDir().mkpath(fx.filePath("c.NMSG")));
    fx.setRow(0, RowSpec{"A", "127.0.0.1", "a.PLU"});
    fx.setRow(1, RowSpec{"B", "127.0.0.3", "b.PLU"});
    fx.setRow(2, RowSpec{"C", "127.0.0.4", "c.PLU"});
    const auto sent = [](const ScaleEmulator &scale) {
        return scale.callCount(QStringLiteral("yxscaleDownLoadAILongMsg"));
    };

    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QVERIFY(runToTheEnd(d, CommDownloadData));
    QCOMPARE(d.rowIconPath(0), QStringLiteral("connet.bmp"));
    QCOMPARE(d.rowIconPath(1), QStringLiteral("connet.bmp"));
    QCOMPARE(sent(a), 1);
    QCOMPARE(sent(b), 2);
    // Row C fails and says why; its scale gets nothing, least of all row B's.
    QCOMPARE(d.rowIconPath(2), QStringLiteral("cancel.bmp"));
    QVERIFY2(d.logText().contains(QDir::toNativeSeparators(fx.filePath("c.NMSG")) + QStringLiteral(" cannot be read.")),
             qPrintable(d.logText()));
    QCOMPARE(sent(c), 0);
    QCOMPARE(c.callCount(QStringLiteral("yxscaleClearPLUData")), 0);

    // A "Download plu" after it (as the scheduler starts one) reads no long
    // message file, so it sends none of what the earlier run loaded.
    RowSpec off{"C", "127.0.0.4", "c.PLU"};
    off.ticked = false;
    fx.setRow(2, off);
    d.setCommContent(CommDownloadPlu);
    d.startTransfer();
    QVERIFY(waitUntil([&] { return !d.isBusy(); }, 60000));
    QCOMPARE(d.rowIconPath(0), QStringLiteral("connet.bmp"));
    QCOMPARE(d.rowIconPath(1), QStringLiteral("connet.bmp"));
    QCOMPARE(sent(a), 1);
    QCOMPARE(sent(b), 2);
    d.close();
}

// A PLU of the update file whose name the scales' code page cannot hold is
// left as it was and named; every line of the PLU file sent reaches the
// scale, so the row ends OK and no line of "the file" is counted as unsent.
void E2eTransferRowData::updateFilePlusAreNoLinesOfTheFileSent() {
    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(setLocalCodecName("windows-1252"));
    QVERIFY(fx.writePluFile("a.PLU", 3));
    QVERIFY(fx.writeFile("upd.TXP", QStringLiteral("1\t\u53ef\u4e50\t1\n2\t\u96ea\u78a7\t2\n").toUtf8()));
    fx.setRow(0, RowSpec{"Deli", "127.0.0.1", "a.PLU", "upd.TXP"});

    YxtestconnectionDialog d(nullptr, fx.model(), fx.comm().jobData());
    QVERIFY(runToTheEnd(d, CommUpdatePlu));
    const QString log = d.logText();
    // Named with the update file they are in, not the PLU file.
    QCOMPARE(log.count(QDir::toNativeSeparators(fx.filePath("upd.TXP")) + QStringLiteral(": PLU ")), 2);
    QCOMPARE(log.count(QStringLiteral("cannot hold; that PLU is left as it was")), 2);
    QVERIFY2(!log.contains(QStringLiteral("were not sent")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("OK!")), qPrintable(log));
    QCOMPARE(d.rowIconPath(0), QStringLiteral("connet.bmp"));
    QCOMPARE(fx.comm().state().value("plus").toObject().size(), 3);
    d.close();
}

QTEST_MAIN(E2eTransferRowData)
#include "e2e_transfer_rowdata.moc"
