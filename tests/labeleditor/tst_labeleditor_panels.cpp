/*
 * Checks the component tables and the property panel from two sides. The first tests call plain
 * lookup functions with a company name, a switch or a number and compare the result, with no
 * window built. The later ones build an editor window through the fixture, write a component
 * record into the global g_CurLabel, have the panel load it, and read back the widgets, the stored
 * record and the modified flag. The company setting has to be in place before the window is built,
 * and a record before the panel is loaded. The same edition rules are thus tested once as
 * functions and once as enabled editors.
 */
#include "fixture_editor.h"
#include "labeldoc/labelparts.h"
#include "labeleditor/propertypanel.h"
#include "screenshot.h"
#include "labeleditor/toolpanels.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace labeleditor;

// The tool panel lists and the property panel's component groups, headless:
// the edition and switch rules that decide what a user is offered.
class TstLabeleditorPanels : public QObject {
    Q_OBJECT
private:
    // Owns the fixture from which w and ui are obtained. All three are set together and cleared
    // together, so neither pointer is used after a reset.
    std::unique_ptr<EditorFixture> fx;
    labeleditor::MainWindow *w = nullptr;
    Ui::MainWindow *ui = nullptr;

    // An empty companyID leaves the fixture's setting alone. Otherwise it is written before
    // build(), so that the window is constructed with that edition already configured.
    void buildWindow(const QString &companyID = QString()) {
        fx.reset(new EditorFixture);
        if (!companyID.isEmpty())
            fx->setValue("SYSTEM.CFG", "Version/CompanyID", companyID);
        w = fx->build();
        ui = w->form();
    }
    // Puts one component on the label and loads the panel for it, with the
    // placing itself counted as saved.
    TPart &showPart(int part, TPart p) {
        // Set on the function's own copy, so a caller that later compares its record with the
        // stored one must set OnLabel itself, as panelValues() does.
        p.OnLabel = 1;
        g_CurLabel.Parts[part] = p;
        showPlacedComponent(w, part);
        g_CurLabel.Parts[part] = p; // as placed, whatever the first showing corrected
        // The baseline is taken after the record is put back and before the load that is under
        // test. From here on isModified() tells whether setupBarcodePanel() itself counted a
        // change.
        w->markUnchanged();
        w->setupBarcodePanel();
        // A reference into g_CurLabel, not a copy: the caller sees corrections made by the load,
        // and a later showPart() for the same part overwrites what it refers to.
        return g_CurLabel.Parts[part];
    }
    // Leaves OnLabel out. Records passed to showPart() get it there; tests that write into
    // g_CurLabel directly have to set it to 1 themselves.
    static TPart record(qint16 left, qint16 top, qint16 width, qint16 rows, qint16 font, quint16 style,
                        qint16 blackPrint) {
        TPart p;
        p.Left = left;
        p.Top = top;
        p.Width = width;
        p.Rows = rows;
        p.Font = font;
        p.Style = style;
        p.Black_Print = blackPrint;
        return p;
    }
    // The usable editors as letters (within the panel, which is itself
    // enabled only while the component list has entries): Left, Top, Width, Rows, Font row,
    // format/Alignment, barcode siZe, Direction, font Style.
    QString enabledEditors() const {
        // The order of this list is the order of the letters in the result, so expected strings
        // must follow L T W R F A Z D S. A barcode, for example, gives "LTAZD" and not "LTZAD".
        const QList<QPair<QChar, QWidget *>> editors = {
            {'L', ui->LeftPosEdit},     {'T', ui->TopPosEdit},      {'W', ui->WidthEdit},
            {'R', ui->RowPropList},     {'F', ui->fontsListWidget}, {'A', ui->BarcodeFormatList},
            {'Z', ui->BarcodeSizeList}, {'D', ui->DirctionList},    {'S', ui->fontStyleList}};
        QString out;
        for (const auto &e : editors) {
            // isEnabledTo() disregards the state of the frame itself. Plain isEnabled() would be
            // false for all nine editors while the frame is disabled, and the individual rules
            // could not be told apart.
            if (e.second->isEnabledTo(ui->frame))
                out += e.first;
        }
        return out;
    }
    // BarcodeFormatList serves two purposes: it holds symbol formats for a barcode and alignment
    // choices for components that can be aligned. The texts show which of the two was loaded last.
    QStringList formatEntries() const {
        QStringList out;
        for (int i = 0; i < ui->BarcodeFormatList->count(); ++i)
            out << ui->BarcodeFormatList->itemText(i);
        return out;
    }

private slots:
    // Qt Test runs this after each test function and after each data row, also when one fails, so
    // a row that needs a window builds a new one.
    void cleanup() {
        fx.reset();
        w = nullptr;
        ui = nullptr;
    }

