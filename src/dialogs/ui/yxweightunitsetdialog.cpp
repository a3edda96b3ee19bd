/*
 * Shows an editable table of the values that stand for the weight units and stores them on OK. The
 * unit names on the left come from weightUnitNames and are fixed; the right column starts with the
 * global userWeightUnitValues. Edits live only in the model until OK finds them free of repeats,
 * copies them into that array, writes them through g_Config and accepts. Cancel drops them with
 * the dialog.
 */
#include "dialogs/ui/yxweightunitsetdialog.h"

#include "dialogs/masterdatarules.h"
#include "app/ui/prompt.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include "ui_YxWeightUnitSetDialog.h"

#include <QHeaderView>
#include <QStandardItemModel>

YxWeightUnitSetDialog::YxWeightUnitSetDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxWeightUnitSetDialog) {
    ui->setupUi(this);
    setWindowTitle(tr("Unit value set"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    fillTable();
    connect(ui->OkBtn, &QPushButton::clicked, this, &YxWeightUnitSetDialog::onClickokBtn);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

YxWeightUnitSetDialog::~YxWeightUnitSetDialog() {
    delete ui;
    // Not owned by the view or by a parent object, so it is deleted explicitly.
    delete m_model;
}

void YxWeightUnitSetDialog::fillTable() {
    if (!m_model) {
        m_model = new QStandardItemModel;
        ui->weightUintTableView->setModel(m_model);
    }
    ui->weightUintTableView->horizontalHeader()->hide();
    ui->weightUintTableView->verticalHeader()->hide();
    ui->weightUintTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model->setRowCount(WeightUnitCount);
    m_model->setColumnCount(2);
    for (int i = 0; i < WeightUnitCount; ++i) {
        auto *name = new QStandardItem(weightUnitNames[i]);
        m_model->setItem(i, 0, name);
        m_model->setItem(i, 1, new QStandardItem(userWeightUnitValues[i]));
        // A disabled item cannot be edited, which keeps the unit name of each row fixed while its
        // value can change.
        name->setEnabled(false);
    }
    const int half = ui->weightUintTableView->width() / 2 - 2;
    ui->weightUintTableView->setColumnWidth(0, half);
    ui->weightUintTableView->setColumnWidth(1, half);
}

bool YxWeightUnitSetDialog::valuesAreUnique() {
    QStringList values;
    for (int i = 0; i < WeightUnitCount; ++i)
        values << m_model->index(i, 1).data().toString();
    // Compared as typed: values that differ only in blanks pass, and are
    // both stored trimmed (the import then finds the first of them).
    if (firstRepeatedValue(values, RepeatCompare::AsShown) < 0)
        return true;
    prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Value cannot be repeated"));
    return false;
}

void YxWeightUnitSetDialog::onClickokBtn() {
    // The check comes before the first assignment, so a refused table leaves userWeightUnitValues
    // entirely unchanged.
    if (!valuesAreUnique())
        return;
    for (int i = 0; i < WeightUnitCount; ++i)
        userWeightUnitValues[i] = m_model->index(i, 1).data().toString().trimmed();
    // Without a configuration object the new values still apply in memory, but nothing is written.
    if (g_Config)
        g_Config->writeWeightUnitValues();
    accept();
}
