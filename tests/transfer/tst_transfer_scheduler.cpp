// The scheduler's rules and the job queue: cyclic and daily rules, a daily
// time whose second 0 no tick meets, a time changed during the day, the
// order within a tick, and the watch over the rows' PLU update files.
#include "comm/commcodes.h"
#include "transfer/jobscheduler.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate Day(2026, 3, 10);

QDateTime at(const QString &hms, int dayOffset = 0, int ms = 0) {
    return QDateTime(Day.addDays(dayOffset), QTime::fromString(hms, "hh:mm:ss").addMSecs(ms));
}

// A table of 500 rows whose first rows carry check marks and update files.
struct Table {
    QStandardItemModel model{500, 16};
    Table() {
        for (int r = 0; r < 500; ++r)
            for (int c = 0; c < 16; ++c) {
                auto *item = new QStandardItem;
                if (c == 0)
                    item->setCheckable(true);
                model.setItem(r, c, item);
            }
    }
    void row(int r, bool ticked, const QString &updateFile) {
        model.item(r, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        model.item(r, 7)->setText(updateFile);
    }
    QString mark(int r) const { return model.item(r, 15)->text(); }
};

bool touch(const QString &path, const QDateTime &modified) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Flushed first: a write still buffered at close would stamp the file
    // with the coarse clock's "now" and hide the time set here.
    if (f.write("x") != 1 || !f.flush())
        return false;
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A scheduler with the update-file watch on, over a table and a folder.
struct Watch {
    JobQueue q;
    JobScheduler s{q};
    YxConfigValues v;
    JobScheduler::Inputs in;
    Watch(Table &t, const QString &workDir) {
        v.isAutoUpdatePLU = true;
        in.now = at("09:00:00");
        in.model = &t.model;
        in.workDir = workDir;
    }
    void tick() { s.tick(in, v); }
};

} // namespace

class TstTransferScheduler : public QObject {
    Q_OBJECT
private slots:
    void queueKeepsEachCodeOnce();
    void scheduleFromSettings_data();
    void scheduleFromSettings();
    void dailyRule_data();
    void dailyRule();
    void cyclicZeroQueuesEveryTickOnceTaken();
    void cyclicDefaultPluDownload();
    void cyclicWinsAndSwitchingOffResets();
    void orderWithinOneTick();
    void updateFileWatch();
    void watchWithUpdateFileDir();
    void watchSkippedWhileCode3WaitsOrDialogBusy();
    void watchHearsEveryKindOfChange_data();
    void watchHearsEveryKindOfChange();
    void watchOfManyTicksSeesEachChangeOnce();
    void folderWatchedAgainSeesWhatChangedMeanwhile();
    void changeAfterQueueOverflowIsSeen();
};

void TstTransferScheduler::queueKeepsEachCodeOnce() {
    JobQueue q;
    QVERIFY(q.enqueue(15));
    QVERIFY(q.enqueue(5));
    QVERIFY(!q.enqueue(15));
    QCOMPARE(q.codes(), (QList<int>{15, 5}));
    int code = 0;
    QVERIFY(q.takeFirst(&code));
    QCOMPARE(code, 15);
    QVERIFY(q.enqueue(15));
    QCOMPARE(q.codes(), (QList<int>{5, 15}));
}

