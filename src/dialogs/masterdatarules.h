#pragma once

// Rules of the master-data dialogs that need no widget.

#include <QString>
#include <QStringList>

// How values are compared for a repetition, always without regard to case:
// trimmed, as the label-type names are stored and looked up, or as shown, as
// the weight-unit values are ("5" and " 5 " differ there).
enum class RepeatCompare { Trimmed, AsShown };
// The row of the first value that repeats an earlier one, or -1 when all
// differ. Two empty values are a repetition.
int firstRepeatedValue(const QStringList &values, RepeatCompare compare = RepeatCompare::Trimmed);

