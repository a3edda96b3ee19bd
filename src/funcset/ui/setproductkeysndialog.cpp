#include "funcset/ui/setproductkeysndialog.h"
#include "ui_SetProductKeySNDialog.h"

#include "comm/commcodes.h"
#include "jobs/jobdata.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/ui/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QRegExpValidator>

namespace {

const QString kProductKey = QStringLiteral("ProductKey");
const QString kDeviceName = QStringLiteral("DeviceName");
const QString kDeviceSecret = QStringLiteral("DeviceSecret");

} // namespace

SetProductKeySNDialog::SetProductKeySNDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::SetProductKeySNDialog),
      m_validator(new QRegExpValidator(QRegExp(QStringLiteral("^[A-Za-z0-9]+$"), Qt::CaseSensitive), this)) {
    ui->setupUi(this);
    for (QLineEdit *e : {ui->edtProdutKey, ui->edtProductSN, ui->edtDevSecret}) {
        e->setValidator(m_validator);
        e->installEventFilter(this);
    }
    // The form's fixed places were drawn for a narrower font: a caption that
    // does not fit grows to the left, ending before its field, and taller
    // about its middle (Chinese glyphs); a button grows about its centre.
    const struct {
        QLabel *label;
        QLineEdit *edit;
    } rows[] = {{ui->lblProdutKey, ui->edtProdutKey},
                {ui->lblProductSN, ui->edtProductSN},
                {ui->lblDevSecret, ui->edtDevSecret}};
    for (const auto &r : rows) {
        const QSize need = r.label->sizeHint();
        QRect place = r.label->geometry();
        if (need.width() > place.width())
            place = QRect(r.edit->x() - 6 - need.width(), place.y(), need.width(), place.height());
        if (need.height() > place.height())
            place = QRect(place.x(), place.y() - (need.height() - place.height()) / 2, place.width(), need.height());
        r.label->setGeometry(place);
    }
    for (QPushButton *b : {ui->btnClear, ui->btnDownLoad, ui->btnClose}) {
        const int need = b->sizeHint().width();
        if (need > b->width())
            b->setGeometry(b->geometry().center().x() - need / 2, b->y(), need, b->height());
    }
    // The secret is shown only while it is being edited.
    ui->edtDevSecret->setEchoMode(QLineEdit::Password);
    installEventFilter(this);
}

SetProductKeySNDialog::~SetProductKeySNDialog() {
    delete ui;
}

QString SetProductKeySNDialog::identityJson(const QString &productKey, const QString &deviceName,
                                            const QString &deviceSecret) {
    QJsonObject o;
    o.insert(kProductKey, productKey);
    o.insert(kDeviceName, deviceName);
    o.insert(kDeviceSecret, deviceSecret);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

bool SetProductKeySNDialog::checkInputs() {
    const struct {
        QLineEdit *edit;
        QLabel *label;
    } fields[] = {{ui->edtProdutKey, ui->lblProdutKey},
                  {ui->edtProductSN, ui->lblProductSN},
                  {ui->edtDevSecret, ui->lblDevSecret}};
    for (const auto &f : fields) {
        if (f.edit->text().trimmed().isEmpty()) {
            showInfo(this, tr("Info"), tr("<%1>Cannot be empty").arg(f.label->text()));
            return false;
        }
    }
    return true;
}

void SetProductKeySNDialog::on_btnDownLoad_clicked() {
    if (!checkInputs())
        return;
    const QString json =
        identityJson(ui->edtProdutKey->text(), ui->edtProductSN->text(), ui->edtDevSecret->text());
    if (!g_JobData)
        return;
    g_JobData->setProductKeyJson(json);
    runSingleScaleJob(CommProductKey);
}

void SetProductKeySNDialog::on_btnClear_clicked() {
    ui->edtProdutKey->clear();
    ui->edtProductSN->clear();
    ui->edtDevSecret->clear();
}

void SetProductKeySNDialog::on_btnClose_clicked() {
    close();
}

bool SetProductKeySNDialog::fillFromClipboard() {
    const QString text = QApplication::clipboard()->text();
    for (const QString &marker :
         {QStringLiteral("{"), QStringLiteral("}"), kProductKey, kDeviceName, kDeviceSecret})
        if (!text.contains(marker))
            return false;
    // Not an object gives an empty one, which clears the three fields.
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    ui->edtProdutKey->setText(o.value(kProductKey).toString());
    ui->edtProductSN->setText(o.value(kDeviceName).toString());
    ui->edtDevSecret->setText(o.value(kDeviceSecret).toString());
    return true;
}

bool SetProductKeySNDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->edtDevSecret) {
        if (event->type() == QEvent::FocusIn)
            ui->edtDevSecret->setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::FocusOut)
            ui->edtDevSecret->setEchoMode(QLineEdit::Password);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A paste of the identity fills the three fields and goes no further: a
    // field filled with characters that typing refuses is no longer checked
    // by its validator, which would let the JSON text itself in after it.
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_V && fillFromClipboard())
        return true;
    // Any other key press reaches its target: a plain text pastes as usual.
    return false;
}