void TstTransferScheduler::scheduleFromSettings_data() {
    QTest::addColumn<QByteArray>("systemCfg"); // empty: no SYSTEM.CFG
    QTest::addColumn<QStringList>("runs");     // "<job>: <runs in a day> from <first run>"

    QTest::newRow("no SYSTEM.CFG: nothing runs") << QByteArray() << QStringList();
    QTest::newRow("daily PLU download, no time: at midnight")
        << QByteArray("[Schedule]\nIsDownloadPLU=true\n") << QStringList{"5: 1 from 00:00:00"};
    QTest::newRow("every daily job, no times: all at midnight")
        << QByteArray("[Schedule]\nIsUploadSales=true\nIsUpdatePrice=true\nIsDownloadPLU=true\n"
                      "IsUpdatePLU=true\n")
        << QStringList{"15: 1 from 00:00:00", "17: 1 from 00:00:00", "5: 1 from 00:00:00",
                       "3: 1 from 00:00:00"};
    QTest::newRow("repeated sales upload, no interval: every 15 minutes")
        << QByteArray("[Schedule]\nIsCycUploadSales=true\n") << QStringList{"15: 96 from 12:15:00"};
    QTest::newRow("repeated price update, no interval: every minute")
        << QByteArray("[Schedule]\nIsCycUpdatePrice=true\n") << QStringList{"17: 1440 from 12:01:00"};
    QTest::newRow("repeated PLU download, no interval: every 4 hours")
        << QByteArray("[Schedule]\nIsCycDownloadPLU=true\n") << QStringList{"5: 6 from 16:00:00"};
    QTest::newRow("repeated PLU update, no interval: every minute")
        << QByteArray("[Schedule]\nIsCycUpdatePLU=true\n") << QStringList{"3: 1440 from 12:01:00"};
}

// What the scheduler starts in a day, ticking every second from noon, with
// the settings a program reads from SYSTEM.CFG: a fresh program starts no
// job, and a job switched on with no time or interval set runs at the
// time and interval the user then gets.
void TstTransferScheduler::scheduleFromSettings() {
    QFETCH(QByteArray, systemCfg);
    QFETCH(QStringList, runs);
    QTemporaryDir dir;
    const QString path = dir.filePath("SYSTEM.CFG");
    if (!systemCfg.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(systemCfg) == systemCfg.size());
    }
    YxConfig config(path);
    const YxConfigValues settings = YxConfig::programValues();

    JobQueue q;
    JobScheduler s(q);
    JobScheduler::Inputs in;
    QList<int> order;
    QMap<int, int> count;
    QMap<int, QString> first;
    // The clock in UTC: a local one would cost a zone look-up a tick.
    const QDateTime noon(Day, QTime(12, 0), Qt::UTC);
    for (int second = 1; second <= 24 * 3600; ++second) {
        in.now = noon.addSecs(second);
        s.tick(in, settings);
        int code = 0;
        while (q.takeFirst(&code)) { // as the job starter takes them
            if (!count.contains(code)) {
                order << code;
                first[code] = in.now.toString("hh:mm:ss");
            }
            ++count[code];
        }
    }
    QStringList got;
    for (const int code : order)
        got << QString("%1: %2 from %3").arg(code).arg(count[code]).arg(first[code]);
    QCOMPARE(got, runs);
}

void TstTransferScheduler::dailyRule_data() {
    // One set time per tick: the user may change it between two ticks.
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QList<QDateTime>>("ticks");
    QTest::addColumn<QList<bool>>("fired");
    const auto same = [](const QString &time, int n) { return QStringList(QVector<QString>(n, time).toList()); };

    QTest::newRow("fixed time, second 0 fires once")
        << same("08:30", 4) << QList<QDateTime>{at("08:29:59"), at("08:30:00"), at("08:30:01"), at("08:30:59")}
        << QList<bool>{false, true, false, false};
    QTest::newRow("tick that misses second 0")
        << same("08:30", 3) << QList<QDateTime>{at("08:29:59", 0, 600), at("08:30:01", 0, 600), at("08:30:02", 0, 600)}
        << QList<bool>{false, true, false};
    QTest::newRow("loop held up over the whole minute")
        << same("08:30", 3) << QList<QDateTime>{at("08:29:58"), at("08:31:04"), at("08:31:05")}
        << QList<bool>{false, true, false};
    QTest::newRow("next day again") << same("08:30", 3)
                                    << QList<QDateTime>{at("08:30:00"), at("08:30:00", 1), at("08:30:30", 1)}
                                    << QList<bool>{true, true, false};
    QTest::newRow("time already gone by does not fire")
        << same("08:30", 2) << QList<QDateTime>{at("15:00:00"), at("15:00:01")} << QList<bool>{false, false};
    QTest::newRow("changed to later the same day fires again")
        << QStringList{"08:00", "08:00", "14:00", "14:00", "14:00"}
        << QList<QDateTime>{at("07:59:59", 0, 500), at("08:00:00", 0, 500), at("10:00:00"), at("13:59:59", 0, 500),
                            at("14:00:00", 0, 500)}
        << QList<bool>{false, true, false, false, true};
    QTest::newRow("changed to earlier after it fired: no second run")
        << QStringList{"14:00", "14:00", "08:00", "08:00", "08:00"}
        << QList<QDateTime>{at("13:59:59", 0, 500), at("14:00:00", 0, 500), at("15:00:00"), at("15:00:01"),
                            at("08:00:00", 1, 500)}
        << QList<bool>{false, true, false, false, true};
    QTest::newRow("midnight") << same("00:00", 2) << QList<QDateTime>{at("23:59:59", -1, 200), at("00:00:00", 0, 900)}
                              << QList<bool>{false, true};
    QTest::newRow("just before midnight, tick late past it")
        << same("23:59", 2) << QList<QDateTime>{at("23:58:59", -1, 800), at("00:00:01", 0, 100)}
        << QList<bool>{false, true};
    QTest::newRow("not a time") << same("8h30", 1) << QList<QDateTime>{at("08:30:00")} << QList<bool>{false};
}

