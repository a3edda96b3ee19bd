/*
 * Gives a dialog test its own program directory, real settings objects over the files in it, and
 * recorders in place of message boxes, directory choosers and program starts. setUp installs the
 * directory and the recorders, writes the seed and then builds the settings objects, which the
 * dialogs reach through global pointers. Seeding and checking go through separate BaseConfig
 * objects on the same files, not through those globals. reopen destroys and rebuilds the objects,
 * so a test can tell stored values from values held in memory.
 */
#include "fixture_dialogs.h"

#include "app/ui/startup.h"

#include "app/baseconfig.h"
#include "app/dataimportcfg.h"
#include "app/ftpparamcfg.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QSettings>

QMessageBox::StandardButton DialogsPrompt::message(QWidget *, Kind kind, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton) {
    // Indexed by the numeric value of kind, so the order here must match the order of
    // Prompt::Kind.
    static const char *kinds[] = {"info", "warning", "critical", "question"};
    messages << QStringLiteral("%1|%2|%3").arg(QLatin1String(kinds[int(kind)]), title, text);
    // Scripted answers are used up one per box: with answers set to No, the first box gets No and
    // the second gets the default reply below.
    if (!answers.isEmpty())
        return answers.takeFirst();
    // The offered buttons decide, not the kind: an info box that offers Yes is answered Yes as
    // well.
    return (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

QString DialogsPrompt::existingDirectory(QWidget *, const QString &, const QString &dir) {
    directoryStarts << dir;
    return directories.isEmpty() ? QString() : directories.takeFirst();
}

bool DialogsLauncher::startDetached(const QString &program, const QStringList &args, const QString &) {
    started << (QStringList{program} + args).join(QLatin1Char(' '));
    return true;
}

bool DialogsLauncher::openWithDesktop(const QString &path) {
    opened << path;
    return true;
}

DialogsFixture::DialogsFixture() = default;

DialogsFixture::~DialogsFixture() {
    // The settings objects go first, while the program directory is still set. The prompt and
    // launcher are members, so the global hooks must let go of them before they are destroyed.
    tearDownObjects();
    setPrompt(nullptr);
    setLauncher(nullptr);
    setProgramDir(QString());
}

QString DialogsFixture::filePath(const QString &name) const {
    return m_dir.path() + QLatin1Char('/') + name;
}

void DialogsFixture::seedValue(const QString &file, const QString &groupKey, const QVariant &value) {
    BaseConfig cfg(filePath(file));
    // The first slash splits group from key, and later slashes stay in the key: "A/B/C" gives
    // group A and key B/C.
    cfg.setValue(groupKey.section(QLatin1Char('/'), 0, 0), groupKey.section(QLatin1Char('/'), 1), value);
    cfg.sync();
}

bool DialogsFixture::setUp(const SettingsSeed &seed) {
    if (!m_dir.isValid())
        return false;
    setProgramDir(m_dir.path());
    setPrompt(&prompt);
    setLauncher(&launcher);
    // Each file's BaseConfig is synced and destroyed before buildObjects runs, so the settings
    // objects start from the seeded files.
    for (auto f = seed.constBegin(); f != seed.constEnd(); ++f) {
        BaseConfig cfg(filePath(f.key()));
        for (auto v = f.value().constBegin(); v != f.value().constEnd(); ++v)
            cfg.setValue(v.key().section(QLatin1Char('/'), 0, 0), v.key().section(QLatin1Char('/'), 1),
                         v.value());
        cfg.sync();
    }
    buildObjects();
    return true;
}

void DialogsFixture::buildObjects() {
    // The label names are a program-wide array. They are put back to their keys before the
    // settings are built, so names from an earlier test do not linger.
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = labelTypeKeys[i];
    m_config = std::make_unique<YxConfig>(filePath(SettingsFile::System));
    m_local = std::make_unique<LocalConfig>(filePath(SettingsFile::Local));
    m_ftp = std::make_unique<FtpParamCfg>(filePath(SettingsFile::FtpParam));
    m_import = std::make_unique<DataImportCfg>(filePath(SettingsFile::DataImport));
    m_ver = std::make_unique<VerContrlConfig>(filePath(SettingsFile::VerContrl));
    g_Config = m_config.get();
    // The program-wide switch as start-up sets it from the language.
    g_IsChineseUi = isChineseLanguage(languageCode(*m_config));
    g_LocalConfig = m_local.get();
    g_FtpParamCfg = m_ftp.get();
    g_DataImportCfg = m_import.get();
    g_VerContrlConfig = m_ver.get();
}

void DialogsFixture::tearDownObjects() {
    // The globals are cleared before the objects behind them are destroyed, so none of them is
    // left dangling.
    g_IsChineseUi = false;
    g_Config = nullptr;
    g_LocalConfig = nullptr;
    g_FtpParamCfg = nullptr;
    g_DataImportCfg = nullptr;
    g_VerContrlConfig = nullptr;
    m_config.reset();
    m_local.reset();
    m_ftp.reset();
    m_import.reset();
    m_ver.reset();
}

void DialogsFixture::reopen() {
    tearDownObjects();
    buildObjects();
}

QVariant DialogsFixture::stored(const QString &file, const QString &groupKey) const {
    if (!QFile::exists(filePath(file)))
        return QVariant();
    BaseConfig cfg(filePath(file));
    const QString group = groupKey.section(QLatin1Char('/'), 0, 0);
    const QString key = groupKey.section(QLatin1Char('/'), 1);
    // Keeps an absent key apart from a stored empty text: the first gives an invalid QVariant, the
    // second a valid one, and hasKey relies on that difference.
    if (!cfg.contains(group, key))
        return QVariant();
    return cfg.value(group, key);
}

bool DialogsFixture::hasKey(const QString &file, const QString &groupKey) const {
    return stored(file, groupKey).isValid();
}

QStringList DialogsFixture::fileEntries(const QString &file) const {
    QStringList out;
    if (!QFile::exists(filePath(file)))
        return out;
    BaseConfig cfg(filePath(file));
    for (const QString &group : cfg.childGroups()) {
        for (const QString &key : cfg.childKeys(group))
            out << group + QLatin1Char('/') + key + QLatin1Char('=') + cfg.value(group, key).toString();
    }
    // Sorted so that two listings of the same file can be compared as a whole, whatever order the
    // groups come in.
    out.sort();
    return out;
}
