// The preferences dialog against its settings files: load, save, cancel,
// pages and switches, schedule rules, tables, fonts, FTP tests, screenshots.

#include "app/cipher.h"
#include "fixture_dialogs.h"
#include "app/ui/startup.h"
#include "app/ftpparamcfg.h"
#include "ftpserver.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "dialogs/ui/preferencesdialog.h"
#include "dialogs/preferencesrules.h"
#include "screenshot.h"
#include "widgetvalues.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QDir>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCodec>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// These names serve as the outer keys of a SettingsSeed and as the file argument of the fixture's
// calls, so a case seeds and reads back under the same name.
const QString Sys = "SYSTEM.CFG";
const QString Local = "localdata.dat";
const QString Ftp = "ftpParamCfg.CFG";
const QString Ver = "vctdata.dat";

// The result is used at once without a null check, so the dialog has to keep its tab widget under
// this object name.
QTabWidget *tabs(QWidget *dlg) {
    return widgetNamed<QTabWidget>(dlg, "tabWidget");
}

// Collects the titles in tab order. A page taken out of the dialog is missing here too, so one
// comparison covers both which pages exist and how they are ordered.
QStringList tabTitles(QWidget *dlg) {
    QStringList titles;
    for (int i = 0; i < tabs(dlg)->count(); ++i)
        titles << tabs(dlg)->tabText(i);
    return titles;
}

// Uses click(), which needs no shown window but does nothing on a disabled button. QVERIFY2
// returns from this helper alone: with a wrong name the test is marked failed, yet the caller
// carries on.
void clickButton(QWidget *dlg, const char *name) {
    QAbstractButton *b = widgetNamed<QAbstractButton>(dlg, name);
    QVERIFY2(b, name);
    b->click();
}

// The font boxes are found by type inside a named group, so a group passed here must exist and
// should hold a single QFontComboBox.
QFontComboBox *fontBox(QWidget *dlg, const char *group) {
    return widgetNamed<QGroupBox>(dlg, group)->findChild<QFontComboBox *>();
}

// Turns on the pages that a fresh install leaves out: exchange rate, GST and AI label FTP. The
// switches are split over two files, and tests add their own keys to the returned seed.
SettingsSeed allSwitchesOn() {
    return {{Sys, {{"Function/IsShowExchangeSet", true}}},
            {Ver, {{"Function/IsShowGSTSet", true}, {"Function/IsUseAI", true}}}};
}

// A port on 127.0.0.1 where nothing listens.
int deadPort() {
    QTcpServer s;
    // Port 0 lets the system pick a free port.
    s.listen(QHostAddress("127.0.0.1"), 0);
    // Has to be read before close(), since serverPort() returns 0 once the server has stopped
    // listening.
    const int port = s.serverPort();
    s.close();
    return port;
}
} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first to fill the rows
// that QFETCH reads. Each test sets up its own DialogsFixture before it builds the dialog, because
// the widgets are filled from the settings during construction. Tests that check the files press a
// button, let the dialog go out of scope, call reopen() and then read the stored values.
class TstDialogsPreferences : public QObject {
    Q_OBJECT
private slots:
    void freshDefaultsAndOk();
    void freshInstallShowsEverySettingsDefault_data();
    void freshInstallShowsEverySettingsDefault();
    void storage_data();
    void storage();
    void codePageAppliedOnOk_data();
    void codePageAppliedOnOk();
    void passwordsOnlyEnciphered();
    void cancelWritesNothing();
    void pages_data();
    void pages();
    void directoryChoosers();
    void scheduleExclusiveChoices();
    void exchangeRateEditing();
    void taxAndWeightUnitTables();
    void fontPreview();
    void ftpServerLayout();
    void rareWordsButton();
    void rareWordsButtonFollowsTheProgramSwitch_data();
    void rareWordsButtonFollowsTheProgramSwitch();
    void ftpTest_data();
    void ftpTest();
    void ftpTestBusyAndTimeout();
    void ftpTestChecks();
    void screenshots();
};

// Opens the dialog with nothing seeded, presses OK without an edit, and then checks which defaults
// were written and which keys had to stay absent.
void TstDialogsPreferences::freshDefaultsAndOk() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    {
        preferencesDialog dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Preferences"));
        // The third page is the one shown when no page is asked for; pages() checks the same for
        // both switch settings.
        QCOMPARE(tabs(&dlg)->currentWidget()->objectName(), QStringLiteral("tab_3"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "edtDecimalPosition")), QStringLiteral("2"));
        // No code page set: the local one is used, and no item of the list is shown.
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "CboxCharSet")), QString());
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "CboxCommsProto")), QStringLiteral("TCP"));
        QCOMPARE(fontBox(&dlg, "groupBox_5")->currentText(), QStringLiteral("Aharoni"));
        QCOMPARE(fontBox(&dlg, "groupBox_6")->currentText(), QStringLiteral("Aharoni"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "lineEdit")), QStringLiteral("AaBbYyZz"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "comboBox_4")), QStringLiteral("DON'T CARE"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinboxDoubleFontsize")), QStringLiteral("12"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinboxCycDownloadPLUInterval")),
                 QStringLiteral("240"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinboxCycUpdatePLUMin")), QStringLiteral("1"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinboxCycUploadInterval")), QStringLiteral("15"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinFtpPort")), QStringLiteral("2810"));
        QCOMPARE(widgetValue(widgetNamed<QWidget>(&dlg, "spinlabelFtpPort")), QStringLiteral("2820"));
        // isHidden() is asked rather than isVisible(), because the dialog is never shown here and
        // isVisible() would be false for all its children.
        QVERIFY(widgetNamed<QWidget>(&dlg, "singleCharsetBtn")->isHidden());
        QVERIFY(widgetNamed<QWidget>(&dlg, "doubleCharsetBtn")->isHidden());
        QVERIFY(widgetNamed<QWidget>(&dlg, "btnCreateOtherHZ")->isHidden()); // not a Chinese interface
        clickButton(&dlg, "btnOk");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    fx.reopen();
    // Weights are stored as the index of the list item, not as its text: "DON'T CARE" is item 0,
    // hence "0".
    const QList<QPair<QString, QString>> scaleFont = {
        {"DBCS Name", "Aharoni"},    {"SBCS Simple", "AaBbYyZz"},
        {"DBCS Simple", "AaBbYyZz"}, {"SBCS Weight", "0"},     {"DBCS Weight", "0"},
        {"SBCS Charset", "1"},       {"DBCS Charset", "1"},    {"DBCS FontSize", "12"}};
    for (const auto &kv : scaleFont)
        QCOMPARE(fx.stored(Sys, "Scale Font/" + kv.first).toString(), kv.second);
    // The label editor reads the single-byte name with no default: left at
    // the default it stays unstored.
    QVERIFY(!fx.hasKey(Sys, "Scale Font/SBCS Name"));
    // All 25 unit names are written, with the row number as the key, though the table may hide
    // some of the rows.
    for (int i = 0; i < 25; ++i)
        QVERIFY2(fx.hasKey(Sys, "User Weight Unit/" + QString::number(i)), qPrintable(QString::number(i)));
    // The default rates by row. Row 2 is the 12 that taxAndWeightUnitTables() expects to see again
    // after that cell has been emptied.
    const QStringList rates = {"0", "5", "12", "18", "40", "5"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(fx.stored(Sys, "UserTaxset/" + QString::number(i)).toString(), rates.at(i));
    // The code page list showed no item, so OK must not store a choice the user never made.
    QVERIFY(!fx.hasKey(Sys, "Function/CharEncoding"));
    // After OK both this key and Setting/DecimalDigits hold the 2 that edtDecimalPosition showed.
    QCOMPARE(fx.stored(Sys, "VKT500/Position").toString(), QStringLiteral("2"));
    QCOMPARE(fx.stored(Sys, "Setting/DecimalDigits").toString(), QStringLiteral("2"));
    // The cycles shown (15 and 1 minutes) are what the scheduler uses when
    // none is stored: nothing to write.
    QVERIFY(!fx.hasKey(Sys, "Schedule/CycUploadInterval"));
    QVERIFY(!fx.hasKey(Sys, "Schedule/CycUpdatePLUMin"));
}

// The rows come from the program's own table of keys and widgets, so a setting added there is
// tested without a change here. The widget name doubles as the row name.
void TstDialogsPreferences::freshInstallShowsEverySettingsDefault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("widget");
    for (const prefs::SettingWidget &b : prefs::settingWidgets())
        QTest::newRow(b.widget) << b.key << QString::fromLatin1(b.widget);
}

