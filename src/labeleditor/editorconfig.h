#pragma once

#include "app/baseconfig.h"

#include <QString>

class QSettings;

namespace labeleditor {

// The label editor's view of SYSTEM.CFG. It keeps no copy of any value: every
// getter asks the file's handle, every setter writes at once (and is flushed
// at once, so the last label is remembered however the program ends). The
// accessors are serialised on the base's lock, so the transfer thread may
// read companyID() while the window writes.
class YxConfig : public BaseConfig {
    Q_OBJECT
public:
    explicit YxConfig(const QString &filePath);
    ~YxConfig() override;

    QString language() const;
    int commType() const;
    QString port() const;
    int baudRate() const;
    QString ip() const;
    QString companyID() const;
    bool isMakeFont() const;
    bool isShowVAT() const;
    QString fileName() const;
    void setFileName(const QString &value);
    QString labelBinFile() const;
    void setLabelBinFile(const QString &value);
    int lfcodeLen() const;
};

// The label editor's edition and feature switches of vctdata.dat, read once
// by the constructor; never written.
class VerContrlConfig : public BaseConfig {
    Q_OBJECT
public:
    explicit VerContrlConfig(const QString &filePath);
    ~VerContrlConfig() override;

    bool isUseLabelPluName2() const { return m_isUseLabelPluName2; }
    bool isShowLablebin() const { return IsShowLablebin; }
    bool isShowPluAddinfo() const { return IsShowPluAddinfo; }
    bool isShowSyncPrnUnitPrice() const { return IsShowSyncPrnUnitPrice; }
    bool isShowSupplierAndWeightRang() const { return IsShowSupplierAndWeightRang; }
    bool isCreateCN13x24Fnt() const { return IsCreateCN13x24Fnt; }
    bool isShowSolarDay() const { return IsShowSolarDay; }
    bool isShowLabelF0F1() const { return IsShowLabelF0F1; }
    bool isShowSerialNumber() const { return IsShowSerialNumber; }
    QString version() const { return m_version; }
    QString labelShelfDaysUnit() const { return LabelShelfDaysUnit; }
    int messageRows() const { return MessageRows; }
    int maxLabelF0F1Width() const { return MaxLabelF0F1Width; }

    void load();

private:
    int MessageRows = 8;
    QString m_groupFunction;
    QString m_groupVersion;
    bool m_isUseLabelPluName2 = false;
    QString m_version;
    bool IsShowLablebin = false;
    bool IsShowPluAddinfo = false;
    bool IsShowSyncPrnUnitPrice = false;
    bool IsShowSupplierAndWeightRang = false;
    bool IsCreateCN13x24Fnt = false;
    QString LabelShelfDaysUnit;
    bool IsShowSolarDay = false;
    bool IsShowLabelF0F1 = false;
    bool IsShowSerialNumber = false;
    int MaxLabelF0F1Width = 47;
};

// SYSTEM.CFG through the settings class (created at start-up, never released).
extern YxConfig *g_YxConfig;
// SYSTEM.CFG as a plain handle, for the keys the editor reads or writes
// without a getter (created at start-up, released after the event loop).
extern QSettings *g_SystemSettings;
// vctdata.dat (created at start-up, released by the main window's destructor).
extern VerContrlConfig *g_VerContrlConfig;

// The plain settings handle over a file, as start-up creates it: INI read as
// plain text (plainini.h), codec UTF-8, no parent.
QSettings *newPlainSettings(const QString &filePath);

} // namespace labeleditor
