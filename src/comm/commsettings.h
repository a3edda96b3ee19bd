#pragma once

#include "comm/commjobs.h"

#include <QString>
#include <QStringList>

class BaseConfig;

// The rules of the communication settings dialog, without widgets: the
// "Comm" group of SYSTEM.CFG, the checks of OK, what OK does for a job code,
// and the address text of a row of the table of scales.

// The address preset in the dialog and the default of "IP".
extern const char *const SampleScaleIp; // "192.168.1.100"
// The rates offered, in the order of the list.
QStringList commBaudRates();

// Four decimal numbers 0..255 without leading zeros, dots between, nothing
// before or after.
bool isIpv4Address(const QString &text);

struct CommSettings {
    int commType = 1; // 1 TCP/IP, 0 RS232
    QString port;
    QString baudRate;
    QString ip;
};
// Reads group "Comm"; each value falls back to the given default.
CommSettings loadCommSettings(const BaseConfig &config, const CommSettings &defaults);
// Writes "CommType", "Port", "BaudRate" and "IP" of group "Comm".
void storeCommSettings(BaseConfig &config, const CommSettings &settings);
// The same, except a key that is absent and still holds the value the dialog
// showed for it: both programs read the group, each with defaults of its
// own, so one program's default written there would change what the other
// uses.
void storeCommSettings(BaseConfig &config, const CommSettings &settings, const CommSettings &shown);

enum class CommInputCheck {
    Ok,
    NoSerialPort, // "Serial port not recognized"
    BadIp,        // "Please input the correct IP adress"
};
// RS232 looks only at the port, TCP/IP only at the address.
CommInputCheck checkCommInput(int commType, const QString &port, const QString &ip);

// What OK does for a job code (its descriptor's OK action).
CommOkAction commOkAction(int jobCode);

// The transfer address and parameter of the thread: TCP/IP gives the IP and
// an empty parameter, RS232 the port and the baud rate.
struct CommTarget {
    QString address;
    QString parameter;
};
CommTarget commTarget(int commType, const QString &port, const QString &baudRate, const QString &ip);

// The address text of a row: an IPv4 address, or "port/baud".
QString tableAddressText(int commType, const QString &port, const QString &baudRate, const QString &ip);

// A row's address text as the dialog shows it. Serial when the text names a
// COM port (any case) or is not an IPv4 address but has a "/" ("ttyUSB0/9600");
// a serial text needs both parts, otherwise nothing changes.
struct TableAddress {
    enum Kind { Unchanged, Serial, Ip } kind = Unchanged;
    QString port;
    QString baudRate;
    QString ip;
};
TableAddress parseTableAddress(const QString &text);

// The title of the progress dialog for a job code (its descriptor's title,
// "Download Data" where it has none).
QString uploadDownTitleSource(int jobCode);
