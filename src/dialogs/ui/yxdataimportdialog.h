#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class YxDataImportDialog;
}

// "Data Import": the layout of PLU import files, stored in dataimport.CFG
// group YXPLU_ImportPluSet, one key per form widget under its object name.
class YxDataImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxDataImportDialog(QWidget *parent = nullptr);
    ~YxDataImportDialog() override;

    // The instruction text of the interface language in the program directory.
    static QString instructionsFilePath();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onPluSepCurrentIndexChanged(int index);
    void onInstructionsBtnClicked();
    void onSaveBtnClicked();
    void onWeightUnitSetBtnClicked();
    void onProjectNameClicked();
    void on_ChkDiv100_clicked(bool checked);
    void on_ChkDiv1000_clicked(bool checked);
    void on_btnLabelTypeValueSet_clicked();

private:
    void hideOptionalRows();
    void setLengthBoxesEnabled(bool enabled);
    void arrangeRows();
    void loadSettings();
    void saveSettings();

    Ui::YxDataImportDialog *ui;
    QString m_group;
};
