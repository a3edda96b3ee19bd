#pragma once

// One descriptor per job code of the communication thread, and the log texts
// of each step: what the thread, the communication settings dialog, the
// transfer status window's batch and its log know of a job, written once.
// A new job is a new row of commJobs() (and a new code of CommContent); the
// thread's work for it is named beside the thread (YxCommucationProcess::
// jobWork), which cannot sit in this layer, and a row without work fails a test.

#include "comm/commcodes.h"

#include <QList>

// What OK of the communication settings dialog does for the job it was
// opened for.
enum class CommOkAction {
    ReturnAddress, // job 36: hand the address back, store nothing
    StoreAndRun,   // jobs 19, 20, 31, 40, 44: store, then run the job
    StoreOnly,     // no job (0) and every other code
};

// How a job reaches the scale.
enum class JobConnection {
    Thread,  // the thread connects before the job and disconnects after it
    Library, // the library call connects by itself (firmware)
    None,    // no scale at all (the font library)
};

// What the batch loads into the job data for a row before its thread starts.
enum class JobPreparation {
    Nothing,
    UpdateFileAndHotkeys, // the update file merged into the PLU file, then the hotkeys
    UpdateFile,           // the update file merged into the PLU file
    PluFile,              // the PLU file with its messages, advertisements and keys
    Hotkeys,              // the row's hotkey file
    SelectedData,         // what the download choice names
    StoreName,            // the store name and contact as advertisement lines
};

struct CommJob {
    CommContent code;
    // The step whose log lines show the job: the thread reports it around
    // the job's method where it reports one (StepNone: no step of its own).
    CommStep step;
    // Title of the progress dialog (context "UploadDownDlg"); nullptr: the
    // general "Download Data".
    const char *title;
    JobPreparation prepares;
    // The batch may first fetch an update archive from the FTP server.
    bool ftpPreStep;
    // The batch takes only rows marked "1" in the table's transfer column.
    bool markedRowsOnly;
    JobConnection connection;
    CommOkAction okAction;
    // The job reports updateFinish whatever the scale did, its own failure to
    // connect included, and ends right after its work: its owner (the scale
    // status check) waits for that signal alone.
    bool alwaysFinishes = false;
    // The goodbye after the work tells nothing of what the job did: the
    // sales upload's own status says what became of the records, and a
    // line gone right after the scale answered is not the job's failure.
    bool goodbyeTellsNothing = false;
};

// Every job code, in the order of CommContent.
const QList<CommJob> &commJobs();
// The descriptor of a code; for a code of no job (0, or one the thread does
// not know) a plain one with the code given: the connection step, through
// the thread, OK stores only. The thread itself runs no such code: it refuses it as "Unknown job"
// before the scale is reached (a code without work is never reported as
// ended).
CommJob commJob(int code);

// The log texts of a step (context "YxtestconnectionDialog"): started (1),
// ended (0) and any failure; nullptr where the step writes nothing.
struct CommStepTexts {
    CommStep step;
    const char *started;
    const char *ended;
    const char *failed;
};
// The steps whose texts are fixed lines; nullptr for a step not listed.
const CommStepTexts *commStepTexts(int step);
// The line of a failed step that names nothing of its own.
extern const char *const CommConnectFailText; // "connect Fail...\n"
