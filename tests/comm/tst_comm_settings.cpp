// The communication settings dialog: its validation table, what OK does for
// each job code, the "Comm" settings, row addresses, and the serial port
// list refreshed from an injected provider when ports come and go.
#include "fixture_comm.h"

#include "comm/commcodes.h"
#include "comm/commjobs.h"
#include "comm/commsettings.h"
#include "modalwait.h"
#include "screenshot.h"
#include "comm/serialportlist.h"
#include "comm/ui/uploaddowndlg.h"
#include "comm/thread/yxcommucationprocess.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The list that the provider set in init() hands out. The provider reads it afresh at each call,
// so a test plugs or unplugs a port by assigning here; a dialog that is already open notices at
// the next check of its watcher.
QStringList g_ports;

// Gives null when no child has both that object name and that type. Apart from screenshot(), the
// tests use the result unchecked, so renaming a widget in the dialog means changing the names here
// too.
template <typename T> T *child(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

QStringList commValues(YxConfig *cfg) {
    QStringList v;
    for (const char *key : {"CommType", "Port", "BaudRate", "IP"})
        v << cfg->getString("Comm", key, "<none>");
    return v;
}

// What OK gives the user, by the job the dialog was opened for.
enum class OkEffect {
    Stores,        // the address is stored for the next single-scale job
    StoresAndRuns, // stored, and the job runs at once in the progress dialog
    ReturnsAddress // the table's address cell gets the address; nothing stored
};

// One entry per job code of the communication thread: a job added there
// without an entry here fails dialogOk.
const QMap<int, OkEffect> &okEffects() {
    using E = OkEffect;
    // The effects differ in two ways that dialogOk_data() turns into expectations: ReturnsAddress
    // expects no stored keys and the address back, the other two expect the address stored, and
    // StoresAndRuns also expects the progress dialog to have run the same job code.
    static const QMap<int, OkEffect> effects = {
        {CommUpdatePlu, E::Stores},
        {CommUpdatePluFile, E::Stores},
        {CommDownloadPlu, E::Stores},
        {CommDownloadHotkey, E::Stores},
        {CommUpgradeFirmware, E::Stores},
        {CommUploadSales, E::Stores},
        {CommTestConnect, E::Stores},
        {CommDownloadPrice, E::Stores},
        {CommUploadParam, E::StoresAndRuns},
        {CommDownloadParam, E::StoresAndRuns},
        {CommDownloadData, E::Stores},
        {CommRarewords, E::StoresAndRuns},
        {CommCreateFontLib, E::Stores},
        {CommIdle, E::ReturnsAddress},
        {CommVendorPassword, E::StoresAndRuns},
        {CommOnlineCheck, E::Stores},
        {CommProductKey, E::StoresAndRuns},
        {CommStoreName, E::Stores},
    };
    return effects;
}

} // namespace

// QTest calls init() and cleanup() around each test function and around each data row, so a row
// starts with a new fixture and the same three ports, whatever the row before it stored or
// unplugged.
class TstCommSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ipv4_data();
    void ipv4();
    void inputCheck_data();
    void inputCheck();
    void tableAddress_data();
    void tableAddress();
    void settingsRoundTrip();

    void dialogOk_data();
    void dialogOk();
    void addressEditing_data();
    void addressEditing();
    void cancelStoresNothing();
    void storedSettingsShown();
    void portListFollowsPorts();
    void rowPortNotPresent_data();
    void rowPortNotPresent();
    void screenshot();

private:
    // Owned for the length of one test or row: made in init(), released in cleanup(), and null in
    // between.
    std::unique_ptr<CommFixture> m_fx;
};

void TstCommSettings::init() {
    g_ports = QStringList{"ttyS0", "COM3", "ttyUSB0"};
    // Set before a test builds its dialog, because the dialog fills its port box while it is
    // constructed. With the provider in place the results do not depend on the ports of the
    // machine running the test.
    setSerialPortProvider([] { return g_ports; });
    m_fx.reset(new CommFixture);
    CommFixture::Options options;
    options.startEmulator = false;
    // The scale library is there, so that a job OK starts meets no scale
    // rather than a missing library.
    QVERIFY2(m_fx->setUp(options), qPrintable(m_fx->lastError()));
}

