#pragma once

#include "transfer/ftpmanager.h"
#include "dialogs/preferencesrules.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QNetworkReply>
#include <QStringList>

class QFontComboBox;
class QStandardItem;
class QStandardItemModel;
class QRegExpValidator;
namespace Ui {
class preferencesDialog;
}

// "Preferences": the manager's own settings on eight pages (page numbers of
// prefs::Page). Reads every value when built, holds edits in its widgets and
// writes them all on OK; Cancel writes nothing.
//
// To open it at a page (the download-selection dialog's buttons):
//     preferencesDialog dlg(prefs::PageScaleFonts, nullptr);
//     dlg.exec();
// The page counts in the full eight-page order; a page switched off by the
// feature switches is removed after it was made current, and a neighbour is
// shown instead.
class preferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit preferencesDialog(QWidget *parent = nullptr);
    preferencesDialog(int page, QWidget *parent = nullptr);
    ~preferencesDialog() override;

private slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnSelectDir_clicked();
    void on_btnSelUpdateFile_clicked();

    void SinglechangedFont(const QFont &font);
    void DoublechangedFont(const QFont &font);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_comboBox_4_currentIndexChanged(int index);
    void on_lineEdit_textChanged(const QString &text);
    void on_lineEdit_2_textChanged(const QString &text);
    void on_singleCharsetBtn_clicked();
    void on_doubleCharsetBtn_clicked();
    void on_spinboxDoubleFontsize_valueChanged(int value);
    void on_comboBox_4_activated(const QString &text);
    void on_btnCreateOtherHZ_clicked();

    void on_btnFtpTest_clicked();
    void on_btnlabelFtpTest_clicked();
    void downloadFinished(QNetworkReply::NetworkError code, QString localPath);
    void on_ChkEnableFtp_clicked(bool checked);
    void on_btnSelectFtpExportDir_clicked();

    void on_ChkboxDownloadPLU_clicked(bool checked);
    void on_ChkboxCycDownloadPLU_clicked(bool checked);
    void on_chkboxDailyUpdatePLU_clicked(bool checked);
    void on_ChkboxCycUpdatePLU_clicked(bool checked);
    void on_ChkAutoUpdate_clicked(bool checked);
    void on_ChkboxUpdatePrice_clicked(bool checked);
    void on_ChkboxCycUpdatePrice_clicked(bool checked);
    void on_ChkboxUploadSales_clicked(bool checked);
    void on_ChkboxCycUploadSales_clicked(bool checked);
    void on_txt_ExchangeRate_editingFinished();

private:
    void construct();
    void initPreferences();
    void removeDisabledTabs();
    void loadPreferences();
    void savePreferences();
    void initWeightUnitTable();
    void initTaxTable();
    void loadTaxRates();
    QList<QStandardItem *> makeTwoCellRow(const QString &first, const QString &second);
    void applyTableStyle(class QTableView *view);
    void initFontWidgets();
    // The schedule page with the other key-bound settings, then the scale
    // fonts of group "Scale Font".
    void loadScheduleAndFonts();
    void saveScheduleAndFonts();
    void loadScaleFonts();
    void saveScaleFonts();
    void loadFtpSettings();
    void saveFtpSettings();
    void applySbcsPreview();
    void untickRivals(const QString &box, bool checked);
    // The FTP test's checks before a download; false when one failed.
    bool ftpTestMayStart(QString *workDir);
    // Directory chooser: the chosen path, or the current text when cancelled.
    QString chooseDirectory(const QString &start, const QString &current);

    QStringList defaultUnitNames;
    Ui::preferencesDialog *ui = nullptr;
    QStandardItemModel *weightUnitModel = nullptr;
    QStandardItemModel *taxModel = nullptr;
    FtpManager ftp;
    int sbcsWeight = 50;
    int dbcsWeight = 50;
    QString sbcsFamily;
    QString dbcsFamily;
    QFontComboBox *sbcsFontBox = nullptr;
    QFontComboBox *dbcsFontBox = nullptr;
    int sbcsCharset = 1;
    int dbcsCharset = 1;
    QRegExpValidator *ftpPathValidator = nullptr;
};
