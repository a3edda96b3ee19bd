/*
 * Stores what the scale reports about itself in the private object, mostly under its mutex, so
 * callers on other threads can change it. Values are kept as given; only the code page and the
 * idle time are checked first.
 */
#include "emulatorprivate.h"

#include <QTextCodec>

using namespace scaleemu;

// The scale's own settings; the rest of the public face lives with its
// concern (serving, records and state, faults).

ScaleEmulator::ScaleEmulator() : d(new ScaleEmulatorPrivate) {}

ScaleEmulator::~ScaleEmulator()
{
    // Must come before d is destroyed, which happens once this body ends.
    stop();
}

void ScaleEmulator::setProtocol(int protocol)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->protocol = protocol;
}

bool ScaleEmulator::setCodePage(const QByteArray &name)
{
    QTextCodec *codec = nullptr;
    if (!name.isEmpty()) {
        codec = QTextCodec::codecForName(name);
        // An unknown name leaves the earlier codec in place; an empty one stores null, meaning
        // UTF-8.
        if (!codec)
            return false;
    }
    std::lock_guard<std::mutex> lock(d->m);
    d->codec = codec;
    return true;
}

void ScaleEmulator::setFirmwareVersion(const QString &text)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->firmwareVersion = text;
}

void ScaleEmulator::setPrinterInfo(const QJsonObject &info)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->printerInfo = info;
}

void ScaleEmulator::setSerialNumber(const QString &serial)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->serialNo = serial;
}

QString ScaleEmulator::serialNumber() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->serialNo;
}

void ScaleEmulator::setSalesUploadIdleMs(int ms)
{
    // Zero or less restores the default: -5 gives 600000.
    d->salesUploadIdleMs = ms > 0 ? ms : SalesUploadIdleMs;
}

void ScaleEmulator::setPrinterInfoResult(int result)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->printerResult = result;
}
