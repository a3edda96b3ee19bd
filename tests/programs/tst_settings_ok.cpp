// A settings dialog confirmed without an edit changes nothing the program
// does.
//
// Every settings dialog of both programs is opened as a user opens it and
// confirmed with its OK (or Save) button, without an edit, in two program
// folders: a fresh one (no key stored) and one where every key the programs
// read holds a value other than its default. Before and after, the settings
// are read as the programs read them (the settings classes, the readers of
// the jobs, the label editor's own view of SYSTEM.CFG); every value must be
// the same. A key written afresh is fine when it holds the value the
// programs used while it was absent; a key that changed in a file and that
// no reader here covers fails the test, so that a new key gets a reader.
//
// `settingsCases()` is the one list of settings dialogs; a designer form of
// src/forms that no row opens and `notSettingsForms()` does not name (with
// the reason) fails the test.

#include "globalapptestmain.h"
#include "fixture_programs.h"

#include "labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "manager/ui/mainwindow.h"     // the manager's MainWindow
#include "app/cipher.h"
#include "comm/commsettings.h"
#include "app/dataimportcfg.h"
#include "comm/downloadchoice.h"
#include "labeleditor/editorconfig.h"
#include "app/ftpparamcfg.h"
#include "funcset/funcsetkeys.h"
#include "app/ui/globalapplication.h"
#include "app/helpers.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "app/plainini.h"
#include "dialogs/preferencesrules.h"
#include "app/programdir.h"
#include "funcset/scaleparams.h"
#include "comm/serialportlist.h"
#include "app/ui/startup.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTimeEdit>
#include <QtTest>

#include <functional>

namespace {

// ---- what the programs read -------------------------------------------------

// Values as the programs read them, by "FILE:Group/Key" (a reader of one key
// of the label editor adds " (editor)"; a reader over many keys names its
// first key and lists the others in `covered`).
struct Readings {
    // Values are kept as text, so before and after are compared as strings. The map is sorted by
    // name, which gives the reports a fixed order.
    QMap<QString, QString> values;
    // Lower-case because storedTexts() folds its keys the same way and describeDifferences() looks
    // those keys up here. A key missing from this set is reported as soon as it changes in a file.
    QSet<QString> covered; // lower-case "file:group/key" of every key read

