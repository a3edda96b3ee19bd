#pragma once

#include "labeldoc/labelrecord.h"

// Everything the programs know about one component kind, in one row per
// TPartName: the record's default size, the name the component list shows,
// the sample text the canvas draws, the form action that puts it on the
// label and its name when the tax names are switched on. A new component is
// one new row here (and its action in the form).
struct LabelPartInfo {
    // Source text of the display name (translation context "QObject");
    // empty for the unnamed kinds.
    const char *name;
    // Default (width, rows), copied by a reset.
    PartSize defaultSize;
    // The text the canvas shows for the component; translated (context
    // "QObject") when sampleTranslated is set, taken as it stands otherwise.
    const char *sample;
    bool sampleTranslated;
    // Object name of the form's action that puts the component on the
    // label; null for kinds without one.
    const char *action;
    // With the tax names on: the action's text and the component's display
    // name (translation context "MainWindow"), and the action's picture
    // (program folder); null where the kind keeps its own.
    const char *taxName;
    const char *taxIcon;
};

// The row of a kind; an empty row (no name, no action, size 0 x 0) outside
// 0..PartCount-1.
const LabelPartInfo &labelPart(int part);
