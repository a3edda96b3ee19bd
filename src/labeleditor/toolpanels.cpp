/*
 * Supplies the lists and small decisions behind the editor's tool panels as plain data. The fixed
 * tables are function-local statics, built on the first call and handed out by const reference,
 * while lists that depend on a switch are built anew per call. Texts marked with QT_TRANSLATE_NOOP
 * leave here as source text for the caller to translate, except in scaleFontNames, which
 * translates its own. For a tool action, toolActionRule finds the table row, whose drawing and
 * cursorCode fields are the arguments toolCursorShape takes.
 */
#include "labeleditor/toolpanels.h"

#include "labeleditor/editortables.h"
#include "app/programdir.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace labeleditor {

// FontWeightDefaultIndex counts rows of this table, so a row added above "Normal" must move that
// constant too.
const QVector<ToolListEntry> &fontWeightEntries() {
    // Item data: the QFont weight of each name.
    static const QVector<ToolListEntry> entries = {
        {QT_TRANSLATE_NOOP("MainWindow", "Thin"), "", 0},
        {QT_TRANSLATE_NOOP("MainWindow", "ExtraLight"), "", 12},
        {QT_TRANSLATE_NOOP("MainWindow", "Light"), "", 25},
        {QT_TRANSLATE_NOOP("MainWindow", "Normal"), "", 50},
        {QT_TRANSLATE_NOOP("MainWindow", "Medium"), "", 57},
        {QT_TRANSLATE_NOOP("MainWindow", "DemiBold"), "", 63},
        {QT_TRANSLATE_NOOP("MainWindow", "Bold"), "", 75},
        {QT_TRANSLATE_NOOP("MainWindow", "ExtraBold"), "", 81},
        {QT_TRANSLATE_NOOP("MainWindow", "Black"), "", 87},
    };
    return entries;
}

QStringList fontSizeTexts() {
    QStringList texts;
    // The sizes run without gaps, so row = size - 6; row 6 is "12", which FontSizeDefaultIndex
    // relies on. Another first size would shift the default.
    for (int size = 6; size <= 72; ++size)
        texts << QString::number(size);
    return texts;
}

// Row numbers match the icon numbers but not the enum values: row 0 is Qt::SolidPattern (1) and
// row 1 is Qt::NoBrush (0). Read the style from the item data, not from the row.
const QVector<ToolListEntry> &brushStyleEntries() {
    // Item data: the Qt::BrushStyle the background is filled with.
    static const QVector<ToolListEntry> entries = {
        {QT_TRANSLATE_NOOP("MainWindow", "Solid"), "fill0.bmp", Qt::SolidPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "Clear"), "fill1.bmp", Qt::NoBrush},
        {QT_TRANSLATE_NOOP("MainWindow", "Horizontal"), "fill2.bmp", Qt::HorPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "Vertical"), "fill3.bmp", Qt::VerPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "FDiagonal"), "fill4.bmp", Qt::FDiagPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "BDiagonal"), "fill5.bmp", Qt::BDiagPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "Cross"), "fill6.bmp", Qt::CrossPattern},
        {QT_TRANSLATE_NOOP("MainWindow", "DiagCross"), "fill7.bmp", Qt::DiagCrossPattern},
    };
    return entries;
}

// The widths skip values after 4: row 4 is 6 dots and row 6 is 17, so a width can't be worked out
// from its row.
const QVector<ToolListEntry> &lineWidthEntries() {
    // Item data: the pen width in dots.
    static const QVector<ToolListEntry> entries = {
        {QT_TRANSLATE_NOOP("MainWindow", "1pt"), "line1pt.png", 1},
        {QT_TRANSLATE_NOOP("MainWindow", "2pt"), "line2pt.png", 2},
        {QT_TRANSLATE_NOOP("MainWindow", "3pt"), "line3pt.png", 3},
        {QT_TRANSLATE_NOOP("MainWindow", "4pt"), "line4pt.png", 4},
        {QT_TRANSLATE_NOOP("MainWindow", "6pt"), "line6pt.png", 6},
        {QT_TRANSLATE_NOOP("MainWindow", "10pt"), "line10pt.png", 10},
        {QT_TRANSLATE_NOOP("MainWindow", "17pt"), "line17pt.png", 17},
    };
    return entries;
}

QStringList labelKindNames(bool showF0F1) {
    QStringList names = {"D0", "D1", "A0", "A1", "B0", "B1", "C0", "C1", "E0", "E1"};
    // Appended last, so the ten kinds before them keep their indexes whether the switch is on or
    // off.
    if (showF0F1)
        names << "F0"
              << "F1";
    return names;
}