// What the preferences show for a settings key on a fresh install is that
// key's default, within the range its row gives.
void TstDialogsPreferences::freshInstallShowsEverySettingsDefault() {
    QFETCH(QString, key);
    QFETCH(QString, widget);
    // The lookup gives a null pointer for an unknown key, so a key bound to a widget but absent
    // from the settings table fails here by name.
    const SystemSetting *row = systemSetting(key);
    QVERIFY2(row, qPrintable(key + " is no setting of SYSTEM.CFG"));
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    preferencesDialog dlg;
    QWidget *w = dlg.findChild<QWidget *>(widget);
    QVERIFY2(w, qPrintable(widget + " is no widget of the dialog"));
    // A bool QVariant turns into "true" or "false" as text, while widgetValue() gives "1" or "0"
    // for a check box. Going through int makes them comparable: a default of true becomes "1".
    const QString shown = row->type == QVariant::Bool ? QString::number(int(row->defaultValue.toBool()))
                                                      : row->defaultValue.toString();
    QCOMPARE(widgetValue(w), shown);
    // Spin boxes must take their limits from the settings row. If the two drifted apart, the
    // dialog would refuse or alter values that the settings accept. For other widgets the cast
    // gives null and the check is skipped.
    if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        QVERIFY(row->hasRange());
        QCOMPARE(spin->minimum(), row->minimum);
        QCOMPARE(spin->maximum(), row->maximum);
    }
}

// In each row, seed is what the file holds at the start, shown is what the widget makes of it,
// edit is put into the widget, and stored is what the file must hold after OK. Where seed and
// shown differ, the row tests how loading converts or limits a value.
void TstDialogsPreferences::storage_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("stored");
    // The widget name is also the row name, so a failure names the widget at once.
    auto row = [](const char *w, const QString &f, const char *k, const char *seed, const char *shown,
                  const char *edit,
                  const char *stored) { QTest::newRow(w) << w << f << k << seed << shown << edit << stored; };
    row("edtWorkPath", Local, "VKT500/WorkDir", "/shop/work", "/shop/work", "/shop/new", "/shop/new");
    row("edtUpdateFilePath", Local, "VKT500/UpdateFileDir", "/shop/upd", "/shop/upd", "/shop/upd2",
        "/shop/upd2");
    row("edtDecimalPosition", Sys, "VKT500/Position", "3", "3", "1", "1");
    row("CboxCharSet", Sys, "Function/CharEncoding", "BIG5", "BIG5", "GB2312", "GB2312");
    // The protocol is stored as a list index: "1" loads as UDP, and choosing TCP writes "0".
    row("CboxCommsProto", Local, "VKT500/CommsProto", "1", "UDP", "TCP", "0");
    row("lineEdit", Sys, "Scale Font/SBCS Simple", "Sample", "Sample", "Latin", "Latin");
    row("lineEdit_2", Sys, "Scale Font/DBCS Simple", "Double", "Double", "Han", "Han");
    // Here 7 is BOLD and 9 is HEAVY, the last of the ten items that fontPreview() counts.
    row("comboBox_2", Sys, "Scale Font/SBCS Weight", "7", "BOLD", "HEAVY", "9");
    // 12 lies beyond the last index, 9, and loads as that last item, HEAVY.
    row("comboBox_4", Sys, "Scale Font/DBCS Weight", "12", "HEAVY", "THIN", "1");
    row("spinboxDoubleFontsize", Sys, "Scale Font/DBCS FontSize", "30", "30", "16", "16");
    // The file holds check boxes as "true" and "false", while the widget side of the row uses "1"
    // and "0".
    row("ChkboxDownloadPLU", Sys, "Schedule/IsDownloadPLU", "true", "1", "0", "false");
    row("tmrDailyDownloadPluTime", Sys, "Schedule/DownloadPluTime", "07:05", "07:05", "23:59", "23:59");
    row("ChkboxCycDownloadPLU", Sys, "Schedule/IsCycDownloadPLU", "false", "0", "1", "true");
    row("spinboxCycDownloadPLUInterval", Sys, "Schedule/CycDownloadPLUInterval", "100", "100", "480", "480");
    row("chkboxDailyUpdatePLU", Sys, "Schedule/IsUpdatePLU", "true", "1", "0", "false");
    // Text that is no time loads as midnight and is replaced by a valid time on the next OK.
    row("tmrDailyUpdatePluTime", Sys, "Schedule/UpdatePluTime", "bad", "00:00", "06:30", "06:30");
    // The edit leaves the box as it was loaded, so this row checks that OK keeps an unchanged
    // tick.
    row("ChkboxCycUpdatePLU", Sys, "Schedule/IsCycUpdatePLU", "true", "1", "1", "true");
    // 0 minutes comes up as 1, which is also what a fresh install shows.
    row("spinboxCycUpdatePLUMin", Sys, "Schedule/CycUpdatePLUMin", "0", "1", "5", "5");
    // Seconds are held to 59, so a stored 70 shows as 59.
    row("spinboxCycUpdatePLUSec", Sys, "Schedule/CycUpdatePLUSec", "70", "59", "30", "30");
    row("ChkAutoUpdate", Sys, "Schedule/IsAutoUpdatePLU", "true", "1", "0", "false");
    row("ChkboxUpdatePrice", Sys, "Schedule/IsUpdatePrice", "true", "1", "1", "true");
    row("tmrDailyUpdatePriceTime", Sys, "Schedule/UpdatePriceTime", "18:45", "18:45", "19:00", "19:00");
    row("ChkboxCycUpdatePrice", Sys, "Schedule/IsCycUpdatePrice", "false", "0", "0", "false");
    // One above the upper limit: 481 loads as 480.
    row("spinboxCycUpdatePriceMin", Sys, "Schedule/CycUpdatePriceMin", "481", "480", "2", "2");
    row("spinboxCycUpdatePriceSec", Sys, "Schedule/CycUpdatePriceSec", "5", "5", "0", "0");
    row("ChkboxUploadSales", Sys, "Schedule/IsUploadSales", "false", "0", "1", "true");
    row("tmrUploadSalesTime", Sys, "Schedule/UploadSalesTime", "22:10", "22:10", "12:30", "12:30");
    row("ChkboxCycUploadSales", Sys, "Schedule/IsCycUploadSales", "true", "1", "0", "false");
    // A stored 0 comes up as 15, the value shown on a fresh install, rather than as the nearest
    // small number.
    row("spinboxCycUploadInterval", Sys, "Schedule/CycUploadInterval", "0", "15", "20", "20");
    row("txt_ExchangeRate", Sys, "VKT500/ExchangeRate", "6.5", "6.5", "7.25", "7.25");
    row("ChkEnableFtp", Ftp, "FtpSet/ChkEnableFtp", "true", "1", "0", "false");
    // Blanks around the directory are dropped on saving, so " /exp2 " is stored as "/exp2". The
    // server names below are treated the same way.
    row("edtFtpExportDir", Ftp, "FtpSet/ExportToFtpDir", "/exp", "/exp", " /exp2 ", "/exp2");
    row("edtFtpServer", Ftp, "FtpSet/FtpServer", "127.0.0.1", "127.0.0.1", " ftp.shop ", "ftp.shop");
    row("spinFtpPort", Ftp, "FtpSet/spinFtpPort", "2121", "2121", "21", "21");
    row("edtFtpFilePath", Ftp, "FtpSet/FtpFilePath", "1001", "1001", "2002", "2002");
    row("edtFtpUser", Ftp, "FtpSet/FtpUserName", "shop", "shop", "clerk", "clerk");
    row("edtlabelFtpServer", Ftp, "LabelFtpSet/LabelFtpServer", "10.0.0.9", "10.0.0.9", " ai.shop ",
        "ai.shop");
    row("spinlabelFtpPort", Ftp, "LabelFtpSet/LabelFtpPort", "2821", "2821", "2822", "2822");
    // This path keeps its blanks both when stored and when shown again, unlike the export
    // directory and the server names.
    row("edtlabelFtpFilePath", Ftp, "LabelFtpSet/LabelFtpFilePath", "labels", "labels", " ai dir ",
        " ai dir ");
    row("edtlabelFtpUser", Ftp, "LabelFtpSet/LabelFtpUser", "ai", "ai", "ai2", "ai2");
}

