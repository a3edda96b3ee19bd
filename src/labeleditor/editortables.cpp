/*
 * Defines the strings shared by the settings code and three tests of a company ID against an
 * edition name. The QString constants are built during static initialisation, so initialisers of
 * globals in other source files must not depend on them.
 */
#include "labeleditor/editortables.h"

namespace labeleditor {

namespace EditorGroup {
const QString Language = QStringLiteral("Language");
const QString Comm = QStringLiteral("Comm");
const QString Version = QStringLiteral("Version");
const QString Function = QStringLiteral("Function");
const QString LabelFile = QStringLiteral("LabelFile");
const QString Setting = QStringLiteral("Setting");
} // namespace EditorGroup

const QString EditionOmbrek = QStringLiteral("OMBREK");
const QString EditionNuvrel = QStringLiteral("NUVREL");
const QString EditionFeluna = QStringLiteral("feluna");

bool isOmbrekEdition(const QString &companyID) {
    return companyID == EditionOmbrek;
}

bool isNuvrelEdition(const QString &companyID) {
    return companyID == EditionNuvrel;
}

// compare() returns 0 for equal text, so "FELUNA" passes as well as "feluna".
bool isFelunaEdition(const QString &companyID) {
    return companyID.compare(EditionFeluna, Qt::CaseInsensitive) == 0;
}

const char *const DefaultScaleIp = "192.168.1.87";

} // namespace labeleditor
