// The download selection dialog: stored choices, edition switches and the
// program-wide choice flags; what OK and Cancel keep; where the shared rows
// sit; and where its "..." buttons lead.
#include "fixture_funcsetwindows.h"

#include "comm/downloadchoice.h"
#include "funcset/ui/yxdownloaddataselectdlg.h"

#include "../common/screenshot.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace fswin;

namespace {

// Entry i must be the same member as DownloadChoice index i, because the OK test labels its rows
// with kBoxes[i] while it drives choiceBox(i). One name too few would still compile and leave a
// null pointer at the end.
const char *const kBoxes[DownloadChoice::Count] = {
    "FactoryParamChBox", "pluChBox",          "LabelD0ChBox",        "LabelD1ChBox",      "FunSetChBox",
    "signleFontChBox",   "doubleFontChBox",   "UserWeightUnitChBox", "ExchangeRateChBox", "EnterModeChBox",
    "StoreNameChBox",    "SerialNumberChBox", "AIlabelfileChBox"};

// "a=1;b=0" -> seed
Seed seedOf(const QString &text, const QString &group) {
    // A key that already holds a slash keeps its own group, any other key gets the given one. With
    // group "Function", "IsUseAI=1" becomes Function/IsUseAI with the string "1", while
    // "Language/Language=ZH_cn" stays as written. Empty text gives an empty seed.
    Seed s;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq);
        // The value is whatever follows the first '=', so each part needs one. Blanks are not
        // trimmed, which matters because stored keys such as "DownLoad Store Name" contain them.
        s.insert(key.contains(QLatin1Char('/')) ? key : group + QLatin1Char('/') + key, part.mid(eq + 1));
    }
    return s;
}

