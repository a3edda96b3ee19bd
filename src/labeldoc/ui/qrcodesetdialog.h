#pragma once

#include "labeldoc/qrsettings.h"

#include <QDialog>

namespace Ui {
class QRCodeSetDialog;
}
class QComboBox;
class QLineEdit;

// Edits the label's QR settings block g_QRData: 14 rows of a content type
// and a text, the preview of the content, and six option lists.
class QRCodeSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit QRCodeSetDialog(QWidget *parent = nullptr);
    ~QRCodeSetDialog() override;

    // Fills the dialog from g_QRData when the block carries the magic.
    void loadSettings();
    // Stores the dialog into g_QRData.
    void saveSettings();
    QString previewText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onQRTextChanged(const QString &);
    void onTypeListCurrentIndexChanged(int);

private:
    void initCombos();
    void refreshRows();
    void updateTotalText();
    void syncRow(int row, bool fromWidgets);
    QComboBox *typeCombo(int row) const;
    QLineEdit *textEdit(int row) const;

    Ui::QRCodeSetDialog *ui;
    QrRow m_rows[QrRowCount];
    QrRow m_found;
    int m_lfcodeLen = 6;
    bool m_supplierTypes = false;
};