    // The reader goes into the reading's name but not into the covered key. "SYSTEM.CFG:Comm/IP"
    // and "SYSTEM.CFG:Comm/IP (editor)" are thus two readings that do not overwrite each other,
    // while both cover "system.cfg:comm/ip". Adding the same name twice keeps the later value.
    void add(const QString &file, const QString &groupKey, const QVariant &value, const QString &reader = {}) {
        const QString name = file + QLatin1Char(':') + groupKey + (reader.isEmpty() ? QString() : QStringLiteral(" (") + reader + QLatin1Char(')'));
        // An invalid value becomes an empty text, so a later comparison cannot tell it from a
        // stored empty string.
        values.insert(name, value.type() == QVariant::Bool ? QString::fromLatin1(value.toBool() ? "true" : "false")
                                                           : value.toString());
        cover(file, groupKey);
    }
    // Marks a key as accounted for without giving it a reading. Called directly for a key whose
    // value nobody reads; add() calls it for the rest.
    void cover(const QString &file, const QString &groupKey) {
        covered.insert((file + QLatin1Char(':') + groupKey).toLower());
    }
};

const QString kSystem = QStringLiteral("SYSTEM.CFG");
const QString kLocal = QStringLiteral("localdata.dat");
const QString kFtp = QStringLiteral("ftpParamCfg.CFG");
const QString kImport = QStringLiteral("dataimport.CFG");
const QString kParam = QStringLiteral("ParamCfg.dat");
const QString kVerContrl = QStringLiteral("vctdata.dat");
// storedTexts() scans these files and no others, so a settings file the programs gain has to be
// added here before a change in it can be noticed.
const QStringList kSettingsFiles = {kSystem, kLocal, kFtp, kImport, kParam, kVerContrl};

// The serial ports of the test's machine.
const QStringList kSerialPorts = {QStringLiteral("ttyS0"), QStringLiteral("ttyS1")};

// The serial hardware of a row: the machine's ports; the stored port's
// adapter unplugged (the others still there); no serial port at all.
enum class Ports { Present, StoredUnplugged, None };
// A port the stored settings name whose adapter is not plugged in.
const QString kUnpluggedPort = QStringLiteral("ttyUSB7");

// The keys of the PLU import settings: the object names of the import
// dialog's widgets, as far as the import reads them.
QStringList importKeys() {
    // Filled on the first successful call and kept for the whole run. While the list is empty, the
    // next call reads the form again.
    static QStringList keys;
    if (!keys.isEmpty())
        return keys;
    // The environment variable VKT_SOURCE_DIR must name the root of the source tree, since the
    // form is read as a source file and not as a compiled resource.
    QFile form(qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src/forms/YxDataImportDialog.ui"));
    if (!form.open(QIODevice::ReadOnly))
        return keys;
    const QString text = QString::fromUtf8(form.readAll());
    // This catches each name attribute of the form, those of properties and layouts included:
    // name="ChkPluName" gives ChkPluName, but name="text" gives text as well. The check for a
    // valid import default below sorts out what is no import key.
    QRegularExpression name(QStringLiteral("name=\"([A-Za-z0-9_]+)\""));
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QString key = it.next().captured(1);
        // A name without an import default is no setting of the import. The second test drops a
        // name that occurs more than once, so the order is that of first appearance in the form.
        if (DataImportCfg::importDefault(key).isValid() && !keys.contains(key))
            keys << key;
    }
    return keys;
}

// Builds the readings from new config objects on the folder's files, one block per object so that
// it is gone before the next one opens a file. okKeepsValues() calls this before and after OK and
// nonDefaultFolderSetsEveryKey() once per folder, so the same files must give the same readings.
// The files have to be up to date first: settings a running program still holds back would not be
// seen.
Readings programReadings(const ProgramFolder &folder) {
    Readings r;
    const QString systemPath = folder.file(kSystem);

    // The manager's settings class: the values it caches for the program.
    {
        // programValues() is static and takes no path, so sys has to be constructed on this
        // folder's file before the values are copied from it.
        YxConfig sys(systemPath, nullptr, YxConfig::ProgramValues);
        const YxConfigValues v = YxConfig::programValues();
        // The rows come from the table of the settings class, so a setting added to that table is
        // read and covered here without a change to this test.
        for (const SystemSetting &row : systemSettings())
            r.add(kSystem, row.group + QLatin1Char('/') + row.key, row.valueIn(v));
        r.add(kSystem, QStringLiteral("Function/CharEncoding"), sys.charEncoding());
        r.add(kSystem, QStringLiteral("VKT500/FunBinFile"), sys.funBinFile());
        // setPosition writes the decimals twice; only Position is read.
        r.cover(kSystem, QStringLiteral("Setting/DecimalDigits"));
        // These values come from a global array and not through sys, so they too have to be read
        // after sys is constructed.
        for (int k = 0; k < WeightUnitCount; ++k)
            r.add(kSystem, QStringLiteral("WeightIDSet/%1").arg(k), userWeightUnitValues[k]);
        r.add(kSystem, QStringLiteral("Language/Language"), languageCode(sys));

        // The communication settings dialog's view (its presets when absent).
        CommSettings presets;
        // The presets stand for keys the file does not hold. With the test's ports present the
        // first port is ttyS0; when the list is empty, value(0) gives an empty name instead of
        // reaching past the end.
        presets.commType = 1;
        presets.port = availableSerialPorts().value(0);
        presets.baudRate = commBaudRates().value(0);
        presets.ip = QString::fromLatin1(SampleScaleIp);
        const CommSettings comm = loadCommSettings(sys, presets);
        r.add(kSystem, QStringLiteral("Comm/CommType"), comm.commType);
        r.add(kSystem, QStringLiteral("Comm/Port"), comm.port);
        r.add(kSystem, QStringLiteral("Comm/BaudRate"), comm.baudRate);
        r.add(kSystem, QStringLiteral("Comm/IP"), comm.ip);

        // The download choice, as a download reads it.
        DownloadChoice choice;
        choice.load(sys, QFileInfo::exists(programFilePath(QStringLiteral("Korbex.exe"))));
        // Group and key names come from DownloadChoice itself, as they do in
        // everyKeyOtherThanDefault(), so reader and writer cannot drift apart when a choice is
        // added.
        for (int i = 0; i < DownloadChoice::Count; ++i)
            r.add(kSystem, DownloadChoice::group() + QLatin1Char('/') + DownloadChoice::key(i), choice.at(i).load());

        // The scale fonts, as the font job reads them; the samples as the
        // preferences show them.
        const QString font = QStringLiteral("Scale Font");
        // The default passed here decides whether a key written afresh counts as a change. With no
        // name stored the reading is "Aharoni": a dialog that then stores "Aharoni" keeps it, one
        // that stores another font name changes it.
        r.add(kSystem, font + QStringLiteral("/SBCS Name"), sys.getString(font, QStringLiteral("SBCS Name"), QStringLiteral("Aharoni")));
        r.add(kSystem, font + QStringLiteral("/DBCS Name"), sys.getString(font, QStringLiteral("DBCS Name"), QStringLiteral("Aharoni")));
        for (const char *key : {"SBCS Weight", "DBCS Weight"})
            r.add(kSystem, font + QLatin1Char('/') + QLatin1String(key), sys.getInt(font, QLatin1String(key), 0));
        for (const char *key : {"SBCS Charset", "DBCS Charset"})
            r.add(kSystem, font + QLatin1Char('/') + QLatin1String(key), sys.getInt(font, QLatin1String(key), 1));
        r.add(kSystem, font + QStringLiteral("/DBCS FontSize"), sys.getInt(font, QStringLiteral("DBCS FontSize"), 12));
        for (const char *key : {"SBCS Simple", "DBCS Simple"})
            r.add(kSystem, font + QLatin1Char('/') + QLatin1String(key), sys.getString(font, QLatin1String(key), QStringLiteral("AaBbYyZz")));

        // Weight unit names as the scales get them; tax rates as shown.
        for (int k = 0; k < prefs::UnitNameCount; ++k)
            r.add(kSystem, QStringLiteral("User Weight Unit/%1").arg(k),
                  sys.getString(QStringLiteral("User Weight Unit"), QString::number(k), QString()));
        // The rate is compared as shown, not as stored, so two stored texts that shownTaxRate()
        // displays alike count as equal.
        for (int k = 0; k < prefs::TaxRowCount; ++k)
            r.add(kSystem, QStringLiteral("UserTaxset/%1").arg(k),
                  prefs::shownTaxRate(k, sys.getString(QStringLiteral("UserTaxset"), QString::number(k), QString())));

        // The interface font of both programs.
        r.add(kSystem, QStringLiteral("FontSet/FontValue"),
              sys.getString(QStringLiteral("FontSet"), QStringLiteral("FontValue"), QStringLiteral("<the program's font>")));

        // The function settings: each key as the dialog shows it, and the
        // parameter block the scales receive.
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            // The default does two jobs: its type picks the getter below, and its value is what an
            // absent key reads as. It is computed from sys as well as from the row, so it can
            // depend on other settings of the same file.
            const QVariant def = functionSettingDefault(row, sys);
            const QString key = QLatin1String(row.key);
            QVariant v;
            if (def.type() == QVariant::Bool)
                v = sys.getBool(QStringLiteral("Default"), key, def.toBool());
            else if (def.type() == QVariant::Int)
                v = sys.getInt(QStringLiteral("Default"), key, def.toInt());
            else
                v = sys.getString(QStringLiteral("Default"), key, def.toString());
            r.add(kSystem, QStringLiteral("Default/") + key, v);
        }
        {
            // This key lives in the Function group while the box it mirrors is stored in the
            // Default group, so it needs a reading of its own beside the loop above.
            const QString useMessage2 = QLatin1String(kUseMessage2FunctionKey);
            // Written for outside readers from the "Use Message2" box.
            const FunctionSettingKey *box = nullptr;
            // The row is found by its widget name. Without such a row the pointer stays null and
            // the box counts as off.
            for (int i = 0; i < functionSettingKeyCount(); ++i) {
                if (qstrcmp(functionSettingKeys()[i].widget, "ChkMessage2") == 0)
                    box = &functionSettingKeys()[i];
            }
            // What the box shows is the default for the mirrored key. If the box is on and the key
            // absent, the reading is 1, so a dialog that then writes 1 leaves it unchanged, while
            // writing 0 would be reported.
            const int shown = box ? (sys.getBool(QStringLiteral("Default"), QLatin1String(box->key),
                                                 functionSettingDefault(*box, sys).toBool())
                                         ? 1
                                         : 0)
                                  : 0;
            r.add(kSystem, QStringLiteral("Function/") + useMessage2,
                  sys.getInt(QStringLiteral("Function"), useMessage2, shown));
        }
        // Zeroed first, so bytes the encoder might leave alone are the same in both readings.
        uint8_t frame[kScaleParamFrameSize] = {};
        // A fixed date and time is passed instead of the clock. Two encodings made seconds apart
        // can then differ only through the settings.
        encodeScaleParams(sys, 0, frame, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        // Inserted directly and not with add(), because the block is no key of the file and must
        // not be entered as covered. As hex, a difference shows which byte moved.
        r.values.insert(QStringLiteral("SYSTEM.CFG:<parameter block>"),
                        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(frame), sizeof frame).toHex()));
        r.add(kSystem, QStringLiteral("Security/DefaultUnlockPassword"), defaultUnlockPassword(sys));
        r.add(kSystem, QStringLiteral("Security/DefaultLoginPassword"),
              sys.getString(QStringLiteral("Security"), QStringLiteral("DefaultLoginPassword"),
                            QLatin1String(DefaultLoginPassword)));
        // These keys are listed from the file itself, since no table names them here. A key that
        // disappears after OK shows up as a reading that has become empty.
        const QString scaleLibrary = QStringLiteral("ScaleLibrary");
        for (const QString &key : sys.childKeys(scaleLibrary))
            r.add(kSystem, scaleLibrary + QLatin1Char('/') + key, sys.getString(scaleLibrary, key));
    }

    // The label editor's view of SYSTEM.CFG.
    {
        // The label editor reads the file through a class of its own, with its own defaults for
        // absent keys. Reading the shared keys a second time checks that a value the manager
        // stores afresh is also the one the editor used before, and the other way round.
        labeleditor::YxConfig ed(systemPath);
        const QString editor = QStringLiteral("editor");
        r.add(kSystem, QStringLiteral("Language/Language"), ed.language(), editor);
        r.add(kSystem, QStringLiteral("Comm/CommType"), ed.commType(), editor);
        r.add(kSystem, QStringLiteral("Comm/Port"), ed.port(), editor);
        r.add(kSystem, QStringLiteral("Comm/BaudRate"), ed.baudRate(), editor);
        r.add(kSystem, QStringLiteral("Comm/IP"), ed.ip(), editor);
        r.add(kSystem, QStringLiteral("Version/CompanyID"), ed.companyID(), editor);
        r.add(kSystem, QStringLiteral("Function/IsMakeFont"), ed.isMakeFont(), editor);
        r.add(kSystem, QStringLiteral("Function/IsShowVAT"), ed.isShowVAT(), editor);
        r.add(kSystem, QStringLiteral("LabelFile/fileName"), ed.fileName(), editor);
        r.add(kSystem, QStringLiteral("LabelFile/LabelBinFile"), ed.labelBinFile(), editor);
        r.add(kSystem, QStringLiteral("Setting/LfcodeLen"), ed.lfcodeLen(), editor);
        r.add(kSystem, QStringLiteral("Scale Font/SBCS Name"),
              ed.getString(QStringLiteral("Scale Font"), QStringLiteral("SBCS Name"), QString()), editor);
        r.add(kSystem, QStringLiteral("Label/LabelCaption"),
              ed.getString(QStringLiteral("Label"), QStringLiteral("LabelCaption"), QStringLiteral("Label editor")),
              editor);
    }

    {
        LocalConfig local(folder.file(kLocal));
        r.add(kLocal, QStringLiteral("VKT500/WorkDir"), local.workDir());
        r.add(kLocal, QStringLiteral("VKT500/UpdateFileDir"), local.updateFileDir());
        r.add(kLocal, QStringLiteral("VKT500/CommsProto"), local.commsProto());
    }
    {
        FtpParamCfg ftp(folder.file(kFtp));
        // Driven by the table of FtpParamCfg, so a new row there is covered without an edit here.
        for (const FtpSetting &row : ftpSettings()) {
            const QVariant v = ftp.setting(row);
            // The passwords as the user typed them.
            const bool password = row.key.endsWith(QLatin1String("Password"));
            // Passwords are compared after decryption. A dialog may store a different cipher text,
            // and that is no change as long as it decrypts to the same password.
            r.add(kFtp, row.group + QLatin1Char('/') + row.key, password ? QVariant(decryptText(v.toString())) : v);
        }
    }
    {
        // The label type names are a global array that the loop below reads once the config object
        // has been constructed. They are saved before that and put back one by one after being
        // read, so taking a reading leaves the names of a running program as they were. The
        // initializer lists ten names and must grow with LabelTypeCount.
        const QString saved[LabelTypeCount] = {labelTypeNames[0], labelTypeNames[1], labelTypeNames[2],
                                               labelTypeNames[3], labelTypeNames[4], labelTypeNames[5],
                                               labelTypeNames[6], labelTypeNames[7], labelTypeNames[8],
                                               labelTypeNames[9]};
        DataImportCfg import(folder.file(kImport));
        for (int i = 0; i < LabelTypeCount; ++i) {
            r.add(kImport, QStringLiteral("LabelTypeSet/") + labelTypeKeys[i], labelTypeNames[i]);
            labelTypeNames[i] = saved[i];
        }
        const QString group = ImportKey::GroupImportPluSet;
        for (const QString &key : importKeys()) {
            // As with the function settings, the default picks the getter by its type and stands
            // in for an absent key.
            const QVariant def = DataImportCfg::importDefault(key);
            QVariant v;
            if (def.type() == QVariant::Bool)
                v = import.getBool(group, key, def.toBool());
            else if (def.type() == QVariant::Int)
                v = import.getInt(group, key, def.toInt());
            else
                v = import.getString(group, key, def.toString());
            r.add(kImport, group + QLatin1Char('/') + key, v);
        }
    }
    // The name in angle brackets is no key, so it covers nothing in ParamCfg.dat. A stored key
    // that changes in that file is therefore still reported, even when the password itself reads
    // the same.
    r.add(kParam, QStringLiteral("<login password>"), expectedLoginPassword());

    // The edition switches of both programs (no dialog writes them).
    {
        VerContrlConfig vc(folder.file(kVerContrl));
// The key text and the getter are paired by hand. The text alone goes into the covered set, so it
// has to be the key the getter reads; a wrong pairing would excuse changes to a key nobody looked
// at.
#define VC(key, getter) r.add(kVerContrl, QStringLiteral(key), vc.getter())
        VC("Function/IsNewCardMsg", isNewCardMsg);
        VC("Function/IsFtpServer", isFtpServer);
        VC("Function/IsExtendNewCusBar", isExtendNewCusBar);
        VC("Function/IsModifyPluPrompt", isModifyPluPrompt);
        VC("Function/CodeLen", codeLen);
        VC("Function/IsShowInputA_Z", isShowInputA_Z);
        VC("Function/IsShowPluAddinfo", isShowPluAddinfo);
        VC("Function/IsShowDisCountedPrice", isShowDisCountedPrice);
        VC("Function/IsShowLablebin", isShowLablebin);
        VC("Function/IsShowScaleStatus", isShowScaleStatus);
        VC("Function/IsShowProductSNInfo", isShowProductSNInfo);
        VC("Function/IsShowSyncPrnUnitPrice", isShowSyncPrnUnitPrice);
        VC("Function/DefaultCommsProto", defaultCommsProto);
        VC("Function/UpgradeFirmwareProto", upgradeFirmwareProto);
        VC("Function/IsShowPrnDateInfo", isShowPrnDateInfo);
        VC("Function/IsShowLfcodePRNLen", isShowLfcodePRNLen);
        VC("Function/IsShowFirmwareVerOnTest", isShowFirmwareVerOnTest);
        VC("Function/IsShowNoRound", isShowNoRound);
        VC("Function/IsShowFloatingClerk", isShowFloatingClerk);
        VC("Function/IsShowQrcodeOpPCSWeight", isShowQrcodeOpPCSWeight);
        VC("Function/IsPrnOriginalPrice", isPrnOriginalPrice);
        VC("Function/BarATOZIsLowercase", barATOZIsLowercase);
        VC("Function/IsShowBathHeadInfo", isShowBathHeadInfo);
        VC("Function/IsGenUpdatelog", isGenUpdatelog);
        VC("Function/IsShowfreeSalepluSet", isShowfreeSalepluSet);
        VC("Function/IsShowMertalDailyReport", isShowMertalDailyReport);
        VC("Function/IsCreateCN13x24Fnt", isCreateCN13x24Fnt);
        VC("Function/isUsePluName2", isUsePluName2);
        VC("Function/IsShowPcsAmount", isShowPcsAmount);
        VC("Function/IsUseAI", isUseAI);
        VC("Function/IsShowPinYinInputmethod", isShowPinYinInputmethod);
        VC("Function/IsShowSerialNumber", isShowSerialNumber);
        VC("Function/IsShowGSTSet", isShowGSTSet);
        VC("Setting/LfcodeLen", lfcodeLen);
        VC("Version/version", version);
        VC("Version/CompanyID", companyID);
#undef VC
    }
    {
        // The editor has its own class for the same file. Version/version is read through both
        // classes, each reading under its own name.
        labeleditor::VerContrlConfig ev(folder.file(kVerContrl));
        const QString editor = QStringLiteral("editor");
#define EV(key, getter) r.add(kVerContrl, QStringLiteral(key), ev.getter(), editor)
        EV("Function/isUseLabelPluName2", isUseLabelPluName2);
        EV("Function/IsShowSupplierAndWeightRang", isShowSupplierAndWeightRang);
        EV("Function/IsShowSolarDay", isShowSolarDay);
        EV("Function/IsShowLabelF0F1", isShowLabelF0F1);
        EV("Function/MessageRows", messageRows);
        EV("Function/MaxLabelF0F1Width", maxLabelF0F1Width);
        EV("Version/LabelShelfDaysUnit", labelShelfDaysUnit);
        EV("Version/version", version);
#undef EV
    }
    return r;
}

