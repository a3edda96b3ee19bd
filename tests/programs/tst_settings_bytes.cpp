// A settings file keeps the bytes the user did not change.
//
// Every settings file of the programs, typed by hand on a shop's Windows
// machine (CR LF, a comment, a value in UTF-8, GBK or windows-1252, with or
// without a note line that is no setting), goes through a program's start
// and through a save of another key: the start leaves the file as it was,
// the save changes that key's line and nothing else, the value reads as it
// was typed, and the user is told of the note once and of nothing else.

#include "fixture_programs.h"

#include "app/baseconfig.h"
#include "app/localcodepage.h"
#include "app/plainini.h"
#include "app/yxconfig.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "manager/ui/mainwindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A value in each code page, with the characters a shop types: 淺 has a
// backslash as its second byte in GBK.
QString shopName(const QByteArray &codePage) {
    if (codePage == "windows-1252")
        return QStringLiteral("Caf\u00E9 M\u00FCller \u20AC");
    return QStringLiteral("\u7D05\u5BCC\u58EB\u6DFA\u8D85\u5E02");
}

QList<QByteArray> linesWithEnds(const QByteArray &bytes) {
    QList<QByteArray> lines;
    int start = 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(start, end - start);
        start = end;
    }
    return lines;
}

// Every line of the file as typed is still there, in order, byte for byte;
// what else the file holds are keys the program stores itself (in their
// section or a section of their own). Empty when so, else what differs.
QString typedLinesKept(const QByteArray &now, const QByteArray &typed) {
    const QList<QByteArray> have = linesWithEnds(now);
    int at = 0;
    for (const QByteArray &line : linesWithEnds(typed)) {
        while (at < have.size() && have.at(at) != line) {
            const QByteArray added = have.at(at).trimmed();
            if (!added.isEmpty() && !added.contains('=') && !(added.startsWith('[') && added.endsWith(']')))
                return QStringLiteral("a line neither typed nor a setting: %1").arg(QString::fromLatin1(have.at(at).toPercentEncoding()));
            ++at;
        }
        if (at == have.size())
            return QStringLiteral("the typed line is gone or changed: %1").arg(QString::fromLatin1(line.toPercentEncoding()));
        ++at;
    }
    return QString();
}

} // namespace

class TstSettingsBytes : public QObject {
    Q_OBJECT
private slots:
    void init() { resetLocalCodec(); }
    void cleanup() { resetLocalCodec(); }
    void handTypedFileKeepsItsBytes_data();
    void handTypedFileKeepsItsBytes();
    void confirmedAddressIsWritten();
};

void TstSettingsBytes::handTypedFileKeepsItsBytes_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<bool>("note");
    QTest::addColumn<bool>("save");
    const QStringList files{QStringLiteral("SYSTEM.CFG"),      QStringLiteral("localdata.dat"),
                            QStringLiteral("ftpParamCfg.CFG"), QStringLiteral("dataimport.CFG"),
                            QStringLiteral("ParamCfg.dat"),    QStringLiteral("vctdata.dat")};
    for (const Program program : {Program::Manager, Program::Editor}) {
        for (const QString &file : files) {
            // The label editor reads SYSTEM.CFG only.
            if (program == Program::Editor && file != QLatin1String("SYSTEM.CFG"))
                continue;
            for (const QByteArray &codePage : {QByteArray("UTF-8"), QByteArray("GBK"), QByteArray("windows-1252")}) {
                for (const bool note : {false, true}) {
                    for (const bool save : {false, true}) {
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3%4 %5")
                                                     .arg(program == Program::Manager ? QStringLiteral("manager")
                                                                                      : QStringLiteral("editor"),
                                                          file, QString::fromLatin1(codePage),
                                                          note ? QStringLiteral(" with a note") : QString(),
                                                          save ? QStringLiteral("save") : QStringLiteral("start"))))
                            << int(program) << file << codePage << note << save;
                    }
                }
            }
        }
    }
}

