#include "transfer/updatepackage.h"

#include "app/boundedzip.h"
#include "app/helpers.h"
#include "app/plainini.h"
#include "app/safepath.h"
#include "jobs/scalecolumns.h"
#include "comm/scalelibraryname.h"
#include "app/tables.h"
#include "app/yxconfig.h"
#include "app/yxupdatefilecfg.h"
#include "transfer/ziparchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

constexpr int FieldPluFile = 6;
constexpr int FieldLabelD0 = 8;
constexpr int FieldLabelD1 = 9;
constexpr int FieldHotkey = 10;
constexpr int WeightUnitKeys = 25;

// Copies workDir/name to packageDir/name when both stay inside their folders.
void copyIntoPackage(const QString &workDir, const QString &packageDir, const QString &name) {
    if (name.isEmpty())
        return;
    const QString source = confinedPath(workDir, name);
    const QString target = confinedPath(packageDir, name);
    if (source.isEmpty() || target.isEmpty())
        return;
    copyFileToDir(source, target, true);
}

// The parts of an entry name ("/" or "\\" between them, "." and empty parts left out).
QStringList nameParts(const QString &name) {
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    QStringList parts = name.split(separator, Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts;
}

// What the program directory itself holds (the work directory is often the
// program directory): a package never writes these, nor a folder in their
// place, whatever its ftpupdate.cfg names.
bool isProgramOwnName(const QString &topLevel) {
    static const QStringList own = [] {
        const QStringList others = {
            // folders
            QStringLiteral("DB"), QStringLiteral("Log"), QStringLiteral("Images"), QStringLiteral("Lang"),
            QStringLiteral("ftpDownload"),
            // data files
            rareCharFileName, QStringLiteral("DeptSet.dat"), QStringLiteral("IMPY.bin"),
            QStringLiteral("facconfig.ini"),
            // the programs and the scale library
            QStringLiteral("VKT500"), QStringLiteral("YXVKTLabel"), scaleLibraryFileName()};
        return SettingsFile::all() + others;
    }();
    for (const QString &name : own) {
        if (topLevel.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The kinds of file the table of scales names, by extension, as the file
// pane's filters name them.
bool isTableFileKind(const QString &fileName) {
    static const char *const kinds[] = {"txp",    "PLU", "TXT", "scr",  "rml",
                                        "HotKey", "key", "MSG", "NMSG", "Info"};
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QString suffix = fileName.mid(dot + 1);
    for (const char *kind : kinds) {
        if (suffix.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

PackageNameFault packageFileNameFault(const QString &name) {
    // Checked as a name below any folder: the rule does not depend on where.
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ||
        confinedPath(QStringLiteral("/w"), name).isEmpty())
        return PackageNameFault::Invalid;
    const QStringList parts = nameParts(name);
    if (parts.isEmpty())
        return PackageNameFault::Invalid;
    if (isProgramOwnName(parts.first()))
        return PackageNameFault::ProgramOwn;
    for (const QString &part : parts) {
        if (!fileSystemTakesName(part))
            return PackageNameFault::TooLong;
    }
    return PackageNameFault::None;
}

PackageNameFault packageFileNameFault(const QString &folder, const QString &name) {
    const PackageNameFault fault = packageFileNameFault(name);
    if (fault != PackageNameFault::None)
        return fault;
    const QString path = confinedPath(folder, name);
    if (path.isEmpty())
        return PackageNameFault::Invalid;
    return fileSystemTakesPath(path) ? PackageNameFault::None : PackageNameFault::TooLong;
}

bool updatePackageCarries(const QString &name, const QStringList &namedFiles) {
    const QStringList parts = nameParts(name);
    if (parts.isEmpty())
        return false;
    // Its own settings at the top.
    if (parts.size() == 1 && !name.endsWith(QLatin1Char('/')) &&
        parts.first().compare(SettingsFile::FtpUpdate, Qt::CaseInsensitive) == 0)
        return true;
    // Folders for the files below (made only for a file), by the same rule.
    if (name.endsWith(QLatin1Char('/')))
        return packageFileNameFault(name.left(name.size() - 1)) == PackageNameFault::None;
    // Nothing else the writer would refuse to pack.
    if (packageFileNameFault(name) != PackageNameFault::None)
        return false;
    if (isTableFileKind(parts.last()))
        return true;
    const QString joined = parts.join(QLatin1Char('/'));
    for (const QString &named : namedFiles) {
        if (nameParts(named).join(QLatin1Char('/')) == joined)
            return true;
    }
    return false;
}

QStringList updatePackageNamedFiles(const QByteArray &config) {
    QSettings::SettingsMap keys;
    parsePlainIni(config.left(int(MaxUpdateConfigBytes)), keys);
    const QString group = UpdateKey::GroupUpdateSet.toLower() + QLatin1Char('/');
    QStringList names;
    for (const QString &key :
         {UpdateKey::PluFile, UpdateKey::LabelD0, UpdateKey::LabelD1, UpdateKey::HotKeyfile}) {
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
            if (it.key().toLower() == group + key.toLower()) {
                names << it.value().toString();
                break;
            }
        }
    }
    names.removeAll(QString());
    return names;
}

UnpackedUpdate unpackUpdatePackage(const QString &zipPath, const QString &workDir, qint64 maxTotalBytes) {
    UnpackedUpdate out;
    // The names its ftpupdate.cfg gives the rows travel with it, whatever
    // kind of file they name.
    QStringList named;
    {
        const BoundedZipReader zip(zipPath);
        for (int i = 0; i < zip.entries().size(); ++i) {
            if (zip.entries().at(i).name.compare(SettingsFile::FtpUpdate, Qt::CaseInsensitive) == 0) {
                const QByteArray config = zip.entryData(i, MaxUpdateConfigBytes);
                // Checked here, off the GUI thread, by the rules of every
                // settings file: a package whose ftpupdate.cfg is none is
                // not unpacked at all.
                if (!settingsBytesRefusal(config, zip.entries().at(i).name).isEmpty()) {
                    out.refused = zip.entries().at(i).name;
                    return out;
                }
                named = updatePackageNamedFiles(config);
                break;
            }
        }
    }
    const ZipEntryFilter accept = [named](const QString &name) { return updatePackageCarries(name, named); };
    out.complete =
        unzipTo(zipPath, workDir, &out.written, MaxZipEntryBytes, accept, &out.refused, maxTotalBytes);
    return out;
}

QVariant updatePackageValue(const QVariant &value) {
    const QString text = value.toString();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        return toDecimal(text);
    case QMetaType::QString:
        return text;
    default:
        return value;
    }
}

int writeUpdatePackage(const QStringList &rowFields, const QString &pluFile, const QString &scaleName,
                       const QString &workDir, const QString &exportDir, YxConfig &system,
                       QString *refusedName) {
    if (refusedName)
        refusedName->clear();
    if (exportDir.isEmpty() || workDir.isEmpty())
        return -1;
    // The name comes from a table cell: its folder must stay in the export directory.
    const QString packageDir = confinedPath(exportDir, scaleName);
    if (packageDir.isEmpty())
        return -1;
    const QString labelD0 = rowFields.value(FieldLabelD0);
    const QString labelD1 = rowFields.value(FieldLabelD1);
    const QString hotkeyFile = rowFields.value(FieldHotkey);
    // The archive carries ftpupdate.cfg and every file the row names, by
    // the names ftpupdate.cfg gives. A name the shops refuse (one that would
    // leave the work folder, one of the program folder's own, one longer
    // than a file system takes) cannot travel: the package is not written,
    // rather than sent to be refused by every shop.
    QStringList carried{SettingsFile::FtpUpdate};
    for (const QString &name : {pluFile, labelD0, labelD1, hotkeyFile}) {
        if (name.isEmpty())
            continue;
        if (packageFileNameFault(workDir, name) != PackageNameFault::None ||
            packageFileNameFault(packageDir, name) != PackageNameFault::None) {
            if (refusedName)
                *refusedName = name;
            return -1;
        }
        carried << name;
    }

    removeDirRecursive(packageDir, false);
    if (!QDir().mkpath(packageDir))
        return -1;

    copyIntoPackage(workDir, packageDir, pluFile);

    {
        YxUpdatefileCfg cfg(packageDir + QStringLiteral("/ftpupdate.cfg"));
        cfg.setUpdateTime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
        cfg.setPluFile(pluFile);
        cfg.setLabelD0(labelD0);
        cfg.setLabelD1(labelD1);
        cfg.setHotKeyFile(hotkeyFile);
        for (int k = 0; k < WeightUnitKeys; ++k) {
            const QString key = QString::number(k);
            cfg.setValue(UpdateKey::GroupUserWeightUnit, key,
                         system.getString(SysKey::GroupUserWeightUnit, key, QString()));
        }
        for (const QString &key : system.groupKeys(SysKey::GroupDefault))
            cfg.setValue(SysKey::GroupDefault, key,
                         updatePackageValue(system.value(SysKey::GroupDefault, key)));
        if (!cfg.sync())
            return -1; // a package without its settings file is no package
    }

    copyIntoPackage(workDir, packageDir, labelD0);
    copyIntoPackage(workDir, packageDir, labelD1);
    copyIntoPackage(workDir, packageDir, hotkeyFile);

    const QString zipPath = packageDir + QLatin1Char('/') + scaleName + QStringLiteral(".zip");
    if (QFile::exists(zipPath))
        QFile::remove(zipPath);
    return zipNamedFiles(packageDir, carried, zipPath) ? 0 : -1;
}

AppliedUpdate applyUpdateConfig(const QString &workDir, YxConfig &system, QStandardItemModel *model) {
    AppliedUpdate out;
    const QString cfgPath = workDir + QStringLiteral("/ftpupdate.cfg");
    if (workDir.isEmpty() || !QFile::exists(cfgPath))
        return out;
    // Read once, bounded: the keys of group Default are looked up in this
    // index, not one search of the whole file per key.
    QSettings::SettingsMap keys;
    {
        QFile file(cfgPath);
        if (QFileInfo(cfgPath).size() > MaxUpdateConfigBytes || !file.open(QIODevice::ReadOnly)) {
            out.result = -1;
            return out;
        }
        const QByteArray config = file.read(MaxUpdateConfigBytes + 1);
        if (!settingsBytesRefusal(config, cfgPath).isEmpty()) {
            out.result = -1;
            return out;
        }
        parsePlainIni(config, keys);
        if (keys.size() > MaxUpdateConfigKeys) {
            out.result = -1;
            return out;
        }
    }
    QHash<QString, QVariant> defaults; // lower-case key of group Default -> value
    const QString defaultPrefix = SysKey::GroupDefault.toLower() + QLatin1Char('/');
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const QString lower = it.key().toLower();
        if (lower.startsWith(defaultPrefix) && !defaults.contains(lower.mid(defaultPrefix.size())))
            defaults.insert(lower.mid(defaultPrefix.size()), it.value());
    }

    YxUpdatefileCfg cfg(cfgPath);
    out.pluFile = cfg.pluFile();
    out.labelD0 = cfg.labelD0();
    out.labelD1 = cfg.labelD1();
    out.hotkeyFile = cfg.hotKeyFile();
    // The names reach table cells and, through them, paths of the work
    // directory: only names the package writer would have written.
    for (const QString &name : {out.pluFile, out.labelD0, out.labelD1, out.hotkeyFile}) {
        if (!name.isEmpty() && packageFileNameFault(workDir, name) != PackageNameFault::None) {
            out.result = -1;
            return out;
        }
    }

    for (int k = 0; k < WeightUnitKeys; ++k) {
        const QString key = QString::number(k);
        if (cfg.contains(UpdateKey::GroupUserWeightUnit, key))
            system.setValue(SysKey::GroupUserWeightUnit, key,
                            cfg.getString(UpdateKey::GroupUserWeightUnit, key));
    }
    for (const QString &key : system.groupKeys(SysKey::GroupDefault)) {
        const auto it = defaults.constFind(key.toLower());
        if (it != defaults.constEnd())
            system.setValue(SysKey::GroupDefault, key, updatePackageValue(it.value()));
    }
    system.sync();
    system.load();
    out.result = 0;

    if (out.pluFile.isEmpty() || !model)
        return out;
    const struct {
        int column;
        QString text;
    } cells[] = {
        {ColPluUpdateFile, out.pluFile}, {ColPluFile, out.pluFile}, {ColLabelD0, out.labelD0},
        {ColLabelD1, out.labelD1}, {ColHotkeyFile, out.hotkeyFile}};
    for (int row = 0; row < model->rowCount() && row < ScaleRowCount; ++row) {
        QStandardItem *check = model->item(row, ColSelected);
        bool ok = false;
        if (!check || check->data(Qt::CheckStateRole).toInt(&ok) != Qt::Checked || !ok)
            continue;
        for (const auto &cell : cells) {
            QStandardItem *item = model->item(row, cell.column);
            if (!item || item->text().compare(cell.text, Qt::CaseInsensitive) == 0)
                continue;
            item->setText(cell.text);
            out.cellsChanged = true;
        }
    }
    return out;
}
