#pragma once

#include "labeldoc/labelxml.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

// The contents of the editor's tool panels and the rules of its drawing
// tools: list tables, edition and feature switches, the tool of each tool
// action and the cursor of each tool code. No widget here.

namespace labeleditor {

// One entry of a tool panel list: its source text (translated in the context
// "MainWindow" when it is marked so), its icon file under Images/ (empty for
// none) and its item data.
struct ToolListEntry {
    const char *text;
    const char *icon;
    int data;
};

// The nine font weights; "Normal" (index 3) is the current one.
const QVector<ToolListEntry> &fontWeightEntries();
enum : int { FontWeightDefaultIndex = 3 };
// The drawing font sizes "6" to "72"; "12" (index 6) is the current one.
QStringList fontSizeTexts();
enum : int { FontSizeDefaultIndex = 6 };
// The eight brush styles of the background fill.
const QVector<ToolListEntry> &brushStyleEntries();
// The seven pen widths of the drawing tools.
const QVector<ToolListEntry> &lineWidthEntries();

// The label kinds: "D0" .. "E1", and "F0", "F1" when that switch is on.
QStringList labelKindNames(bool showF0F1);

// The scale font list (18 rows, or 22 with the CN13x24 fonts); rows 4 and 5
// name other fonts in the OMBREK edition.
QStringList scaleFontNames(const QString &companyID, bool createCN13x24Fonts);

// How many entries of the form's row list stay: every one in the OMBREK
// edition, else 16 when MessageRows is 16, otherwise 8 (never more than the
// list holds).
int rowEntriesKept(const QString &companyID, int messageRows, int formEntries);

// The feature switches that shape the tool panels.
struct ToolSwitches {
    QString companyID;            // SYSTEM.CFG [Version] CompanyID, as stored
    bool isMakeFont = false;      // SYSTEM.CFG [Function] IsMakeFont
    bool isShowLabelF0F1 = false; // vctdata.dat [Function]
    bool isCreateCN13x24Fnt = false;
    bool isShowPluAddinfo = false;
    bool isShowSerialNumber = false;
    bool isShowSolarDay = false;
    int messageRows = 8;
};

// The component actions hidden unless the PLU additional information is
// shown.
const QStringList &pluAddinfoActionNames();
// The reserve actions only the NUVREL edition shows.
const QStringList &nuvrelReserveActionNames();

// What the switches make of actionReserve1: shown with a tool tip, or left
// as it is (empty tool tip). The later rules win: NUVREL, then feluna, then
// the serial number.
QString reserve1ToolTipSource(const ToolSwitches &s);

// The numbering of the drawing tools shared with the canvas view's
// background tool codes.
enum ToolCode : int {
    ToolCodeText = 0,
    ToolCodeRect = 5,
    ToolCodeRoundedRect = 6,
    ToolCodeLine = 10,
    ToolCodePen = 15,
    ToolCodeFill = 16,
    ToolCodeRectFill = 17,
    ToolCodeRoundedRectFill = 18,
    ToolCodeEllipse = 19,
    ToolCodeEllipseFill = 20,
    ToolCodeEraseBlock = 21,
    ToolCodeNone = 22
};

// The cursor a tool code shows: -1 keeps the cursor as it is, otherwise a
// Qt::CursorShape.
int toolCursorShape(bool drawing, int toolCode);

// What a drawing tool action does.
struct ToolActionRule {
    const char *action;   // object name, compared with case
    bool drawing;         // cursor call: drawing (true) or leaving a tool
    int cursorCode;       // cursor call: tool code
    SHAPE shape;          // the scene's drawing tool
    bool cursorAfterTool; // the cursor call follows the tool change
    bool selectTool;      // sets the select flag and clears the shape marks
};
// The thirteen drawing tool actions.
const QVector<ToolActionRule> &toolActionRules();
// The rule of an action's object name, null for none.
const ToolActionRule *toolActionRule(const QString &objectName);

// The pointer position of the status bar: "X: %1mm Y: %2mm" with the dots
// divided by 8 in the general format (100, 36 -> "X: 12.5mm Y: 4.5mm").
QString pointerPositionText(const QPointF &dots);

// The label size button's text: "%1X%2mm".
QString labelSizeText(int widthMm, int heightMm);

// The editor's pictures: programDir()/Images/<name>, whatever the case of the
// folder a table names.
QString editorImagePath(const QString &name);

} // namespace labeleditor