void TstTransferScheduler::dailyRule() {
    QFETCH(QStringList, times);
    QFETCH(QList<QDateTime>, ticks);
    QFETCH(QList<bool>, fired);
    QCOMPARE(times.size(), ticks.size());
    JobQueue q;
    JobScheduler s(q);
    YxConfigValues v;
    v.isUploadSales = true;
    for (int i = 0; i < ticks.size(); ++i) {
        v.uploadSalesTime = times.at(i);
        JobScheduler::Inputs in;
        in.now = ticks.at(i);
        s.tick(in, v);
        QVERIFY2(q.contains(CommUploadSales) == fired.at(i), qPrintable(QStringLiteral("tick %1").arg(i)));
        q.clear();
    }
}

void TstTransferScheduler::cyclicZeroQueuesEveryTickOnceTaken() {
    JobQueue q;
    JobScheduler s(q);
    YxConfigValues v;
    v.isCycUploadSales = true;
    v.cycUploadInterval = 0;
    JobScheduler::Inputs in;
    in.now = at("10:00:00");
    s.tick(in, v);
    s.tick(in, v);
    QCOMPARE(q.codes(), QList<int>{CommUploadSales});
    q.clear();
    s.tick(in, v);
    QCOMPARE(q.codes(), QList<int>{CommUploadSales});
}

void TstTransferScheduler::cyclicDefaultPluDownload() {
    JobQueue q;
    JobScheduler s(q);
    YxConfigValues v;
    v.isCycDownloadPLU = true;
    v.cycDownloadPLUInterval = 240;
    JobScheduler::Inputs in;
    in.now = at("10:00:00");
    for (int i = 1; i < 14400; ++i)
        s.tick(in, v);
    QVERIFY(q.isEmpty());
    s.tick(in, v);
    QCOMPARE(q.codes(), QList<int>{CommDownloadPlu});
    QCOMPARE(s.cycDownloadPluCounter(), 0);
}

void TstTransferScheduler::cyclicWinsAndSwitchingOffResets() {
    JobQueue q;
    JobScheduler s(q);
    YxConfigValues v;
    v.isCycUpdatePrice = true;
    v.cycUpdatePriceMin = 1;
    v.cycUpdatePriceSec = 5; // 65 ticks
    v.isUpdatePrice = true;
    v.updatePriceTime = "10:00";
    JobScheduler::Inputs in;
    in.now = at("10:00:00");
    s.tick(in, v); // the daily time is not looked at
    QVERIFY(q.isEmpty());
    for (int i = 0; i < 30; ++i)
        s.tick(in, v);
    QCOMPARE(s.cycPriceCounter(), 31);
    v.isCycUpdatePrice = false;
    v.isUpdatePrice = false;
    s.tick(in, v);
    QCOMPARE(s.cycPriceCounter(), 0);
    v.isCycUpdatePrice = true;
    for (int i = 1; i < 65; ++i)
        s.tick(in, v);
    QVERIFY(q.isEmpty()); // a full cycle again
    s.tick(in, v);
    QCOMPARE(q.codes(), QList<int>{CommDownloadPrice});
}

