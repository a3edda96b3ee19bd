/*
 * Carries the connection settings between the configuration, the dialog and a transfer. Loaded
 * values can be checked, stored back, and turned into either the transfer target or a table row's
 * address text, which parseTableAddress splits again. Connection type 0 selects the serial branch
 * throughout; any other value is treated as network. No state is kept between calls, and questions
 * about a job code are answered from its descriptor.
 */
#include "comm/commsettings.h"

#include "app/baseconfig.h"
#include "comm/commjobs.h"

#include <QRegularExpression>
#include <QtGlobal>

const char *const SampleScaleIp = "192.168.1.100";

namespace {
const QString Group = QStringLiteral("Comm");
}

QStringList commBaudRates() {
    return {QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
            QStringLiteral("19200"), QStringLiteral("9600")};
}

bool isIpv4Address(const QString &text) {
    static const QRegularExpression ip(QRegularExpression::anchoredPattern(
        QStringLiteral("((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}(25[0-5]|2[0-4][0-9]|1[0-"
                       "9][0-9]|[1-9][0-9]|[0-9])")));
    return ip.match(text).hasMatch();
}

CommSettings loadCommSettings(const BaseConfig &config, const CommSettings &defaults) {
    CommSettings s;
    s.commType = config.getInt(Group, QStringLiteral("CommType"), defaults.commType);
    s.port = config.getString(Group, QStringLiteral("Port"), defaults.port);
    s.baudRate = config.getString(Group, QStringLiteral("BaudRate"), defaults.baudRate);
    s.ip = config.getString(Group, QStringLiteral("IP"), defaults.ip);
    return s;
}

void storeCommSettings(BaseConfig &config, const CommSettings &settings) {
    config.setValue(Group, QStringLiteral("CommType"), settings.commType);
    config.setValue(Group, QStringLiteral("Port"), settings.port);
    config.setValue(Group, QStringLiteral("BaudRate"), settings.baudRate);
    config.setValue(Group, QStringLiteral("IP"), settings.ip);
}

void storeCommSettings(BaseConfig &config, const CommSettings &settings, const CommSettings &shown) {
    auto store = [&config](const QString &key, const QVariant &value, const QVariant &shownValue) {
        // Each key is judged by itself: with an empty group and only the address edited, only "IP"
        // is written. A key already present is written even when its value did not change.
        if (config.contains(Group, key) || value != shownValue)
            config.setValue(Group, key, value);
    };
    store(QStringLiteral("CommType"), settings.commType, shown.commType);
    store(QStringLiteral("Port"), settings.port, shown.port);
    store(QStringLiteral("BaudRate"), settings.baudRate, shown.baudRate);
    store(QStringLiteral("IP"), settings.ip, shown.ip);
}

CommInputCheck checkCommInput(int commType, const QString &port, const QString &ip) {
    if (commType == 0)
        return port.isEmpty() ? CommInputCheck::NoSerialPort : CommInputCheck::Ok;
    // An empty address fails here too, as the pattern needs digits in all four groups.
    return isIpv4Address(ip) ? CommInputCheck::Ok : CommInputCheck::BadIp;
}

CommOkAction commOkAction(int jobCode) {
    return commJob(jobCode).okAction;
}

CommTarget commTarget(int commType, const QString &port, const QString &baudRate, const QString &ip) {
    if (commType == 0)
        return {port, baudRate};
    return {ip, QString()};
}

QString tableAddressText(int commType, const QString &port, const QString &baudRate, const QString &ip) {
    // Port "COM3" and rate "9600" give "COM3/9600", the form parseTableAddress takes apart again.
    return commType == 0 ? port + QLatin1Char('/') + baudRate : ip;
}

TableAddress parseTableAddress(const QString &text) {
    TableAddress a;
    if (text.isEmpty())
        return a;
    const bool serial = text.contains(QLatin1String("COM"), Qt::CaseInsensitive) ||
                        (!isIpv4Address(text) && text.contains(QLatin1Char('/')));
    if (serial) {
        const QStringList parts = text.split(QLatin1Char('/'));
        // "COM3" alone counts as serial but has one part, so the kind stays Unchanged. Parts after
        // the second are ignored.
        if (parts.size() >= 2) {
            a.kind = TableAddress::Serial;
            a.port = parts.at(0);
            a.baudRate = parts.at(1);
        }
        return a;
    }
    // The remaining text is taken as it stands, without a check: "scale7" also becomes kind Ip, so
    // a caller needing a valid address must run checkCommInput.
    a.kind = TableAddress::Ip;
    a.ip = text;
    return a;
}

QString uploadDownTitleSource(int jobCode) {
    const char *title = commJob(jobCode).title;
    // The macro only marks the text for translation and yields the source string; translating it
    // is left to the caller.
    return QLatin1String(title ? title : QT_TRANSLATE_NOOP("UploadDownDlg", "Download Data"));
}