// The files as text, by lower-case "file:group/key".
QMap<QString, QString> storedTexts(const ProgramFolder &folder) {
    // Parsed without the settings classes, so keys unknown to them are seen too.
    // describeDifferences() uses this to notice changes that no reading covers.
    QMap<QString, QString> all;
    for (const QString &name : kSettingsFiles) {
        QFile f(folder.file(name));
        // A file that cannot be opened adds nothing, so its keys count as absent. If OK creates
        // the file, its keys then appear as new.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QSettings::SettingsMap map;
        parsePlainIni(f.readAll(), map);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // A key outside a group comes without a slash. It gets "General/" in front to have the
            // same shape as the others: Count in SYSTEM.CFG becomes "system.cfg:general/count".
            QString key = it.key();
            if (!key.contains(QLatin1Char('/')))
                key.prepend(QStringLiteral("General/"));
            // Folding the case makes the key match the covered set however the file spells it. Two
            // keys of one file that differ in case alone fall together here, and the later one
            // wins.
            all.insert((name + QLatin1Char(':') + key).toLower(), it.value().toString());
        }
    }
    return all;
}

// ---- a folder with every key other than its default ------------------------

QVariant otherFunctionValue(const FunctionSettingKey &row) {
    // Returns a value that differs from the row's built-in default and suits the kind of widget,
    // so that the dialog can show it and store it again unchanged.
    const int def = functionSettingDefaultValue(row);
    switch (row.kind) {
    case FunctionKeyKind::Combo:
    case FunctionKeyKind::Spin:
        // The maximum, unless that is the default. In a range of 0 to 9 a default of 4 gives 9 and
        // a default of 9 gives 0.
        return def != row.maximum ? row.maximum : row.minimum;
    case FunctionKeyKind::Check:
        // The opposite of the default: 0 gives true, anything else gives false.
        return def == 0;
    case FunctionKeyKind::Edit:
        // A password field gets digits, other text fields a plain text.
        return row.encoding == ParamEncoding::Password ? QStringLiteral("1357") : QStringLiteral("WWWWW");
    default:
        if (row.encoding == ParamEncoding::LabelTypeCode)
            return QStringLiteral("B1");
        // One more than the codec's default, so it differs from it whatever that number is.
        return row.codecDefault + 1;
    }
}

