/*
 * Hands the queue's oldest code to an idle dialog; a busy one leaves it queued for a later call.
 */
#include "transfer/jobstarter.h"

#include "transfer/jobscheduler.h"

int startQueuedJob(JobQueue &queue, QueuedJobRunner &dialog, bool debug) {
    if (queue.isEmpty())
        return -1;
    if (dialog.isBusy()) {
        if (debug)
            dialog.appendLog(QStringLiteral("isCurBusy=true\n"));
        return -1;
    }
    int code = 0;
    // isEmpty and takeFirst lock separately, so the queue may be empty by now.
    if (!queue.takeFirst(&code))
        return -1;
    if (debug)
        dialog.appendLog(QStringLiteral("UpdateTimer_CommContent=%1\n").arg(code));
    dialog.startScheduledBatch(code);
    return code;
}