    // Editions differ at indexes 4 and 5, and the company is matched with its letter case. The
    // CN13x24 switch lengthens the list from 18 to 22 rows without altering those two.
    void scaleFontListByEdition_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("cn13x24");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("row4");
        QTest::addColumn<QString>("row5");
        QTest::newRow("plain") << "" << false << 18 << "CN32x16 EN16x16 Font"
                               << "CN48x24 EN16x24 Font";
        QTest::newRow("OMBREK") << "OMBREK" << false << 18 << "CN16x32 EN24x32"
                                << "CN24x48 EN16x48";
        // Another letter case is another edition.
        QTest::newRow("Ombrek") << "Ombrek" << false << 18 << "CN32x16 EN16x16 Font"
                                << "CN48x24 EN16x24 Font";
        QTest::newRow("CN13x24 fonts") << "NUVREL" << true << 22 << "CN32x16 EN16x16 Font"
                                       << "CN48x24 EN16x24 Font";
    }
    void scaleFontListByEdition() {
        QFETCH(QString, company);
        QFETCH(bool, cn13x24);
        QFETCH(int, rows);
        const QStringList names = scaleFontNames(company, cn13x24);
        QCOMPARE(names.size(), rows);
        QFETCH(QString, row4);
        QFETCH(QString, row5);
        QCOMPARE(names.at(4), row4);
        QCOMPARE(names.at(5), row5);
        QCOMPARE(names.at(3), QStringLiteral("24x72 Number Font"));
        // Index 17 is the last of the 18 ordinary rows. Finding the same name there in the 22-row
        // list shows that the four extra fonts come after it, so a stored font number keeps its
        // meaning.
        QCOMPARE(names.at(17), QStringLiteral("64x192 Font"));
        if (cn13x24)
            QCOMPARE(names.last(), QStringLiteral("CN26x48 Font"));
    }

    void labelKinds() {
        QCOMPARE(labelKindNames(false).size(), 10);
        QCOMPARE(labelKindNames(false).last(), QStringLiteral("E1"));
        const QStringList wide = labelKindNames(true);
        QCOMPARE(wide.size(), 12);
        // indexOf() gives -1 for a missing text, so these two lines check presence and position at
        // once: F0 and F1 follow the ten kinds of the short list, at 10 and 11.
        QCOMPARE(wide.indexOf("F0"), 10);
        QCOMPARE(wide.indexOf("F1"), 11);
    }

    // The company is looked at before the row setting: OMBREK keeps all 18 entries although its
    // setting says 8. For the others 16 gives 16, while 0 and 12 fall back to 8.
    void rowEntries_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("messageRows");
        QTest::addColumn<int>("kept");
        QTest::newRow("default 8") << "" << 8 << 8;
        QTest::newRow("16 rows") << "NUVREL" << 16 << 16;
        QTest::newRow("unparsable 0") << "" << 0 << 8;
        QTest::newRow("12 is not 16") << "" << 12 << 8;
        QTest::newRow("OMBREK keeps all") << "OMBREK" << 8 << 18;
    }
    void rowEntries() {
        QFETCH(QString, company);
        QFETCH(int, messageRows);
        QFETCH(int, kept);
        QCOMPARE(rowEntriesKept(company, messageRows, 18), kept);
    }

    // The serial number switch outranks the company, as the row with both shows: NUVREL alone
    // gives "unit price-g", but with the switch on the result is "Serial Number".
    void reserve1ToolTip_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("tip");
        QTest::newRow("plain") << "KORVA" << false << "";
        QTest::newRow("NUVREL") << "NUVREL" << false << "unit price-g";
        QTest::newRow("nuvrel is not NUVREL") << "nuvrel" << false << "";
        QTest::newRow("NUVREL and serial number") << "NUVREL" << true << "Serial Number";
        QTest::newRow("FELUNA any case") << "FELUNA" << false << "MRP";
        QTest::newRow("serial number") << "" << true << "Serial Number";
    }
    void reserve1ToolTip() {
        QFETCH(QString, company);
        QFETCH(bool, serial);
        ToolSwitches s;
        s.companyID = company;
        s.isShowSerialNumber = serial;
        QFETCH(QString, tip);
        QCOMPARE(reserve1ToolTipSource(s), tip);
    }

    // These lists are used by index, so both length and selected positions are pinned. An entry
    // inserted in front of a default would shift it, and the default index constants would then
    // select another value.
    void listTables() {
        QCOMPARE(fontWeightEntries().size(), 9);
        QCOMPARE(QString(fontWeightEntries().at(FontWeightDefaultIndex).text), QStringLiteral("Normal"));
        QCOMPARE(fontWeightEntries().at(FontWeightDefaultIndex).data, int(QFont::Normal));
        QCOMPARE(fontWeightEntries().at(6).data, int(QFont::Bold));
        const QStringList sizes = fontSizeTexts();
        QCOMPARE(sizes.size(), 67);
        QCOMPARE(sizes.at(FontSizeDefaultIndex), QStringLiteral("12"));
        QCOMPARE(sizes.last(), QStringLiteral("72"));
        QCOMPARE(brushStyleEntries().size(), 8);
        QCOMPARE(brushStyleEntries().at(1).data, int(Qt::NoBrush));
        QCOMPARE(brushStyleEntries().at(7).data, int(Qt::DiagCrossPattern));
        QCOMPARE(lineWidthEntries().size(), 7);
        QCOMPARE(lineWidthEntries().at(4).data, 6);
        QCOMPARE(lineWidthEntries().last().data, 17);
    }

    // The expected cursor is not stored in the rule. It results from passing the rule's drawing
    // flag and cursor code to toolCursorShape(), so each row tests the table and the conversion
    // together.
    void toolActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("cursor");
        QTest::newRow("eraser") << "actionEraser" << int(Eraser) << int(Qt::SizeAllCursor);
        QTest::newRow("pen") << "actionPen" << int(Path) << int(Qt::SizeAllCursor);
        QTest::newRow("text") << "actionText" << int(Text) << int(Qt::IBeamCursor);
        QTest::newRow("filled ellipse") << "actionEllipseFill" << int(EllipseFill) << int(Qt::SizeAllCursor);
        QTest::newRow("rounded fill")
            << "actionRoundedRectangleFill" << int(RoundedRectFill) << int(Qt::SizeAllCursor);
        QTest::newRow("select block") << "actionSelectBlock" << int(SelectBlock) << int(Qt::SizeAllCursor);
        QTest::newRow("select") << "actionSelect_Tool" << int(Cursor) << int(Qt::ArrowCursor);
        QTest::newRow("remove") << "actionRemove" << int(Delete) << int(Qt::ArrowCursor);
    }
    void toolActions() {
        QFETCH(QString, action);
        QFETCH(int, shape);
        QFETCH(int, cursor);
        const ToolActionRule *rule = toolActionRule(action);
        // QVERIFY leaves the function on a null rule, so an unknown action name is reported here
        // and the dereferences below are not reached.
        QVERIFY(rule);
        QCOMPARE(int(rule->shape), shape);
        QCOMPARE(toolCursorShape(rule->drawing, rule->cursorCode), cursor);
    }
    // The lookup compares whole names with their letter case and returns null for anything else,
    // the empty name included. Eight of the 13 rules are checked in detail by toolActions().
    void toolActionNamesAreExact() {
        QCOMPARE(toolActionRules().size(), 13);
        QVERIFY(!toolActionRule("actionpen"));
        QVERIFY(!toolActionRule("actionBold"));
        QVERIFY(!toolActionRule(""));
    }
    void cursorCodes() {
        // Leaving a tool always gives the arrow; codes without a cursor keep it.
        QCOMPARE(toolCursorShape(false, ToolCodeText), int(Qt::ArrowCursor));
        // The value -1 stands for "no cursor for this code". It cannot be confused with a shape,
        // since Qt::ArrowCursor is 0. An unknown code such as 7 gives the same answer.
        QCOMPARE(toolCursorShape(true, ToolCodeFill), -1);
        QCOMPARE(toolCursorShape(true, ToolCodeEraseBlock), -1);
        QCOMPARE(toolCursorShape(true, ToolCodeNone), -1);
        QCOMPARE(toolCursorShape(true, 7), -1);
    }

    // A millimetre has 8 dots, so 100 dots are 12.5 mm and 3 dots are 0.375 mm. Fractions of a dot
    // are kept (100.7 / 8 = 12.5875), and trailing zeros are not written, unlike in
    // panelPositionText().
    void pointerPosition_data() {
        QTest::addColumn<QPointF>("dots");
        QTest::addColumn<QString>("text");
        QTest::newRow("origin") << QPointF(0, 0) << "X: 0mm Y: 0mm";
        QTest::newRow("halves") << QPointF(100, 36) << "X: 12.5mm Y: 4.5mm";
        QTest::newRow("eighths") << QPointF(3, 1) << "X: 0.375mm Y: 0.125mm";
        QTest::newRow("fraction of a dot") << QPointF(100.7, 0) << "X: 12.5875mm Y: 0mm";
    }
    void pointerPosition() {
        QFETCH(QPointF, dots);
        QFETCH(QString, text);
        QCOMPARE(pointerPositionText(dots), text);
    }

    // Component groups of the property panel: which editors a component gets.
    void componentGroups_data() {
        // In these rows a component with rows or an alignment also has a settable width, but not
        // the other way round: head and trace image have a width alone. The entry list is empty
        // exactly where alignment is false. Parts 12 and 13 gain both abilities under OMBREK, and
        // lower-case "ombrek" does not count as that edition.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("alignment");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QStringList>("entries");
        // The entry's index is what the record's Black_Print selects, so the order matters. Entry
        // 0 is "Middle" or "Default" depending on the component, and the messages have no "Right".
        const QStringList middleLeft = {"Middle", "Left"};
        const QStringList middleLeftRight = {"Middle", "Left", "Right"};
        const QStringList defaultLeftRight = {"Default", "Left", "Right"};
        QTest::newRow("barcode") << 0 << "" << false << false << false << QStringList();
        QTest::newRow("name") << 1 << "" << true << true << false << middleLeftRight;
        QTest::newRow("unit price") << 2 << "" << true << true << false << defaultLeftRight;
        QTest::newRow("weight") << 3 << "" << false << false << false << QStringList();
        QTest::newRow("price") << 4 << "" << true << true << false << defaultLeftRight;
        QTest::newRow("message1") << 7 << "" << true << true << true << middleLeft;
        QTest::newRow("message2") << 8 << "" << true << true << true << middleLeft;
        QTest::newRow("head") << 10 << "" << false << true << false << QStringList();
        QTest::newRow("bottom") << 11 << "" << false << true << true << QStringList();
        QTest::newRow("rebate") << 12 << "" << false << false << false << QStringList();
        QTest::newRow("rebate OMBREK") << 12 << "OMBREK" << true << true << false << defaultLeftRight;
        QTest::newRow("unit price rebate ombrek")
            << 13 << "ombrek" << false << false << false << QStringList();
        QTest::newRow("unit price rebate OMBREK")
            << 13 << "OMBREK" << true << true << false << defaultLeftRight;
        QTest::newRow("temporary information") << 20 << "" << false << true << true << QStringList();
        QTest::newRow("trace image") << 29 << "" << false << true << false << QStringList();
        QTest::newRow("PL") << 35 << "" << false << true << true << QStringList();
        QTest::newRow("PluName2") << 41 << "" << true << true << false << middleLeftRight;
        QTest::newRow("message3") << 40 << "" << false << false << false << QStringList();
    }
    void componentGroups() {
        QFETCH(int, part);
        QFETCH(QString, company);
        QFETCH(bool, alignment);
        QFETCH(bool, width);
        QFETCH(bool, rows);
        QFETCH(QStringList, entries);
        QCOMPARE(isAlignmentComponent(part, company), alignment);
        QCOMPARE(isWidthComponent(part, company), width);
        // Takes no company, unlike its neighbours: whether a component has rows does not depend on
        // the edition.
        QCOMPARE(isRowComponent(part), rows);
        QCOMPARE(alignmentEntrySources(part, company), entries);
    }

    // The result is the label width divided by the font's dot width, rounded down: 448 / 24 =
    // 18.67 gives 18, and 448 / 16 gives 28. With the fallback of 8 dots, 448 / 8 gives 56.
    void automaticWidth_data() {
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("width");
        QTest::newRow("448 dots, 24-dot font") << 448 << 3 << 18;
        QTest::newRow("448 dots, 16-dot font") << 448 << 2 << 28;
        // Fonts outside the table count 8 dots: no division by zero.
        QTest::newRow("font outside the table") << 448 << 99 << 56;
        QTest::newRow("negative font") << 448 << -1 << 56;
    }
    void automaticWidth() {
        QFETCH(int, labelWidth);
        QFETCH(int, font);
        QFETCH(int, width);
        QCOMPARE(automaticComponentWidth(labelWidth, font), width);
    }

    // A barcode's style is its entry number as it stands. Other components count directions from
    // 1, so style 2 is entry 1, and style 0 is treated like 1. Only the low part of the style is
    // the direction: 0x13 is 0x10 plus direction 3, which gives entry 2.
    void directionEntry_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("entry");
        QTest::newRow("barcode 2") << 0 << 2 << 2;
        QTest::newRow("barcode 0") << 0 << 0 << 0;
        QTest::newRow("name 2") << 1 << 2 << 1;
        QTest::newRow("name 1") << 1 << 1 << 0;
        QTest::newRow("name 0") << 1 << 0 << 0;
        QTest::newRow("message 3 with bold style") << 7 << 0x13 << 2;
    }
    void directionEntry() {
        QFETCH(int, part);
        QFETCH(int, style);
        QFETCH(int, entry);
        QCOMPARE(directionEntryForStyle(part, quint16(style)), entry);
    }

    // Three decimals are written in all cases, at 8 dots to the millimetre: 99 / 8 is "12.375" and
    // 100 / 8 is "12.500". Positions left of or above the origin keep their sign.
    void positionText() {
        QCOMPARE(panelPositionText(100), QStringLiteral("12.500"));
        QCOMPARE(panelPositionText(99), QStringLiteral("12.375"));
        QCOMPARE(panelPositionText(-8), QStringLiteral("-1.000"));
    }

    // The editors the panel offers for each kind of component.
    void panelEditorsByComponent_data() {
        // Style matters as well as part: a name in direction 1 offers its alignment (A), the same
        // name in direction 2 does not. In rows without an alignment the expected entries are the
        // barcode formats, because loading such a component leaves the shared list as it was.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("editors");
        QTest::addColumn<QStringList>("entries");
        const QStringList barcode = {"Ean-13", "ITF25"};
        const QStringList names = {"Middle", "Left", "Right"};
        const QStringList prices = {"Default", "Left", "Right"};
        const QStringList messages = {"Middle", "Left"};
        QTest::newRow("barcode") << 0 << "" << 0 << "LTAZD" << barcode;
        QTest::newRow("name") << 1 << "" << 1 << "LTWFADS" << names;
        QTest::newRow("turned name") << 1 << "" << 2 << "LTWFDS" << names;
        QTest::newRow("unit price") << 2 << "" << 1 << "TWFADS" << prices;
        QTest::newRow("message1") << 7 << "" << 1 << "LTWRFADS" << messages;
        QTest::newRow("head") << 10 << "" << 1 << "TWFDS" << barcode;
        QTest::newRow("bottom") << 11 << "" << 1 << "LTWRFDS" << barcode;
        QTest::newRow("temporary information") << 20 << "" << 1 << "LTWRS" << barcode;
        QTest::newRow("trace image") << 29 << "" << 1 << "T" << barcode;
        QTest::newRow("weight") << 3 << "" << 1 << "LTFDS" << barcode;
        QTest::newRow("rebate") << 12 << "" << 1 << "LTFDS" << barcode;
        QTest::newRow("rebate OMBREK") << 12 << "OMBREK" << 1 << "TWFADS" << prices;
        QTest::newRow("unit price rebate OMBREK") << 13 << "OMBREK" << 1 << "TWFADS" << prices;
        QTest::newRow("unit price rebate Ombrek") << 13 << "Ombrek" << 1 << "LTFDS" << barcode;
    }
    void panelEditorsByComponent() {
        QFETCH(int, part);
        QFETCH(QString, company);
        QFETCH(int, style);
        QFETCH(QString, editors);
        QFETCH(QStringList, entries);
        buildWindow(company);
        // The barcode list holds the barcode formats from an earlier load.
        showPart(PartBarCode, record(0, 0, 233, 1, 0, 0, 0));
        // The values are chosen so that the load has nothing to correct; a width of -1, for
        // instance, would be replaced and would make the unchanged check below fail.
        showPart(part, record(8, 16, 10, 1, 2, quint16(style), 0));
        QCOMPARE(enabledEditors(), editors);
        QCOMPARE(formatEntries(), entries);
        // Showing a component whose record needs no correction is no change.
        QVERIFY(!w->isModified());
    }

    // Every named row of the part table, in both editions, opens the editors
    // its kind and edition call for: the barcode its symbol lists, a text
    // its font and direction, a table its font style, a picture its
    // position; a settable width its entry (a width-only component that is
    // not a name loses its left, which the width decides), chosen rows their
    // list, an alignment its entries.
    void everyRowOpensItsEditors_data() {
        QTest::addColumn<QString>("company");
        QTest::newRow("other editions") << "";
        QTest::newRow("OMBREK") << "OMBREK";
    }
    // The expectation is computed from the part table itself, so a row added there is tested
    // without an edit here. The letters must be appended in the order used by enabledEditors(),
    // since the strings are compared whole.
    void everyRowOpensItsEditors() {
        QFETCH(QString, company);
        const bool ombrek = company == QLatin1String("OMBREK");
        buildWindow(company);
        QStringList wrong;
        int shown = 0;
        for (int part = 0; part < PartCount; ++part) {
            const LabelPartInfo &row = labelPart(part);
            // An empty name marks a number in the table that has no component; there is nothing to
            // show for it.
            if (!*row.name)
                continue;
            const PartEdition &edition = row.edition(ombrek);
            const bool barcode = row.editor == PartEditor::Barcode;
            const bool text = row.editor == PartEditor::Text;
            const bool width = edition.sizing != PartSizing::Fixed;
            const bool rows = edition.sizing == PartSizing::WidthAndRows;
            const bool alignment = edition.alignment != PartAlignment::None;
            QString expected;
            // For a component with a settable width but no rows and no name layout the left
            // position is dropped. The unit price is such a case and yields "TWFADS", while the
            // temporary information has rows and yields "LTWRS".
            if (!width || rows || row.nameLayout)
                expected += 'L';
            expected += 'T';
            // A picture may have a width in the table, yet its width editor stays disabled; the
            // trace image therefore yields just "T".
            if (width && row.editor != PartEditor::Picture)
                expected += 'W';
            if (rows)
                expected += 'R';
            if (text)
                expected += 'F';
            if (barcode || alignment)
                expected += 'A';
            if (barcode)
                expected += 'Z';
            if (barcode || text)
                expected += 'D';
            if (text || row.editor == PartEditor::Table)
                expected += 'S';
            // Style 0 is the barcode's first direction and 1 is the first one of the others. A
            // turned name (style 2) would lose its alignment editor and not match the table.
            showPart(part, record(8, 16, 10, 1, 2, barcode ? 0 : 1, 0));
            ++shown;
            const QString editors = enabledEditors();
            QStringList entries;
            if (barcode)
                entries = barcodeFormatNames();
            else if (alignment)
                entries = alignmentEntrySources(part, company);
            // All parts share one window. A component with neither formats nor alignment leaves
            // the previous component's entries in the list, so the entries are compared only where
            // the component supplies its own.
            const bool entriesOk = entries.isEmpty() || formatEntries() == entries;
            // Mismatches are collected and reported after the loop, so one run names all the wrong
            // parts instead of stopping at the first.
            if (editors != expected || !entriesOk || w->isModified())
                wrong << QStringLiteral("%1: %2 (expected %3), entries %4").arg(part).arg(editors, expected,
                                                                                     formatEntries().join('/'));
        }
        // Without this the test would also pass if the loop had skipped the whole table.
        QVERIFY(shown > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }

    // A component that is not on the label: everything disabled, the panel's
    // texts kept, nothing counted as changed.
    void offLabelComponentDisablesAll() {
        buildWindow();
        showPart(PartWeight, record(8, 16, 10, 1, 2, 1, 0));
        // The load wrote 8 dots as "1.000". "7.5" differs in value and in format from anything the
        // panel would write for this record, so it shows whether the field was touched.
        ui->LeftPosEdit->setText("7.5");
        g_CurLabel.Parts[PartWeight].OnLabel = 0;
        // Checked before the load too, so that a change counted for the text set above is not
        // taken for one made by setupBarcodePanel().
        QVERIFY(!w->isModified());
        w->setupBarcodePanel();
        QCOMPARE(enabledEditors(), QString());
        QCOMPARE(ui->LeftPosEdit->text(), QStringLiteral("7.5"));
        QVERIFY(!w->isModified());
    }

    // With no component on the label the panel is disabled and shows no
    // values: at start, and after New took the last label's components away.
    void panelEmptyWithoutComponent() {
        buildWindow();
        // Eight values joined by seven bars. A font list without a current item counts as empty,
        // so a panel without values gives exactly the seven bars compared below.
        const auto shown = [this] {
            return QStringList{ui->LeftPosEdit->text(),
                               ui->TopPosEdit->text(),
                               ui->WidthEdit->text(),
                               ui->RowPropList->currentText(),
                               ui->BarcodeFormatList->currentText(),
                               ui->BarcodeSizeList->currentText(),
                               ui->DirctionList->currentText(),
                               ui->fontsListWidget->currentItem() ? ui->fontsListWidget->currentItem()->text()
                                                                  : QString()}
                .join(QLatin1Char('|'));
        };
        const QString nothing = QStringLiteral("|||||||");
        QCOMPARE(ui->PropertyNameList->count(), 0);
        QVERIFY(!ui->frame->isEnabled());
        QCOMPARE(shown(), nothing);

        // Written straight into the label; the scene's addComponentItem() then brings it into the
        // panel. Left 370 / 8 is the "46.250" expected below.
        g_CurLabel.Parts[PartMessage1] = record(370, 17, 12, 6, 2, 1, 1);
        g_CurLabel.Parts[PartMessage1].OnLabel = 1;
        w->labelScene()->addComponentItem();
        QVERIFY(ui->frame->isEnabled());
        QCOMPARE(ui->LeftPosEdit->text(), QStringLiteral("46.250"));
        // The answer and the dialog handler are prepared before the action is triggered: trigger()
        // does not return until the modal dialog is closed, so nothing after it could press the
        // button.
        fx->prompt.answers << QMessageBox::No;
        whenModalShown("labeleditor::YxNewDialog", [](QWidget *d) {
            QTest::mouseClick(d->findChild<QPushButton *>("NewFinishBtn"), Qt::LeftButton);
        });
        w->findChild<QAction *>("actionNew")->trigger();
        QCOMPARE(ui->PropertyNameList->count(), 0);
        QVERIFY(!ui->frame->isEnabled());
        QCOMPARE(shown(), nothing);
    }

    // The values the panel shows from the record, and what loading writes.
    void panelValues_data() {
        // The last two columns are the record after the load. Two rows are corrected: the turned
        // name loses its alignment (2 becomes 0), and the price's width -1 is replaced by the
        // automatic 18. The weight expects format -1, which a combo box returns when it has no
        // current entry.
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("blackPrint");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("storedBlackPrint");
        QTest::addColumn<int>("storedWidth");
        QTest::newRow("barcode turned") << 0 << 2 << 1 << 328 << 2 << 1 << 1 << 328;
        QTest::newRow("name turned: no alignment") << 1 << 2 << 2 << 10 << 1 << 0 << 0 << 10;
        QTest::newRow("name direction 1") << 1 << 1 << 1 << 10 << 0 << 1 << 1 << 10;
        QTest::newRow("weight direction 0") << 3 << 0 << 0 << 10 << 0 << -1 << 0 << 10;
        QTest::newRow("message1 direction 3") << 7 << 3 << 1 << 10 << 2 << 1 << 1 << 10;
        // 448 dots over a 24-dot font: 18 characters.
        QTest::newRow("price automatic width") << 4 << 1 << 0 << -1 << 0 << 0 << 0 << 18;
    }
    void panelValues() {
        QFETCH(int, part);
        QFETCH(int, style);
        QFETCH(int, blackPrint);
        QFETCH(int, width);
        QFETCH(int, direction);
        QFETCH(int, format);
        QFETCH(int, storedBlackPrint);
        QFETCH(int, storedWidth);
        buildWindow();
        // A precondition of the automatic width row: 448 / 24 gives 18 only for this label width.
        QCOMPARE(int(g_CurLabel.Width), 448);
        TPart before = record(16, 24, qint16(width), 1, 3, quint16(style), qint16(blackPrint));
        // showPart() sets this on its own copy. Setting it here as well keeps the comparison with
        // the stored record below about corrections made by the panel.
        before.OnLabel = 1;
        const TPart &p = showPart(part, before);
        QCOMPARE(ui->DirctionList->currentIndex(), direction);
        QCOMPARE(ui->BarcodeFormatList->currentIndex(), format);
        QCOMPARE(int(p.Black_Print), storedBlackPrint);
        QCOMPARE(int(p.Width), storedWidth);
        // Only a record the panel had to correct counts as changed.
        QCOMPARE(w->isModified(), !(p == before));
        // The barcode and the weight have no width editor, so for them the stored width above is
        // the only check.
        if (ui->WidthEdit->isEnabled())
            QCOMPARE(ui->WidthEdit->text(), QString::number(storedWidth));
        // The record's Font field has two meanings: the size entry for a barcode and the font row
        // for the others. Every row stores 3, so the same index is expected in whichever list
        // applies.
        if (part == PartBarCode)
            QCOMPARE(ui->BarcodeSizeList->currentIndex(), 3);
        else
            QCOMPARE(ui->fontsListWidget->currentRow(), 3);
    }

    void panelShowsPositionAndRows() {
        buildWindow();
        showPart(PartWeight, record(100, 36, 10, 1, 2, 1, 0));
        QCOMPARE(ui->LeftPosEdit->text(), QStringLiteral("12.500"));
        QCOMPARE(ui->TopPosEdit->text(), QStringLiteral("4.500"));
        // Rows: a row component shows its count; the trace image its width.
        showPart(PartMessage1, record(0, 0, 10, 4, 2, 1, 0));
        // The list starts at one row, so a count of 4 is entry 3.
        QCOMPARE(ui->RowPropList->currentIndex(), 3);
        showPart(PartTraceImage, record(0, 0, 12, 1, 2, 1, 0));
        QCOMPARE(ui->WidthEdit->text(), QStringLiteral("12"));
        QVERIFY(!ui->WidthEdit->isEnabled());
        // The temporary information keeps its font row selected, disabled.
        showPart(PartTemporaryInfo, record(0, 0, 10, 2, 1, 1, 0));
        QCOMPARE(ui->fontsListWidget->currentRow(), 1);
        QVERIFY(!ui->fontsListWidget->isEnabled());
    }

    // The property panel as a user sees it for the barcode and for a name.
    void panelScreenshots() {
        // Built by hand instead of through buildWindow(), which can set only the company: the font
        // switch also has to be in the configuration before build().
        fx.reset(new EditorFixture);
        fx->setValue("SYSTEM.CFG", "Function/IsMakeFont", "true");
        w = fx->build();
        ui = w->form();
        // The window must really be shown, since isVisible() on a child is false as long as its
        // window is hidden.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        g_CurLabel.Parts[PartBarCode] = record(16, 200, 233, 1, 0, 0, 0);
        g_CurLabel.Parts[PartBarCode].OnLabel = 1;
        g_CurLabel.Parts[PartName] = record(16, 16, 20, 1, 2, 1, 1);
        g_CurLabel.Parts[PartName].OnLabel = 1;
        // Both records are on the label before this call, and the component list gets them in part
        // order: the barcode at 0 and the name at 1.
        w->labelScene()->addComponentItem();
        QCOMPARE(ui->PropertyNameList->count(), 2);

        ui->PropertyNameList->setCurrentIndex(0);
        QCOMPARE(int(w->currentPart()), int(PartBarCode));
        QVERIFY(ui->frame->isEnabled());
        QCOMPARE(ui->frame->width(), 400);
        QVERIFY(ui->BarcodeSizeList->isEnabled());
        QVERIFY(!saveScreenshot(ui->frame, "labeleditor_frame_barcode").isEmpty());

        // Changing the entry makes the name the current part and reloads the panel, so the list
        // that held barcode formats now has the name's alignments.
        ui->PropertyNameList->setCurrentIndex(1);
        QCOMPARE(int(w->currentPart()), int(PartName));
        QCOMPARE(formatEntries(), QStringList({"Middle", "Left", "Right"}));
        QVERIFY(ui->WidthEdit->isEnabled());
        QVERIFY(ui->fontStyleList->isVisible());
        QVERIFY(!saveScreenshot(ui->frame, "labeleditor_frame_name").isEmpty());
    }
};

// The test class is declared in a .cpp file, so the generated .moc has to be included after it;
// without it the meta-object code that Q_OBJECT and the private slots rely on would be absent at
// link time.
QTEST_MAIN(TstLabeleditorPanels)
#include "tst_labeleditor_panels.moc"
