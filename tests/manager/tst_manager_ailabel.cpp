/*
 * Checks the JSON text that carries the FTP settings to the scales, and the counting up of serial
 * numbers on labels. init() makes a new program directory and an FtpParamCfg over the settings
 * file in it. configure() writes through that object, while ftpParamsJson() takes no argument and
 * works from values shared by the whole program. For that reason cleanup() empties them before it
 * lets the object go.
 */
#include "manager/ailabel.h"
#include "jobs/ailabelftp.h"
#include "app/cipher.h"
#include "fixture_app.h"
#include "app/ftpparamcfg.h"
#include "app/programdir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TstManagerAiLabel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void incompleteSettingsGiveNoText_data();
    void incompleteSettingsGiveNoText();
    void completeSettings_data();
    void completeSettings();
    void portNotSetIsTheServersDefault();

    void serialNumber_data();
    void serialNumber();
    void serialNumberInModel();

private:
    void configure(const QString &server, const QString &user, const QString &password, int port,
                   const QString &path);

    std::unique_ptr<ProgramDirFixture> m_tmp;
    // Declared after m_tmp and so destroyed before it: the directory outlives the object whose
    // settings file lies in it.
    std::unique_ptr<FtpParamCfg> m_ftp;
};

void TstManagerAiLabel::init() {
    QVERIFY(freshProgramDir(m_tmp));
    m_ftp.reset(new FtpParamCfg(programFilePath("ftpParamCfg.CFG")));
}

void TstManagerAiLabel::cleanup() {
    // Leave the program-wide values empty for whoever runs next.
    configure(QString(), QString(), QString(), 0, QString());
    // Released last, since configure() writes the empty values through this object.
    m_ftp.reset();
}

void TstManagerAiLabel::configure(const QString &server, const QString &user, const QString &password,
                                  int port, const QString &path) {
    m_ftp->setLabelFtpServer(server);
    m_ftp->setLabelFtpUser(user);
    m_ftp->setLabelFtpPassword(password);
    m_ftp->setLabelFtpPort(port);
    m_ftp->setLabelFtpFilePath(path);
}

// Each row spoils one of the four required values and leaves the other three usable, so a text
// that is not empty points at the value that was let through.
void TstManagerAiLabel::incompleteSettingsGiveNoText_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("port");
    QTest::newRow("no server") << ""
                               << "u" << true << 2820;
    QTest::newRow("blank server") << "   "
                                  << "u" << true << 2820;
    // The user here is a single blank, which has to count as missing just as an empty one does.
    QTest::newRow("no user") << "127.0.0.1"
                             << " " << true << 2820;
    QTest::newRow("no password") << "127.0.0.1"
                                 << "u" << false << 2820;
    QTest::newRow("port 0") << "127.0.0.1"
                            << "u" << true << 0;
}

void TstManagerAiLabel::incompleteSettingsGiveNoText() {
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(bool, password);
    QFETCH(int, port);
    // The settings hold the password in encrypted form. The row without a password stores an empty
    // string, not the encryption of one.
    configure(server, user, password ? encryptText("pw") : QString(), port, "/labels");
    QVERIFY(ftpParamsJson().isEmpty());
}

void TstManagerAiLabel::completeSettings_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ftpAddr");
    // The file name is appended with a slash of its own: an empty path gives "/ailabel.zip", and "
    // /shop/ai " is trimmed first and gives "/shop/ai/ailabel.zip".
    QTest::newRow("empty path") << ""
                                << "/ailabel.zip";
    QTest::newRow("path trimmed") << " /shop/ai "
                                  << "/shop/ai/ailabel.zip";
}

