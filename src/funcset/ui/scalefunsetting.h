#pragma once

#include <QDialog>

class BaseConfig;
class QLineEdit;
class QToolButton;

namespace Ui {
class Scalefunsetting;
}

// The "Scale set function" dialog: edits group "Default" of SYSTEM.CFG through
// the key-bound widgets named in the function settings key table.
class Scalefunsetting : public QDialog {
    Q_OBJECT
public:
    explicit Scalefunsetting(QWidget *parent = nullptr);
    ~Scalefunsetting() override;

    // Exposed for the tests that drive the form headless of the buttons.
    void loadSettings(BaseConfig &config);
    void saveSettings(BaseConfig &config);
    bool validateSettings();

    bool isSymbolCode(const QString &text) const;
    bool checkBarcodeFormat(const QString &format, QString &message, int maximum) const;
    void setDateKeyLabelsVisible(bool visible);

private slots:
    void on_btnBasicSetting1_clicked();
    void on_btnBasicSetting2_clicked();
    void on_btnAdvanceFun_clicked();
    void on_btnWeightUnit_clicked();
    void on_btnCustBar99_clicked();
    void on_btnSecurity_clicked();
    void on_CboxTotalPricePrecision_currentIndexChanged(int index);
    void on_btnSave_clicked();
    void on_btnClose_clicked();
    void on_btnExport_clicked();
    void on_btnImport_clicked();
    void on_btnReset_clicked();
    void on_btnDownload_clicked();
    void on_btnUpload_clicked();
    void on_edtbareditingFinished();
    void on_edtPwdEditingFinished();
    void on_ChkBarcodeType_clicked();
    void on_ChkEnabledLabeltype_clicked();
    void on_chkLockSystem_clicked();
    void on_edtLockSystemPwd_returnPressed();
    void on_CboxTotalPricePrecision_activated(const QString &text);
    void on_ChkEnableDiscount_clicked();
    void on_ChkZeroCheck_clicked();
    void on_btnGenBinFile_clicked();
    void on_btnGenBinFile_clicked(bool checked);
    void on_ChkVoiceSwitch_clicked();

private:
    void highlightTabButton(QToolButton *button);
    void initFlags();
    void setupWidgets();
    void setupToolTips();
    void initSettings();
    void setupValidators();
    QList<QLineEdit *> barcodeEdits() const;
    QList<QLineEdit *> passwordEdits() const;

    Ui::Scalefunsetting *ui;
};

// Field limit of a format edit from its key: 15 for Barcode111 to Barcode118.
int barcodeEditMaxFields(const QString &flag);
