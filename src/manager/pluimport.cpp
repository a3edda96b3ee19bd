#include "manager/pluimport.h"

#include "app/dataimportcfg.h"
#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "manager/plufile.h"
#include "sales/xlsxreader.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

enum class Flavour { Delimited, FixedWidth, Sheet };

using F = PluImportLayout::Field;

// Price text to the scale's integer price: scaled by 100 or 1000 as the
// settings say, then 0.5 added and the fraction cut towards zero.
qint32 importPrice(QString text, const PluImportLayout &layout) {
    double v = toDecimal(text);
    if (layout.div100)
        v *= 100.0;
    else if (layout.div1000)
        v *= 1000.0;
    const double r = std::trunc(v + 0.5);
    if (!(r == r)) // NaN
        return 0;
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

// A spreadsheet cell taken as an integer: a number gives itself (a fraction
// is rounded to the nearest whole number, so float noise such as
// 1000.9999999 stays 1001), a text must hold a decimal integer.
qint32 sheetInt(const QVariant &cell) {
    switch (cell.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double d = cell.toDouble();
        if (!(d == d) || d >= 2147483647.5 || d < -2147483648.5)
            return 0;
        return qint32(std::llround(d));
    }
    case QMetaType::Bool:
        return cell.toBool() ? 1 : 0;
    default:
        return pluInt(cell.toString().trimmed());
    }
}

} // namespace

namespace {
struct PluImportTexts {
    Q_DECLARE_TR_FUNCTIONS(PluImport)
};
} // namespace

struct PluImporter::Unit {
    Flavour flavour;
    const QStringList *items = nullptr;
    const QString *line = nullptr;
    const QVariantList *cells = nullptr;

    // The field's text; false when its position is not in the unit.
    bool text(const PluImportLayout::Slot &slot, QString *out) const {
        const int p = slot.position;
        switch (flavour) {
        case Flavour::Delimited:
            if (p < 1 || p > items->size())
                return false;
            *out = items->at(p - 1);
            return true;
        case Flavour::Sheet:
            if (p < 1 || p > cells->size())
                return false;
            *out = sheetCellText(cells->at(p - 1));
            return true;
        case Flavour::FixedWidth:
            // Position p starts at character index p (so 1 is the second
            // character): stored layouts count that way.
            if (p < 1 || slot.width < 1)
                return false;
            *out = line->mid(p, slot.width);
            return true;
        }
        return false;
    }

    bool cell(const PluImportLayout::Slot &slot, QVariant *out) const {
        if (flavour != Flavour::Sheet || slot.position < 1 || slot.position > cells->size())
            return false;
        *out = cells->at(slot.position - 1);
        return true;
    }
};

PluImportLayout PluImportLayout::none() {
    PluImportLayout l;
    l.div100 = false;
    l.div1000 = false;
    return l;
}

