#pragma once

#include "labeldoc/labelrecord.h"

#include <QString>

// What the component list and the property editors write into a component's
// record: the component of an action, millimetre texts, the checks of the entries and
// the encodings of the property lists. No widget here.

namespace labeleditor {

// The component of an action's object name (exact case), -1 for none; the
// actions are those of the part table (labelparts.h).
int partForActionName(const QString &objectName);
// The object name of a component's action, empty for components without one.
QString actionNameForPart(int part);

// Dots shown as millimetres: dots x 0.125 in the general format, up to six
// significant digits, no trailing zeros (99 -> "12.375", 96 -> "12").
QString mmText(double dots);
// The same with exactly three decimals (100 -> "12.500").
QString mmTextFixed(double dots);

// The position entry check: digits and points only, at most 8 characters.
bool positionTextAccepted(const QString &text);
// A position entry as millimetres (0 when it is no number).
double positionMm(const QString &text);
// A scene position in dots truncated into a record field.
qint16 dotsToField(double dots);

// Whether a scale font row may be used by a component: row 3 (the number
// font) only by Price, LFCode and Rebate; row 17 only by Unit Price, Weight,
// Price, Tare, Shelf life and Ice Content.
bool fontRowAllowed(int part, int row);
// Rows of a turned name for a width: width / (label width / font dot height
// + 1) + 1, whole-number divisions.
int nameRowsForWidth(int width, int labelWidthDots, int font);

// The style word after a direction list choice: bits 4..7 kept, 8..15
// cleared, low bits the index (barcode) or index + 1 (other components).
quint16 styleWithDirection(quint16 style, int listIndex, int part);
// The style word after a font style choice: index x 16 + the old direction.
quint16 styleWithFontStyle(quint16 style, int listIndex);

// Barcode format list choice: the symbol width of EAN-13 (233) or ITF25
// (328); -1 for other indexes.
int barcodeWidthForFormat(int listIndex);
enum : int { BarcodeWidthEan13 = 233, BarcodeWidthItf25 = 328 };

// A format or alignment choice written into the record of component part on
// a label of widthDots x heightDots: Black_Print, and for the names the
// position the alignment gives, for the barcode the symbol width.
void applyFormatChoice(TPart &p, int part, int listIndex, int widthDots, int heightDots);

} // namespace labeleditor
