#pragma once

#include <QDialog>

class QStandardItemModel;
namespace Ui {
class YxWeightUnitSetDialog;
}

// "Unit value set": the value that stands for each of the 14 weight units in
// the weight-unit field of a PLU import file.
class YxWeightUnitSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxWeightUnitSetDialog(QWidget *parent = nullptr);
    ~YxWeightUnitSetDialog() override;

private slots:
    void onClickokBtn();

private:
    void fillTable();
    bool valuesAreUnique();

    Ui::YxWeightUnitSetDialog *ui;
    QStandardItemModel *m_model = nullptr;
};
