/*
 * Answers which property editors a component gets and turns record values into what the panel
 * shows. Alignment and width depend on the edition, so those questions go through editionOf, which
 * picks the entry of the parts table by company ID; rows and directions do not. The functions keep
 * no state and touch no widget.
 */
#include "propertypanel.h"

#include "editortables.h"
#include "labelparts.h"
#include "yxgraphicsscene.h"

#include <QCoreApplication>

namespace labeleditor {

namespace {

const PartEdition &editionOf(int part, const QString &companyID) {
    return labelPart(part).edition(isOmbrekEdition(companyID));
}

} // namespace

bool isAlignmentComponent(int part, const QString &companyID) {
    return editionOf(part, companyID).alignment != PartAlignment::None;
}

bool isWidthComponent(int part, const QString &companyID) {
    return editionOf(part, companyID).sizing != PartSizing::Fixed;
}

bool isRowComponent(int part) {
    // Rows are chosen in every edition alike.
    return labelPart(part).common.sizing == PartSizing::WidthAndRows;
}

// The position in the list is the value stored in Black_Print, so the order must not change: 0 is
// Middle or Default, 1 Left, 2 Right. The texts are untranslated; setupBarcodePanel translates
// them.
QStringList alignmentEntrySources(int part, const QString &companyID) {
    switch (editionOf(part, companyID).alignment) {
    case PartAlignment::None:
        break;
    case PartAlignment::MiddleLeft:
        return {QT_TRANSLATE_NOOP("MainWindow", "Middle"), QT_TRANSLATE_NOOP("MainWindow", "Left")};
    case PartAlignment::MiddleLeftRight:
        return {QT_TRANSLATE_NOOP("MainWindow", "Middle"), QT_TRANSLATE_NOOP("MainWindow", "Left"),
                QT_TRANSLATE_NOOP("MainWindow", "Right")};
    case PartAlignment::DefaultLeftRight:
        return {QT_TRANSLATE_NOOP("MainWindow", "Default"), QT_TRANSLATE_NOOP("MainWindow", "Left"),
                QT_TRANSLATE_NOOP("MainWindow", "Right")};
    }
    return {};
}

QStringList barcodeFormatNames() {
    return {"Ean-13", "ITF25"};
}

// Whole characters only: 450 dots with a 24-dot font give 18, the remainder is dropped.
int automaticComponentWidth(int labelWidthDots, int font) {
    // fontDotWidth is never 0: fonts outside the table count 8 dots.
    return labelWidthDots / fontDotWidth(font);
}

// Only the low four bits count: 0x23 gives 3 for the barcode and 2 for other components.
int directionEntryForStyle(int part, quint16 style) {
    const int dir = style & 0x0F;
    if (labelPart(part).editor == PartEditor::Barcode)
        return dir;
    return dir > 1 ? dir - 1 : 0;
}

QString panelPositionText(qint16 dots) {
    return QString::number(dots / 8.0, 'f', 3);
}

} // namespace labeleditor
