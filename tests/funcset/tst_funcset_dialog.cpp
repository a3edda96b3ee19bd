// The function settings dialog over the key table: every key-bound widget
// maps to its key and back, the clamping of stored values, the format and
// password edits, and export/import of a settings file.
#include "funcset/ui/scalefunsetting.h"

#include "funcset/barcodeformat.h"
#include "app/baseconfig.h"
#include "funcset/funcsetkeys.h"
#include "app/programdir.h"
#include "funcset/scaleparams.h"
#include "app/ui/prompt.h"

#include <QRandomGenerator>
#include "app/ui/yxcheckbox.h"
#include "app/ui/yxcombobox.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"
#include "app/ui/yxlineedit.h"
#include "app/vercontrlconfig.h"
#include "app/ui/yxspinbox.h"

#include "../common/screenshot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Checks the function settings dialog against the table of setting keys, in both directions
// between widgets and settings file, and then its buttons one by one. The table tests walk the
// rows, pick the bound ones and use the helpers below to read, set and compare widgets without
// knowing their class. Message boxes and file dialogs are replaced by a scripted prompt, which
// answers from a queue of names and records what it was asked. Each test starts with a new
// SYSTEM.CFG published through g_Config, and settings a dialog should show must be stored before
// it is built, because it loads them while being constructed.
class ScriptedPrompt : public Prompt {
public:
    // Only the text of each message is kept, in the order shown; title, kind and buttons are
    // dropped.
    QStringList messages;
    // One queue serves both open and save questions, taken from the front. A test queues one name
    // before each click that asks; with an empty queue the answer is a null string, as from a
    // cancelled file dialog.
    QStringList fileNames;
    // Counted even when the queue is empty, so a test can tell a question that was never asked
    // from one that was cancelled.
    int saveAsks = 0;
    QMessageBox::StandardButton message(QWidget *, Kind, const QString &, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
        messages << text;
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override {
        ++saveAsks;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// The pointer is tested before the name it points to, so a row with a null or an empty widget name
// counts as unbound. Rows of other kinds are left out as well, since the generic read and write
// helpers cannot handle them.
bool isBound(const FunctionSettingKey &row) {
    return row.widget && *row.widget &&
           (row.kind == FunctionKeyKind::Combo || row.kind == FunctionKeyKind::Check ||
            row.kind == FunctionKeyKind::Spin || row.kind == FunctionKeyKind::Edit);
}

// A value other than the row's default, typed for the settings file.
QVariant otherValue(const FunctionSettingKey &row, int salt) {
    switch (row.kind) {
    case FunctionKeyKind::Combo:
        // Steps on from the default by 1 + salt and wraps inside the range. With range 1 to 3 and
        // default 3, salt 0 gives 1 + (2 + 1) % 3 = 1, and salt 1 gives 1 + (2 + 2) % 3 = 2.
        return row.minimum + (row.defaultValue - row.minimum + 1 + salt) % (row.maximum - row.minimum + 1) ==
                       row.defaultValue
                   ? row.minimum
                   : row.minimum + (row.defaultValue - row.minimum + 1 + salt) % (row.maximum - row.minimum + 1);
    case FunctionKeyKind::Check:
        // A bool, not a number, because the tests compare text and a checked box has to read as
        // "true".
        return row.defaultValue == 0;
    case FunctionKeyKind::Spin:
        // Goes to an end of the range, so the limits themselves are saved and loaded; the salt
        // plays no part here.
        return row.defaultValue != row.maximum ? row.maximum : row.minimum;
    case FunctionKeyKind::Edit:
        // The password has four digits already, so padding would not change it, and it differs
        // from the 4711 that init stores as the default.
        return row.encoding == ParamEncoding::Password ? QStringLiteral("1357") : QStringLiteral("WWWWW");
    default:
        return {};
    }
}

// Finds the value by the widget's class. A null pointer or another class gives an invalid
// QVariant, which turns into an empty string when compared.
QVariant widgetValue(QWidget *w) {
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked();
    if (auto *c = qobject_cast<QSpinBox *>(w))
        return c->value();
    if (auto *c = qobject_cast<QLineEdit *>(w))
        return c->text();
    return {};
}

// The counterpart of widgetValue, using the same four classes; a null or unknown widget is passed
// over without an error. Setting a line edit this way does not emit editingFinished, so handlers
// on that signal do not run.
void setWidgetValue(QWidget *w, const QVariant &v) {
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(v.toInt());
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(v.toBool());
    else if (auto *c = qobject_cast<QSpinBox *>(w))
        c->setValue(v.toInt());
    else if (auto *c = qobject_cast<QLineEdit *>(w))
        c->setText(v.toString());
}

// A file that cannot be opened reads as empty, just like an empty file. Two missing files would
// therefore compare equal, so a comparison needs some other check that there is content.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFuncsetDialog : public QObject {
    Q_OBJECT
private:
    // One folder for the whole run, removed with the test object. Apart from SYSTEM.CFG, which
    // init deletes, files written by one test are still there in the next.
    QTemporaryDir m_dir;
    // Owns the settings; g_Config only borrows this pointer between init and cleanup.
    std::unique_ptr<YxConfig> m_config;
    ScriptedPrompt m_prompt;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init() {
        // Removed before YxConfig opens the path, otherwise keys saved by the previous test would
        // be loaded and the checks for absent keys would fail.
        QFile::remove(path("SYSTEM.CFG"));
        m_config.reset(new YxConfig(path("SYSTEM.CFG")));
        // The unlock password default is a setting; a non-shipped value
        // shows that the dialog takes it from there.
        m_config->setValue(QStringLiteral("Security"), QStringLiteral("DefaultUnlockPassword"), QStringLiteral("4711"));
        m_config->sync();
        g_Config = m_config.get();
        m_prompt.messages.clear();
        m_prompt.fileNames.clear();
        m_prompt.saveAsks = 0;
        setPrompt(&m_prompt);
    }
    void cleanup() {
        // The prompt and the global pointer are cleared before the settings are destroyed, so
        // neither is left in use past its test.
        setPrompt(nullptr);
        g_Config = nullptr;
        m_config.reset();
    }

    void everyKeyHasItsWidget() {
        Scalefunsetting dlg;
        int bound = 0;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (!isBound(row))
                continue;
            ++bound;
            QWidget *w = dlg.findChild<QWidget *>(QLatin1String(row.widget));
            QVERIFY2(w, row.widget);
            // The widget carries its key in the dynamic property "Flag", which must agree with the
            // table row that names the widget.
            QCOMPARE(w->property("Flag").toString(), QString::fromLatin1(row.key));
        }
        // Pins the number of bound rows. Without it, a table that lost rows would still pass the
        // loop; a bound row added to or taken from the table needs this number changed too.
        QCOMPARE(bound, 134);
    }

    void defaultsOnEmptyFile() {
        Scalefunsetting dlg;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (!isBound(row))
                continue;
            QWidget *w = dlg.findChild<QWidget *>(QLatin1String(row.widget));
            // The default depends on the settings as well as on the row, since the unlock password
            // comes from the value stored in init.
            QVariant expected = functionSettingDefault(row, *m_config);
            // Compared as text, so that an index, a bool and a string from the table can all be
            // held against what the widget returns.
            QCOMPARE(widgetValue(w).toString(), expected.toString());
        }
        QCOMPARE(dlg.findChild<QLineEdit *>("edtLockTare")->text(), QStringLiteral("4711"));
        // Bits 0, 3 and 10 are set by default, which makes the mask 1 + 8 + 1024 = 1033, the
        // number the certified scale test expects.
        for (int bit = 0; bit <= 12; ++bit)
            QCOMPARE(dlg.findChild<QCheckBox *>(QStringLiteral("ChkWeight%1").arg(bit))->isChecked(),
                     bit == 0 || bit == 3 || bit == 10);
        // These three combos start with nothing selected, which Qt reports as index -1.
        for (const char *name : {"CboxWeightLabeltype", "CboxPCSLabeltype", "CboxAllDiscountLabel"})
            QCOMPARE(dlg.findChild<QComboBox *>(name)->currentIndex(), -1);
    }

