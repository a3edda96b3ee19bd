#pragma once

#include "manager/plufile.h"
#include "jobs/tplu.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class DataImportCfg;
class PluTextCodecs;
enum class SheetRefusal;

// Where each PLU field stands in a user's update file, and how its values
// are scaled: the PLU import settings of dataimport.CFG, read once per file.
struct PluImportLayout {
    enum Field {
        LFCode,
        HotKey,
        PluName,
        Code,
        BarCode,
        UnitPrice,
        WeightUnit,
        Deptment,
        Tare,
        ShelfDays,
        Tolerance,
        PluName2,
        VAT,
        ChgPrice,
        DiscountedPrice,
        Label,
        PackageWeight,
        MFGdate,
        PriceMode,
        Salemode,
        PackageType,
        MinWeight,
        MaxWeight,
        MRPUnitPrice,
        Taxtype,
        FieldCount
    };

    struct Slot {
        bool on = false;
        int position = 0; // from 1; 0 or less: the field is not in the file
        int width = 0;    // fixed-width files only
    };

    Slot fields[FieldCount];
    bool div100 = true;
    bool div1000 = true;
    bool fixWeightUnit = false;
    int fixWeightUnitIndex = 4;
    bool firstLineIsTitle = false;
    int separatorChoice = 0; // CboxPluSep: 0-3 and 5 separators, 4 fixed width, 6 spreadsheet
    QString customSeparator; // edtCustSep

    Slot &operator[](Field f) { return fields[f]; }
    const Slot &operator[](Field f) const { return fields[f]; }

    // The settings as the import settings dialog stored them.
    static PluImportLayout fromConfig(const DataImportCfg &cfg);
    // A layout with every field off (for building one by hand).
    static PluImportLayout none();
};

// Merges units of an update file (delimited lines, fixed-width lines,
// spreadsheet rows, TXP lines) into a PLU list: a unit whose key matches the
// LFCode of a record already there updates the first such record in place;
// any other unit is appended. Fields the layout leaves off keep the matched
// record's value (or the default record's).
class PluImporter {
public:
    PluImporter(TPluList &list, const PluImportLayout &layout);
    ~PluImporter();
    PluImporter(const PluImporter &) = delete;
    PluImporter &operator=(const PluImporter &) = delete;

    // Each merges one unit and gives an empty text, or leaves out a unit
    // that is no record (its PLU number not a number above 0, its fields not
    // those of the layout) and says why, for the user.
    // One line of a delimited file, already split at the separator.
    QString importDelimitedLine(const QStringList &items);
    // One line of a fixed-width file.
    QString importFixedWidthLine(const QString &line);
    // One spreadsheet row (cells counted from the used range's first column).
    QString importSheetRow(const QVariantList &cells);
    // Every row of the first sheet of an .xlsx file (the first row dropped
    // when it is a title row). False when the file cannot be read as one;
    // *whyRefused (when not null) then says why (xlsxreader.h). Rows that are
    // no record go into notRecords().
    bool importSheetFile(const QString &path, SheetRefusal *whyRefused = nullptr);
    // One line of a TXP file (PLU file layout), split at TAB.
    QString applyTxpLine(const QStringList &items);
    // The PLUs whose new text the scales' code page cannot hold (line 0):
    // those were left as they were.
    const QList<PluLineRefusal> &notInCodePage() const { return m_notInCodePage; }
    // The rows of the last importSheetFile left out as no record.
    const QList<PluLineRefusal> &notRecords() const { return m_notRecords; }
    // How many units were merged.
    int unitsTaken() const { return m_unitsTaken; }

private:
    struct Unit;
    TPLU &startRecord(qint32 key, int *matched);
    void commit(const TPLU &plu, int matched);
    void commitUnlessLost(const TPLU &plu, int matched);
    void applyFields(TPLU &plu, const Unit &unit);
    // Merges one delimited, fixed-width or spreadsheet unit.
    QString importUnit(const Unit &unit);
    QString unitProblem(const Unit &unit, bool keyPresent, qint32 key, const QString &keyText) const;

    TPluList &m_list;
    PluImportLayout m_layout;
    QHash<qint32, int> m_firstByCode; // LFCode -> first index in the list
    TPLU m_work;
    std::unique_ptr<PluTextCodecs> m_codecs;
    QList<PluLineRefusal> m_notInCodePage;
    QList<PluLineRefusal> m_notRecords;
    int m_unitsTaken = 0;
    int m_sheetFirstColumn = 1; // of the sheet being read
};
