/*
 * Checks how lines, spreadsheet rows and TXP items are merged into a PLU list under a column
 * layout. convert runs a table of cases: each gives a list before, one unit of input and the list
 * expected after, and PluImporter changes the list it was built on. The results are compared byte
 * by byte, so a field that should have been left alone counts as much as one that was set. Two
 * further tests read a real workbook and build a layout from a settings file. The code page and
 * the weight-unit identifiers are shared state, set before each row and cleared after it.
 */
#include "../sales/fixture_sales_xlsx.h"
#include "fixture_app.h"

#include "app/dataimportcfg.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "manager/pluimport.h"
#include "app/programdir.h"
#include "app/tables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// Qt Test keeps column values in a QVariant, so both types must be declared as metatypes, outside
// any namespace and before addColumn or QFETCH uses them.
Q_DECLARE_METATYPE(PluImportLayout)
Q_DECLARE_METATYPE(TPluList)

namespace {

using F = PluImportLayout::Field;

// LFCode from 1, PluName 2, Code 3, UnitPrice 4 (times 100); all else off.
PluImportLayout baseLayout() {
    // Starts from a layout with nothing switched on, so a field that a row does not name cannot be
    // read by accident. The three values of a field are on, position and width.
    PluImportLayout l = PluImportLayout::none();
    // Positions count from 1 for delimited lines and sheet rows. Width 0 is enough there, but a
    // fixed-width line takes nothing from a field of width 0.
    l[F::LFCode] = {true, 1, 0};
    l[F::PluName] = {true, 2, 0};
    l[F::Code] = {true, 3, 0};
    l[F::UnitPrice] = {true, 4, 0};
    // Multiplies prices by 100: the text 12.34 is stored as 1234.
    l.div100 = true;
    return l;
}

// Works on a copy of the base layout, so a row states only what differs and no row affects
// another.
PluImportLayout with(std::function<void(PluImportLayout &)> change) {
    PluImportLayout l = baseLayout();
    change(l);
    return l;
}

// Fields the function does not set keep the values of a new TPLU, so an expected record also
// states that nothing else was written.
TPLU plu(std::function<void(TPLU &)> set) {
    TPLU p;
    set(p);
    return p;
}

// A record already in the list, with fields no layout below switches on.
TPLU stored(qint32 lfcode) {
    // The fields get values that differ from a new record's, so a merge that rebuilt the record
    // rather than updating it would show up in the byte comparison.
    return plu([lfcode](TPLU &p) {
        p.setLFCode(lfcode);
        p.setPluName("Old long name");
        p.setCode("OLDCODE");
        p.setBarCode(77);
        p.setTare(1.5);
        p.setUnitPrice(500);
        p.setPCSAmount(3);
        p.setPCSTotalPrice(4.5);
        p.setMRPUnitPrice(6);
        p.setTaxtype(2);
    });
}

// The split keeps empty parts: "7,,," gives four items, the last three empty. Rows about empty
// fields rely on that.
QStringList items(const char *line, char sep = ',') {
    return QString::fromLatin1(line).split(QLatin1Char(sep));
}

} // namespace

class TestManagerPluImport : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        // Names and codes are stored as bytes, so the code page must be fixed for the expected
        // records to match on every machine.
        QVERIFY(setLocalCodecName("windows-1252"));
        // The user's weight-unit identifiers as a fresh SYSTEM.CFG gives them,
        // with "G" for grams.
        for (int i = 0; i < WeightUnitCount; ++i)
            userWeightUnitValues[i] = QString::number(i);
        // The index in this array is the weight unit that gets stored, so an input of "G" has to
        // give 1.
        userWeightUnitValues[1] = QStringLiteral("G");
    }
    void cleanup() {
        // The identifiers live outside the test object, so they are emptied to keep one row's
        // setup from reaching the next.
        for (QString &v : userWeightUnitValues)
            v.clear();
        resetLocalCodec();
        m_tmp.reset();
    }

    void convert_data();
    void convert();
    void sheetFile();
    void layoutFromSettings();

private:
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

