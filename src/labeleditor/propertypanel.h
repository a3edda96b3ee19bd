#pragma once

#include "labeldoc/labelrecord.h"

#include <QString>
#include <QStringList>

// Which editors of the component property panel fit a component, and the
// values the panel shows from its record. No widget here.

namespace labeleditor {

// Components whose format list offers an alignment (Name, Unit Price, Price,
// Message1, Message2, PluName2; in the OMBREK edition also Rebate and Unit
// Price Rebate).
bool isAlignmentComponent(int part, const QString &companyID);
// Components with a width entry.
bool isWidthComponent(int part, const QString &companyID);
// Components whose row count may be chosen (Message1, Message2, Bottom,
// Temporary information, PL).
bool isRowComponent(int part);

// The alignment entries of an alignment component (source texts, context
// "MainWindow"); empty for other components.
QStringList alignmentEntrySources(int part, const QString &companyID);
// The barcode format entries of the barcode component.
QStringList barcodeFormatNames();

// The width a component whose width is automatic (-1) gets: the label width
// divided by the dot size of its font row (448 dots, 24-dot font: 18).
int automaticComponentWidth(int labelWidthDots, int font);

// The direction entry the panel shows for a style word: the barcode stores
// the entry itself, every other component the entry + 1 (0 and 1 both show
// as the first entry).
int directionEntryForStyle(int part, quint16 style);

// A left or top field in mm with three decimals (100 dots: "12.500").
QString panelPositionText(qint16 dots);

} // namespace labeleditor
