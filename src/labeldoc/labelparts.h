#pragma once

#include "labeldoc/labelrecord.h"

// Everything the programs know about one component kind, in one row per
// TPartName: the record's default size, the name the component list shows,
// the sample text the canvas draws (and the one it draws with VAT shown),
// the form action that puts it on the label, its name when the tax names
// are switched on, and how it behaves: which editors the property panel
// gives it, what its width and rows mean, how byte 7 of its element carries
// it to a scale and back. A new component
// is one new row here (and its action in the form); the panel, the editors,
// the frames and the read-back read the row.

// The property editors a component opens (the editor window maps each kind
// to its widgets once).
enum class PartEditor : quint8 {
    Text,    // font row, font style and direction (1-based)
    Barcode, // symbol format, symbol size and direction (0-based); no font
    Table,   // drawn as a table: font style only, its font row shown but fixed
    Picture, // a picture: position only, its width shown but fixed
};

// The alignment list of a component (the entries' meaning: Black_Print).
enum class PartAlignment : quint8 {
    None,
    MiddleLeft,       // "Middle", "Left"
    MiddleLeftRight,  // "Middle", "Left", "Right"
    DefaultLeftRight, // "Default", "Left", "Right"
};

// What the user may set of a component's size.
enum class PartSizing : quint8 {
    Fixed,        // neither width nor rows
    Width,        // the width (a character count; rows follow from it)
    WidthAndRows, // the width and the row count
};

// How byte 7 of the component's element carries the record to a scale and
// how the read-back takes it.
enum class PartCode : quint8 {
    // The low byte of the rows; back into the rows.
    Rows,
    // The alignment (Black_Print); back into Black_Print. A right-aligned
    // component is sent with its right edge as x.
    Alignment,
    // Alignment in the low and width count in the high four bits (a price
    // whose width is a small count); back into both. Right edge as above.
    AlignmentAndCount,
    // Sent as AlignmentAndCount; a byte of 3 or less comes back as the
    // alignment alone and leaves the width as it was.
    AlignmentOrCount,
    // Alignment in bits 6-7, rows in bits 0-5; back into both. The .bin
    // file carries the rows alone.
    AlignmentAndRows,
};

// What a component's row says in one edition: the OMBREK edition gives some
// components an alignment, a settable width or another byte 7.
struct PartEdition {
    PartAlignment alignment;
    PartSizing sizing;
    PartCode code;
};

// Scale font rows not every component may use.
enum PartFontRow : quint8 {
    NumberFontRow = 3, // "24x72 Number Font"
    LargeFontRow = 17, // "64x192 Font"
};
enum PartFonts : quint8 {
    AnyFont = 0,
    UsesNumberFont = 1, // may use NumberFontRow
    UsesLargeFont = 2,  // may use LargeFontRow
};

// The text the canvas shows for a component, made from its sample.
enum class PartSample : quint8 {
    Text,           // the sample as it stands
    Price,          // a price pattern of its width (the weight unit after it
                    // when it carries one); its sample shows the price decimals
    Padded,         // the sample in its width and five more, by its alignment
    PriceInOmbrek,  // the sample of a price (with its decimals); in OMBREK
                    // padded in its width, by its alignment (default: left)
    PaddedInOmbrek, // in OMBREK the sample padded as above
};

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
    // With VAT shown: the sample the canvas shows in place of its own; null
    // where the kind keeps it.
    const char *vatSample;

    PartEditor editor;
    // Alignment, size and byte 7 in the other editions and in OMBREK.
    PartEdition common;
    PartEdition ombrek;
    // PartFonts: the restricted font rows the component may use.
    quint8 fonts;
    // Greatest width count the width entry takes (0: no limit); the count
    // travels in four bits of byte 7.
    qint8 maxCount;
    // Laid out as a name: its rows follow from its width, a horizontal one
    // takes a third of the label, its alignment moves it across the label
    // and a turned one has no alignment.
    bool nameLayout;
    // The canvas counts its rows from its width (a turned one: from the
    // label's height) each time it sizes it; other names keep their rows.
    bool nameRows;
    // Laid out as a line of the label: turned, its rows lie across and the
    // label's height along it.
    bool lineLayout;
    // Printed with the weight unit after it, when the unit is printed.
    bool weightUnit;
    // Drawn as the nutrition table: the canvas puts the table's header row
    // (its three titles, framed) under the sample.
    bool tableHeader;
    PartSample sampleRule;
    // The scale font row it gets when it is placed.
    quint8 placedFont;

    const PartEdition &edition(bool ombrekEdition) const { return ombrekEdition ? ombrek : common; }
    bool fontRowAllowed(int row) const;
};

// The row of a kind; an empty row (no name, no action, size 0 x 0, a plain
// text component) outside 0..PartCount-1.
const LabelPartInfo &labelPart(int part);
