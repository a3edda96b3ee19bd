#include "dialogs/ui/yxcashier_passworddialog.h"

#include "comm/commcodes.h"
#include "app/ui/prompt.h"
#include "app/ui/userdelegate.h"
#include "dialogs/ui/useriddelegate.h"
#include "comm/ui/yxcommunicationconfig.h"

#include "ui_YxCashier_passwordDialog.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlRelationalTableModel>

YxCashier_passwordDialog::YxCashier_passwordDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxCashier_passwordDialog) {
    ui->setupUi(this);
    setWindowTitle(tr("Cashier password setting"));

    m_model = new QSqlRelationalTableModel(nullptr, QSqlDatabase::database());
    m_model->setTable(QStringLiteral("venderInfo"));
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_model->select();
    ui->tableView->setModel(m_model);
    // The captions are the field names, shown in the user's language.
    m_model->setHeaderData(1, Qt::Horizontal, tr("Name"));
    m_model->setHeaderData(2, Qt::Horizontal, tr("Password"));

    m_nameDelegate = new UserDelegate;
    m_passwordDelegate = new UserIDDelegate;
    ui->tableView->setItemDelegateForColumn(1, m_nameDelegate);
    ui->tableView->setItemDelegateForColumn(2, m_passwordDelegate);

    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->hideColumn(0);
}

YxCashier_passwordDialog::~YxCashier_passwordDialog() {
    delete ui;
    delete m_model;
    delete m_nameDelegate;
    delete m_passwordDelegate;
}

bool YxCashier_passwordDialog::saveEdits() {
    if (m_model->submitAll())
        return true;
    // The data base's own error text is not shown: it may quote the values.
    prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Save failed"));
    return false;
}

void YxCashier_passwordDialog::on_pushButton_clicked() {
    saveEdits();
}

void YxCashier_passwordDialog::on_pushButton_3_clicked() {
    reject();
}

void YxCashier_passwordDialog::on_btnDownload_clicked() {
    // The job reads the table: what is sent must be what the user sees.
    if (!saveEdits())
        return;
    runSingleScaleJob(CommVendorPassword);
}
