// The PLU import settings dialog against dataimport.CFG: first run, the
// stored layout, the save checks, the separator and unit rules, the row
// arrangement (rule and dialog in one table), the instruction texts and the
// sub-dialogs.

#include "app/dataimportcfg.h"
#include "fixture_dialogs.h"
#include "dialogs/importlayoutrules.h"
#include "screenshot.h"
#include "app/tables.h"
#include "widgetvalues.h"
#include "app/yxconfig.h"
#include "dialogs/ui/yxdataimportdialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

// Lets a seed be a column of a data-driven test. The alias is needed because the macro takes one
// argument and the written-out type contains commas.
Q_DECLARE_METATYPE(SettingsSeed)

namespace {
const QString Import = "dataimport.CFG";
// Ends with the slash so that a key can be appended directly; chopped(1) takes the slash off where
// the bare group name is searched for.
const QString Group = "YXPLU_ImportPluSet/";

// QVERIFY2 leaves only this helper when the button is not found. The failure is recorded, but the
// calling test carries on with its next line.
void click(QWidget *dlg, const char *name) {
    auto *b = widgetNamed<QAbstractButton>(dlg, name);
    QVERIFY2(b, name);
    b->click();
}

QWidget *w(QWidget *dlg, const char *name) {
    return widgetNamed<QWidget>(dlg, name);
}

// The switches live in two files: the discounted price row is turned on in vctdata.dat, the others
// in SYSTEM.CFG. With all of them set the layout reaches its tallest form, which arrangement and
// screenshot use.
SettingsSeed everySwitch() {
    return {{"SYSTEM.CFG",
             {{"Function/isUsePluName2", true},
              {"Function/IsShowChgPrice", true},
              {"Function/IsShowVAT", true},
              {"Version/CompanyID", "Feluna"}}},
            {"vctdata.dat", {{"Function/IsShowDisCountedPrice", true}}}};
}
} // namespace

class TstDialogsDataImport : public QObject {
    Q_OBJECT
private slots:
    void firstRun();
    void saveChecks();
    void storedLayout();
    void unknownStoredPosition();
    void separatorSwitch();
    void unitAndScaleFactor();
    void arrangement_data();
    void arrangement();
    void instructions_data();
    void instructions();
    void exitWritesNothing();
    void screenshot();
};

// Walks the importRows table and compares each row's widgets with DataImportCfg::importDefault, so
// the dialog is held to the same defaults the import uses. A few literal values follow, which
// would catch a change that moved both sides together.
void TstDialogsDataImport::firstRun() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    YxDataImportDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Data Import"));
    // Nothing stored: the dialog shows what the import takes then.
    for (const ImportRowSpec &row : importRows) {
        const QString check = QLatin1String(row.checkBox);
        QCOMPARE(widgetNamed<QCheckBox>(&dlg, row.checkBox)->isChecked(),
                 DataImportCfg::importDefault(check).toBool());
        // Rows without a length box are checked for their tick only.
        if (!row.lengthBox)
            continue;
        auto *pos = widgetNamed<QComboBox>(&dlg, row.positionBox);
        QCOMPARE(pos->count(), 70);
        QCOMPARE(pos->currentText(), DataImportCfg::importDefault(QLatin1String(row.positionBox)).toString());
        // No field width is set.
        QCOMPARE(widgetNamed<QComboBox>(&dlg, row.lengthBox)->currentText(), QString());
        // The default separator is the comma, and with a separator the field widths have no use,
        // so the length boxes are disabled. separatorSwitch covers the opposite case.
        QVERIFY2(!w(&dlg, row.lengthBox)->isEnabled(), row.lengthBox);
    }
    QVERIFY(widgetNamed<QCheckBox>(&dlg, "ChkPluName")->isChecked());
    QVERIFY(!widgetNamed<QCheckBox>(&dlg, "ChkHotKey")->isChecked());
    QCOMPARE(widgetValue(w(&dlg, "CboxPluName")), QStringLiteral("2"));
    QCOMPARE(widgetValue(w(&dlg, "CboxLabel")), QStringLiteral("14"));
    QCOMPARE(widgetValue(w(&dlg, "CboxPluSep")), QStringLiteral("Comma|\",\""));
    QCOMPARE(widgetValue(w(&dlg, "CboxFixWeightUnit")), QStringLiteral("Kg"));
    QCOMPARE(widgetNamed<QComboBox>(&dlg, "CboxFixWeightUnit")->count(), 14);
    QCOMPARE(widgetNamed<QComboBox>(&dlg, "CboxPluSep")->itemText(0), QStringLiteral("Comma|\",\""));
    // isHidden is asked rather than isVisible because the dialog has not been shown: until then
    // isVisible is false for every widget in it.
    QVERIFY(w(&dlg, "edtCustSep")->isHidden());
    QVERIFY(w(&dlg, "btnWeightUnitSet")->isEnabled());
    // Optional rows are hidden with every switch off.
    for (const char *hidden :
         {"ChkPluName2", "CboxVAT", "CboxChgPriceLen", "ChkDiscountedPrice", "ChkMFGdate", "CboxTaxtypeLen"})
        QVERIFY2(w(&dlg, hidden)->isHidden(), hidden);
}