PluImportLayout PluImportLayout::fromConfig(const DataImportCfg &cfg) {
    PluImportLayout l;
    const QString &group = ImportKey::GroupImportPluSet;
    auto set = [&](Field f, bool on, int position, const char *widthKey) {
        l.fields[f].on = on;
        l.fields[f].position = position;
        l.fields[f].width = cfg.getInt(group, QLatin1String(widthKey), 0);
    };
    set(LFCode, cfg.chkLfCode(), pluInt(cfg.cboxLfcode()), "CboxLFCodeLen");
    set(HotKey, cfg.chkHotKey(), pluInt(cfg.cboxHotKey()), "CboxHotKeyLen");
    set(PluName, cfg.chkPluName(), pluInt(cfg.cboxPluName()), "CboxPluNameLen");
    set(Code, cfg.chkCode(), pluInt(cfg.cboxCode()), "CboxCodeLen");
    set(BarCode, cfg.chkBarCode(), pluInt(cfg.cboxBarCode()), "CboxBarCodeLen");
    set(UnitPrice, cfg.chkUnitPrice(), pluInt(cfg.cboxUnitPrice()), "CboxUnitPriceLen");
    set(WeightUnit, cfg.chkWeightUnit(), pluInt(cfg.cboxWeightPos()), "CboxWeightUnitLen");
    set(Deptment, cfg.chkDeptMent(), pluInt(cfg.cboxDeptMent()), "CboxDeptMentLen");
    set(Tare, cfg.chkTare(), pluInt(cfg.cboxTare()), "CboxTareLen");
    set(ShelfDays, cfg.chkShleftime(), pluInt(cfg.cboxShleftime()), "CboxShleftimeLen");
    set(Tolerance, cfg.chkTolerance(), pluInt(cfg.cboxTolerance()), "CboxToleranceLen");
    set(PluName2, cfg.chkPluName2(), pluInt(cfg.cboxPluName2()), "CboxPluName2Len");
    set(VAT, cfg.chkVAT(), pluInt(cfg.cboxVAT()), "CboxVATLen");
    set(ChgPrice, cfg.chgPrice(), pluInt(cfg.chgPriceColumn()), "CboxChgPriceLen");
    set(DiscountedPrice, cfg.chkDiscountedPrice(), pluInt(cfg.cboxDiscountedPrice()),
        "CboxDiscountedPriceLen");
    set(Label, cfg.chkLabel(), cfg.cboxLabel(), "CboxLabelLen");
    set(PackageWeight, cfg.chkPackageWeight(), cfg.cboxPackageWeight(), "CboxPackageWeightLen");
    set(MFGdate, cfg.chkMFGdate(), cfg.cboxMFGdate(), "CboxMFGdateLen");
    set(PriceMode, cfg.chkPriceMode(), cfg.cboxPriceMode(), "CboxPriceModeLen");
    set(Salemode, cfg.chkSalemode(), cfg.cboxSalemode(), "CboxSalemodeLen");
    set(PackageType, cfg.chkPackagetype(), cfg.cboxPackagetype(), "CboxPackagetypeLen");
    set(MinWeight, cfg.chkMinWeight(), cfg.cboxMinWeight(), "CboxMinWeightLen");
    set(MaxWeight, cfg.chkMaxWeight(), cfg.cboxMaxWeight(), "CboxMaxWeightLen");
    set(MRPUnitPrice, cfg.chkMRPUnitPrice(), cfg.cboxMRPUnitPrice(), "CboxMRPUnitPriceLen");
    set(Taxtype, cfg.chkTaxtype(), cfg.cboxTaxtype(), "CboxTaxtypeLen");
    l.div100 = cfg.chkDiv100();
    l.div1000 = cfg.chkDiv1000();
    l.fixWeightUnit = cfg.chkFixWeightUnit();
    l.fixWeightUnitIndex = cfg.cboxFixWeightUnit();
    l.firstLineIsTitle = cfg.getBool(group, QStringLiteral("CboxFirstLineIsTitle"), false);
    l.separatorChoice = cfg.cboxPluSep();
    l.customSeparator = cfg.edtCustSep();
    return l;
}

PluImporter::PluImporter(TPluList &list, const PluImportLayout &layout)
    : m_list(list), m_layout(layout), m_codecs(new PluTextCodecs) {
    m_firstByCode.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const qint32 code = list.at(i).LFCode();
        if (!m_firstByCode.contains(code))
            m_firstByCode.insert(code, i);
    }
}

PluImporter::~PluImporter() = default;

TPLU &PluImporter::startRecord(qint32 key, int *matched) {
    const auto it = m_firstByCode.constFind(key);
    if (it != m_firstByCode.constEnd() && it.value() < m_list.size()) {
        *matched = it.value();
        m_work = m_list.at(*matched);
    } else {
        *matched = -1;
        m_work.clear();
    }
    return m_work;
}

void PluImporter::commit(const TPLU &plu, int matched) {
    if (matched >= 0) {
        m_list[matched] = plu;
        return;
    }
    m_list.append(plu);
    const qint32 code = plu.LFCode();
    if (!m_firstByCode.contains(code))
        m_firstByCode.insert(code, m_list.size() - 1);
}

