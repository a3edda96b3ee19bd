/*
 * Checks label sizes and converts between list positions and the bytes stored in a label record,
 * using plain arithmetic without shared state.
 */
#include "labeleditor/labelrules.h"

namespace labeleditor {

LabelSizeCheck checkLabelSize(int widthMm, int heightMm, int maxWidthMm) {
    if (widthMm < LabelMinWidthMm || widthMm > qMin<int>(maxWidthMm, MaxLabelWidthMm))
        return LabelSizeCheck::BadWidth;
    if (heightMm < LabelMinHeightMm || heightMm > MaxLabelHeightMm)
        return LabelSizeCheck::BadHeight;
    return LabelSizeCheck::Ok;
}

int labelSizeFromText(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

int labelKindMaxWidth(int kindIndex, int wideMaxMm) {
    return kindIndex >= LabelKindFirstWide ? qMin<int>(wideMaxMm, MaxLabelWidthMm) : LabelDefaultMaxWidthMm;
}

// Index 0 gives 6, 10 gives 16 and 249 gives 255, the largest value a byte holds; 250 gives -1.
int labelKindByte(int kindIndex) {
    if (kindIndex < 0 || kindIndex > 255 - 6)
        return -1;
    return kindIndex + 6;
}

int labelKindIndex(int kindByte) {
    return kindByte <= 6 ? 0 : kindByte - 6;
}

// Index 1 gives 16 and 2 gives 17; index 0 and a cleared list's -1 both give 0.
int printDirectionByte(int listIndex) {
    return listIndex > 0 ? listIndex + 15 : 0;
}

} // namespace labeleditor