// Takes one setting through a full round: load from the file, edit in the dialog, OK, read the
// file, and load into a second dialog.
void TstDialogsPreferences::storage() {
    QFETCH(QString, widget);
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, seed);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(QString, stored);
    DialogsFixture fx;
    QVERIFY(fx.setUp({{file, {{key, seed}}}}));
    {
        preferencesDialog dlg;
        QWidget *w = dlg.findChild<QWidget *>(widget);
        QVERIFY(w);
        // Checked before the edit, so that a value misread on loading is not covered up by the new
        // one.
        QCOMPARE(widgetValue(w), shown);
        setWidgetValue(w, edit);
        clickButton(&dlg, "btnOk");
    }
    fx.reopen();
    // Compared as text, so that one column can serve strings, numbers, booleans and times.
    QCOMPARE(fx.stored(file, key).toString(), stored);
    preferencesDialog again;
    // Picks the text the second dialog should show. " ftp.shop " trims to the stored "ftp.shop",
    // so the trimmed form is expected. "HEAVY" is stored as "9", which differs, so the edit text
    // is expected. " ai dir " is stored with its blanks, so the edit is expected here as well.
    QCOMPARE(widgetValue(again.findChild<QWidget *>(widget)), edit.trimmed() == stored ? stored : edit);
}

void TstDialogsPreferences::codePageAppliedOnOk_data() {
    QTest::addColumn<QString>("codePage");
    QTest::newRow("GBK") << QStringLiteral("GBK");
    QTest::newRow("BIG5") << QStringLiteral("BIG5");
    QTest::newRow("GB2312") << QStringLiteral("GB2312");
}

// A shop that picks its scales' code page sends names in it from the OK on,
// not only after the next start.
void TstDialogsPreferences::codePageAppliedOnOk() {
    QFETCH(QString, codePage);
    DialogsFixture fx;
    QVERIFY(fx.setUp({}));
    // Called before the dialog opens, so that a code page used by an earlier row cannot stand in
    // for the one chosen here.
    resetLocalCodec();
    // Both characters exist in all three code pages. BIG5 encodes them as A4 A4 A4 E5, while GBK
    // and GB2312 share D6 D0 CE C4, so a wrong choice between the two families shows in the bytes.
    const QString name = QStringLiteral("\u4E2D\u6587");
    {
        preferencesDialog dlg;
        setWidgetValue(dlg.findChild<QWidget *>(QStringLiteral("CboxCharSet")), codePage);
        clickButton(&dlg, "btnOk");
    }
    // Encoded straight after OK, with no reopen() in between, since the choice has to work in the
    // running program.
    const QByteArray sent = toLocal8(name);
    // Comes before the comparison because a failing QCOMPARE leaves the function, and the reset
    // would then be skipped for the tests that follow.
    resetLocalCodec();
    QCOMPARE(sent, QTextCodec::codecForName(codePage.toLatin1())->fromUnicode(name));
}

