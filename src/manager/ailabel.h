#pragma once

#include <QString>

class QAbstractItemModel;

// The serial number after "Increase the serial number": the number in the
// last four characters plus one, at least four digits, behind the trimmed
// text's prefix (SN0009 -> SN0010, SN9999 -> SN10000, 12 -> 0013,
// ABCD -> 0001, ABCDE -> A0001). A blank text is returned unchanged.
QString incrementSerialNumber(const QString &text);

// Column of the serial number in the table of scales.
enum : int { SerialNumberColumn = 14 };

// Applies incrementSerialNumber to the serial-number cell of a model row;
// false (nothing changed) for a row outside the model or a blank cell.
bool increaseSerialNumber(QAbstractItemModel &model, int row, int column = SerialNumberColumn);
