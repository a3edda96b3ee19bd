/*
 * Turns ticks, settings and changed files into job codes waiting in a mutex-guarded queue. A tick
 * goes through four rules in turn, each either counting ticks or asking whether a set minute was
 * crossed since the previous tick. The file watch walks the table's rows and compares the ticked
 * rows' files with the states remembered for them. A file's state comes from a cache until its
 * folder's change report, read once a pass, speaks against it.
 */
#include "transfer/jobscheduler.h"

#include "comm/commcodes.h"
#include "transfer/folderchangewatch.h"
#include "app/safepath.h"
#include "jobs/scalecolumns.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QStandardItemModel>

#include <sys/stat.h>

// ---- JobQueue ----

bool JobQueue::enqueue(int code) {
    // Search and append share one lock, so two callers cannot both add the code. Calling
    // contains() here would deadlock, as this QMutex is not recursive.
    QMutexLocker lock(&m_jobQueueMutex);
    if (m_jobQueue.contains(code))
        return false;
    m_jobQueue.append(code);
    return true;
}

bool JobQueue::takeFirst(int *code) {
    QMutexLocker lock(&m_jobQueueMutex);
    if (m_jobQueue.isEmpty())
        return false;
    const int first = m_jobQueue.takeFirst();
    if (code)
        *code = first;
    return true;
}

bool JobQueue::contains(int code) const {
    QMutexLocker lock(&m_jobQueueMutex);
    return m_jobQueue.contains(code);
}

bool JobQueue::isEmpty() const {
    QMutexLocker lock(&m_jobQueueMutex);
    return m_jobQueue.isEmpty();
}

QList<int> JobQueue::codes() const {
    QMutexLocker lock(&m_jobQueueMutex);
    return m_jobQueue;
}

void JobQueue::clear() {
    QMutexLocker lock(&m_jobQueueMutex);
    m_jobQueue.clear();
}

// ---- DailyRule ----

bool DailyRule::isDue(const QString &timeText, const QDateTime &now, const QDateTime &prevTick) {
    const QTime time = QTime::fromString(timeText, QStringLiteral("hh:mm"));
    if (!time.isValid() || !now.isValid())
        return false;
    const QDateTime prev = prevTick.isValid() ? prevTick : now.addSecs(-1);
    if (prev >= now)
        return false; // the clock went back: nothing was crossed
    // The first time the set minute began after the previous tick; a tick
    // late past midnight still finds the day before's minute.
    QDateTime at(prev.date(), time, now.timeSpec());
    // Equal counts as gone by, so a minute does not fire twice: for 08:30, the tick at 08:30:00
    // after one at 08:29:59 is due, and the next one already looks for tomorrow's 08:30.
    if (at <= prev)
        at = at.addDays(1);
    return at <= now;
}

// ---- JobScheduler ----

JobScheduler::JobScheduler(JobQueue &queue) : m_queue(queue), m_updateFileInfos(ScaleRowCount) {}

// Defined here because the header only declares FolderChangeWatch, and the unique_ptr in
// FolderLook needs the whole type to delete it.
JobScheduler::~JobScheduler() = default;

// With a limit of 120 the 120th call returns true and counting starts again from 0; a limit of 0
// or less is due on each call.
bool JobScheduler::cycleDue(int &counter, int limitTicks) {
    ++counter;
    if (counter < limitTicks)
        return false;
    counter = 0;
    return true;
}

void JobScheduler::tick(const Inputs &in, const YxConfigValues &s) {
    const QDateTime &now = in.now;

    if (s.isCycUploadSales) {
        if (cycleDue(m_cycUploadCounter, s.cycUploadInterval * 60))
            m_queue.enqueue(CommUploadSales);
    } else if (s.isUploadSales) {
        if (DailyRule::isDue(s.uploadSalesTime, now, m_prevTick))
            m_queue.enqueue(CommUploadSales);
    } else {
        m_cycUploadCounter = 0;
    }

    if (s.isCycUpdatePrice) {
        if (cycleDue(m_cycPriceCounter, s.cycUpdatePriceMin * 60 + s.cycUpdatePriceSec))
            m_queue.enqueue(CommDownloadPrice);
    } else if (s.isUpdatePrice) {
        if (DailyRule::isDue(s.updatePriceTime, now, m_prevTick))
            m_queue.enqueue(CommDownloadPrice);
    } else {
        m_cycPriceCounter = 0;
    }

    if (s.isCycDownloadPLU) {
        if (cycleDue(m_cycDownloadPluCounter, s.cycDownloadPLUInterval * 60))
            m_queue.enqueue(CommDownloadPlu);
    } else if (s.isDownloadPLU) {
        if (DailyRule::isDue(s.downloadPluTime, now, m_prevTick))
            m_queue.enqueue(CommDownloadPlu);
    } else {
        m_cycDownloadPluCounter = 0;
    }

    if (s.isAutoUpdatePLU && !in.dialogBusy) {
        watchUpdateFiles(in);
    } else if (s.isCycUpdatePLU) {
        if (cycleDue(m_cycUpdatePluCounter, s.cycUpdatePLUMin * 60 + s.cycUpdatePLUSec))
            m_queue.enqueue(CommUpdatePlu);
    } else if (s.isUpdatePLU) {
        if (DailyRule::isDue(s.updatePluTime, now, m_prevTick))
            m_queue.enqueue(CommUpdatePlu);
    } else {
        m_cycUpdatePluCounter = 0;
    }

    // Set after all four rules: set earlier, it would equal now and no daily rule could come due.
    m_prevTick = now;
}