void TstSettingsBytes::handTypedFileKeepsItsBytes() {
    QFETCH(int, program);
    QFETCH(QString, file);
    QFETCH(QByteArray, codePage);
    QFETCH(bool, note);
    QFETCH(bool, save);
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    const bool system = file == QLatin1String("SYSTEM.CFG");
    const QString path = folder.file(file);
    QTextCodec *codec = QTextCodec::codecForName(codePage);
    QVERIFY(codec);
    // The shop's code page is set in SYSTEM.CFG; a hand-typed SYSTEM.CFG says
    // it itself.
    if (!system && codePage != "UTF-8")
        folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/CharEncoding"), QString::fromLatin1(codePage));
    QByteArray bytes = system ? fileBytes(path) : QByteArray();
    bytes += "; typed by hand\r\n[Shop]\r\nName=" + codec->fromUnicode(shopName(codePage)) + "\r\nCount=1\r\n";
    if (note)
        bytes += "remember: the second scale is in the back room\r\n";
    bytes += "\r\n";
    if (system) {
        bytes += "[VKT500]\r\nVKT500Caption=" + codec->fromUnicode(shopName(codePage)) + "\r\n";
        if (codePage != "UTF-8")
            bytes += "[Function]\r\nCharEncoding=" + codePage + "\r\n";
    }
    QVERIFY(folder.writeFile(file, bytes));

    QStringList told;
    QString title;
    {
        ProgramRun run(Program(program), folder);
        settle();
        run.syncSettings();
        title = run.mainWindow()->windowTitle();
        if (save) {
            BaseConfig settings(path);
            QCOMPARE(settings.getString(QStringLiteral("Shop"), QStringLiteral("Name")), shopName(codePage));
            settings.setValue(QStringLiteral("Shop"), QStringLiteral("Count"), 2);
            QVERIFY(settings.sync());
        }
        told = run.prompt.messages;
    }
    settle();

    QByteArray expected = bytes;
    if (save)
        expected.replace("Count=1\r\n", "Count=2\r\n");
    const QByteArray now = fileBytes(path);
    const QString problem = typedLinesKept(now, expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nin:\n") + QString::fromLatin1(now.toPercentEncoding(" \r\n=[];:/"))));
    if (system && program == int(Program::Manager))
        QVERIFY2(title.startsWith(shopName(codePage)), qPrintable(title));

    QStringList aboutFile;
    for (const QString &m : told) {
        if (m.contains(QDir::toNativeSeparators(path)))
            aboutFile << m;
    }
    // The login file is read at start only when the login switch is on.
    const bool read = save || file != QLatin1String("ParamCfg.dat");
    QVERIFY2(aboutFile.size() == (note && read ? 1 : 0), qPrintable(told.join(QLatin1String("; "))));
    if (note && read)
        QVERIFY2(aboutFile.first().contains(QLatin1String("line ")) && !aboutFile.first().contains(QLatin1String("no settings file")),
                 qPrintable(aboutFile.first()));
}

// The manager shows the address it read at start; the label editor stores
// another one meanwhile; the user confirms what the manager shows: that is
// what the file holds afterwards.
void TstSettingsBytes::confirmedAddressIsWritten() {
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Comm/CommType"), 1);
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Comm/IP"), QStringLiteral("10.0.0.1"));
    const QString path = folder.file(QStringLiteral("SYSTEM.CFG"));
    ProgramRun run(Program::Manager, folder);
    settle();
    run.syncSettings();

    // The label editor, a program of its own, writes the file.
    QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("IP=10.0.0.1\n"));
    bytes.replace("IP=10.0.0.1\n", "IP=10.0.0.22\n");
    QVERIFY(folder.writeFile(QStringLiteral("SYSTEM.CFG"), bytes));

    {
        YxCommunicationConfig dialog(run.mainWindow());
        dialog.setJobCode(0);
        dialog.show();
        auto *ip = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditIPAddress"));
        QVERIFY(ip);
        QCOMPARE(ip->text(), QStringLiteral("10.0.0.1"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    run.syncSettings();
    QSettings::SettingsMap stored;
    parsePlainIni(fileBytes(path), stored);
    QCOMPARE(stored.value(QStringLiteral("Comm/IP")).toString(), QStringLiteral("10.0.0.1"));
}

QTEST_MAIN(TstSettingsBytes)
#include "tst_settings_bytes.moc"
