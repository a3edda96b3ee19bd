/*
 * Keeps three things in step: the row widgets, their copy in m_rows and the block g_QRData. An
 * edit in a row re-reads all rows from the widgets and rebuilds the preview. Loading goes the
 * other way, from the block through m_rows into the widgets, and has to work against the same
 * signals, since setting a widget also triggers that re-read. Saving reads the widgets once more
 * before it writes the block.
 */
#include "labeldoc/ui/qrcodesetdialog.h"

#include "ui_qrcodesetdialog.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QCloseEvent>
#include <QDebug>

QRCodeSetDialog::QRCodeSetDialog(QWidget *parent) : QDialog(parent), ui(new Ui::QRCodeSetDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    const SceneSettings s = g_SceneSettingsSource ? g_SceneSettingsSource() : SceneSettings();
    m_lfcodeLen = s.lfcodeLen;
    m_supplierTypes = s.isShowSupplierAndWeightRang;
    initCombos();
    resetQrCodeSettings();
    // Connected after the combos are filled, so that filling them does not run refreshRows.
    for (int k = 0; k < QrRowCount; ++k) {
        connect(typeCombo(k), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &QRCodeSetDialog::onTypeListCurrentIndexChanged);
        connect(textEdit(k), &QLineEdit::textChanged, this, &QRCodeSetDialog::onQRTextChanged);
    }
}

QRCodeSetDialog::~QRCodeSetDialog() {
    delete ui;
}

// Rows count from 0 and the form's object names from 1: row 0 is typeListCombo1. The callers use
// the result unchecked, so the form must hold a combo and a text field for each row.
QComboBox *QRCodeSetDialog::typeCombo(int row) const {
    return findChild<QComboBox *>(QStringLiteral("typeListCombo%1").arg(row + 1));
}

QLineEdit *QRCodeSetDialog::textEdit(int row) const {
    return findChild<QLineEdit *>(QStringLiteral("qrTextEdit%1").arg(row + 1));
}

void QRCodeSetDialog::initCombos() {
    const QStringList names = qrTypeNames(m_supplierTypes);
    // The first row ends the code or holds text; every other row takes any type.
    const auto fillTypeList = [&names](QComboBox *box) { box->addItems(names); };
    typeCombo(0)->addItems(names.mid(0, 2));
    for (int k = 1; k < QrRowCount; ++k)
        fillTypeList(typeCombo(k));
    for (int k = 0; k < QrRowCount; ++k)
        typeCombo(k)->setCurrentIndex(0);
    ui->errLevelCombox->setCurrentIndex(1);
    ui->cellWidthCombox->setCurrentIndex(1);
    ui->modeCombox->setCurrentIndex(0);
    ui->rotationCombox->setCurrentIndex(0);
    ui->modelCombox->setCurrentIndex(0);
    ui->MaskCombox->setCurrentIndex(0);
}

void QRCodeSetDialog::syncRow(int row, bool fromWidgets) {
    if (fromWidgets) {
        const int index = typeCombo(row)->currentIndex();
        // The type of a row is its index in the combo; a combo with nothing selected (-1) is
        // stored as type 0.
        m_rows[row].type = qint8(index < 0 ? 0 : index);
        m_rows[row].text = textEdit(row)->text();
    } else {
        // Works on a copy: setText can fire onQRTextChanged, which re-reads this row and would
        // replace its type with the combo's old index before the next line uses it.
        const QrRow entry = m_rows[row];
        textEdit(row)->setText(entry.text);
        // The type is compared unsigned, so -1 counts as 255. A type past the end of the list
        // selects nothing.
        typeCombo(row)->setCurrentIndex(quint8(entry.type) < typeCombo(row)->count() ? quint8(entry.type) : -1);
    }
    if (row == 1)
        qDebug() << m_rows[1].text << m_rows[1].type;
}

void QRCodeSetDialog::refreshRows() {
    for (int k = 0; k < QrRowCount; ++k)
        syncRow(k, true);
    updateTotalText();
}

void QRCodeSetDialog::updateTotalText() {
    ui->totalTextEdit->clear();
    ui->totalTextEdit->setPlainText(qrPreviewText(m_rows, m_lfcodeLen, m_supplierTypes));
}

QString QRCodeSetDialog::previewText() const {
    return ui->totalTextEdit->toPlainText();
}

void QRCodeSetDialog::onQRTextChanged(const QString &) {
    refreshRows();
}

void QRCodeSetDialog::onTypeListCurrentIndexChanged(int) {
    refreshRows();
}

void QRCodeSetDialog::saveSettings() {
    g_QRData[0] = QrBlockMagic0;
    g_QRData[1] = QrBlockMagic1;
    // A combo without a selection gives -1, stored as 255; loadSettings turns an index past the
    // end of the list back into no selection.
    g_QRData[QrOptErrLevel] = quint8(ui->errLevelCombox->currentIndex());
    g_QRData[QrOptCellWidth] = quint8(ui->cellWidthCombox->currentIndex());
    g_QRData[QrOptMode] = quint8(ui->modeCombox->currentIndex());
    g_QRData[QrOptRotation] = quint8(ui->rotationCombox->currentIndex());
    g_QRData[QrOptModel] = quint8(ui->modelCombox->currentIndex());
    g_QRData[QrOptMask] = quint8(ui->MaskCombox->currentIndex());
    for (int k = 0; k < QrRowCount; ++k)
        syncRow(k, true);
    for (int k = 0; k < QrRowCount; ++k)
        qDebug() << m_rows[k].text;
    storeQrRows(g_QRData, m_rows);
}

void QRCodeSetDialog::loadSettings() {
    if (!qrBlockValid(g_QRData))
        return;
    auto select = [](QComboBox *box, int index) { box->setCurrentIndex(index < box->count() ? index : -1); };
    select(ui->errLevelCombox, g_QRData[QrOptErrLevel]);
    select(ui->cellWidthCombox, g_QRData[QrOptCellWidth]);
    select(ui->modeCombox, g_QRData[QrOptMode]);
    select(ui->rotationCombox, g_QRData[QrOptRotation]);
    select(ui->modelCombox, g_QRData[QrOptModel]);
    select(ui->MaskCombox, g_QRData[QrOptMask]);
    // Rows are collected here first, because the pushes below overwrite m_rows through the change
    // signals. A row findRow does not find keeps the default QrRow and so clears its widgets.
    QrRow loaded[QrRowCount];
    for (int k = 0; k < QrRowCount; ++k) {
        QrRow row;
        if (findRow(k, g_QRData + QrRowArea, row))
            loaded[k] = row;
        m_found = loaded[k];
    }
    for (int k = 0; k < QrRowCount; ++k) {
        m_rows[k] = loaded[k];
        syncRow(k, false);
        // The widget changes re-read every row: restore the rows not pushed yet.
        for (int j = k + 1; j < QrRowCount; ++j)
            m_rows[j] = loaded[j];
    }
    // A type its combo lacks reads back as 0: type 5 in the first row, which offers at most two
    // entries, selects nothing. Restoring the loaded rows lets the preview show what the block
    // holds.
    for (int k = 0; k < QrRowCount; ++k)
        m_rows[k] = loaded[k];
    updateTotalText();
}

void QRCodeSetDialog::closeEvent(QCloseEvent *event) {
    qDebug() << "closeEvent";
    saveSettings();
    QDialog::closeEvent(event);
}
