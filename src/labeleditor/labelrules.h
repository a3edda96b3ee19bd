#pragma once

#include "labeldoc/labelrecord.h"

#include <QString>

// Rules of the label's size, kind and print direction that the main window
// and the size dialog apply; no widget here, so tests reach them headless.

namespace labeleditor {

enum : int {
    LabelMinWidthMm = 30,
    LabelDefaultMaxWidthMm = 56,
    LabelDefaultHeightMm = 40,
    LabelMinHeightMm = 15,
    LabelKindFirstWide = 10, // "F0": from this list index on the edition's largest width holds
};

enum class LabelSizeCheck { Ok, BadWidth, BadHeight };

// The width is checked first; a bad height is reported only for a good width.
// No largest width goes past the largest label (MaxLabelWidthMm).
LabelSizeCheck checkLabelSize(int widthMm, int heightMm, int maxWidthMm);

// A size entry as the dialog reads it: decimal digits, anything else 0.
int labelSizeFromText(const QString &text);

// Largest width of a label-kind list index (wideMaxMm for F0 and F1).
int labelKindMaxWidth(int kindIndex, int wideMaxMm);

// The record's kind byte of a list index, -1 for an index that names no
// kind (a list being cleared reports -1: that must change nothing).
int labelKindByte(int kindIndex);

// The list index of a record's kind byte (kinds of 5 or less are the first).
int labelKindIndex(int kindByte);

// The record's print direction byte of a print direction list index.
int printDirectionByte(int listIndex);

} // namespace labeleditor
