#pragma once

#include <QDateTime>
#include <QString>

// The texts and line rules of the transfer log, without a widget.

// The log text of a step report (result 1 started, 0 ended, anything else a
// failure) of the communication thread; empty when the step writes nothing.
// Translated in the context "YxtestconnectionDialog".
QString stepText(int result, int step, const QDateTime &now = QDateTime::currentDateTime());

// The part of the log that has not yet gone to the daily log: lines
// max(loggedLines - 1, 0) .. m - 2 of the text split at "\n" (the last piece,
// an unfinished line or the empty text after the final "\n", waits for the
// next flush), each followed by "\n". Empty when there is nothing new.
QString unloggedLines(const QString &logText, int loggedLines);

// The text cut to its last `keep` lines (split at "\n"); unchanged when it
// has fewer than `keep` lines.
QString lastLines(const QString &logText, int keep);

// The "Version" text of an online report's JSON; empty when there is none.
QString versionFromJson(const QString &json);

// Log lines past which a finished scale cuts the log, and what it keeps.
enum : int { LogTrimThreshold = 469, LogTrimKeep = 30, LogMaxBlocks = 500 };