void TstCommSettings::cleanup() {
    // dialogOk() registers a wait for the progress dialog in each row that gets that far,
    // including rows where none opens. Such a wait holds a reference to a local list of that test,
    // so it must go before the next row can open a dialog.
    qDeleteAll(pendingWaits()->children());
    m_fx.reset();
    setSerialPortProvider(nullptr);
}

// Valid means exactly four decimal parts from 0 to 255, without leading zeros and with nothing
// before or after. The text is not trimmed, so a blank at either end makes it invalid.
void TstCommSettings::ipv4_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("192.0.2.10") << "192.0.2.10" << true;
    QTest::newRow("0.0.0.0") << "0.0.0.0" << true;
    QTest::newRow("255.255.255.255") << "255.255.255.255" << true;
    QTest::newRow("256 in last") << "192.0.2.256" << false;
    QTest::newRow("leading zero") << "192.0.02.10" << false;
    QTest::newRow("three parts") << "192.0.2" << false;
    QTest::newRow("five parts") << "192.0.2.1.5" << false;
    QTest::newRow("trailing blank") << "192.0.2.10 " << false;
    QTest::newRow("leading blank") << " 192.0.2.10" << false;
    // A pattern ending in $ also matches just before a final line feed, so a check by regular
    // expression needs a stricter end anchor to pass this row.
    QTest::newRow("trailing line feed") << "192.0.2.10\n" << false;
    QTest::newRow("serial") << "COM3/9600" << false;
    QTest::newRow("empty") << "" << false;
}

void TstCommSettings::ipv4() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isIpv4Address(text), valid);
}

// Only the input of the chosen way counts: type 1 looks at the IP address and type 0 at the port.
// The unused field is filled with a bad or a good value on purpose, to show that it has no
// influence.
void TstCommSettings::inputCheck_data() {
    QTest::addColumn<int>("commType");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("ip");
    // The enum travels as int, so it needs no meta-type declaration for the column.
    QTest::addColumn<int>("check");
    QTest::newRow("IP fine") << 1 << ""
                             << "192.0.2.10" << int(CommInputCheck::Ok);
    QTest::newRow("IP bad") << 1 << "COM3"
                            << "192.0.2.256" << int(CommInputCheck::BadIp);
    QTest::newRow("RS232 ignores a bad IP") << 0 << "COM3"
                                            << "nonsense" << int(CommInputCheck::Ok);
    QTest::newRow("RS232 without port") << 0 << ""
                                        << "192.0.2.10" << int(CommInputCheck::NoSerialPort);
}

void TstCommSettings::inputCheck() {
    QFETCH(int, commType);
    QFETCH(QString, port);
    QFETCH(QString, ip);
    QFETCH(int, check);
    QCOMPARE(int(checkCommInput(commType, port, ip)), check);
}

// The slash decides: text with one is a serial address, split into port and baud rate. Without it,
// empty text and a bare COM port are Unchanged, and other text is taken as an IP address. The
// parts come back as typed, so "com3" stays in small letters here.
void TstCommSettings::tableAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("ip");
    QTest::newRow("empty") << "" << int(TableAddress::Unchanged) << ""
                           << ""
                           << "";
    QTest::newRow("IPv4") << "192.0.2.10" << int(TableAddress::Ip) << ""
                          << ""
                          << "192.0.2.10";
    QTest::newRow("com3/9600") << "com3/9600" << int(TableAddress::Serial) << "com3"
                               << "9600"
                               << "";
    QTest::newRow("COM port alone") << "COM3" << int(TableAddress::Unchanged) << ""
                                    << ""
                                    << "";
    QTest::newRow("Linux port") << "ttyUSB0/9600" << int(TableAddress::Serial) << "ttyUSB0"
                                << "9600"
                                << "";
    // The baud rate is what stands between the first and the second slash. In "COM3//x" that is
    // empty, the x is dropped, and the kind is still Serial.
    QTest::newRow("empty parts kept") << "COM3//x" << int(TableAddress::Serial) << "COM3"
                                      << ""
                                      << "";
    // Parsing does not judge the address: "scale-1" comes back as Ip although isIpv4Address()
    // accepts only dotted numbers.
    QTest::newRow("not an address") << "scale-1" << int(TableAddress::Ip) << ""
                                    << ""
                                    << "scale-1";
}

