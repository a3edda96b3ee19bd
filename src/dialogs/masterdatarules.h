#pragma once

// Rules of the master-data dialogs that need no widget.

#include <QString>
#include <QStringList>

#include <functional>

// How values are compared for a repetition, always without regard to case:
// trimmed, as the label-type names are stored and looked up, or as shown, as
// the weight-unit values are ("5" and " 5 " differ there).
enum class RepeatCompare { Trimmed, AsShown };
// The row of the first value that repeats an earlier one, or -1 when all
// differ. Two empty values are a repetition.
int firstRepeatedValue(const QStringList &values, RepeatCompare compare = RepeatCompare::Trimmed);

// Every value trimmed, as stored.
QStringList trimmedValues(const QStringList &values);

// The single-scale job runner of the master-data dialogs (rare characters,
// cashier passwords): the main window installs its runCommunicationDialog for
// as long as it lives, so the dialogs reach it whichever window opened them;
// tests install their own. Without one the job is not run, and the dialogs
// say so.
using SingleScaleJobRunner = std::function<void(int jobCode)>;
void setSingleScaleJobRunner(SingleScaleJobRunner runner);
// Runs the job through the installed runner; false when none is installed.
bool runSingleScaleJob(int jobCode);