void PluImporter::applyFields(TPLU &plu, const Unit &unit) {
    const bool sheet = unit.flavour == Flavour::Sheet;
    QString t;
    QVariant v;
    auto has = [&](F f) { return m_layout[f].on && unit.text(m_layout[f], &t); };
    // Whole numbers: a spreadsheet cell gives its value directly.
    auto directInt = [&](F f, int offset) {
        if (!m_layout[f].on)
            return;
        if (sheet) {
            if (unit.cell(m_layout[f], &v))
                plu.setInt32(offset, sheetInt(v));
        } else if (unit.text(m_layout[f], &t)) {
            plu.setInt32(offset, pluInt(t));
        }
    };
    // Whole numbers read from the (trimmed, in a spreadsheet) text.
    auto textInt = [&](F f, int offset) {
        if (has(f))
            plu.setInt32(offset, pluInt(sheet ? t.trimmed() : t));
    };
    auto price = [&](F f, int offset, bool wholeTrimmedInSheet) {
        if (has(f))
            plu.setInt32(offset,
                         importPrice(sheet && wholeTrimmedInSheet ? t.trimmed() : t.left(8), m_layout));
    };
    auto decimal = [&](F f, int offset, bool trimInSheet) {
        if (has(f)) {
            QString s = sheet && trimInSheet ? t.trimmed() : t;
            plu.setDouble(offset, toDecimal(s));
        }
    };
    auto pointDecimal = [&](F f, int offset) {
        if (has(f))
            plu.setDouble(offset, pluPointDecimal(t));
    };
    // Texts: keepWhenEmpty leaves the field as it was for an empty text.
    auto text = [&](F f, int offset, int width, int maxBytes, bool configured, bool keepWhenEmpty,
                    bool trim) {
        if (!has(f))
            return;
        const QString s = trim ? t.trimmed() : t;
        if (s.isEmpty() && keepWhenEmpty)
            return;
        plu.setText(offset, width, encodeWithin(s, maxBytes, configured, *m_codecs));
    };

    directInt(F::HotKey, TPLU::OffHotKey);
    text(F::PluName, TPLU::OffPluName, TPLU::WPluName, 72, true, true, false);
    // The code may fill its whole 14-byte field in every file kind; cutting
    // a fixed-width code one byte shorter would drop its last character.
    text(F::Code, TPLU::OffCode, TPLU::WCode, TPLU::WCode, false, false, false);
    directInt(F::BarCode, TPLU::OffBarCode);
    price(F::UnitPrice, TPLU::OffUnitPrice, false);
    if (m_layout.fixWeightUnit) {
        plu.setWeightUnit(m_layout.fixWeightUnitIndex);
    } else if (has(F::WeightUnit)) {
        plu.setWeightUnit(weightUnitIndex(t));
    }
    directInt(F::Deptment, TPLU::OffDeptment);
    decimal(F::Tare, TPLU::OffTare, false);
    directInt(F::ShelfDays, TPLU::OffShelfDays);
    directInt(F::Tolerance, TPLU::OffTolerance);
    // In a spreadsheet the second name is local 8-bit and an empty cell
    // clears it; elsewhere it is in the configured encoding and kept.
    text(F::PluName2, TPLU::OffPluName2, TPLU::WPluName2, 36, !sheet, !sheet, false);
    decimal(F::VAT, TPLU::OffVAT, false);
    if (m_layout[F::ChgPrice].on) {
        qint32 n = 0;
        bool present = false;
        if (sheet) {
            present = unit.cell(m_layout[F::ChgPrice], &v);
            n = sheetInt(v);
        } else {
            present = unit.text(m_layout[F::ChgPrice], &t);
            n = pluInt(t);
        }
        if (present)
            plu.setIsChgPrice(n == 1 ? 1 : 0);
    }
    price(F::DiscountedPrice, TPLU::OffDisCountPrice, true);
    if (has(F::Label))
        plu.setLabelId(quint8(labelTypeCode(t) & 0xFF));
    decimal(F::PackageWeight, TPLU::OffPackageWeight, true);
    text(F::MFGdate, TPLU::OffManufacturedate, TPLU::WManufacturedate, 10, true, true, sheet);
    textInt(F::PriceMode, TPLU::OffPricemode);
    textInt(F::Salemode, TPLU::OffSalemode);
    textInt(F::PackageType, TPLU::OffPackageType);
    pointDecimal(F::MinWeight, TPLU::OffMinWeight);
    pointDecimal(F::MaxWeight, TPLU::OffMaxWeight);
    price(F::MRPUnitPrice, TPLU::OffMRPUnitPrice, false);
    textInt(F::Taxtype, TPLU::OffTaxtype);
}

QString PluImporter::importUnit(const Unit &unit) {
    const PluImportLayout::Slot &lf = m_layout[F::LFCode];
    const bool sheet = unit.flavour == Flavour::Sheet;
    // Text files need the LFCode column; without it every spreadsheet row
    // still merges, under the key 0.
    if (!lf.on && !sheet)
        return QString();
    bool present = false;
    qint32 key = 0;
    QString keyText;
    if (lf.on) {
        if (sheet) {
            QVariant v;
            present = unit.cell(lf, &v);
            key = present ? sheetInt(v) : 0;
            keyText = present ? sheetCellText(v) : QString();
        } else {
            present = unit.text(lf, &keyText);
            key = present ? pluInt(keyText) : 0;
        }
        // A unit that is no record is left out: merged, it would make or
        // overwrite the PLU 0 (or a negative one).
        const QString why = unitProblem(unit, present, key, keyText);
        if (!why.isEmpty())
            return why;
    }
    int matched = -1;
    TPLU &plu = startRecord(key, &matched);
    if (present)
        plu.setLFCode(key);
    applyFields(plu, unit);
    commitUnlessLost(plu, matched);
    ++m_unitsTaken;
    return QString();
}

namespace {
// "A", "B", ... "Z", "AA": a spreadsheet's name of its column (from 1).
QString columnLetters(int column) {
    QString out;
    for (; column > 0; column = (column - 1) / 26)
        out.prepend(QChar('A' + (column - 1) % 26));
    return out;
}
} // namespace