// Provokes the three refusals one after another. Each step repairs the previous cause before
// making the next, so every click gets one check further and leaves exactly one message.
void TstDialogsDataImport::saveChecks() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    YxDataImportDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    widgetNamed<QCheckBox>(&dlg, "ChkPluName")->setChecked(false);
    click(&dlg, "SaveBtn");
    widgetNamed<QCheckBox>(&dlg, "ChkPluName")->setChecked(true);
    widgetNamed<QCheckBox>(&dlg, "ChkLfCode")->setChecked(false);
    click(&dlg, "SaveBtn");
    widgetNamed<QCheckBox>(&dlg, "ChkLfCode")->setChecked(true);
    setWidgetValue(w(&dlg, "CboxPluSep"), "Customize");
    QVERIFY(!w(&dlg, "edtCustSep")->isHidden());
    click(&dlg, "SaveBtn");
    QCOMPARE(fx.prompt.messages,
             (QStringList{"warning|Warning|Plu Name is not NULL", "warning|Warning|LFCode is not NULL",
                          "warning|Warning|Custom separator can't be empty"}));
    // None of the three refused saves may have written anything to the import group.
    QVERIFY(fx.fileEntries(Import).filter(Group.chopped(1)).isEmpty());
    // Digits cannot be typed into the custom separator.
    auto *sep = widgetNamed<QLineEdit>(&dlg, "edtCustSep");
    QTest::keyClicks(sep, "1|2");
    QCOMPARE(sep->text(), QStringLiteral("|"));
    click(&dlg, "SaveBtn");
    // Still three messages: the accepted save reports nothing. The typed character is found at
    // index 5 of fieldSeparators, the place of the custom separator.
    QCOMPARE(fx.prompt.messages.size(), 3);
    QCOMPARE(fieldSeparators[5], QStringLiteral("|"));
    QVERIFY(!fx.fileEntries(Import).filter(Group.chopped(1)).isEmpty());
    // Save, refused or done, leaves the dialog open.
    QVERIFY(dlg.isVisible());
    // 0 is also the result of a dialog that has not been closed yet, so the visibility check above
    // is what shows that it is still open.
    QCOMPARE(dlg.result(), 0);
}

