#pragma once

#include "comm/commsettings.h"

#include <QObject>
#include <QString>

class QComboBox;
class QWidget;
class SerialPortWatcher;
namespace Ui {
class YxCommunicationConfig;
}

// The form both programs' communication settings dialogs show (the
// manager's and the label editor's): the transport buttons, the serial
// ports kept up to date, the stored settings shown, what the user entered,
// and the check of OK with its warnings. Each dialog keeps what differs:
// where the settings are stored and what OK runs.
class CommSettingsForm : public QObject {
    Q_OBJECT
public:
    // Lists the ports and starts watching them; form belongs to dialog.
    CommSettingsForm(Ui::YxCommunicationConfig *form, QWidget *dialog);

    // Shows stored settings: the transport, the port (when portStored, a port
    // that is not plugged in is shown as not present; otherwise it is
    // selected only when listed), the baud rate and the address. What is
    // shown then is remembered (shown()).
    void showSettings(const CommSettings &stored, bool portStored = true);
    // The transport shown: 1 TCP/IP, 0 RS232 (the port group follows it).
    // Each dialog calls it from its transport buttons.
    void setCommType(int commType);
    int commType() const { return m_commType; }
    // What the form shows now, and what it showed when the settings were shown.
    CommSettings entered() const;
    CommSettings shown() const { return m_shown; }
    // Checks what was entered for OK; a warning tells the user what is wrong.
    bool confirmInput() const;

    SerialPortWatcher *portWatcher() const { return m_portWatcher; }


    // Empties the combo box and lists the serial ports again; a port that
    // was selected and is still there stays selected.
    static void refreshSerialPorts(QComboBox *comboBox);
    // Selects `port` in the box: as listed, or, when the system does not list
    // it (an unplugged adapter, a name under SerialDir), as an entry marked
    // not present that keeps the name until the user picks another. An
    // empty name changes nothing.
    static void showPort(QComboBox *comboBox, const QString &port);
    // The port the box names (a port shown as not present by its name).
    static QString selectedPort(const QComboBox *comboBox);
    // Selects text in the box when it is listed (without regard to case).
    static void selectText(QComboBox *comboBox, const QString &text);

protected:
    // Each time the dialog is shown, the field of the transport shown takes
    // the keyboard, its text selected: what the user types replaces it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusEntry();

    Ui::YxCommunicationConfig *m_form;
    SerialPortWatcher *m_portWatcher;
    int m_commType = 1;
    CommSettings m_shown;
};
