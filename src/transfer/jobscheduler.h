#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

#include <map>
#include <memory>

class FolderChangeWatch;

class QStandardItemModel;
struct YxConfigValues;

// The queue of job codes that the scheduler fills and the job starter
// empties: oldest first, each code at most once. Every look and change holds
// the one mutex.
class JobQueue {
public:
    // Appends the code unless it stands in the queue already; true when appended.
    bool enqueue(int code);
    // Takes the oldest code off; false when the queue is empty.
    bool takeFirst(int *code);
    bool contains(int code) const;
    bool isEmpty() const;
    QList<int> codes() const;
    void clear();

private:
    mutable QMutex m_jobQueueMutex;
    QList<int> m_jobQueue;
};

// One daily rule: due on the tick that crosses the set minute, that is when
// the previous tick came before hh:mm:00 and this one at or after it. A tick
// that misses second 0 (or the whole minute, when the event loop was held up)
// still fires; a time moved to later the same day fires again at its new
// minute, a time moved to a minute already gone by waits for the next day.
class DailyRule {
public:
    // timeText "hh:mm"; prevTick the previous tick (invalid: none, taken as
    // one second before now).
    static bool isDue(const QString &timeText, const QDateTime &now, const QDateTime &prevTick);
};

// The scheduler of the main window: four rules (sales upload 15, prices 17,
// PLU download 5, PLU update 3 or the update-file watch 4), queued in that
// order within one tick. GUI thread; the clock and the settings come in as
// arguments.
class JobScheduler {
public:
    explicit JobScheduler(JobQueue &queue);
    ~JobScheduler();

    struct Inputs {
        QDateTime now;
        bool dialogBusy = false;             // the transfer status dialog is busy
        QStandardItemModel *model = nullptr; // the table of scales
        QString workDir;                     // g_WorkDir
        QString updateFileDir;               // UpdateFileDir of localdata.dat
    };
    void tick(const Inputs &in, const YxConfigValues &settings);

    int cycUploadCounter() const { return m_cycUploadCounter; }
    int cycPriceCounter() const { return m_cycPriceCounter; }
    int cycDownloadPluCounter() const { return m_cycDownloadPluCounter; }
    int cycUpdatePluCounter() const { return m_cycUpdatePluCounter; }

    // The remembered state of one row's PLU update file (its modification
    // time as the file system gives it, in nanoseconds since the epoch).
    struct FileState {
        QString path;
        bool exists = false;
        qint64 modified = 0;
        bool operator==(const FileState &o) const {
            return path == o.path && exists == o.exists && modified == o.modified;
        }
    };
    FileState updateFileInfo(int row) const { return m_updateFileInfos.value(row); }
    // A file of a cell: its path and its name for the file system; its name
    // in the folder when it lies right in it (changes to it are then heard),
    // and the state last seen with the folder's generation at that time.
    struct CellPath {
        QString path;
        QByteArray encoded;
        QByteArray leaf;
        FileState seen;
        quint64 seenGeneration = 0;
        bool heard = false; // seen may be kept until the folder reports a change
    };

private:
    // Cyclic rule: counts a tick; true when the limit is reached (counter reset).
    static bool cycleDue(int &counter, int limitTicks);
    void watchUpdateFiles(const Inputs &in);
    // A cell's file name inside dir (empty when it would leave it), made
    // once per folder and name: a tick looks at 500 rows every second. dir
    // and name are not empty.
    CellPath &cellPath(const QString &dir, const QString &name);
    // What a folder reported since its last look, taken once a tick: a file
    // is looked at again only when its folder named it or could not say.
    struct FolderLook {
        std::unique_ptr<FolderChangeWatch> watch;
        quint64 generation = 0; // of its last look that answered "everything"
        QSet<QByteArray> changed;
        quint64 lookedAt = 0;   // the tick of the last look
    };
    FolderLook &folderLook(const QString &dir);
    FileState fileState(const QString &dir, const QString &name);

    JobQueue &m_queue;
    QDateTime m_prevTick;
    int m_cycUploadCounter = 0;
    int m_cycPriceCounter = 0;
    int m_cycDownloadPluCounter = 0;
    int m_cycUpdatePluCounter = 0;
    QVector<FileState> m_updateFileInfos;
    QHash<QPair<QString, QString>, CellPath> m_cellPaths;
    std::map<QString, FolderLook> m_folders;
    quint64 m_watchTicks = 0;
    quint64 m_lookGenerations = 0; // looks that answered "everything", all folders
};
