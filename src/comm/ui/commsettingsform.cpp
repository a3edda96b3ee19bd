/*
 * Keeps the widgets of a communication settings dialog in step with the chosen transport and the
 * serial ports the system lists. Stored settings go into the widgets through showSettings and come
 * back through entered(), which confirmInput also checks. A port the system does not list is kept
 * as an extra entry with its name in the item data; the functions that fill and read the port box
 * all rely on that mark.
 */
#include "comm/ui/commsettingsform.h"

#include "app/ui/prompt.h"
#include "comm/serialportlist.h"
#include "ui_yxcommunicationconfig.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The texts belong to the communication settings dialog of either program.
QString trConfig(const char *source) {
    return QCoreApplication::translate("YxCommunicationConfig", source);
}

} // namespace

CommSettingsForm::CommSettingsForm(Ui::YxCommunicationConfig *form, QWidget *dialog)
    : QObject(dialog), m_form(form), m_portWatcher(new SerialPortWatcher(this)) {
    // Filled before the watcher starts, so that a following showSettings already has entries to
    // select from.
    refreshSerialPorts(m_form->comboBoxPort);
    // Ports that come and go are found by polling: there is no device message here.
    connect(m_portWatcher, &SerialPortWatcher::portsChanged, this,
            [this] { refreshSerialPorts(m_form->comboBoxPort); });
    m_portWatcher->start();
    dialog->installEventFilter(this);
}

bool CommSettingsForm::eventFilter(QObject *watched, QEvent *event) {
    // The constructor made the dialog this object's parent, so parent() is the filtered dialog.
    // The event is passed on, and the dialog still handles its own showing.
    if (event->type() == QEvent::Show && watched == parent())
        focusEntry();
    return QObject::eventFilter(watched, event);
}

void CommSettingsForm::focusEntry() {
    if (m_commType == 1) {
        m_form->lineEditIPAddress->setFocus(Qt::OtherFocusReason);
        m_form->lineEditIPAddress->selectAll();
    } else {
        m_form->comboBoxPort->setFocus(Qt::OtherFocusReason);
    }
}

void CommSettingsForm::showSettings(const CommSettings &stored, bool portStored) {
    if (portStored)
        showPort(m_form->comboBoxPort, stored.port);
    else
        selectText(m_form->comboBoxPort, stored.port);
    selectText(m_form->comboBoxBaudRate, stored.baudRate);
    m_form->lineEditIPAddress->setText(stored.ip);
    setCommType(stored.commType);
    // Read back from the widgets, not copied from stored: a baud rate missing from the list leaves
    // the box as it was, and shown() then holds what the box really says.
    m_shown = entered();
}

void CommSettingsForm::setCommType(int commType) {
    // Any value but 1 counts as RS232, so 2 becomes 0.
    m_commType = commType == 1 ? 1 : 0;
    m_form->radioButtonIP->setChecked(m_commType == 1);
    m_form->radioButtonRS232->setChecked(m_commType == 0);
    m_form->groupBoxPort->setEnabled(m_commType == 0);
}

CommSettings CommSettingsForm::entered() const {
    CommSettings s;
    s.commType = m_commType;
    s.port = selectedPort(m_form->comboBoxPort);
    s.baudRate = m_form->comboBoxBaudRate->currentText();
    s.ip = m_form->lineEditIPAddress->text();
    return s;
}

bool CommSettingsForm::confirmInput() const {
    const CommSettings s = entered();
    switch (checkCommInput(s.commType, s.port, s.ip)) {
    case CommInputCheck::NoSerialPort:
        prompt().message(nullptr, Prompt::Kind::Warning, trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Warning")),
                         trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Serial port not recognized")));
        return false;
    case CommInputCheck::BadIp:
        prompt().message(nullptr, Prompt::Kind::Warning, trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Warning")),
                         trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "Please input the correct IP adress")));
        return false;
    case CommInputCheck::Ok:
        break;
    }
    return true;
}

void CommSettingsForm::refreshSerialPorts(QComboBox *comboBox) {
    const QString selected = comboBox->currentText();
    // Must be read before clear(), which drops the item data along with the entries.
    const QVariant absent = comboBox->currentData(); // a port shown as not present
    comboBox->clear();
    comboBox->addItems(availableSerialPorts());
    // Once the port is plugged in, showPort finds it among the listed names and the marked entry
    // is not added again.
    if (absent.isValid())
        showPort(comboBox, absent.toString());
    else
        selectText(comboBox, selected);
}

void CommSettingsForm::showPort(QComboBox *box, const QString &port) {
    if (port.isEmpty())
        return;
    // Port names are matched as listed, without case, so "com3" finds "COM3".
    int i = box->findText(port, Qt::MatchFixedString);
    // An entry already added for this port is found by its data and reused, which avoids a
    // duplicate.
    if (i < 0)
        i = box->findData(port);
    if (i < 0) {
        box->addItem(trConfig(QT_TRANSLATE_NOOP("YxCommunicationConfig", "%1 (not present)")).arg(port), port);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QString CommSettingsForm::selectedPort(const QComboBox *box) {
    if (box->currentIndex() < 0)
        return QString();
    // Listed ports carry no item data, so valid data means a marked entry: "COM7 (not present)"
    // gives "COM7".
    const QVariant absent = box->currentData();
    return absent.isValid() ? absent.toString() : box->currentText();
}

void CommSettingsForm::selectText(QComboBox *box, const QString &text) {
    const int i = box->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
}