// With `editions`, the edition switches of vctdata.dat too; without them
// the dialogs hide what the editions leave out, over stored values.
void everyKeyOtherThanDefault(ProgramFolder &folder, bool editions = true) {
    auto set = [&folder](const QString &file, const QString &groupKey, const QVariant &value) {
        folder.setValue(file, groupKey, value);
    };
    // The directories that the settings below name are created. The files fun.bin, shop.scr and
    // shop.bin are merely named and do not exist.
    QDir(folder.path()).mkpath(QStringLiteral("work"));
    QDir(folder.path()).mkpath(QStringLiteral("updates"));
    QDir(folder.path()).mkpath(QStringLiteral("export"));
    const QString work = folder.file(QStringLiteral("work"));
    set(kSystem, QStringLiteral("VKT500/WorkDir"), work);
    set(kSystem, QStringLiteral("VKT500/Position"), 3);
    set(kSystem, QStringLiteral("VKT500/ExchangeRate"), QStringLiteral("1.25"));
    set(kSystem, QStringLiteral("VKT500/VKT500Caption"), QStringLiteral("Shop scales"));
    set(kSystem, QStringLiteral("VKT500/FunBinFile"), folder.file(QStringLiteral("fun.bin")));
    // QVariant lets one table hold switches, numbers and texts; a string literal becomes a
    // QString.
    const struct {
        const char *key;
        QVariant value;
    } schedule[] = {
        {"IsDownloadPLU", true},       {"DownloadPluTime", "07:30"},   {"IsCycDownloadPLU", true},
        {"CycDownloadPLUInterval", 300}, {"IsUpdatePLU", true},         {"UpdatePluTime", "08:15"},
        {"IsCycUpdatePLU", true},      {"CycUpdatePLUMin", 5},         {"CycUpdatePLUSec", 30},
        {"IsAutoUpdatePLU", true},     {"IsUpdatePrice", true},        {"UpdatePriceTime", "09:45"},
        {"IsCycUpdatePrice", true},    {"CycUpdatePriceMin", 3},       {"CycUpdatePriceSec", 20},
        {"IsUploadSales", true},       {"UploadSalesTime", "22:10"},   {"IsCycUploadSales", true},
        {"CycUploadInterval", 30},
    };
    for (const auto &s : schedule)
        set(kSystem, QStringLiteral("Schedule/") + QLatin1String(s.key), s.value);
    // Three switches are false here and the rest true, because a value is of use only when it
    // differs from what a fresh folder reads; nonDefaultFolderSetsEveryKey() checks that.
    // IsLoginPwd has a side effect on the tests: with it on, the manager asks for the password at
    // start and okKeepsValues() has to log in first.
    const struct {
        const char *key;
        QVariant value;
    } function[] = {
        {"IsTicketAlign", true},      {"CertiStatus", 1},           {"IsShowExchangeSet", true},
        {"IsShowSetFun_Copies", false}, {"IsShowVenderPwdSet", true}, {"IsLoginPwd", true},
        {"isShowCusHotKeyFun", true}, {"IsShowTickNo", true},       {"isShowDiscountLabel", true},
        {"isShowIMInput", true},      {"IsConfirmMakeFont", false}, {"isUsePluName2", true},
        {"IsShowVAT", true},          {"IsNetSendWeight", true},    {"IsShowChgPrice", true},
        {"IsClearMessage", false},    {"IsDebug", true},            {"CharEncoding", "BIG5"},
        {"IsMakeFont", true},
    };
    for (const auto &s : function)
        set(kSystem, QStringLiteral("Function/") + QLatin1String(s.key), s.value);
    set(kSystem, QStringLiteral("Default/LockTareFlag"), true);
    set(kSystem, QStringLiteral("Default/isFullCode"), true);
    set(kSystem, QStringLiteral("Version/CompanyID"), QStringLiteral("ACME"));
    set(kSystem, QStringLiteral("Setting/LfcodeLen"), 5);
    set(kSystem, QStringLiteral("Setting/Nation"), QStringLiteral("ENGLISH"));
    set(kSystem, QStringLiteral("Language/Language"), QStringLiteral("zh_CN"));
    // A different number per unit, 20 for the first, 21 for the second and so on, so that values
    // stored under the wrong unit show up as well.
    for (int k = 0; k < WeightUnitCount; ++k)
        set(kSystem, QStringLiteral("WeightIDSet/%1").arg(k), QString::number(20 + k));
    set(kSystem, QStringLiteral("Comm/CommType"), 0);
    set(kSystem, QStringLiteral("Comm/Port"), kSerialPorts.at(1));
    set(kSystem, QStringLiteral("Comm/BaudRate"), QStringLiteral("38400"));
    set(kSystem, QStringLiteral("Comm/IP"), QStringLiteral("10.0.0.7"));
    // The comparison yields the value: false for "Download Plu" and true for the other choices.
    for (int i = 0; i < DownloadChoice::Count; ++i)
        set(kSystem, DownloadChoice::group() + QLatin1Char('/') + DownloadChoice::key(i),
            DownloadChoice::key(i) != QLatin1String("Download Plu"));
    const struct {
        const char *key;
        QVariant value;
    } font[] = {
        {"SBCS Name", "DejaVu Sans"}, {"DBCS Name", "DejaVu Serif"}, {"SBCS Simple", "Abc"},
        {"DBCS Simple", "Xyz"},       {"SBCS Weight", 3},            {"DBCS Weight", 5},
        {"SBCS Charset", 0},          {"DBCS Charset", 134},         {"DBCS FontSize", 16},
    };
    for (const auto &s : font)
        set(kSystem, QStringLiteral("Scale Font/") + QLatin1String(s.key), s.value);
    for (int k = 0; k < prefs::UnitNameCount; ++k)
        set(kSystem, QStringLiteral("User Weight Unit/%1").arg(k), QStringLiteral("Unit %1").arg(k));
    // The row number lands between the 1 and the point: row 0 gives "10.5", row 3 gives "13.5".
    // The point also ends the place marker; a digit directly after %1 would be read as part of the
    // marker's number.
    for (int k = 0; k < prefs::TaxRowCount; ++k)
        set(kSystem, QStringLiteral("UserTaxset/%1").arg(k), QStringLiteral("1%1.5").arg(k));
    set(kSystem, QStringLiteral("FontSet/FontValue"), QFont(QStringLiteral("DejaVu Sans"), 11).toString());
    // The values follow from the table rows, so a function setting added to the table is set here
    // without further work.
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        const FunctionSettingKey &row = functionSettingKeys()[i];
        const QVariant v = otherFunctionValue(row);
        if (v.isValid())
            set(kSystem, QStringLiteral("Default/") + QLatin1String(row.key), v);
    }
    set(kSystem, QStringLiteral("Function/") + QLatin1String(kUseMessage2FunctionKey), 1);
    set(kSystem, QStringLiteral("Security/DefaultUnlockPassword"), QStringLiteral("4711"));
    set(kSystem, QStringLiteral("Security/DefaultLoginPassword"), QStringLiteral("135790"));
    set(kSystem, QStringLiteral("LabelFile/fileName"), folder.file(QStringLiteral("shop.scr")));
    set(kSystem, QStringLiteral("LabelFile/LabelBinFile"), folder.file(QStringLiteral("shop.bin")));
    set(kSystem, QStringLiteral("Label/LabelCaption"), QStringLiteral("Shop labels"));

    set(kLocal, QStringLiteral("VKT500/WorkDir"), work);
    set(kLocal, QStringLiteral("VKT500/UpdateFileDir"), folder.file(QStringLiteral("updates")));
    set(kLocal, QStringLiteral("VKT500/CommsProto"), 1);

    set(kFtp, QStringLiteral("FtpSet/ExportToFtpDir"), folder.file(QStringLiteral("export")));
    set(kFtp, QStringLiteral("FtpSet/FtpServer"), QStringLiteral("127.0.0.1"));
    set(kFtp, QStringLiteral("FtpSet/spinFtpPort"), 2121);
    set(kFtp, QStringLiteral("FtpSet/FtpFilePath"), QStringLiteral("shop1"));
    set(kFtp, QStringLiteral("FtpSet/FtpUserName"), QStringLiteral("shop"));
    set(kFtp, QStringLiteral("FtpSet/FtpPassword"), encryptText(QStringLiteral("secret")));
    set(kFtp, QStringLiteral("FtpSet/ChkEnableFtp"), true);
    set(kFtp, QStringLiteral("LabelFtpSet/LabelFtpServer"), QStringLiteral("127.0.0.2"));
    set(kFtp, QStringLiteral("LabelFtpSet/LabelFtpPort"), 2122);
    set(kFtp, QStringLiteral("LabelFtpSet/LabelFtpFilePath"), QStringLiteral("labels"));
    set(kFtp, QStringLiteral("LabelFtpSet/LabelFtpUser"), QStringLiteral("labeller"));
    set(kFtp, QStringLiteral("LabelFtpSet/LabelFtpPassword"), encryptText(QStringLiteral("pw2")));

    // A name per type, "Type 0", "Type 1" and so on, so that swapped names are noticed.
    for (int i = 0; i < LabelTypeCount; ++i)
        set(kImport, QStringLiteral("LabelTypeSet/") + labelTypeKeys[i], QStringLiteral("Type %1").arg(i));
    const QString group = ImportKey::GroupImportPluSet + QLatin1Char('/');
    // Counted up before use, so the text fields get "31", "32", "33" and so on. No two of them
    // share a value, and a mix-up between fields becomes visible.
    int column = 30;
    for (const QString &key : importKeys()) {
        const QVariant def = DataImportCfg::importDefault(key);
        if (key == QLatin1String("ChkPluName") || key == QLatin1String("ChkLfCode"))
            continue; // the import needs them: Save refuses settings without them
        // The order of the tests matters. Switches are flipped first, then come the fields that
        // need a particular value, and the general integer rule is near the end: a default of 3
        // becomes 23. If that rule came earlier, it would also take integer fields meant for the
        // named cases, such as the ones ending in Len.
        if (def.type() == QVariant::Bool)
            set(kImport, group + key, !def.toBool());
        else if (key == QLatin1String("edtCustSep"))
            set(kImport, group + key, QStringLiteral("|"));
        else if (key.endsWith(QLatin1String("Len")))
            set(kImport, group + key, 4);
        else if (key == QLatin1String("CboxPluSep"))
            set(kImport, group + key, 2);
        else if (key == QLatin1String("CboxFixWeightUnit"))
            set(kImport, group + key, 2);
        else if (def.type() == QVariant::Int)
            set(kImport, group + key, def.toInt() + 20);
        else
            set(kImport, group + key, QString::number(++column));
    }

    // The login password the user set (the login switch is on above).
    storeLoginPasswordCipher(encryptText(QStringLiteral("246810")));

    // Everything outside vctdata.dat is stored by now. Returning here leaves the edition switches
    // as the fresh folder has them, which gives the "editions off" rows of okKeepsValues().
    if (!editions)
        return;
    // Switches that are turned on to differ from a fresh folder; IsShowfreeSalepluSet is set to
    // false after the loop for the same reason. A switch that programReadings() reads but that is
    // left out here makes nonDefaultFolderSetsEveryKey() fail.
    for (const char *key :
         {"IsNewCardMsg", "IsFtpServer", "IsExtendNewCusBar", "IsModifyPluPrompt", "IsShowInputA_Z",
          "IsShowPluAddinfo", "IsShowDisCountedPrice", "IsShowLablebin", "IsShowScaleStatus", "IsShowProductSNInfo",
          "IsShowSyncPrnUnitPrice", "IsShowPrnDateInfo", "IsShowLfcodePRNLen", "IsShowFirmwareVerOnTest",
          "IsShowNoRound", "IsShowFloatingClerk", "IsShowQrcodeOpPCSWeight", "IsPrnOriginalPrice",
          "BarATOZIsLowercase", "IsShowBathHeadInfo", "IsGenUpdatelog", "IsShowMertalDailyReport",
          "IsCreateCN13x24Fnt", "isUsePluName2", "IsShowPcsAmount", "IsUseAI", "IsShowPinYinInputmethod",
          "IsShowSerialNumber", "IsShowGSTSet", "isUseLabelPluName2", "IsShowSupplierAndWeightRang",
          "IsShowSolarDay", "IsShowLabelF0F1"})
        set(kVerContrl, QStringLiteral("Function/") + QLatin1String(key), true);
    set(kVerContrl, QStringLiteral("Function/IsShowfreeSalepluSet"), false);
    set(kVerContrl, QStringLiteral("Function/CodeLen"), 12);
    set(kVerContrl, QStringLiteral("Function/DefaultCommsProto"), 1);
    set(kVerContrl, QStringLiteral("Function/UpgradeFirmwareProto"), 1);
    set(kVerContrl, QStringLiteral("Function/MessageRows"), 6);
    set(kVerContrl, QStringLiteral("Function/MaxLabelF0F1Width"), 40);
    set(kVerContrl, QStringLiteral("Setting/LfcodeLen"), 5);
    set(kVerContrl, QStringLiteral("Version/version"), QStringLiteral("V9.9.9"));
    set(kVerContrl, QStringLiteral("Version/CompanyID"), QStringLiteral("ACME"));
    set(kVerContrl, QStringLiteral("Version/LabelShelfDaysUnit"), QStringLiteral("3/Day"));
}

