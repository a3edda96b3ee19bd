#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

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

    // The remembered state of one row's PLU update file.
    struct FileState {
        QString path;
        bool exists = false;
        QDateTime modified;
        bool operator==(const FileState &o) const {
            return path == o.path && exists == o.exists && modified == o.modified;
        }
    };
    FileState updateFileInfo(int row) const { return m_updateFileInfos.value(row); }

private:
    // Cyclic rule: counts a tick; true when the limit is reached (counter reset).
    static bool cycleDue(int &counter, int limitTicks);
    void watchUpdateFiles(const Inputs &in);

    JobQueue &m_queue;
    QDateTime m_prevTick;
    int m_cycUploadCounter = 0;
    int m_cycPriceCounter = 0;
    int m_cycDownloadPluCounter = 0;
    int m_cycUpdatePluCounter = 0;
    QVector<FileState> m_updateFileInfos;
};