// Saves a layout through one dialog, rebuilds the settings from the files, and then reads it back
// in three ways: as raw keys, through the import's getters and in a second dialog.
void TstDialogsDataImport::storedLayout() {
    DialogsFixture fx;
    QVERIFY(fx.setUp(everySwitch()));
    {
        // The dialog lives in its own block so that it is gone before reopen destroys the settings
        // objects behind the global pointers.
        YxDataImportDialog dlg;
        widgetNamed<QCheckBox>(&dlg, "ChkPluName")->setChecked(true);
        widgetNamed<QCheckBox>(&dlg, "ChkLfCode")->setChecked(true);
        widgetNamed<QCheckBox>(&dlg, "ChkTaxtype")->setChecked(true); // hidden rows count too
        setWidgetValue(w(&dlg, "CboxLfcode"), "1");
        setWidgetValue(w(&dlg, "CboxPluName"), "2");
        // This length box is disabled, since a separator is in use, yet its value must be saved
        // and must come back.
        setWidgetValue(w(&dlg, "CboxLFCodeLen"), "12");
        setWidgetValue(w(&dlg, "CboxPluSep"), "Semicolon|\";\"");
        setWidgetValue(w(&dlg, "CboxFixWeightUnit"), "oz");
        click(&dlg, "SaveBtn");
    }
    fx.reopen();
    QStringList keys;
    for (const QString &e : fx.fileEntries(Import))
        if (e.startsWith(Group))
            keys << e;
    // A save writes the whole group, including rows that are hidden or were left untouched, not
    // just the boxes changed above.
    QCOMPARE(keys.size(), 82);
    QCOMPARE(fx.stored(Import, Group + "ChkPluName").toString(), QStringLiteral("1"));
    QCOMPARE(fx.stored(Import, Group + "ChkHotKey").toString(), QStringLiteral("0"));
    QCOMPARE(fx.stored(Import, Group + "ChkTaxtype").toString(), QStringLiteral("1"));
    QCOMPARE(fx.stored(Import, Group + "CboxLfcode").toString(), QStringLiteral("1"));
    QCOMPARE(fx.stored(Import, Group + "CboxLFCodeLen").toString(), QStringLiteral("12"));
    // Separator and fixed unit are stored as list indexes, so "Semicolon" becomes 2 and "oz"
    // becomes 5, while positions and lengths are stored as their text. Reordering either list
    // would change the meaning of existing files.
    QCOMPARE(fx.stored(Import, Group + "CboxPluSep").toString(), QStringLiteral("2"));
    QCOMPARE(fx.stored(Import, Group + "CboxFixWeightUnit").toString(), QStringLiteral("5"));
    QCOMPARE(fx.stored(Import, Group + "edtCustSep").toString(), QString());
    // What the import reads back through its getters.
    QCOMPARE(g_DataImportCfg->cboxLfcode(), QStringLiteral("1"));
    QCOMPARE(g_DataImportCfg->cboxPluSep(), 2);
    QCOMPARE(g_DataImportCfg->chkDiv100(), true); // shown ticked, as the import took it
    // Reopening shows the stored layout.
    YxDataImportDialog again;
    QVERIFY(widgetNamed<QCheckBox>(&again, "ChkPluName")->isChecked());
    QCOMPARE(widgetValue(w(&again, "CboxLFCodeLen")), QStringLiteral("12"));
    QCOMPARE(widgetValue(w(&again, "CboxFixWeightUnit")), QStringLiteral("oz"));
}

void TstDialogsDataImport::unknownStoredPosition() {
    DialogsFixture fx;
    // Position 99 lies outside the list of 70 entries. The two ticks are seeded because a save
    // without PLU name or LFCode would be refused before anything was written.
    QVERIFY(fx.setUp(
        {{Import, {{Group + "CboxCode", "99"}, {Group + "ChkPluName", 1}, {Group + "ChkLfCode", 1}}}}));
    {
        YxDataImportDialog dlg;
        // No entry matches, so nothing is selected; the save then stores an empty text in place of
        // the 99.
        QCOMPARE(widgetNamed<QComboBox>(&dlg, "CboxCode")->currentIndex(), -1);
        click(&dlg, "SaveBtn");
    }
    QCOMPARE(fx.stored(Import, Group + "CboxCode").toString(), QString());
}

void TstDialogsDataImport::separatorSwitch() {
    DialogsFixture fx;
    // Index 4 is the "No delimiter" entry, the case in which fields are told apart by their width.
    QVERIFY(fx.setUp({{Import, {{Group + "CboxPluSep", 4}, {Group + "CboxHotKeyLen", "9"}}}}));
    YxDataImportDialog dlg;
    // Loading "No delimiter" enables every length box, hidden ones too.
    for (const ImportRowSpec &row : importRows)
        if (row.lengthBox)
            QVERIFY2(w(&dlg, row.lengthBox)->isEnabled(), row.lengthBox);
    setWidgetValue(w(&dlg, "CboxPluSep"), "Excel");
    for (const ImportRowSpec &row : importRows)
        if (row.lengthBox)
            QVERIFY2(!w(&dlg, row.lengthBox)->isEnabled(), row.lengthBox);
    // Disabling a length box keeps its value: the seeded 9 is still there after the switch to
    // Excel.
    QCOMPARE(widgetValue(w(&dlg, "CboxHotKeyLen")), QStringLiteral("9"));
    QVERIFY(w(&dlg, "edtCustSep")->isHidden());
}