// ---- the settings dialogs -----------------------------------------------------

struct SettingsCase {
    // Decides more than which program starts: okKeepsValues() handles the login lock, and counts
    // messages as problems, for manager rows alone.
    Program program;
    // Also used by okKeepsValues_data(), which adds the serial port rows for cases that show
    // yxcommunicationconfig.ui. Two rows may name the same form when both programs have a dialog
    // built on it.
    QString form;            // the designer form it shows; empty when built in code or Qt's own
    QString name;            // row name
    // The class name with its namespace where it has one. This tells the editor's communication
    // dialog from the manager's class of the same name.
    const char *windowClass; // the settings dialog
    // May be null, which means nothing to prepare. It runs before the program starts.
    std::function<void(ProgramFolder &)> prepare; // what the way to the dialog needs
    // Must be set: it is called without a check for null.
    std::function<void(ProgramRun &)> open;       // the user's command in the main window
    // Empty when the command opens the dialog directly. Otherwise it lists window class and button
    // for the steps on the way, such as btnLabelTypeValueSet in the import dialog.
    QList<WindowStep> through; // windows opened in between, in order
    const char *ok;          // its OK or Save button
    // When true, a dialog still visible after OK is a failure. In both cases the test closes a
    // dialog that stays open, so the row can finish.
    bool okCloses;           // OK closes the dialog (else the user closes it after)
    // The default lets rows leave this out. When true, messages shown after OK are not counted as
    // problems, but the settings still have to be unchanged.
    bool okRefuses = false;  // OK without an edit is refused with a message
};

