/*
 * Shows a table of PLUs with check boxes and lets the user find rows by name or LF code. The
 * constructor stores the PLUs and builds one table row for each in the same order, and checkedPlus
 * relies on that shared order to turn checked rows back into PLUs. Typing in the search box
 * rebuilds its drop-down from the matching cells and moves the table to an exact match, while
 * changing the search column repeats the search with the text already there. The buttons only
 * close the dialog, so the checks stay in the model until checkedPlus reads and resets them.
 */
#include "hotkey/ui/yxsethotkeyloadpludialog.h"

#include "hotkey/itemdata.h"
#include "app/localcodepage.h"
#include "ui_yxsethotkeyloadpludialog.h"
#include "app/ui/yxcheckboxdeletate.h"
#include "app/yxconfig.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

YxsethotkeyLoadPLUdialog::YxsethotkeyLoadPLUdialog(const QList<TPLU> &plus, QWidget *parent)
    : QDialog(parent), ui(new Ui_YxsethotkeyLoadPLUdialog) {
    // setupUi also connects the on_..._clicked slots through the button names, so renaming a
    // button or its slot breaks the link.
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowTitle(tr("PLU Load"));
    m_plus = plus;

    ui->pYxIndexNameCbox->addItem(tr("PLU name"));
    ui->pYxIndexNameCbox->addItem(tr("LF Code"));
    // 80 wide unless its longest item needs more under the fonts at hand.
    ui->pYxIndexNameCbox->setFixedSize(qMax(80, ui->pYxIndexNameCbox->sizeHint().width()), 22);
    connect(ui->pYxIndexNameCbox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YxsethotkeyLoadPLUdialog::onIndexNameCurrentIndexChanged);
    ui->pYxLookupCBox->setEditable(true);
    ui->pYxLookupCBox->setFixedSize(150, 22);
    connect(ui->pYxLookupCBox, &QComboBox::editTextChanged, this,
            &YxsethotkeyLoadPLUdialog::onLookupEditTextChanged);

    ui->YESButton->setText(tr("OK"));
    ui->YESButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ui->NOButton->setText(tr("Cancel"));
    ui->NOButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Comes last because it needs m_plus, and because search works on the model created here.
    fillTable();
}

YxsethotkeyLoadPLUdialog::~YxsethotkeyLoadPLUdialog() {
    delete ui;
}

void YxsethotkeyLoadPLUdialog::fillTable() {
    setWindowFlags(Qt::WindowCloseButtonHint);
    m_model = new QStandardItemModel(m_plus.size(), 4, this);
    m_model->setHeaderData(0, Qt::Horizontal, tr("Select"), Qt::EditRole);
    m_model->setHeaderData(1, Qt::Horizontal, tr("PLU name"), Qt::EditRole);
    m_model->setHeaderData(2, Qt::Horizontal, tr("LF Code"), Qt::EditRole);
    m_model->setHeaderData(3, Qt::Horizontal, tr("Unit Price"), Qt::EditRole);
    ui->TABLEVW_SHOW->setItemDelegateForColumn(0, new YxCheckBoxDeletate(this));
    ui->TABLEVW_SHOW->setModel(m_model);
    // Without a global configuration the prices fall back to priceDecimals.
    const int decimals = g_Config ? g_Config->position() : priceDecimals;
    for (int i = 0; i < m_plus.size(); ++i) {
        const TPLU &plu = m_plus.at(i);
        const QString texts[4] = {QString(), fromLocal8(plu.PluName()), QString::number(plu.LFCode()),
                                  loadingPriceText(plu.UnitPrice(), decimals)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QStandardItem(texts[c]);
            item->setEditable(false);
            m_model->setItem(i, c, item);
        }
    }
}

void YxsethotkeyLoadPLUdialog::removeLookupItemsButFirst() {
    while (ui->pYxLookupCBox->count() > 1)
        ui->pYxLookupCBox->removeItem(ui->pYxLookupCBox->count() - 1);
}

// An exact match, ignoring case, becomes the current row, and the last one wins if several rows
// are equal. Partial matches are only offered in the drop-down. An empty text is contained in
// every cell.
void YxsethotkeyLoadPLUdialog::search(const QString &text) {
    const int column = ui->pYxIndexNameCbox->currentIndex() == 1 ? 2 : 1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, column);
        const QString cell = index.data(Qt::DisplayRole).toString();
        if (!cell.contains(text, Qt::CaseInsensitive))
            continue;
        if (cell.compare(text, Qt::CaseInsensitive) == 0)
            ui->TABLEVW_SHOW->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
        else
            ui->pYxLookupCBox->addItem(cell);
    }
}

// Leaves the typed text as the first entry, followed by the partial matches. With "ap" and "apple"
// listed, typing "app" cuts the list to "ap", appends "app", drops "ap", and search then adds
// "apple" again.
void YxsethotkeyLoadPLUdialog::onLookupEditTextChanged(const QString &text) {
    removeLookupItemsButFirst();
    ui->pYxLookupCBox->addItem(text);
    if (ui->pYxLookupCBox->count() > 1)
        ui->pYxLookupCBox->removeItem(0);
    search(text);
}

void YxsethotkeyLoadPLUdialog::onIndexNameCurrentIndexChanged(int) {
    const QString text = ui->pYxLookupCBox->currentText();
    if (text.isEmpty())
        return;
    removeLookupItemsButFirst();
    search(text);
}

// A row counts as checked when the UserRole value in its first column is above 0.
QList<TPLU> YxsethotkeyLoadPLUdialog::checkedPlus() {
    QList<TPLU> result;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row, 0);
        if (item->data(Qt::UserRole).toInt() > 0 && row < m_plus.size())
            result.append(m_plus.at(row));
        item->setData(0, Qt::UserRole);
    }
    if (m_model->rowCount() > 0)
        ui->TABLEVW_SHOW->setCurrentIndex(m_model->index(0, 0));
    return result;
}

void YxsethotkeyLoadPLUdialog::on_YESButton_clicked() {
    accept();
}

void YxsethotkeyLoadPLUdialog::on_NOButton_clicked() {
    reject();
}