    // Widget -> file: each widget set away from its default is saved under its key.
    void widgetsSaveToTheirKeys() {
        Scalefunsetting dlg;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (isBound(row))
                setWidgetValue(dlg.findChild<QWidget *>(QLatin1String(row.widget)), otherValue(row, 0));
        }
        BaseConfig out(path("out.cfg"));
        // Saving takes its target as an argument, so the values go to a separate file and
        // SYSTEM.CFG stays out of this test.
        dlg.saveSettings(out);
        out.sync();
        // Read back through a second object opened after the sync, not from the one that was
        // written to.
        BaseConfig back(path("out.cfg"));
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (!isBound(row))
                continue;
            const QString stored = back.getString(QStringLiteral("Default"), QLatin1String(row.key));
            QVERIFY2(stored == otherValue(row, 0).toString(), row.key);
        }
    }

    // File -> widget: each key written away from its default reaches its widget.
    void keysLoadIntoTheirWidgets() {
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (isBound(row))
                m_config->setValue(QStringLiteral("Default"), QLatin1String(row.key), otherValue(row, 1));
        }
        m_config->sync();
        // Built only after the keys are stored and synced; there is no separate load call, so the
        // constructor has to bring them into the widgets.
        Scalefunsetting dlg;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (!isBound(row))
                continue;
            QWidget *w = dlg.findChild<QWidget *>(QLatin1String(row.widget));
            QVERIFY2(widgetValue(w).toString() == otherValue(row, 1).toString(), row.key);
        }
    }

    void storedValuesClampOrDeselect_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("savedBack");
        // The spin box raises 0 to its minimum of 1, and the next save stores that 1.
        QTest::newRow("spin below minimum") << "Package torlance" << "0" << "1";
        // An index past the last item is not clamped but clears the selection, so -1 is saved.
        QTest::newRow("combo beyond items") << "Paper type" << "9" << "-1";
        // A stored 1 checks the box, and saving then writes the word "true" in its place.
        QTest::newRow("boolean as number") << "Print Time" << "1" << "true";
    }
    void storedValuesClampOrDeselect() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, savedBack);
        m_config->setValue(QStringLiteral("Default"), key, stored);
        m_config->sync();
        Scalefunsetting dlg;
        // Nothing is edited between loading and saving, so any change in the stored text comes
        // from the widgets' own limits.
        dlg.saveSettings(*m_config);
        QCOMPARE(m_config->getString(QStringLiteral("Default"), key), savedBack);
    }

    void weightMaskAndLabelTypes() {
        // The stored mask is 32 + 4096 + 16384 = 20512. There are check boxes for bits 0 to 12
        // only, so 16384 is lost on saving and 4128 remains.
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("Weight unit flag"), (1 << 5) | (1 << 12) | (1 << 14));
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("All weight LabelType"), QStringLiteral("B1"));
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("All PCS LabelType"), QStringLiteral("F0"));
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("Message2"), 3);
        m_config->sync();
        Scalefunsetting dlg;
        // This check box is saved as isUseMessage2 in the "Function" section, apart from the
        // Message2 value in "Default".
        dlg.findChild<QCheckBox *>("ChkMessage2")->setChecked(true);
        dlg.saveSettings(*m_config);
        // Bits above 12 are not kept; an unknown label type keeps the form's selection.
        QCOMPARE(m_config->getInt(QStringLiteral("Default"), QStringLiteral("Weight unit flag")), (1 << 5) | (1 << 12));
        QCOMPARE(m_config->getString(QStringLiteral("Default"), QStringLiteral("All weight LabelType")), QStringLiteral("B1"));
        QCOMPARE(m_config->getString(QStringLiteral("Default"), QStringLiteral("All PCS LabelType")), QStringLiteral("D0"));
        QCOMPARE(m_config->getInt(QStringLiteral("Function"), QStringLiteral("isUseMessage2")), 1);
    }

    void barcodeFieldLimitsStopSave() {
        const QString twelve = QStringLiteral("012345678901");
        {
            Scalefunsetting dlg;
            // The same twelve digits pass in this field and are refused in edtBar110 below, so the
            // limit belongs to the field and not to the text.
            dlg.findChild<QLineEdit *>("edtBar112")->setText(twelve);
            QVERIFY(dlg.validateSettings());
            QVERIFY(m_prompt.messages.isEmpty());
        }
        Scalefunsetting dlg;
        dlg.findChild<QLineEdit *>("edtBar110")->setText(twelve);
        QVERIFY(!dlg.validateSettings());
        QCOMPARE(m_prompt.messages.size(), 1);
        QString expected;
        // Called directly to get the wording of the refusal through the output argument, so the
        // test need not repeat the message text.
        QVERIFY(!dlg.checkBarcodeFormat(twelve, expected, 6));
        QCOMPARE(m_prompt.messages.first(), expected);
        // Save writes nothing when the check fails.
        dlg.findChild<QPushButton *>("btnSave")->click();
        // The settings started empty, so the mere presence of the key would show that a save had
        // happened.
        QVERIFY(!m_config->contains(QStringLiteral("Default"), QStringLiteral("Barcode110")));
    }

    // Generate bin file checks the formats first: a refused format stops it
    // before anything is saved or asked, a good one gives the parameter file.
    void generateBinFile_data() {
        QTest::addColumn<QString>("format110");
        QTest::addColumn<bool>("written");
        QTest::newRow("good format") << QStringLiteral("22IIIIIWWWWW") << true;
        QTest::newRow("bad format") << QStringLiteral("012345678901") << false;
    }
    void generateBinFile() {
        QFETCH(QString, format110);
        QFETCH(bool, written);
        setProgramDir(m_dir.path()); // no scale library there: the file is still written
        {
            // The inner scope matters: QSettings writes its file when destroyed, and the version
            // settings below are read from that same file.
            QSettings ini(path("vctdata.dat"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Function/IsShowLablebin"), 1);
        }
        VerContrlConfig ver(path("vctdata.dat"));
        // Points to a local object, so it is set back to null once the dialog is gone and before
        // the object itself goes out of scope.
        g_VerContrlConfig = &ver;
        const QString bin = path("params.bin");
        // Cleared first, so that the existence check at the end speaks for this row alone.
        QFile::remove(bin);
        // Queued for both rows. In the refused row it must stay unused, which the count of save
        // questions confirms.
        m_prompt.fileNames << bin;
        {
            Scalefunsetting dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            dlg.findChild<QLineEdit *>("edtBar110")->setText(format110);
            dlg.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(3);
            auto *button = dlg.findChild<QPushButton *>("btnGenBinFile");
            // The button depends on the IsShowLablebin setting written above, and a hidden button
            // could not be clicked.
            QVERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        g_VerContrlConfig = nullptr;
        setProgramDir(QString());
        QCOMPARE(QFile::exists(bin), written);
        QCOMPARE(m_prompt.saveAsks, written ? 1 : 0);
        // Generating also saves the form: the key is in the settings after a good run and absent
        // after a refused one.
        QCOMPARE(m_config->contains(QStringLiteral("Default"), QStringLiteral("Package torlance")), written);
        // The chosen path is remembered only when the file was written.
        QCOMPARE(m_config->funBinFile(), written ? bin : QString());
        if (!written) {
            QString expected;
            QVERIFY(!checkBarcodeFormat(format110, expected, 6));
            QCOMPARE(m_prompt.messages, QStringList{expected});
            return;
        }
        // The long parameter frame, carrying the block of the saved settings
        // (less its first bytes, the clock at the time of writing).
        const QByteArray bytes = readAll(bin);
        QCOMPARE(bytes.size(), 265);
        quint8 frame[kScaleParamFrameSize] = {};
        // The expected block is encoded again from the settings the dialog has just saved, so a
        // value lost between widget, settings and file would show up as a difference.
        encodeScaleParams(*m_config, 0, frame);
        const QByteArray block(reinterpret_cast<const char *>(frame) + kScaleParamBlockOffset, kScaleParamBlockSize);
        // The first 5 bytes of the block are left out because they hold the time of writing.
        // Searching with contains keeps the test free of where the block sits in the file.
        QVERIFY(bytes.contains(block.mid(5)));
        QFile::remove(bin);
    }
    // The file cannot be written (a folder has its name): the user is told,
    // and what was there stays.
    void generateBinFileFailureIsTold() {
        setProgramDir(m_dir.path());
        {
            QSettings ini(path("vctdata.dat"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Function/IsShowLablebin"), 1);
        }
        VerContrlConfig ver(path("vctdata.dat"));
        g_VerContrlConfig = &ver;
        const QString bin = path("taken.bin");
        // A folder at the target path makes opening it for writing fail whatever rights the user
        // running the test has.
        QVERIFY(QDir().mkpath(bin));
        m_prompt.fileNames << bin;
        {
            Scalefunsetting dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QTest::mouseClick(dlg.findChild<QPushButton *>("btnGenBinFile"), Qt::LeftButton);
        }
        g_VerContrlConfig = nullptr;
        setProgramDir(QString());
        QCOMPARE(m_prompt.messages, QStringList{QStringLiteral("Save File Error")});
        QVERIFY(QFileInfo(bin).isDir());
        // The folder outlives the test otherwise, since m_dir is shared by the whole run.
        QVERIFY(QDir(bin).removeRecursively());
    }

    void passwordPadsToFourDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one digit") << "7" << "7000";
        // Zeros are added on the right up to four digits, so an empty entry becomes 0000 just as 7
        // becomes 7000.
        QTest::newRow("empty") << "" << "0000";
        QTest::newRow("two digits") << "12" << "1200";
        QTest::newRow("four digits") << "1234" << "1234";
    }
    void passwordPadsToFourDigits() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Scalefunsetting dlg;
        auto *edit = dlg.findChild<QLineEdit *>("edtLockPlU");
        edit->setText(typed);
        // setText does not emit this signal, so it is raised by hand to stand for the user leaving
        // the field; the padding is expected right after it.
        emit edit->editingFinished();
        QCOMPARE(edit->text(), kept);
    }

    void exportImportRoundTripIsByteEqual() {
        const QByteArray before = readAll(path("SYSTEM.CFG"));
        {
            Scalefunsetting dlg;
            // Set in the form only and never saved, so the exported file must take its values from
            // the widgets and not from SYSTEM.CFG.
            dlg.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(11);
            dlg.findChild<QLineEdit *>("edtBar101")->setText(QStringLiteral("22IIIIIWWWWWC"));
            m_prompt.fileNames << path("first.cfg");
            dlg.findChild<QPushButton *>("btnExport")->click();
        }
        // The program's own settings stay as they were.
        QCOMPARE(readAll(path("SYSTEM.CFG")), before);
        // A second dialog starts from the unchanged settings, so the 11 it shows after the import
        // can only come from the file.
        Scalefunsetting dlg;
        m_prompt.fileNames << path("first.cfg");
        dlg.findChild<QPushButton *>("btnImport")->click();
        QCOMPARE(dlg.findChild<QSpinBox *>("spinBoxPacktolance")->value(), 11);
        m_prompt.fileNames << path("second.cfg");
        dlg.findChild<QPushButton *>("btnExport")->click();
        const QByteArray first = readAll(path("first.cfg"));
        // Also proves that the first export has content; two unreadable files would pass the byte
        // comparison below.
        QVERIFY(first.contains("Barcode101=22IIIIIWWWWWC"));
        QCOMPARE(readAll(path("second.cfg")), first);
    }

    // Import reads a function settings file (as Export writes it) and
    // refuses any other file: the widgets stay as they were, the file is
    // not touched and the user is told.
    void importTakesOnlyFunctionSettings_data() {
        QTest::addColumn<QByteArray>("bytes"); // "<own>": this dialog's export
        QTest::addColumn<bool>("refused");
        QByteArray noise(16 * 1024, '\0');
        // The fixed seed gives the same noise in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (char &c : noise)
            c = char(random.bounded(256));
        // The running test program itself serves as a real binary; its first 256 KiB are enough.
        QFile program(QCoreApplication::applicationFilePath());
        QVERIFY(program.open(QIODevice::ReadOnly));
        // Only a marker, because the data function runs before init has set up g_Config and no
        // dialog can be filled from it yet. The test body replaces the marker with real bytes.
        QTest::newRow("its own export") << QByteArray("<own>") << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("random bytes") << noise << true;
        QTest::newRow("a program") << program.read(256 * 1024) << true;
        QTest::newRow("project") << QByteArray("Y\tDeli\t\t\t\t192.168.1.10\titems.PLU\r\n").repeated(500) << true;
        QTest::newRow("PLU file") << QByteArray("0\tApple\t1001\t\t\t100\r\n").repeated(20) << true;
        QTest::newRow("key file") << QByteArray("1001\r\n-1\r\n").repeated(112) << true;
        QTest::newRow("label (scr)") << QByteArray("EL\xd2\x03") + QByteArray(2000, '\0') << true;
        // Well-formed settings text with a foreign section is refused too, so being readable as a
        // settings file is not enough.
        QTest::newRow("another settings file") << QByteArray("[Comm]\r\nPort=ttyS0\r\nBaudRate=9600\r\n") << true;
    }
    void importTakesOnlyFunctionSettings() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        Scalefunsetting dlg;
        if (bytes == "<own>") {
            Scalefunsetting other;
            // The exporting dialog holds 12 and the importing one 11, so a successful import is
            // visible as a change of value.
            other.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(12);
            m_prompt.fileNames << path("own.cfg");
            other.findChild<QPushButton *>("btnExport")->click();
            bytes = readAll(path("own.cfg"));
        }
        dlg.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(11);
        // An export serves as a snapshot of the form. After a refused import a second export must
        // be byte for byte the same.
        m_prompt.fileNames << path("before.cfg");
        dlg.findChild<QPushButton *>("btnExport")->click();
        const QString imported = path("imported.cfg");
        {
            QFile f(imported);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        // Forgets anything said during the preparing exports, so the checks below see only the
        // messages of the import.
        m_prompt.messages.clear();
        m_prompt.fileNames << imported;
        dlg.findChild<QPushButton *>("btnImport")->click();
        // Checked for accepted and refused files alike: importing must never write to the file it
        // reads.
        QCOMPARE(readAll(imported), bytes);
        if (!refused) {
            QVERIFY(m_prompt.messages.isEmpty());
            QCOMPARE(dlg.findChild<QSpinBox *>("spinBoxPacktolance")->value(), 12);
            return;
        }
        QCOMPARE(m_prompt.messages, QStringList{QStringLiteral("Open File Error")});
        m_prompt.fileNames << path("after.cfg");
        dlg.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(readAll(path("after.cfg")), readAll(path("before.cfg")));
    }

    // Where the free-sale and voice widgets go by edition, on the grid of
    // the first page.
    void editionPlacement_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("pcsDeptShown");
        QTest::addColumn<bool>("voiceShown");
        QTest::addColumn<QString>("weightDeptCaption");
        QTest::newRow("MERTAL") << "MERTAL" << true << true << "Free sales PLU by-weight Dept";
        // A name that starts with mertal in lower case gets the by-piece department but not the
        // voice widgets, so the two follow different conditions.
        QTest::newRow("mertal_7") << "mertal_7" << true << false << "Free sales PLU by-weight Dept";
        QTest::newRow("other") << "GAVOSK" << false << false << "All free sale PLU Department No";
        QTest::newRow("none") << "" << false << false << "All free sale PLU Department No";
    }
    void editionPlacement() {
        QFETCH(QString, company);
        QFETCH(bool, pcsDeptShown);
        QFETCH(bool, voiceShown);
        QFETCH(QString, weightDeptCaption);
        m_config->setValue(QStringLiteral("Version"), QStringLiteral("CompanyID"), company);
        m_config->sync();
        // The company has to be stored and loaded again before the dialog is built, as the
        // placement is checked straight after construction.
        m_config->load();
        Scalefunsetting dlg;
        auto *grid = qobject_cast<QGridLayout *>(dlg.findChild<QWidget *>("scrollContents1")->layout());
        QVERIFY(grid);
        // Gives the grid cell as a point, with the column in x and the row in y, so comparing y
        // alone asks whether two widgets share a row.
        auto cell = [grid, &dlg](const char *name) {
            int r = -1, c = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(dlg.findChild<QWidget *>(name)), &r, &c, &rs, &cs);
            return QPoint(c, r);
        };
        // The dialog is not on screen yet, where isVisible would be false for every child;
        // isHidden tells whether the widget itself was hidden.
        QCOMPARE(!dlg.findChild<QWidget *>("lblfreepluPCSDepNo")->isHidden(), pcsDeptShown);
        QCOMPARE(!dlg.findChild<QWidget *>("spinBoxfreepluPCSDeptNo")->isHidden(), pcsDeptShown);
        QCOMPARE(!dlg.findChild<QWidget *>("ChkVoiceSwitch")->isHidden(), voiceShown);
        QCOMPARE(!dlg.findChild<QWidget *>("spinboxVolumeSet")->isHidden(), voiceShown);
        QCOMPARE(dlg.findChild<QLabel *>("lblfreepluDepNo")->text(), weightDeptCaption);
        if (pcsDeptShown) {
            // The by-piece department sits in the row below the by-weight one.
            QCOMPARE(cell("lblfreepluPCSDepNo"), cell("lblBarDigits"));
            // The by-piece pair takes over the cells of the bar digits label and combo, which is
            // why that label has to be hidden.
            QCOMPARE(cell("spinBoxfreepluPCSDeptNo"), cell("CboxBarDecimalDigits"));
            QCOMPARE(cell("lblfreepluPCSDepNo").y(), cell("lblfreepluDepNo").y() + 1);
            QVERIFY(dlg.findChild<QWidget *>("lblBarDigits")->isHidden());
        }
        if (voiceShown) {
            QCOMPARE(cell("ChkVoiceSwitch").y(), cell("ChkEnableDiscount").y());
            QCOMPARE(cell("spinboxVolumeSet").y(), cell("ChkEnableDiscount").y());
        }
        // Shown on screen, the moved widgets cover no other shown widget.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QList<QWidget *> shown;
        // Collected after the window is exposed, when the layout has given the widgets their final
        // places. Grid items without a widget, such as spacers, are skipped.
        for (int i = 0; i < grid->count(); ++i)
            if (QWidget *w = grid->itemAt(i)->widget())
                if (w->isVisible())
                    shown << w;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + " / " + shown[j]->objectName()));
        if (company == QLatin1String("MERTAL"))
            QVERIFY(!saveScreenshot(&dlg, QStringLiteral("Scalefunsetting_mertal")).isEmpty());
    }

    void mertalFreeSaleDepartmentsClash_data() {
        QTest::addColumn<int>("byWeight");
        QTest::addColumn<int>("byPiece");
        QTest::addColumn<bool>("valid");
        QTest::newRow("5 and 5") << 5 << 5 << false;
        // Equal numbers clash only when they are not 0: 5 and 5 stops the save, 0 and 0 goes
        // through.
        QTest::newRow("0 and 0") << 0 << 0 << true;
        QTest::newRow("5 and 6") << 5 << 6 << true;
    }
    void mertalFreeSaleDepartmentsClash() {
        QFETCH(int, byWeight);
        QFETCH(int, byPiece);
        QFETCH(bool, valid);
        // The by-piece department is shown in this edition, so both numbers can be set by the
        // user.
        m_config->setValue(QStringLiteral("Version"), QStringLiteral("CompanyID"), QStringLiteral("MERTAL"));
        m_config->sync();
        m_config->load();
        Scalefunsetting dlg;
        dlg.findChild<QSpinBox *>("spinBoxfreepluDeptNo")->setValue(byWeight);
        dlg.findChild<QSpinBox *>("spinBoxfreepluPCSDeptNo")->setValue(byPiece);
        dlg.findChild<QPushButton *>("btnSave")->click();
        QCOMPARE(m_prompt.messages.isEmpty(), valid);
        if (!valid)
            QCOMPARE(m_prompt.messages.first(),
                     QStringLiteral("Free sales PLU by-weight Dept and Free sales PLU by-piece Dept cannot be the same"));
        // A clash stops the save before anything is stored, so the key is missing from the
        // settings that init left empty.
        QCOMPARE(m_config->contains(QStringLiteral("Default"), QStringLiteral("freepluDepNo")), valid);
    }

    void toolTipsExplainTheNumbers() {
        Scalefunsetting dlg;
        const QString rounding = dlg.findChild<QWidget *>("spinboxRounding")->toolTip();
        for (const char *line : {"1: 2.445 gives 2.5, 2.444 gives 2.4", "10: All round off", "20: 2.41 gives 2.5"})
            QVERIFY2(rounding.contains(QLatin1String(line)), line);
        auto *hardware = dlg.findChild<QComboBox *>("CboxHardWareOption");
        // One line for each option, numbered 0 to 7, which gives the eight lines expected below.
        const QStringList lines = hardware->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QStringLiteral("0: Long screen, old keyboard, exit and print"));
        QCOMPARE(lines.last(), QStringLiteral("7: Square screen, new keyboard, not exit"));
    }

    // Download saves without the format check, then runs job 20; Upload runs
    // job 19 and reloads the form from SYSTEM.CFG whatever the job did.
    void downloadAndUploadRunTheirJobs() {
        QList<int> jobs;
        setSingleScaleJobRunner([&](int job) {
            jobs << job;
            if (job == 19) // the scale's block decoded into SYSTEM.CFG
                m_config->setValue(QStringLiteral("Default"), QStringLiteral("Package torlance"), 17);
        });
        Scalefunsetting dlg;
        const QString twelve = QStringLiteral("012345678901");
        // The format check refuses this text in this field, as shown further up; Download stores
        // it all the same and shows no message.
        dlg.findChild<QLineEdit *>("edtBar110")->setText(twelve);
        dlg.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(3);
        dlg.findChild<QPushButton *>("btnDownload")->click();
        QCOMPARE(jobs, QList<int>{20});
        QVERIFY(m_prompt.messages.isEmpty());
        QCOMPARE(m_config->getString(QStringLiteral("Default"), QStringLiteral("Barcode110")), twelve);
        // An edit that was never saved. Upload has to replace it with the 17 that job 19 puts in
        // the settings, not keep the 9.
        dlg.findChild<QSpinBox *>("spinBoxPacktolance")->setValue(9);
        dlg.findChild<QPushButton *>("btnUpload")->click();
        QCOMPARE(jobs, (QList<int>{20, 19}));
        QCOMPARE(dlg.findChild<QSpinBox *>("spinBoxPacktolance")->value(), 17);
        setSingleScaleJobRunner(nullptr);
    }

    void resetWithoutFactoryFileGivesDefaults() {
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("Package torlance"), 12);
        m_config->sync();
        const QByteArray before = readAll(path("SYSTEM.CFG"));
        Scalefunsetting dlg;
        QCOMPARE(dlg.findChild<QSpinBox *>("spinBoxPacktolance")->value(), 12);
        dlg.findChild<QPushButton *>("btnReset")->click();
        // The stored 12 gives way to the table default of 5 in the form, while the file keeps its
        // 12.
        QCOMPARE(dlg.findChild<QSpinBox *>("spinBoxPacktolance")->value(), 5);
        QCOMPARE(dlg.findChild<QLineEdit *>("edtLockSystemPwd")->text(), QStringLiteral("4711"));
        // Any change Reset had left waiting in memory would be written out now and make the
        // comparison of the file fail.
        m_config->sync();
        QCOMPARE(readAll(path("SYSTEM.CFG")), before);
    }

    void certifiedScaleKeepsTheWholeMask() {
        m_config->setValue(QStringLiteral("Function"), QStringLiteral("CertiStatus"), 1);
        m_config->sync();
        m_config->load();
        Scalefunsetting dlg;
        QStringList shown;
        for (int bit = 0; bit <= 12; ++bit)
            if (!dlg.findChild<QCheckBox *>(QStringLiteral("ChkWeight%1").arg(bit))->isHidden())
                shown << QString::number(bit);
        // Only the boxes for bits 3 and 10 stay on show; the other eleven are hidden but still
        // hold their state.
        QCOMPARE(shown, (QStringList{"3", "10"}));
        dlg.saveSettings(*m_config);
        // 1033 is 1 + 8 + 1024. Bit 0 has no visible box here, yet saving keeps it, because hidden
        // boxes are counted in the mask too.
        QCOMPARE(m_config->getInt(QStringLiteral("Default"), QStringLiteral("Weight unit flag")), 1033);
    }

    void screenshot() {
        m_config->setValue(QStringLiteral("Default"), QStringLiteral("Barcode101"), QStringLiteral("22IIIIIWWWWWC"));
        m_config->sync();
        Scalefunsetting dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.size(), QSize(1064, 689));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Scale set function"));
        auto *stack = dlg.findChild<QStackedWidget *>("stackedWidget");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_BasicSetting1"));
        QVERIFY(dlg.findChild<QPushButton *>("btnSave")->isVisible());
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("Scalefunsetting")).isEmpty());
        dlg.findChild<QToolButton *>("btnCustBar99")->click();
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("Scalefunsetting_custombar")).isEmpty());
    }
};

QTEST_MAIN(TestFuncsetDialog)
#include "tst_funcset_dialog.moc"