// The import dialog is reached from a cell of the scale table and not from a menu. Three rows
// share this command: the import dialog itself and the two dialogs opened from it.
void openImportSettings(ProgramRun &run) {
    doubleClickScaleCell(run, ColPluFile, QStringLiteral("shop.csv"));
}

// Built once and returned by reference. The index that okKeepsValues_data() stores in a row
// therefore finds the same case again in okKeepsValues(), which keeps a reference into the list.
const QList<SettingsCase> &settingsCases() {
    using P = Program;
    static const QList<SettingsCase> cases = {
        // ---- the manager ----
        {P::Manager, "preferencesDialog.ui", "Preferences", "preferencesDialog", nullptr, menuCommand("actionPreferences"),
         {}, "btnOk", true},
        {P::Manager, "yxcommunicationconfig.ui", "CommunicationPort", "YxCommunicationConfig", nullptr,
         menuCommand("actionSet_communication_port"), {}, "OKBtn", true},
        {P::Manager, "Scalefunsetting.ui", "FunctionSettings", "Scalefunsetting", nullptr,
         menuCommand("actionScale_set_function"), {}, "btnSave", false},
        {P::Manager, "YxDownloadDataSelectDlg.ui", "DownloadChoice", "YxDownloadDataSelectDlg", nullptr,
         menuCommand("actionDownload_data"), {}, "OKBtn", true},
        // Save keeps the dialog open (the user closes it with Exit).
        {P::Manager, "YxDataImportDialog.ui", "PluImport", "YxDataImportDialog", nullptr, openImportSettings, {},
         "SaveBtn", false},
        // The unit values are offered while the weight unit is imported.
        {P::Manager, "YxWeightUnitSetDialog.ui", "WeightUnitValues", "YxWeightUnitSetDialog",
         [](ProgramFolder &f) { f.setValue(kImport, QStringLiteral("YXPLU_ImportPluSet/ChkWeightUnit"), 1); },
         openImportSettings, {{"YxDataImportDialog", "btnWeightUnitSet"}}, "OkBtn", true},
        {P::Manager, "YxLabelTypesetdialog.ui", "LabelTypeNames", "YxLabelTypesetdialog", nullptr,
         openImportSettings, {{"YxDataImportDialog", "btnLabelTypeValueSet"}}, "OkBtn", true},
        // Without the passwords typed, OK refuses and must write nothing.
        {P::Manager, "setpwddialog.ui", "SystemPassword", "SetpwdDialog",
         [](ProgramFolder &f) { f.setValue(kSystem, QStringLiteral("Function/IsLoginPwd"), 1); },
         menuCommand("actionChange_system_password"), {}, "pushButton", false, true},
        {P::Manager, "", "InterfaceFont", "QFontDialog", nullptr, menuCommand("actionFont"), {}, "#ok", true},

        // ---- the label editor ----
        // OK stores the settings and runs the transfer.
        {P::Editor, "yxcommunicationconfig.ui", "EditorCommunication", "labeleditor::YxCommunicationConfig",
         nullptr, menuCommand("actionDownload_label"), {}, "OKBtn", true},
    };
    return cases;
}

// Designer forms that are no settings dialog, with the reason.
const QList<LeftOut> &notSettingsForms() {
    static const QList<LeftOut> forms = {
        {"mainwindow.ui", "the manager's main window; its table is the project, saved by Save"},
        {"labelmainwindow.ui", "the label editor's main window; it edits the label document"},
        {"logindialog.ui", "the login lock asks for the password and stores nothing"},
        {"quitpromptwindow.ui", "a question of the login lock"},
        {"yxaboutdialog.ui", "shows the version"},
        {"uploaddowndlg.ui", "the progress of a transfer"},
        {"YxtestconnectionDialog.ui", "the transfer status window"},
        {"YxCreateFontDialog.ui", "the progress of building the scale fonts"},
        {"SetProductKeySNDialog.ui", "sends a product key to a scale; stores no setting"},
        {"YxSetHotKey.ui", "edits a hotkey file, a document of its own saved by its Save"},
        {"yxsethotkeyloadpludialog.ui", "picks PLUs for the hotkey editor"},
        {"printpreview.ui", "the hotkey print preview"},
        {"CreateRareWordsDialog.ui", "edits the rare-characters file (the user's characters, not settings)"},
        {"YxCashier_passwordDialog.ui", "edits the cashiers table of the data base, not a settings file"},
        {"saledetailquerydialog.ui", "a report query"},
        {"saledaydetailquerydialog.ui", "a report query"},
        {"productsummaryquerydialog.ui", "a report query"},
        {"deptsummaryquerydialog.ui", "a report query"},
        {"nuvrelgsttotalreportdialog.ui", "a report query"},
        {"nuvrelgstdetailquerydialog.ui", "a report query"},
        {"yxnewdialog.ui", "the size of a new or the open label: the label document, not settings"},
        {"qrcodesetdialog.ui", "the QR code of the open label: saved with the label, not settings"},
    };
    return forms;
}