void TstTransferScheduler::orderWithinOneTick() {
    JobQueue q;
    JobScheduler s(q);
    YxConfigValues v;
    v.isUpdatePLU = true;
    v.updatePluTime = "06:15";
    v.isDownloadPLU = true;
    v.downloadPluTime = "06:15";
    v.isUpdatePrice = true;
    v.updatePriceTime = "06:15";
    v.isUploadSales = true;
    v.uploadSalesTime = "06:15";
    JobScheduler::Inputs in;
    in.now = at("06:15:00");
    s.tick(in, v);
    QCOMPARE(q.codes(), (QList<int>{15, 17, 5, 3}));
}

void TstTransferScheduler::updateFileWatch() {
    QTemporaryDir work;
    Table t;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(touch(work.filePath("a.txt"), t0));
    QVERIFY(touch(work.filePath("b.txt"), t0));
    t.row(0, true, "a.txt");
    t.row(1, true, "b.txt");
    t.row(2, true, "missing.txt");
    t.row(3, false, "a.txt");
    t.row(4, true, "../outside.txt");
    t.model.item(3, 15)->setText("keep");

    Watch w(t, work.path());

    w.tick();
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePluFile});
    QCOMPARE(t.mark(0), QStringLiteral("1"));
    QCOMPARE(t.mark(1), QStringLiteral("1"));
    QCOMPARE(t.mark(2), QStringLiteral("0"));
    QCOMPARE(t.mark(3), QStringLiteral("keep")); // not ticked: column 15 untouched
    QCOMPARE(t.mark(4), QStringLiteral("0"));    // a name leaving the folder is no file
    w.q.clear();

    w.tick();
    QVERIFY(w.q.isEmpty());
    QCOMPARE(t.mark(0), QStringLiteral("0"));
    QCOMPARE(t.mark(1), QStringLiteral("0"));

    QVERIFY(touch(work.filePath("b.txt"), t0.addSecs(60)));
    w.tick();
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePluFile});
    QCOMPARE(t.mark(0), QStringLiteral("0"));
    QCOMPARE(t.mark(1), QStringLiteral("1"));
}

void TstTransferScheduler::watchWithUpdateFileDir() {
    QTemporaryDir work, updates;
    QVERIFY(touch(work.filePath("a.txt"), QDateTime::currentDateTime().addSecs(-60)));
    QVERIFY(touch(updates.filePath("a.txt"), QDateTime::currentDateTime().addSecs(-60)));
    Table t;
    t.row(0, false, "a.txt");
    Watch w(t, work.path());
    w.in.updateFileDir = updates.path();
    w.tick(); // remembers the work directory's file
    QVERIFY(w.q.isEmpty());
    t.row(0, true, "a.txt");
    w.tick(); // just ticked: another file, so changed at once
    QCOMPARE(t.mark(0), QStringLiteral("1"));
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePluFile});
}

void TstTransferScheduler::watchSkippedWhileCode3WaitsOrDialogBusy() {
    QTemporaryDir work;
    QVERIFY(touch(work.filePath("a.txt"), QDateTime::currentDateTime().addSecs(-60)));
    Table t;
    t.row(0, true, "a.txt");
    Watch w(t, work.path());
    w.v.isCycUpdatePLU = true;
    w.v.cycUpdatePLUMin = 0; // 0 minutes 0 seconds: every tick
    w.v.cycUpdatePLUSec = 0;

    w.in.dialogBusy = true; // the watch is skipped, the cyclic rule runs
    w.tick();
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePlu});
    QCOMPARE(t.mark(0), QString());

    w.in.dialogBusy = false; // code 3 waits: the watch does nothing
    w.tick();
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePlu});
    QCOMPARE(t.mark(0), QString());

    w.q.clear();
    w.tick();
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePluFile});
    QCOMPARE(t.mark(0), QStringLiteral("1"));
}

