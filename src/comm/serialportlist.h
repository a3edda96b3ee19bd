#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The names of the serial ports the system lists (QSerialPortInfo), in the
// system's order. Tests install a provider of their own.
using SerialPortProvider = std::function<QStringList()>;
QStringList availableSerialPorts();
// nullptr-like (empty) provider restores the system's list.
void setSerialPortProvider(SerialPortProvider provider);

// Tells when ports come and go: there is no device-change message here, so
// the list is polled (every intervalMs while started) and portsChanged is
// emitted when it differs from the last one seen.
class SerialPortWatcher : public QObject {
    Q_OBJECT
public:
    explicit SerialPortWatcher(QObject *parent = nullptr);
    void start(int intervalMs = 1000);
    void stop();
    QStringList ports() const { return m_ports; }

public slots:
    // Compares the list once; true (and portsChanged) when it changed.
    bool checkNow();

signals:
    void portsChanged(const QStringList &ports);

private:
    QTimer m_timer;
    QStringList m_ports;
};