void TstCommSettings::tableAddress() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, port);
    QFETCH(QString, baud);
    QFETCH(QString, ip);
    const TableAddress a = parseTableAddress(text);
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(a.port, port);
    QCOMPARE(a.baudRate, baud);
    QCOMPARE(a.ip, ip);
}

void TstCommSettings::settingsRoundTrip() {
    CommSettings defaults;
    defaults.commType = 1;
    defaults.port = "ttyS0";
    defaults.baudRate = "115200";
    defaults.ip = SampleScaleIp;
    // Nothing has been stored yet in this fixture's configuration, so the values must come from
    // the defaults passed in.
    const CommSettings fresh = loadCommSettings(*g_Config, defaults);
    QCOMPARE(fresh.port, QStringLiteral("ttyS0"));
    QCOMPARE(fresh.ip, QString::fromLatin1(SampleScaleIp));

    // Each field differs from its default, so a key that was not written or not read back falls
    // back to the default and fails the comparison below.
    CommSettings s{0, "ttyUSB0", "9600", "10.1.2.3"};
    storeCommSettings(*g_Config, s);
    // The second YxConfig below reads the file, so the values have to be written out first.
    g_Config->sync();
    // A separate object on the same file shows what was really saved, not what g_Config still
    // holds in memory.
    YxConfig reread(m_fx->filePath("SYSTEM.CFG"), nullptr, YxConfig::Detached);
    const CommSettings back = loadCommSettings(reread, defaults);
    QCOMPARE(back.commType, 0);
    QCOMPARE(back.port, QStringLiteral("ttyUSB0"));
    QCOMPARE(back.baudRate, QStringLiteral("9600"));
    QCOMPARE(back.ip, QStringLiteral("10.1.2.3"));
}

