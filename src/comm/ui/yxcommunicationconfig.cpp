#include "comm/ui/yxcommunicationconfig.h"

#include "comm/commsettings.h"
#include "app/ui/prompt.h"
#include "comm/serialportlist.h"
#include "ui_yxcommunicationconfig.h"
#include "comm/ui/uploaddowndlg.h"
#include "app/yxconfig.h"

#include <QCoreApplication>

namespace {

// Selects text in the combo box when it is listed; otherwise keeps the
// selection.
void selectText(QComboBox *box, const QString &text) {
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

YxCommunicationConfig::YxCommunicationConfig(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxCommunicationConfig), m_portWatcher(new SerialPortWatcher(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Communication Config"));
    ui->lineEditIPAddress->setText(QString::fromLatin1(SampleScaleIp));

    refreshSerialPorts(ui->comboBoxPort);

    if (g_Config) {
        CommSettings defaults;
        defaults.commType = m_commType;
        defaults.port = ui->comboBoxPort->currentText();
        defaults.baudRate = ui->comboBoxBaudRate->currentText();
        defaults.ip = ui->lineEditIPAddress->text();
        const CommSettings stored = loadCommSettings(*g_Config, defaults);
        m_commType = stored.commType;
        // A stored port whose adapter is unplugged stays the port: OK
        // without an edit must not put another in its place.
        showPort(ui->comboBoxPort, stored.port);
        selectText(ui->comboBoxBaudRate, stored.baudRate);
        ui->lineEditIPAddress->setText(stored.ip);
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
    m_shown.port = selectedPort(ui->comboBoxPort);
    m_shown.baudRate = ui->comboBoxBaudRate->currentText();
    m_shown.ip = ui->lineEditIPAddress->text();

    connect(ui->radioButtonRS232, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickRS232Btn);
    connect(ui->radioButtonIP, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickIPBtn);

    connect(m_portWatcher, &SerialPortWatcher::portsChanged, this,
            [this] { refreshSerialPorts(ui->comboBoxPort); });
    m_portWatcher->start();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

YxCommunicationConfig::~YxCommunicationConfig() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    delete ui;
}

void YxCommunicationConfig::refreshSerialPorts(QComboBox *comboBox) {
    const QString selected = comboBox->currentText();
    const QVariant absent = comboBox->currentData(); // a port shown as not present
    comboBox->clear();
    comboBox->addItems(availableSerialPorts());
    if (absent.isValid())
        showPort(comboBox, absent.toString());
    else
        selectText(comboBox, selected);
}

void YxCommunicationConfig::showPort(QComboBox *box, const QString &port) {
    if (port.isEmpty())
        return;
    // Port names are matched as listed, without case, so "com3" finds "COM3".
    int i = box->findText(port, Qt::MatchFixedString);
    if (i < 0)
        i = box->findData(port);
    if (i < 0) {
        box->addItem(tr("%1 (not present)").arg(port), port);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QString YxCommunicationConfig::selectedPort(const QComboBox *box) {
    if (box->currentIndex() < 0)
        return QString();
    const QVariant absent = box->currentData();
    return absent.isValid() ? absent.toString() : box->currentText();
}

bool YxCommunicationConfig::nativeEventFilter(const QByteArray &, void *, long *) {
    return false;
}

void YxCommunicationConfig::setAddress(const QString &text) {
    const TableAddress address = parseTableAddress(text);
    switch (address.kind) {
    case TableAddress::Unchanged:
        return;
    case TableAddress::Serial:
        ui->radioButtonRS232->setChecked(true);
        ui->radioButtonIP->setChecked(false);
        ui->groupBoxPort->setEnabled(true);
        m_commType = 0;
        showPort(ui->comboBoxPort, address.port);
        selectText(ui->comboBoxBaudRate, address.baudRate);
        return;
    case TableAddress::Ip:
        ui->radioButtonRS232->setChecked(false);
        ui->radioButtonIP->setChecked(true);
        ui->groupBoxPort->setEnabled(false);
        m_commType = 1;
        ui->lineEditIPAddress->setText(address.ip);
        return;
    }
}

void YxCommunicationConfig::on_OKBtn_clicked() {
    const QString port = selectedPort(ui->comboBoxPort);
    const QString baudRate = ui->comboBoxBaudRate->currentText();
    const QString ip = ui->lineEditIPAddress->text();

    switch (checkCommInput(m_commType, port, ip)) {
    case CommInputCheck::NoSerialPort:
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Serial port not recognized"));
        return;
    case CommInputCheck::BadIp:
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"),
                         tr("Please input the correct IP adress"));
        return;
    case CommInputCheck::Ok:
        break;
    }

    const CommOkAction action = commOkAction(m_jobCode);
    if (action == CommOkAction::ReturnAddress) {
        m_address = tableAddressText(m_commType, port, baudRate, ip);
        accept();
        close();
        return;
    }

    if (g_Config) {
        CommSettings settings;
        settings.commType = m_commType;
        settings.port = port;
        settings.baudRate = baudRate;
        settings.ip = ip;
        storeCommSettings(*g_Config, settings, m_shown);
    }

    if (action == CommOkAction::StoreAndRun) {
        hide();
        const CommTarget target = commTarget(m_commType, port, baudRate, ip);
        UploadDownDlg progress(target.address, target.parameter, m_commType, m_jobCode, nullptr);
        if (progress.exec() == QDialog::Accepted) {
            accept();
            close();
        } else {
            reject();
        }
        return;
    }
    accept();
    close();
}

void YxCommunicationConfig::on_CancelBtn_clicked() {
    reject();
    close();
}

void YxCommunicationConfig::onClickRS232Btn() {
    ui->groupBoxPort->setEnabled(true);
    m_commType = 0;
}

void YxCommunicationConfig::onClickIPBtn() {
    ui->groupBoxPort->setEnabled(false);
    m_commType = 1;
}

bool runCommunicationJob(int jobCode, QWidget *parent) {
    YxCommunicationConfig dialog(parent);
    dialog.setJobCode(jobCode);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    prompt().message(nullptr, Prompt::Kind::Information, YxCommunicationConfig::tr("Info"),
                     YxCommunicationConfig::tr("Communication End"));
    return true;
}

namespace {
SingleScaleJobRunner &installedRunner() {
    static SingleScaleJobRunner runner;
    return runner;
}
} // namespace

void setSingleScaleJobRunner(SingleScaleJobRunner runner) {
    installedRunner() = std::move(runner);
}

bool runSingleScaleJob(int jobCode) {
    const SingleScaleJobRunner &runner = installedRunner();
    if (!runner) {
        prompt().message(nullptr, Prompt::Kind::Warning, YxCommunicationConfig::tr("Warning"),
                         YxCommunicationConfig::tr("No scale connection is available here: the job was not run"));
        return false;
    }
    runner(jobCode);
    return true;
}
