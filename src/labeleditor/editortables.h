#pragma once

#include <QString>

namespace labeleditor {

// Group names of SYSTEM.CFG used by the editor's settings class.
namespace EditorGroup {
extern const QString Language;  // "Language"
extern const QString Comm;      // "Comm"
extern const QString Version;   // "Version"
extern const QString Function;  // "Function"
extern const QString LabelFile; // "LabelFile"
extern const QString Setting;   // "Setting"
} // namespace EditorGroup

// Edition names compared with CompanyID.
extern const QString EditionOmbrek; // "OMBREK", compared with case
extern const QString EditionNuvrel; // "NUVREL", compared with case
extern const QString EditionFeluna; // "feluna", compared without case

bool isOmbrekEdition(const QString &companyID);
bool isNuvrelEdition(const QString &companyID);
bool isFelunaEdition(const QString &companyID);

// The default scale address of [Comm] IP: a private LAN address.
extern const char *const DefaultScaleIp;

} // namespace labeleditor