// Returns an empty string when nothing differs. The first pass compares what the programs read,
// the second what the files hold. The second is needed because a key without a reader could change
// without moving a reading.
QString describeDifferences(const Readings &before, const Readings &after, const QMap<QString, QString> &storedBefore,
                            const QMap<QString, QString> &storedAfter) {
    QStringList lines;
    // A name missing from the later readings counts as an empty value, so it is reported unless it
    // was empty before.
    for (auto it = before.values.cbegin(); it != before.values.cend(); ++it) {
        const QString now = after.values.value(it.key());
        if (now != it.value())
            lines << QStringLiteral("%1: %2 -> %3").arg(it.key(), it.value(), now);
    }
    // The union of both sides, so that removed keys are looked at as well as added ones.
    QSet<QString> keys;
    for (auto it = storedBefore.cbegin(); it != storedBefore.cend(); ++it)
        keys.insert(it.key());
    for (auto it = storedAfter.cbegin(); it != storedAfter.cend(); ++it)
        keys.insert(it.key());
    // The order of a QSet is not fixed; sorting keeps the report the same from run to run.
    QStringList keyList = keys.values();
    keyList.sort();
    for (const QString &key : keyList) {
        const bool was = storedBefore.contains(key);
        const bool is = storedAfter.contains(key);
        // Presence is compared as well as the value, because value() gives an empty string for an
        // absent key and would make it look equal to a key stored empty.
        if (was == is && storedBefore.value(key) == storedAfter.value(key))
            continue;
        // The effect of a covered key was already judged by its reading. If Comm/CommType was
        // absent and read as 1, storing 1 changes the file but not the reading, and that is
        // allowed.
        if (after.covered.contains(key))
            continue;
        lines << QStringLiteral("%1 changed in the file (%2 -> %3) and no reader here reads it")
                     .arg(key, was ? storedBefore.value(key) : QStringLiteral("absent"),
                          is ? storedAfter.value(key) : QStringLiteral("absent"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Checks that confirming a settings dialog leaves the settings as they were. Two of the tests
// guard the main one: one checks that the list of dialogs is complete, the other that the second
// folder really differs from a fresh one, without which okKeepsValues() could pass by comparing
// defaults with defaults. The serial port list and the local code page are shared by the whole
// process, so cleanup() puts them back after each row.
class TstSettingsOk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everySettingsFormListed();
    void nonDefaultFolderSetsEveryKey();
    // Qt Test pairs a test slot with the slot of the same name ending in _data and runs the test
    // once per row that slot adds.
    void okKeepsValues_data();
    void okKeepsValues();
    void preferencesKeepCodePage_data();
    void preferencesKeepCodePage();
};

void TstSettingsOk::initTestCase() {
    // The dialogs see ttyS0 and ttyS1 on whatever machine the test runs, so the results do not
    // depend on its hardware.
    setSerialPortProvider([] { return kSerialPorts; });
}

void TstSettingsOk::cleanupTestCase() {
    setSerialPortProvider(nullptr);
}

void TstSettingsOk::cleanup() {
    // Qt Test calls this after each row, also when a check failed and left the test early. The
    // rows without serial ports install an empty list and preferencesKeepCodePage() sets a local
    // code page; neither may reach the next row.
    resetLocalCodec();
    setSerialPortProvider([] { return kSerialPorts; });
}

void TstSettingsOk::everySettingsFormListed() {
    QStringList rowForms;
    for (const SettingsCase &c : settingsCases())
        rowForms << c.form;
    const QString problem = formCoverageProblem(rowForms, notSettingsForms());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The second folder is worth its name only when every value read differs
// from the fresh folder's.
void TstSettingsOk::nonDefaultFolderSetsEveryKey() {
    // Declared outside the block so that the readings outlive the fresh folder, which is gone
    // before the second one is created.
    Readings fresh;
    {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        fresh = programReadings(folder);
    }
    ProgramFolder folder;
    // Called with the edition switches, its default, because the readings of vctdata.dat have to
    // differ as well.
    everyKeyOtherThanDefault(folder);
    const Readings other = programReadings(folder);
    QStringList same;
    // The fixture's scale library settings; the two import fields every
    // import needs (Save refuses settings without them).
    const QStringList fixed = {QStringLiteral("ScaleLibrary/"), QStringLiteral("/ChkPluName"),
                               QStringLiteral("/ChkLfCode")};
    for (auto it = fresh.values.cbegin(); it != fresh.values.cend(); ++it) {
        // A part of the name is enough to excuse a reading: "ScaleLibrary/" excuses the whole
        // group.
        const bool isFixed = std::any_of(fixed.cbegin(), fixed.cend(),
                                         [&it](const QString &part) { return it.key().contains(part); });
        // An excused reading may stay equal. One that the second folder lacks counts as empty and
        // is listed when the fresh value is empty too.
        if (other.values.value(it.key()) == it.value() && !isFixed)
            same << it.key() + QStringLiteral(" = ") + it.value();
    }
    QVERIFY2(same.isEmpty(), qPrintable(QStringLiteral("keys at their default: ") + same.join(QStringLiteral("; "))));
}

void TstSettingsOk::okKeepsValues_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("everyKeySet");
    QTest::addColumn<bool>("editions");
    // Passed as int because a column type has to be known to Qt's meta-type system, which the
    // local enum is not. okKeepsValues() casts it back.
    QTest::addColumn<int>("ports");
    QTest::addColumn<int>("commType"); // -1: as the folder has it
    const QList<SettingsCase> &cases = settingsCases();
    const int present = int(Ports::Present), unplugged = int(Ports::StoredUnplugged), none = int(Ports::None);
    // Three rows per case, and four more for the two communication dialogs: ten cases give 10 * 3
    // + 2 * 4 = 38 rows.
    for (int i = 0; i < cases.size(); ++i) {
        // Held in a variable because the pointer taken from it on the next line is valid only
        // while the array lives.
        const QByteArray rowName = cases.at(i).name.toUtf8();
        const char *name = rowName.constData();
        // The editions column has no effect here, since it is passed on only when every key is
        // set.
        QTest::addRow("%s fresh", name) << i << false << false << present << -1;
        QTest::addRow("%s every key set", name) << i << true << true << present << -1;
        QTest::addRow("%s every key set, editions off", name) << i << true << false << present << -1;
        // The hardware a stored port names may be absent as the dialog opens;
        // in TCP/IP mode the user never even looks at the port. Only the
        // communication dialogs show the port.
        if (cases.at(i).form != QLatin1String("yxcommunicationconfig.ui"))
            continue;
        // The last column is the stored communication type: 0 for RS232 and 1 for TCP/IP. These
        // rows set every key first, so a stored port exists that can be missing from the machine.
        QTest::addRow("%s RS232, stored port unplugged", name) << i << true << true << unplugged << 0;
        QTest::addRow("%s TCP/IP, stored port unplugged", name) << i << true << true << unplugged << 1;
        QTest::addRow("%s RS232, no serial port", name) << i << true << true << none << 0;
        QTest::addRow("%s TCP/IP, no serial port", name) << i << true << true << none << 1;
    }
}

// The order is the point of this test: fill the folder, start the program, log in, take the first
// readings, confirm the dialog, wait until its windows are gone, then read again. Readings taken
// earlier or later would blame the dialog for what the start stored or miss what OK stored.
void TstSettingsOk::okKeepsValues() {
    QFETCH(int, index);
    QFETCH(bool, everyKeySet);
    QFETCH(bool, editions);
    QFETCH(int, ports);
    QFETCH(int, commType);
    const SettingsCase &c = settingsCases().at(index);

    ProgramFolder folder;
    QVERIFY(folder.isValid());
    // This comes first so that the settings of the row, stored below, replace the general ones and
    // not the reverse.
    if (everyKeySet)
        everyKeyOtherThanDefault(folder, editions);
    if (commType >= 0)
        folder.setValue(kSystem, QStringLiteral("Comm/CommType"), commType);
    // For an unplugged adapter the stored port becomes ttyUSB7, which is not among ttyS0 and
    // ttyS1. Without serial ports the stored name stays ttyS1 and the list is empty; cleanup()
    // puts the list back.
    switch (Ports(ports)) {
    case Ports::Present:
        break;
    case Ports::StoredUnplugged:
        folder.setValue(kSystem, QStringLiteral("Comm/Port"), kUnpluggedPort);
        break;
    case Ports::None:
        setSerialPortProvider([] { return QStringList(); });
        break;
    }
    // Last before the start, so that it wins over the values stored above. The WeightUnitValues
    // case needs ChkWeightUnit at 1 whatever everyKeyOtherThanDefault() wrote there.
    if (c.prepare)
        c.prepare(folder);
    // Read from the file and not derived from the row, because the switch can come from
    // everyKeyOtherThanDefault() as well as from the prepare step of the SystemPassword case.
    const bool login = c.program == Program::Manager &&
                       YxConfig(folder.file(kSystem), nullptr, YxConfig::Detached).getBool(QStringLiteral("Function"), QStringLiteral("IsLoginPwd"));
    if (login) {
        const QString password = expectedLoginPassword();
        // Registered before the program is started, since the login dialog comes up during the
        // start. The password is captured by value because the handler runs after this block has
        // ended.
        whenWindowShown("LoginDialog", [password](QWidget *dialog) {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
                QTest::keyClicks(edit, password);
            clickButton(dialog, QStringLiteral("pushButton"));
        });
    }
    ProgramRun run(c.program, folder);
    QWidget *main = run.mainWindow();
    QVERIFY(main && main->isVisible());
    // The settings commands wait behind the login, so the test does not go on until the state says
    // logged in, for at most 20 seconds.
    if (login)
        QTRY_COMPARE_WITH_TIMEOUT(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn), 20000);

    // What the start itself stored has to be in the files before the first readings, or it would
    // look like a change made by the dialog.
    run.syncSettings();
    const QMap<QString, QString> storedBefore = storedTexts(folder);
    const Readings before = programReadings(folder);

    // Declared before the step handler that keeps a pointer to it, so it is destroyed after that
    // handler.
    QStringList problems;
    const WindowSteps between(c.through, &problems);
    // A QPointer turns null when the dialog is deleted, which may happen as soon as OK closes it.
    // The check after the click relies on that.
    QPointer<QWidget> target;
    bool acted = false;
    whenWindowShown(c.windowClass, [&](QWidget *w) {
        target = w;
        // Set before the click, not after it: OK may open a transfer window and stay inside its
        // event loop, and the sweeper closes such windows only once this is true.
        acted = true;
        if (!clickButton(w, QLatin1String(c.ok))) {
            problems << QStringLiteral("no button %1 to click").arg(QLatin1String(c.ok));
        }
        // Gives the dialog time to close before its visibility is judged.
        settle();
        if (target && target->isVisible()) {
            if (c.okCloses)
                problems << QStringLiteral("OK did not close the dialog");
            // Reached for a dialog that keeps open by design as well as for one that should have
            // closed. Leaving it open would stall the wait for the dialogs to go.
            target->close();
        }
    });
    // Whatever OK starts (a transfer, a download) is closed as its close
    // button closes it.
    WindowSweeper sweeper(
        [&](QWidget *w) { return !acted || w == main || w == target || between.contains(w); });
    // The predicate above names the windows to leave alone: before the click that is each of them,
    // afterwards the main window, the dialog under test and the windows on the way to it.
    sweeper.start();

    // The handlers and the sweeper have to be in place by now, because a command that runs a modal
    // dialog returns only after that dialog has closed.
    c.open(run);
    // A failed check inside the command leaves the command but not this function, so the failure
    // has to be asked for here.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(acted, "the dialog never came up", 20000);
    // A transfer started by OK may still be running. Reading the settings waits until no dialog is
    // visible, for at most 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow("QDialog", main), 30000);
    sweeper.stop();
    settle();

    // Brings what OK stored into the files, as before the first readings, so that both sides are
    // taken in the same state.
    run.syncSettings();
    const QMap<QString, QString> storedAfter = storedTexts(folder);
    const Readings after = programReadings(folder);
    // A message after OK is a refusal (the label editor's transfer, which
    // fails here, reports its own end).
    if (!run.prompt.messages.isEmpty() && !c.okRefuses && c.program == Program::Manager)
        problems << QStringLiteral("messages: ") + run.prompt.messages.join(QStringLiteral("; "));
    problems << sweeper.refusals();
    // Checked before the differences: if the button was missing or the dialog refused, unchanged
    // settings would prove nothing.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    const QString differences = describeDifferences(before, after, storedBefore, storedAfter);
    QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("OK without an edit changed:\n") + differences));
}