void TstDialogsDataImport::unitAndScaleFactor() {
    DialogsFixture fx;
    // All four ticks are seeded, even those that are 0, so the clicks below start from a known
    // state and do not depend on the first-run defaults.
    QVERIFY(fx.setUp({{Import,
                       {{Group + "ChkFixWeightUnit", 1},
                        {Group + "ChkWeightUnit", 0},
                        {Group + "ChkDiv100", 0},
                        {Group + "ChkDiv1000", 0}}}}));
    YxDataImportDialog dlg;
    auto *unit = widgetNamed<QCheckBox>(&dlg, "ChkWeightUnit");
    auto *fixed = widgetNamed<QCheckBox>(&dlg, "ChkFixWeightUnit");
    QWidget *setBtn = w(&dlg, "btnWeightUnitSet");
    QVERIFY(setBtn->isEnabled()); // loading clicks nothing
    unit->click();
    // Each of the two unit boxes unticks the other when it is ticked. The set button follows the
    // unit column box: on while that is ticked, off once the fixed unit takes over.
    QVERIFY(unit->isChecked() && !fixed->isChecked() && setBtn->isEnabled());
    fixed->click();
    QVERIFY(fixed->isChecked() && !unit->isChecked() && !setBtn->isEnabled());
    fixed->click(); // unticking "Fixed unit" changes nothing else
    QVERIFY(!fixed->isChecked() && !unit->isChecked() && !setBtn->isEnabled());
    // Two clicks tick the unit column and untick it again; the second has to turn the set button
    // off although the fixed unit is not ticked either.
    unit->click();
    unit->click();
    QVERIFY(!setBtn->isEnabled());

    auto *d100 = widgetNamed<QCheckBox>(&dlg, "ChkDiv100");
    auto *d1000 = widgetNamed<QCheckBox>(&dlg, "ChkDiv1000");
    // The second tick pushes out the first, so at most one of the two factors is active. Clicking
    // a ticked box just clears it, which leaves neither.
    d100->click();
    d1000->click();
    QVERIFY(d1000->isChecked() && !d100->isChecked());
    d100->click();
    QVERIFY(d100->isChecked() && !d1000->isChecked());
    d100->click();
    QVERIFY(!d100->isChecked() && !d1000->isChecked());
}

// The numbers follow a pitch of 28 per optional row, starting at y 461. One row gives a frame
// height of 489 + 28 = 517; eleven rows, from 461 to 741, give 489 + 308 = 797. The bottom frame
// sits 10 below the frame height in each case.
void TstDialogsDataImport::arrangement_data() {
    QTest::addColumn<SettingsSeed>("seed");
    QTest::addColumn<int>("frameHeight");
    QTest::addColumn<int>("bottomY");
    QTest::addColumn<QVariantMap>("rowY"); // optional rows: their y, -1 hidden
    QTest::newRow("every switch off") << SettingsSeed() << 489 << 499
                                      << QVariantMap{{"ChkTaxtype", -1}, {"ChkVAT", -1}, {"ChkPluName2", -1}};
    QTest::newRow("every switch on, feluna")
        << everySwitch() << 797 << 807
        << QVariantMap{{"ChkPluName2", 461}, {"ChkChgPrice", 489}, {"ChkDiscountedPrice", 517},
                       {"ChkVAT", 545},      {"ChkMFGdate", 573},  {"ChkTaxtype", 741}};
    // Only VAT shown: it moves up to the first free place.
    QTest::newRow("only VAT") << SettingsSeed{{"SYSTEM.CFG", {{"Function/IsShowVAT", true}}}} << 517 << 527
                              << QVariantMap{{"ChkVAT", 461}, {"ChkTaxtype", -1}, {"ChkChgPrice", -1}};
}

// The arrangement rule and the dialog that applies it, on every show.
void TstDialogsDataImport::arrangement() {
    QFETCH(SettingsSeed, seed);
    QFETCH(int, frameHeight);
    QFETCH(int, bottomY);
    QFETCH(QVariantMap, rowY);
    DialogsFixture fx;
    QVERIFY(fx.setUp(seed));
    // The rule is run alone first, on the same settings the dialog will read, so a failure shows
    // whether the calculation or its use in the dialog is wrong.
    const ImportArrangement a = arrangeImportRows(ImportRowSwitches::current());
    QCOMPARE(a.frameHeight, frameHeight);
    QCOMPARE(a.bottomY, bottomY);
    // The second PLU name is shown or hidden where it stands; the rule moves
    // the others.
    for (auto it = rowY.begin(); it != rowY.end(); ++it)
        QVERIFY2(a.rowY.value(it.key(), -1) == (it.key() == "ChkPluName2" ? -1 : it.value().toInt()),
                 qPrintable(it.key()));

    YxDataImportDialog dlg;
    // The second pass finds positions that drift, as they would if each show moved the rows from
    // where the last one had left them.
    for (int shows = 0; shows < 2; ++shows) {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(w(&dlg, "frameGroup")->height(), frameHeight);
        QCOMPARE(w(&dlg, "framebottom")->y(), bottomY);
        // The scroll content has to reach 61 past the top of the bottom frame, or that frame could
        // not be scrolled fully into view: a bottomY of 499 needs a height of 560.
        QCOMPARE(w(&dlg, "scrollAreaWidgetContents")->minimumHeight(), bottomY + 51 + 10);
        for (auto it = rowY.begin(); it != rowY.end(); ++it) {
            QWidget *row = w(&dlg, it.key().toLatin1().constData());
            if (it.value().toInt() < 0)
                QVERIFY2(row->isHidden(), qPrintable(it.key()));
            else
                QVERIFY2(row->isVisible() && row->y() == it.value().toInt(), qPrintable(it.key()));
        }
        // The combo boxes of a row have to move together with its check box; the tax type row
        // stands for the others here.
        if (rowY.value("ChkTaxtype").toInt() > 0) {
            QCOMPARE(w(&dlg, "CboxTaxtype")->y(), rowY.value("ChkTaxtype").toInt());
            QCOMPARE(w(&dlg, "CboxTaxtypeLen")->y(), rowY.value("ChkTaxtype").toInt());
        }
        dlg.hide();
    }
}

