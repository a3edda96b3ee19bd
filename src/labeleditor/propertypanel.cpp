#include "labeleditor/propertypanel.h"

#include "labeleditor/editortables.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QCoreApplication>

namespace labeleditor {

bool isAlignmentComponent(int part, const QString &companyID) {
    switch (part) {
    case PartName:
    case PartUnitPrice:
    case PartPrice:
    case PartMessage1:
    case PartMessage2:
    case PartPluName2:
        return true;
    case PartRebate:
    case PartUnitPriceRebate:
        return isOmbrekEdition(companyID);
    default:
        return false;
    }
}

bool isWidthComponent(int part, const QString &companyID) {
    switch (part) {
    case PartName:
    case PartUnitPrice:
    case PartPrice:
    case PartMessage1:
    case PartMessage2:
    case PartHead:
    case PartBottom:
    case PartTemporaryInfo:
    case PartTraceImage:
    case PartPL:
    case PartPluName2:
        return true;
    case PartRebate:
    case PartUnitPriceRebate:
        return isOmbrekEdition(companyID);
    default:
        return false;
    }
}

bool isRowComponent(int part) {
    return part == PartMessage1 || part == PartMessage2 || part == PartBottom || part == PartTemporaryInfo ||
           part == PartPL;
}

QStringList alignmentEntrySources(int part, const QString &companyID) {
    if (!isAlignmentComponent(part, companyID))
        return {};
    if (part == PartMessage1 || part == PartMessage2)
        return {QT_TRANSLATE_NOOP("MainWindow", "Middle"), QT_TRANSLATE_NOOP("MainWindow", "Left")};
    if (part == PartName || part == PartPluName2)
        return {QT_TRANSLATE_NOOP("MainWindow", "Middle"), QT_TRANSLATE_NOOP("MainWindow", "Left"),
                QT_TRANSLATE_NOOP("MainWindow", "Right")};
    return {QT_TRANSLATE_NOOP("MainWindow", "Default"), QT_TRANSLATE_NOOP("MainWindow", "Left"),
            QT_TRANSLATE_NOOP("MainWindow", "Right")};
}

QStringList barcodeFormatNames() {
    return {"Ean-13", "ITF25"};
}

int automaticComponentWidth(int labelWidthDots, int font) {
    // fontDotWidth is never 0: fonts outside the table count 8 dots.
    return labelWidthDots / fontDotWidth(font);
}

int directionEntryForStyle(int part, quint16 style) {
    const int dir = style & 0x0F;
    if (part == PartBarCode)
        return dir;
    return dir > 1 ? dir - 1 : 0;
}

QString panelPositionText(qint16 dots) {
    return QString::number(dots / 8.0, 'f', 3);
}

} // namespace labeleditor