// The code page of PLU names (the scale, the hotkey editor, the sale-detail
// export) stays as it was when Preferences is confirmed after another edit.
void TstSettingsOk::preferencesKeepCodePage_data() {
    // The columns say whether the key is stored at all, its text, and the codec expected both
    // before and after the dialog.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("codecUsed");
    // With the key absent the local code page set by the test applies, windows-1252. The next row
    // expects the same for a key stored empty.
    QTest::newRow("none set") << false << QString() << QByteArray("windows-1252");
    QTest::newRow("empty") << true << QString() << QByteArray("windows-1252");
    QTest::newRow("one the list does not offer") << true << QStringLiteral("ISO-8859-15")
                                                 << QByteArray("ISO-8859-15");
    // The setting is stored as "BIG5" while the codec calls itself "Big5"; the comparison uses the
    // codec's own name.
    QTest::newRow("one the list offers") << true << QStringLiteral("BIG5") << QByteArray("Big5");
}

void TstSettingsOk::preferencesKeepCodePage() {
    QFETCH(bool, stored);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, codecUsed);
    // The local code page of a shop's Windows machine.
    QVERIFY(setLocalCodecName("windows-1252"));
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    if (stored)
        folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/CharEncoding"), encoding);
    ProgramRun run(Program::Manager, folder);
    // Checks the starting point. If the program began with another codec, the same check after the
    // dialog would say nothing about Preferences.
    QCOMPARE(configuredCodec()->name(), codecUsed);

    bool confirmed = false;
    // Registered before the command is triggered, so that the dialog is answered when it appears.
    whenWindowShown("preferencesDialog", [&](QWidget *dialog) {
        auto *uploadTime = dialog->findChild<QTimeEdit *>(QStringLiteral("tmrUploadSalesTime"));
        // Moves the upload time by an hour to give the dialog a real edit to store. QTime wraps at
        // midnight, so 23:30 becomes 00:30 and the time stays valid.
        if (uploadTime)
            uploadTime->setTime(uploadTime->time().addSecs(3600));
        confirmed = clickButton(dialog, QStringLiteral("btnOk"));
    });
    QVERIFY(run.trigger("actionPreferences"));
    // Without this the test would also pass when the dialog never appeared or its button was not
    // found.
    QVERIFY(confirmed);

    QCOMPARE(configuredCodec()->name(), codecUsed);
    // The two umlauts exist in windows-1252 and in ISO-8859-15 but not in Big5, so the way there
    // and back is checked for the first two alone.
    const QString name = QStringLiteral("K\u00e4se gr\u00fcn");
    if (codecUsed != "Big5")
        QCOMPARE(configuredCodec()->toUnicode(toConfiguredEncoding(name)), name);
}

GLOBALAPP_TEST_MAIN(TstSettingsOk)

#include "tst_settings_ok.moc"