void TstDialogsDataImport::instructions_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("file");
    QTest::newRow("English, recreated") << "en_US" << false << "ImportReadMe_ENG.txt";
    QTest::newRow("Chinese, recreated") << "zh_CN" << false << "ImportReadMe_cn.txt";
    QTest::newRow("English, the shop's own text kept") << "en_US" << true << "ImportReadMe_ENG.txt";
}

void TstDialogsDataImport::instructions() {
    QFETCH(QString, language);
    QFETCH(bool, present);
    QFETCH(QString, file);
    DialogsFixture fx;
    // The language must be in the seed, because setUp derives the program-wide Chinese switch from
    // it while building the settings.
    QVERIFY(fx.setUp({{"SYSTEM.CFG", {{"Language/Language", language}}}}));
    const QString path = fx.filePath(file);
    if (present) {
        // Scoped to this block so that the text is flushed and the file closed before the dialog
        // looks for it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("own text\r\n");
    }
    YxDataImportDialog dlg;
    click(&dlg, "InstructionsBtn");
    // The launcher just records the path, so no desktop program starts and the file can be read
    // back right away.
    QCOMPARE(fx.launcher.opened, QStringList{path});
    QVERIFY(fx.launcher.started.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    if (present) {
        // A file that is already there must be opened as it is, byte for byte, not replaced with
        // the built-in text.
        QCOMPARE(text, QByteArray("own text\r\n"));
    } else {
        QVERIFY(text.size() > 100);
        QVERIFY(text.contains("\r\n"));
        QVERIFY(!text.contains("\n\n")); // every line end is CR LF
    }
}

void TstDialogsDataImport::exitWritesNothing() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    YxDataImportDialog dlg;
    widgetNamed<QCheckBox>(&dlg, "ChkPluName")->setChecked(true);
    click(&dlg, "ExitBtn");
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // On a first run even the defaults shown in the dialog must not reach the file when it is left
    // with Exit.
    QVERIFY(fx.fileEntries(Import).filter(Group.chopped(1)).isEmpty());
}

void TstDialogsDataImport::screenshot() {
    DialogsFixture fx;
    SettingsSeed seed = everySwitch();
    // Added to the seed with every switch on, so the pictures show the tallest layout along with a
    // stored import layout.
    seed[Import] = {{Group + "ChkPluName", 1},   {Group + "ChkLfCode", 1},
                    {Group + "ChkUnitPrice", 1}, {Group + "ChkWeightUnit", 1},
                    {Group + "CboxPluSep", 0},   {Group + "CboxFirstLineIsTitle", 1}};
    QVERIFY(fx.setUp(seed));
    YxDataImportDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), QSize(754, 560));
    for (const char *name : {"SaveBtn", "ExitBtn", "InstructionsBtn", "btnWeightUnitSet",
                             "btnLabelTypeValueSet", "label_3", "ChkHotKey", "CboxPluSep"})
        QVERIFY2(w(&dlg, name)->isVisible(), name);
    QCOMPARE(widgetNamed<QLabel>(&dlg, "label_3")->text(),
             QStringLiteral("Please determine the format,and save,and then import"));
    QVERIFY(!saveScreenshot(&dlg, "YxDataImportDialog").isEmpty());
    // With every row shown the content is 807 + 61 = 868 high and does not fit the 560 of the
    // dialog, so the lower part needs scrolling and a second picture.
    widgetNamed<QScrollArea>(&dlg, "scrollArea")->ensureWidgetVisible(w(&dlg, "framebottom"));
    QVERIFY(!saveScreenshot(&dlg, "YxDataImportDialog_bottom").isEmpty());
}

QTEST_MAIN(TstDialogsDataImport)
#include "tst_dialogs_dataimport.moc"