namespace {

// One call per file, and no date conversion: the time is only compared with
// the one seen before. linked: the name is a symbolic link (its target's
// changes are not heard in the folder).
JobScheduler::FileState statFile(const JobScheduler::CellPath &file, bool *linked) {
    JobScheduler::FileState st;
    st.path = file.path;
    *linked = false;
    struct stat info;
    if (file.path.isEmpty() || ::lstat(file.encoded.constData(), &info) != 0)
        return st;
    if (S_ISLNK(info.st_mode)) {
        *linked = true;
        if (::stat(file.encoded.constData(), &info) != 0)
            return st;
    }
    if (S_ISREG(info.st_mode)) {
        st.exists = true;
        st.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return st;
}

void setMark(QStandardItem *mark, const QString &text) {
    if (mark && mark->text() != text)
        mark->setText(text);
}

QString folderPath(const QString &dir) { return QDir::cleanPath(QDir(dir).absolutePath()); }

} // namespace

JobScheduler::CellPath &JobScheduler::cellPath(const QString &dir, const QString &name) {
    const QPair<QString, QString> key(dir, name);
    auto it = m_cellPaths.find(key);
    if (it != m_cellPaths.end())
        return it.value();
    if (m_cellPaths.size() >= 4096)
        m_cellPaths.clear(); // names typed and retyped over days
    CellPath file;
    file.path = confinedPath(dir, name);
    file.encoded = QFile::encodeName(file.path);
    const QString folder = folderPath(dir) + QLatin1Char('/');
    // For folder /d, the path /d/a.plu gets the leaf a.plu; /d/sub/a.plu gets none, since a watch
    // on /d does not report writes inside sub.
    if (!file.path.isEmpty() && file.path.startsWith(folder) && file.path.indexOf(QLatin1Char('/'), folder.size()) < 0)
        file.leaf = QFile::encodeName(file.path.mid(folder.size()));
    return m_cellPaths.insert(key, file).value();
}

JobScheduler::FolderLook &JobScheduler::folderLook(const QString &dir) {
    auto it = m_folders.find(dir);
    if (it == m_folders.end()) {
        if (m_folders.size() >= 8)
            m_folders.clear(); // folders changed in the settings
        it = m_folders.emplace(dir, FolderLook()).first;
        it->second.watch = std::make_unique<FolderChangeWatch>(folderPath(dir));
    }
    FolderLook &look = it->second;
    // take() hands out changes once, so the first row of a folder reads them and the tick's other
    // rows share the set; a second read would lose names they still need.
    if (look.lookedAt != m_watchTicks) {
        look.lookedAt = m_watchTicks;
        FolderChangeWatch::Changes changes = look.watch->take();
        // A new generation outdates all states cached for the folder without visiting them, while
        // a changed name outdates only its own file.
        if (changes.everything)
            look.generation = ++m_lookGenerations; // never one a forgotten folder gave
        look.changed = std::move(changes.names);
    }
    return look;
}

JobScheduler::FileState JobScheduler::fileState(const QString &dir, const QString &name) {
    if (dir.isEmpty() || name.isEmpty())
        return FileState();
    CellPath &file = cellPath(dir, name);
    if (file.path.isEmpty())
        return FileState();
    // The folder's report is read before the file itself: a write landing after the report is
    // named in the next one, so the state cached here does not hide it.
    const FolderLook &look = folderLook(dir);
    if (file.heard && file.seenGeneration == look.generation && !look.changed.contains(file.leaf))
        return file.seen;
    bool linked = false;
    file.seen = statFile(file, &linked);
    file.seenGeneration = look.generation;
    // A link's target or a file in a subfolder can change unreported, so those are looked at on
    // each call.
    file.heard = !file.leaf.isEmpty() && !linked;
    return file.seen;
}

void JobScheduler::watchUpdateFiles(const Inputs &in) {
    // While this code is queued nothing is compared or remembered, so a changed file is left for a
    // later pass to find.
    if (m_queue.contains(CommUpdatePlu))
        return;
    QStandardItemModel *model = in.model;
    if (!model)
        return;
    // Counted up before the first folderLook: a new folder's lookedAt is 0 and must differ, or its
    // watch would not be read.
    ++m_watchTicks;
    bool changed = false;
    const QString dir = in.updateFileDir.isEmpty() ? in.workDir : in.updateFileDir;
    const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
    const int rows = qMin(model->rowCount(), ScaleRowCount);
    for (int r = 0; r < rows; ++r) {
        QStandardItem *check = model->item(r, ColSelected);
        if (!check)
            continue;
        bool ok = false;
        const int state = check->data(Qt::CheckStateRole).toInt(&ok);
        QStandardItem *nameItem = model->item(r, ColPluUpdateFile);
        const QString name = nameItem ? nameItem->text() : QString();
        QStandardItem *mark = model->item(r, ColIsTran);
        if (ok && state == Qt::Checked) {
            const FileState now = fileState(dir, name);
            if (now.exists && !name.isEmpty()) {
                const FileState &known = m_updateFileInfos[r];
                // Times are compared for equality, not order: a file replaced by an older one
                // counts as changed, and so does one seen for the first time or under a new path.
                if (known.exists && known.path == now.path && known.modified == now.modified) {
                    setMark(mark, zero);
                } else {
                    m_updateFileInfos[r] = now;
                    setMark(mark, one);
                    changed = true;
                }
            } else {
                // Remembering the absence makes the file count as new when it comes back, even
                // with its old time.
                m_updateFileInfos[r] = now;
                setMark(mark, zero);
            }
        } else if (nameItem) {
            m_updateFileInfos[r] = fileState(in.workDir, name);
        }
    }
    if (changed)
        m_queue.enqueue(CommUpdatePluFile);
}
