/*
 * Shows an editable table of the texts that stand for the label types and stores them on OK. The
 * constructor fills the table from the global labelTypeNames, with the keys in a fixed left column
 * and the names on the right. Edits stay in the model until OK, which first requires unique names,
 * then copies them into the array, has g_DataImportCfg store them and closes the dialog. Cancel
 * leaves the array as it was.
 */
#include "dialogs/ui/yxlabeltypesetdialog.h"

#include "app/dataimportcfg.h"
#include "dialogs/masterdatarules.h"
#include "app/ui/prompt.h"
#include "app/tables.h"

#include "ui_YxLabelTypesetdialog.h"

#include <QHeaderView>
#include <QStandardItemModel>

YxLabelTypesetdialog::YxLabelTypesetdialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxLabelTypesetdialog) {
    ui->setupUi(this);
    setWindowTitle(tr("Label Type value setting"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    fillTable();
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->OkBtn, &QPushButton::clicked, this, &YxLabelTypesetdialog::onClickokBtn);
}

YxLabelTypesetdialog::~YxLabelTypesetdialog() {
    delete ui;
    // The model has no parent and setModel does not take ownership of it, so the dialog must
    // delete it.
    delete m_model;
}

void YxLabelTypesetdialog::fillTable() {
    if (!m_model) {
        m_model = new QStandardItemModel;
        ui->tvlabeltypeSet->setModel(m_model);
    }
    ui->tvlabeltypeSet->horizontalHeader()->hide();
    ui->tvlabeltypeSet->verticalHeader()->hide();
    ui->tvlabeltypeSet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model->setRowCount(LabelTypeCount);
    m_model->setColumnCount(2);
    for (int i = 0; i < LabelTypeCount; ++i) {
        auto *key = new QStandardItem(labelTypeKeys[i]);
        key->setEnabled(false);
        m_model->setItem(i, 0, key);
        m_model->setItem(i, 1, new QStandardItem(labelTypeNames[i]));
    }
    // At a width of 300 each column gets 148 pixels, so both fit although the scroll bar is off.
    const int half = ui->tvlabeltypeSet->width() / 2 - 2;
    ui->tvlabeltypeSet->setColumnWidth(0, half);
    ui->tvlabeltypeSet->setColumnWidth(1, half);
}

bool YxLabelTypesetdialog::checkUnique() {
    QStringList names;
    for (int i = 0; i < LabelTypeCount; ++i)
        names << m_model->index(i, 1).data().toString();
    if (firstRepeatedValue(names) < 0)
        return true;
    prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Value cannot be repeated"));
    return false;
}

void YxLabelTypesetdialog::onClickokBtn() {
    // After a repeated name the dialog stays open with the edits in place, and no name has been
    // stored yet.
    if (!checkUnique())
        return;
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = m_model->index(i, 1).data().toString().trimmed();
    if (g_DataImportCfg)
        g_DataImportCfg->setLabelTypeName();
    accept();
}