void TestManagerPluImport::convert_data() {
    // Picks the importer method that convert calls, and with it the type that unit must hold.
    QTest::addColumn<QString>("kind"); // delimited, fixed, sheet, txp
    // A QVariant, because the unit is a list of strings for delimited and TXP lines, one string
    // for fixed width and a list of cell values for a sheet.
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<PluImportLayout>("layout");
    QTest::addColumn<TPluList>("before");
    QTest::addColumn<TPluList>("after");

    // A record with a key that no input uses. It stands first in many lists to show that a merge
    // changes neither its bytes nor its place.
    const TPLU other = stored(5);

    // ---- delimited ----
    {
        // The expected record starts as the stored one and changes only the three fields the line
        // supplies. The key is item 3, and 12.34 times 100 gives 1234.
        TPLU updated = stored(1001);
        updated.setPluName("Pear");
        updated.setCode("C-9");
        updated.setUnitPrice(1234);
        QTest::newRow("delimited: match updates in place, other fields kept")
            << "delimited" << QVariant(items("x,Pear,1001,C-9,12.34")) << with([](PluImportLayout &l) {
                   l[F::LFCode].position = 3;
                   l[F::PluName].position = 2;
                   l[F::Code].position = 4;
                   l[F::UnitPrice].position = 5;
               })
            << TPluList{other, stored(1001)} << TPluList{other, updated};
    }
    {
        TPLU zero = stored(0);
        zero.setPluName("Pear");
        // A line without its PLU number is no record: nothing merges into,
        // or makes, the PLU 0.
        QTest::newRow("delimited: key position beyond the items is left out")
            << "delimited" << QVariant(items("x,Pear,1001,,")) << with([](PluImportLayout &l) {
                   // Position 9 lies past the five items, so there is no key. The stored record 0
                   // must stay as it is: a missing key is not read as 0.
                   l[F::LFCode].position = 9;
                   l[F::Code].on = false;
                   l[F::UnitPrice].on = false;
               })
            << TPluList{other, stored(0)} << TPluList{other, stored(0)};
        QTest::newRow("delimited: key position beyond the items adds nothing")
            << "delimited" << QVariant(items("x,Pear")) << with([](PluImportLayout &l) {
                   // The same missing key with no record 0 in the list: nothing may be appended
                   // either.
                   l[F::LFCode].position = 9;
                   l[F::Code].on = false;
                   l[F::UnitPrice].on = false;
               })
            << TPluList{other} << TPluList{other};
    }
    // With the key column off, the 7 in the first item is not taken as a key in its place.
    QTest::newRow("delimited: no LFCode column, line ignored")
        << "delimited" << QVariant(items("7,Pear,C,1"))
        << with([](PluImportLayout &l) { l[F::LFCode].on = false; }) << TPluList{other} << TPluList{other};
    {
        // Empty items are treated by field: an empty name keeps the old one, an empty code clears
        // it, and an empty price becomes 0.
        TPLU p = stored(7);
        p.setCode(""); // empty code item clears
        p.setUnitPrice(0);
        QTest::newRow("delimited: empty name kept, empty code cleared")
            << "delimited" << QVariant(items("7,,,")) << baseLayout() << TPluList{stored(7)} << TPluList{p};
        // "Fig" is shorter than "Old long name", and the byte comparison would find any of the old
        // letters left behind it.
        TPLU q = stored(7);
        q.setPluName("Fig"); // nothing of the longer old name stays
        q.setUnitPrice(100);
        QTest::newRow("delimited: shorter name replaces all of the old")
            << "delimited" << QVariant(items("7,Fig,OLDCODE,1")) << baseLayout() << TPluList{stored(7)}
            << TPluList{q};
    }
    // One price text with both scale switches and the stored price it must give.
    struct PriceCase {
        const char *name;
        const char *text;
        bool div100, div1000;
        qint32 price;
    };
    // When both switches are on, times 100 wins: 12.34 gives 1234, not 12340. Halves go upwards,
    // so 2.5 gives 3 and -2.5 gives -2. Of a ten-digit text the first eight digits count, a comma
    // works as decimal point, and a text that is no number gives 0.
    const PriceCase prices[] = {
        {"price 12.34 times 100", "12.34", true, true, 1234},
        {"price 12.34 times 1000", "12.34", false, true, 12340},
        {"price 12.34 unscaled", "12.34", false, false, 12},
        {"price 2.5 rounds up", "2.5", false, false, 3},
        {"price -2.5 rounds towards zero", "-2.5", false, false, -2},
        {"price of 10 digits uses 8", "1234567890", false, false, 12345678},
        {"price with decimal comma", "12,5", true, false, 1250},
        {"price not a number", "abc", true, false, 0},
    };
    for (const PriceCase &c : prices) {
        // Four items in the order of the base layout, so only the price text and the scale differ
        // between these rows.
        const QStringList unit{QStringLiteral("9"), QStringLiteral("N"), QStringLiteral("C"),
                               QString::fromLatin1(c.text)};
        const PluImportLayout l = with([&c](PluImportLayout &x) {
            x.div100 = c.div100;
            x.div1000 = c.div1000;
        });
        QTest::newRow(c.name) << "delimited" << QVariant(unit) << l << TPluList()
                              << TPluList{plu([&c](TPLU &p) {
                                     p.setLFCode(9);
                                     p.setPluName("N");
                                     p.setCode("C");
                                     p.setUnitPrice(c.price);
                                 })};
    }
    {
        // The weight unit reads the same item as the code, which shows two different rules at
        // once: the code keeps " g " with its blanks, while the unit is found without regard to
        // blanks or case and gives 1.
        const PluImportLayout units = with([](PluImportLayout &l) { l[F::WeightUnit] = {true, 3, 0}; });
        QTest::newRow("weight unit by the user's identifier")
            << "delimited" << QVariant(items("9,N, g ")) << units << TPluList() << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setCode(" g ");
                   p.setWeightUnit(1);
               })};
        // "lbs" matches none of the identifiers, so the unit falls back to 4.
        QTest::newRow("weight unit unknown gives Kg")
            << "delimited" << QVariant(items("9,N,lbs")) << units << TPluList() << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setCode("lbs");
                   p.setWeightUnit(4);
               })};
        // The item "G" alone would give unit 1. The fixed index 7 takes its place, while the code
        // still reads the item.
        PluImportLayout fixed = units;
        fixed.fixWeightUnit = true;
        fixed.fixWeightUnitIndex = 7;
        QTest::newRow("fixed weight unit wins")
            << "delimited" << QVariant(items("9,N,G")) << fixed << TPluList() << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setCode("G");
                   p.setWeightUnit(7);
               })};
    }
    {
        // Code and price are switched off because their positions, 3 and 4, are used here for the
        // label and the price-change flag.
        const PluImportLayout l = with([](PluImportLayout &x) {
            x[F::Code].on = false;
            x[F::UnitPrice].on = false;
            x[F::Label] = {true, 3, 0};
            x[F::ChgPrice] = {true, 4, 0};
            x[F::Tare] = {true, 5, 0};
            x[F::MinWeight] = {true, 6, 0};
            x[F::PriceMode] = {true, 7, 0};
            x[F::PluName2] = {true, 8, 0};
            x[F::MFGdate] = {true, 9, 0};
            x[F::DiscountedPrice] = {true, 10, 0};
            x[F::HotKey] = {true, 11, 0};
        });
        // The semicolon leaves the commas inside the items. The tare reads "0,5" as 0.5, but the
        // minimum weight takes only a point, so "2,5" gives 0. The discounted price is scaled like
        // the unit price: 3.456 gives 345.6, stored as 346.
        QTest::newRow("delimited: label, flags, decimals, texts")
            << "delimited" << QVariant(items("9;N; b0 ;1;0,5;2,5;2;Second;2024-01-31;3.456;12", ';')) << l
            << TPluList() << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setLabelId(4);
                   p.setIsChgPrice(1);
                   p.setTare(0.5);
                   p.setMinWeight(0); // "," is not a decimal point here
                   p.setPricemode(2);
                   p.setPluName2("Second");
                   p.setManufacturedate("2024-01-31");
                   p.setDisCountPrice(346);
                   p.setHotKey(12);
               })};
        // The line ends after seven items, so the fields at positions 8 to 11 keep the values of a
        // new record.
        QTest::newRow("delimited: group separator in a point-only weight gives 0")
            << "delimited" << QVariant(items("9;N;A0;0;0;1,000;0", ';')) << l << TPluList()
            << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setLabelId(1);
                   p.setMinWeight(0); // not 1000
                   p.setPricemode(0);
               })};
        // "zz" gives label 64. The flag text "2" and the tare text "x" leave their fields as a new
        // record has them, and an empty price mode gives 0.
        QTest::newRow("delimited: unknown label type gives 64")
            << "delimited" << QVariant(items("9,N,zz,2,x,1.25,,,,,")) << l << TPluList()
            << TPluList{plu([](TPLU &p) {
                   p.setLFCode(9);
                   p.setPluName("N");
                   p.setLabelId(64);
                   p.setMinWeight(1.25);
                   p.setPricemode(0);
               })};
    }

    // ---- fixed width: position p starts at character index p ----
    {
        // The X is index 0, so the key is at 1 to 4 and the name at 5 to 9. The code starts at 18
        // with width 5, but only "ST" is left, and a field cut short by the end of the line is
        // still taken.
        const PluImportLayout l = with([](PluImportLayout &x) {
            x[F::LFCode] = {true, 1, 4};
            x[F::PluName] = {true, 5, 5};
            x[F::Code] = {true, 18, 5};
            x[F::UnitPrice] = {true, 10, 0}; // no width: not in the line
        });
        QTest::newRow("fixed: fields by position and width, short at the end")
            << "fixed" << QVariant(QStringLiteral("X1001ApplePie.....ST")) << l << TPluList()
            << TPluList{plu([](TPLU &p) {
                   p.setLFCode(1001);
                   p.setPluName("Apple");
                   p.setCode("ST");
               })};
        QTest::newRow("fixed: no LFCode column, line ignored")
            << "fixed" << QVariant(QStringLiteral("X1001ApplePie.....ST"))
            << with([](PluImportLayout &x) { x[F::LFCode].on = false; }) << TPluList{other}
            << TPluList{other};
        // The field covers all 16 letters from index 5, and the code keeps the first 14, A to N,
        // with no byte given up for a terminator.
        const PluImportLayout longCode = with([](PluImportLayout &x) {
            x[F::LFCode] = {true, 1, 4};
            x[F::PluName].on = false;
            x[F::UnitPrice].on = false;
            x[F::Code] = {true, 5, 20};
        });
        QTest::newRow("fixed: code keeps all 14 bytes")
            << "fixed" << QVariant(QStringLiteral("X1001ABCDEFGHIJKLMNOP")) << longCode << TPluList()
            << TPluList{plu([](TPLU &p) {
                   p.setLFCode(1001);
                   p.setCode("ABCDEFGHIJKLMN");
               })};
    }

    // ---- spreadsheet rows ----
    {
        // The layout spans 11 columns, so that number, text, empty and true cells each meet a
        // field that has to convert them.
        const PluImportLayout l = with([](PluImportLayout &x) {
            x[F::HotKey] = {true, 5, 0};
            x[F::PluName2] = {true, 6, 0};
            x[F::DiscountedPrice] = {true, 7, 0};
            x[F::PriceMode] = {true, 8, 0};
            x[F::MFGdate] = {true, 9, 0};
            x[F::PackageWeight] = {true, 10, 0};
            x[F::ChgPrice] = {true, 11, 0};
        });
        const QVariantList row{1001.0,
                               QStringLiteral("Pear"),
                               123456.0,
                               QStringLiteral("12.34"),
                               12.7,
                               QVariant(),
                               QStringLiteral(" 12.345 "),
                               QStringLiteral(" 3 "),
                               QStringLiteral(" 2024-01-31 "),
                               QStringLiteral(" 1,5 "),
                               true};
        // The number cell 123456 becomes a code without decimals, and the hot key 12.7 rounds to
        // 13. The text 12.345 times 100 is 1234.5 and rounds to 1235. Blanks around the texts of
        // the other columns are dropped.
        TPLU p = stored(1001);
        p.setPluName("Pear");
        p.setCode("123456");
        p.setUnitPrice(1234);
        p.setHotKey(13);
        p.setPluName2(""); // an empty cell clears the second name
        p.setDisCountPrice(1235);
        p.setPricemode(3);
        p.setManufacturedate("2024-01-31");
        p.setPackageWeight(1.5);
        p.setIsChgPrice(1);
        // Gives the old record a second name, since without one the clearing by an empty cell
        // could not be seen.
        TPLU old = stored(1001);
        old.setPluName2("Old second");
        QTest::newRow("sheet: cell values, trimmed texts, match")
            << "sheet" << QVariant(row) << l << TPluList{old} << TPluList{p};

        // Unlike delimited and fixed-width lines, a sheet row is not ignored when the key column
        // is off. It merges into the record with key 0, so "B" replaces "A" and nothing is
        // appended.
        TPLU zero;
        zero.setPluName("B");
        QTest::newRow("sheet: no LFCode column merges under 0")
            << "sheet" << QVariant(QVariantList{1.0, QStringLiteral("B")}) << with([](PluImportLayout &x) {
                   x[F::LFCode].on = false;
                   x[F::Code].on = false;
                   x[F::UnitPrice].on = false;
               })
            << TPluList{plu([](TPLU &q) { q.setPluName("A"); })} << TPluList{zero};
        // The key cell is text with blanks on both sides, and it still gives the key 12.
        QTest::newRow("sheet: text LFCode must be an integer")
            << "sheet" << QVariant(QVariantList{QStringLiteral(" 12 "), QStringLiteral("N")})
            << with([](PluImportLayout &x) {
                   x[F::Code].on = false;
                   x[F::UnitPrice].on = false;
               })
            << TPluList() << TPluList{plu([](TPLU &q) {
                   q.setLFCode(12);
                   q.setPluName("N");
               })};
    }

    // ---- TXP lines ----
    {
        // Each item starts as its own index, so a field filled from the wrong item gets a visibly
        // different value.
        QStringList txp;
        for (int i = 0; i < 55; ++i)
            txp << QString::number(i);
        txp[1] = QString(73, QLatin1Char('n'));
        txp[2] = QStringLiteral("1001");
        txp[3] = QStringLiteral(" spaced"); // items are not trimmed
        txp[20] = QString(101, QLatin1Char('t'));
        txp[26] = QString(); // an empty text item replaces its field
        txp[28] = QStringLiteral("01");
        TPLU old = stored(1001);
        // The second name and the value 9.5 belong only to the old record. They are not copied
        // into the expected one, so the match has to replace both.
        old.setPluName2("Old second");
        old.setAftertaxUP(9.5);
        // The expected record is built from items 0 to 50 and then corrected by hand where this
        // path has its own rule: long texts, the untrimmed code and the flag "01", which counts as
        // 1.
        TPLU p = pluFromFields(txp.mid(0, 51), PluTextOptions());
        p.setPluName(QByteArray(73, 'n'));
        p.setTraceInfo(QByteArray(101, 't'));
        p.setCode(" spaced");
        p.setIsChgPrice(1);
        // These four fields come from the stored record, with 3, 4.5, 6 and 2. Taking them from
        // items 51 to 54 would change them.
        p.setPCSAmount(old.PCSAmount()); // items 51 to 54 are not taken
        p.setPCSTotalPrice(old.PCSTotalPrice());
        p.setMRPUnitPrice(old.MRPUnitPrice());
        p.setTaxtype(old.Taxtype());
        QTest::newRow("txp: match replaces items 0 to 50 only")
            << "txp" << QVariant(txp) << PluImportLayout::none() << TPluList{other, old}
            << TPluList{other, p};
        // The key is item 2, so a line of two items has none and the list stays unchanged.
        QTest::newRow("txp: fewer than 3 items")
            << "txp" << QVariant(QStringList{"1", "x"}) << PluImportLayout::none() << TPluList{other}
            << TPluList{other};
        TPLU added;
        // Items 0, 1 and 2 are the hot key, the name and the key. No record has the key 77, so a
        // new one is added at the end.
        added.setHotKey(4);
        added.setPluName("Fig");
        added.setLFCode(77);
        QTest::newRow("txp: new key appends")
            << "txp" << QVariant(QStringList{"4", "Fig", "77"}) << PluImportLayout::none() << TPluList{other}
            << TPluList{other, added};
    }
}

