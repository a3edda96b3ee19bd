#pragma once

#include <QDialog>
#include <QString>

class QRegExpValidator;

namespace Ui {
class SetProductKeySNDialog;
}

// "Download the product key information": the cloud identity of one scale
// (product key, device name, device secret) as a JSON text that the main
// window keeps and the product-key job sends to the scale picked in the
// communication dialog.
class SetProductKeySNDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetProductKeySNDialog(QWidget *parent = nullptr);
    ~SetProductKeySNDialog() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool checkInputs();

    // The identity as the job sends it: an indented JSON object with the
    // members "DeviceName", "DeviceSecret" and "ProductKey".
    static QString identityJson(const QString &productKey, const QString &deviceName,
                                const QString &deviceSecret);

private slots:
    void on_btnClear_clicked();
    void on_btnClose_clicked();
    void on_btnDownLoad_clicked();

private:
    // True when the clipboard held an identity and the fields were set.
    bool fillFromClipboard();

    Ui::SetProductKeySNDialog *ui;
    QRegExpValidator *m_validator;
};
