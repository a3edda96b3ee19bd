/*
 * Offers the switches of the edition file as typed getters over plain members. The private load()
 * fills the members during construction, so a getter costs no file access and a later change of
 * the file shows only in a newly built object. Other code reaches the shared object through
 * g_VerContrlConfig, which has to be checked for nullptr where the main window may not exist.
 */
#pragma once

#include "app/baseconfig.h"

#include <QString>

// Edition and feature switches of vctdata.dat, read once at construction
// into the object; read only (no setters, no save). The members
// never change after the constructor, so any thread may call the getters.
class VerContrlConfig : public BaseConfig {
    Q_OBJECT
public:
    // Reads the file before it returns, so the getters are usable at once. The parent is accepted
    // but not used, so it does not take ownership.
    explicit VerContrlConfig(const QString &filePath, QObject *parent = nullptr);
    // Resets g_VerContrlConfig to nullptr when it points at this object, so no dangling pointer
    // stays behind.
    ~VerContrlConfig() override;

    bool isNewCardMsg() const { return m_isNewCardMsg; }
    bool isFtpServer() const { return m_isFtpServer; }
    bool isExtendNewCusBar() const { return m_isExtendNewCusBar; }
    bool isModifyPluPrompt() const { return m_isModifyPluPrompt; }
    // Number from the file, 10 by default; load() applies no range check, so a caller that needs
    // bounds must apply them.
    int codeLen() const { return m_codeLen; }
    bool isShowInputA_Z() const { return m_isShowInputA_Z; }
    bool isShowPluAddinfo() const { return m_isShowPluAddinfo; }
    bool isShowDisCountedPrice() const { return m_isShowDisCountedPrice; }
    bool isShowLablebin() const { return m_isShowLablebin; }
    bool isShowScaleStatus() const { return m_isShowScaleStatus; }
    bool isShowProductSNInfo() const { return m_isShowProductSNInfo; }
    bool isShowSyncPrnUnitPrice() const { return m_isShowSyncPrnUnitPrice; }
    // Protocol numbers are handed out as stored, 0 by default, without a check against known
    // protocols.
    int defaultCommsProto() const { return m_defaultCommsProto; }
    int upgradeFirmwareProto() const { return m_upgradeFirmwareProto; }
    int isShowPrnDateInfo() const { return m_isShowPrnDateInfo; } // integer 0/1
    bool isShowLfcodePRNLen() const { return m_isShowLfcodePRNLen; }
    bool isShowFirmwareVerOnTest() const { return m_isShowFirmwareVerOnTest; }
    bool isShowNoRound() const { return m_isShowNoRound; }
    bool isShowFloatingClerk() const { return m_isShowFloatingClerk; }
    bool isShowQrcodeOpPCSWeight() const { return m_isShowQrcodeOpPCSWeight; }
    bool isPrnOriginalPrice() const { return m_isPrnOriginalPrice; }
    bool barATOZIsLowercase() const { return m_barATOZIsLowercase; }
    bool isShowBathHeadInfo() const { return m_isShowBathHeadInfo; }
    bool isGenUpdatelog() const { return m_isGenUpdatelog; }
    // True by default, unlike the other switches: a file without the key turns this one on.
    bool isShowfreeSalepluSet() const { return m_isShowfreeSalepluSet; }
    bool isShowMertalDailyReport() const { return m_isShowMertalDailyReport; }
    bool isCreateCN13x24Fnt() const { return m_isCreateCN13x24Fnt; }
    bool isUsePluName2() const { return m_isUsePluName2; }
    bool isShowPcsAmount() const { return m_isShowPcsAmount; }
    bool isUseAI() const { return m_isUseAI; }
    bool isShowPinYinInputmethod() const { return m_isShowPinYinInputmethod; }
    bool isShowSerialNumber() const { return m_isShowSerialNumber; }
    bool isShowGSTSet() const { return m_isShowGSTSet; }
    // Read from the "Setting" group; 0 by default and not range-checked.
    int lfcodeLen() const { return m_lfcodeLen; }
    // Text from the "Version" group, "V2.0.3" by default.
    QString version() const { return m_version; }
    QString companyID() const { return m_companyID; } // upper case

private:
    // Called by the constructor alone. Calling it later would break the rule that lets threads use
    // the getters without a lock.
    void load();

    // Group names used as lookup arguments in load(); the constructor sets them first, since an
    // empty name would look in the wrong place.
    QString m_groupFunction;
    QString m_groupVersion;
    QString m_groupSetting;

    // The initial values below only hold until load() runs in the constructor. The defaults that
    // count are those passed in load(), so a changed default belongs there.
    bool m_isNewCardMsg = false;
    bool m_isFtpServer = false;
    bool m_isExtendNewCusBar = false;
    bool m_isModifyPluPrompt = false;
    int m_codeLen = 10;
    bool m_isShowInputA_Z = false;
    bool m_isShowPluAddinfo = false;
    bool m_isShowDisCountedPrice = false;
    bool m_isShowLablebin = false;
    bool m_isShowScaleStatus = false;
    bool m_isShowProductSNInfo = false;
    bool m_isShowSyncPrnUnitPrice = false;
    int m_defaultCommsProto = 0;
    int m_upgradeFirmwareProto = 0;
    // An int on purpose, though load() stores only 0 or 1: it is compared with an integer setting
    // of another file.
    int m_isShowPrnDateInfo = 0;
    bool m_isShowLfcodePRNLen = false;
    bool m_isShowFirmwareVerOnTest = false;
    bool m_isShowNoRound = false;
    bool m_isShowFloatingClerk = false;
    bool m_isShowQrcodeOpPCSWeight = false;
    bool m_isPrnOriginalPrice = false;
    bool m_barATOZIsLowercase = false;
    bool m_isShowBathHeadInfo = false;
    bool m_isGenUpdatelog = false;
    // Starts false, but load() makes it true unless the file says otherwise.
    bool m_isShowfreeSalepluSet = false;
    bool m_isShowMertalDailyReport = false;
    bool m_isCreateCN13x24Fnt = false;
    bool m_isUsePluName2 = false;
    bool m_isShowPcsAmount = false;
    bool m_isUseAI = false;
    bool m_isShowPinYinInputmethod = false;
    bool m_isShowSerialNumber = false;
    bool m_isShowGSTSet = false;
    int m_lfcodeLen = 0;
    QString m_version;
    // Already upper case, and empty by default; compare it with upper-case text.
    QString m_companyID;
};

// Program-wide object over vctdata.dat; nullptr outside the main window's life.
extern VerContrlConfig *g_VerContrlConfig;
