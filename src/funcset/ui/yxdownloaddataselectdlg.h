#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;

namespace Ui {
class YxDownloadDataSelectDlg;
}

// "Download Data": which kinds of data the download-data job sends. The
// choice is kept in group "ChoiceDownLoad" of SYSTEM.CFG and copied into the
// program-wide download choice flags, whose only writer this dialog is.
class YxDownloadDataSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit YxDownloadDataSelectDlg(QWidget *parent = nullptr);
    ~YxDownloadDataSelectDlg() override;

    void loadChoices();
    void saveChoices();
    void updateChoiceFlags();

    // The check box of flag i of the download choice (0 factory .. 12 AI
    // label files).
    QCheckBox *choiceBox(int index) const;
    // The factory tool beside the program.
    QString factoryToolPath() const { return m_factoryTool; }

private slots:
    void on_OKBtn_clicked();
    void on_CancelBtn_clicked();
    void on_FunSetBtn_clicked();
    void on_signleFontBtn_clicked();
    void on_doubleFontBtn_clicked();
    void on_UserWeightUnitBtn_clicked();
    void on_FactoryParamBtn_clicked();
    void on_ChangeRateBtn_clicked();
    void on_AilabelFtpParamBtn_clicked();

private:
    void placeSharedRows();
    void openPreferences(int page);

    Ui::YxDownloadDataSelectDlg *ui;
    QString m_factoryTool;
};