QString PluImporter::unitProblem(const Unit &unit, bool keyPresent, qint32 key, const QString &keyText) const {
    if (unit.flavour == Flavour::Sheet) {
        // A formula whose value the file does not hold would read as 0.
        for (const PluImportLayout::Slot &slot : m_layout.fields) {
            QVariant v;
            if (slot.on && unit.cell(slot, &v) &&
                v.userType() == qMetaTypeId<SheetFormulaWithoutValue>())
                return PluImportTexts::tr("the formula in column %1 has no saved value: open the file in a "
                                          "spreadsheet program and save it again")
                    .arg(columnLetters(m_sheetFirstColumn + slot.position - 1));
        }
    }
    if (unit.flavour == Flavour::Delimited) {
        // Excel quotes a field that holds the separator; the layout has no
        // quoting, so such a line splits into fields that are not its own.
        for (const QString &item : *unit.items) {
            const QString t = item.trimmed();
            if (t.startsWith(QLatin1Char('"')) != (t.size() > 1 && t.endsWith(QLatin1Char('"'))) ||
                t == QLatin1String("\""))
                return PluImportTexts::tr("a quoted field holds the separator (%1)").arg(item);
        }
        // The PLU number and the name at least: a line of one number (a key
        // file) has no PLU's fields.
        int wanted = m_layout[F::LFCode].position;
        if (m_layout[F::PluName].on)
            wanted = qMax(wanted, m_layout[F::PluName].position);
        if (unit.items->size() < wanted)
            return PluImportTexts::tr("it has %1 fields where the import settings want %2")
                .arg(unit.items->size())
                .arg(wanted);
    }
    if (unit.flavour == Flavour::FixedWidth) {
        // The whole PLU number field, and the name's start: a shorter line
        // (one number of a key file) is no PLU line of this layout.
        const PluImportLayout::Slot &lf = m_layout[F::LFCode];
        int wanted = lf.position + lf.width;
        if (m_layout[F::PluName].on)
            wanted = qMax(wanted, m_layout[F::PluName].position + 1);
        if (unit.line->size() < wanted)
            return PluImportTexts::tr("it has %1 characters where the import settings want %2")
                .arg(unit.line->size())
                .arg(wanted);
    }
    if (!keyPresent)
        return PluImportTexts::tr("it has no PLU number field");
    if (key <= 0)
        return PluImportTexts::tr("its PLU number \"%1\" is not a number above 0").arg(keyText.trimmed());
    return QString();
}

QString PluImporter::importDelimitedLine(const QStringList &items) {
    return importUnit(Unit{Flavour::Delimited, &items, nullptr, nullptr});
}

QString PluImporter::importFixedWidthLine(const QString &line) {
    return importUnit(Unit{Flavour::FixedWidth, nullptr, &line, nullptr});
}

QString PluImporter::importSheetRow(const QVariantList &cells) {
    return importUnit(Unit{Flavour::Sheet, nullptr, nullptr, &cells});
}

bool PluImporter::importSheetFile(const QString &path, SheetRefusal *whyRefused) {
    QList<QVariant> rows;
    int firstRow = 1;
    m_sheetFirstColumn = 1;
    if (!readExcel(path, &rows, &firstRow, &m_sheetFirstColumn, whyRefused) || rows.isEmpty())
        return false;
    int row = firstRow;
    if (m_layout.firstLineIsTitle) {
        rows.removeFirst();
        ++row;
    }
    for (const QVariant &cells : qAsConst(rows)) {
        const QString why = importSheetRow(cells.toList());
        if (!why.isEmpty()) {
            PluLineRefusal r = pluLineRefusal(row, PluLineNotRecord, QString());
            r.file = path;
            r.reason = why;
            m_notRecords.append(r);
        }
        ++row;
    }
    return true;
}

QString PluImporter::applyTxpLine(const QStringList &items) {
    if (items.size() < 3)
        return PluImportTexts::tr("it has %1 fields where a TXP line has at least 3").arg(items.size());
    const qint32 key = pluInt(items.at(2));
    if (key <= 0)
        return PluImportTexts::tr("its PLU number \"%1\" is not a number above 0").arg(items.at(2).trimmed());
    int matched = -1;
    TPLU &plu = startRecord(key, &matched);
    // Items 51 to 54 are not taken: the TXP layout ends its fields at 50.
    const int n = qMin(items.size(), 51);
    for (int i = 0; i < n; ++i)
        setPluColumn(plu, i, items.at(i), PluColumnSource::Txp, *m_codecs);
    commitUnlessLost(plu, matched);
    ++m_unitsTaken;
    return QString();
}

void PluImporter::commitUnlessLost(const TPLU &plu, int matched) {
    QString lost;
    if (!m_codecs->takeFailure(&lost)) {
        commit(plu, matched);
        return;
    }
    // A text the scales' code page cannot hold would be stored as "?": the
    // PLU stays as it was, and the caller says so.
    PluLineRefusal r = pluLineRefusal(0, -1, lost);
    r.notInCodePage = true;
    r.pluNumber = plu.LFCode();
    m_notInCodePage.append(r);
}
