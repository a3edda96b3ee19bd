#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Program-wide tables. Built before main() runs (dynamic initialisation of
// this library's tables.cpp); do not read them from other static
// initialisers. Indices are stable: files and scales store them.

// Edition names, compared with CompanyID (YxConfig::companyID, held in
// capitals). "OMBREK" and "PIRDA" are compared with case, all others
// without (see isEdition in helpers.h).
namespace Edition {
extern const QString KORVA;    // "KORVA"
extern const QString TELMI;    // "TELMI"
extern const QString BASKO;    // "BASKO"
extern const QString NUVREL;   // "NUVREL"
extern const QString ZANTO;    // "ZANTO"
extern const QString PIRDA;    // "PIRDA"
extern const QString OMBREK;   // "OMBREK"
extern const QString feluna;   // "feluna"
extern const QString GAVOSK;   // "GAVOSK"
extern const QString MERTAL_7; // "MERTAL_7"
extern const QString MERTAL;   // "MERTAL"
} // namespace Edition
// The eleven edition names in definition order.
extern const QStringList editionNames;

// PLU label-type lists (11 entries, parallel): "D0" stands at 0 ("0") and 7 ("64").
constexpr int PluLabelTypeCount = 11;
extern const QString pluLabelTypeNames[PluLabelTypeCount];
extern const QString pluLabelTypeCodes[PluLabelTypeCount];

// User-renamable label types (10 entries, parallel).
constexpr int LabelTypeCount = 10;
extern const QString labelTypeKeys[LabelTypeCount];  // "A0" .. "E1"; keys of group LabelTypeSet
extern QString labelTypeNames[LabelTypeCount];       // initial: the keys; DataImportCfg loads/saves
extern const QString labelTypeCodes[LabelTypeCount]; // "1","2","4","8","16","32","64","128","3","12"

// Weight units (14 entries, indexed by the PLU record's weight-unit number).
constexpr int WeightUnitCount = 14;
extern const QString weightUnitNames[WeightUnitCount]; // "50g","g",...,"PCS(Lb)",""
// The user's identifier of each unit in import files; empty until a
// YxConfig over SYSTEM.CFG is built (group "WeightIDSet", default the index).
// GUI thread only.
extern QString userWeightUnitValues[WeightUnitCount];

// Field separators of PLU import files, indexed by CboxPluSep:
// ",", tab, ";", " ", "" (fixed width), custom (entry 5, refreshed from
// edtCustSep before use; GUI thread only).
constexpr int FieldSeparatorCount = 6;
extern QString fieldSeparators[FieldSeparatorCount];

// Scale font files of the work directory (13 entries; spelling is part of the table).
constexpr int ScaleFontFileCount = 13;
extern const QString scaleFontFileNames[ScaleFontFileCount];

// The user's rare characters in the program directory: "OTHERHZ.dat".
extern const QString rareCharFileName;

// The long-message object: empty at start; replaced by the transfer control
// before each scale's transfer (GUI thread, before the job starts); read by
// the communication thread during that job.
extern QJsonObject g_LongMessages;

// File names of the program directory's settings files (names on Linux are
// case-sensitive; build paths with programFilePath(SettingsFile::System) etc.).
namespace SettingsFile {
extern const QString System;     // "SYSTEM.CFG"
extern const QString DataImport; // "dataimport.CFG"
extern const QString FtpParam;   // "ftpParamCfg.CFG"
extern const QString VerContrl;  // "vctdata.dat"
extern const QString Local;      // "localdata.dat"
extern const QString ParamCfg;   // "ParamCfg.dat" (stored login password)
extern const QString FtpUpdate;  // "ftpupdate.cfg" (one per update package folder)
// Every name above: a new settings file is added here too.
const QStringList &all();
} // namespace SettingsFile

// The work directory; empty at program start. Written by the GUI
// thread at start-up and after the preferences; no trailing "/".
extern QString g_WorkDir;