// How an update file changes between two ticks; the change is applied to
// the file `name` in the folder `base`/p/upd, "elsewhere" is a folder beside it.
enum class Change { TimeSet, ReplacedByRename, Removed, RemovedAndMadeAgain, FolderReplaced, ParentRenamed,
                    InSubfolder, LinkTargetChanged };
Q_DECLARE_METATYPE(Change)

void TstTransferScheduler::watchHearsEveryKindOfChange_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existsAfter");
    QTest::newRow("modification time set") << Change::TimeSet << "a.txt" << true;
    QTest::newRow("replaced by a rename") << Change::ReplacedByRename << "a.txt" << true;
    QTest::newRow("removed") << Change::Removed << "a.txt" << false;
    QTest::newRow("removed and made again") << Change::RemovedAndMadeAgain << "a.txt" << true;
    QTest::newRow("folder replaced") << Change::FolderReplaced << "a.txt" << true;
    QTest::newRow("parent folder renamed") << Change::ParentRenamed << "a.txt" << true;
    QTest::newRow("file in a subfolder") << Change::InSubfolder << "sub/a.txt" << true;
    QTest::newRow("link whose target changed") << Change::LinkTargetChanged << "a.txt" << true;
}

// The watch looks at a file again only when its folder reports a change:
// every kind of change still marks the row on the very next tick.
void TstTransferScheduler::watchHearsEveryKindOfChange() {
    QFETCH(Change, change);
    QFETCH(QString, name);
    QFETCH(bool, existsAfter);
    QTemporaryDir base;
    const QString upd = base.filePath("p/upd"), elsewhere = base.filePath("elsewhere");
    QVERIFY(QDir().mkpath(upd + "/sub") && QDir().mkpath(elsewhere));
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    const QString file = upd + '/' + name;
    if (change == Change::LinkTargetChanged) {
        QVERIFY(touch(elsewhere + "/target.txt", t0));
        QVERIFY(QFile::link(elsewhere + "/target.txt", file));
    } else {
        QVERIFY(touch(file, t0));
    }
    Table t;
    t.row(0, true, name);
    Watch w(t, base.path());
    w.in.updateFileDir = upd;
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("1"));
    w.q.clear();
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("0"));

    const QDateTime t1 = t0.addSecs(60);
    switch (change) {
    case Change::TimeSet: {
        QFile f(file); // the time alone, the contents as they were
        QVERIFY(f.open(QIODevice::ReadOnly) && f.setFileTime(t1, QFileDevice::FileModificationTime));
        break;
    }
    case Change::InSubfolder:
        QVERIFY(touch(file, t1));
        break;
    case Change::ReplacedByRename:
        QVERIFY(touch(upd + "/new.tmp", t1));
        QVERIFY(::rename(QFile::encodeName(upd + "/new.tmp"), QFile::encodeName(file)) == 0);
        break;
    case Change::Removed:
        QVERIFY(QFile::remove(file));
        break;
    case Change::RemovedAndMadeAgain:
        QVERIFY(QFile::remove(file));
        QVERIFY(touch(file, t1));
        break;
    case Change::FolderReplaced:
        QVERIFY(QDir().rename(upd, base.filePath("p/old")));
        QVERIFY(QDir().mkpath(upd));
        QVERIFY(touch(file, t1));
        break;
    case Change::ParentRenamed:
        QVERIFY(QDir().rename(base.filePath("p"), base.filePath("q")));
        QVERIFY(QDir().mkpath(upd));
        QVERIFY(touch(file, t1));
        break;
    case Change::LinkTargetChanged:
        QVERIFY(touch(elsewhere + "/target.txt", t1));
        break;
    }
    w.tick();
    QCOMPARE(w.s.updateFileInfo(0).exists, existsAfter);
    QCOMPARE(t.mark(0), existsAfter ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(w.q.codes(), existsAfter ? QList<int>{CommUpdatePluFile} : QList<int>{});
    w.q.clear();
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("0"));
    QVERIFY(w.q.isEmpty());
}

