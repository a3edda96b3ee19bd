/*
 * Lists port names from an installed provider or, without one, from Qt; a timer-driven watcher
 * compares each new list with the last one it kept. Order counts, so the same ports listed
 * differently also signal a change.
 */
#include "comm/serialportlist.h"

#include <QSerialPortInfo>

namespace {
SerialPortProvider g_provider;
}

QStringList availableSerialPorts() {
    if (g_provider)
        return g_provider();
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

void setSerialPortProvider(SerialPortProvider provider) {
    g_provider = std::move(provider);
}

SerialPortWatcher::SerialPortWatcher(QObject *parent) : QObject(parent), m_ports(availableSerialPorts()) {
    connect(&m_timer, &QTimer::timeout, this, &SerialPortWatcher::checkNow);
}

void SerialPortWatcher::start(int intervalMs) {
    m_timer.start(intervalMs);
}

void SerialPortWatcher::stop() {
    m_timer.stop();
}

bool SerialPortWatcher::checkNow() {
    const QStringList now = availableSerialPorts();
    if (now == m_ports)
        return false;
    // Stored before the signal, so a slot calling ports() sees the new list.
    m_ports = now;
    emit portsChanged(m_ports);
    return true;
}
