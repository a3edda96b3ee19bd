#include "labeleditor/editorcommconfig.h"

#include "comm/commsettings.h"
#include "labeleditor/editorconfig.h"
#include "labeleditor/editoruploaddlg.h"
#include "app/ui/prompt.h"
#include "comm/serialportlist.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "ui_yxcommunicationconfig.h"

#include <QCoreApplication>
#include <QSettings>

namespace labeleditor {

namespace {

QString trConfig(const char *source) {
    return QCoreApplication::translate("YxCommunicationConfig", source);
}

// The text the shared port list gives a stored port that is not plugged in,
// so that this program's translation carries it too.
[[maybe_unused]] const char *const NotPresentText = QT_TRANSLATE_NOOP("YxCommunicationConfig", "%1 (not present)");

void selectText(QComboBox *box, const QString &text) {
    const int i = box->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

YxCommunicationConfig::YxCommunicationConfig(QWidget *parent)
    : QDialog(parent), ui(new ::Ui::YxCommunicationConfig), m_portWatcher(new SerialPortWatcher(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Communication Config")));

    ::YxCommunicationConfig::refreshSerialPorts(ui->comboBoxPort);
    if (g_YxConfig) {
        m_commType = g_YxConfig->commType();
        // A stored port whose adapter is unplugged stays the port (marked
        // not present); without one, the first port listed is offered.
        if (g_YxConfig->contains(QStringLiteral("Comm"), QStringLiteral("Port")))
            ::YxCommunicationConfig::showPort(ui->comboBoxPort, g_YxConfig->port());
        else
            selectText(ui->comboBoxPort, g_YxConfig->port());
        selectText(ui->comboBoxBaudRate, QString::number(g_YxConfig->baudRate()));
        ui->lineEditIPAddress->setText(g_YxConfig->ip());
    }
    if (m_commType == 1) {
        ui->radioButtonIP->setChecked(true);
        ui->groupBoxPort->setEnabled(false);
    } else {
        ui->radioButtonRS232->setChecked(true);
        ui->groupBoxPort->setEnabled(true);
        m_commType = 0;
    }
    m_shown.commType = m_commType;
    m_shown.port = ::YxCommunicationConfig::selectedPort(ui->comboBoxPort);
    m_shown.baudRate = ui->comboBoxBaudRate->currentText();
    m_shown.ip = ui->lineEditIPAddress->text();
    connect(ui->radioButtonRS232, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickRS232Btn);
    connect(ui->radioButtonIP, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickIPBtn);
    // Ports that come and go are found by polling: there is no device message here.
    connect(m_portWatcher, &SerialPortWatcher::portsChanged, this,
            [this] { ::YxCommunicationConfig::refreshSerialPorts(ui->comboBoxPort); });
    m_portWatcher->start();
}

YxCommunicationConfig::~YxCommunicationConfig() {
    delete ui;
}

void YxCommunicationConfig::on_OKBtn_clicked() {
    const QString port = ::YxCommunicationConfig::selectedPort(ui->comboBoxPort);
    const QString baudRate = ui->comboBoxBaudRate->currentText();
    const QString ip = ui->lineEditIPAddress->text();
    switch (checkCommInput(m_commType, port, ip)) {
    case CommInputCheck::NoSerialPort:
        prompt().message(nullptr, Prompt::Kind::Warning, trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Warning")), trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Serial port not recognized")));
        return;
    case CommInputCheck::BadIp:
        prompt().message(nullptr, Prompt::Kind::Warning, trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Warning")), trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Please input the correct IP adress")));
        return;
    case CommInputCheck::Ok:
        break;
    }
    hide();
    if (g_SystemSettings) {
        // A key that is absent and still shows this program's default stays
        // absent: the manager reads the group with defaults of its own.
        g_SystemSettings->beginGroup(QStringLiteral("Comm"));
        auto store = [](const QString &key, const QVariant &value, const QVariant &shown) {
            if (g_SystemSettings->contains(key) || value != shown)
                g_SystemSettings->setValue(key, value);
        };
        store(QStringLiteral("CommType"), m_commType == 1 ? 1 : 0, m_shown.commType == 1 ? 1 : 0);
        store(QStringLiteral("Port"), port, m_shown.port);
        store(QStringLiteral("BaudRate"), baudRate, m_shown.baudRate);
        store(QStringLiteral("IP"), ip, m_shown.ip);
        g_SystemSettings->endGroup();
    }
    const CommTarget target = commTarget(m_commType, port, baudRate, ip);
    int result = 0;
    {
        UploadDownDlg transfer(target.address, target.parameter, m_commType, m_jobCode, m_fontName, m_makeFont,
                               nullptr);
        result = transfer.exec();
    }
    done(result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void YxCommunicationConfig::on_CancelBtn_clicked() {
    reject();
}

void YxCommunicationConfig::onClickRS232Btn() {
    ui->groupBoxPort->setEnabled(true);
    m_commType = 0;
}

void YxCommunicationConfig::onClickIPBtn() {
    ui->groupBoxPort->setEnabled(false);
    m_commType = 1;
}

} // namespace labeleditor