void TstManagerAiLabel::completeSettings() {
    QFETCH(QString, path);
    QFETCH(QString, ftpAddr);
    // The blanks around the encrypted password must be dropped before it is decrypted; the other
    // values carry blanks to show that they are trimmed as well.
    configure(" 127.0.0.1 ", " scale ", " " + encryptText("s3cret") + " ", 2821, path);
    const QString text = ftpParamsJson();
    // The layout of the text is checked too, not only its content: four blanks of indent and a
    // line break at the end.
    QVERIFY(text.endsWith('\n'));
    QVERIFY(text.contains("\n    \"Port\": 2821"));
    const QJsonObject obj = QJsonDocument::fromJson(text.toUtf8()).object();
    // QJsonObject returns its keys sorted, so this compares the exact set of fields and not the
    // order in which they were added.
    QCOMPARE(obj.keys(), QStringList({"FTPAddr", "Ipaddr", "Password", "Port", "Username"}));
    QCOMPARE(obj.value("Ipaddr").toString(), QString("127.0.0.1"));
    QCOMPARE(obj.value("Username").toString(), QString("scale"));
    QCOMPARE(obj.value("Password").toString(), QString("s3cret"));
    QCOMPARE(obj.value("Port").toInt(), 2821);
    QCOMPARE(obj.value("FTPAddr").toString(), ftpAddr);
}

// An ftpParamCfg.CFG that names the AI-label server but no port sends the
// scales port 2820.
void TstManagerAiLabel::portNotSetIsTheServersDefault() {
    QVERIFY(writeFile(programFilePath("ftpParamCfg.CFG"),
                      "[LabelFtpSet]\nLabelFtpServer=127.0.0.1\nLabelFtpUser=scale\nLabelFtpPassword=" +
                          encryptText("s3cret").toLatin1() + "\n"));
    // The file was written past the object from init(), so a new one is built to read it.
    m_ftp.reset(new FtpParamCfg(programFilePath("ftpParamCfg.CFG")));
    const QJsonObject obj = QJsonDocument::fromJson(ftpParamsJson().toUtf8()).object();
    QCOMPARE(obj.value("Ipaddr").toString(), QString("127.0.0.1"));
    QCOMPARE(obj.value("Port").toInt(), 2820);
}

void TstManagerAiLabel::serialNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The last four characters are counted up as a number and padded to four digits: 0009 becomes
    // 0010 behind the kept "SN".
    QTest::newRow("SN0009") << "SN0009"
                            << "SN0010";
    // The number may outgrow its four digits: 9999 + 1 gives 10000, and the prefix stays whole.
    QTest::newRow("SN9999") << "SN9999"
                            << "SN10000";
    QTest::newRow("12") << "12"
                        << "0013";
    // Four last characters that are no number count as 0 and are replaced, so "ABCD" gives "0001"
    // and "ABCDE" keeps only its "A".
    QTest::newRow("ABCD") << "ABCD"
                          << "0001";
    QTest::newRow("ABCDE") << "ABCDE"
                           << "A0001";
    QTest::newRow("blanks only") << "   "
                                 << "   ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("leading blanks dropped") << "  X0041"
                                            << "X0042";
}

void TstManagerAiLabel::serialNumber() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(incrementSerialNumber(text), expected);
}

void TstManagerAiLabel::serialNumberInModel() {
    QStandardItemModel model(2, 16);
    model.setData(model.index(0, SerialNumberColumn), "SN0009");
    model.setData(model.index(1, SerialNumberColumn), "  ");
    QVERIFY(increaseSerialNumber(model, 0));
    QCOMPARE(model.data(model.index(0, SerialNumberColumn)).toString(), QString("SN0010"));
    // A cell of blanks holds no number to raise: the call reports false and leaves the text as it
    // was.
    QVERIFY(!increaseSerialNumber(model, 1));
    QCOMPARE(model.data(model.index(1, SerialNumberColumn)).toString(), QString("  "));
    // Rows 2 and -1 lie just outside the two rows of the model and must be refused.
    QVERIFY(!increaseSerialNumber(model, 2));
    QVERIFY(!increaseSerialNumber(model, -1));
}

QTEST_GUILESS_MAIN(TstManagerAiLabel)
#include "tst_manager_ailabel.moc"
