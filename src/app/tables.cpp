/*
 * Defines the program-wide lookup tables and the few globals that change at run time. Parallel
 * arrays are tied together by index alone: a position found in one is used to read its partner, so
 * inserting or reordering an entry in one of them breaks the pairing. The non-const entries start
 * with the values given here and are changed by other code, with no lock in this file.
 */
#include "app/tables.h"

namespace Edition {
// editionNames below repeats these spellings as its own literals, so a changed or added edition
// has to be entered in both places.
const QString KORVA = QStringLiteral("KORVA");
const QString TELMI = QStringLiteral("TELMI");
const QString BASKO = QStringLiteral("BASKO");
const QString NUVREL = QStringLiteral("NUVREL");
const QString ZANTO = QStringLiteral("ZANTO");
const QString PIRDA = QStringLiteral("PIRDA");
const QString OMBREK = QStringLiteral("OMBREK");
const QString feluna = QStringLiteral("feluna");
const QString GAVOSK = QStringLiteral("GAVOSK");
const QString MERTAL_7 = QStringLiteral("MERTAL_7");
const QString MERTAL = QStringLiteral("MERTAL");
} // namespace Edition

// Built from literals (not from the constants above), so that the order of
// initialisation inside this file does not matter.
const QStringList editionNames = {
    QStringLiteral("KORVA"),  QStringLiteral("TELMI"),    QStringLiteral("BASKO"),  QStringLiteral("NUVREL"),
    QStringLiteral("ZANTO"),  QStringLiteral("PIRDA"),    QStringLiteral("OMBREK"), QStringLiteral("feluna"),
    QStringLiteral("GAVOSK"), QStringLiteral("MERTAL_7"), QStringLiteral("MERTAL")};

// From entry 1 on this is labelTypeKeys shifted by one, so label type i stands at i + 1 here. A
// search by name from the front finds "D0" at entry 0 and never gets to entry 7.
const QString pluLabelTypeNames[PluLabelTypeCount] = {
    QStringLiteral("D0"), QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0"),
    QStringLiteral("B1"), QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("D0"),
    QStringLiteral("D1"), QStringLiteral("E0"), QStringLiteral("E1")};
const QString pluLabelTypeCodes[PluLabelTypeCount] = {
    QStringLiteral("0"),   QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("4"),
    QStringLiteral("8"),   QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
    QStringLiteral("128"), QStringLiteral("3"),  QStringLiteral("12")};

const QString labelTypeKeys[LabelTypeCount] = {
    QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0"), QStringLiteral("B1"),
    QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("D0"), QStringLiteral("D1"),
    QStringLiteral("E0"), QStringLiteral("E1")};
QString labelTypeNames[LabelTypeCount] = {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0"),
                                          QStringLiteral("B1"), QStringLiteral("C0"), QStringLiteral("C1"),
                                          QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("E0"),
                                          QStringLiteral("E1")};
// The code cannot be computed from the index: entries 0 to 7 are powers of two (entry 2 is "4"),
// but entries 8 and 9 are "3" and "12".
const QString labelTypeCodes[LabelTypeCount] = {
    QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("4"),  QStringLiteral("8"),
    QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"), QStringLiteral("128"),
    QStringLiteral("3"),  QStringLiteral("12")};

// The order is not by size: index 0 is "50g", "g" is 1 and "Kg" is 4, so a zeroed unit number
// means 50g. The last entry, 13, is a valid index with an empty name.
const QString weightUnitNames[WeightUnitCount] = {QStringLiteral("50g"),     QStringLiteral("g"),
                                                  QStringLiteral("10g"),     QStringLiteral("100g"),
                                                  QStringLiteral("Kg"),      QStringLiteral("oz"),
                                                  QStringLiteral("Lb"),      QStringLiteral("500g"),
                                                  QStringLiteral("600g"),    QStringLiteral("PCS(g)"),
                                                  QStringLiteral("PCS(Kg)"), QStringLiteral("PCS(oz)"),
                                                  QStringLiteral("PCS(Lb)"), QString()};

QString userWeightUnitValues[WeightUnitCount];

// Entries 4 and 5 are both empty at start, so fixed width and custom can be told apart only by
// index, not by the text.
QString fieldSeparators[FieldSeparatorCount] = {QStringLiteral(","), QStringLiteral("\t"),
                                                QStringLiteral(";"), QStringLiteral(" "),
                                                QString(),           QString()};

// A name beyond the declared count does not compile, but a missing one leaves a null string at the
// end, so the count and the list change together.
const QString scaleFontFileNames[ScaleFontFileCount] = {
    QStringLiteral("8x16.fnt"),    QStringLiteral("8x24.fnt"),  QStringLiteral("16x32.fnt"),
    QStringLiteral("12x24.fnt"),   QStringLiteral("8H16.fnt"),  QStringLiteral("16H16.fnt"),
    QStringLiteral("OTHERHZ.FNT"), QStringLiteral("24L24.FNT"), QStringLiteral("12L24.FNT"),
    QStringLiteral("HZWORD.FNT"),  QStringLiteral("24x32.FNT"), QStringLiteral("16x48.FNT"),
    QStringLiteral("13x24.FNT")};

const QString rareCharFileName = QStringLiteral("OTHERHZ.dat");

namespace SettingsFile {
const QString System = QStringLiteral("SYSTEM.CFG");
const QString DataImport = QStringLiteral("dataimport.CFG");
const QString FtpParam = QStringLiteral("ftpParamCfg.CFG");
const QString VerContrl = QStringLiteral("vctdata.dat");
const QString Local = QStringLiteral("localdata.dat");
const QString ParamCfg = QStringLiteral("ParamCfg.dat");
const QString FtpUpdate = QStringLiteral("ftpupdate.cfg");

const QStringList &all() {
    // Built on the first call and then shared by all callers. It copies the constants above, so a
    // call before they are initialised would keep empty names for the whole run.
    static const QStringList names{System, DataImport, FtpParam, VerContrl, Local, ParamCfg, FtpUpdate};
    return names;
}
} // namespace SettingsFile

// No lock guards this object, so replacing it while a transfer job runs would race with the
// communication thread's reads.
QJsonObject g_LongMessages;

// While this is empty, joining a file name with "/" gives a path at the file system root, such as
// "/8x16.fnt".
QString g_WorkDir;
