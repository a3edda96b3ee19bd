#pragma once

#include <QAbstractNativeEventFilter>
#include <QDialog>
#include <QString>

class QComboBox;
class SerialPortWatcher;
namespace Ui {
class YxCommunicationConfig;
}

// Runs a single-scale job: the communication settings dialog for the code,
// then "Communication End" when it was accepted. Every window that sends one
// thing to one scale goes through here. Returns whether it was accepted.
bool runCommunicationJob(int jobCode, QWidget *parent = nullptr);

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
    int commType() const { return m_commType; }

    // Empties the combo box and lists the serial ports again; a port that
    // was selected and is still there stays selected.
    static void refreshSerialPorts(QComboBox *comboBox);

    // There are no device-change messages to look at here (ports are polled
    // by a SerialPortWatcher); every message passes on.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    // The ports watcher (tests drive it with checkNow()).
    SerialPortWatcher *portWatcher() const { return m_portWatcher; }

private slots:
    void on_OKBtn_clicked();
    void on_CancelBtn_clicked();
    void onClickRS232Btn();
    void onClickIPBtn();

private:
    Ui::YxCommunicationConfig *ui;
    int m_commType = 1;
    int m_jobCode = 0;
    QString m_address;
    SerialPortWatcher *m_portWatcher;
};
