/*
 * Holds the window-free part of the scale status check. The caller first takes the rows to test,
 * then turns a row's address text into connection parameters, and later reads the scale's JSON
 * reply into cell texts. These steps work on their arguments alone; only the busy animation keeps
 * state, a process-wide frame counter that outlives the dialog using it.
 */
#include "funcset/scalestatus.h"

#include "comm/commsettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace {

constexpr int ColumnSelected = 0;
constexpr int ColumnAddress = 5;

// The check state is taken only when it is held as an integer: a row whose
// cell holds something else is passed over.
bool isListed(const QStandardItemModel *scales, int row) {
    const QVariant state = scales->data(scales->index(row, ColumnSelected), Qt::CheckStateRole);
    if (!state.isValid())
        return false;
    bool ok = false;
    const int value = state.toInt(&ok);
    // A partly checked box (1) does not count; only Qt::Checked (2) passes.
    if (!ok || value != Qt::Checked)
        return false;
    return !scales->data(scales->index(row, ColumnAddress), Qt::DisplayRole).toString().isEmpty();
}

std::atomic<int> g_busyFrameCounter{0};

} // namespace

QList<int> statusCheckRows(const QStandardItemModel *scales) {
    QList<int> rows;
    if (!scales)
        return rows;
    for (int row = 0; row < scales->rowCount(); ++row)
        if (isListed(scales, row))
            rows << row;
    return rows;
}

ScaleStatusTarget scaleStatusTarget(const QString &addressText) {
    ScaleStatusTarget target;
    const bool serial =
        addressText.contains(QLatin1String("COM"), Qt::CaseInsensitive) || !isIpv4Address(addressText);
    if (!serial) {
        target.address = addressText;
        target.portText = QStringLiteral("0");
        target.commType = 1;
        return target;
    }
    target.commType = 0;
    const QStringList parts = addressText.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Parts after the second are ignored, and "/9600" gives an empty port name with rate "9600".
    if (parts.size() >= 2) {
        target.address = parts.at(0);
        target.portText = parts.at(1);
    } else {
        target.portText = QStringLiteral("0");
    }
    return target;
}

ScaleStatusInfo parseScaleStatusReply(const QString &json) {
    const QJsonObject reply = QJsonDocument::fromJson(json.toUtf8()).object();
    ScaleStatusInfo info;
    info.deviceNo = reply.value(QLatin1String("DeviceNo")).toString();
    info.version = reply.value(QLatin1String("Version")).toString();
    // A value that is not a whole number also counts as 0; 12345 becomes "12.345".
    const int metres = reply.value(QLatin1String("Mileage")).toInt(0);
    info.kilometres = QString::number(metres / 1000.0, 'f', 3);
    info.sheets = QString::number(reply.value(QLatin1String("PaperCnt")).toInt(0));
    return info;
}

QString nextBusyFrame() {
    int counter = g_busyFrameCounter.load();
    int frame = 1;
    // Counters 0 to 4 give frames 1 to 5; counter 5 gives frame 1 and goes back to 0.
    if (counter > 4) {
        counter = 0;
    } else {
        frame = counter + 1;
        ++counter;
    }
    g_busyFrameCounter.store(counter);
    return QStringLiteral("anit%1.png").arg(frame);
}

void setBusyFrameCounter(int value) {
    g_busyFrameCounter.store(value);
}