void TstCommSettings::dialogOk_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("rs232");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("message"); // empty: OK goes through
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("started");      // the job the progress dialog ran; 0: none opened
    QTest::addColumn<QString>("returned"); // the address handed back to the table
    QTest::addColumn<QString>("missing");  // a job code this table does not know

    const QStringList none{"<none>", "<none>", "<none>", "<none>"};
    // A key left as the dialog showed it stays absent (the label editor
    // reads the group with defaults of its own).
    QTest::newRow("IP stored") << 0 << false << QStringList{"ttyS0"} << "192.0.2.10"
                               << "" << QStringList{"<none>", "<none>", "<none>", "192.0.2.10"} << 0 << ""
                               << "";
    QTest::newRow("IP refused") << 0 << false << QStringList{"ttyS0"} << "192.0.2.256"
                                << "warning|Warning|Please input the correct IP adress" << none << 0 << ""
                                << "";
    QTest::newRow("IP with blank refused")
        << 0 << false << QStringList{"ttyS0"} << "192.0.2.10 "
        << "warning|Warning|Please input the correct IP adress" << none << 0 << ""
        << "";
    // The type changes from the IP shown at first to RS232, so "0" is stored. The port stays as
    // shown, so its key stays absent. The IP text is not checked under RS232, yet it is stored as
    // typed.
    QTest::newRow("RS232 stores a bad IP too")
        << 0 << true << QStringList{"ttyS0", "ttyUSB0"} << "not-an-ip"
        << "" << QStringList{"0", "<none>", "<none>", "not-an-ip"} << 0 << ""
        << "";
    QTest::newRow("RS232 without ports") << 0 << true << QStringList{} << "192.0.2.10"
                                         << "warning|Warning|Serial port not recognized" << none << 0 << ""
                                         << "";
    QTest::newRow("refused address runs no job")
        << int(CommDownloadParam) << false << QStringList{"ttyS0"} << "192.0.2.256"
        << "warning|Warning|Please input the correct IP adress" << none << 0 << ""
        << "";

    // Every job, with an address on the loopback where no scale answers.
    const QString ip = QStringLiteral("127.0.0.2");
    // The dialog opens on IP with the first port, and the row changes only the address, so that is
    // the one key written.
    const QStringList storedIp{"<none>", "<none>", "<none>", ip};
    // Collects the codes the thread knows, so that the two lists can be compared in both
    // directions: jobs without an effect in the first loop, effects without a job in the second.
    QSet<int> listed;
    for (const CommJob &job : commJobs()) {
        listed << job.code;
        const QByteArray name = "job " + QByteArray::number(job.code);
        // The row is added all the same, with a text in its last column that makes dialogOk() fail
        // and name the job. The other values only fill the columns.
        if (!okEffects().contains(job.code)) {
            QTest::newRow(name.constData())
                << int(job.code) << false << QStringList{"ttyS0"} << ip << "" << none << 0 << ""
                << "not in the table of OK effects";
            continue;
        }
        const OkEffect effect = okEffects().value(job.code);
        // For example, CommDownloadParam expects the address stored, its own code started and
        // nothing returned, while CommIdle expects no keys stored, 0 started and the address
        // returned.
        QTest::newRow(name.constData()) << int(job.code) << false << QStringList{"ttyS0"} << ip << ""
                                        << (effect == OkEffect::ReturnsAddress ? none : storedIp)
                                        << (effect == OkEffect::StoresAndRuns ? int(job.code) : 0)
                                        << (effect == OkEffect::ReturnsAddress ? ip : QString()) << "";
    }
    // Finds entries left over after a job was removed from commJobs(); they too become rows that
    // fail with their code.
    for (const int code : okEffects().keys()) {
        if (!listed.contains(code))
            QTest::newRow(qPrintable(QString("job %1").arg(code)))
                << code << false << QStringList{"ttyS0"} << ip << "" << none << 0 << ""
                << "no longer a job of the communication thread";
    }
}

// OK as the user meets it, for no job, for every job code and for input the
// dialog refuses: what is stored, whether the job runs in the progress dialog
// (closed here by the user), and what the table's address cell gets.
void TstCommSettings::dialogOk() {
    QFETCH(int, job);
    QFETCH(bool, rs232);
    QFETCH(QStringList, ports);
    QFETCH(QString, ip);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);
    QFETCH(int, started);
    QFETCH(QString, returned);
    QFETCH(QString, missing);
    // Stops before a dialog is built, since a row with this text has no meaningful expectations.
    QVERIFY2(missing.isEmpty(), qPrintable(QString("job %1: %2").arg(job).arg(missing)));

    // Must come before the dialog is constructed, which is when the port box is filled.
    g_ports = ports;
    YxCommunicationConfig dialog;
    dialog.setJobCode(job);
    dialog.show();
    QStringList ran; // "<job> <address>" of each progress dialog opened
    // Registered before the click on OK, because a modal progress dialog keeps that click from
    // returning until it is closed. The handler notes the job and address and then closes it,
    // which lets the click finish.
    whenModal("UploadDownDlg", [&ran](QWidget *w) {
        const YxCommucationProcess *process = static_cast<UploadDownDlg *>(w)->process();
        ran << QString("%1 %2").arg(process->jobCode()).arg(process->address());
        w->close(); // as the user closes it, whether the job still runs or failed
    });
    auto *radio = child<QRadioButton>(&dialog, rs232 ? "radioButtonRS232" : "radioButtonIP");
    // Clicks near the left edge, on the round indicator. A radio button reacts only on its
    // indicator and text, so the centre of a wide button with a short label could miss.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    QCOMPARE(dialog.commType(), rs232 ? 0 : 1);
    QCOMPARE(child<QGroupBox>(&dialog, "groupBoxPort")->isEnabled(), rs232);
    child<QLineEdit>(&dialog, "lineEditIPAddress")->setText(ip);
    QTest::mouseClick(child<QPushButton>(&dialog, "OKBtn"), Qt::LeftButton);

    // Compares the whole list, so a second prompt or an unexpected one fails as well.
    QCOMPARE(m_fx->recordingPrompt().messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Refused input leaves the dialog open for correction; accepted input closes it.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    // The address is part of the entry, so this also proves that the job got the text just typed
    // and not an earlier setting.
    QCOMPARE(ran, started ? QStringList{QString("%1 %2").arg(started).arg(ip)} : QStringList());
    // The caller reads the job's outcome: the job cancelled is no success.
    if (message.isEmpty())
        QCOMPARE(dialog.result(), int(started ? QDialog::Rejected : QDialog::Accepted));
    QCOMPARE(dialog.text(), returned);
    QCOMPARE(commValues(g_Config), stored);
}