// One digit per flag in member order, so a failed comparison shows at which position the flags
// differ. "0100000000000" means that only member 1, the PLU, is set.
QString flagsText() {
    QString s;
    for (int i = 0; i < DownloadChoice::Count; ++i)
        s += downloadChoice.at(i).load() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Same layout as flagsText(), but read from the configuration, so the two strings can be compared
// digit by digit. Only the exact text "true" counts as 1; a missing key, "false" and even "1" give
// 0.
QString storedText(const YxConfig &config) {
    QString s;
    for (int i = 0; i < DownloadChoice::Count; ++i)
        s += config.getString(DownloadChoice::group(), DownloadChoice::key(i)) == QLatin1String("true")
                 ? QLatin1Char('1')
                 : QLatin1Char('0');
    return s;
}

// Asks isHidden() and not isVisible(): most tests never show the dialog, and children of an
// unshown dialog are not visible even when nothing has hidden them. The result follows the order
// of kBoxes.
QStringList shownBoxes(QWidget *dlg) {
    QStringList out;
    for (const char *name : kBoxes)
        if (!dlg->findChild<QWidget *>(QLatin1String(name))->isHidden())
            out << QLatin1String(name);
    return out;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one compare equal.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys carry no group, so pass this through seedOf() with "Function" and give it to setUp() as
// the vctdata seed. The exchange rate has no entry here because its switch is seeded in the system
// configuration.
const QString kAllSwitches = QStringLiteral("IsShowBathHeadInfo=1;IsShowSerialNumber=1;IsUseAI=1");

} // namespace

// Each test seeds a Fixture first, then creates Korbex.exe in its folder if the factory row is
// wanted, and constructs the dialog last. The dialog already has its flags, boxes and layout when
// the constructor returns, so anything seeded later would come too late for these checks.
class TstFuncsetDownloadSelect : public QObject {
    Q_OBJECT
private slots:
    // The flags are program-wide, so without this a test would start with the choices the previous
    // one left behind.
    void init() { downloadChoice.clear(); }
    void cleanup() {
        // Removes what is still waiting under pendingWaits(), so that a leftover of a failed test
        // cannot act on a window of the next one.
        qDeleteAll(pendingWaits()->children());
        downloadChoice.clear();
    }

    // Opening the dialog shows the stored choice as the edition allows and
    // copies it into the flags (member order: factory, PLU, D0, D1, function
    // set, single font, double font, weight unit, exchange rate, enter mode,
    // store name, serial number, AI label files).
    void openingSetsTheFlags_data() {
        QTest::addColumn<QString>("stored");  // group "ChoiceDownLoad"
        QTest::addColumn<QString>("system");  // other SYSTEM.CFG keys
        QTest::addColumn<QString>("vctdata"); // group "Function" of vctdata.dat
        QTest::addColumn<bool>("factoryTool");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("hidden"); // boxes hidden, blank separated
        // These six boxes depend on a switch, the language or the factory tool. The other seven
        // are expected to be shown in each row.
        const QString basicHidden = "FactoryParamChBox ExchangeRateChBox EnterModeChBox StoreNameChBox "
                                    "SerialNumberChBox AIlabelfileChBox";
        // The PLU choice is on when its key is absent, hence the 1 at index 1; the other members
        // start off.
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << "" << false << "0100000000000" << basicHidden;
        // The factory choice also defaults to on, but only when the tool is present. The previous
        // row has the same empty seeds and gets 0 at index 0.
        QTest::newRow("nothing stored, factory tool")
            << ""
            << ""
            << "" << true << "1100000000000"
            << "ExchangeRateChBox EnterModeChBox StoreNameChBox SerialNumberChBox AIlabelfileChBox";
        QTest::newRow("factory stored, no tool") << "DownLoad Factory=true"
                                                 << ""
                                                 << "" << false << "0100000000000" << basicHidden;
        // Shows that the PLU default gives way to a stored "false", which leaves no flag set at
        // all.
        QTest::newRow("everything off") << "Download Plu=false"
                                        << ""
                                        << "" << false << "0000000000000" << basicHidden;
        // A stored AI choice does not reach the flags while its switch is off. Serial numbers
        // behave the same way, but the store name and the exchange rate below keep their flag
        // although their box is hidden.
        QTest::newRow("AI label files stored, switch off") << "DownLoadAILabelFiles=true"
                                                           << ""
                                                           << "" << false << "0100000000000" << basicHidden;
        QTest::newRow("AI label files stored, switch on")
            << "DownLoadAILabelFiles=true"
            << ""
            << "IsUseAI=1" << false << "0100000000001"
            << "FactoryParamChBox ExchangeRateChBox EnterModeChBox StoreNameChBox SerialNumberChBox";
        QTest::newRow("serial number stored, switch off") << "DownLoadSerialNumber=true"
                                                          << ""
                                                          << "" << false << "0100000000000" << basicHidden;
        // A hidden store name keeps its stored state and the job still sends it.
        QTest::newRow("store name stored, switch off") << "DownLoad Store Name=true"
                                                       << ""
                                                       << "" << false << "0100000000100" << basicHidden;
        // Index 8 stays 1 with the box hidden. The next row stores the same choice and expects the
        // same flags, so the switch changes only what is shown.
        QTest::newRow("exchange rate stored, switch off") << "DownLoad ChangeRate=true"
                                                          << ""
                                                          << "" << false << "0100000010000" << basicHidden;
        QTest::newRow("exchange rate shown")
            << "DownLoad ChangeRate=true"
            << "Function/IsShowExchangeSet=true"
            << "" << false << "0100000010000"
            << "FactoryParamChBox EnterModeChBox StoreNameChBox SerialNumberChBox AIlabelfileChBox";
        // The language is matched without regard to case: "ZH_cn" is enough to show the enter mode
        // box.
        QTest::newRow("enter mode, zh_CN in capitals")
            << "Download Input method=true"
            << "Language/Language=ZH_cn"
            << "" << false << "0100000001000"
            << "FactoryParamChBox ExchangeRateChBox StoreNameChBox SerialNumberChBox AIlabelfileChBox";
        QTest::newRow("enter mode, en_US keeps it hidden") << "Download Input method=true"
                                                           << ""
                                                           << "" << false << "0100000001000" << basicHidden;
        // The pinyin switch shows the enter mode box without a Chinese language. Nothing is stored
        // for it, so index 9 stays 0 and only the hidden list changes.
        QTest::newRow("enter mode, en_US with pinyin switch")
            << ""
            << ""
            << "IsShowPinYinInputmethod=1" << false << "0100000000000"
            << "FactoryParamChBox ExchangeRateChBox StoreNameChBox SerialNumberChBox AIlabelfileChBox";
        // The two literals join into one seed of seven keys. Label-D1 is stored as "1" to show
        // that the dialog reads this as on, as it does "true". Members 2 to 7 are set and the PLU
        // is off, which gives 0011111100000.
        QTest::newRow("labels, fonts, function set, weight units")
            << "Download Plu=false;Download Label-D0=true;Download Label-D1=1;Download Function Set=true;"
               "Download Single Font=true;Download Double Font=true;Download User Weight unit=true"
            << ""
            << "" << false << "0011111100000" << basicHidden;
    }
    void openingSetsTheFlags() {
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, vctdata);
        QFETCH(bool, factoryTool);
        QFETCH(QString, flags);
        QFETCH(QString, hidden);
        Fixture fx;
        // The stored choices and the other system keys end up in one seed for SYSTEM.CFG. The
        // extra keys go in last and would replace a stored one of the same full name.
        Seed sys = seedOf(stored, DownloadChoice::group());
        const Seed extra = seedOf(system, QStringLiteral("Function"));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            sys.insert(it.key(), it.value());
        QVERIFY(fx.setUp(sys, seedOf(vctdata, QStringLiteral("Function"))));
        if (factoryTool) {
            // Opening for writing creates an empty file, which is enough because only its presence
            // counts here. It is closed at the end of the block, before the dialog is built.
            QFile tool(fx.path(QStringLiteral("Korbex.exe")));
            QVERIFY(tool.open(QIODevice::WriteOnly));
        }
        YxDownloadDataSelectDlg dlg;
        QCOMPARE(flagsText(), flags);
        // Hidden boxes are compared too: a stored store name must leave its hidden box checked,
        // and a serial number that is switched off must leave its box unchecked.
        for (int i = 0; i < DownloadChoice::Count; ++i)
            QCOMPARE(dlg.choiceBox(i)->isChecked(), flags.at(i) == QLatin1Char('1'));
        // Built by walking kBoxes just as shownBoxes() does, so the two lists can be compared
        // directly, whatever the order of the names in the hidden column.
        QStringList expectedShown;
        const QStringList hiddenList = hidden.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char *name : kBoxes)
            if (!hiddenList.contains(QLatin1String(name)))
                expectedShown << QLatin1String(name);
        QCOMPARE(shownBoxes(&dlg), expectedShown);
        // The buttons beside the boxes come and go with them.
        QCOMPARE(dlg.findChild<QWidget *>("FactoryParamBtn")->isHidden(),
                 hiddenList.contains("FactoryParamChBox"));
        QCOMPARE(dlg.findChild<QWidget *>("ChangeRateBtn")->isHidden(),
                 hiddenList.contains("ExchangeRateChBox"));
        QCOMPARE(dlg.findChild<QWidget *>("AilabelFtpParamBtn")->isHidden(),
                 hiddenList.contains("AIlabelfileChBox"));
    }

    // Each box is stored under its own key and sets its own flag.
    void okStoresEachBoxUnderItsKey_data() {
        QTest::addColumn<int>("member");
        for (int i = 0; i < DownloadChoice::Count; ++i)
            QTest::newRow(kBoxes[i]) << i;
    }
    void okStoresEachBoxUnderItsKey() {
        QFETCH(int, member);
        Fixture fx;
        // Exchange rate switch, Chinese language, the three vctdata switches and the tool file
        // together show all thirteen boxes. A hidden box is stored by other rules and would spoil
        // the one-to-one check.
        QVERIFY(fx.setUp({{"Function/IsShowExchangeSet", "true"}, {"Language/Language", "zh_CN"}},
                         seedOf(kAllSwitches, QStringLiteral("Function"))));
        QFile tool(fx.path(QStringLiteral("Korbex.exe")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        YxDownloadDataSelectDlg dlg;
        // Sets each box explicitly, so the PLU and factory boxes, which start checked here, are
        // off unless it is their turn.
        for (int i = 0; i < DownloadChoice::Count; ++i)
            dlg.choiceBox(i)->setChecked(i == member);
        dlg.findChild<QPushButton *>("OKBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // For member 2 both the configuration and the flags must read 0010000000000. A box stored
        // under a neighbour's key would move the 1 or lose it.
        QString expected(DownloadChoice::Count, QLatin1Char('0'));
        expected[member] = QLatin1Char('1');
        QCOMPARE(storedText(*fx.config), expected);
        QCOMPARE(flagsText(), expected);
    }

    // The boxes an edition hides are cleared (nothing of theirs is sent), but
    // what is stored for them stays for an edition that shows them.
    void okKeepsStoredHiddenChoices() {
        Fixture fx;
        QVERIFY(fx.setUp({{"ChoiceDownLoad/DownLoadAILabelFiles", "true"},
                          {"ChoiceDownLoad/DownLoadSerialNumber", "true"},
                          {"ChoiceDownLoad/DownLoad Store Name", "true"}}));
        YxDownloadDataSelectDlg dlg;
        dlg.findChild<QPushButton *>("OKBtn")->click();
        // Indexes 10 to 12 are the seeded hidden choices, still stored after OK. Index 1 was not
        // seeded: OK has written the PLU default.
        QCOMPARE(storedText(*fx.config), QStringLiteral("0100000000111"));
        // Of the three hidden choices only the store name stays in the flags; serial number and AI
        // label files are dropped although their keys still say "true".
        QCOMPARE(flagsText(), QStringLiteral("0100000000100"));
    }

    void cancelKeepsTheStoredChoice() {
        Fixture fx;
        QVERIFY(fx.setUp({{"ChoiceDownLoad/Download Label-D0", "true"}}));
        // Read before the dialog is built, so the comparison also covers a write made while
        // opening it.
        const QByteArray before = readAll(fx.path(QStringLiteral("SYSTEM.CFG")));
        YxDownloadDataSelectDlg dlg;
        // Checks every box so that the edited state differs clearly from the stored one; a Cancel
        // that kept the edits would give thirteen ones.
        for (int i = 0; i < DownloadChoice::Count; ++i)
            dlg.choiceBox(i)->setChecked(true);
        dlg.findChild<QPushButton *>("CancelBtn")->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        fx.config->sync();
        QCOMPARE(readAll(fx.path(QStringLiteral("SYSTEM.CFG"))), before);
        // The flags are those set on opening: the PLU default and the seeded D0.
        QCOMPARE(flagsText(), QStringLiteral("0110000000000"));
    }

    // Store name, serial number and AI label files take the row of the
    // exchange rate. Whatever the switches, no shown widget covers another
    // and every shown widget lies inside the dialog.
    void sharedRowsNeverOverlap_data() {
        // Four switches give sixteen combinations. Mask 5, for example, shows the exchange rate
        // and the serial number and hides the store name and the AI label files.
        QTest::addColumn<int>("mask"); // bit 0 exchange, 1 store, 2 serial, 3 AI
        for (int m = 0; m < 16; ++m)
            QTest::newRow(qPrintable(QString::number(m))) << m;
    }
    void sharedRowsNeverOverlap() {
        QFETCH(int, mask);
        Fixture fx;
        Seed vct;
        vct.insert("Function/IsShowBathHeadInfo", (mask & 2) ? 1 : 0);
        vct.insert("Function/IsShowSerialNumber", (mask & 4) ? 1 : 0);
        vct.insert("Function/IsUseAI", (mask & 8) ? 1 : 0);
        QVERIFY(fx.setUp(
            {{"Function/IsShowExchangeSet", (mask & 1) ? "true" : "false"}, {"Language/Language", "zh_cn"}},
            vct));
        // With the tool file and the Chinese language the factory and enter mode rows are shown as
        // well, so the shared rows are checked against the fullest dialog.
        QFile tool(fx.path(QStringLiteral("Korbex.exe")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        YxDownloadDataSelectDlg dlg;
        const QRect inside(QPoint(0, 0), dlg.size());
        QList<QWidget *> shown;
        // Only direct children are taken. Geometry is relative to the parent, so a nested widget
        // has other coordinates and could not be compared with these.
        for (QWidget *w : dlg.findChildren<QWidget *>())
            if (!w->isHidden() && w->parentWidget() == &dlg)
                shown << w;
        // Each pair is compared once. Rectangles that merely touch do not intersect, so rows may
        // sit edge to edge.
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY2(inside.contains(shown[i]->geometry()), qPrintable(shown[i]->objectName()));
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + " / " + shown[j]->objectName()));
        }
        // One shared row at a time sits exactly where the exchange rate does,
        // and the dialog keeps its size.
        const int shared =
            ((mask & 1) ? 1 : 0) + ((mask & 2) ? 1 : 0) + ((mask & 4) ? 1 : 0) + ((mask & 8) ? 1 : 0);
        // Covers no shared row as well as one; both keep the base height of 386.
        if (shared <= 1) {
            QCOMPARE(dlg.size(), QSize(425, 386));
            for (const char *name :
                 {"StoreNameChBox", "SerialNumberChBox", "AIlabelfileChBox", "AilabelFtpParamBtn"}) {
                QWidget *w = dlg.findChild<QWidget *>(name);
                // Only the height of 240 is fixed. Taking x from the widget itself leaves its
                // column open, which the button beside the AI box needs.
                if (!w->isHidden())
                    QCOMPARE(w->pos(), QPoint(w->x(), 240));
            }
        } else {
            // The first shared row uses the space of the exchange rate and each further one adds
            // 25 pixels. All four switches give 386 + 3 * 25 = 461.
            QCOMPARE(dlg.size(), QSize(425, 386 + (shared - 1) * 25));
        }
    }

    // Both font buttons lead to the same tab. The tab is compared by its title, so renaming a page
    // means changing it here too.
    void preferencesButtonsOpenTheirPage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tab");
        QTest::newRow("single-byte font") << "signleFontBtn"
                                          << "set label scale fonts";
        QTest::newRow("double-byte font") << "doubleFontBtn"
                                          << "set label scale fonts";
        QTest::newRow("weight unit") << "UserWeightUnitBtn"
                                     << "Weight unit name";
        QTest::newRow("exchange rate") << "ChangeRateBtn"
                                       << "Set exchange rate";
        QTest::newRow("AI label files") << "AilabelFtpParamBtn"
                                        << "FTP settings for AI label files";
    }
    void preferencesButtonsOpenTheirPage() {
        QFETCH(QString, button);
        QFETCH(QString, tab);
        Fixture fx;
        QVERIFY(fx.setUp({{"Function/IsShowExchangeSet", "true"}},
                         seedOf(kAllSwitches, QStringLiteral("Function"))));
        YxDownloadDataSelectDlg dlg;
        const QString flagsBefore = flagsText();
        QString shownTab;
        bool parentless = false;
        // Must be registered before the click, which does not return until the modal dialog is
        // closed; the callback closes it with reject(). If it never ran, the tab title would stay
        // empty and the checks below would fail.
        whenModal("preferencesDialog", [&](QWidget *w) {
            auto *tabs = w->findChild<QTabWidget *>();
            shownTab = tabs ? tabs->tabText(tabs->currentIndex()) : QString();
            parentless = w->parentWidget() == nullptr;
            static_cast<QDialog *>(w)->reject();
        });
        dlg.findChild<QPushButton *>(button)->click();
        QCOMPARE(shownTab, tab);
        QVERIFY(parentless);
        QCOMPARE(flagsText(), flagsBefore);
        // Visiting the preferences must not accept the selection dialog. It was never shown, and
        // its result is still the initial 0.
        QVERIFY(!dlg.isVisible() && dlg.result() == 0);
    }

    void functionSettingsButtonOpensTheDialog() {
        Fixture fx;
        QVERIFY(fx.setUp());
        YxDownloadDataSelectDlg dlg;
        QString title;
        // The title is copied while the window is open, since it can be gone after the click.
        // Without a window it stays empty and the comparison fails.
        whenModal("Scalefunsetting", [&](QWidget *w) {
            title = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        dlg.findChild<QPushButton *>("FunSetBtn")->click();
        QCOMPARE(title, QStringLiteral("Scale set function"));
    }

    void factoryButtonStartsTheTool() {
        Fixture fx;
        QVERIFY(fx.setUp());
        QFile tool(fx.path(QStringLiteral("Korbex.exe")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        YxDownloadDataSelectDlg dlg;
        dlg.findChild<QPushButton *>("FactoryParamBtn")->click();
        // Comparing the whole list also proves that the tool was started exactly once. The entry
        // holds the program path, the argument and, after the '@', the fixture folder.
        QCOMPARE(fx.launcher.starts, QStringList{fx.path("Korbex.exe") + "|VKT500|@" + fx.dir.path()});
        QCOMPARE(dlg.result(), 0);
    }

    void screenshot() {
        Fixture fx;
        QVERIFY(fx.setUp({{"ChoiceDownLoad/Download Label-D0", "true"},
                          {"ChoiceDownLoad/Download Function Set", "true"},
                          {"Function/IsShowExchangeSet", "true"},
                          {"Language/Language", "zh_CN"}}));
        QFile tool(fx.path(QStringLiteral("Korbex.exe")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        YxDownloadDataSelectDlg dlg;
        // Here the dialog is really shown, so isVisible() can be used on its children once the
        // window is exposed.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.size(), QSize(425, 386));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Download Data"));
        for (const char *name : {"pluChBox", "LabelD0ChBox", "FunSetChBox", "ExchangeRateChBox",
                                 "EnterModeChBox", "FactoryParamChBox", "OKBtn", "CancelBtn"})
            QVERIFY2(dlg.findChild<QWidget *>(name)->isVisible(), name);
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("YxDownloadDataSelectDlg")).isEmpty());
    }

    void screenshotSharedRows() {
        Fixture fx;
        // Three shared rows at once, with the exchange rate not switched on, to picture the dialog
        // in its taller form.
        QVERIFY(fx.setUp({{"ChoiceDownLoad/DownLoad Store Name", "true"}},
                         seedOf(kAllSwitches, QStringLiteral("Function"))));
        YxDownloadDataSelectDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (const char *name :
             {"StoreNameChBox", "SerialNumberChBox", "AIlabelfileChBox", "AilabelFtpParamBtn"})
            QVERIFY2(dlg.findChild<QWidget *>(name)->isVisible(), name);
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("YxDownloadDataSelectDlg_sharedrows")).isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates when the GUI and widget modules are in
// use.
QTEST_MAIN(TstFuncsetDownloadSelect)
#include "tst_funcset_downloadselect.moc"
