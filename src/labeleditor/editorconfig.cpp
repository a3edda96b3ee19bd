/*
 * Reads typed settings out of two files, with a fallback value for each key. YxConfig goes back to
 * BaseConfig on every call, so a getter sees what a setter has just stored. VerContrlConfig
 * instead copies its keys into members while it is constructed, and its inline getters return
 * those copies until load() runs again. The three global pointers start null and are filled by
 * createEditorSettings(), which has to run before they are used.
 */
#include "labeleditor/editorconfig.h"

#include "app/baseconfig.h"
#include "labeleditor/editortables.h"
#include "app/plainini.h"

#include <QMutexLocker>
#include <QSettings>
#include <QTextCodec>

namespace labeleditor {

YxConfig *g_YxConfig = nullptr;
QSettings *g_SystemSettings = nullptr;
VerContrlConfig *g_VerContrlConfig = nullptr;

// The caller owns the result, as it has no parent. The codec is set straight after construction
// because QSettings needs it before the first key is read or written.
QSettings *newPlainSettings(const QString &filePath) {
    auto *settings = new QSettings(settingsFileToOpen(filePath), plainIniFormat());
    settings->setIniCodec("UTF-8");
    return settings;
}

YxConfig::YxConfig(const QString &filePath) : BaseConfig(filePath, nullptr) {}

YxConfig::~YxConfig() = default;

// An empty result makes createEditorSettings() choose "en_US" and write it to the file.
QString YxConfig::language() const {
    return getString(EditorGroup::Language, QStringLiteral("Language"), QString());
}

// 1 selects TCP/IP and 0 RS232, so a file without the key means a network scale.
int YxConfig::commType() const {
    return getInt(EditorGroup::Comm, QStringLiteral("CommType"), 1);
}

QString YxConfig::port() const {
    return getString(EditorGroup::Comm, QStringLiteral("Port"), QStringLiteral("COM1"));
}

int YxConfig::baudRate() const {
    return getInt(EditorGroup::Comm, QStringLiteral("BaudRate"), 9600);
}

QString YxConfig::ip() const {
    return getString(EditorGroup::Comm, QStringLiteral("IP"), QString::fromLatin1(DefaultScaleIp));
}

// The empty default equals none of the edition names, so a missing key counts as no special
// edition.
QString YxConfig::companyID() const {
    return getString(EditorGroup::Version, QStringLiteral("CompanyID"), QString());
}

bool YxConfig::isMakeFont() const {
    return getBool(EditorGroup::Function, QStringLiteral("IsMakeFont"), false);
}

bool YxConfig::isShowVAT() const {
    return getBool(EditorGroup::Function, QStringLiteral("IsShowVAT"), false);
}

QString YxConfig::fileName() const {
    return getString(EditorGroup::LabelFile, QStringLiteral("fileName"), QString());
}

void YxConfig::setFileName(const QString &value) {
    // Written through at once: the settings object lives until the process
    // ends and is never destroyed, so nothing else would flush it.
    setValue(EditorGroup::LabelFile, QStringLiteral("fileName"), value);
    sync();
}

QString YxConfig::labelBinFile() const {
    return getString(EditorGroup::LabelFile, QStringLiteral("LabelBinFile"), QString());
}

void YxConfig::setLabelBinFile(const QString &value) {
    setValue(EditorGroup::LabelFile, QStringLiteral("LabelBinFile"), value);
    // Each setter flushes for itself, so changing both names writes the file twice.
    sync();
}

int YxConfig::lfcodeLen() const {
    return getInt(EditorGroup::Setting, QStringLiteral("LfcodeLen"), 6);
}

// Both group names must be set before load() runs, since it looks up every key through them.
VerContrlConfig::VerContrlConfig(const QString &filePath)
    : BaseConfig(filePath, nullptr),
      m_groupFunction(QStringLiteral("Function")),
      m_groupVersion(QStringLiteral("Version")) {
    load();
}

VerContrlConfig::~VerContrlConfig() = default;

// A missing key gives the default passed here, not the member's earlier value, so a second call
// resets a switch whose key has gone.
void VerContrlConfig::load() {
    const QString &f = m_groupFunction;
    m_isUseLabelPluName2 = getBool(f, QStringLiteral("isUseLabelPluName2"), false);
    IsShowLablebin = getBool(f, QStringLiteral("IsShowLablebin"), false);
    IsShowPluAddinfo = getBool(f, QStringLiteral("IsShowPluAddinfo"), false);
    IsShowSyncPrnUnitPrice = getBool(f, QStringLiteral("IsShowSyncPrnUnitPrice"), false);
    IsShowSupplierAndWeightRang = getBool(f, QStringLiteral("IsShowSupplierAndWeightRang"), false);
    IsCreateCN13x24Fnt = getBool(f, QStringLiteral("IsCreateCN13x24Fnt"), false);
    IsShowSolarDay = getBool(f, QStringLiteral("IsShowSolarDay"), false);
    IsShowLabelF0F1 = getBool(f, QStringLiteral("IsShowLabelF0F1"), false);
    IsShowSerialNumber = getBool(f, QStringLiteral("IsShowSerialNumber"), false);
    MessageRows = getInt(f, QStringLiteral("MessageRows"), 8);
    MaxLabelF0F1Width = getInt(f, QStringLiteral("MaxLabelF0F1Width"), 47);

    const QString &v = m_groupVersion;
    m_version = getString(v, QStringLiteral("version"), QStringLiteral("Version 2.0.3"));
    LabelShelfDaysUnit = getString(v, QStringLiteral("LabelShelfDaysUnit"), QStringLiteral("5/Day"));
}

} // namespace labeleditor
