#pragma once

#include "comm/commsettings.h"

#include <QAbstractNativeEventFilter>
#include <QDialog>
#include <QString>

#include <functional>

class CommSettingsForm;
class QComboBox;
class SerialPortWatcher;
namespace Ui {
class YxCommunicationConfig;
}

// Runs a single-scale job: the communication settings dialog for the code,
// then "Communication End" when it was accepted. Returns whether it was
// accepted. The windows reach it through runSingleScaleJob below.
bool runCommunicationJob(int jobCode, QWidget *parent = nullptr);

// The single-scale job runner, the one road of every window that sends one
// thing to one scale (function settings, product key, rare characters,
// cashier passwords). The manager's main window installs runCommunicationJob
// for as long as it lives, so the dialogs reach it whichever window opened
// them; tests install their own. Null removes it. The dialogs it opens have
// no parent, whichever window asked.
using SingleScaleJobRunner = std::function<void(int jobCode)>;
void setSingleScaleJobRunner(SingleScaleJobRunner runner);
// Runs the job through the installed runner. Without one the job is not run
// and the user is told so; returns whether it ran.
bool runSingleScaleJob(int jobCode);

// How to reach one scale: a serial port and baud rate, or an IPv4 address.
// Job code 36 edits a row's address (text() after OK); 19, 20, 31, 40 and 44
// store the "Comm" settings and run the job in UploadDownDlg; any other code
// (0: none) only stores.
class YxCommunicationConfig : public QDialog, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit YxCommunicationConfig(QWidget *parent = nullptr);
    ~YxCommunicationConfig() override;

    void setJobCode(int jobCode) { m_jobCode = jobCode; }
    int jobCode() const { return m_jobCode; }
    void setAddress(const QString &text);
    QString text() const { return m_address; }
    int commType() const;

    // The form's port helpers (CommSettingsForm).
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

    // There are no device-change messages to look at here (ports are polled
    // by a SerialPortWatcher); every message passes on.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    // The ports watcher (tests drive it with checkNow()).
    SerialPortWatcher *portWatcher() const;

private slots:
    void on_OKBtn_clicked();
    void on_CancelBtn_clicked();
    // The transport buttons: RS232 enables the port group, TCP/IP disables it.
    void onClickRS232Btn();
    void onClickIPBtn();

private:
    Ui::YxCommunicationConfig *ui;
    CommSettingsForm *m_form = nullptr; // transport, ports, what was shown and entered
    int m_jobCode = CommSettingsOnly;
    QString m_address;
};