void TestManagerPluImport::convert() {
    QFETCH(QString, kind);
    QFETCH(QVariant, unit);
    QFETCH(PluImportLayout, layout);
    QFETCH(TPluList, before);
    QFETCH(TPluList, after);

    // The importer changes this copy in place, and the later checks read the result from it.
    TPluList list = before;
    PluImporter importer(list, layout);
    // Any kind other than the first three goes to the TXP method, so a misspelt kind in the table
    // would run there.
    if (kind == QLatin1String("delimited"))
        importer.importDelimitedLine(unit.toStringList());
    else if (kind == QLatin1String("fixed"))
        importer.importFixedWidthLine(unit.toString());
    else if (kind == QLatin1String("sheet"))
        importer.importSheetRow(unit.toList());
    else
        importer.applyTxpLine(unit.toStringList());

    // Comes before the loop because a failed check returns from the test. After it, each index of
    // list is also valid in after.
    QCOMPARE(list.size(), after.size());
    for (int i = 0; i < list.size(); ++i) {
        const QByteArray got = list[i].toBytes(), want = after[i].toBytes();
        for (int b = 0; b < TPLU::Size; ++b) {
            // Stops at the first different byte and names the record and the offset, from which
            // the field can be found in the record's layout.
            if (got[b] != want[b])
                QFAIL(qPrintable(QStringLiteral("record %1, byte %2: %3 instead of %4")
                                     .arg(i)
                                     .arg(b)
                                     .arg(quint8(got[b]))
                                     .arg(quint8(want[b]))));
        }
    }
}

