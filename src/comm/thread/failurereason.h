#pragma once

#include <QString>

// Why a job against a scale failed, in words for the transfer log: from the
// scale library's result code, the address and the library's settings.

// The library's settings that the words name: group "ScaleLibrary" of
// SYSTEM.CFG, read with the library's own defaults and bounds.
struct ScaleLinkSettings {
    int tcpPort = 5002;
    int connectTimeoutMs = 3000;
    int replyTimeoutMs = 5000;
};
ScaleLinkSettings readScaleLinkSettings(const QString &systemCfgPath);

// A connection that was not made (result of yxscaleConnect). commType 1 is
// TCP/IP (address "a.b.c.d", or "a.b.c.d:port"), 0 a serial port (address
// the port name, portText the baud rate). Empty for 0.
QString connectFailureReason(int result, const QString &address, const QString &portText, int commType,
                             const ScaleLinkSettings &link);
// A call of a job that failed on an open connection. Empty for 0 and for
// results that are no failure code.
QString callFailureReason(int result, const ScaleLinkSettings &link);
// The job was broken off by the user's Cancel (or the window's close).
QString cancelledReason();
// A PLU download cleared the scale's PLUs and then failed after `held`
// records had been stored.
QString plusClearedNote(int held);

// What a sales upload came to, as far as the manager can know it.
enum class SalesUploadOutcome {
    Acknowledged,      // stored, and the scale took "upload complete"
    StoredNotMarked,   // stored; the scale answered that it did not mark them
    StoredMarkUnknown, // stored; the answer to "upload complete" never came
    StoredWaitCancelled, // stored; the user stopped waiting for the answer to "upload complete"
    StoredTakenElsewhere, // stored; the scale had given this line up and the records to another
    NothingStored,     // broken off before the commit
    DatabaseHeld,      // another program held the data base: nothing stored
    DatabaseFailed,    // the data base refused the records: nothing stored
    ScaleBusy,         // the scale was serving another upload: nothing taken
    RecordDamaged,     // a record arrived damaged: nothing stored
    SenderUndecided,   // the records may be another scale's batch sent again: nothing stored
};
struct SalesUploadMessage {
    bool failed = false; // the job's sales step failed
    QString text;        // the note for the log and the row (empty: none)
};
// The message of the table in failurereason.cpp; records is the number the
// upload stored, or for the data base outcomes the number it could not store,
// or for a damaged record its index.
// other: the address a message names (the scale whose batch it may be).
SalesUploadMessage salesUploadMessage(SalesUploadOutcome outcome, int records, const QString &other = QString());
