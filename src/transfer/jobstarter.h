#pragma once

class JobQueue;
class YxtestconnectionDialog;

// One tick of the job starter: when a code is queued and the transfer status
// dialog is idle, the oldest code leaves the queue and runs as a scheduled
// batch. Returns the code started, -1 when nothing was started. debug adds
// the trace lines to the dialog's log.
int startQueuedJob(JobQueue &queue, YxtestconnectionDialog &dialog, bool debug);
