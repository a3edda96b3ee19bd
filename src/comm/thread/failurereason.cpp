/*
 * Turns the scale library's numeric results and the outcomes of a sales upload into translated
 * sentences. A failed connect goes to connectFailureReason, which words the codes that have a
 * meaning of their own while connecting and hands the rest to callFailureReason; both quote
 * waiting times from the settings that readScaleLinkSettings takes from the configuration file.
 * Sales uploads go another way, through a table searched by outcome. The texts share one
 * translation context, so a new sentence has to use that context too.
 */
#include "comm/thread/failurereason.h"

#include "app/baseconfig.h"
#include "comm/commcodes.h"
#include "yxslabelscale.h"

#include <QCoreApplication>

namespace {

// An unusable value gives the fallback, not the nearest bound: for TcpPort, "70000" gives 5002
// rather than 65535. Empty or non-numeric text clears ok and ends the same way.
int boundedInt(const BaseConfig &config, const char *key, int fallback, int low, int high) {
    bool ok = false;
    const int v = config.getString(QStringLiteral("ScaleLibrary"), QLatin1String(key)).trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

// Milliseconds as seconds: "2", "2.5".
QString seconds(int ms) {
    // Format g drops trailing zeros and keeps six significant digits: 600000 ms, the longest wait
    // allowed, reads "600" and 1250 ms reads "1.25".
    return QString::number(ms / 1000.0, 'g', 6);
}

} // namespace

ScaleLinkSettings readScaleLinkSettings(const QString &systemCfgPath) {
    // The bounds and defaults are the library's: a value it refuses is one
    // it replaces by its default.
    ScaleLinkSettings s;
    const BaseConfig config(systemCfgPath);
    // Each field still holds its default at this point and so serves as its own fallback.
    s.tcpPort = boundedInt(config, "TcpPort", s.tcpPort, 1, 65535);
    s.connectTimeoutMs = boundedInt(config, "ConnectTimeoutMs", s.connectTimeoutMs, 100, 120000);
    s.replyTimeoutMs = boundedInt(config, "ReplyTimeoutMs", s.replyTimeoutMs, 100, 600000);
    return s;
}

QString connectFailureReason(int result, const QString &address, const QString &portText, int commType,
                             const ScaleLinkSettings &link) {
    if (result == 0)
        return QString();
    // Tested before the link type matters: a cancel reads the same on a serial port and over
    // TCP/IP.
    if (result == YXSCALE_ERR_ABORTED)
        return cancelledReason();
    const bool serial = commType != CommTcpIp;
    // Over TCP/IP both codes give the same "no answer" sentence. On a serial port they differ:
    // refused means the port could not be opened, timeout that nothing answered on it.
    if (result == YXSCALE_ERR_REFUSED || result == YXSCALE_ERR_TIMEOUT) {
        if (serial) {
            if (result == YXSCALE_ERR_REFUSED)
                return QCoreApplication::translate("YxCommucationProcess", "the serial port %1 cannot be opened").arg(address);
            // The form of arg that takes several strings fills the markers in one pass, so a
            // percent sign inside the port name is not mistaken for a marker.
            return QCoreApplication::translate("YxCommucationProcess", "no answer on the serial port %1 at %2 baud within %3 s")
                .arg(address, portText, seconds(link.connectTimeoutMs));
        }
        QString host = address;
        int port = link.tcpPort;
        // A port written in the address wins over the configured one: "scale:6000" gives host
        // "scale" and port 6000. If no number follows the last colon, or the colon comes first,
        // the whole text stays the host and link.tcpPort is named.
        const int colon = address.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const int given = address.mid(colon + 1).toInt(&ok);
            if (ok) {
                host = address.left(colon);
                port = given;
            }
        }
        return QCoreApplication::translate("YxCommucationProcess", "no answer from %1 port %2 within %3 s").arg(host).arg(port).arg(seconds(link.connectTimeoutMs));
    }
    // Caught here because callFailureReason words the same code as a refusal by the scale, whereas
    // during a connect it concerns the address, port name or baud rate.
    if (result == YXSCALE_ERR_BADARG)
        return serial ? QCoreApplication::translate("YxCommucationProcess", "the serial port name or baud rate is not valid: %1/%2").arg(address, portText)
                      : QCoreApplication::translate("YxCommucationProcess", "the address is not valid: %1").arg(address);
    // The remaining codes mean the same during a connect as in a later call.
    return callFailureReason(result, link);
}

QString callFailureReason(int result, const ScaleLinkSettings &link) {
    switch (result) {
    case YXSCALE_ERR_ABORTED:
        return cancelledReason();
    // Quotes the reply timeout; the connect sentences quote the connect timeout instead.
    case YXSCALE_ERR_TIMEOUT:
        return QCoreApplication::translate("YxCommucationProcess", "the scale did not answer within %1 s").arg(seconds(link.replyTimeoutMs));
    // These three share one sentence, so the number in it is what tells them apart in the log.
    case YXSCALE_ERR_FAILED:
    case YXSCALE_ERR_PEER:
    case YXSCALE_ERR_BADARG:
        return QCoreApplication::translate("YxCommucationProcess", "the scale refused: %1").arg(result);
    case YXSCALE_ERR_CLOSED:
    case YXSCALE_ERR_HANDLE:
        return QCoreApplication::translate("YxCommucationProcess", "the connection to the scale broke off");
    // On a connection that was already open this code reads as a close by the scale;
    // connectFailureReason handles the connect case itself and never passes it on.
    case YXSCALE_ERR_REFUSED:
        return QCoreApplication::translate("YxCommucationProcess", "the scale closed the connection");
    case YXSCALE_ERR_FILE:
        return QCoreApplication::translate("YxCommucationProcess", "a file of the program directory could not be read or written");
    case YXSCALE_ERR_DAMAGED:
        return QCoreApplication::translate("YxCommucationProcess", "a message from the scale arrived damaged");
    case YXSCALE_ERR_TOOLONG:
        return QCoreApplication::translate("YxCommucationProcess", "the scale's answer is longer than the program takes");
    case YXSCALE_ERR_TAKEN:
        return QCoreApplication::translate("YxCommucationProcess", "the scale gave the upload to another connection");
    case YXSCALE_ERR_UNSUPPORTED:
        return QCoreApplication::translate("YxCommucationProcess", "the scale library does not carry out this request");
    case YXSCALE_ERR_BUSY:
        return QCoreApplication::translate("YxCommucationProcess", "the scale is busy with another upload");
    default:
        // An unlisted negative code is shown as its number. Zero and positive results are no
        // failures and give an empty text.
        return result < 0 ? QCoreApplication::translate("YxCommucationProcess", "the scale library answered %1").arg(result) : QString();
    }
}

