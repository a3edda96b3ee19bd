// scale-emulator: plays one or more label scales on loopback for the scale
// library, so both programs can run every transfer job without a scale.
#include "scaleemulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// The handler writes to the second end and the notifier in main() watches the first. Both stay -1
// until main() makes the pair, which it does before installing the handler.
int g_signalPipe[2] = {-1, -1};
// A signal handler may call only async-signal-safe functions. write() is one, quitting the event
// loop is not, so a single byte is sent and the loop does the rest.
void onSignal(int)
{
    const char c = 1;
    (void)::write(g_signalPipe[1], &c, 1);
}
} // namespace

// Checks the options, starts one emulator per --scale and runs the event loop until a signal quits
// it. The exit code is 2 for a bad option value and 1 when a scale cannot listen or the signal
// pair cannot be made. All scales get the same settings except for address and port, and only the
// first can have a serial line.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("scale-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays label scales on loopback for the scale library."));
    parser.addHelpOption();
    QCommandLineOption scaleOpt(QStringList{QStringLiteral("s"), QStringLiteral("scale")},
                                QStringLiteral("Loopback address of a scale, optionally with :port (repeatable). "
                                               "Default 127.0.0.1."),
                                QStringLiteral("address[:port]"));
    // The default is given as text, so it passes through the same conversion and range check below
    // as a typed value.
    QCommandLineOption portOpt(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                               QStringLiteral("TCP port of scales given without one (0 = any free port). Default 5002."),
                               QStringLiteral("port"), QStringLiteral("5002"));
    QCommandLineOption protoOpt(QStringLiteral("protocol"), QStringLiteral("\"Protocol\" the scales report: 0, 1 or 2."),
                                QStringLiteral("n"), QStringLiteral("0"));
    QCommandLineOption codePageOpt(QStringLiteral("codepage"),
                                   QStringLiteral("Code page of the scales' texts (e.g. windows-1252, GBK). Default UTF-8."),
                                   QStringLiteral("name"));
    QCommandLineOption salesOpt(QStringLiteral("sales"), QStringLiteral("JSON array of sales records the scales hold."),
                                QStringLiteral("file"));
    QCommandLineOption stateOpt(QStringLiteral("state-dir"),
                                QStringLiteral("Keep each scale's state as JSON in this folder between runs."),
                                QStringLiteral("dir"));
    QCommandLineOption serialOpt(QStringLiteral("serial"),
                                 QStringLiteral("Also serve the first scale on a pseudo-terminal (its path is printed)."));
    QCommandLineOption versionOpt(QStringLiteral("firmware"), QStringLiteral("Firmware version text."),
                                  QStringLiteral("text"));
    QCommandLineOption faultOpt(QStringLiteral("fault"),
                                QStringLiteral("Answer the n-th use of a library call (0 = every use) with refuse, "
                                               "fail, drop (close the line), hold (answer nothing, line left open), "
                                               "drop-answer or hold-answer (do the work, then lose the answer), "
                                               "power-off (answer, then switch the scale off), e.g. "
                                               "yxscaleDownLoadPLU:2:fail, uploadComplete:1:drop (repeatable). "
                                               "\"uploadComplete\" is the word that ends a sales upload."),
                                QStringLiteral("call:n:kind"));
    QCommandLineOption delayOpt(QStringLiteral("delay"),
                                QStringLiteral("Delay the answer to a call by ms, every use or only the n-th, "
                                               "e.g. yxscaleUploadSaleData:3000 (repeatable)."),
                                QStringLiteral("call:ms[:n]"));
    QCommandLineOption dropOpt(QStringLiteral("drop-frame"),
                               QStringLiteral("Close the line at the k-th frame (frames sent down and "
                                              "records streamed up, counted together)."),
                               QStringLiteral("k"));
    QCommandLineOption failByeOpt(QStringLiteral("fail-disconnect"), QStringLiteral("Answer every disconnect with a failure."));
    QCommandLineOption streamOpt(QStringLiteral("sales-stream"),
                                 QStringLiteral("Send every sales upload malformed: repeat-last (1..n, then n again), "
                                                "past-total (1..n+2, total n), out-of-order (1,3,2,...), "
                                                "failed-reply (1..n, then the reply \"failed\"), "
                                                "short (1..n-1 of n, then \"ok\")."),
                                 QStringLiteral("kind"));
    // The default shown in the help comes from the constant itself, so the two cannot drift apart.
    QCommandLineOption idleOpt(QStringLiteral("upload-idle-ms"),
                               QStringLiteral("Give up a sales upload whose line shows no sign of life for this "
                                              "long, so another line is served (default %1).")
                                   .arg(ScaleEmulator::SalesUploadIdleMs),
                               QStringLiteral("ms"));
    // An option left out of this list would be refused as unknown, even though its object exists.
    parser.addOptions({scaleOpt, portOpt, protoOpt, codePageOpt, salesOpt, stateOpt, serialOpt, versionOpt, faultOpt, delayOpt,
                       dropOpt, failByeOpt, streamOpt, idleOpt});
    // Ends the program by itself for --help and for unknown options, so the code below only has to
    // check values.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList scales = parser.values(scaleOpt);
    if (scales.isEmpty())
        scales << QStringLiteral("127.0.0.1");
    // Must be tested after each conversion: toInt() gives 0 for text that is no number, and 0 is a
    // valid port here.
    bool ok = false;
    const int defaultPort = parser.value(portOpt).toInt(&ok);
    if (!ok || defaultPort < 0 || defaultPort > 65535) {
        err << "bad port\n";
        return 2;
    }

    // Faults are checked before anything listens, so a typo never serves a healthy scale.
    struct Fault {
        QString call;
        int nth;
        ScaleEmulator::FaultKind kind;
    };
    // An nth of 0 delays every use of the call, any other value only that use.
    struct Delay {
        QString call;
        int ms;
        int nth;
    };
    QList<Fault> faults;
    QList<Delay> delays;
    // Keys are lower case because the typed kind is lowered before the lookup; a new kind has to
    // be added in that form.
    const QHash<QString, ScaleEmulator::FaultKind> faultKinds = {
        {QStringLiteral("refuse"), ScaleEmulator::FaultKind::Refuse},
        {QStringLiteral("busy"), ScaleEmulator::FaultKind::Busy},
        {QStringLiteral("fail"), ScaleEmulator::FaultKind::Fail},
        {QStringLiteral("drop"), ScaleEmulator::FaultKind::Drop},
        {QStringLiteral("hold"), ScaleEmulator::FaultKind::Hold},
        {QStringLiteral("drop-answer"), ScaleEmulator::FaultKind::DropAnswer},
        {QStringLiteral("hold-answer"), ScaleEmulator::FaultKind::HoldAnswer},
        {QStringLiteral("power-off"), ScaleEmulator::FaultKind::PowerOff},
    };
    // Splits call:n:kind, so "yxscaleDownLoadPLU:2:fail" makes the second use of that call fail.
    // value() gives an empty string for a part that is not there, so short input can be read first
    // and rejected by the one check after it. The first bad entry ends the program.
    for (const QString &f : parser.values(faultOpt)) {
        const QStringList parts = f.split(QLatin1Char(':'));
        const int nth = parts.value(1).toInt(&ok);
        const QString kind = parts.value(2).toLower();
        if (parts.size() != 3 || parts.at(0).isEmpty() || !ok || nth < 0 || !faultKinds.contains(kind)) {
            err << "bad fault " << f << " (call:n:refuse|fail|drop|hold|drop-answer|hold-answer|power-off)\n";
            return 2;
        }
        faults.append({parts.at(0), nth, faultKinds.value(kind)});
    }
    const QHash<QString, ScaleEmulator::SalesStream> streams = {
        {QStringLiteral("repeat-last"), ScaleEmulator::SalesStream::RepeatLast},
        {QStringLiteral("past-total"), ScaleEmulator::SalesStream::PastTotal},
        {QStringLiteral("out-of-order"), ScaleEmulator::SalesStream::OutOfOrder},
        {QStringLiteral("failed-reply"), ScaleEmulator::SalesStream::FailedReply},
        {QStringLiteral("short"), ScaleEmulator::SalesStream::Short},
    };
    // Whole stays in force when --sales-stream is not given; it is not among the names that can be
    // typed.
    ScaleEmulator::SalesStream salesStream = ScaleEmulator::SalesStream::Whole;
    if (parser.isSet(streamOpt)) {
        const QString kind = parser.value(streamOpt).toLower();
        if (!streams.contains(kind)) {
            err << "bad sales stream " << kind << " (repeat-last|past-total|out-of-order|failed-reply|short)\n";
            return 2;
        }
        salesStream = streams.value(kind);
    }
    // "yxscaleUploadSaleData:3000" has no third part, so nth becomes 0 and every use waits 3000
    // ms; with ":2" added only the second does.
    for (const QString &d : parser.values(delayOpt)) {
        const QStringList parts = d.split(QLatin1Char(':'));
        // nthOk starts as true because the third part may be absent, and then no conversion sets
        // it.
        bool msOk = false, nthOk = true;
        const int ms = parts.value(1).toInt(&msOk);
        const int nth = parts.size() > 2 ? parts.at(2).toInt(&nthOk) : 0;
        if (parts.size() < 2 || parts.size() > 3 || parts.at(0).isEmpty() || !msOk || !nthOk || ms < 0 || nth < 0) {
            err << "bad delay " << d << " (call:ms[:n])\n";
            return 2;
        }
        delays.append({parts.at(0), ms, nth});
    }
    const int protocol = parser.value(protoOpt).toInt(&ok);
    if (!ok || protocol < 0) {
        err << "bad protocol " << parser.value(protoOpt) << "\n";
        return 2;
    }
    // Zero is refused along with negative values: a sales upload is given up once its silence
    // exceeds this time, so 0 would end it after a single quiet millisecond.
    int uploadIdleMs = ScaleEmulator::SalesUploadIdleMs;
    if (parser.isSet(idleOpt)) {
        uploadIdleMs = parser.value(idleOpt).toInt(&ok);
        if (!ok || uploadIdleMs <= 0) {
            err << "bad idle time " << parser.value(idleOpt) << "\n";
            return 2;
        }
    }
    // 0 stands for no drop. Frames are counted from 1, so a value given on the command line has to
    // be at least 1.
    int dropFrame = 0;
    if (parser.isSet(dropOpt)) {
        dropFrame = parser.value(dropOpt).toInt(&ok);
        if (!ok || dropFrame <= 0) {
            err << "bad frame number " << parser.value(dropOpt) << "\n";
            return 2;
        }
    }

    // Owns the emulators until main() returns. An early return from the loop below also destroys
    // the scales already started.
    std::vector<std::unique_ptr<ScaleEmulator>> emus;
    for (const QString &scaleArg : scales) {
        QString addr = scaleArg;
        int port = defaultPort;
        const int colon = scaleArg.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            addr = scaleArg.left(colon);
            port = scaleArg.mid(colon + 1).toInt(&ok);
            if (!ok || port < 0 || port > 65535) {
                err << "bad scale " << scaleArg << "\n";
                return 2;
            }
        }
        // Everything is set before start(), because clients can connect from then on and should
        // meet the finished setup.
        auto emu = std::make_unique<ScaleEmulator>();
        emu->setProtocol(protocol);
        if (parser.isSet(codePageOpt) && !emu->setCodePage(parser.value(codePageOpt).toLatin1())) {
            err << "unknown code page " << parser.value(codePageOpt) << "\n";
            return 2;
        }
        if (parser.isSet(versionOpt))
            emu->setFirmwareVersion(parser.value(versionOpt));
        if (parser.isSet(salesOpt) && !emu->loadSalesFile(parser.value(salesOpt))) {
            err << "cannot read sales file " << parser.value(salesOpt) << "\n";
            return 2;
        }
        // Made absolute, so the folder no longer depends on the current directory.
        if (parser.isSet(stateOpt))
            emu->setStateDir(QDir(parser.value(stateOpt)).absolutePath());
        // Each scale receives the whole list of faults and delays, not a share of it.
        for (const Fault &f : faults)
            emu->injectFault(f.call, f.nth, f.kind);
        for (const Delay &d : delays)
            emu->delayCall(d.call, d.ms, d.nth);
        if (dropFrame > 0)
            emu->dropAtFrame(dropFrame);
        emu->setFailDisconnect(parser.isSet(failByeOpt));
        emu->setSalesStream(salesStream);
        emu->setSalesUploadIdleMs(uploadIdleMs);
        // One scale that cannot listen ends the whole program, even if earlier ones are already
        // up.
        if (!emu->start(addr, quint16(port))) {
            err << "cannot listen on " << scaleArg << ": " << emu->lastError() << "\n";
            return 1;
        }
        // Address and port are asked of the emulator, not taken from the argument, so that with
        // port 0 the line can show the port really in use.
        out << "scale " << emu->address() << ":" << emu->port() << " ready\n";
        if (!emu->stateFilePath().isEmpty())
            out << "state file " << emu->stateFilePath() << "\n";
        // emus is still empty only for the first scale, since the push_back comes at the end of
        // the loop. A missing pseudo-terminal is reported but not fatal: the scale still serves
        // TCP.
        if (parser.isSet(serialOpt) && emus.empty()) {
            if (emu->startSerial())
                out << "serial line " << emu->serialPath() << "\n";
            else
                err << "no pseudo-terminal: " << emu->lastError() << "\n";
        }
        // Without this the lines could sit in the stream's buffer while the event loop runs, and a
        // program waiting for "ready" would not see them.
        out.flush();
        emus.push_back(std::move(emu));
    }

    // Ctrl+C / SIGTERM end the event loop; stopping writes what is still
    // pending of each scale's state file.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return 1;
    // Runs in the event loop, outside the signal handler, where calling quit() is allowed. The
    // byte is never read back, as one wake-up is enough to end the loop.
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // Installed only once the socket pair exists, so the handler never writes to -1. A signal that
    // comes earlier still has its default effect and ends the process at once.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The scales are stopped only after the loop has ended, and explicitly, before the vector
    // destroys them.
    const int rc = app.exec();
    for (auto &emu : emus)
        emu->stop();
    return rc;
}