void TstDialogsPreferences::passwordsOnlyEnciphered() {
    DialogsFixture fx;
    // The files hold enciphered passwords, so the seed has to be enciphered too; the dialog is
    // expected to decipher it on loading.
    QVERIFY(fx.setUp({{Ftp,
                       {{"FtpSet/FtpPassword", encryptText("secret")},
                        {"LabelFtpSet/LabelFtpPassword", encryptText("aipass")}}}}));
    {
        preferencesDialog dlg;
        auto *pw = widgetNamed<QLineEdit>(&dlg, "edtFtpPassword");
        // text() returns the real password whatever the echo mode is; the echo mode checked next
        // is what masks it on the screen.
        QCOMPARE(pw->text(), QStringLiteral("secret"));
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        QCOMPARE(widgetNamed<QLineEdit>(&dlg, "edtlabelFtpPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(widgetNamed<QLineEdit>(&dlg, "edtlabelFtpPassword")->text(), QStringLiteral("aipass"));
        // Only this password is changed. The AI label one stays untouched, to check that OK writes
        // it back enciphered as well.
        pw->setText("n3w-pass");
        clickButton(&dlg, "btnOk");
    }
    fx.reopen();
    // Comparing the enciphered forms relies on encryptText() giving the same output for the same
    // text. If it ever took a random part, this would have to decipher first, as the next check
    // does.
    QCOMPARE(fx.stored(Ftp, "FtpSet/FtpPassword").toString(), encryptText("n3w-pass"));
    QCOMPARE(decryptText(fx.stored(Ftp, "LabelFtpSet/LabelFtpPassword").toString()),
             QStringLiteral("aipass"));
    // The raw bytes of the file are searched, so a readable copy under a different key would be
    // found too.
    QFile raw(fx.filePath(Ftp));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(!bytes.contains("n3w-pass"));
    QVERIFY(!bytes.contains("aipass"));
}

void TstDialogsPreferences::cancelWritesNothing() {
    DialogsFixture fx;
    QVERIFY(fx.setUp({{Sys, {{"VKT500/Position", 1}, {"Scale Font/SBCS Name", "Mono"}}},
                      {Local, {{"VKT500/WorkDir", "/w"}}},
                      {Ftp, {{"FtpSet/FtpServer", "a"}}}}));
    // Taken before the dialog exists, so that anything written by merely opening it would also
    // show up as a difference.
    const QStringList before = fx.fileEntries(Sys) + fx.fileEntries(Local) + fx.fileEntries(Ftp);
    {
        preferencesDialog dlg;
        // The search goes down through all children, so it also reaches the line edits inside spin
        // boxes and editable combo boxes.
        for (QLineEdit *e : dlg.findChildren<QLineEdit *>())
            e->setText(e->text() + "x");
        for (QCheckBox *c : dlg.findChildren<QCheckBox *>())
            c->setChecked(!c->isChecked());
        // Set by value, since text added to a spin box's inner line edit need not change its
        // number. 3 differs from the seeded 1.
        widgetNamed<QSpinBox>(&dlg, "edtDecimalPosition")->setValue(3);
        clickButton(&dlg, "btnCancel");
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    fx.reopen();
    QCOMPARE(fx.fileEntries(Sys) + fx.fileEntries(Local) + fx.fileEntries(Ftp), before);
}

void TstDialogsPreferences::pages_data() {
    QTest::addColumn<bool>("switchesOn");
    // -1 stands for the constructor that takes no page number.
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("current");
    // The titles are compared character by character, including the trailing blank of the first
    // one and the & that marks a keyboard shortcut.
    const QStringList five = {"Common items ", "Weight unit name", "set label scale fonts",
                              "set auto upload &download time", "Set FTP"};
    // With the switches on, the exchange rate and GST pages go in before "Set FTP" and the AI
    // label page goes to the end, so "Set FTP" moves from position 4 to position 6.
    const QStringList eight = {"Common items ",
                               "Weight unit name",
                               "set label scale fonts",
                               "set auto upload &download time",
                               "Set exchange rate",
                               "GST Setting",
                               "Set FTP",
                               "FTP settings for AI label files"};
    QTest::newRow("switches off, default page") << false << -1 << five << "tab_3";
    QTest::newRow("switches on, default page") << true << -1 << eight << "tab_3";
    QTest::newRow("page 1") << false << 1 << five << "tab_2";
    // With all eight pages present, the number given is also the tab position: 4 is the exchange
    // rate page.
    QTest::newRow("page 4 on") << true << 4 << eight << "tab_exchangeRate";
    // The exchange rate page is absent here, and asking for it must still open a page: the FTP
    // page, which holds position 4 in the short list.
    QTest::newRow("page 4 removed: a neighbour") << false << 4 << five << "tab_Ftp";
    QTest::newRow("page 7 on") << true << 7 << eight << "tab_AILabelFTP";
    QTest::newRow("page 2") << true << 2 << eight << "tab_3";
}

void TstDialogsPreferences::pages() {
    QFETCH(bool, switchesOn);
    QFETCH(int, page);
    QFETCH(QStringList, titles);
    QFETCH(QString, current);
    DialogsFixture fx;
    QVERIFY(fx.setUp(switchesOn ? allSwitchesOn() : SettingsSeed()));
    // A page number selects a different constructor, so the dialog is made on the heap and owned
    // by the pointer.
    std::unique_ptr<preferencesDialog> dlg(page < 0 ? new preferencesDialog(nullptr)
                                                    : new preferencesDialog(page, nullptr));
    QCOMPARE(tabTitles(dlg.get()), titles);
    QCOMPARE(tabs(dlg.get())->currentWidget()->objectName(), current);
}

void TstDialogsPreferences::directoryChoosers() {
    DialogsFixture fx;
    // The export directory is seeded with blanks around it to show that they stay in the field but
    // not in the path the chooser starts from. IsFtpServer is on because the export group is
    // hidden without it.
    QVERIFY(fx.setUp({{Local, {{"VKT500/WorkDir", "/shop/work"}, {"VKT500/UpdateFileDir", "/shop/upd"}}},
                      {Ftp, {{"FtpSet/ExportToFtpDir", " /exp "}}},
                      {Ver, {{"Function/IsFtpServer", true}}}}));
    preferencesDialog dlg;
    auto *work = widgetNamed<QLineEdit>(&dlg, "edtWorkPath");
    auto *upd = widgetNamed<QLineEdit>(&dlg, "edtUpdateFilePath");
    auto *exp = widgetNamed<QLineEdit>(&dlg, "edtFtpExportDir");
    // Cancelled: the directory stays as it was.
    clickButton(&dlg, "btnSelectDir");
    clickButton(&dlg, "btnSelUpdateFile");
    clickButton(&dlg, "btnSelectFtpExportDir");
    QCOMPARE(work->text(), QStringLiteral("/shop/work"));
    QCOMPARE(upd->text(), QStringLiteral("/shop/upd"));
    QCOMPARE(exp->text(), QStringLiteral(" /exp "));
    // The starting directories in the order of the clicks. The work directory chooser starts at
    // the fixture's directory and not at the stored path, while the other two start at their own
    // text, the last one trimmed.
    QCOMPARE(fx.prompt.directoryStarts, (QStringList{fx.dir(), "/shop/upd", "/exp"}));
    // Chosen: the path replaces the text.
    fx.prompt.directories = QStringList{"/chosen/work", "/chosen/upd", "/chosen/exp"};
    // The clicks must follow the order of the prepared answers, as each chooser takes the next
    // one.
    clickButton(&dlg, "btnSelectDir");
    clickButton(&dlg, "btnSelUpdateFile");
    clickButton(&dlg, "btnSelectFtpExportDir");
    QCOMPARE(work->text(), QStringLiteral("/chosen/work"));
    QCOMPARE(upd->text(), QStringLiteral("/chosen/upd"));
    QCOMPARE(exp->text(), QStringLiteral("/chosen/exp"));
    clickButton(&dlg, "btnOk");
    // Read from the running settings objects without reopen(): OK has to update these too, not
    // just the files.
    QCOMPARE(g_LocalConfig->workDir(), QStringLiteral("/chosen/work"));
    QCOMPARE(g_FtpParamCfg->exportToFtpDir(), QStringLiteral("/chosen/exp"));
}

void TstDialogsPreferences::scheduleExclusiveChoices() {
    DialogsFixture fx;
    // Rivals are seeded as on together, a state that the clicks further down are meant to rule out
    // but that a file can still hold.
    QVERIFY(fx.setUp({{Sys,
                       {{"Schedule/IsDownloadPLU", true},
                        {"Schedule/IsCycDownloadPLU", true},
                        {"Schedule/IsUpdatePLU", true},
                        {"Schedule/IsCycUpdatePLU", true}}}}));
    preferencesDialog dlg;
    auto box = [&](const char *n) { return widgetNamed<QCheckBox>(&dlg, n); };
    // Loading shows what the file holds, rivals included.
    QVERIFY(box("ChkboxDownloadPLU")->isChecked());
    QVERIFY(box("ChkboxCycDownloadPLU")->isChecked());
    // Ticking "Auto update" unticks both others; unticking it leaves them so.
    box("ChkAutoUpdate")->click();
    QVERIFY(box("ChkAutoUpdate")->isChecked());
    QVERIFY(!box("chkboxDailyUpdatePLU")->isChecked());
    QVERIFY(!box("ChkboxCycUpdatePLU")->isChecked());
    box("ChkAutoUpdate")->click();
    QVERIFY(!box("ChkAutoUpdate")->isChecked());
    QVERIFY(!box("chkboxDailyUpdatePLU")->isChecked());
    // The first box of each pair is clicked and the second must go off. Each pair is listed both
    // ways round, so the exclusion is checked in both directions.
    const QList<QPair<const char *, const char *>> pairs = {
        {"ChkboxCycDownloadPLU", "ChkboxDownloadPLU"}, {"ChkboxDownloadPLU", "ChkboxCycDownloadPLU"},
        {"ChkboxUpdatePrice", "ChkboxCycUpdatePrice"}, {"ChkboxCycUpdatePrice", "ChkboxUpdatePrice"},
        {"ChkboxUploadSales", "ChkboxCycUploadSales"}, {"ChkboxCycUploadSales", "ChkboxUploadSales"}};
    for (const auto &p : pairs) {
        // The rival is ticked first and the box under test is then cleared, because click()
        // toggles: starting from a ticked box it would untick it and prove nothing.
        box(p.second)->setChecked(true);
        box(p.first)->setChecked(false);
        box(p.first)->click();
        QVERIFY2(box(p.first)->isChecked() && !box(p.second)->isChecked(), p.first);
    }
    clickButton(&dlg, "btnOk");
    // These follow from the clicks above. "Auto update" was clicked twice and ends up off; the
    // last pair ticked ChkboxCycUploadSales and so cleared ChkboxUploadSales.
    QCOMPARE(g_Config->isAutoUpdatePLU(), false);
    QCOMPARE(g_Config->isCycUploadSales(), true);
    QCOMPARE(g_Config->isUploadSales(), false);
}

void TstDialogsPreferences::exchangeRateEditing() {
    DialogsFixture fx;
    // Without its switch the exchange rate page is not in the dialog, so the page number below
    // would open a neighbour.
    QVERIFY(fx.setUp(allSwitchesOn()));
    preferencesDialog dlg(prefs::PageExchangeRate, nullptr);
    dlg.show();
    // Focus and typed keys need a window that is really on the screen, hence the wait.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *rate = widgetNamed<QLineEdit>(&dlg, "txt_ExchangeRate");
    QCOMPARE(rate->text(), QStringLiteral("0"));
    QCOMPARE(rate->maxLength(), 9);
    // Each pair gives the typed keys and the text that remains. Nine digits stop at eight although
    // the field could hold nine characters, so the length limit is not the rule that applies here.
    // Both the dot and the comma are accepted as separators.
    const QList<QPair<QString, QString>> cases = {
        {"123456789", "12345678"}, {"1234.567", "1234.567"}, {"1,5", "1,5"}, {"12ab", "12a"}};
    for (const auto &c : cases) {
        rate->setFocus();
        // Cleared each time, so that the keys of one case are not added to the text of the one
        // before.
        rate->clear();
        QTest::keyClicks(rate, c.first);
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(rate->text(), c.second);
    }
    rate->setText("1234.567");
    clickButton(&dlg, "btnOk");
    QCOMPARE(g_Config->exchangeRate(), QStringLiteral("1234.567"));
}

void TstDialogsPreferences::taxAndWeightUnitTables() {
    DialogsFixture fx;
    SettingsSeed seed = allSwitchesOn();
    // The blanks test loading: the table has to show "7".
    seed[Sys].insert("UserTaxset/2", " 7 ");
    seed[Sys].insert("User Weight Unit/3", "Bunch");
    seed[Sys].insert("Function/CertiStatus", 1);
    QVERIFY(fx.setUp(seed));
    {
        preferencesDialog dlg;
        auto *units = widgetNamed<QTableView>(&dlg, "TABLEVW_SHOW");
        auto *tax = widgetNamed<QTableView>(&dlg, "tableview_TaxSet");
        // Hidden rows are hidden in the view alone; the model keeps all 25, and the row numbers
        // are the storage keys.
        QCOMPARE(units->model()->rowCount(), 25);
        QStringList visible;
        // Gathers the labels the user can see. With CertiStatus seeded as 1, three of the 25 rows
        // are expected.
        for (int r = 0; r < 25; ++r) {
            if (!units->isRowHidden(r))
                visible << units->model()->index(r, 0).data().toString();
        }
        QCOMPARE(visible, (QStringList{"kg", "Quantity type 2", "currency symbol"}));
        QCOMPARE(units->model()->index(3, 1).data().toString(), QStringLiteral("Bunch"));
        // The unit itself, in column 0, is fixed; the name in column 1 is the user's to change.
        QVERIFY(!(units->model()->flags(units->model()->index(3, 0)) & Qt::ItemIsEditable));
        QVERIFY(units->model()->flags(units->model()->index(3, 1)) & Qt::ItemIsEditable);
        QCOMPARE(units->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Name displayed on the scale"));
        // The row number is not the number in the label: row 4 reads GSTG6.
        QCOMPARE(tax->model()->index(4, 0).data().toString(), QStringLiteral("GSTG6"));
        QCOMPARE(tax->model()->index(2, 1).data().toString(), QStringLiteral("7"));
        // Emptied on purpose. The file then holds an empty text under UserTaxset/2, and the next
        // dialog shows the default of that row, 12, in its place.
        tax->model()->setData(tax->model()->index(2, 1), QString());
        // The edit goes through the model, so it needs no open cell editor and works whether or
        // not the row is hidden.
        units->model()->setData(units->model()->index(24, 1), "EUR");
        clickButton(&dlg, "btnOk");
    }
    fx.reopen();
    QCOMPARE(fx.stored(Sys, "UserTaxset/2").toString(), QString());
    QCOMPARE(fx.stored(Sys, "User Weight Unit/24").toString(), QStringLiteral("EUR"));
    QCOMPARE(fx.stored(Sys, "User Weight Unit/3").toString(), QStringLiteral("Bunch"));
    QVERIFY(fx.hasKey(Sys, "User Weight Unit/0")); // hidden rows are written too
    preferencesDialog again;
    QCOMPARE(widgetNamed<QTableView>(&again, "tableview_TaxSet")->model()->index(2, 1).data().toString(),
             QStringLiteral("12"));
}

void TstDialogsPreferences::fontPreview() {
    DialogsFixture fx;
    // A stored weight below the list's range, the counterpart to the 12 in storage_data().
    QVERIFY(fx.setUp({{Sys, {{"Scale Font/SBCS Weight", -3}}}}));
    preferencesDialog dlg;
    auto *w2 = widgetNamed<QComboBox>(&dlg, "comboBox_2");
    QCOMPARE(w2->currentIndex(), -1); // a negative weight selects nothing
    QCOMPARE(w2->count(), 10);
    auto *size = widgetNamed<QSpinBox>(&dlg, "spinboxDoubleFontsize");
    auto *preview = widgetNamed<QLabel>(&dlg, "label_21");
    QFontComboBox *dbcs = fontBox(&dlg, "groupBox_6");
    // At least two fonts must be installed, as the test has to switch from one to another.
    QVERIFY(dbcs->count() > 1);
    size->setValue(30);
    // Picks an index that differs from the current one, because setting the same index sends no
    // change signal and the preview would not be drawn anew.
    dbcs->setCurrentIndex(dbcs->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(preview->font().pointSize(), 30);
    // After a weight change the preview is expected at 15 points, not at the 30 it had after the
    // font change. Item 7 is BOLD, which is 75 on the weight scale of Qt 5.
    widgetNamed<QComboBox>(&dlg, "comboBox_4")->setCurrentIndex(7);
    QCOMPARE(preview->font().pointSize(), 15);
    QCOMPARE(preview->font().weight(), 75);
    widgetNamed<QLineEdit>(&dlg, "lineEdit_2")->setText("Double");
    QCOMPARE(preview->text(), QStringLiteral("Double"));
    widgetNamed<QLineEdit>(&dlg, "lineEdit")->setText("Single");
    QCOMPARE(widgetNamed<QLabel>(&dlg, "label_20")->text(), QStringLiteral("Single"));
    // The single-byte preview has its own size and does not follow the double-byte font size set
    // above.
    QCOMPARE(widgetNamed<QLabel>(&dlg, "label_20")->font().pointSize(), 25);
    clickButton(&dlg, "btnOk");
    // An empty selection is saved as its index, so the seeded -3 turns into -1 after OK.
    QCOMPARE(g_Config->value("Scale Font", "SBCS Weight").toString(), QStringLiteral("-1"));
    QCOMPARE(g_Config->value("Scale Font", "DBCS Weight").toString(), QStringLiteral("7"));
    QCOMPARE(g_Config->value("Scale Font", "DBCS Simple").toString(), QStringLiteral("Double"));
}

void TstDialogsPreferences::ftpServerLayout() {
    // Runs the same steps for both layouts, each with its own fixture, so nothing stored in the
    // first pass reaches the second.
    for (bool ftpServer : {false, true}) {
        DialogsFixture fx;
        QVERIFY(fx.setUp({{Ver, {{"Function/IsFtpServer", ftpServer}}},
                          {Ftp, {{"FtpSet/ChkEnableFtp", false}, {"FtpSet/FtpServer", "kept"}}}}));
        preferencesDialog dlg(prefs::PageFtp, nullptr);
        // The two layouts exclude each other: as an FTP server the program hides the connection
        // group and its switch and shows the export group, and otherwise the reverse.
        QCOMPARE(widgetNamed<QWidget>(&dlg, "grpFtpSet")->isHidden(), ftpServer);
        QCOMPARE(widgetNamed<QWidget>(&dlg, "ChkEnableFtp")->isHidden(), ftpServer);
        QCOMPARE(widgetNamed<QWidget>(&dlg, "grtFtpExport")->isHidden(), !ftpServer);
        // "Enable FTP" off greys the group out but keeps its values.
        QVERIFY(!widgetNamed<QWidget>(&dlg, "grpFtpSet")->isEnabled());
        // click() also toggles a hidden check box, so these steps hold for the server layout too,
        // where the user cannot see it.
        widgetNamed<QCheckBox>(&dlg, "ChkEnableFtp")->click();
        QVERIFY(widgetNamed<QWidget>(&dlg, "grpFtpSet")->isEnabled());
        // Switched off again, so that OK is pressed with the group disabled. The server name must
        // survive that instead of being cleared.
        widgetNamed<QCheckBox>(&dlg, "ChkEnableFtp")->click();
        clickButton(&dlg, "btnOk");
        QCOMPARE(g_FtpParamCfg->ftpServer(), QStringLiteral("kept"));
    }
}

void TstDialogsPreferences::rareWordsButton() {
    DialogsFixture fx;
    QVERIFY(fx.setUp({{Sys, {{"Language/Language", "zh_TW"}}}}));
    preferencesDialog dlg;
    QVERIFY(!widgetNamed<QWidget>(&dlg, "btnCreateOtherHZ")->isHidden());
    QString opened;
    // Queued before the click, because the click does not return until the opened dialog is
    // closed. The timer fires inside that dialog's event loop and closes it; otherwise the test
    // would hang.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal dialog open, the name stays empty and the comparison after the click
        // fails.
        if (!modal)
            return;
        opened = modal->objectName();
        widgetNamed<QPushButton>(modal, "btnClose")->click();
    });
    clickButton(&dlg, "btnCreateOtherHZ");
    QCOMPARE(opened, QStringLiteral("CreateRareWordsDialog"));
    // Nothing of the preferences changed.
    QVERIFY(!QFile::exists(fx.filePath("OTHERHZ.dat")));
}

void TstDialogsPreferences::rareWordsButtonFollowsTheProgramSwitch_data() {
    QTest::addColumn<QString>("language"); // in SYSTEM.CFG at start-up
    QTest::addColumn<bool>("chineseUi");   // the program-wide switch
    QTest::addColumn<bool>("shown");
    // The case of the language name must not matter: "ZH_TW" and "zh_cn" both go with a Chinese
    // interface.
    QTest::newRow("zh_TW in capitals") << "ZH_TW" << true << true;
    QTest::newRow("zh_cn in small letters") << "zh_cn" << true << true;
    QTest::newRow("en_US") << "en_US" << false << false;
    // The file was changed after the start: the running program's switch holds.
    QTest::newRow("changed since the start") << "zh_CN" << false << false;
}

// The button and the menu's "Download Rare words" follow one switch.
void TstDialogsPreferences::rareWordsButtonFollowsTheProgramSwitch() {
    QFETCH(QString, language);
    QFETCH(bool, chineseUi);
    QFETCH(bool, shown);
    DialogsFixture fx;
    QVERIFY(fx.setUp({{Sys, {{"Language/Language", language}}}}));
    // Set after setUp(), so that start-up cannot overwrite it, and before the dialog is built,
    // which is when the button is shown or hidden. In the last row the file says zh_CN while the
    // switch is off, and the button must follow the switch.
    g_IsChineseUi = chineseUi;
    preferencesDialog dlg;
    QCOMPARE(!widgetNamed<QWidget>(&dlg, "btnCreateOtherHZ")->isHidden(), shown);
}

void TstDialogsPreferences::ftpTest_data() {
    // aiLabel picks which of the two FTP pages is tested. The message column has the form
    // kind|title|text, and localFile is the path expected below the work directory, empty where no
    // download should arrive.
    QTest::addColumn<bool>("aiLabel");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("deadPort");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("localFile");
    // The blanks around the user name must not spoil the login. The path 1001 stands for
    // 1001/1001.zip on the server and becomes ftpDownload/1001.zip locally.
    QTest::newRow("update archive found") << false << " shop "
                                          << "secret"
                                          << "1001" << false << "info|Info|Download file successfully!!"
                                          << "ftpDownload/1001.zip";
    QTest::newRow("wrong password") << false << "shop"
                                    << "wrong"
                                    << "1001" << false << "warning|Info|Authentication error!"
                                    << "";
    QTest::newRow("missing archive") << false << "shop"
                                     << "secret"
                                     << "2002" << false << "warning|Info|File not found!"
                                     << "";
    QTest::newRow("dead port")
        << false << "shop"
        << "secret"
        << "1001" << true << "warning|Info|Unable to connect because the target computer actively refused！"
        << "";
    // Only a name that would leave the work directory is refused before the
    // transfer; any other one is passed on and fails there.
    QTest::newRow("empty path passed on") << false << "shop"
                                          << "secret"
                                          << "" << false << "warning|Info|File not found!"
                                          << "";
    QTest::newRow("path with a blank passed on") << false << "shop"
                                                 << "secret"
                                                 << "my shop" << false << "warning|Info|File not found!"
                                                 << "";
    QTest::newRow("path leaving the folder") << false << "shop"
                                             << "secret"
                                             << "../1001" << false << "warning|Info|Invalid FTP file path!"
                                             << "";
    // The blanks around the directory are ignored for the transfer. The archive has a fixed name
    // here, so the local file is ailabel.zip and not named after the directory.
    QTest::newRow("AI label archive found") << true << "shop"
                                            << "secret"
                                            << " labels " << false << "info|Info|Download file successfully!!"
                                            << "ftpDownload/ailabel.zip";
    QTest::newRow("AI label archive missing") << true << "shop"
                                              << "secret"
                                              << "nolabels" << false << "warning|Info|File not found!"
                                              << "";
}

void TstDialogsPreferences::ftpTest() {
    QFETCH(bool, aiLabel);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(bool, deadPort);
    QFETCH(QString, message);
    QFETCH(QString, localFile);
    DialogsFixture fx;
    const QString work = fx.dir() + "/work";
    QDir().mkpath(work);
    SettingsSeed seed = allSwitchesOn();
    // The work directory has to be stored before the dialog opens, because the test button goes by
    // the stored one; ftpTestChecks() covers the case without it.
    seed[Local].insert("VKT500/WorkDir", work);
    seed[Ftp].insert("FtpSet/ChkEnableFtp", true); // the test button stands in the FTP group
    QVERIFY(fx.setUp(seed));

    // Stands for the server's disk, with one archive laid out for each kind of test: 1001/1001.zip
    // and labels/ailabel.zip.
    QTemporaryDir root;
    QDir(root.path()).mkpath("1001");
    QDir(root.path()).mkpath("labels");
    QFile a(root.path() + "/1001/1001.zip");
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write("PK update archive");
    // Closing flushes the bytes to disk, so that the server, which reads the directory on its own,
    // finds the whole file.
    a.close();
    QFile b(root.path() + "/labels/ailabel.zip");
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write("PK ai archive");
    b.close();
    LoopbackFtpServer server(root.path());
    QVERIFY2(server.start(), "python3-pyftpdlib is needed for the FTP tests");

    preferencesDialog dlg(aiLabel ? prefs::PageAiLabelFtp : prefs::PageFtp, nullptr);
    // Most of the widget names of the two pages differ just in this prefix: "Server" gives
    // edtlabelFtpServer or edtFtpServer. The port boxes and the buttons break the pattern and are
    // written out.
    const QString prefix = aiLabel ? "edtlabelFtp" : "edtFtp";
    widgetNamed<QLineEdit>(&dlg, qPrintable(prefix + "Server"))->setText("127.0.0.1");
    // The leading :: is needed because the fetched bool of the same name hides the helper
    // function.
    widgetNamed<QSpinBox>(&dlg, aiLabel ? "spinlabelFtpPort" : "spinFtpPort")
        ->setValue(deadPort ? ::deadPort() : server.port());
    widgetNamed<QLineEdit>(&dlg, qPrintable(prefix + "User"))->setText(user);
    widgetNamed<QLineEdit>(&dlg, qPrintable(prefix + "Password"))->setText(password);
    widgetNamed<QLineEdit>(&dlg, qPrintable(prefix + "FilePath"))->setText(path);
    // Taken after the fields are filled and before the click, so a difference can only come from
    // the test itself.
    const QStringList settingsBefore = fx.fileEntries(Ftp);
    clickButton(&dlg, aiLabel ? "btnlabelFtpTest" : "btnFtpTest");
    // The transfer ends some time after the click returns. This keeps the event loop running until
    // the first message arrives, for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(fx.prompt.messages.size(), 1, 20000);
    QCOMPARE(fx.prompt.messages.first(), message);
    if (!localFile.isEmpty())
        QVERIFY(QFile::exists(work + "/" + localFile));
    // The test stores nothing, and the password is never shown in a message.
    QCOMPARE(fx.fileEntries(Ftp), settingsBefore);
    QVERIFY(!fx.prompt.messages.first().contains(password));
}

void TstDialogsPreferences::ftpTestBusyAndTimeout() {
    DialogsFixture fx;
    SettingsSeed seed;
    // A work directory is needed to get as far as connecting; without one the test stops at its
    // first check.
    seed[Local].insert("VKT500/WorkDir", fx.dir());
    seed[Ftp].insert("FtpSet/ChkEnableFtp", true);
    QVERIFY(fx.setUp(seed));
    // A server that accepts and never answers: the connect time-out ends the test.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress("127.0.0.1"), 0));
    // Keeps the accepted sockets so that the connections stay open and silent, and so that they
    // can be deleted at the end.
    QList<QTcpSocket *> held;
    connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    preferencesDialog dlg(prefs::PageFtp, nullptr);
    widgetNamed<QLineEdit>(&dlg, "edtFtpServer")->setText("127.0.0.1");
    widgetNamed<QSpinBox>(&dlg, "spinFtpPort")->setValue(silent.serverPort());
    widgetNamed<QLineEdit>(&dlg, "edtFtpFilePath")->setText("1001");
    // The second click comes while the first test is still waiting. It must be answered at once
    // with "running..." and must not start another transfer.
    clickButton(&dlg, "btnFtpTest");
    clickButton(&dlg, "btnFtpTest");
    QCOMPARE(fx.prompt.messages, QStringList{"warning|Info|running..."});
    // The second message belongs to the first click and arrives when the connection attempt gives
    // up, so the limit here has to be longer than that time-out.
    QTRY_COMPARE_WITH_TIMEOUT(fx.prompt.messages.size(), 2, 20000);
    QCOMPARE(fx.prompt.messages.last(), QStringLiteral("warning|Info|Connection failed"));
    qDeleteAll(held);
}

void TstDialogsPreferences::ftpTestChecks() {
    DialogsFixture fx;
    // No work directory is seeded, which the first half depends on. The file path is seeded
    // because it could not be typed past the validator.
    QVERIFY(fx.setUp({{Ftp, {{"FtpSet/FtpFilePath", "../../x"}, {"FtpSet/ChkEnableFtp", true}}}}));
    {
        // The work directory counts as stored, not as typed on the first page.
        preferencesDialog dlg(prefs::PageFtp, nullptr);
        // Typed without pressing OK, so both test buttons must still report that no directory is
        // set.
        widgetNamed<QLineEdit>(&dlg, "edtWorkPath")->setText(fx.dir());
        clickButton(&dlg, "btnFtpTest");
        clickButton(&dlg, "btnlabelFtpTest");
        QCOMPARE(fx.prompt.messages, (QStringList{"warning|Info|working directory not set!",
                                                  "warning|Info|working directory not set!"}));
    }
    fx.prompt.messages.clear();
    // Set in the running settings, and a new dialog is opened, so that the check of the file path
    // is reached this time.
    g_LocalConfig->setWorkDir(fx.dir());
    preferencesDialog dlg(prefs::PageFtp, nullptr);
    // A stored path that is no plain name never becomes a local path.
    QCOMPARE(widgetNamed<QLineEdit>(&dlg, "edtFtpFilePath")->text(), QStringLiteral("../../x"));
    clickButton(&dlg, "btnFtpTest");
    QCOMPARE(fx.prompt.messages, QStringList{"warning|Info|Invalid FTP file path!"});
    QVERIFY(!QFile::exists(fx.dir() + "/x.zip"));
    // The validator refuses blanks and punctuation as they are typed.
    auto *path = widgetNamed<QLineEdit>(&dlg, "edtFtpFilePath");
    path->clear();
    // The blank, the dot and the slash are dropped one by one as they are typed, which leaves the
    // four digits.
    QTest::keyClicks(path, "10 0.1/");
    QCOMPARE(path->text(), QStringLiteral("1001"));
    auto *aiDir = widgetNamed<QLineEdit>(&dlg, "edtlabelFtpFilePath");
    // The AI label directory takes blanks and slashes, so it must not be given the validator of
    // the other path.
    QTest::keyClicks(aiDir, "a b/c");
    QCOMPARE(aiDir->text(), QStringLiteral("a b/c"));
}

void TstDialogsPreferences::screenshots() {
    DialogsFixture fx;
    SettingsSeed seed = allSwitchesOn();
    // Assigning replaces all the keys of a file, which loses nothing here: allSwitchesOn() seeds
    // neither this file nor the FTP one. For SYSTEM.CFG it would drop the exchange rate switch,
    // hence insert() there.
    seed[Local] = {{"VKT500/WorkDir", "/home/shop/VKT500/work"},
                   {"VKT500/UpdateFileDir", "/home/shop/updates"}};
    seed[Sys].insert("User Weight Unit/4", "KG");
    seed[Sys].insert("User Weight Unit/10", "PCS");
    seed[Sys].insert("Scale Font/SBCS Simple", "Fresh Bread");
    seed[Sys].insert("Scale Font/SBCS Weight", 7);
    seed[Sys].insert("Schedule/IsDownloadPLU", true);
    seed[Sys].insert("Schedule/DownloadPluTime", "06:30");
    seed[Sys].insert("Schedule/IsCycUploadSales", true);
    seed[Sys].insert("Schedule/CycUploadInterval", 60);
    seed[Sys].insert("VKT500/ExchangeRate", "7.125");
    // A Chinese interface, so that the rare words button appears in the pictures as well.
    seed[Sys].insert("Language/Language", "zh_CN");
    seed[Ftp] = {{"FtpSet/ChkEnableFtp", true},
                 {"FtpSet/FtpServer", "192.168.1.20"},
                 {"FtpSet/FtpUserName", "shop"},
                 {"FtpSet/FtpPassword", encryptText("secret")},
                 {"FtpSet/FtpFilePath", "1001"},
                 {"LabelFtpSet/LabelFtpServer", "192.168.1.21"},
                 {"LabelFtpSet/LabelFtpFilePath", "labels"},
                 {"LabelFtpSet/LabelFtpUser", "ai"}};
    QVERIFY(fx.setUp(seed));
    preferencesDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Pins the size, so a layout that needs more room fails here instead of quietly changing the
    // pictures.
    QCOMPARE(dlg.size(), QSize(760, 520));
    // isVisible() can be used in this test because the dialog has been shown.
    QVERIFY(widgetNamed<QWidget>(&dlg, "btnCreateOtherHZ")->isVisible()); // Chinese interface
    QVERIFY(widgetNamed<QWidget>(&dlg, "btnOk")->isVisible());
    QVERIFY(widgetNamed<QWidget>(&dlg, "btnCancel")->isVisible());
    QTabWidget *t = tabs(&dlg);
    // All eight pages must be there, or the loop below would save fewer pictures without failing.
    QCOMPARE(t->count(), 8);
    for (int i = 0; i < t->count(); ++i) {
        t->setCurrentIndex(i);
        QVERIFY(t->currentWidget()->isVisible());
        // Page 2, the one shown by default, gets the plain dialog name. The others add their
        // object name, such as preferencesDialog_tab_2 for page 1.
        const QString name = i == 2 ? QStringLiteral("preferencesDialog")
                                    : QStringLiteral("preferencesDialog_") + t->currentWidget()->objectName();
        // An empty result means that no picture was saved.
        QVERIFY(!saveScreenshot(&dlg, name).isEmpty());
    }
}

// Supplies main() with the application object that the widgets need and runs the slots above. The
// .moc file is included after it because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TstDialogsPreferences)
#include "tst_dialogs_preferences.moc"
