/*
 * Asks how to reach one scale and, depending on the job code, hands the address back as text,
 * stores it, or stores it and runs the job in a progress dialog. The form object holds the
 * transport and the entered values; the dialog passes its clicks and queries on to it. The job
 * code has to be set before OK is pressed, since the OK handler picks its path from it. A
 * replaceable runner function at the end lets other windows start a job without naming this
 * dialog.
 */
#include "comm/ui/yxcommunicationconfig.h"

#include "comm/commsettings.h"
#include "comm/ui/commsettingsform.h"
#include "app/ui/prompt.h"
#include "ui_yxcommunicationconfig.h"
#include "comm/ui/uploaddowndlg.h"
#include "app/yxconfig.h"

#include <QCoreApplication>

YxCommunicationConfig::YxCommunicationConfig(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxCommunicationConfig) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Communication Config"));
    ui->lineEditIPAddress->setText(QString::fromLatin1(SampleScaleIp));
    m_form = new CommSettingsForm(ui, this);
    connect(ui->radioButtonRS232, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickRS232Btn);
    connect(ui->radioButtonIP, &QRadioButton::clicked, this, &YxCommunicationConfig::onClickIPBtn);

    // These values are the fallback for loadCommSettings and are shown as they are when there is
    // no g_Config. They are read from the widgets, so the sample address has to be in its field by
    // now.
    CommSettings settings;
    settings.commType = 1;
    settings.port = ui->comboBoxPort->currentText();
    settings.baudRate = ui->comboBoxBaudRate->currentText();
    settings.ip = ui->lineEditIPAddress->text();
    // A stored port whose adapter is unplugged stays the port: OK without an
    // edit must not put another in its place.
    if (g_Config)
        settings = loadCommSettings(*g_Config, settings);
    m_form->showSettings(settings);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

YxCommunicationConfig::~YxCommunicationConfig() {
    // The application object may already be gone when the dialog is destroyed; then there is no
    // filter list to leave.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    delete ui;
}

int YxCommunicationConfig::commType() const {
    return m_form->commType();
}

SerialPortWatcher *YxCommunicationConfig::portWatcher() const {
    return m_form->portWatcher();
}

void YxCommunicationConfig::refreshSerialPorts(QComboBox *comboBox) {
    CommSettingsForm::refreshSerialPorts(comboBox);
}

void YxCommunicationConfig::showPort(QComboBox *box, const QString &port) {
    CommSettingsForm::showPort(box, port);
}

QString YxCommunicationConfig::selectedPort(const QComboBox *box) {
    return CommSettingsForm::selectedPort(box);
}

bool YxCommunicationConfig::nativeEventFilter(const QByteArray &, void *, long *) {
    return false;
}

void YxCommunicationConfig::onClickRS232Btn() {
    m_form->setCommType(0);
}

void YxCommunicationConfig::onClickIPBtn() {
    m_form->setCommType(1);
}

// Only the fields of the parsed transport are overwritten, so the other transport keeps what the
// constructor loaded. A text parsed as Unchanged leaves the whole form alone.
void YxCommunicationConfig::setAddress(const QString &text) {
    const TableAddress address = parseTableAddress(text);
    switch (address.kind) {
    case TableAddress::Unchanged:
        return;
    case TableAddress::Serial:
        m_form->setCommType(0);
        showPort(ui->comboBoxPort, address.port);
        CommSettingsForm::selectText(ui->comboBoxBaudRate, address.baudRate);
        return;
    case TableAddress::Ip:
        m_form->setCommType(1);
        ui->lineEditIPAddress->setText(address.ip);
        return;
    }
}

void YxCommunicationConfig::on_OKBtn_clicked() {
    // Refused input keeps the dialog open, with nothing stored or returned.
    if (!m_form->confirmInput())
        return;
    const CommSettings settings = m_form->entered();

    const CommOkAction action = commOkAction(m_jobCode);
    // This address goes back through text() only; the stored settings stay as they were.
    if (action == CommOkAction::ReturnAddress) {
        m_address = tableAddressText(settings.commType, settings.port, settings.baudRate, settings.ip);
        accept();
        // accept() has hidden the dialog by now. On a visible dialog close() would call reject()
        // and turn the result round.
        close();
        return;
    }

    // Stored before the job starts, so the settings remain even when the job fails or is
    // cancelled.
    if (g_Config)
        storeCommSettings(*g_Config, settings, m_form->shown());

    if (action == CommOkAction::StoreAndRun) {
        // Hiding ends this dialog's exec() loop, but only once this slot returns, so the accept()
        // or reject() after the job still sets the result that exec() gives.
        hide();
        const CommTarget target = commTarget(settings.commType, settings.port, settings.baudRate, settings.ip);
        UploadDownDlg progress(target.address, target.parameter, settings.commType, m_jobCode, nullptr);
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
// A local static is built at first use, so a runner can be installed or looked up at any point of
// program start.
SingleScaleJobRunner &installedRunner() {
    static SingleScaleJobRunner runner;
    return runner;
}
} // namespace

void setSingleScaleJobRunner(SingleScaleJobRunner runner) {
    installedRunner() = std::move(runner);
}

// True means only that the runner was called: it returns nothing, so a cancelled or failed job
// gives true as well.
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
