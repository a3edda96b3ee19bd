#pragma once

// The rows of the PLU import settings form, when each is shown, where the
// optional rows stand, and the checks before the layout is stored.

#include <QHash>
#include <QString>

struct ImportRowSpec {
    enum Shown { Always, PluName2, ChgPrice, DiscountedPrice, Vat, Feluna };
    const char *caption;
    const char *checkBox;
    const char *positionBox;
    const char *positionDefault; // text selected at construction
    const char *lengthBox;       // nullptr: the row has none
    const char *lengthDefault;
    Shown shown;
};
constexpr int ImportRowCount = 26;
extern const ImportRowSpec importRows[ImportRowCount];
// Index of the "Fixed unit" row, whose position box lists the weight units.
constexpr int ImportFixedUnitRow = 7;
constexpr int ImportFixedUnitDefault = 4; // "Kg"
constexpr int ImportPositionCount = 70;
constexpr int ImportSeparatorTabs = 1;
constexpr int ImportSeparatorNone = 4;
constexpr int ImportSeparatorCustom = 5;
constexpr int ImportSeparatorCount = 7;
// The separator items (translated in the dialog).
extern const char *const importSeparatorItems[ImportSeparatorCount];

// The switches that decide which optional rows are shown.
struct ImportRowSwitches {
    bool pluName2 = false;
    bool chgPrice = false;
    bool discountedPrice = false;
    bool vat = false;
    bool feluna = false;
    // From the program-wide settings objects (absent objects: all off).
    static ImportRowSwitches current();
    bool shows(ImportRowSpec::Shown shown) const;
};

// New y of the optional rows that are shown (by check box name), the rows
// frame's height and the bottom frame's y.
struct ImportArrangement {
    QHash<QString, int> rowY;
    int frameHeight = 0;
    int bottomY = 0;
};
ImportArrangement arrangeImportRows(const ImportRowSwitches &sw);

// The warning that stops a save, or an empty text when the layout may be
// stored.
QString importSaveProblem(bool pluNameChecked, bool lfCodeChecked, int separatorIndex,
                          const QString &customSeparator);