// Since labels store the row, new fonts may only go at the end. The edition swaps the texts of
// rows 4 and 5 without changing the count, and the optional fonts take rows 18 to 21.
QStringList scaleFontNames(const QString &companyID, bool createCN13x24Fonts) {
    const bool ombrek = isOmbrekEdition(companyID);
    QStringList names = {
        QT_TRANSLATE_NOOP("MainWindow", "CN16x16 EN8x16 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN12x24 EN8x24 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "16x32 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "24x72 Number Font"),
        ombrek ? QT_TRANSLATE_NOOP("MainWindow", "CN16x32 EN24x32") : QT_TRANSLATE_NOOP("MainWindow", "CN32x16 EN16x16 Font"),
        ombrek ? QT_TRANSLATE_NOOP("MainWindow", "CN24x48 EN16x48") : QT_TRANSLATE_NOOP("MainWindow", "CN48x24 EN16x24 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "32x32 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN48x24 EN32x24 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN32x64 EN16x64 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN16x48 EN16x48 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "32x64 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN48x96 EN16x96 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN48x72 EN16x72 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "32x96 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN24x24 EN14x24 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "CN48x48 EN48x48 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "24x12 Font"),
        QT_TRANSLATE_NOOP("MainWindow", "64x192 Font"),
    };
    // The list shows the names translated; a label keeps the row, never the name.
    if (createCN13x24Fonts)
        names << QT_TRANSLATE_NOOP("MainWindow", "CN13x24 Font")
              << QT_TRANSLATE_NOOP("MainWindow", "CN13x48 Font")
              << QT_TRANSLATE_NOOP("MainWindow", "CN26x24 Font")
              << QT_TRANSLATE_NOOP("MainWindow", "CN26x48 Font");
    // Until here the list holds source texts. They are plain ASCII, so toLatin1 loses nothing, and
    // translate returns the source text itself when no translation is loaded.
    for (QString &name : names)
        name = QCoreApplication::translate("MainWindow", name.toLatin1().constData());
    return names;
}

int rowEntriesKept(const QString &companyID, int messageRows, int formEntries) {
    if (isOmbrekEdition(companyID))
        return formEntries;
    // Any messageRows other than 16 counts as 8: 10 rows with 16 form entries keep 8, while 16
    // rows with 12 form entries keep 12.
    return qMin(formEntries, messageRows == 16 ? 16 : 8);
}

const QStringList &pluAddinfoActionNames() {
    static const QStringList names = {"actionSupName",  "actionSupAddress", "actionSupTele", "actionCDName",
                                      "actionPL",       "actionCCFS",       "actionWJY",     "actionSYFS",
                                      "actionReserve1", "actionReserve2"};
    return names;
}

const QStringList &nuvrelReserveActionNames() {
    static const QStringList names = {"actionReserve3", "actionReserve4", "actionReserve5", "actionReserve6"};
    return names;
}

// Separate ifs instead of an else chain let a later match overwrite an earlier one, so their order
// is the priority. With the serial number switch on, the edition no longer matters.
QString reserve1ToolTipSource(const ToolSwitches &s) {
    QString tip;
    if (isNuvrelEdition(s.companyID))
        tip = QT_TRANSLATE_NOOP("MainWindow", "unit price-g");
    if (isFelunaEdition(s.companyID))
        tip = QT_TRANSLATE_NOOP("MainWindow", "MRP");
    if (s.isShowSerialNumber)
        tip = QT_TRANSLATE_NOOP("MainWindow", "Serial Number");
    return tip;
}

int toolCursorShape(bool drawing, int toolCode) {
    // Leaving a tool gives the arrow whatever the code is, so even ToolCodeText returns it here.
    if (!drawing)
        return Qt::ArrowCursor;
    switch (toolCode) {
    case ToolCodeText:
        return Qt::IBeamCursor;
    case ToolCodeRect:
    case ToolCodeRoundedRect:
    case ToolCodeLine:
    case ToolCodePen:
    case ToolCodeRectFill:
    case ToolCodeRoundedRectFill:
    case ToolCodeEllipse:
    case ToolCodeEllipseFill:
        return Qt::SizeAllCursor;
    default:
        // ToolCodeFill, ToolCodeEraseBlock and ToolCodeNone end here. The marker is -1 because 0
        // is already a real shape, Qt::ArrowCursor.
        return -1;
    }
}

// Rows are filled by position, and the last two values are both bools, so swapping them would
// still compile. The cursor code doesn't identify a tool: the eraser and the pen share ToolCodePen
// and differ only in their shape.
const QVector<ToolActionRule> &toolActionRules() {
    static const QVector<ToolActionRule> rules = {
        {"actionEraser", true, ToolCodePen, Eraser, false, false},
        {"actionPen", true, ToolCodePen, Path, false, false},
        {"actionLine", true, ToolCodeLine, Line, false, false},
        {"actionRectangle", true, ToolCodeRect, Rect, false, false},
        {"actionRectangleFill", true, ToolCodeRectFill, RectFill, false, false},
        {"actionEllipse", true, ToolCodeEllipse, Ellipse, false, false},
        {"actionEllipseFill", true, ToolCodeEllipseFill, EllipseFill, false, false},
        {"actionRoundedRectangle", true, ToolCodeRoundedRect, RoundedRect, false, false},
        {"actionRoundedRectangleFill", true, ToolCodeRoundedRectFill, RoundedRectFill, false, false},
        {"actionText", true, ToolCodeText, Text, false, false},
        {"actionSelect_Tool", false, ToolCodeNone, Cursor, false, true},
        {"actionRemove", false, ToolCodeNone, Delete, true, false},
        // The select block shows the rectangle's cursor.
        {"actionSelectBlock", true, ToolCodeRect, SelectBlock, false, false},
    };
    return rules;
}

const ToolActionRule *toolActionRule(const QString &objectName) {
    // The loop variable has to stay a reference: the returned pointer then points into the static
    // table and outlives the call, whereas the address of a copy would dangle.
    for (const ToolActionRule &rule : toolActionRules()) {
        if (objectName == QLatin1String(rule.action))
            return &rule;
    }
    return nullptr;
}

QString pointerPositionText(const QPointF &dots) {
    // The coordinates are floating point, so dividing by 8 keeps fractions of a millimetre;
    // integer dots would cut 12.5 down to 12.
    return QStringLiteral("X: %1mm Y: %2mm").arg(dots.x() / 8).arg(dots.y() / 8);
}

QString labelSizeText(int widthMm, int heightMm) {
    return QStringLiteral("%1X%2mm").arg(widthMm).arg(heightMm);
}

QString editorImagePath(const QString &name) {
    // The tables name "./images/..." and "./Images/..."; one folder holds them.
    return programFilePath(QStringLiteral("Images/") + QFileInfo(name).fileName());
}

} // namespace labeleditor
