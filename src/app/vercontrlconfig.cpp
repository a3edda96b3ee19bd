/*
 * Fills the object with the edition and feature switches of one settings file. The constructor
 * names the three groups and then calls load(), which reads each key once with its default; after
 * that the getters use only the members. The destructor clears the program-wide pointer if it
 * refers to this object.
 */
#include "app/vercontrlconfig.h"

VerContrlConfig *g_VerContrlConfig = nullptr;

// Does not set g_VerContrlConfig; the code that creates the object has to. As the parent is
// ignored, that code must also delete it.
VerContrlConfig::VerContrlConfig(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // the parent is not passed on.
    m_groupFunction = QStringLiteral("Function");
    m_groupVersion = QStringLiteral("Version");
    m_groupSetting = QStringLiteral("Setting");
    // Must come after the group names, which load() uses for its lookups.
    load();
}

VerContrlConfig::~VerContrlConfig() {
    // Destroying a second object leaves the pointer to the first untouched.
    if (g_VerContrlConfig == this)
        g_VerContrlConfig = nullptr;
}

void VerContrlConfig::load() {
    const QString &f = m_groupFunction;
    // b and i read from the "Function" group; keys of the other groups call getInt and getString
    // directly.
    auto b = [&](const char *key, bool def) { return getBool(f, QLatin1String(key), def); };
    auto i = [&](const char *key, int def) { return getInt(f, QLatin1String(key), def); };
    m_isNewCardMsg = b("IsNewCardMsg", false);
    m_isFtpServer = b("IsFtpServer", false);
    m_isExtendNewCusBar = b("IsExtendNewCusBar", false);
    m_isModifyPluPrompt = b("IsModifyPluPrompt", false);
    m_codeLen = i("CodeLen", 10);
    m_isShowInputA_Z = b("IsShowInputA_Z", false);
    m_isShowPluAddinfo = b("IsShowPluAddinfo", false);
    m_isShowDisCountedPrice = b("IsShowDisCountedPrice", false);
    m_isShowLablebin = b("IsShowLablebin", false);
    m_isShowScaleStatus = b("IsShowScaleStatus", false);
    m_isShowProductSNInfo = b("IsShowProductSNInfo", false);
    m_isShowSyncPrnUnitPrice = b("IsShowSyncPrnUnitPrice", false);
    m_defaultCommsProto = i("DefaultCommsProto", 0);
    m_upgradeFirmwareProto = i("UpgradeFirmwareProto", 0);
    // Held as an integer 0/1 (the main window compares it with SYSTEM.CFG's integer).
    m_isShowPrnDateInfo = b("IsShowPrnDateInfo", false) ? 1 : 0;
    m_isShowLfcodePRNLen = b("IsShowLfcodePRNLen", false);
    m_isShowFirmwareVerOnTest = b("IsShowFirmwareVerOnTest", false);
    m_isShowNoRound = b("IsShowNoRound", false);
    m_isShowFloatingClerk = b("IsShowFloatingClerk", false);
    m_isShowQrcodeOpPCSWeight = b("IsShowQrcodeOpPCSWeight", false);
    m_isPrnOriginalPrice = b("IsPrnOriginalPrice", false);
    m_barATOZIsLowercase = b("BarATOZIsLowercase", false);
    m_isShowBathHeadInfo = b("IsShowBathHeadInfo", false);
    m_isGenUpdatelog = b("IsGenUpdatelog", false);
    // The one switch here whose default is true.
    m_isShowfreeSalepluSet = b("IsShowfreeSalepluSet", true);
    m_isShowMertalDailyReport = b("IsShowMertalDailyReport", false);
    m_isCreateCN13x24Fnt = b("IsCreateCN13x24Fnt", false);
    // This key begins with a small "i", unlike its neighbours; the spelling must match the file.
    m_isUsePluName2 = b("isUsePluName2", false);
    m_isShowPcsAmount = b("IsShowPcsAmount", false);
    m_isUseAI = b("IsUseAI", false);
    m_isShowPinYinInputmethod = b("IsShowPinYinInputmethod", false);
    m_isShowSerialNumber = b("IsShowSerialNumber", false);
    m_isShowGSTSet = b("IsShowGSTSet", false);
    // Comes from the "Setting" group, not from "Function" like the values above.
    m_lfcodeLen = getInt(m_groupSetting, QStringLiteral("LfcodeLen"), 0);
    m_version = getString(m_groupVersion, QStringLiteral("version"), QStringLiteral("V2.0.3"));
    // Upper-cased once here, so callers compare with upper-case text: "ab1" is held as "AB1". A
    // missing key gives an empty string.
    m_companyID = getString(m_groupVersion, QStringLiteral("CompanyID"), QString()).toUpper();
}
