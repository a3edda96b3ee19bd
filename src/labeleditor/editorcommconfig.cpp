/*
 * Lets the user choose the connection to a scale, then runs the transfer over it. The constructor
 * loads the stored settings into CommSettingsForm, which holds the transport, the port list and
 * the checks of the input. OK compares what was entered with what was shown, stores the result,
 * hides this dialog and runs the transfer dialog, whose outcome becomes this dialog's own. Job
 * code and font parameters must therefore be set before the dialog is executed.
 */
#include "labeleditor/editorcommconfig.h"

#include "comm/commsettings.h"
#include "labeleditor/editorconfig.h"
#include "labeleditor/editoruploaddlg.h"
#include "comm/ui/commsettingsform.h"
#include "ui_yxcommunicationconfig.h"

#include <QCoreApplication>
#include <QSettings>

namespace labeleditor {

namespace {

// Names the context without the namespace, as the shared form's texts do; tr() would look under
// the class name with its namespace.
QString trConfig(const char *source) {
    return QCoreApplication::translate("YxCommunicationConfig", source);
}

// The texts the shared form (CommSettingsForm) shows, so that this program's
// translation carries them too.
[[maybe_unused]] const char *const FormTexts[] = {
    QT_TRANSLATE_NOOP("YxCommunicationConfig", "%1 (not present)"),
    QT_TRANSLATE_NOOP("YxCommunicationConfig", "Warning"),
    QT_TRANSLATE_NOOP("YxCommunicationConfig", "Serial port not recognized"),
    QT_TRANSLATE_NOOP("YxCommunicationConfig", "Please input the correct IP adress"),
};

} // namespace

YxCommunicationConfig::YxCommunicationConfig(QWidget *parent)
    : QDialog(parent), ui(new ::Ui::YxCommunicationConfig) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Communication Config")));
    m_form = new CommSettingsForm(ui, this);
    // clicked comes from the user's action, not from setChecked, so filling the form does not
    // trigger these. Type 0 is the serial port, 1 the network.
    connect(ui->radioButtonRS232, &QRadioButton::clicked, this, [this] { m_form->setCommType(0); });
    connect(ui->radioButtonIP, &QRadioButton::clicked, this, [this] { m_form->setCommType(1); });

    // Starts from the form's own values, so that without a configuration port, baud rate and
    // address stay as the form has them and only the transport is set to network.
    CommSettings settings = m_form->entered();
    settings.commType = 1;
    // A stored port whose adapter is unplugged stays the port (marked not
    // present); without one, the first port listed is offered.
    bool portStored = false;
    if (g_YxConfig) {
        settings.commType = g_YxConfig->commType();
        portStored = g_YxConfig->contains(QStringLiteral("Comm"), QStringLiteral("Port"));
        settings.port = g_YxConfig->port();
        settings.baudRate = QString::number(g_YxConfig->baudRate());
        settings.ip = g_YxConfig->ip();
    }
    m_form->showSettings(settings, portStored);
}

YxCommunicationConfig::~YxCommunicationConfig() {
    delete ui;
}

int YxCommunicationConfig::commType() const {
    return m_form->commType();
}

SerialPortWatcher *YxCommunicationConfig::portWatcher() const {
    return m_form->portWatcher();
}

void YxCommunicationConfig::on_OKBtn_clicked() {
    // On refused input the dialog stays open and nothing is stored or sent.
    if (!m_form->confirmInput())
        return;
    const CommSettings entered = m_form->entered();
    const CommSettings shown = m_form->shown();
    hide();
    if (g_SystemSettings) {
        // A key that is absent and still shows this program's default stays
        // absent: the manager reads the group with defaults of its own.
        g_SystemSettings->beginGroup(QStringLiteral("Comm"));
        // contains() and setValue() work relative to the open "Comm" group. An absent BaudRate
        // shown as 9600 is written only if the user changed it; a key already present is written
        // either way.
        auto store = [](const QString &key, const QVariant &value, const QVariant &shownValue) {
            if (g_SystemSettings->contains(key) || value != shownValue)
                g_SystemSettings->setValue(key, value);
        };
        store(QStringLiteral("CommType"), entered.commType, shown.commType);
        store(QStringLiteral("Port"), entered.port, shown.port);
        store(QStringLiteral("BaudRate"), entered.baudRate, shown.baudRate);
        store(QStringLiteral("IP"), entered.ip, shown.ip);
        g_SystemSettings->endGroup();
    }
    // Turns the four entries into the address and parameter the transfer takes for the chosen
    // transport.
    const CommTarget target = commTarget(entered.commType, entered.port, entered.baudRate, entered.ip);
    int result = 0;
    {
        // The inner scope destroys the transfer dialog before done() ends this one.
        UploadDownDlg transfer(target.address, target.parameter, entered.commType, m_jobCode, m_fontName,
                               m_makeFont, nullptr);
        result = transfer.exec();
    }
    // Any result other than Accepted counts as rejected.
    done(result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void YxCommunicationConfig::on_CancelBtn_clicked() {
    reject();
}

} // namespace labeleditor
