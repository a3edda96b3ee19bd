// A settings dialog confirmed without an edit changes nothing the program
// does.

#include "fixture_programs.h"

#include "../../src/labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "../../src/manager/mainwindow.h"     // the manager's MainWindow
#include "globalapplication.h"
#include "helpers.h"
#include "localcodepage.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QTextCodec>
#include <QTimeEdit>
#include <QtTest>

class TstSettingsOk : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void preferencesKeepCodePage_data();
    void preferencesKeepCodePage();
};

void TstSettingsOk::cleanup() {
    resetLocalCodec();
}

// The code page of PLU names (the scale, the hotkey editor, the sale-detail
// export) stays as it was when Preferences is confirmed after another edit.
void TstSettingsOk::preferencesKeepCodePage_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("codecUsed");
    QTest::newRow("none set") << false << QString() << QByteArray("windows-1252");
    QTest::newRow("empty") << true << QString() << QByteArray("windows-1252");
    QTest::newRow("one the list does not offer") << true << QStringLiteral("ISO-8859-15")
                                                 << QByteArray("ISO-8859-15");
    QTest::newRow("one the list offers") << true << QStringLiteral("BIG5") << QByteArray("Big5");
}

void TstSettingsOk::preferencesKeepCodePage() {
    QFETCH(bool, stored);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, codecUsed);
    // The local code page of a shop's Windows machine.
    QVERIFY(setLocalCodecName("windows-1252"));
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    if (stored)
        folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/CharEncoding"), encoding);
    ProgramRun run(Program::Manager, folder);
    QCOMPARE(configuredCodec()->name(), codecUsed);

    bool confirmed = false;
    whenWindowShown("preferencesDialog", [&](QWidget *dialog) {
        auto *uploadTime = dialog->findChild<QTimeEdit *>(QStringLiteral("tmrUploadSalesTime"));
        if (uploadTime)
            uploadTime->setTime(uploadTime->time().addSecs(3600));
        confirmed = clickButton(dialog, QStringLiteral("btnOk"));
    });
    QVERIFY(run.trigger("actionPreferences"));
    QVERIFY(confirmed);

    QCOMPARE(configuredCodec()->name(), codecUsed);
    const QString name = QStringLiteral("K\u00e4se gr\u00fcn");
    if (codecUsed != "Big5")
        QCOMPARE(configuredCodec()->toUnicode(toConfiguredEncoding(name)), name);
}

int main(int argc, char *argv[]) {
    // The application object the manager runs under.
    GlobalApplication app(argc, argv);
    TstSettingsOk tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settings_ok.moc"
