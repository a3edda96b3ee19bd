#pragma once

#include <QString>

class JobQueue;

// What the job starter drives (the transfer status window): kept apart from
// the window so that the starter needs no widget.
class QueuedJobRunner {
public:
    virtual ~QueuedJobRunner() = default;
    virtual bool isBusy() const = 0;
    virtual void appendLog(const QString &line) = 0;
    // Runs code over the ticked scales as a scheduled batch.
    virtual void startScheduledBatch(int code) = 0;
};

// One tick of the job starter: when a code is queued and the transfer status
// dialog is idle, the oldest code leaves the queue and runs as a scheduled
// batch. Returns the code started, -1 when nothing was started. debug adds
// the trace lines to the dialog's log.
int startQueuedJob(JobQueue &queue, QueuedJobRunner &dialog, bool debug);