void TestManagerPluImport::sheetFile() {
    using namespace xlsxfixture;
    const QString path = m_tmp->file("update.xlsx");
    // The last row repeats the key 1001, so the three data rows must end as two records.
    QVERIFY(writeFile(path, workbookFromRows({{QStringLiteral("LFCode"), QStringLiteral("Name")},
                                              {1001.0, QStringLiteral("Apple")},
                                              {1002.0, QStringLiteral("Pear")},
                                              {1001.0, QStringLiteral("Green apple")}})));
    PluImportLayout l = PluImportLayout::none();
    l[F::LFCode] = {true, 1, 0};
    l[F::PluName] = {true, 2, 0};
    l.firstLineIsTitle = true;

    TPluList list;
    PluImporter importer(list, l);
    QVERIFY(importer.importSheetFile(path));
    QCOMPARE(list.size(), 2);
    // The repeated key updates the first record where it stands: the later name wins and the order
    // of first appearance stays.
    QCOMPARE(list[0].LFCode(), 1001);
    QCOMPARE(list[0].PluName(), QByteArray("Green apple"));
    QCOMPARE(list[1].PluName(), QByteArray("Pear"));

    // Without the title switch the title row is no record: left out and
    // named, never merged under the key 0.
    l.firstLineIsTitle = false;
    // A new list and a new importer, so neither the records nor the refusals of the first run are
    // counted here.
    TPluList all;
    PluImporter titled(all, l);
    QVERIFY(titled.importSheetFile(path));
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].LFCode(), 1001);
    QCOMPARE(titled.notRecords().size(), 1);
    // Rows are counted from 1 and the title row is included, so the number matches what a user
    // sees in the sheet.
    QCOMPARE(titled.notRecords().first().line, 1);
    QCOMPARE(titled.notRecords().first().file, path);

    // Not a spreadsheet: nothing added.
    QFile text(m_tmp->file("update.csv"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("1,Apple\r\n");
    // Closing writes the buffered text to disk, so the importer opens a file that has its content.
    text.close();
    TPluList none;
    // The false result and the empty list are checked separately, because a failed import must not
    // leave records behind.
    QVERIFY(!PluImporter(none, l).importSheetFile(text.fileName()));
    QVERIFY(none.isEmpty());
}

void TestManagerPluImport::layoutFromSettings() {
    // The layout without a dataimport.CFG is tested by what an import reads
    // (tst_manager_readers::updateFileWithoutImportSettings).
    QFile f(programFilePath(QStringLiteral("dataimport.CFG")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The key column gets only a width here, and the label gets a letter where a column number
    // belongs. The checks below cover both cases.
    f.write("[YXPLU_ImportPluSet]\r\nChkHotKey=1\r\nCboxHotKey=8\r\nCboxHotKeyLen=3\r\n"
            "CboxLFCodeLen=6\r\nChkLabel=1\r\nCboxLabel=x\r\nCboxPluSep=4\r\nedtCustSep=|\r\n"
            "CboxFirstLineIsTitle=1\r\nChkFixWeightUnit=1\r\nCboxFixWeightUnit=2\r\n");
    f.close();
    // Created only after the file is written and closed, so that the settings are there to be
    // read.
    DataImportCfg cfg(programFilePath(QStringLiteral("dataimport.CFG")));
    const PluImportLayout l = PluImportLayout::fromConfig(cfg);
    QVERIFY(l[F::HotKey].on);
    QCOMPARE(l[F::HotKey].position, 8);
    QCOMPARE(l[F::HotKey].width, 3);
    // The width is taken although the file has neither a switch nor a position for this column.
    QCOMPARE(l[F::LFCode].width, 6);
    // The label stays switched on even though its column is no number. Only the position falls to
    // 0.
    QVERIFY(l[F::Label].on);
    QCOMPARE(l[F::Label].position, 0); // a letter is no column
    // The choice of separator and the custom text are read independently: "|" is kept next to
    // choice 4.
    QCOMPARE(l.separatorChoice, 4);
    QCOMPARE(l.customSeparator, QStringLiteral("|"));
    QVERIFY(l.firstLineIsTitle);
    QVERIFY(l.fixWeightUnit);
    QCOMPARE(l.fixWeightUnitIndex, 2);
}

// No window is needed, so the test also runs on a machine without a display.
QTEST_GUILESS_MAIN(TestManagerPluImport)
#include "tst_manager_pluimport.moc"