// Over many quiet ticks (past the watch's periodic full look) nothing is
// queued; a change between any two of them is queued once.
void TstTransferScheduler::watchOfManyTicksSeesEachChangeOnce() {
    QTemporaryDir work;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    Table t;
    for (int r = 0; r < 20; ++r) {
        const QString name = QStringLiteral("u%1.txt").arg(r);
        QVERIFY(touch(work.filePath(name), t0));
        t.row(r, true, name);
    }
    Watch w(t, work.path());
    w.tick();
    w.q.clear();
    int queued = 0;
    for (int tick = 1; tick <= 150; ++tick) {
        if (tick % 7 == 0)
            QVERIFY(touch(work.filePath(QStringLiteral("u%1.txt").arg(tick % 20)), t0.addSecs(tick)));
        w.tick();
        const bool expected = tick % 7 == 0;
        QCOMPARE(w.q.codes(), expected ? QList<int>{CommUpdatePluFile} : QList<int>{});
        QCOMPARE(t.mark(tick % 20), expected ? QStringLiteral("1") : QStringLiteral("0"));
        queued += w.q.codes().size();
        w.q.clear();
    }
    QCOMPARE(queued, 150 / 7);
}

// The update folder set to one folder after another (more than the watches
// kept) and back: a change made while the first was not watched is seen.
void TstTransferScheduler::folderWatchedAgainSeesWhatChangedMeanwhile() {
    QTemporaryDir base;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    QStringList folders;
    for (int i = 0; i < 10; ++i) {
        folders << base.filePath(QStringLiteral("f%1").arg(i));
        QVERIFY(QDir().mkpath(folders.last()));
        QVERIFY(touch(folders.last() + "/a.txt", t0));
    }
    Table t;
    t.row(0, true, "a.txt");
    Watch w(t, base.path());
    w.in.updateFileDir = folders.first();
    w.tick();
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("0"));
    for (int i = 1; i < folders.size(); ++i) {
        w.in.updateFileDir = folders.at(i);
        w.tick();
    }
    QVERIFY(touch(folders.first() + "/a.txt", t0.addSecs(60)));
    w.q.clear();
    w.in.updateFileDir = folders.first();
    w.tick();
    QCOMPARE(w.s.updateFileInfo(0).modified, t0.addSecs(60).toMSecsSinceEpoch() * 1000000); // not the old time
    QCOMPARE(t.mark(0), QStringLiteral("1"));
}

// More changes than the kernel queues for a watch (its limit read from the
// system): the queue overflows and drops what follows, the update file's
// own change included. The next tick looks at every file and marks the row.
void TstTransferScheduler::changeAfterQueueOverflowIsSeen() {
    QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    QVERIFY(limitFile.open(QIODevice::ReadOnly));
    const int limit = limitFile.readAll().trimmed().toInt();
    QVERIFY(limit > 0);
    QTemporaryDir work;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(touch(work.filePath("a.txt"), t0));
    Table t;
    t.row(0, true, "a.txt");
    Watch w(t, work.path());
    w.tick();
    w.q.clear();
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("0"));

    // Events that differ from the one before are never merged: a new file
    // each time gives at least two (created, closed after writing).
    for (int k = 0; k < limit / 2 + 16; ++k) {
        QFile f(work.filePath(QStringLiteral("noise%1").arg(k)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(touch(work.filePath("a.txt"), t0.addSecs(60)));
    w.tick();
    QCOMPARE(t.mark(0), QStringLiteral("1"));
    QCOMPARE(w.q.codes(), QList<int>{CommUpdatePluFile});
}

QTEST_MAIN(TstTransferScheduler)
#include "tst_transfer_scheduler.moc"