QString cancelledReason() {
    return QCoreApplication::translate("YxCommucationProcess", "cancelled by the user");
}

QString plusClearedNote(int held) {
    // Zero or less needs its own sentence, as "the first 0 PLUs" would be misleading.
    if (held <= 0)
        return QCoreApplication::translate("YxCommucationProcess", "the scale's PLUs were cleared before the download failed: the scale now holds no PLUs");
    // The held argument replaces %n and also selects the plural form in a loaded translation;
    // without one, 12 reads "the first 12 PLU(s)".
    return QCoreApplication::translate("YxCommucationProcess", "the scale's PLUs were cleared before the download failed: the scale now holds only the first %n "
              "PLU(s) of the file",
              nullptr, held);
}

namespace {

// Every outcome of a sales upload and what the user is told of it: only
// what is known. Stored and acknowledged is a success whatever became of
// the goodbye; stored without a known acknowledgement is a success with a
// note; nothing stored says that the records are still on the scale.
struct SalesUploadRow {
    // The search key. An outcome without a row would come out as a success without a note, so each
    // new enum value needs a row.
    SalesUploadOutcome outcome;
    bool failed;
    // Untranslated source text: QT_TRANSLATE_NOOP only marks it for the translation tools, and the
    // lookup happens when the message is built. In it %1 stands for a number and %2 for the other
    // scale's address.
    const char *text;
};
const SalesUploadRow kSalesUploadMessages[] = {
    {SalesUploadOutcome::Acknowledged, false, ""},
    {SalesUploadOutcome::StoredNotMarked, false,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "%1 records stored; the scale did not mark them delivered, it will send "
                                               "them again and they will not be stored twice")},
    {SalesUploadOutcome::StoredMarkUnknown, false,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "%1 records stored; the scale's answer to \"upload complete\" did not "
                                               "come, so whether it marked them delivered is not known: records it "
                                               "sends again will not be stored twice")},
    {SalesUploadOutcome::StoredWaitCancelled, false,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "%1 records stored; the wait for the scale's answer to \"upload "
                                               "complete\" was cancelled, so whether it marked them delivered is not "
                                               "known: records it sends again will not be stored twice")},
    {SalesUploadOutcome::StoredTakenElsewhere, false,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "%1 records stored; meanwhile the scale had given this connection up "
                                               "as silent and handed them to another connection: they may be stored "
                                               "there as well, and the scale will not send them here again")},
    {SalesUploadOutcome::NothingStored, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess",
                       "nothing was stored; the records stay on the scale for the next upload")},
    {SalesUploadOutcome::DatabaseHeld, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "the sales data base is held by another program; none of the %1 "
                                               "records was stored, they stay on the scale for the next upload")},
    {SalesUploadOutcome::DatabaseFailed, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "the sales data base did not take the %1 records; nothing was stored, "
                                               "they stay on the scale for the next upload")},
    {SalesUploadOutcome::RecordDamaged, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess", "record %1 arrived damaged; nothing was stored, the records stay on "
                                               "the scale for the next upload")},
    {SalesUploadOutcome::SenderUndecided, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess",
                       "the scale sent the same records as the scale at %2 (which tells the same serial number, or "
                       "none), whose last upload was stored but not confirmed: it may be that scale moved or "
                       "another one, so nothing was stored and the records stay on the scale. Upload from %2 "
                       "first; if this is that scale at a new address, take %2 out of the table of scales")},
    {SalesUploadOutcome::ScaleBusy, true,
     QT_TRANSLATE_NOOP("YxCommucationProcess",
                       "The scale is busy with another upload; nothing was taken, try again when it is done")},
};

} // namespace

SalesUploadMessage salesUploadMessage(SalesUploadOutcome outcome, int records, const QString &other) {
    SalesUploadMessage m;
    for (const SalesUploadRow &row : kSalesUploadMessages) {
        // Rows are found by outcome, not by position, so their order is free.
        if (row.outcome != outcome)
            continue;
        m.failed = row.failed;
        // An empty text leaves m.text empty, which uploadSales takes as nothing to report.
        if (*row.text) {
            m.text = QCoreApplication::translate("YxCommucationProcess", row.text);
            // arg fills the lowest-numbered marker present, whatever its number. The
            // SenderUndecided text has only %2, so without this test the record count would land
            // where the address belongs.
            if (m.text.contains(QLatin1String("%1")))
                m.text = m.text.arg(records);
            // One arg call replaces every %2, and the SenderUndecided text repeats the address
            // three times.
            if (m.text.contains(QLatin1String("%2")))
                m.text = m.text.arg(other);
        }
        break;
    }
    return m;
}