// A COM name is returned in capitals, while a Linux port keeps its case, since device names there
// are case-sensitive. "COM3" without a baud rate parses as Unchanged, so the dialog shows the
// stored IP settings and returns their 192.0.2.77.
void TstCommSettings::addressEditing_data() {
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<bool>("rs232Shown");
    QTest::newRow("com3/9600 in small letters") << "com3/9600"
                                                << "COM3/9600" << true;
    QTest::newRow("Linux port") << "ttyUSB0/19200"
                                << "ttyUSB0/19200" << true;
    QTest::newRow("IPv4") << "192.0.2.33"
                          << "192.0.2.33" << false;
    QTest::newRow("port alone keeps the stored settings") << "COM3"
                                                          << "192.0.2.77" << false;
}

void TstCommSettings::addressEditing() {
    QFETCH(QString, rowText);
    QFETCH(QString, returned);
    QFETCH(bool, rs232Shown);

    // Stored values that differ from the rows' addresses, so that the test can tell whether an
    // address came from the row or from the settings.
    storeCommSettings(*g_Config, CommSettings{1, "ttyS0", "57600", "192.0.2.77"});
    const QStringList before = commValues(g_Config);

    YxCommunicationConfig dialog;
    dialog.setJobCode(CommIdle);
    dialog.setAddress(rowText);
    dialog.show();
    QCOMPARE(child<QRadioButton>(&dialog, "radioButtonRS232")->isChecked(), rs232Shown);
    QCOMPARE(child<QRadioButton>(&dialog, "radioButtonIP")->isChecked(), !rs232Shown);
    QTest::mouseClick(child<QPushButton>(&dialog, "OKBtn"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), returned);
    QCOMPARE(commValues(g_Config), before); // address editing stores nothing
    QVERIFY(m_fx->recordingPrompt().messages.isEmpty());
}

