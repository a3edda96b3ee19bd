// scale-emulator: plays one or more label scales on loopback for the scale
// library, so both programs can run every transfer job without a scale.
#include "scaleemulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
int g_signalPipe[2] = {-1, -1};
void onSignal(int)
{
    const char c = 1;
    (void)::write(g_signalPipe[1], &c, 1);
}
} // namespace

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
    QCommandLineOption portOpt(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                               QStringLiteral("TCP port of scales given without one (0 = any free port). Default 5002."),
                               QStringLiteral("port"), QStringLiteral("5002"));
    QCommandLineOption protoOpt(QStringLiteral("protocol"), QStringLiteral("\"Protocol\" the scales report: 0, 1 or 2."),
                                QStringLiteral("n"), QStringLiteral("0"));
    QCommandLineOption salesOpt(QStringLiteral("sales"), QStringLiteral("JSON array of sales records the scales hold."),
                                QStringLiteral("file"));
    QCommandLineOption stateOpt(QStringLiteral("state-dir"),
                                QStringLiteral("Keep each scale's state as JSON in this folder between runs."),
                                QStringLiteral("dir"));
    QCommandLineOption serialOpt(QStringLiteral("serial"),
                                 QStringLiteral("Also serve the first scale on a pseudo-terminal (its path is printed)."));
    QCommandLineOption versionOpt(QStringLiteral("firmware"), QStringLiteral("Firmware version text."),
                                  QStringLiteral("text"));
    parser.addOptions({scaleOpt, portOpt, protoOpt, salesOpt, stateOpt, serialOpt, versionOpt});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList scales = parser.values(scaleOpt);
    if (scales.isEmpty())
        scales << QStringLiteral("127.0.0.1");
    bool ok = false;
    const int defaultPort = parser.value(portOpt).toInt(&ok);
    if (!ok || defaultPort < 0 || defaultPort > 65535) {
        err << "bad port\n";
        return 2;
    }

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
        auto emu = std::make_unique<ScaleEmulator>();
        emu->setProtocol(parser.value(protoOpt).toInt());
        if (parser.isSet(versionOpt))
            emu->setFirmwareVersion(parser.value(versionOpt));
        if (parser.isSet(salesOpt) && !emu->loadSalesFile(parser.value(salesOpt))) {
            err << "cannot read sales file " << parser.value(salesOpt) << "\n";
            return 2;
        }
        if (parser.isSet(stateOpt))
            emu->setStateDir(QDir(parser.value(stateOpt)).absolutePath());
        if (!emu->start(addr, quint16(port))) {
            err << "cannot listen on " << scaleArg << ": " << emu->lastError() << "\n";
            return 1;
        }
        out << "scale " << emu->address() << ":" << emu->port() << " ready\n";
        if (parser.isSet(serialOpt) && emus.empty()) {
            if (emu->startSerial())
                out << "serial line " << emu->serialPath() << "\n";
            else
                err << "no pseudo-terminal: " << emu->lastError() << "\n";
        }
        out.flush();
        emus.push_back(std::move(emu));
    }

    // Ctrl+C / SIGTERM end the event loop; the state is dumped on the way out.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const int rc = app.exec();
    for (auto &emu : emus)
        emu->stop();
    return rc;
}
