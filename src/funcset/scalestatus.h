#pragma once

#include <QList>
#include <QString>

class QStandardItemModel;

// What the scale status check needs without a window: which rows of the
// table of scales it lists, how a row's address becomes a connection, how
// the scale's status reply reads, and the frames of the busy animation.

// Rows of the table of scales that are ticked (check state 2 held as an
// integer in column 0) and have an address in column 5, in table order.
QList<int> statusCheckRows(const QStandardItemModel *scales);

// How the online check reaches a scale. A serial line is named "port/baud":
// an address that names a COM port (any case), or on this system any other
// text that is not an IPv4 address ("ttyUSB0/9600"). Without "/" and a baud
// rate the port name is empty and the baud rate "0", so the query fails.
struct ScaleStatusTarget {
    QString address;  // IPv4 address or serial port name
    QString portText; // "0" for the network, else the baud rate
    int commType = 1; // 1 network, 0 serial
};
ScaleStatusTarget scaleStatusTarget(const QString &addressText);

// The cells a status reply fills. A reply that is not a JSON object, or a
// missing key, gives empty texts and zero counts.
struct ScaleStatusInfo {
    QString deviceNo;
    QString version;
    QString kilometres; // "Mileage" (metres) / 1000, three decimals
    QString sheets;     // "PaperCnt"
};
ScaleStatusInfo parseScaleStatusReply(const QString &json);

// The busy animation shared by every status dialog of the program: each call
// gives the next frame's image name ("anit1.png" .. "anit5.png"); a new
// dialog goes on where the last one stopped.
QString nextBusyFrame();
// Sets the frame counter, for tests that start from a known frame.
void setBusyFrameCounter(int value);