void TstCommSettings::cancelStoresNothing() {
    // The Cancel button and closing the window must end alike: rejected, hidden and without stored
    // keys.
    for (const bool viaClose : {false, true}) {
        YxCommunicationConfig dialog;
        dialog.show();
        // A valid address, so that OK would have stored it; only the cancelling keeps it out.
        child<QLineEdit>(&dialog, "lineEditIPAddress")->setText("192.0.2.99");
        if (viaClose)
            dialog.close();
        else
            QTest::mouseClick(child<QPushButton>(&dialog, "CancelBtn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas in the list would split the macro's arguments.
        QCOMPARE(commValues(g_Config), (QStringList{"<none>", "<none>", "<none>", "<none>"}));
    }
}

void TstCommSettings::storedSettingsShown() {
    storeCommSettings(*g_Config, CommSettings{0, "ttyUSB0", "9600", "10.0.0.9"});
    YxCommunicationConfig dialog;
    // The dialog is not shown in this test, so these checks also require that the constructor
    // alone loads the settings.
    QVERIFY(child<QRadioButton>(&dialog, "radioButtonRS232")->isChecked());
    QVERIFY(child<QGroupBox>(&dialog, "groupBoxPort")->isEnabled());
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxPort")->currentText(), QStringLiteral("ttyUSB0"));
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxBaudRate")->currentText(), QStringLiteral("9600"));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIPAddress")->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Communication Config"));

    // A stored port that is gone (its adapter unplugged) stays the port,
    // marked as not present, so that OK keeps it.
    storeCommSettings(*g_Config, CommSettings{0, "ttyACM7", "1200", "10.0.0.9"});
    YxCommunicationConfig other;
    QCOMPARE(child<QComboBox>(&other, "comboBoxPort")->currentText(), QStringLiteral("ttyACM7 (not present)"));
    // The shown text carries the mark, so the port name must be taken through selectedPort() and
    // not from currentText().
    QCOMPARE(YxCommunicationConfig::selectedPort(child<QComboBox>(&other, "comboBoxPort")), QStringLiteral("ttyACM7"));
    // A stored baud rate is not kept the way a port is: with 1200 stored, the box shows 115200.
    QCOMPARE(child<QComboBox>(&other, "comboBoxBaudRate")->currentText(), QStringLiteral("115200"));
}

void TstCommSettings::rowPortNotPresent_data() {
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<QStringList>("plugged"); // ports plugged in while the dialog is open; empty: none
    QTest::addColumn<QString>("returned");
    QTest::newRow("unplugged adapter") << "ttyUSB5/9600" << QStringList{} << "ttyUSB5/9600";
    QTest::newRow("a name under SerialDir") << "ttyEMU0/115200" << QStringList{} << "ttyEMU0/115200";
    QTest::newRow("list changes, still absent")
        << "ttyUSB5/9600" << QStringList{"ttyS0", "ttyACM0"} << "ttyUSB5/9600";
    // Here the missing port turns up while the dialog is open: the mark must go, and the address
    // returned stays the same.
    QTest::newRow("plugged in meanwhile")
        << "ttyUSB5/9600" << QStringList{"ttyS0", "ttyUSB5"} << "ttyUSB5/9600";
}

// A row's port that the system does not list is kept (shown as not
// present) unless the user picks another.
void TstCommSettings::rowPortNotPresent() {
    QFETCH(QString, rowText);
    QFETCH(QStringList, plugged);
    QFETCH(QString, returned);
    YxCommunicationConfig dialog;
    dialog.setJobCode(CommIdle); // the table's address cell
    dialog.setAddress(rowText);
    dialog.show();
    auto *ports = child<QComboBox>(&dialog, "comboBoxPort");
    // The part before the slash: "ttyUSB5" from "ttyUSB5/9600".
    const QString port = rowText.section(QLatin1Char('/'), 0, 0);
    QVERIFY2(ports->currentText().startsWith(port), qPrintable(ports->currentText()));
    QVERIFY2(ports->currentText().contains(QStringLiteral("not present")), qPrintable(ports->currentText()));
    if (!plugged.isEmpty()) {
        g_ports = plugged;
        // Checks at once instead of waiting for the watcher; true means that the list has changed.
        QVERIFY(dialog.portWatcher()->checkNow());
        // With ttyS0 and ttyUSB5 plugged in, the row's port is listed and the mark disappears.
        // With ttyS0 and ttyACM0 it is still absent and stays marked.
        QCOMPARE(ports->currentText().contains(QStringLiteral("not present")), !plugged.contains(port));
    }
    QTest::mouseClick(child<QPushButton>(&dialog, "OKBtn"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), returned);

    // The user picks a listed port: that one is returned.
    YxCommunicationConfig again;
    again.setJobCode(CommIdle);
    again.setAddress(rowText);
    again.show();
    auto *box = child<QComboBox>(&again, "comboBoxPort");
    // Relies on ttyS0 being in the list from init() and in each non-empty plugged list above. A
    // new row without it would make findText() give -1, which clears the choice.
    box->setCurrentIndex(box->findText(QStringLiteral("ttyS0")));
    QTest::mouseClick(child<QPushButton>(&again, "OKBtn"), Qt::LeftButton);
    // Only the port changes; the row's baud rate is carried over, so "ttyUSB5/9600" becomes
    // "ttyS0/9600".
    QCOMPARE(again.text(), QStringLiteral("ttyS0/") + rowText.section(QLatin1Char('/'), 1));
}

void TstCommSettings::portListFollowsPorts() {
    YxCommunicationConfig dialog;
    auto *ports = child<QComboBox>(&dialog, "comboBoxPort");
    auto itemsOf = [ports] {
        QStringList items;
        for (int i = 0; i < ports->count(); ++i)
            items << ports->itemText(i);
        return items;
    };
    QCOMPARE(itemsOf(), (QStringList{"ttyS0", "COM3", "ttyUSB0"}));
    // Chooses ttyUSB0, which moves from index 2 to index 1 in the next list. A choice kept by
    // index would land on ttyUSB1, so the check below proves that it is kept by name.
    ports->setCurrentIndex(2);

    SerialPortWatcher *watcher = dialog.portWatcher();
    QSignalSpy changed(watcher, &SerialPortWatcher::portsChanged);
    // An unchanged list gives false and no signal, so the box is not refilled without need.
    QVERIFY(!watcher->checkNow()); // nothing came or went
    QCOMPARE(changed.count(), 0);

    g_ports = QStringList{"ttyS0", "ttyUSB0", "ttyUSB1"}; // COM3 unplugged, ttyUSB1 plugged in
    QVERIFY(watcher->checkNow());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(itemsOf(), (QStringList{"ttyS0", "ttyUSB0", "ttyUSB1"}));
    QCOMPARE(ports->currentText(), QStringLiteral("ttyUSB0")); // the chosen port stays chosen

    g_ports = QStringList{"ttyS0"}; // the chosen port went away
    QVERIFY(watcher->checkNow());
    QCOMPARE(itemsOf(), QStringList{"ttyS0"});
    // A port chosen from the list and then unplugged is not kept as "not present", unlike one that
    // came from a table row or the stored settings; the choice falls to the port that is left.
    QCOMPARE(ports->currentText(), QStringLiteral("ttyS0"));

    // With no port left the box must be empty, the state in which OK under RS232 is refused.
    g_ports.clear();
    QVERIFY(watcher->checkNow());
    QCOMPARE(ports->count(), 0);
}

void TstCommSettings::screenshot() {
    storeCommSettings(*g_Config, CommSettings{0, "ttyUSB0", "9600", "192.168.1.100"});
    YxCommunicationConfig dialog;
    dialog.show();
    // Size, visibility and picture are only meaningful once the window system has really shown the
    // dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(342, 319));
    for (const char *name :
         {"groupBoxComMode", "radioButtonRS232", "radioButtonIP", "groupBoxPort", "labelPort", "comboBoxPort",
          "comboBoxBaudRate", "labelBaudRate", "groupBoxIP", "lineEditIPAddress", "OKBtn", "CancelBtn"}) {
        auto *w = child<QWidget>(&dialog, name);
        // Tests the pointer first, so a missing widget fails with its name instead of crashing.
        QVERIFY2(w && w->isVisible(), name);
    }
    auto *baud = child<QComboBox>(&dialog, "comboBoxBaudRate");
    QStringList rates;
    for (int i = 0; i < baud->count(); ++i)
        rates << baud->itemText(i);
    QCOMPARE(rates, commBaudRates());
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIPAddress")->maxLength(), 20);
    // Measures each label's text in its own font against the label's width, so a longer text or a
    // wider font that would be cut off fails and names the label.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    QVERIFY(!saveScreenshot(&dialog, "YxCommunicationConfig").isEmpty());
}

// Widgets need a QApplication, so this test cannot use the GUI-less main.
QTEST_MAIN(TstCommSettings)
#include "tst_comm_settings.moc"
